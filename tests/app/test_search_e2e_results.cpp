// The results of a search in the real window: the detail pane, copying names
// and paths to the clipboard, opening files and folders through the shell
// seam, the pop-up texts, Alt+R and the Help menu.
#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>

#include <optional>

#include "components/dialog_support.h"
#include "platform/os/shell.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "test_search_e2e_support.h"

using namespace e2e;

namespace {
using TNames = std::vector<String>;

String Numbered(int count, const std::vector<int> &needles)
{
    String text;
    for (int line = 1; line <= count; ++line) {
        const bool needle = std::find(needles.begin(), needles.end(), line) != needles.end();
        text += QString("line %1%2\n").arg(line).arg(needle ? " needle" : "");
    }
    return text;
}

// Replaces the shell opener with a recorder, so the open actions can be tested by the targets they
// hand over while no program starts.
struct ResultsOfTheWindow : TWindowFixture {
    TTree Tree;
    // Targets in the order of the calls. A call that is answered with an error is recorded too, so
    // tests clear the list before they check that nothing was opened.
    std::vector<String> Opened;
    // What the recorder returns to the form. 42 lies above 32, the ShellExecute limit for success;
    // a test sets SE_ERR_NOASSOC to get the error message.
    int ShellAnswer = 42;

    void SetUp() override
    {
        TWindowFixture::SetUp();
        // The lambda holds this, so it must not stay installed once the fixture is gone; TearDown
        // takes it out.
        SetShellOpener([this](const String &target, const String &) {
            Opened.push_back(target);
            return ShellAnswer;
        });
        // A known text, so that a copy command that should do nothing can be told from one that
        // wrote an empty text.
        QGuiApplication::clipboard()->setText("before");
    }
    void TearDown() override
    {
        // Taken out before the window is deleted and while the object the lambda points to still
        // exists.
        SetShellOpener({});
        TWindowFixture::TearDown();
    }

    // Eight files, each with a needle line; hits.txt with three of them.
    void SearchEight()
    {
        for (int i = 0; i < 7; ++i)
            Tree.File(QString("f%1.txt").arg(i), "needle\n");
        // Three hits are fewer than the five lines the search asks for, so the line limit does not
        // cut this file's hits.
        Tree.File("hits.txt", Numbered(45, {3, 17, 40}).toUtf8());
        ASSERT_TRUE(Search({.Paths = Tree.Root, .Text = "needle", .Lines = 5}));
        ASSERT_EQ(Rows(), 8);
    }
    static String Clipboard() { return QGuiApplication::clipboard()->text(); }
    // The column's texts of rows, each followed by CR LF.
    String Lines(int32 column, const std::vector<int32> &rows) const
    {
        String text;
        // The last row gets its CR LF as well, so Lines(0, {7, 2}) is two names and two line ends.
        // The comparisons with the clipboard therefore also check the final line end.
        for (int32 row : rows)
            text += Cell(column, row) + "\r\n";
        return text;
    }
    // Ticks rows in the grid's selection, in order, with Space on the grid.
    void Tick(const std::vector<int32> &rows) const
    {
        // Space acts on the current row, so each row is made current before the key is sent. The
        // order of rows is the order of the ticks, which the copy test later finds in the
        // clipboard.
        for (int32 row : rows) {
            SelectRow(row);
            QTest::keyClick(F().pStringGrid->Presentation(), Qt::Key_Space);
        }
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers) const
    {
        QTest::keyClick(F().pStringGrid->Presentation(), key, modifiers);
    }
    // Runs command and answers the one message window it shows; its text.
    String MessageOf(const std::function<void()> &command) const
    {
        // Stays empty when the window has no label; with several labels the last one visited wins.
        String message;
        dialogtest::WithModalAnswer(
            [&](TCommonCustomForm &window) {
                EXPECT_EQ(window.Caption(), "Gantrove");
                for (TControl *control : dialogtest::ControlsOf(window))
                    if (auto *label = dynamic_cast<TbwLabel *>(control))
                        message = label->Text();
                // The command is blocked in the modal window until it closes, so the label has to
                // be read before this.
                dialogtest::PressCloseBox(window);
            },
            [&] {
                // Runs the command that brings up the window; the 0 after it only gives the
                // callback a result, which is not used here.
                command();
                return 0;
            });
        return message;
    }
};

// One search serves all cases: the box is changed afterwards and the row selected again, so the
// pane has to read the box at selection time, not at search time. The fraction 1.5 shows two lines
// just as 2 does, and 5 shows the three hits there are.
TEST_F(ResultsOfTheWindow, ThePaneShowsAsManyLinesAsTheBoxHoldsNow)
{
    SearchEight();
    const int32 hits = RowOf("hits.txt");
    // Any row but that of hits.txt will do; the order of the rows is not assumed.
    const int32 other = hits == 0 ? 1 : 0;
    const String path = Tree.Path("hits.txt");
    const struct {
        double shown;
        TNames pane;
    } cases[] = {
        {2, {"Path: " + path, "Line #3 Line:line 3 needle", "Line #17 Line:line 17 needle"}},
        {1.5, {"Path: " + path, "Line #3 Line:line 3 needle", "Line #17 Line:line 17 needle"}},
        {5, {"Path: " + path, "Line #3 Line:line 3 needle", "Line #17 Line:line 17 needle",
             "Line #40 Line:line 40 needle"}},
        {1, {"Path: " + path, "Line #3 Line:line 3 needle"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        F().pNumberOfLinesToShow->SetValue(c.shown);
        // Leaving the row first makes the next call a real change of row, which refills the pane
        // with the new limit.
        SelectRow(other);
        SelectRow(hits);
        EXPECT_EQ(Pane(), c.pane);
    }
}

TEST_F(ResultsOfTheWindow, AFileListedWithoutATextShowsOnlyItsPath)
{
    Tree.File("plain.txt", "x");
    ASSERT_TRUE(Search({.Paths = Tree.Root}));
    ASSERT_EQ(Rows(), 1);
    // No row is selected by the test, so the pane must already be filled when the search ends. The
    // path is its only line because no text was searched for.
    EXPECT_EQ(Pane(), TNames{"Path: " + Tree.Path("plain.txt")});
}

TEST_F(ResultsOfTheWindow, CopyTakesTheSelectedRowsInTheirOrderElseEveryRow)
{
    SearchEight();
    TForm1 &f = F();
    // The menu is not opened here, so its handler is called directly; it words the two items by
    // whether rows are ticked.
    f.PopupMenuStringGrid->OnPopup(f.PopupMenuStringGrid);
    EXPECT_EQ(f.pPopupItemCopyTheNamesToClipboard->Text(), "Copy the names of all files to Clipboard");
    EXPECT_EQ(f.pPopupItemCopyThePathFileNamesToClipboard->Text(), "Copy the paths of all files to the Clipboard");
    f.actionCopyThePathsOfTheSelectedFilesToTheClipboard->Execute();
    // With nothing ticked, every row is copied from top to bottom. Column 5 holds the paths and
    // column 0 the names.
    EXPECT_EQ(Clipboard(), Lines(5, {0, 1, 2, 3, 4, 5, 6, 7}));
    f.actionCopyTheNamesOfTheSelectedFilesToClipboard->Execute();
    EXPECT_EQ(Clipboard(), Lines(0, {0, 1, 2, 3, 4, 5, 6, 7}));

    // Deliberately not in grid order: the clipboard must follow the ticks, 7, 2, 5, and not the
    // rows 2, 5, 7.
    Tick({7, 2, 5});
    ASSERT_EQ(f.pStringGrid->GetSelectedRows()->Count(), 3);
    // The item texts change only when the handler runs, so it is called again after the ticks.
    f.PopupMenuStringGrid->OnPopup(f.PopupMenuStringGrid);
    EXPECT_EQ(f.pPopupItemCopyTheNamesToClipboard->Text(), "Copy the names of selected files to Clipboard");
    EXPECT_EQ(f.pPopupItemCopyThePathFileNamesToClipboard->Text(),
              "Copy the paths of the selected files to the clipboard");
    // The actions keep their own texts.
    EXPECT_EQ(f.actionCopyTheNamesOfTheSelectedFilesToClipboard->Text(),
              "Copy the names of the selected files to Clipboard");
    f.actionCopyTheNamesOfTheSelectedFilesToClipboard->Execute();
    EXPECT_EQ(Clipboard(), Lines(0, {7, 2, 5}));
    f.actionCopyThePathsOfTheSelectedFilesToTheClipboard->Execute();
    EXPECT_EQ(Clipboard(), Lines(5, {7, 2, 5}));
}

// Pasted into a shell, a copied name or path is one word that names the file:
// a control character in it goes in the $'...' form and cannot end the line
// or reach the terminal.
TEST_F(ResultsOfTheWindow, CopiedNamesWithControlCharactersCannotActInAShell)
{
    // A line feed, the escape sequence that ends a bracketed paste, and the C1 controls U+0085 and
    // U+009B. Each name carries a touch command whose effect, had it run, would be a file called
    // PWNED.
    const String hostile[] = {"report\ntouch PWNED;", "\x1b[201~touch PWNED", "c1\u0085touch PWNED\u009b"};
    for (const String &name : hostile)
        Tree.File(name, "needle\n");
    Tree.File("plain name.txt", "needle\n");
    ASSERT_TRUE(Search({.Paths = Tree.Root, .Text = "needle"}));
    ASSERT_EQ(Rows(), 4);
    // An empty folder to run the path column in, so that a path has to find its file without help
    // from the current folder.
    const QTemporaryDir scratch;
    for (const TCopyCommand &copy : CopyCommands()) {
        SCOPED_TRACE(copy.Column);
        copy.Action->Execute();
        const QStringList lines = Clipboard().split("\r\n");
        // Four rows that each end in CR LF split into five pieces, the last one empty.
        ASSERT_EQ(lines.size(), 5);
        for (int32 row = 0; row < 4; ++row) {
            const String cell = Cell(copy.Column, row);
            const String &line = lines[row];
            if (Cell(0, row) == "plain name.txt") {
                // A name with a mere space is copied unchanged; only names with control characters
                // take the quoted form.
                EXPECT_EQ(line, cell);
                continue;
            }
            EXPECT_TRUE(line.startsWith("$'")) << line.toStdString();
            // Covers the C0 controls below the space, and DEL with the C1 range, 0x7F to 0x9F.
            EXPECT_FALSE(std::any_of(line.begin(), line.end(), [](QChar c) { return c < u' ' || (c >= u'\x7f' && c <= u'\x9f'); }));
            QProcess shell;
            // Bare names resolve only in the folder that holds the files, so the name column runs
            // there.
            shell.setWorkingDirectory(copy.Column == 0 ? Tree.Root : scratch.path());
            shell.start("bash", {"-c", "ls -l " + line});
            ASSERT_TRUE(shell.waitForFinished(10000));
            // ls fails if any word it gets names no file, so exit code 0 shows that the quoted
            // text came back as the exact file name.
            EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
        }
    }
    // Both folders the shells ran in are checked, since touch would write to the current one.
    EXPECT_FALSE(QFileInfo::exists(Tree.Path("PWNED")));
    EXPECT_FALSE(QFileInfo::exists(scratch.filePath("PWNED")));
}

TEST_F(ResultsOfTheWindow, CopyWithNoRowsKeepsTheClipboard)
{
    ASSERT_TRUE(Search({.Paths = Tree.Root, .Text = "needle"}));
    ASSERT_EQ(Rows(), 0);
    F().actionCopyTheNamesOfTheSelectedFilesToClipboard->Execute();
    F().actionCopyThePathsOfTheSelectedFilesToTheClipboard->Execute();
    // This handler is called directly with a null sender; with no current row it must leave the
    // clipboard alone too.
    F().actionCopyPathToClipboardExecute(nullptr);
    EXPECT_EQ(Clipboard(), "before");
}

TEST_F(ResultsOfTheWindow, OpenFileHandsTheCurrentRowToTheShell)
{
    SearchEight();
    SelectRow(3);
    F().actionOpenFile->Execute();
    EXPECT_EQ(Opened, TNames{Cell(5, 3)});
}

TEST_F(ResultsOfTheWindow, OpenFileReportsAShellFailureAMissingFileAndNoRow)
{
    SearchEight();
    SelectRow(1);
    const String path = Cell(5, 1);
    ShellAnswer = SE_ERR_NOASSOC;
    EXPECT_EQ(MessageOf([&] { F().actionOpenFile->Execute(); }), "Shellexecute error open " + path);
    ShellAnswer = 42;
    ASSERT_TRUE(QFile::remove(path));
    // The failed call above was recorded as well and would hide whether the next one reaches the
    // shell.
    Opened.clear();
    // The file is looked for before the shell is called, so Opened stays empty; its row stays in
    // the grid.
    EXPECT_EQ(MessageOf([&] { F().actionOpenFile->Execute(); }), "The file " + path + " not exists");
    EXPECT_TRUE(Opened.empty());
    EXPECT_EQ(Rows(), 8);
    Click(*F().pBtnClear);
    // With the grid cleared there is no path, which leaves two spaces in a row in the message.
    EXPECT_EQ(MessageOf([&] { F().actionOpenFile->Execute(); }), "The file  not exists");
    EXPECT_TRUE(Opened.empty());
}

TEST_F(ResultsOfTheWindow, OpenFolderOpensTheFilesFolderOrNothingForAFileThatIsGone)
{
    Tree.Folder("sub");
    Tree.File("sub/inner.txt", "needle\n");
    Tree.File("gone.txt", "needle\n");
    ASSERT_TRUE(Search({.Paths = Tree.Root, .Text = "needle"}));
    SelectRow(RowOf("inner.txt"));
    F().actionOpenFileFolder->Execute();
    ASSERT_EQ(Opened.size(), 1u);
    // The target ends in a slash, as the message below shows; cleanPath removes it for the
    // comparison.
    EXPECT_EQ(QDir::cleanPath(Opened[0]), Tree.Path("sub"));

    ShellAnswer = SE_ERR_NOASSOC;
    EXPECT_EQ(MessageOf([&] { F().actionOpenFileFolder->Execute(); }),
              "Shellexecute error open " + Tree.Path("sub") + "/");

    ShellAnswer = 42;
    Opened.clear();
    SelectRow(RowOf("gone.txt"));
    ASSERT_TRUE(QFile::remove(Tree.Path("gone.txt")));
    // The folder of gone.txt still exists, yet it is not opened. Unlike opening a file, this case
    // and the one without a row are expected to pass without a message.
    F().actionOpenFileFolder->Execute();
    Click(*F().pBtnClear);
    F().actionOpenFileFolder->Execute();
    EXPECT_TRUE(Opened.empty());
    EXPECT_EQ(TCommonCustomForm::ActiveModalForm(), nullptr);
}

// The process's current folder for the life of the object.
struct TCurrentFolder {
    explicit TCurrentFolder(const String &folder) { EXPECT_TRUE(QDir::setCurrent(folder)); }
    ~TCurrentFolder() { QDir::setCurrent(Saved); }
    // The initializer runs before the constructor's body changes the folder, so this is the folder
    // to return to.
    const String Saved = QDir::currentPath();
};

// Files and folders found under a relative folder go to the shell as
// absolute paths, also when the folder's name reads like an address.
TEST_F(ResultsOfTheWindow, FilesUnderARelativeFolderOpenAsAbsolutePaths)
{
    for (const char *folder : {"http:", "mailto:x", "https:"}) {
        Tree.Folder(folder);
        Tree.File(folder + String("/a.txt"), "needle\n");
    }
    // The relative search paths below resolve against this folder. It is restored when the test
    // body ends, before the fixture's members are destroyed.
    const TCurrentFolder current(Tree.Root);
    ASSERT_TRUE(Search({.Paths = "http:;mailto:x;https:", .Text = "needle"}));
    ASSERT_EQ(Rows(), 3);
    for (int32 row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const String path = Cell(5, row);
        // The grid keeps the relative path, so the absolute one must be made by the open actions.
        ASSERT_FALSE(path.startsWith("/")) << path.toStdString();
        SelectRow(row);
        Opened.clear();
        F().actionOpenFile->Execute();
        F().actionOpenFileFolder->Execute();
        // For a cell "http:/a.txt" the targets are that path and "http:/", both below the tree's
        // root; the folder keeps its final slash.
        EXPECT_EQ(Opened, (TNames{Tree.Path(path), Tree.Path(ExtractFilePath(path))}));
    }
}

TEST_F(ResultsOfTheWindow, AltRShowsTheFirstRowAgain)
{
    SearchEight();
    const TNames first = {"Path: " + Cell(5, 0)};
    const struct {
        const char *name;
        Qt::KeyboardModifiers modifiers;
        bool showsFirst;
    } cases[] = {
        {"Alt+R", Qt::AltModifier, true},
        {"Alt+Shift+R", Qt::AltModifier | Qt::ShiftModifier, true},
        {"R", Qt::NoModifier, false},
        {"Shift+R", Qt::ShiftModifier, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from row 4, whatever row the one before it left.
        SelectRow(4);
        const TNames fourth = Pane();
        Key(Qt::Key_R, c.modifiers);
        EXPECT_EQ(F().pStringGrid->GetSelected(), c.showsFirst ? 0 : 4);
        ASSERT_FALSE(Pane().empty());
        EXPECT_EQ(Pane()[0], c.showsFirst ? first[0] : fourth[0]);
    }
    // With row 0 already current the pane is filled again.
    F().pMemoInfo->Lines()->Clear();
    Key(Qt::Key_R, Qt::AltModifier);
    ASSERT_FALSE(Pane().empty());
    EXPECT_EQ(Pane()[0], first[0]);
}

TEST_F(ResultsOfTheWindow, TheHandlersNoControlReaches)
{
    SearchEight();
    SelectRow(6);
    F().actionCopyPathToClipboardExecute(nullptr);
    // Only the current row's path, without the CR LF that the copy actions add.
    EXPECT_EQ(Clipboard(), Cell(5, 6));
    EXPECT_TRUE(F().pMemoInfo->Visible());
    // The pane is visible at this point, and the call both hides and disables it.
    F().actionShowWhatHasBeenFoundInTheFileExecute(nullptr);
    EXPECT_FALSE(F().pMemoInfo->Visible());
    EXPECT_FALSE(F().pMemoInfo->Enabled());
}

TEST_F(ResultsOfTheWindow, HelpWithoutItsFileSaysSoAndStartsNothing)
{
    const String help = ExtractFilePath(ParamStr(0)) + "gantrove.chm";
    // The message is expected only while no help file lies beside the test program, so the test
    // stops if there is one.
    ASSERT_FALSE(FileExists(help));
    // The second run shows that the first left nothing behind that silences the message.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(MessageOf([&] { F().actionHelp->Execute(); }), "The file " + help + " not exists");
    EXPECT_TRUE(Opened.empty());
}

TEST_F(ResultsOfTheWindow, TheHomePageGoesToTheShellAndAboutShowsTheProduct)
{
    F().actionProductHomePage->Execute();
    ASSERT_EQ(Opened.size(), 1u);
    // Only the scheme is checked, so the address itself may change without breaking the test.
    EXPECT_TRUE(Opened[0].startsWith("https://"));
    dialogtest::WithModalAnswer(
        [](TCommonCustomForm &window) {
            EXPECT_NE(dialogtest::FindByText<TbwLabel>(window, "Gantrove"), nullptr);
            // The number comes from the TAppInfo that the base fixture creates; the two must
            // change together.
            EXPECT_NE(dialogtest::FindByText<TbwLabel>(window, "version 1.0"), nullptr);
            dialogtest::PressCloseBox(window);
        },
        [&] {
            F().actionAbout->Execute();
            return 0;
        });
}
} // namespace
