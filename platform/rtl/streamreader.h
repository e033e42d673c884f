#pragma once
// Reads a text file line by line in a given encoding, in chunks: the file is
// never held as a whole. Only a regular file is opened, never a FIFO or a
// device, so opening cannot block and the stream has an end.
#include <memory>
#include <vector>

#include "platform/rtl/encoding.h"
#include "platform/rtl/types.h"

class TStreamReader {
public:
    // Opens the file (EFOpenError when it cannot). With detectEncoding a
    // byte-order mark at the start (UTF-8, UTF-16 LE or BE) chooses the
    // encoding and is skipped; otherwise, and when there is no mark, the given
    // encoding is used throughout (nullptr: UTF-8).
    TStreamReader(const String &fileName, const TEncoding *encoding, bool detectEncoding = false,
                  int32 bufferSize = 4096);
    // Takes over an open descriptor (closed with the reader) and reads from
    // where it stands; fileName only names the file in error messages.
    TStreamReader(int handle, const String &fileName, const TEncoding *encoding, bool detectEncoding,
                  int32 bufferSize);
    ~TStreamReader();
    TStreamReader(const TStreamReader &) = delete;
    TStreamReader &operator=(const TStreamReader &) = delete;

    // The next line without its end (CR, LF or CR LF); empty at the end of the
    // stream. Both raise EReadError when the file cannot be read.
    String ReadLine();
    bool EndOfStream();
    // Closes the file; the reader then stands at the end of the stream.
    void Close();

    const TEncoding *CurrentEncoding() const { return FEncoding; }

private:
    // Reads and decodes the next chunk of the file; false once the end has
    // been reached before.
    bool Fill();
    std::size_t ReadBytes(Byte *data, std::size_t size);
    void ChooseEncoding(const TEncoding *given, bool detectEncoding);
    // Decodes the bytes after the unread characters; `last` ends the stream.
    void Append(const Byte *data, std::size_t size, bool last);
    String Take(std::size_t end, std::size_t next);
    std::size_t FindLineEnd(std::size_t from) const;

    int FHandle = -1;
    String FFileName;
    const TEncoding *FEncoding = nullptr;
    std::unique_ptr<TTextDecoder> FDecoder;
    std::vector<Byte> FBytes; // one buffer of the file's bytes
    // Decoded characters; those from FStart to FEnd are not yet read.
    std::vector<char16_t> FChars;
    std::size_t FStart = 0;
    std::size_t FEnd = 0;
    String FLine;
    bool FAtEnd = false;
};
