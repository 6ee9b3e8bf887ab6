// TMDataSet: the runtime's in-memory table. Columns are stored by type, one store per column
// (runtime/run_cells.h over runtime/narrow_cells.h and runtime/text_cells.h); texts of a column
// live in one shared pool. Cells are addressed by (row, column index); field names are resolved
// to indexes once. Rows keep their order.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/api.h"
#include "runtime/exceptions.h"
#include "runtime/narrow_cells.h"
#include "runtime/run_cells.h"
#include "runtime/text_cells.h"

enum TMFieldType { ftString = 0, ftInteger = 1, ftExtended = 3, ftDateTime = 4 };

class TMDataSet;

// A column definition and a cursor-bound accessor of that column's cell in the current row.
class SKALNIX_FRAMEWORK_API TMField {
public:
    TMField(TMDataSet* owner, int index) : owner_(owner), index_(index) {}
    int Index() const { return index_; }
    std::string AsString() const;
    int AsInteger() const;
    long double AsExtended() const;
    double AsDateTime() const;
    void SetAsString(std::string_view value);
    void SetAsInteger(int value);
    void SetAsExtended(long double value);
    void SetAsDateTime(double value);

private:
    TMDataSet* owner_;
    int index_;
};

class SKALNIX_FRAMEWORK_API TMDataSet {
public:
    // Defines a column before Open; answers its index.
    int AddField(const std::string& name, TMFieldType type);
    void Open();  // ready for rows (columns may not be added afterwards)
    bool IsOpen() const { return open_; }

    int GetCount() const { return rows_; }
    int FieldCount() const { return static_cast<int>(columns_.size()); }
    // Index of the named column (exact name); -1 when there is none.
    int FieldIndex(std::string_view name) const;
    TMFieldType FieldType(int column) const;

    // Row operations. Append adds a row at the end and makes it current; Insert adds one before
    // `row` (0..GetCount()) and makes it current. New cells are empty / 0.
    int Append();
    void Insert(int row);
    void Delete(int row);
    void Clear();  // removes every row (columns stay)
    void Reserve(int rows);

    // Cursor.
    void First() { position_ = 0; }
    void Next() { ++position_; }
    bool Eof() const { return position_ >= rows_; }
    int GetPosition() const { return position_; }
    void SetPosition(int row);  // throws ERangeError outside 0..GetCount()-1
    TMField FieldByName(std::string_view name);  // throws when there is no such column
    TMField GetFields(int column);

    // Direct cell access; rows and columns are checked (ERangeError) and the column type must
    // match the accessor (texts, integers, extended, date-time).
    // (Reading and filling rows in order are defined below, inline: a file of a million goods
    // passes here forty million times.)
    std::string_view TextView(int row, int column) const;  // valid until the next text write
    std::string GetText(int row, int column) const { return std::string(TextView(row, column)); }
    void SetText(int row, int column, std::string_view value);
    int GetInt(int row, int column) const;
    void SetInt(int row, int column, int value);
    long double GetExtended(int row, int column) const;
    // The cell as a whole 32-bit number without the extended type, when its column keeps
    // every number so (all of them whole so far); false, `value` untouched, otherwise.
    bool GetWholeExtended(int row, int column, std::int32_t& value) const;
    void SetExtended(int row, int column, long double value);
    double GetDateTime(int row, int column) const;
    void SetDateTime(int row, int column, double value);

private:
    // A column of one type: only the store of its type is ever filled; the others stay empty
    // and cost nothing.
    struct Column {
        std::string name;
        TMFieldType type;
        TMRunCells<TMTextCells> texts;
        TMRunCells<TMIntCells> ints;
        TMRunCells<TMExtendedCells> extendeds;
        TMRunCells<TMDateCells> dates;
    };
    // Every cell access passes here: one unsigned comparison each also refuses negative numbers.
    void CheckCell(int row, int column, TMFieldType type) const {
        if (static_cast<unsigned>(row) >= static_cast<unsigned>(rows_) ||
            static_cast<unsigned>(column) >= columnCount_ ||
            columns_[static_cast<unsigned>(column)].type != type)
            ThrowRangeError();
    }
    // The general writes, for every case the inline ones leave to them.
    void StoreText(int row, int column, std::string_view value);
    void StoreInt(int row, int column, int value);
    void StoreExtended(int row, int column, long double value);
    std::size_t PlannedRows() const;

    std::vector<Column> columns_;
    // columns_.size(), kept apart: a column is large, and every cell access compares with it.
    unsigned columnCount_ = 0;
    int rows_ = 0;
    int reserved_ = 0;  // rows announced by Reserve
    int position_ = 0;
    bool open_ = false;
};

inline std::string_view TMDataSet::TextView(int row, int column) const {
    CheckCell(row, column, ftString);
    const TMRunCells<TMTextCells>& c = columns_[static_cast<std::size_t>(column)].texts;
    return c.cells.View(c.Get(static_cast<std::size_t>(row)));
}

inline void TMDataSet::SetText(int row, int column, std::string_view value) {
    CheckCell(row, column, ftString);
    TMRunCells<TMTextCells>& c = columns_[static_cast<std::size_t>(column)].texts;
    const auto r = static_cast<std::size_t>(row);
    // Rows filled in order: the next row of a column with a text per row.
    if (!c.uniform && r == c.cells.size() && c.cells.TryPushBack(value)) {
        c.stored = c.cells.size();
        return;
    }
    // The next row of a run of one text joins the run without bytes of its own.
    if (c.uniform && r == c.stored && c.stored > 0 && !value.empty() &&
        c.cells.Holds(c.cells[0], value)) {
        ++c.stored;
        return;
    }
    StoreText(row, column, value);
}

inline int TMDataSet::GetInt(int row, int column) const {
    CheckCell(row, column, ftInteger);
    return columns_[static_cast<std::size_t>(column)].ints.Get(static_cast<std::size_t>(row));
}

inline void TMDataSet::SetInt(int row, int column, int value) {
    CheckCell(row, column, ftInteger);
    TMRunCells<TMIntCells>& c = columns_[static_cast<std::size_t>(column)].ints;
    const auto r = static_cast<std::size_t>(row);
    if (r == c.stored) {
        // The next row of a run of one nonzero value joins it; the next row of a column with
        // a value per row is appended when the column's width holds the value.
        if (c.uniform ? c.stored > 0 && value != 0 && c.cells[0] == value
                      : c.cells.PushBackNarrow(value)) {
            c.stored = r + 1;
            return;
        }
    }
    StoreInt(row, column, value);
}

inline long double TMDataSet::GetExtended(int row, int column) const {
    CheckCell(row, column, ftExtended);
    return columns_[static_cast<std::size_t>(column)].extendeds.Get(static_cast<std::size_t>(row));
}

inline bool TMDataSet::GetWholeExtended(int row, int column, std::int32_t& value) const {
    CheckCell(row, column, ftExtended);
    const TMRunCells<TMExtendedCells>& c = columns_[static_cast<std::size_t>(column)].extendeds;
    const auto r = static_cast<std::size_t>(row);
    if (r >= c.stored) {
        value = 0;
        return true;
    }
    return c.cells.NarrowestAt(c.uniform ? 0 : r, value);
}

inline void TMDataSet::SetExtended(int row, int column, long double value) {
    CheckCell(row, column, ftExtended);
    TMRunCells<TMExtendedCells>& c = columns_[static_cast<std::size_t>(column)].extendeds;
    const auto r = static_cast<std::size_t>(row);
    // The next row of a column with a value per row.
    if (!c.uniform && r == c.stored) {
        c.cells.push_back(value);
        c.stored = r + 1;
        return;
    }
    StoreExtended(row, column, value);
}
