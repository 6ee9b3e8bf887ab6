// TReplacingFile: the next content of a file, written under a temporary name of this process
// beside it and moved over it in one step, so that a reader finds the whole old file or the
// whole new one. The temporary file is created new: whatever is already at its name (a file a
// crashed process left, a link someone planted in a shared directory) is an error naming it,
// never followed, cut or removed.
#pragma once

#include <functional>
#include <string>

#include "platform/status.h"
#include "runtime/mfile.h"

class TReplacingFile {
public:
    explicit TReplacingFile(const std::string& target);
    ~TReplacingFile();  // removes a temporary file that was not handed over
    TReplacingFile(const TReplacingFile&) = delete;
    TReplacingFile& operator=(const TReplacingFile&) = delete;

    const std::string& Target() const { return target_; }
    const std::string& TempPath() const { return tempPath_; }

    // Creates the temporary file. EInOutError names the target when the file cannot be made
    // there, or the temporary name and the system's reason when something stands at it.
    TMFile& Create();
    TMFile& File() { return file_; }
    // Closes the temporary file; throws EInOutError when its bytes did not all reach it.
    void Close();
    // Moves the closed temporary file over the target; on success it is handed over.
    platform::Status Replace();
    // The temporary file was moved by someone else: nothing is left to remove.
    void HandedOver() { created_ = false; }
    // Removes the temporary file, if this object created it and still owns it.
    void Discard() noexcept;

    // The whole job: `write` fills the temporary file, which then replaces `target`. On any
    // failure the target stays as it was and no temporary file is left; EInOutError names the
    // target, or the temporary name itself when something stood in its way.
    static void Write(const std::string& target, const std::function<void(TMFile&)>& write);

private:
    std::string target_;
    std::string tempPath_;
    TMFile file_;
    bool created_ = false;
};
