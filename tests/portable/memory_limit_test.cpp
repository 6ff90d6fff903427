// Memory that runs out part way, made to run out through the allocation seam
// (scan/model/MemoryLimit.h) at each place an analysis allocates much: the walk, the pages'
// background jobs and the exports. (The MFT read and build: mft_reader_test.cpp.) Each stops
// cleanly, says so, and leaves a tree that is whole as far as it goes.
#include <future>
#include <gtest/gtest.h>
#include <new>

#include "commands/Export.h"
#include "export_fixture.h"
#include "scan/model/MemoryLimit.h"
#include "scan/walk/Scanner.h"
#include "shared/FakeCodePage.h"
#include "shared/ScanTestSupport.h"
#include "testkit/SyntheticReader.h"
#include "views/BackgroundJob.h"
#include "views/CushionShading.h"

namespace scan {
namespace {

// About 64 000 entries: a few megabytes of nodes and names.
const SyntheticShape kShape{7, 4, 6, 40, 1 << 20, true};

TEST(MemoryLimit, AWalkThatRunsOutStopsAsACancelStopsItWithAConsistentTree) {
    const SyntheticReader reader(u"S:", kShape);
    const uint64_t entries = reader.Expected().entries;
    for (const uint64_t limit : {uint64_t{1} << 20, uint64_t{2} << 20, uint64_t{3} << 20}) {
        SCOPED_TRACE(limit);
        test::FakeGbk gbk;
        TreeModel model(gbk);
        Scanner scanner;
        ScanOptions twoWorkers;
        twoWorkers.workers = 2;
        {
            const MemoryLimit memory(limit);
            ASSERT_TRUE(scanner.Start(u"S:", model, reader, twoWorkers));
            ASSERT_TRUE(scanner.Wait(std::chrono::minutes(2)));
        }
        EXPECT_TRUE(scanner.OutOfMemory());
        EXPECT_FALSE(scanner.Failed());
        EXPECT_LT(model.Count(), entries + 1);
        EXPECT_GT(scanner.FoldersNotFullyRead(), 0u);
        uint64_t cancelled = 0;
        for (NodeIndex n = 0; n < model.Count(); ++n)
            cancelled += model.ReadStateOf(n) == ReadState::Cancelled;
        EXPECT_EQ(cancelled, scanner.FoldersNotFullyRead());
        test::ExpectConsistent(model);
        // Usable as after a cancel: every node is reached in display order.
        uint32_t reached = 0;
        for (NodeIndex n = model.Root(); n != kNoNode; n = model.Next(n)) ++reached;
        EXPECT_EQ(reached, model.Count());
    }
}

TEST(MemoryLimit, APageJobThatRunsOutFinishesAndSaysSo) {
    views::BackgroundJob job;
    for (const bool limited : {true, false}) {
        std::promise<void> finished;
        {
            const MemoryLimit memory(limited ? 1 << 20 : UINT64_MAX - 1);
            job.Start([](const std::atomic<bool>&) { views::Picture picture(2000, 1000); },
                      [&] { finished.set_value(); });
            finished.get_future().wait();
            job.Join();
        }
        EXPECT_EQ(job.OutOfMemory(), limited);
    }
}

TEST(MemoryLimit, AnExportThatRunsOutThrowsBeforeItWritesAByte) {
    for (const auto kind : {commands::ExportKind::Text, commands::ExportKind::Html,
                            commands::ExportKind::Rtf, commands::ExportKind::Csv}) {
        commands::test::FixtureRows rows = commands::test::SmallTree();
        commands::test::StringSink sink;
        const MemoryLimit memory(1024);
        EXPECT_THROW(RenderExport(kind, rows, sink), std::bad_alloc);
        EXPECT_EQ(sink.text, "");
    }
}

}  // namespace
}  // namespace scan
