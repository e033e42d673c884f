// Line-by-line reading speed of the text reader on a large source-like file.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/rtl/streamreader.h"

namespace {
// Lower limit of the sample's size, since the last line may run past it. The throughput figure
// uses this constant, so it is short by less than one line per pass.
constexpr qsizetype FileSize = 50 * 1024 * 1024;

// About 50 MB of C-like lines of varied length; the UTF-8 variant has an
// accented word or an emoji in some comments.
struct SampleFile {
    // Removes the folder and the sample when destroyed, so the path is valid only as long as this
    // object lives.
    QTemporaryDir dir;
    String path;
    int64 lines = 0;

    explicit SampleFile(bool ascii)
    {
        const char *const asciiLines[] = {
            "#include <stdio.h>\n",
            "static int compute_total(const struct item *items, size_t count)\n",
            "{\n",
            "    for (size_t i = 0; i < count; ++i) {\n",
            "        total += items[i].price * items[i].quantity; // running sum\n",
            "    }\n",
            "\n",
            "    return total;\n",
            "}\r\n",
        };
        // A hex escape takes in every hex digit that follows it, so each one here ends at a
        // backslash, a space or a letter beyond f.
        const char *const wideComment = "    /* r\xC3\xA9sum\xC3\xA9 of the caf\xC3\xA9 \xF0\x9F\x98\x80 */\n";
        QByteArray text;
        text.reserve(FileSize + 256);
        // Each entry ends in exactly one newline, so counting entries counts lines. In the UTF-8
        // variant i = 3, 10, 17 give the wide comment; i = 12 gives asciiLines[3].
        for (int i = 0; text.size() < FileSize; ++i, ++lines)
            text += (!ascii && i % 7 == 3) ? wideComment : asciiLines[i % std::size(asciiLines)];
        path = dir.filePath("sample.c");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            std::abort();
    }
};

const SampleFile &sample(bool ascii)
{
    // The first call builds both files, whichever is asked for. ReadLines calls this before its
    // timed loop, so that cost stays out of the result.
    static const SampleFile asciiFile(true), utf8File(false);
    return ascii ? asciiFile : utf8File;
}

void ReadLines(benchmark::State &state, bool ascii, const TEncoding *encoding)
{
    const SampleFile &file = sample(ascii);
    const auto bufferSize = int32(state.range(0));
    int64 lines = 0;
    for (auto _ : state) {
        // A new reader for each pass starts again at the top of the file; opening and closing it
        // is part of the time.
        TStreamReader reader(file.path, encoding, false, bufferSize);
        while (!reader.EndOfStream()) {
            benchmark::DoNotOptimize(reader.ReadLine());
            ++lines;
        }
    }
    // The same count holds for every encoding, because the bytes of the accented letters and the
    // emoji are all above 0x7F and cannot pass for CR or LF.
    if (lines != file.lines * int64(state.iterations()))
        state.SkipWithError("wrong line count");
    state.SetBytesProcessed(int64(state.iterations()) * FileSize);
    state.counters["lines/s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
}

void BM_ReadLine_Ascii(benchmark::State &state) { ReadLines(state, true, TEncoding::ASCII()); }
void BM_ReadLine_Ansi(benchmark::State &state) { ReadLines(state, false, TEncoding::ANSI()); }
void BM_ReadLine_Utf8(benchmark::State &state) { ReadLines(state, false, TEncoding::UTF8()); }
void BM_ReadLine_Utf8OnAsciiText(benchmark::State &state) { ReadLines(state, true, TEncoding::UTF8()); }
} // namespace

BENCHMARK(BM_ReadLine_Ascii)->Arg(1024)->Arg(65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLine_Ansi)->Arg(1024)->Arg(65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLine_Utf8)->Arg(1024)->Arg(65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLine_Utf8OnAsciiText)->Arg(1024)->Arg(65536)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
