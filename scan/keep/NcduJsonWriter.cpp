// Writes ncdu's export depth first in the folders' enumeration order, with a stack of our own
// (a tree may be thousands of folders deep), passing the text on every 256 KiB.
#include <string>
#include <vector>

#include "scan/keep/NcduJson.h"
#include "scan/model/Utf16.h"

namespace scan {
namespace {

constexpr size_t kPassOnBytes = 256 * 1024;
constexpr uint64_t kFileTimeOf1970 = 116444736000000000;  // in 100 ns since 1601

// A JSON string: quotes, backslashes and control characters escaped, the rest UTF-8.
void AppendString(std::u16string_view text, std::string& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    const size_t from = out.size();
    AppendUtf8(text, out);
    for (size_t i = from; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c == '"' || c == '\\') {
            out.insert(i++, 1, '\\');
        } else if (c < 0x20) {
            const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
            out.replace(i, 1, escaped, sizeof escaped);
            i += sizeof escaped - 1;
        }
    }
    out.push_back('"');
}

void AppendNumber(const char* key, uint64_t value, std::string& out) {
    out += ",\"";
    out += key;
    out += "\":";
    out += std::to_string(value);
}

class Writer {
  public:
    Writer(const TreeModel& model, ByteSink& sink) : model_(model), sink_(sink) {}

    bool Tree() {
        Folder(model_.Root());
        std::vector<std::pair<NodeIndex, uint32_t>> open{{model_.Root(), 0}};
        while (!open.empty() && !failed_) {
            auto& [folder, next] = open.back();
            if (next == model_.ChildCount(folder)) {
                out_ += ']';
                open.pop_back();
                continue;
            }
            const NodeIndex child = model_.Child(folder, next++);
            out_ += ",\n";
            const bool entered = !model_.HasFlag(child, kNodeLinkNotFollowed) &&
                                 !model_.HasFlag(child, kNodeExcluded);
            if (model_.IsFolder(child) && entered) {
                Folder(child);
                open.push_back({child, 0});
            } else {
                Entry(child);
            }
            if (out_.size() >= kPassOnBytes) PassOn();
        }
        return !failed_;
    }

    // Writes what is left; false when any write failed.
    bool Finish() {
        PassOn();
        return !failed_;
    }

    std::string& Out() { return out_; }

  private:
    void PassOn() {
        if (!failed_ && !sink_.Write(out_)) failed_ = true;
        out_.clear();
    }

    void Folder(NodeIndex folder) {
        out_ += "[{\"name\":";
        AppendString(model_.Name(folder), out_);
        if (model_.ReadStateOf(folder) != ReadState::Complete) out_ += ",\"read_error\":true";
        AppendTime(folder);
        out_ += '}';
    }

    // As ncdu -e writes it: the entry's own last-write time, in seconds since 1970.
    void AppendTime(NodeIndex node) {
        const WriteTime time = model_.OwnLastWrite(node);
        if (time != kUnknownTime)
            AppendNumber("mtime", static_cast<uint64_t>(UnixSeconds(time)), out_);
    }

    void Entry(NodeIndex node) {
        out_ += "{\"name\":";
        AppendString(model_.Name(node), out_);
        AppendTime(node);
        // A folder listed, not entered: left out by the exclusions, or a link not followed.
        if (model_.IsFolder(node)) {
            out_ += model_.HasFlag(node, kNodeExcluded) ? ",\"excluded\":\"pattern\"}"
                                                        : ",\"excluded\":\"otherfs\"}";
            return;
        }
        AppendNumber("asize", static_cast<uint64_t>(model_.SizeOf(node)), out_);
        AppendNumber("dsize", static_cast<uint64_t>(model_.SizeOnDisk(node)), out_);
        if (const uint32_t names = model_.NameCount(node); names > 1) {
            // The counted name stands for the file: the same number for all its names.
            AppendNumber("ino", uint64_t{model_.CountedName(node)} + 1, out_);
            out_ += ",\"hlnkc\":true";
            AppendNumber("nlink", names, out_);
        }
        out_ += '}';
    }

    const TreeModel& model_;
    ByteSink& sink_;
    std::string out_;
    bool failed_ = false;
};

}  // namespace

bool SaveNcduJson(const TreeModel& model, const ScanInfo& info, std::u16string_view program,
                  std::u16string_view version, ByteSink& sink) {
    Writer writer(model, sink);
    std::string& out = writer.Out();
    out += "[1,2,{\"progname\":";
    AppendString(program, out);
    out += ",\"progver\":";
    AppendString(version, out);
    if (info.time >= kFileTimeOf1970)
        AppendNumber("timestamp", (info.time - kFileTimeOf1970) / 10000000, out);
    out += "},\n";
    if (!writer.Tree()) return false;
    out += "]\n";
    return writer.Finish();
}

}  // namespace scan
