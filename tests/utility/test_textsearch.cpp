// FindLinesInFile against the plain loop over the text reader, on files of
// every encoding class, with line ends, characters and the text cut by the
// search's buffer boundaries, and with locale-dependent lowering.
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <random>
#include <thread>
#include <unistd.h>

#include "platform/rtl/fileutils.h"

#include "platform/rtl/sysutils.h"
#include "utility/sparse_file_support.h"
#include "utility/textfileencoding.h"
#include "utility/textsearch.h"

namespace {
using Hits = std::vector<std::pair<String, int32>>;

// Bytes of a literal, zero bytes included.
template <std::size_t N>
QByteArray bytes(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

enum class Form { Utf8, Utf8Bom, Utf16Le, Utf16Be, Ansi };

// The text's bytes in the form, after the form's mark unless without it.
QByteArray encode(const String &text, Form form, bool marked = true)
{
    switch (form) {
    case Form::Utf8:
        return text.toUtf8();
    case Form::Utf8Bom:
        return (marked ? "\xEF\xBB\xBF" : "") + text.toUtf8();
    case Form::Utf16Le:
    case Form::Utf16Be: {
        const TEncoding *encoding = form == Form::Utf16Le ? TEncoding::Unicode() : TEncoding::BigEndianUnicode();
        TBytes bytes = marked ? encoding->GetPreamble() : TBytes();
        const TBytes body = encoding->GetBytes(text);
        bytes.insert(bytes.end(), body.begin(), body.end());
        return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    }
    case Form::Ansi:
        break;
    }
    const TBytes bytes = TEncoding::ANSI()->GetBytes(text);
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

// The first hit of the plain loop's test in the line's own positions; where
// the lowering changes the length, each character counts for the length of
// its own lowering. Start -1: no hit.
std::pair<qsizetype, qsizetype> firstHit(const String &line, const String &text, bool caseSensitive)
{
    if (caseSensitive)
        return {line.indexOf(text), text.size()};
    const String lowered = AnsiLowerCase(line), needle = AnsiLowerCase(text);
    const qsizetype at = lowered.indexOf(needle);
    if (at < 0 || lowered.size() == line.size())
        return {at, needle.size()};
    qsizetype start = -1, end = line.size();
    for (qsizetype i = 0, reached = 0; i < line.size(); ++i) {
        reached += AnsiLowerCase(line.mid(i, 1)).size();
        if (start < 0 && reached > at)
            start = i;
        if (reached >= at + needle.size()) {
            end = i + 1;
            break;
        }
    }
    return {start, end - start};
}

// The line as the search keeps it: the head when the first hit lies in it,
// else MaxKeptLineLength characters with the hit in the middle; each cut end
// is marked and no end splits a surrogate pair.
String kept(const String &line, std::pair<qsizetype, qsizetype> hit)
{
    if (line.size() <= MaxKeptLineLength)
        return line;
    const auto splitsPair = [&](qsizetype at) {
        return at > 0 && at < line.size() && line[at - 1].isHighSurrogate() && line[at].isLowSurrogate();
    };
    qsizetype start = 0, end = MaxKeptLineLength - splitsPair(MaxKeptLineLength);
    const auto [at, length] = hit;
    if (at + length > end) {
        start = std::min(std::max<qsizetype>(at - std::max<qsizetype>(0, (MaxKeptLineLength - length) / 2), 0),
                         line.size() - MaxKeptLineLength);
        end = start + MaxKeptLineLength - splitsPair(start + MaxKeptLineLength);
        start += splitsPair(start);
    }
    return (start > 0 ? String(QChar(CutLineMark)) : String()) + line.mid(start, end - start) +
           (end < line.size() ? String(QChar(CutLineMark)) : String());
}

// The plain loop: the reader with a buffer of 1024, line by line.
Hits plainLoop(const String &path, const String &text, bool caseSensitive, int32 maxLines)
{
    Hits hits;
    const auto reader = OpenTextReader(path, 1024);
    const String needle = caseSensitive ? text : AnsiLowerCase(text);
    for (int32 number = 1; !reader->EndOfStream(); ++number) {
        const String line = reader->ReadLine();
        if ((caseSensitive ? line : AnsiLowerCase(line)).contains(needle)) {
            hits.emplace_back(kept(line, firstHit(line, text, caseSensitive)), number);
            if (int32(hits.size()) == maxLines)
                break;
        }
    }
    return hits;
}

Hits hitsOf(const TKxStringIntList &lines)
{
    Hits hits;
    for (int32 i = 0; i < lines.Count(); ++i)
        hits.emplace_back(lines.GetText(i), lines.GetNumber(i));
    return hits;
}

Hits search(const String &path, const String &text, bool caseSensitive, int32 maxLines, int32 expectedResult = 0)
{
    TKxStringIntList lines;
    EXPECT_EQ(FindLinesInFile(path, text, caseSensitive, maxLines, lines), expectedResult) << path.toStdString();
    return hitsOf(lines);
}

std::string describe(const Hits &hits)
{
    std::string out;
    for (const auto &[text, number] : hits)
        out += std::to_string(number) + ": " + text.left(60).toStdString() + "\n";
    return out;
}

class TextSearchTest : public ::testing::Test {
protected:
    void TearDown() override { QLocale::setDefault(FLocale); }

    String write(const QByteArray &content)
    {
        const String path = FDir.filePath(QString::number(++FCount));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(content), content.size());
        return path;
    }

    void expectSameAsPlainLoop(const String &path, const String &text, bool caseSensitive, int32 maxLines = 1000000)
    {
        const Hits expected = plainLoop(path, text, caseSensitive, maxLines);
        const Hits found = search(path, text, caseSensitive, maxLines);
        EXPECT_EQ(found, expected) << "text '" << text.toStdString() << "' case " << caseSensitive << " in "
                                   << path.toStdString() << "\nexpected\n"
                                   << describe(expected) << "found\n"
                                   << describe(found);
    }

    QLocale FLocale;
    QTemporaryDir FDir;
    int FCount = 0;
};

const String Texts[] = {
    "needle", "NEEDLE", "e", "straße", "ss", "\u03C3", "\u03C2", "i", "\u0131", "I", "\u0130", "key", "\u20AC",
    "\U0001F600", "?", "\uFFFD", "\u00E9", "absent text", " ",
};

// Lines of words from a palette that holds the texts above in several
// cases, with every kind of line end, empty lines and a few long lines.
String randomDocument(unsigned seed, qsizetype size)
{
    static const String words[] = {
        "needle", "NEEDLE", "Needle", "haystack", "straße", "STRASSE", "STRA\u1E9EE", "\u03A3\u039F\u03A6\u039F\u03A3",
        "\u03C3\u03BF\u03C6\u03BF\u03C2", "\u0130stanbul", "ISTANBUL", "\u0131i", "\u212Aey", "KEY", "caf\u00E9",
        "\u20AC5", "\U0001F600", "?", "\t", "x", "I\u0307", "int main(void)", "{", "}",
    };
    static const char *const ends[] = {"\n", "\r\n", "\r", "\n\n", "\r\r\n"};
    std::mt19937 random(seed);
    String text;
    while (text.size() < size) {
        const unsigned kind = random() % 100;
        const int count = kind < 2 ? 2000 : int(random() % 12);
        for (int i = 0; i < count; ++i)
            text += words[random() % std::size(words)] + (random() % 3 ? " " : "");
        if (kind != 99) // now and then two lines run together
            text += ends[random() % std::size(ends)];
    }
    return text;
}

TEST_F(TextSearchTest, GivesThePlainLoopsLinesInEveryEncoding)
{
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const String document = randomDocument(seed, 150000 + 70000 * seed);
        for (Form form : {Form::Utf8, Form::Utf8Bom, Form::Utf16Le, Form::Utf16Be, Form::Ansi}) {
            const String path = write(encode(document, form));
            for (const String &text : Texts)
                for (bool caseSensitive : {true, false})
                    expectSameAsPlainLoop(path, text, caseSensitive);
        }
    }
}

// Bytes that differ from the text's first or last byte by the case bit of
// letters alone match without case only where both are letters.
TEST_F(TextSearchTest, IgnoresCaseForLettersOnly)
{
    const char *const lines[] = {"@pair` `pair@ [key{ {key[ Key] kEY}", "_end\x7F \x7F" "end_ _END_ 0x\x10 \x10x0 0X0",
                                 "^v~ ~v^ ^V^ zq_7X ZQ_7x zq\x7F\x17", "plain text, nothing to find"};
    QByteArray content;
    for (int copy = 0; copy < 40; ++copy) // past the blocks the scan takes at once
        for (const char *line : lines)
            content += QByteArray(line) + "\n";
    const String path = write(content);
    for (const char *text : {"@pair`", "`pair@", "[key{", "key]", "_end_", "\x7F" "end", "0x0", "\x10x", "^v^", "~v~",
                             "zq_7x", "q\x7F\x17"})
        for (bool caseSensitive : {true, false})
            expectSameAsPlainLoop(path, text, caseSensitive);
}

TEST_F(TextSearchTest, StopsAtTheLimit)
{
    const String path = write(encode(randomDocument(7, 300000), Form::Utf8));
    for (int32 limit : {1, 3, 50})
        for (bool caseSensitive : {true, false})
            expectSameAsPlainLoop(path, "needle", caseSensitive, limit);
    // Lines 2, 5, 9 and 12 hold the text: a limit of 3 keeps 2, 5 and 9.
    const String small = write("a\nab\nc\nd\nab\nf\ng\nh\nab\nj\nk\nab\n");
    EXPECT_EQ(search(small, "b", true, 3), (Hits{{"ab", 2}, {"ab", 5}, {"ab", 9}}));
    EXPECT_EQ(search(small, "b", true, 0), (Hits{{"ab", 2}}));
}

// Line ends, characters and the text placed across the first read (128 KiB)
// and the buffer (256 KiB), in files that read as ASCII and as UTF-8.
TEST_F(TextSearchTest, HandlesWhatBufferBoundariesCut)
{
    const QByteArray pieces[] = {"\r\n", "\r", "\n", "\xC3\xA9", "\xF0\x9F\x98\x80", "needle", "NeEdLe", "\xE2\x82"};
    for (const QByteArray &start : {QByteArray("ascii\n"), QByteArray("caf\xC3\xA9\n")})
        for (qsizetype boundary : {qsizetype(131072), qsizetype(262144)})
            for (qsizetype delta : {-4, -2, -1, 0, 1})
                for (const QByteArray &piece : pieces) {
                    QByteArray content = start;
                    while (content.size() < boundary + delta)
                        content += content.size() % 97 == 0 ? '\n' : 'a';
                    content += piece + "needle after\r";
                    const String path = write(content);
                    for (bool caseSensitive : {true, false})
                        for (const String text : {"needle", "\u00E9", "\uFFFD"})
                            expectSameAsPlainLoop(path, text, caseSensitive);
                }
}

TEST_F(TextSearchTest, LowersAsTheUsersLocaleDoes)
{
    const String lines = "STRASSE\nstra\u00DFe\nSTRA\u1E9EE\n\u039F\u0394\u039F\u03A3 \u039F\u0394\u039F\u03A3\n"
                         "D\u0130YARBAKIR\ndiyarbak\u0131r\nDIYARBAKIR\n\u212Aelvin\nI\u0307x\n";
    const String texts[] = {"i", "I", "\u0131", "\u0130", "diyarbakir", "diyarbak\u0131r", "\u00DF", "ss",
                            "\u03C2", "\u03C3 ", "kelvin", "ix", "i\u0307"};
    for (const char *locale : {"en_US", "tr_TR", "az_AZ", "de_DE", "el_GR", "lt_LT"}) {
        QLocale::setDefault(QLocale(locale));
        for (Form form : {Form::Utf8, Form::Utf16Le})
            for (const String &text : texts)
                expectSameAsPlainLoop(write(encode(lines, form)), text, false);
    }
    const String path = write(encode(lines, Form::Utf8));
    QLocale::setDefault(QLocale("tr_TR"));
    // In Turkish I lowers to dotless i and the dotted capital to i.
    EXPECT_TRUE(search(path, "diyarbakir", false, 10).empty());
    EXPECT_EQ(search(path, "diyarbak\u0131r", false, 10), (Hits{{"D\u0130YARBAKIR", 5}, {"diyarbak\u0131r", 6}}));
    EXPECT_EQ(search(path, "d\u0131yarbak\u0131r", false, 10), (Hits{{"DIYARBAKIR", 7}}));
    QLocale::setDefault(QLocale("en_US"));
    EXPECT_EQ(search(path, "diyarbakir", false, 10), (Hits{{"DIYARBAKIR", 7}}));
    EXPECT_EQ(search(path, "kelvin", false, 10), (Hits{{"\u212Aelvin", 8}}));
}

TEST_F(TextSearchTest, KeepsTheClassesRulesForMarksAndBrokenBytes)
{
    const QByteArray contents[] = {
        "",
        "\n",
        "\r",
        "needle",
        "needle\r",
        "\xEF\xBB\xBFneedle\xEF\xBB\xBF\n",
        bytes("\xFF\xFEn\0e\0e\0d\0l\0e\0\r\0\n\0x"),
        bytes("\xFE\xFF\0n\0e\0e\0d\0l\0e\0\r\xD8"),
        bytes("n\0eedle\nneedle"),
        QByteArray(5000, 'a') + "\nne\xE9" "dle \xE9 needle?\n\xC3",
        QByteArray(5000, 'a') + "\nab\xE9z\n", // read as ASCII: the byte E9 is "?"
        "caf\xC3\xA9\nne\xE2\x82\nneedle\xF0\x9F\n\xED\xA0\x80needle\xC0\x80",
        "\xE9t\xE9 needle\n\x80 NEEDLE\r\n",
    };
    for (const QByteArray &content : contents) {
        const String path = write(content);
        for (const String text : {"needle", "NEEDLE", "?", "\uFFFD", "\uFEFF", "\u00E9", "\u20AC", "a", ""})
            for (bool caseSensitive : {true, false})
                expectSameAsPlainLoop(path, text, caseSensitive);
    }
}

// Long lines keep MaxKeptLineLength characters: the head when the first hit
// lies in it, else a stretch with the hit in its middle, in lines that the
// buffer holds and in lines matched piece by piece alike.
TEST_F(TextSearchTest, KeepsTheStretchAroundTheFirstHit)
{
    constexpr qsizetype Max = MaxKeptLineLength;
    const String smile = "\U0001F600";
    const auto line = [](qsizetype length, std::initializer_list<std::pair<qsizetype, String>> pieces) {
        String text(length, u'a');
        for (const auto &[at, piece] : pieces)
            text.replace(at, piece.size(), piece);
        return text;
    };
    const String mark = QChar(CutLineMark);
    for (const qsizetype length : {qsizetype(10000), qsizetype(600000)}) {
        const qsizetype last = length - Max; // where the last stretch starts
        const struct {
            const char *what;
            String line, text;
            bool caseSensitive;
            qsizetype start, end; // of the kept stretch
        } cases[] = {
            {"in the head", line(length, {{4000, "needle"}, {7000, "needle"}}), "needle", true, 0, Max},
            {"a pair at the head's end", line(length, {{0, "needle"}, {Max - 1, smile}}), "needle", true, 0, Max - 1},
            {"across the head's end", line(length, {{Max - 3, "needle"}}), "needle", true, Max - 3 - 2045,
             2 * Max - 3 - 2045},
            {"the first of two", line(length, {{7000, "NEEDLE"}, {9000, "needle"}}), "needle", false, 7000 - 2045,
             7000 - 2045 + Max},
            {"pairs at both ends", line(length, {{4954, smile}, {9050, smile}, {7000, "needle"}}), "needle", true,
             4956, 9050},
            {"at the line's end", line(length, {{length - 6, "needle"}}), "needle", true, last, length},
            {"after lowerings that lengthen", line(length, {{0, String(5000, QChar(0x130))}, {5000, "NEEDLE"}}),
             "needle", false, 5000 - 2045, 5000 - 2045 + Max},
            {"a text longer than the stretch", line(length, {{3000, String(5000, u'b')}}), String(5000, u'b'),
             true, 3000, 3000 + Max},
        };
        for (const auto &c : cases) {
            const String expected =
                (c.start > 0 ? mark : String()) + c.line.mid(c.start, c.end - c.start) + (c.end < length ? mark : String());
            for (Form form : {Form::Utf8Bom, Form::Utf16Le}) {
                const String path = write(encode("first\n" + c.line + "\nlast", form));
                EXPECT_EQ(search(path, c.text, c.caseSensitive, 10), (Hits{{expected, 2}}))
                    << c.what << ", length " << length << ", form " << int(form);
                expectSameAsPlainLoop(path, c.text, c.caseSensitive);
            }
        }
    }
}

// Lines longer than the buffer are matched piece by piece, also where the
// text stands across two pieces.
TEST_F(TextSearchTest, FindsTheTextInLinesLongerThanTheBuffer)
{
    for (qsizetype at : {qsizetype(10), qsizetype(262144 - 3), qsizetype(524288 - 1), qsizetype(700000)}) {
        String line = String(800000, u'x');
        line.replace(at, 6, "NEEDLE");
        for (Form form : {Form::Utf8, Form::Utf16Le}) {
            const String path = write(encode("first\n" + line + "\r\nlast NEEDLE", form));
            for (bool caseSensitive : {true, false})
                for (const String text : {"NEEDLE", "needle", "xN", "Ex"})
                    expectSameAsPlainLoop(path, text, caseSensitive);
        }
    }
}

TEST_F(TextSearchTest, FindsNothingForATextWithALineBreak)
{
    const String path = write("a\r\nb\n");
    EXPECT_TRUE(search(path, "a\r\nb", true, 10).empty());
    EXPECT_TRUE(search(path, "a\n", false, 10).empty());
}
// One pattern, built once, serves reader threads that search at once; each
// finds what a search of its own on one thread finds.
TEST_F(TextSearchTest, OnePatternServesSeveralThreadsAtOnce)
{
    std::vector<String> names;
    for (unsigned seed = 11; seed <= 14; ++seed)
        for (Form form : {Form::Utf8, Form::Utf16Le, Form::Ansi})
            names.push_back(ExtractFileName(write(encode(randomDocument(seed, 120000), form))));
    names.push_back(ExtractFileName(write(encode("x " + String(600000, u'\u0130') + " needle\nNEEDLE\n", Form::Utf8))));
    const int folder = OpenDirectory(FDir.path());
    ASSERT_GE(folder, 0);
    for (const auto &[text, caseSensitive] : {std::pair<String, bool>{"NEEDLE", false}, {"\u0130stanbul", false},
                                              {"needle", true}, {"\u03C3", false}}) {
        std::vector<Hits> expected;
        for (const String &name : names)
            expected.push_back(search(FDir.filePath(name), text, caseSensitive, 1000000));
        const TTextPattern pattern(text, caseSensitive);
        constexpr int Threads = 6;
        std::vector<std::vector<Hits>> found(Threads, std::vector<Hits>(names.size()));
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t)
            threads.emplace_back([&, t] {
                for (std::size_t k = 0; k < names.size(); ++k) {
                    const std::size_t i = (k + std::size_t(t)) % names.size(); // each thread in its own order
                    TKxStringIntList lines;
                    if (FindLinesInListedFile(folder, names[i], pattern, 1000000, lines) == 0)
                        found[t][i] = hitsOf(lines);
                }
            });
        for (std::thread &thread : threads)
            thread.join();
        for (int t = 0; t < Threads; ++t)
            EXPECT_EQ(found[t], expected) << "thread " << t << ", text " << text.toStdString();
    }
    ::close(folder);
}

// A search given a stop that is already set reads nothing and ends at once.
TEST_F(TextSearchTest, EndsAtOnceWhenAskedToStop)
{
    const String path = write("needle\n");
    const int folder = OpenDirectory(FDir.path());
    ASSERT_GE(folder, 0);
    const TTextPattern pattern("needle", true);
    for (const bool stop : {true, false}) {
        const std::atomic<bool> flag(stop);
        TKxStringIntList lines;
        EXPECT_EQ(FindLinesInListedFile(folder, ExtractFileName(path), pattern, 10, lines, &flag), stop ? -1 : 0);
        EXPECT_EQ(hitsOf(lines), stop ? Hits() : (Hits{{"needle", 1}}));
    }
    ::close(folder);
}
// A file looked up a moment before is read to the size the look-up gave, as
// one opened is read to the size it had then; 0 stands for a pseudo-file.
TEST_F(TextSearchTest, ReadsALookedUpFileToItsLookedUpSize)
{
    const String path = write("first\nneedle\n");
    const int folder = OpenDirectory(FDir.path());
    ASSERT_GE(folder, 0);
    const TTextPattern pattern("needle", true);
    const struct {
        int64 size;
        Hits expected;
    } cases[] = {{6, {}}, {10, {}}, {12, {{"needle", 2}}}, {0, {{"needle", 2}}}};
    for (const auto &c : cases) {
        TKxStringIntList lines;
        EXPECT_EQ(FindLinesInLookedUpFile(folder, ExtractFileName(path), c.size, pattern, 10, lines), 0);
        EXPECT_EQ(hitsOf(lines), c.expected) << "size " << c.size;
    }
    TKxStringIntList lines;
    EXPECT_EQ(FindLinesInLookedUpFile(folder, "gone", 13, pattern, 10, lines), -1);
    ::close(folder);
}

// A hole of 1 TiB gives the lines, numbers and kept texts that a full read of
// the same file with a hole of 1 MiB gives, and only a little of it is read.
TEST_F(TextSearchTest, PassesOverHolesWithTheSameResults)
{
    constexpr int64 MiB = int64(1) << 20, TiB = int64(1) << 40;
    // Lines enough that the first 4096 bytes hold no zero, and one that
    // makes them UTF-8 (or ANSI).
    const String filler = "caf\u00E9\n" + String("filler line\n").repeated(400);
    const struct {
        const char *what;
        Form form;
        String before, after; // the text before and after the hole
        String text;
        bool caseSensitive;
    } cases[] = {
        {"a hit after the hole in its line", Form::Utf8, filler + "the NEEDLE\nhalf a line ",
         " rest with needle\nlast needle\n", "needle", true},
        {"a hit before the hole in its line", Form::Utf8, filler + "caf\u00E9 NEEDLE then ", " rest\nNEEDLE\n",
         "Needle", false},
        {"UTF-16", Form::Utf16Le, "first\nhalf a line ", " NEEDLE \u0130stanbul\r\nneedle\n", "needle", false},
        {"UTF-16, big-endian", Form::Utf16Be, "caf\u00E9 needle ", " \U0001F600 needle\n", "\u00E9 needle", true},
        {"a hole at the start", Form::Utf8, "", " caf\u00E9 needle\nNEEDLE\n", "?", true},
        {"a hole at the start, folded", Form::Utf8, "", " caf\u00E9 needle\nNEEDLE\n", "Needle", false},
        {"a hole after the probe's first bytes", Form::Utf8, "ab", " needle\n", "needle", true},
        {"a mark, then the hole", Form::Utf8Bom, "", "needle\n", "needle", true},
        {"lowering that lengthens", Form::Utf8, filler + "\u0130STANBUL ", " \u0130stanbul\n", "i\u0307stanbul",
         false},
        {"ANSI", Form::Ansi, filler, "\u00E9t\u00E9 needle\n", "\u00C9T\u00C9", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray before = encode(c.before, c.form), after = encode(c.after, c.form, false);
        const String small = FDir.filePath(QString::number(++FCount)), big = FDir.filePath(QString::number(++FCount));
        ASSERT_TRUE(writeSparse(small, MiB + after.size(), {{0, before}, {MiB, after}}));
        ASSERT_TRUE(writeSparse(big, TiB + after.size(), {{0, before}, {TiB, after}}));
        if (!hasHoleAt(big, TiB / 2))
            GTEST_SKIP() << "the file system keeps no holes";
        const Hits expected = plainLoop(small, c.text, c.caseSensitive, 1000000);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(search(small, c.text, c.caseSensitive, 1000000), expected);
        const int64 read = bytesRead();
        EXPECT_EQ(search(big, c.text, c.caseSensitive, 1000000), expected);
        EXPECT_LT(bytesRead() - read, 64 * MiB);
    }
}

// A text with U+0000 reads the zeros of a hole: 70000 of them stand only in
// the whole hole.
TEST_F(TextSearchTest, ReadsTheHolesForATextWithAZero)
{
    const String path = FDir.filePath("zeros");
    ASSERT_TRUE(writeSparse(path, (1 << 20) + 3, {{0, "x\n "}, {1 << 20, " y\n"}}));
    for (const bool caseSensitive : {true, false}) {
        const String text = String(70000, QChar(0)) + (caseSensitive ? " y" : " Y");
        const Hits found = search(path, text, caseSensitive, 10);
        EXPECT_EQ(found, plainLoop(path, text, caseSensitive, 10));
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].second, 2);
    }
}
} // namespace
