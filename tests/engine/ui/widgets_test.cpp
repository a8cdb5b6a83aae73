/*
 * Feeds made-up input events to the Gui at canvas positions and checks the widgets' state, their
 * signals and the draw lists they produce. Time moves only when a test runs the tree, so delays
 * and repeats are checked at exact moments, while a click takes no time at all. Tests that must
 * read the log or the drawing of a whole screen capture errors and collect the tree into one list.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_tree.hpp"
#include "engine/os/os.hpp"
#include "engine/render/canvas_collector.hpp"
#include "engine/scene/camera_2d.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/line_edit.hpp"
#include "engine/ui/text_layout.hpp"
#include "engine/ui/option_button.hpp"
#include "engine/ui/popup_menu.hpp"
#include "engine/ui/tooltip_panel.hpp"
#include "engine/ui/widget_gallery.hpp"
#include "engine/io/error_capture.hpp"

using namespace engine;

namespace {

InputEvent button_event(Vec2 p, bool down) {
    MouseButtonEvent e;
    e.position = p;
    e.pressed = down;
    return {e};
}
InputEvent move_to(Vec2 p) {
    MouseMotionEvent e;
    e.position = p;
    return {e};
}
// Sets the key code and two modifiers; whatever else the event holds stays at its default.
InputEvent key_event(int code, bool ctrl = false, bool shift = false) {
    KeyEvent e;
    e.keycode = code;
    e.mods.ctrl = ctrl;
    e.mods.shift = shift;
    return {e};
}

// The Gui belongs to the tree, so the tree is declared first. A click is a press and a release at
// one point with no tree step between them.
struct WidgetFixture : ::testing::Test {
    SceneTree tree;
    Gui& gui = Gui::of(tree);
    void click(Vec2 p) {
        gui.input(button_event(p, true));
        gui.input(button_event(p, false));
    }
};

}  // namespace

TEST_F(WidgetFixture, ToggleStateCanBeSetWithoutTheSignal) {
    auto* b = tree.root()->make_child<Button>("t");
    b->set_toggle_mode(true);
    b->set_size({80, 30});
    std::vector<bool> toggles;
    b->toggled.connect([&](bool on) { toggles.push_back(on); });
    // Adds nothing to `toggles`. The click then turns the button off (false) and set_pressed turns
    // it on again (true), which gives the expected {false, true}.
    b->set_pressed_no_signal(true);
    EXPECT_TRUE(b->is_pressed());
    click({10, 10});
    b->set_pressed(true);
    EXPECT_EQ(toggles, (std::vector<bool>{false, true}));
}

TEST_F(WidgetFixture, HoldToRepeatFiresWhileHeldAndFollowsPause) {
    auto* b = tree.root()->make_child<Button>("+");
    b->set_size({40, 40});
    // The first repeat comes after 0.5 s of holding, the next ones 0.1 s apart.
    b->set_repeat(0.5, 0.1);
    int presses = 0;
    b->pressed.connect([&] { ++presses; });
    gui.input(button_event({10, 10}, true));
    tree.run_for(0.45);
    EXPECT_EQ(presses, 0);
    // The total is now 0.75 s, midway between the repeats at 0.7 and 0.8, so small rounding in the
    // time steps cannot change the count.
    tree.run_for(0.3);  // 0.5, 0.6, 0.7
    EXPECT_EQ(presses, 3);
    tree.set_paused(true);  // the button is pausable: no repeats while paused
    tree.run_for(1.0);
    EXPECT_EQ(presses, 3);
    tree.set_paused(false);
    gui.input(button_event({10, 10}, false));  // a release after repeats is not one more click
    EXPECT_EQ(presses, 3);
}

TEST_F(WidgetFixture, LabelTypesOutItsText) {
    auto* l = tree.root()->make_child<Label>("Hello world");
    // Half of 11 characters is 5.5, which is cut down to 5.
    l->set_percent_visible(0.5f);
    EXPECT_EQ(l->visible_characters(), 5);
    std::string drawn;
    // The visible text may be split over several text items, so they are joined in drawing order
    // before comparing.
    const DrawList& list = l->draw_cache();
    for (const DrawItem& it : list.items)
        if (it.kind == DrawKind::Text) drawn += list.text_of(it);
    EXPECT_EQ(drawn, "Hello");
}

TEST_F(WidgetFixture, TooltipShowsAfterTheDelayInsideTheWindow) {
    auto* b = tree.root()->make_child<Button>("Locked");
    b->set_rect({1000, 530, 80, 46});  // the bottom-right corner
    b->set_disabled(true);
    b->set_tooltip_text("Needs level 10");
    gui.input(move_to({1070, 570}));
    tree.run_for(0.3);
    // Before the delay is over the tooltip may not have been made yet or may just be hidden; both
    // are right.
    EXPECT_TRUE(!gui.tooltip() || !gui.tooltip()->is_visible());
    // 0.6 s of real time will have passed, but only 0.3 + 0.3 x 0.25 = 0.375 s of game time, so a
    // delay counted in game time would lag behind.
    tree.set_time_scale(0.25);  // the delay is real time, whatever the game speed
    tree.run_for(0.3);
    ASSERT_NE(gui.tooltip(), nullptr);
    EXPECT_TRUE(gui.tooltip()->is_visible());
    EXPECT_EQ(gui.tooltip()->text(), "Needs level 10");
    EXPECT_TRUE(gui.window_rect().encloses(gui.tooltip()->global_rect()));
    EXPECT_LT(gui.tooltip()->global_rect().end().x, 1070.0f);  // flipped to the pointer's left
    gui.input(move_to({10, 10}));
    EXPECT_FALSE(gui.tooltip()->is_visible());
}

TEST_F(WidgetFixture, TouchTapShowsTheTooltip) {
    gui.set_touch_tooltips(true);
    auto* b = tree.root()->make_child<Button>("?");
    b->set_rect({100, 100, 40, 40});
    b->set_tooltip_text("Hint");
    // Neither a pointer move nor any running of the tree comes before the check: the tap alone
    // must show the tooltip, without the delay.
    gui.input({TouchEvent{0, {110, 110}, true}});
    gui.input({TouchEvent{0, {110, 110}, false}});
    ASSERT_NE(gui.tooltip(), nullptr);
    EXPECT_TRUE(gui.tooltip()->is_visible());
    gui.input({TouchEvent{0, {500, 500}, true}});
    EXPECT_FALSE(gui.tooltip()->is_visible());
}

TEST_F(WidgetFixture, DropDownOpensAboveEverythingAndReportsTheChoice) {
    auto* screen = tree.root()->make_child<Control>();
    screen->set_rect({0, 0, 300, 100});
    // The button ends at y = 90 in a screen 100 high, so a list drawn inside this clipped control
    // would be cut off.
    screen->set_clip_contents(true);
    auto* option = screen->make_child<OptionButton>();
    for (const char* s : {"Easy", "Normal", "Hard"}) option->add_item(s);
    option->set_rect({10, 60, 120, 30});
    int chosen = -1;
    option->item_selected.connect([&](int i) { chosen = i; });
    click({20, 80});
    PopupMenu* menu = option->menu();
    ASSERT_TRUE(menu->is_visible());
    EXPECT_EQ(menu->parent(), gui.overlay());  // outside the clipped screen
    EXPECT_EQ(gui.open_popups().size(), 1u);
    // The list is at least as wide as the 120 wide button it belongs to.
    EXPECT_GE(menu->size().x, 120.0f);
    // item_rect is in the menu's own coordinates and input events are in canvas coordinates, so
    // the point is converted. Index 2 is "Hard", counting from 0.
    const Vec2 hard = menu->to_canvas(menu->item_rect(2).center());
    gui.input(move_to(hard));
    click(hard);
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(option->shown_text(), "Hard");
    EXPECT_FALSE(menu->is_visible());
    EXPECT_TRUE(gui.open_popups().empty());

    click({20, 80});  // open again, then a press elsewhere closes it and does nothing else
    ASSERT_TRUE(menu->is_visible());
    click({250, 20});
    EXPECT_FALSE(menu->is_visible());
    EXPECT_EQ(chosen, 2);
}

TEST_F(WidgetFixture, AnOpenDropDownTakesTheFocusAndItsRingCoversNoItem) {
    auto* option = tree.root()->make_child<OptionButton>();
    for (const char* s : {"English", "Other"}) option->add_item(s);
    option->set_rect({10, 60, 120, 30});
    click({20, 80});
    PopupMenu* menu = option->menu();
    ASSERT_TRUE(menu->is_visible());
    // The ring is drawn for the focused control, so without the focus the check below would prove
    // nothing.
    ASSERT_TRUE(menu->has_focus());
    // Everything the list draws after its items' texts: a focus ring may frame them, but no
    // filled shape may lie over them.
    const DrawList& list = menu->draw_cache();
    bool after_text = false;
    std::string texts;
    for (const DrawItem& it : list.items) {
        if (it.kind == DrawKind::Text) {
            after_text = true;
            texts += list.text_of(it);
            continue;
        }
        // Shapes drawn before the first text, such as a background, lie under the items and may be
        // filled.
        if (!after_text) continue;
        // A polygon counts as filled as it is; a rectangle or circle does so only with the flag,
        // since it can also be an outline.
        const bool filled = it.kind == DrawKind::Polygon || ((it.kind == DrawKind::Rect || it.kind == DrawKind::Circle) &&
                                                             (it.flags & kDrawFilled));
        EXPECT_FALSE(filled) << "a filled shape of kind " << static_cast<int>(it.kind) << " over the items";
    }
    // Shows that both items were really drawn, so the loop above had something to check.
    EXPECT_EQ(texts, "EnglishOther");
}

TEST_F(WidgetFixture, LineEditTypesSelectsAndUsesTheClipboard) {
    auto* edit = tree.root()->make_child<LineEdit>();
    edit->set_rect({0, 0, 300, 32});
    // The limit counts characters, not bytes: é takes two bytes in UTF-8 but counts once. "héllo"
    // uses 5 and " world " the other 7.
    edit->set_max_length(12);
    std::vector<std::string> changes;
    edit->text_changed.connect([&](const std::string& t) { changes.push_back(t); });
    click({10, 10});
    ASSERT_TRUE(edit->has_focus());
    gui.input({TextEvent{"héllo"}});
    gui.input({TextEvent{" wor\nld and more"}});  // no line breaks; cut at 12 characters
    EXPECT_EQ(edit->text(), "héllo world ");
    // Removes the trailing space, the twelfth character.
    gui.input(key_event(key::kBackspace));
    gui.input(key_event(key::kHome));
    gui.input(key_event(key::kRight, false, true));
    gui.input(key_event(key::kRight, false, true));
    EXPECT_EQ(edit->selected_text(), "hé");
    // Ctrl+X puts the selection on the clipboard and removes it from the text; Ctrl+V below
    // inserts it at the caret, which End has moved behind the last character.
    gui.input(key_event('x', true));
    EXPECT_EQ(os().clipboard_get(), "hé");
    EXPECT_EQ(edit->text(), "llo world");
    gui.input(key_event(key::kEnd));
    gui.input(key_event('v', true));
    EXPECT_EQ(edit->text(), "llo worldhé");
    EXPECT_EQ(changes.back(), "llo worldhé");
    gui.input(key_event('a', true));
    // Typing replaces the selection, here the whole text after Ctrl+A.
    gui.input({TextEvent{"new"}});
    EXPECT_EQ(edit->text(), "new");
}

TEST_F(WidgetFixture, GalleryFitsTheDesignWindowWithoutWarnings) {
    ErrorCapture capture;
    capture.take();
    Control* gallery = build_widget_gallery(tree.root());
    tree.run_for(0.1);
    CanvasCollector collector;
    DrawList list;
    collector.collect(tree, list);
    // Taken after building, running and drawing, so a warning from any of the three fails the
    // test.
    const std::string log = capture.take();
    EXPECT_EQ(log, "");
    EXPECT_EQ(gallery->size(), (Vec2{1080, 576}));
    // Guards against an empty gallery, which would pass the other checks without showing anything.
    EXPECT_GT(list.items.size(), 100u);
    std::vector<Node*> stack{gallery};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        auto* c = dynamic_cast<Control*>(n);
        Rect2 clip;
        // Every control shows whole inside the window, or is cut by a scroll list on purpose.
        if (c && c->is_visible_in_tree() && !c->ancestor_clip(clip)) {
            EXPECT_TRUE(gui.window_rect().encloses(c->global_rect())) << c->path();
        }
        // Children are walked even when the node is not a Control, since there may be controls
        // below it.
        for (const auto& k : n->children()) stack.push_back(k.get());
    }
}

// A label keeps its line buffer between texts: a new text must leave nothing of the old layout,
// and the kept-buffer wrap must give exactly the lines of a fresh one.
TEST_F(WidgetFixture, RewrappedLabelKeepsNoLinesOfItsOldText) {
    const std::string long_text = "one two three four five six seven eight nine ten eleven twelve\nthirteen";
    auto make = [&](const std::string& text) {
        auto* l = tree.root()->make_child<Label>(text);
        l->set_autowrap(true);
        // At size 16 a character is 0.6 x 16 = 9.6 wide, so six fit into 60 and the long text
        // needs many lines.
        l->set_size({60.0f, 20.0f});
        return l;
    };
    Label* reused = make(long_text);
    ASSERT_GT(reused->line_count(), 2);
    for (const char* text : {"short", "", "a b\nc", "x"}) {
        reused->set_text(text);
        Label* fresh = make(text);
        EXPECT_EQ(reused->line_count(), fresh->line_count()) << text;
        EXPECT_EQ(reused->combined_minimum_size(), fresh->combined_minimum_size()) << text;
    }

    // `kept` starts with the long text's lines and is passed on from one text to the next without
    // clearing, so each wrap must replace what the last one left. The empty text comes last, after
    // a longer one.
    std::vector<TextLine> kept = wrap_text(long_text, 0, 16, 60.0f);
    for (const std::string& text : {std::string("a b c d e f"), std::string("wide\nwider words here"), std::string()}) {
        const std::vector<TextLine> want = wrap_text(text, 0, 16, 45.0f);
        wrap_text(text, 0, 16, 45.0f, kept);
        // Stops the test on a different line count, as the loop below indexes `kept` up to the
        // size of `want`.
        ASSERT_EQ(kept.size(), want.size()) << text;
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(kept[i].begin, want[i].begin);
            EXPECT_EQ(kept[i].end, want[i].end);
            EXPECT_EQ(kept[i].width, want[i].width);
        }
    }
}
