// Files handed to DibalCom appear in one step: each is written under a new temporary name of
// this process beside its target and then moved over the target, so that DibalCom finds the
// whole old file or the whole new one.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class TMFile;

namespace dibal {

// Moves the file `from` over `to`. Throws the driver's message naming `to` when the target
// cannot be removed or the file cannot be moved.
void MoveIntoPlace(const std::string& from, const std::string& to);

// Puts a new `target` in place: `write` fills the temporary file, which then replaces the
// target. On any failure the target stays as it was and no temporary file is left.
void HandOver(const std::string& target, const std::function<void(TMFile&)>& write);
void HandOverText(const std::string& target, std::string_view text);

}  // namespace dibal
