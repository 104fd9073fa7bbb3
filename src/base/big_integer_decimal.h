#pragma once
// The decimal text of a big integer that changes by steps far smaller than itself (the money from
// one save to the next), made from the text it had before instead of from scratch.
//
// GMP writes a million-digit number in decimal in some 50 ms, and a save writes the money as its
// decimal text. Between two saves a kill's gold changes only the money's last digits, so the last
// text with the difference added in decimal costs the difference's digits, the carry and a copy,
// whatever the length of the money.
//
//   DecimalFollower money;
//   store.SetString("money", money.Of(global.money));  // ToDecimal(global.money), exactly

#include <string>

#include "base/big_integer.h"

class DecimalFollower {
public:
    // ToDecimal(value), exactly. Made from the text of the last call when `value` is large and
    // differs from that call's value by a number far shorter than itself, else from scratch. The
    // text stays valid until the next call.
    const std::string& Of(const BigInteger& value);

private:
    bool Follow(const BigInteger& value);

    BigInteger value_;
    std::string text_;
    bool known_ = false;  // text_ is the decimal text of value_
};
