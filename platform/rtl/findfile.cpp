#include "platform/rtl/findfile.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filename.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/masks.h"

struct TSearchState {
    DIR *Directory;
    std::optional<TMask> Mask; // empty: every name
    int32 ExcludedAttr;

    TSearchState(DIR *directory, std::optional<TMask> mask, int32 excludedAttr)
        : Directory(directory), Mask(std::move(mask)), ExcludedAttr(excludedAttr)
    {
    }
    TSearchState(const TSearchState &) = delete;
    TSearchState &operator=(const TSearchState &) = delete;
    ~TSearchState() { closedir(Directory); }
};

TSearchRec::TSearchRec() = default;
TSearchRec::TSearchRec(TSearchRec &&) noexcept = default;
TSearchRec &TSearchRec::operator=(TSearchRec &&) noexcept = default;
TSearchRec::~TSearchRec() = default;

namespace {

constexpr unsigned WantedFields =
    STATX_TYPE | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_CTIME | STATX_BTIME;

// AT_NO_AUTOMOUNT: listing a folder must not mount what lies below it.
int statEntry(int folder, const char *name, bool followLink, struct statx &info)
{
    const int flags = AT_NO_AUTOMOUNT | (followLink ? 0 : AT_SYMLINK_NOFOLLOW);
    return statx(folder, name, flags, WantedFields, &info) == 0 ? 0 : errno;
}

// Fills info with what the entry is; for a link, with what it points to when
// that exists. readdir's type saves the first look-up for links.
int examineEntry(int folder, const dirent &entry, struct statx &info, bool &isLink)
{
    isLink = entry.d_type == DT_LNK;
    if (!isLink) {
        if (const int error = statEntry(folder, entry.d_name, false, info))
            return error;
        isLink = S_ISLNK(info.stx_mode);
        if (!isLink)
            return 0;
    }
    struct statx target;
    if (statEntry(folder, entry.d_name, true, target) == 0) {
        info = target;
        return 0;
    }
    // A broken link: what is known is the link itself.
    return entry.d_type == DT_LNK ? statEntry(folder, entry.d_name, false, info) : 0;
}

int32 kindAttr(const struct statx &info, bool isLink)
{
    int32 attr = isLink ? faSymLink : 0;
    if (S_ISREG(info.stx_mode))
        attr |= faArchive;
    else if (S_ISDIR(info.stx_mode) && !isLink)
        attr |= faDirectory;
    return attr;
}

TDateTime localTime(const struct statx_timestamp &t)
{
    return UnixTimeToLocalDateTime(t.tv_sec, int32(t.tv_nsec));
}

void describe(const struct statx &info, bool isLink, TSearchRec &rec)
{
    rec.Attr |= kindAttr(info, isLink);
    rec.Size = int64(info.stx_size);
    rec.TimeStamp = localTime(info.stx_mtime);
    rec.LastAccessTime = localTime(info.stx_atime);
    rec.CreationTime = localTime((info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_ctime);
}

// Fills rec from the entry. False when the entry went away meanwhile. An
// entry that cannot be examined (a folder readable but not searchable) is
// still shown, by name only.
bool readEntry(int folder, const dirent &entry, TSearchRec &rec)
{
    rec.Attr = entry.d_name[0] == '.' ? faHidden : 0;
    struct statx info;
    bool isLink = false;
    const int error = examineEntry(folder, entry, info, isLink);
    if (error == ENOENT)
        return false;
    if (error == 0) {
        describe(info, isLink, rec);
    } else {
        rec.Attr |= isLink ? faSymLink : 0;
        rec.Size = 0;
        rec.CreationTime = rec.LastAccessTime = rec.TimeStamp = 0;
    }
    return true;
}

bool isEveryName(const String &mask)
{
    return mask == u"*" || mask == u"*.*";
}

} // namespace

int32 FindFirst(const String &path, int32 attr, TSearchRec &rec)
{
    FindClose(rec);
    const qsizetype split = path.lastIndexOf(PathDelim);
    const String folder = split < 0 ? String(".") : split == 0 ? String(PathDelim) : path.left(split);
    const String mask = path.mid(split + 1);

    std::optional<TMask> nameMask;
    if (!isEveryName(mask)) {
        try {
            nameMask.emplace(mask);
        } catch (const EMaskException &) {
            return EINVAL;
        }
    }
    const int fd = OpenDirectory(folder);
    if (fd < 0)
        return errno;
    DIR *directory = fdopendir(fd);
    if (!directory) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    const int32 excludedAttr = ~attr & (faHidden | faDirectory);
    rec.FindHandle = std::make_unique<TSearchState>(directory, std::move(nameMask), excludedAttr);
    const int32 result = FindNext(rec);
    if (result != 0)
        FindClose(rec);
    return result;
}

int32 FindNext(TSearchRec &rec)
{
    TSearchState *state = rec.FindHandle.get();
    if (!state)
        return EBADF;
    const int folder = dirfd(state->Directory);
    for (;;) {
        errno = 0;
        const dirent *entry = readdir(state->Directory);
        if (!entry)
            return errno ? errno : ENOENT;
        rec.Name = FileNameFromBytes(entry->d_name, std::strlen(entry->d_name));
        if (state->Mask && !state->Mask->Matches(rec.Name))
            continue;
        if (readEntry(folder, *entry, rec) && (rec.Attr & state->ExcludedAttr) == 0)
            return 0;
    }
}

void FindClose(TSearchRec &rec)
{
    rec.FindHandle.reset();
}
