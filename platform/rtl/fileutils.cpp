/*
 * Carries file names between the program's Strings and Linux system calls, and takes path texts
 * apart without touching the disk. Look-ups and opens that start from a whole path build a
 * TPathAt, which yields a folder descriptor and a short name for the *at calls. Opens for reading
 * go through openRetrying, and openStillRegular adds a check of the kind on the open descriptor
 * itself. Failures travel in errno, so it has to survive the closing of descriptors on the way
 * out. The Extract routines, except the one for drives, share lastComponentStart.
 */
#include "platform/rtl/fileutils.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/rtl/filename.h"

namespace {

// Index just past the last delimiter, 0 when there is none.
qsizetype lastComponentStart(const String &fileName)
{
    return fileName.lastIndexOf(PathDelim) + 1;
}

// Index of the extension's dot in the last component, or -1.
qsizetype extensionStart(const String &fileName)
{
    // The last dot of the whole path may belong to a folder: in "/a.d/b" it is at 2 but the last
    // component starts at 5, so the result is -1. A leading dot counts, so all of ".bashrc" is
    // extension.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot >= lastComponentStart(fileName) ? dot : -1;
}

// Each relative step given to the system stays well under PATH_MAX.
constexpr qsizetype PathStep = 2048;

// A path split into a folder descriptor and the name in it: the descriptor
// is AT_FDCWD for a path short enough for one call, else the parent folder
// opened a few components at a time.
class TPathAt {
public:
    explicit TPathAt(const QByteArray &path)
    {
        const qsizetype slash = path.lastIndexOf('/');
        // PATH_MAX includes the terminating null, so a path of exactly that many bytes is already
        // too long for one call. A long text without a slash is one name and cannot be split.
        if (path.size() < PATH_MAX || slash < 0) {
            FName = path;
            return;
        }
        FFolder = openFolder(path, slash);
        FName = path.mid(slash + 1);
        // A path ending in a slash leaves no name; "." then stands for the opened folder itself.
        if (FName.isEmpty())
            FName = ".";
    }
    ~TPathAt()
    {
        if (FFolder >= 0)
            ::close(FFolder);
    }
    // A copy would close the same descriptor a second time.
    TPathAt(const TPathAt &) = delete;
    TPathAt &operator=(const TPathAt &) = delete;

    // AT_FDCWD is negative too, so failure is tested as exactly -1, while the destructor's test
    // for >= 0 picks out the descriptors owned here.
    bool IsValid() const { return FFolder != -1; }
    int Folder() const { return FFolder; }
    const char *Name() const { return FName.constData(); }

private:
    // Opens path[0, end) as a folder to look names up in; -1 with errno.
    static int openFolder(const QByteArray &path, qsizetype end)
    {
        int folder = AT_FDCWD;
        qsizetype from = 0;
        if (path.startsWith('/')) {
            // O_PATH is enough for looking names up, and works in folders that may be searched but
            // not read.
            folder = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
            from = 1;
        }
        while (folder != -1 && from < end) {
            if (path[from] == '/') {
                ++from;
                continue;
            }
            qsizetype to = end;
            if (to - from > PathStep) {
                // Cuts at the last slash within reach. With from = 1 and end = 5000 the search
                // goes back from index 2049; a slash at 2000 makes bytes 1 to 1999 one step, and
                // the next starts at 2001.
                to = path.lastIndexOf('/', from + PathStep);
                if (to <= from) // no name is that long
                    return closeWith(folder, ENAMETOOLONG);
            }
            const int next = ::openat(folder, path.mid(from, to - from).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            // errno is read as the argument before the old folder is closed, so a failed openat
            // keeps its error. The loop then ends because folder becomes -1.
            closeWith(folder, errno);
            folder = next;
            from = to + 1;
        }
        return folder;
    }

    // Returns -1 whatever it is given, so callers can return it directly; AT_FDCWD is left alone
    // because it is negative.
    static int closeWith(int folder, int error)
    {
        if (folder >= 0)
            ::close(folder);
        errno = error;
        return -1;
    }

    int FFolder = AT_FDCWD;
    QByteArray FName;
};

// What path is (a link counts by what it points to), long paths included.
bool statMode(const String &path, mode_t &mode)
{
    if (path.isEmpty())
        return false;
    const TPathAt at(FileNameToBytes(path));
    struct stat st;
    if (!at.IsValid() || ::fstatat(at.Folder(), at.Name(), &st, 0) != 0)
        return false;
    mode = st.st_mode;
    return true;
}

// Repeats an open that a signal interrupted; any other failure goes back with errno as the system
// set it.
int openRetrying(int folder, const char *name, int flags)
{
    int fd;
    do
        fd = ::openat(folder, name, flags);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Reading never blocks, not even on what took a file's place.
constexpr int ReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

int notRegularError(mode_t mode)
{
    return S_ISDIR(mode) ? EISDIR : ENXIO;
}

// Opens name for reading without blocking; the descriptor when it is a
// regular file (its size in size, when given), else -1 with errno set.
int openStillRegular(int folder, const char *name, int64 *size)
{
    const int fd = openRetrying(folder, name, ReadFlags);
    if (fd < 0)
        return -1;
    struct stat st;
    // The kind comes from the descriptor, not the name, so replacing the file after the open
    // cannot change the answer. The error is kept in a variable because close may overwrite errno.
    if (const int error = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : notRegularError(st.st_mode)) {
        ::close(fd);
        errno = error;
        return -1;
    }
    if (size)
        *size = int64(st.st_size);
    return fd;
}

String executablePath()
{
    std::vector<char> buffer(256);
    for (;;) {
        // readlink cuts a long target silently and adds no terminator. A result that fills the
        // buffer may be cut, so 256 bytes grow to 512 and the call is repeated.
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return String();
        if (std::size_t(length) < buffer.size())
            return FileNameFromBytes(buffer.data(), std::size_t(length));
        buffer.resize(buffer.size() * 2);
    }
}

String userHomeFolder()
{
    const String home = GetEnvironmentVariable("HOME");
    if (!home.isEmpty())
        return home;
    std::vector<char> buffer(16384);
    struct passwd entry;
    struct passwd *found = nullptr;
    // A user without an entry gives return value 0 with found left null, so both are checked. The
    // strings in entry point into buffer, which must outlive their use.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return String();
    return FileNameFromBytes(found->pw_dir, std::strlen(found->pw_dir));
}

} // namespace

int OpenRegularFile(const String &fileName, int64 *size)
{
    const TPathAt at(FileNameToBytes(fileName));
    struct stat st;
    // Looking at the kind before opening matters because merely opening a device can have effects.
    // The later open uses the same folder descriptor.
    if (!at.IsValid() || ::fstatat(at.Folder(), at.Name(), &st, 0) != 0)
        return -1;
    if (!S_ISREG(st.st_mode)) {
        errno = notRegularError(st.st_mode);
        return -1;
    }
    return openStillRegular(at.Folder(), at.Name(), size);
}

TOwnedHandle::~TOwnedHandle()
{
    if (FHandle >= 0)
        ::close(FHandle);
}

int TOwnedHandle::Release()
{
    // With -1 left behind, the destructor closes nothing and the caller must close the result.
    const int handle = FHandle;
    FHandle = -1;
    return handle;
}

int OpenListedFile(int folderHandle, const String &name, int64 *size)
{
    return openStillRegular(folderHandle, FileNameToBytes(name).constData(), size);
}

int OpenLookedUpFile(int folderHandle, const String &name)
{
    // No fstat follows, so the caller relies on its own look-up; O_NONBLOCK in ReadFlags still
    // keeps the open from waiting on a FIFO.
    return openRetrying(folderHandle, FileNameToBytes(name).constData(), ReadFlags);
}

int64 WriteAll(int handle, const void *buffer, int64 count)
{
    const auto *in = static_cast<const char *>(buffer);
    int64 done = 0;
    while (done < count) {
        // Each round continues after what was taken: if 60 of 100 bytes are written, the next call
        // offers the 40 from offset 60. A count of zero or less never gets here and returns 0.
        const ssize_t n = ::write(handle, in + done, std::size_t(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = 0;
            break;
        }
        done += n;
    }
    return done;
}

int OpenDirectory(const String &directory)
{
    const TPathAt at(FileNameToBytes(directory));
    // Unlike the steps inside TPathAt this needs O_RDONLY, since an O_PATH descriptor cannot be
    // listed. It stays open after the TPathAt closes its parent folder.
    return at.IsValid() ? openRetrying(at.Folder(), at.Name(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC) : -1;
}

bool FileExists(const String &fileName)
{
    mode_t mode;
    return statMode(fileName, mode) && S_ISREG(mode);
}

bool DirectoryExists(const String &directory)
{
    mode_t mode;
    return statMode(directory, mode) && S_ISDIR(mode);
}

bool CreateDir(const String &directory)
{
    // The process's umask takes its bits away from 0777.
    return !directory.isEmpty() && ::mkdir(FileNameToBytes(directory).constData(), 0777) == 0;
}

bool ForceDirectories(const String &directory)
{
    if (directory.isEmpty())
        return false;
    const String folder = ExcludeTrailingPathDelimiter(directory);
    if (DirectoryExists(folder))
        return true;
    const String parent = ExtractFileDir(folder);
    // Parents are made first: for "/a/b/c" with only "/a" present, the call for "/a/b" creates
    // that level before "c" is tried. The recursion stops at an existing folder, at an empty
    // parent (a relative first component) or at the root, which is its own parent.
    if (!parent.isEmpty() && parent != folder && !ForceDirectories(parent))
        return false;
    // Another process may have made it in the meantime.
    return CreateDir(folder) || DirectoryExists(folder);
}

String ExtractFilePath(const String &fileName)
{
    return fileName.left(lastComponentStart(fileName));
}

String ExtractFileDir(const String &fileName)
{
    const qsizetype end = lastComponentStart(fileName);
    // For "/a/b/c.txt" end is 5 and 4 characters remain; for "/c.txt" end is 1 and the slash is
    // kept, as dropping it would turn the root into an empty text.
    return fileName.left(end > 1 ? end - 1 : end);
}

String ExtractFileName(const String &fileName)
{
    return fileName.mid(lastComponentStart(fileName));
}

String ExtractFileExt(const String &fileName)
{
    const qsizetype dot = extensionStart(fileName);
    return dot < 0 ? String() : fileName.mid(dot);
}

String ChangeFileExt(const String &fileName, const String &extension)
{
    const qsizetype dot = extensionStart(fileName);
    // The extension is appended as given, so it must bring its own dot: "a.txt" with ".bak" gives
    // "a.bak", and an empty one just strips the old.
    return (dot < 0 ? fileName : fileName.left(dot)) + extension;
}

String ExtractFileDrive(const String &fileName)
{
    if (fileName.size() >= 2 && fileName[1] == u':')
        return fileName.left(2);
    if (!fileName.startsWith(u"\\\\"))
        return String();
    // In '\\server\share\dir' the server ends at 8 and the share at 14, so 14 characters are
    // returned. Without a backslash after the share the whole text is the result.
    const qsizetype serverEnd = fileName.indexOf(u'\\', 2);
    const qsizetype shareEnd = serverEnd < 0 ? -1 : fileName.indexOf(u'\\', serverEnd + 1);
    return shareEnd < 0 ? fileName : fileName.left(shareEnd);
}

String IncludeTrailingPathDelimiter(const String &path)
{
    return path.endsWith(PathDelim) ? path : path + PathDelim;
}

String ExcludeTrailingPathDelimiter(const String &path)
{
    // The size test keeps "/" from becoming empty.
    return path.size() > 1 && path.endsWith(PathDelim) ? path.chopped(1) : path;
}

String TPath::GetFileNameWithoutExtension(const String &fileName)
{
    const String name = ExtractFileName(fileName);
    return name.left(name.size() - ExtractFileExt(name).size());
}

String TPath::GetDirectoryName(const String &fileName)
{
    return ExtractFileDir(fileName);
}

String GetHomePath()
{
    const String config = GetEnvironmentVariable("XDG_CONFIG_HOME");
    // An empty or relative value is ignored and the home folder decides.
    if (config.startsWith(PathDelim))
        return ExcludeTrailingPathDelimiter(config);
    const String home = userHomeFolder();
    // The empty home is caught first because adding a delimiter to it would give "/.config", a
    // folder under the root.
    return home.isEmpty() ? String() : IncludeTrailingPathDelimiter(home) + ".config";
}

String ParamStr(int32 index)
{
    return index == 0 ? executablePath() : String();
}

String GetCurrentDir()
{
    // With a null buffer and size 0 glibc allocates as much as the path needs; the result must be
    // released with free, after the conversion has read it.
    char *folder = ::getcwd(nullptr, 0);
    if (!folder)
        return String();
    const String result = FileNameFromBytes(folder, std::strlen(folder));
    std::free(folder);
    return result;
}

String GetEnvironmentVariable(const String &name)
{
    const char *value = std::getenv(FileNameToBytes(name).constData());
    // A variable set to nothing and one not set both give an empty String, so callers cannot tell
    // them apart.
    return value ? FileNameFromBytes(value, std::strlen(value)) : String();
}
