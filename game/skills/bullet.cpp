/*
 * Drives a pooled bullet from start to recycling. start() arms the life timer, and the hit area
 * reports bodies to on_hit_area_hit(), which filters them, strikes, applies the attached effects
 * and then ends the bullet, pierces, rebounds or flies on. Work put off to a later moment holds a
 * Use or weak links and checks them before touching anything. end_later() marks the bullet as
 * ending at once and recycles it afterwards, and recycle() resets what belongs to one flight.
 */
#include "game/skills/bullet.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/message_queue.hpp"
#include "engine/physics/shape2d.hpp"
#include "engine/scene/canvas_item.hpp"
#include "engine/time/timer.hpp"
#include "engine/util/random.hpp"
#include "game/combat/character.hpp"
#include "game/combat/seek_range.hpp"
#include "game/combat/hit_area.hpp"
#include "game/combat/hit_range.hpp"
#include "game/combat/hitable.hpp"
#include "game/combat/status.hpp"
#include "game/combat/wall.hpp"
#include "game/core/constants.hpp"
#include "game/core/global.hpp"
#include "engine/i18n/text_format.hpp"
#include "game/core/log.hpp"
#include "game/core/pool.hpp"
#include "game/services.hpp"
#include "game/skills/attach_effect.hpp"
#include "game/skills/buff_replacer.hpp"
#include "game/skills/bullet_scenes.hpp"
#include "game/skills/bullets.hpp"
#include "game/skills/effects.hpp"

namespace game {
namespace {

template <class List>
bool has(const List& list, std::string_view key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

// Not null, because do_more_on_hit() dereferences a bullet's list without asking.
const std::shared_ptr<const AttachEffects>& no_effects() {
    static const auto empty = std::make_shared<const AttachEffects>();
    return empty;
}

// The pool service registers the key before the bullet kinds exist; the explosion's scene is
// given here, where they do.
void give_explosion_scene(Pool& pool) {
    pool.set_scene(Bullets::EXPLOSION, [] { return BulletScenes::make(Bullets::EXPLOSION); });
}

}  // namespace

Bullet* Bullet::Use::get() const {
    // Stricter than ref alone: a bullet of the same use that is outside the tree counts as gone.
    // end_later() reads ref directly, so it can also end a bullet out of the tree.
    Bullet* b = ref.get();
    return b && b->is_inside_tree() ? b : nullptr;
}

Bullet::Bullet(std::string name, bool with_hit_area) {
    set_name(std::move(name));
    add_to_group(std::string(GROUP));
    life_timer_ = make_child<engine::Timer>("Timer");
    life_timer_->set_one_shot(true);
    // The children die with the bullet and the links outlive every use of it.
    life_timer_->timeout.connect([this] { on_timer_timeout(); });
    // Without a hit area nothing reports hits, and set_working() and set_shape() do nothing.
    if (with_hit_area) {
        hit_area_ = make_child<HitArea>("HitArea");
        hit_area_->set_type(type_);
        hit_area_->hit.connect([this](HitRange* area) { on_hit_area_hit(area); });
        hit_area_->hit_on_wall.connect([this](Wall* wall) { on_hit_area_hit_on_wall(wall); });
        working_ = true;
    }
}

Bullet::~Bullet() = default;

void Bullet::ready() {
    // Read here rather than in the constructor, so that a value set after construction counts.
    if (disable_hit_area) set_working(false);
}

void Bullet::init(Status* s) { status = s; }

void Bullet::set_type(std::string_view t) {
    type_ = std::string(t);
    // The hit area holds the side as well, so both change together.
    if (hit_area_) hit_area_->set_type(t);
}

void Bullet::set_free_time(double t) {
    free_time_ = t;
    // Zero or less means no time limit: start() then leaves the timer alone.
    if (t > 0.0) life_timer_->set_wait_time(t);
}

void Bullet::set_working(bool b) {
    if (!hit_area_) return;
    // This flag overrides any request: monitoring goes off and working_ stays as it was.
    if (disable_hit_area) {
        hit_area_->set_monitoring(false);
        return;
    }
    working_ = b;
    hit_area_->set_monitoring(b);
}

void Bullet::set_shape(std::shared_ptr<engine::Shape2D> s) {
    // A null shape leaves the present one in place.
    if (s && hit_area_) hit_area_->set_shape(std::move(s));
}

std::shared_ptr<engine::Shape2D> Bullet::get_shape() const { return hit_area_ ? hit_area_->shape() : nullptr; }

engine::CanvasItem* Bullet::sprite_node() const { return dynamic_cast<engine::CanvasItem*>(find_child("Bullet")); }
engine::CanvasItem* Bullet::oval_node() const { return dynamic_cast<engine::CanvasItem*>(find_child("Oval")); }

// ---- Start and end -------------------------------------------------------------------------

void Bullet::start() {
    const Use me = use();
    // Deferred, so that speed and shape settings made right after start() are still taken into
    // account.
    engine::call_deferred([me] {
        if (Bullet* b = me.ref.get()) b->handle_speed_stretch();
    });
    if (has_services()) {
        const Global& hub = svc().global;
        hub.hide_bullet(sprite_node());
        hub.hide_bullet(oval_node());
    }
    if (free_time_ > 0.0) life_timer_->start(free_time_);
    hit_next_target();
}

void Bullet::end_later() {
    // Set now rather than in the deferred call, so that loops striking an area stop at once.
    ending_ = true;
    const Use me = use();
    engine::call_deferred([me] {
        // A bullet ended twice in a frame, or recycled from outside since, is no longer this use.
        if (Bullet* b = me.ref.get()) b->recycle_self();
    });
}

void Bullet::recycle() {
    // Only the state of one flight is reset. Settings such as pierce, split and rebounce keep
    // their last values, and the latter two are used up in flight, so a new use has to set them
    // again.
    life_timer_->stop();
    set_scale({1.0f, 1.0f});
    damage_scale = 1.0;
    set_position({0.0f, 0.0f});
    direction = {};
    attack_count = 0;
    bounce_count = 0;
    first_hit_on_wall = true;
    reach_wall = false;
    target.reset();
    ignore.reset();
    splitted = false;
    exploded = false;
    ending_ = false;
    // An empty list of its own: the skill's, which this use shared, stays as it is. One shared
    // empty list serves every reset, so taking a bullet back costs no allocation.
    attach_effects = no_effects();
}

// ---- The hit -------------------------------------------------------------------------------

void Bullet::on_hit_area_hit(HitRange* area) {
    if (!handle_hit || !area) return;
    // The body last rebounded from is skipped, or the bullet could strike it again while still
    // touching it.
    if (area == ignore.get()) return;
    // A bullet at its limit may still get reports while it waits for its deferred recycling.
    if (reach_hit_limit()) return;
    if (homing && area != target.get()) return;
    Hitable* enemy = area->owner();
    if (!enemy) return;
    if (enemy->not_alive()) {
        target.reset();
        return;
    }
    // Taken before the strike, which can run code that frees the enemy or its area or recycles
    // this bullet.
    const Use me = use();
    engine::Weak<Hitable> foe(enemy);
    engine::Weak<HitRange> struck(area);
    if (taunt) {
        auto* fighter = dynamic_cast<Character*>(enemy);
        const Skill* s = skill.get();
        // The fighter is turned towards whoever carries the skill, not towards the bullet.
        HitRange* caster = s && s->parent() ? s->parent()->to_hit() : nullptr;
        if (fighter && caster) fighter->change_target(caster, taunt_resistance_reduce);
    }
    // The factors multiply: 1.5 from the skill, 0.8 left after a pierce and 2 for this enemy give
    // 2.4.
    const double scale = extra_damage_scale * damage_scale * extra_scale(*enemy);
    enemy->on_hit(this, elements, scale, percent_damage);
    // The strike may have ended this use of the bullet (a clear of the field, a death chain).
    if (!me.ref.get()) return;
    // The strike may have freed the enemy; the hit is still counted below.
    if (Hitable* still = foe.get()) do_more_on_hit(*still);
    ++attack_count;
    if (split) {
        if (Skill* s = skill.get(); s && s->has_split()) {
            // Cleared at once, so later hits of this use do not split again.
            split = false;
            // Gathered now, while the bullet's position and search area still apply; the links are
            // weak because some bodies may be gone when the split is made.
            std::vector<engine::Weak<HitRange>> candidates;
            for (HitRange* c : next_enemies()) candidates.emplace_back(c);
            // Works on copies and not on the bullet, which may be recycled by then. The factor is
            // the one before the pierce or rebound change below, and leaves out this enemy's
            // extra_scale.
            engine::call_deferred([weak = engine::Weak<Skill>(s), d = direction, p = global_position(),
                                   f = extra_damage_scale * damage_scale, struck, candidates] {
                Skill* sk = weak.get();
                if (!sk) return;
                std::vector<HitRange*> live;
                for (const auto& c : candidates)
                    if (HitRange* h = c.get()) live.push_back(h);
                sk->split(d, p, f, struck.get(), live);
            });
        }
    }
    // The count already includes this hit, so the last one allowed ends the bullet before it can
    // pierce or rebound.
    if (reach_hit_limit()) {
        end_later();
        return;
    }
    // Pierce goes first: while it is on, no rebound is used up. Either factor compounds, so after
    // three pierced bodies it has been applied three times.
    if (pierce) {
        damage_scale *= pierce_nerf();
    } else if (rebounce > 0) {
        --rebounce;
        damage_scale *= rebounce_damage_scale();
        ignore = area;
        target.reset();
        // The return skips after_hit() here, as the coroutine calls it once the new direction is
        // known.
        engine::start(this, rebound_then(struck));
        return;
    }
    after_hit(area);
}

void Bullet::after_hit(HitRange* area) {
    hit_next_target();
    if (attach_bullet && area && !area->hiding()) start_attach_attack(area);
}

engine::Task Bullet::rebound_then(engine::Weak<HitRange> struck) {
    const Use me = use();
    co_await engine::next_frame();
    // The bullet may have been recycled or taken out of the tree during the wait.
    if (!me.get()) co_return;
    HitRange* next = nullptr;
    // Takes the first candidate other than the body just struck, in the order the search area
    // lists them.
    for (HitRange* e : next_enemies()) {
        if (e != ignore.get()) {
            next = e;
            break;
        }
    }
    // With nobody in reach the bullet ends, even if it has rebounds left.
    if (!next) {
        end_later();
        co_return;
    }
    target = next;
    redirect_to(*next);
    engine::call_deferred([me] {
        Bullet* b = me.get();
        if (!b || !b->hit_area_) return;
        b->set_working(false);
        b->set_working(true);
        // The switch means "report what is already inside anew".
        if (!b->working_) return;
        // A copy, because a hit can change the area's list. A hit can also end this use, so the
        // use is checked again before every body.
        std::vector<engine::Weak<HitRange>> inside(b->hit_area_->current_enemies().begin(),
                                                  b->hit_area_->current_enemies().end());
        for (const auto& w : inside) {
            if (!me.get()) return;
            if (HitRange* h = w.get(); h && !h->hiding()) b->on_hit_area_hit(h);
        }
    });
    // The struck body may be gone by now; after_hit() then gets null and starts no attached
    // attack.
    after_hit(struck.get());
}

void Bullet::redirect_to(const HitRange& next) {
    const Hitable* owner = next.owner();
    const engine::Vec2 to = owner ? owner->real_global_position() : next.global_position();
    direction = global_position().direction_to(to);
}

std::vector<HitRange*> Bullet::next_enemies() const {
    const SeekRange* area = search_area.get();
    // Without a search area there are no candidates, so such a bullet ends at its first rebound.
    if (!area) return {};
    std::vector<HitRange*> list = area->alive_enemies(true);
    const engine::Vec2 from = real_global_position();
    // Removes what is out of reach but keeps the order, on which the choice of the next target
    // depends. A body exactly at rebounce_range stays.
    std::erase_if(list, [&](const HitRange* e) {
        const Hitable* owner = e->owner();
        const engine::Vec2 at = owner ? owner->real_global_position() : e->global_position();
        return at.distance_to(from) > rebounce_range;
    });
    return list;
}

double Bullet::pierce_nerf() const {
    // The boost wins over the ignore flag when both are set; rebounds follow the same order.
    if (pierce_boost_damage) return PIERCE_BOOST;
    return pierce_nerf_ignore ? 1.0 : PIERCE_NERF;
}

double Bullet::rebounce_damage_scale() const {
    if (rebounce_master) return REBOUNCE_MASTER;
    return rebounce_nerf_ignore ? 1.0 : REBOUNCE_NERF;
}

double Bullet::wait_time() const {
    const double speed_scale = has_services() ? svc().global.speed_scale() : 1.0;
    // Grows with game speed within limits: speed 1 gives 0.1, speed 1.5 gives 0.15, and speed 3 is
    // held at 0.2.
    return std::clamp(speed_scale * 0.1, 0.1, 0.2);
}

// ---- Effects on the struck ---------------------------------------------------------------------

void Bullet::do_more_on_hit(Hitable& enemy) {
    // Held for the loop: an effect's start may refresh the skill, which refills the list.
    const std::shared_ptr<const AttachEffects> effects = attach_effects;
    // Holding the list keeps it alive but does not stop a refill in place, so the loop walks a
    // copy.
    const AttachEffects snapshot = *effects;
    engine::Weak<Hitable> foe(&enemy);
    for (const auto& [key, value] : snapshot) {
        // An effect may free the enemy; the remaining ones are then dropped.
        Hitable* e = foe.get();
        if (!e) return;
        apply_effect(*e, key, value);
    }
}

void Bullet::apply_effect(Hitable& enemy, const std::string& key, double value) {
    // The caster may be gone while its bullet still flies; no effect is applied without its stat
    // block.
    Status* caster = status.get();
    if (!caster) return;
    // One key has a factor of its own; the rest share attach_effect_scale. A result of 0 means no
    // effect.
    const double strength =
        value * (key == SkillBoosts::ALWAYS_HAS_EFFECT ? attach_effect_scale_always : attach_effect_scale);
    if (strength == 0.0) return;
    const Effects::Row* row = Effects::find(key);
    // Unknown keys and rows not meant for enemies are skipped, so the list may hold both.
    if (!row || row->type != Effects::TYPE::ENEMY) return;
    if (enemy.castle && !has(SkillBoosts::CAN_APPLY_TO_WALL, key)) return;
    if (const auto* fighter = dynamic_cast<const Character*>(&enemy); fighter && has(fighter->immune, key)) return;
    // With a chance of 0.25 a draw of 0.3 fails. A row with a chance of 1 or more draws no number
    // at all.
    if (row->chance < 1.0 && engine::global_random().randf() > row->chance) return;
    // Handled before the check for life below, so a killing hit explodes too.
    if (key == "explode") {
        // One explosion per use, however many bodies the bullet strikes; recycle() clears the
        // flag.
        if (!exploded) {
            exploded = true;
            explode(strength);
        }
        return;
    }
    if (enemy.not_alive()) return;
    if (BuffReplacer::replace(caster, key, *row, enemy, strength)) return;
    double applied = strength;
    if (has(SkillBoosts::CAN_RESISTANCE, key)) {
        // A resistance of 0.4 turns a strength of 2 into 1.2; from 1 upwards the effect is not
        // started.
        const double r = enemy.attach_resistance;
        if (r >= 1.0) return;
        applied *= 1.0 - r;
    }
    auto* effect = Buff::take<AttachEffect>(Pool::ATTACH_EFFECT, enemy);
    if (!effect) return;
    // Set before init(), which may end the effect and give it back to its pool.
    effect->skill_damage = damage_scale * caster->damage();
    effect->init(caster, key, *row, enemy, applied);
}

void Bullet::explode(double strength) {
    const Effects::Row* row = Effects::find("explode");
    if (!row) return;
    // What the explosion takes from this bullet is read now; it is made at the end of the frame,
    // when this use of the bullet may be over.
    const double damage = (row->damage_base + row->damage_scale * strength) * damage_scale;
    // With a base of 1, a growth of 0.5 and a strength of 2 the size is 2; a bigger_explosion of
    // 0.5 makes it 3 before explosion_scale.
    double size = row->size_base + row->size_scale * strength;
    // Asks whether a skill was ever linked, not whether it still lives, so explosion_scale still
    // applies after the skill is freed.
    const bool had_skill = skill.ref().slot != engine::ObjectRef::kNoSlot;
    if (had_skill) {
        const Skill* s = skill.get();  // a skill freed since counts as one without growth
        size *= ((s ? s->skill_boost_f("bigger_explosion") : 0.0) + 1.0) * explosion_scale;
    }
    std::vector<Elements::E> blast_elements;
    for (int e : row->elements) blast_elements.push_back(static_cast<Elements::E>(e));
    // Everything is captured by value, so the blast does not depend on the bullet still being in
    // this use.
    engine::call_deferred([caster = status, by = skill, side = type_, damage, size, blast_elements,
                           at = global_position()] {
        Pool& pool = svc().pool;
        give_explosion_scene(pool);
        std::unique_ptr<engine::Node> node = pool.create(Bullets::EXPLOSION);
        if (!node) return;
        auto* blast = dynamic_cast<Bullet*>(node.get());
        engine::Node* holder = svc().global.misc_holder.get();
        if (!blast || !holder) {
            if (!holder) log::warning("no holder for the explosion; none made");
            pool.recycle(Bullets::EXPLOSION, std::move(node));
            return;
        }
        blast->recycle_key = std::string(Bullets::EXPLOSION);
        blast->can_recycle = true;
        blast->init(caster.get());
        blast->skill = by;
        blast->set_type(side);
        blast->damage_scale = damage;
        blast->set_scale({static_cast<float>(size), static_cast<float>(size)});
        // A row without elements leaves the blast with those it already has.
        if (!blast_elements.empty()) blast->elements = blast_elements;
        // Added before it is placed, because a global position depends on the parent. start()
        // comes last, when side, damage and size are set.
        holder->add_child(std::move(node));
        blast->set_global_position(at);
        blast->start();
    });
}

// ---- Walls ---------------------------------------------------------------------------------

void Bullet::on_hit_area_hit_on_wall(Wall* wall) {
    if (!wall) return;
    const engine::Vec2 d = wall->direction();
    // Compared exactly, so an entry must equal the wall's direction to let the bullet through.
    if (std::find(ignore_walls.begin(), ignore_walls.end(), d) != ignore_walls.end()) return;
    if (first_hit_on_wall) {
        // Spent on the first contact, whichever wall that is; only the wall behind the bullet is
        // forgiven. A bullet with no sideways motion is treated like one flying left.
        first_hit_on_wall = false;
        // The wall the bullet starts beside: the left one for a bullet flying right, else the right.
        const bool left = d.x < -0.5f;
        const bool right = d.x > 0.5f;
        if (direction.x > 0.0f ? left : right) return;
    }
    // With bounce_max at 2 the bullet turns at two walls and stops bouncing at the third; a
    // negative value sets no limit.
    if (bounce && (bounce_count < bounce_max || bounce_max < 0)) {
        direction = wall->redirect(direction);
        ++bounce_count;
        damage_scale *= bounce_damage_scale;
    } else {
        // Without auto_free the bullet only records the wall and lives on.
        reach_wall = true;
        if (auto_free) end_later();
    }
}

// ---- Striking the whole area ------------------------------------------------------------------

void Bullet::hit_all_in_area() {
    if (!hit_area_) return;
    engine::start(this, strike_all());
}

engine::Task Bullet::strike_all() {
    const engine::Weak<Bullet> me(this);
    // Weak copies, because hits can free bodies and change the area's own list.
    std::vector<engine::Weak<HitRange>> inside(hit_area_->current_enemies().begin(),
                                              hit_area_->current_enemies().end());
    int count = 0;
    for (const auto& body : inside) {
        HitRange* area = body.get();
        if (!area) continue;
        // Runs the same filters as a touch report, so the hit limit, homing and the ignored body
        // hold here too.
        on_hit_area_hit(area);
        if (!me.get()) co_return;  // recycled by the hit: the next use is not ours to strike with
        if (!is_inside_tree()) {
            log::warning(engine::format_text(std::string(NOT_IN_TREE), {name()}));
            end_later();
            co_return;
        }
        // A bullet ended by this hit stays in the tree until its deferred recycling, so the check
        // above does not catch it.
        if (ending_) co_return;
        // Spreads a large crowd over frames: after every REDUCED_COUNT bodies the rest wait for
        // the next one.
        if (++count % C::REDUCED_COUNT == 0) {
            co_await engine::next_frame();
            if (!use().get() || ending_) co_return;
        }
    }
}

// ---- Look ------------------------------------------------------------------------------------

void Bullet::config_modulate() {
    // Clears a tint that an earlier use may have left on the whole bullet, even when there is no
    // sprite.
    if (tint == engine::colors::kWhite) set_modulate(engine::colors::kWhite);
    engine::CanvasItem* sprite = sprite_node();
    if (!sprite) return;
    // With tint_material the colour goes on the sprite alone; otherwise it goes on the bullet and
    // so tints its children too.
    if (tint_material) sprite->set_modulate(tint);
    else set_modulate(tint);
    // Self-modulation is a separate factor, so a split child's colour combines with the tint
    // instead of replacing it.
    sprite->set_self_modulate(splitted ? split_modulate : engine::colors::kWhite);
}

bool Bullet::should_handle_speed() const {
    const double game_speed = has_services() ? svc().global.speed_scale() : 1.0;
    return speed >= FAST_SPEED && game_speed > 1.0;
}

void Bullet::handle_speed_stretch() {
    if (!handle_game_speed || !hit_area_) return;
    const double game_speed = has_services() ? svc().global.speed_scale() : 1.0;
    // A slow bullet or normal game speed gives 1, which also undoes a stretch left from an earlier
    // use.
    const double x = should_handle_speed() ? std::clamp(game_speed, 1.0, MAX_STRETCH) : 1.0;
    // pre_x_scale is the stretch now on the hit area. recycle() leaves it alone, so a reused
    // bullet is adjusted only when the factor differs.
    if (x == pre_x_scale) return;
    const std::shared_ptr<engine::Shape2D>& shape = hit_area_->shape();
    if (!shape) return;
    const auto fx = static_cast<float>(x);
    // The shape grows backwards: its front edge stays where it was.
    if (shape->kind() == engine::ShapeKind::Circle) {
        hit_area_->set_scale({fx, hit_area_->scale().y});
        // With a radius of 10 and a factor of 1.5 the centre moves to -5 and the half-width
        // becomes 15, so the front edge stays at 10.
        hit_area_->set_position({(1.0f - fx) * shape->radius(), hit_area_->position().y});
    } else if (shape->kind() == engine::ShapeKind::Capsule &&
               std::fabs(std::fabs(hit_area_->shape_rotation()) - std::numbers::pi_v<float> / 2.0f) < 1e-3f) {
        hit_area_->set_scale({fx, hit_area_->scale().y});
        // The capsule lies along the flight here, so half its height takes the radius's place: a
        // height of 40 and a factor of 1.5 give a centre of -10 and a front edge still at 20.
        hit_area_->set_position({(1.0f - fx) * shape->height() / 2.0f, hit_area_->position().y});
    } else {
        // Other shapes and capsules at other angles are not stretched, and pre_x_scale keeps its
        // value.
        return;
    }
    pre_x_scale = x;
}

}  // namespace game
