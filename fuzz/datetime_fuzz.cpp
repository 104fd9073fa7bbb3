// The date-time text (engine/services/datetime.h), read and written.
//
// Any bytes: a text that ParseDateTime accepts is written back by FormatDateTime to exactly
// itself. The first 12 bytes also make a moment (an instant and an offset, any values at all):
// FormatDateTime writes a text that ParseDateTime accepts, and when the moment is one the text
// can hold (an offset within +-18:00, its local date within the years 0000 to 9999) the text
// names the very same instant, with the offset rounded to whole minutes.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/services/datetime.h"
#include "fuzz_check.h"

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Silence();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto moment = engine::ParseDateTime(text)) {
        fuzz::Check(engine::FormatDateTime(*moment) == text, "a parsed text writes back to itself", text);
        fuzz::Check(moment->utcOffsetSeconds % 60 == 0 && moment->utcOffsetSeconds >= -18 * 3600 &&
                        moment->utcOffsetSeconds <= 18 * 3600,
                    "a parsed offset is whole minutes within +-18:00", text);
    }
    if (size < 12) return 0;
    engine::DateTime moment;
    std::memcpy(&moment.unixSeconds, data, sizeof moment.unixSeconds);
    std::memcpy(&moment.utcOffsetSeconds, data + 8, sizeof moment.utcOffsetSeconds);
    const std::string written = engine::FormatDateTime(moment);
    const auto back = engine::ParseDateTime(written);
    fuzz::Check(back.has_value(), "any moment writes a text that parses", written);

    const std::int32_t offset = moment.utcOffsetSeconds;
    if (offset < -18 * 3600 || offset > 18 * 3600) {
        fuzz::Check(back->utcOffsetSeconds == 0, "an offset the text cannot hold is written as UTC", written);
        return 0;
    }
    const std::int64_t minutes = FloorDiv(offset + 30, 60);
    constexpr std::int64_t kFirst = -62'167'219'200;  // 0000-01-01T00:00:00 as if UTC
    constexpr std::int64_t kLast = 253'402'300'799;   // 9999-12-31T23:59:59 as if UTC
    const bool writable = moment.unixSeconds >= kFirst - minutes * 60 && moment.unixSeconds <= kLast - minutes * 60;
    if (writable) {
        fuzz::Check(back->unixSeconds == moment.unixSeconds, "a writable moment keeps its instant", written);
        fuzz::Check(back->utcOffsetSeconds == minutes * 60, "the offset is kept, rounded to minutes", written);
    }
    return 0;
}
