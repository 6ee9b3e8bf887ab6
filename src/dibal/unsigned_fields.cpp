#include "dibal/unsigned_fields.h"

#include <initializer_list>

namespace dibal {
namespace {

// The field a negative price came from: the factor when it is negative, as it flips every
// price of the goods, else the price's own field.
int PriceField(const WholePrice& price, int field, int priceFactor) {
    if (!price.negative) return 0;
    return priceFactor < 0 ? kFieldIleWKodzie : field;
}

int FirstOf(std::initializer_list<int> fields) {
    for (const int field : fields)
        if (field != 0) return field;
    return 0;
}

}  // namespace

int NegativeFieldNumber(const RecordFields& f, const std::string& series, int levelField,
                        int priceFactor) {
    const int price = PriceField(f.price, levelField, priceFactor);
    const int key = f.key < 0 ? kFieldOpis2 : 0;
    if (series == "M") return FirstOf({price, key});

    const int otherPrices = FirstOf({PriceField(f.priceHurt, kFieldCena + 1, priceFactor),
                                     PriceField(f.priceNoc, kFieldCena + 2, priceFactor)});
    // A negative label, picture or section is never limited to 0, so on series L, H and H2 it
    // always brings the third line with it.
    const int extras =
        f.label < 0 || f.picture < 0 || f.section < 0 ? kFieldOpis2 : 0;
    const int expiry = f.expiry < 0 ? kFieldTerminW : 0;
    if (series == "A" || series == "K") {
        // X1 has no picture field and always carries the expiry.
        const int x1Extras = f.label < 0 || f.section < 0 ? kFieldOpis2 : 0;
        return FirstOf({price, otherPrices, key, x1Extras, expiry});
    }
    return FirstOf({price, otherPrices, key, extras, f.sendExpiry ? expiry : 0});
}

}  // namespace dibal
