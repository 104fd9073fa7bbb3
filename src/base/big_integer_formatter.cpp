#include "base/big_integer_formatter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

static_assert(GMP_NAIL_BITS == 0, "the limb reader below assumes limbs without nail bits");

// How many leading bits of a power of ten the fast path keeps. With 49 bits, a quotient below
// 10^4 < 2^14 keeps the number's top-bit window below 2^63, so every product and sum fits in
// 64-bit arithmetic, also on 32-bit phones without a 128-bit integer type.
constexpr std::size_t kPowerTopBits = 49;

constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

// The tiers below the first letter pair, one letter each but tier 0, which has none. A lone "k"
// would misread beside "K", so the single letters skip it; from the pairs on, every letter takes
// its turn.
constexpr std::string_view kFirstSuffixes{"\0KMBQabcdefghijlmnopqrstuvwxyz", 30};
static_assert(kFirstSuffixes.back() == 'z' && kFirstSuffixes.find('k') == std::string_view::npos);

// From tier 30 on, the tiers run through a..z again and again, one letter longer each round:
// "aa".."zz", then "aaa".."zzz". So a tier's letter and length follow from two divisions, and no
// list of the earlier tiers is ever needed.
struct LetterRun {
    char letter;
    std::size_t length;
};

constexpr LetterRun LetterRunOf(std::size_t tier) {
    const std::size_t sinceFirstPair = tier - kFirstSuffixes.size();
    return {static_cast<char>('a' + sinceFirstPair % 26), sinceFirstPair / 26 + 2};
}

static_assert(LetterRunOf(30).letter == 'a' && LetterRunOf(30).length == 2);
static_assert(LetterRunOf(40).letter == 'k' && LetterRunOf(55).letter == 'z' && LetterRunOf(55).length == 2);
static_assert(LetterRunOf(56).letter == 'a' && LetterRunOf(56).length == 3);

// floor(|x| / 2^shift), for an x where that value fits in 64 bits.
std::uint64_t BitsFrom(mpz_srcptr x, std::size_t shift) {
    constexpr std::size_t limbBits = GMP_NUMB_BITS;
    auto limb = static_cast<mp_size_t>(shift / limbBits);
    const std::size_t offset = shift % limbBits;
    std::uint64_t value = static_cast<std::uint64_t>(mpz_getlimbn(x, limb)) >> offset;
    for (std::size_t got = limbBits - offset; got < 64; got += limbBits) {
        value |= static_cast<std::uint64_t>(mpz_getlimbn(x, ++limb)) << got;
    }
    return value;
}

// A display is fixed by the decimal digit count and, from four digits on, the first three digits.
// The rest of the number never matters, which is what lets big numbers skip the decimal text.
struct Leading {
    std::size_t digitCount = 0;
    unsigned firstThree = 0;  // from 4 digits on: the first three digits; below: the whole value
};

// Powers of ten in full, for the rare exact division and for filling the table below. A few
// entries are enough: a round amount shown every frame keeps its power, others come and go.
struct ExactPower {
    long exponent = -1;
    BigInteger value;
    std::uint64_t lastUse = 0;
};

struct ExactPowers {
    std::array<ExactPower, 8> entries;
    std::uint64_t useClock = 0;
    BigInteger quotient;  // scratch of the exact division, so it keeps its buffer between calls
};

ExactPowers& Exact() {
    static ExactPowers powers;
    return powers;
}

const BigInteger& ExactPowerOfTen(long exponent) {
    ExactPowers& powers = Exact();
    ExactPower* victim = &powers.entries[0];
    for (ExactPower& entry : powers.entries) {
        if (entry.exponent == exponent) {
            entry.lastUse = ++powers.useClock;
            return entry.value;
        }
        if (entry.lastUse < victim->lastUse) victim = &entry;
    }
    mpz_ui_pow_ui(victim->value.get_mpz_t(), 10, static_cast<unsigned long>(exponent));
    victim->exponent = exponent;
    victim->lastUse = ++powers.useClock;
    return victim->value;
}

// Everything the fast path needs for magnitudes of one bit length b, so that a call reads one
// table entry and a few bits of the number and calls nothing in GMP. Every b-bit number has
// fewestDigits or fewestDigits + 1 digits, where fewestDigits is the digit count of 2^(b-1);
// P = 10^(fewestDigits - 3) then splits off the first three or four digits.
struct BitLengthEntry {
    std::size_t bits = 0;          // the bit length served; 0 while the slot is empty
    std::size_t fewestDigits = 0;
    long exponent = 0;             // of P
    std::size_t shift = 0;         // bit length of P minus kPowerTopBits
    std::uint64_t top = 0;         // floor(P / 2^shift), in [2^48, 2^49)
    std::uint64_t reciprocal = 0;  // floor(2^80 / top), in (2^31, 2^32]: stands in for a division
};

// Kept out of line, so the every-call path stays a small function without its stack frame.
[[gnu::cold, gnu::noinline]] void FillEntry(BitLengthEntry& slot, std::size_t bits) {
    // mpz_sizeinbase may count one digit too many; the comparison with 10^(digits - 1) settles it.
    BigInteger smallest;
    mpz_setbit(smallest.get_mpz_t(), bits - 1);
    std::size_t digits = mpz_sizeinbase(smallest.get_mpz_t(), 10);
    if (ExactPowerOfTen(static_cast<long>(digits - 1)) > smallest) --digits;

    const long exponent = static_cast<long>(digits - 3);
    const BigInteger& power = ExactPowerOfTen(exponent);
    slot.fewestDigits = digits;
    slot.exponent = exponent;
    slot.shift = mpz_sizeinbase(power.get_mpz_t(), 2) - kPowerTopBits;
    slot.top = BitsFrom(power.get_mpz_t(), slot.shift);
    BigInteger top;
    mpz_import(top.get_mpz_t(), 1, -1, sizeof slot.top, 0, 0, &slot.top);
    BigInteger reciprocal;
    mpz_setbit(reciprocal.get_mpz_t(), 80);
    reciprocal /= top;
    slot.reciprocal = BitsFrom(reciprocal.get_mpz_t(), 0);
    slot.bits = bits;
}

// Two entries per set, the older one replaced on a miss: the many magnitudes on screen at once
// (money, hit points, prices, floating damage) keep their entries even when two bit lengths share
// a set. Constant-initialised, so the hot path needs no guard.
struct BitLengthSet {
    std::array<BitLengthEntry, 2> ways;
    std::size_t lastUsed = 0;
};
constinit std::array<BitLengthSet, 1024> byBitLength{};

// Both ways are compared without first reading which one was used last: one load less on the
// path every call takes.
const BitLengthEntry& EntryForBits(std::size_t bits) {
    BitLengthSet& set = byBitLength[bits % byBitLength.size()];
    std::size_t way = 0;
    if (set.ways[0].bits != bits) {
        way = 1;
        if (set.ways[1].bits != bits) {
            way = 1 - set.lastUsed;
            FillEntry(set.ways[way], bits);
        }
    }
    set.lastUsed = way;
    return set.ways[way];
}

// floor(|number| / 10^exponent) by a real division; the quotient is small, so this costs one
// pass over the number.
[[gnu::cold, gnu::noinline]] unsigned ExactQuotient(mpz_srcptr number, long exponent) {
    // The sign lives in the size field, so a read-only view of the same limbs is the magnitude
    // without copying the number.
    mpz_t view;
    mpz_srcptr magnitude = mpz_roinit_n(view, mpz_limbs_read(number), static_cast<mp_size_t>(mpz_size(number)));
    mpz_ptr quotient = Exact().quotient.get_mpz_t();
    mpz_tdiv_q(quotient, magnitude, ExactPowerOfTen(exponent).get_mpz_t());
    return static_cast<unsigned>(mpz_get_ui(quotient));
}

// The digit count and first three digits of a number of at least 2^64 in magnitude m.
//
// With P from the entry of m's bit length, q = floor(m / P) lies in [100, 9999]: three digits when
// m has fewestDigits digits, four when it has one more. Write m and P as their top bits times 2^s:
// nTop <= m / 2^s < nTop + 1 and top <= P / 2^s < top + 1. Let c = floor(nTop / top). Then
// m / P < (nTop + 1) / top <= c + 1, so q <= c; and m / P > nTop / (top + 1), so q >= c as soon
// as c * (top + 1) <= nTop. That check can fail only when m / P lies within about 10^4 / 2^48 of
// an integer - m is a round number like 10^k, 2 * 10^k or 1999...9 - and then one exact
// division settles it.
Leading LeadingOfLarge(mpz_srcptr number) {
    const std::size_t limbs = mpz_size(number);
    const auto topLimb = static_cast<mp_limb_t>(mpz_getlimbn(number, static_cast<mp_size_t>(limbs - 1)));
    const std::size_t bits = limbs * GMP_NUMB_BITS - static_cast<std::size_t>(std::countl_zero(topLimb));
    const BitLengthEntry& entry = EntryForBits(bits);

    // m < 10^4 * P < 2^(14 + bit length of P), so nTop < 2^63 and no product below overflows.
    const std::uint64_t nTop = BitsFrom(number, entry.shift);
    // (nTop >> 31) * reciprocal / 2^49 falls short of nTop / top by less than 2^-16, so its floor
    // is c or c - 1; one comparison tells which.
    std::uint64_t q = ((nTop >> 31) * entry.reciprocal) >> 49;
    if (nTop >= (q + 1) * entry.top) ++q;
    if (q * (entry.top + 1) > nTop) q = ExactQuotient(number, entry.exponent);
    assert(q >= 100 && q <= 9999 && "the leading digits of a large number fell outside [100, 9999]");
    if (q >= 1000) return {entry.fewestDigits + 1, static_cast<unsigned>(q / 10)};
    return {entry.fewestDigits, static_cast<unsigned>(q)};
}

Leading LeadingOfSmall(std::uint64_t value) {
    std::size_t digitCount = 1;
    while (digitCount < kPowersOfTen.size() && value >= kPowersOfTen[digitCount]) ++digitCount;
    if (digitCount < 4) return {digitCount, static_cast<unsigned>(value)};
    return {digitCount, static_cast<unsigned>(value / kPowersOfTen[digitCount - 3])};
}

// The exponent after "e" of the scientific and engineering forms, as digits into `head`.
std::size_t PutExponent(char* head, std::size_t length, std::size_t exponent) {
    head[length++] = 'e';
    char digits[20];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + exponent % 10);
        exponent /= 10;
    } while (exponent != 0);
    while (count != 0) head[length++] = digits[--count];
    return length;
}

// Appends the display from its leading digits. The few head characters go through a local
// buffer; a long suffix follows as a run of its letter after one reserve, so the only allocation
// is the text's own growth.
void AppendDisplay(std::string& text, bool negative, Leading leading, BigIntegerFormatter::Notation notation) {
    using Notation = BigIntegerFormatter::Notation;
    std::array<char, 32> head;  // written before it is read; zeroing it measured on the 4-digit path
    std::size_t length = 0;
    if (negative) head[length++] = '-';
    const unsigned hundreds = leading.firstThree / 100;
    const unsigned tens = leading.firstThree / 10 % 10;
    const unsigned ones = leading.firstThree % 10;
    const auto digit = [](unsigned d) { return static_cast<char>('0' + d); };

    if (leading.digitCount < 4) {
        if (hundreds != 0) head[length++] = digit(hundreds);
        if (hundreds != 0 || tens != 0) head[length++] = digit(tens);
        head[length++] = digit(ones);
        text.append(head.data(), length);
        return;
    }
    // Scientific always has one integer digit; the suffix and engineering forms have as many as
    // the number's place within its group of three.
    const std::size_t wholeDigits = notation == Notation::kScientific ? 0 : (leading.digitCount - 1) % 3;
    switch (wholeDigits) {
        case 0:
            head[length++] = digit(hundreds);
            if (tens != 0 || ones != 0) {
                head[length++] = '.';
                head[length++] = digit(tens);
                if (ones != 0) head[length++] = digit(ones);
            }
            break;
        case 1:
            head[length++] = digit(hundreds);
            head[length++] = digit(tens);
            if (ones != 0) {
                head[length++] = '.';
                head[length++] = digit(ones);
            }
            break;
        default:
            head[length++] = digit(hundreds);
            head[length++] = digit(tens);
            head[length++] = digit(ones);
            break;
    }
    const std::size_t tier = (leading.digitCount - 1) / 3;
    if (notation != Notation::kSuffix) {
        const std::size_t exponent = notation == Notation::kScientific ? leading.digitCount - 1 : 3 * tier;
        length = PutExponent(head.data(), length, exponent);
        text.append(head.data(), length);
        return;
    }
    if (tier < kFirstSuffixes.size()) {
        // From four digits on the tier is at least 1, so there is a letter. It goes in on its own
        // rather than into the head: copying the head right after writing one more byte to it
        // measured slower.
        text.append(head.data(), length);
        text.push_back(kFirstSuffixes[tier]);
        return;
    }
    const LetterRun run = LetterRunOf(tier);
    const std::size_t needed = text.size() + length + run.length;
    if (needed > text.capacity()) text.reserve(needed);
    text.append(head.data(), length);
    // A short run is copied from a buffer filled in one go, which measured faster than the
    // general append of a repeated letter; 16 letters cover amounts of up to 1,260 digits.
    std::array<char, 16> shortRun;
    if (run.length <= shortRun.size()) {
        shortRun.fill(run.letter);
        text.append(shortRun.data(), run.length);
    } else {
        text.append(run.length, run.letter);
    }
}

inline void AppendNumber(std::string& text, const BigInteger& number, BigIntegerFormatter::Notation notation) {
    mpz_srcptr n = number.get_mpz_t();
    const bool negative = mpz_sgn(n) < 0;
    if (mpz_size(n) * GMP_NUMB_BITS <= 64) {
        AppendDisplay(text, negative, LeadingOfSmall(BitsFrom(n, 0)), notation);
    } else {
        AppendDisplay(text, negative, LeadingOfLarge(n), notation);
    }
}

constexpr std::array<std::string_view, 3> kNotationNames{"suffix", "scientific", "engineering"};

// Plain static state, read on every display: the whole game shows one notation at a time.
constinit BigIntegerFormatter::Notation currentNotation = BigIntegerFormatter::Notation::kSuffix;

bool IsDigits(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return !text.empty();
}

}  // namespace

void BigIntegerFormatter::SetNotation(Notation notation) { currentNotation = notation; }

BigIntegerFormatter::Notation BigIntegerFormatter::CurrentNotation() { return currentNotation; }

std::string_view BigIntegerFormatter::NotationName(Notation notation) {
    return kNotationNames[static_cast<std::size_t>(notation)];
}

std::optional<BigIntegerFormatter::Notation> BigIntegerFormatter::ParseNotation(std::string_view name) {
    for (std::size_t i = 0; i < kNotationNames.size(); ++i) {
        if (kNotationNames[i] == name) return static_cast<Notation>(i);
    }
    return std::nullopt;
}

std::string BigIntegerFormatter::FormatWithSuffix(const BigInteger& number, bool forSave) {
    if (forSave) return ToDecimal(number);
    std::string text;
    AppendNumber(text, number, currentNotation);
    return text;
}

std::string BigIntegerFormatter::Format(const BigInteger& number, Notation notation) {
    std::string text;
    AppendNumber(text, number, notation);
    return text;
}

void BigIntegerFormatter::AppendWithSuffix(std::string& text, const BigInteger& number) {
    AppendNumber(text, number, currentNotation);
}

void BigIntegerFormatter::Append(std::string& text, const BigInteger& number, Notation notation) {
    AppendNumber(text, number, notation);
}

std::string BigIntegerFormatter::FormatNumberWithSuffixString(std::string_view numberAsString, bool forSave) {
    if (!forSave) return FormatNumberString(numberAsString, currentNotation);
    const bool negative = !numberAsString.empty() && numberAsString.front() == '-';
    std::string_view digits = numberAsString.substr(negative ? 1 : 0);
    if (!IsDigits(digits)) return std::string(numberAsString);
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size() - 1));
    std::string text = (negative && digits != "0") ? "-" : "";
    return text.append(digits);
}

// This is the rule as the game states it, step by step on the text. It is deliberately not shared
// with FormatWithSuffix's arithmetic, so the tests can hold one against the other.
std::string BigIntegerFormatter::FormatNumberString(std::string_view numberAsString, Notation notation) {
    const bool negative = !numberAsString.empty() && numberAsString.front() == '-';
    std::string_view digits = numberAsString.substr(negative ? 1 : 0);
    if (!IsDigits(digits)) return std::string(numberAsString);
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size() - 1));

    std::string text = (negative && digits != "0") ? "-" : "";
    if (digits.size() < 4) return text.append(digits);

    const std::size_t n = digits.size() - 1;
    const std::size_t wholeLength = notation == Notation::kScientific ? 1 : n % 3 + 1;
    std::string shown(digits.substr(0, wholeLength));
    shown += '.';
    shown += digits.substr(wholeLength, 3 - wholeLength);
    while (shown.back() == '0') shown.pop_back();
    if (shown.back() == '.') shown.pop_back();
    text.append(shown);
    switch (notation) {
        case Notation::kSuffix:
            AppendSuffix(text, n / 3);
            break;
        case Notation::kScientific:
            text += 'e' + std::to_string(n);
            break;
        case Notation::kEngineering:
            text += 'e' + std::to_string(n / 3 * 3);
            break;
    }
    return text;
}

std::string BigIntegerFormatter::GetSuffixForNumber(int suffixIndex) {
    assert(suffixIndex >= 0 && "GetSuffixForNumber takes a tier >= 0: (decimal digit count - 1) / 3");
    std::string suffix;
    if (suffixIndex > 0) AppendSuffix(suffix, static_cast<std::size_t>(suffixIndex));
    return suffix;
}

void BigIntegerFormatter::AppendSuffix(std::string& text, std::size_t tier) {
    if (tier < kFirstSuffixes.size()) {
        if (tier != 0) text.push_back(kFirstSuffixes[tier]);
        return;
    }
    const LetterRun run = LetterRunOf(tier);
    text.append(run.length, run.letter);
}

std::size_t BigIntegerFormatter::SuffixLength(std::size_t tier) {
    if (tier == 0) return 0;
    return tier < kFirstSuffixes.size() ? 1 : LetterRunOf(tier).length;
}
