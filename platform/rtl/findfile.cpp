#include "platform/rtl/findfile.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filename.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/masks.h"

struct TSearchState {
    // An open folder's entries, read straight into a buffer that the thread
    // keeps for its next folder: a walk opens thousands of folders, and a fresh
    // 32 KiB buffer for each one made the allocator sweep its free lists.
    class TListing {
    public:
        explicit TListing(int fd) : FFolder(std::make_shared<TOpenFolder>(fd)), FBuffer(TakeBuffer()) {}
        ~TListing()
        {
            if (SpareBuffers.size() < MaxSpareBuffers)
                SpareBuffers.push_back(std::move(FBuffer));
        }
        TListing(const TListing &) = delete;
        TListing &operator=(const TListing &) = delete;

        int Fd() const { return FFolder->Handle(); }
        const std::shared_ptr<const TOpenFolder> &Folder() const { return FFolder; }
        // The next entry, valid until the next call; null at the end (errno 0)
        // or on an error (errno set).
        const dirent64 *Next()
        {
            for (;;) {
                if (FPos >= FEnd) {
                    const ssize_t read = getdents64(Fd(), FBuffer.get(), BufferSize);
                    if (read <= 0) {
                        if (read == 0)
                            errno = 0;
                        return nullptr;
                    }
                    FPos = 0;
                    FEnd = std::size_t(read);
                }
                const auto *entry = reinterpret_cast<const dirent64 *>(FBuffer.get() + FPos);
                FPos += entry->d_reclen;
                if (entry->d_ino != 0) // a slot some file systems leave for a removed name
                    return entry;
            }
        }

    private:
        static constexpr std::size_t BufferSize = 32768;
        static constexpr std::size_t MaxSpareBuffers = 64;
        static thread_local std::vector<std::unique_ptr<char[]>> SpareBuffers;

        static std::unique_ptr<char[]> TakeBuffer()
        {
            if (SpareBuffers.empty())
                return std::make_unique_for_overwrite<char[]>(BufferSize);
            std::unique_ptr<char[]> buffer = std::move(SpareBuffers.back());
            SpareBuffers.pop_back();
            return buffer;
        }

        std::shared_ptr<const TOpenFolder> FFolder;
        std::unique_ptr<char[]> FBuffer;
        std::size_t FPos = 0;
        std::size_t FEnd = 0;
    };

    TListing Listing;
    std::optional<TMask> Mask; // empty: every name
    int32 ExcludedAttr;
    bool OnDemand;
    // The current entry's name while its details are still to be read; it
    // lives in the listing's buffer until the next entry is read.
    const char *PendingName = nullptr;

    TSearchState(int fd, std::optional<TMask> mask, int32 excludedAttr, bool onDemand)
        : Listing(fd), Mask(std::move(mask)), ExcludedAttr(excludedAttr), OnDemand(onDemand)
    {
    }
};

thread_local std::vector<std::unique_ptr<char[]>> TSearchState::TListing::SpareBuffers;

// Defaulted here rather than in the header because destroying the unique_ptr needs the complete
// TSearchState.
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
int examineEntry(int folder, const char *name, unsigned char type, struct statx &info, bool &isLink)
{
    isLink = type == DT_LNK;
    if (!isLink) {
        if (const int error = statEntry(folder, name, false, info))
            return error;
        isLink = S_ISLNK(info.stx_mode);
        if (!isLink)
            return 0;
    }
    struct statx target;
    if (statEntry(folder, name, true, target) == 0) {
        info = target;
        return 0;
    }
    // A broken link: what is known is the link itself.
    return type == DT_LNK ? statEntry(folder, name, false, info) : 0;
}

// For a link that resolves, info describes the target, so isLink is what keeps faDirectory off a
// link to a folder. A broken link has the mode of a link and gets neither kind bit.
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
    // stx_mask tells which fields were really filled in; without its birth-time bit stx_btime
    // holds no usable value.
    rec.CreationTime = localTime((info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_ctime);
}

constexpr int32 KindAttr = faArchive | faDirectory | faSymLink;

// Fills rec's kind, Size and times from a look-up of the entry. ENOENT when
// the entry went away meanwhile. An entry that cannot be examined (a folder
// readable but not searchable) is still shown, by name only; the error is
// returned then too.
int readEntry(int folder, const char *name, unsigned char type, TSearchRec &rec)
{
    rec.Attr &= ~KindAttr;
    struct statx info;
    bool isLink = false;
    const int error = examineEntry(folder, name, type, info, isLink);
    if (error == 0) {
        describe(info, isLink, rec);
    } else {
        rec.Attr |= isLink ? faSymLink : 0;
        rec.Size = 0;
        rec.CreationTime = rec.LastAccessTime = rec.TimeStamp = 0;
    }
    return error;
}

// The kind bits the listing's type tells without a look-up, or -1 for a
// link or an unknown type, which only a look-up tells.
int32 listedKind(unsigned char type)
{
    switch (type) {
    case DT_REG:
        return faArchive;
    case DT_DIR:
        return faDirectory;
    case DT_FIFO:
    case DT_SOCK:
    case DT_CHR:
    case DT_BLK:
        return 0;
    default:
        return -1;
    }
}

// Fills rec from the entry, leaving the details pending when the state asks
// for them on demand and the type tells the kind. False when the entry went
// away meanwhile.
bool readListedEntry(TSearchState &state, const dirent64 &entry, TSearchRec &rec)
{
    rec.Attr = entry.d_name[0] == '.' ? faHidden : 0;
    const int32 kind = state.OnDemand ? listedKind(entry.d_type) : -1;
    if (kind < 0)
        return readEntry(state.Listing.Fd(), entry.d_name, entry.d_type, rec) != ENOENT;
    rec.Attr |= kind;
    rec.Size = 0;
    rec.CreationTime = rec.LastAccessTime = rec.TimeStamp = 0;
    state.PendingName = entry.d_name;
    return true;
}

// Looked up afresh as an entry of unknown type, so a name that became a
// link meanwhile is followed like any link; ENOENT when it no longer stands
// for the kind rec.Attr holds.
int32 lookUpListed(int folder, const char *name, TSearchRec &rec)
{
    const int32 listed = rec.Attr & (faArchive | faDirectory);
    if (const int error = readEntry(folder, name, DT_UNKNOWN, rec))
        return error;
    return (rec.Attr & (faArchive | faDirectory)) == listed ? 0 : ENOENT;
}

bool isEveryName(const String &mask)
{
    return mask == u"*" || mask == u"*.*";
}

} // namespace

namespace {
// Lists the open folder fd (which rec then owns) from its first entry.
int32 startListing(int fd, std::optional<TMask> nameMask, int32 attr, TSearchRec &rec, TFindDetails details)
{
    const int32 excludedAttr = ~attr & (faHidden | faDirectory);
    // In a folder that cannot be searched no entry can be examined: each is
    // then listed as an eager listing shows it, by name only.
    const bool onDemand = details == TFindDetails::OnDemand && faccessat(fd, ".", X_OK, AT_EACCESS) == 0;
    rec.FindHandle = std::make_unique<TSearchState>(fd, std::move(nameMask), excludedAttr, onDemand);
    const int32 result = FindNext(rec);
    if (result != 0)
        FindClose(rec);
    return result;
}
} // namespace

int32 FindFirst(const String &path, int32 attr, TSearchRec &rec, TFindDetails details)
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
    return startListing(fd, std::move(nameMask), attr, rec, details);
}

int32 FindFirstIn(const TOpenFolder &parent, const String &name, TSearchRec &rec, TFindDetails details)
{
    FindClose(rec);
    int fd;
    do
        fd = ::openat(parent.Handle(), FileNameToBytes(name).constData(),
                      O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno;
    return startListing(fd, std::nullopt, faAnyFile, rec, details);
}

int32 FindNext(TSearchRec &rec)
{
    TSearchState *state = rec.FindHandle.get();
    if (!state)
        return EBADF;
    for (;;) {
        state->PendingName = nullptr;
        const dirent64 *entry = state->Listing.Next();
        if (!entry)
            return errno ? errno : ENOENT;
        rec.Name = FileNameFromBytes(entry->d_name, std::strlen(entry->d_name));
        if (state->Mask && !state->Mask->Matches(rec.Name))
            continue;
        if (readListedEntry(*state, *entry, rec) && (rec.Attr & state->ExcludedAttr) == 0)
            return 0;
    }
}

int32 FindEntryDetails(TSearchRec &rec)
{
    TSearchState *state = rec.FindHandle.get();
    if (!state)
        return EBADF;
    const char *name = std::exchange(state->PendingName, nullptr);
    if (!name)
        return 0;
    return lookUpListed(state->Listing.Fd(), name, rec);
}

TSearchRec ListedEntry(const TSearchRec &rec)
{
    TSearchRec entry;
    entry.Name = rec.Name;
    entry.Size = rec.Size;
    entry.Attr = rec.Attr;
    entry.CreationTime = rec.CreationTime;
    entry.LastAccessTime = rec.LastAccessTime;
    entry.TimeStamp = rec.TimeStamp;
    return entry;
}

bool FindDetailsPending(const TSearchRec &rec)
{
    return rec.FindHandle && rec.FindHandle->PendingName;
}

int32 FindListedEntryDetails(const TOpenFolder &folder, const String &name, TSearchRec &rec)
{
    return lookUpListed(folder.Handle(), FileNameToBytes(name).constData(), rec);
}

std::shared_ptr<const TOpenFolder> FindSharedFolder(const TSearchRec &rec)
{
    return rec.FindHandle ? rec.FindHandle->Listing.Folder() : nullptr;
}

int FindFolderHandle(const TSearchRec &rec)
{
    return rec.FindHandle ? rec.FindHandle->Listing.Fd() : -1;
}

void FindClose(TSearchRec &rec)
{
    rec.FindHandle.reset();
}
