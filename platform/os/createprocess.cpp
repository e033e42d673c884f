#include "platform/os/createprocess.h"

#include <QProcess>
#include <QRegularExpression>

#include <optional>

#include "platform/rtl/fileutils.h"

namespace {
// The first word of a command line and what follows it, split the way
// Windows finds the program: a leading quote runs to the next quote.
struct TCommandLine {
    String Program;
    String Arguments;
};

TCommandLine SplitProgram(const String &commandLine)
{
    const String line = commandLine.trimmed();
    const bool quoted = line.startsWith(u'"');
    static const QRegularExpression blank("[ \\t]");
    const qsizetype end = quoted ? line.indexOf(u'"', 1) : line.indexOf(blank);
    if (end < 0)
        return {quoted ? line.mid(1) : line, String()};
    return {line.mid(quoted ? 1 : 0, end - (quoted ? 1 : 0)), line.mid(end + 1).trimmed()};
}

bool IsCommandInterpreter(const String &program)
{
    return program.compare(u"cmd.exe", Qt::CaseInsensitive) == 0 || program.compare(u"cmd", Qt::CaseInsensitive) == 0;
}

// The batch file of "/c <batch>". Like cmd, a leading quote is dropped
// together with the last quote of the line, so the path between them is
// taken as it stands.
std::optional<String> BatchOfRunSwitch(const String &arguments)
{
    static const QRegularExpression runSwitch("^/c[ \\t]", QRegularExpression::CaseInsensitiveOption);
    if (!runSwitch.match(arguments).hasMatch())
        return std::nullopt;
    String batch = arguments.mid(3).trimmed();
    if (batch.startsWith(u'"')) {
        batch.remove(0, 1);
        const qsizetype lastQuote = batch.lastIndexOf(u'"');
        if (lastQuote >= 0)
            batch.remove(lastQuote, 1);
    }
    if (batch.isEmpty())
        return std::nullopt;
    return batch;
}

String InterpreterPath()
{
    return ExtractFilePath(ParamStr(0)) + "gantrove-cmd";
}
} // namespace

bool CreateProcessW(const String &commandLine)
{
    const TCommandLine command = SplitProgram(commandLine);
    if (!IsCommandInterpreter(command.Program))
        return false;
    const std::optional<String> batch = BatchOfRunSwitch(command.Arguments);
    if (!batch)
        return false;

    QProcess interpreter;
    interpreter.setProgram(InterpreterPath());
    interpreter.setArguments({"/c", *batch});
    interpreter.setStandardInputFile(QProcess::nullDevice());
    interpreter.setStandardOutputFile(QProcess::nullDevice());
    return interpreter.startDetached();
}
