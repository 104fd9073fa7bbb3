#include "field/hit_points.h"

#include "base/big_integer_formatter.h"

namespace hit_points {

float BarFill(const BigInteger& hp, const BigInteger& hpAll) {
    if (hpAll <= 0) return 0.0f;
    // An integer quotient of the big numbers: a float of either would long have lost their digits.
    const BigInteger thousandths = hp * 1000 / hpAll;
    if (thousandths <= 0) return 0.0f;
    if (thousandths >= 1000) return 1.0f;
    return static_cast<float>(thousandths.get_si()) / 1000.0f;
}

void Write(std::string& shown, const BigInteger& hp, std::string& scratch) {
    // The last hit may take more than was left ("-85 / 7.5K" under the win popup): nothing left
    // is shown as 0, whatever the hit points went down to.
    static const BigInteger kNothingLeft = 0;
    scratch.clear();
    BigIntegerFormatter::AppendWithSuffix(scratch, sgn(hp) < 0 ? kNothingLeft : hp);
    if (shown != scratch) shown = scratch;
}

}  // namespace hit_points
