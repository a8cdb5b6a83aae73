/*
 * Extends a resizable button with a caption that is swapped while locked and a dot painted over
 * its corner. The real caption is kept apart from the displayed one, so enabling can restore it.
 */
#include "game/ui/list_button.hpp"

#include <algorithm>

#include "game/core/constants.hpp"
#include "game/core/global.hpp"
#include "game/services.hpp"

namespace game {

namespace {
constexpr engine::Color kDot{0.9f, 0.12f, 0.1f, 1.0f};
constexpr engine::Color kDotRim{0.11f, 0.08f, 0.13f, 1.0f};
}  // namespace

// The base is initialised first and copies the caption, so moving it into the member afterwards is
// fine.
ListButton::ListButton(std::string show_text, std::string name)
    : ResizeButton(show_text, std::move(name)), show_text_(std::move(show_text)) {}

void ListButton::enter_tree() {
    ResizeButton::enter_tree();
    if (has_services()) set_theme(svc().global.square_button_theme());
}

void ListButton::set_show_text(std::string text) {
    show_text_ = std::move(text);
    set_text(show_text_);
}

void ListButton::show_dot(bool b) {
    dot_ = b;
    queue_redraw();
}

void ListButton::disable(bool b) {
    set_disabled(b);
    set_text(b ? std::string(C::LOCKED) : show_text_);
}

void ListButton::draw_control() {
    // The button is drawn first so that the dot lies on top.
    ResizeButton::draw_control();
    if (!dot_) return;
    // The red dot sits on the top-right corner, over the frame.
    const float r = std::clamp(size().y * 0.16f, 4.0f, 8.0f);
    // At a height of 40 the radius is 6.4 and the centre 8.4 from both edges; the rim reaches 7.9,
    // so it stays inside the button.
    const engine::Vec2 centre{size().x - r - 2.0f, r + 2.0f};
    draw_circle(centre, r + 1.5f, kDotRim);
    draw_circle(centre, r, kDot);
    draw_circle(centre + engine::Vec2{-r * 0.3f, -r * 0.3f}, r * 0.35f, {1.0f, 0.6f, 0.55f, 0.8f});
}

}  // namespace game
