// The export-file generator: the same options always give the same bytes.
#include "export_generator.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace benchgen {
namespace {

// SplitMix64: small, fast and the same on every platform.
class Random {
public:
    // The seed is the whole state, so two generators built with the same seed give the same
    // sequence; this is what makes equal options give equal bytes.
    explicit Random(std::uint64_t seed) : state_(seed) {}
    // Each call moves the state forward by a fixed step and then mixes the new state with
    // xor-shifts and multiplies. Unsigned arithmetic wraps modulo 2^64, so the result is the same
    // on every platform.
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The result is in [0, n) and takes one value from the stream. n must be positive: zero
    // divides by zero, and a negative n turns into a huge unsigned divisor.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t state_;
};

// Windows-1250 words: ą \xB9, ć \xE6, ę \xEA, ł \xB3, ń \xF1, ó \xF3, ś \x9C, ź \x9F, ż \xBF,
// Ż \xAF, Ł \xA3, Ś \x8C.
const char* const kProducts[] = {
    "Chleb", "Bu\xB3ka", "Mas\xB3o", "Ser \xBF\xF3\xB3ty", "Szynka", "Kie\xB3\x62\x61sa",
    "Jab\xB3ka", "Gruszki", "Pomidory", "Og\xF3rki", "Ziemniaki", "Cebula", "Marchew",
    "Twar\xF3g", "\x8Cmietana", "Kefir", "Jogurt", "Pier\xBFyk", "Ciastka", "Cukierki",
    "Kawa", "Herbata", "Mi\xF3\x64", "D\xBF" "em", "Pieczarki", "Kurczak", "Schab", "Boczek",
    "\xA3oso\x9C", "Dorsz", "\x8Cliwki", "Wi\x9Cnie", "Orzechy", "Rodzynki", "\xAF\x75rek"};
const char* const kKinds[] = {
    "wiejski", "\x9Cwie\xBFy", "w\xEA" "dzony", "domowy", "tradycyjny", "ekologiczny",
    "polski", "krojony", "mro\xBFony", "suszony", "kwa\x9Cny", "s\xB3odki", "pikantny",
    "pe\xB3noziarnisty", "z\xB3ocisty", "delikatesowy"};
const char* const kMakers[] = {"Pod\xB3\x61sie", "Mazowsze", "Ma\xB3opolska", "Kaszuby",
                               "\x8Cl\xB9sk", "Wielkopolska", "Kujawy", "Podkarpacie"};
// Each entry becomes one header line after "JM;". Its leading number is the unit a goods line can
// name: weighted goods use 2, other goods use 1 or 3.
const char* const kUnits[] = {"1;0;szt.", "2;3;kg", "3;0;op.", "4;2;l"};

// Each digit comes from its own Below(10) call, so this uses `count` values of the stream.
std::string Digits(Random& random, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += static_cast<char>('0' + random.Below(10));
    return s;
}

// The last `count` digits of `number`, zeros in front.
std::string ArticleDigits(long long number, int count) {
    // The digits are filled in from the right until the number runs out. Higher digits are
    // dropped: 1234567 with count 6 gives "234567", and 42 gives "000042". A count of 0 gives an
    // empty string, and a number of 0 or less gives all zeros.
    std::string s(static_cast<size_t>(count), '0');
    for (int i = count - 1; i >= 0 && number > 0; --i, number /= 10)
        s[static_cast<size_t>(i)] = static_cast<char>('0' + number % 10);
    return s;
}

}  // namespace

// Digits at even positions (0-based) weigh 1 and digits at odd positions weigh 3; the check digit
// raises the sum to a multiple of ten. For "590123412345" the sum is 83, so the result is '7'.
// Only the characters that are present count, and they are not checked to be digits.
char Ean13CheckDigit(const std::string& twelveDigits) {
    int sum = 0;
    for (int i = 0; i < 12 && i < static_cast<int>(twelveDigits.size()); ++i)
        sum += (twelveDigits[static_cast<size_t>(i)] - '0') * (i % 2 ? 3 : 1);
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

std::uint64_t WriteExportFile(const std::string& path, const ExportOptions& options) {
    // fclose runs on every way out of the function, including the throws.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                          &std::fclose);
    if (!file) throw std::runtime_error("cannot write " + path);
    Random random(options.seed);
    std::string out;
    out.reserve(1 << 20);
    std::uint64_t size = 0;
    // Writes out the buffer and adds its length to the returned size. A short write throws. An
    // empty buffer is skipped but still cleared.
    auto flush = [&] {
        if (!out.empty() && std::fwrite(out.data(), 1, out.size(), file.get()) != out.size())
            throw std::runtime_error("cannot write " + path);
        size += out.size();
        out.clear();
    };

    // Every line, header and goods alike, ends in CR LF.
    out += "# export file for benchmarks\r\n";
    out += "VAT;23;2300\r\nVAT;8;800\r\nVAT;5;500\r\nVAT;0;0\r\n";
    for (const char* unit : kUnits) out += std::string("JM;") + unit + "\r\n";
    out += "[TOWARY]\r\n";

    // The pick ranges come from the arrays. Adding or removing a word changes which entries a
    // given seed picks, so it changes the output.
    const int products = sizeof kProducts / sizeof *kProducts;
    const int kinds = sizeof kKinds / sizeof *kKinds;
    const int makers = sizeof kMakers / sizeof *kMakers;
    const char* const rates[] = {"23", "8", "5", "0"};
    // Repeated entries weight the pick: DOD comes up 3 times in 7, AKT 2, CEN 1 and USU 1.
    const char* const actions[] = {"DOD", "DOD", "DOD", "AKT", "AKT", "CEN", "USU"};
    const std::string prefix = options.prefix.substr(0, 12);
    for (long long i = 0; i < options.goods; ++i) {
        const long long plu = i + 1;
        // The order of the random draws is part of the output: moving a draw changes every later
        // value for the same seed. A weightedPercent of 0 never makes weighted goods, and 100 or
        // more always does.
        const bool weighted = random.Below(100) < options.weightedPercent;
        std::string code;
        if (weighted) {
            // prefix, article number, zero weight part, check digit. The article is the goods
            // number, so no two goods meet under one scale code while the code space lasts:
            // goods that share a code are kept back, and the benchmark is about sending.
            const int articleDigits = static_cast<int>(8 - std::min<size_t>(prefix.size(), 8));
            code = prefix + ArticleDigits(plu, articleDigits) + "0000";
            // This only cuts when the prefix is 9 to 12 characters long; the trailing zeros are
            // then lost first.
            code = code.substr(0, 12);
        } else {
            // Twelve digits, the same length as a weighted code before its check digit.
            code = "59" + Digits(random, 10);
        }
        // Thirteen characters from here on.
        code += Ean13CheckDigit(code);
        const char* product = kProducts[random.Below(products)];
        const char* kind = kKinds[random.Below(kinds)];
        const char* maker = kMakers[random.Below(makers)];
        // The price is 99 to 9998, and the three lower prices come from integer division: 1000
        // gives 900, 800 and 700.
        const int price = 99 + random.Below(9900);
        const int rate = random.Below(4);
        const int unit = weighted ? 2 : 1 + 2 * random.Below(2);
        // snprintf cuts a longer line at 1023 bytes and always terminates it.
        char line[1024];
        std::snprintf(line, sizeof line,
                      "PLU;%lld;%lld;%s;%s %s;%d;%d;%d;%d;%s;%d;%c;%d;%c;F;F;0;;%d;%s;"
                      "%s %s;Producent: %s;10.71.11.0;;%d;-1;1000;Przechowywa\xE6 w suchym miejscu;"
                      "Partia %d;0;%s00;%s %s %s;%d\r\n",
                      plu, plu % 1000, code.c_str(), product, kind, price, price * 9 / 10,
                      price * 8 / 10, price * 7 / 10, rates[rate], unit, weighted ? 'T' : 'F',
                      weighted ? 3 : 0, weighted ? 'T' : 'F', 1 + random.Below(20),
                      actions[random.Below(7)], product, kind, maker, random.Below(30),
                      random.Below(1000), rates[rate], product, kind, maker, 1 + random.Below(12));
        out += line;
        // Flushing at 1 MiB or more keeps memory bounded; the reserve above matches this
        // threshold.
        if (out.size() >= (1 << 20)) flush();
    }
    flush();
    // This equals every byte handed to fwrite, because the last flush has already emptied the
    // buffer.
    return size;
}

}  // namespace benchgen
