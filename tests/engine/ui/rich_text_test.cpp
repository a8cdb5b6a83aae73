/*
 * Covers rich text from markup to screen: parsing BBCode into styled spans and writing it back,
 * finding where words may break, and the label that wraps, draws, scrolls and reports link clicks.
 * The parser tests work on plain documents without a scene, while the label tests hang a
 * RichTextLabel in a SceneTree and send mouse events through its Gui. Widths rely on the headless
 * font's fixed advance, so positions in pixels can be worked out from character counts.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_tree.hpp"
#include "engine/render/font_metrics.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "engine/ui/text_layout.hpp"
#include "engine/util/random.hpp"

using namespace engine;

namespace {
RichSpan text(std::string t, RichStyle s = {}) { return {RichSpan::Kind::Text, std::move(t), {}, std::move(s)}; }
RichStyle bold() { RichStyle s; s.bold = true; return s; }
}  // namespace

// A new span starts wherever the style changes, and each span carries the combined style of all
// tags open around it. Tags leave no span of their own: [center] and [url] show up only as the
// align and url of "e".
TEST(RichTextParse, NestedTagsCombineTheirStyles) {
    const RichDocument doc = parse_bbcode("a[b]b[i]c[color=#ff0000]d[/color][/i][/b][center][url=hero:7]e[/url][/center]");
    ASSERT_EQ(doc.spans.size(), 5u);
    EXPECT_EQ(doc.spans[0], text("a"));
    EXPECT_EQ(doc.spans[1], text("b", bold()));
    RichStyle bi = bold();
    bi.italic = true;
    EXPECT_EQ(doc.spans[2], text("c", bi));
    RichStyle red = bi;
    red.color = Color(1, 0, 0);
    EXPECT_EQ(doc.spans[3], text("d", red));
    // Starts from a default style, not from red, since [/b] has closed the last of the earlier
    // tags before "e".
    RichStyle link;
    link.align = HAlign::Center;
    link.url = "hero:7";
    EXPECT_EQ(doc.spans[4], text("e", link));

    // Alpha comes first in the eight-digit form.
    const RichDocument faded = parse_bbcode("[color=#80ffffff]x[/color]");
    // An assertion, because the next line dereferences the optional colour. The leading 80 is
    // hexadecimal for 128, hence an alpha of 128/255, about 0.502.
    ASSERT_TRUE(faded.spans[0].style.color);
    EXPECT_NEAR(faded.spans[0].style.color->a, 128 / 255.0f, 1e-6);
}

TEST(RichTextParse, MalformedMarkupShowsAsPlainText) {
    // A tag that has no partner, an unknown name or a bad argument stays in the text, and so does
    // its closing tag. Nothing is dropped silently, and no row is an error.
    const struct {
        const char* markup;
        const char* plain;
    } cases[] = {
        {"[b]never closed", "[b]never closed"},
        {"stray [/i] close", "stray [/i] close"},
        {"[blink]unknown[/blink]", "[blink]unknown[/blink]"},
        {"[color=nonsense]x[/color]", "[color=nonsense]x[/color]"},
        {"[b]crossed [i]tags[/b][/i]", "[b]crossed tags[/b]"},  // [i]..[/i] pair, [b] and [/b] do not
        {"half [b open", "half [b open"},
        {"[img]no end", "[img]no end"},
        {"[b=1]arg on bold[/b]", "[b=1]arg on bold[/b]"},
        {"[", "["},
        {"]", "]"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(parse_bbcode(c.markup).plain_text(), c.plain);
    }
}

TEST(RichTextParse, EscapedTextCanNeverOpenATag) {
    // Contains [lb], itself an escape, which must come back as those four characters and not as a
    // bracket.
    const std::string hostile = "[b]Bob[/b] [url=evil]x[/url] [lb] [img]a.png[/img] ]";
    const RichDocument doc = parse_bbcode("[b]Name:[/b] " + escape_bbcode(hostile));
    EXPECT_EQ(doc.plain_text(), "Name: " + hostile);
    // Span 0 is the bold "Name:". Everything after it must have the default style, which shows
    // that the escaped text opened no link and the bold did not run on.
    for (std::size_t i = 1; i < doc.spans.size(); ++i) EXPECT_EQ(doc.spans[i].style, RichStyle{});
}

// Random markup from tag and text pieces: writing a parsed document and parsing it again gives
// the same document, and the parse never fails.
TEST(RichTextParse, WriteAndParseAgainGivesTheSameDocument) {
    const char* pieces[] = {"[b]", "[/b]", "[i]", "[/i]", "[center]", "[/center]", "[right]", "[/right]",
                            "[color=#12ab34]", "[color=#8012ab34]", "[color=zz]", "[/color]", "[url=k1]", "[url]",
                            "[/url]", "[img]i.png[/img]", "[img=16x16]j.png[/img]", "[lb]", "[rb]", "[", "]", "word",
                            " ", "\n", "é", "[x]", "[/x]"};
    // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
    Random rng(1234);
    for (int round = 0; round < 500; ++round) {
        std::string markup;
        const int n = static_cast<int>(rng.randi_range(0, 24));
        for (int k = 0; k < n; ++k) markup += pieces[rng.randi_range(0, std::size(pieces) - 1)];
        // Documents are compared, not strings: stray brackets may be written back in another
        // spelling than they came in. The empty markup, when n is 0, has to survive the trip too.
        const RichDocument first = parse_bbcode(markup);
        const RichDocument second = parse_bbcode(first.to_bbcode());
        ASSERT_EQ(first, second) << markup << "\n -> " << first.to_bbcode();
    }
}

namespace {
struct RichLabelFixture : ::testing::Test {
    SceneTree tree;
    Gui& gui = Gui::of(tree);
    // Depends on tree being initialised first, so it has to stay below it.
    RichTextLabel* label = tree.root()->make_child<RichTextLabel>();
};

// One half of a click; a full click takes a call with down true and then one with false at the
// same point.
InputEvent click(Vec2 p, bool down) {
    MouseButtonEvent e;
    e.position = p;
    e.pressed = down;
    return {e};
}
}  // namespace

TEST_F(RichLabelFixture, WrapsWordsAtTheWidth) {
    // The headless font at 16: 9.6 per character. 100 px holds ten characters.
    label->set_size({100, 200});
    // "aaaa bbbb " is exactly ten characters, 96 px, so "cccc" moves down. At 300 px, room for 31
    // characters, the 17 before the newline fit on one line and only the newline still breaks.
    label->set_text("aaaa bbbb cccc [b]dd[/b]\nee");
    ASSERT_EQ(label->line_count(), 3);  // "aaaa bbbb " / "cccc dd" / "ee"
    // Tags do not count as characters. Comparing with the byte size works only because this text
    // is ASCII.
    EXPECT_EQ(label->total_character_count(), static_cast<int>(label->plain_text().size()));
    label->set_size({300, 200});
    EXPECT_EQ(label->line_count(), 2);
    label->set_fit_content(true);
    EXPECT_EQ(label->combined_minimum_size().y, std::ceil(label->content_height()));
}

// Chinese has no spaces: without breaks between its characters a long line runs out of its box.
TEST_F(RichLabelFixture, WrapsAChineseTextBetweenItsCharacters) {
    const std::string text = "一二三四五六七八九十一二三四五六七八九十";
    // Measured instead of computed, so the test holds whatever the font's width for these
    // characters. The extra pixel below keeps rounding from pushing the last one to a new line; at
    // half the width about ten of the twenty fit.
    const float whole = font_metrics().text_width(label->theme_font(), label->theme_font_size(), text);
    label->set_size({whole + 1.0f, 200});
    label->set_text(text);
    ASSERT_EQ(label->line_count(), 1);
    label->set_size({whole / 2.0f + 1.0f, 200});
    EXPECT_EQ(label->line_count(), 2);
}

TEST(TextLayout, WordsEndAtSpacesAndBetweenChineseCharactersButNotBeforeAComma) {
    struct Case {
        std::string_view text;
        std::vector<std::string_view> words;  // what next_word_end cuts, spaces dropped
    };
    // Closing punctuation stays with the character before it and an opening bracket with the one
    // after it, so neither is stranded at a line's edge. Latin letters, digits and signs such as
    // "+10%" hold together.
    const Case cases[] = {
        {"two words", {"two", "words"}},
        {"城墙倒下", {"城", "墙", "倒", "下"}},
        {"好，走吧。", {"好，", "走", "吧。"}},
        {"（提示）来了", {"（提", "示）", "来", "了"}},
        {"伤害 +10%", {"伤", "害", "+10%"}},
        {"第 7 波", {"第", "7", "波"}},
        {"Wave了", {"Wave", "了"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string_view> got;
        // The loop advances only through the last line of its body, so next_word_end must move
        // past i unless a space stands there. For "two words" it cuts at 3, skips the space to 4,
        // then cuts at 9 and ends.
        for (std::size_t i = 0; i < c.text.size();) {
            const std::size_t end = next_word_end(c.text, i);
            if (end > i) got.push_back(c.text.substr(i, end - i));
            i = end < c.text.size() && c.text[end] == ' ' ? end + 1 : end;
        }
        EXPECT_EQ(got, c.words) << c.text;
    }
}

TEST_F(RichLabelFixture, LinksReportTheirPayloadWhenClicked) {
    // Wide enough for the whole text, 22 characters or 211.2 px, to stay on one line; the x
    // positions below count on that.
    label->set_size({400, 100});
    label->set_text("Burns: [url=burn]Burn[/url] and [url=freeze]Freeze[/url]");
    std::vector<std::string> clicked;
    label->meta_clicked.connect([&](const std::string& p) { clicked.push_back(p); });
    // "Burns: " is 7 characters (67.2 px); "Burn and " follows.
    gui.input(click({80, 10}, true));
    // "Burn" covers 67.2 to 105.6 px, so x = 80 lies inside it. The signal carries the url's
    // argument "burn", not the visible text.
    gui.input(click({80, 10}, false));
    gui.input(click({5, 10}, true));  // plain text: no link
    gui.input(click({5, 10}, false));
    // 16 characters put the start of "Freeze" at 153.6 px, and the added 5 px lands inside its
    // first letter.
    const float freeze_x = 9.6f * static_cast<float>(std::string("Burns: Burn and ").size()) + 5;
    gui.input(click({freeze_x, 10}, true));
    gui.input(click({freeze_x, 10}, false));
    EXPECT_EQ(clicked, (std::vector<std::string>{"burn", "freeze"}));
}

TEST_F(RichLabelFixture, VisibleCharactersAndLinesRevealAPrefix) {
    label->set_size({1000, 100});
    label->set_text("[b]ab[/b]cd\nef");
    // The limit runs across spans: two characters come from the bold one and the third from the
    // plain text after it.
    label->set_visible_characters(3);
    const DrawList& list = label->draw_cache();
    std::string drawn;
    for (const DrawItem& it : list.items)
        if (it.kind == DrawKind::Text) drawn += list.text_of(it);
    EXPECT_EQ(drawn, "abc");
    // -1 lifts the character limit, so that the line limit alone decides what is drawn next.
    label->set_visible_characters(-1);
    label->set_visible_line_count(1);
    // Fetched again after the change, since the list read earlier belongs to the previous
    // settings.
    const DrawList& first_line = label->draw_cache();
    drawn.clear();
    for (const DrawItem& it : first_line.items)
        if (it.kind == DrawKind::Text) drawn += first_line.text_of(it);
    EXPECT_EQ(drawn, "abcd");
}

TEST_F(RichLabelFixture, ScrollsAndReturnsToTheTop) {
    // Six lines of at least 20 px need 120 px or more, so a height of 40 leaves room to scroll.
    label->set_size({200, 40});
    label->set_scroll_active(true);
    label->set_text("1\n2\n3\n4\n5\n6");
    label->scroll_to_line(3);
    EXPECT_GT(label->scroll_offset(), 0.0f);
    label->scroll_to_top();
    EXPECT_EQ(label->scroll_offset(), 0.0f);
}
