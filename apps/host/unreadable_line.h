// The goods line that ended an export because the driver could not read it: where it is and
// which goods it holds, found from the driver's error line and the export file itself.
#pragma once

#include <string>
#include <vector>

#include "translations.h"
#include "window.h"

namespace host {

struct UnreadableLine {
    long line = 0;          // counted from 1; 0: no such line was reported
    long field = 0;         // counted from 1; 0: not named
    std::string plu, code;  // UTF-8, empty where the line does not hold them
    std::string message;    // UTF-8: the driver's error line
};

// The place the driver's error names with its line and field suffixes (" (wiersz 17, pole 9)"
// in the language in effect), read back from `exportFile`.
UnreadableLine FindUnreadableLine(const std::vector<WindowLine>& window,
                                  const Translations* translations,
                                  const std::string& exportFile);

}  // namespace host
