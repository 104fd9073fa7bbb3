#include "base/big_integer_decimal.h"

#include <cstddef>

namespace {

// Below this many bits GMP's own conversion takes microseconds: not worth following.
constexpr std::size_t kFollowFromBits = 4096;
// The difference is followed when it is at most this fraction of the value's bits; a larger one
// would make the decimal addition as long as a conversion.
constexpr std::size_t kChangeBitsPart = 4;

// `text` (the decimal digits of a number, no sign) plus `digits` (those of a number not longer
// than it), in place: the digits and the carry as far as it runs, the rest untouched.
void AddDigits(std::string& text, const std::string& digits) {
    std::size_t pos = text.size();
    int carry = 0;
    for (std::size_t i = digits.size(); i-- > 0;) {
        --pos;
        const int sum = (text[pos] - '0') + (digits[i] - '0') + carry;
        text[pos] = static_cast<char>('0' + sum % 10);
        carry = sum / 10;
    }
    while (carry != 0 && pos > 0) {
        --pos;
        if (text[pos] == '9') {
            text[pos] = '0';
        } else {
            ++text[pos];
            carry = 0;
        }
    }
    if (carry != 0) text.insert(text.begin(), '1');
}

// `text` less `digits` (a number not larger than it), in place; leading zeros dropped ("0" stays).
void SubtractDigits(std::string& text, const std::string& digits) {
    std::size_t pos = text.size();
    int borrow = 0;
    for (std::size_t i = digits.size(); i-- > 0;) {
        --pos;
        int difference = (text[pos] - '0') - (digits[i] - '0') - borrow;
        borrow = difference < 0 ? 1 : 0;
        text[pos] = static_cast<char>('0' + difference + 10 * borrow);
    }
    while (borrow != 0 && pos > 0) {
        --pos;
        if (text[pos] == '0') {
            text[pos] = '9';
        } else {
            --text[pos];
            borrow = 0;
        }
    }
    const std::size_t first = text.find_first_not_of('0');
    text.erase(0, first == std::string::npos ? text.size() - 1 : first);
}

}  // namespace

const std::string& DecimalFollower::Of(const BigInteger& value) {
    if (known_ && value == value_) return text_;
    if (!Follow(value)) text_ = ToDecimal(value);
    value_ = value;
    known_ = true;
    return text_;
}

// The text of `value` made from the last one, when that is the cheaper way: both numbers of 0 or
// more, the last one large, the difference far shorter.
bool DecimalFollower::Follow(const BigInteger& value) {
    if (!known_ || sgn(value) < 0 || sgn(value_) < 0) return false;
    const std::size_t bits = mpz_sizeinbase(value_.get_mpz_t(), 2);
    if (bits < kFollowFromBits) return false;
    const BigInteger change = value - value_;
    if (mpz_sizeinbase(change.get_mpz_t(), 2) * kChangeBitsPart > bits) return false;
    const std::string digits = ToDecimal(abs(change));
    if (sgn(change) > 0) {
        AddDigits(text_, digits);
    } else {
        SubtractDigits(text_, digits);
    }
    return true;
}
