/*
 * Finds the fixed drives and reads them all into one model under the 此电脑 root. ReadingGroups
 * splits the drives by shared physical disk. ReadAllDrives runs each group after the first on its
 * own thread and the first on the calling thread, all through one GroupReader. The reader reads
 * each drive into a fresh model without a lock and takes its mutex only to graft that tree or mark
 * the row. It holds the first exception until Results, which is called after every thread has
 * joined. DriveOfRow parses the letter back out of a row's caption.
 */
#include "views/LocalDrives.h"

#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <numeric>
#include <system_error>
#include <thread>

#include "scan/model/Attributes.h"
#include "scan/model/Utf16.h"

namespace views {
namespace {

// DriveType's result is compared with this, and only drives of this type are listed.
constexpr unsigned kDriveFixed = 3;  // GetDriveTypeW's DRIVE_FIXED
constexpr uint32_t kLetters = 26;

// A drive with no known disks counts as sharing a disk with every drive, which pulls all drives
// into one group.
bool ShareADisk(const LocalDrive& a, const LocalDrive& b) {
    if (a.disks.empty() || b.disks.empty()) return true;
    for (const uint32_t disk : a.disks) {
        for (const uint32_t other : b.disks) {
            if (disk == other) return true;
        }
    }
    return false;
}

// Reads the group's drives one after another, each grafted under its row as soon as it is read,
// so no more than one drive's separate tree per group is held at a time.
class GroupReader {
  public:
    GroupReader(const std::vector<LocalDrive>& drives, scan::TreeModel& model,
                scan::NodeIndex firstRow, const DriveReader& read, const std::atomic<bool>& stop)
        : drives_(drives),
          model_(model),
          firstRow_(firstRow),
          read_(read),
          stop_(stop),
          reads_(drives.size()) {}

    // Any exception ends this group's loop. The first one is kept for Results, and abandoned_
    // makes each drive not yet begun, in any group, be marked cancelled.
    void Read(const std::vector<size_t>& group) {
        try {
            for (const size_t i : group) ReadOne(i);
        } catch (...) {
            const std::lock_guard lock(mutex_);
            if (!failure_) failure_ = std::current_exception();
            abandoned_ = true;
        }
    }

    // Call only after every Read has returned. It rethrows the kept exception or moves the results
    // out, so it yields them once.
    std::vector<DriveRead> Results() {
        if (failure_) std::rethrow_exception(failure_);
        return std::move(reads_);
    }

  private:
    // This is also what the drive reader polls, so a drive in progress ends early on stop or when
    // another drive has run out of memory.
    bool Stopped() const { return stop_.load() || abandoned_.load(); }

    void ReadOne(size_t i) {
        // Drive i's row is firstRow + i, because the rows were appended in drive order.
        const scan::NodeIndex row = firstRow_ + static_cast<scan::NodeIndex>(i);
        DriveRead& result = reads_[i];
        if (Stopped()) {
            result.cancelled = true;
            const std::lock_guard lock(mutex_);
            model_.SetReadState(row, scan::ReadState::Cancelled);
            return;
        }
        // Reading into a model of its own needs no lock, so groups read in parallel; only the
        // graft below touches the shared model.
        scan::TreeModel fresh(model_.NameCodePage());
        result = read_(drives_[i], fresh, [this] { return Stopped(); });
        // Running out of memory cancels the drives still to come in every group.
        if (result.outOfMemory) abandoned_ = true;
        const std::lock_guard lock(mutex_);
        // A drive with a failure text, or one whose reader added no root, keeps its empty row
        // marked unreadable.
        if (!result.failure.empty() || fresh.Root() == scan::kNoNode) {
            model_.SetReadState(row, scan::ReadState::Unreadable);
            return;
        }
        // Graft moves fresh's nodes under the row; a throw here reaches the catch in Read.
        model_.Graft(row, fresh);
    }

    const std::vector<LocalDrive>& drives_;
    scan::TreeModel& model_;
    const scan::NodeIndex firstRow_;
    const DriveReader& read_;
    const std::atomic<bool>& stop_;
    std::atomic<bool> abandoned_{false};  // memory ran out: the drives still to come are left
    std::mutex mutex_;                    // the model, and failure_
    std::exception_ptr failure_;
    std::vector<DriveRead> reads_;
};

}  // namespace

// Bit n of the logical drive mask is letter 'A' + n, so a mask of 0b1100 gives C and D before the
// check on type. A drive whose name query gives nothing keeps an empty label and file system.
std::vector<LocalDrive> FixedDrives(platform::VolumeQueries& queries) {
    const uint32_t letters = queries.LogicalDrives();
    std::vector<LocalDrive> drives;
    for (uint32_t bit = 0; bit < kLetters; ++bit) {
        if ((letters & (1u << bit)) == 0) continue;
        LocalDrive drive;
        drive.letter = static_cast<wchar_t>(L'A' + bit);
        if (queries.DriveType(drive.Root()) != kDriveFixed) continue;
        if (const auto name = queries.Name(drive.Root())) {
            drive.label = name->label;
            drive.fileSystem = name->fileSystem;
        }
        drive.disks = queries.DiskNumbers(drive.Root());
        drives.push_back(std::move(drive));
    }
    return drives;
}

std::u16string DriveCaption(const LocalDrive& drive) {
    const std::wstring label = drive.label.empty() ? L"本地磁盘" : drive.label;
    return scan::ToUtf16(label + L" (" + drive.letter + L":)");
}

std::vector<std::vector<size_t>> ReadingGroups(const std::vector<LocalDrive>& drives) {
    // Each drive joins the group of the first earlier drive it shares a disk with; groups that
    // it bridges are merged into that one.
    std::vector<size_t> groupOf(drives.size());
    // Each drive starts out as its own group label.
    std::iota(groupOf.begin(), groupOf.end(), size_t{0});
    for (size_t i = 0; i < drives.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (!ShareADisk(drives[i], drives[j])) continue;
            // Example: drive 0 on disk 1, drive 1 on disk 2, drive 2 on disks 1 and 2. Labels
            // start as [0,1,2]. At i=2, j=0 they become [0,1,0]; at j=1 every 0 is relabelled 1,
            // giving [1,1,1], one group.
            const size_t from = groupOf[i], to = groupOf[j];
            for (size_t& g : groupOf) {
                if (g == from) g = to;
            }
        }
    }
    std::vector<std::vector<size_t>> groups;
    // place maps a group label to its index in groups. Groups therefore come out in the order of
    // their first drive, each holding its drives in index order.
    std::vector<size_t> place(drives.size(), SIZE_MAX);
    for (size_t i = 0; i < drives.size(); ++i) {
        if (place[groupOf[i]] == SIZE_MAX) {
            place[groupOf[i]] = groups.size();
            groups.emplace_back();
        }
        groups[place[groupOf[i]]].push_back(i);
    }
    return groups;
}

bool IsAllDrives(const scan::TreeModel& model) {
    const scan::NodeIndex root = model.Root();
    // An analysis of every drive is recognised by the root's name alone.
    return root != scan::kNoNode && model.Name(root) == scan::ToUtf16(kAllDrivesText);
}

std::wstring DriveOfRow(const scan::TreeModel& model, scan::NodeIndex node) {
    // Only a direct child of the 此电脑 root qualifies.
    if (node == scan::kNoNode || model.Parent(node) == scan::kNoNode ||
        model.Parent(node) != model.Root() || !IsAllDrives(model))
        return {};
    // The caption ends in " (C:)", whatever the label holds.
    const std::u16string_view name = model.Name(node);
    if (name.size() < 4 || name.substr(name.size() - 2) != u":)" || name[name.size() - 4] != u'(')
        return {};
    const char16_t letter = name[name.size() - 3];
    // Anything other than an uppercase letter before the colon gives an empty result.
    if (letter < u'A' || letter > u'Z') return {};
    return std::wstring(1, static_cast<wchar_t>(letter)) + L':';
}

std::vector<DriveRead> ReadAllDrives(const std::vector<LocalDrive>& drives, scan::TreeModel& model,
                                     const DriveReader& read, const std::atomic<bool>& stop) {
    model.Clear();
    const scan::NodeIndex root =
        model.AddRoot(scan::ToUtf16(kAllDrivesText), scan::kAttributeDirectory);
    std::vector<std::u16string> captions;
    for (const LocalDrive& drive : drives) captions.push_back(DriveCaption(drive));
    std::vector<scan::NewNode> rows;
    for (const std::u16string& caption : captions)
        rows.push_back({caption, scan::kAttributeDirectory});
    // With no drives the model holds only the root and the result is empty, so no reader or thread
    // is made.
    if (rows.empty()) return {};
    const scan::NodeIndex firstRow = model.AppendChildren(root, rows);
    GroupReader reader(drives, model, firstRow, read, stop);
    const std::vector<std::vector<size_t>> groups = ReadingGroups(drives);
    std::vector<std::thread> threads;
    std::vector<const std::vector<size_t>*> unthreaded;
    // Group 0 is kept for the calling thread.
    for (size_t g = 1; g < groups.size(); ++g) {
        try {
            threads.emplace_back([&reader, &group = groups[g]] { reader.Read(group); });
        } catch (const std::system_error&) {  // no thread: read after the first group
            unthreaded.push_back(&groups[g]);
        }
    }
    reader.Read(groups.front());
    // Groups that got no thread are read on this thread after the first group.
    for (const auto* group : unthreaded) reader.Read(*group);
    // Results is called only once every thread is joined, so the kept exception is thrown with no
    // reader still running, and the reader outlives the lambdas that refer to it.
    for (std::thread& thread : threads) thread.join();
    return reader.Results();
}

std::wstring UnreadDrivesText(const std::vector<LocalDrive>& drives,
                              const std::vector<DriveRead>& reads) {
    std::wstring text;
    for (size_t i = 0; i < drives.size() && i < reads.size(); ++i) {
        // Drives with no failure text, cancelled ones among them, are left out; the entries are
        // joined with a full-width semicolon.
        if (reads[i].failure.empty()) continue;
        text += (text.empty() ? L"" : L"；") + std::wstring(1, drives[i].letter) + L": " +
                reads[i].failure;
    }
    return text.empty() ? text : L"无法读取的磁盘：" + text;
}

}  // namespace views
