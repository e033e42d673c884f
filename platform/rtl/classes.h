#pragma once
// Streams and string lists.
#include <vector>

#include "platform/rtl/encoding.h"
#include "platform/rtl/types.h"

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
public:
    virtual ~TStream() = default;

    // Read and Write move up to count bytes and return how many they moved.
    virtual int64 Read(void *buffer, int64 count) = 0;
    virtual int64 Write(const void *buffer, int64 count) = 0;
    // Returns the new position.
    virtual int64 Seek(int64 offset, TSeekOrigin origin) = 0;
    virtual void SetSize(int64 newSize) = 0;

    int64 Position() { return Seek(0, soCurrent); }
    void SetPosition(int64 position) { Seek(position, soBeginning); }
    virtual int64 Size();

    // Move exactly count bytes or raise EReadError / EWriteError.
    void ReadBuffer(void *buffer, int64 count);
    void WriteBuffer(const void *buffer, int64 count);
};

class TMemoryStream : public TStream {
public:
    int64 Read(void *buffer, int64 count) override;
    int64 Write(const void *buffer, int64 count) override;
    int64 Seek(int64 offset, TSeekOrigin origin) override;
    void SetSize(int64 newSize) override; // new bytes are zero
    int64 Size() override { return int64(FData.size()); }

    // The stream's bytes, Size() of them; valid until the size changes.
    Byte *Memory() { return FData.data(); }
    const Byte *Memory() const { return FData.data(); }
    void Clear();

    // Replace the contents by all of the stream or file; the position goes to 0.
    void LoadFromStream(TStream &stream);
    void LoadFromFile(const String &fileName);
    // Write the whole contents, whatever the position.
    void SaveToStream(TStream &stream) const;
    void SaveToFile(const String &fileName) const;

private:
    std::vector<Byte> FData;
    int64 FPosition = 0;
};

// Open modes; the sharing flags have no effect on Linux.
enum : uint16 {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmShareCompat = 0x0000,
    fmShareExclusive = 0x0010,
    fmShareDenyWrite = 0x0020,
    fmShareDenyRead = 0x0030,
    fmShareDenyNone = 0x0040,
    fmCreate = 0xFF00, // create or empty the file, open for reading and writing
};

// Reads into buffer until count bytes or the end of the file; raises
// EReadError naming fileName when the system refuses.
int64 ReadFromHandle(int handle, void *buffer, int64 count, const String &fileName);

class TFileStream : public TStream {
public:
    // Raises EFOpenError, or EFCreateError for fmCreate, naming the file.
    // A folder cannot be opened.
    TFileStream(const String &fileName, uint16 mode);
    ~TFileStream() override;
    TFileStream(const TFileStream &) = delete;
    TFileStream &operator=(const TFileStream &) = delete;

    int64 Read(void *buffer, int64 count) override;
    int64 Write(const void *buffer, int64 count) override;
    int64 Seek(int64 offset, TSeekOrigin origin) override;
    void SetSize(int64 newSize) override;

    const String &FileName() const { return FFileName; }

private:
    String FFileName;
    int FHandle = -1;
};

// An ordered list of texts. Text and the files use CR LF after every line;
// reading splits at CR, LF or CR LF.
class TStrings {
public:
    virtual ~TStrings() = default;

    virtual int32 Count() const = 0;
    // Index out of range raises EStringListError.
    virtual String Strings(int32 index) const = 0;
    virtual void SetStrings(int32 index, const String &text) = 0;
    virtual void Insert(int32 index, const String &text) = 0;
    virtual void Delete(int32 index) = 0;
    virtual void Clear() = 0;

    String operator[](int32 index) const { return Strings(index); }
    // Appends; returns the new line's index.
    int32 Add(const String &text);
    // First index whose text compares equal (locale-aware, case-sensitive), or -1.
    int32 IndexOf(const String &text) const;

    String Text() const;
    void SetText(const String &text);
    // Lines joined by commas; a line that holds a space, a control character,
    // a comma or a double quote is enclosed in double quotes, inner ones doubled.
    String CommaText() const;
    // Splits at commas and at spaces and control characters outside quotes.
    void SetCommaText(const String &text);

    // Writes the encoding's byte-order mark, then Text. No encoding means
    // TEncoding::Default() (ANSI, no mark).
    void SaveToStream(TStream &stream, const TEncoding *encoding = nullptr) const;
    void SaveToFile(const String &fileName, const TEncoding *encoding = nullptr) const;
    // Replaces the lines by the text from the stream's position to its end.
    // A byte-order mark is skipped: with no encoding given any mark names the
    // encoding (ANSI without one); with an encoding only its own mark is skipped.
    void LoadFromStream(TStream &stream, const TEncoding *encoding = nullptr);
    void LoadFromFile(const String &fileName, const TEncoding *encoding = nullptr);
};

class TStringList : public TStrings {
public:
    int32 Count() const override { return int32(FItems.size()); }
    String Strings(int32 index) const override;
    void SetStrings(int32 index, const String &text) override;
    void Insert(int32 index, const String &text) override;
    void Delete(int32 index) override;
    void Clear() override { FItems.clear(); }

private:
    void CheckIndex(int32 index, int32 limit) const;
    std::vector<String> FItems;
};
