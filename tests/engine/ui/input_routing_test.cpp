#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/time/timer.hpp"
#include "engine/time/tween.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/popup.hpp"
#include "engine/ui/scroll_container.hpp"

using namespace engine;

namespace {

InputEvent press(Vec2 p, bool down = true, MouseButton button = MouseButton::Left) {
    MouseButtonEvent e;
    e.position = p;
    e.button = button;
    e.pressed = down;
    return {e};
}
InputEvent motion(Vec2 p, Vec2 rel, bool held) {
    MouseMotionEvent e;
    e.position = p;
    e.relative = rel;
    e.button_mask = held ? 1u : 0u;
    return {e};
}
InputEvent touch(Vec2 p, bool down) { return {TouchEvent{0, p, down}}; }
InputEvent drag(Vec2 p, Vec2 rel) { return {DragEvent{0, p, rel}}; }
InputEvent key_press(int code, bool shift = false) {
    KeyEvent e;
    e.keycode = code;
    e.mods.shift = shift;
    return {e};
}

// Records the presses it sees and takes them when asked to.
struct Probe : Control {
    Probe(std::string n, Rect2 r, std::vector<std::string>* log, bool take = true) : Control(std::move(n)), log(log), take(take) {
        set_rect(r);
    }
    std::vector<std::string>* log;
    bool take;
    void gui_input(const InputEvent& ev) override {
        const auto* b = ev.as<MouseButtonEvent>();
        if (!b || !b->pressed) return;
        log->push_back(name());
        if (take) accept_event();
    }
};

struct RoutingFixture : ::testing::Test {
    SceneTree tree;
    Gui& gui = Gui::of(tree);
    std::vector<std::string> log;
    int unhandled = 0;
    void SetUp() override {
        gui.add_unhandled_input(tree.root(), [this](const InputEvent& ev) {
            if (ev.is_pressed()) ++unhandled;
            return true;
        });
    }
};

}  // namespace

TEST_F(RoutingFixture, TopmostControlTakesTheClickAndEmptySpaceReachesTheUnhandledPass) {
    auto* back = tree.root()->add(std::make_unique<Probe>("back", Rect2{0, 0, 300, 300}, &log));
    back->add(std::make_unique<Probe>("child", Rect2{50, 50, 100, 100}, &log));
    auto* sibling = tree.root()->add(std::make_unique<Probe>("sibling", Rect2{100, 100, 100, 100}, &log));

    EXPECT_TRUE(gui.input(press({120, 120})));  // child and sibling overlap: the later sibling is on top
    EXPECT_TRUE(gui.input(press({60, 60})));    // only the child
    EXPECT_TRUE(gui.input(press({10, 10})));    // only the back
    sibling->set_z_index(-1);                   // below everything of z 0
    EXPECT_TRUE(gui.input(press({120, 120})));
    EXPECT_EQ(log, (std::vector<std::string>{"sibling", "child", "back", "child"}));
    EXPECT_EQ(unhandled, 0);

    EXPECT_TRUE(gui.input(press({500, 500})));  // nothing there: the unhandled pass takes it
    EXPECT_EQ(unhandled, 1);
    EXPECT_EQ(log.size(), 4u);
}

// Filter of the inner control, whether it takes the event, and who sees the press.
TEST_F(RoutingFixture, MouseFilterStopPassIgnore) {
    struct Case {
        MouseFilter filter;
        bool inner_takes;
        std::vector<std::string> seen;
        int unhandled;
    };
    const Case cases[] = {
        {MouseFilter::Stop, false, {"inner"}, 0},          // stops even when it does not take it
        {MouseFilter::Pass, false, {"inner", "outer"}, 1}, // the parent sees it; nobody took it
        {MouseFilter::Pass, true, {"inner"}, 0},
        {MouseFilter::Ignore, false, {"outer"}, 1},        // invisible to the pointer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.filter));
        log.clear();
        unhandled = 0;
        auto* outer = tree.root()->add(std::make_unique<Probe>("outer", Rect2{0, 0, 200, 200}, &log, false));
        outer->set_mouse_filter(MouseFilter::Pass);
        auto* inner = outer->add(std::make_unique<Probe>("inner", Rect2{0, 0, 100, 100}, &log, c.inner_takes));
        inner->set_mouse_filter(c.filter);
        gui.input(press({10, 10}));
        EXPECT_EQ(log, c.seen);
        EXPECT_EQ(unhandled, c.unhandled);
        tree.root()->remove_child(outer);
    }
}

TEST_F(RoutingFixture, ClippingCutsInputToTheParentsRectangle) {
    auto* frame = tree.root()->add(std::make_unique<Probe>("frame", Rect2{0, 0, 100, 100}, &log, false));
    frame->set_mouse_filter(MouseFilter::Ignore);
    frame->add(std::make_unique<Probe>("wide", Rect2{0, 0, 400, 50}, &log));
    gui.input(press({300, 10}));
    frame->set_clip_contents(true);
    gui.input(press({300, 10}));
    EXPECT_EQ(log, (std::vector<std::string>{"wide"}));
    EXPECT_EQ(unhandled, 1);
}

TEST_F(RoutingFixture, HoverEntersAndExitsAndDoubleClicksAreFlagged) {
    auto* a = tree.root()->add(std::make_unique<Probe>("a", Rect2{0, 0, 50, 50}, &log));
    std::vector<std::string> hover;
    a->mouse_entered.connect([&] { hover.push_back("enter"); });
    a->mouse_exited.connect([&] { hover.push_back("exit"); });
    gui.input(motion({10, 10}, {}, false));
    gui.input(motion({20, 10}, {10, 0}, false));
    gui.input(motion({80, 10}, {60, 0}, false));
    EXPECT_EQ(hover, (std::vector<std::string>{"enter", "exit"}));

    int doubles = 0;
    a->gui_input_signal.connect([&](const InputEvent& ev) {
        if (const auto* b = ev.as<MouseButtonEvent>(); b && b->pressed && b->double_click) ++doubles;
    });
    gui.input(press({10, 10}));
    gui.input(press({10, 10}, false));
    gui.input(press({11, 10}));
    gui.input(press({11, 10}, false));
    tree.run_for(1.0);  // too late for a third press to pair with the second
    gui.input(press({11, 10}));
    EXPECT_EQ(doubles, 1);
}

TEST_F(RoutingFixture, ButtonClicksOnReleaseInsideOnly) {
    auto* b = tree.root()->make_child<Button>("OK");
    b->set_rect({0, 0, 100, 40});
    int clicks = 0;
    b->pressed.connect([&] { ++clicks; });
    gui.input(press({10, 10}));
    gui.input(press({10, 10}, false));
    gui.input(press({10, 10}));
    gui.input(motion({300, 10}, {290, 0}, true));
    gui.input(press({300, 10}, false));  // released outside: no click
    b->set_disabled(true);
    gui.input(press({10, 10}));
    gui.input(press({10, 10}, false));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(unhandled, 0);  // a disabled button still holds the pointer
}

namespace {
struct ScrollFixture : RoutingFixture {
    ScrollContainer* scroll = nullptr;
    VBoxContainer* list = nullptr;
    std::vector<Button*> rows;
    int clicks = 0;
    void SetUp() override {
        RoutingFixture::SetUp();
        scroll = tree.root()->make_child<ScrollContainer>();
        scroll->set_rect({0, 0, 200, 300});
        list = scroll->make_child<VBoxContainer>();
        list->add_theme_constant_override("separation", 0);
        for (int i = 0; i < 20; ++i) {
            auto* b = list->make_child<Button>("row");
            b->set_custom_minimum_size({0, 50});
            b->pressed.connect([this] { ++clicks; });
            rows.push_back(b);
        }
        gui.update_layout();
    }
};
}  // namespace

TEST_F(ScrollFixture, ScrollOffsetIsClampedAndScrollToReachesAChild) {
    const float bar = static_cast<float>(scroll->theme_constant("bar_width"));
    EXPECT_EQ(scroll->page(), (Vec2{200 - bar, 300}));
    EXPECT_EQ(scroll->scroll_max(), (Vec2{0, 1000 - 300}));
    scroll->scroll_to({50, 5000});
    EXPECT_EQ(scroll->scroll(), (Vec2{0, 700}));  // no horizontal scrolling, clamped below
    scroll->scroll_to({0, -20});
    EXPECT_EQ(scroll->scroll(), (Vec2{0, 0}));
    scroll->ensure_control_visible(rows[10]);    // 500..550 must show in a 300 high page
    EXPECT_EQ(scroll->scroll(), (Vec2{0, 250}));
    EXPECT_EQ(rows[10]->global_position(), (Vec2{0, 250}));

    int resized = 0;
    scroll->content_resized.connect([&] { ++resized; });
    for (int i = 0; i < 10; ++i) rows[static_cast<std::size_t>(i)]->hide();  // the list shrinks to 500
    gui.update_layout();
    EXPECT_EQ(resized, 1);
    EXPECT_EQ(scroll->scroll_max(), (Vec2{0, 200}));
    EXPECT_EQ(scroll->scroll(), (Vec2{0, 200}));  // clamped to the new end
}

TEST_F(ScrollFixture, DraggingTheListScrollsAndSuppressesTheClick) {
    gui.input(touch({100, 120}, true));
    gui.input(touch({100, 120}, false));
    EXPECT_EQ(clicks, 1);  // a tap clicks

    gui.input(touch({100, 200}, true));
    for (int i = 1; i <= 6; ++i) gui.input(drag({100, 200.0f - 10.0f * i}, {0, -10}));
    gui.input(touch({100, 140}, false));
    EXPECT_EQ(clicks, 1);  // the drag did not click the row it started on
    EXPECT_FALSE(rows[4]->is_held());
    EXPECT_GT(scroll->scroll().y, 0.0f);
    EXPECT_TRUE(scroll->is_gliding());
    const float after_drag = scroll->scroll().y;
    tree.run_for(2.0);
    EXPECT_GT(scroll->scroll().y, after_drag);  // glided on
    EXPECT_FALSE(scroll->is_gliding());
}

TEST_F(ScrollFixture, WheelOverAButtonScrollsTheList) {
    gui.input(press({100, 100}, true, MouseButton::WheelDown));
    EXPECT_GT(scroll->scroll().y, 0.0f);
    EXPECT_EQ(clicks, 0);
}

TEST_F(RoutingFixture, ModalPopupShutsOutTheRestAndRunsWhileThePauseHolds) {
    auto* behind = tree.root()->add(std::make_unique<Probe>("behind", Rect2{0, 0, 1080, 576}, &log));
    auto* pop = tree.root()->make_child<Popup>();
    pop->set_size({200, 100});
    pop->add(std::make_unique<Probe>("in_popup", Rect2{0, 0, 200, 100}, &log));
    pop->popup_centered();
    tree.set_paused(true);

    gui.input(press({540, 288}));  // inside the popup: it runs while paused
    gui.input(press({10, 10}));    // outside: the control behind is shut out
    EXPECT_EQ(log, (std::vector<std::string>{"in_popup"}));
    EXPECT_EQ(unhandled, 0);  // the root handler is paused too

    tree.set_paused(false);
    gui.input(press({10, 10}));  // still shut out; the unhandled pass sees the tap outside
    EXPECT_EQ(unhandled, 1);
    pop->close();
    gui.input(press({10, 10}));
    EXPECT_EQ(log.back(), "behind");
    (void)behind;
}

TEST_F(RoutingFixture, CancelClosesTheNestedPopupFirst) {
    auto* outer = tree.root()->make_child<Popup>("outer");
    auto* inner = outer->make_child<Popup>("inner");
    for (Popup* p : {outer, inner}) {
        p->set_close_on_cancel(true);
        p->set_size({100, 100});
        p->popup();
    }
    EXPECT_EQ(gui.open_popups().size(), 2u);
    EXPECT_TRUE(gui.input(key_press(key::kEscape)));
    EXPECT_TRUE(outer->is_visible());
    EXPECT_FALSE(inner->is_visible());
    EXPECT_TRUE(gui.input(key_press(key::kEscape)));
    EXPECT_FALSE(outer->is_visible());
    EXPECT_TRUE(gui.open_popups().empty());
}

TEST_F(RoutingFixture, KeyboardMovesFocusAndActivates) {
    auto* row = tree.root()->make_child<HBoxContainer>();
    std::vector<Button*> buttons;
    int pressed_index = -1;
    for (int i = 0; i < 3; ++i) {
        auto* b = row->make_child<Button>("b" + std::to_string(i));
        b->pressed.connect([&pressed_index, i] { pressed_index = i; });
        buttons.push_back(b);
    }
    buttons[1]->set_focus_mode(FocusMode::Click);  // clicked focus only: keyboard moves skip it
    gui.update_layout();
    gui.input(key_press(key::kTab));
    EXPECT_EQ(gui.focus_owner(), buttons[0]);
    gui.input(key_press(key::kRight));
    EXPECT_EQ(gui.focus_owner(), buttons[2]);
    gui.input(key_press(key::kEnter));
    EXPECT_EQ(pressed_index, 2);
    gui.input(key_press(key::kTab, true));
    EXPECT_EQ(gui.focus_owner(), buttons[0]);
    buttons[0]->hide();
    EXPECT_EQ(gui.focus_owner(), nullptr);  // hidden controls lose focus
}

// The battle pauses while a popup opens: the popup's opening tween (bound to the popup, which
// keeps running while paused) plays to the end, and a game-time timer of the battle stands still.
TEST_F(RoutingFixture, PopupAnimatesWhileTheBattleIsPaused) {
    auto* battle = tree.root()->make_child<Control>("Battle");
    auto* timer = battle->make_child<Timer>();
    timer->start(1.0);
    auto* pop = tree.root()->make_child<Popup>();
    pop->set_size({200, 100});
    pop->set_pivot_offset({100, 50});
    tree.set_paused(true);
    pop->popup_centered();
    auto tween = create_tween(pop);
    tween->set_parallel();
    tween->tween_property<float>([pop](float s) { pop->set_scale({s, s}); }, 0.01f, 1.0f, 0.3);
    tween->tween_property<float>([pop](float a) { pop->set_opacity(a); }, 0.5f, 1.0f, 0.3);
    tree.run_for(0.5);
    EXPECT_FALSE(tween->is_running());
    EXPECT_EQ(pop->scale(), (Vec2{1, 1}));
    EXPECT_EQ(pop->opacity(), 1.0f);
    EXPECT_DOUBLE_EQ(timer->time_left(), 1.0);
    tree.set_paused(false);
    tree.run_for(0.5);
    EXPECT_LT(timer->time_left(), 1.0);
}
