#include "runtime/text_cells.h"

#include <algorithm>

#include "runtime/exceptions.h"
#include "runtime/planned_growth.h"

namespace {

// Texts smaller than this never trigger a compaction: rewriting a tiny pool gains nothing.
constexpr std::size_t kMinCompactPool = 4096;

}  // namespace

void TMTextCells::erase(std::size_t i) {
    garbage_ += cells_[i].length;
    cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(i));
    CompactIfDue();
}

TMTextCell TMTextCells::Add(std::string_view value, std::size_t row, std::size_t plannedRows,
                            bool filling) {
    if (value.empty()) return TMTextCell{0, 0};
    if (value.size() > kMaxPool - pool_.size()) {
        Compact();
        if (value.size() > kMaxPool - pool_.size()) ThrowRangeError();
    }
    const TMTextCell cell{static_cast<std::uint32_t>(pool_.size()),
                          static_cast<std::uint32_t>(value.size())};
    // While rows are being filled in order, the pool is sized for all the rows planned at the
    // texts' average so far. A row written behind the last held one is rewriting, not filling:
    // plain growth then.
    if (filling)
        AppendPlanned(pool_, value, row + 1, plannedRows, kMaxPool);
    else
        pool_.append(value);
    return cell;
}

void TMTextCells::CompactIfDue() {
    if (garbage_ > kMinCompactPool && garbage_ > pool_.size() / 2) Compact();
}

void TMTextCells::Compact() {
    std::string pool;
    pool.reserve(pool_.size() - std::min(garbage_, pool_.size()));
    // Neighbouring cells that shared their bytes (copies of one value) keep sharing them.
    TMTextCell previousOld{0, 0}, previousNew{0, 0};
    for (TMTextCell& cell : cells_) {
        if (cell.length == 0) continue;
        if (cell.offset == previousOld.offset && cell.length == previousOld.length) {
            cell = previousNew;
            continue;
        }
        previousOld = cell;
        cell.offset = static_cast<std::uint32_t>(pool.size());
        pool.append(pool_, previousOld.offset, cell.length);
        previousNew = cell;
    }
    pool_.swap(pool);
    garbage_ = 0;
}

void TMTextCells::Reset() {
    cells_.clear();
    pool_.clear();
    garbage_ = 0;
}
