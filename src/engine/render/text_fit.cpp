#include "engine/render/text_fit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiSymbol(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > ' ' && u < 0x7F && !IsDigit(c) && !((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
}

struct LineSpan {
    std::size_t begin = 0, end = 0;  // bytes of the text
    std::size_t firstChar = 0;       // code points of the text before it
};

std::vector<LineSpan> SplitLines(std::string_view text) {
    std::vector<LineSpan> lines;
    std::size_t begin = 0, chars = 0;
    while (true) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        lines.push_back({begin, end, chars});
        if (end == text.size()) return lines;
        chars += Utf8Count(text.substr(begin, end - begin)) + 1;
        begin = end + 1;
    }
}

float Widest(std::string_view text, const std::vector<LineSpan>& lines, int pixelSize, const LineWidth& width) {
    float widest = 0;
    for (const LineSpan& line : lines)
        if (line.end > line.begin) widest = std::max(widest, width(text.substr(line.begin, line.end - line.begin), pixelSize));
    return widest;
}

// The size a text `measured` wide at `pixelSize` would have to take to be `target` wide, if its
// width followed its size exactly (it does to within a pixel or two per line).
int ProportionalSize(int pixelSize, float measured, float target) {
    if (!(measured > 0)) return pixelSize;
    return static_cast<int>(std::floor(static_cast<float>(pixelSize) * target / measured));
}

std::string_view TrimBack(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}
std::string_view TrimFront(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}

}  // namespace

std::size_t Utf8Length(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    if (lead >= 0xF0 && lead < 0xF8) length = 4;
    else if (lead >= 0xE0) length = lead < 0xF0 ? 3 : 1;
    else if (lead >= 0xC2) length = 2;
    if (i + length > text.size()) return 1;
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

std::size_t Utf8Offset(std::string_view text, std::size_t chars) {
    std::size_t i = 0;
    for (; i < text.size() && chars > 0; --chars) i += Utf8Length(text, i);
    return i;
}

std::size_t Utf8Count(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += Utf8Length(text, i)) ++count;
    return count;
}

std::size_t DefaultProtectedHead(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && IsAsciiSymbol(line[i]) && line[i] != '.' && line[i] != ',') ++i;
    bool digits = false;
    while (i < line.size() && (IsDigit(line[i]) || line[i] == '.' || line[i] == ',')) digits |= IsDigit(line[i++]);
    // Every character counted is ASCII: bytes are code points.
    return digits ? i : 0;
}

KeptEnds LargestKeptEnds(std::size_t tailChars, const std::function<bool(std::size_t, std::size_t)>& fits) {
    if (tailChars == 0) return {};
    auto split = [](std::size_t kept) { return KeptEnds{(kept + 1) / 2, kept / 2}; };
    std::size_t lo = 0, hi = tailChars - 1;  // keeping all of it is the line itself
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo + 1) / 2;
        const KeptEnds ends = split(mid);
        if (fits(ends.front, ends.back)) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return split(lo);
}

std::string ElideMiddle(std::string_view line, std::size_t headChars, int pixelSize, float maxWidth, const LineWidth& width) {
    if (width(line, pixelSize) <= maxWidth) return std::string(line);
    const std::size_t headBytes = Utf8Offset(line, headChars);
    const std::string_view head = line.substr(0, headBytes), tail = line.substr(headBytes);
    if (tail.empty()) return std::string(line);  // all head: nothing may go
    std::vector<std::size_t> starts;             // byte offset of every code point of the tail, and its end
    for (std::size_t i = 0; i < tail.size(); i += Utf8Length(tail, i)) starts.push_back(i);
    const std::size_t chars = starts.size();
    starts.push_back(tail.size());

    std::string candidate;
    auto build = [&](std::size_t front, std::size_t back) -> const std::string& {
        candidate.assign(head);
        candidate.append(TrimBack(tail.substr(0, starts[front])));
        candidate.append(kEllipsis);
        candidate.append(TrimFront(tail.substr(starts[chars - back])));
        return candidate;
    };
    const KeptEnds kept = LargestKeptEnds(
        chars, [&](std::size_t front, std::size_t back) { return width(build(front, back), pixelSize) <= maxWidth; });
    build(kept.front, kept.back);
    // A head with a short rest ("1.23K") gains nothing from an ellipsis as wide as the rest.
    if (kept.front + kept.back == 0 && width(candidate, pixelSize) > maxWidth &&
        width(candidate, pixelSize) >= width(line, pixelSize))
        return std::string(line);
    return candidate;
}

FittedText FitText(std::string_view text, const FitRequest& request, const LineWidth& width) {
    const int size = std::max(request.pixelSize, 1);
    const int floor = std::clamp(request.floorPixelSize, 1, size);
    const int minimum = std::clamp(request.minPixelSize, floor, size);
    const float box = request.width;
    const std::vector<LineSpan> lines = SplitLines(text);

    const float natural = Widest(text, lines, size, width);
    if (natural <= box) return {size, std::string(text), false};

    // Shrink: start where the width would be exactly the box, then step to the largest size that
    // fits (the font's widths follow the size only to within a pixel).
    if (minimum < size) {
        int s = std::clamp(ProportionalSize(size, natural, box), minimum, size - 1);
        if (Widest(text, lines, s, width) <= box) {
            while (s + 1 < size && Widest(text, lines, s + 1, width) <= box) ++s;
            return {s, std::string(text), false};
        }
        while (s > minimum && Widest(text, lines, s - 1, width) > box) --s;
        if (s > minimum) return {s - 1, std::string(text), false};
    }

    // Shorten at the minimum; a head that alone does not fit takes the text below it.
    int s = minimum;
    FittedText fitted;
    while (true) {
        fitted = {s, {}, false};
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) fitted.text.push_back('\n');
            const std::string_view line = text.substr(lines[i].begin, lines[i].end - lines[i].begin);
            const std::size_t lineChars = Utf8Count(line);
            std::size_t head = DefaultProtectedHead(line);
            if (request.protectedHead >= 0) {
                const auto protectedChars = static_cast<std::size_t>(request.protectedHead);
                head = protectedChars > lines[i].firstChar ? std::min(protectedChars - lines[i].firstChar, lineChars) : 0;
            }
            const std::string shown = line.empty() ? std::string() : ElideMiddle(line, head, s, box, width);
            fitted.shortened |= shown != line;
            fitted.text += shown;
        }
        if (s <= floor) return fitted;
        const std::vector<LineSpan> shownLines = SplitLines(fitted.text);
        const float widest = Widest(fitted.text, shownLines, s, width);
        if (widest <= box) return fitted;
        s = std::clamp(ProportionalSize(s, widest, box), floor, s - 1);
    }
}

}  // namespace engine
