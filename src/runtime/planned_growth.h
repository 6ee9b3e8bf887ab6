// Growing a large text that is filled piece by piece with pieces of about the same size (a
// dataset column's text pool).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Appends `text` to `out`, the `done`-th of `total` pieces. When `out` must grow, it is sized
// once for all the pieces from their average so far, with an eighth to spare, instead of being
// copied at every doubling on the way there; a low estimate still grows it by half at least.
// `out` is never planned beyond `limit` bytes.
void AppendPlanned(std::string& out, std::string_view text, std::size_t done, std::size_t total,
                   std::size_t limit = static_cast<std::size_t>(-1));
