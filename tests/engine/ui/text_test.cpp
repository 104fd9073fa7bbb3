// Rich-text tags into styled runs, and the text element's use of them.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace {

using engine::Color;
using engine::ParseRichText;
using engine::TextRun;
using engine::TextStyle;

// The style each parser case starts from. Half alpha, rather than 1, shows whether a colour tag
// keeps the surrounding text's alpha, and size 40 is what relative values are worked out from: 50%
// gives 20, +10 gives 50 and 2em gives 80.
TextStyle Base() { return TextStyle{Color{1, 1, 1, 0.5f}, 40.0f, false, 0.0f}; }

// Takes a plain function pointer, so the lambdas passed in must capture nothing. Whatever a change
// leaves alone stays equal to Base(), which makes an unwanted side effect of a tag show up as a
// mismatch.
TextStyle With(void (*change)(TextStyle&)) {
    TextStyle style = Base();
    change(style);
    return style;
}

TEST(RichText, TagsBecomeStyledRuns) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    const TextStyle base = Base();
    const TextStyle mono20 = With([](TextStyle& s) { s.monospace = 20; });
    const TextStyle bold = With([](TextStyle& s) { s.bold = true; });
    const TextStyle red = With([](TextStyle& s) { s.color = Color{1, 0, 0, 0.5f}; });  // alpha: the text's fade
    // Eight hex digits end with an alpha byte of their own: in #00FF0000 it is 00, so the alpha
    // becomes 0 where the six-digit form keeps 0.5.
    const TextStyle clearGreen = With([](TextStyle& s) { s.color = Color{0, 1, 0, 0}; });
    const TextStyle size60 = With([](TextStyle& s) { s.size = 60; });
    const TextStyle size20 = With([](TextStyle& s) { s.size = 20; });
    const TextStyle size50 = With([](TextStyle& s) { s.size = 50; });
    const TextStyle mono80 = With([](TextStyle& s) { s.monospace = 80; });  // 2em at size 40
    const TextStyle redBold = With([](TextStyle& s) {
        s.color = Color{1, 0, 0, 0.5f};
        s.bold = true;
    });
    // Tags may close out of order: in the a, b, c case closing the colour leaves bold on for "c".
    // Neighbours of equal style join into one run ("xy"), and text without characters gives no
    // run. A rejected opening tag stays as text, yet its closing tag is still swallowed, as the
    // #GG0000 case shows.
    const Case cases[] = {
        {"plain", {{"plain", base}}},
        {"", {}},
        {"<mspace=20>30.00 sec</mspace>", {{"30.00 sec", mono20}}},
        {"Gold <b>x2</b>!", {{"Gold ", base}, {"x2", bold}, {"!", base}}},
        {"<color=#FF0000>red</color> white", {{"red", red}, {" white", base}}},
        {"<color=#f00>short</color>", {{"short", red}}},
        {"<color=\"red\">named</color>", {{"named", red}}},
        {"<color=#00FF0000>clear</color>", {{"clear", clearGreen}}},
        {"<COLOR=#FF0000><B>loud</B></COLOR>", {{"loud", redBold}}},
        {"<size=60>big</size><size=50%>small</size><size=+10>more</size>", {{"big", size60}, {"small", size20}, {"more", size50}}},
        {"<mspace=2em>wide</mspace>", {{"wide", mono80}}},
        {"<color=#FF0000>a<b>b</color>c</b>", {{"a", red}, {"b", redBold}, {"c", bold}}},
        {"<b>x</b><b>y</b>", {{"xy", bold}}},
        // Not ours: kept as written.
        {"<i>italic</i>", {{"<i>italic</i>", base}}},
        {"<color=#GG0000>bad</color>", {{"<color=#GG0000>bad", base}}},
        {"<size=big>x", {{"<size=big>x", base}}},
        {"1 < 2 and 3 > 2", {{"1 < 2 and 3 > 2", base}}},
        {"a <<b>b", {{"a <", base}, {"b", bold}}},
        {"open <b", {{"open <b", base}}},
        {"</b>stray close", {{"stray close", base}}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseRichText(c.text, base), c.runs) << c.text;
}

TEST(RichText, StripLeavesWhatAReaderSees) {
    EXPECT_EQ(engine::StripRichText("<mspace=20>12.34 sec</mspace>"), "12.34 sec");
    // Stripping follows the parser's rule for unknown tags, so <i> and </i> survive.
    EXPECT_EQ(engine::StripRichText("<b>Level</b>: <i>5</i>"), "Level: <i>5</i>");
}

TEST(Text, RunsFollowTheElementsColourSizeAndText) {
    engine::Engine engine;
    // The element's fields are written directly below, with no refresh call in between, so each
    // Runs() call has to reflect their current values.
    auto& text = engine.CreateObject("Timer").AddComponent<engine::Text>("<mspace=20>30.00</mspace> sec");
    text.fontSize = 50;
    ASSERT_EQ(text.Runs().size(), 2u);
    EXPECT_EQ(text.Runs()[0].style.monospace, 20.0f);
    EXPECT_EQ(text.Runs()[1].style.size, 50.0f);
    text.color.a = 0.25f;  // a fade tween
    EXPECT_EQ(text.Runs()[0].style.color.a, 0.25f);
    text.text = "29.98";
    // The new text has no tag, so monospace is back to 0, while the size of 50 and the faded alpha
    // of 0.25 carry over from the element.
    EXPECT_EQ(text.Runs(), (std::vector<TextRun>{{"29.98", TextStyle{Color{1, 1, 1, 0.25f}, 50.0f, false, 0.0f}}}));
    EXPECT_EQ(text.PlainText(), "29.98");
    EXPECT_FALSE(text.raycastTarget) << "labels let the pointer through";
}

}  // namespace
