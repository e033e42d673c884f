/*
 * Saving encodes the lines as UTF-8 in a memory stream, XORs the bytes in place and writes them
 * out; loading reads the bytes, applies the same XOR and decodes them. One routine serves both
 * directions because a second XOR with the same key restores each byte. The two splitting
 * functions are independent of this.
 */
#include "utility/stringliststore.h"

#include "platform/rtl/compare.h"
#include "platform/rtl/fileutils.h"

int32 SaveStringsScrambled(const TStrings &strings, const String &fileName, const Byte &key)
{
    ScrambleStringsToStream(strings, key)->SaveToFile(fileName);
    return 0;
}

int32 LoadStringsScrambled(const String &fileName, TStrings &strings, const Byte &key)
{
    if (!FileExists(fileName))
        return -1;
    TMemoryStream stream;
    stream.LoadFromFile(fileName);
    XorStreamBytes(stream, key);
    // The list is read from the current position onwards, so the stream must stand at its start.
    stream.SetPosition(0);
    strings.LoadFromStream(stream, TEncoding::UTF8());
    return 0;
}

int32 XorStreamBytes(TMemoryStream &stream, const Byte &key)
{
    Byte *const bytes = stream.Memory();
    for (int64 i = 0, n = stream.Size(); i < n; ++i)
        bytes[i] ^= key;
    return 0;
}

std::unique_ptr<TMemoryStream> ScrambleStringsToStream(const TStrings &strings, const Byte &key)
{
    auto stream = std::make_unique<TMemoryStream>();
    strings.SaveToStream(*stream, TEncoding::UTF8());
    XorStreamBytes(*stream, key);
    return stream;
}

std::unique_ptr<TStringList> SplitAtChar(const String &text, WideChar separator)
{
    auto tokens = std::make_unique<TStringList>();
    if (text.isEmpty())
        return tokens;
    const String separatorText(QChar{separator});
    String token;
    for (const QChar c : text) {
        if (AnsiCompareStr(String(c), separatorText) == 0) {
            tokens->Add(token);
            token.clear();
        } else {
            token += c;
        }
    }
    // Added without a test, so a separator at the end yields a last empty token: "a;b;" gives "a",
    // "b" and "".
    tokens->Add(token);
    return tokens;
}

std::unique_ptr<TKxTwoStringList> SplitLinesAtChar(const TStrings &lines, WideChar separator)
{
    return TKxTwoStringList::CreateFromLines(lines, separator);
}
