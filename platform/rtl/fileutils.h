#pragma once
// Files, folders and path texts. The path delimiter is '/'. Names go to and
// come from the system without loss (see filename.h). The drive routine
// reads the Windows forms 'D:' and '\\server\share' as plain text; every
// other routine splits at '/' only, since '\' is an ordinary character in a
// Linux name.
#include "platform/rtl/types.h"

constexpr WideChar PathDelim = u'/';

// A regular file; a symbolic link counts by what it points to. False for a
// folder, a FIFO, a device or a broken link.
bool FileExists(const String &fileName);
// A folder; a symbolic link counts by what it points to.
bool DirectoryExists(const String &directory);
// Opens a file for reading without ever blocking: only a regular file (a
// link counts by what it points to) is opened, so a FIFO, a socket or a device
// is never touched, and one put in the file's place after that check is
// refused too. Paths longer than the system's limit are opened a folder at a
// time. The descriptor (close-on-exec), or -1 with errno set (EISDIR for a
// folder, ENXIO for any other kind that is not a regular file). When size is
// given it receives the size the open file has, from the check of its kind.
int OpenRegularFile(const String &fileName, int64 *size = nullptr);
// The same for an entry of the folder open as folderHandle that its listing
// showed as a regular file: opened at once, without a look at the kind first,
// and refused unless it is still a regular file, so what was put in its place
// since (a FIFO, a device) is let go without a read and without blocking.
int OpenListedFile(int folderHandle, const String &name, int64 *size = nullptr);
// The same for an entry that a look-up has just shown to be a regular file
// (FindListedEntryDetails): opened for reading without another look at its
// kind, as the look-up came a moment before.
int OpenLookedUpFile(int folderHandle, const String &name);
// Writes count bytes to handle, again after an interruption or a part
// written; the count written, short only when the system wrote no more
// (errno then tells why, or is 0 for a write that took nothing).
int64 WriteAll(int handle, const void *buffer, int64 count);
// Owns a descriptor (or -1) and closes it on every way out.
class TOwnedHandle {
public:
    explicit TOwnedHandle(int handle) : FHandle(handle) {}
    ~TOwnedHandle();
    TOwnedHandle(const TOwnedHandle &) = delete;
    TOwnedHandle &operator=(const TOwnedHandle &) = delete;
    int Handle() const { return FHandle; }
    // Hands the descriptor over; the object then owns none.
    int Release();

private:
    int FHandle;
};

// Opens a folder for listing, long paths as above; the descriptor or -1.
int OpenDirectory(const String &directory);
// Creates one folder level; false when it could not be created.
bool CreateDir(const String &directory);
// Creates the folder and every missing parent; true when the folder exists
// afterwards. False for the empty text.
bool ForceDirectories(const String &directory);

// The folder part with its trailing delimiter: '/a/b/' from '/a/b/c.txt'.
String ExtractFilePath(const String &fileName);
// The folder part without the trailing delimiter, except for the root:
// '/a/b' from '/a/b/c.txt', '/' from '/c.txt'.
String ExtractFileDir(const String &fileName);
// The last path component.
String ExtractFileName(const String &fileName);
// The last component from its last dot on, the dot included; '' without one.
String ExtractFileExt(const String &fileName);
// The name with its extension replaced by (or, without one, followed by)
// the given extension.
String ChangeFileExt(const String &fileName, const String &extension);
// 'D:' from 'D:\Data'; '\\server\share' from '\\server\share\dir'; else ''.
String ExtractFileDrive(const String &fileName);
String IncludeTrailingPathDelimiter(const String &path);
// Drops one trailing delimiter; the root '/' stays as it is.
String ExcludeTrailingPathDelimiter(const String &path);

class TPath {
public:
    // The last component without its extension.
    static String GetFileNameWithoutExtension(const String &fileName);
    // The path without its last component (as ExtractFileDir).
    static String GetDirectoryName(const String &fileName);
};

// The user's application-data folder, without a trailing delimiter:
// $XDG_CONFIG_HOME when it holds an absolute path, else ~/.config; '' when
// the home folder is unknown. The settings folder is the value of
// LOCALAPPDATA when that is set and not empty, else this folder.
String GetHomePath();
// 0: the full path of the running executable. The program takes no
// command-line arguments, so every other index gives ''.
String ParamStr(int32 index);
String GetCurrentDir();
// The variable's value; '' when it is not set.
String GetEnvironmentVariable(const String &name);
