// The main window read from its form resource, started on a settings file in
// a temporary folder and ended through its exit, which here throws instead
// of ending the test process.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <map>
#include <vector>

#include "app/Unit1.h"
#include "app/tappinfo.h"
#include "app/tmythread_class.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/process.h"

namespace {
// These tests drive the main window through a fixture that owns a temporary settings folder, the
// window and the global AppInfo. A test may write an INI text, calls Start to build the settings
// object and the window from it, changes controls or triggers actions, and then ends the window
// through ExitCode. The process exit is replaced by a function that throws ProcessEnded, so
// control comes back to ExitCode with the code, and a later Start can show what the exit stored.
// Start deletes the previous window, so references taken from an earlier Start must not be used
// after it.
struct ProcessEnded {
    // The code given to the process exit; the tests expect 0 for a normal end and -1 when the
    // settings could not be written.
    int Code;
};

// Stands in for the process exit through EndMainFormProcess. It leaves by an exception, so its
// caller never continues past the exit, and the stack unwinds up to ExitCode.
[[noreturn]] void ThrowProcessEnded(int exitCode)
{
    throw ProcessEnded{exitCode};
}

// Sections of an INI text, each a list of (key, value) in file order.
using IniText = std::map<QString, std::vector<std::pair<QString, QString>>>;

// GoogleTest builds a new fixture object for each test and destroys it after TearDown, so the
// folder still exists while the window and the settings object are being deleted.
struct MainFormFixture : ::testing::Test {
    // Empty at the beginning of a test: without WriteIni or an earlier exit, the first Start finds
    // no settings file.
    QTemporaryDir appData;
    // Owned here: replaced by Start and deleted in TearDown. Null until the first Start.
    TForm1 *form = nullptr;

    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, but TearDown still runs; it copes, since
        // deleting a null pointer does nothing.
        ASSERT_TRUE(appData.isValid());
        // Must be set before Start makes a TAppInfo, so that the settings file lands at IniPath
        // and not in a user's own folder.
        qputenv("LOCALAPPDATA", appData.path().toLocal8Bit());
        // Without this replacement an exit would end the whole test program and the remaining
        // tests with it.
        EndMainFormProcess = ThrowProcessEnded;
    }
    void TearDown() override
    {
        // The window goes before the settings object, the reverse of the order in which Start
        // makes them.
        delete form;
        delete AppInfo;
        // AppInfo is a global that outlives the fixture; left dangling, it would be deleted a
        // second time by the next Start or TearDown.
        AppInfo = nullptr;
        EndMainFormProcess = ExitProcessNow;
        qunsetenv("LOCALAPPDATA");
    }

    // The folder and file name repeat the first and third arguments that Start gives TAppInfo;
    // change them together.
    QString IniPath() const { return appData.path() + "/Gantrove/gantrove.ini"; }

    // A start of the program: the settings object, then the window.
    TForm1 &Start()
    {
        delete form;
        // Cleared at once, so that if building the new window throws, TearDown deletes null and
        // not the freed window again.
        form = nullptr;
        delete AppInfo;
        // The settings object has to exist before Create, because the window already shows the
        // stored values when Create returns.
        AppInfo = new TAppInfo("Gantrove", "1.0", "gantrove.ini", "gantrove.chm");
        form = TForm1::Create<TForm1>(nullptr);
        // The reference stays valid until the next Start or TearDown.
        return *form;
    }

    // Replaces the whole file, so keys that the text leaves out are absent at the next start. It
    // must run before Start, which is when the values are read. A failed ASSERT here returns from
    // this helper only; the test itself goes on, marked as failed.
    void WriteIni(const QString &text)
    {
        // QFile::open does not create folders, so the folder is made first; mkpath also succeeds
        // when it exists already.
        QDir().mkpath(appData.path() + "/Gantrove");
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }

    // Runs the exit and turns the ProcessEnded thrown inside it into a return value. Other
    // exceptions pass through to the test. The window and AppInfo are left alive, so a test can
    // still inspect them or call Start again.
    int ExitCode(const std::function<void()> &exit)
    {
        try {
            exit();
        } catch (const ProcessEnded &ended) {
            return ended.Code;
        }
        // ADD_FAILURE records the failure and continues; the fatal ASSERT macros cannot be used in
        // a function that returns a value.
        ADD_FAILURE() << "the exit returned instead of ending the process";
        // Differs from both codes the tests expect, 0 and -1, so the caller's comparison fails
        // too.
        return -1000;
    }

    // Parses the file line by line, remembering the last section header seen. Lines that are
    // neither a header nor contain '=' are skipped. Keys keep their file order and duplicates,
    // while the sections come out sorted by name.
    IniText ReadIni() const
    {
        IniText sections;
        QFile file(IniPath());
        // If the file cannot be opened the test is marked as failed and the result is empty; a
        // caller's at() then throws.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QString section;
        for (const QString &line : QString::fromUtf8(file.readAll()).split('\n')) {
            // Trimming also removes a carriage return left at the end of a line after the split at
            // '\n'.
            const QString text = line.trimmed();
            if (text.startsWith('[')) {
                // Takes off both brackets: "[config]" has 8 characters, and the 6 from position 1
                // give "config". For entries, only the first '=' separates: "Paths=a=b" gives the
                // key "Paths" and the value "a=b".
                section = text.mid(1, text.size() - 2);
                // Indexing the map creates the entry, so a section without keys still counts as
                // present.
                sections[section];
            } else if (text.contains('='))
                sections[section].push_back({text.section('=', 0, 0), text.section('=', 1)});
        }
        return sections;
    }
};

// Keeps order and duplicates, so comparing the result with a list also checks the order in which
// the keys were written and that none is repeated.
std::vector<QString> KeysOf(const std::vector<std::pair<QString, QString>> &entries)
{
    std::vector<QString> keys;
    for (const auto &entry : entries)
        keys.push_back(entry.first);
    return keys;
}

// The filter check boxes of a form, sections first.
std::vector<TCheckBox *> FilterBoxes(const TForm1 &f)
{
    // The five section boxes come first (three times, two sizes), followed by the six boxes of the
    // From and To bounds.
    return {f.pCheckBoxCreationTime,      f.pCheckBoxLastAccessTime,     f.pCheckBoxTimeStamp,
            f.pCheckBoxMinimunFileSize,   f.pCheckBoxMaximunFileSize,    f.pCheckBoxCreationTimeFrom,
            f.pCheckBoxCreationTimeTo,    f.pCheckBoxLastAccessTimeFrom, f.pCheckBoxLastAccessTimeTo,
            f.pCheckBoxTimeStampFrom,     f.pCheckBoxTimeStampTo};
}

// Date and time edits alternate: for an even i, entry i is the date edit and entry i + 1 the time
// edit of the same bound. Loops that step by two depend on this order.
std::vector<TCustomDateTimeEdit *> DateTimeEdits(const TForm1 &f)
{
    return {f.pCreationTimeFromDate,   f.pCreationTimeFromTime,   f.pCreationTimeToDate, f.pCreationTimeToTime,
            f.pLastAccessTimeFromDate, f.pLastAccessTimeFromTime, f.pLastAccessTimeToDate,
            f.pLastAccessTimeToTime,   f.pTimeStampFromDate,      f.pTimeStampFromTime,  f.pTimeStampToDate,
            f.pTimeStampToTime};
}

TEST_F(MainFormFixture, FirstStartWithoutASettingsFileShowsTheDefaults)
{
    // With no stored bounds the edits show the moment of the start, so the clock is read on both
    // sides of Start to enclose it.
    const TDateTime before = Now();
    TForm1 &f = Start();
    const TDateTime after = Now();

    EXPECT_EQ(f.Caption(), "Gantrove v1.0");
    EXPECT_EQ(f.pPaths->Text(), "");
    EXPECT_EQ(f.pIncludeFiles->Text(), "*.*");
    EXPECT_EQ(f.pExcludeFiles->Text(), "");
    EXPECT_EQ(f.pToSearch->Text(), "");
    // The casts give the braced list a single element type, which the loop over it needs.
    for (TbwComboEdit *combo : {(TbwComboEdit *)f.pPaths, (TbwComboEdit *)f.pIncludeFiles,
                                (TbwComboEdit *)f.pExcludeFiles, (TbwComboEdit *)f.pToSearch}) {
        EXPECT_EQ(combo->GetCount(), 0) << combo->Name().toStdString();
        EXPECT_EQ(combo->ItemIndex(), -1) << combo->Name().toStdString();
        EXPECT_EQ(combo->DropDownCount(), 30) << combo->Name().toStdString();
    }
    EXPECT_TRUE(f.chkIncludeSubFolders->IsChecked());
    EXPECT_FALSE(f.chkCaseSensitiveSearch->IsChecked());
    EXPECT_EQ(f.pNumberOfLinesToShow->Value(), 1);

    EXPECT_EQ(f.Position(), TFormPosition::ScreenCenter);
    EXPECT_EQ(f.Width(), 931);
    EXPECT_EQ(f.Height(), 600);
    // The window's height less 160: 600 - 160 = 440.
    EXPECT_EQ(f.pPanelMainTop->Height(), 440);

    for (TCustomDateTimeEdit *edit : DateTimeEdits(f)) {
        // TDateTime counts days, so 1.0 / 86400 is one second; the slack allows for values held in
        // whole seconds.
        EXPECT_GE(edit->DateTime(), before - 1.0 / 86400) << edit->Name().toStdString();
        EXPECT_LE(edit->DateTime(), after + 1.0 / 86400) << edit->Name().toStdString();
        // The edits start enabled although their bound boxes are unmarked. They become disabled
        // once their box has been marked and unmarked again, as EachFilterBoxEnablesItsTwoControls
        // shows.
        EXPECT_TRUE(edit->Enabled()) << edit->Name().toStdString();
    }
    for (TCheckBox *box : FilterBoxes(f))
        EXPECT_FALSE(box->IsChecked()) << box->Name().toStdString();
    // These controls depend on the section boxes, which are all unmarked at this point.
    for (TControl *control : std::initializer_list<TControl *>{
             f.pCheckBoxCreationTimeFrom, f.pCheckBoxCreationTimeTo, f.pCheckBoxLastAccessTimeFrom,
             f.pCheckBoxLastAccessTimeTo, f.pCheckBoxTimeStampFrom, f.pCheckBoxTimeStampTo,
             f.pNumberMinimunFileSize, f.pComboBoxMinimunFileSize, f.pNumberMaximunFileSize,
             f.pComboBoxMaximunFileSize})
        EXPECT_FALSE(control->Enabled()) << control->Name().toStdString();
    for (TbwNumberBox *number : {f.pNumberMinimunFileSize, f.pNumberMaximunFileSize})
        EXPECT_EQ(number->Value(), 0);
    for (TbwComboBoxSizeUnit *unit : {f.pComboBoxMinimunFileSize, f.pComboBoxMaximunFileSize}) {
        EXPECT_EQ(unit->ItemIndex(), 0);
        EXPECT_EQ(unit->Items()->Strings(0), "Byte");
    }
    EXPECT_TRUE(f.MenuItemViewDateAndFileSizeFilters->IsChecked());
    EXPECT_TRUE(f.pLayoutOptionsDateFilters->Visible());
    EXPECT_TRUE(f.pLayoutOptionsFileSizeFilters->Visible());
}

TEST_F(MainFormFixture, StartPreparesTheGridPaneLabelAndButtons)
{
    TForm1 &f = Start();
    const std::pair<const char *, int> columns[] = {{"File", 120},        {"File size (KB)", 100},
                                                    {"Creation time", 140}, {"Last access", 140},
                                                    {"Last modification", 140}, {"Path file", 600}};
    // Fatal on purpose: the loop below asks for columns 0 to 5, which must exist.
    ASSERT_EQ(f.pStringGrid->GetColumnCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(f.pStringGrid->Columns(i)->Header(), columns[i].first);
        EXPECT_EQ(f.pStringGrid->GetColumnWidth(i), columns[i].second);
    }
    EXPECT_EQ(f.pStringGrid->GetRowCount(), 0);
    EXPECT_EQ(f.pStringGrid->GetRowHeight(), 20);
    EXPECT_EQ(f.pStringGrid->TextSettings()->Font()->Size(), 12);
    EXPECT_TRUE(f.pStringGrid->ReadOnly());
    EXPECT_EQ(f.pMemoInfo->Lines()->Count(), 0);
    EXPECT_TRUE(f.pMemoInfo->ReadOnly());
    EXPECT_EQ(f.pLabelCurrent->Text(), "");
    EXPECT_FALSE(f.pLabelCurrent->Enabled());

    EXPECT_TRUE(f.pBtnSearch->Enabled());
    // Before a search there is nothing to pause, stop, clear or continue. Continue is hidden as
    // well as disabled, while Pause stays visible in its disabled state.
    for (TbwButton *button : {f.pBtnPause, f.pBtnStop, f.pBtnClear, f.pBtnContinue})
        EXPECT_FALSE(button->Enabled()) << button->Name().toStdString();
    for (TbwButton *button : {f.pBtnSearch, f.pBtnPause, f.pBtnStop, f.pBtnClear})
        EXPECT_TRUE(button->Visible()) << button->Name().toStdString();
    EXPECT_FALSE(f.pBtnContinue->Visible());
    EXPECT_FALSE(f.pAniIndicator->Visible());
    EXPECT_FALSE(f.pAniIndicator->Enabled());
    EXPECT_TRUE(f.pLayoutSearch->Enabled());
    EXPECT_TRUE(f.pLayoutOptions->Enabled());
}

// Every control whose value the settings file keeps, set to a value other
// than its default.
void SetEveryStoredValue(TForm1 &f)
{
    // The quotes keep the space inside one entry, so the list has two entries and index 1 selects
    // "/data/two words".
    f.pPaths->Items()->SetCommaText("/data/one,\"/data/two words\"");
    f.pPaths->SetItemIndex(1);
    // Only the comma separates here; the semicolon remains part of the second entry, "*.cpp;*.h".
    f.pIncludeFiles->Items()->SetCommaText("*.txt,*.cpp;*.h");
    f.pIncludeFiles->SetItemIndex(0);
    f.pExcludeFiles->Items()->SetCommaText("*.o");
    f.pExcludeFiles->SetItemIndex(0);
    f.pToSearch->Items()->SetCommaText("alpha,beta,gamma");
    f.pToSearch->SetItemIndex(2);
    f.chkIncludeSubFolders->SetIsChecked(false);
    f.chkCaseSensitiveSearch->SetIsChecked(true);
    f.pNumberOfLinesToShow->SetValue(7);
    f.SetLeft(120);
    f.SetTop(80);
    f.SetWidth(640);
    f.SetHeight(480);
    // Marks the section boxes and the bound boxes alike, so after a restart the controls under
    // them are expected to be enabled.
    for (TCheckBox *box : FilterBoxes(f))
        box->SetIsChecked(true);
    const std::vector<TCustomDateTimeEdit *> edits = DateTimeEdits(f);
    // i takes the values 0, 2, 4, 6, 8 and 10, one step for each of the six bounds.
    for (size_t i = 0; i < edits.size(); i += 2) {
        // Each bound gets its own day, 1 + i: 1, 3, 5, 7, 9 and 11 March. Two bounds swapped while
        // saving or loading would therefore show.
        edits[i]->SetDateTime(EncodeDate(2024, 3, uint16(1 + i)));
        // The time edit gets a different date on purpose. The stored bound must take its day from
        // the date edit and its time of day from this one: for i = 4 that is 5 March 2024,
        // 04:30:15, and 1 January 2020 must not appear.
        edits[i + 1]->SetDateTime(EncodeDate(2020, 1, 1) + EncodeTime(uint16(i), 30, 15, 0));
    }
    // A fraction, to show that the size is stored as a whole number: 12.9 comes back as 12.
    f.pNumberMinimunFileSize->SetValue(12.9);
    f.pNumberMaximunFileSize->SetValue(345);
}

TEST_F(MainFormFixture, ASecondStartShowsEverythingTheExitOfTheFirstWrote)
{
    SetEveryStoredValue(Start());
    // The exit writes the settings before it ends the process, so the file is complete when the
    // exception arrives here.
    EXPECT_EQ(ExitCode([&] { form->actionExitExecute(form->actionExit); }), 0);

    TForm1 &f = Start();
    EXPECT_EQ(f.pPaths->Items()->CommaText(), "/data/one,\"/data/two words\"");
    EXPECT_EQ(f.pPaths->ItemIndex(), 1);
    EXPECT_EQ(f.pPaths->Text(), "/data/two words");
    EXPECT_EQ(f.pIncludeFiles->Items()->CommaText(), "*.txt,*.cpp;*.h");
    EXPECT_EQ(f.pIncludeFiles->Text(), "*.txt");
    EXPECT_EQ(f.pExcludeFiles->Text(), "*.o");
    EXPECT_EQ(f.pToSearch->Items()->CommaText(), "alpha,beta,gamma");
    EXPECT_EQ(f.pToSearch->ItemIndex(), 2);
    EXPECT_EQ(f.pToSearch->Text(), "gamma");
    EXPECT_FALSE(f.chkIncludeSubFolders->IsChecked());
    EXPECT_TRUE(f.chkCaseSensitiveSearch->IsChecked());
    EXPECT_EQ(f.pNumberOfLinesToShow->Value(), 7);
    EXPECT_EQ(f.Left(), 120);
    EXPECT_EQ(f.Top(), 80);
    EXPECT_EQ(f.Width(), 640);
    EXPECT_EQ(f.Height(), 480);
    // A stored place replaces the centred position of a first start.
    EXPECT_EQ(f.Position(), TFormPosition::DefaultPosOnly);
    // 480 - 160 = 320, the same rule that gives 440 at the design height.
    EXPECT_EQ(f.pPanelMainTop->Height(), 320);
    for (TCheckBox *box : FilterBoxes(f))
        EXPECT_TRUE(box->IsChecked()) << box->Name().toStdString();
    const std::vector<TCustomDateTimeEdit *> edits = DateTimeEdits(f);
    for (size_t i = 0; i < edits.size(); i += 2) {
        // The bound joined from both edits; after a restart the date edit and the time edit both
        // hold this full value.
        const TDateTime bound = EncodeDate(2024, 3, uint16(1 + i)) + EncodeTime(uint16(i), 30, 15, 0);
        // The tolerance of 1e-7 day is about 9 milliseconds, enough for floating-point error but
        // far less than one second.
        EXPECT_NEAR(edits[i]->DateTime(), bound, 1e-7) << edits[i]->Name().toStdString();
        EXPECT_NEAR(edits[i + 1]->DateTime(), bound, 1e-7) << edits[i + 1]->Name().toStdString();
    }
    EXPECT_EQ(f.pNumberMinimunFileSize->Value(), 12);
    EXPECT_EQ(f.pNumberMaximunFileSize->Value(), 345);
    // The enabled state is not set by SetEveryStoredValue directly; it follows from the restored
    // marks of the section boxes.
    EXPECT_TRUE(f.pNumberMinimunFileSize->Enabled());
    EXPECT_TRUE(f.pCheckBoxTimeStampTo->Enabled());
    EXPECT_TRUE(f.MenuItemViewDateAndFileSizeFilters->IsChecked());
}

TEST_F(MainFormFixture, TheWrittenFileHoldsTheSectionsKeysAndValueForms)
{
    SetEveryStoredValue(Start());
    EXPECT_EQ(ExitCode([&] { form->actionExitExecute(form->actionExit); }), 0);

    const IniText ini = ReadIni();
    std::vector<QString> sections;
    for (const auto &entry : ini)
        sections.push_back(entry.first);
    // The map sorts by character code, so the capital M comes before the lower-case names. This
    // checks which sections exist, not their order in the file.
    EXPECT_EQ(sections, (std::vector<QString>{"MainForm", "config", "options"}));

    const std::vector<QString> configKeys = {"Paths",         "PathsItemIndex",        "IncludeFiles",
                                             "IncludeFilesItemIndex", "ExcludeFiles", "ExcludeFilesItemIndex",
                                             "ToSearch",      "ToSearchItemIndex",     "SearchSubFolders",
                                             "CaseSensitiveQuery", "NumberOfLinesToShow"};
    // Unlike the sections, the keys are compared in the order in which they stand in the file.
    EXPECT_EQ(KeysOf(ini.at("config")), configKeys);
    EXPECT_EQ(KeysOf(ini.at("MainForm")), (std::vector<QString>{"Left", "Top", "Height", "Width"}));
    const std::vector<QString> optionKeys = {
        "CreationTime",    "CreationTimeFrom",           "CreationTimeFromDateTime", "CreationTimeTo",
        "CreationTimeToDateTime", "LastAccessTime",      "LastAccessTimeFrom",       "LastAccessTimeFromDateTime",
        "LastAccessTimeTo", "LastAccessTimeToDateTime",  "TimeStamp",                "TimeStampFrom",
        "TimeStampFromDateTime", "TimeStampTo",          "TimeStampToDateTime",      "MinimunFileSize",
        "MinimunSize",     "MaximunFileSize",            "MaximunSize",              "ViewDateAndFileSizeFilters"};
    EXPECT_EQ(KeysOf(ini.at("options")), optionKeys);

    // Puts the keys of all sections into one map. This works because no key occurs in two
    // sections; otherwise the later section's value would win.
    std::map<QString, QString> values;
    for (const auto &[section, entries] : ini)
        for (const auto &[key, value] : entries)
            values[key] = value;
    // Marks are stored as 0 and 1. The first bound (i = 0) is 1 March 00:30:15 and the last (i =
    // 10) is 11 March 10:30:15, both written in the form DateTimeToStr gives.
    const std::pair<const char *, QString> expected[] = {
        {"PathsItemIndex", "1"},      {"SearchSubFolders", "0"}, {"CaseSensitiveQuery", "1"},
        {"NumberOfLinesToShow", "7"}, {"Left", "120"},           {"Top", "80"},
        {"Height", "480"},            {"Width", "640"},         {"CreationTime", "1"},
        {"TimeStampTo", "1"},         {"MinimunSize", "12"},     {"MaximunSize", "345"},
        {"ViewDateAndFileSizeFilters", "1"},
        {"CreationTimeFromDateTime", DateTimeToStr(EncodeDate(2024, 3, 1) + EncodeTime(0, 30, 15, 0))},
        {"TimeStampToDateTime", DateTimeToStr(EncodeDate(2024, 3, 11) + EncodeTime(10, 30, 15, 0))},
    };
    // Indexing yields an empty string for a key that is absent, so a missing key fails the
    // comparison instead of throwing.
    for (const auto &[key, value] : expected)
        EXPECT_EQ(values[key], value) << key;
}

TEST_F(MainFormFixture, ClosingTheWindowWritesTheSettingsAndEndsWithExitCodeZero)
{
    TForm1 &f = Start();
    // Sets the text without adding an entry to the list. The settings keep the list and the
    // selected index, so this text is gone after the restart and the index is -1.
    f.pToSearch->SetText("needle");
    f.MenuItemViewDateAndFileSizeFilters->Click();
    // Close reaches the same exit as the Exit command, so ExitCode can catch its end as well.
    EXPECT_EQ(ExitCode([&] { f.Close(); }), 0);

    TForm1 &again = Start();
    EXPECT_EQ(again.pToSearch->Text(), "");
    EXPECT_EQ(AppInfo->GetToSearchItemIndex(), -1);
    EXPECT_FALSE(again.MenuItemViewDateAndFileSizeFilters->IsChecked());
    // A map's count is 0 or 1: this shows that the section was written, not how often.
    EXPECT_EQ(ReadIni().count("options"), 1u);
}

TEST_F(MainFormFixture, TheOptionBoxesStoreAClickAtOnceButNotAChangeByCode)
{
    TForm1 &f = Start();
    // After these two assignments the boxes hold false and true, while the settings still hold
    // their defaults, true and false.
    f.chkIncludeSubFolders->SetIsChecked(false);
    f.chkCaseSensitiveSearch->SetIsChecked(true);
    EXPECT_TRUE(AppInfo->GetSearchSubFolders());
    EXPECT_FALSE(AppInfo->GetCaseSensitiveQuery());
    // One click on each box reaches the settings at once, without an exit: the stored values
    // change from true to false and from false to true.
    f.chkIncludeSubFolders->Click();
    f.chkCaseSensitiveSearch->Click();
    EXPECT_FALSE(AppInfo->GetSearchSubFolders());
    EXPECT_TRUE(AppInfo->GetCaseSensitiveQuery());
}

TEST_F(MainFormFixture, AStoredLineCountBelowOneShowsOne)
{
    // Pairs of the stored text and the value shown: 0 and -5 are raised to 1, while 1 and 7 stay
    // as they are.
    const std::pair<const char *, double> cases[] = {{"0", 1}, {"-5", 1}, {"1", 1}, {"7", 7}};
    for (const auto &[stored, shown] : cases) {
        WriteIni(QString("[config]\nNumberOfLinesToShow=%1\n").arg(stored));
        EXPECT_EQ(Start().pNumberOfLinesToShow->Value(), shown) << stored;
    }
    // The last case left 7 in the file and in the window, so the exit must write 7 and the next
    // start show it. The null sender shows that the handler does not need the action that called
    // it.
    EXPECT_EQ(ExitCode([&] { form->actionExitExecute(nullptr); }), 0);
    EXPECT_EQ(Start().pNumberOfLinesToShow->Value(), 7);
}

TEST_F(MainFormFixture, StoredBoundsPlaceTheWindow)
{
    // One stored MainForm section and the window it must produce before it is shown.
    struct Case {
        const char *Stored;
        int Left, Top, Width, Height;
        TFormPosition Position;
    };
    // Only Left and Top both at -1 mean that no place is stored; the window is then centred and
    // both read 0. With Top=100, a Left of -1 is a real coordinate. Width and height are judged
    // separately: in the last case the missing width falls back to 931 while the stored height of
    // 400 is used.
    const Case cases[] = {
        {"Left=-1\nTop=100\nHeight=500\nWidth=800\n", -1, 100, 800, 500, TFormPosition::DefaultPosOnly},
        {"Left=120\nTop=80\nHeight=500\nWidth=800\n", 120, 80, 800, 500, TFormPosition::DefaultPosOnly},
        {"Left=-1\nTop=-1\nHeight=500\nWidth=800\n", 0, 0, 800, 500, TFormPosition::ScreenCenter},
        {"Left=-1\nTop=-1\nHeight=0\nWidth=-1\n", 0, 0, 931, 600, TFormPosition::ScreenCenter},
        // A stored size that cannot show the window keeps the design size.
        {"Left=10\nTop=20\nHeight=0\nWidth=-5\n", 10, 20, 931, 600, TFormPosition::DefaultPosOnly},
        {"Left=10\nTop=20\nHeight=400\n", 10, 20, 931, 400, TFormPosition::DefaultPosOnly},
    };
    for (const Case &c : cases) {
        WriteIni(QString("[MainForm]\n") + c.Stored);
        TForm1 &f = Start();
        EXPECT_EQ(f.Left(), c.Left) << c.Stored;
        EXPECT_EQ(f.Top(), c.Top) << c.Stored;
        EXPECT_EQ(f.Width(), c.Width) << c.Stored;
        EXPECT_EQ(f.Height(), c.Height) << c.Stored;
        EXPECT_EQ(f.Position(), c.Position) << c.Stored;
        // The upper panel follows the height actually used, not the stored one: 500 gives 340, and
        // a stored 0 gives 600 - 160 = 440.
        EXPECT_EQ(f.pPanelMainTop->Height(), c.Height - 160) << c.Stored;
    }
}

TEST_F(MainFormFixture, AStoredIndexOutOfRangeSelectsNoEntry)
{
    // With three entries the valid indexes are 0 to 2, so 3 is the first one past the end; -7
    // shows that negative values other than -1 select nothing either.
    for (const char *index : {"3", "-1", "-7"}) {
        // A single arg call replaces all three occurrences of %1, so the three lists get the same
        // index.
        WriteIni(QString("[config]\nPaths=a,b,c\nPathsItemIndex=%1\nIncludeFiles=*.a,*.b,*.c\n"
                         "IncludeFilesItemIndex=%1\nToSearch=x,y,z\nToSearchItemIndex=%1\n")
                     .arg(index));
        TForm1 &f = Start();
        EXPECT_EQ(f.pPaths->Text(), "") << index;
        // The include mask falls back to "*.*" when nothing is selected, while the other two
        // fields become empty.
        EXPECT_EQ(f.pIncludeFiles->Text(), "*.*") << index;
        EXPECT_EQ(f.pToSearch->Text(), "") << index;
        for (TbwComboEdit *combo : {(TbwComboEdit *)f.pPaths, (TbwComboEdit *)f.pIncludeFiles,
                                    (TbwComboEdit *)f.pToSearch}) {
            EXPECT_EQ(combo->ItemIndex(), -1) << index;
            // Only the selection is dropped; the entries themselves are kept.
            EXPECT_EQ(combo->GetCount(), 3) << index;
        }
    }
    // The counterpart with a valid index: 1 selects the second entry, "*.a".
    WriteIni("[config]\nExcludeFiles=*.o,*.a\nExcludeFilesItemIndex=1\n");
    EXPECT_EQ(Start().pExcludeFiles->Text(), "*.a");
}

TEST_F(MainFormFixture, AStoredBoundShowsItsDateAndTimeAndIsWrittenBackUnchanged)
{
    const TDateTime bound = EncodeDate(2024, 3, 5) + EncodeTime(14, 30, 0, 0);
    WriteIni("[options]\nLastAccessTimeToDateTime=" + DateTimeToStr(bound) + "\n");
    TForm1 &f = Start();
    // The date edit holds the time of day as well, so the fraction is cut off before the
    // comparison with the plain date.
    EXPECT_EQ(std::trunc(f.pLastAccessTimeToDate->Date()), EncodeDate(2024, 3, 5));
    EXPECT_NEAR(f.pLastAccessTimeToTime->Time(), EncodeTime(14, 30, 0, 0), 1e-7);
    // Nothing was edited, so the value written now has passed from the file through the two edits
    // and back.
    EXPECT_EQ(ExitCode([&] { f.actionExitExecute(nullptr); }), 0);
    QString written;
    const IniText ini = ReadIni();
    for (const auto &[key, value] : ini.at("options"))
        if (key == "LastAccessTimeToDateTime")
            written = value;
    // Compared as text: saving must not shift the bound even by one second, or it would drift with
    // every start and exit.
    EXPECT_EQ(written, DateTimeToStr(bound));
}

TEST_F(MainFormFixture, AStartWithTheFiltersHiddenUnchecksEverySection)
{
    // The section is spelled with a capital O here, whereas the exit writes "options"; the values
    // must be found all the same.
    WriteIni("[Options]\nCreationTime=1\nCreationTimeFrom=1\nLastAccessTime=1\nTimeStamp=1\nMinimunFileSize=1\n"
             "MaximunFileSize=1\nViewDateAndFileSizeFilters=0\n");
    TForm1 &f = Start();
    EXPECT_FALSE(f.MenuItemViewDateAndFileSizeFilters->IsChecked());
    EXPECT_FALSE(f.pLayoutOptionsDateFilters->Visible());
    EXPECT_FALSE(f.pLayoutOptionsFileSizeFilters->Visible());
    for (TCheckBox *box : FilterBoxes(f)) {
        // The bound box under a section keeps its stored mark, since only the section boxes are
        // cleared. It is checked separately below: marked but disabled.
        if (box != f.pCheckBoxCreationTimeFrom) {
            EXPECT_FALSE(box->IsChecked()) << box->Name().toStdString();
        }
    }
    EXPECT_TRUE(f.pCheckBoxCreationTimeFrom->IsChecked());
    EXPECT_FALSE(f.pCheckBoxCreationTimeFrom->Enabled());
    EXPECT_FALSE(f.pNumberMaximunFileSize->Enabled());
}

// The four measures of the search panel that change when the filters are shown or hidden.
struct FilterFigures {
    Single OptionsHeight, CurrentY, PanelHeight, ButtonsY;
};

FilterFigures FiguresOf(const TForm1 &f)
{
    return {f.gbOptions->Height(), f.pLayoutCurrent->Position()->Y(), f.pPanelSearch->Height(),
            f.pLayoutButtons->Position()->Y()};
}

// Compares field by field, so that a failure names the measure that is off.
void ExpectFigures(const TForm1 &f, const FilterFigures &expected)
{
    const FilterFigures shown = FiguresOf(f);
    EXPECT_EQ(shown.OptionsHeight, expected.OptionsHeight);
    EXPECT_EQ(shown.CurrentY, expected.CurrentY);
    EXPECT_EQ(shown.PanelHeight, expected.PanelHeight);
    EXPECT_EQ(shown.ButtonsY, expected.ButtonsY);
}

TEST_F(MainFormFixture, TheFilterViewLaysTheSearchPanelOutAroundThePanels)
{
    TForm1 &f = Start();
    // The filters are visible on a start without a settings file, so these are the figures with
    // filters.
    ExpectFigures(f, {278, 286, 318, 252});
    // The second round shows that the layout returns to exactly the same figures and does not
    // drift with repeated switching.
    for (int round = 0; round < 2; ++round) {
        f.MenuItemViewDateAndFileSizeFilters->Click();
        EXPECT_FALSE(f.MenuItemViewDateAndFileSizeFilters->IsChecked());
        // Hiding makes the options box 136 lower (278 to 142). The line of the current entry moves
        // up by 104 and the panel shrinks by the same 104, so the distance between them stays 32:
        // 318 - 286 and 214 - 182.
        ExpectFigures(f, {142, 182, 214, 150});
        EXPECT_FALSE(f.pLayoutOptionsDateFilters->Visible());
        EXPECT_FALSE(f.pLayoutOptionsFileSizeFilters->Visible());
        f.MenuItemViewDateAndFileSizeFilters->Click();
        ExpectFigures(f, {278, 286, 318, 252});
        EXPECT_TRUE(f.pLayoutOptionsDateFilters->Visible());
        EXPECT_TRUE(f.pLayoutOptionsFileSizeFilters->Visible());
    }
}

TEST_F(MainFormFixture, HidingTheFiltersUnchecksTheSectionsAndShowingDoesNotRestoreThem)
{
    TForm1 &f = Start();
    f.pCheckBoxLastAccessTime->SetIsChecked(true);
    f.pCheckBoxLastAccessTimeFrom->SetIsChecked(true);
    f.pCheckBoxMinimunFileSize->SetIsChecked(true);
    // Makes sure that the controls were enabled before, so that finding them disabled later proves
    // the effect of hiding.
    ASSERT_TRUE(f.pCheckBoxLastAccessTimeFrom->Enabled());
    ASSERT_TRUE(f.pNumberMinimunFileSize->Enabled());

    f.MenuItemViewDateAndFileSizeFilters->Click();
    for (TCheckBox *box : {f.pCheckBoxCreationTime, f.pCheckBoxLastAccessTime, f.pCheckBoxTimeStamp,
                           f.pCheckBoxMinimunFileSize, f.pCheckBoxMaximunFileSize})
        EXPECT_FALSE(box->IsChecked()) << box->Name().toStdString();
    EXPECT_FALSE(f.pCheckBoxLastAccessTimeFrom->Enabled());
    EXPECT_FALSE(f.pCheckBoxLastAccessTimeTo->Enabled());
    EXPECT_FALSE(f.pNumberMinimunFileSize->Enabled());
    EXPECT_FALSE(f.pComboBoxMinimunFileSize->Enabled());
    // Hiding clears the section's mark, but the mark of the bound inside it survives.
    EXPECT_TRUE(f.pCheckBoxLastAccessTimeFrom->IsChecked());

    // Showing the filters again changes their visibility only; the user has to mark the sections
    // anew.
    f.MenuItemViewDateAndFileSizeFilters->Click();
    EXPECT_FALSE(f.pCheckBoxLastAccessTime->IsChecked());
    EXPECT_FALSE(f.pCheckBoxMinimunFileSize->IsChecked());
}

TEST_F(MainFormFixture, EachFilterBoxEnablesItsTwoControls)
{
    TForm1 &f = Start();
    // Each row has a box and the two controls it governs: first the five section boxes, then the
    // six bound boxes with their date and time edits.
    const std::tuple<TCheckBox *, TControl *, TControl *> table[] = {
        {f.pCheckBoxCreationTime, f.pCheckBoxCreationTimeFrom, f.pCheckBoxCreationTimeTo},
        {f.pCheckBoxLastAccessTime, f.pCheckBoxLastAccessTimeFrom, f.pCheckBoxLastAccessTimeTo},
        {f.pCheckBoxTimeStamp, f.pCheckBoxTimeStampFrom, f.pCheckBoxTimeStampTo},
        {f.pCheckBoxMinimunFileSize, f.pNumberMinimunFileSize, f.pComboBoxMinimunFileSize},
        {f.pCheckBoxMaximunFileSize, f.pNumberMaximunFileSize, f.pComboBoxMaximunFileSize},
        {f.pCheckBoxCreationTimeFrom, f.pCreationTimeFromDate, f.pCreationTimeFromTime},
        {f.pCheckBoxCreationTimeTo, f.pCreationTimeToDate, f.pCreationTimeToTime},
        {f.pCheckBoxLastAccessTimeFrom, f.pLastAccessTimeFromDate, f.pLastAccessTimeFromTime},
        {f.pCheckBoxLastAccessTimeTo, f.pLastAccessTimeToDate, f.pLastAccessTimeToTime},
        {f.pCheckBoxTimeStampFrom, f.pTimeStampFromDate, f.pTimeStampFromTime},
        {f.pCheckBoxTimeStampTo, f.pTimeStampToDate, f.pTimeStampToTime},
    };
    for (const auto &[box, first, second] : table) {
        // True comes first because the boxes start unmarked, so both steps are real changes. The
        // bound boxes are tested after their sections have been unmarked again: they still govern
        // their edits while disabled themselves.
        for (bool checked : {true, false}) {
            box->SetIsChecked(checked);
            EXPECT_EQ(first->Enabled(), checked) << box->Name().toStdString();
            EXPECT_EQ(second->Enabled(), checked) << box->Name().toStdString();
        }
    }
}

TEST_F(MainFormFixture, ASectionBoxLeavesItsBoundBoxesMarksAndTheirEditsAlone)
{
    TForm1 &f = Start();
    f.pCheckBoxCreationTime->SetIsChecked(true);
    f.pCheckBoxCreationTimeFrom->SetIsChecked(true);
    f.pCheckBoxCreationTimeTo->SetIsChecked(true);
    // Marking and then unmarking the To box disables its edits, so the two bounds now differ and
    // both states can be followed through the next step.
    f.pCheckBoxCreationTimeTo->SetIsChecked(false);
    // Unmarking the section disables the two bound boxes but passes nothing on: the From edits
    // stay enabled and the To edits stay disabled.
    f.pCheckBoxCreationTime->SetIsChecked(false);
    EXPECT_FALSE(f.pCheckBoxCreationTimeFrom->Enabled());
    EXPECT_FALSE(f.pCheckBoxCreationTimeTo->Enabled());
    EXPECT_TRUE(f.pCheckBoxCreationTimeFrom->IsChecked());
    EXPECT_FALSE(f.pCheckBoxCreationTimeTo->IsChecked());
    EXPECT_TRUE(f.pCreationTimeFromDate->Enabled());
    EXPECT_TRUE(f.pCreationTimeFromTime->Enabled());
    EXPECT_FALSE(f.pCreationTimeToDate->Enabled());
    EXPECT_FALSE(f.pCreationTimeToTime->Enabled());
}

TEST_F(MainFormFixture, TheCurrentEntryLineFollowsTheWindowsWidth)
{
    TForm1 &f = Start();
    // The line is 20 narrower than the window, the indicator stands at the width less 48, and the
    // field is the width less 109: for 1000 that gives 980, 952 and 891. The design width of 931
    // comes second, so that setting it is a real change; a fresh window has the resource's own
    // figures, with a field 830 wide instead of 822.
    const std::tuple<int, Single, Single, Single> cases[] = {{1000, 980, 952, 891}, {931, 911, 883, 822},
                                                             {600, 580, 552, 491}};
    for (const auto &[width, line, indicator, field] : cases) {
        f.SetWidth(width);
        EXPECT_EQ(f.pLayoutCurrent->Width(), line) << width;
        EXPECT_EQ(f.pAniIndicator->Position()->X(), indicator) << width;
        EXPECT_EQ(f.pRectangleCurrent->Width(), field) << width;
        // The left edge stays put, so the field changes its width at the right side only.
        EXPECT_EQ(f.pRectangleCurrent->Position()->X(), 55) << width;
    }
}
TEST_F(MainFormFixture, TheActionsCarryTheirTextsPicturesAndHandlers)
{
    TForm1 &f = Start();
    struct Row {
        TAction *Action;
        TActionList *List;
        const char *Text;
        // Index of the picture, or -1 for none. The numbering begins anew for each action list,
        // which is why 3 occurs in all three.
        int Picture;
        // Whether OnExecute is assigned. actionPause is the one row without it; pBtnPause has an
        // OnClick handler, checked further down.
        bool Handled;
    };
    const Row rows[] = {
        {f.actionHelp, f.pActionList, "&Help", 2, true},
        {f.actionAbout, f.pActionList, "&About", 3, true},
        {f.actionExit, f.pActionList, "&Exit", 4, true},
        {f.actionProductHomePage, f.pActionList, "&Product home page", 6, true},
        {f.actionShowWhatHasBeenFoundInTheFile, f.pActionList, "View what has finded in the file", 7, true},
        {f.actionViewDateAndFileSizeFilters, f.pActionList, "View date and file size filters", -1, true},
        {f.actionOpenFile, f.ActionListPopupMenu, "&Open file", 0, true},
        {f.actionOpenFileFolder, f.ActionListPopupMenu, "Open file &folder", 1, true},
        {f.actionCopyTheNamesOfTheSelectedFilesToClipboard, f.ActionListPopupMenu,
         "Copy the names of the selected files to Clipboard", 3, true},
        {f.actionCopyThePathsOfTheSelectedFilesToTheClipboard, f.ActionListPopupMenu,
         "Copy the paths of the selected files to the clipboard", 3, true},
        {f.actionClear, f.pActionListButtons, "&Clear", 5, true},
        {f.actionStop, f.pActionListButtons, "S&top", 6, true},
        {f.actionAddFolder, f.pActionListButtons, "", 0, true},
        {f.actionSetFolder, f.pActionListButtons, "", 1, true},
        {f.actionSearch, f.pActionListButtons, "&Search", 2, true},
        {f.actionContinue, f.pActionListButtons, "Co&ntinue", 4, true},
        {f.actionPause, f.pActionListButtons, "&Pause", 3, false},
    };
    for (const Row &row : rows) {
        const std::string name = row.Action->Name().toStdString();
        EXPECT_EQ(row.Action->ActionList(), row.List) << name;
        EXPECT_EQ(row.Action->Text(), row.Text) << name;
        EXPECT_EQ(row.Action->ImageIndex(), row.Picture) << name;
        EXPECT_EQ(row.Action->OnExecute.Assigned(), row.Handled) << name;
    }
    EXPECT_TRUE(f.actionShowWhatHasBeenFoundInTheFile->Checked());
    EXPECT_EQ(f.pImageList->Count(), 8);
    EXPECT_EQ(f.pImageListButtons->Count(), 7);
    EXPECT_EQ(f.pImageListPopup->Count(), 4);
    for (TbwImageList *list : {f.pImageList, f.pImageListButtons, f.pImageListPopup})
        for (int i = 0; i < list->Count(); ++i)
            EXPECT_NE(list->Bitmap({16, 16}, i), nullptr) << list->Name().toStdString() << " " << i;
    EXPECT_EQ(f.Exit1->Action(), f.actionExit);
    EXPECT_EQ(f.Exit1->Text(), "&Exit");
    EXPECT_EQ(f.About2->ImageIndex(), 3);
    EXPECT_TRUE(f.N1->IsSeparator());
    EXPECT_EQ(f.pPopupItemCopyThePathFileNamesToClipboard->Action(),
              f.actionCopyThePathsOfTheSelectedFilesToTheClipboard);
    EXPECT_EQ(f.pBtnPause->Text(), "&Pause");
    EXPECT_TRUE(f.pBtnPause->OnClick.Assigned());
    EXPECT_EQ(f.pStringGrid->PopupMenu(), f.PopupMenuStringGrid);
    EXPECT_TRUE(f.pStringGrid->ShowFileIcons());
    EXPECT_FALSE(f.pStringGrid->DefaultDrawing());
}

TEST_F(MainFormFixture, TheControlsStandWhereTheResourcePutsThem)
{
    TForm1 &f = Start();
    const std::tuple<TControl *, TRectF> places[] = {
        {f.gbSearch, {2, 6, 409, 148}},
        {f.pPaths, {81, 15, 336, 38}},
        {f.pIncludeFiles, {81, 44, 391, 67}},
        {f.pExcludeFiles, {81, 73, 391, 96}},
        {f.pToSearch, {81, 102, 391, 125}},
        {f.pBtnSetFolder, {341, 15, 364, 38}},
        {f.pBtnAddFolder, {368, 15, 391, 38}},
        {f.gbOptions, {409, 6, 927, 284}},
        {f.pLayoutOptions, {10, 24, 511, 276}},
        {f.chkIncludeSubFolders, {4, 1, 141, 18}},
        {f.pNumberOfLinesToShow, {191, 34, 273, 56}},
        {f.pLayoutOptionsDateFilters, {1, 61, 497, 203}},
        {f.bwLayout1, {4, 48, 4 + f.bwLayout1->Width(), 93}},
        {f.pLastAccessTimeToTime, {408, 19, 484, 41}},
        {f.pLayoutOptionsFileSizeFilters, {3, 204, 481, 248}},
        {f.pComboBoxMaximunFileSize, {353, 20, 463, 42}},
        {f.pBtnSearch, {26, 4, 106, 26}},
        {f.pBtnContinue, {130, 4, 210, 26}},
        {f.pBtnClear, {290, 4, 370, 26}},
        {f.pRectangleCurrent, {55, 4, 885, 26}},
        {f.pAniIndicator, {893, 0, 917, 30}},
    };
    for (const auto &[control, place] : places)
        EXPECT_EQ(control->BoundsRect(), place) << control->Name().toStdString();
    for (TbwComboEdit *combo : {(TbwComboEdit *)f.pPaths, (TbwComboEdit *)f.pIncludeFiles,
                                (TbwComboEdit *)f.pExcludeFiles, (TbwComboEdit *)f.pToSearch})
        EXPECT_EQ(combo->ItemHeight(), 19);
    EXPECT_EQ(f.pPaths->TabOrder(), 0);
    EXPECT_EQ(f.pToSearch->TabOrder(), 3);
    EXPECT_EQ(f.pLabelIncludeFiles->FocusControl(), f.pIncludeFiles);
    EXPECT_EQ(f.pBtnAddFolder->Hint(), "Add folder to path");
    EXPECT_TRUE(f.pBtnAddFolder->ShowHint());
    EXPECT_EQ(f.pBtnSetFolder->Hint(), "Set path with a folder");
    EXPECT_EQ(f.pCheckBoxTimeStamp->Text(), "Last modification time (Time Stamp):");
    EXPECT_EQ(f.pCheckBoxMinimunFileSize->Text(), "Minimun file size:");
    EXPECT_EQ(f.pLabelNumberOfLinesFoundedToShow->FocusControl(), f.pNumberOfLinesToShow);
    EXPECT_EQ(f.pNumberOfLinesToShow->Min(), 1);
    EXPECT_EQ(f.pNumberOfLinesToShow->Max(), 10000000);
    EXPECT_EQ(f.pNumberMaximunFileSize->Max(), 1e30);
    EXPECT_FALSE(f.pNumberMaximunFileSize->VertIncrementEnabled());
    EXPECT_EQ(f.pComboBoxMaximunFileSize->Count(), 9);
    EXPECT_EQ(f.pComboBoxMaximunFileSize->Items()->Strings(8), "Yottabyte (YB)");
    EXPECT_EQ(f.pTimeStampFromTime->Format(), "HH:nn:ss");
    EXPECT_EQ(f.pStatusBar->Height(), 19);
    EXPECT_TRUE(f.pStatusBar->ShowSizeGrip());
    EXPECT_EQ(f.pSplitterSearch->MinSize(), 1);
    EXPECT_EQ(f.pSplitterInfo->Height(), 6);
}
} // namespace

namespace {
// The four combos carry tab orders 0 to 3; the folder buttons, which carry
// none, come after them.
TEST_F(MainFormFixture, TabGoesThroughTheFourCombosFirst)
{
    TForm1 &f = Start();
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.Presentation()));
    f.pPaths->SetFocus();
    ASSERT_EQ(f.Focused(), f.pPaths);
    std::vector<TControl *> visited;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(f.Focused());
    }
    EXPECT_EQ(visited, (std::vector<TControl *>{f.pIncludeFiles, f.pExcludeFiles, f.pToSearch, f.pBtnSetFolder,
                                                f.pBtnAddFolder}));
}
} // namespace

namespace {
// Files of this process may not grow past a size, as on a full disk.
struct FileSizeLimit {
    rlimit Saved{};
    void (*SavedSignal)(int) = nullptr;
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &Saved);
        SavedSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = Saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &Saved);
        std::signal(SIGXFSZ, SavedSignal);
    }
};

// The disk fills after sections config and MainForm: the exit shows the
// failure and ends with -1, by the close box as by the Exit command.
TEST_F(MainFormFixture, AFullDiskWhileTheOptionsAreWrittenEndsWithExitCodeMinusOne)
{
    for (bool closeBox : {false, true}) {
        QFile::remove(IniPath());
        Start();
        EXPECT_EQ(ExitCode([&] { form->actionExitExecute(nullptr); }), 0);
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const qsizetype beforeOptions = file.readAll().indexOf("[options]");
        ASSERT_GT(beforeOptions, 0);
        file.close();

        QFile::remove(IniPath());
        TForm1 &f = Start();
        std::vector<String> shown;
        Application->OnException = [&](TObject *, const Exception &e) { shown.push_back(e.Message()); };
        int code = 0;
        {
            const FileSizeLimit fullDisk{rlim_t(beforeOptions)};
            code = ExitCode([&] { closeBox ? f.Close() : f.actionExitExecute(nullptr); });
        }
        Application->OnException = nullptr;
        EXPECT_EQ(code, -1) << closeBox;
        EXPECT_EQ(shown, std::vector<String>{"Unable to write to " + IniPath()}) << closeBox;
        const IniText written = ReadIni();
        EXPECT_EQ(written.count("MainForm"), 1u) << closeBox;
        EXPECT_EQ(written.count("options"), 0u) << closeBox;
    }
}
} // namespace

namespace {
// A stored size larger than the screen, or a place off it, is brought within
// the screen's available area before the window shows, and the exit writes
// back what was shown.
TEST_F(MainFormFixture, StoredBoundsBeyondTheScreenAreBroughtWithinIt)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const char *stored : {"Left=0\nTop=0\nHeight=30000\nWidth=30000\n",
                               "Left=10\nTop=2147483647\nHeight=2147483647\nWidth=500\n",
                               "Left=-2147483647\nTop=-5000\nHeight=400\nWidth=500\n"}) {
        WriteIni(QString("[MainForm]\n") + stored);
        TForm1 &f = Start();
        EXPECT_EQ(f.pPanelMainTop->Height(), f.Height() - 160) << stored;
        f.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.Presentation())) << stored;
        const QRect window(f.Left(), f.Top(), f.Presentation()->width(), f.Presentation()->height());
        EXPECT_TRUE(area.contains(window)) << stored;
        EXPECT_EQ(f.Presentation()->geometry().size(), window.size()) << stored;
        EXPECT_EQ(f.pPanelMainTop->Height(), f.Height() - 160) << stored;
        EXPECT_EQ(ExitCode([&] { f.actionExitExecute(nullptr); }), 0);
        std::map<QString, int> bounds;
        const IniText written = ReadIni();
        for (const auto &[key, value] : written.at("MainForm"))
            bounds[key] = value.toInt();
        EXPECT_TRUE(area.contains(QRect(bounds["Left"], bounds["Top"], bounds["Width"], bounds["Height"])))
            << stored;
    }
}
} // namespace

namespace {
// One Tab leaves each of the twelve date and time edits, and Shift+Tab
// comes back to it.
TEST_F(MainFormFixture, OneTabLeavesEachDateAndTimeEdit)
{
    TForm1 &f = Start();
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.Presentation()));
    for (TCustomDateTimeEdit *edit : DateTimeEdits(f)) {
        edit->SetFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == edit->Presentation(); }))
            << edit->Name().toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_NE(f.Focused(), edit) << edit->Name().toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(f.Focused(), edit) << edit->Name().toStdString();
    }
}
} // namespace

// Closing the window mid-search ends the search and every thread of it
// before the settings are written and the process ends.
TEST_F(MainFormFixture, ClosingTheWindowMidSearchEndsEveryThreadOfTheSearchFirst)
{
    QTemporaryDir tree;
    for (int folder = 0; folder < 20; ++folder) {
        QDir().mkpath(tree.path() + QString("/d%1").arg(folder));
        for (int i = 0; i < 100; ++i) {
            QFile file(tree.path() + QString("/d%1/f%2.txt").arg(folder).arg(i));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("hay\nneedle\n");
        }
    }
    const auto threads = [] { return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); };
    TForm1 &f = Start();
    const qsizetype before = threads();
    f.pPaths->SetText(tree.path());
    f.pIncludeFiles->SetText("*");
    f.pToSearch->SetText("needle");
    f.actionSearch->Execute();
    // The search stands still once a few rows are in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.pStringGrid->GetRowCount() > 10; }, 30000));
    f.SearchThread->PauseSearch();
    EXPECT_EQ(ExitCode([&] { f.Close(); }), 0);
    EXPECT_EQ(f.SearchThread, nullptr);
    // The search's own thread ends a moment after it is finished.
    EXPECT_TRUE(QTest::qWaitFor([&] { return threads() <= before; }, 30000)) << threads() << " " << before;
}
