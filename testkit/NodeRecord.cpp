/*
 * Turns a tree node into an EntryRecord and back, converting the name through the given CodePage
 * and splitting or joining the size words.
 */
#include "testkit/NodeRecord.h"

#include <algorithm>
#include <cstring>

#include "scan/model/CodePage.h"

namespace scan {
namespace {

// 259 bytes, so the zero-filled record always keeps a terminating zero in cFileName.
constexpr size_t kMaxNameBytes = sizeof(EntryRecord::cFileName) - 1;

// Character by character, so a double-byte character is never cut in half.
std::string EncodeName(std::u16string_view name, const CodePage& codePage) {
    std::string out;
    codePage.Encode(name, out);
    if (out.size() <= kMaxNameBytes) return out;
    out.clear();
    std::string one;
    for (size_t i = 0; i < name.size();) {
        // A high surrogate (0xD800 to 0xDBFF) is encoded together with its following unit, so a
        // pair is never split.
        const bool pair = i + 1 < name.size() && name[i] >= 0xD800 && name[i] < 0xDC00;
        const size_t units = pair ? 2 : 1;
        one.clear();
        codePage.Encode(name.substr(i, units), one);
        if (out.size() + one.size() > kMaxNameBytes) break;
        out += one;
        i += units;
    }
    return out;
}

}  // namespace

EntryRecord MakeEntryRecord(const TreeModel& model, NodeIndex node, const CodePage& codePage) {
    EntryRecord record{};
    record.dwFileAttributes = model.Attributes(node);
    StoreRecordSize(record, model.SizeOf(node));
    const std::string name = EncodeName(model.Name(node), codePage);
    std::memcpy(record.cFileName, name.data(), name.size());
    return record;
}

RecordNode ReadEntryRecord(const EntryRecord& record, const CodePage& codePage) {
    RecordNode node;
    const char* name = record.cFileName;
    // A name with no zero byte is read as all 260 bytes.
    const char* end = std::find(name, name + sizeof record.cFileName, '\0');
    codePage.Decode({name, static_cast<size_t>(end - name)}, node.name);
    node.attributes = record.dwFileAttributes;
    // Joins the size words in the same way StoreRecordSize split them.
    node.size = (uint64_t{record.nFileSizeHigh} << 32) | record.nFileSizeLow;
    return node;
}

}  // namespace scan
