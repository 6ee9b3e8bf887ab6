// SkalnixAction::SharedScaleCodes: goods of one export that would meet under one PLU code on the
// scale. The scale keeps only the last record of a code, so sending both would report two goods
// done while one of them is lost or shows the other's price.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dibal/skalnixaction.h"
#include "exportdata/ksexpbuf.h"

namespace {

// A PLU code is five or six digits, so it is its number.
int CodeNumberOf(const std::string& code) {
    int number = 0;
    for (const char c : code) number = number * 10 + (c - '0');
    return number;
}

// Puts the operation's rejection list aside while codes are only looked at, and back however
// the look ends.
class QuietRejections {
public:
    explicit QuietRejections(std::vector<std::string>& list) : list_(list) { kept_.swap(list_); }
    ~QuietRejections() { kept_.swap(list_); }
    QuietRejections(const QuietRejections&) = delete;
    QuietRejections& operator=(const QuietRejections&) = delete;

private:
    std::vector<std::string>& list_;
    std::vector<std::string> kept_;
};

}  // namespace

std::unordered_map<int, int> SkalnixAction::SharedScaleCodes() {
    std::unordered_map<int, int> shared;  // row -> PLU of another goods of its code
    KSTowColumns columns;
    for (const int column : {colPlu, colKod, colStatus}) columns.set(static_cast<std::size_t>(column));
    std::unordered_map<int, std::pair<int, int>> firstOfCode;  // code -> row, PLU
    KSTowRec goods;
    std::string code;
    QuietRejections quiet(RejectedList);
    for (int i = 0; i < ExpBuf->LiczbaTowarow; ++i) {
        ExpBuf->CzytajRec(i, goods, columns);
        // Deletions take a code off the scale and PLU 0 names no goods of the host: neither
        // makes a pair. Goods kept back before their code is made do not either.
        if (goods.plu == 0 || goods.status < stDod || goods.status > stCen) continue;
        if (ExpBuf->BadNumberFields.count(goods.nr_buf) != 0 || LacksCodeTemplates(goods)) continue;
        if (!FormatPluCode(goods, code)) continue;
        const auto [first, isNew] = firstOfCode.try_emplace(CodeNumberOf(code), i, goods.plu);
        if (isNew) continue;
        // A third goods of a code names the first; the first names the second.
        shared.emplace(i, first->second.second);
        shared.emplace(first->second.first, goods.plu);
    }
    return shared;
}
