/*
 * Shows an amount and animates its changes. show_currency() compares the new amount with current,
 * adds the change to diff and starts one tween, count_, which drives the count-up, the fading
 * difference and the icon's glow. show_amount() and show_text() write the label alone and leave
 * current and diff as they are. The slide of appear() has a tween of its own, so it runs
 * independently of a count-up.
 */
#include "game/ui/currency.hpp"

#include <cmath>

#include "engine/time/tween.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/texture_rect.hpp"
#include "game/core/colors.hpp"
#include "game/core/global.hpp"
#include "game/services.hpp"
#include "game/ui/clip_input.hpp"
#include "game/ui/tool_tip_button.hpp"

namespace game {

Currency::Currency(std::string name) : engine::HBoxContainer(std::move(name)) {
    set_mouse_filter(engine::MouseFilter::Ignore);
    icon_ = make_child<engine::TextureRect>(engine::TextureId{}, "Icon");
    icon_->set_custom_minimum_size({28.0f, 28.0f});
    icon_->set_expand(true);
    icon_->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
    icon_->set_mouse_filter(engine::MouseFilter::Ignore);
    amount_ = make_child<engine::Label>(std::string(), "Amount");
    amount_->set_custom_minimum_size({56.0f, 0.0f});
    amount_->set_vertical_alignment(engine::VAlign::Center);
    // The difference comes and goes with every gain: it sits in a slot of its own width, outside
    // the row's layout, so the amount and the "?" stay where they are.
    auto* diff_slot = make_child<ClipInput>("DiffSlot");
    diff_slot->set_custom_minimum_size({DIFF_WIDTH, 0.0f});
    diff_slot->set_mouse_filter(engine::MouseFilter::Ignore);
    diff_label_ = diff_slot->make_child<engine::Label>(std::string(), "Diff");
    diff_label_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    diff_label_->set_vertical_alignment(engine::VAlign::Center);
    diff_label_->set_opacity(0.0f);
    tooltip_ = make_child<ToolTipButton>("?", "ToolTip");
}

void Currency::set_texture(engine::TextureId texture) {
    texture_ = texture;
    icon_->set_texture(texture);
}

// count_ holds the fade of the difference too, so this stays true after the amount has settled,
// until the longest part has ended.
bool Currency::counting() const { return count_ && count_->is_running(); }

void Currency::show_currency(double amount, std::string_view extra) {
    // A repeated call must not restart the running animation. A new extra alone goes on: diff is
    // unchanged, but the text is written again.
    if (amount == current && extra == additional_text) return;
    additional_text = std::string(extra);
    Global& hub = svc().global;
    // Read before current is overwritten below, as are from and diff. Going from 100 to 110 and at
    // once to 115, the second call counts from 110 and shows a difference of 15.
    const bool first = current < 0.0;  // the opening amount is no gain
    const double from = current;
    if (!first) diff += amount - current;
    current = amount;
    // The old tween has to stop first: its callback would zero diff in the middle of the new
    // count, and both would write the same labels.
    if (count_) count_->kill();
    count_.reset();
    if (first || diff == 0.0 || !is_inside_tree()) {
        // The changes cancelled out (or there is nothing to animate in): the row simply shows
        // the amount, and the label of the cancelled difference fades with nothing new.
        diff = 0.0;
        diff_label_->set_opacity(0.0f);
        amount_->set_text(hub.number(amount, true) + additional_text);
        return;
    }
    diff_label_->set_opacity(1.0f);
    // The sign is put on by hand, so the number is formatted without one: a diff of -30 becomes
    // "-" and the text for 30.
    diff_label_->set_text((diff > 0.0 ? "+" : "-") + hub.number(std::abs(diff)));
    diff_label_->add_theme_color_override("font_color", diff > 0.0 ? Colors::HEAL : Colors::DAMAGE);

    // The parts run in parallel from the same moment. With d at 0.5 s the amount settles after 0.5
    // s, the glow after 1 s and the difference label after 3 s. The callback needs its delay of d,
    // or it would zero diff at the start.
    const double d = hub.normal_anim_duration();
    count_ = engine::create_tween(this);
    count_->set_parallel(true);
    count_->tween_method<double>([this](double v) { amount_->set_text(svc().global.number(v, true) + additional_text); },
                                 from, amount, d);
    count_->tween_method<float>([this](float a) { diff_label_->set_opacity(a); }, 1.0f, 0.0f, 6.0 * d);
    if (!hub.less_effect)
        count_->tween_method<engine::Color>([this](engine::Color c) { icon_->set_modulate(c); },
                                            engine::Color{1.3f, 1.3f, 1.3f, 1.0f}, engine::colors::kWhite, 2.0 * d);
    // The difference starts again once the amount has counted up; the label fades on.
    count_->tween_callback([this] { diff = 0.0; }).set_delay(d);
}

void Currency::show_amount(double amount) { amount_->set_text(svc().global.number(amount, false)); }

void Currency::show_text(std::string_view text) { amount_->set_text(std::string(text)); }

// title is read here, so it has to be assigned before this call; a later change reaches the button
// with the next one.
void Currency::show_tooltip(std::string_view text) {
    tooltip_->title = title;
    tooltip_->set_tooltip_text(std::string(text));
    set_tooltip_text(std::string(text));
}

// Switches the direct children only. The row's own visibility, which appear() tests, is left
// alone.
void Currency::show_children(bool b) {
    for (const auto& child : children())
        if (auto* c = dynamic_cast<engine::CanvasItem*>(child.get())) c->set_visible(b);
}

void Currency::appear() {
    if (!is_visible() || !is_inside_tree()) return;
    show_children(true);
    if (appear_) appear_->kill();
    const engine::Vec2 place = position();
    // Jumps to the start at once, so the row is not drawn at its place before the tween's first
    // step. From x = 40 it starts at 240 and slides back to 40.
    set_position(place + engine::Vec2{200.0f, 0.0f});
    appear_ = engine::create_tween(this);
    appear_->tween_property<engine::Vec2>([this](engine::Vec2 p) { set_position(p); }, place + engine::Vec2{200.0f, 0.0f},
                                          place, svc().global.normal_anim_duration())
        .set_trans(engine::TransitionType::Quad)
        .set_ease(engine::EaseType::Out);
}

// The centre of the icon as it is on screen now: a 28 by 28 icon at (100, 20) gives (114, 34).
engine::Vec2 Currency::target() const {
    const engine::Rect2 r = icon_->screen_rect();
    return r.position + r.size * 0.5f;
}

}  // namespace game
