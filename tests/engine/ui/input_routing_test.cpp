#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/scene/camera_2d.hpp"
#include "engine/scene/canvas_layer.hpp"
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

// Records the presses it sees (and where, locally) and takes them when asked to.
struct Probe : Control {
    Probe(std::string n, Rect2 r, std::vector<std::string>* log, bool take = true) : Control(std::move(n)), log(log), take(take) {
        set_rect(r);
    }
    std::vector<std::string>* log;
    bool take;
    Vec2 last_local;
    void gui_input(const InputEvent& ev) override {
        const auto* b = ev.as<MouseButtonEvent>();
        if (!b || !b->pressed) return;
        log->push_back(name());
        last_local = b->position;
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

// --- Canvas layers and the camera -----------------------------------------------------------

TEST_F(RoutingFixture, ControlsUnderACanvasLayerAreHitWhereTheLayerShowsThem) {
    auto* hud = tree.root()->make_child<CanvasLayer>("hud");
    hud->set_offset({100, 50});
    hud->set_scale({2, 2});
    auto* frame = hud->add(std::make_unique<Probe>("frame", Rect2{10, 10, 40, 40}, &log));
    frame->set_clip_contents(true);
    auto* inner = frame->add(std::make_unique<Probe>("inner", Rect2{20, 20, 40, 40}, &log));
    // On screen the frame covers (120, 70) .. (200, 150); the inner probe starts at (160, 110)
    // and is cut by the frame at (200, 150).
    EXPECT_EQ(frame->screen_rect(), Rect2(120, 70, 80, 80));

    struct Case {
        Vec2 at;
        const char* hit;  // nullptr: the unhandled pass
        Vec2 local;
    };
    const Case cases[] = {
        {{130, 80}, "frame", {5, 5}},
        {{170, 120}, "inner", {5, 5}},
        {{210, 160}, nullptr, {}},  // inside the inner probe's own rectangle, outside the clip
        {{15, 15}, nullptr, {}},    // where the frame would be without the layer's transform
    };
    for (const Case& c : cases) {
        log.clear();
        unhandled = 0;
        gui.input(press(c.at));
        if (!c.hit) {
            EXPECT_TRUE(log.empty()) << c.at.x << "," << c.at.y;
            EXPECT_EQ(unhandled, 1) << c.at.x << "," << c.at.y;
            continue;
        }
        ASSERT_EQ(log, std::vector<std::string>{c.hit}) << c.at.x << "," << c.at.y;
        const Probe* target = std::string(c.hit) == "frame" ? frame : inner;
        EXPECT_EQ(target->last_local, c.local) << c.hit;
    }
}

TEST_F(RoutingFixture, HigherCanvasLayersAreOnTopWhateverTheirZ) {
    auto* raised = tree.root()->add(std::make_unique<Probe>("world", Rect2{0, 0, 100, 100}, &log));
    raised->set_z_index(500);
    auto* hud = tree.root()->make_child<CanvasLayer>("hud");
    hud->set_layer(2);
    hud->add(std::make_unique<Probe>("hud", Rect2{0, 0, 100, 100}, &log));
    auto* back = tree.root()->make_child<CanvasLayer>("back");
    back->set_layer(-1);
    back->add(std::make_unique<Probe>("back", Rect2{0, 0, 200, 200}, &log));

    gui.input(press({50, 50}));
    gui.input(press({150, 150}));  // only the back layer is there
    hud->set_visible(false);
    gui.input(press({50, 50}));
    EXPECT_EQ(log, (std::vector<std::string>{"hud", "back", "world"}));
}

TEST_F(RoutingFixture, WorldControlsFollowTheCameraAndCanvasLayersDoNot) {
    auto* marker = tree.root()->add(std::make_unique<Probe>("marker", Rect2{300, 100, 50, 50}, &log));
    auto* hud = tree.root()->make_child<CanvasLayer>("hud");
    hud->add(std::make_unique<Probe>("hud", Rect2{300, 100, 50, 50}, &log));
    auto* cam = tree.root()->make_child<Camera2D>();
    cam->set_position({540 + 200, 288});  // the view moves 200 px right: the world shows 200 px left
    cam->make_current();

    EXPECT_EQ(marker->screen_rect(), Rect2(100, 100, 50, 50));
    gui.input(press({110, 110}));
    gui.input(press({310, 110}));
    EXPECT_EQ(log, (std::vector<std::string>{"marker", "hud"}));
    EXPECT_EQ(marker->last_local, Vec2(10, 10));
}

TEST_F(RoutingFixture, PopupsStayOnScreenAboveEveryLayerWhileTheCameraMoves) {
    auto* cam = tree.root()->make_child<Camera2D>();
    cam->set_position({540 + 300, 288 + 100});
    cam->make_current();
    auto* hud = tree.root()->make_child<CanvasLayer>("hud");
    hud->set_layer(50);
    hud->add(std::make_unique<Probe>("hud", Rect2{0, 0, 1080, 576}, &log));
    auto* menu = gui.overlay()->make_child<Popup>("menu");
    menu->set_modal(false);
    menu->set_size({100, 60});
    menu->set_position({200, 200});
    menu->popup();

    EXPECT_EQ(menu->screen_rect(), Rect2(200, 200, 100, 60));
    EXPECT_EQ(gui.control_at({210, 210}), menu);
    gui.input(press({600, 400}));  // outside: closes the menu, goes no further
    EXPECT_FALSE(menu->is_visible());
    EXPECT_TRUE(log.empty());
}

// What the interface would take and what it leaves to the world (the field under the HUD): a
// control under the pointer, a drag that began on a control, a modal popup, a press that closes
// an open menu.
TEST_F(RoutingFixture, TakesPointerTellsWhatTheInterfaceWouldTake) {
    tree.root()->add(std::make_unique<Probe>("button", Rect2{0, 0, 100, 50}, &log));
    const Vec2 on{20, 20}, off{800, 500};
    struct Case {
        const char* what;
        InputEvent event;
        bool taken;
    };
    for (const Case& c : {Case{"motion over a control", motion(on, {}, false), true},
                          Case{"motion over the field", motion(off, {}, false), false},
                          Case{"press on the field", press(off), false},
                          Case{"touch on a control", touch(on, true), true},
                          Case{"drag over the field", drag(off, {}), false},
                          Case{"a key", key_press(key::kEscape), false}})
        EXPECT_EQ(gui.takes_pointer(c.event), c.taken) << c.what;

    // Pressed on the control and dragged out onto the field: still the control's.
    gui.input(press(on));
    EXPECT_TRUE(gui.takes_pointer(motion(off, {780, 480}, true)));
    gui.input(press(off, false));
    EXPECT_FALSE(gui.takes_pointer(motion(off, {}, false)));

    // A menu that is not modal: moving past it is the field's, a press outside closes it.
    auto* menu = tree.root()->make_child<Popup>("menu");
    menu->set_modal(false);
    menu->set_size({100, 60});
    menu->set_position({200, 200});
    menu->popup();
    EXPECT_FALSE(gui.takes_pointer(motion(off, {}, false)));
    EXPECT_TRUE(gui.takes_pointer(press(off)));
    menu->close();
    // A modal popup shuts out the field everywhere.
    auto* modal = tree.root()->make_child<Popup>("modal");
    modal->set_size({100, 60});
    modal->popup_centered();
    EXPECT_TRUE(gui.takes_pointer(motion(off, {}, false)));
    EXPECT_TRUE(gui.takes_pointer(press(off)));
    modal->close();
    EXPECT_FALSE(gui.takes_pointer(press(off)));
}
