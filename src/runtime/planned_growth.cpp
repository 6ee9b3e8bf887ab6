// AppendPlanned: one allocation for a text of many similar pieces.
#include "runtime/planned_growth.h"

#include <algorithm>
#include <exception>

#include "runtime/large_block.h"

void AppendPlanned(std::string& out, std::string_view text, std::size_t done, std::size_t total,
                   std::size_t limit) {
    if (text.size() > out.capacity() - out.size() && done > 0 && total > done) {
        const std::size_t size = out.size() + text.size();
        // Both factors are below 2^32 on a 32-bit build, so the estimate fits in 64 bits.
        const unsigned long long perPiece = size / done + 1;
        const unsigned long long expected = perPiece * total;
        const unsigned long long capacity = out.capacity();
        const unsigned long long estimate =
            std::max(expected + expected / 8, capacity + capacity / 2 + text.size());
        const auto wanted = static_cast<std::size_t>(
            std::min<unsigned long long>({estimate, limit, out.max_size()}));
        if (wanted > out.capacity()) {
            try {
                out.reserve(wanted);
                // The part the estimate expects to fill is made present; the margin only when
                // used.
                AdviseIfLarge(out.data(), static_cast<std::size_t>(std::min<unsigned long long>(
                                              out.capacity(), expected)));
            } catch (const std::exception&) {
                // Not that much memory in one piece: the string grows step by step instead.
            }
        }
    }
    out.append(text);
}
