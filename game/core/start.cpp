/*
 * Plays the title as a chain of tweens and coroutines. enter_tree() saves the rest positions,
 * shifts the background, cloud and label away from them and starts run(), which lifts the scene,
 * measures the text, places a drawn pair and drops the label. A callback in that tween starts
 * actions(), which awaits leave(). tween_ holds the current tween, so skip() can kill it and put a
 * short one in its place. Both routes end in finish(), which the finished_ flag lets through once.
 */
#include "game/core/start.hpp"

#include <algorithm>

#include "engine/render/font_metrics.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/scene/animated_sprite_2d.hpp"
#include "engine/time/task.hpp"
#include "engine/time/tween.hpp"
#include "engine/ui/color_rect.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/texture_rect.hpp"
#include "game/battle/cloud.hpp"
#include "game/combat/fighter_frames.hpp"
#include "game/core/colors.hpp"
#include "game/core/constants.hpp"
#include "game/core/sound_player.hpp"
#include "game/core/util.hpp"
#include "game/services.hpp"

namespace game {
namespace {

constexpr engine::Vec2 kLabelPosition{250.0f, 150.0f};
constexpr engine::Vec2 kCharacterPosition{300.0f, 380.0f};
constexpr engine::Vec2 kProjectilePosition{380.0f, 370.0f};
constexpr int kProjectileLayers = 10;
constexpr double kActionSpeed = 1.5;
constexpr double kLeaveSpeed = 4.0;

// Plays an animation to its end; an animation the sheet lacks is passed over, and a looping one
// counts as ended after one pass.
engine::Task play_to_end(engine::AnimatedSprite2D* sprite, std::string name, double speed) {
    const engine::SpriteFrames* frames = sprite->sprite_frames().get();
    if (!frames || !frames->has_animation(name)) co_return;
    sprite->play(name, static_cast<float>(speed));
    const double fps = frames->fps(name) * speed;
    // The wait is computed from the frame count because a looping animation has no end to await:
    // 12 frames at 8 fps and speed 1.5 make 12 fps, so 1 s. A rate of zero or less waits 0 s
    // instead of dividing by it.
    if (frames->loops(name) || fps <= 0.0) {
        co_await engine::wait(fps > 0.0 ? frames->frame_count(name) / fps : 0.0);
    } else {
        co_await sprite->animation_finished;
    }
}

// Null when no services are set up, so callers test the result and the title also runs without a
// cloud layer.
Cloud* cloud_layer() { return has_services() ? svc().global.cloud() : nullptr; }

}  // namespace

const std::array<Start::Pair, 4>& Start::PAIRS() {
    static const std::array<Pair, 4> pairs = {{
        {"ice", "Ice Rat", "Ice Bullet", "attack", C::WEIGHT_NORMAL},
        {"fire", "Fire Master", "Fire Bullet", "attack", C::WEIGHT_NORMAL},
        {"gun", "Fire Gunner", "Gun Bullet", "attack", C::WEIGHT_RARE},
        {"santa", "Dark Santa", "", "attack_in_start", C::WEIGHT_EPIC},
    }};
    return pairs;
}

std::string Start::draw_pair() {
    Util::WeightedTable table = Util::WeightedTable::object();
    for (const Pair& p : PAIRS()) table[std::string(p.key)] = {{"weight", p.weight}};
    return Util::random(table);
}

// Both differences have the same sign during the slide, so the quotient is a plain share. With
// first_x 0 and BG_END 997, a bg_x of 0 gives 0.3, 498.5 gives 0.15 and 997 gives 0. The clamp
// covers positions outside that stretch.
double Start::skip_duration(float bg_x, float first_x) {
    const double whole = static_cast<double>(first_x) - BG_END;
    // A background that started at its end has nothing left to slide.
    if (whole == 0.0) return 0.0;
    return std::clamp(SKIP_TIME * (static_cast<double>(bg_x) - BG_END) / whole, 0.0, SKIP_TIME);
}

Start::Start() : engine::Control("Start") {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    set_mouse_filter(engine::MouseFilter::Ignore);
    auto* bg = make_child<engine::ColorRect>(engine::Color{0.44f, 0.71f, 0.90f, 1.0f}, "Bg");
    bg->set_rect({{0.0f, 0.0f}, Global::GAME_SIZE});
    bg->set_mouse_filter(engine::MouseFilter::Ignore);
    auto* ground = bg->make_child<engine::TextureRect>(engine::TextureId{0}, "Ground");
    ground->set_texture(engine::textures().load("art/town/grass.png"));
    ground->set_stretch(engine::TextureRect::Stretch::Scale);
    // As a child of the background the ground moves with it: its top starts at 320 + 140 = 460 and
    // rises to 320 as run() lifts the background.
    ground->set_rect({{0.0f, 320.0f}, {Global::GAME_SIZE.x, Global::GAME_SIZE.y - 320.0f + BG_Y_MOVE}});
    bg_ = bg;
    label_ = make_child<engine::Label>("", "Title");
    label_->add_theme_font_override("font", engine::fonts().find("bold"));
    label_->add_theme_font_size_override("font_size", TITLE_FONT_SIZE);
    label_->set_position(kLabelPosition);
    character_ = make_child<engine::AnimatedSprite2D>("Character");
    projectile_ = make_child<engine::AnimatedSprite2D>("Projectile");
}

Start::~Start() = default;

void Start::enter_tree() {
    engine::Control::enter_tree();
    // Entering the tree a second time must not replay the title or record the shifted positions as
    // the rest positions.
    if (started_) return;
    started_ = true;
    bg_first_x_ = bg_->position().x;
    label_first_ = label_->position();
    if (Cloud* cloud = cloud_layer()) {
        // The cloud starts as far from its origin as the background starts from BG_END (997 to the
        // left when the background starts at 0), so in leave() both slide the same distance
        // together.
        cloud_start_x_ = Cloud::ORIGIN_X + (bg_first_x_ - BG_END);
        cloud->set_position({cloud_start_x_, BG_Y_MOVE * CLOUD_MOVE_SCALE});
    }
    bg_->set_position({bg_first_x_, BG_Y_MOVE});
    label_->set_position({label_first_.x, LABEL_Y_START});
    label_->set_text(has_services() ? svc().global.app_name() : std::string("TITLE"));
    label_->add_theme_color_override("font_color", Colors::NORMAL_FONT_COLOR);
    character_->set_visible(false);
    projectile_->set_visible(false);
    engine::start(this, run());
}

// Needs title_width_, so run() calls it after measuring the text. An unknown key falls back to the
// first pair, and a sprite whose scene or frames are not found keeps what it had.
void Start::place_pair() {
    pair_ = draw_pair();
    const Pair* pair = &PAIRS()[0];
    for (const Pair& p : PAIRS())
        if (p.key == pair_) pair = &p;
    const SceneDescriptions& scenes = FighterFrames::descriptions();
    if (const FighterScene* hero = scenes.hero(pair->hero))
        if (auto frames = FighterFrames::frames(*hero)) character_->set_sprite_frames(frames);
    // The santa pair has no bullet, so its projectile gets no frames.
    if (!pair->bullet.empty())
        if (const BulletScene* bullet = scenes.bullet(pair->bullet))
            if (auto frames = FighterFrames::frames(*bullet)) {
                projectile_->set_sprite_frames(frames);
                const auto names = frames->animation_names();
                if (!names.empty()) projectile_->play(names.front());
            }
    // Half the difference between the label's first x, 250, and the text width: a 350 wide title
    // gives -50, which puts the hero at x 250 and the projectile at 330. Both take the same shift,
    // so the gap between them stays 80.
    const float shift = (label_first_.x - title_width_) / 2.0f;
    character_->set_position(kCharacterPosition + engine::Vec2{shift, 0.0f});
    character_->set_scale({2.0f, 2.0f});
    projectile_->set_position(kProjectilePosition + engine::Vec2{shift, 0.0f});
    projectile_->set_scale({2.0f, 2.0f});
    // Drawn above the hero, and a picture only: it hits nothing.
    projectile_->set_z_index(projectile_->z_index() + kProjectileLayers);
    if (character_->sprite_frames() && character_->sprite_frames()->has_animation("idle")) character_->play("idle");
    // Made transparent before it becomes visible, so the hero does not flash up ahead of the fade
    // in run().
    character_->set_modulate(engine::colors::kWhite.with_alpha(0.0f));
    character_->set_visible(true);
}

engine::Task Start::run() {
    tween_ = engine::create_tween(this);
    engine::Control* bg = bg_;
    tween_->tween_interval(0.8);
    tween_->tween_property<float>([bg] { return bg->position().y; },
                                  [bg](float y) { bg->set_position({bg->position().x, y}); }, 0.0f, 0.8);
    if (Cloud* cloud = cloud_layer()) {
        // Joins the cloud's move to the background's step; without it the cloud would rise after
        // the background had stopped.
        tween_->parallel();
        // The cloud belongs to the services, not to this node, so the setter holds it weakly and
        // does nothing once it is gone.
        engine::Weak<Cloud> weak(cloud);
        tween_->tween_property<float>(
            [weak](float y) {
                if (Cloud* c = weak.get()) c->set_position({c->position().x, y});
            },
            BG_Y_MOVE * CLOUD_MOVE_SCALE, 0.0f, 0.8);
    }
    co_await tween_->finished;

    const std::string text = label_->shown_text();
    title_width_ = engine::font_metrics().text_width(engine::fonts().find("bold"), TITLE_FONT_SIZE, text);
    label_->set_size({title_width_, label_->size().y});
    // Centred while still above the screen at LABEL_Y_START, so the sideways jump is not seen and
    // the drop changes y alone.
    const float title_x = (Global::GAME_SIZE.x - title_width_) / 2.0f;
    label_->set_position({title_x, LABEL_Y_START});
    place_pair();

    tween_ = engine::create_tween(this);
    engine::AnimatedSprite2D* character = character_;
    engine::Label* label = label_;
    tween_->tween_property<float>([character](float a) { character->set_modulate(character->modulate().with_alpha(a)); },
                                  0.0f, 1.0f, 1.0);
    tween_->tween_property<float>([label] { return label->position().y; },
                                  [label](float y) { label->set_position({label->position().x, y}); }, label_first_.y, 1.5)
        .set_trans(engine::TransitionType::Bounce)
        .set_ease(engine::EaseType::Out);
    // The callback shares the step of the 1.5 s drop, which follows the 1 s fade. actions()
    // therefore starts 1.375 s into this tween, while the title is still coming down.
    tween_->parallel();
    tween_->tween_callback([this] { engine::start(this, actions()); }).set_delay(0.375);
}

engine::Task Start::actions() {
    const Pair* pair = &PAIRS()[0];
    for (const Pair& p : PAIRS())
        if (p.key == pair_) pair = &p;
    co_await play_to_end(character_, "attacked", kActionSpeed);
    std::string action(pair->action);
    // A sheet without the pair's own action uses "attack"; if that is missing too, play_to_end()
    // returns at once and the sequence goes on.
    if (character_->sprite_frames() && !character_->sprite_frames()->has_animation(action)) action = "attack";
    co_await play_to_end(character_, action, kActionSpeed);
    projectile_->set_visible(true);
    if (character_->sprite_frames() && character_->sprite_frames()->has_animation("move")) character_->play("move");
    // skip() does not stop this coroutine, it only sets the flag. Going on to leave() after a skip
    // would replace tween_ and slide the same nodes a second time.
    if (skipping_ || finished_) co_return;
    co_await leave();
}

// The tweens run side by side, and the hero's is the longest: 0.1 s delay plus 2 s. finish() thus
// comes after 2.1 s, just after the background and cloud arrive at 2 s.
engine::Task Start::leave() {
    tween_ = engine::create_tween(this);
    tween_->set_parallel(true);
    tween_->set_trans(engine::TransitionType::Sine);
    tween_->set_ease(engine::EaseType::In);
    // The target is taken from the node's position at the time of the call, so each node travels
    // MOVE_DIS from where it stands, keeping its own y.
    const auto move_x = [this](auto* node, double duration, double delay) {
        tween_->tween_property<float>([node] { return node->position().x; },
                                      [node](float x) { node->set_position({x, node->position().y}); },
                                      node->position().x + MOVE_DIS, duration)
            .set_delay(delay);
    };
    move_x(label_, 1.0, 0.0);
    move_x(projectile_, 1.2, 0.0);
    move_x(character_, 2.0, 0.1);
    engine::AnimatedSprite2D* character = character_;
    tween_->tween_property<float>([character](float s) { character->set_speed_scale(s); }, 1.0f,
                                  static_cast<float>(kLeaveSpeed), 2.0);
    engine::Control* bg = bg_;
    tween_->tween_property<float>([bg] { return bg->position().x; },
                                  [bg](float x) { bg->set_position({x, bg->position().y}); }, BG_END, 1.0)
        .set_delay(1.0);
    if (Cloud* cloud = cloud_layer()) {
        engine::Weak<Cloud> weak(cloud);
        tween_->tween_property<float>(
                  [weak](float x) {
                      if (Cloud* c = weak.get()) c->set_position({x, c->position().y});
                  },
                  cloud_start_x_, Cloud::ORIGIN_X, 1.0)
            .set_delay(1.0);
    }
    co_await tween_->finished;
    finish();
}

void Start::skip() {
    if (skipping_ || finished_) return;
    skipping_ = true;
    // The old tween has to go first, or it would keep writing the positions that the new one
    // moves.
    if (tween_) tween_->kill();
    label_->set_visible(false);
    const double d = skip_duration(bg_->position().x, bg_first_x_);
    tween_ = engine::create_tween(this);
    tween_->set_parallel(true);
    tween_->set_trans(engine::TransitionType::Sine);
    tween_->set_ease(engine::EaseType::In);
    engine::Control* bg = bg_;
    // Starts from the current position and moves both axes, since a skip can come while the
    // background is still lowered, before its sideways slide has begun.
    tween_->tween_property<engine::Vec2>([bg] { return bg->position(); }, [bg](engine::Vec2 p) { bg->set_position(p); },
                                         engine::Vec2{BG_END, 0.0f}, d);
    if (Cloud* cloud = cloud_layer()) {
        engine::Weak<Cloud> weak(cloud);
        tween_->tween_property<engine::Vec2>(
            [weak] {
                Cloud* c = weak.get();
                return c ? c->position() : engine::Vec2{};
            },
            [weak](engine::Vec2 p) {
                if (Cloud* c = weak.get()) c->set_position(p);
            },
            engine::Vec2{Cloud::ORIGIN_X, 0.0f}, d);
    }
    for (engine::AnimatedSprite2D* sprite : {character_, projectile_})
        tween_->tween_property<float>([sprite] { return sprite->modulate().a; },
                                      [sprite](float a) { sprite->set_modulate(sprite->modulate().with_alpha(a)); }, 0.0f, d);
    // In parallel mode the callback would otherwise run beside the tweens; chain() holds finish()
    // back until the slide and the fades are done.
    tween_->chain();
    tween_->tween_callback([this] { finish(); });
}

void Start::finish() {
    if (finished_) return;
    // Set before the signal goes out, so a handler that calls finish() or skip() returns at once.
    finished_ = true;
    if (has_services()) svc().sound_player.play_bgm("town");
    animation_finished.emit();
    if (Cloud* cloud = cloud_layer()) cloud->set_position({Cloud::ORIGIN_X, cloud->position().y});
    // Happens once thanks to the guard above; a second pass would push the title down another 10
    // layers.
    set_z_index(z_index() - 10);
}

}  // namespace game
