// Running one operation of the driver once its setup is resolved: the session, the turn on the
// shared resource, the call itself and the files it wrote.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "deadline.h"
#include "setup_checks.h"
#include "window.h"

namespace host {

struct ExecutedOperation {
    int result = 0;                    // the driver's result code
    SessionLog log;                    // what the callbacks saw
    std::vector<std::string> written;  // files new or changed in the watched directories
};

// Runs operation `code` with `flags`, its window in `window`, telling the start on `out`, and
// then `conclude` while the turn on the shared resource is still held, so that no other
// operation changes the files it reads. kExitOk when the driver ran the operation (the status
// is then `conclude`'s); otherwise the status, with the reason told.
int ExecuteOperation(const DriverApi& api, const OperationSetup& setup, OperationWindow& window,
                     const Deadline& deadline, int code, int flags, bool refuseSave,
                     std::FILE* out, const std::function<int(const ExecutedOperation&)>& conclude);

// The operation's name as the host's output gives it.
const char* OperationName(int code);

}  // namespace host
