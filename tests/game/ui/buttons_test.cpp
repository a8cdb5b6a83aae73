/*
 * Checks the game's buttons, the star row and the hero tile by driving real widgets in a scene
 * tree. Most tests follow one path: make a child under the root, give it a rect if it will be
 * clicked, end the frame so that the layout settles, send input or emit a signal, then run time
 * and read the state back. Flags in the shared services choose between desktop and phone
 * behaviour, so the moment at which a test sets them matters. Signals are counted or logged
 * through lambdas that capture locals of the test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <array>
#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/check_box.hpp"
#include "engine/ui/color_rect.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/combat/heroes.hpp"
#include "game/core/colors.hpp"
#include "game/core/constants.hpp"
#include "game/core/cut_texture_rect.hpp"
#include "game/core/global.hpp"
#include "game/ui/confirm_button.hpp"
#include "game/ui/flat_button.hpp"
#include "game/ui/hero_item.hpp"
#include "game/ui/hint_button.hpp"
#include "game/ui/list_button.hpp"
#include "game/ui/move_button.hpp"
#include "game/ui/pin.hpp"
#include "game/ui/stars.hpp"
#include "game/ui/tool_tip_button.hpp"
#include "tests/fakes/services_fixture.hpp"

using namespace game;

namespace {

// Gives each test a fresh service set and tree, with the Gui that belongs to that tree, so that
// input sent here reaches the widgets made under its root.
struct ButtonsTest : fakes::ServicesTest {
    engine::Gui& gui = engine::Gui::of(tree);
    // Runs frames of 1/60 s for that long.
    void wait(double seconds) { tree.run_for(seconds); }
    // Presses and releases at the middle of the button, in screen coordinates. The button needs
    // its final rect first: a click aimed before the frame has ended could land where the button
    // no longer is. No frame runs between the two events, so no time passes during a click.
    void click(engine::BaseButton* b) {
        const engine::Vec2 p = b->to_screen(b->size() * 0.5f);
        engine::MouseButtonEvent e;
        e.position = p;
        gui.input({e});
        e.pressed = false;
        gui.input({e});
    }
};

}  // namespace

TEST_F(ButtonsTest, ConfirmButtonWantsASecondPressBetweenOneAndFourSeconds) {
    auto* b = tree.root()->make_child<ConfirmButton>("QUIT");
    b->set_rect({{10, 10}, {120, 32}});
    end_frame();
    int confirmed = 0;
    b->confirmed.connect([&] { ++confirmed; });
    EXPECT_EQ(b->custom_minimum_size().y, ResizeButton::Y);
    EXPECT_EQ(b->focus_mode(), engine::FocusMode::None);

    click(b);
    EXPECT_EQ(b->text(), "Confirm?");
    // Half a second is inside the first second, in which the button is disabled and a press must
    // not count.
    wait(0.5);
    click(b);  // still disabled
    EXPECT_EQ(confirmed, 0);
    EXPECT_TRUE(b->disabled());
    // 0.5 s + 1.0 s puts the next click 1.5 s after the first one, past the disabled second and
    // well before the window closes at 4 s.
    wait(1.0);
    EXPECT_FALSE(b->disabled());
    click(b);  // at 1.5 s: confirms
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(b->text(), "QUIT");

    // The earlier confirmation has reset the button, so this is a first press again. After 4.1 s
    // it has lapsed, and the click that follows asks for confirmation instead of raising the count
    // to 2.
    click(b);
    wait(4.1);  // the window ends: the first press is forgotten
    EXPECT_EQ(b->text(), "QUIT");
    click(b);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(b->text(), "Confirm?");

    auto* quick = tree.root()->make_child<ConfirmButton>("GO");
    // With the question switched off, a single press confirms and there is no disabled second to
    // wait for.
    quick->need_confirm = false;
    int quick_confirmed = 0;
    quick->confirmed.connect([&] { ++quick_confirmed; });
    quick->set_rect({{200, 10}, {120, 32}});
    end_frame();
    click(quick);
    EXPECT_EQ(quick_confirmed, 1);
}

TEST_F(ButtonsTest, ConfirmButtonCountsDownWhileDisabled) {
    auto* b = tree.root()->make_child<ConfirmButton>("RETREAT");
    b->count_down = true;
    b->set_rect({{10, 10}, {120, 32}});
    end_frame();
    click(b);
    EXPECT_EQ(b->text(), "Confirm?(1)");
    // The extra 0.05 s is about three frames, so the check does not depend on the exact frame in
    // which the one-second count ends.
    wait(1.05);
    EXPECT_EQ(b->text(), "Confirm?");
}

TEST_F(ButtonsTest, ListAndHintButtonsShowTheirStates) {
    auto* list = tree.root()->make_child<ListButton>("SHOP");
    end_frame();
    EXPECT_EQ(list->theme(), svc().global.square_button_theme());
    // Locking replaces the label, and unlocking has to bring back the text that the button was
    // made with.
    list->disable(true);
    EXPECT_EQ(list->text(), C::LOCKED);
    list->disable(false);
    EXPECT_EQ(list->text(), "SHOP");
    list->show_dot(true);
    EXPECT_TRUE(list->dot_shown());

    auto* hint = tree.root()->make_child<HintButton>("LEVEL_UP");
    hint->disable(true, "NOT_ENOUGH_GOLD", " (3)");
    EXPECT_TRUE(hint->disabled());
    EXPECT_EQ(hint->tooltip_text(), "NOT_ENOUGH_GOLD");
    EXPECT_EQ(hint->text(), "LEVEL_UP (3)");
    EXPECT_FALSE(hint->inner()->is_visible());  // the inner button is for phones only
    // The inner button was hidden under desktop settings. Changing the flags is followed by
    // another disable call, after which the test expects the phone behaviour.
    svc().global.as_mobile = true;
    svc().global.debug_build = true;
    hint->disable(true);
    EXPECT_TRUE(hint->inner()->is_visible());
    int hints = 0;
    hint->show_hint.connect([&] { ++hints; });
    // Emitting the signal directly skips hit testing, so the button needs no rect and no finished
    // frame.
    hint->inner()->pressed.emit();
    EXPECT_EQ(hints, 1);
    hint->disable(false);
    EXPECT_FALSE(hint->inner()->is_visible());
}

TEST_F(ButtonsTest, FlatMoveAndPinButtons) {
    auto* flat = tree.root()->make_child<FlatButton>("TEAM");
    flat->set_color({1, 0, 0, 1});
    EXPECT_FALSE(flat->line()->is_visible());
    flat->show_line();
    EXPECT_TRUE(flat->line()->is_visible());
    flat->not_chosen();
    EXPECT_FLOAT_EQ(flat->opacity(), 0.8f);
    int presses = 0;
    flat->pressed.connect([&] { ++presses; });
    flat->button()->pressed.emit();
    EXPECT_EQ(presses, 1);

    auto* row = tree.root()->make_child<MoveButton>("AUTO_HERO");
    std::vector<int> moves;
    // The signal carries the row itself and a direction: 1 for down and -1 for up.
    row->move.connect([&](MoveButton* b, int d) {
        EXPECT_EQ(b, row);
        moves.push_back(d);
    });
    row->can_move(false, true);
    EXPECT_TRUE(row->up_button()->disabled());
    EXPECT_FALSE(row->down_button()->disabled());
    row->down_button()->pressed.emit();
    // The up button is disabled at this point, but a direct emit does not pass through input
    // handling, so the -1 is still recorded.
    row->up_button()->pressed.emit();
    EXPECT_EQ(moves, (std::vector<int>{1, -1}));
    row->set_pressed(true);
    row->set_disabled(true);
    EXPECT_TRUE(row->check_box()->is_pressed());
    EXPECT_TRUE(row->check_box()->disabled());

    auto* pin = tree.root()->make_child<Pin>();
    // The first argument decides whether the pin shows at all, the second whether it is set. An
    // unset pin is faint at 0.3, a set one is opaque, and a false first argument hides even a set
    // pin.
    pin->show_pin(true, false);
    EXPECT_FLOAT_EQ(pin->opacity(), 0.3f);
    pin->show_pin(true, true);
    EXPECT_FLOAT_EQ(pin->opacity(), 1.0f);
    EXPECT_TRUE(pin->is_pressed());
    pin->show_pin(false, true);
    EXPECT_FALSE(pin->is_visible());
}

TEST_F(ButtonsTest, ToolTipButtonWorksOnlyOnPhones) {
    auto* desk = tree.root()->make_child<ToolTipButton>();
    end_frame();
    EXPECT_TRUE(desk->disabled());
    // The flags must be on before the second button is made. The first one was created and laid
    // out without them and is the desktop half of the comparison.
    svc().global.debug_build = true;
    svc().global.as_mobile = true;
    auto* phone = tree.root()->make_child<ToolTipButton>();
    end_frame();
    EXPECT_FALSE(phone->disabled());
}

// Each full round of five lifts the whole row by one frame, and the remainder lifts stars from the
// left. For 7 that is one round and two over, giving 2, 2, 1, 1, 1; for 12 it is two rounds and
// two over, giving 3, 3, 2, 2, 2. A negative count shows an empty row.
TEST(Stars, LevelsRiseStarByStar) {
    struct Case {
        int count;
        std::array<int, 5> frames;
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0, 0}}, {5, {1, 1, 1, 1, 1}}, {7, {2, 2, 1, 1, 1}}, {12, {3, 3, 2, 2, 2}}, {-3, {0, 0, 0, 0, 0}},
    };
    Stars stars;
    for (const Case& c : cases) {
        stars.show_stars(c.count);
        EXPECT_EQ(stars.frames(), c.frames) << c.count;
    }
}

TEST_F(ButtonsTest, TheRaisedStarFlashesInAndItsCopyGoes) {
    auto* stars = tree.root()->make_child<Stars>();
    // The index counts from zero, and the raised star is (count - 1) % 5: 6 % 5 = 1 for seven
    // stars and 9 % 5 = 4 for ten.
    stars->show_stars(7, true);
    EXPECT_EQ(stars->animated_star(), 1);  // the second star was raised last
    stars->show_stars(10, true);
    EXPECT_EQ(stars->animated_star(), 4);  // a full row: the last star
    // The flashing copies are children of the stars themselves, so the children are counted over
    // all stars. No frame runs between the two show_stars calls, which is why both copies are
    // still there at first.
    auto copies = [&] {
        int n = 0;
        for (const auto& star : stars->children()) n += static_cast<int>(star->children().size());
        return n;
    };
    EXPECT_EQ(copies(), 2);
    wait(0.5);
    EXPECT_EQ(copies(), 0);
}

// The colour the tile's background is drawn in: its box's colour under the tile's tint.
engine::Color drawn_background(const HeroItem& item) {
    const engine::StyleBox box = item.panel()->theme_stylebox("panel");
    const engine::Color base = box.kind == engine::StyleBox::Kind::Texture ? box.modulate : box.bg_color;
    const engine::Color tint = item.panel()->self_modulate();
    return {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a};
}

TEST_F(ButtonsTest, HeroItemBackgroundIsDrawnInTheTierColourAndWhiteForTheSwipe) {
    // Under the game's theme, as the damage panel and the hero cards show it.
    auto* item = tree.root()->make_child<HeroItem>();
    item->set_theme(svc().global.theme());
    struct Case {
        std::string key;
        engine::Color expected;
    };
    const Case cases[] = {{std::string(C::MOUSE_NAME), engine::colors::kWhite},
                          {"Ice Rat", svc().heroes.tier_color("Ice Rat")}};
    for (const Case& c : cases) {
        item->init(c.key, "", 56, 56);
        const engine::Color got = drawn_background(*item);
        EXPECT_NEAR(got.r, c.expected.r, 0.02f) << c.key;
        EXPECT_NEAR(got.g, c.expected.g, 0.02f) << c.key;
        EXPECT_NEAR(got.b, c.expected.b, 0.02f) << c.key;
        // The colour checks would also pass for a background too transparent to see, so the alpha
        // needs its own lower bound.
        EXPECT_GT(got.a, 0.2f) << c.key << " shows";
    }
}

TEST_F(ButtonsTest, HeroItemShowsAHeroOrTheSwipe) {
    // The catalogue's row, given a picture, a recolouring and another tier for this test.
    Heroes::HeroRow& row = *std::find_if(svc().heroes.HEROES.begin(), svc().heroes.HEROES.end(),
                                         [](const Heroes::HeroRow& r) { return r.key == "Ice Rat"; });
    // The row is a reference into the service's catalogue, so these changes must come before init
    // looks the hero up by its key.
    row.tier = "EPIC";
    row.icon = std::make_shared<CutIcon>();
    row.change_color = {{{1, 0, 0, 1}, {0, 0, 1, 1}}};

    auto* item = tree.root()->make_child<HeroItem>();
    EXPECT_EQ(item->current(), "nothing");
    item->init("Ice Rat", "", 120, 90);
    EXPECT_EQ(item->current(), "Ice Rat");
    // The size arguments are height first, then width: 120 and 90 become a minimum size of x = 90
    // and y = 120.
    EXPECT_EQ(item->custom_minimum_size(), (engine::Vec2{90, 120}));
    EXPECT_FALSE(item->caption()->is_visible());
    EXPECT_EQ(item->picture()->cut_icon(), row.icon);
    EXPECT_EQ(item->picture()->color_swaps().size(), 1u);
    EXPECT_EQ(item->panel()->self_modulate(), Colors::tier_color("EPIC"));

    // The same tile is filled again on purpose. The hero's tier tint and colour swaps must be
    // gone, otherwise the swipe would be drawn in the colours of the hero before it.
    item->init(C::MOUSE_NAME, "LV 3");
    EXPECT_EQ(item->name_label()->text(), "Swipe");
    EXPECT_TRUE(item->caption()->is_visible());
    EXPECT_EQ(item->panel()->self_modulate(), engine::colors::kWhite);
    EXPECT_TRUE(item->picture()->color_swaps().empty());

    std::vector<std::string> events;
    item->clicked.connect([&](const std::string& k) { events.push_back("click " + k); });
    item->pinned.connect([&](bool b, const std::string& k) { events.push_back((b ? "pin " : "unpin ") + k); });
    item->banned.connect([&](bool b, const std::string& k) { events.push_back((b ? "ban " : "unban ") + k); });
    item->enable_button(true);
    item->button()->pressed.emit();
    item->show_pin(true, false);
    // Setting the state of the pin and of the ban box sends the matching signal with the tile's
    // current key, so the three events arrive in the order of these calls.
    item->pin()->set_pressed(true);
    item->show_ban(true, false);
    item->ban()->set_pressed(true);
    EXPECT_EQ(events, (std::vector<std::string>{"click Swipe", "pin Swipe", "ban Swipe"}));

    item->smaller(true);
    EXPECT_FALSE(item->name_label()->is_visible());
    EXPECT_FLOAT_EQ(item->inner()->margin(engine::kSideLeft), 4.0f);
    item->show_stars(6);
    // Six is one full round and one over, so the first star stands at frame 2.
    EXPECT_EQ(item->stars()->frames()[0], 2);

    item->set_size({100, 200});
    // The pivot follows the size and stays at the centre, (100 / 2, 200 / 2), so the tile grows
    // evenly to all sides during the tween below.
    EXPECT_EQ(item->pivot_offset(), (engine::Vec2{50, 100}));
    item->tween_bg();
    // The tween is sampled twice: near its peak of 1.2 after 0.5 s, and after 0.85 s in total,
    // when the scale must be back at exactly 1.
    wait(0.5);
    EXPECT_NEAR(item->scale().x, 1.2f, 0.02f);
    wait(0.35);
    EXPECT_FLOAT_EQ(item->scale().x, 1.0f);
}
