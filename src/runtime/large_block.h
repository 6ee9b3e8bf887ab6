// Large blocks filled front to back (a column of a million rows, a text pool): made present at
// once, and partly in large pages, they save most of their page faults, which cost far more
// one by one, most of all in a virtual machine. Smaller blocks are not worth the call.
#pragma once

#include <cstddef>

#include "platform/platform.h"

inline constexpr std::size_t kLargeBlock = std::size_t{256} << 10;

inline void AdviseIfLarge(void* data, std::size_t bytes) {
    if (bytes >= kLargeBlock) platform::AdviseLargeBlock(data, bytes);
}
