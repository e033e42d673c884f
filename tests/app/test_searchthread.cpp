// The search thread's walk and results: masks, text, line limits, the cells
// of a row and the order of the calls that post it.
#include <QRegularExpression>

#include <algorithm>
#include <set>

#include "platform/rtl/datetime.h"
#include "test_searchthread_support.h"

using namespace searchtest;

namespace {
// Lines of a file, "needle" in those whose numbers are listed.
QByteArray NeedleLines(int count, std::set<int> matching)
{
    // Line numbers start at 1 and each line carries its own number, so a test can check a reported
    // number against the text beside it. NeedleLines(3, {2}) gives "hay 1", "a needle 2" and "hay
    // 3", each ended by a newline.
    QByteArray text;
    for (int line = 1; line <= count; ++line)
        text += (matching.count(line) ? QByteArray("a needle ") : QByteArray("hay ")) + QByteArray::number(line) + "\n";
    return text;
}

// Pairs each kept line with its number in list order, so that one comparison covers both.
// hit.Lines is followed without a null check, so the hit must still hold its list.
std::vector<std::pair<String, int32>> LinesOf(const TFileHit &hit)
{
    std::vector<std::pair<String, int32>> lines;
    for (int32 i = 0; i < hit.Lines->Count(); ++i)
        lines.emplace_back(hit.Lines->GetText(i), hit.Lines->GetNumber(i));
    return lines;
}

// Takes the vector by value, which leaves the caller's order as it was. It serves the tests that
// make no claim about the order of entries within a folder. Comparison is by character code, so an
// expected list must put uppercase letters before lowercase ones.
std::vector<String> Sorted(std::vector<String> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

bool Contains(const std::vector<String> &texts, const String &text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}
} // namespace

TEST(SearchThread, TheLineLimitEndsTheCollectingOfAFile)
{
    TTree tree;
    tree.File("f.txt", NeedleLines(14, {2, 5, 9, 12}));
    const struct {
        int32 limit;
        std::vector<int32> lines;
    } cases[] = {{1, {2}}, {3, {2, 5, 9}}, {4, {2, 5, 9, 12}}, {10, {2, 5, 9, 12}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.limit);
        // Each case has its own window, so the rows of an earlier search are not counted again.
        TSearchWindow w;
        Search(w, {.Paths = {tree.Root}, .Text = "needle", .Lines = c.limit});
        // This check is fatal because Hit(0) is dereferenced below.
        ASSERT_EQ(w.Rows(), 1);
        std::vector<int32> numbers;
        for (const auto &[text, number] : LinesOf(*w.Hit(0))) {
            EXPECT_EQ(text, "a needle " + String::number(number));
            numbers.push_back(number);
        }
        EXPECT_EQ(numbers, c.lines);
    }
}

TEST(SearchThread, CaseSwitchGovernsTextAndMasks)
{
    TTree tree;
    tree.File("upper.txt", "xx ABC yy\n");
    tree.File("lower.TXT", "abc\n");
    // One switch must govern both mask and text. With case on, "*.txt" admits only upper.txt,
    // whose text is "ABC", so searching "abc" lists nothing. The last two cases have no text and
    // so test the mask alone.
    const struct {
        bool caseSensitive;
        String include;
        String text;
        std::vector<String> listed;
    } cases[] = {
        {false, "*.txt", "abc", {"lower.TXT", "upper.txt"}},
        {true, "*.txt", "abc", {}},
        {true, "*.txt", "ABC", {"upper.txt"}},
        {true, "*.TXT", "abc", {"lower.TXT"}},
        {false, "*.TXT", "", {"lower.TXT", "upper.txt"}},
        {true, "*.TXT", "", {"lower.TXT"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.include + " " + c.text + (c.caseSensitive ? " case" : " nocase")).toStdString());
        TSearchWindow w;
        Search(w, {.Paths = {tree.Root}, .Include = {c.include}, .Text = c.text, .CaseSensitive = c.caseSensitive});
        EXPECT_EQ(Sorted(w.Names()), c.listed);
    }
}

TEST(SearchThread, TheTextIsSearchedWholeSeparatorsIncluded)
{
    TTree tree;
    tree.File("both.txt", "x a;b y\n");
    // Holds both halves of the text on separate lines. It would be listed if "a;b" were split at
    // the semicolon and its parts searched singly.
    tree.File("parts.txt", "a\nb\n");
    TSearchWindow w;
    Search(w, {.Paths = {tree.Root}, .Text = "a;b"});
    ASSERT_EQ(w.Names(), std::vector<String>{"both.txt"});
    EXPECT_EQ(LinesOf(*w.Hit(0)), (std::vector<std::pair<String, int32>>{{"x a;b y", 1}}));
}

TEST(SearchThread, WithoutTextEveryFileThatPassesIsListedUnread)
{
    TTree tree;
    tree.File("plain.txt", "no match here\n");
    // Open succeeds and every read fails: listed only while nothing is read.
    ASSERT_TRUE(QFile::link("/proc/self/mem", tree.Path("unreadable.txt")));
    tree.File("other.dat", "x");
    {
        TSearchWindow w;
        Search(w, {.Paths = {tree.Root}, .Include = {"*.txt"}});
        // The link is listed because a search without text does not need the contents, and
        // other.dat stays out because the mask still applies.
        EXPECT_EQ(Sorted(w.Names()), (std::vector<String>{"plain.txt", "unreadable.txt"}));
        // Such a hit still owns a list of lines, only an empty one, so it can be followed without
        // a null check.
        for (int32 row = 0; row < w.Rows(); ++row)
            EXPECT_TRUE(w.Hit(row)->Lines->IsEmpty());
    }
    TSearchWindow w;
    // With a text the link has to be read. The read fails, so it drops out, while plain.txt is
    // found by its contents.
    Search(w, {.Paths = {tree.Root}, .Include = {"*.txt"}, .Text = "match"});
    EXPECT_EQ(w.Names(), std::vector<String>{"plain.txt"});
}

TEST(SearchThread, IncludeAndExcludeMasks)
{
    TTree tree;
    for (const char *name : {"old.txt", "new.log", "new.txt", "old.log.bak", "x.dat", "Makefile"})
        tree.File(name, "content\n");
    // An exclude mask wins over an include mask: old.txt matches "*.txt" but falls to "old*". A
    // mask must cover the whole name, so "*.log" does not take old.log.bak, and "*.*" misses
    // Makefile, which has no dot. An empty mask matches nothing in either list. "[mn]*" takes
    // Makefile because case is ignored here.
    const struct {
        std::vector<String> include, exclude, listed;
    } cases[] = {
        {{"*.txt", "*.log"}, {"old*"}, {"new.log", "new.txt"}},
        {{"*.*"}, {}, {"new.log", "new.txt", "old.log.bak", "old.txt", "x.dat"}},
        {{"Make*", "", "?.dat"}, {""}, {"Makefile", "x.dat"}},
        {{"[mn]*"}, {"*.log"}, {"Makefile", "new.txt"}},
        {{}, {}, {}},
        {{""}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(ListOf(c.include).CommaText().toStdString());
        TSearchWindow w;
        Search(w, {.Paths = {tree.Root}, .Include = c.include, .Exclude = c.exclude});
        EXPECT_EQ(Sorted(w.Names()), c.listed);
    }
}

TEST(SearchThread, AnEmptyIncludeBoxListsNothingYetWalksAndShowsTheEntries)
{
    TTree tree;
    tree.File("a.txt", "x");
    tree.Folder("sub");
    tree.File("sub/b.txt", "x");
    TSearchWindow w;
    Search(w, {.Paths = {tree.Root}, .Include = {}});
    EXPECT_EQ(w.Rows(), 0);
    // A folder is shown by its bare name and a file by its full path. Other tests use this
    // difference to tell the two apart.
    EXPECT_TRUE(Contains(w.Label->Texts, "sub"));
    EXPECT_TRUE(Contains(w.Label->Texts, tree.Path("sub/b.txt")));
    EXPECT_EQ(w.Label->Text(), "Finished");
}

TEST(SearchThread, SubFoldersAreWalkedDepthFirstOnlyWhenAsked)
{
    TTree tree;
    tree.File("a.txt", "x");
    tree.File("z.txt", "x");
    tree.Folder("sub/deeper");
    tree.File("sub/inner.txt", "x");
    tree.File("sub/deeper/deepest.txt", "x");
    {
        TSearchWindow w;
        Search(w, {.Paths = {tree.Root}, .SubFolders = false});
        EXPECT_EQ(Sorted(w.Names()), (std::vector<String>{"a.txt", "z.txt"}));
        // The folder is still met and named when it is not to be entered; only texts that lie
        // beneath it must be missing.
        EXPECT_TRUE(Contains(w.Label->Texts, "sub"));
        for (const String &text : w.Label->Texts)
            EXPECT_FALSE(text.contains("/sub/")) << text.toStdString();
    }
    TSearchWindow w;
    Search(w, {.Paths = {tree.Root}});
    EXPECT_EQ(Sorted(w.Names()), (std::vector<String>{"a.txt", "deepest.txt", "inner.txt", "z.txt"}));
    EXPECT_EQ(w.Hit(w.RowOf("deepest.txt"))->Path, tree.Path("sub/deeper/deepest.txt"));
    // Everything under sub follows its name before any later entry of the root.
    const std::vector<String> &texts = w.Label->Texts;
    const auto sub = std::find(texts.begin(), texts.end(), String("sub"));
    ASSERT_NE(sub, texts.end());
    // Searches from the back for the last text that belongs under sub. The base() of a reverse
    // iterator points one past its element, so the loop below runs from the text after "sub" up to
    // and including that last one. For "sub", "deeper", deepest.txt, inner.txt, z.txt it checks
    // the three in the middle.
    const auto lastUnderSub = std::find_if(texts.rbegin(), texts.rend(), [&](const String &t) {
        return t.startsWith(tree.Path("sub/")) || t == "deeper";
    });
    for (auto it = sub + 1; it != lastUnderSub.base(); ++it)
        EXPECT_TRUE(it->startsWith(tree.Path("sub/")) || *it == "deeper") << it->toStdString();
    // The name appears once, so the folder was not visited a second time.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), String("deeper")), 1);
}

TEST(SearchThread, TheRowCellsOfAFile)
{
    TTree tree;
    // The cell is the size divided by 1024, with one decimal and commas between thousands. 1536
    // gives 1.5 and 2000000000 gives exactly 1,953,125.0. A single byte shows as 0.0, and 1075 /
    // 1024 = 1.0498 is still rounded down to 1.0.
    const struct {
        const char *name;
        qint64 size;
        const char *cell;
    } sizes[] = {{"kb.txt", 1536, "1.5"},
                 {"empty.txt", 0, "0.0"},
                 {"big.bin", 2000000000, "1,953,125.0"},
                 {"one.txt", 1, "0.0"},
                 {"round.txt", 1075, "1.0"}};
    for (const auto &s : sizes) {
        QFile file(tree.Path(s.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(s.size)); // sparse: no real 2 GB written
        file.close();
        // Setting a time needs an open file. Append keeps the size just given, where opening with
        // WriteOnly again would cut the file back to nothing. The times come after the resize,
        // which itself changes the modification time.
        ASSERT_TRUE(file.open(QIODevice::Append));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), QFileDevice::FileModificationTime));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5)), QFileDevice::FileAccessTime));
    }
    TSearchWindow w;
    // There is no text, so the files are not read and the access times set above stay as they are.
    Search(w, {.Paths = {tree.Root}});
    ASSERT_EQ(w.Rows(), int32(std::size(sizes)));
    // The test does not set a creation time, so for that cell only the form can be checked, not
    // the value.
    const QRegularExpression dateTime("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$");
    for (const auto &s : sizes) {
        SCOPED_TRACE(s.name);
        const int32 row = w.RowOf(s.name);
        ASSERT_GE(row, 0);
        EXPECT_EQ(w.Grid->GetCell(1, row), String(s.cell).rightJustified(17));
        EXPECT_EQ(w.Grid->GetCell(1, row).size(), 17);
        EXPECT_TRUE(dateTime.match(w.Grid->GetCell(2, row)).hasMatch()) << w.Grid->GetCell(2, row).toStdString();
        // The two times differ in every part, so exchanged columns would show. Dates are written
        // month first: 2 January 2023 is 01/02/2023.
        EXPECT_EQ(w.Grid->GetCell(3, row), "01/02/2023 03:04:05");
        EXPECT_EQ(w.Grid->GetCell(4, row), "03/05/2024 14:07:09");
        EXPECT_EQ(w.Grid->GetCell(5, row), tree.Path(s.name));
        EXPECT_EQ(w.Hit(row)->FileName, s.name);
        EXPECT_EQ(w.Hit(row)->Path, tree.Path(s.name));
    }
    // Spells out the padding without rightJustified: 14 spaces and 3 characters make the width of
    // 17.
    EXPECT_EQ(w.Grid->GetCell(1, w.RowOf("kb.txt")), String(14, u' ') + "1.5");
}

// Serves the calls one batch at a time and looks at the grid after each:
// the cells of a row appear in the order 0, 1, 4, 3, 2, 5, then its record,
// and the label names each file before any cell of its row is set.
TEST(SearchThread, ARowIsPostedCellByCellInItsOrderAfterTheLabel)
{
    TTree tree;
    for (const char *name : {"a.txt", "b.txt", "c.txt"})
        tree.File(name, "x\n");
    TSearchWindow w;
    std::vector<std::pair<int32, int>> stagesSeen; // (row, stage) after each batch of calls
    const int order[] = {0, 1, 4, 3, 2, 5};
    // How far the row under construction has come: the number of its cells
    // set, 7 once its record is attached; -1 when the cells set are not a
    // prefix of the order.
    const auto stage = [&](int32 row) {
        // Counts the cells set along the order, then looks for one set beyond the first gap. With
        // columns 0, 1 and 4 set the result is 3. With 0 and 4 set but 1 empty, counting stops at
        // 1, column 4 is then found filled, and the result is -1.
        int filled = 0;
        while (filled < 6 && !w.Grid->GetCell(order[filled], row).isEmpty())
            ++filled;
        for (int rest = filled; rest < 6; ++rest)
            if (!w.Grid->GetCell(order[rest], row).isEmpty())
                return -1;
        // A record attached before all six cells are set also counts as out of order.
        if (w.Hit(row))
            return filled == 6 ? 7 : -1;
        return filled;
    };
    w.Label->OnText = [&](const String &text) {
        // A file's label comes before its row; every earlier row is complete.
        for (int32 row = 0; row < w.Rows(); ++row)
            EXPECT_EQ(stage(row), 7) << text.toStdString();
        // section takes the part after the last slash, that is, the file's name. The closing
        // "Finished" has no slash and is looked up whole; no row bears that name, so the check
        // holds for it too.
        EXPECT_EQ(w.RowOf(text.section('/', -1)), -1);
    };
    const std::unique_ptr<TMyThread> thread = NewSearch(w, {.Paths = {tree.Root}});
    thread->Start();
    ServeUntilFinished(*thread, [&] {
        // Only the last row can be under construction. Batches served before the first row exists
        // leave no entry.
        if (w.Rows() > 0)
            stagesSeen.emplace_back(w.Rows() - 1, stage(w.Rows() - 1));
    });
    ASSERT_EQ(w.Rows(), 3);
    ASSERT_FALSE(stagesSeen.empty());
    // Calls served in one batch skip stages; none may come out of order.
    for (std::size_t i = 0; i < stagesSeen.size(); ++i) {
        // A stage of 0 fails as well: a row must never be seen without its name.
        EXPECT_GE(stagesSeen[i].second, 1) << "cells set out of order";
        // Stages are compared only within one row, since the next row starts again from a low
        // stage.
        if (i > 0 && stagesSeen[i].first == stagesSeen[i - 1].first) {
            EXPECT_GE(stagesSeen[i].second, stagesSeen[i - 1].second);
        }
    }
    for (int32 row = 0; row < 3; ++row)
        EXPECT_EQ(stage(row), 7);
}

TEST(SearchThread, FoldersAreSearchedInTheirOrderAndEmptyValuesDropped)
{
    TTree a, b;
    a.File("from-a.txt", "x");
    b.File("from-b.txt", "x");
    // Each root holds one file, so the unsorted names show the order of the folders alone. A
    // missing folder is passed over and the search goes on with the next.
    const struct {
        std::vector<String> paths, listed;
    } cases[] = {
        {{a.Root, "", b.Root}, {"from-a.txt", "from-b.txt"}},
        {{b.Root, a.Root, ""}, {"from-b.txt", "from-a.txt"}},
        {{"", ""}, {}},
        {{a.Root + "/missing", b.Root}, {"from-b.txt"}},
    };
    for (const auto &c : cases) {
        TSearchWindow w;
        Search(w, {.Paths = c.paths});
        EXPECT_EQ(w.Names(), c.listed);
        // An empty value never becomes the root folder.
        for (const String &text : w.Label->Texts)
            EXPECT_TRUE(text == "Finished" || text.startsWith(a.Root) || text.startsWith(b.Root) || !text.contains('/'))
                << text.toStdString();
        EXPECT_EQ(w.Label->Text(), "Finished");
    }
}

TEST(SearchThread, TheEndAppliesTheFinishedStateAndSelectsTheFirstRow)
{
    TTree tree;
    tree.File("a.txt", "x");
    for (const bool withRows : {true, false}) {
        TSearchWindow w;
        // Every control starts in the opposite of its finished state, so each check below holds
        // only if the end of the search really set it.
        for (TControl *c : std::initializer_list<TControl *>{w.LayoutSearch, w.LayoutOptions, w.BtnSearch, w.BtnClear})
            c->SetEnabled(false);
        for (TControl *c : std::initializer_list<TControl *>{w.BtnPause, w.BtnStop, w.BtnContinue, w.AniIndicator})
            c->SetEnabled(true);
        w.AniIndicator->SetVisible(true);
        // "none" matches no file in the tree, which gives a finished search with an empty grid.
        // Nothing can be selected then, hence the -1 for row and column.
        Search(w, {.Paths = {tree.Root}, .Include = {withRows ? "*" : "none"}});
        EXPECT_TRUE(w.LayoutSearch->Enabled());
        EXPECT_TRUE(w.LayoutOptions->Enabled());
        EXPECT_TRUE(w.BtnSearch->Enabled());
        EXPECT_FALSE(w.BtnPause->Enabled());
        EXPECT_FALSE(w.BtnStop->Enabled());
        EXPECT_TRUE(w.BtnClear->Enabled());
        EXPECT_FALSE(w.BtnContinue->Enabled());
        EXPECT_FALSE(w.AniIndicator->Enabled());
        EXPECT_FALSE(w.AniIndicator->Visible());
        EXPECT_EQ(w.Label->Text(), "Finished");
        EXPECT_EQ(w.Grid->GetSelected(), withRows ? 0 : -1);
        EXPECT_EQ(w.Grid->GetColumnIndex(), withRows ? 0 : -1);
    }
}

TEST(SearchThread, WithNoFolderTheSearchEndsAtOnce)
{
    TSearchWindow w;
    Search(w, {});
    // The whole record is compared: no other text may come before "Finished".
    EXPECT_EQ(w.Label->Texts, std::vector<String>{"Finished"});
    EXPECT_EQ(w.Rows(), 0);
}

TEST(FileHit, HoldsAndClearsItsRecord)
{
    auto lines = std::make_unique<TKxStringIntList>();
    lines->Add("first", 3);
    // The plain pointer is kept to tell, after the move and after Clear, whether the hit still
    // owns the very same list.
    TKxStringIntList *list = lines.get();
    TFileHit hit("a.txt", "/x/a.txt", std::move(lines));
    EXPECT_EQ(hit.FileName, "a.txt");
    EXPECT_EQ(hit.Path, "/x/a.txt");
    ASSERT_EQ(hit.Lines.get(), list);
    EXPECT_EQ(hit.Clear(), 0);
    EXPECT_EQ(hit.FileName, "");
    EXPECT_EQ(hit.Path, "");
    // Clear empties the list in place and does not replace or release it.
    EXPECT_EQ(hit.Lines.get(), list);
    EXPECT_EQ(list->Count(), 0);
}

TEST(SearchThread, TheDateAndSizeFiltersNarrowTheListedFiles)
{
    TTree tree;
    for (const auto &[name, size] : {std::pair{"ten.txt", 10}, {"hundred.txt", 100}, {"thousand.txt", 1000},
                                     {"two-kb.txt", 2048}})
        tree.File(name, QByteArray(size, 'x'));
    QFile old(tree.Path("thousand.txt"));
    ASSERT_TRUE(old.open(QIODevice::Append));
    ASSERT_TRUE(old.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(12, 0)), QFileDevice::FileModificationTime));
    old.close();
    TSearchFilters filters;
    filters.MinimunFileSize = filters.MaximunFileSize = true;
    // By the result, unit 0 counts bytes and unit 1 kilobytes. 10 is below the minimum, 100 equals
    // it and passes, 1000 is under 1 KB, and 2048 is over it.
    filters.MinimunSize = 100;
    filters.MinimunSizeUnit = 0;
    filters.MaximunSize = 1;
    filters.MaximunSizeUnit = 1;
    {
        TSearchWindow w;
        Search(w, {.Paths = {tree.Root}, .Filters = filters});
        EXPECT_EQ(Sorted(w.Names()), (std::vector<String>{"hundred.txt", "thousand.txt"}));
    }
    // The size limits stay in force, so the date can only narrow the two files left. thousand.txt
    // was modified in 2020 and drops out; hundred.txt was written just now. Only the modification
    // time was set back, so that is the time compared.
    filters.TimeStamp = filters.TimeStampFrom = true;
    filters.TimeStampFromDate = EncodeDate(2021, 1, 1);
    TSearchWindow w;
    Search(w, {.Paths = {tree.Root}, .Filters = filters});
    EXPECT_EQ(w.Names(), std::vector<String>{"hundred.txt"});
}
