// The record file for DibalCom, written as its lines are made: once it knows where it goes,
// the lines gathered go to a temporary file of this process a large block at a time, so they
// need not all be held until the file is handed over. The file takes its real name only then;
// one never handed over is removed.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/replacing_file.h"

namespace dibal {

class RecordFile {
public:
    RecordFile() = default;
    ~RecordFile() { Discard(); }
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // From now on full blocks go to the temporary file for `target`.
    void WriteTo(const std::string& target);
    void Append(std::string_view lines) {
        block_.append(lines);
        if (block_.size() >= kBlock && file_) WritePending();
    }
    // Writes what is left to the temporary file for `target` (the one given to WriteTo, if
    // any) and closes it; answers its path. It waits there to be moved to `target`. A file
    // already handed over is not made again: an empty one would replace it.
    const std::string& Finish(const std::string& target);
    // The temporary file was moved to its target: nothing is left to remove.
    void HandedOver() {
        if (file_) file_->HandedOver();
        handedOver_ = true;
    }
    // Removes the temporary file, if one was begun.
    void Discard();

private:
    static constexpr std::size_t kBlock = 1 << 20;
    void WritePending();

    std::unique_ptr<TReplacingFile> file_;  // from WriteTo, or Finish when it was not called
    std::string block_;
    bool opened_ = false;  // the temporary file was created
    bool handedOver_ = false;
};

}  // namespace dibal
