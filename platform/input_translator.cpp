/*
 * Maps one SDL event at a time to zero or more engine input events, appended to the caller's
 * vector. translate picks a case by event type, sends pointer positions through the stored
 * viewport so they come out in design units, and returns without appending when a button, finger
 * or key has no engine counterpart. Finger indices live on between calls: a press claims one,
 * motion looks it up and a release gives it back, so events have to arrive in the order SDL queued
 * them. The viewport must be set before the first pointer event and again after a resize, because
 * translate does not update it.
 */
#include "platform/input_translator.hpp"

#include <SDL.h>

namespace platform {

using namespace engine;

namespace {

// The KMOD masks cover the left and the right key together, so which side is held is lost here.
KeyModifiers mods_from(Uint16 m) {
    KeyModifiers k;
    k.shift = (m & KMOD_SHIFT) != 0;
    k.ctrl = (m & KMOD_CTRL) != 0;
    k.alt = (m & KMOD_ALT) != 0;
    k.meta = (m & KMOD_GUI) != 0;
    return k;
}

// Buttons outside these three, such as the side buttons, become None, which translate drops.
MouseButton button_from(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return MouseButton::Left;
        case SDL_BUTTON_RIGHT: return MouseButton::Right;
        case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
        default: return MouseButton::None;
    }
}

// The bit order differs from SDL's, where middle is bit 1 and right is bit 2. With the right
// button held SDL's state is binary 100 and the result is binary 010.
std::uint32_t mask_from(Uint32 state) {
    std::uint32_t m = 0;
    if (state & SDL_BUTTON_LMASK) m |= 1u << 0;
    if (state & SDL_BUTTON_RMASK) m |= 1u << 1;
    if (state & SDL_BUTTON_MMASK) m |= 1u << 2;
    return m;
}

}  // namespace

// Named keys are matched first because Escape, Tab, Backspace and Return lie below 0x20 and Delete
// is 0x7F, outside the printable range tested at the end. A result of 0 means no key, and
// translate drops the event on it.
int InputTranslator::key_code(std::int32_t k) {
    switch (k) {
        case SDLK_ESCAPE: return key::kEscape;
        case SDLK_TAB: return key::kTab;
        case SDLK_BACKSPACE: return key::kBackspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return key::kEnter;
        case SDLK_DELETE: return key::kDelete;
        case SDLK_HOME: return key::kHome;
        case SDLK_END: return key::kEnd;
        case SDLK_LEFT: return key::kLeft;
        case SDLK_UP: return key::kUp;
        case SDLK_RIGHT: return key::kRight;
        case SDLK_DOWN: return key::kDown;
        case SDLK_PAGEUP: return key::kPageUp;
        case SDLK_PAGEDOWN: return key::kPageDown;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return key::kShift;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return key::kCtrl;
        case SDLK_LALT:
        case SDLK_RALT: return key::kAlt;
        default: break;
    }
    // SDL numbers F1 to F12 consecutively, so SDLK_F5 becomes key::f(5). F13 and up match nothing
    // and end as 0.
    if (k >= SDLK_F1 && k <= SDLK_F12) return key::f(k - SDLK_F1 + 1);
    // SDL already gives printable keys as their lower-case character.
    if (k >= 0x20 && k < 0x7F) return k;
    return 0;
}

// With allocate false an unknown finger gives -1, and the caller then drops the event: a motion or
// release whose press was not seen has no index to report.
int InputTranslator::finger_index(std::int64_t finger, bool allocate) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    // The lowest index not held by another finger, as touch screens number them.
    auto taken = [&](int index) {
        for (const auto& [id, i] : fingers_)
            if (i == index) return true;
        return false;
    };
    // With indices 0, 1 and 2 held and 1 lifted, the next new finger gets 1. The search ends at
    // the latest at the number of held fingers.
    int index = 0;
    while (taken(index)) ++index;
    fingers_[finger] = index;
    return index;
}

void InputTranslator::translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            MouseButtonEvent m;
            m.button = button_from(e.button.button);
            if (m.button == MouseButton::None) return;
            m.position = to_design(float(e.button.x), float(e.button.y));
            m.pressed = e.type == SDL_MOUSEBUTTONDOWN;
            // SDL counts quick clicks in a row. Testing for exactly 2 keeps the third click of a
            // triple from counting as another double click.
            m.double_click = m.pressed && e.button.clicks == 2;
            m.mods = mods_from(SDL_GetModState());
            out.push_back({m});
            return;
        }
        case SDL_MOUSEMOTION: {
            MouseMotionEvent m;
            m.position = to_design(float(e.motion.x), float(e.motion.y));
            // A movement is a distance, so it is divided by the scale without subtracting the
            // viewport's offset. At scale 2, 10 units of motion become 5.
            m.relative = Vec2{float(e.motion.xrel), float(e.motion.yrel)} / viewport_.scale();
            m.button_mask = mask_from(e.motion.state);
            m.mods = mods_from(SDL_GetModState());
            out.push_back({m});
            return;
        }
        case SDL_MOUSEWHEEL: {
            float dy = e.wheel.preciseY, dx = e.wheel.preciseX;
            // Flipped means the system reports reversed values (natural scrolling); negating them
            // restores the plain wheel direction.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                dx = -dx;
                dy = -dy;
            }
            const Vec2 pos = to_design(float(e.wheel.mouseX), float(e.wheel.mouseY));
            // The direction is carried by the button and amount is its positive size. A diagonal
            // scroll gives four events, the vertical press and release first.
            auto step = [&](MouseButton b, float amount) {
                MouseButtonEvent m;
                m.button = b;
                m.position = pos;
                m.factor = amount;
                m.mods = mods_from(SDL_GetModState());
                m.pressed = true;
                out.push_back({m});
                m.pressed = false;
                out.push_back({m});
            };
            if (dy > 0) step(MouseButton::WheelUp, dy);
            if (dy < 0) step(MouseButton::WheelDown, -dy);
            if (dx > 0) step(MouseButton::WheelRight, dx);
            if (dx < 0) step(MouseButton::WheelLeft, -dx);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            TouchEvent t;
            t.pressed = e.type == SDL_FINGERDOWN;
            // A release looks the index up here and forgets the finger further down, so the event
            // still carries the index its press had.
            t.index = finger_index(e.tfinger.fingerId, t.pressed);
            if (t.index < 0) return;
            // SDL gives finger positions as fractions of the window, so they are scaled to window
            // units before the viewport maps them.
            t.position = to_design(e.tfinger.x * viewport_.window_size.x, e.tfinger.y * viewport_.window_size.y);
            if (t.pressed) {
                // The unsigned subtraction gives the right gap even when the millisecond counter
                // wraps. The distance is compared in design units.
                t.double_tap = had_tap_ && e.tfinger.timestamp - last_tap_ms_ <= kDoubleTapMs &&
                               t.position.distance_to(last_tap_) <= kDoubleTapDistance;
                // A double tap uses up its first tap. Of taps at 0, 200 and 400 ms in one place,
                // the second is a double tap and the third starts a new pair.
                had_tap_ = !t.double_tap;
                last_tap_ms_ = e.tfinger.timestamp;
                last_tap_ = t.position;
            } else {
                fingers_.erase(e.tfinger.fingerId);
            }
            out.push_back({t});
            return;
        }
        case SDL_FINGERMOTION: {
            DragEvent d;
            d.index = finger_index(e.tfinger.fingerId, false);
            if (d.index < 0) return;
            d.position = to_design(e.tfinger.x * viewport_.window_size.x, e.tfinger.y * viewport_.window_size.y);
            d.relative = Vec2{e.tfinger.dx * viewport_.window_size.x, e.tfinger.dy * viewport_.window_size.y} / viewport_.scale();
            out.push_back({d});
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The back key asks on release, so holding it down and its repeats give one request.
            if (e.key.keysym.sym == SDLK_AC_BACK) {
                if (e.type == SDL_KEYUP) out.push_back({AppEvent{AppRequest::GoBackRequest, {}}});
                return;
            }
            KeyEvent k;
            k.keycode = key_code(e.key.keysym.sym);
            if (k.keycode == 0) return;
            k.pressed = e.type == SDL_KEYDOWN;
            k.echo = e.key.repeat != 0;
            k.mods = mods_from(e.key.keysym.mod);
            out.push_back({k});
            return;
        }
        case SDL_TEXTINPUT:
            out.push_back({TextEvent{e.text.text}});
            return;
        case SDL_QUIT:
            out.push_back({AppEvent{AppRequest::CloseRequest, {}}});
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            out.push_back({AppEvent{AppRequest::Background, {}}});
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            out.push_back({AppEvent{AppRequest::Foreground, {}}});
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: out.push_back({AppEvent{AppRequest::FocusIn, {}}}); return;
                case SDL_WINDOWEVENT_FOCUS_LOST: out.push_back({AppEvent{AppRequest::FocusOut, {}}}); return;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    out.push_back({AppEvent{AppRequest::Resized, Vec2{float(e.window.data1), float(e.window.data2)}}});
                    return;
                default: return;
            }
        default: return;
    }
}

}  // namespace platform
