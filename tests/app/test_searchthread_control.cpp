// Pause, continue and stop, and the entries and errors the walk meets:
// unreadable and vanished files, FIFOs, links, a malformed mask.
#include <QCoreApplication>
#include <QTest>

#include <csignal>
#include <cstring>
#include <string>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/tappinfo.h"
#include "components/dialog_support.h"
#include "test_searchthread_support.h"

using namespace searchtest;

namespace {
// Serves calls for a while, for a walk that is expected to stand still.
void ServeFor(int milliseconds)
{
    // Always runs for the full time and reports nothing. The caller compares the window before and
    // after to see whether the walk moved.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        CheckSynchronize();
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ManyFiles(const TTree &tree, int count)
{
    for (int i = 0; i < count; ++i)
        tree.File(QString("f%1.txt").arg(i), "needle\n");
}


// Folder names and "Finished" do not begin with the root path, so a callback that uses this acts
// only on a file.
bool IsFilePath(const String &text, const TTree &tree) { return text.startsWith(tree.Root + "/"); }
} // namespace

// The label call of the first file pauses the search; the walk then stands
// before its next entry until it is continued.
TEST(SearchThreadControl, PauseHoldsTheWalkBeforeItsNextEntryUntilContinued)
{
    TTree tree;
    ManyFiles(tree, 20);
    TSearchWindow w;
    const std::unique_ptr<TMyThread> thread = NewSearch(w, {.Paths = {tree.Root}});
    std::size_t textsAtPause = 0;
    w.Label->OnText = [&](const String &text) {
        // A count of 0 doubles as the sign that no pause has been made. The label records a text
        // before it calls OnText, so the count stored below is at least 1. The search thread waits
        // in its label call meanwhile, so the pause is in place before it can go on.
        if (textsAtPause == 0 && IsFilePath(text, tree)) {
            thread->PauseSearch();
            textsAtPause = w.Label->Texts.size();
        }
    };
    thread->Start();
    // The file at which it paused is finished first.
    ASSERT_TRUE(ServeUntil([&] { return w.Hit(0) != nullptr; }));
    // Leaves a walk that is not held ample time to post further files; there are 19 left to give
    // it away.
    ServeFor(200);
    EXPECT_FALSE(thread->Finished());
    // Finishing the paused file fills its row but sets no label, so the count of texts must not
    // have moved.
    EXPECT_EQ(w.Label->Texts.size(), textsAtPause);
    EXPECT_EQ(w.Rows(), 1);
    thread->ContinueSearch();
    ServeUntilFinished(*thread);
    EXPECT_EQ(w.Rows(), 20);
    EXPECT_EQ(w.Label->Text(), "Finished");
}

TEST(SearchThreadControl, AStopWhilePausedWakesTheWalkWhichEndsFinished)
{
    TTree tree;
    ManyFiles(tree, 20);
    TSearchWindow w;
    const std::unique_ptr<TMyThread> thread = NewSearch(w, {.Paths = {tree.Root}});
    bool paused = false;
    w.Label->OnText = [&](const String &text) {
        if (!paused && IsFilePath(text, tree)) {
            thread->PauseSearch();
            paused = true;
        }
    };
    thread->Start();
    ASSERT_TRUE(ServeUntil([&] { return w.Hit(0) != nullptr; }));
    // The record of the first file may arrive shortly before the walk reaches its waiting point;
    // this gives it time to get there.
    ServeFor(50);
    ASSERT_TRUE(paused);
    EXPECT_FALSE(thread->Finished());
    // The stop comes without a ContinueSearch and has to wake the walk by itself. Otherwise
    // ServeUntilFinished would run into its time limit and end the program.
    thread->StopSearch();
    ServeUntilFinished(*thread);
    EXPECT_EQ(w.Label->Text(), "Finished");
    // The entry at which it waited may still be examined; nothing after it.
    EXPECT_GE(w.Rows(), 1);
    EXPECT_LE(w.Rows(), 2);
}

TEST(SearchThreadControl, AStopDuringAFileTakesEffectOnceTheFileIsDone)
{
    TTree tree;
    ManyFiles(tree, 10);
    QByteArray big;
    for (int line = 1; line < 50000; ++line)
        big += "hay\n";
    big += "last needle\n";
    const String bigPath = tree.File("big.txt", big);
    TSearchWindow w;
    const std::unique_ptr<TMyThread> thread = NewSearch(w, {.Paths = {tree.Root}, .Text = "needle"});
    int32 rowsAtStop = -1;
    w.Label->OnText = [&](const String &text) {
        if (text == bigPath) {
            thread->StopSearch();
            // The place of big.txt in the walk is not fixed, so the rows already there are counted
            // instead of assumed.
            rowsAtStop = w.Rows();
        }
    };
    thread->Start();
    ServeUntilFinished(*thread);
    ASSERT_GE(rowsAtStop, 0);
    // Exactly one row is added: big.txt itself, and none of the files that would follow it.
    ASSERT_EQ(w.Rows(), rowsAtStop + 1);
    const TFileHit &hit = *w.Hit(rowsAtStop);
    EXPECT_EQ(hit.Path, bigPath);
    ASSERT_EQ(hit.Lines->Count(), 1);
    EXPECT_EQ(hit.Lines->GetNumber(0), 50000);
    EXPECT_EQ(w.Label->Text(), "Finished");
}

// Without a text, a file's size and times are those it has when it is listed,
// before its name is shown: what happens to the name while it is shown does
// not count. A link shows the file it points to.
TEST(SearchThreadControl, ANamesOnlySearchShowsAFileAsItWasListed)
{
    TTree tree;
    const String target = tree.File("target.bin", QByteArray(1536, 'x'));
    {
        // The block closes the file before the search starts.
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::Append));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), QFileDevice::FileModificationTime));
    }
    // The target is relative and is resolved from the folder that holds the link, here the root.
    ASSERT_TRUE(QFile::link("target.bin", tree.Path("link.txt")));
    const String gone = tree.File("gone.txt", "");
    const String swapped = tree.File("swapped.txt", "");
    const String nowFolder = tree.File("now-folder.txt", "");
    TSearchWindow w;
    w.Label->OnText = [&](const String &text) {
        // Runs while the search thread waits in its label call, that is, after the file was listed
        // and before its row is filled. The three files are empty when listed. Looking at
        // swapped.txt again later would find the 1536 bytes of target.bin and show 1.5 instead of
        // 0.0.
        if (text == gone || text == swapped || text == nowFolder) {
            ASSERT_TRUE(QFile::remove(text));
        }
        if (text == swapped) {
            ASSERT_TRUE(QFile::link("target.bin", swapped));
        }
        if (text == nowFolder) {
            ASSERT_TRUE(QDir().mkdir(nowFolder));
        }
    };
    // Masks go by the name of the link, not of its target: target.bin is excluded, yet link.txt,
    // which points to it, is listed.
    Search(w, {.Paths = {tree.Root}, .Exclude = {"target.bin"}});
    std::vector<String> names = w.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<String>{"gone.txt", "link.txt", "now-folder.txt", "swapped.txt"}));
    const struct {
        const char *name;
        const char *size;
    } rows[] = {{"link.txt", "1.5"}, {"gone.txt", "0.0"}, {"swapped.txt", "0.0"}, {"now-folder.txt", "0.0"}};
    for (const auto &[name, size] : rows) {
        SCOPED_TRACE(name);
        const int32 row = w.RowOf(name);
        ASSERT_GE(row, 0);
        EXPECT_EQ(w.Grid->GetCell(1, row), String(size).rightJustified(17));
    }
    EXPECT_EQ(w.Grid->GetCell(4, w.RowOf("link.txt")), "03/05/2024 14:07:09");
    EXPECT_EQ(w.Label->Text(), "Finished");
}

TEST(SearchThreadControl, FifosBrokenLinksAndFolderLinksAreShownButNeverOpenedOrEntered)
{
    TTree tree;
    tree.File("real.txt", "needle\n");
    // Opening a FIFO for reading blocks until someone writes to it. If the walk opened this one,
    // the search would stand still until the time limit.
    ASSERT_EQ(mkfifo(tree.Path("pipe.txt").toLocal8Bit().constData(), 0644), 0);
    // Points to the folder that holds it, so a walk that entered it would meet the same entries
    // again and again.
    ASSERT_TRUE(QFile::link(".", tree.Path("loop")));
    ASSERT_TRUE(QFile::link("missing.txt", tree.Path("dangling.txt")));
    ASSERT_TRUE(QFile::link("real.txt", tree.Path("link.txt")));
    // A link has to be judged by what it leads to: this one ends at the FIFO, link.txt at a
    // regular file.
    ASSERT_TRUE(QFile::link("pipe.txt", tree.Path("pipelink.txt")));
    // The empty text repeats the check for a search by names only, which must leave the same
    // entries out although it opens nothing.
    for (const String &text : {String("needle"), String()}) {
        SCOPED_TRACE(text.toStdString());
        TSearchWindow w;
        Search(w, {.Paths = {tree.Root}, .Text = text});
        std::vector<String> names = w.Names();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<String>{"link.txt", "real.txt"}));
        const std::vector<String> &texts = w.Label->Texts;
        for (const char *name : {"pipe.txt", "pipelink.txt", "loop", "dangling.txt"})
            EXPECT_NE(std::find(texts.begin(), texts.end(), String(name)), texts.end()) << name;
        // The bare name "loop" has no slash and is allowed. A slash before it means a path through
        // the link.
        for (const String &shown : texts)
            EXPECT_FALSE(shown.contains("/loop")) << shown.toStdString();
        EXPECT_EQ(w.Label->Text(), "Finished");
    }
}

TEST(SearchThreadControl, AMalformedMaskIsReportedAndTheSearchEndsFinished)
{
    TTree tree;
    tree.File("a.txt", "x");
    QTemporaryDir appData;
    // Set before TAppInfo is built and removed at the end, so that the test works with a temporary
    // folder and leaves no setting behind for later tests.
    qputenv("LOCALAPPDATA", appData.path().toLocal8Bit());
    const std::unique_ptr<TAppInfo> appInfo = std::make_unique<TAppInfo>("Gantrove", "1.0", "gantrove.ini", "gantrove.chm");
    AppInfo = appInfo.get();
    // Each bad mask has an unclosed bracket and follows a good one, so the check has to go through
    // the whole list, and through both lists.
    const struct {
        std::vector<String> include, exclude;
        const char *message;
    } cases[] = {
        {{"*.txt", "[abc"}, {}, "Invalid file mask: [abc"},
        {{"*.txt"}, {"a*", "[!x"}, "Invalid file mask: [!x"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        TSearchWindow w;
        bool shown = false;
        String caption;
        // Acts while the message is open. The search cannot end before the message is closed, so
        // the closer reads what it needs and then presses the close box.
        TModalCloser closer([&](QWidget *) {
            TCommonCustomForm *window = TCommonCustomForm::ActiveModalForm();
            ASSERT_NE(window, nullptr);
            shown = dialogtest::FindByText<TbwLabel>(*window, c.message) != nullptr;
            caption = window->Caption();
            dialogtest::PressCloseBox(*window);
        });
        Search(w, {.Paths = {tree.Root}, .Include = c.include, .Exclude = c.exclude});
        EXPECT_TRUE(shown);
        EXPECT_EQ(caption, "Gantrove"); // the program's name, as its other messages
        EXPECT_EQ(w.Rows(), 0);
        EXPECT_EQ(w.Label->Texts, std::vector<String>{"Finished"}); // no entry was examined
        EXPECT_TRUE(w.BtnSearch->Enabled());
    }
    // AppInfo does not own the object. It is cleared here because appInfo frees it when the test
    // returns.
    AppInfo = nullptr;
    qunsetenv("LOCALAPPDATA");
}

namespace {
const char *const ChildRootVariable = "GANTROVE_TEST_UNREADABLE_ROOT";

void ExpectUnreadableFilePassedOver(const String &root)
{
    QFile secret(root + "/secret.txt");
    // If the file could be opened, the search would rightly list it and the test would prove
    // nothing about permissions.
    ASSERT_FALSE(secret.open(QIODevice::ReadOnly)) << "the file must really be unreadable here";
    TSearchWindow w;
    Search(w, {.Paths = {root}, .Text = "needle"});
    EXPECT_EQ(w.Names(), std::vector<String>{"open.txt"});
    EXPECT_EQ(w.Label->Text(), "Finished");
}

// Runs this program's child test as the user nobody, which the file's
// permissions really keep out; the child's exit status, or -1.
int RunChildAsNobody(const String &root)
{
    const std::string exe = QCoreApplication::applicationFilePath().toStdString();
    const std::string filter = "--gtest_filter=SearchThreadUnreadableChild.*";
    // The arrays handed to execve hold pointers into these strings, so they must live until the
    // call. All of them are built before the fork, which leaves the child only system calls to
    // make.
    const std::string variable = std::string(ChildRootVariable) + "=" + root.toStdString();
    std::vector<char *> env;
    for (char **e = environ; *e; ++e)
        env.push_back(*e);
    env.push_back(const_cast<char *>(variable.c_str()));
    // execve finds the end of the environment, and of the arguments, by a null pointer.
    env.push_back(nullptr);
    char *argv[] = {const_cast<char *>(exe.c_str()), const_cast<char *>(filter.c_str()), nullptr};
    const uid_t nobody = 65534;
    const pid_t pid = fork();
    if (pid == 0) {
        // The order matters: groups first, then the group id, and the user id last, since a
        // process that has given up root may no longer change its groups. If one step fails, the
        // rest is skipped and the program is not started with rights left over.
        if (setgroups(0, nullptr) == 0 && setresgid(nobody, nobody, nobody) == 0
            && setresuid(nobody, nobody, nobody) == 0)
            execve(argv[0], argv, env.data());
        // Reached when a step above fails. _exit ends the copy without running the exit handlers
        // or flushing the buffers it shares by origin with the parent.
        _exit(127);
    }
    if (pid < 0)
        return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    int status = 0;
    // With WNOHANG the call returns 0 while the child runs, which allows a deadline. Its 90
    // seconds exceed the 30 that a search may take, so a child that hangs can still end by its own
    // limit.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Waits for the killed child so that no zombie process is left.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A child ended by a signal has no exit status and gives -1, so it cannot pass for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

TEST(SearchThreadUnreadable, AFileWithoutReadPermissionIsPassedOver)
{
    TTree tree;
    tree.File("open.txt", "needle\n");
    const String secret = tree.File("secret.txt", "needle\n");
    ASSERT_TRUE(QFile::setPermissions(secret, {}));
    if (geteuid() != 0) {
        ExpectUnreadableFilePassedOver(tree.Root);
        return;
    }
    // Root reads every file: the check runs in a child without privileges.
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                          | QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup
                          | QFileDevice::ExeGroup;
    // A temporary folder is open to its owner alone. The child needs to list and enter it, or it
    // would fail at the folder instead of at the file.
    ASSERT_TRUE(QFile::setPermissions(tree.Root, everyone));
    EXPECT_EQ(RunChildAsNobody(tree.Root), 0);
}

TEST(SearchThreadUnreadableChild, RunsWithoutPrivileges)
{
    // The variable is set only for the child that RunChildAsNobody starts, so an ordinary run of
    // all tests skips this one.
    const char *root = std::getenv(ChildRootVariable);
    if (!root)
        GTEST_SKIP() << "run by SearchThreadUnreadable as an unprivileged child";
    ExpectUnreadableFilePassedOver(String::fromLocal8Bit(root));
}
