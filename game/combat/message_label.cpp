/*
 * Runs a pooled label through one showing: show_text places it with a small random offset and
 * builds a tween whose last step, recycle_self, hands it back to the pool. size_scale has to be
 * set before show_text, which takes both the drawn scale and the timing from it.
 */
#include "game/combat/message_label.hpp"

#include "engine/render/font_metrics.hpp"
#include "engine/time/tween.hpp"
#include "engine/util/random.hpp"
#include "game/core/log.hpp"
#include "game/core/pool.hpp"
#include "game/services.hpp"

namespace game {

MessageLabel::MessageLabel() : SelfRecycle() {
    set_name("MessageLabel");
    can_recycle = true;
    recycle_key = std::string(POOL_KEY);
    hide();
}

void MessageLabel::enter_tree() {
    // A reused label enters the tree again, but joins the group only once; recycle leaves grouped_
    // set.
    if (grouped_) return;
    grouped_ = true;
    add_to_group(std::string(GROUP));  // the castle's clear takes every label back through it
}

double MessageLabel::step_time(float size_scale) {
    double d = 0.4;
    // Size 1.5 gives a factor of 1.25, so 0.5 s a step; sizes of 1 and below keep 0.4 s.
    if (size_scale > 1.0f) d *= (size_scale - 1.0) / 2.0 + 1.0;
    return d;
}

// Three steps of rising plus one of shrinking and fading, as the tween in show_text is built;
// change the two together.
double MessageLabel::lifetime(float size_scale) { return 4.0 * step_time(size_scale); }

void MessageLabel::show_text(std::string_view t, engine::Color color, engine::Color outline, float y_diff,
                             engine::Vec2 origin_offset) {
    text_ = std::string(t);
    engine::Random& rng = engine::global_random();
    const auto dx = static_cast<float>(rng.randf_range(-10.0, 10.0));
    const auto dy = static_cast<float>(rng.randf_range(-10.0, 10.0));
    set_position(origin_offset + engine::Vec2{dx, -dy});
    color_ = color;
    outline_ = outline;
    set_alpha(1.0f);
    show();
    set_scale({size_scale, size_scale});
    queue_redraw();
    // Off the tree no animation is started, so the label is returned at once instead of waiting
    // for the tween's callback.
    if (!is_inside_tree()) {
        log::warning("label not inside tree");
        recycle_self();
        return;
    }

    const double d = step_time(size_scale);
    auto tween = engine::create_tween(this);
    const engine::Vec2 start = position();
    tween->tween_property<engine::Vec2>([this](engine::Vec2 p) { set_position(p); }, start, start - engine::Vec2{0.0f, y_diff}, 3.0 * d)
        .set_trans(engine::TransitionType::Quint)
        .set_ease(engine::EaseType::InOut);
    const engine::Vec2 full = scale();
    tween->tween_property<engine::Vec2>([this](engine::Vec2 s) { set_scale(s); }, full, full * 0.4f, d)
        .set_trans(engine::TransitionType::Quint)
        .set_ease(engine::EaseType::InOut);
    // parallel() lets the fade share the shrink's step. Run in sequence it would add a fifth step,
    // and lifetime() would no longer match.
    tween->parallel()
        .tween_property<float>([this](float a) { set_alpha(a); }, 1.0f, 0.0f, d)
        .set_trans(engine::TransitionType::Sine)
        .set_ease(engine::EaseType::Out);
    tween->tween_callback([this] { recycle_self(); });
}

void MessageLabel::set_alpha(float a) {
    alpha_ = a;
    engine::Color m = modulate();
    m.a = a;
    set_modulate(m);
}

void MessageLabel::draw() {
    if (text_.empty()) return;
    const engine::FontMetrics& metrics = engine::font_metrics();
    const float width = metrics.text_width(0, FONT_SIZE, text_);
    const float ascent = metrics.ascent(0, FONT_SIZE);
    // Centred on the node's origin, so scaling shrinks it towards its middle.
    draw_string(0, FONT_SIZE, {-width / 2.0f, ascent / 2.0f}, text_, color_, OUTLINE, outline_);
}

void MessageLabel::recycle() {
    set_alpha(1.0f);
    hide();
    word_wrap_ = true;
}

void MessageLabel::recycle_self() {
    if (has_services()) svc().pool.recycle(POOL_KEY, this);
}

}  // namespace game
