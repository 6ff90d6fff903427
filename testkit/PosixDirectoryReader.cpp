/*
 * Lists a directory through opendir and readdir and examines each entry with fstatat relative to
 * the open directory. Classify turns the stat result into Windows-style attributes, size,
 * allocated bytes, a file id and a write time; List passes each one to the DirectoryListing and
 * checks the stop flag before every entry.
 */
#include "testkit/PosixDirectoryReader.h"

#include <dirent.h>
#include <fcntl.h>

#include <sys/stat.h>

#include "scan/model/Attributes.h"
#include "scan/model/Utf16.h"

namespace scan {
namespace {

struct Classified {
    bool exists;
    uint32_t attributes;
    uint64_t size;
    uint32_t tag;
    uint64_t onDisk;
    uint64_t fileId;  // only for a file with several names
    WriteTime lastWrite;
};

Classified Classify(int dir, const dirent& entry) {
    struct stat st {};
    // Links are not followed here, so a link is seen as itself; an entry that vanished since
    // readdir returned it is skipped.
    if (fstatat(dir, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {false, 0, 0, 0, 0, 0, kUnknownTime};
    const WriteTime lastWrite = WriteTimeFromUnix(st.st_mtime);
    // Folders report zero size and zero allocation.
    if (S_ISDIR(st.st_mode)) return {true, kAttributeDirectory, 0, 0, 0, 0, lastWrite};
    // st_blocks counts 512-byte units whatever the file system's block size.
    if (!S_ISLNK(st.st_mode))
        return {true,
                kAttributeArchive,
                static_cast<uint64_t>(st.st_size),
                0,
                static_cast<uint64_t>(st.st_blocks) * 512,
                st.st_nlink > 1 ? static_cast<uint64_t>(st.st_ino) : 0,
                lastWrite};
    struct stat target {};
    // Follows the link only to choose folder or file, so a dangling link counts as a file; links
    // report no size.
    const bool toFolder = fstatat(dir, entry.d_name, &target, 0) == 0 && S_ISDIR(target.st_mode);
    const uint32_t kind = toFolder ? kAttributeDirectory : kAttributeArchive;
    return {true, kind | kAttributeReparsePoint, 0, kReparseTagSymlink, 0, 0, lastWrite};
}

bool IsDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

ListStatus PosixDirectoryReader::List(std::u16string_view path, const std::atomic<bool>& stop,
                                      DirectoryListing& out) const {
    DIR* dir = opendir(ToUtf8(path).c_str());
    if (dir == nullptr) return ListStatus::Unreadable;
    ListStatus status = ListStatus::Complete;
    while (true) {
        // Checked before each entry; entries added before the stop stay in out.
        if (stop.load(std::memory_order_relaxed)) {
            status = ListStatus::Stopped;
            break;
        }
        const dirent* entry = readdir(dir);
        if (entry == nullptr) break;
        if (IsDotOrDotDot(entry->d_name)) continue;
        const Classified c = Classify(dirfd(dir), *entry);
        if (c.exists)
            out.Add(FromUtf8(entry->d_name), c.attributes, c.size, c.tag, c.onDisk, c.fileId,
                    c.lastWrite);
    }
    // Reached on every path once opendir has succeeded, so the handle is always closed.
    closedir(dir);
    return status;
}

WriteTime PosixDirectoryReader::FolderLastWrite(std::u16string_view path) const {
    struct stat st {};
    // stat follows links, unlike the listing's fstatat.
    if (stat(ToUtf8(path).c_str(), &st) != 0) return kUnknownTime;
    return WriteTimeFromUnix(st.st_mtime);
}

}  // namespace scan
