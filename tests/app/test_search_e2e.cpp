// Searches from the real window over trees made here: masks, sub-folders,
// case, line limits, encodings, every filter section, an empty request,
// special entries and a malformed mask.
#include <QStringEncoder>

#include <fcntl.h>
#include <sys/stat.h>

#include "components/dialog_support.h"
#include "platform/rtl/datetime.h"
#include "test_search_e2e_support.h"

using namespace e2e;

namespace {
using TNames = std::vector<String>;

// Nearly all files here hold the word in some letter case, so the mask, the folder switch and the
// case switch alone decide most rows. d.TXT is upper case in both its extension and its text,
// none.txt has no match, and Makefile has no dot, which tells "*" from "*.*". A file added here
// changes the expected rows of the tests below.
struct SearchFromTheWindow : TWindowFixture {
    TTree Tree;

    void SetUp() override
    {
        TWindowFixture::SetUp();
        Tree.File("a.txt", "alpha\nNeedle one\nneedle two\nthird NEEDLE\nfour needle\n");
        Tree.File("b.log", "needle in log\n");
        Tree.File("old.txt", "needle old\n");
        Tree.File("Makefile", "needle make\n");
        Tree.File("none.txt", "nothing\n");
        Tree.Folder("sub/deep");
        Tree.File("sub/c.txt", "needle sub\n");
        Tree.File("sub/deep/d.TXT", "NEEDLE deep\n");
    }
};

TEST_F(SearchFromTheWindow, MasksSubFoldersAndCaseDecideTheRows)
{
    // A field left out of a request keeps the default of TWindowRequest. The expected names stand
    // in sorted order with capitals first, hence Makefile before b.log. Without a text the
    // contents play no part, so none.txt is listed too.
    const struct {
        const char *name;
        TWindowRequest request;
        TNames rows;
    } cases[] = {
        {"include, sub-folders, any case",
         {.Paths = Tree.Root, .Include = "*.txt", .Text = "needle"},
         {"a.txt", "c.txt", "d.TXT", "old.txt"}},
        {"masks and text case sensitive",
         {.Paths = Tree.Root, .Include = "*.txt", .Text = "needle", .CaseSensitive = true},
         {"a.txt", "c.txt", "old.txt"}},
        {"two include masks, an exclude mask, no sub-folders",
         {.Paths = Tree.Root, .Include = "*.txt;*.log", .Exclude = "old*", .Text = "needle", .SubFolders = false},
         {"a.txt", "b.log"}},
        {"no text lists every name with a dot",
         {.Paths = Tree.Root, .Include = "*.*", .SubFolders = false},
         {"a.txt", "b.log", "none.txt", "old.txt"}},
        {"exclude any case",
         {.Paths = Tree.Root, .Include = "*", .Exclude = "*.txt", .Text = "needle"},
         {"Makefile", "b.log"}},
        {"two folders, one missing, an empty value between",
         {.Paths = Tree.Path("sub") + ";;" + Tree.Path("missing"), .Text = "needle"},
         {"c.txt", "d.TXT"}},
        {"empty include box", {.Paths = Tree.Root, .Include = "", .Text = "needle"}, {}},
        {"empty request", {.Paths = "", .Include = "", .Text = ""}, {}},
    };
    // The cases run one after another in the same window, so a row left over from the search
    // before would also fail the comparison.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Search(c.request));
        EXPECT_EQ(SortedNames(), c.rows);
        for (int32 row = 0; row < Rows(); ++row) {
            // The check is fatal because the next line dereferences the hit.
            ASSERT_NE(Hit(row), nullptr);
            EXPECT_EQ(Hit(row)->Path, Cell(5, row));
            // The slash makes the whole last path component match: a cell "c.txt" would otherwise
            // also pass for a path ending in "abc.txt".
            EXPECT_TRUE(Cell(5, row).endsWith("/" + Cell(0, row)));
        }
    }
}

TEST_F(SearchFromTheWindow, TheLineLimitBoundsTheLinesOfAFileAndThePane)
{
    const struct {
        double lines;
        std::vector<int32> numbers;
    } cases[] = {{1, {2}}, {3, {2, 3, 4}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines);
        ASSERT_TRUE(Search({.Paths = Tree.Root, .Include = "a.txt", .Text = "needle", .Lines = c.lines}));
        // Hit(0) is used from here on, so the test stops unless there is exactly one row.
        ASSERT_EQ(Rows(), 1);
        std::vector<int32> numbers;
        for (int32 i = 0; i < Hit(0)->Lines->Count(); ++i)
            numbers.push_back(Hit(0)->Lines->GetNumber(i));
        EXPECT_EQ(numbers, c.numbers);
        // The end of the search made row 0 current, which fills the pane.
        EXPECT_EQ(F().pStringGrid->GetSelected(), 0);
        // The pane holds one entry for the path and then one per kept line: limit 3 gives 4
        // entries.
        EXPECT_EQ(Pane().size(), c.numbers.size() + 1);
        EXPECT_EQ(Pane()[0], "Path: " + Tree.Path("a.txt"));
        EXPECT_EQ(Pane()[1], "Line #2 Line:Needle one");
    }
}

// Encodes the text with a byte order mark in front, which the encoder writes only because of the
// flag. The call operator gives a lazy result that is turned into bytes by the return, while the
// encoder is still alive; keeping that result in an auto variable beyond the encoder's life would
// break it.
QByteArray Utf16(const QString &text, QStringConverter::Encoding encoding)
{
    QStringEncoder encode(encoding, QStringConverter::Flag::WriteBom);
    return encode(text);
}

TEST_F(SearchFromTheWindow, FilesInEveryEncodingClassShowTheirLines)
{
    // A tree of its own keeps the fixture's files out of the rows.
    TTree tree;
    const QString text = QString::fromUtf8("first\nCafé needle\n");
    const QString crlf = QString::fromUtf8("first\r\nCafé needle\r\n");
    // The two UTF-16 files use CRLF and the others LF, yet the same pane text is expected, so no
    // carriage return may be left in a line. In ansi.txt the byte E9 followed by a space is not
    // valid UTF-8, which forces a single-byte reading.
    const std::pair<const char *, QByteArray> files[] = {
        {"bom8.txt", "\xEF\xBB\xBF" + text.toUtf8()},
        {"utf8.txt", text.toUtf8()},
        {"le16.txt", Utf16(crlf, QStringConverter::Utf16LE)},
        {"be16.txt", Utf16(crlf, QStringConverter::Utf16BE)},
        {"ansi.txt", QByteArray("first\nCaf\xE9 needle\n")},
        {"ascii.txt", QByteArray("first\nplain needle\n")},
    };
    for (const auto &[name, bytes] : files)
        tree.File(name, bytes);
    // The upper-case request has to find "Café needle", so ignoring case must cover the accented
    // letter too. ascii.txt contains "needle" but not the whole phrase and must stay out.
    ASSERT_TRUE(Search({.Paths = tree.Root, .Text = "CAFÉ NEEDLE"}));
    EXPECT_EQ(SortedNames(), (TNames{"ansi.txt", "be16.txt", "bom8.txt", "le16.txt", "utf8.txt"}));
    for (int32 row = 0; row < Rows(); ++row) {
        // The pane shows the current row, so the row is selected before the pane is read.
        SelectRow(row);
        EXPECT_EQ(Pane(), (TNames{"Path: " + Cell(5, row), QString::fromUtf8("Line #2 Line:Café needle")}))
            << Cell(0, row).toStdString();
    }
}

// A tree whose times and sizes the filters tell apart: old.txt was last
// written and read in 2020, big.dat holds 2 KB, the others a few bytes.
struct FiltersFromTheWindow : TWindowFixture {
    TTree Tree;
    // This is the moment SetUp stamps on old.txt. One case uses it as both lower and upper bound,
    // so the two values must change together.
    const TDateTime Y2020 = EncodeDate(2020, 6, 1) + EncodeTime(12, 0, 0, 0);

    void SetUp() override
    {
        TWindowFixture::SetUp();
        Tree.File("small.txt", "small");
        // Exactly 2048 bytes puts the file on the bound of "at least 2048 bytes" and one byte
        // above "at most 2047 bytes". small.txt has 5 bytes and old.txt has 3.
        Tree.File("big.dat", QByteArray(2048, 'x'));
        const String old = Tree.File("old.txt", "old");
        // The first entry is the access time, the second the modification time. The creation time
        // can't be set this way, so old.txt still counts as created today in the creation cases.
        const timespec times[2] = {{1591012800, 0}, {1591012800, 0}}; // 2020-06-01 12:00 UTC
        // The stamp comes after the file is written, since writing would move the modification
        // time again. A failure here keeps the test body from running.
        ASSERT_EQ(utimensat(AT_FDCWD, old.toLocal8Bit().constData(), times, 0), 0);
    }

    // Turns a date section on with the bounds given; an absent bound is off.
    static void Section(TCheckBox &section, TCheckBox &from, TDateEdit &fromDate, TTimeEdit &fromTime,
                        const TDateTime *fromBound, TCheckBox &to, TDateEdit &toDate, TTimeEdit &toTime,
                        const TDateTime *toBound)
    {
        section.SetIsChecked(true);
        // Both boxes are set either way, because ClearFilters leaves them alone and a bound from
        // an earlier case would otherwise stay on.
        from.SetIsChecked(fromBound != nullptr);
        to.SetIsChecked(toBound != nullptr);
        if (fromBound) {
            // Both editors get the full value and each supplies its own part: the request test
            // reads back a bare date and a bare time.
            fromDate.SetDateTime(*fromBound);
            fromTime.SetDateTime(*fromBound);
        }
        if (toBound) {
            toDate.SetDateTime(*toBound);
            toTime.SetDateTime(*toBound);
        }
    }
    void Creation(const TDateTime *from, const TDateTime *to) const
    {
        TForm1 &f = F();
        Section(*f.pCheckBoxCreationTime, *f.pCheckBoxCreationTimeFrom, *f.pCreationTimeFromDate,
                *f.pCreationTimeFromTime, from, *f.pCheckBoxCreationTimeTo, *f.pCreationTimeToDate,
                *f.pCreationTimeToTime, to);
    }
    void LastAccess(const TDateTime *from, const TDateTime *to) const
    {
        TForm1 &f = F();
        Section(*f.pCheckBoxLastAccessTime, *f.pCheckBoxLastAccessTimeFrom, *f.pLastAccessTimeFromDate,
                *f.pLastAccessTimeFromTime, from, *f.pCheckBoxLastAccessTimeTo, *f.pLastAccessTimeToDate,
                *f.pLastAccessTimeToTime, to);
    }
    void TimeStamp(const TDateTime *from, const TDateTime *to) const
    {
        TForm1 &f = F();
        Section(*f.pCheckBoxTimeStamp, *f.pCheckBoxTimeStampFrom, *f.pTimeStampFromDate, *f.pTimeStampFromTime,
                from, *f.pCheckBoxTimeStampTo, *f.pTimeStampToDate, *f.pTimeStampToTime, to);
    }
    // The value counts in the chosen unit: index 0 is bytes and index 1 is KB, so value 1 with
    // index 1 means 1024 bytes.
    static void Size(TCheckBox &on, TNumberBox &number, TComboBox &unit, double value, int32 unitIndex)
    {
        on.SetIsChecked(true);
        number.SetValue(value);
        unit.SetItemIndex(unitIndex);
    }
    // Only the five outer boxes are cleared. Dates, numbers and units keep their last values,
    // which have no effect while their box is off.
    void ClearFilters() const
    {
        TForm1 &f = F();
        for (TCheckBox *box : {f.pCheckBoxCreationTime, f.pCheckBoxLastAccessTime, f.pCheckBoxTimeStamp,
                               f.pCheckBoxMinimunFileSize, f.pCheckBoxMaximunFileSize})
            box->SetIsChecked(false);
    }
};

TEST_F(FiltersFromTheWindow, EverySectionAndBothSizeChecksFilterThroughTheControls)
{
    // One unit of TDateTime is a day. The files were made moments ago in SetUp, so they fall
    // between these two bounds.
    const TDateTime tomorrow = Now() + 1;
    const TDateTime yesterday = Now() - 1;
    // Lies between the 2020 stamp of old.txt and the present times of the other two files, so it
    // separates them in either direction.
    const TDateTime y2021 = EncodeDate(2021, 1, 1);
    const TDateTime y2019 = EncodeDate(2019, 1, 1);
    TForm1 &f = F();
    // Each case works on the controls through a function that is run later, inside the loop. The
    // bounds are inclusive: the 3 bytes of old.txt pass "at most 3 bytes". A minimum of 1e20 bytes
    // still leaves no rows, so it must not wrap round to a small or negative number.
    const struct {
        const char *name;
        std::function<void()> set;
        TNames rows;
    } cases[] = {
        {"no filter", [] {}, {"big.dat", "old.txt", "small.txt"}},
        {"created from tomorrow", [&] { Creation(&tomorrow, nullptr); }, {}},
        {"created between yesterday and tomorrow", [&] { Creation(&yesterday, &tomorrow); },
         {"big.dat", "old.txt", "small.txt"}},
        {"creation section on without bounds", [&] { Creation(nullptr, nullptr); },
         {"big.dat", "old.txt", "small.txt"}},
        {"read from 2021", [&] { LastAccess(&y2021, nullptr); }, {"big.dat", "small.txt"}},
        {"read up to 2021", [&] { LastAccess(nullptr, &y2021); }, {"old.txt"}},
        {"written up to 2021", [&] { TimeStamp(nullptr, &y2021); }, {"old.txt"}},
        {"written between 2019 and 2021", [&] { TimeStamp(&y2019, &y2021); }, {"old.txt"}},
        {"written exactly at the bound", [&] { TimeStamp(&Y2020, &Y2020); }, {"old.txt"}},
        {"written from 2021", [&] { TimeStamp(&y2021, nullptr); }, {"big.dat", "small.txt"}},
        {"at least 1 KB",
         [&] { Size(*f.pCheckBoxMinimunFileSize, *f.pNumberMinimunFileSize, *f.pComboBoxMinimunFileSize, 1, 1); },
         {"big.dat"}},
        {"at least 2048 bytes",
         [&] { Size(*f.pCheckBoxMinimunFileSize, *f.pNumberMinimunFileSize, *f.pComboBoxMinimunFileSize, 2048, 0); },
         {"big.dat"}},
        {"at most 2047 bytes",
         [&] { Size(*f.pCheckBoxMaximunFileSize, *f.pNumberMaximunFileSize, *f.pComboBoxMaximunFileSize, 2047, 0); },
         {"old.txt", "small.txt"}},
        {"at most 3 bytes",
         [&] { Size(*f.pCheckBoxMaximunFileSize, *f.pNumberMaximunFileSize, *f.pComboBoxMaximunFileSize, 3, 0); },
         {"old.txt"}},
        {"a minimum beyond the 32-bit range keeps its largest bound",
         [&] { Size(*f.pCheckBoxMinimunFileSize, *f.pNumberMinimunFileSize, *f.pComboBoxMinimunFileSize, 1e20, 0); },
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing comes first, so that each case filters with its own section only.
        ClearFilters();
        c.set();
        // No text: no file is opened, so no read moves a last-access time.
        ASSERT_TRUE(Search({.Paths = Tree.Root}));
        EXPECT_EQ(SortedNames(), c.rows);
    }
}

TEST_F(FiltersFromTheWindow, TheRequestIsTakenFromTheControlsInFieldOrder)
{
    TForm1 &f = F();
    // The parts of the two moments all differ, so a swap of from and to, or of date and time,
    // would show in the checks below.
    const TDateTime from = EncodeDate(2021, 2, 3) + EncodeTime(4, 5, 6, 0);
    const TDateTime to = EncodeDate(2022, 7, 8) + EncodeTime(9, 10, 11, 0);
    LastAccess(&from, &to);
    Size(*f.pCheckBoxMaximunFileSize, *f.pNumberMaximunFileSize, *f.pComboBoxMaximunFileSize, 3e9, 2);
    ASSERT_TRUE(Search({.Paths = Tree.Root}));
    const TSearchFilters &s = f.SearchFilters;
    EXPECT_FALSE(s.CreationTime);
    EXPECT_TRUE(s.LastAccessTime);
    EXPECT_TRUE(s.LastAccessTimeFrom);
    EXPECT_EQ(s.LastAccessTimeFromDate, EncodeDate(2021, 2, 3));
    // A time is a fraction of a day and may lose its last bits when split from a sum with a date,
    // hence the tolerance of 1e-9 day, under a tenth of a millisecond. Dates are whole numbers and
    // compare exactly.
    EXPECT_NEAR(s.LastAccessTimeFromTime, EncodeTime(4, 5, 6, 0), 1e-9);
    EXPECT_TRUE(s.LastAccessTimeTo);
    EXPECT_EQ(s.LastAccessTimeToDate, EncodeDate(2022, 7, 8));
    EXPECT_NEAR(s.LastAccessTimeToTime, EncodeTime(9, 10, 11, 0), 1e-9);
    EXPECT_FALSE(s.TimeStamp);
    EXPECT_FALSE(s.MinimunFileSize);
    EXPECT_TRUE(s.MaximunFileSize);
    // The 3e9 typed in exceeds the 32-bit range and is held at its largest value. The unit index
    // is passed on beside it, not multiplied in.
    EXPECT_EQ(s.MaximunSize, 2147483647);
    EXPECT_EQ(s.MaximunSizeUnit, 2);
}

// A file that vanishes between its listing and its reading is the readers'
// own case (SearchPipeline).
TEST_F(SearchFromTheWindow, SpecialEntriesStillEndFinishedWithTheRightRows)
{
    TTree tree;
    tree.File("real.txt", "needle\n");
    // Opening a pipe for reading blocks until a writer comes, and none ever does, so the search
    // would hang if it tried to read this entry.
    ASSERT_EQ(mkfifo(tree.Path("pipe.txt").toLocal8Bit().constData(), 0644), 0);
    // This link leads back to its own folder. Following it would find real.txt again and again,
    // while a single row is expected.
    ASSERT_TRUE(QFile::link(".", tree.Path("loop")));
    // The two links point at each other, so neither can ever be resolved to a file.
    ASSERT_TRUE(QFile::link("loop2", tree.Path("loop1")));
    ASSERT_TRUE(QFile::link("loop1", tree.Path("loop2")));
    tree.Folder("empty");
    ASSERT_TRUE(Search({.Paths = tree.Root, .Text = "needle"}));
    EXPECT_EQ(SortedNames(), TNames{"real.txt"});
}

TEST_F(SearchFromTheWindow, AMalformedMaskEndsFinishedWithItsMessage)
{
    bool shown = false;
    // The closer is set up before the search because the message opens while Search is still
    // running. The finding is kept in a flag and checked afterwards.
    TModalCloser closer([&](QWidget *) {
        TCommonCustomForm *window = TCommonCustomForm::ActiveModalForm();
        // Inside the lambda a fatal check leaves only the lambda, not the test.
        ASSERT_NE(window, nullptr);
        shown = dialogtest::FindByText<TbwLabel>(*window, "Invalid file mask: [abc") != nullptr;
        dialogtest::PressCloseBox(*window);
    });
    // The first mask is valid and would match files, yet one malformed mask in the list means no
    // rows at all.
    ASSERT_TRUE(Search({.Paths = Tree.Root, .Include = "*.txt;[abc", .Text = "needle"}));
    EXPECT_TRUE(shown);
    EXPECT_EQ(Rows(), 0);
    // The controls must be usable again after the message, just as after a normal search.
    EXPECT_TRUE(F().pBtnSearch->Enabled());
    EXPECT_TRUE(F().pBtnClear->Enabled());
    EXPECT_TRUE(F().pLayoutSearch->Enabled());
}

TEST_F(SearchFromTheWindow, SearchAddsOnlyTheNonEmptyTextsToTheHistories)
{
    // "*.*" already stands second in the list. Searching with it must add no duplicate and keep
    // the order, and only the index moves to 1.
    F().pIncludeFiles->Items()->SetCommaText("*.log,*.*");
    ASSERT_TRUE(Search({.Paths = Tree.Root, .Include = "*.*", .Exclude = "", .Text = ""}));
    EXPECT_EQ(F().pPaths->Items()->CommaText(), Tree.Root);
    EXPECT_EQ(F().pIncludeFiles->Items()->CommaText(), "*.log,*.*");
    EXPECT_EQ(F().pIncludeFiles->ItemIndex(), 1);
    EXPECT_EQ(F().pExcludeFiles->GetCount(), 0);
    EXPECT_EQ(F().pToSearch->GetCount(), 0);
    // A new mask goes to the front of its history: "*.txt" comes before the two entries already
    // there.
    ASSERT_TRUE(Search({.Paths = Tree.Root, .Include = "*.txt", .Exclude = "old*", .Text = "needle"}));
    EXPECT_EQ(F().pIncludeFiles->Items()->CommaText(), "*.txt,*.log,*.*");
    EXPECT_EQ(F().pExcludeFiles->Items()->CommaText(), "old*");
    EXPECT_EQ(F().pToSearch->Items()->CommaText(), "needle");
}
} // namespace
