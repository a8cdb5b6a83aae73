/*
 * Plays the splash: characters fade in on both sides while the logo spins away or flips over and
 * fades. start() waits briefly, picks the parade with collect() unless set_parade() gave one, then
 * runs two things side by side: a timer whose ticks add figures through on_tick() and
 * add_character(), and the exit tween, whose end emits `animation_finished`. Both take their
 * length from the parade size. hiding() and swing() share `tween_` with the exit, and each kills
 * what runs there before putting in its own.
 */
#include "game/core/logo.hpp"

#include <cmath>
#include <numbers>

#include "engine/resources/texture_table.hpp"
#include "engine/scene/animated_sprite_2d.hpp"
#include "engine/scene/y_sort_node.hpp"
#include "engine/time/task.hpp"
#include "engine/time/timer.hpp"
#include "engine/time/tween.hpp"
#include "engine/ui/color_rect.hpp"
#include "engine/ui/texture_rect.hpp"
#include "engine/ui/vignette.hpp"
#include "engine/util/random.hpp"
#include "game/battle/monsters.hpp"
#include "game/combat/fighter_frames.hpp"
#include "game/combat/heroes.hpp"
#include "game/combat/mobs.hpp"
#include "game/core/constants.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/progression/ascensions.hpp"
#include "game/services.hpp"

namespace game {
namespace {

// A fighter's picture in the parade: its sheet playing "idle", facing its side, faded in. It
// takes no part in any battle: no bars, no body, no pool, no clicks.
class ParadeFigure : public engine::Node2D {
public:
    ParadeFigure(const FighterScene& scene, int facing) : engine::Node2D("ParadeFigure") {
        auto* sprite = make_child<engine::AnimatedSprite2D>("Sprite");
        if (auto frames = FighterFrames::frames(scene)) {
            sprite->set_sprite_frames(frames);
            if (frames->has_animation("idle")) sprite->play("idle");
        }
        // A facing of -1 mirrors the sheet horizontally, and 1 shows it as drawn.
        sprite->set_scale({static_cast<float>(facing), 1.0f});
        // Starts fully transparent; enter_tree() raises the alpha to 1, so the fade begins when
        // the figure joins the holder.
        set_modulate(engine::colors::kWhite.with_alpha(0.0f));
    }
    void enter_tree() override {
        engine::Node2D::enter_tree();
        auto tween = engine::create_tween(this);
        tween->tween_property<float>([this] { return modulate().a; },
                                     [this](float a) { set_modulate(modulate().with_alpha(a)); }, 1.0f, Logo::APPEAR);
    }
};

}  // namespace

// Copies what the parade needs out of the services, so collect() works on plain tables and can be
// run on made-up ones.
ParadeTables ParadeTables::from_services() {
    const Services& s = svc();
    const SceneDescriptions& scenes = FighterFrames::descriptions();
    ParadeTables out;
    std::vector<ParadeEntry> minions, heroes;
    for (const Mobs::Row& row : Mobs::MOBS()) {
        ParadeEntry e;
        e.key = std::string(row.key);
        e.scene = scenes.minion(row.key);
        e.ascension = row.ascension;
        minions.push_back(std::move(e));
    }
    for (const Heroes::HeroRow& row : s.heroes.HEROES) {
        ParadeEntry e;
        e.key = row.key;
        e.scene = scenes.hero(row.key);
        e.locked = row.locked;
        // `locked` is the catalogue's flag, while this asks the hero service about the player. A
        // hero locked in the catalogue but unlocked by the player is therefore still taken by
        // collect().
        e.unlocked_hero = !s.heroes.locked(row.key);
        heroes.push_back(std::move(e));
    }
    out.tables = {std::move(minions), std::move(heroes)};
    // The four monster catalogues: monsters, rare monsters, bosses, rare bosses.
    for (const Monsters::Catalogue* catalogue :
         {&Monsters::MONSTERS(), &Monsters::RARE_MONSTERS(), &Monsters::BOSSES(), &Monsters::RARE_BOSSES()}) {
        std::vector<ParadeEntry> table;
        for (const Monsters::Entry& m : *catalogue) {
            ParadeEntry e;
            e.key = std::string(m.key);
            e.scene = scenes.monster(m.key);
            e.ascension = m.ascension;
            e.locked = m.locked;
            e.hide_in_logo = m.hide_in_logo;
            table.push_back(std::move(e));
        }
        out.tables.push_back(std::move(table));
    }
    out.ascension = s.ascensions.ascension;
    out.new_world = s.ascensions.new_world > 0;
    return out;
}

// Shuffles inside each table but keeps the tables in sequence, so the minions that pass come first
// and the rare bosses last. Pointers are shuffled to avoid moving whole entries, and those taken
// are copied, so the result does not depend on `tables`.
std::vector<ParadeEntry> Logo::collect(const ParadeTables& tables, engine::Random& rng) {
    std::vector<ParadeEntry> out;
    for (const std::vector<ParadeEntry>& table : tables.tables) {
        std::vector<const ParadeEntry*> order;
        for (const ParadeEntry& e : table) order.push_back(&e);
        rng.shuffle(order);
        for (const ParadeEntry* e : order) {
            bool take = e->unlocked_hero;
            if (!take) {
                // With a player ascension of 2, an entry that needs 3 is too early and one that
                // needs 2 is not. A new world lifts this limit, but the locked and hidden flags
                // still apply.
                const bool too_early = e->ascension > tables.ascension && !tables.new_world;
                take = !too_early && !e->locked && !e->hide_in_logo;
            }
            if (!take) continue;
            if (!e->scene) {
                log::warning("the splash has no scene for '" + e->key + "'; it stays out of the parade");
                continue;
            }
            out.push_back(*e);
        }
    }
    return out;
}

Logo::Logo() : engine::Control("Logo") {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    set_mouse_filter(engine::MouseFilter::Ignore);
    bg_color_ = make_child<engine::ColorRect>(engine::colors::kBlack, "BgColor");
    bg_color_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    bg_picture_ = make_child<engine::TextureRect>(engine::TextureId{0}, "Bg");
    bg_picture_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    bg_picture_->set_texture(engine::textures().load("art/town/grass.png"));
    bg_picture_->set_stretch(engine::TextureRect::Stretch::Scale);
    vignette_ = make_child<engine::Vignette>("Vignette");
    vignette_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    holder_ = make_child<engine::YSortNode>("Holder");
    group_ = make_child<engine::Control>("LogoGroup");
    group_->set_mouse_filter(engine::MouseFilter::Ignore);
    picture_ = group_->make_child<engine::TextureRect>(engine::TextureId{0}, "Picture");
    picture_->set_texture(engine::textures().load("art/ui/logo.png"));
    picture_->set_rect({{0.0f, 0.0f}, {640.0f, 160.0f}});
    picture_->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
    timer_ = make_child<engine::Timer>("ParadeTimer");
    timer_->set_wait_time(CHARACTER_D);
    // The timer is only wired here; run_start() starts it once the parade is known.
    timer_->timeout.connect(this, [this] { on_tick(); });
}

Logo::~Logo() = default;

engine::Node& Logo::holder() const { return *holder_; }

void Logo::enter_tree() {
    engine::Control::enter_tree();
    // Background and vignette stay invisible until run_start() fades them in, so at first only the
    // plain colour shows behind the logo.
    bg_picture_->set_opacity(0.0f);
    vignette_->set_opacity(0.0f);
    const Global& hub = svc().global;
    if (hub.is_mobile() && vignette_) {
        vignette_->queue_free();
        // Cleared because the node is going away; run_start() tests this pointer before it builds
        // the vignette's fade.
        vignette_ = nullptr;
    }
    bg_color_->set_color(hub.bg_color());
    on_resized();
    set_visible(true);
}

void Logo::on_resized() {
    if (!group_ || !picture_) return;  // while the constructor lays out the splash itself
    const engine::Vec2 s = size();
    // Centres the 640 by 160 group and lifts it by 60: a splash of 1280 by 720 puts its corner at
    // (320, 220). The pivots at (320, 80) are the centre, so turning and scaling happen in place.
    group_->set_rect({{(s.x - 640.0f) / 2.0f, (s.y - 160.0f) / 2.0f - 60.0f}, {640.0f, 160.0f}});
    group_->set_pivot_offset({320.0f, 80.0f});
    picture_->set_pivot_offset({320.0f, 80.0f});
    // A window of no height (minimised, or not open yet) keeps the picture at its own size.
    const float window_h = has_services() ? svc().global.window_size().y : 0.0f;
    // The window factor goes on the picture and not on the group, because the exit tweens
    // overwrite the group's scale. A splash height of 720 in a window of 1080 gives about 0.67.
    const float k = window_h > 0.0f && s.y > 0.0f ? s.y / window_h : 1.0f;
    picture_->set_scale({k, k});
}

void Logo::start() { engine::start(this, run_start()); }

engine::Task Logo::run_start() {
    co_await engine::wait(START_DELAY);
    // The given list is copied and stays set, so a later start() parades it again. An empty one
    // counts as given too and does not fall back to the services.
    parade_ = has_given_ ? given_ : collect(ParadeTables::from_services(), engine::global_random());
    next_ = 0;
    const std::size_t n = parade_.size();
    const double fade = fade_duration(n);
    auto bg = engine::create_tween(this);
    // Background and vignette must fade together; in sequence they would take twice `fade`.
    bg->set_parallel(true);
    engine::TextureRect* picture = bg_picture_;
    bg->tween_property<float>([picture](float a) { picture->set_opacity(a); }, 0.1f, 1.0f, fade);
    if (engine::Vignette* v = vignette_)
        bg->tween_property<float>([v](float a) { v->set_opacity(a); }, 0.1f, 1.0f, fade);
    // An empty parade never starts the timer, and the fade and exit durations are then 0.
    if (n > 0) timer_->start(CHARACTER_D);

    // Matches the length of the parade: 30 characters make 15 pairs, one each 0.1 seconds, and
    // exit_duration(30) is 1.5. The background fade for 30 takes 1.0.
    const double d = exit_duration(n);
    engine::Random& rng = engine::global_random();
    tween_ = engine::create_tween(this);
    engine::Control* group = group_;
    const auto rotation = [group] { return group->rotation(); };
    const auto set_rotation = [group](float r) { group->set_rotation(r); };
    const float angle = group->rotation();
    // A swing may have left the group tilted. It is levelled first, at 0.1 seconds per 10 degrees
    // (30 degrees take 0.3), because the spin below starts from a rotation of 0 and would
    // otherwise jump.
    if (angle != 0.0f) {
        const double degrees = std::fabs(angle) * 180.0 / std::numbers::pi;
        tween_->tween_property<float>(rotation, set_rotation, 0.0f, degrees / 10.0 * 0.1);
    }
    // About six exits in ten shrink the logo to nothing while it makes one full turn, in either
    // direction. The others flip it over and back along one axis.
    if (rng.randf() > 0.4) {
        const float turn = static_cast<float>(rng.randf() < 0.5 ? 2.0 * std::numbers::pi : -2.0 * std::numbers::pi);
        tween_->tween_property<engine::Vec2>([group] { return group->scale(); },
                                             [group](engine::Vec2 v) { group->set_scale(v); }, engine::Vec2{0.0f, 0.0f}, d)
            .set_trans(engine::TransitionType::Back)
            .set_ease(engine::EaseType::In);
        // Makes the turn run along with the shrinking; without it the logo would spin only after
        // its scale had reached 0.
        tween_->parallel();
        tween_->tween_property<float>(set_rotation, 0.0f, turn, d)
            .set_trans(engine::TransitionType::Back)
            .set_ease(engine::EaseType::In);
    } else {
        const bool horizontal = rng.randf() < 0.5;
        const auto flip = [group, horizontal](float v) {
            // Reads the current scale and changes one component, so the other axis keeps its
            // value.
            engine::Vec2 s = group->scale();
            (horizontal ? s.x : s.y) = v;
            group->set_scale(s);
        };
        // Going from 1 to -1 passes through 0, which looks like a card turning over. The second
        // half brings it back, each half taking d / 2 so that both exits last equally long.
        tween_->tween_property<float>(flip, 1.0f, -1.0f, d / 2.0)
            .set_trans(engine::TransitionType::Cubic)
            .set_ease(engine::EaseType::In);
        tween_->tween_property<float>(flip, -1.0f, 1.0f, d / 2.0)
            .set_trans(engine::TransitionType::Cubic)
            .set_ease(engine::EaseType::Out);
    }
    // Follows either exit. It is what removes the flipped logo, which ends at full size.
    tween_->tween_property<float>([group] { return group->opacity(); }, [group](float a) { group->set_opacity(a); },
                                  0.0f, svc().global.normal_anim_duration());
    co_await tween_->finished;
    animation_finished.emit();
}

// Each tick adds a figure facing left and then one facing right. The bound is tested before each
// of them, so `next_` never passes the parade's size.
void Logo::on_tick() {
    const std::size_t n = parade_.size();
    // An odd parade ends on a single, whose tick stops the timer; an even one stops at the tick
    // after its last pair.
    for (int facing : {-1, 1}) {
        if (next_ >= n) {
            timer_->stop();
            return;
        }
        add_character(next_, facing);
        ++next_;
    }
}

void Logo::add_character(std::size_t index, int facing) {
    const ParadeEntry& e = parade_[index];
    // collect() drops entries without a scene, but a list from set_parade() may hold them. Such an
    // entry uses up its turn and shows nothing.
    if (!e.scene) return;
    engine::Random& rng = engine::global_random();
    const engine::Vec2 s = size();
    // Runs from 0 towards 1, and the division needs a parade that is not empty, which on_tick()
    // ensures by its bound test.
    const double r = static_cast<double>(index) / static_cast<double>(parade_.size());
    engine::Vec2 p{s.x / 2.0f, s.y / 2.0f};
    p.x += static_cast<float>(rng.randf_range(-150.0, 150.0));
    // Later figures tend to stand higher. With a height of 720 and 10 characters, the first lands
    // 100 to 280 below the middle, the last between 62 above and 118 below it.
    p.y += static_cast<float>(rng.randf_range(-r, 1.0 - r) * s.y / 4.0 + 100.0);
    // A figure facing right stands on the left half.
    p.x -= static_cast<float>(facing) * s.x / 4.0f;
    auto* figure = holder_->add(std::make_unique<ParadeFigure>(*e.scene, facing));
    figure->set_position(p);
}

// Fades the whole splash from its present opacity, so a call in the middle of another fade does
// not jump.
void Logo::hiding() {
    if (tween_) tween_->kill();
    tween_ = engine::create_tween(this);
    tween_->tween_property<float>([this] { return opacity(); }, [this](float a) { set_opacity(a); }, 0.0f, C::LOGO_HIDING);
}

void Logo::swing() { engine::start(this, run_swing()); }

engine::Task Logo::run_swing() {
    co_await engine::next_frame();
    // Done after the awaited frame, so a tween put into `tween_` during that frame is stopped as
    // well and cannot fight over the rotation.
    if (tween_) tween_->kill();
    tween_ = engine::create_tween(this);
    tween_->set_loops(0);
    engine::Control* group = group_;
    const auto set_rotation = [group](float r) { group->set_rotation(r); };
    const auto get_rotation = [group] { return group->rotation(); };
    const float deg = static_cast<float>(std::numbers::pi / 180.0);
    // One round takes four steps of 0.3 seconds, 1.2 in all, and ends at 0 degrees, so the next
    // round continues smoothly. Each step starts from the rotation the group has at that moment.
    for (float a : {30.0f, 0.0f, -30.0f, 0.0f}) tween_->tween_property<float>(get_rotation, set_rotation, a * deg, SWING_STEP);
}

}  // namespace game
