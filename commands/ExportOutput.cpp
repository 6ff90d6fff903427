/*
 * Buffers rendered text for the sink; after one failed write, later text is dropped and Finish
 * returns false.
 */
#include "commands/ExportOutput.h"

#include "scan/model/MemoryLimit.h"

namespace commands {

ExportOutput::ExportOutput(ByteSink& sink) : sink_(sink) {
    scan::AnnounceAllocation(kCapacity * 2);
    // Twice the capacity leaves room for the row that crosses kCapacity before Commit drains.
    buffer_.reserve(kCapacity * 2);
}

void ExportOutput::Drain() {
    if (!failed_ && !buffer_.empty()) failed_ = !sink_.Write(buffer_);
    buffer_.clear();
}

bool ExportOutput::Finish() {
    Drain();
    return !failed_;
}

}  // namespace commands
