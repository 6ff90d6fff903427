/*
 * Recognises disk image files by their extension and reads them through the volume reader. One
 * call builds the model's tree, the other lists the volumes the image holds. Each opens its own
 * reader on the path, so either can be called alone. A file that will not open empties the model
 * or yields no volumes.
 */
#include "app/ImageFiles.h"

#include "platform/FolderCheck.h"
#include "scan/image/ImageFault.h"
#include "scan/keep/ScanComparison.h"
#include "scan/model/Utf16.h"
#include "scan/ntfs/MftVolumeSource.h"

namespace app {

bool IsImageFileName(const std::wstring& path) {
    // The last dot, slash or backslash is found, and only a dot there counts. So in C:\a.img\b the
    // dot sits in a folder name and there is no extension. A folder whose name looks like an image
    // is not one.
    const size_t dot = path.find_last_of(L".\\/");
    if (dot == std::wstring::npos || path[dot] != L'.' || platform::FolderExists(path))
        return false;
    const std::u16string extension = scan::ToUtf16(path.substr(dot));
    for (const std::u16string_view known : {u".img", u".vhd", u".vhdx", u".raw", u".dd"}) {
        if (scan::SameNameIgnoringCase(extension, known)) return true;
    }
    return false;
}

views::ImageRead ReadImageFile(const std::wstring& path, scan::TreeModel& model,
                               const views::ImageReadOptions& options,
                               const std::atomic<bool>& stop) {
    // The volume's reader reads any file, in aligned pieces and sharing it with other programs.
    scan::MftVolumeSource file(path);
    if (!file.IsOpen()) {
        model.Clear();
        return {L"无法打开映像文件", "the file does not open for reading"};
    }
    return views::ReadImageTree(file, scan::ToUtf16(path), model, options, stop);
}

std::vector<views::ImageVolume> ReadImageVolumes(const std::wstring& path,
                                                 const scan::NumberSeparators& separators) {
    scan::MftVolumeSource file(path);
    if (!file.IsOpen()) return {};
    try {
        return views::ImageVolumes(file, path, separators);
    } catch (const scan::ImageFault&) {
        return {};
    }
}

}  // namespace app
