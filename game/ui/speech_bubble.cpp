/*
 * Shows a line of text in a paper-coloured box with a pointer below it, types it in and hides it
 * again. show_text() drives the sequence: it shows the box, applies the stored facing, starts the
 * hide timer and runs a tween over the label's visible character count. Typing gets at most half
 * the display time, so the full line stays readable for a while.
 */
#include "game/ui/speech_bubble.hpp"

#include <algorithm>
#include <vector>

#include "engine/time/tween.hpp"
#include "engine/ui/label.hpp"
#include "game/core/fixed_timer.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/services.hpp"

namespace game {

namespace {

constexpr engine::Color kPaper{0.96f, 0.92f, 0.82f, 1.0f};
constexpr engine::Color kInk{0.11f, 0.08f, 0.13f, 1.0f};
constexpr float kPointer = 8.0f;

}  // namespace

SpeechBubble::SpeechBubble(std::string name) : engine::PanelContainer(std::move(name)) {
    set_mouse_filter(engine::MouseFilter::Ignore);
    engine::StyleBox box;
    box.kind = engine::StyleBox::Kind::Flat;
    box.bg_color = kPaper;
    box.border = {2, 2, 2, 2};
    box.border_color = kInk;
    box.corner_radius = {8, 8, 8, 8};
    box.content_margin = {8, 4, 8, 4};
    add_theme_stylebox_override("panel", box);
    label_ = make_child<engine::Label>("", "Label");
    label_->set_auto_translate(false);
    timer_ = make_child<FixedTimer>();
    timer_->one_shot = true;
    timer_->timeout.connect(this, [this] { hide(); });
    hide();
}

bool SpeechBubble::typing() const { return typing_ && typing_->is_running(); }

void SpeechBubble::show_text(std::string_view text, double duration_scale, bool use_tween) {
    if (has_services()) label_->set_theme(svc().global.bold_label());
    show();
    apply_facing();
    label_->set_text(std::string(text));
    // -1 shows the whole text: it clears a partial count left by earlier typing, and it stands
    // when no tween follows.
    label_->set_visible_characters(-1);
    const double d = hide_duration * duration_scale;
    timer_->set_wait_time(d);
    if (auto_hide) timer_->start(d);
    if (!use_tween) return;
    if (!is_inside_tree()) {
        log::warning(NOT_IN_TREE);
        return;
    }
    // An older tween would go on writing the same character count.
    if (typing_) typing_->kill();
    const int length = label_->total_character_count();
    // Game time runs at the game speed: scaled by it, the typing takes the same real time.
    const double speed = has_services() ? svc().global.speed_scale() : 1.0;
    label_->set_visible_characters(0);
    typing_ = engine::create_tween(this);
    // With d = 1 the typing takes 0.5 s; at speed 2 the tween gets 1.0 s of game time for it.
    typing_->tween_property<double>([this](double n) { label_->set_visible_characters(static_cast<int>(n)); }, 0.0,
                                    static_cast<double>(length), std::min(1.0, d / 2.0) * speed);
}

void SpeechBubble::set_facing(bool b) {
    // While hidden only the flag changes; show_text() applies it at the next showing.
    f_ = b;
    if (is_visible()) apply_facing();
}

void SpeechBubble::apply_facing() {
    label_->set_horizontal_alignment(f_ ? engine::HAlign::Right : engine::HAlign::Left);
    set_h_size_flags(f_ ? engine::kSizeShrinkEnd : engine::kSizeShrinkBegin);
    queue_redraw();
}

void SpeechBubble::draw_control() {
    engine::PanelContainer::draw_control();
    // The pointer under the box, towards the speaker.
    const float x = f_ ? 14.0f : size().x - 14.0f;
    const float y = size().y - 1.0f;
    // The paper triangle covers the middle of the larger ink one, leaving a rim. Both start at the
    // bottom border: at height 40 the base lies at 38, the ink tip at 49 and the paper tip at 46.
    draw_polygon({{x - kPointer - 2, y - 1}, {x + kPointer + 2, y - 1}, {x, y + kPointer + 2}}, kInk);
    draw_polygon({{x - kPointer, y - 1}, {x + kPointer, y - 1}, {x, y + kPointer - 1}}, kPaper);
}

}  // namespace game
