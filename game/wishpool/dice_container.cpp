/*
 * Rolls one die as a small state machine. roll() stores the outcome, empties the labels and starts
 * both the spin and a one-shot timer; process() steps through the spinning cells until
 * on_timeout() stops them and shows the face, value and operator. The outcome is passed in and
 * fixed from the start, so the accessors give it while the die still spins.
 */
#include "game/wishpool/dice_container.hpp"

#include <algorithm>

#include "engine/time/timer.hpp"
#include "engine/ui/label.hpp"
#include "game/core/cut_texture_rect.hpp"
#include "game/core/sound_player.hpp"
#include "game/services.hpp"
#include "game/wishpool/wish_pool_incremental.hpp"

namespace game {

DiceContainer::DiceContainer(std::string name) : engine::HBoxContainer(std::move(name)) {
    add_theme_constant_override("separation", 6);
    set_mouse_filter(engine::MouseFilter::Ignore);
    auto* column = make_child<engine::VBoxContainer>("Die");
    column->set_mouse_filter(engine::MouseFilter::Ignore);
    sprite_ = column->make_child<CutTextureRect>("Sprite");
    sprite_->set_custom_minimum_size({SIDE, SIDE});
    sprite_->set_expand(true);
    sprite_->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
    sprite_->set_mouse_filter(engine::MouseFilter::Ignore);
    // Cell 8 is the first of the second row, so a die not yet rolled shows face 1.
    sprite_->show_cut({{"res", std::string(SHEET)}, {"h", SHEET_COLUMNS}, {"v", SHEET_ROWS}, {"f", FACE_START}});
    // The labels keep the die's width, so the row does not jump as the values change.
    value_ = column->make_child<engine::Label>("", "Value");
    value_->set_auto_translate(false);
    value_->set_custom_minimum_size({SIDE, 0.0f});
    value_->set_horizontal_alignment(engine::HAlign::Center);
    value_->set_theme_type_variation("PopTitle");
    operator_ = make_child<engine::Label>("", "Operator");
    operator_->set_auto_translate(false);
    operator_->set_custom_minimum_size({SIDE * 0.5f, 0.0f});
    operator_->set_horizontal_alignment(engine::HAlign::Center);
    operator_->set_vertical_alignment(engine::VAlign::Center);
    operator_->set_theme_type_variation("PopTitle");
    timer_ = make_child<engine::Timer>("Timer");
    timer_->set_one_shot(true);
    // The timer ignores the time scale, so a roll lasts equally long at any game speed.
    timer_->set_ignore_time_scale(true);
    timer_->timeout.connect(this, [this] { on_timeout(); });
    set_process(false);
}

void DiceContainer::roll(int face, int multiply, std::string_view op, engine::Color color) {
    value_->set_text("");
    operator_->set_text("");
    // Faces outside 1 to MAX_FACE are pulled to the nearest end, before both the spin and the
    // value use them.
    face_ = std::clamp(face, 1, WishPoolIncremental::MAX_FACE);
    multiply_ = multiply;
    op_ = std::string(op);
    sprite_->set_self_modulate(color);
    // The spin starts at the cell the face names, so dice side by side do not spin in step.
    spin_ = static_cast<double>(face_ % ROLL_FRAMES);
    sprite_->cut(static_cast<int>(spin_));
    rolling_ = true;
    set_process(true);
    if (has_services()) {
        svc().sound_player.play_sfx("roll_dice");
        // Only this timer ends the roll; without services it is not started.
        timer_->start(svc().wish_pool_incremental.roll_duration);
    }
}

// This changes visibility only, so on_timeout() can still write the operator's text into a hidden
// label.
void DiceContainer::hide_last(bool last) { operator_->set_visible(!last); }

void DiceContainer::process(double delta) {
    if (!rolling_) {
        set_process(false);
        return;
    }
    spin_ += delta * ROLL_FPS;
    // Sixteen cells a second over eight cells make two turns a second. spin_ itself keeps growing,
    // and the remainder picks the cell: 9.4 shows cell 1.
    sprite_->cut(static_cast<int>(spin_) % ROLL_FRAMES);
}

void DiceContainer::on_timeout() {
    rolling_ = false;
    set_process(false);
    // Faces count from 1 and cells from 0, so face 6 is cell 8 + 5 = 13.
    sprite_->cut(FACE_START + std::max(0, face_ - 1));
    // Widened before multiplying, so a large multiplier does not overflow int. Face 5 with
    // multiplier 20 shows 100.
    value_->set_text(std::to_string(static_cast<long long>(face_) * multiply_));
    // Only the label gets the multiplication sign; op_ keeps "*" for callers.
    operator_->set_text(op_ == "*" ? "\u00d7" : op_);
}

}  // namespace game
