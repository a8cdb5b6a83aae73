/*
 * Checks the interface helpers against real controls in a bare scene tree: tweened bars, text cut
 * to a label's visible lines, focus switched for whole subtrees, and clipping turned off in nested
 * scroll lists. The tests build a small node tree, call one helper and read the controls back.
 * Bars in the tree also need run_for, because their value arrives over time. The subtree tests
 * place controls behind plain nodes and special controls to pin down how far each walk goes.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/line_edit.hpp"
#include "engine/ui/popup_menu.hpp"
#include "engine/ui/progress_bar.hpp"
#include "engine/ui/scroll_container.hpp"
#include "engine/ui/texture_progress_bar.hpp"
#include "game/core/util.hpp"
#include "engine/io/error_capture.hpp"

using namespace engine;
using namespace game;

namespace {

struct UtilUiFixture : ::testing::Test {
    SceneTree tree;
    // Members are built in the order they are declared, so the tree has to stay above the Gui
    // reference that is taken from it.
    Gui& gui = Gui::of(tree);
};

}  // namespace

TEST_F(UtilUiFixture, ShowRatioTweensTheBarToTheClampedValue) {
    struct Case {
        double v;
        double min_clamp;
        double expected;
    };
    // The clamp keeps a value between min and 1 - min, so with 0.02 a 0.01 becomes 0.02 and 0.99
    // becomes 0.98. Exactly 0 and 1 pass unclamped, so that an empty or full bar can still be
    // shown.
    const Case cases[] = {{0.5, 0.0, 0.5}, {0.01, 0.02, 0.02}, {0.99, 0.02, 0.98}, {0.0, 0.02, 0.0}, {1.0, 0.02, 1.0}};
    for (const Case& c : cases) {
        auto* bar = tree.root()->make_child<ProgressBar>();
        bar->set_value(0.3);
        Util::show_ratio(bar, c.v, c.min_clamp);
        tree.run_for(0.1);  // halfway through the default 0.2 s
        EXPECT_NEAR(bar->value(), 0.3 + (c.expected - 0.3) * 0.5, 0.05) << c.v;
        // The time run is now 0.25 s, past the end of the 0.2 s tween, so the value must match
        // exactly and not just nearly.
        tree.run_for(0.15);
        EXPECT_DOUBLE_EQ(bar->value(), c.expected) << c.v;
    }
    auto* textured = tree.root()->make_child<TextureProgressBar>();
    Util::show_ratio(textured, 0.75, 0.0, 1.0);
    tree.run_for(1.1);
    EXPECT_DOUBLE_EQ(textured->value(), 0.75);
}

TEST_F(UtilUiFixture, ShowRatioSetsABarOutsideTheTreeAtOnceWithAWarning) {
    ErrorCapture capture;
    ProgressBar bar;
    // Drops whatever was captured so far, so that the log read below holds only what show_ratio
    // printed.
    capture.take();
    Util::show_ratio(&bar, 0.01, 0.02);
    const std::string log = capture.take();
    EXPECT_DOUBLE_EQ(bar.value(), 0.02);
    EXPECT_NE(log.find("bar not inside tree"), std::string::npos) << log;
}

TEST_F(UtilUiFixture, CutLabelStringCutsInsideTheLastVisibleLine) {
    // 10 px type: every character is 6 px wide, so ten fit the 60 px label.
    auto* label = tree.root()->make_child<Label>();
    label->add_theme_font_size_override("font_size", 10);
    label->set_size({60, 40});
    label->set_autowrap(true);
    label->set_max_lines_visible(2);
    struct Case {
        const char* text;
        const char* expected;
    };
    // "aaaa bbbb" takes 9 x 6 = 54 px, and a third word would make 84, so the lines hold two
    // words. In the third case the dots are the tenth character of line two and just fit; in the
    // fourth that line already has ten letters, so its last one makes room.
    const Case cases[] = {
        {"aaaa bbbb", "aaaa bbbb"},                                // fits: unchanged
        {"aaaa bbbb cccc dddd", "aaaa bbbb cccc dddd"},            // exactly two lines
        {"aaaa bbbb cccc dddd eeee", "aaaa bbbb cccc dddd\u2026"},  // the dots fit after the line
        {"aaaaaaaaaa bbbbbbbbbb cc", "aaaaaaaaaa bbbbbbbbb\u2026"},  // a full line gives up a letter
    };
    for (const Case& c : cases) EXPECT_EQ(Util::cut_label_string(label, c.text), c.expected) << c.text;

    // With no line limit, and below with no wrapping, there is no last visible line to cut in, so
    // the whole text comes back.
    label->set_max_lines_visible(-1);
    EXPECT_EQ(Util::cut_label_string(label, "aaaa bbbb cccc dddd eeee"), "aaaa bbbb cccc dddd eeee");
    label->set_max_lines_visible(2);
    label->set_autowrap(false);
    EXPECT_EQ(Util::cut_label_string(label, "aaaa bbbb cccc dddd eeee"), "aaaa bbbb cccc dddd eeee");
}

TEST_F(UtilUiFixture, LineLimitShortensTheLabel) {
    auto* label = tree.root()->make_child<Label>("one two three four five six");
    label->add_theme_font_size_override("font_size", 10);
    label->set_autowrap(true);
    label->set_size({60, 0});
    const float all = label->combined_minimum_size().y;
    label->set_max_lines_visible(1);
    EXPECT_LT(label->combined_minimum_size().y, all);
    // The line height includes the spacing to a following line; a single line has none after it,
    // so the spacing is taken off.
    EXPECT_FLOAT_EQ(label->combined_minimum_size().y, label->line_height() - label->theme_constant("line_spacing"));
}

TEST_F(UtilUiFixture, ChildrenFocusIsTurnedOffAndOnThroughControlsOnly) {
    auto* panel = tree.root()->make_child<Control>("panel");
    panel->set_focus_mode(FocusMode::All);
    auto* button = panel->make_child<Button>("b");
    auto* edit = panel->make_child<LineEdit>();
    edit->set_focus_mode(FocusMode::Click);
    auto* in_edit = edit->make_child<Button>("c");
    auto* menu = panel->make_child<PopupMenu>();
    menu->set_focus_mode(FocusMode::All);
    auto* loose = panel->make_child<Node>("plain")->make_child<Button>("d");
    loose->set_focus_mode(FocusMode::Click);
    button->set_focus_mode(FocusMode::All);
    in_edit->set_focus_mode(FocusMode::All);

    // The walk passes through the line edit, which keeps its own mode, and still reaches the
    // button inside it. The popup menu is skipped as well, and a plain node ends the walk.
    Util::disable_children_focus(panel);
    EXPECT_EQ(panel->focus_mode(), FocusMode::All);  // the control itself is left alone
    EXPECT_EQ(button->focus_mode(), FocusMode::None);
    EXPECT_EQ(edit->focus_mode(), FocusMode::Click);
    EXPECT_EQ(in_edit->focus_mode(), FocusMode::None);
    EXPECT_EQ(menu->focus_mode(), FocusMode::All);
    EXPECT_EQ(loose->focus_mode(), FocusMode::Click);  // behind a plain node: not reached

    Util::enable_children_focus(panel);
    // Enabling does not restore earlier modes: it sets All throughout, so the line edit goes from
    // Click to All although disabling had left it alone.
    for (Control* c : {static_cast<Control*>(button), static_cast<Control*>(edit), static_cast<Control*>(in_edit),
                       static_cast<Control*>(menu)})
        EXPECT_EQ(c->focus_mode(), FocusMode::All) << c->name();
    EXPECT_EQ(loose->focus_mode(), FocusMode::Click);
    Util::disable_children_focus(nullptr);
    Util::enable_children_focus(nullptr);
}

TEST_F(UtilUiFixture, CancelPopMenuClipStopsEveryScrollListBelow) {
    auto* top = tree.root()->make_child<ScrollContainer>();
    // Unlike the focus walk, this one has to go on through a plain node to find the inner scroll
    // list.
    auto* nested = top->make_child<Control>()->make_child<Node>("plain")->make_child<ScrollContainer>();
    auto* clipped_frame = tree.root()->make_child<Control>();
    clipped_frame->set_clip_contents(true);
    Util::cancel_pop_menu_clip(top);
    EXPECT_FALSE(top->clips_contents());
    EXPECT_FALSE(nested->clips_contents());
    EXPECT_TRUE(clipped_frame->clips_contents());  // not a scroll list, not below
    Util::cancel_pop_menu_clip(nullptr);
}
