// Hostile trees and bad input from the real window: entries that must never
// be opened, entries that cannot be read, huge and growing files, names that
// are not UTF-8 or are very long, Stop and Clear on a large tree, and a
// damaged settings file.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QProcess>

#include <atomic>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <glob.h>
#include <set>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include "components/dialog_support.h"
#include "platform/deep_folder.h"
#include "platform/os/shell.h"
#include "platform/rtl/filename.h"
#include "platform/rtl/fileutils.h"
#include "support/unprivileged.h"
#include "test_search_e2e_support.h"

using namespace e2e;

namespace {
using TNames = std::vector<String>;
constexpr int64 MiB = int64(1) << 20;

QByteArray Bytes(const String &path) { return FileNameToBytes(path); }

// Writes a file by its bytes, which QFile would not keep when not UTF-8.
void WriteFile(const QByteArray &path, const QByteArray &content)
{
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0) << path.toStdString();
    EXPECT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
    ::close(fd);
}

// A file of head, then a hole, then tail ending at size: large and sparse.
void SparseFile(const String &path, const QByteArray &head, int64 size, const QByteArray &tail)
{
    const int fd = ::open(Bytes(path).constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, head.constData(), size_t(head.size())), head.size());
    EXPECT_EQ(::pwrite(fd, tail.constData(), size_t(tail.size()), size - tail.size()), tail.size());
    ::close(fd);
}

// The peak resident memory since the last reset, in bytes.
int64 PeakResident()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmHWM:") {
            int64 kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
    return -1;
}

void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The names of the entries of folder that were opened since the watch began.
class TOpenWatch {
public:
    explicit TOpenWatch(const String &folder)
        : FFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), FWatch(inotify_add_watch(FFd, Bytes(folder).constData(), IN_OPEN))
    {
    }
    ~TOpenWatch() { ::close(FFd); }
    TOpenWatch(const TOpenWatch &) = delete;
    TOpenWatch &operator=(const TOpenWatch &) = delete;

    bool IsValid() const { return FFd >= 0 && FWatch >= 0; }
    std::set<String> Opened() const
    {
        std::set<String> names;
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t length; (length = ::read(FFd, buffer, sizeof buffer)) > 0;)
            for (char *p = buffer; p < buffer + length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(p);
                if (event->len > 0)
                    names.insert(FileNameFromBytes(event->name, std::strlen(event->name)));
                p += sizeof(inotify_event) + event->len;
            }
        return names;
    }

private:
    int FFd;
    int FWatch;
};

// Presses Search and serves the search to its end, within a limit that fits
// reading a few GiB in a sanitized build on a busy machine.
bool SearchLong(TWindowFixture &window, const TWindowRequest &r)
{
    window.SetRequest(r);
    TWindowFixture::Click(*window.F().pBtnSearch);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(100);
    while (!window.SearchEnded() && std::chrono::steady_clock::now() < deadline)
        if (!CheckSynchronize())
            QApplication::processEvents();
    CheckSynchronize();
    return window.SearchEnded() && window.F().pLabelCurrent->Text() == "Finished";
}

struct HostileTrees : TWindowFixture {
    TTree Tree;
    std::vector<String> LabelTexts;

    // Searches, recording every change of the current-entry line; also runs
    // after each change, while the walk goes on.
    bool SearchRecording(const TWindowRequest &r, const std::function<void()> &also = {})
    {
        LabelTexts.clear();
        return Search(r, [&] {
            const String shown = F().pLabelCurrent->Text();
            if (LabelTexts.empty() || LabelTexts.back() != shown) {
                LabelTexts.push_back(shown);
                if (also)
                    also();
            }
        });
    }
    long Shown(const String &text) const { return std::count(LabelTexts.begin(), LabelTexts.end(), text); }
    QImage Shot(TControl &control) const { return control.Presentation()->grab().toImage(); }
};

// A FIFO, a socket, devices and links to them are shown in the current-entry
// line and never opened; a link to a folder is never entered; a link loop
// costs one entry.
TEST_F(HostileTrees, SpecialEntriesAreShownButNeverOpenedOrEntered)
{
    Tree.File("real.txt", "needle\n");
    ASSERT_EQ(mkfifo(Bytes(Tree.Path("pipe.txt")).constData(), 0666), 0);
    const int sock = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray sockPath = Bytes(Tree.Path("sock.txt"));
    ASSERT_LT(size_t(sockPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, sockPath.constData(), size_t(sockPath.size()));
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    TNames special = {"pipe.txt", "sock.txt", "null.txt", "zero.txt", "pipelink.txt"};
    for (const auto &[target, link] : {std::pair{"/dev/null", "null.txt"}, {"/dev/zero", "zero.txt"},
                                       {"pipe.txt", "pipelink.txt"}})
        ASSERT_TRUE(QFile::link(target, Tree.Path(link)));
    // Device nodes of our own: a character device (as /dev/zero) and a block
    // device, or else a link to a loop device.
    if (mknod(Bytes(Tree.Path("chardev.txt")).constData(), S_IFCHR | 0666, makedev(1, 5)) == 0)
        special.push_back("chardev.txt");
    glob_t loops{};
    if (mknod(Bytes(Tree.Path("blockdev.txt")).constData(), S_IFBLK | 0666, makedev(7, 0)) == 0
        || (glob("/dev/loop[0-9]*", 0, nullptr, &loops) == 0 && QFile::link(loops.gl_pathv[0], Tree.Path("blockdev.txt"))))
        special.push_back("blockdev.txt");
    else
        std::fprintf(stderr, "no block device to link to: that case is not run\n");
    globfree(&loops);
    TTree outside;
    outside.File("outside.txt", "needle\n");
    ASSERT_TRUE(QFile::link(outside.Root, Tree.Path("linkdir")));
    ASSERT_TRUE(QFile::link(".", Tree.Path("self")));
    ASSERT_TRUE(QFile::link("loop2", Tree.Path("loop1")));
    ASSERT_TRUE(QFile::link("loop1", Tree.Path("loop2")));
    special.insert(special.end(), {"linkdir", "self", "loop1", "loop2"});

    const TOpenWatch watch(Tree.Root);
    ASSERT_TRUE(watch.IsValid());
    ASSERT_TRUE(SearchRecording({.Paths = Tree.Root, .Text = "needle"}));
    EXPECT_EQ(SortedNames(), TNames{"real.txt"});
    for (const String &name : special)
        EXPECT_EQ(Shown(name), 1) << name.toStdString();
    EXPECT_EQ(Shown(Tree.Path("real.txt")), 1);
    for (const String &text : LabelTexts)
        EXPECT_FALSE(text.contains("outside")) << text.toStdString();
    // real.txt shows that the watch sees the search's opens.
    EXPECT_EQ(watch.Opened(), std::set<String>{"real.txt"});
    ::close(sock);
}

// What cannot be listed, opened or read is passed over and the search goes
// on to "Finished" with the other rows. Run as an ordinary user, so that the
// permissions really refuse.
TEST_F(HostileTrees, WhatCannotBeListedOpenedOrReadIsPassedOver)
{
    if (!testenv::CanBecomeUnprivileged())
        GTEST_SKIP() << "no ordinary user to run as";
    // The child starts afresh rather than from a fork of this process and its threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Tree.File("a.txt", "needle a\n");
    Tree.File("secret.txt", "needle secret\n");
    Tree.Folder("locked");
    Tree.File("locked/inside.txt", "needle inside\n");
    ASSERT_TRUE(QFile::link("/proc/self/mem", Tree.Path("ioerror.txt")));
    Tree.File("z.txt", "needle z\n");
    for (const auto &[path, mode] : {std::pair{Tree.Root, 0755}, {Tree.Path("secret.txt"), 0}, {Tree.Path("locked"), 0}})
        ASSERT_EQ(::chmod(Bytes(path).constData(), mode_t(mode)), 0);
    // Files that change between their listing and their reading are the
    // readers' own case (SearchPipeline): the readers run ahead of the labels.
    EXPECT_EXIT(
        {
            // The ordinary user may read its own /proc/self/mem, whose reading fails.
            if (!testenv::BecomeUnprivileged() || prctl(PR_SET_DUMPABLE, 1) != 0)
                std::_Exit(100);
            const bool finished = SearchRecording({.Paths = Tree.Root, .Text = "needle"});
            String rows;
            for (const String &name : SortedNames())
                rows += name + ",";
            std::fprintf(stderr, "finished=%d rows=%s\n", int(finished), qPrintable(rows));
            std::_Exit(finished && rows == "a.txt,z.txt," ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "finished=1 rows=a.txt,z.txt,");
    ::chmod(Bytes(Tree.Path("locked")).constData(), 0700);
}

// A 2 GiB file without a line break after its first line and a 100 MiB line:
// the memory stays bounded, the text is found with its line number, the kept
// line is cut around the hit, and the pane shows the cut line.
TEST_F(HostileTrees, HugeLinesKeepTheMemoryBoundedAndAreCutForThePane)
{
    const QByteArray start(8192, 'x');
    SparseFile(Tree.Path("huge.txt"), "first\n" + start, 2048 * MiB, "needle at the end");
    SparseFile(Tree.Path("line.txt"), start, 100 * MiB, "needle at the end");
    ResetPeakResident();
    ASSERT_TRUE(SearchLong(*this, {.Paths = Tree.Root, .Text = "NEEDLE"}));
    const int64 peak = PeakResident();
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 300 * MiB);
    std::fprintf(stderr, "peak resident memory while searched: %.1f MB\n", double(peak) / double(MiB));
    ASSERT_EQ(SortedNames(), (TNames{"huge.txt", "line.txt"}));
    const QByteArray tail = "needle at the end";
    const String kept = QChar(u'\u2026') + String(4096 - tail.size(), QChar(0)) + tail;
    for (const auto &[name, number] : {std::pair{"huge.txt", 2}, {"line.txt", 1}}) {
        SCOPED_TRACE(name);
        const int32 row = RowOf(name);
        ASSERT_EQ(Hit(row)->Lines->Count(), 1);
        EXPECT_EQ(Hit(row)->Lines->GetNumber(0), number);
        EXPECT_EQ(Hit(row)->Lines->GetText(0), kept);
        SelectRow(row == 0 ? 1 : 0);
        SelectRow(row);
        EXPECT_EQ(Pane(), (TNames{"Path: " + Tree.Path(name), "Line #" + QString::number(number) + " Line:" + kept}));
    }
}

// A file that keeps growing while it is read is read to the size it had
// when opened, so its reading ends.
TEST_F(HostileTrees, AFileThatGrowsWhileReadEnds)
{
    const String path = Tree.File("grows.txt", "needle\n" + QByteArray(MiB, 'g'));
    std::atomic<bool> stop = false;
    std::thread grower;
    const auto grow = [&] {
        if (F().pLabelCurrent->Text() == path && !grower.joinable())
            grower = std::thread([&] {
                // Holes: the file grows fast without filling the disk.
                for (int64 size = 2 * MiB; !stop && size < (int64(1) << 40); size += 256 * MiB) {
                    ::truncate(Bytes(path).constData(), size);
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
            });
    };
    const bool finished = Search({.Paths = Tree.Root, .Text = "needle"}, grow);
    stop = true;
    if (grower.joinable())
        grower.join();
    EXPECT_TRUE(finished);
    EXPECT_EQ(SortedNames(), TNames{"grows.txt"});
}

// Names that are not UTF-8, of 255 bytes, and a path beyond the system's
// limit: listed, searched, shown with a visible mark for the bytes that are
// not UTF-8, copied in a form that names the same file, and opened with
// their exact bytes.
struct HostileNames : HostileTrees {
    QByteArray BadName = "bad\xff\xfe.txt";
    QByteArray LongName = QByteArray(251, 'n') + ".txt";
    std::unique_ptr<TDeepFolder> Deep;
    std::vector<String> Opened;

    void SetUp() override
    {
        HostileTrees::SetUp();
        const QByteArray root = Bytes(Tree.Root);
        for (const QByteArray &name : {BadName, LongName})
            WriteFile(root + "/" + name, "needle " + name + "\n");
        Deep = std::make_unique<TDeepFolder>(Tree.Root);
        ASSERT_TRUE(Deep->IsValid());
        ASSERT_GT(Deep->PathBytes(), 4096);
        ASSERT_TRUE(Deep->Write(BadName, "needle deep\n"));
        SetShellOpener([this](const String &target, const String &) {
            Opened.push_back(target);
            return 42;
        });
    }
    void TearDown() override
    {
        SetShellOpener({});
        HostileTrees::TearDown();
        Deep.reset();
    }
    QByteArray Root() const { return Bytes(Tree.Root); }
};

String WithMarks(String text)
{
    for (QChar &c : text)
        if (c.isSurrogate())
            c = QChar(QChar::ReplacementCharacter);
    return text;
}

String WithoutMarks(String text)
{
    text.removeIf([](QChar c) { return c.isSurrogate(); });
    return text;
}

TEST_F(HostileNames, AreListedSearchedAndShownExactly)
{
    ASSERT_TRUE(Search({.Paths = Tree.Root, .Text = "needle"}));
    ASSERT_EQ(Rows(), 3);
    const std::set<QByteArray> paths = {Root() + "/" + BadName, Root() + "/" + LongName,
                                        Bytes(Deep->Path()) + "/" + BadName};
    std::set<QByteArray> found;
    for (int32 row = 0; row < Rows(); ++row) {
        found.insert(Bytes(Cell(5, row)));
        EXPECT_EQ(Bytes(Cell(0, row)), Bytes(ExtractFileName(Cell(5, row))));
        SelectRow(row);
        ASSERT_EQ(Pane().size(), 2u);
        EXPECT_EQ(Pane()[0], "Path: " + Cell(5, row));
        EXPECT_TRUE(Pane()[1].startsWith("Line #1 Line:needle "));
    }
    EXPECT_EQ(found, paths);
}

// The grid, the current-entry line and the pane draw each byte that is not
// UTF-8 as U+FFFD; their texts keep the bytes.
TEST_F(HostileNames, TheBytesThatAreNotUtf8AreDrawnAsAVisibleMark)
{
    ASSERT_TRUE(Search({.Paths = Tree.Root, .Include = "bad*", .SubFolders = false}));
    ASSERT_EQ(Rows(), 1);
    TForm1 &f = F();
    const String name = Cell(0, 0);
    const String path = Cell(5, 0);
    ASSERT_EQ(Bytes(name), BadName);
    const auto drawsAsMarked = [&](TControl &control, const std::function<void(const String &)> &show,
                                   const String &text) {
        SCOPED_TRACE(control.Name().toStdString());
        // A label's widget follows its text at the end of a displayed frame.
        const auto *label = qobject_cast<const QLabel *>(control.Presentation());
        const auto shot = [&](const String &shown) {
            show(shown);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (label && label->text() != shown && std::chrono::steady_clock::now() < deadline)
                ServeFor(5);
            return Shot(control);
        };
        const QImage asStored = shot(text);
        EXPECT_TRUE(asStored == shot(WithMarks(text))) << "not drawn as U+FFFD";
        EXPECT_FALSE(asStored == shot(WithoutMarks(text))) << "nothing drawn for the bytes";
        show(text);
    };
    drawsAsMarked(*f.pStringGrid, [&](const String &t) { f.pStringGrid->SetCell(0, 0, t); }, name);
    drawsAsMarked(*f.pLabelCurrent, [&](const String &t) { f.pLabelCurrent->SetText(t); }, path);
    drawsAsMarked(*f.pMemoInfo, [&](const String &t) { f.pMemoInfo->Lines()->SetText("Path: " + t); }, path);
    EXPECT_EQ(Bytes(Cell(0, 0)), BadName);
}

TEST_F(HostileNames, AreCopiedInAFormThatNamesTheSameFileAndOpenedWithTheirBytes)
{
    ASSERT_TRUE(Search({.Paths = Tree.Root, .Text = "needle"}));
    ASSERT_EQ(Rows(), 3);
    for (const TCopyCommand &copy : CopyCommands()) {
        SCOPED_TRACE(copy.Column);
        copy.Action->Execute();
        const QStringList lines = QGuiApplication::clipboard()->text().split("\r\n");
        ASSERT_EQ(lines.size(), 4);
        EXPECT_EQ(lines[3], "");
        for (int32 row = 0; row < 3; ++row) {
            const String cell = Cell(copy.Column, row);
            const String &line = lines[row];
            EXPECT_FALSE(std::any_of(line.begin(), line.end(), [](QChar c) { return c.isSurrogate(); }));
            if (!Bytes(cell).contains(BadName)) {
                EXPECT_EQ(line, cell); // valid names go as they are
                continue;
            }
            const String shellBad = "bad\\xff\\xfe.txt";
            if (copy.Column == 0) {
                EXPECT_EQ(line, "$'" + shellBad + "'");
            } else if (Bytes(cell).size() < 4096) {
                EXPECT_EQ(line, "$'" + Tree.Root + "/" + shellBad + "'");
                // The shell reads the copied text as the file's own path.
                QProcess shell;
                shell.start("bash", {"-c", "test -f " + line});
                ASSERT_TRUE(shell.waitForFinished(10000));
                EXPECT_EQ(shell.exitCode(), 0);
            } else {
                EXPECT_EQ(line, "$'" + Deep->Path() + "/" + shellBad + "'");
            }
        }
    }
    // A message (the file not found, a shell error) would mean the bytes were lost.
    bool message = false;
    TModalCloser closer([&](QWidget *) {
        message = true;
        dialogtest::PressCloseBox(*TCommonCustomForm::ActiveModalForm());
    });
    for (int32 row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        SelectRow(row);
        Opened.clear();
        F().actionOpenFile->Execute();
        F().actionOpenFileFolder->Execute();
        ASSERT_EQ(Opened.size(), 2u);
        EXPECT_EQ(Bytes(Opened[0]), Bytes(Cell(5, row)));
        EXPECT_EQ(Bytes(Opened[1]), Bytes(ExtractFilePath(Cell(5, row))));
    }
    EXPECT_FALSE(message);
}

// A start on a damaged settings file shows the defaults for what cannot be
// read, and the exit writes every key back and keeps the damaged lines.
TEST(HostileSettings, ADamagedFileStartsWithDefaultsAndTheExitKeepsTheDamage)
{
    QTemporaryDir appData;
    qputenv("LOCALAPPDATA", appData.path().toLocal8Bit());
    ASSERT_TRUE(QDir().mkpath(appData.path() + "/Gantrove"));
    const String ini = appData.path() + "/Gantrove/gantrove.ini";
    const QByteArray kept = "[config]\n" + QByteArray("\x00\xFF\xFE junk \x01\x02", 11) + "\n";
    const QByteArray damage = "[MainForm\nLeft=12x\n";
    WriteFile(Bytes(ini), kept + "NumberOfLinesToShow=abc\nSearchSubFolders=yes\n" + damage
                              + "[options]\nMinimunSize=\xC3\x28\nViewDateAndFileSizeFilters=maybe\n");
    EndMainFormProcess = ThrowProcessEnded;
    AppInfo = new TAppInfo("Gantrove", "1.0", "gantrove.ini", "gantrove.chm");
    TForm1 *form = TForm1::Create<TForm1>(nullptr);
    EXPECT_EQ(form->pNumberOfLinesToShow->Value(), 1);
    EXPECT_TRUE(form->chkIncludeSubFolders->IsChecked());
    EXPECT_FALSE(form->chkCaseSensitiveSearch->IsChecked());
    EXPECT_EQ(AppInfo->GetLeft(), -1);
    EXPECT_EQ(form->pNumberMinimunFileSize->Value(), 0);
    EXPECT_TRUE(form->MenuItemViewDateAndFileSizeFilters->IsChecked());
    int exitCode = -1000;
    try {
        form->actionExitExecute(nullptr);
    } catch (const TProcessEnded &ended) {
        exitCode = ended.Code;
    }
    EXPECT_EQ(exitCode, 0);
    delete form;
    delete AppInfo;
    AppInfo = nullptr;
    EndMainFormProcess = ExitProcessNow;
    qunsetenv("LOCALAPPDATA");

    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.startsWith(kept));
    for (const QByteArray &line : {damage, QByteArray("\nNumberOfLinesToShow=1\n"),
                                   QByteArray("\nSearchSubFolders=1\n"), QByteArray("\nPaths=\n"),
                                   QByteArray("\n[MainForm]\nLeft="), QByteArray("\nMinimunSize=0\n"),
                                   QByteArray("\nViewDateAndFileSizeFilters=1\n")})
        EXPECT_TRUE(written.contains(line)) << line.toStdString();
}

// Stop, a new search and Clear on a tree of 100,000 files: each ends the
// thread and frees every record (LeakSanitizer reports any that stays).
TEST_F(HostileTrees, StopANewSearchAndClearEndOnALargeTree)
{
    const QByteArray root = Bytes(Tree.Root);
    for (int folder = 0; folder < 100; ++folder) {
        const QByteArray dir = root + "/d" + QByteArray::number(folder);
        ASSERT_EQ(::mkdir(dir.constData(), 0700), 0);
        for (int file = 0; file < 1000; ++file) {
            WriteFile(dir + "/f" + QByteArray::number(file), "");
        }
    }
    TForm1 &f = F();
    const auto startSearch = [&] {
        SetRequest({.Paths = Tree.Root});
        Click(*f.pBtnSearch);
        ASSERT_TRUE(ServeUntil([&] { return Rows() > 300; }));
        EXPECT_FALSE(f.SearchThread->Finished());
    };
    startSearch();
    Click(*f.pBtnStop);
    ASSERT_TRUE(ServeUntilFinished());
    EXPECT_LT(Rows(), 100000);
    // A new search ends and frees the stopped one first.
    startSearch();
    Click(*f.pBtnStop);
    ASSERT_TRUE(ServeUntilFinished());
    Click(*f.pBtnClear);
    EXPECT_EQ(f.SearchThread, nullptr);
    EXPECT_EQ(Rows(), 0);
    // Clear while the walk runs (through the action: the button is off).
    startSearch();
    f.actionClear->Execute();
    EXPECT_EQ(f.SearchThread, nullptr);
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(f.pLabelCurrent->Text(), "");
}
} // namespace
