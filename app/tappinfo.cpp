/*
 * Finds or creates the product's settings folder, loads the saved search choices and window bounds
 * from an ini file there, and writes them back on request. The constructor fixes the order: folder
 * first, then the ini file inside it, then the read that fills the fields. After that the setters
 * change fields in memory only, and nothing reaches the file until SaveSettings runs. The
 * remaining methods open the help file, the web page and the About window, and use the stored
 * names but none of the saved settings.
 */
#include "app/tappinfo.h"

#include "components/aboutbox.h"
#include "components/messagedialoghelper.h"
#include "platform/os/shell.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/process.h"
#include "utility/platformwrappers.h"

TAppInfo *AppInfo = nullptr;

namespace {
// Reading and writing share these section names; changing one leaves the values already saved
// under the old name unread.
const String config = QStringLiteral("config");
const String mainForm = QStringLiteral("MainForm");

String localAppData() { return GetEnvironmentVariable(QStringLiteral("LOCALAPPDATA")); }

// LOCALAPPDATA names a folder that must exist; the config folder of a new
// account may not exist yet and is made with the settings folder.
void CreateSettingsFolder(const String &folder)
{
    // Under LOCALAPPDATA a missing parent makes the creation fail instead of being made too.
    // Neither result is checked here, because the constructor looks for the folder again
    // afterwards.
    if (localAppData().isEmpty())
        ForceDirectories(folder);
    else
        CreateDir(folder);
}

// The text's index, or -1 when the text is empty.
int32 indexOfText(const String &text, int32 itemIndex) { return text.isEmpty() ? -1 : itemIndex; }
} // namespace

String SettingsFolder(const String &productName)
{
    // With LOCALAPPDATA set to "/data", product "Demo" gives "/data/Demo"; an empty value counts
    // as unset.
    const String given = localAppData();
    const String base = given.isEmpty() ? GetHomePath() : given;
    return base + PathDelim + productName;
}

TProgramFileNames ProgramFileNames(const String &executablePath)
{
    // The directory is dropped because each name is joined to a different folder later:
    // "/opt/demo/finder.bin" gives "finder.ini" for the settings folder and "finder.chm" for the
    // executable's own folder.
    const String name = ExtractFileName(executablePath);
    return {ChangeFileExt(name, QStringLiteral(".ini")), ChangeFileExt(name, QStringLiteral(".chm"))};
}

TAppInfo::TAppInfo(const String &productName, const String &version, const String &iniFileName,
                   const String &helpFileName)
    : ProductName(productName), Version(version), HelpFileName(helpFileName)
{
    const String folder = SettingsFolder(ProductName);
    if (!DirectoryExists(folder))
        CreateSettingsFolder(folder);
    // Testing for the folder itself, not for the outcome of the creation, also accepts one that
    // another process made in between.
    if (!DirectoryExists(folder)) {
        std::unique_ptr<TMessageDialogHelper> helper = NewMessageDialogHelper();
        helper->ShowDirectoryNotCreated(ProductName, folder);
        // The helper is released and freed by hand, ahead of the call that ends the process,
        // instead of being left to the end of the block.
        helper->Release();
        helper.reset();
        ExitProcessNow(-1);
    }
    // ReadSettings goes through IniFile, so it can only follow this line.
    IniFile = std::make_unique<TIniFile>(folder + PathDelim + iniFileName);
    ReadSettings();
}

// Does not save: values set since the last SaveSettings are lost with the object.
TAppInfo::~TAppInfo() = default;

void TAppInfo::ReadSettings()
{
    // The last argument of each read is the value used when the key is absent, as on a first run:
    // empty lists, no item chosen (-1), sub-folders searched, one line shown.
    Paths = IniFile->ReadString(config, QStringLiteral("Paths"), String());
    PathsItemIndex = IniFile->ReadInteger(config, QStringLiteral("PathsItemIndex"), -1);
    IncludeFiles = IniFile->ReadString(config, QStringLiteral("IncludeFiles"), String());
    IncludeFilesItemIndex = IniFile->ReadInteger(config, QStringLiteral("IncludeFilesItemIndex"), -1);
    ExcludeFiles = IniFile->ReadString(config, QStringLiteral("ExcludeFiles"), String());
    ExcludeFilesItemIndex = IniFile->ReadInteger(config, QStringLiteral("ExcludeFilesItemIndex"), -1);
    ToSearch = IniFile->ReadString(config, QStringLiteral("ToSearch"), String());
    ToSearchItemIndex = IniFile->ReadInteger(config, QStringLiteral("ToSearchItemIndex"), -1);
    SearchSubFolders = IniFile->ReadBool(config, QStringLiteral("SearchSubFolders"), true);
    CaseSensitiveQuery = IniFile->ReadBool(config, QStringLiteral("CaseSensitiveQuery"), false);
    NumberOfLinesToShow = IniFile->ReadInteger(config, QStringLiteral("NumberOfLinesToShow"), 1);
    Left = IniFile->ReadInteger(mainForm, QStringLiteral("Left"), -1);
    Top = IniFile->ReadInteger(mainForm, QStringLiteral("Top"), -1);
    Height = IniFile->ReadInteger(mainForm, QStringLiteral("Height"), -1);
    Width = IniFile->ReadInteger(mainForm, QStringLiteral("Width"), -1);
}

void TAppInfo::WriteSettings()
{
    // Each key must be spelled as in ReadSettings, or the saved value is silently replaced by its
    // default at the next start.
    IniFile->WriteString(config, QStringLiteral("Paths"), Paths);
    IniFile->WriteInteger(config, QStringLiteral("PathsItemIndex"), PathsItemIndex);
    IniFile->WriteString(config, QStringLiteral("IncludeFiles"), IncludeFiles);
    IniFile->WriteInteger(config, QStringLiteral("IncludeFilesItemIndex"), IncludeFilesItemIndex);
    IniFile->WriteString(config, QStringLiteral("ExcludeFiles"), ExcludeFiles);
    IniFile->WriteInteger(config, QStringLiteral("ExcludeFilesItemIndex"), ExcludeFilesItemIndex);
    IniFile->WriteString(config, QStringLiteral("ToSearch"), ToSearch);
    IniFile->WriteInteger(config, QStringLiteral("ToSearchItemIndex"), ToSearchItemIndex);
    IniFile->WriteBool(config, QStringLiteral("SearchSubFolders"), SearchSubFolders);
    IniFile->WriteBool(config, QStringLiteral("CaseSensitiveQuery"), CaseSensitiveQuery);
    IniFile->WriteInteger(config, QStringLiteral("NumberOfLinesToShow"), NumberOfLinesToShow);
    // The bounds go out as decimal text, which ReadInteger turns back into numbers; a Left of -8
    // is stored as "-8".
    IniFile->WriteString(mainForm, QStringLiteral("Left"), QString::asprintf("%i", Left));
    IniFile->WriteString(mainForm, QStringLiteral("Top"), QString::asprintf("%i", Top));
    IniFile->WriteString(mainForm, QStringLiteral("Height"), QString::asprintf("%i", Height));
    IniFile->WriteString(mainForm, QStringLiteral("Width"), QString::asprintf("%i", Width));
}

int32 TAppInfo::SaveSettings()
{
    // One handler covers the whole series of writes, so the first that throws skips the rest.
    try {
        WriteSettings();
    } catch (...) {
        ShowInfoMessage(QStringLiteral("Write error in registry file"));
        ExitProcessNow(-1);
    }
    return 0;
}

int32 TAppInfo::SetPaths(const String &text, const String &commaText, int32 itemIndex)
{
    // The list is kept even when the text is empty; only the index is reset. Text "" with list
    // "a,b" and index 1 stores "a,b" and -1. The text itself is not stored.
    Paths = commaText;
    PathsItemIndex = indexOfText(text, itemIndex);
    return 0;
}

int32 TAppInfo::SetIncludeFiles(const String &text, const String &commaText, int32 itemIndex)
{
    IncludeFiles = commaText;
    IncludeFilesItemIndex = indexOfText(text, itemIndex);
    return 0;
}

int32 TAppInfo::SetExcludeFiles(const String &text, const String &commaText, int32 itemIndex)
{
    ExcludeFiles = commaText;
    ExcludeFilesItemIndex = indexOfText(text, itemIndex);
    return 0;
}

int32 TAppInfo::SetToSearch(const String &text, const String &commaText, int32 itemIndex)
{
    ToSearch = commaText;
    ToSearchItemIndex = indexOfText(text, itemIndex);
    return 0;
}

int32 TAppInfo::SetSearchSubFolders(bool value)
{
    SearchSubFolders = value;
    return 0;
}

int32 TAppInfo::SetCaseSensitiveQuery(bool value)
{
    CaseSensitiveQuery = value;
    return 0;
}

int32 TAppInfo::SetNumberOfLinesToShow(int32 value)
{
    NumberOfLinesToShow = value;
    return 0;
}

int32 TAppInfo::SetMainFormBounds(int32 left, int32 top, int32 width, int32 height)
{
    // Callers pass width before height, while the getters and the file list height first; all four
    // are int32, so a swap would compile unnoticed.
    Left = left;
    Top = top;
    Width = width;
    Height = height;
    return 0;
}

int32 TAppInfo::OpenHelpFile(TWindowHandle owner)
{
    // ExtractFilePath keeps the trailing delimiter, so the name is appended directly. The folder
    // is the executable's, not the current directory.
    const String path = ExtractFilePath(ParamStr(0)) + HelpFileName;
    std::unique_ptr<TMessageDialogHelper> helper = NewMessageDialogHelper();
    if (FileExists(path)) {
        const String operation = QStringLiteral("open");
        // Any result other than 0 counts as a failure and is reported with the path.
        if (RunShellExecute(owner, operation, path, std::nullopt, std::nullopt, SW_SHOWNORMAL) != 0)
            helper->ShowShellExecuteError(ProductName, operation, "Error to execute open help file: " + path);
    } else {
        helper->ShowFileNotFound(ProductName, path);
    }
    helper->Release();
    return 0;
}

int32 TAppInfo::OpenProductHomePage(TComponent *owner)
{
    TAuthorInfo authorInfo(owner);
    authorInfo.OpenWebPage();
    authorInfo.Release();
    return 0;
}

int32 TAppInfo::ShowAboutBox(TComponent *owner, TCustomImageList &images, int32 imageIndex)
{
    TAboutBox aboutBox(owner, ProductName, Version, images, imageIndex);
    // The window is a local object, so the call has to be modal: a display that returned at once
    // would see it destroyed at the end of this method.
    aboutBox.ShowModal();
    aboutBox.Release();
    return 0;
}
