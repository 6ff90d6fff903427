// The CSV export: one row per node of the tree in display order, collapsed folders included,
// after a header row. Its columns are fixed (they do not follow the grid): full path, name,
// depth, bytes, size text, both shares and the counts below as plain numbers, attributes, the
// note of a folder not fully read, the size on disk in bytes, the mark and the last-write time
// (ISO 8601 local time, empty when unknown). New columns come last, so the others keep their
// places. RFC 4180 quoting, UTF-8 with a byte-order mark (so spreadsheets read Chinese names),
// CR LF.
#pragma once

#include <functional>
#include <string>

#include "commands/CellTexts.h"
#include "commands/ExportOutput.h"
#include "commands/FileAgeFilter.h"
#include "scan/model/NumberText.h"
#include "scan/model/TreeModel.h"

namespace commands {

struct CsvSource {
    const scan::TreeModel& model;
    const scan::NumberSeparators& separators;  // of the size text, as the grid shows it
    // Why a folder is not fully read, as the grid says it; asked only for such folders.
    std::function<std::u16string(scan::NodeIndex folder)> notFullyReadNote;
    // The nodes' marks (硬链接：共 N 个名称, 云端) and times as the other exports write them;
    // none: no marks and no times.
    const CellTexts* cells;
    // The path a row stands for where it is not its names joined (a drive's row under 此电脑:
    // "C:"); empty for every other row, and none: names joined everywhere.
    std::function<std::u16string(scan::NodeIndex node)> placeOf{};
};

// False when a write failed; rendering stops at the first failure. A report's age filter leaves
// out the files it does not keep; the counts stay those of everything below.
bool RenderCsv(const CsvSource& source, ByteSink& sink, const FileAgeFilter& filter = {});

}  // namespace commands
