/*
 * Splits marked-up text into runs of one style each. The parser gathers plain characters and
 * closes a run when a tag really changes the style. Each kind of tag has its own stack of earlier
 * styles, so tags may overlap without being nested properly. Anything not recognised as a tag
 * stays in the text as written.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace engine {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

std::string_view Unquote(std::string_view text) {
    // The length test keeps a lone quote mark from counting as both the opening and the closing
    // one.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        return text.substr(1, text.size() - 2);
    return text;
}

// The whole of `text` as a finite number, or nothing.
std::optional<float> Number(std::string_view text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it can't use, so the end is compared to refuse
    // "12x". It also reads "inf" and "nan", which the last test turns away, and it takes no
    // leading plus sign.
    if (text.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Capital letters are refused here; Apply has already lowered the whole tag.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A colour value (lower case): #rgb, #rgba, #rrggbb, #rrggbbaa or a name.
std::optional<Color> ParseColor(std::string_view value) {
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr std::array<Named, 8> kNames{{
        {"black", {0, 0, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"green", {0, 1, 0, 1}},
        {"orange", {1, 128.0f / 255.0f, 0, 1}},
        {"purple", {160.0f / 255.0f, 32.0f / 255.0f, 240.0f / 255.0f, 1}},
        {"red", {1, 0, 0, 1}},
        {"white", {1, 1, 1, 1}},
        {"yellow", {1, 1, 0, 1}},
    }};
    for (const Named& named : kNames)
        if (value == named.name) return named.color;
    if (value.empty() || value.front() != '#') return std::nullopt;
    value.remove_prefix(1);
    // Alpha starts at 1 and stays there for the forms with three channels.
    std::array<float, 4> channels{1, 1, 1, 1};
    const std::size_t n = value.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    const std::size_t width = n <= 4 ? 1 : 2;
    for (std::size_t i = 0; i * width < n; ++i) {
        int v = 0;
        for (std::size_t k = 0; k < width; ++k) {
            const int d = HexDigit(value[i * width + k]);
            if (d < 0) return std::nullopt;
            v = v * 16 + d;
        }
        if (width == 1) v *= 17;  // #f80 is #ff8800
        channels[i] = static_cast<float>(v) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

// A length: N (canvas units, "px" allowed) or Nem (times `current`).
std::optional<float> ParseLength(std::string_view value, float current) {
    if (value.ends_with("em")) {
        const auto n = Number(value.substr(0, value.size() - 2));
        return n ? std::optional<float>(*n * current) : std::nullopt;
    }
    if (value.ends_with("px")) value.remove_suffix(2);
    return Number(value);
}

// A font size: N, N%, +N, -N, or Nem; relative forms count from `current`.
std::optional<float> ParseSize(std::string_view value, float current) {
    // Percent is tested before the signs, so "+50%" is not a step up: Number refuses its plus sign
    // and the size is invalid.
    if (value.ends_with("%")) {
        const auto n = Number(value.substr(0, value.size() - 1));
        return n ? std::optional<float>(current * *n / 100.0f) : std::nullopt;
    }
    if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
        const float sign = value.front() == '-' ? -1.0f : 1.0f;
        const auto n = ParseLength(value.substr(1), current);
        // At a current size of 40, "-0.5em" gives 20, while "-50" would fall below zero and is
        // held at 0.
        return n ? std::optional<float>(std::max(0.0f, current + sign * *n)) : std::nullopt;
    }
    return ParseLength(value, current);
}

// Holds the state of one parse. Run moves the finished runs out, so each text gets a new Parser.
class Parser {
public:
    explicit Parser(const TextStyle& base) : base_(base), style_(base) {}

    std::vector<TextRun> Run(std::string_view text) {
        std::size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '<') {
                const std::size_t close = text.find('>', i + 1);
                const std::size_t reopen = text.find('<', i + 1);
                // A '<' that comes before the next '>' means this one opens no tag. In "a < b
                // <b>c" the first '<' is kept as text and the second starts the bold tag.
                if (close != std::string_view::npos && (reopen == std::string_view::npos || close < reopen) &&
                    Apply(text.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            // After a refused tag only the '<' is taken here; the scan goes on with the character
            // after it.
            current_.push_back(text[i]);
            ++i;
        }
        Flush();
        return std::move(runs_);
    }

private:
    // Takes the tag `body` (between '<' and '>') into the style; false when it is not one of ours.
    bool Apply(std::string_view body) {
        // The name and value below are views into this lowered copy, so they are valid only until
        // Apply returns.
        const std::string tag = Lower(Trim(body));
        if (!tag.empty() && tag.front() == '/') return Close(Trim(std::string_view(tag).substr(1)));
        const std::size_t eq = tag.find('=');
        const std::string_view name = Trim(std::string_view(tag).substr(0, eq));
        const std::string_view value =
            eq == std::string::npos ? std::string_view() : Unquote(Trim(std::string_view(tag).substr(eq + 1)));
        TextStyle next = style_;
        if (name == "b" && eq == std::string::npos) {
            next.bold = true;
            Push(next, bold_);
            return true;
        }
        if (eq == std::string::npos) return false;
        if (name == "color") {
            const auto color = ParseColor(value);
            if (!color) return false;
            next.color = *color;
            // The base alpha is multiplied in so that coloured parts fade with the rest of the
            // text: base alpha 0.5 and a tag alpha of 1 give 0.5. Using base_ rather than style_
            // keeps nested colours from fading twice.
            next.color.a *= base_.color.a;
            Push(next, color_);
            return true;
        }
        if (name == "size") {
            // Relative sizes count from the style in force, so they compound: "50%" inside "50%"
            // turns 40 into 20 and then 10.
            const auto size = ParseSize(value, style_.size);
            if (!size || *size < 0.0f) return false;
            next.size = *size;
            Push(next, size_);
            return true;
        }
        if (name == "mspace") {
            const auto advance = ParseLength(value, style_.size);
            if (!advance || *advance < 0.0f) return false;
            next.monospace = *advance;
            Push(next, mspace_);
            return true;
        }
        return false;
    }

    bool Close(std::string_view name) {
        std::vector<TextStyle>* stack = name == "b"        ? &bold_
                                        : name == "color"  ? &color_
                                        : name == "size"   ? &size_
                                        : name == "mspace" ? &mspace_
                                                           : nullptr;
        if (stack == nullptr) return false;
        if (stack->empty()) return true;  // nothing open: dropped
        // Only this tag's part of the style goes back; the others stay as they are now.
        const TextStyle before = stack->back();
        stack->pop_back();
        TextStyle next = style_;
        // The saved style is a whole snapshot, but just one field is taken from it. In
        // "<b>x<color=red>y</b>z</color>w" the snapshot for the colour is bold, yet w must not
        // turn bold again.
        if (stack == &bold_) next.bold = before.bold;
        if (stack == &color_) next.color = before.color;
        if (stack == &size_) next.size = before.size;
        if (stack == &mspace_) next.monospace = before.monospace;
        SetStyle(next);
        return true;
    }

    void Push(const TextStyle& next, std::vector<TextStyle>& stack) {
        // The old style is saved even when the tag changes nothing, so that its closing tag finds
        // its own entry and not an outer one.
        stack.push_back(style_);
        SetStyle(next);
    }

    void SetStyle(const TextStyle& next) {
        if (next == style_) return;
        // The gathered text belongs to the old style, so it must be flushed before style_ is
        // replaced.
        Flush();
        style_ = next;
    }

    void Flush() {
        if (current_.empty()) return;
        // Joins text whose style came back with nothing in between: "a<b></b>b" gives one run
        // "ab", not two.
        if (!runs_.empty() && runs_.back().style == style_) {
            runs_.back().text += current_;
        } else {
            runs_.push_back(TextRun{current_, style_});
        }
        current_.clear();
    }

    TextStyle base_;
    TextStyle style_;
    std::string current_;
    std::vector<TextRun> runs_;
    std::vector<TextStyle> bold_, color_, size_, mspace_;  // the style before each open tag
};

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base) { return Parser(base).Run(text); }

std::string StripRichText(std::string_view text) {
    std::string plain;
    // Going through the same parser means exactly the tags it accepts vanish, and refused ones
    // stay in the plain text.
    for (const TextRun& run : ParseRichText(text, TextStyle{})) plain += run.text;
    return plain;
}

}  // namespace engine
