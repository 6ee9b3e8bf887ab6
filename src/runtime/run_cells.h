// A dataset column's cells in any store (runtime/narrow_cells.h, runtime/text_cells.h) with two
// savings of their own. Rows [0, stored) are held by the store; later rows hold the empty value
// (0 or "") and cost nothing, so appending a row touches no column. While `uniform`, every held
// row has the value of the one slot the store keeps: a column that is the same in every row (a
// default, a flag never set) stays one value however many rows there are.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <exception>

#include "runtime/large_block.h"
#include "runtime/text_cells.h"

// Equal values for the uniform test; a zero's sign counts (records print "-0"), and a NaN
// equals nothing. Text cells are equal when they name the same bytes.
inline bool SameCell(int a, int b) { return a == b; }
inline bool SameCell(long double a, long double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}
inline bool SameCell(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }
inline bool SameCell(TMTextCell a, TMTextCell b) {
    return a.length == b.length && (a.length == 0 || a.offset == b.offset);
}

template <class Cells>
struct TMRunCells {
    using T = typename Cells::value_type;

    Cells cells;
    std::size_t stored = 0;
    bool uniform = true;

    T Get(std::size_t row) const {
        if (row >= stored) return T();
        return cells[uniform ? 0 : row];
    }

    // Writes a value into row `row`; a uniform column stays one value while it can. `planned`:
    // the rows the table expects, for the store's room when it stops being uniform.
    void Store(std::size_t row, T value, std::size_t planned) {
        if (uniform) {
            if (SameCell(Get(row), value)) return;
            // The run of equal rows grows by the next row.
            if (row == stored && (stored == 0 || SameCell(cells[0], value))) {
                if (stored == 0) cells.assign(1, value);  // else the slot holds the value already
                stored = row + 1;
                return;
            }
            Spread(planned);
        }
        if (row == cells.size()) {
            cells.push_back(value);  // rows are mostly filled in order
        } else {
            if (row > cells.size()) cells.resize(row + 1, T());
            cells.Set(row, value);
        }
        stored = cells.size();
    }

    // An empty row before `row`.
    void InsertEmpty(std::size_t row, std::size_t planned) {
        if (row >= stored) return;  // every row from here on is empty already
        if (uniform) {
            if (SameCell(cells[0], T())) {
                ++stored;
                return;
            }
            Spread(planned);
        }
        cells.insert(row, T());
        stored = cells.size();
    }

    void Erase(std::size_t row) {
        if (row >= stored) return;
        if (!uniform) cells.erase(row);
        --stored;
    }

    // No rows held.
    void Reset() {
        cells.Reset();
        stored = 0;
        uniform = true;
    }

    // Turns a uniform column into one slot per held row.
    void Spread(std::size_t planned) {
        const T value = stored > 0 ? cells[0] : T();
        cells.clear();
        try {
            cells.reserve(std::max(stored, planned));
            AdviseIfLarge(cells.data(), cells.bytes());
        } catch (const std::exception&) {
            // Only a hint: the store grows step by step instead.
        }
        cells.assign(stored, value);
        uniform = false;
    }
};
