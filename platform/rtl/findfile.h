#pragma once
// Directory enumeration: FindFirst / FindNext / FindClose over one folder.
//
// Every entry comes back, "." and ".." and dot names included, in the order
// the file system gives. The kind bits of Attr:
//   regular file                  faArchive
//   link to a regular file        faArchive | faSymLink; Size and times are
//                                 those of the file it points to
//   real folder                   faDirectory
//   link to a folder              faSymLink only: never faDirectory, so a walk
//                                 that enters what carries faDirectory never
//                                 follows a link and cannot loop
//   broken link                   faSymLink only
//   FIFO, socket, device          no kind bit
// A name that starts with a dot also carries faHidden. Only faArchive
// entries are files that can be opened for reading.
//
// Times are local, with milliseconds. CreationTime is the birth time where
// the file system keeps one, else the last status change.
//
// Looking up Size and times costs a call to the file system per entry. A
// walk that needs them only for some entries asks for them on demand: the
// kind then comes from the folder listing where it tells one, and Size and
// times stay 0 until FindEntryDetails fills them.
#include <memory>

#include "platform/rtl/fileutils.h"
#include "platform/rtl/types.h"

constexpr int32 faHidden = 0x00000002;
constexpr int32 faDirectory = 0x00000010;
constexpr int32 faArchive = 0x00000020;
constexpr int32 faSymLink = 0x00000400;
constexpr int32 faAnyFile = 0x000001FF;

struct TSearchState;

// An enumeration's open folder. Whoever holds it keeps it open, after
// FindClose too, so that its entries can still be examined and opened by name.
using TOpenFolder = TOwnedHandle;

enum class TFindDetails {
    Eager,   // every entry comes with its Size and times
    OnDemand // FindEntryDetails gives them for the current entry
};

struct TSearchRec {
    String Name;
    int64 Size = 0;
    int32 Attr = 0;
    TDateTime CreationTime = 0;
    TDateTime LastAccessTime = 0;
    TDateTime TimeStamp = 0; // last modification

    // The open enumeration; FindClose (or the record's end) releases it.
    std::unique_ptr<TSearchState> FindHandle;

    TSearchRec();
    TSearchRec(TSearchRec &&) noexcept;
    TSearchRec &operator=(TSearchRec &&) noexcept;
    ~TSearchRec();
};

// Starts an enumeration of path = folder + "/" + mask ("*" or "*.*" for
// every entry, else a mask as in masks.h, without regard to case; a path
// without '/' names entries of the current folder). attr lists the optional
// kinds wanted: entries with faHidden or faDirectory are left out unless
// attr holds that bit (faAnyFile lists everything). Returns 0 with the first
// entry in rec; otherwise an errno value (ENOENT when nothing matches) and
// rec holds no enumeration. A folder path longer than the system's limit is
// opened a few components at a time, so deep trees are listed whole.
int32 FindFirst(const String &path, int32 attr, TSearchRec &rec, TFindDetails details = TFindDetails::Eager);
// Starts an enumeration of every entry of the sub-folder name of an
// enumeration's open folder, as FindFirst (folder + "/*.*", faAnyFile) does.
// The folder is opened by name, never through a link, in one step however
// deep it lies.
int32 FindFirstIn(const TOpenFolder &parent, const String &name, TSearchRec &rec, TFindDetails details);
// The next entry: 0 with it in rec, ENOENT when none is left.
int32 FindNext(TSearchRec &rec);
// Fills Size and times of the current entry, as an eager enumeration gives
// them, while the enumeration is open and before the next FindNext. Returns 0, or an errno value when the
// entry cannot be examined now; ENOENT when its name is gone or no longer
// stands for the kind that was listed. Returns 0 at once when they are known.
int32 FindEntryDetails(TSearchRec &rec);
// The entry's name, kind, Size and times, without the enumeration.
TSearchRec ListedEntry(const TSearchRec &rec);
// True while the current entry's Size and times wait for FindEntryDetails.
bool FindDetailsPending(const TSearchRec &rec);
// Fills Size and times of the entry name of the open folder, as
// FindEntryDetails does for a listed entry whose kind rec.Attr holds, at any
// time after the listing (the name is looked up afresh).
int32 FindListedEntryDetails(const TOpenFolder &folder, const String &name, TSearchRec &rec);
// The open folder of the enumeration, shared; null when rec holds none.
std::shared_ptr<const TOpenFolder> FindSharedFolder(const TSearchRec &rec);
// The open folder of the enumeration, for opening its entries by name
// (OpenListedFile); -1 when rec holds no enumeration.
int FindFolderHandle(const TSearchRec &rec);
void FindClose(TSearchRec &rec);
