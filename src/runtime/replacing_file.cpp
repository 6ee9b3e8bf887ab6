/*
 * TReplacingFile writes new content under a temporary path derived from the target, then asks the
 * platform to move it over the target. created_ marks that this object owns the temporary file.
 * Create sets it, and a successful Replace or HandedOver clears it; while it is set, Discard and
 * the destructor close and delete the file. The calls go Create, write through the returned
 * TMFile, Close, then Replace. The static Write runs that order and reports errors under the
 * target's name.
 */
#include "runtime/replacing_file.h"

#include "platform/env.h"
#include "runtime/exceptions.h"

TReplacingFile::TReplacingFile(const std::string& target)
    : target_(target), tempPath_(platform::TemporaryPathFor(target)) {}

TReplacingFile::~TReplacingFile() { Discard(); }

TMFile& TReplacingFile::Create() {
    // Removes a temporary file this object made before, so Create can make it again.
    Discard();
    file_.SetPath(tempPath_);
    file_.SetReadOnly(false);
    file_.SetCreateNew(true);
    try {
        file_.Open();
    } catch (const EInOutError& e) {
        // A plain failure (no directory, no permission) is the target's; a name in the way
        // keeps its own name.
        if (std::string(e.what()) == "Cannot open file \"" + tempPath_ + "\"")
            throw EInOutError("Cannot open file \"" + target_ + "\"", e.Reason());
        throw;
    }
    created_ = true;
    return file_;
}

void TReplacingFile::Close() { file_.Close(); }

platform::Status TReplacingFile::Replace() {
    const platform::Status replaced = platform::env().ReplaceFile(tempPath_, target_);
    if (replaced) created_ = false;
    return replaced;
}

void TReplacingFile::Discard() noexcept {
    if (!created_) return;
    created_ = false;
    try {
        // Close errors are swallowed, since Discard is noexcept.
        file_.Close();
    } catch (...) {
    }
    static_cast<void>(platform::env().DeleteFile(tempPath_));
}

void TReplacingFile::Write(const std::string& target,
                           const std::function<void(TMFile&)>& write) {
    TReplacingFile file(target);
    TMFile& open = file.Create();
    try {
        write(open);
        // Closing before Replace lets a failed final write surface before the target is touched.
        file.Close();
        const platform::Status replaced = file.Replace();
        if (!replaced) throw EInOutError(replaced.message(), replaced.reason());
    } catch (const EInOutError& e) {
        file.Discard();
        // The user knows the target, not the temporary name it was written under.
        std::string message = e.what();
        const std::string& temp = file.TempPath();
        // The search resumes after the inserted target, so a target that contains the temporary
        // name is not replaced again.
        for (auto at = message.find(temp); at != std::string::npos;
             at = message.find(temp, at + target.size()))
            message.replace(at, temp.size(), target);
        throw EInOutError(message, e.Reason());
    }
}
