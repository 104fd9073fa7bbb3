// The save as text (engine/store/save_text.h), read and written.
//
// Any bytes: DecodeSaveText gives rows or a problem with a one-line message without control
// characters; rows it reads write back to a text that reads as the same rows. The input also
// makes a save of its own (rows cut from its bytes, of every kind): its text reads back to
// exactly those rows, and so does the text with the input's first byte of blanks and break
// marks put into it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <variant>

#include "engine/store/save_text.h"
#include "fuzz_check.h"

namespace {

// Rows made of `bytes`: each takes a kind byte, a key length byte and that many key bytes, then
// its value from what follows.
engine::StoredValues RowsOf(std::string_view bytes) {
    engine::StoredValues rows;
    std::size_t at = 0;
    const auto take = [&](std::size_t n) {
        const std::string_view part = bytes.substr(at, n);
        at += part.size();
        return part;
    };
    while (at + 2 <= bytes.size()) {
        const auto kind = static_cast<unsigned char>(bytes[at++]);
        const std::string key(take(static_cast<unsigned char>(bytes[at++]) % 16));
        const std::string_view rest = take(static_cast<std::size_t>(kind >> 3));
        switch (kind % 5) {
        case 0: rows.insert_or_assign(key, std::string()); break;  // a save holds no NULL: the text refuses one
        case 1: {
            std::int64_t number = 0;
            std::memcpy(&number, rest.data(), std::min(rest.size(), sizeof number));
            rows.insert_or_assign(key, number);
            break;
        }
        case 2: {
            double real = 0.0;
            std::memcpy(&real, rest.data(), std::min(rest.size(), sizeof real));
            if (real != real) real = 0.0;  // a save holds no NaN: the text refuses one
            rows.insert_or_assign(key, real);
            break;
        }
        case 3: rows.insert_or_assign(key, std::string(rest)); break;
        default: rows.insert_or_assign(key, engine::Blob{{rest.begin(), rest.end()}}); break;
        }
    }
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Silence();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto decoded = engine::DecodeSaveText(input);
    if (const auto* problem = std::get_if<engine::SaveTextProblem>(&decoded)) {
        fuzz::Check(!problem->message.empty() && problem->message.size() < 300 && fuzz::Printable(problem->message),
                    "a refusal says why in one short printable line", problem->message);
    } else {
        const std::string again = engine::EncodeSaveText(std::get<engine::StoredValues>(decoded));
        const auto back = engine::DecodeSaveText(again);
        fuzz::Check(std::holds_alternative<engine::StoredValues>(back) &&
                        engine::EncodeSaveText(std::get<engine::StoredValues>(back)) == again,
                    "rows read from a text write a text that reads as the same rows", input);
    }

    const engine::StoredValues rows = RowsOf(input);
    const std::string text = engine::EncodeSaveText(rows);
    const auto read = engine::DecodeSaveText(text);
    fuzz::Check(std::holds_alternative<engine::StoredValues>(read) && std::get<engine::StoredValues>(read) == rows,
                "a save's text reads back to exactly its rows", text);
    if (size > 0 && text.size() > 20) {
        static constexpr std::string_view kBreaks[] = {" ", "\n", "\r\n", "\t", "\xE2\x80\x8B", "\xC2\xAD", "\xC2\xA0"};
        std::string pasted = text;
        const std::size_t step = 1 + static_cast<unsigned char>(data[0]) % 37;
        for (std::size_t i = pasted.size() - 1; i > 0; i -= std::min(i, step))
            pasted.insert(i, kBreaks[i % std::size(kBreaks)]);
        const auto wrapped = engine::DecodeSaveText(pasted);
        fuzz::Check(std::holds_alternative<engine::StoredValues>(wrapped) && std::get<engine::StoredValues>(wrapped) == rows,
                    "a text with breaks put into it reads as the same rows", pasted);
    }
    return 0;
}
