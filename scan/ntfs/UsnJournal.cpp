#include "scan/ntfs/UsnJournal.h"

#include <algorithm>
#include <map>
#include <utility>

#include "scan/model/CaseFold.h"

namespace scan {
namespace {

enum class Catch { Read, Unreadable, TooMany };

// The records from start to the journal's present position: unreadable when any of them cannot
// be had (the journal replaced or overrun since start, a read refused, a page not as written).
Catch ReadRecordsSince(UsnJournal& journal, const UsnPosition& start,
                       std::vector<UsnRecord>& records) {
    const std::optional<UsnPosition> now = journal.Query();
    if (!now || now->journalId != start.journalId || now->lowestValidUsn > start.nextUsn)
        return Catch::Unreadable;
    int64_t at = start.nextUsn;
    for (size_t pages = 0; at < now->nextUsn; ++pages) {
        if (pages == kMaxJournalPages) return Catch::TooMany;
        const std::optional<std::vector<uint8_t>> bytes = journal.ReadPage(start.journalId, at);
        if (!bytes) return Catch::Unreadable;
        UsnPage page = ParseUsnPage(*bytes);
        if (page.broken) return Catch::Unreadable;
        for (UsnRecord& record : page.records) records.push_back(std::move(record));
        if (page.nextUsn <= at) break;  // nothing further was written
        at = page.nextUsn;
    }
    return Catch::Read;
}

bool IdBefore(const UsnFileId& a, const UsnFileId& b) {
    return a.high != b.high ? a.high < b.high : a.low < b.low;
}

}  // namespace

// Each folder a record names is looked up once: one that is gone or lies outside the analysed
// folder drops its records (a folder deleted is recorded in its own parent, which is read again).
JournalChanges ReadJournalChanges(UsnJournal& journal, const UsnPosition& start,
                                  std::u16string_view folder) {
    JournalChanges result;
    std::vector<UsnRecord> records;
    const Catch caught = ReadRecordsSince(journal, start, records);
    result.readable = caught != Catch::Unreadable;
    if (caught != Catch::Read) {
        result.tooMany = result.readable;
        return result;
    }
    const std::vector<UsnFileId> parents = ChangedParents(records);
    if (parents.size() > kMaxJournalFolders) {
        result.tooMany = true;
        return result;
    }
    std::map<UsnFileId, std::optional<std::u16string>, decltype(&IdBefore)> below(&IdBefore);
    for (const UsnFileId& parent : parents) {
        const std::optional<std::u16string> path = journal.FolderPath(parent);
        below.emplace(parent, path ? PathBelowFolder(folder, *path) : std::nullopt);
    }
    for (const UsnRecord& record : records) {
        const std::optional<std::u16string>& parent = below.at(record.parent);
        if (!parent) continue;
        std::u16string path = parent->empty() ? record.name : *parent + u'\\' + record.name;
        result.changes.push_back({record.reason, std::move(path)});
    }
    return result;
}

}  // namespace scan
