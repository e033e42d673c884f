/*
 * Queries and creates folders and files through POSIX calls, and takes path texts apart without
 * touching the disk. The routines for folder, name and extension share two index helpers, so they
 * agree on where the last component starts. Names pass through the byte conversion on the way to
 * the system and back. GetHomePath asks the environment first and falls back on the password
 * database for the home folder.
 */
#include "platform/rtl/fileutils.h"

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/rtl/filename.h"

namespace {

// Sets mode only on success. The empty path is refused before the call, and a broken link fails
// because stat follows it.
bool statMode(const String &path, mode_t &mode)
{
    struct stat st;
    if (path.isEmpty() || ::stat(FileNameToBytes(path).constData(), &st) != 0)
        return false;
    mode = st.st_mode;
    return true;
}

// Index just past the last delimiter, 0 when there is none.
qsizetype lastComponentStart(const String &fileName)
{
    // lastIndexOf gives -1 when there is no delimiter, so adding one yields 0.
    return fileName.lastIndexOf(PathDelim) + 1;
}

// Index of the extension's dot in the last component, or -1.
qsizetype extensionStart(const String &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot in a folder name does not count: in "/a.b/c" the dot is at 2 but the last component
    // starts at 5, so the result is -1.
    return dot >= lastComponentStart(fileName) ? dot : -1;
}

String executablePath()
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return String();
        // readlink does not report that it cut the text, so a completely filled buffer is taken as
        // cut and the call is repeated with twice the room. It adds no terminating zero either,
        // hence the explicit length.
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
    // A user without an entry is not an error to getpwuid_r: it returns 0 and leaves found null.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return String();
    return FileNameFromBytes(found->pw_dir, std::strlen(found->pw_dir));
}

} // namespace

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
    // Makes the outermost missing folder first. For "a/b" the parent is "a", whose own parent is
    // empty, which ends the recursion; an absolute path ends at the root, which exists.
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
    return (dot < 0 ? fileName : fileName.left(dot)) + extension;
}

String ExtractFileDrive(const String &fileName)
{
    if (fileName.size() >= 2 && fileName[1] == u':')
        return fileName.left(2);
    if (!fileName.startsWith(u"\\\\"))
        return String();
    const qsizetype serverEnd = fileName.indexOf(u'\\', 2);
    const qsizetype shareEnd = serverEnd < 0 ? -1 : fileName.indexOf(u'\\', serverEnd + 1);
    // Without a delimiter after the share, the whole text is the drive part.
    return shareEnd < 0 ? fileName : fileName.left(shareEnd);
}

String IncludeTrailingPathDelimiter(const String &path)
{
    return path.endsWith(PathDelim) ? path : path + PathDelim;
}

String ExcludeTrailingPathDelimiter(const String &path)
{
    return path.size() > 1 && path.endsWith(PathDelim) ? path.chopped(1) : path;
}

String TPath::GetFileNameWithoutExtension(const String &fileName)
{
    const String name = ExtractFileName(fileName);
    // A name whose only dot comes first is all extension, so ".profile" gives an empty text.
    return name.left(name.size() - ExtractFileExt(name).size());
}

String TPath::GetDirectoryName(const String &fileName)
{
    return ExtractFileDir(fileName);
}

String GetHomePath()
{
    const String config = GetEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative value is passed over as if the variable were not set.
    if (config.startsWith(PathDelim))
        return ExcludeTrailingPathDelimiter(config);
    const String home = userHomeFolder();
    return home.isEmpty() ? String() : IncludeTrailingPathDelimiter(home) + ".config";
}

String ParamStr(int32 index)
{
    return index == 0 ? executablePath() : String();
}

String GetCurrentDir()
{
    // Given a null buffer, getcwd allocates one of the needed size, which must be released with
    // free.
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
    return value ? FileNameFromBytes(value, std::strlen(value)) : String();
}
