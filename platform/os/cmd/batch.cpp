#include "batch.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "windows1252.h"

namespace fs = std::filesystem;

namespace {
// One word of a command; quotes group words with spaces and are dropped, and
// a quoted word is never a keyword or a switch.
struct TToken {
    std::string Text;
    bool Quoted = false;
};
using TTokens = std::span<const TToken>;

// A line the runner cannot carry out; it stops the batch.
struct TStop : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Changes ASCII letters alone, so the bytes of multi-byte UTF-8 characters pass through untouched
// and no locale plays a part.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameWord(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

bool Is(const TToken &token, std::string_view word)
{
    return !token.Quoted && SameWord(token.Text, word);
}

std::vector<TToken> Tokenize(std::string_view line)
{
    std::vector<TToken> tokens;
    TToken current;
    bool inQuotes = false;
    bool inToken = false;
    // Stores the word in progress, if there is one, and resets the state. inToken rather than the
    // text decides, so that "" still gives an empty word.
    const auto finish = [&] {
        if (inToken)
            tokens.push_back(std::move(current));
        current = TToken();
        inToken = false;
    };
    for (const char c : line) {
        if (c == '"') {
            inQuotes = !inQuotes;
            // A quote anywhere marks the whole word as quoted: a"b c"d becomes the one word ab cd,
            // which can no longer match a keyword.
            current.Quoted = inToken = true;
        } else if (!inQuotes && (c == ' ' || c == '\t')) {
            finish();
        } else if (!inQuotes && c == '>') {
            // An unquoted > ends the word before it and stands alone, so "100>NUL" gives 100, >
            // and NUL, just as the spaced form does.
            finish();
            tokens.push_back({">", false});
        } else {
            current.Text += c;
            inToken = true;
        }
    }
    // The last word has no blank after it; an unclosed quote also ends here, at the end of the
    // line.
    finish();
    return tokens;
}

unsigned Number(const TToken &token)
{
    unsigned value = 0;
    const char *end = token.Text.data() + token.Text.size();
    const auto [stop, error] = std::from_chars(token.Text.data(), end, value);
    // The whole word must be digits that fit an unsigned: "3x", "-1", an empty word and an
    // overflowing number all stop the batch.
    if (error != std::errc() || stop != end || token.Quoted)
        throw TStop("not a number: " + token.Text);
    return value;
}

// The one path of a command and the switches given with it, out of those the
// command knows (letters after "/", any case, any order).
struct TPathCommand {
    fs::path Path;
    std::string Switches;
};

TPathCommand PathWithSwitches(TTokens args, std::string_view known)
{
    TPathCommand command;
    bool havePath = false;
    for (const TToken &token : args) {
        // A word such as /x that is not a known switch is taken as a path, since a path may start
        // with a slash here. The letters in known must be lower case.
        const bool isSwitch = !token.Quoted && token.Text.size() == 2 && token.Text[0] == '/' &&
                              known.find(Lower(token.Text[1])) != std::string_view::npos;
        if (isSwitch) {
            command.Switches += Lower(token.Text[1]);
        } else if (!havePath) {
            command.Path = token.Text;
            havePath = true;
        } else {
            throw TStop("more than one path");
        }
    }
    if (!havePath)
        throw TStop("no path");
    return command;
}

// Looks at the entry itself without following links, so a dangling link exists. A path whose
// status cannot be read counts as absent.
bool Exists(const fs::path &path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

void Report(const std::string &message)
{
    std::fprintf(stderr, "gantrove-cmd: %s\n", message.c_str());
}

class TBatchRun {
public:
    TBatchRun(const fs::path &batchFile, std::vector<std::string> lines)
        : FBatchFile(batchFile), FLines(std::move(lines))
    {
    }

    // Runs the lines from the first; throws TStop at a line it cannot run.
    void Run()
    {
        while (FNext < FLines.size()) {
            FCurrent = FNext++;
            std::string_view line = FLines[FCurrent];
            line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
            if (line.starts_with('@'))
                line.remove_prefix(1);
            if (line.empty() || line.starts_with(':'))
                continue;
            // The system would read a path only up to the NUL: another file.
            if (line.find('\0') != std::string_view::npos)
                throw TStop("a NUL byte in the line");
            const std::vector<TToken> tokens = Tokenize(line);
            if (!tokens.empty())
                Execute(tokens);
        }
    }

    // Needs a line to have been started. That holds when TStop is caught, because Execute is what
    // throws it and FCurrent is set before that call.
    const std::string &CurrentLine() const { return FLines[FCurrent]; }

    // Reports a problem of the current line on standard error.
    void Warn(const std::string &message) const
    {
        Report(FBatchFile.string() + ", line " + std::to_string(FCurrent + 1) + ": " + message);
    }

private:
    // Expects at least one word. IfExist calls it again with the rest of its own line, so
    // conditions can be nested.
    void Execute(TTokens command)
    {
        const TToken &word = command.front();
        const TTokens args = command.subspan(1);
        if (Is(word, "echo"))
            EchoOff(args);
        else if (Is(word, "goto"))
            Goto(args);
        else if (Is(word, "ping"))
            Ping(args);
        else if (Is(word, "del"))
            Delete(args);
        else if (Is(word, "if"))
            IfExist(args);
        else if (Is(word, "cd"))
            ChangeFolder(args);
        else if (Is(word, "rmdir"))
            RemoveFolder(args);
        else
            throw TStop("unknown command");
    }

    // Lines are never echoed, so "echo off" has nothing to switch.
    static void EchoOff(TTokens args)
    {
        if (args.size() != 1 || !Is(args[0], "off"))
            throw TStop("only \"echo off\" is known");
    }

    void Goto(TTokens args)
    {
        if (args.size() != 1)
            throw TStop("goto takes one label");
        std::string_view label = args[0].Text;
        if (label.starts_with(':'))
            label.remove_prefix(1);
        // The search starts at the top, so jumps can go backwards to form a retry loop, and the
        // first of two equal labels wins. Words after the label are ignored: ":try again" is found
        // by "goto try" and by "goto :try".
        for (size_t i = 0; i < FLines.size(); ++i) {
            const std::vector<TToken> words = Tokenize(FLines[i]);
            if (!words.empty() && words[0].Text.starts_with(':') && SameWord(words[0].Text.substr(1), label)) {
                FNext = i + 1;
                return;
            }
        }
        throw TStop("no label " + std::string(label));
    }

    // "ping <loopback> [-n count] [-w timeout] > NUL": the loopback answers at
    // once, so the wait is the second between two echo requests.
    static void Ping(TTokens args)
    {
        if (args.size() < 3 || !Is(args[args.size() - 2], ">") || !Is(args.back(), "nul"))
            throw TStop("ping must be sent to NUL");
        if (!Is(args[0], "127.0.0.1") && !Is(args[0], "localhost"))
            throw TStop("ping only waits on the loopback address");
        const TTokens options = args.subspan(1, args.size() - 3);
        if (options.size() % 2 != 0)
            throw TStop("ping option without value");
        unsigned count = 4;
        for (size_t i = 0; i < options.size(); i += 2) {
            if (Is(options[i], "-n"))
                count = Number(options[i + 1]);
            else if (Is(options[i], "-w"))
                Number(options[i + 1]);
            else
                throw TStop("unknown ping option");
        }
        // Besides skipping a needless sleep, the test keeps a count of 0 from wrapping round in
        // the unsigned subtraction.
        if (count > 1)
            std::this_thread::sleep_for(std::chrono::seconds(count - 1));
    }

    // Removes one file (a link itself, not its target); folders are left
    // alone. A file that cannot go stays, for the batch to try again.
    static void Delete(TTokens args)
    {
        const fs::path path = PathWithSwitches(args, "fq").Path;
        std::error_code error;
        // fs::remove would also take an empty folder, hence the check. Errors are not reported; a
        // batch can test the result with "if exist".
        if (!fs::is_directory(fs::symlink_status(path, error)))
            fs::remove(path, error);
    }

    void IfExist(TTokens args)
    {
        if (args.size() < 3 || !Is(args[0], "exist"))
            throw TStop("only \"if exist <path> <command>\" is known");
        // The size check above guarantees that at least one word is left for Execute.
        if (Exists(args[1].Text))
            Execute(args.subspan(2));
    }

    void ChangeFolder(TTokens args) const
    {
        if (args.size() != 1)
            throw TStop("cd takes one folder");
        // Changes the working folder of the whole process, so relative paths in later lines start
        // from there.
        if (chdir(args[0].Text.c_str()) != 0)
            Warn("cannot change to " + args[0].Text);
    }

    // Removes a folder, with everything in it when /s is given; a link to a
    // folder loses the link only. The folder is the entry that the path's
    // last name stands for: a trailing separator would make the system follow
    // a link, and "." or ".." name no entry of their own.
    void RemoveFolder(TTokens args) const
    {
        const TPathCommand command = PathWithSwitches(args, "sq");
        const fs::path path = WithoutTrailingSeparators(command.Path);
        std::error_code error;
        const fs::file_status status = fs::symlink_status(path, error);
        const bool ownEntry = path.filename() != "." && path.filename() != "..";
        if (!ownEntry || (!fs::is_directory(status) && !fs::is_symlink(status))) {
            Warn("no folder " + command.Path.string());
            return;
        }
        if (fs::weakly_canonical(path, error) == "/") {
            Warn("the root folder is never removed");
            return;
        }
        const bool tree = fs::is_directory(status) && command.Switches.find('s') != std::string::npos;
        if (tree ? fs::remove_all(path, error) == static_cast<std::uintmax_t>(-1) : !fs::remove(path, error))
            Warn("cannot remove " + command.Path.string());
    }

    // The root stays "/".
    static fs::path WithoutTrailingSeparators(const fs::path &path)
    {
        std::string text = path.native();
        while (text.size() > 1 && text.back() == '/')
            text.pop_back();
        return text;
    }

    fs::path FBatchFile;
    std::vector<std::string> FLines;
    // Index of the line to run next; Run advances it and Goto sets it.
    size_t FNext = 0;
    size_t FCurrent = 0;
};

// Loads everything before the first command runs, so the batch may delete its own file. A final
// line without a line feed is kept, and a final line feed adds no empty line.
std::vector<std::string> ReadLines(const fs::path &batchFile)
{
    std::ifstream in(batchFile, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + batchFile.string());
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string_view line(bytes.data() + start, end - start);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(Windows1252ToUtf8(line));
        start = end + 1;
    }
    return lines;
}
} // namespace

int RunBatch(const fs::path &batchFile)
{
    std::vector<std::string> lines;
    try {
        lines = ReadLines(batchFile);
    } catch (const std::exception &error) {
        Report(error.what());
        return 1;
    }
    // Built outside the try block so that the handler can still ask it for the line that stopped.
    TBatchRun run(batchFile, std::move(lines));
    try {
        run.Run();
    } catch (const TStop &stop) {
        run.Warn(std::string("stopped at \"") + run.CurrentLine() + "\": " + stop.what());
        return 1;
    }
    return 0;
}
