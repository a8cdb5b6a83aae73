/*
 * Drives the battle side of a run around one castle, from the first hero to the saved snapshot.
 * Starting a run fills the castle, then a wave shuffles the side portals and makes the first
 * summon; from there a summon arms the one-shot timer whose timeout calls the next one, until the
 * wave's count is reached. The monster count, the portal queue and the last portal carry the wave
 * between those calls. Castle events are passed on as this node's own signals, and the snapshot is
 * read and written through one save section.
 */
#include "game/battle/game.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "engine/time/timer.hpp"
#include "engine/time/tween.hpp"
#include "engine/util/random.hpp"
#include "game/battle/analyzer.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/field_clear.hpp"
#include "game/battle/hero_spots.hpp"
#include "game/battle/monster_manager.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/heroes.hpp"
#include "game/combat/mob.hpp"
#include "game/combat/status.hpp"
#include "game/combat/team_manager.hpp"
#include "game/core/clickables.hpp"
#include "game/core/global.hpp"
#include "game/core/records.hpp"
#include "game/core/saves.hpp"
#include "game/core/section_reader.hpp"
#include "game/core/sound_player.hpp"
#include "game/core/test.hpp"
#include "game/core/util.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/relics.hpp"
#include "game/services.hpp"
#include "game/skills/bullet.hpp"
#include "game/skills/castle_effect.hpp"

namespace game {
namespace {

// Never negative, and small enough to pass through a double in the save without losing a digit.
int random_seed() {
    return static_cast<int>(engine::global_random().randi_range(0, std::numeric_limits<int>::max()));
}

}  // namespace

// The weights add up to 40, so the walk stays put 2 times in 40 (5%) and goes one up or one down
// 19 times in 40 each (47.5%).
const Json& Game::SUMMON() {
    static const Json table = {
        {"0", {{"weight", 2}, {"value", 0}}},
        {"1", {{"weight", 19}, {"value", 1}}},
        {"-1", {{"weight", 19}, {"value", -1}}},
    };
    return table;
}

Game::Game() : engine::Node2D("Game") {
    castle_ = make_child<Castle>();
    timer_ = make_child<engine::Timer>("SummonTimer");
    // One-shot, because the interval depends on how many monsters are out: a summon arms the timer
    // anew, and the chain ends with the summon that does not.
    timer_->set_one_shot(true);
    timer_->timeout.connect(this, [this] { summon(); });
}

Game::~Game() = default;

void Game::ready() {
    engine::Node2D::ready();
    // The place stop_shake puts the view back to, so it has to be taken before a shake moves this
    // node.
    origin_position_ = position();
    Services& sv = svc();
    castle_->start_scene();
    // These signals belong to services that live outside this node, so their connections are held
    // in links_ as scoped ones. The castle is a child, and the connections to its signals are not
    // kept.
    links_.emplace_back(sv.monster_manager.show_boss.connect(this, [this](Monster* m) { on_show_boss(m); }));
    links_.emplace_back(sv.saves.save_all_signal.connect(this, [this] { on_save_all(); }));
    links_.emplace_back(sv.ascensions.start_ascension.connect(this, [this] { on_start_ascension(); }));
    castle_->building_pressed.connect(this, [this](const std::string& b) { building_pressed.emit(b); });
    castle_->hp_changed.connect(this, [this](double v, double r) { hp_changed.emit(v, r); });
    castle_->game_over.connect(this, [this] {
        svc().sound_player.play_sfx("game_over");
        game_over.emit();
    });
    castle_->shake_screen.connect(this, [this](double force) { shake_screen(force, 1, true); });
    castle_->show_hero.connect(this, [this](const std::string& k) { show_hero.emit(k); });
}

Json Game::section() const {
    // A section that is missing or not an object reads as an empty object, so callers can look up
    // and assign keys without a check.
    Json g = svc().saves.l(SAVE_KEY);
    return g.is_object() ? g : Json::object();
}

// ---- Runs ------------------------------------------------------------------------------------

bool Game::start_game() {
    Services& sv = svc();
    sv.global_tree.calculate_auto_click();
    sv.difficulty.start_game();
    // Must be read before set_has_game(true) below, after which a new run could not be told from a
    // resumed one.
    first_wave_ = !sv.difficulty.has_game();
    if (first_wave_) {
        sv.difficulty.new_game();
        sv.relics.material_count = 0;
        castle_->recreate(1.0);
        castle_->revive = 1;
    } else {
        const Json g = section();
        const SectionReader r(g, SAVE_KEY);
        // Saved numbers are forced into range: a castle ratio of 1.7 becomes 1.0 and a revive
        // count of -2 becomes 0. Missing values give a full castle and one revive, as in a new
        // run.
        castle_->recreate(std::clamp(r.real("castle", 1.0), 0.0, 1.0));
        castle_->revive = std::max(r.whole("revive", 1), 0);
        if (const Json* list = r.list("heroes")) {
            for (const Json& record : *list) {
                // A record that is not an object gets end() here, and the test below stops at
                // is_object() before the iterator is looked at. One bad record costs that hero,
                // not the resume.
                const auto key = record.is_object() ? record.find("key") : record.end();
                if (!record.is_object() || key == record.end() || !key->is_string()) {
                    r.warn("a hero record without a key is skipped");
                    continue;
                }
                add_hero(key->get<std::string>(), record);
            }
        }
    }
    sv.relics.apply_relics();
    sv.difficulty.set_has_game(true);
    return first_wave_;
}

void Game::refresh_map() {
    // Goes by has_game, so for a new run this has to come before start_game sets it. Called
    // afterwards, it would clear first_wave_, and new_wave would then wait and step past the start
    // wave.
    first_wave_ = !svc().difficulty.has_game();
    if (first_wave_) {
        map_seed_ = random_seed();
    } else {
        const Json g = section();
        const auto it = g.find("map_seed");
        // A resumed run gets its old seed back and so the same ground. Without a usable number a
        // fresh seed is drawn.
        map_seed_ = it != g.end() && it->is_number() ? static_cast<int>(it->get<double>()) : random_seed();
    }
    castle_->change_tile_map(map_seed_);
}

void Game::add_hero(std::string_view key, const Json& saved) {
    Services& sv = svc();
    // Made first: a key the roster no longer holds must not count in its teams for the run.
    std::unique_ptr<Hero> hero = sv.heroes.create_hero(key, Json(saved));
    if (!hero) return;
    sv.team_manager.add_to_team(key);
    // Taken before the move, which hands ownership to the castle and leaves the unique_ptr empty.
    // The signals below are connected through this plain pointer.
    Hero* h = hero.get();
    castle_->put_hero(std::move(hero));
    heroes_.emplace_back(key);
    // Set from the list's size instead of counted up, so the two cannot drift apart.
    sv.difficulty.hero_count = static_cast<int>(heroes_.size());
    h->offer_choices.connect(this, [this](Hero* who, const std::vector<std::string>& choices) {
        show_choices.emit(who, choices);
    });
    h->show_boosts.connect(this, [this](Hero* who) { show_boosts.emit(who); });
}

void Game::add_exp(double v) { castle_->gain_exp(v); }

void Game::gain_level(int v) { castle_->gain_level(v); }

void Game::to_battle() {
    refresh_map();
    stop_shake();
    castle_->move_camera(false);
}

void Game::to_castle() {
    stop_shake();
    castle_->move_camera(true);
    castle_->show_all_wanderers();
}

// ---- Waves -----------------------------------------------------------------------------------


engine::Task Game::new_wave(bool add_wave) {
    Services& sv = svc();
    sv.analyzer.clear();
    for (Hero* h : castle_->heroes()) h->get_ready();
    // A coroutine pause: what follows runs only when the shared timer is done, while the heroes
    // have already been made ready. The first wave goes straight on.
    if (!first_wave_) co_await Util::wait_for(sv.global.global_timer(), BATTLE_WAIT);
    Difficulty& d = sv.difficulty;
    if (first_wave_) {
        // The new run's start wave stays.
        first_wave_ = false;
    } else if (add_wave) {
        // The check value is the distance between boss waves that a doubled step must respect, and
        // fast progress has one of its own.
        int check = Difficulty::WAVE_FOR_BOSS;
        int step = 1;
        if (d.fast_progress()) {
            step *= Difficulty::FAST_PROGRESS_WAVE;
            check = Difficulty::FAST_PROGRESS_CANNOT_SKIP;
        }
        // A skip never jumps over a boss wave.
        const bool boss_next = d.wave() % check == check - 1;
        if (!boss_next && sv.all_boosts.skip_wave()) step *= 2;
        if (sv.test.test() && sv.test.faster_progress) step *= 10;
        d.set_wave(d.wave() + step);
    }
    // Tested with >= because a step larger than one can pass the limit without landing on it.
    if (d.wave() >= d.origin_max_wave()) d.unlock_new();
    castle_->start_wave();
    // Has to be zero before the first summon below, which compares it with the wave's total.
    monster_count_ = 0;
    d.print_wave_info();
    // The side portals in random order; the central one is left out because the first summon takes
    // it. With four portals the list holds 1, 2 and 3, so the first four summons use four
    // different portals.
    portals_.clear();
    for (int i = 0; i < castle_->portal_count(); ++i)
        if (i != CENTRAL_PORTAL) portals_.push_back(i);
    engine::Random& rng = engine::global_random();
    // A Fisher-Yates shuffle: the last open place swaps with a random one at or before it, then
    // the open part shrinks by one.
    for (std::size_t i = portals_.size(); i > 1; --i)
        std::swap(portals_[i - 1], portals_[static_cast<std::size_t>(rng.randi_range(0, static_cast<std::int64_t>(i) - 1))]);
    sv.monster_manager.start_wave();
    sv.analyzer.start();
    show_wave_ratio.emit(d.wave_time() + 1.0);
    summon(CENTRAL_PORTAL);
}

void Game::summon(std::optional<int> index) {
    Services& sv = svc();
    // The timer is armed after the last monster too, so a wave of five closes on the sixth call,
    // one interval after the fifth summon.
    if (monster_count_ >= sv.difficulty.monster_count()) {
        // The whole wave is out (a boss-only wave closes at its first summon).
        castle_->end_summon();
        return;
    }
    // Counted before the manager is asked and even when it gives no monster, so an empty turn
    // still brings the wave nearer to its end.
    ++monster_count_;
    Monster* monster = sv.monster_manager.next();
    // Three sources in order: the portal asked for, the next one of the shuffled list, and once
    // that is used up a weighted walk from the last portal.
    int portal = 0;
    if (index) {
        portal = *index;
    } else if (!portals_.empty()) {
        portal = portals_.front();
        portals_.erase(portals_.begin());
    } else {
        const Json& table = SUMMON();
        const std::string key = Util::random(table);
        const int step = table.at(key).at("value").get<int>();
        // Adding 3 keeps the sum from going negative before the remainder. From portal 0 a step of
        // -1 gives 2 % 3 = 2, and from portal 2 a step of 1 gives 6 % 3 = 0, so the walk circles
        // through portals 0 to 2.
        portal = (portal_index_ + step + 3) % 3;
    }
    portal_index_ = portal;
    if (monster) castle_->add_monster(monster, portal);
    start_timer(sv.difficulty.summon_interval(monster_count_));
}

void Game::start_timer(double d) {
    if (timer_->is_inside_tree()) timer_->start(d);
}

// A boss shown this way is not added to monster_count_ and leaves the portal walk where it was, so
// the wave still makes its full number of summons. The shake runs five loops without dimming the
// wall.
void Game::on_show_boss(Monster* boss) {
    if (!boss) return;
    castle_->add_monster(boss, CENTRAL_PORTAL);
    shake_screen(20.0, 5, false);
}

void Game::clear_field() {
    if (tree()) FieldClear::recycle_groups(*tree(), {Bullet::GROUP, CastleEffect::GROUP, Mob::GROUP, "monster"});
}

void Game::reset() {
    Services& sv = svc();
    // Stopped first, so no later timeout summons a monster into the emptied castle.
    timer_->stop();
    sv.monster_manager.stop_game();
    Util::time_cost([this] { castle_->clear(); }, "Game reset");
    heroes_.clear();
    sv.difficulty.hero_count = 0;
}

// After a reset this works only within the same frame, while the removed heroes are still children
// of the spots. Later on, an empty list would be handed over.
void Game::record_game() {
    Json records = Json::array();
    for (const Hero* h : castle_->heroes()) records.push_back(h->save());
    // The heroes the reset removed are freed only at the end of the frame, so they still count.
    if (records.empty())
        for (const auto& c : castle_->hero_spots().children())
            if (const auto* h = dynamic_cast<const Hero*>(c.get())) records.push_back(h->save());
    svc().records.add_record(records);
}

// ---- Screen shake ----------------------------------------------------------------------------

void Game::stop_shake() {
    // The tween is killed before the wall and position are set back, or its next step would
    // overwrite them. A killed tween may stop halfway, so both values are restored by hand.
    if (shake_tween_) shake_tween_->kill();
    shake_tween_.reset();
    castle_->wall().set_modulate(castle_->wall().modulate().with_alpha(1.0f));
    set_position(origin_position_);
}

// A finished tween stays in shake_tween_ until the next stop, so the pointer alone does not tell.
bool Game::shaking() const { return shake_tween_ && shake_tween_->is_running(); }

// A new shake replaces a running one. The old one is settled before the settings are checked, so
// the view comes to rest even when shaking is switched off or no battle is on.
void Game::shake_screen(double shake, int loop, bool alpha) {
    stop_shake();
    const Global& hub = svc().global;
    if (!hub.screen_shake || !hub.in_battle) return;
    engine::Random& rng = engine::global_random();
    const engine::Vec2 offset = engine::Vec2{static_cast<float>(rng.randf_range(-1.0, 1.0)),
                                             static_cast<float>(rng.randf_range(-1.0, 1.0))} *
                                static_cast<float>(shake);
    // The wall's lowest opacity: a shake of 10 gives 0.5 and a shake of 20 gives 0, so a flashing
    // shake should not be stronger than 20.
    const float flash = alpha ? static_cast<float>(1.0 - 0.5 * shake / 10.0) : 1.0f;
    engine::Node2D* wall = &castle_->wall();
    auto set_alpha = [wall](float a) { wall->set_modulate(wall->modulate().with_alpha(a)); };
    auto set_pos = [this](engine::Vec2 p) { set_position(p); };
    shake_tween_ = engine::create_tween(this);
    // A loop count of zero or less still gives one pass.
    shake_tween_->set_loops(std::max(loop, 1));
    // A loop is two steps, out for 0.1 and back for 0.1, with opacity and position moving side by
    // side, so five loops take 1.0. The offset was drawn once above, so the loops swing to the
    // same point.
    shake_tween_->tween_property<float>(set_alpha, 1.0f, flash, 0.1);
    shake_tween_->parallel()
        .tween_property<engine::Vec2>(set_pos, engine::Vec2{}, offset, 0.1)
        .set_trans(engine::TransitionType::Bounce);
    shake_tween_->tween_property<float>(set_alpha, flash, 1.0f, 0.1);
    shake_tween_->parallel().tween_property<engine::Vec2>(set_pos, offset, engine::Vec2{}, 0.1);
}

// ---- Save section ----------------------------------------------------------------------------

void Game::on_save_all() {
    Services& sv = svc();
    // Starts from the stored section, so a save outside a battle writes the last snapshot back
    // instead of wiping it.
    Json g = section();
    if (sv.difficulty.has_game() && sv.global.in_battle) {
        // With no status the castle ratio of the earlier snapshot stays in place.
        if (const Status* s = castle_->status.get()) g["castle"] = s->hp_ratio();
        g["revive"] = castle_->revive;
        g["map_seed"] = map_seed_;
        Json list = Json::array();
        for (const Hero* h : castle_->heroes()) list.push_back(h->save());
        g["heroes"] = std::move(list);
    }
    sv.saves.s(SAVE_KEY, std::move(g));
}

// Replaces the snapshot with an empty object, so neither heroes nor map seed carry over.
void Game::on_start_ascension() { svc().saves.s(SAVE_KEY, Json::object()); }

// ---- The castle, as the run controller sees it -------------------------------------------------

void Game::castle_wave_finished() { castle_->wave_finished(); }

void Game::set_invincible(bool on) {
    if (Status* st = castle_->status.get()) st->invincible = on;
}

void Game::restore(double ratio) { castle_->restore(ratio); }

std::vector<Status*> Game::heroes() const {
    std::vector<Status*> out;
    // Heroes without a status are passed by, so an index in this list need not match one in
    // hero_keys(). The pointers stay owned by the heroes.
    for (Hero* h : castle_->heroes())
        if (Status* st = h->status.get()) out.push_back(st);
    return out;
}

void Game::change_color(double duration, bool add_index, bool lose, bool force_change) {
    castle_->change_color(duration, add_index, lose, force_change);
}

void Game::stop_portals() { castle_->stop_portals(); }
void Game::stop_check_traits() { castle_->stop_check_traits(); }
void Game::change_day_night() { castle_->change_day_night(); }
void Game::clear_wanderers() { castle_->clear_wanderers(); }

void Game::refresh_character() { castle_->refresh_character(); }

void Game::move_wanderers() { castle_->move_wanderers(svc().heroes.all_out, castle_->wanderer_keys()); }

// Leaves map_seed_ as it is, so a save still holds the seed refresh_map chose.
void Game::change_tile_map(std::int64_t seed) { castle_->change_tile_map(static_cast<int>(seed)); }

void Game::set_castle_opacity(float a) {
    // Changes the alpha alone and keeps the castle's current tint.
    engine::Color c = castle_->modulate();
    c.a = a;
    castle_->set_modulate(c);
}

}  // namespace game
