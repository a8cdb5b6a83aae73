/*
 * Runs a fighter of either side through start-up, targeting, movement, attacks, incoming hits,
 * death and reset for the pool. Each physics step checks the target and then moves. A touched
 * enemy or the attack timer leads to attack, which plays the cast; its last frame calls do_attack,
 * and after_attack draws the next skill and restarts the timer. The flags try_attack and standby
 * carry this cycle between the methods. Damage changes the stat block, whose signal updates the
 * bars and starts die or a waiting attack. The stat block must be set before init_and_start, and
 * recycle must run before a reuse.
 */
#include "game/combat/character.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/i18n/text_format.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/physics/shape2d.hpp"
#include "engine/scene/animated_sprite_2d.hpp"
#include "engine/time/timer.hpp"
#include "engine/ui/progress_bar.hpp"
#include "engine/util/random.hpp"
#include "game/battle/analyzer.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/oval.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/bars.hpp"
#include "game/combat/buff_icon.hpp"
#include "game/combat/character_range.hpp"
#include "game/combat/seek_range.hpp"
#include "game/combat/characters.hpp"
#include "game/combat/hit_range.hpp"
#include "game/combat/side.hpp"
#include "game/combat/status.hpp"
#include "game/core/colors.hpp"
#include "game/core/constants.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/core/pool.hpp"
#include "game/core/records.hpp"
#include "game/core/self_recycle.hpp"
#include "game/core/signals.hpp"
#include "game/core/sound_player.hpp"
#include "game/core/test.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/magic_dictionary.hpp"
#include "game/services.hpp"
#include "game/skills/boost_registry_queries.hpp"
#include "game/skills/skill.hpp"
#include "game/skills/skill_factory.hpp"
#include "game/ui/segment_progress.hpp"
#include "game/ui/speech_bubble.hpp"

namespace game {
namespace {

constexpr float kStepFrame = 1.0f / 60.0f;

double rand01() { return engine::global_random().randf(); }

bool has_anim(const engine::AnimatedSprite2D& sprite, std::string_view name) {
    const auto& frames = sprite.sprite_frames();
    return frames && frames->has_animation(name);
}

float length(engine::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// A zero vector stays zero instead of being divided by zero, as for a fighter standing exactly on
// its target.
engine::Vec2 normalised(engine::Vec2 v) {
    const float l = length(v);
    return l > 0.0f ? engine::Vec2{v.x / l, v.y / l} : engine::Vec2{};
}

// Gives a reflected hit the elements of the current skill. Indexes outside the range are dropped
// and an empty result becomes Normal, so the list has at least one entry.
std::vector<Elements::E> elements_of(const Skill* s) {
    std::vector<Elements::E> out;
    if (!s) return {Elements::E::Normal};
    for (int e : s->elements)
        if (e >= 0 && e < static_cast<int>(Elements::E::None)) out.push_back(static_cast<Elements::E>(e));
    if (out.empty()) out.push_back(Elements::E::Normal);
    return out;
}

// The shape copy every character scales for itself.
std::shared_ptr<engine::Shape2D> copy_shape(const std::shared_ptr<engine::Shape2D>& s) {
    if (!s) return nullptr;
    switch (s->kind()) {
        case engine::ShapeKind::Circle: return engine::Shape2D::circle(s->radius());
        case engine::ShapeKind::Rectangle: return engine::Shape2D::rectangle(s->half_extents());
        case engine::ShapeKind::Capsule: return engine::Shape2D::capsule(s->radius(), s->height());
        case engine::ShapeKind::Segment: return engine::Shape2D::segment(s->a(), s->b());
    }
    return nullptr;
}

}  // namespace

// The character standing in as the source of a reflected hit for the length of that hit.
struct Character::ReflectedHit {
    // Clearing the flag in the destructor ends the mark even if the hit leaves by an exception. A
    // copy would clear it too early, so copying is deleted.
    explicit ReflectedHit(Character& c) : c_(c) { c_.reflecting_ = true; }
    ~ReflectedHit() { c_.reflecting_ = false; }
    ReflectedHit(const ReflectedHit&) = delete;
    ReflectedHit& operator=(const ReflectedHit&) = delete;
    Character& c_;
};

Character::Character(std::string name) : Hitable(std::move(name)) {
    hit_range_ = make_child<HitRange>("HitRange");
    // initial_shape_ stays unscaled. setup_size scales the copy, and recycle makes a new copy from
    // the original, so an elite's size does not carry over to the next use.
    initial_shape_ = engine::Shape2D::circle(20.0f);
    hit_range_->set_shape(copy_shape(initial_shape_));
    // The shadow first, so the figure stands on it.
    oval_ = make_child<Oval>();
    sprite_holder_ = make_child<engine::Node2D>("SpriteHolder");
    sprite_ = sprite_holder_->make_child<engine::AnimatedSprite2D>("AnimatedSprite");
    attack_timer_ = make_child<engine::Timer>("AttackTimer");
    // One shot: after_attack starts the timer again, so the next wait begins when the cast has
    // ended. Other methods read a stopped timer as ready to attack.
    attack_timer_->set_one_shot(true);
    attack_timer_->set_process_callback(engine::TimerProcessCallback::Physics);
    bar_holder_ = make_child<engine::Node2D>("BarHolder");
    bars_ = bar_holder_->make_child<Bars>("Bars");
    attach_holder_ = make_child<engine::Node2D>("AttachHolder");
    icon_grid_ = make_child<engine::Node2D>("Icons");
    label_holder_ = make_child<engine::Node2D>("FloatingTexts");
    bubble_ = bar_holder_->make_child<SpeechBubble>("SpeechBubble");
    bubble_->hide();

    // Plain connections: the parts live and die with this character, and a pooled character
    // (whose identity the pool renews) must keep hearing them.
    links_.push_back(attack_timer_->timeout.connect([this] { on_attack_timer_timeout(); }));
    links_.push_back(sprite_->frame_changed.connect([this] { on_sprite_frame_changed(); }));
    links_.push_back(sprite_->animation_finished.connect([this] { on_sprite_animation_finished(); }));
    links_.push_back(hit_range_->attack_enemy.connect([this](HitRange* a) { on_hit_range_attack_enemy(a); }));
    links_.push_back(bars_->bullet_bar().reload_completed.connect([this] { on_reload_completed(); }));
    set_physics_process(true);
}

Character::~Character() {
    for (auto& l : links_) l.disconnect();
    status_changed_link_.disconnect();
    status_number_link_.disconnect();
    seek_find_link_.disconnect();
    seek_gone_link_.disconnect();
    resize_link_.disconnect();
}

// ---- Parts -------------------------------------------------------------------------------

void Character::set_frames(std::shared_ptr<const engine::SpriteFrames> frames) {
    if (!frames) {
        sprite_->set_sprite_frames(nullptr);
        return;
    }
    // The given frames are const and shared, so the loop flags are changed on a private copy;
    // other characters with the same art are not affected.
    auto own = std::make_shared<engine::SpriteFrames>(*frames);
    // The super attack too: a looping cast would never reach its end.
    std::array<std::string_view, 4> casts = {AlternativeAttack[0], AlternativeAttack[1], AlternativeAttack[2], SUPER};
    for (std::string_view name : casts)
        if (auto* anim = own->find(name)) anim->loop = false;
    sprite_->set_sprite_frames(std::move(own));
}

void Character::set_hit_shape(std::shared_ptr<engine::Shape2D> shape) {
    initial_shape_ = std::move(shape);
    hit_range_->set_shape(copy_shape(initial_shape_));
}

void Character::enter_tree() {
    to_replace_sprites_ = replace_sprites();
    if (const auto& frames = sprite_->sprite_frames()) {
        // Each skin's frames are built once and kept by key, because a pooled character can enter
        // the tree again.
        for (const auto& [key, skin] : to_replace_sprites_)
            if (!skin_frames_.contains(key)) skin_frames_[key] = svc().characters.createFrames(key, frames.get(), skin.sprite);
    }
    if (has_anim(*sprite_, "idle")) sprite_->play("idle");
    if (need_clamp_x && !resize_link_.connected())
        resize_link_ = svc().signals.window_resized_signal.connect([this] { window_resized = true; });
    // recycle puts these two values back, so they are read before setup_size multiplies the holder
    // scale.
    initial_holder_scale_ = sprite_holder_->scale();
    initial_speed_ = speed;
    hit_range_->set_type(type);
}

// ---- Start-up ----------------------------------------------------------------------------

void Character::init_and_start() {
    // The order of the steps matters: setup_size scales shape and holder, init_scale_and_radius
    // measures them, and the shadow, the bars and compute_clamp use the results. Skills are made
    // before get_ready, which needs one to load ammunition.
    dead = false;
    tints.clear();
    setup_size();
    sprite_->set_frame(0);
    sprite_->play();
    bars_->init();
    bars_->set_visible(show_bars);
    if (!Side::is_enemy(type)) bars_->tint_hp_bar(Colors::HP_PLAYER);
    init_scale_and_radius();
    // Placement.
    const engine::Vec2 hs = sprite_holder_->scale();
    place_oval();
    hit_range_->set_type(type);
    hit_range_->set_position({sprite_->position().x * hs.x, sprite_->position().y * hs.y});
    hit_range_->set_monitoring(true);
    hit_range_->set_monitorable(hurtable);
    if (Side::is_enemy(type)) {
        direction = {-1.0f, 0.0f};
        set_facing(-1);
    }
    if (y_speed != 0.0 && rand01() < 0.5) y_speed = -y_speed;
    bar_holder_->set_position({0.0f, -(height + BAR_MARGIN * static_cast<float>(bar_margin_scale))});
    bars_->scale_xy(static_cast<float>(bar_x_scale), static_cast<float>(bar_y_scale));
    icon_grid_->set_position({0.0f, bar_holder_->position().y + 2.0f});
    label_holder_->set_position({sprite_->position().x * hs.x, sprite_->position().y * hs.y});

    link_seek_range();
    init_skill();
    show_tint();
    if (use_bullet) setup_ammo();
    get_ready();
    process_enabled(true);
    show_on_start();
    compute_clamp();
    on_status_changed();
    // get_ready has just filled the HP, so an enemy's start share must come after it: 0.8 of 500
    // max HP starts the monster at 400.
    if (Status* s = status.get(); s && Side::is_enemy(type)) s->set_hp(svc().all_boosts.start_hp_enemy() * s->max_hp_r());
}

// Multiplies the holder scale and the hit shape in place, so it must start from the unscaled
// values that recycle restores.
void Character::setup_size() {
    if (elite) {
        if (!is_inside_tree()) {
            log::warning("Character " + character_key + ": an elite outside the tree is not scaled");
            return;
        }
        size_scale = {size_scale.x * static_cast<float>(ELITE_SCALE), size_scale.y * static_cast<float>(ELITE_SCALE)};
        // The endless tint loop: to ELITE over 1.5 s, then to it lightened by 40% over 2.5 s.
        engine::run(this, [this]() -> engine::Task {
            const engine::Color a = Colors::ELITE;
            const engine::Color b = a.lerp(engine::colors::kWhite, 0.4f).with_alpha(a.a);
            double t = 0.0;
            for (;;) {
                co_await engine::next_frame();
                // Time wraps every 4 s, and f is the weight of ELITE: 0.5 at t = 0.75, 1 at 1.5,
                // and 0.5 again at 2.75 on the way back to the lighter colour.
                t = std::fmod(t + kStepFrame, 4.0);
                const double f = t < 1.5 ? t / 1.5 : 1.0 - (t - 1.5) / 2.5;
                sprite_->set_modulate(b.lerp(a, static_cast<float>(f)));
            }
        });
    }
    if (auto& shape = hit_range_->shape()) {
        const float k = size_scale.x;
        // Only circles and capsules follow the size; rectangles and segments keep their
        // dimensions.
        if (shape->kind() == engine::ShapeKind::Circle) shape->set_radius(shape->radius() * k);
        if (shape->kind() == engine::ShapeKind::Capsule) {
            shape->set_radius(shape->radius() * k);
            shape->set_height(shape->height() * k);
        }
    }
    bar_x_scale *= std::min(static_cast<double>(size_scale.x), 1.5);
    const engine::Vec2 hs = sprite_holder_->scale();
    sprite_holder_->set_scale({hs.x * size_scale.x, hs.y * size_scale.y});
}

// Puts the shadow at the lower edge of the current frame. It needs radius_x from
// init_scale_and_radius: 15 gives a shadow 30 wide, and anything below 8 counts as 8.
void Character::place_oval() {
    const engine::Vec2 hs = sprite_holder_->scale();
    const engine::Rect2 frame = sprite_->rect();
    const float feet = (sprite_->position().y + frame.end().y) * std::fabs(hs.y);
    oval_->set_position({sprite_->position().x * hs.x, feet});
    const float width = std::max(radius_x, 8.0f) * 2.0f;
    oval_->set_scale({width / Oval::WIDTH, width / Oval::WIDTH});
    oval_->start();
}

// Derives the measures used for reach, movement and placement. A circle of radius 20 gives radius
// and hit_radius 20 and radius_x 15. A capsule of radius 10 and height 30 gives radius 25,
// hit_radius 15 and radius_x 5. Other shapes take radius from half the idle frame and leave
// hit_radius unchanged.
void Character::init_scale_and_radius() {
    const engine::Vec2 hs = sprite_holder_->scale();
    float frame_h = 0.0f;
    if (has_anim(*sprite_, "idle")) {
        const std::string shown = sprite_->animation();
        sprite_->set_animation("idle");
        frame_h = sprite_->rect().size.y;
        sprite_->set_animation(shown);
    }
    radius = frame_h / 2.0f * std::fabs(hs.y);
    radius_x = radius;
    if (const auto& shape = hit_range_->shape()) {
        if (shape->kind() == engine::ShapeKind::Circle) {
            radius = hit_radius = shape->radius();
            radius_x = radius;
        } else if (shape->kind() == engine::ShapeKind::Capsule) {
            radius = shape->height() / 2.0f + shape->radius();
            hit_radius = shape->height() / 2.0f;
            radius_x = shape->radius();
        }
    }
    radius_x -= 5.0f;
    // y_offset leads from the body's centre down to the node's origin: a sprite at y = -24 with
    // scale 1 gives 24, and with radius 20 a height of 44. real_global_position subtracts it to
    // find the centre.
    y_offset = {0.0f, -(sprite_->position().y * hs.y)};
    height = y_offset.y + radius;
    attach_holder_->set_scale({radius / 24.0f, radius / 24.0f});
}

// Refills the fighter: full HP, the start share of mana or ammunition, no target and no attack
// pending. A share of 0.5 with 5 rounds loads 2, because 2.5 is cut.
void Character::get_ready() {
    Status* s = status.get();
    if (!s) return;
    s->set_mp(svc().global_tree.start_mana() * s->max_mp);
    s->set_hp(s->max_hp_r());
    if (use_bullet && skill) {
        SegmentProgress& bar = bars_->bullet_bar();
        bar.init(std::max(max_ammo(), 1), Colors::BULLET);
        bullet_count_ = static_cast<int>(std::trunc(svc().global_tree.start_mana() * max_ammo()));
        bar.set_count(bullet_count_);
        bar.reload(skill->bullet_reload_speed() / std::max(svc().all_boosts.ammo_reload(type), MIN_SPEED));
    }
    play("idle");
    standby = false;
    try_attack = false;
    clear_target();
    if (skill) {
        skill->stop_shooting();
        skill->reset_on_wave_start();
    }
}

// ---- Skills ------------------------------------------------------------------------------

void Character::init_skill() {
    // Without a stat block no skills are made.
    if (!status.get()) return;
    const Difficulty& difficulty = svc().difficulty;
    for (std::size_t i = 0; i < s_names.size(); ++i) {
        const SkillEntry& entry = s_names[i];
        // The weight is cut to a whole number of at most 10, and a non-finite one counts as 0. A
        // negative weight is raised by the difficulty's extra: -1 with an extra of 3 becomes 2.
        // Below 1 the entry is left out.
        double w = std::isfinite(entry.weight) ? std::trunc(std::min(entry.weight, 10.0)) : 0.0;
        if (w < 0.0) w += difficulty.extra_skill_weight(elite);
        if (!SkillFactory::find(entry.name) || difficulty.difficulty() < entry.difficulty || w < 1.0) continue;
        Skill* made = SkillFactory::build(entry.name, *this);
        if (!made) continue;
        const engine::Vec2 hs = sprite_holder_->scale();
        if (entry.position.x != 0.0f || entry.position.y != 0.0f)
            made->set_position({entry.position.x * hs.x, entry.position.y * hs.y});
        else
            made->set_position({sprite_->position().x * hs.x, sprite_->position().y * hs.y});
        // The same pointer is stored once per unit of weight, which turns an even draw into a
        // weighted one: weights 3 and 1 give 75% and 25%. skill_entries_ must stay parallel to
        // skills, as one index reads both.
        for (int k = 0; k < static_cast<int>(w); ++k) {
            skills.push_back(made);
            skill_entries_.push_back(i);
        }
    }
    choose_next_skill();
}

// Draws the next skill and copies what depends on it: critical values and experience scale go to
// the stat block, and the interval also resets the timer's wait. With no skills, skill becomes
// null and attack does nothing.
void Character::choose_next_skill() {
    if (skills.empty()) {
        skill = nullptr;
        return;
    }
    const auto i = static_cast<std::size_t>(
        engine::global_random().randi_range(0, static_cast<std::int64_t>(skills.size()) - 1));
    skill = skills[i];
    entry_index_ = skill_entries_[i];
    skill->extend_scale = std::fabs(sprite_holder_->scale().x);
    if (Status* s = status.get()) {
        s->character_critical_chance = skill->critical_chance();
        s->character_critical_damage = skill->critical_damage();
        s->skill_exp_scale = skill->exp_scale();
    }
    super_attack = skill->super_name;
    set_attack_interval(skill->attack_interval);
}

// start_points belongs to the stat block: a count of 2 adds two unused points and raises the total
// and the boosted level by 2. Other keys go to the current skill and are dropped when there is
// none.
void Character::add_boost(std::string_view key, int count, bool refresh) {
    if (key == "start_points") {
        if (Status* s = status.get()) {
            s->unused_point += count;
            s->all_point += count;
            s->set_boosted_level(s->boosted_level() + count);
        }
        return;
    }
    if (skill) add_boost(*skill, key, count, refresh);
}

void Character::add_boost(Skill& target, std::string_view key, int count, bool refresh) {
    if (key == "start_points") {
        add_boost(key, count, refresh);
        return;
    }
    if (is_hero()) svc().magic_dictionary.unlock(MagicDictionary::TRAITS, key);
    target.add_boost(key, count, refresh);
    // The values below mirror the skill in use, so a boost on another skill must not touch them.
    if (&target != skill) return;
    refresh_ammo_max();
    if (const SkillBoostRow* row = target.trait_table().row(key); row && row->holding) target.need_holding = true;
    // Only keys in EXTRA_CHECK feed the values below. These are rebuilt from the skill's totals
    // instead of being added to, so repeated calls do not pile up: movement 0.3 and movement_n 0.1
    // give a speed factor of 1.2.
    if (std::find(SkillFactory::EXTRA_CHECK.begin(), SkillFactory::EXTRA_CHECK.end(), key) ==
        SkillFactory::EXTRA_CHECK.end())
        return;
    extra_dodge = target.skill_boost_f("dodge");
    boost_speed_scale = 1.0 + target.skill_boost_f("movement") - target.skill_boost_f("movement_n");
    revive_scale = 1.0 - target.skill_boost_f("revive") + target.skill_boost_f("longer_revive");
    if (Status* s = status.get()) {
        s->set_max_hp_scale(1.0 + target.skill_boost_f("health") + target.skill_boost_f("last_choice_hp") -
                            target.skill_boost_f("less_health"));
        s->critical_again = target.skill_boost_b("critical_gambler");
    }
    teleport_instead_of_move = target.skill_boost_b("teleport_instead_of_move");
}

void Character::remove_boost(std::string_view key, int count, bool refresh) {
    if (skill) skill->decrease_boost(key, count, refresh);
}

void Character::modify_element(const std::vector<int>& elements) {
    for (Skill* s : skills) s->elements = elements;
}

const RegistryQueries& Character::registry() const { return BoostRegistryQueries::live(); }

// ---- Stat block --------------------------------------------------------------------------

void Character::set_status(Status* s) {
    // Null and the block already in use are ignored. The links to the old block are cut first, or
    // its signals would still reach this character.
    if (!s || s == status.get()) return;
    status_changed_link_.disconnect();
    status_number_link_.disconnect();
    status = s;
    status_changed_link_ = s->changed.connect([this] { on_status_changed(); });
    status_number_link_ = s->show_number.connect(
        [this](double v, engine::Color c, bool d, bool crit, const std::string& extra) { show_number(v, c, d, crit, extra); });
}

Status* Character::set_status(std::unique_ptr<Status> s) {
    if (!s) return nullptr;
    Status* raw = add(std::move(s));
    set_status(raw);
    return raw;
}

void Character::remove_status() {
    // The links and the pointer go before the block is handed back, so a signal it sends while
    // being recycled no longer arrives here.
    Status* s = status.get();
    status_changed_link_.disconnect();
    status_number_link_.disconnect();
    status = nullptr;
    if (s) s->wait_to_recycle();
}

bool Character::is_boss() const {
    const Status* s = status.get();
    return s && s->type() == C::TYPE::BOSS;
}

// v is a share of max HP: 0.1 with 200 max HP asks for 20. A fighter whose hit range is not
// monitoring, such as a puppet, is not healed.
void Character::heal(double v) {
    Status* s = status.get();
    if (!s || !hit_range_ || !hit_range_->is_monitoring()) return;
    s->heal(v * s->max_hp_r());
}

// A block that has a creator passes the credit to that creator, one step up and no further.
void Character::set_last_hitter(Status* s) {
    if (s && s->creator.get()) s = s->creator.get();
    last_hitter_ = s;
}

// ---- Speeds and times --------------------------------------------------------------------

namespace {

// A divisor kept at MIN_SPEED or above; the first bad value of a character is reported.
double positive(double v, bool& warned, const std::string& who, const char* what) {
    // NaN fails this comparison too and ends up at MIN_SPEED. The flag is shared by the speed
    // checks of a character, so it logs one warning instead of one per call.
    if (v >= Character::MIN_SPEED) return v;
    if (!warned) {
        warned = true;
        log::warning("Character " + who + ": " + what + " " + std::to_string(v) + " kept at " +
                     std::to_string(Character::MIN_SPEED));
    }
    return Character::MIN_SPEED;
}

}  // namespace

void Character::set_attack_speed(double s) {
    attack_speed_ = s;
    attack_timer_->set_wait_time(timer_wait());
}

void Character::set_attack_interval(double i) {
    attack_interval_ = i;
    attack_timer_->set_wait_time(timer_wait());
}

// Interval divided by both speeds: 2 s at speed 1.25 and scale 2 gives 0.8 s. MIN_TIMER is the
// lower bound and replaces a result that is not finite.
double Character::timer_wait() const {
    const double a = positive(attack_speed_, speed_warned_, character_key, "attack speed");
    const double b = positive(attack_speed_scale, speed_warned_, character_key, "attack speed scale");
    const double t = attack_interval_ / a / b;
    return std::isfinite(t) ? std::max(t, MIN_TIMER) : MIN_TIMER;
}

// The skill's cast speed is used as a time and divided by the attack speed and the registry's
// scale, not by attack_speed_scale. A value of 1 with speed 2 and scale 1.25 gives 0.4 s, doubled
// to 0.8 s for the player's side in slow motion.
double Character::cast_time(std::string_view animation) const {
    double cs = skill ? skill->cast_speed() : 1.0;
    const double a = positive(attack_speed_, speed_warned_, character_key, "attack speed");
    const double b = positive(svc().all_boosts.attack_speed_scale(type), speed_warned_, character_key,
                              "registry attack speed scale");
    double t = cs / a / b;
    if (!Side::is_enemy(type) && svc().difficulty.slow_motion()) t *= 2.0;
    (void)animation;
    // At least one physics step, so the animation reaches its last frame and the cast ends.
    if (!std::isfinite(t) || t < kStepFrame) t = kStepFrame;
    return t;
}

void Character::set_damage_scale(double v) {
    damage_scale_ = v;
    if (Status* s = status.get()) s->buff_damage_scale = v;
}

void Character::set_armor(int a) {
    armor_ = a;
    bars_->init_armor(a);
}

// ---- Costs and ammunition ----------------------------------------------------------------

int Character::max_ammo() const {
    if (!skill) return 0;
    return static_cast<int>(std::trunc(skill->max_ammo() * svc().all_boosts.ammo_max(type)));
}

// A fighter pays either with ammunition or with mana, and a running reload blocks attacks even
// while rounds are left. False without a skill, which lets attack use skill after this check
// without testing it.
bool Character::fit_attack_requirement() const {
    if (!skill) return false;
    if (use_bullet) return !reloading && bullet_count() > 0;
    const Status* s = status.get();
    return s && s->enough_mp(skill->mana() * mana_cost_scale);
}

// Runs before get_ready, so reloading is already true when the start rounds are set, and the first
// shot waits for reload_completed.
void Character::setup_ammo() {
    links_.push_back(svc().all_boosts.ammo_max_changed.connect([this] { refresh_ammo_max(); }));
    bars_->bullet_bar().init(std::max(max_ammo(), 1), Colors::BULLET);
    bars_->mp_bar().hide();
    bars_->bullet_bar().show();
    if (skill) start_reload(skill->bullet_reload_speed());
}

void Character::start_reload(double time) {
    reloading = true;
    bars_->bullet_bar().reload(time);
}

void Character::refresh_ammo_max() {
    if (!use_bullet || !skill) return;
    SegmentProgress& bar = bars_->bullet_bar();
    const int m = max_ammo();
    // An unchanged segment count leaves a running reload alone. Otherwise the bar is rebuilt, and
    // a running reload starts over with its full time.
    if (std::max(m, 1) == bar.max_count()) return;
    const bool was_reloading = bar.reloading();
    bar.init(std::max(m, 1), Colors::BULLET);
    bullet_count_ = std::min(bullet_count_, m);
    bar.set_count(bullet_count_);
    if (was_reloading) start_reload(skill->bullet_reload_speed());
}

// A reload fills all rounds at once. on_status_changed is called by hand because no stat has
// changed, and it starts an attack that was waiting for ammunition.
void Character::on_reload_completed() {
    bullet_count_ = max_ammo();
    reloading = false;
    on_status_changed();
}

void Character::burn_mp_and_ammo() {
    if (Status* s = status.get()) s->set_mp(0.0);
    if (use_bullet) {
        bullet_count_ = 0;
        bars_->bullet_bar().cost_all();
        if (skill) start_reload(skill->bullet_reload_speed());
    }
}

// ---- The attack cycle --------------------------------------------------------------------

bool Character::is_attack_animation(std::string_view name) const {
    // A new cast animation must end in "attack" or join the alternative list; otherwise the sprite
    // callbacks ignore it, and it neither lands a hit nor reaches after_attack.
    if (name.size() >= 6 && name.substr(name.size() - 6) == "attack") return true;
    return std::find(AlternativeAttack.begin(), AlternativeAttack.end(), name) != AlternativeAttack.end();
}

void Character::on_attack_timer_timeout() {
    if (can_attack()) {
        try_attack = true;
        attack();
    }
}

// More than a query: with the target out of reach it may pick another from the whole seek area.
// Skills that need no target pass without one.
bool Character::can_attack() {
    if (not_alive() || !status.get()) return false;
    if (skill && !skill->need_target) return true;
    if (!(target_in_distance() || keep_attack_even_target_is_gone)) refresh_enemy(true);
    return valid_target() != nullptr;
}

// Starts a cast if cost, target and reach allow it. try_attack means that an attack is wanted;
// standby means that one is under way or waits for the timer, and can_not_move holds the fighter
// in place meanwhile.
void Character::attack() {
    Status* s = status.get();
    if (!s || dead || not_alive() || !fit_attack_requirement()) return;
    // Already casting: the running cast goes on.
    if (is_attack_animation(sprite_->animation()) && sprite_->is_playing() && standby) return;
    if (skill->need_target) {
        // A ranged fighter out of range keeps its flags, while a melee one drops both and can walk
        // on. Half of extra_attack_range is allowed as slack: 10 adds 5 to the reach.
        if (ranged) {
            if (!target_in_distance()) return;
        } else if (!target_in_distance(extra_attack_range / 2.0)) {
            try_attack = false;
            standby = false;
            return;
        }
    }
    try_attack = false;
    standby = true;
    // can_attack may have dropped the target. The fighter then goes back to idle and takes the
    // first living enemy of the seek area as its next target.
    if (!can_attack()) {
        standby = false;
        attack_timer_->stop();
        play("idle");
        if (SeekRange* seek = seek_range.get())
            if (HitRange* first = seek->first_alive()) current_enemy = first;
        return;
    }
    const Test& test = svc().test;
    const bool more = test.more_super;
    // The chances add up: 0.05 from the tree, 0.02 of its own and 0.08 from the skill make 0.15.
    // Without the test switch, the skill's super must also be unlocked.
    const double chance = more ? 0.8
                               : svc().global_tree.super_attack_chance() + super_attack_chance + skill->real_super_chance();
    is_super_attack = !super_attack.empty() && (skill->super_unlocked() || more) && rand01() < chance;
    std::string anim;
    if (is_super_attack) anim = has_anim(*sprite_, SUPER) ? std::string(SUPER) : "attack";
    else anim = entry_index_ < s_names.size() ? s_names[entry_index_].attack : "attack0";
    hit_landed_ = false;
    // play returns false both for missing art and for a blocked fighter, so the control states are
    // tested again below; a frozen fighter must not hit at once.
    if (!play(anim, false, -1.0)) {
        // No art for the cast: it lands at once, so the fighter still fights.
        if (lock_animation || not_alive() || freezed_ || paralyzed_ || stun_) return;
        hit_landed_ = true;
        do_attack();
        after_attack();
    }
}

// Returns true when the animation starts or a matching one is already running, and false when it
// is locked, blocked or has no art. A positive time sets the cast length; otherwise cast_time
// does.
bool Character::play(std::string name, bool force_play, double time) {
    if (lock_animation) return false;
    // A call refused by a freeze is remembered, and process_enabled starts the attack once
    // processing resumes. Stun and paralysis alone leave no such mark.
    if (!force_play && name != "die" && (freezed_ || paralyzed_ || stun_ || dying)) {
        if (freezed_) attack_blocked_by_freeze = true;
        return false;
    }
    const bool attack_wanted = name.find("attack") != std::string::npos;
    if (!force_play && sprite_->is_playing()) {
        if (sprite_->animation() == name) return true;
        if (attack_wanted && is_attack_animation(sprite_->animation())) return true;
    }
    if (name == "attack0") {
        // attack0 stands for a random alternative cast; one without art falls back to attack.
        const auto i = engine::global_random().randi_range(0, static_cast<std::int64_t>(AlternativeAttack.size()) - 1);
        name = std::string(AlternativeAttack[static_cast<std::size_t>(i)]);
        if (!has_anim(*sprite_, name)) name = "attack";
    }
    if (attack_wanted) reset_facing();
    sprite_->set_speed_scale(1.0f);
    if (!has_anim(*sprite_, name)) return false;
    float custom = 1.0f;
    if (is_attack_animation(name)) {
        const auto& frames = *sprite_->sprite_frames();
        const int n = frames.frame_count(name);
        const double t = time > 0.0 ? time : cast_time(name);
        const double fps = frames.fps(name);
        // The factor fits the cast into t: 8 frames in 0.4 s need 20 frames per second, so art
        // made for 10 plays at factor 2.
        if (fps > 0.0 && n > 0) custom = static_cast<float>(n / t / fps);
        hit_landed_ = false;
    } else if (name == "move") {
        // The step rate follows the walking speed within limits: speed 60 gives 4 frames per
        // second, while speed 300 would give 20 and is held at 12, both before move_fps_scale.
        const double fps = std::clamp(speed / 15.0, 1.5, 12.0) * move_fps_scale;
        const double base = sprite_->sprite_frames()->fps(name);
        if (base > 0.0) custom = static_cast<float>(fps / base);
    }
    sprite_->set_animation(name);
    sprite_->play(name, custom);
    if (name == SUPER) show_super_shadow(time > 0.0 ? time : cast_time(name));
    if (name == "move") sprite_->set_speed_scale(static_cast<float>(move_speed_scale_));
    return true;
}

// The hit lands when the last frame appears, index 5 of 6, not when the animation ends.
// hit_landed_ keeps it to one hit per cast, shared with on_sprite_animation_finished.
void Character::on_sprite_frame_changed() {
    const std::string& anim = sprite_->animation();
    if (!is_attack_animation(anim) || hit_landed_) return;
    if (sprite_->frame() != sprite_->frame_count() - 1) return;
    // A one-frame animation shows its last frame at once; it lands when the frame has run.
    if (sprite_->frame_count() == 1 && sprite_->frame_progress() <= 0.0f) return;
    hit_landed_ = true;
    if (skill && can_attack()) do_attack();
}

void Character::on_sprite_animation_finished() {
    const std::string anim = sprite_->animation();
    if (!is_attack_animation(anim)) return;
    // Catches a cast that no frame change has landed, such as one with a single frame.
    if (!hit_landed_) {
        hit_landed_ = true;
        if (skill && can_attack()) do_attack();
    }
    after_attack();
}

// Closes the cast in a fixed order: the holding pose belongs to the skill just used, so it is read
// before choose_next_skill replaces it, and that call sets the new interval before the timer
// starts.
void Character::after_attack() {
    if (not_alive()) return;
    if (skill && skill->need_holding && has_anim(*sprite_, "holding")) {
        play("holding");
        if (skill->holding_duration > 0.0) {
            const double d = skill->holding_duration;
            engine::run(this, [this, d]() -> engine::Task {
                co_await engine::wait(d);
                // Another animation may have begun during the wait and must not be cut off.
                if (sprite_->animation() == "holding") play("idle");
            });
        }
    } else {
        play("idle");
    }
    choose_next_skill();
    if (attack_timer_->paused()) engine::start(this, restart_timer_after_freeze());
    else attack_timer_->start();
}

// Waits for process_enabled to lift the pause, so the interval counts from the end of the control
// state.
engine::Task Character::restart_timer_after_freeze() {
    co_await freeze_over;
    attack_timer_->start();
}

// Pays the cost and fires. Cost and reach are checked again because the cast animation took time,
// in which the target may have moved away or the mana been burnt.
void Character::do_attack() {
    Status* s = status.get();
    if (!s || !skill || !fit_attack_requirement()) return;
    if (!ranged && skill->need_target && !target_in_distance() && !keep_attack_even_target_is_gone) {
        clear_target();
        standby = false;
        play("idle");
        return;
    }
    if (use_bullet) {
        if (!(rand01() < skill->skill_boost_f("no_ammo_cost"))) {
            bullet_count_ = std::max(bullet_count_ - 1, 0);
            bars_->bullet_bar().cost(1);
        }
        if (bullet_count_ <= 0) start_reload(skill->bullet_reload_speed());
    } else {
        const double cost = skill->mana() * mana_cost_scale;
        s->set_mp(s->mp() - cost);
        if (cost > 0.0 && svc().global.other_number)
            show_text(engine::format_text("-%s", {svc().global.number(cost)}), Colors::MP);
    }
    skill->target_locked = target_locked;
    reset_facing();
    // The cost is already paid here, so with fail_on_cast half of the player's casts spend mana or
    // a round without firing, gaining experience or counting as an attack.
    if (!Side::is_enemy(type) && svc().difficulty.fail_on_cast() && rand01() < 0.5) return;

    HitRange* target = valid_target();
    // A normal cast runs on its own, bound to the skill; only a super cast is waited for.
    if (is_super_attack) engine::start(this, cast(skill, target, true));
    else engine::start(skill, skill->shoot(target));
    if (is_hero()) {
        s->gain_exp(skill->cast_exp());
        svc().records.add(Records::MISCS::SKILL, 1.0);
    }
    ++attack_count;
    // With focus_on_castle at 3 the third cast releases the lock. attack_count keeps rising until
    // recycle, so each later cast refreshes the target too; refresh_enemy keeps the present one
    // while it is alive in the area.
    if (attack_count >= focus_on_castle) {
        target_locked = false;
        refresh_enemy(true);
    }
}

engine::Task Character::cast(Skill* s, HitRange* target, bool super) {
    // The skill can be freed while shoot is awaited, as recycle does, so the weak pointer is asked
    // before the trait is taken back.
    engine::Weak<Skill> held(s);
    if (!super) {
        co_await s->shoot(target);
        co_return;
    }
    // Copied because choose_next_skill can overwrite super_attack while the shot is still running.
    // The trait is held for this one cast: one level is added before shoot and one removed after
    // it.
    const std::string trait = super_attack;
    if (const SkillBoostRow* row = s->trait_table().row(trait)) bubble_show_text(engine::tr(row->show_name));
    s->add_boost(trait, 1, true);
    co_await s->shoot(target);
    if (Skill* still = held.get()) still->decrease_boost(trait, 1, true);
}

// ---- Element-switching sprite sets -------------------------------------------------------

void Character::switch_element(const std::string& key) {
    if (to_replace_sprites_.empty()) return;
    std::string next = key;
    // An empty key asks for a random set other than the current one; if there is no other, nothing
    // changes.
    if (next.empty()) {
        std::vector<std::string> others;
        for (const auto& [k, skin] : to_replace_sprites_)
            if (k != sprite_key_) others.push_back(k);
        if (others.empty()) return;
        next = others[static_cast<std::size_t>(
            engine::global_random().randi_range(0, static_cast<std::int64_t>(others.size()) - 1))];
    }
    auto it = to_replace_sprites_.find(next);
    if (it == to_replace_sprites_.end()) {
        // Checked before the old set's resistance is taken away, so a bad key costs nothing.
        log::warning("Character " + character_key + ": no sprite set \"" + next + "\"");
        return;
    }
    // A set grants 1.0 resistance to its element, moved on each switch: from dark to light, dark
    // loses 1.0 and light gains it. At the first switch sprite_key_ names no set, so nothing is
    // taken away.
    if (Status* s = status.get()) {
        if (auto old = to_replace_sprites_.find(sprite_key_); old != to_replace_sprites_.end())
            s->element_resistance[Elements::index(old->second.element)] -= 1.0;
        s->element_resistance[Elements::index(it->second.element)] += 1.0;
    }
    sprite_key_ = next;
    // The re-skinned set has default speeds and loops; its casts are made to end like any other.
    if (auto f = skin_frames_.find(next); f != skin_frames_.end() && f->second) set_frames(f->second);
}

// ---- Facing and look ---------------------------------------------------------------------

engine::Vec2 Character::reset_facing() {
    engine::Vec2 d = direction;
    if (HitRange* t = valid_target(); t && !t->castle) {
        const engine::Vec2 to = t->real_global_position(real_global_position()) - real_global_position();
        // Within 3 units sideways the present side is kept; otherwise a fighter standing over its
        // target could flip back and forth.
        if (std::fabs(to.x) > 3.0f) d = to;
        else d = {static_cast<float>(facing), 0.0f};
    }
    d = normalised(d);
    if (d.x > 0.0f && facing != 1) set_facing(1, true);
    else if (d.x < 0.0f && facing != -1) set_facing(-1, true);
    return d;
}

void Character::set_facing(int f, bool need_tween) {
    const int side = f >= 0 ? 1 : -1;
    // A turn in progress is first snapped to the side it started from.
    if (turn_task_.is_running()) {
        // Stopped midway, the holder's x scale lies somewhere between full width and zero. The
        // saved width is put back before full is read below, or the figure would stay narrow.
        turn_task_.cancel();
        sprite_holder_->set_scale({turn_full_x_ * static_cast<float>(facing), sprite_holder_->scale().y});
    }
    const bool turning = side != facing;
    facing = side;
    const float full = std::fabs(sprite_holder_->scale().x);
    if (need_tween && turning && is_inside_tree() && full > 0.0f) {
        turn_full_x_ = full;
        const int from = -side;
        turn_task_ = engine::run(this, [this, full, from, side]() -> engine::Task {
            constexpr double kHalf = 0.1;
            for (double t = 0.0; t < kHalf;) {
                co_await engine::next_frame();
                t += kStepFrame;
                const double k = std::min(t / kHalf, 1.0);
                // The width follows a quarter circle: halfway through this loop the figure still
                // has 0.87 of its width, and at the end none. The second loop mirrors this on the
                // new side.
                const double shrink = 1.0 - (1.0 - std::sqrt(std::max(0.0, 1.0 - k * k)));  // circular in
                sprite_holder_->set_scale({full * static_cast<float>(shrink) * from, sprite_holder_->scale().y});
            }
            for (double t = 0.0; t < kHalf;) {
                co_await engine::next_frame();
                t += kStepFrame;
                const double k = std::min(t / kHalf, 1.0);
                const double grow = std::sqrt(std::max(0.0, 1.0 - (k - 1.0) * (k - 1.0)));  // circular out
                sprite_holder_->set_scale({full * static_cast<float>(grow) * side, sprite_holder_->scale().y});
            }
        });
    } else {
        sprite_holder_->set_scale({full * static_cast<float>(facing), sprite_holder_->scale().y});
    }
    sprite_->set_flip_h(flip);
    bubble_->set_facing(facing < 0);
    if (skill) {
        const float x = entry_index_ < s_names.size() && s_names[entry_index_].position.x != 0.0f
                            ? s_names[entry_index_].position.x
                            : sprite_->position().x;
        skill->set_position({x * full * static_cast<float>(facing), skill->position().y});
    }
}

void Character::stop_at(const std::string& name) {
    if (!has_anim(*sprite_, name)) return;
    sprite_->set_animation(name);
    sprite_->set_frame(sprite_->frame_count() - 1);
    sprite_->pause();
}

void Character::add_tint(engine::Color c) {
    tints.push_back(c);
    show_tint();
}

void Character::remove_tint(engine::Color c) {
    // Only the first equal entry goes, so a colour added twice has to be removed twice. show_tint
    // shows the latest one left.
    auto it = std::find(tints.begin(), tints.end(), c);
    if (it != tints.end()) tints.erase(it);
    show_tint();
}

void Character::show_tint() { sprite_->set_modulate(tints.empty() ? default_tint : tints.back()); }

// A negative d stands for tween_alpha_duration. shown is emitted when the fade has ended, so a
// hidden start or one outside the tree emits nothing.
void Character::show_on_start(double d) {
    if (need_hiding) return;
    if (d < 0.0) d = tween_alpha_duration;
    show();
    if (!is_inside_tree()) {
        log::warning("Character " + character_key + ": no fade-in outside the tree");
        return;
    }
    sprite_->set_self_modulate(sprite_->self_modulate().with_alpha(0.2f));
    engine::run(this, [this, d]() -> engine::Task {
        double t = 0.0;
        while (t < d) {
            co_await engine::next_frame();
            t += kStepFrame;
            const double f = std::min(t / d, 1.0);
            sprite_->set_self_modulate(sprite_->self_modulate().with_alpha(static_cast<float>(0.2 + 0.8 * f * f)));
        }
        sprite_->set_self_modulate(sprite_->self_modulate().with_alpha(1.0f));
        shown.emit();
    });
}

void Character::hide_bars() { bars_->hide(); }

engine::AnimatedSprite2D* Character::shadow_sprite() const { return shadow_sprite_.get(); }

void Character::duplicate_sprite() {
    // The copy lives under the misc holder, so it stays in place when the character moves on. One
    // copy exists at a time, and recycle_self frees the last.
    engine::Node* misc = svc().global.misc_holder.get();
    if (!misc) {
        log::warning("Character " + character_key + ": no misc holder for the sprite copy");
        return;
    }
    if (auto* old = shadow_sprite_.get()) old->queue_free();
    auto* copy = misc->make_child<engine::AnimatedSprite2D>("ShadowSprite");
    copy->set_sprite_frames(sprite_->sprite_frames());
    if (has_anim(*sprite_, sprite_->animation())) copy->set_animation(sprite_->animation());
    copy->set_frame(sprite_->frame());
    const engine::Vec2 hs = sprite_holder_->scale();
    copy->set_scale({std::fabs(hs.x), hs.y});
    copy->set_global_position(sprite_->global_position());
    copy->set_modulate(copy->modulate().with_alpha(0.5f));
    shadow_sprite_ = copy;
}

void Character::show_super_shadow(double time) {
    if (!svc().global.real_game) return;
    if (!is_inside_tree()) {
        log::warning("Character " + character_key + ": no super shadow outside the tree");
        return;
    }
    // Under the holder, so it ends with the character; the fade is bound to the copy itself.
    auto* copy = sprite_holder_->make_child<engine::AnimatedSprite2D>("SuperShadow");
    copy->set_sprite_frames(sprite_->sprite_frames());
    copy->set_animation(std::string(SUPER));
    copy->set_position(sprite_->position());
    engine::run(copy, [copy, time]() -> engine::Task {
        for (double t = 0.0; t < time;) {
            co_await engine::next_frame();
            t += kStepFrame;
            // At half time the copy has scale 1.5 and opacity 0.4; at the end scale 2 and opacity
            // 0.
            const float k = static_cast<float>(std::min(t / time, 1.0));
            copy->set_scale({1.0f + k, 1.0f + k});
            copy->set_modulate(copy->modulate().with_alpha(0.8f * (1.0f - k)));
        }
        copy->queue_free();
    });
}

void Character::bubble_show_text(std::string_view text) { bubble_show_text(text, 1.0, true); }

void Character::bubble_show_text(std::string_view text, double duration_scale, bool use_tween) {
    if (svc().global.mute_heroes) return;
    bubble_text_ = std::string(text);
    if (is_inside_tree()) bubble_->show_text(text, duration_scale, use_tween);
}

engine::Vec2 Character::real_global_position() const {
    // Gives the body's centre, not the node's origin. Outside the tree the position saved by
    // recycle_self is used.
    const engine::Vec2 base = is_inside_tree() ? global_position() : last_global_position_;
    return {base.x - y_offset.x, base.y - y_offset.y};
}

engine::Node* Character::label_holder() { return label_holder_; }
engine::Node* Character::icons() { return icon_grid_; }
engine::Vec2 Character::text_base_position() const { return {}; }

// ---- Targeting ---------------------------------------------------------------------------

bool Character::target_valid(const HitRange* t) const { return t && t->is_inside_tree(); }
bool Character::target_hides(const HitRange* t) const { return t && t->hiding(); }

HitRange* Character::valid_target() const {
    HitRange* t = current_enemy.get();
    return target_valid(t) ? t : nullptr;
}

void Character::clear_target() {
    // A fighter locked on the castle keeps its target until do_attack or change_target lifts the
    // lock.
    if (focus_on_castle > 0 && target_locked) return;
    current_enemy = nullptr;
}

std::vector<HitRange*> Character::enemies(bool seek) const {
    std::vector<HitRange*> out;
    const SeekRange* area = seek_range.get();
    if (!area) return out;
    // Ranged fighters, and calls with seek, use the whole seek area; a melee fighter otherwise
    // gets what its own hit range touches.
    if (seek || ranged) area->alive_enemies(out);
    else hit_range_->alive_enemies(out);
    return out;
}

void Character::refresh_enemy(bool seek) {
    if (target_locked) return;
    const SeekRange* area = seek_range.get();
    if (!area) {
        clear_target();
        return;
    }
    if (seek || ranged) area->alive_enemies(scratch_);
    else hit_range_->alive_enemies(scratch_);
    if (scratch_.empty()) {
        clear_target();
        return;
    }
    // A target that is still listed and whose owner is alive is kept, so frequent calls do not
    // make a fighter jump between enemies.
    if (HitRange* t = valid_target()) {
        const Hitable* owner = t->owner();
        if (std::find(scratch_.begin(), scratch_.end(), t) != scratch_.end() && (!owner || !owner->not_alive())) return;
    }
    HitRange* chosen = nullptr;
    if (choose_closest()) {
        const engine::Vec2 from = real_global_position();
        float best = std::numeric_limits<float>::infinity();
        for (HitRange* e : scratch_) {
            const float d = length(e->real_global_position(from) - from);
            if (d < best) {
                best = d;
                chosen = e;
            }
        }
    } else {
        chosen = scratch_[static_cast<std::size_t>(
            engine::global_random().randi_range(0, static_cast<std::int64_t>(scratch_.size()) - 1))];
    }
    current_enemy = chosen;
}

// Ranged: the centre distance must lie within seek_radius, and the argument is ignored. Melee:
// both hit radii plus distance, so 20 and 15 with a slack of 5 reach 40. A hiding target is out of
// reach for both.
bool Character::target_in_distance(double distance) const {
    const HitRange* t = valid_target();
    if (!t || t->hiding()) return false;
    const engine::Vec2 from = real_global_position();
    const float d = length(t->real_global_position(from) - from);
    if (ranged) return d <= seek_radius;
    const Hitable* owner = t->owner();
    const double reach = (owner ? owner->hit_radius : 0.0f) + hit_radius + distance;
    return d <= reach;
}

void Character::change_target(HitRange* e, double taunt_resistance_reduce) {
    // A resistance of 0.8 reduced by 0.25 leaves 0.6, so the taunt fails six times in ten. If it
    // works, the lock is lifted so that later checks do not hold the target.
    if (get_taunt_resistance() * (1.0 - taunt_resistance_reduce) > rand01()) return;
    current_enemy = e;
    target_locked = false;
    focus_on_castle = 0;
    attack();
}

// Takes area if there is no target, it already is the target, or the present one hides; another
// visible target is kept. While the timer runs the fighter waits in standby, and the timeout
// starts the attack.
void Character::enemy_in_range(HitRange* area) {
    if (skill && !skill->need_target) return;
    HitRange* t = valid_target();
    if (!t || t == area || t->hiding()) {
        current_enemy = area;
        if (!attack_timer_->is_stopped()) {
            standby = true;
            return;
        }
        try_attack = true;
        attack();
    }
}

void Character::on_hit_range_attack_enemy(HitRange* area) {
    if (ranged || !status.get() || not_alive()) return;
    enemy_in_range(area);
}

// A ranged fighter takes the newcomer only when it has no target and no lock, and attacks if it
// already is the target. A melee fighter takes it at once and idles until move_step starts the
// walk.
void Character::on_seek_range_find_enemy(HitRange* area) {
    waiting = false;
    if (ranged) {
        HitRange* t = valid_target();
        if (!t && !target_locked) current_enemy = area;
        else if (t == area) enemy_in_range(area);
        return;
    }
    current_enemy = area;
    play("idle");
}

void Character::all_enemies_gone() {
    standby = false;
    try_attack = false;
    // A frozen, paralysed or stunned fighter keeps its target for afterwards, though its attack
    // flags are already cleared.
    if (freezed_ || paralyzed_ || stun_) return;
    if (skill && !skill->need_target) return;
    if (!target_locked) clear_target();
}

void Character::link_seek_range() {
    SeekRange* seek = seek_range.get();
    // An unchanged seek range with a live link needs nothing. Otherwise both old links are cut, as
    // the former seek range would go on reporting.
    if (seek == linked_seek_ && seek_find_link_.connected()) return;
    seek_find_link_.disconnect();
    seek_gone_link_.disconnect();
    linked_seek_ = seek;
    if (!seek) return;
    // The seek area is the whole side's, so it reports every newcomer on the field. A melee
    // fighter that already has a target keeps it: taking each monster that leaves a portal
    // would pull it off the one in front of it and break off its swing before the hit lands.
    seek_find_link_ = seek->find_enemy.connect([this](HitRange* a) {
        if (!status.get() || not_alive()) return;
        if (!ranged && valid_target()) return;
        on_seek_range_find_enemy(a);
    });
    seek_gone_link_ = seek->all_enemies_gone.connect([this] {
        if (status.get()) on_seek_range_all_enemies_gone();
    });
}

void Character::on_seek_range_all_enemies_gone() {
    if (!target_locked) clear_target();
    if (ranged) all_enemies_gone();
}

// Runs before movement in each physics step. A target that hides or left the tree is dropped
// unless locked, a ranged fighter in range attacks, a melee one that lost contact leaves standby,
// and without a target the first living enemy is taken.
void Character::target_check() {
    if (try_attack && keep_attack_even_target_is_gone) return;
    HitRange* t = current_enemy.get();
    if (!t) current_enemy = nullptr;  // a freed target is dropped
    if (t && (!t->is_inside_tree() || t->hiding())) {
        all_enemies_gone();
        return;
    }
    if (t) {
        if (ranged) {
            if (target_in_distance()) enemy_in_range(t);
            else {
                try_attack = false;
                standby = false;
            }
        } else if ((try_attack || standby) && !target_in_distance() && !keep_attack_even_target_is_gone) {
            all_enemies_gone();
        }
        return;
    }
    if (SeekRange* seek = seek_range.get())
        if (HitRange* first = seek->first_alive()) {
            on_seek_range_find_enemy(first);
            return;
        }
    all_enemies_gone();
}

// Catches a melee fighter that stands in reach with its timer stopped, its cost covered and no
// attack wanted. It just sets try_attack; on_status_changed can then start the attack.
void Character::stuck_check() {
    if (ranged || !valid_target() || try_attack || standby) return;
    if (!attack_timer_->is_stopped() || !fit_attack_requirement()) return;
    if (target_in_distance()) try_attack = true;
}

// ---- Movement ----------------------------------------------------------------------------

double Character::current_speed() const {
    const double v = speed * move_speed_scale_ * boost_speed_scale * svc().all_boosts.move_speed_scale(type);
    // The factors multiply: 40 x 0.5 x 1.2 x 1 gives 24. A negative or non-finite product becomes
    // 0, so a strong slow stops a fighter without turning it round.
    return std::isfinite(v) ? std::max(v, 0.0) : 0.0;
}

bool Character::can_not_move() const { return standby || not_alive() || !moveable; }

bool Character::moving() const { return !(freezed_ || paralyzed_ || stun_) && !can_not_move() && !waiting; }

void Character::set_move_speed_scale(double v) {
    move_speed_scale_ = v;
    if (sprite_->animation() == "move") sprite_->set_speed_scale(static_cast<float>(v));
}

void Character::compute_clamp() {
    const Global& hub = svc().global;
    // The top bound leaves room for the body and its bars. Sideways the body may pass the edge by
    // 1: a left edge of 0 with radius_x 15 gives 14.
    clamp_y = {FIELD_TOP + height + BAR_MARGIN * static_cast<float>(bar_margin_scale), FIELD_BOTTOM};
    clamp_x = {hub.left_most() + radius_x - 1.0f, hub.right_most() - radius_x + 1.0f};
    window_resized = false;
}

void Character::clamp_position() {
    if (window_resized && need_clamp_x) compute_clamp();
    // The bounds are the field's (the wall's edges on screen), while a fighter stands in a holder
    // of its own (the castle's monster spot): clamping its local position would pin it far from
    // the wall.
    const engine::Vec2 was = global_position();
    engine::Vec2 p = was;
    // std::clamp is undefined when its lower bound is above the upper one, which a field narrower
    // than the body would cause, so each pair is ordered first.
    p.x = std::clamp(p.x, std::min(clamp_x.x, clamp_x.y), std::max(clamp_x.x, clamp_x.y));
    p.y = std::clamp(p.y, std::min(clamp_y.x, clamp_y.y), std::max(clamp_y.x, clamp_y.y));
    if (p.x != was.x || p.y != was.y) set_global_position(p);
}

void Character::physics_process(double delta) {
    if (!status.get()) return;
    target_check();
    stuck_timer_ += delta;
    // A long step makes up for every CHECK_STUCK interval it covers, and the rest is carried over.
    while (stuck_timer_ >= CHECK_STUCK) {
        stuck_timer_ -= CHECK_STUCK;
        stuck_check();
    }
    if (!moveable) return;
    move_step(delta);
}

// Adds up the shift of one step: a push by x_speed_diff, which also acts on a fighter in standby,
// and its own walk. With move_to_target and no target nothing moves, the push included.
void Character::move_step(double delta) {
    const bool should_move = moving();
    HitRange* t = valid_target();
    if (should_move && !t && waiting_for_new_enemy) {
        play("idle");
        return;
    }
    if (move_to_target && !t) return;
    engine::Vec2 shift{};
    if (x_speed_diff != 0.0) {
        const auto dx = static_cast<float>(delta * x_speed_diff);
        shift.x += Side::is_enemy(type) ? -dx : dx;
    }
    if (should_move) {
        const engine::Vec2 me = real_global_position();
        if (sprite_->animation() != "move") {
            bool touching = false;
            if (t && !ranged) {
                const Hitable* owner = t->owner();
                // Touching is judged 5 units closer than the plain melee reach: with radii 20 and
                // 15, the walk animation is not started at 30 or less.
                const float reach = (owner ? owner->hit_radius : 0.0f) + hit_radius - 5.0f;
                touching = length(t->real_global_position(me) - me) <= reach;
            }
            if (ranged || !touching) play("move");
        }
        engine::Vec2 dir;
        if (t && !t->castle) {
            const Hitable* owner = t->owner();
            const engine::Vec2 aim = owner ? owner->real_global_position() : t->global_position();
            // Adding y_offset puts the body's centre, not the node's origin, on the target's
            // centre.
            if (teleport_instead_of_move) set_global_position({aim.x + y_offset.x, aim.y + y_offset.y});
            dir = normalised(aim - real_global_position());
            reset_facing();
        } else {
            if (t && teleport_instead_of_move) {
                engine::Vec2 p = global_position();
                p.x = svc().global.battle_range.first;
                set_global_position(p);
            }
            dir = normalised(direction);
            reset_facing();
        }
        const auto step = static_cast<float>(delta * current_speed());
        shift += engine::Vec2{dir.x * step, dir.y * step};
        // Vertical drift runs without a target or with a locked one. At the edge the position is
        // held and the sign flips, so the fighter drifts back from the next step on.
        if (y_speed != 0.0 && (!t || target_locked)) {
            const engine::Vec2 at = global_position();
            float y = at.y + static_cast<float>(delta * y_speed * move_speed_scale_);
            const float lo = std::min(clamp_y.x, clamp_y.y);
            const float hi = std::max(clamp_y.x, clamp_y.y);
            if (y < lo || y > hi) {
                y = std::clamp(y, lo, hi);
                y_speed = -y_speed;
            }
            set_global_position({at.x, y});
        }
        clamp_refresh_timer_ += delta;
        while (clamp_refresh_timer_ >= CLAMP_CHECK_INTERVAL) {
            clamp_refresh_timer_ -= CLAMP_CHECK_INTERVAL;
            compute_clamp();
        }
    }
    if (shift.x != 0.0f || shift.y != 0.0f) {
        set_position(position() + shift);
        clamp_position();
    }
}

// ---- Incoming hits -----------------------------------------------------------------------

Status* Character::source_status() const { return status.get(); }

void Character::on_hit(engine::Node* area, std::span<const Elements::E> elements, double s, double percent_damage) {
    const auto* source = dynamic_cast<const HitSource*>(area);
    if (!source) return;
    take_hit(*source, area, elements, s, percent_damage);
}

// Settles a hit in a fixed order: deadly gift, dodge and miss, fatal roll, armour, damage,
// reflection. A step that decides the hit returns, so a miss costs no armour and a dodge does not
// help against the gift.
void Character::take_hit(const HitSource& source, engine::Node* /*area*/, std::span<const Elements::E> elements,
                         double s, double percent_damage) {
    Services& sv = svc();
    Status* v = status.get();
    if (sv.test.effect_test || !v || not_alive() || s == 0.0 || v->invincible) return;
    Status* attacker = source.source_status();
    if (!attacker || attacker->released() || !hit_range_->shape()) return;
    const bool enemy_side = Side::is_enemy(type);
    const Global& hub = sv.global;
    AllBoosts& boosts = sv.all_boosts;

    // Deadly gift.
    if (const double gift = source.fatal_and_cannot_revive(); gift > 0.0 && !is_boss() && rand01() < gift) {
        if (enemy_side) {
            set_last_hitter(attacker);
            // The whole remaining HP is recorded as raw and real damage, so it must be read before
            // set_hp clears it.
            sv.analyzer.record_damage(attacker->character_key, v->hp(), v->hp());
        }
        cannot_revive();
        v->set_hp(0.0);
        if (hub.damage_number) show_text(engine::tr("DEADLY_GIFT"), Colors::DAMAGE, 1.5f);
        return;
    }
    // Dodge and miss.
    const bool dodged = rand01() < dodge_chance();
    if (dodged) on_dodge();
    if (rand01() < attacker->miss_chance || dodged) {
        if (hub.damage_number) show_text(engine::tr("MISS"), Colors::POP_TEXT);
        return;
    }
    // Fatal roll.
    const double own = source.instant_death();
    const double chance = own != 0.0 ? own : attacker->instant_death;
    // A chance of the source itself replaces the attacker's and is not added to it. 0.2 against a
    // resistance of 0.5 leaves 0.1. If this roll fails on a boss, the source's boss chance gets a
    // second one.
    bool fatal = chance * (1.0 - v->instant_death_resistance) > rand01();
    if (!fatal && source.instant_death_boss() > 0.0 && is_boss()) fatal = source.instant_death_boss() > rand01();
    // Armour.
    if (bars_->armor_count() > 0) {
        bars_->cost_armor();
        if (!fatal) {
            sv.sound_player.play_sfx("armor");
            if (hub.damage_number) show_text("-0", Colors::ARMOR);
            if (const Skill* sk = source.source_skill(); sk && sk->shield_breaker())
                while (bars_->cost_armor()) {
                }
            return;
        }
    }
    // Set before the damage, because a drop to zero HP can lead to die while the hit is still
    // being worked out.
    set_last_hitter(attacker);

    const std::string_view attacker_side = attacker->parent_type.empty() ? source.source_type() : attacker->parent_type;
    // Percent damage works on the current HP: 0.05 in total at 1000 HP with a resistance of 0.2
    // gives 40. The factor s does not scale it.
    double p = (attacker->percent_damage + percent_damage + boosts.percent_damage(attacker_side)) * v->hp() *
               (1.0 - percent_damage_resistance);
    if (is_boss() && v->hp_ratio() < C::PERCENT_DAMAGE_MIN) p = 0.0;
    const double d = attacker->damage() * damage_taken * boosts.allies_damage_taken(type) * s *
                     boosts.move_type_damage_scale(floating, type);
    double raw = 0.0;
    double real = 0.0;
    if (fatal) {
        raw = real = v->hp();
        v->set_hp(0.0);
        if (hub.damage_number) show_text(engine::tr("FATAL"), Colors::DAMAGE, 1.5f);
    } else {
        // The absolute share is left out of the critical factor and of hit_by_elements: with d =
        // 50, share 0.2 and p = 40, 50 goes in as absolute and 40 as elemental damage.
        const double share = boosts.absolute_damage(source.source_type());
        const double absolute = d * share + p;
        if (absolute > 0.0) {
            const double before = v->hp();
            v->hit(absolute, Colors::ELEMENT_COLORS[Elements::index(Elements::E::Absolute)]);
            raw += absolute;
            // real counts no more than the HP that was left, while raw keeps the full amount.
            real += std::clamp(absolute, 0.0, std::max(before, 0.0));
        }
        double elemental = d * (1.0 - share);
        // Asked once and passed on, so the multiplied damage and the critical flag of one hit
        // agree.
        const bool critical = attacker->critical();
        if (critical || (enemy_side && stun_ && boosts.stun_critical())) elemental *= attacker->critical_scale();
        const DamageRecord record = v->hit_by_elements(elemental, elements, attacker, critical);
        raw += record.raw;
        real += record.real;
    }
    on_hit_tween();
    if (enemy_side)
        if (Status* credited = last_hitter()) sv.analyzer.record_damage(credited->character_key, raw, real);

    // Reflection: the counter-hit is marked, so it never reflects again (two reflecting
    // fighters would otherwise bounce hits between them without end).
    if (v->reflection > 0.0 && !source.reflected()) {
        if (auto* owner = dynamic_cast<Hitable*>(attacker->parent()); owner && owner != this) {
            const std::vector<Elements::E> reflect_elements = elements_of(skill);
            ReflectedHit mark(*this);
            owner->on_hit(this, reflect_elements, v->reflection);
        }
    }
    sv.sound_player.play_sfx(on_hit_sfx);
}

// The chances add up: 0.1 of its own, 0.05 from the registry and 0.1 from traits make 0.25 for a
// hero on the player's side. An enemy gets no registry part.
double Character::dodge_chance() const {
    double d = dodge;
    if (!Side::is_enemy(type)) d += svc().all_boosts.dodge();
    if (is_hero()) d += extra_dodge;
    return d;
}

// ---- Status changes and control states ----------------------------------------------------

void Character::on_status_changed() {
    Status* s = status.get();
    if (!s) return;
    const double ratio = s->hp_ratio();
    // Thresholds at or above the present ratio fire once and are erased: with 0.5 and 0.3 listed,
    // a ratio of 0.4 fires 0.5. Walking backwards keeps the remaining indexes valid, and the size
    // is tested again in case hp_to changes the list.
    for (std::size_t i = hp_notifications.size(); i-- > 0;) {
        if (i >= hp_notifications.size()) continue;
        if (hp_notifications[i] >= ratio) {
            const double r = hp_notifications[i];
            hp_notifications.erase(hp_notifications.begin() + static_cast<std::ptrdiff_t>(i));
            hp_to(r);
        }
    }
    dead = s->dead();
    if (dead) die();
    // Read again, since die can end in recycle, which drops the block.
    if (!(s = status.get())) return;
    bars_->show_hp_ratio(s->hp_ratio());
    bars_->show_mp_ratio(s->mp_ratio());
    bars_->show_exp_ratio(s->exp_ratio());
    // Retries an attack that was held back by its cost, now that mana or ammunition may have
    // changed.
    if (attack_timer_->is_stopped() && (try_attack || (skill && !skill->need_target))) attack();
}

// The three flags are separate causes of one stop: with freeze and stun both set, ending the
// freeze leaves the fighter stopped until the stun ends. A dying fighter ignores changes, so its
// death animation is not paused.
void Character::set_control(bool& flag, bool b) {
    if (dying) return;
    flag = b;
    process_enabled(!(freezed_ || paralyzed_ || stun_));
}

void Character::set_freezed(bool b) { set_control(freezed_, b); }
void Character::set_paralyzed(bool b) { set_control(paralyzed_, b); }
void Character::set_stun(bool b) { set_control(stun_, b); }

void Character::process_enabled(bool p) {
    if (!p) {
        attack_timer_->set_paused(true);
        sprite_->pause();
        return;
    }
    // Read before the pause is lifted, so freeze_over is sent only when a pause really ends, and
    // after the timer can run again.
    const bool was_paused = attack_timer_->paused();
    attack_timer_->set_paused(false);
    if (was_paused) freeze_over.emit();
    if (!dying) sprite_->play();
    if (attack_blocked_by_freeze) {
        attack_blocked_by_freeze = false;
        attack();
    }
}

void Character::hidden(bool b) {
    hit_range_->set_hiding(b);
    const float a = b ? 0.2f : 1.0f;
    sprite_holder_->set_modulate(sprite_holder_->modulate().with_alpha(a));
    bars_->set_modulate(bars_->modulate().with_alpha(a));
    icon_grid_->set_modulate(icon_grid_->modulate().with_alpha(a));
}

bool Character::hidding() const { return hit_range_->hiding(); }

void Character::teleport_x(double distance) {
    set_position({position().x + static_cast<float>(distance), position().y});
    clamp_position();
}

void Character::teleport_y() {
    // The range starts one body height below the field's top; clamp_position then also leaves room
    // for the bars.
    const double y = engine::global_random().randf_range(FIELD_TOP + height, FIELD_BOTTOM);
    set_global_position({global_position().x, static_cast<float>(y)});
    clamp_position();
}

void Character::add_attach(std::unique_ptr<engine::Node> node) {
    if (node) attach_holder_->add_child(std::move(node));
}

void Character::remove_attach(bool cure) {
    freezed_ = paralyzed_ = stun_ = false;
    // Collected first, because recycling a child can change the list being walked. With cure just
    // the removable group goes; without it, all children do.
    std::vector<engine::Node*> going;
    for (const auto& child : attach_holder_->children()) going.push_back(child.get());
    for (engine::Node* n : going) {
        if (cure && !n->is_in_group(REMOVABLE_GROUP)) continue;
        // Pooled effects go back to their pool; anything else ends with the frame.
        if (auto* pooled = dynamic_cast<SelfRecycle*>(n)) pooled->recycle_self();
        else n->queue_free();
    }
}

// ---- Death and recycling ------------------------------------------------------------------

void Character::die() {
    // Makes the death run once, though on_status_changed can call this on each change at zero HP.
    // Processing is stopped later, in die_sequence, because that pauses the sprite and would halt
    // the death animation.
    if (dying) return;
    dying = true;
    standby = false;
    hit_range_->set_hiding(true);
    remove_attach(false);
    sprite_->set_modulate(tints.empty() ? default_tint : tints.back());
    before_free();
    engine::start(this, die_sequence());
}

engine::Task Character::die_sequence() {
    // A looping animation would never finish, so it is not waited for.
    if (play("die", true) && sprite_->sprite_frames() && !sprite_->sprite_frames()->loops("die"))
        co_await sprite_->animation_finished;
    // dying can be cleared during the wait, as recycle does; the rest must then not run.
    if (!dying) co_return;
    process_enabled(false);
    if (!is_inside_tree()) {
        log::warning("Character " + character_key + ": died outside the tree");
        recycle_self();
        co_return;
    }
    if (die_type == "shrink_x" || die_type == "shrink_y") {
        // A die_duration of 0.5 shrinks for 0.2 s, down to a tenth of the width or height. The
        // fade to 0.1 opacity comes after it and takes the full duration.
        const double d = std::max(die_duration - 0.3, kStepFrame * 1.0);
        const engine::Vec2 start = sprite_holder_->scale();
        for (double t = 0.0; t < d;) {
            co_await engine::next_frame();
            t += kStepFrame;
            const float f = static_cast<float>(1.0 - std::min(t / d, 1.0) * 0.9);
            if (die_type == "shrink_x") sprite_holder_->set_scale({start.x * f, start.y});
            else sprite_holder_->set_scale({start.x, start.y * f});
        }
    }
    for (double t = 0.0; t < die_duration;) {
        co_await engine::next_frame();
        t += kStepFrame;
        set_modulate(modulate().with_alpha(static_cast<float>(1.0 - 0.9 * std::min(t / die_duration, 1.0))));
    }
    if (dying) recycle_self();
}

void Character::recycle_self() {
    if (is_inside_tree()) {
        std::vector<engine::Node*> icons_left;
        for (const auto& child : icon_grid_->children()) icons_left.push_back(child.get());
        for (engine::Node* icon : icons_left) svc().pool.recycle(BuffIcon::POOL_KEY, icon);
        last_global_position_ = global_position();
    }
    if (auto* copy = shadow_sprite_.get()) copy->queue_free();
    shadow_sprite_ = nullptr;
    // Without a character_key, or with can_recycle off as for a puppet, the node is freed instead
    // of pooled. A set pool_key takes the place of the character_key.
    if (can_recycle && !character_key.empty()) svc().pool.recycle(pool_key.empty() ? character_key : pool_key, this);
    else queue_free();
}

// Undoes what a life has changed. The holder scale, the hit shape and size_scale must go back to
// their unscaled state, because setup_size multiplies them. Processing stays off until
// init_and_start turns it on.
void Character::recycle() {
    attack_count = 0;
    ++recycled;
    move_speed_scale_ = 1.0;
    attack_speed_scale = 1.0;
    double_chance = 0.0;
    bars_->reset_hp_bar();
    process_enabled(false);
    set_position({});
    size_scale = {1.0f, 1.0f};
    set_modulate(engine::colors::kWhite);
    sprite_->set_modulate(engine::colors::kWhite);
    sprite_->set_self_modulate(engine::colors::kWhite);
    speed = initial_speed_;
    dying = false;
    dead = false;
    standby = false;
    try_attack = false;
    freezed_ = paralyzed_ = stun_ = false;
    attack_blocked_by_freeze = false;
    sprite_holder_->set_scale(initial_holder_scale_);
    hidden(false);
    hit_range_->set_shape(copy_shape(initial_shape_));
    // Skills stand once per weight; each is freed once.
    std::vector<Skill*> unique = skills;
    // Sorting puts equal pointers next to each other, which std::unique needs. In the loop, detach
    // hands over ownership and reset frees the skill; one with another parent is left alone.
    std::sort(unique.begin(), unique.end());
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    for (Skill* s : unique) {
        auto* node = static_cast<engine::Node*>(s);
        if (node->engine::Node::parent() == this) node->detach().reset();
    }
    skills.clear();
    skill_entries_.clear();
    skill = nullptr;
    target_locked = false;
    current_enemy = nullptr;
    attach_resistance = 0.0;
    // A reused fighter gets a fresh stat block: no set's resistance may be taken back from it.
    sprite_key_.clear();
    remove_status();
    // Floating texts still on show move to the misc holder, so they do not go to the pool with the
    // fighter.
    if (Node* misc = svc().global.misc_holder.get()) {
        std::vector<engine::Node*> labels;
        for (const auto& child : label_holder_->children()) labels.push_back(child.get());
        for (engine::Node* l : labels) misc->add_child(l->detach());
    }
}

// Turns the fighter into a display figure without processing, movement or pooling. With remove the
// hit range also loses its shape and cannot be detected; without it, the range just stops looking
// for others.
void Character::set_as_a_puppet(bool remove) {
    set_process(false);
    set_physics_process(false);
    moveable = false;
    remove_physics(remove);
    can_recycle = false;
    bars_->show_over(true);
    play("idle", true);
}

void Character::remove_physics(bool remove) {
    if (remove) {
        hit_range_->set_monitoring(false);
        hit_range_->set_monitorable(false);
        hit_range_->set_shape(nullptr);
    } else {
        hit_range_->set_monitoring(false);
    }
}

}  // namespace game
