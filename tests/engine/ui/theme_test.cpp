/*
 * Puts a theme, a translation table or a font on live widgets and reads back what they resolved:
 * font sizes, colours, minimum sizes, shown texts. Each test gets a fresh tree with one control,
 * `screen`, and a theme set there reaches the widgets made under it. Translations and font metrics
 * are reached without the tree, so the tests that change them put them back at their end.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/scene_tree.hpp"
#include "engine/render/font_metrics.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel_container.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/io/error_capture.hpp"

using namespace engine;

namespace {
// The members build on each other in declaration order: the tree first, then its Gui, then a
// control under its root.
struct ThemeFixture : ::testing::Test {
    SceneTree tree;
    Gui& gui = Gui::of(tree);
    Control* screen = tree.root()->make_child<Control>("Screen");
};
}  // namespace

TEST_F(ThemeFixture, SubtreeThemesVariationsAndOverridesResolveInOrder) {
    auto theme = std::make_shared<Theme>();
    theme->set_font_size("Button", "font_size", 30);
    theme->set_font_size("Default", "font_size", 20);
    theme->set_type_variation("BigButton", "Button");
    theme->set_font_size("BigButton", "font_size", 40);
    theme->set_color("Default", "font_color", {1, 0, 0});
    screen->set_theme(theme);
    // Sits beside `screen`, not under it, so the theme set on `screen` must not reach it.
    auto* outside = tree.root()->make_child<Button>("x");
    auto* plain = screen->make_child<Button>("a");
    auto* big = screen->make_child<Button>("b");
    big->set_theme_type_variation("BigButton");
    auto* label = screen->make_child<Label>("l");

    // The lookup is only tested for presence here; the expected size is the literal 16.
    EXPECT_EQ(outside->theme_font_size(), default_theme().font_size("Default", "font_size") ? 16 : 0);
    EXPECT_EQ(plain->theme_font_size(), 30);                    // own type beats "Default"
    EXPECT_EQ(big->theme_font_size(), 40);                      // the variation beats its base
    // Neither "BigButton" nor "Button" has a font_color in this theme, so the red comes from its
    // "Default" entry.
    EXPECT_EQ(big->theme_color("font_color"), Color(1, 0, 0));  // and falls back to it
    EXPECT_EQ(label->theme_font_size(), 20);
    // An override on the control itself beats the theme: 12 instead of the 20 from "Default".
    label->add_theme_font_size_override("font_size", 12);
    EXPECT_EQ(label->theme_font_size(), 12);
}

TEST_F(ThemeFixture, ChangingAThemeReappliesItToTheSubtree) {
    auto theme = std::make_shared<Theme>();
    theme->set_font_size("Label", "font_size", 10);
    screen->set_theme(theme);
    auto* label = screen->make_child<Label>("abcde");
    EXPECT_EQ(label->combined_minimum_size().x, 30.0f);  // 5 x 0.6 x 10
    // The theme is edited in place, with no second set_theme: the label must notice the change by
    // itself, 5 x 0.6 x 20 = 60.
    theme->set_font_size("Label", "font_size", 20);
    EXPECT_EQ(label->combined_minimum_size().x, 60.0f);
    EXPECT_GE(label->size().x, 60.0f);
    screen->set_theme(nullptr);  // back to the default theme's 16
    // 5 x 0.6 x 16 = 48.
    EXPECT_EQ(label->combined_minimum_size().x, 48.0f);

    // The bigger variant for phones and tablets scales sizes and margins.
    auto big = make_default_theme(ThemeVariant::Large);
    EXPECT_EQ(*big->font_size("Default", "font_size"), 20);
    EXPECT_GT(big->stylebox("Button", "normal")->margin(kSideLeft), default_theme().stylebox("Button", "normal")->margin(kSideLeft));
}

TEST_F(ThemeFixture, MissingItemsFallBackToTheDefaultThemeAndUnknownOnesWarnOnce) {
    ErrorCapture capture;
    auto sparse = std::make_shared<Theme>();
    sparse->set_color("Default", "font_color", {0, 1, 0});
    screen->set_theme(sparse);
    auto* label = screen->make_child<Label>("x");
    capture.take();
    // A partial game theme is normal: the rest comes from the default theme, silently.
    EXPECT_EQ(label->theme_color("font_color"), Color(0, 1, 0));
    EXPECT_EQ(label->theme_font_size(), *default_theme().font_size("Label", "font_size"));
    // The second argument names the type to look up instead of the label's own. No theme here sets
    // anything for it, so the default theme's "Default" entry answers.
    EXPECT_EQ(label->theme_constant("outline_size", "SomeWidget"), *default_theme().constant("Default", "outline_size"));
    EXPECT_EQ(capture.take(), "");
    // An item no theme has at all: a neutral value and one warning, however often it is asked.
    capture.take();
    EXPECT_EQ(label->theme_constant("no_such_constant"), 0);
    EXPECT_EQ(label->theme_constant("no_such_constant"), 0);
    const std::string log = capture.take();
    // One line break in the log means one warning, though the constant was asked for twice.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("no_such_constant"), std::string::npos);
}

TEST_F(ThemeFixture, VisibleTextsAreTranslatedAndRetranslatedOnLocaleChange) {
    ASSERT_TRUE(translations().load_csv_text("keys,en,de\nPLAY,Play,Spielen\n", "test").ok());
    translations().set_locale("en");
    auto* button = screen->make_child<Button>("PLAY");
    auto* name = screen->make_child<Label>("PLAY");
    name->set_auto_translate(false);  // a player's name is data
    EXPECT_EQ(button->shown_text(), "Play");
    EXPECT_EQ(name->shown_text(), "PLAY");
    translations().set_locale("de");
    EXPECT_EQ(button->shown_text(), "Spielen");
    EXPECT_EQ(name->shown_text(), "PLAY");
    EXPECT_GE(button->size().x, button->combined_minimum_size().x);
    // The table and locale would otherwise outlive this test's tree and translate texts in later
    // tests.
    translations().set_locale("en");
    translations().clear();
}

TEST_F(ThemeFixture, MissingGlyphsDrawAFallback) {
    struct NoCjk : HeadlessFontMetrics {
        // U+65E5 lies above 0x3000 and so has no glyph. U+FFFD lies above it too and is let
        // through by name, or the replacement character itself could not be shown.
        bool has_glyph(FontId, char32_t cp) const override { return cp < 0x3000 || cp == 0xFFFD; }
    };
    set_font_metrics(std::make_unique<NoCjk>());
    // A hex escape takes every hex digit that follows it. It ends here because z is not one; a
    // letter such as b would be swallowed into the last byte.
    auto* label = screen->make_child<Label>("a\xE6\x97\xA5z");  // a, U+65E5, z
    EXPECT_EQ(label->shown_text(), "a\xEF\xBF\xBDz");
    set_font_metrics(nullptr);
}
