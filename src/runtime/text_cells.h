// A dataset column's texts: eight bytes a row naming the text's bytes in the column's one pool.
// A million short texts cost one growing block instead of a million allocations. To the table
// the cells are a store like the number columns' (runtime/narrow_cells.h); the pool behind them
// takes new texts, counts the bytes no cell names any more and is compacted when they are half
// of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// A text cell: its bytes in the pool. An empty text is {0, 0}.
struct TMTextCell {
    std::uint32_t offset;
    std::uint32_t length;
};

class TMTextCells {
public:
    using value_type = TMTextCell;
    // Offsets into the pool are 32-bit.
    static constexpr std::size_t kMaxPool = std::numeric_limits<std::uint32_t>::max();

    // ---- the cells, as the table's slot operations use them ----
    std::size_t size() const { return cells_.size(); }
    std::size_t capacity() const { return cells_.capacity(); }
    const TMTextCell& operator[](std::size_t i) const { return cells_[i]; }
    void push_back(TMTextCell cell) { cells_.push_back(cell); }
    // The bytes of a cell that is overwritten or erased are garbage from then on.
    void Set(std::size_t i, TMTextCell cell) {
        garbage_ += cells_[i].length;
        cells_[i] = cell;
    }
    void resize(std::size_t n, TMTextCell cell) { cells_.resize(n, cell); }
    void assign(std::size_t n, TMTextCell cell) { cells_.assign(n, cell); }
    void insert(std::size_t i, TMTextCell cell) {
        cells_.insert(cells_.begin() + static_cast<std::ptrdiff_t>(i), cell);
    }
    void erase(std::size_t i);
    void reserve(std::size_t n) { cells_.reserve(n); }
    // Drops the cells; the pool stays, for cells that name its bytes again (a spread run).
    void clear() { cells_.clear(); }
    void* data() { return cells_.data(); }
    std::size_t bytes() const { return cells_.capacity() * sizeof(TMTextCell); }

    // ---- the pool ----
    std::string_view View(TMTextCell cell) const {
        if (cell.length == 0) return {};
        return std::string_view(pool_.data() + cell.offset, cell.length);
    }
    bool Holds(TMTextCell cell, std::string_view value) const { return View(cell) == value; }
    // Whether `value` lies in the pool, which an append may move.
    bool InPool(std::string_view value) const {
        return !value.empty() && !pool_.empty() &&
               std::greater_equal<const char*>()(value.data(), pool_.data()) &&
               std::less<const char*>()(value.data(), pool_.data() + pool_.size());
    }
    // Rows filled in order: `value` as the next cell when it fits the pool's room and is no view
    // into the pool itself: one cell and one append. False, nothing done, otherwise.
    bool TryPushBack(std::string_view value) {
        const char* const pool = pool_.data();
        if (value.empty() || value.size() > pool_.capacity() - pool_.size() ||
            pool_.size() + value.size() > kMaxPool ||
            !(std::less<const char*>()(value.data(), pool) ||
              std::greater_equal<const char*>()(value.data(), pool + pool_.size())))
            return false;
        cells_.push_back(TMTextCell{static_cast<std::uint32_t>(pool_.size()),
                                    static_cast<std::uint32_t>(value.size())});
        pool_.append(value);
        return true;
    }
    // Copies `value` (not a view into the pool) into the pool and answers its cell; the cell of
    // row `row` of `plannedRows`, where `filling` says rows are being filled in order. Throws
    // ERangeError when the pool cannot take it even compacted.
    TMTextCell Add(std::string_view value, std::size_t row, std::size_t plannedRows, bool filling);
    // Compacts the pool when its garbage is more than half of it.
    void CompactIfDue();
    // No cells, an empty pool (its memory kept for the next fill).
    void Reset();

private:
    void Compact();

    std::vector<TMTextCell> cells_;
    std::string pool_;
    std::size_t garbage_ = 0;  // bytes of the pool no cell refers to any more
};
