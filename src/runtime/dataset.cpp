#include "runtime/dataset.h"

#include <algorithm>
#include <limits>

#include "runtime/exceptions.h"

// ---- TMField: the cell of its column in the owner's current row ----

std::string TMField::AsString() const { return owner_->GetText(owner_->GetPosition(), index_); }
int TMField::AsInteger() const { return owner_->GetInt(owner_->GetPosition(), index_); }
long double TMField::AsExtended() const {
    return owner_->GetExtended(owner_->GetPosition(), index_);
}
double TMField::AsDateTime() const { return owner_->GetDateTime(owner_->GetPosition(), index_); }
void TMField::SetAsString(std::string_view value) {
    owner_->SetText(owner_->GetPosition(), index_, value);
}
void TMField::SetAsInteger(int value) { owner_->SetInt(owner_->GetPosition(), index_, value); }
void TMField::SetAsExtended(long double value) {
    owner_->SetExtended(owner_->GetPosition(), index_, value);
}
void TMField::SetAsDateTime(double value) {
    owner_->SetDateTime(owner_->GetPosition(), index_, value);
}

// ---- TMDataSet ----

int TMDataSet::AddField(const std::string& name, TMFieldType type) {
    if (open_ || rows_ > 0) throw Exception("Cannot add field \"" + name + "\" to an open dataset");
    if (type != ftString && type != ftInteger && type != ftExtended && type != ftDateTime)
        ThrowRangeError();
    Column column;
    column.name = name;
    column.type = type;
    columns_.push_back(std::move(column));
    columnCount_ = static_cast<unsigned>(columns_.size());
    return static_cast<int>(columns_.size()) - 1;
}

void TMDataSet::Open() { open_ = true; }

int TMDataSet::FieldIndex(std::string_view name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

TMFieldType TMDataSet::FieldType(int column) const {
    if (column < 0 || column >= FieldCount()) ThrowRangeError();
    return columns_[static_cast<std::size_t>(column)].type;
}

int TMDataSet::Append() {
    Insert(rows_);
    return rows_ - 1;
}

std::size_t TMDataSet::PlannedRows() const {
    return static_cast<std::size_t>(std::max(rows_, reserved_));
}

void TMDataSet::Insert(int row) {
    if (row < 0 || row > rows_) ThrowRangeError();
    if (rows_ == std::numeric_limits<int>::max()) ThrowRangeError();
    const auto r = static_cast<std::size_t>(row);
    const std::size_t planned = PlannedRows() + 1;
    // A row appended at the end is empty in every column without touching one. A column's
    // stores of other types hold no rows, so they return at once.
    if (row < rows_) {
        for (Column& c : columns_) {
            c.texts.InsertEmpty(r, planned);  // spread copies of one text share its bytes
            c.ints.InsertEmpty(r, planned);
            c.extendeds.InsertEmpty(r, planned);
            c.dates.InsertEmpty(r, planned);
        }
    }
    ++rows_;
    position_ = row;
}

void TMDataSet::Delete(int row) {
    if (row < 0 || row >= rows_) ThrowRangeError();
    const auto r = static_cast<std::size_t>(row);
    for (Column& c : columns_) {
        c.texts.Erase(r);
        c.ints.Erase(r);
        c.extendeds.Erase(r);
        c.dates.Erase(r);
    }
    --rows_;
    if (position_ > rows_) position_ = rows_;
}

void TMDataSet::Clear() {
    for (Column& c : columns_) {
        c.texts.Reset();
        c.ints.Reset();
        c.extendeds.Reset();
        c.dates.Reset();
    }
    rows_ = 0;
    reserved_ = 0;
    position_ = 0;
}

// Only a hint for the columns that come to hold a value per row and for their text pools.
void TMDataSet::Reserve(int rows) {
    if (rows > reserved_) reserved_ = rows;
}

void TMDataSet::SetPosition(int row) {
    if (row < 0 || row >= rows_) ThrowRangeError();
    position_ = row;
}

TMField TMDataSet::FieldByName(std::string_view name) {
    const int index = FieldIndex(name);
    if (index < 0) throw Exception("Field '" + std::string(name) + "' not found");
    return TMField(this, index);
}

TMField TMDataSet::GetFields(int column) {
    if (column < 0 || column >= FieldCount()) ThrowRangeError();
    return TMField(this, column);
}

void TMDataSet::StoreText(int row, int column, std::string_view value) {
    TMRunCells<TMTextCells>& c = columns_[static_cast<std::size_t>(column)].texts;
    const auto r = static_cast<std::size_t>(row);
    // An unchanged text costs nothing: writing a whole record back rewrites every text.
    if (TextView(row, column) == value) return;
    // The value may be a view into this very pool, which the append below can move.
    std::string copy;
    if (c.cells.InPool(value)) {
        copy.assign(value);
        value = copy;
    }
    // The next row of a run of equal texts joins the run without bytes of its own.
    if (c.uniform && r == c.stored && c.stored > 0 && TextView(0, column) == value) {
        ++c.stored;
        return;
    }
    // Rows filled in order (not a row behind the last held one, which is rewriting) plan the
    // pool for every row.
    const TMTextCell fresh = c.cells.Add(value, r, PlannedRows(), r + 1 >= c.stored);
    if (c.uniform && r == 0 && c.stored <= 1) {
        // The one row there is: its text is replaced, the column stays one value.
        if (c.stored == 1)
            c.cells.Set(0, fresh);
        else
            c.cells.assign(1, fresh);
        c.stored = 1;
    } else {
        if (c.uniform) c.Spread(PlannedRows());
        if (r == c.cells.size()) {
            c.cells.push_back(fresh);  // rows are mostly filled in order
        } else {
            if (r > c.cells.size()) c.cells.resize(r + 1, TMTextCell{0, 0});
            c.cells.Set(r, fresh);
        }
        c.stored = c.cells.size();
    }
    c.cells.CompactIfDue();
}

void TMDataSet::StoreInt(int row, int column, int value) {
    columns_[static_cast<std::size_t>(column)].ints.Store(static_cast<std::size_t>(row), value,
                                                          PlannedRows());
}

void TMDataSet::StoreExtended(int row, int column, long double value) {
    columns_[static_cast<std::size_t>(column)].extendeds.Store(static_cast<std::size_t>(row),
                                                               value, PlannedRows());
}

double TMDataSet::GetDateTime(int row, int column) const {
    CheckCell(row, column, ftDateTime);
    return columns_[static_cast<std::size_t>(column)].dates.Get(static_cast<std::size_t>(row));
}

void TMDataSet::SetDateTime(int row, int column, double value) {
    CheckCell(row, column, ftDateTime);
    columns_[static_cast<std::size_t>(column)].dates.Store(static_cast<std::size_t>(row), value,
                                                           PlannedRows());
}
