// Files of the Env are buffered stdio streams, the same on every system once the stream is open
// (stream_file.cpp). Opening the stream is the system's part (posix.cpp / win32.cpp); only the
// platform layer includes this header.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/env.h"

namespace platform {

// The three ways a system opens the stream of a file, implemented once per system.
// The stream of the file at `path` (mode as fopen); null with errno set on failure.
std::FILE* OpenStream(const std::string& path, const char* mode);
// A stream ("r+b") of a file created new at `path`, never through a link; null with `status`
// naming the path and the system's reason on failure.
std::FILE* CreateNewStream(const std::string& path, Status& status);
// A stream ("a+b") of the file at `path`, created when missing, with writes going to its end;
// the open waits for the exclusive append lock of the file, held until the stream closes.
std::FILE* OpenAppendStream(const std::string& path, Status& status);

}  // namespace platform
