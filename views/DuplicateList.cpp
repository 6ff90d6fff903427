/*
 * Turns duplicate groups into the list's text and order. A group row shows name, size, copy count
 * and wasted bytes, and a member row shows its status text and write time. DuplicateOrder gives
 * group indices for a column and direction, and the totals, progress and time-left figures are
 * built for display. Sizes go through FormatSize with the caller's separators.
 */
#include "views/DuplicateList.h"

#include <algorithm>
#include <numeric>

#include "scan/model/Utf16.h"
#include "views/GridText.h"

namespace views {

using widgets::Alignment;

const widgets::ColumnSpec kDuplicateColumns[kDuplicateColumnCount] = {
    {L"名称", 420, Alignment::Left, 0, 0},     {L"大小", 80, Alignment::Right, 0, 0},
    {L"副本数", 60, Alignment::Right, 0, 0},   {L"浪费空间", 90, Alignment::Right, 0, 0},
    {L"修改时间", 130, Alignment::Left, 0, 0},
};

namespace {

std::wstring SizeText(uint64_t bytes, const scan::NumberSeparators& separators) {
    return scan::FormatSize(static_cast<scan::Size>(bytes), separators);
}

// Gives the latest LastWrite among the copies, which is the group's key for the Modified column.
scan::WriteTime NewestCopy(const scan::TreeModel& model, const DuplicateGroup& group) {
    scan::WriteTime newest = 0;
    for (const scan::NodeIndex m : group.members) newest = std::max(newest, model.LastWrite(m));
    return newest;
}

}  // namespace

std::wstring DuplicateGroupText(const scan::TreeModel& model, const DuplicateGroup& group,
                                DuplicateColumn column, const scan::NumberSeparators& separators) {
    switch (column) {
        case DuplicateColumn::Name:
            // A group is named by its first member.
            return group.members.empty() ? L"" : scan::ToWide(model.Name(group.members.front()));
        case DuplicateColumn::Size:
            return SizeText(group.size, separators);
        case DuplicateColumn::Copies:
            return std::to_wstring(group.members.size());
        case DuplicateColumn::Wasted:
            return SizeText(group.WastedBytes(), separators);
        case DuplicateColumn::Modified:
            // A group row has no time of its own, so Modified gives empty text here, as do member
            // rows for the figure columns.
            break;
    }
    return {};
}

std::wstring DuplicateMemberText(const scan::TreeModel& model, scan::NodeIndex member,
                                 DuplicateColumn column, const scan::LocalTime& local) {
    if (column == DuplicateColumn::Name) return StatusText(model, member);
    if (column == DuplicateColumn::Modified) return local.WindowText(model.LastWrite(member));
    return {};
}

std::vector<uint32_t> DuplicateOrder(const scan::TreeModel& model,
                                     const std::vector<DuplicateGroup>& groups,
                                     DuplicateColumn column, bool ascending) {
    std::vector<uint64_t> keys(groups.size());
    for (size_t i = 0; i < groups.size(); ++i) {
        const DuplicateGroup& g = groups[i];
        // Size, Copies and Modified have their own keys; any other column takes wasted bytes,
        // though Name compares names instead.
        keys[i] = column == DuplicateColumn::Size       ? g.size
                  : column == DuplicateColumn::Copies   ? g.members.size()
                  : column == DuplicateColumn::Modified ? NewestCopy(model, g)
                                                        : g.WastedBytes();
    }
    std::vector<uint32_t> order(groups.size());
    std::iota(order.begin(), order.end(), 0u);
    const auto name = [&](uint32_t g) { return model.Name(groups[g].members.front()); };
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        // Descending swaps the arguments rather than reversing the result, so equal keys keep
        // group order either way: keys 5, 5, 3 sorted descending give 0, 1, 2.
        if (!ascending) std::swap(a, b);
        if (column == DuplicateColumn::Name) return name(a) < name(b);
        return keys[a] < keys[b];
    });
    return order;
}

std::wstring DuplicateTotalsText(const DuplicateResult& result,
                                 const scan::NumberSeparators& separators) {
    uint64_t copies = 0, wasted = 0;
    for (const DuplicateGroup& g : result.groups) {
        copies += g.members.size();
        wasted += g.WastedBytes();
    }
    // Copies count every member, and wasted bytes come from each group's WastedBytes with the raw
    // figure added in thousands groups. The cloud and unreadable counts are appended only when
    // non-zero.
    std::wstring text = std::to_wstring(result.groups.size()) + L" 组重复文件，共 " +
                        std::to_wstring(copies) + L" 个副本，浪费 " + SizeText(wasted, separators) +
                        L"（" + scan::FormatGrouped(wasted, separators.thousands) + L" 字节）";
    if (result.inCloud > 0)
        text += L"；跳过云端或脱机文件 " + std::to_wstring(result.inCloud) + L" 个";
    if (!result.unreadable.empty())
        text += L"；无法读取 " + std::to_wstring(result.unreadable.size()) + L" 个";
    return text;
}

std::wstring DuplicateProgressText(uint64_t bytesRead, uint64_t bytesToRead, uint32_t filesRead,
                                   uint32_t filesToRead, const scan::NumberSeparators& separators) {
    return L"正在查找重复文件…… 已读 " + SizeText(bytesRead, separators) + L" / " +
           SizeText(bytesToRead, separators) + L"，文件 " + std::to_wstring(filesRead) + L" / " +
           std::to_wstring(filesToRead);
}

std::optional<int64_t> RemainingSeconds(uint64_t bytesRead, uint64_t bytesToRead,
                                        int64_t elapsedSeconds) {
    // Nothing read gives no rate to guess from, and a negative clock gives no guess either.
    if (bytesRead == 0 || elapsedSeconds < 0) return std::nullopt;
    // Reading past the expected total leaves nothing to go.
    const uint64_t left = bytesToRead > bytesRead ? bytesToRead - bytesRead : 0;
    // In long double: the product of a day's seconds and a disk's bytes may pass 64 bits. A
    // guess beyond some 68 years is shown as that.
    const long double guess = static_cast<long double>(left) * elapsedSeconds / bytesRead + 0.5L;
    // Time left is bytes left divided by bytes per second so far, rounded: 400 MB left after
    // reading 100 MB in 20 s gives 80 s. The cap is INT32_MAX seconds.
    return static_cast<int64_t>(std::min<long double>(guess, INT32_MAX));
}

}  // namespace views
