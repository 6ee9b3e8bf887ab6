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
    KSTowColumns columns;
    for (const int column : {colPlu, colKod, colStatus}) columns.set(static_cast<std::size_t>(column));
    // Per code: the first PLU met and, once there is one, another PLU. The same PLU twice is
    // one goods of the host written twice: the scale keeps its last record, as the host meant.
    struct CodeUse {
        int firstPlu;
        int otherPlu;
        bool shared;
    };
    std::unordered_map<int, CodeUse> uses;
    struct Candidate {
        int row, code, plu;
    };
    std::vector<Candidate> candidates;
    KSTowRec goods;
    std::string code;
    {
        QuietRejections quiet(RejectedList);
        for (int i = 0; i < ExpBuf->LiczbaTowarow; ++i) {
            ExpBuf->CzytajRec(i, goods, columns);
            // Deletions take a code off the scale and PLU 0 names no goods of the host: neither
            // makes a pair. Goods kept back before their code is made do not either.
            if (goods.plu == 0 || goods.status < stDod || goods.status > stCen) continue;
            if (ExpBuf->BadNumberFields.count(goods.nr_buf) != 0 || LacksCodeTemplates(goods))
                continue;
            if (!FormatPluCode(goods, code)) continue;
            const int number = CodeNumberOf(code);
            candidates.push_back({i, number, goods.plu});
            const auto [use, isNew] = uses.try_emplace(number, CodeUse{goods.plu, 0, false});
            if (!isNew && !use->second.shared && goods.plu != use->second.firstPlu)
                use->second = CodeUse{use->second.firstPlu, goods.plu, true};
        }
    }
    // Each goods of a shared code names another PLU of it: the first, or for the goods of the
    // first PLU the next one.
    std::unordered_map<int, int> shared;  // row -> PLU of another goods of its code
    for (const Candidate& c : candidates) {
        const CodeUse& use = uses.at(c.code);
        if (use.shared) shared.emplace(c.row, c.plu == use.firstPlu ? use.otherPlu : use.firstPlu);
    }
    return shared;
}
