// Input scripts (engine/input/script.h), parsed from any bytes.
//
// A script that parses holds only actions the runner can play: times and drag lengths from 0 to
// the longest run, points within reach, names without blanks around them, actions in time order
// (file order within a time). Written back one action a line, it parses to the same actions. A
// script that does not parse names its first bad line with a message fit for a terminal: no
// control characters, and short whatever the line held.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>

#include "engine/input/input.h"
#include "engine/input/script.h"
#include "fuzz_check.h"

namespace {

using engine::ScriptAction;
using engine::ScriptVerb;

// Seventeen significant digits are enough for a finite double to survive being printed and read
// again: 0.1 goes out as 0.10000000000000001 and comes back as the same value. That is why
// SameAction can compare with == and no tolerance.
std::string Number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Fields go out in the order the parser must read them: the time, the verb, then the name or the
// numbers, with a drag's duration last. The newline is left to the caller.
std::string Line(const ScriptAction& a) {
    std::string line = Number(a.time) + " ";
    switch (a.verb) {
        case ScriptVerb::Press: return line + "press " + a.path;
        case ScriptVerb::Screenshot: return line + "screenshot " + a.path;
        case ScriptVerb::Key: return line + "key " + a.path;
        case ScriptVerb::Touch: return line + "touch " + Number(a.from.x) + " " + Number(a.from.y);
        case ScriptVerb::Drag:
            return line + "drag " + Number(a.from.x) + " " + Number(a.from.y) + " " + Number(a.to.x) + " " +
                   Number(a.to.y) + " " + Number(a.seconds);
    }
    return line;
}

// The set is spelled out, so the answer depends neither on the locale nor on the sign of a char,
// and bytes from 0x80 up are simply not blank.
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Both limits are inclusive, and a NaN coordinate fails because its comparison is false.
bool Within(engine::Vec2 point) {
    return std::abs(point.x) <= engine::kFarthestScriptPoint && std::abs(point.y) <= engine::kFarthestScriptPoint;
}

// The line number is left out on purpose: the rewritten script is numbered afresh, so equal
// actions may stand on different lines.
bool SameAction(const ScriptAction& a, const ScriptAction& b) {
    return a.verb == b.verb && a.time == b.time && a.path == b.path && a.from == b.from && a.to == b.to &&
           a.seconds == b.seconds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Silence();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = engine::ParseScript(text, "fuzz.txt");
    if (const auto* error = std::get_if<engine::ScriptError>(&parsed)) {
        const std::string message = error->Text();
        fuzz::Check(message.rfind("fuzz.txt:", 0) == 0 && error->line >= 1, "an error names the file and line", text);
        fuzz::Check(fuzz::Printable(message), "the message holds no control character", message);
        fuzz::Check(message.size() < 400, "the message is short", message);
        return 0;
    }
    const engine::Script& script = std::get<engine::Script>(parsed);
    std::string written;
    for (std::size_t i = 0; i < script.actions.size(); ++i) {
        const ScriptAction& a = script.actions[i];
        fuzz::Check(std::isfinite(a.time) && a.time >= 0.0 && a.time <= engine::kLongestScriptSeconds, "a time in reach",
                    text);
        if (i > 0) {
            const ScriptAction& before = script.actions[i - 1];
            fuzz::Check(before.time < a.time || (before.time == a.time && before.line < a.line),
                        "by time, then in file order", text);
        }
        switch (a.verb) {
            case ScriptVerb::Press:
            case ScriptVerb::Screenshot:
                fuzz::Check(!a.path.empty() && !Blank(a.path.front()) && !Blank(a.path.back()) &&
                                a.path.find('\n') == std::string::npos,
                            "a name of one line without blanks around it", text);
                break;
            case ScriptVerb::Key:
                fuzz::Check(engine::KeyNamed(a.path).has_value(), "a key the game knows", text);
                break;
            case ScriptVerb::Drag:
                fuzz::Check(a.seconds >= 0.0 && a.seconds <= engine::kLongestScriptSeconds && Within(a.to),
                            "a drag in reach", text);
                // A drag's start point obeys the same limit as a touch, so that case checks it.
                [[fallthrough]];
            case ScriptVerb::Touch: fuzz::Check(Within(a.from), "a point in reach", text); break;
        }
        // Actions are written in sorted order. Touches at 2 and then 1 seconds go out as 1, 2, so
        // the second parse has nothing to reorder and can be compared index by index.
        written += Line(a) + "\n";
    }
    const auto again = engine::ParseScript(written, "again.txt");
    // A failed check aborts, so the std::get below cannot throw.
    fuzz::Check(std::holds_alternative<engine::Script>(again), "the actions written back parse", written);
    const engine::Script& same = std::get<engine::Script>(again);
    // Equal sizes must be established first, since the loop indexes both lists by the second one's
    // length.
    fuzz::Check(same.actions.size() == script.actions.size(), "as many actions", written);
    for (std::size_t i = 0; i < same.actions.size(); ++i)
        fuzz::Check(SameAction(same.actions[i], script.actions[i]), "the same actions", written);
    return 0;
}
