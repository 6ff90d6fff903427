// Reads ncdu's export in two steps: the document into a flat list of entries (each knowing
// its parent), then the list into the model a folder's block at a time, breadth first, as a
// scan gives them. The nesting is followed with a stack of our own, never by recursion, and
// bounded (kNcduMaxDepth), so no input can exhaust the program's stack.
#include <algorithm>
#include <map>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "scan/keep/JsonLexer.h"
#include "scan/keep/NcduJson.h"
#include "scan/model/Attributes.h"
#include "scan/model/HardLinks.h"
#include "scan/model/Utf16.h"

namespace scan {
namespace {

[[noreturn]] void Fail(ScanFileError error) {
    throw KeepFailure{error};
}

constexpr uint64_t kMaxSize = INT64_MAX;                  // what a model's size holds
constexpr size_t kMaxNameBytes = 65536;                   // longer than any path a system takes
constexpr size_t kMaxKeyBytes = 256;                      // of a field's name
constexpr uint64_t kLastTimestamp = 253402300799;         // 9999-12-31, in seconds since 1970
constexpr uint64_t kFileTimeOf1970 = 116444736000000000;  // in 100 ns since 1601

// Excluded: left out by a pattern, unlooked-at (no size): as our own exclusions leave a folder.
enum class Kind : uint8_t { File, Folder, NotEntered, Excluded };

struct Entry {
    uint64_t size = 0, onDisk = 0, dev = 0, ino = 0;
    uint32_t parent = kNoNode;
    uint32_t nameAt = 0, nameLength = 0;
    WriteTime lastWrite = kUnknownTime;
    Kind kind = Kind::File;
    bool readError = false, hardLink = false, named = false;
    bool sized = false, byPattern = false;
};

class NcduParser {
  public:
    explicit NcduParser(ByteSource& source) : lexer_(source) {}

    void Document(ScanInfo& info) {
        if (lexer_.AtEnd()) Fail(ScanFileError::Empty);
        if (!lexer_.TakeIf('[')) Fail(ScanFileError::NotNcduJson);
        const char first = lexer_.Peek();
        if (first < '0' || first > '9') Fail(ScanFileError::NotNcduJson);
        const uint64_t major = lexer_.Unsigned(UINT32_MAX);
        if (major == 0) Fail(ScanFileError::NotNcduJson);
        if (major > 1) Fail(ScanFileError::NewerVersion);
        lexer_.Take(',');
        lexer_.Unsigned(UINT32_MAX);  // minor versions only add fields
        lexer_.Take(',');
        Metadata(info);
        lexer_.Take(',');
        Tree();
        lexer_.Take(']');
        if (!lexer_.AtEnd()) Fail(ScanFileError::Damaged);
    }

    std::vector<Entry>& Entries() { return entries_; }
    std::u16string_view NameOf(const Entry& e) const {
        return std::u16string_view(names_).substr(e.nameAt, e.nameLength);
    }

  private:
    void Metadata(ScanInfo& info) {
        info.time = 0;  // unknown unless told
        lexer_.Take('{');
        if (lexer_.TakeIf('}')) return;
        do {
            lexer_.String(key_, kMaxKeyBytes);
            lexer_.Take(':');
            if (key_ != "timestamp") {
                lexer_.SkipValue();
                continue;
            }
            const uint64_t seconds = lexer_.Unsigned(UINT64_MAX);
            if (seconds <= kLastTimestamp) info.time = kFileTimeOf1970 + seconds * 10000000;
        } while (lexer_.TakeIf(','));
        lexer_.Take('}');
    }

    void Tree() {
        if (lexer_.Peek() != '[') Fail(ScanFileError::Damaged);
        OpenFolder();
        while (!open_.empty()) {
            if (lexer_.TakeIf(']')) {
                open_.pop_back();
                continue;
            }
            lexer_.Take(',');
            if (lexer_.Peek() == '[')
                OpenFolder();
            else
                Add(ReadEntry());
        }
    }

    void OpenFolder() {
        if (open_.size() > kNcduMaxDepth) Fail(ScanFileError::TooDeep);
        lexer_.Take('[');
        Entry folder = ReadEntry();
        folder.kind = Kind::Folder;
        folder.size = folder.onDisk = 0;  // the directory entry's own bytes are not counted
        open_.push_back({static_cast<uint32_t>(entries_.size()), folder.dev});
        Add(folder);
    }

    void Add(const Entry& e) {
        if (entries_.size() >= kNoNode - 1) Fail(ScanFileError::TooLarge);
        if (e.kind == Kind::File) {
            filesSize_ += e.size;
            filesOnDisk_ += e.onDisk;
            if (filesSize_ > kMaxSize || filesOnDisk_ > kMaxSize)
                Fail(ScanFileError::NumberTooLarge);
        }
        entries_.push_back(e);
    }

    Entry ReadEntry() {
        Entry e;
        const bool isRoot = entries_.empty();
        if (!isRoot) e.parent = open_.back().entry;
        e.dev = isRoot ? 0 : open_.back().dev;  // a device is its folder's unless told
        lexer_.Take('{');
        if (!lexer_.TakeIf('}')) {
            do {
                lexer_.String(key_, kMaxKeyBytes);
                lexer_.Take(':');
                Field(e, isRoot);
            } while (lexer_.TakeIf(','));
            lexer_.Take('}');
        }
        if (!e.named) Fail(ScanFileError::Damaged);
        // ncdu leaves what its patterns name without a look, so without a size: such an entry
        // is an excluded folder, as this program writes its own. One with a size stays a file.
        if (e.byPattern && !e.sized && e.kind == Kind::File) e.kind = Kind::Excluded;
        return e;
    }

    void Field(Entry& e, bool isRoot) {
        if (key_ == "name") {
            lexer_.String(text_, kMaxNameBytes);
            Name(e, isRoot);
        } else if (key_ == "asize") {
            e.size = lexer_.Unsigned(kMaxSize);
            e.sized = true;
        } else if (key_ == "dsize") {
            e.onDisk = lexer_.Unsigned(kMaxSize);
            e.sized = true;
        } else if (key_ == "dev") {
            e.dev = lexer_.Unsigned(UINT64_MAX);
        } else if (key_ == "ino") {
            e.ino = lexer_.Unsigned(UINT64_MAX);
        } else if (key_ == "mtime") {  // ncdu -e: seconds since 1970
            e.lastWrite = WriteTimeFromUnix(static_cast<int64_t>(lexer_.Unsigned(INT64_MAX)));
        } else if (key_ == "hlnkc") {
            e.hardLink = lexer_.Boolean();
        } else if (key_ == "read_error") {
            e.readError = lexer_.Boolean();
        } else if (key_ == "excluded") {
            lexer_.String(text_, kMaxKeyBytes);
            // Another volume or a kernel file system: a folder listed and not entered (ncdu 1.x
            // reads "otherfs" but writes "othfs").
            if (text_ == "otherfs" || text_ == "othfs" || text_ == "kernfs" || text_ == "frmlnk")
                e.kind = Kind::NotEntered;
            e.byPattern = text_ == "pattern";
        } else {
            lexer_.SkipValue();  // nlink, notreg, uid, mode and whatever later versions add
        }
    }

    // The root's name is the scanned path; any other is one name in a folder, never a path. A
    // Linux name may hold a backslash, which here would step into another folder: it becomes
    // the full-width one, which reads the same.
    void Name(Entry& e, bool isRoot) {
        std::u16string name = FromUtf8(text_);
        const bool bad =
            name.empty() || name.find(u'\0') != std::u16string::npos ||
            (!isRoot && (name == u"." || name == u".." || name.find(u'/') != std::u16string::npos));
        if (bad) Fail(ScanFileError::BadName);
        if (!isRoot) std::replace(name.begin(), name.end(), u'\\', u'\uFF3C');
        if (names_.size() + name.size() > UINT32_MAX) Fail(ScanFileError::TooLarge);
        e.nameAt = static_cast<uint32_t>(names_.size());
        e.nameLength = static_cast<uint32_t>(name.size());
        e.named = true;
        names_ += name;
    }

    struct Open {
        uint32_t entry;
        uint64_t dev;
    };
    JsonLexer lexer_;
    std::vector<Entry> entries_;
    std::vector<Open> open_;
    std::u16string names_;
    std::string key_, text_;
    uint64_t filesSize_ = 0, filesOnDisk_ = 0;
};

// Puts the entries in the model: folder totals added up from the end (a child always follows
// its folder), each folder's children as one block, hard links counted once per folder.
class TreeBuilder {
  public:
    TreeBuilder(NcduParser& parser, TreeModel& model)
        : parser_(parser), entries_(parser.Entries()), model_(model) {}

    void Build() {
        for (size_t i = entries_.size(); i-- > 1;) {
            entries_[entries_[i].parent].size += entries_[i].size;
            entries_[entries_[i].parent].onDisk += entries_[i].onDisk;
        }
        GroupByFolder();
        const Entry& root = entries_[0];
        const NodeIndex rootNode =
            model_.AddRoot(parser_.NameOf(root), kAttributeDirectory, root.lastWrite);
        model_.AddSize(rootNode, root.size, root.onDisk);
        if (root.readError) model_.SetReadState(rootNode, ReadState::Unreadable);
        std::vector<std::pair<uint32_t, NodeIndex>> folders{{0, rootNode}};
        for (size_t next = 0; next < folders.size(); ++next)
            AppendChildrenOf(folders[next].first, folders[next].second, folders);
        CountLinkedFilesOnce(model_, log_);
    }

  private:
    // byFolder_ lists every entry's index but the root's, grouped by folder in document order;
    // a folder's group starts at start_[folder].
    void GroupByFolder() {
        start_.assign(entries_.size() + 1, 0);
        for (size_t i = 1; i < entries_.size(); ++i) ++start_[entries_[i].parent + 1];
        for (size_t i = 1; i < start_.size(); ++i) start_[i] += start_[i - 1];
        byFolder_.resize(entries_.size() - 1);
        std::vector<uint32_t> filled(start_.begin(), start_.end() - 1);
        for (size_t i = 1; i < entries_.size(); ++i)
            byFolder_[filled[entries_[i].parent]++] = static_cast<uint32_t>(i);
    }

    void AppendChildrenOf(uint32_t folder, NodeIndex node,
                          std::vector<std::pair<uint32_t, NodeIndex>>& folders) {
        const uint32_t begin = start_[folder], end = start_[folder + 1];
        if (begin == end) return;
        nodes_.clear();
        for (uint32_t i = begin; i < end; ++i) {
            const Entry& e = entries_[byFolder_[i]];
            const bool isFolder = e.kind != Kind::File;
            const uint32_t flags = e.kind == Kind::NotEntered ? kNodeLinkNotFollowed
                                   : e.kind == Kind::Excluded ? kNodeExcluded
                                                              : 0;
            nodes_.push_back({parser_.NameOf(e), isFolder ? kAttributeDirectory : kAttributeArchive,
                              e.size, flags, e.onDisk, e.lastWrite});
        }
        const NodeIndex first = model_.AppendChildren(node, nodes_);
        for (uint32_t i = begin; i < end; ++i) {
            const uint32_t index = byFolder_[i];
            const Entry& e = entries_[index];
            const NodeIndex child = first + (i - begin);
            if (e.kind == Kind::Folder) {
                if (e.readError) model_.SetReadState(child, ReadState::Unreadable);
                folders.push_back({index, child});
            } else if (e.kind == Kind::File && e.hardLink && e.ino != 0) {
                log_.Add(child, FileId(e));
            }
        }
    }

    // One ID per file: the pair of device and inode, numbered as first met.
    uint64_t FileId(const Entry& e) {
        return ids_.try_emplace({e.dev, e.ino}, ids_.size() + 1).first->second;
    }

    NcduParser& parser_;
    std::vector<Entry>& entries_;
    TreeModel& model_;
    std::vector<uint32_t> start_, byFolder_;
    std::vector<NewNode> nodes_;
    std::map<std::pair<uint64_t, uint64_t>, uint64_t> ids_;
    FileIdLog log_;
};

}  // namespace

ScanFileError LoadNcduJson(ByteSource& source, TreeModel& model, ScanInfo& info) {
    if (model.Count() != 0) throw std::logic_error("a scan loads into an empty model");
    try {
        NcduParser parser(source);
        parser.Document(info);
        TreeBuilder(parser, model).Build();
        info.folder = std::u16string(model.Name(model.Root()));
        info.method = ScanMethod::Walk;
    } catch (const KeepFailure& failure) {
        return failure.error;
    } catch (const std::length_error&) {
        return ScanFileError::TooLarge;
    } catch (const std::bad_alloc&) {
        return ScanFileError::TooLarge;
    }
    return ScanFileError::None;
}

}  // namespace scan
