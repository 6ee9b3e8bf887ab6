// DIBAL record fields carry digits only: a minus sign written into one would reach the scale as
// a corrupt number. This finds the export-file field that would put one there.
#pragma once

#include <string>

#include "dibal/records_layouts.h"

namespace dibal {

// The goods-line field numbers reported for a negative value.
constexpr int kFieldCena = 5;
constexpr int kFieldOpis2 = 21;  // key, label, picture and section
constexpr int kFieldTerminW = 24;
constexpr int kFieldIleWKodzie = 26;  // the price factor scales every price

// Which goods-line field gave a negative number to a field that the records of `series` carry
// for `f` (L3/H3 fields only when that line is written), or 0 when none did. `levelField` is the
// field of the configured price level (5-8); `priceFactor` the goods' ile_w_kodzie, named
// instead of a price it turned negative.
int NegativeFieldNumber(const RecordFields& f, const std::string& series, int levelField,
                        int priceFactor);

}  // namespace dibal
