// Writes the saved-scan harness's seeds into the folder given: a lone root, and a tree with
// what the format carries (names beyond the BMP and an unpaired surrogate, every read state,
// a link not followed, hard-linked names, both methods), once without last-write times (as
// files were before they kept them) and once with.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/UnitCodePage.h"
#include "scan/keep/ScanFile.h"

namespace {

class FileSink final : public scan::ByteSink {
  public:
    explicit FileSink(const std::string& path) : out_(path, std::ios::binary) {}
    bool Write(std::string_view bytes) override {
        out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return out_.good();
    }

  private:
    std::ofstream out_;
};

bool Save(const scan::TreeModel& model, const scan::ScanInfo& info, const std::string& path) {
    FileSink sink(path);
    if (scan::SaveScan(model, info, sink) == scan::ScanFileError::None) return true;
    std::fprintf(stderr, "could not write %s\n", path.c_str());
    return false;
}

// Every file's size is added through AddSize so the folders' totals are the sums.
void FillTree(scan::TreeModel& model) {
    using scan::kAttributeDirectory;
    const scan::NodeIndex root = model.AddRoot(u"D:\\工作", kAttributeDirectory);
    const std::vector<scan::NewNode> top{
        {u"中文目录", kAttributeDirectory},
        {u"emoji 😀", kAttributeDirectory},
        {u"链接", kAttributeDirectory, 0, scan::kNodeLinkNotFollowed},
        {u"a.bin", scan::kAttributeNormal},
        {std::u16string_view(u"\xD800half", 5), scan::kAttributeNormal},
    };
    const scan::NodeIndex first = model.AppendChildren(root, top);
    model.AddSize(first + 3, 5000, 8192);
    model.AddSize(first + 4, 7, 4096);
    const std::vector<scan::NewNode> inside{
        {u"文件名.txt", scan::kAttributeNormal}, {u"same.txt", scan::kAttributeNormal},
        {u"锁住", kAttributeDirectory},          {u"太深", kAttributeDirectory},
        {u"取消", kAttributeDirectory},
    };
    const scan::NodeIndex second = model.AppendChildren(first, inside);
    model.AddSize(second, 1234, 4096);
    model.SetReadState(second + 2, scan::ReadState::Unreadable);
    model.SetReadState(second + 3, scan::ReadState::TooDeep);
    model.SetReadState(second + 4, scan::ReadState::Cancelled);
    const std::vector<scan::NewNode> party{{u"🎉 party.bin", scan::kAttributeNormal}};
    const scan::NodeIndex third = model.AppendChildren(first + 1, party);
    model.AddSize(third, 1234, 4096);
    // One file under two names: 文件名.txt and 🎉 party.bin, counted by the first.
    model.SetLinkedNames({{second, 2, second}, {third, 2, second}});
}

// Known and unknown times, the encoding's first and last seconds among them.
void SetTimes(scan::TreeModel& model) {
    const scan::WriteTime times[] = {scan::WriteTimeFromUnix(1700000000), 1, scan::kUnknownTime,
                                     UINT32_MAX, scan::WriteTimeFromUnix(315532800)};
    for (scan::NodeIndex n = 0; n < model.Count(); ++n)
        model.SetOwnLastWrite(n, times[n % std::size(times)]);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const fuzz::UnitCodePage codePage;
    scan::TreeModel lone(codePage);
    lone.AddRoot(u"C:", scan::kAttributeDirectory);
    scan::TreeModel tree(codePage);
    FillTree(tree);
    scan::TreeModel timed(codePage);
    FillTree(timed);
    SetTimes(timed);
    const scan::ScanInfo treeInfo{u"D:\\工作", 133500000000000000, scan::ScanMethod::Mft};
    const bool saved =
        Save(lone, {u"C:", 133000000000000000, scan::ScanMethod::Walk}, folder + "/root-only") &&
        Save(tree, treeInfo, folder + "/tree") && Save(timed, treeInfo, folder + "/tree-times");
    return saved ? 0 : 1;
}
