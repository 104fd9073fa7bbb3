#include "base/big_integer_formatter.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/big_integer.h"

namespace {

BigInteger PowerOfTen(unsigned long exponent) {
    BigInteger power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, exponent);
    return power;
}

unsigned long RandomBelow(gmp_randclass& random, unsigned long bound) {
    return BigInteger(random.get_z_range(bound)).get_ui();
}

// The display rule applied to the full decimal text: what FormatWithSuffix must always equal.
std::string FullConversion(const BigInteger& number) {
    return BigIntegerFormatter::FormatNumberWithSuffixString(number.get_str(), false);
}

// Every number goes through both entry points, so a case fails if either one is wrong.
void ExpectDisplay(const BigInteger& number, const std::string& expected) {
    EXPECT_EQ(BigIntegerFormatter::FormatWithSuffix(number, false), expected) << "number " << number;
    EXPECT_EQ(FullConversion(number), expected) << "number " << number;
    std::string label = "Damage: ";
    BigIntegerFormatter::AppendWithSuffix(label, number);
    EXPECT_EQ(label, "Damage: " + expected) << "number " << number;
}

// Also through one label reused from call to call, behind a caller's prefix, as a frame's hit-point
// text is refilled: a long display followed by a short one must leave nothing behind.
void ExpectSameAsFullConversion(const BigInteger& number) {
    static std::string label;
    const std::string expected = FullConversion(number);
    ASSERT_EQ(BigIntegerFormatter::FormatWithSuffix(number, false), expected)
        << "number with " << number.get_str().size() << " characters: " << number.get_str().substr(0, 40) << "...";
    label.assign("$");
    BigIntegerFormatter::AppendWithSuffix(label, number);
    ASSERT_EQ(label, "$" + expected);
}

// ---------------------------------------------------------------------------------------------
// The display of particular numbers

struct DisplayCase {
    BigInteger number;
    std::string text;
};

std::vector<DisplayCase> DisplayCases() {
    return {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1K"},
        {1001, "1K"},
        {1005, "1K"},
        {1010, "1.01K"},
        {1050, "1.05K"},
        {1100, "1.1K"},
        {1999, "1.99K"},
        {10000, "10K"},
        {10100, "10.1K"},
        {12345, "12.3K"},
        {99999, "99.9K"},
        {100000, "100K"},
        {100500, "100K"},
        {999999, "999K"},
        {1234567, "1.23M"},
        {BigInteger("999999999999"), "999B"},
        {PowerOfTen(12), "1Q"},
        {PowerOfTen(15), "1a"},
        {120 * PowerOfTen(15), "120a"},  // zeros of the whole part stay
        {12 * PowerOfTen(14), "1.2a"},
        {PowerOfTen(42), "1j"},
        {PowerOfTen(45), "1l"},  // no lone k between j and l
        {102 * PowerOfTen(86), "10.2z"},
        {PowerOfTen(87), "1z"},
        {PowerOfTen(90), "1aa"},
        {PowerOfTen(120), "1kk"},
        {PowerOfTen(165), "1zz"},
        {PowerOfTen(168), "1aaa"},
        {PowerOfTen(243), "1zzz"},
        {PowerOfTen(246), "1aaaa"},
        {BigInteger("18446744073709551615"), "18.4b"},  // 2^64 - 1, the largest small number
        {BigInteger("18446744073709551616"), "18.4b"},
        // Tiers 419 and 420, where the suffix grows from 16 to 17 letters.
        {PowerOfTen(1257), "1" + std::string(16, 'z')},
        {-(PowerOfTen(1260) * 999 + 1), "-999" + std::string(17, 'a')},
        // 15,000 digits: tier 4999 is the 4th letter of generation 192, written 193 times.
        {307 * PowerOfTen(14997) + 99, "307" + std::string(193, 'd')},
        // 1,000,000 digits, the longest money a save may hold: tier 333,333.
        {PowerOfTen(999'999), "1" + std::string(12'821, 'j')},
        {PowerOfTen(1'000'000) - 1, "9.99" + std::string(12'821, 'j')},
        {PowerOfTen(1'000'000), "10" + std::string(12'821, 'j')},
        {-PowerOfTen(1'000'002), "-1" + std::string(12'821, 'k')},
        {-1, "-1"},
        {-999, "-999"},
        {-1234, "-1.23K"},
        {-PowerOfTen(15), "-1a"},
        {-(1999 * PowerOfTen(117) - 1), "-1.99kk"},
    };
}

class DisplayTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayTest, ShowsThreeTruncatedDigitsAndTheSuffixOfItsTier) {
    ExpectDisplay(GetParam().number, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Numbers, DisplayTest, ::testing::ValuesIn(DisplayCases()));

// ---------------------------------------------------------------------------------------------
// The suffixes

// The suffixes in tier order, built the long way, as the table of the number display describes
// them: the five base entries, then one generation after another, generation g writing each of
// a..z g + 1 times (without the lone k). Only the current generation is held, so a long walk
// stays cheap.
class SuffixWalk {
public:
    const std::string& Next() {
        if (at_ == generation_.size()) {
            generation_.clear();
            for (char letter = 'a'; letter <= 'z'; ++letter) {
                if (generationsBuilt_ == 0 && letter == 'k') continue;
                generation_.emplace_back(generationsBuilt_ + 1, letter);
            }
            ++generationsBuilt_;
            at_ = 0;
        }
        return generation_[at_++];
    }

private:
    std::vector<std::string> generation_ = {"", "K", "M", "B", "Q"};
    std::size_t at_ = 0;
    std::size_t generationsBuilt_ = 0;
};

// The suffix after `suffix` in the letter runs: the next letter at the same length, and after z,
// a run of a one letter longer.
std::string NextLetterRun(const std::string& suffix) {
    if (suffix.back() == 'z') return std::string(suffix.size() + 1, 'a');
    return std::string(suffix.size(), static_cast<char>(suffix.back() + 1));
}

// Every way of asking for a tier's suffix must give `expected`.
void ExpectSuffix(std::size_t tier, const std::string& expected) {
    ASSERT_EQ(BigIntegerFormatter::GetSuffixForNumber(static_cast<int>(tier)), expected) << "tier " << tier;
    ASSERT_EQ(BigIntegerFormatter::SuffixLength(tier), expected.size()) << "tier " << tier;
    std::string label = "$1.5";
    BigIntegerFormatter::AppendSuffix(label, tier);
    ASSERT_EQ(label, "$1.5" + expected) << "tier " << tier;
}

struct SuffixCase {
    std::size_t tier;
    std::string suffix;
};

// Around every change of kind and length.
const SuffixCase kSuffixes[] = {
    {0, ""},
    {1, "K"},
    {2, "M"},
    {3, "B"},
    {4, "Q"},
    {5, "a"},
    {14, "j"},
    {15, "l"},  // no lone k between j and l
    {29, "z"},
    {30, "aa"},
    {39, "jj"},
    {40, "kk"},
    {41, "ll"},
    {55, "zz"},
    {56, "aaa"},
    {66, "kkk"},
    {81, "zzz"},
    {82, "aaaa"},
    {107, "zzzz"},
    {108, "aaaaa"},
};

// Tiers of huge amounts, each worked out by hand as 30 + 26 * (length - 2) + letter.
const SuffixCase kFarSuffixes[] = {
    {4999, std::string(193, 'd')},              // 15,000 digits: 30 + 26 * 191 + 3
    {333'333, std::string(12'821, 'j')},        // 1,000,000 digits, the most a save holds: 30 + 26 * 12,819 + 9
    {26'000'003, std::string(1'000'000, 'z')},  // 30 + 26 * 999,998 + 25
    {26'000'004, std::string(1'000'001, 'a')},
};

TEST(SuffixTest, KnownTiersAcrossEveryBoundary) {
    for (const SuffixCase& row : kSuffixes) ExpectSuffix(row.tier, row.suffix);
    for (const SuffixCase& row : kFarSuffixes) ExpectSuffix(row.tier, row.suffix);
}

// Rebuilds the expected table from its description and holds every entry against it.
TEST(SuffixTest, EveryEntryOfTheFirstGenerationsIsWhereItBelongs) {
    std::vector<std::string> expected = {"", "K", "M", "B", "Q"};
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        if (letter != 'k') expected.emplace_back(1, letter);
    }
    for (std::size_t repeat = 2; repeat <= 10; ++repeat) {
        for (char letter = 'a'; letter <= 'z'; ++letter) expected.emplace_back(repeat, letter);
    }
    for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_NO_FATAL_FAILURE(ExpectSuffix(i, expected[i]));
}

// 100,000 tiers, up to 300,000 digits and suffixes of up to 3,847 letters, each against the table
// built generation by generation.
TEST(SuffixTest, EqualsTheTableBuiltGenerationByGenerationForTheFirstHundredThousandTiers) {
    SuffixWalk walk;
    for (std::size_t tier = 0; tier <= 100'000; ++tier) ASSERT_NO_FATAL_FAILURE(ExpectSuffix(tier, walk.Next()));
}

// Far out, where building the table would take gigabytes: from each known tier on, every
// following tier is the next letter run, across several changes of length.
TEST(SuffixTest, FarTiersFollowOneAnotherFromAKnownTier) {
    for (const SuffixCase& start : kFarSuffixes) {
        std::string expected = start.suffix;
        for (std::size_t tier = start.tier; tier <= start.tier + 100; ++tier) {
            ASSERT_NO_FATAL_FAILURE(ExpectSuffix(tier, expected));
            expected = NextLetterRun(expected);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// FormatWithSuffix never converts the number to text, yet must match the full conversion exactly.

TEST(FullConversionIdentityTest, TierBoundariesAndTheirNeighbours) {
    std::vector<BigInteger> bases = {999, 1000, 1999, 99999, 999999, PowerOfTen(12) - 1};
    for (const unsigned long exponent : {12ul, 15ul, 19ul, 20ul, 42ul, 45ul, 87ul, 90ul, 120ul, 168ul}) {
        bases.push_back(PowerOfTen(exponent));
    }
    // Around 2^64, where the small-number path hands over to the large one.
    for (unsigned long bits = 60; bits <= 200; ++bits) {
        BigInteger power;
        mpz_ui_pow_ui(power.get_mpz_t(), 2, bits);
        bases.push_back(power);
    }
    for (const BigInteger& base : bases) {
        for (const BigInteger& number : {BigInteger(base - 1), base, BigInteger(base + 1)}) {
            ExpectSameAsFullConversion(number);
            ExpectSameAsFullConversion(-number);
        }
    }
}

// 10^k, 2 * 10^k - 1 and the like put the quotient the fast path estimates at or right beside an
// integer, where its quick check cannot decide and the exact division must take over.
TEST(FullConversionIdentityTest, RoundNumbersAndNinesOfEveryLengthUpToFifteenThousandDigits) {
    std::vector<unsigned long> exponents;
    for (unsigned long k = 1; k <= 1000; ++k) exponents.push_back(k);
    for (unsigned long k = 1001; k <= 15000; k += 13) exponents.push_back(k);
    for (unsigned long k = 14990; k <= 15001; ++k) exponents.push_back(k);
    for (const unsigned long k : exponents) {
        const BigInteger power = PowerOfTen(k);
        const BigInteger numbers[] = {power - 1, power, power + 1, 2 * power - 1, 2 * power, 1000 * power - 1,
                                      999 * power + 1};
        for (const BigInteger& number : numbers) {
            ExpectSameAsFullConversion(number);
        }
    }
}

TEST(FullConversionIdentityTest, PowersOfAThousandAndTheirNeighbours) {
    for (unsigned long i = 1; i <= 5000; i += (i < 100 ? 1 : 53)) {
        const BigInteger power = PowerOfTen(3 * i);
        for (const BigInteger& number : {BigInteger(power - 1), power, BigInteger(power + 1)}) {
            ExpectSameAsFullConversion(number);
            ExpectSameAsFullConversion(-number);
        }
    }
}

// A number whose digits after the first three or four are all zeros or all nines: just below,
// at and just above each multiple of the power of ten the fast path divides by.
TEST(FullConversionIdentityTest, NumbersJustAroundAMultipleOfTheirLeadingPower) {
    gmp_randclass random(gmp_randinit_mt);
    random.seed(20240601);
    for (int i = 0; i < 3000; ++i) {
        const unsigned long leading = 100 + RandomBelow(random, 9900);
        const unsigned long exponent = 1 + RandomBelow(random, 16000);
        const BigInteger multiple = leading * PowerOfTen(exponent);
        const BigInteger nudge = random.get_z_range(1000) + 1;
        for (const BigInteger& number : {BigInteger(multiple - nudge), multiple, BigInteger(multiple + nudge)}) {
            ExpectSameAsFullConversion(number);
        }
    }
}

TEST(FullConversionIdentityTest, SeededRandomNumbersOfEveryLengthUpToSixteenThousandDigits) {
    gmp_randclass random(gmp_randinit_mt);
    random.seed(77);
    for (int i = 0; i < 2000; ++i) {
        const unsigned long length = 1 + RandomBelow(random, 16000);
        const BigInteger low = PowerOfTen(length - 1);
        const BigInteger number = low + random.get_z_range(9 * low);  // exactly `length` digits
        ExpectSameAsFullConversion(number);
        ExpectSameAsFullConversion(-number);
    }
}

// A damaged or edited save may hold money of up to 1,000,000 digits; it must show as exactly as
// any other amount.
TEST(FullConversionIdentityTest, AmountsOfAboutAMillionDigits) {
    gmp_randclass random(gmp_randinit_mt);
    random.seed(1'000'000);
    for (unsigned long k = 999'996; k <= 1'000'002; ++k) {
        const BigInteger power = PowerOfTen(k);
        const BigInteger numbers[] = {power - 1, power, power + 1, power + random.get_z_range(9 * power)};
        for (const BigInteger& number : numbers) {
            ExpectSameAsFullConversion(number);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The three notations

using Notation = BigIntegerFormatter::Notation;
constexpr Notation kNotations[] = {Notation::kSuffix, Notation::kScientific, Notation::kEngineering};

// Each case sets the game's notation; it always goes back to the default, so no other test sees it.
class NotationTest : public ::testing::Test {
protected:
    void TearDown() override { BigIntegerFormatter::SetNotation(Notation::kSuffix); }
};

struct NotationCase {
    BigInteger number;
    std::string suffix;
    std::string scientific;
    std::string engineering;

    [[nodiscard]] const std::string& In(Notation notation) const {
        if (notation == Notation::kScientific) return scientific;
        return notation == Notation::kEngineering ? engineering : suffix;
    }
};

std::vector<NotationCase> NotationCases() {
    return {
        {0, "0", "0", "0"},
        {7, "7", "7", "7"},
        {999, "999", "999", "999"},
        {1000, "1K", "1e3", "1e3"},
        {1050, "1.05K", "1.05e3", "1.05e3"},
        {1999, "1.99K", "1.99e3", "1.99e3"},
        {12345, "12.3K", "1.23e4", "12.3e3"},
        {100500, "100K", "1e5", "100e3"},
        {999999, "999K", "9.99e5", "999e3"},
        {1000000, "1M", "1e6", "1e6"},
        {PowerOfTen(15), "1a", "1e15", "1e15"},
        {PowerOfTen(16), "10a", "1e16", "10e15"},
        {120 * PowerOfTen(15), "120a", "1.2e17", "120e15"},
        {BigInteger("18446744073709551615"), "18.4b", "1.84e19", "18.4e18"},  // 2^64 - 1
        {BigInteger("18446744073709551616"), "18.4b", "1.84e19", "18.4e18"},
        {PowerOfTen(45) - 1, "999j", "9.99e44", "999e42"},
        {PowerOfTen(45), "1l", "1e45", "1e45"},
        {PowerOfTen(3000), "1" + std::string(39, 'i'), "1e3000", "1e3000"},
        {12 * PowerOfTen(3000) + 99, "12" + std::string(39, 'i'), "1.2e3001", "12e3000"},
        {PowerOfTen(999'999), "1" + std::string(12'821, 'j'), "1e999999", "1e999999"},
        {-1, "-1", "-1", "-1"},
        {-999, "-999", "-999", "-999"},
        {-1234, "-1.23K", "-1.23e3", "-1.23e3"},
        {-PowerOfTen(15), "-1a", "-1e15", "-1e15"},
        {-(PowerOfTen(3002) * 456 + 1), "-45.6" + std::string(39, 'j'), "-4.56e3004", "-45.6e3003"},
    };
}

TEST_F(NotationTest, EachNotationShowsTheTableOfNumbers) {
    for (const NotationCase& row : NotationCases()) {
        for (const Notation notation : kNotations) {
            const std::string& expected = row.In(notation);
            const std::string_view name = BigIntegerFormatter::NotationName(notation);
            EXPECT_EQ(BigIntegerFormatter::Format(row.number, notation), expected) << name << " of " << row.number;
            EXPECT_EQ(BigIntegerFormatter::FormatNumberString(row.number.get_str(), notation), expected)
                << name << " of " << row.number;

            // The game's setting: every entry point follows it, the save form never does.
            BigIntegerFormatter::SetNotation(notation);
            EXPECT_EQ(BigIntegerFormatter::FormatWithSuffix(row.number, false), expected) << name << " of " << row.number;
            EXPECT_EQ(BigIntegerFormatter::FormatNumberWithSuffixString(row.number.get_str(), false), expected)
                << name << " of " << row.number;
            std::string label = "$";
            BigIntegerFormatter::AppendWithSuffix(label, row.number);
            EXPECT_EQ(label, "$" + expected) << name << " of " << row.number;
            EXPECT_EQ(BigIntegerFormatter::FormatWithSuffix(row.number, true), row.number.get_str());
            EXPECT_EQ(BigIntegerFormatter::FormatNumberWithSuffixString(row.number.get_str(), true), row.number.get_str());
        }
    }
}

// The fast path shares its leading digits with the suffix form; what it writes after them must
// still match the rule worked out on the text, at every place within a group of three digits.
TEST_F(NotationTest, ScientificAndEngineeringMatchTheRuleOnTheFullText) {
    gmp_randclass random(gmp_randinit_mt);
    random.seed(18);
    std::vector<BigInteger> numbers;
    for (unsigned long k = 1; k <= 60; ++k) {
        const BigInteger power = PowerOfTen(k);
        for (const BigInteger& number : {BigInteger(power - 1), power, BigInteger(power + 1), BigInteger(2 * power - 1)}) {
            numbers.push_back(number);
        }
    }
    for (int i = 0; i < 600; ++i) {
        const unsigned long length = 1 + RandomBelow(random, 16000);
        const BigInteger low = PowerOfTen(length - 1);
        numbers.push_back(low + random.get_z_range(9 * low));
    }
    std::string label;
    for (const BigInteger& magnitude : numbers) {
        for (const BigInteger& number : {magnitude, BigInteger(-magnitude)}) {
            for (const Notation notation : {Notation::kScientific, Notation::kEngineering}) {
                const std::string expected = BigIntegerFormatter::FormatNumberString(number.get_str(), notation);
                ASSERT_EQ(BigIntegerFormatter::Format(number, notation), expected)
                    << BigIntegerFormatter::NotationName(notation) << " of a " << number.get_str().size() << "-character number";
                label.assign("Damage: ");
                BigIntegerFormatter::Append(label, number, notation);
                ASSERT_EQ(label, "Damage: " + expected);
            }
        }
    }
}

TEST(NotationNameTest, ReadsBackExactlyTheSavedNames) {
    for (const Notation notation : kNotations) {
        EXPECT_EQ(BigIntegerFormatter::ParseNotation(BigIntegerFormatter::NotationName(notation)), notation);
    }
    EXPECT_EQ(BigIntegerFormatter::NotationName(Notation::kSuffix), "suffix");
    EXPECT_EQ(BigIntegerFormatter::NotationName(Notation::kScientific), "scientific");
    EXPECT_EQ(BigIntegerFormatter::NotationName(Notation::kEngineering), "engineering");
    for (const std::string_view text : {"", "Scientific", "SUFFIX", " suffix", "engineering ", "sci", "1"}) {
        EXPECT_FALSE(BigIntegerFormatter::ParseNotation(text).has_value()) << "text [" << text << "]";
    }
}

// ---------------------------------------------------------------------------------------------
// The save form and the decimal-text entry point

TEST(SaveFormTest, IsThePlainDecimalTextAndReadsBackToTheSameNumber) {
    gmp_randclass random(gmp_randinit_mt);
    random.seed(5);
    const BigInteger numbers[] = {0, 7, 1234, -1234, -PowerOfTen(30), PowerOfTen(15000) - 1, random.get_z_bits(50000)};
    for (const BigInteger& number : numbers) {
        const std::string saved = BigIntegerFormatter::FormatWithSuffix(number, true);
        EXPECT_EQ(saved, number.get_str());
        const std::optional<BigInteger> read = ParseDecimal(saved);
        ASSERT_TRUE(read.has_value()) << saved.substr(0, 40);
        EXPECT_EQ(*read, number);
    }
}

struct TextCase {
    std::string_view text;
    std::string_view display;
    std::string_view saved;
};

// Leading zeros and "-0" read as the number they denote.
const TextCase kNumberTexts[] = {
    {"00012", "12", "12"},
    {"0999", "999", "999"},
    {"0001234", "1.23K", "1234"},
    {"-0001234", "-1.23K", "-1234"},
    {"000", "0", "0"},
    {"-0", "0", "0"},
    {"-000999", "-999", "-999"},
};

TEST(DecimalTextTest, ReadsAsTheNumberItDenotes) {
    for (const TextCase& row : kNumberTexts) {
        const std::string shown = BigIntegerFormatter::FormatNumberWithSuffixString(row.text, false);
        EXPECT_EQ(shown, row.display) << "text [" << row.text << "]";
        EXPECT_EQ(BigIntegerFormatter::FormatNumberWithSuffixString(row.text, true), row.saved) << "text [" << row.text << "]";
        const std::optional<BigInteger> number = ParseDecimal(row.text);
        ASSERT_TRUE(number.has_value()) << "text [" << row.text << "]";
        EXPECT_EQ(BigIntegerFormatter::FormatWithSuffix(*number, false), shown) << "text [" << row.text << "]";
    }
}

TEST(DecimalTextTest, ATextThatIsNoNumberComesBackUnchanged) {
    const std::string_view texts[] = {
        "", "-", "--5", "+5000", " 9999", "12 34", "1.5K", "12345a", "5000\n",
        "\xd9\xa1\xd9\xa2\xd9\xa3\xd9\xa4",  // Arabic-Indic digits 1234
        std::string_view("1234\0" "5", 6),
    };
    for (const std::string_view text : texts) {
        EXPECT_EQ(BigIntegerFormatter::FormatNumberWithSuffixString(text, false), text) << "text [" << text << "]";
        EXPECT_EQ(BigIntegerFormatter::FormatNumberWithSuffixString(text, true), text) << "text [" << text << "]";
    }
}

// ---------------------------------------------------------------------------------------------
// ParseDecimal and ToDecimal

TEST(ParseDecimalTest, AcceptsAnOptionalMinusAndDigitsOnly) {
    struct Accepted {
        std::string_view text;
        const char* decimal;
    };
    const Accepted accepted[] = {
        {"0", "0"},
        {"-0", "0"},
        {"00012", "12"},
        {"-42", "-42"},
        {"18446744073709551616", "18446744073709551616"},
        {"123456789012345678901234567890", "123456789012345678901234567890"},
        {"-987654321098765432109876543210", "-987654321098765432109876543210"},
    };
    for (const Accepted& row : accepted) {
        const std::optional<BigInteger> number = ParseDecimal(row.text);
        ASSERT_TRUE(number.has_value()) << "text [" << row.text << "]";
        EXPECT_EQ(ToDecimal(*number), row.decimal);
    }

    const std::string_view rejected[] = {
        "", "-", "+5", " 9", "9 ", "12 34", "\t1", "1\n", "--1", "1-", "-+1", "1e5", "0x1F", "1,000", "1_000", "12a",
        std::string_view("12\0" "3", 4),
    };
    for (const std::string_view text : rejected) {
        EXPECT_FALSE(ParseDecimal(text).has_value()) << "text [" << text << "]";
    }
}

TEST(ParseDecimalTest, ReadsBackWhatToDecimalWrites) {
    gmp_randclass random(gmp_randinit_mt);
    random.seed(11);
    const BigInteger numbers[] = {0, -1, BigInteger("123456789012345678901234567890"), -random.get_z_bits(40000)};
    for (const BigInteger& number : numbers) {
        const std::optional<BigInteger> read = ParseDecimal(ToDecimal(number));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, number);
    }
}

}  // namespace
