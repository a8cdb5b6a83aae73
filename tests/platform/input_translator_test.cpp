/*
 * Feeds hand-made SDL events to an InputTranslator and checks the engine events that come out.
 * Positions go through a viewport with a scale of 2 and side bars, so a forgotten offset and a
 * forgotten scale give different wrong numbers. The translator remembers fingers and taps between
 * events, so in the touch test the order and timestamps of the calls are part of the input.
 */
#include "platform/input_translator.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace platform {
namespace {

using namespace engine;

// A window twice the design size plus 100-pixel bars left and right.
Viewport wide_window() {
    Viewport v;
    // 2360 = 2 * 1080 + 2 * 100 and 1152 = 2 * 576: the scale is 2, with a bar of 100 on the left
    // and on the right.
    v.window_size = {2360, 1152};
    return v;
}

class InputTranslatorTest : public ::testing::Test {
protected:
    void SetUp() override { in.set_viewport(wide_window()); }
    // Gives the events made from one SDL event, possibly none. State carries over from one call to
    // the next within a test.
    std::vector<InputEvent> run(const SDL_Event& e) {
        std::vector<InputEvent> out;
        in.translate(e, out);
        return out;
    }
    InputTranslator in;
};

TEST_F(InputTranslatorTest, MouseButtonsArriveInDesignCoordinates) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    // Window x 1180, less the bar of 100 and halved, is 540 in the design.
    e.button.x = 100 + 2 * 540;
    e.button.y = 2 * 288;
    e.button.clicks = 2;
    auto out = run(e);
    ASSERT_EQ(out.size(), 1u);
    const auto* m = out[0].as<MouseButtonEvent>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->button, MouseButton::Right);
    EXPECT_TRUE(m->pressed);
    EXPECT_TRUE(m->double_click);
    EXPECT_FLOAT_EQ(m->position.x, 540);
    EXPECT_FLOAT_EQ(m->position.y, 288);

    // The same event is used again with clicks still 2, so the release must ignore the click
    // count.
    e.type = SDL_MOUSEBUTTONUP;
    e.button.x = 50;  // in the bar: left of the design area
    out = run(e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FALSE(out[0].as<MouseButtonEvent>()->pressed);
    EXPECT_FALSE(out[0].as<MouseButtonEvent>()->double_click);
    // (50 - 100) / 2 = -25: positions in the bars are passed on as they fall, not clamped to the
    // design.
    EXPECT_FLOAT_EQ(out[0].position().x, -25);

    e.button.button = 9;  // an extra button the engine has no name for
    EXPECT_TRUE(run(e).empty());
}

TEST_F(InputTranslatorTest, MotionIsScaledWithItsButtons) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 300;
    e.motion.y = 400;
    e.motion.xrel = 10;
    e.motion.yrel = -6;
    e.motion.state = SDL_BUTTON_LMASK | SDL_BUTTON_MMASK;
    auto out = run(e);
    ASSERT_EQ(out.size(), 1u);
    const auto* m = out[0].as<MouseMotionEvent>();
    EXPECT_FLOAT_EQ(m->position.x, 100);
    EXPECT_FLOAT_EQ(m->position.y, 200);
    // A distance is only scaled, 10 / 2 = 5; taking the bar off it as well would give -45.
    EXPECT_FLOAT_EQ(m->relative.x, 5);
    EXPECT_FLOAT_EQ(m->relative.y, -3);
    // The engine has left in bit 0 and middle in bit 2, while SDL has middle in bit 1, so copying
    // SDL's state unchanged would give 0b011.
    EXPECT_EQ(m->button_mask, 0b101u);
}

TEST_F(InputTranslatorTest, WheelStepsArePressAndReleaseWithTheirAmount) {
    struct Case {
        float dx, dy;
        Uint32 direction;
        MouseButton want;
    } cases[] = {
        {0, 1.5f, SDL_MOUSEWHEEL_NORMAL, MouseButton::WheelUp},
        {0, -1, SDL_MOUSEWHEEL_NORMAL, MouseButton::WheelDown},
        {0, 1, SDL_MOUSEWHEEL_FLIPPED, MouseButton::WheelDown},
        {2, 0, SDL_MOUSEWHEEL_NORMAL, MouseButton::WheelRight},
        {-1, 0, SDL_MOUSEWHEEL_NORMAL, MouseButton::WheelLeft},
    };
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        // Only the precise amounts are set. The whole-number wheel fields stay 0, so a translator
        // reading those would see no movement.
        e.wheel.preciseX = c.dx;
        e.wheel.preciseY = c.dy;
        e.wheel.direction = c.direction;
        e.wheel.mouseX = 100;
        e.wheel.mouseY = 0;
        auto out = run(e);
        ASSERT_EQ(out.size(), 2u);
        const auto *down = out[0].as<MouseButtonEvent>(), *up = out[1].as<MouseButtonEvent>();
        EXPECT_EQ(down->button, c.want);
        EXPECT_TRUE(down->pressed);
        EXPECT_FALSE(up->pressed);
        // One axis is zero in each case, so the larger absolute value is the amount turned: 1.5
        // for the first.
        EXPECT_FLOAT_EQ(down->factor, std::max(std::fabs(c.dx), std::fabs(c.dy)));
        EXPECT_FLOAT_EQ(down->position.x, 0);
    }
}

TEST_F(InputTranslatorTest, FingersGetTheLowestFreeIndexAndTwoQuickTapsAreADoubleTap) {
    // SDL gives finger positions as fractions of the window: 0.5 * 2360 = 1180, which is 540 in
    // the design.
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y, Uint32 ms) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.timestamp = ms;
        return run(e);
    };
    auto a = finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f, 1000);
    auto b = finger(SDL_FINGERDOWN, 91, 0.6f, 0.5f, 1010);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].as<TouchEvent>()->index, 0);
    EXPECT_EQ(b[0].as<TouchEvent>()->index, 1);
    EXPECT_FLOAT_EQ(a[0].position().x, 540);
    EXPECT_FLOAT_EQ(a[0].position().y, 288);
    auto drag = finger(SDL_FINGERMOTION, 91, 0.6f, 0.6f, 1020);
    ASSERT_EQ(drag.size(), 1u);
    EXPECT_EQ(drag[0].as<DragEvent>()->index, 1);
    // Lifting 77 frees index 0 while 91 keeps index 1, so the next finger gets 0 and not 2.
    finger(SDL_FINGERUP, 77, 0.5f, 0.5f, 1030);
    EXPECT_EQ(finger(SDL_FINGERDOWN, 5, 0.9f, 0.9f, 1040)[0].as<TouchEvent>()->index, 0);  // 0 is free again
    EXPECT_TRUE(finger(SDL_FINGERMOTION, 12345, 0, 0, 1050).empty());  // a finger never pressed

    // Both fingers are lifted, and a full second passes before the next press, so the tap checks
    // start afresh.
    finger(SDL_FINGERUP, 5, 0.9f, 0.9f, 2000);
    finger(SDL_FINGERUP, 91, 0.6f, 0.6f, 2000);
    EXPECT_FALSE(finger(SDL_FINGERDOWN, 1, 0.2f, 0.2f, 3000)[0].as<TouchEvent>()->double_tap);
    finger(SDL_FINGERUP, 1, 0.2f, 0.2f, 3050);
    // 200 ms after the press at 3000 and in the same place.
    EXPECT_TRUE(finger(SDL_FINGERDOWN, 1, 0.2f, 0.2f, 3200)[0].as<TouchEvent>()->double_tap);
    finger(SDL_FINGERUP, 1, 0.2f, 0.2f, 3250);
    // A third tap starts over; a slow or distant one is no double tap.
    EXPECT_FALSE(finger(SDL_FINGERDOWN, 1, 0.2f, 0.2f, 3300)[0].as<TouchEvent>()->double_tap);
    finger(SDL_FINGERUP, 1, 0.2f, 0.2f, 3350);
    // 600 ms after the press at 3300: too slow.
    EXPECT_FALSE(finger(SDL_FINGERDOWN, 1, 0.2f, 0.2f, 3900)[0].as<TouchEvent>()->double_tap);
    finger(SDL_FINGERUP, 1, 0.2f, 0.2f, 3950);
    // Only 100 ms after the last press, but 0.6 of the window away, which is 708 design units.
    EXPECT_FALSE(finger(SDL_FINGERDOWN, 1, 0.8f, 0.2f, 4000)[0].as<TouchEvent>()->double_tap);
}

TEST(InputTranslatorKeys, KeyCodesMapToTheEnginesNames) {
    // Printable keys keep their character code, both Enter keys give one code, and a key the
    // engine has no name for gives 0.
    struct Case {
        SDL_Keycode sdl;
        int want;
    } cases[] = {
        {SDLK_a, 'a'},          {SDLK_1, '1'},          {SDLK_SPACE, key::kSpace},    {SDLK_ESCAPE, key::kEscape},
        {SDLK_RETURN, key::kEnter}, {SDLK_KP_ENTER, key::kEnter}, {SDLK_F1, key::f(1)}, {SDLK_F12, key::f(12)},
        {SDLK_LEFT, key::kLeft}, {SDLK_RSHIFT, key::kShift}, {SDLK_LCTRL, key::kCtrl}, {SDLK_CAPSLOCK, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(InputTranslator::key_code(c.sdl), c.want) << SDL_GetKeyName(c.sdl);
}

TEST_F(InputTranslatorTest, KeysTextAndWindowRequests) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_s;
    e.key.keysym.mod = KMOD_LCTRL | KMOD_RSHIFT;
    e.key.repeat = 1;
    auto out = run(e);
    ASSERT_EQ(out.size(), 1u);
    const auto* k = out[0].as<KeyEvent>();
    EXPECT_EQ(k->keycode, 's');
    EXPECT_TRUE(k->pressed);
    EXPECT_TRUE(k->echo);
    EXPECT_EQ(k->mods, (KeyModifiers{true, true, false, false}));

    // Its key code is 0, so no event is made at all, rather than one with an empty code.
    e.key.keysym.sym = SDLK_CAPSLOCK;
    EXPECT_TRUE(run(e).empty());

    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    std::strcpy(t.text.text, "é");
    out = run(t);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].as<TextEvent>()->text, "é");

    // Resized stands for any wrong outcome here, since none of the requests checked through this
    // helper expects it. That is why the size change below is checked without it.
    auto request = [&](SDL_Event ev) {
        auto r = run(ev);
        return r.size() == 1 && r[0].as<AppEvent>() ? r[0].as<AppEvent>()->what : AppRequest::Resized;
    };
    SDL_Event q{};
    q.type = SDL_QUIT;
    EXPECT_EQ(request(q), AppRequest::CloseRequest);
    SDL_Event back{};
    // The back key makes its request on release, unlike the ordinary key above, which was sent as
    // a press.
    back.type = SDL_KEYUP;
    back.key.keysym.sym = SDLK_AC_BACK;
    EXPECT_EQ(request(back), AppRequest::GoBackRequest);
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_EQ(request(w), AppRequest::FocusOut);
    w.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    EXPECT_EQ(request(w), AppRequest::FocusIn);
    w.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    w.window.data1 = 800;
    w.window.data2 = 600;
    out = run(w);
    ASSERT_EQ(out.size(), 1u);
    // The new size is in window pixels, not divided by the viewport's scale.
    EXPECT_EQ(out[0].as<AppEvent>()->size, (Vec2{800, 600}));
}

}  // namespace
}  // namespace platform
