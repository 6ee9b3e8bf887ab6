/*
 * Gathers record lines in a block and writes full blocks to a temporary file, created on first
 * write; Finish writes the rest and closes it.
 */
#include "dibal/record_file.h"

#include <stdexcept>

namespace dibal {

void RecordFile::WriteTo(const std::string& target) {
    file_ = std::make_unique<TReplacingFile>(target);
    // A quarter extra, since a block can pass kBlock by the last lines appended before it is
    // written.
    block_.reserve(kBlock + (kBlock >> 2));
}

void RecordFile::WritePending() {
    if (!opened_) {
        file_->Create();
        opened_ = true;
    }
    file_->File().Write(block_);
    block_.clear();
}

const std::string& RecordFile::Finish(const std::string& target) {
    if (handedOver_) throw std::logic_error("the record file was handed over already");
    if (!file_) file_ = std::make_unique<TReplacingFile>(target);
    WritePending();
    file_->Close();
    return file_->TempPath();
}

void RecordFile::Discard() {
    opened_ = false;
    if (file_) file_->Discard();
}

}  // namespace dibal
