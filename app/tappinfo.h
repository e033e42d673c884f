#pragma once
// The program's one application-information and settings object: product
// name, version and help file name, the settings file, and the values of
// sections config and MainForm, read when the object is made and written by
// SaveSettings. Section options belongs to the main window, which reads and
// writes it through GetIniFile. UI thread only.
#include <memory>

#include "platform/fmx/windowhandle.h"
#include "platform/rtl/inifiles.h"
#include "platform/rtl/types.h"

class TComponent;
class TCustomImageList;

class TAppInfo {
public:
    // Creates the settings folder when missing (one level under LOCALAPPDATA,
    // with its parents under the config folder); when it cannot be created,
    // says so and ends the process with exit code -1.
    TAppInfo(const String &productName, const String &version, const String &iniFileName,
             const String &helpFileName);
    ~TAppInfo();

    String GetProductName() const { return ProductName; }
    String GetVersion() const { return Version; }
    String GetHelpFileName() const { return HelpFileName; }
    // Still owned by this object.
    TIniFile *GetIniFile() const { return IniFile.get(); }

    // Each stores the comma text and the item index, or -1 when text is empty; 0.
    int32 SetPaths(const String &text, const String &commaText, int32 itemIndex);
    int32 SetIncludeFiles(const String &text, const String &commaText, int32 itemIndex);
    int32 SetExcludeFiles(const String &text, const String &commaText, int32 itemIndex);
    int32 SetToSearch(const String &text, const String &commaText, int32 itemIndex);
    int32 SetSearchSubFolders(bool value);
    int32 SetCaseSensitiveQuery(bool value);
    int32 SetNumberOfLinesToShow(int32 value);
    int32 SetMainFormBounds(int32 left, int32 top, int32 width, int32 height);

    String GetPaths() const { return Paths; }
    int32 GetPathsItemIndex() const { return PathsItemIndex; }
    String GetIncludeFiles() const { return IncludeFiles; }
    int32 GetIncludeFilesItemIndex() const { return IncludeFilesItemIndex; }
    String GetExcludeFiles() const { return ExcludeFiles; }
    int32 GetExcludeFilesItemIndex() const { return ExcludeFilesItemIndex; }
    String GetToSearch() const { return ToSearch; }
    int32 GetToSearchItemIndex() const { return ToSearchItemIndex; }
    bool GetSearchSubFolders() const { return SearchSubFolders; }
    bool GetCaseSensitiveQuery() const { return CaseSensitiveQuery; }
    int32 GetNumberOfLinesToShow() const { return NumberOfLinesToShow; }
    // -1 when never saved.
    int32 GetLeft() const { return Left; }
    int32 GetTop() const { return Top; }
    int32 GetHeight() const { return Height; }
    int32 GetWidth() const { return Width; }

    // Writes sections config and MainForm and returns 0; when a write is
    // refused, says so and ends the process with exit code -1.
    int32 SaveSettings();

    // The help file beside the executable, opened with the shell; a missing
    // file or a shell failure is reported. Returns 0.
    int32 OpenHelpFile(TWindowHandle owner);
    // The contact record's web page. Returns 0.
    int32 OpenProductHomePage(TComponent *owner);
    // The About window, modal, with picture imageIndex of images. Returns 0.
    int32 ShowAboutBox(TComponent *owner, TCustomImageList &images, int32 imageIndex);

private:
    void ReadSettings();
    void WriteSettings();

    String ProductName;
    String Version;
    String HelpFileName;
    std::unique_ptr<TIniFile> IniFile;
    String Paths;
    int32 PathsItemIndex = 0;
    String IncludeFiles;
    int32 IncludeFilesItemIndex = 0;
    String ExcludeFiles;
    int32 ExcludeFilesItemIndex = 0;
    String ToSearch;
    int32 ToSearchItemIndex = 0;
    bool SearchSubFolders = false;
    bool CaseSensitiveQuery = false;
    int32 NumberOfLinesToShow = 0;
    int32 Left = 0;
    int32 Top = 0;
    int32 Height = 0;
    int32 Width = 0;
};

// The one TAppInfo, made by WinMain before the main window and never freed.
extern TAppInfo *AppInfo;

// The settings folder of productName: LOCALAPPDATA when set and not empty,
// else XDG_CONFIG_HOME, else ~/.config, followed by "/" and productName.
String SettingsFolder(const String &productName);

// The names that the executable's path gives: its file name with the
// extension ".ini" for the settings file and ".chm" for the help file.
struct TProgramFileNames {
    String IniFileName;
    String HelpFileName;
};
TProgramFileNames ProgramFileNames(const String &executablePath);
