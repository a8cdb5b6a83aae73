/*
 * Plays the cut-scene as a chain of coroutines on one control. The constructor builds the hidden
 * or idle parts, then ready() reads the choice left in the ascensions service and starts one of
 * two sequences, in which each step awaits a tween, a timer, an animation or the end of a talk.
 * Both sequences finish in apply(), which changes the progression and returns to the main scene.
 * Skipping an ascension's talk cancels the sequence and goes to apply() directly, so applied_ is
 * the one guard both routes share.
 */
#include "game/progression/ascension_transition.hpp"

#include "engine/core/scene_tree.hpp"
#include "engine/resources/scene_registry.hpp"
#include "engine/scene/animated_sprite_2d.hpp"
#include "engine/scene/node2d.hpp"
#include "engine/time/timer.hpp"
#include "engine/time/tween.hpp"
#include "engine/ui/color_rect.hpp"
#include "engine/util/random.hpp"
#include "game/battle/castle.hpp"
#include "game/combat/fighter_frames.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/signals.hpp"
#include "game/core/sound_player.hpp"
#include "game/core/util.hpp"
#include "game/progression/ascension_animation.hpp"
#include "game/progression/ascension_transitions.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/dialogue.hpp"
#include "game/services.hpp"
#include "game/wishpool/wish_pool.hpp"

namespace game {

namespace {

constexpr std::string_view TIME_SCENE = "Time Bullet";
constexpr std::string_view BLACK_HOLE_SCENE = "Black Hole Bullet";
constexpr std::string_view EXPLODE = "explode";

// Gives null when the descriptions hold no bullet under this key, so users of the sprites check
// their frames before playing them.
std::shared_ptr<const engine::SpriteFrames> bullet_frames(std::string_view key) {
    if (const BulletScene* scene = FighterFrames::descriptions().bullet(key)) return FighterFrames::frames(*scene);
    return nullptr;
}

}  // namespace

AscensionTransition::AscensionTransition(std::string name) : engine::Control(std::move(name)) {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    set_mouse_filter(engine::MouseFilter::Ignore);

    castle_root_ = make_child<engine::Node2D>("CastleRoot");
    castle_ = castle_root_->make_child<Castle>();
    // Only x is replaced; y stays where the castle placed itself.
    castle_->set_position({Global::CASTLE_OFFSET_X, castle_->position().y});
    castle_->hide_mysterious = true;
    // The town's own pool stands in the copy too, but does not react.
    if (WishPool* pool = castle_->wish_pool.get()) pool->clickable = false;

    // Starts fully black. The ascension fades it to an alpha of 0x66 / 255 = 0.4, while the
    // new-world sequence hides it at once.
    night_ = make_child<engine::ColorRect>(engine::colors::kBlack, "Night");
    night_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    night_->set_mouse_filter(engine::MouseFilter::Ignore);

    pause_timer_ = make_child<engine::Timer>("PauseTimer");
    // One shot, because pause() starts the timer anew for each wait and needs a single timeout
    // from it.
    pause_timer_->set_one_shot(true);
    pause_timer_->set_wait_time(PAUSE);

    black_hole_ = make_child<engine::AnimatedSprite2D>("BlackHole");
    black_hole_->set_sprite_frames(bullet_frames(BLACK_HOLE_SCENE));
    black_hole_->set_position({Global::GAME_SIZE.x * 0.5f, Global::GAME_SIZE.y * 0.4f});
    black_hole_->set_scale({2.0f, 2.0f});
    black_hole_->hide();
    time_ = make_child<engine::AnimatedSprite2D>("Time");
    time_->set_sprite_frames(bullet_frames(TIME_SCENE));
    time_->set_position({Global::GAME_SIZE.x * 0.5f, Global::GAME_SIZE.y * 0.5f});
    time_->set_scale({3.0f, 3.0f});
    time_->hide();

    dialogue_ = make_child<Dialogue>();
    dialogue_->set_position({180.0f, 400.0f});
    // The box reports its end in two ways: play_dialogue() awaits `over`, while `skip` comes here
    // and may cut the whole sequence short.
    dialogue_->skip.connect(this, [this] { on_skip(); });
}

AscensionTransition::~AscensionTransition() = default;

void AscensionTransition::register_scenes() {
    engine::SceneRegistry& r = engine::scenes();
    // The has() checks keep the first registration, so a second call does not add the same name
    // again.
    if (!r.has(SCENE)) r.add(std::string(SCENE), [] { return std::make_unique<AscensionTransition>(); });
    if (!r.has(LOADER_SCENE))
        r.add(std::string(LOADER_SCENE), [] {
            auto loader = std::make_unique<SceneLoader>(std::string(LOADER_SCENE));
            loader->path = std::string(SCENE);
            return loader;
        });
}

void AscensionTransition::ready() {
    engine::Control::ready();
    // Without services the node stays an idle tree: no sequence starts and current_ keeps its
    // default.
    if (!has_services()) return;
    Services& s = svc();
    // The town copy is a backdrop: no figure to click, no wishes to make.
    castle_->hide_mysterious = true;
    castle_->check_show_mysterious();
    Ascensions& a = s.ascensions;
    // An empty key, as setup_bosses() leaves it for an empty list, keeps the default "sloth", so
    // the sequence still finds a row.
    if (!a.current.empty()) current_ = a.current;
    new_world_ = current_ == Ascensions::START_NEW_WORLD;
    on_resized();
    // The handle is kept because on_skip() must be able to cancel the running sequence. The choice
    // goes by transition_scene, not by the key.
    sequence_ = engine::start(this, a.transition_scene == Ascensions::Transitions::NEW_WORLD ? new_world_sequence()
                                                                                              : ascension_sequence());
}

void AscensionTransition::on_resized() {
    // The constructor sets the anchors before it makes night_, so a resize that early would find a
    // null pointer here.
    if (night_) night_->set_size(size());
    if (is_inside_tree() && has_services()) svc().signals.window_resized();
}

engine::Task AscensionTransition::ascension_sequence() {
    Services& s = svc();
    s.sound_player.play_bgm("battle");
    const AscensionTransitions::Row* row = AscensionTransitions::row(current_);
    if (!row) {
        // Only sins reach this sequence; a stray key still ends in the ascension, not in a hang.
        log::warning("ascension cut-scene: \"" + current_ + "\" is no sin, its part is left out");
    }
    night_tween_ = engine::create_tween(this);
    night_tween_->tween_property<engine::Color>([this](engine::Color c) { night_->set_color(c); },
                                                engine::colors::kBlack, NIGHT_END_COLOR, MOVE_CAMERA);
    // The camera moves during the fade and for the same 1.5 seconds, so awaiting the tween alone
    // covers both.
    castle_->move_camera(false, MOVE_CAMERA);
    co_await night_tween_->finished;
    co_await pause();
    if (row) {
        co_await play_dialogue(Dialogues::ASCENSION(row->script));
        auto anim = std::make_unique<AscensionAnimation>(*row);
        // The plain pointer is taken before the move, since the castle owns the animation
        // afterwards and `anim` is empty.
        animation_ = anim.get();
        castle_->add_child(std::move(anim));
        animation_->start();
        // An animation that is already finished after start() would not send `over` again, and
        // awaiting it would hang the sequence.
        if (!animation_->finished()) co_await animation_->over;
    }
    castle_->move_camera(true, MOVE_CAMERA);
    co_await engine::wait(MOVE_CAMERA);
    co_await pause();
    // Begins before the mage's talk and is not awaited, so the castle shakes through both the talk
    // and the time skill.
    start_shaking();
    co_await play_dialogue(Dialogues::ASCENSION_START());
    co_await time_skill();
    apply();
}

engine::Task AscensionTransition::new_world_sequence() {
    night_->hide();
    svc().sound_player.play_bgm("town");
    co_await play_dialogue(Dialogues::NEW_WORLD_START());
    co_await time_skill();
    apply();
}

engine::Task AscensionTransition::play_dialogue(const DialogueScript& lines) {
    dialogue_->show_dialog(lines);
    // If show_dialog() leaves nothing playing, there is no end to wait for and the sequence goes
    // straight on.
    if (dialogue_->playing()) co_await dialogue_->over;
}

engine::Task AscensionTransition::pause() {
    pause_timer_->start();
    co_await pause_timer_->timeout;
}

engine::Task AscensionTransition::time_skill() {
    Services& s = svc();
    // The black hole belongs to a new world only; an ascension shows just the time sprite.
    if (new_world_) {
        s.sound_player.play_sfx("black_hole");
        black_hole_->show();
        if (black_hole_->sprite_frames()) Util::play_frames(black_hole_, "loop");
    }
    s.sound_player.play_sfx("time");
    time_->show();
    const auto& frames = time_->sprite_frames();
    if (!frames || !frames->has_animation(EXPLODE)) {
        // Without its art the skill still takes its time.
        co_await engine::wait(TIME_SKILL);
        co_return;
    }
    Util::play_frames(time_, EXPLODE, TIME_SKILL);
    co_await time_->animation_finished;
}

void AscensionTransition::start_shaking() {
    // The flag is never reset, so one loop at most runs; two would both move castle_root_ and
    // fight over its position.
    if (shaking_) return;
    shaking_ = true;
    engine::start(this, shake());
}

engine::Task AscensionTransition::shake() {
    engine::Random& rng = engine::global_random();
    while (true) {
        // A random point up to 10 units from the origin on each axis.
        const engine::Vec2 to{static_cast<float>(rng.randf_range(-SHAKE, SHAKE)),
                              static_cast<float>(rng.randf_range(-SHAKE, SHAKE))};
        auto tw = engine::create_tween(this);
        // Moves the root and not the castle, which keeps the castle's own x offset out of the
        // shaking.
        tw->tween_property<engine::Vec2>([this](engine::Vec2 p) { castle_root_->set_position(p); }, castle_root_->position(),
                                         to, SHAKE_STEP)
            .set_trans(engine::TransitionType::Bounce);
        // The way back names `to` as its start, because the root has not reached it yet when this
        // step is set up. Ending at zero keeps the shake from drifting.
        tw->tween_property<engine::Vec2>([this](engine::Vec2 p) { castle_root_->set_position(p); }, to,
                                         engine::Vec2{0.0f, 0.0f}, SHAKE_STEP);
        co_await tw->finished;
    }
}

void AscensionTransition::on_skip() {
    // A skipped new-world talk only ends the talk: the time skill and the new world follow.
    if (new_world_ || svc().ascensions.transition_scene == Ascensions::Transitions::NEW_WORLD) return;
    // The sequence waits somewhere behind the talk; it must not go on to a second ending.
    sequence_.cancel();
    // Not awaited: the effect starts, and apply() follows in the same call without waiting for its
    // two seconds.
    engine::start(this, time_skill());
    apply();
}

void AscensionTransition::apply() {
    // Skip and the end of the sequence may both come here (the box sends `over`, which wakes the
    // sequence, and then `skip`): the ascension is applied once whatever resumes afterwards.
    if (applied_) return;
    // Set before the work, so a call that arrives while the change is under way returns as well.
    applied_ = true;
    Services& s = svc();
    Ascensions& a = s.ascensions;
    // The result of ascend() is dropped: even a refused ascension goes back to the main scene
    // instead of staying in the cut-scene.
    if (a.transition_scene == Ascensions::Transitions::NEW_WORLD) a.start_new_world();
    else (void)a.ascend();
    // The game no longer runs since the cut-scene began, so this saves nothing a second time.
    (void)s.global.back_to_main(true);
}

}  // namespace game
