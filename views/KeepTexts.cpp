/*
 * Turns dates, scan file errors and size changes into the texts the user reads; FormatSize gives
 * each size and the sign is added here.
 */
#include "views/KeepTexts.h"

#include <cstdio>

#include "scan/model/NumberText.h"

namespace views {

std::wstring DateText(const DateTime& t) {
    wchar_t text[32];
    // Zero padding keeps every field at its full width, and the bound of 32 keeps swprintf within
    // the buffer.
    std::swprintf(text, 32, L"%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return text;
}

std::wstring ScanFileErrorText(scan::ScanFileError error) {
    using scan::ScanFileError;
    switch (error) {
        case ScanFileError::None:
            return {};
        case ScanFileError::Empty:
            return L"文件是空的。";
        case ScanFileError::NotScanFile:
            return L"这不是保存的分析结果文件。";
        case ScanFileError::NewerVersion:
            return L"该文件由更新版本的程序保存，请升级本程序后再打开。";
        case ScanFileError::Truncated:
            return L"文件不完整（保存时中断或被截断）。";
        case ScanFileError::Checksum:
            return L"文件已损坏（校验和不符）。";
        case ScanFileError::Damaged:
            return L"文件已损坏（内容不一致）。";
        case ScanFileError::ReadFailed:
            return L"读取文件时出错。";
        case ScanFileError::WriteFailed:
            return L"写入文件时出错。";
        case ScanFileError::TooLarge:
            return L"结果太大，本程序无法载入。";
        case ScanFileError::NotNcduJson:
            return L"这不是 ncdu 导出的 JSON 文件。";
        case ScanFileError::TooDeep:
            return L"文件夹嵌套过深（超过 4096 层）。";
        case ScanFileError::NumberTooLarge:
            return L"文件中的大小数值过大（超过 8EB）。";
        case ScanFileError::BadName:
            return L"文件中有无效的名称（空名称、“.”、“..”、含有 / 或零字符）或过长的文字。";
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

std::wstring ChangeText(int64_t change, bool isNew, const scan::NumberSeparators& separators) {
    if (isNew) return L"新增";
    // The size is formatted from the magnitude and the sign is put in front: -4096 gives "-"
    // followed by the text for 4096. A change of zero gets no sign.
    const std::wstring size = scan::FormatSize(change < 0 ? -change : change, separators);
    return change > 0 ? L"+" + size : change < 0 ? L"-" + size : size;
}

std::wstring OpenedScanNote(const std::wstring& date) {
    return L"保存的结果，分析于 " + date;
}

std::wstring ComparisonNote(int64_t totalChange, const std::wstring& baselineDate,
                            const scan::NumberSeparators& separators) {
    // isNew is false here, so the total always shows as a signed size or as the plain zero size.
    return L"与 " + baselineDate + L" 的结果相比：" + ChangeText(totalChange, false, separators);
}

}  // namespace views
