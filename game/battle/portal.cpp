/*
 * Runs a portal's animations as coroutines that may overlap. A summon opens the portal if needed
 * and flashes it; a stop request waits for the opening and some swirling, then closes it. The two
 * meet through opened_: a stop clears it, a summon sets it again, and the stop gives up when it
 * finds it set after a wait.
 */
#include "game/battle/portal.hpp"

#include "engine/resources/sprite_frames.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/time/task.hpp"
#include "engine/time/tween.hpp"

namespace game {

namespace {

constexpr float kCell = 128.0f;
constexpr float kFps = 12.0f;

std::shared_ptr<engine::SpriteFrames> portal_frames() {
    // The cache holds a weak pointer, so the frames live as long as some portal uses them and are
    // built again after the last one is gone.
    static std::weak_ptr<engine::SpriteFrames> shared;
    if (auto f = shared.lock()) return f;
    auto frames = std::make_shared<engine::SpriteFrames>();
    const engine::TextureId tex = engine::textures().load("art/battlefield/portal.png");
    const struct {
        const char* name;
        int count;
        bool loop;
    } rows[] = {{"show", 6, false}, {"summon", 8, true}, {"hide", 6, false}};
    // Each animation is one row of the sheet, in the order of the table: frame 2 of "summon" is
    // the cell at x 256, y 128.
    for (int r = 0; r < 3; ++r) {
        frames->add_animation(rows[r].name, kFps, rows[r].loop);
        for (int i = 0; i < rows[r].count; ++i)
            frames->add_frame(rows[r].name, tex, {{i * kCell, r * kCell}, {kCell, kCell}});
    }
    shared = frames;
    return frames;
}

}  // namespace

Portal::Portal(std::string name) : engine::AnimatedSprite2D(std::move(name)) {
    set_sprite_frames(portal_frames());
    right_ = make_child<engine::AnimatedSprite2D>("Right");
    right_->set_sprite_frames(sprite_frames());
    right_->set_flip_h(true);
}

void Portal::ready() {
    // Each flash grows from this scale and returns to it, so a scale set after ready is lost at
    // the next flash.
    origin_scale_ = scale();
    force_stop();
}

void Portal::play_both(const std::string& name) {
    play(name);
    right_->play(name);
}

void Portal::flash(bool is_boss) {
    if (flash_) flash_->kill();
    const engine::Color bright = is_boss ? BOSS_FLASH : FLASH;
    const float grow = is_boss ? BOSS_GROW : GROW;
    // Growing from the resting scale, not the present one, keeps flashes in quick succession from
    // adding up.
    const engine::Vec2 big{origin_scale_.x * grow, origin_scale_.y * grow};
    if (!is_inside_tree()) return;
    flash_ = engine::create_tween(this);
    flash_->set_parallel(true);
    flash_->tween_property<engine::Color>([this](engine::Color c) { set_modulate(c); }, modulate(), bright,
                                          FLASH_DURATION);
    flash_->tween_property<engine::Vec2>([this](engine::Vec2 s) { set_scale(s); }, scale(), big, FLASH_DURATION);
    // The tween runs its steps in parallel, so chain() holds the way back until the brightening is
    // done, and parallel() below lets colour and scale return together.
    flash_->chain();
    flash_->tween_property<engine::Color>([this](engine::Color c) { set_modulate(c); }, bright,
                                          engine::colors::kWhite, FLASH_DURATION);
    flash_->parallel();
    flash_->tween_property<engine::Vec2>([this](engine::Vec2 s) { set_scale(s); }, big, origin_scale_, FLASH_DURATION);
}

engine::Task Portal::summon(bool is_boss) {
    // The count restarts with the first monster after a close and goes on through later ones.
    if (!opened_) {
        opened_ = true;
        summoned_ = 0;
    }
    ++summoned_;
    // A portal still closing opens again for the monster.
    if (!is_playing() || animation() == "hide") {
        set_visible(true);
        right_->set_visible(true);
        set_frame(0);
        right_->set_frame(0);
        play_both("show");
        co_await animation_finished;
        play_both("summon");
    }
    flash(is_boss);
    co_await engine::next_frame();
}

engine::Task Portal::stop_summon() {
    opened_ = false;
    // A monster summoned while the portal closes keeps it open: each wait below ends the close
    // when one came.
    if (is_playing() && animation() == "show") {
        // Closing in the middle of the opening would cut it off, so it plays out and up to two
        // swirl loops follow.
        co_await animation_finished;
        for (int i = 0; i < 2 && !opened_; ++i) {
            play_both("summon");
            co_await animation_looped;
        }
    }
    co_await engine::next_frame();
    if (opened_ || !is_playing()) co_return;
    play_both("hide");
    co_await animation_finished;
    // A summon during "hide" starts "show" on this same sprite, so this wait can end with the
    // portal open again; hiding it then would swallow the monster's entrance.
    if (opened_) co_return;
    stop();
    right_->stop();
    set_visible(false);
}

void Portal::force_stop() {
    opened_ = false;
    for (engine::AnimatedSprite2D* s : {static_cast<engine::AnimatedSprite2D*>(this), right_}) {
        s->set_visible(false);
        s->set_frame(0);
        s->stop();
    }
}

}  // namespace game
