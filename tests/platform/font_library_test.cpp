/*
 * Measures and draws text with the real shipped fonts, then again with fonts that are broken or
 * absent. Fixture tests get a fresh FontLibrary each, while the font table and the resource root
 * are shared by the whole process, so fonts added here have names of their own and a moved root is
 * put back. Expected values are mostly ranges, ratios or a second way of computing the same
 * number, so a small change in glyph shapes does not fail them.
 */
#include "platform/font_library.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/resources/resource_root.hpp"
#include "engine/resources/texture_table.hpp"
#include "platform/render_target.hpp"
#include "engine/io/error_capture.hpp"

namespace platform {
namespace {

class FontLibraryTest : public ::testing::Test {
protected:
    // Runs once, before the first test on this fixture. The FontLibraryFallbacks tests do not use
    // the fixture, so the one that needs the shipped names registers them itself.
    static void SetUpTestSuite() { FontLibrary::register_shipped_fonts(); }
    FontLibrary fonts;
};

TEST_F(FontLibraryTest, ShippedFontsMeasureLikeRealText) {
    for (const char* name : {"regular", "bold", "display"}) {
        const engine::FontId id = engine::fonts().find(name);
        EXPECT_TRUE(fonts.usable(id)) << name;
        // Seven characters at size 20: the bounds of 40 and 140 allow an average of roughly 6 to
        // 20 pixels a character.
        const float w = fonts.text_width(id, 20, "Wave 12");
        EXPECT_GT(w, 40) << name;
        EXPECT_LT(w, 140) << name;
        EXPECT_GE(fonts.line_height(id, 20), 20) << name;
        EXPECT_GT(fonts.ascent(id, 20), 12) << name;
        EXPECT_LT(fonts.ascent(id, 20), fonts.line_height(id, 20)) << name;
    }
    const engine::FontId bold = engine::fonts().find("bold");
    EXPECT_GT(fonts.text_width(bold, 20, "mmmm"), fonts.text_width(0, 20, "mmmm"));
    // Exact doubling holds only while advances stay unrounded; rounding each one to whole pixels
    // at each size would break it.
    EXPECT_FLOAT_EQ(fonts.text_width(0, 40, "abc"), 2 * fonts.text_width(0, 20, "abc")) << "advances scale with the size";
    EXPECT_FLOAT_EQ(fonts.text_width(0, 20, ""), 0.0f);
}

TEST_F(FontLibraryTest, WidthIsTheSumOfAdvancesAndKerning) {
    // Chosen for pairs such as AV, AT and To, which fonts commonly kern, so a width that ignored
    // kerning would show.
    const std::string text = "AVATAR To";
    float sum = 0;
    char32_t prev = 0;
    // utf8_next moves i past the code point it reads, so the loop has no step of its own. prev
    // starts at 0, meaning no letter to the left.
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = engine::utf8_next(text, i);
        sum += fonts.kerning(0, 24, prev, cp) + fonts.advance(0, 24, cp);
        prev = cp;
    }
    EXPECT_FLOAT_EQ(fonts.text_width(0, 24, text), sum);
}

// Letters and pairs are kept per font and size once asked: asked again, in another order or
// beside another size, they answer as the first time.
TEST_F(FontLibraryTest, MetricsAskedAgainOrBesideAnotherSizeAnswerTheSame) {
    struct Ask {
        engine::FontId font;
        int size;
        char32_t prev, cp;
    };
    const engine::FontId bold = engine::fonts().find("bold");
    // The first two entries are the same pair at 24 and 48, and the last check reads them by
    // index, so they must stay in front.
    const Ask asks[] = {{0, 24, 'A', 'V'},     {0, 48, 'A', 'V'},      {0, 24, 'T', 'o'}, {bold, 24, 'T', 'o'},
                        {0, 24, U'Ж', 'A'},    {0, 24, 'A', U'城'},    {0, 24, '~', ' '}, {0, 24, ' ', '!'}};
    auto answers = [&](const FontLibrary& f, bool backwards) {
        std::vector<std::pair<float, float>> out(std::size(asks));
        for (std::size_t n = 0; n < std::size(asks); ++n) {
            const std::size_t i = backwards ? std::size(asks) - 1 - n : n;
            // Stored under i, not n, so both directions fill the same slots: going backwards, n =
            // 0 writes slot 7.
            out[i] = {f.kerning(asks[i].font, asks[i].size, asks[i].prev, asks[i].cp),
                      f.advance(asks[i].font, asks[i].size, asks[i].cp)};
        }
        return out;
    };
    // A library that has answered nothing yet, so its first questions come in the opposite order.
    const FontLibrary other;
    const auto first = answers(fonts, false);
    EXPECT_EQ(answers(fonts, true), first);
    EXPECT_EQ(answers(other, true), first);
    EXPECT_NEAR(first[1].second, 2 * first[0].second, 1.0) << "V at 48 is twice V at 24";
}

TEST_F(FontLibraryTest, CodePointsTheFontLacksComeFromTheFallback) {
    EXPECT_TRUE(fonts.has_glyph(0, U'城'));
    EXPECT_TRUE(fonts.has_glyph(0, U'Ж'));
    const float han = fonts.advance(0, 20, U'城');
    EXPECT_GT(han, 15);  // a full-width glyph, not the narrow box of a missing one
    // The caller owns the surface and frees it below.
    GlyphImage g = fonts.render_glyph(0, 20, U'城', 0);
    ASSERT_NE(g.surface, nullptr);
    EXPECT_GT(g.surface->w, 10);
    EXPECT_LT(g.top, 0);  // above the baseline
    SDL_FreeSurface(g.surface);
    // Broken UTF-8 measures as replacement characters rather than failing.
    EXPECT_GT(fonts.text_width(0, 20, "\xff\xfe"), 0);
}

TEST(FontLibraryFallbacks, ABrokenFontFallsBackToTheDefault) {
    ErrorCapture capture;  // the bad input below is reported
    FontLibrary::register_shipped_fonts();
    const engine::FontId broken = engine::fonts().add("test-broken", "fonts/no-such-font.ttf");
    // A file that exists but holds no font, next to one that does not exist: loading fails in two
    // different ways.
    const engine::FontId notfont = engine::fonts().add("test-notfont", "fonts/LICENSE-DejaVu.txt");
    FontLibrary fonts;
    for (engine::FontId id : {broken, notfont}) {
        EXPECT_TRUE(fonts.usable(id));
        EXPECT_FLOAT_EQ(fonts.text_width(id, 18, "Hello"), fonts.text_width(0, 18, "Hello"));
    }
    EXPECT_NE(capture.take(), "");
}

TEST(FontLibraryFallbacks, WithNoFontAtAllTextStillMeasuresAndDrawsBoxes) {
    ErrorCapture capture;  // the bad input below is reported
    // Kept so that later tests in this process find the shipped fonts again.
    const std::string old_root = engine::resource_root();
    const auto empty = std::filesystem::temp_directory_path() / ("tolvane_nofonts_" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    engine::set_resource_root(empty.string());
    {
        // Built after the root has moved, because its FontLibrary has to meet the empty folder.
        // The inner scope ends before the root is restored and the folder removed.
        testing::RenderTarget target(200, 100, {200, 100});
        EXPECT_FALSE(target.fonts->usable(0));
        EXPECT_FLOAT_EQ(target.fonts->text_width(0, 10, "abcd"), engine::HeadlessFontMetrics().text_width(0, 10, "abcd"));
        engine::DrawList list;
        list.text = "abcd";
        engine::DrawItem it = testing::item(engine::DrawKind::Text, {}, {1, 1, 1, 1});
        it.a = {20, 50};
        it.font_size = 20;
        it.data_count = 4;
        list.items.push_back(it);
        target.draw(list);
        const SDL_Rect ink = target.ink();
        EXPECT_GT(ink.w, 30);  // four placeholder boxes
        // The baseline is at y = 50, so boxes standing on it end there, with one pixel to spare.
        EXPECT_LE(ink.y + ink.h, 51);
    }
    engine::set_resource_root(old_root);
    std::filesystem::remove_all(empty);
    EXPECT_NE(capture.take(), "");
}

}  // namespace
}  // namespace platform
