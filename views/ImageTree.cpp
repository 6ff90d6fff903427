/*
 * Turns an opened disk image into the tree model. OpenDiskImage tells whether the image is a bare
 * volume or a partitioned disk. A bare volume's MFT is read straight into the model. A partitioned
 * disk gets a root with one row per partition, and each NTFS partition is read through an
 * ImageWindow into a model of its own and grafted under its row. An ImageFault thrown while
 * opening or reading becomes a sentence from ImageErrorText plus its detail, and the model is
 * cleared.
 */
#include "views/ImageTree.h"

#include "scan/image/DiskImage.h"
#include "scan/image/ImageWindow.h"
#include "scan/model/Attributes.h"
#include "scan/model/Utf16.h"
#include "scan/ntfs/MftReader.h"
#include "scan/ntfs/MftTree.h"

namespace views {
namespace {

using scan::MftError;

// One sentence serves both MFT failures, the record read and the tree build; ReadPartitions
// replaces it with one that names the partition.
constexpr wchar_t kNtfsUnreadable[] = L"无法读取映像中 NTFS 的主文件表";

// One NTFS volume's tree into model, its root named rootName; an error when it cannot be.
ImageRead ReadVolume(scan::MftByteSource& volume, std::u16string_view rootName,
                     scan::TreeModel& model, const ImageReadOptions& options,
                     const std::atomic<bool>& stop) {
    // ReadMft reports progress through recordsInUse when given. A stop is returned as stopped with
    // no error text, so a caller can tell a stop from a failure.
    scan::MftReadResult read = scan::ReadMft(volume, rootName, model, stop, options.recordsInUse);
    if (read.error == MftError::Stopped) return {{}, {}, true};
    if (read.error != MftError::None) return {kNtfsUnreadable, read.detail};
    // The tree is built from the volume that ReadMft returned, leaving out names that match the
    // exclusions.
    const scan::MftTreeResult tree =
        scan::BuildMftTree(read.volume, u"", model, options.exclusions);
    if (tree.error != MftError::None) return {kNtfsUnreadable, tree.detail};
    return {};
}

ImageRead ReadPartitions(const scan::DiskImage& image, std::u16string_view rootName,
                         scan::TreeModel& model, const ImageReadOptions& options,
                         const std::atomic<bool>& stop) {
    // Clearing first makes the root added next the only root. The captions are kept so that each
    // partition's fresh tree is rooted under the same name as its row.
    model.Clear();
    const scan::NodeIndex root = model.AddRoot(rootName, scan::kAttributeDirectory);
    std::vector<std::u16string> captions;
    for (const scan::ImagePartition& p : image.partitions)
        captions.push_back(PartitionCaption(p.place, p.ntfs, options.separators));
    std::vector<scan::NewNode> rows;
    for (const std::u16string& caption : captions)
        rows.push_back({caption, scan::kAttributeDirectory});
    // Rows appended in one call are taken to have consecutive indices from first, so partition i's
    // row is first + i. With no partitions nothing is appended and the loop below does not run.
    const scan::NodeIndex first = rows.empty() ? scan::kNoNode : model.AppendChildren(root, rows);
    for (size_t i = 0; i < image.partitions.size(); ++i) {
        const scan::ImagePartition& partition = image.partitions[i];
        // A partition that is not NTFS keeps its empty row.
        if (!partition.ntfs) continue;
        // The window confines reads to the partition's offset and length within the disk.
        scan::ImageWindow volume(*image.disk, partition.place.offset, partition.place.length);
        // The fresh model uses the same name code page as the model it is grafted into.
        scan::TreeModel fresh(model.NameCodePage());
        ImageRead read = ReadVolume(volume, captions[i], fresh, options, stop);
        // The generic sentence is replaced by one that names the partition's number, while the
        // detail for the log is kept.
        if (!read.error.empty()) {
            read.error = L"无法读取映像中分区 " + std::to_wstring(partition.place.number) +
                         L" 的 NTFS 主文件表";
        }
        // One failed or stopped partition empties the whole model, so no partly read disk is left
        // behind.
        if (!read.error.empty() || read.stopped) {
            model.Clear();
            return read;
        }
        model.Graft(first + static_cast<scan::NodeIndex>(i), fresh);
    }
    return {};
}

}  // namespace

ImageRead ReadImageTree(scan::MftByteSource& file, std::u16string_view rootName,
                        scan::TreeModel& model, const ImageReadOptions& options,
                        const std::atomic<bool>& stop) {
    try {
        const scan::DiskImage image = scan::OpenDiskImage(file);
        if (image.bareVolume) return ReadVolume(*image.disk, rootName, model, options, stop);
        return ReadPartitions(image, rootName, model, options, stop);
    } catch (const scan::ImageFault& fault) {
        model.Clear();
        return {ImageErrorText(fault.Error()), fault.what()};
    }
}

std::u16string PartitionCaption(const scan::Partition& partition, bool ntfs,
                                const scan::NumberSeparators& separators) {
    // The partition's byte length is formatted with the caller's separators.
    const std::wstring size =
        scan::FormatSize(static_cast<scan::Size>(partition.length), separators);
    return scan::ToUtf16(L"分区 " + std::to_wstring(partition.number) + L" (" +
                         (ntfs ? L"NTFS" : L"不支持的文件系统") + L", " + size + L")");
}

std::wstring ImageErrorText(scan::ImageError error) {
    using scan::ImageError;
    switch (error) {
        case ImageError::None:
            return {};
        case ImageError::Unreadable:
            return L"读取映像文件时出错";
        case ImageError::NotRecognised:
            return L"无法识别的映像：既不是 NTFS 卷，也没有 MBR 或 GPT 分区表";
        case ImageError::BadVhd:
            return L"VHD 映像已损坏（文件尾或动态磁盘头的校验和不符）";
        case ImageError::VhdBlockOutside:
            return L"VHD 映像已损坏（块分配表指向文件之外）";
        case ImageError::Differencing:
            return L"不支持差异磁盘：它的数据有一部分在父磁盘中";
        case ImageError::BadVhdx:
            return L"VHDX 映像已损坏（文件头、区域表或元数据无效）";
        case ImageError::VhdxLogPending:
            return L"VHDX 映像的日志尚未重放（上次未正常关闭）：请先在 Windows 中挂载一次，再打开";
        case ImageError::VhdxBlockOutside:
            return L"VHDX 映像已损坏（块分配表指向文件之外）";
        case ImageError::BadPartitionTable:
            return L"映像的分区表已损坏";
        case ImageError::PartitionOutside:
            return L"映像中的分区超出了映像的末尾（映像可能不完整）";
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

}  // namespace views
