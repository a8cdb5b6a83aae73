/*
 * Drives a run from the title to the summary by joining the scene, the UI and the shared services
 * through signals. The title's end leads to start_first(), and start_game() opens either a hero
 * pick or a wave. Each finished wave offers reward cards, and the chosen one leads to the win, the
 * next wave or a further pick that carries on from there. A pick comes back as an index into the
 * list stored when its cards were shown, so that list must not change in between. Waiting steps
 * are coroutines, and in_battle may change while they wait.
 */
#include "game/battle/main.hpp"

#include <algorithm>
#include <chrono>
#include <map>

#include "engine/core/signal_registry.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/input/action_map.hpp"
#include "engine/input/input_event.hpp"
#include "engine/os/os.hpp"
#include "engine/i18n/text_format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/color_rect.hpp"
#include "engine/ui/label.hpp"
#include "engine/util/random.hpp"
#include "engine/time/tween.hpp"
#include "game/battle/analyzer.hpp"
#include "game/battle/cloud.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/monster_manager.hpp"
#include "game/battle/run_scene.hpp"
#include "game/battle/weather.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/heroes.hpp"
#include "game/combat/status.hpp"
#include "game/core/achievements.hpp"
#include "engine/resources/scene_registry.hpp"
#include "game/core/constants.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/core/notifications.hpp"
#include "game/core/pool.hpp"
#include "game/core/records.hpp"
#include "game/core/saves.hpp"
#include "game/core/signals.hpp"
#include "game/core/sound_player.hpp"
#include "game/core/start.hpp"
#include "game/core/test.hpp"
#include "game/core/times.hpp"
#include "game/core/util.hpp"
#include "game/core/wave_reward.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/relics.hpp"
#include "game/services.hpp"
#include "game/ui/ui.hpp"
#include "game/ui/out_spread_lines.hpp"
#include "game/ui/vignette.hpp"

namespace game {

namespace {

std::string key_of(const ChoiceRecord& card) { return card.key; }

// A count of zero or less still means one card, so nothing on offer vanishes when
// on_wave_finished() repeats cards by their count.
int count_of(const ChoiceRecord& card) { return std::max(1, card.count); }

// Matches by prefix, so the big variants such as lv_big and exp_big count as experience too.
bool is_experience(std::string_view key) { return key.starts_with("lv") || key.starts_with("exp"); }

// A card of the offers of the hero roster and the relic store, which come as dictionaries.
std::vector<ChoiceRecord> records_of(const std::vector<Json>& cards) {
    std::vector<ChoiceRecord> out;
    out.reserve(cards.size());
    for (const Json& c : cards) {
        ChoiceRecord r;
        // A field that is missing or of the wrong type is skipped and keeps the record's default.
        if (const auto it = c.find("info"); it != c.end() && it->is_string()) r.info = it->get<std::string>();
        if (const auto it = c.find("key"); it != c.end() && it->is_string()) r.key = it->get<std::string>();
        // Converting a NaN or an out-of-range double to int is undefined, hence the finite check
        // and the clamp; 1e9 still fits a 32-bit int.
        if (const auto it = c.find("count"); it != c.end() && it->is_number() && std::isfinite(it->get<double>()))
            r.count = static_cast<int>(std::clamp(it->get<double>(), 0.0, 1e9));
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace

Main::Main(RunScene& scene, UI& ui, Links links) : engine::Control("Main"), scene_(scene), ui_(ui), links_(std::move(links)) {
    set_process_mode(engine::ProcessMode::Always);
    // The pointer goes through to the world (heroes, buildings, the swipe) unless the blocker
    // or the title overlay is up.
    set_mouse_filter(engine::MouseFilter::Ignore);
    game_holder_ = make_child<engine::Control>("GameHolder");
    game_holder_->set_custom_minimum_size(Global::GAME_SIZE);
    // It only holds the field's place: the presses go through to the town and the field.
    game_holder_->set_mouse_filter(engine::MouseFilter::Ignore);
    misc_holder_ = make_child<engine::Node2D>("MiscHolder");
    day_night_ = make_child<engine::ColorRect>(engine::Color{0.05f, 0.05f, 0.2f, 0.45f}, "DayNight");
    // Fades work on the modulate's alpha, which starts at 0 to keep the tint hidden; the colour's
    // own 0.45 stays as it is.
    day_night_->set_modulate(day_night_->modulate().with_alpha(0.0f));
    day_night_->set_mouse_filter(engine::MouseFilter::Ignore);
    blocker_ = make_child<engine::Control>("Blocker");
    blocker_->set_visible(false);
    title_overlay_ = make_child<engine::Control>("TitleOverlay");
    title_overlay_->set_visible(false);
    skip_ = title_overlay_->make_child<engine::Button>(engine::tr("SKIP"), "Skip");
    (void)skip_->pressed.connect(this, [this] { on_skip_pressed(); });
    hint_ = title_overlay_->make_child<engine::Label>(std::string(), "Hint");
    // The hint runs along the bottom of the title, clear of the Skip button in its corner.
    hint_->set_position({0.0f, Global::GAME_SIZE.y - HINT_HEIGHT});
    hint_->set_size({Global::GAME_SIZE.x, HINT_HEIGHT});
    hint_->set_horizontal_alignment(engine::HAlign::Center);
    hint_->set_mouse_filter(engine::MouseFilter::Ignore);
}

Main::~Main() = default;

double Main::now() const {
    if (links_.now) return links_.now();
    // The game's clock seam, so that a replayed headless game reads the same times.
    return engine::os().unix_time();
}

int Main::big_scale() const {
    return links_.big_scale ? links_.big_scale() : svc().global.big_scale();
}

bool Main::title_showing() const { return title_overlay_->is_visible(); }

// ---- Start-up ------------------------------------------------------------------------------------

void Main::ready() {
    Services& s = svc();
    Global& hub = s.global;
    hub.misc_holder = misc_holder_;
    hub.main = this;
    // The hub drops the layer at once on phones and tablets.
    hub.set_cloud(game_holder_->make_child<Cloud>());
    // The pointer is asked for again because the hub may already have dropped the layer handed
    // over above.
    if (Cloud* cloud = hub.cloud()) cloud->show_cloud(hub.show_cloud);
    s.weather.day_night_node = day_night_;
    // A game that opens at night fades the tint in here, from alpha 0 to 1 over NIGHT_FADE.
    if (s.weather.is_night()) {
        auto tw = engine::create_tween(day_night_);
        tw->tween_property<float>([this](float a) { day_night_->set_modulate(day_night_->modulate().with_alpha(a)); },
                                  0.0f, 1.0f, NIGHT_FADE);
    }
    connect_signals();
    ui_.show_currency();
    set_in_battle(false);
    ui_.switch_to(false);
    hub.toggle_controls();
    s.difficulty.check_max_difficulty();
    hub.less_effect = static_cast<bool>(hub.less_effect);
    hub.real_game = true;
    // The trip through a 64-bit integer drops the fraction, so the record is a whole number of
    // seconds.
    s.records.record(Records::MISCS::GAME_FIRST_START, static_cast<double>(static_cast<std::int64_t>(now())), false);
    hub.auto_translate();
    hub.auto_size();
}

// Keeps the connections it makes in links_to_services_. The handlers capture no local reference to
// the services but call svc() when they run, and those that need to wait are launched as tasks,
// since a signal handler cannot wait itself.
void Main::connect_signals() {
    Services& s = svc();
    auto& l = links_to_services_;
    l.emplace_back(s.global.shut_down.connect([this] {
        if (svc().global.is_mobile()) return;
        // The vignette is made at the first shut-down and reused later. Moving it to the last
        // child index puts it after its siblings again, even if children were added since.
        if (!vignette_) vignette_ = make_child<Vignette>();
        move_child(vignette_, static_cast<int>(child_count()) - 1);
        vignette_->set_visible(true);
        vignette_->shut_down();
    }));
    l.emplace_back(s.currencies.number_changed.connect([this] { ui_.show_currency(); }));
    (void)s.named_signals.declare(GlobalTree::changed_signal("max_ruby_from_wave"));
    // The name is declared just above, before anything connects to it. A connection that fails is
    // left out, as its result must not be dereferenced.
    if (auto c = s.named_signals.connect(GlobalTree::changed_signal("max_ruby_from_wave"), this,
                                         [this](const engine::SignalArgs&) { ui_.show_currency(); });
        c.ok())
        l.emplace_back(std::move(*c));
    l.emplace_back(s.difficulty.wave_changed.connect([this] { ui_.show_wave(svc().difficulty.wave()); }));
    l.emplace_back(s.monster_manager.wave_finished.connect([this] { engine::start(this, on_wave_finished()); }));
    l.emplace_back(s.saves.load_backup_signal.connect([this] { on_load_backup(); }));
    l.emplace_back(s.signals.mysterious_clicked_signal.connect([this] { on_mysterious_clicked(); }));
    l.emplace_back(s.signals.show_lines_signal.connect([this](bool b) { on_show_lines(b); }));
    l.emplace_back(resized.connect([this] { on_resized(); }));
    l.emplace_back(scene_.hp_changed.connect([this](double v, double r) { on_hp_changed(v, r); }));
    l.emplace_back(scene_.game_over.connect([this] { on_game_over(false); }));
    l.emplace_back(scene_.show_choices.connect(
        [this](Hero* h, const std::vector<std::string>& c) { on_show_choices(h, c); }));
    l.emplace_back(scene_.show_boosts.connect([this](Hero* h) { on_show_boosts(h); }));
    l.emplace_back(scene_.show_wave_ratio.connect([this](double r) { ui_.show_wave_ratio(r); }));
    l.emplace_back(scene_.building_pressed.connect([this](const std::string& n) { on_building_pressed(n); }));
    l.emplace_back(scene_.show_hero.connect([this](const std::string& k) { on_show_hero(k); }));
    l.emplace_back(ui_.start_game.connect([this] { engine::start(this, start_game()); }));
    l.emplace_back(ui_.choose_hero.connect([this](int i) { on_choose_hero(i); }));
    l.emplace_back(ui_.start_choose_hero.connect([this] { choose_hero(); }));
    l.emplace_back(ui_.choose_boost.connect([this](int i) { on_choose_boost(i); }));
    l.emplace_back(ui_.choose_relic.connect([this](int i) { on_choose_relic(i); }));
    l.emplace_back(ui_.terms_confirmed_signal.connect([this] { engine::start(this, start_first()); }));
    l.emplace_back(ui_.test.connect([this](const std::string& t) { on_test(t); }));
    l.emplace_back(ui_.move_wanderer.connect([this] { on_move_wanderer(); }));
    l.emplace_back(ui_.clean_up.connect([] { svc().pool.clean(true); }));
    l.emplace_back(ui_.wave_reward.connect([this](int i, engine::Vec2 p) { on_wave_reward(i, p); }));
    l.emplace_back(ui_.give_up.connect([this](bool c) { on_give_up(c); }));
    l.emplace_back(ui_.go_back.connect(
        [this](bool r, bool c, bool q) { engine::start(this, on_go_back(r, c, q)); }));
}

// ---- Title and first start ---------------------------------------------------------------------

void Main::show_start() {
    Services& s = svc();
    s.sound_player.stop_bgm();
    title_overlay_->set_visible(true);
    scene_.clear_wanderers();
    ui_.show_ui(false);
    skip_->set_visible(!s.difficulty.first_start);
    const auto& hints = C::HINTS;
    hint_->set_text(engine::tr(hints[static_cast<std::size_t>(engine::global_random().randi() % hints.size())]));
    // A title maker in the links takes precedence; without one the registered title scene is used,
    // and with neither the title ends at once through on_start_finished().
    title_ = links_.make_title ? links_.make_title() : Links::Title{};
    if (!links_.make_title && engine::scenes().has(TITLE_SCENE)) {
        // The start-up chain's title scene.
        if (auto start = engine::scenes().make_as<Start>(TITLE_SCENE)) {
            // Taken before ownership moves into title_.node. The skip and playing callbacks keep
            // using this raw pointer, and title_alive_ stops on_skip_pressed() from calling them
            // once the title has finished.
            Start* st = start.get();
            title_.finished = &st->animation_finished;
            title_.skip = [st] { st->skip(); };
            title_.playing = [st] { return !st->finished(); };
            title_.node = std::move(start);
        }
    }
    // The owning pointer is moved into game_holder_ below, so this handle is what
    // on_start_finished() uses to free the title after the fade.
    if (title_.node) title_node_ = title_.node.get();
    if (!title_.node) {
        // No title scene to play: the title ends at once.
        on_start_finished();
        return;
    }
    // The flag and the connection come before add_child(), so a title that ends while it is being
    // added still reaches on_start_finished(), which clears the flag.
    title_alive_ = true;
    if (title_.finished) (void)title_.finished->connect(this, [this] { on_start_finished(); });
    game_holder_->add_child(std::move(title_.node));
}

void Main::on_skip_pressed() {
    // A title that gives no playing callback counts as still playing. The first start cannot be
    // skipped by key either, in line with its hidden Skip button.
    if (title_alive_ && title_.skip && (!title_.playing || title_.playing()) && !svc().difficulty.first_start)
        title_.skip();
}

bool Main::input(const engine::InputEvent& event) {
    const auto* pressed = event.as<engine::KeyEvent>();
    // Only a fresh press counts: without the echo check a held key would flip the UI on and off
    // repeatedly. This test comes before the title's, so the toggle works there too.
    if (pressed && pressed->pressed && !pressed->echo && pressed->keycode == DEBUG_HUD_KEY && svc().global.debug()) {
        ui_.set_visible(!ui_.is_visible());
        return true;
    }
    // While the title shows or loading lasts, key events, releases included, are answered with
    // true, except for the pause key. The cancel action is tested first so that it can skip the
    // title, and it returns true even when there is nothing to skip.
    if (!title_showing() && !loading_) return false;
    if (engine::action_map().is_press(event, "ui_cancel")) {
        on_skip_pressed();
        return true;
    }
    const auto* key = event.as<engine::KeyEvent>();
    if (key && key->keycode == Global::PAUSE_KEY) return false;
    return key != nullptr;
}

void Main::on_start_finished() {
    title_alive_ = false;
    // Both opacities drop to 0 before the UI is shown, so nothing flashes up at full strength
    // ahead of the fade.
    ui_.set_opacity(0.0f);
    scene_.set_castle_opacity(0.0f);
    ui_.show_ui(true);
    title_overlay_->set_visible(false);
    scene_.refresh_character();
    auto tw = engine::create_tween(this);
    tw->tween_property<float>(
        [this](float a) {
            ui_.set_opacity(a);
            scene_.set_castle_opacity(a);
        },
        0.0f, 1.0f, TITLE_FADE);
    // Runs after the fade, so the title node stays in place beneath the appearing UI until it is
    // complete.
    tw->tween_callback([this] {
        engine::start(this, start_first());
        if (engine::Node* title = title_node_.get()) title->queue_free();
    });
}

engine::Task Main::start_first() {
    Services& s = svc();
    loading_ = false;
    s.times.all_load_complete = true;
    // Ends here without touching first_game; when the terms are confirmed, the signal starts this
    // routine again from the top, and the first-game steps follow then.
    if (Util::is_mobile() && C::SHOW_TERMS && !ui_.terms_confirmed) {
        ui_.show_terms();
        co_return;
    }
    // The flag is cleared after the dialogue, not before it, so a dialogue that is cut short
    // leaves first_game set. A first start then goes straight into a run.
    if (s.difficulty.first_game) {
        if (links_.game_start_dialogue) co_await links_.game_start_dialogue();
        s.difficulty.first_game = false;
        if (s.difficulty.first_start) {
            engine::start(this, start_game());
            s.difficulty.first_start = false;
        }
    }
}

// ---- Run start and hero picks --------------------------------------------------------------------

engine::Task Main::start_game() {
    Services& s = svc();
    Global& hub = s.global;
    // A second start request during a battle is ignored, which also means the flag must be cleared
    // before a restart.
    if (hub.in_battle) co_return;
    // Input stays blocked while the view moves to the battle; both ways out after the wait lift
    // the block again.
    hub.set_need_block(true);
    s.pool.clean(true);
    s.notifications.clear();
    s.monster_manager.clear();
    on_hp_changed(hub.castle_hp(), 1.0);
    ui_.show_wave(s.difficulty.current_start_wave());
    set_in_battle(true);
    ui_.switch_to(true);
    scene_.to_battle();
    co_await Util::wait_for(hub.global_timer(), hub.normal_anim_duration() * (C::TO_BATTLE_TIME_SCALE + TO_BATTLE_EXTRA));
    if (!hub.in_battle) {
        // The battle ended during the wait: the HUD's buttons must not stay blocked.
        hub.set_need_block(false);
        co_return;
    }
    hub.set_need_block(false);
    // The run clock books battle time on the engine's tick count; the wall clock's Unix time
    // would make the first booking of the run a jump of decades.
    s.difficulty.last_record_time = s.difficulty.ticks_msec();
    won_ = false;
    // True means a fresh run: the flags are set before the cards open, and on_choose_hero() starts
    // the first wave once enough heroes are picked. False goes straight to a wave with add_wave
    // off, which skips the time record and the save in start_new_wave().
    if (scene_.start_game()) {
        start_choose_hero_ = true;
        start_new_game_ = true;
        choose_hero();
        ui_.show_game_goal();
        s.records.add(Records::MISCS::GAME_PLAYED, 1);
    } else {
        start_new_game_ = false;
        engine::start(this, start_new_wave(false));
        ui_.setup_game_speed();
    }
    ui_.check_speed_button();
}

void Main::choose_hero() {
    Services& s = svc();
    if (s.difficulty.hero_maxed()) return;
    // Replaces the stored offer that on_choose_hero() indexes, so the cards on screen and this
    // list have to come from the same call.
    current_hero_choices_ = records_of(s.heroes.create_hero_choices(scene_.hero_keys(), s.difficulty.hero_count));
    // Each card shows the hero's portrait in its own colours.
    for (ChoiceRecord& card : current_hero_choices_) {
        const std::string key = key_of(card);
        card.texture = s.heroes.portrait(key);
        // A key without a row in the hero table keeps the record's default icon and colours.
        if (const Heroes::HeroRow* row = s.heroes.find(key)) {
            card.icon = row->icon;
            card.color = row->change_color;
            card.modulate = row->modulate;
        }
    }
    ui_.show_hero_choices(current_hero_choices_);
}

void Main::on_choose_hero(int index) {
    if (index < 0 || index >= static_cast<int>(current_hero_choices_.size())) {
        log::warning("hero choice " + std::to_string(index) + " is not on offer");
        return;
    }
    Services& s = svc();
    scene_.add_hero(key_of(current_hero_choices_[static_cast<std::size_t>(index)]));
    // Picks repeat until the starting number is reached. With a starting number of 3 and no heroes
    // yet, the first two picks open new cards and the third goes on below.
    if (static_cast<int>(scene_.heroes().size()) < s.difficulty.start_hero_count()) {
        choose_hero();
        return;
    }
    // Set by start_game() and by the hero reward card. A pick opened in another way, such as the
    // UI's start_choose_hero signal, adds its hero but must not start a wave.
    if (!start_choose_hero_) return;
    start_choose_hero_ = false;
    // Happens once per fresh run, after the last starting hero, so the first save already holds
    // the full starting group.
    if (start_new_game_) {
        ui_.setup_game_speed();
        s.global.save_all();
        start_new_game_ = false;
    }
    if (s.global.in_battle) {
        // A hero card taken after the final wave also ends up here, so the win is checked before
        // another wave starts.
        if (run_won()) engine::start(this, win());
        else engine::start(this, start_new_wave());
    }
}

void Main::choose_relic() {
    current_relic_choices_ = records_of(svc().relics.create_choices());
    ui_.show_relic_choices(current_relic_choices_);
}

// Carries the run on after the relic card, because on_wave_reward() leaves the next wave to this
// pick. An index out of range changes nothing and starts nothing.
void Main::on_choose_relic(int index) {
    if (index < 0 || index >= static_cast<int>(current_relic_choices_.size())) {
        log::warning("relic choice " + std::to_string(index) + " is not on offer");
        return;
    }
    svc().relics.add_relic(key_of(current_relic_choices_[static_cast<std::size_t>(index)]));
    if (run_won()) engine::start(this, win());
    else engine::start(this, start_new_wave());
}

void Main::on_show_choices(Hero* hero, const std::vector<std::string>& choices) {
    // The blocker is up from the end of a wave until the field is cleared; an offer that arrives
    // then is turned away.
    if (blocker_->is_visible()) {
        svc().test.p("show_choices but wave is over");
        return;
    }
    if (!hero) return;
    // The cards name the hero and describe each trait at its next level. An offer refused
    // because another popup is open leaves the pending pick alone: the hero keeps its point.
    if (!ui_.show_choices(*hero, choices)) return;
    // Stored only once the cards are up, so a refused offer cannot replace the hero and traits
    // that on_choose_boost() will look up.
    current_hero_ = hero;
    current_boost_choices_ = choices;
}

void Main::on_show_boosts(Hero* hero) {
    if (blocker_->is_visible() || !hero) return;
    ui_.show_boosts(*hero);
}

void Main::on_choose_boost(int index) {
    // The hero may have gone while the cards were open, so the handle is resolved again and the
    // pick dropped if he is no longer in the tree.
    Hero* hero = current_hero_.get();
    if (!hero || !hero->is_inside_tree()) return;
    if (index < 0 || index >= static_cast<int>(current_boost_choices_.size())) {
        log::warning("trait choice " + std::to_string(index) + " is not on offer");
        return;
    }
    hero->select_boost(current_boost_choices_[static_cast<std::size_t>(index)]);
}

// ---- Forwarding ------------------------------------------------------------------------------------

void Main::on_hp_changed(double value, double ratio) {
    ui_.show_hp(value, ratio);
    // A ratio exactly at the limit already warns. The start is requested again on each change
    // while the ratio stays that low.
    if (ratio <= WARNING_RATIO) ui_.start_warning();
    else ui_.stop_warning();
}

void Main::on_building_pressed(const std::string& name) {
    if (svc().global.in_battle) return;
    if (links_.show_building_popup) links_.show_building_popup(name);
}

void Main::on_show_hero(const std::string& key) {
    Services& s = svc();
    if (!s.global.in_battle && s.building_boosts.tavern_unlocked()) ui_.on_show_hero(key);
}

void Main::on_move_wanderer() {
    Heroes& heroes = svc().heroes;
    heroes.all_out = !heroes.all_out;
    scene_.move_wanderers();
}

void Main::on_test(std::string_view type) {
    if (type == "add_hero") {
        if (!svc().global.need_block()) choose_hero();
    } else if (type == "bg") {
        scene_.change_day_night();
        if (!svc().global.in_battle) scene_.change_tile_map(static_cast<std::int64_t>(engine::global_random().randi()));
    }
}

void Main::on_load_backup() {
    svc().weather.reset_weather();
    show_start();
}

void Main::on_mysterious_clicked() {
    if (svc().ascensions.world_saved()) {
        svc().signals.show_ending_signal.emit();
        if (links_.show_save_the_world) links_.show_save_the_world();
    } else if (links_.confirm_ascension) {
        links_.confirm_ascension();
    }
}

void Main::on_show_lines(bool b) {
    if (svc().global.less_effect) return;
    // A layer found under this node is reused; otherwise one is made at the first call and kept as
    // a child for later ones.
    auto* lines = dynamic_cast<OutSpreadLines*>(find_child("OutSpreadLines", true));
    if (!lines) lines = make_child<OutSpreadLines>();
    if (b) lines->show_lines();
    else lines->hide_lines();
}

void Main::on_resized() {
    svc().signals.window_resized_signal.emit();
    day_night_->set_size(size());
}

// ---- Wave end and reward cards ---------------------------------------------------------------------

engine::Task Main::on_wave_finished() {
    Services& s = svc();
    Global& hub = s.global;
    scene_.castle_wave_finished();
    s.currencies.gain_wave_ruby();
    // Only a slow-down made here is undone below, whatever the setting says by then.
    const bool slowed = hub.slow_down_on_wave_finished;
    if (slowed) hub.slow_down(true);
    // Until the wait is over, the blocker also makes on_show_choices(), on_show_boosts() and
    // on_give_up() turn requests away, so no popup opens over a field about to be cleared.
    blocker_->set_visible(true);
    scene_.set_invincible(true);
    ui_.show_damage_info();
    co_await Util::wait_for(hub.global_timer(), WAVE_END_WAIT);
    Util::time_cost([this] { scene_.clear_field(); }, "clear_field", "Game");
    s.pool.clean(false);
    if (slowed) hub.slow_down(false);
    blocker_->set_visible(false);
    scene_.set_invincible(false);
    // Tested only after the slow-down, the blocker and the invincibility are undone, so a battle
    // that ended during the wait leaves none of them behind.
    if (!hub.in_battle) co_return;
    s.sound_player.play_sfx("wave_success");

    std::vector<ChoiceRecord> offer = links_.wave_reward ? links_.wave_reward() : hub.create_wave_reward();
    if (offer.empty()) {
        // Nothing to choose is no reason to stop: the run goes on as after a card.
        log::warning("wave end: no reward cards on offer");
        s.records.add(Records::MISCS::WAVE, 1);
        if (run_won()) engine::start(this, win());
        else engine::start(this, start_new_wave());
        co_return;
    }
    // Must run before the cards are copied, since it may add a line with the total experience to
    // their text.
    const std::string chosen = pre_choose(offer);
    // Repeats each card by its count, and the UI's index refers to this longer list. Card A with
    // count 2 and card B with count 1 give A, A, B; if B was chosen beforehand, the loop below
    // stops at index 2.
    current_wave_reward_.clear();
    for (const ChoiceRecord& card : offer)
        for (int i = 0; i < count_of(card); ++i) current_wave_reward_.push_back(card);
    pre_selected_ = 0;
    for (std::size_t i = 0; i < current_wave_reward_.size(); ++i)
        if (key_of(current_wave_reward_[i]) == chosen) {
            pre_selected_ = static_cast<int>(i);
            break;
        }
    ui_.show_wave_choices(current_wave_reward_, pre_selected_);
}

// Sums over the heroes what an experience card would bring. With a wave experience of 100 and hero
// scales of 1 and 1.5, exp gives 250, and exp_big at a big scale of 3 gives 750. For lv_big the
// scale goes into each hero's level-up requirement instead, so it is not multiplied in again at
// the end.
double Main::total_experience(std::string_view key) const {
    const double wave_exp = svc().difficulty.wave_exp();
    const int scale = big_scale();
    double total = 0.0;
    for (const Status* st : scene_.heroes()) {
        if (!st) continue;
        if (key.starts_with("lv")) total += st->exp_required_to_level_up(key == "lv_big" ? scale : 1);
        else total += st->all_exp_scale() * wave_exp;
    }
    if (key == "exp_big") total *= scale;
    return total;
}

// Settles which card is marked beforehand, by falling back step by step: the player's automatic
// order, then a random big card if that upgrade is owned, then any random card. The calculator may
// swap the result at the end. An offer with cards in it always yields a key.
std::string Main::pre_choose(std::vector<ChoiceRecord>& offer) {
    Services& s = svc();
    std::vector<std::string> keys;
    for (const ChoiceRecord& c : offer) keys.push_back(key_of(c));
    auto has = [&](std::string_view k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); };

    std::string chosen;
    // A copy, so that filling in the default order below does not alter the player's setting.
    std::vector<std::string> order = s.global.auto_order;
    // No order chosen yet: the kinds in the table's order.
    if (order.empty())
        for (const C::AutoChooseRow& row : C::AUTO_CHOOSE) order.emplace_back(row.setting);
    // The order decides between kinds, and a kind that is not switched on is passed over. Within a
    // kind, the table row lists its rewards by preference and the first one on offer wins.
    for (const std::string& kind : order) {
        if (!s.global_tree.auto_choose_by_name(kind)) continue;
        for (const C::AutoChooseRow& row : C::AUTO_CHOOSE) {
            if (row.setting != kind) continue;
            for (int i = 0; i < row.reward_count && chosen.empty(); ++i)
                if (has(row.rewards[static_cast<std::size_t>(i)])) chosen = row.rewards[static_cast<std::size_t>(i)];
        }
        if (!chosen.empty()) break;
    }
    engine::Random& random = engine::global_random();
    if (chosen.empty() && s.global_tree.love_big_reward()) {
        std::vector<std::string> big;
        for (const std::string& k : keys)
            if (k.ends_with("_big")) big.push_back(k);
        if (!big.empty()) chosen = big[random.randi() % big.size()];
    }
    // Draws from the cards as offered, before they are repeated by count, so a card with count 3
    // is no likelier than one with count 1.
    if (chosen.empty() && !keys.empty()) chosen = keys[random.randi() % keys.size()];

    if (s.global_tree.calculator()) {
        const auto experience = std::count_if(keys.begin(), keys.end(), [](const std::string& k) { return is_experience(k); });
        // A comparison needs at least two experience cards; with fewer, neither the texts nor the
        // choice change.
        if (experience >= 2) {
            std::string best;
            double best_total = 0.0;
            for (ChoiceRecord& card : offer) {
                const std::string k = key_of(card);
                if (!is_experience(k)) continue;
                const double total = total_experience(k);
                std::string line = Util::bold_number(engine::tr("OVERALL"));
                // A translation without the placeholder is shown as it stands, without the number.
                if (const auto at = line.find("%s"); at != std::string::npos) line.replace(at, 2, s.global.number(total, false));
                card.info += "\n" + line;
                // On equal totals the later card wins.
                if (best.empty() || total >= best_total) {
                    best = k;
                    best_total = total;
                }
            }
            // Only an experience card is traded for a better one. If exp totals 250 and lv totals
            // 400, a chosen exp becomes lv, while a chosen card of another kind stays.
            if (is_experience(chosen)) chosen = best;
        }
    }
    return chosen;
}

void Main::on_wave_reward(int index, engine::Vec2 p) {
    if (index < 0 || index >= static_cast<int>(current_wave_reward_.size())) {
        log::warning("reward card " + std::to_string(index) + " is not on offer");
        return;
    }
    Services& s = svc();
    const std::string key = key_of(current_wave_reward_[static_cast<std::size_t>(index)]);
    // Any key containing "big" is multiplied by the big scale, others by 1; the row's take()
    // receives the result.
    const double multiplier = key.find("big") != std::string::npos ? big_scale() : 1;
    const WaveReward::Row* row = WaveReward::row(key);
    // The card acts on the run through this object, which is handed to it. An unknown key only
    // logs a warning: the wave still counts and the run goes on.
    if (row) row->take(*this, multiplier, p);
    else log::warning("reward card \"" + key + "\" is unknown");
    // Counted before the early return below, because the hero and relic picks do not count the
    // wave themselves.
    s.records.add(Records::MISCS::WAVE, 1);
    // A card that opens another pick leaves the next wave to that pick.
    if (row && row->leads_to_pick) return;
    if (run_won()) engine::start(this, win());
    else engine::start(this, start_new_wave());
}

// ---- What the reward cards do to the run -----------------------------------------------------

void Main::add_exp(double amount) { scene_.add_exp(amount); }
void Main::gain_level(int levels) { scene_.gain_level(levels); }
void Main::restore(double ratio) { scene_.restore(ratio); }
void Main::offer_hero() {
    // Makes on_choose_hero() carry the run on after the pick; without the flag the hero would join
    // and no wave would follow.
    start_choose_hero_ = true;
    choose_hero();
}
void Main::offer_relic() { choose_relic(); }

// Reaching the original last wave is necessary but not enough. With an original maximum of 50 and
// a maximum of 60, wave 55 passes the first test yet is not won; in infinite mode, reaching
// INFINITE_LAST_WAVE wins as well.
bool Main::run_won() const {
    const Difficulty& d = svc().difficulty;
    if (d.wave() < d.origin_max_wave()) return false;
    return d.wave() >= d.max_wave() || (d.infinite() && d.wave() >= Difficulty::INFINITE_LAST_WAVE);
}

engine::Task Main::win() {
    Services& s = svc();
    if (scene_.heroes().size() == 1) s.achievements.gain_achievement("ONLY_ONE");
    co_await Util::wait_for(s.global.global_timer(), WAVE_END_WAIT);
    // Set just before the summary opens and cleared by start_game() for the next run.
    won_ = true;
    show_summary("win", false);
}

engine::Task Main::start_new_wave(bool add_wave) {
    Services& s = svc();
    // The scene's wave runs as a task of its own and is not awaited, so the booking and saving
    // below happen shortly after its start, not at its end.
    engine::start(this, scene_.start_new_wave(add_wave));
    co_await Util::wait_for(s.global.global_timer(), WAVE_END_WAIT);
    if (!add_wave) co_return;
    s.difficulty.record_time();
    const double t = now();
    // Spaces out the saves: a wave that starts within SAVE_INTERVAL of the last save made here is
    // not saved.
    if (t - last_save_ > SAVE_INTERVAL) {
        last_save_ = t;
        ui_.setup_game_speed();
        s.global.save_all();
    }
}

// ---- End of a run ------------------------------------------------------------------------------------

void Main::game_over(bool clear_and_save, bool is_quit) {
    Services& s = svc();
    scene_.reset();
    s.pool.clean(true);
    scene_.record_game();
    scene_.change_color(2.0, false, false, true);
    scene_.stop_portals();
    scene_.stop_check_traits();
    s.global.pause(false);
    // A battle that is quit stays a battle for the quit's own save, which skips it.
    if (!is_quit) set_in_battle(false);
    ui_.switch_to(false, is_quit);
    scene_.to_castle();
    ui_.reset_wave();
    ui_.stop_warning();
    if (clear_and_save) {
        ui_.show_saving();
        // The saved-game flag, the wave and the relics are reset before save_all(), so that the
        // file written holds no trace of the ended run.
        s.difficulty.set_has_game(false);
        s.difficulty.set_wave(s.difficulty.start_wave());
        s.relics.clear_current();
        s.global.save_all();
    } else {
        s.difficulty.reload_extra();
    }
    s.pool.clean(true);
}

// Serves both a lost castle and a deliberate retreat. The analyzer records first, ahead of the
// summary.
void Main::on_game_over(bool from_retreat) {
    svc().analyzer.record();
    show_summary("lose", from_retreat);
}

void Main::set_in_battle(bool on) { svc().global.in_battle = on; }

void Main::show_summary(std::string_view title, bool from_retreat) {
    // The summary opens while the battle flag still stands, so its opening pauses the battle;
    // from then on the run counts as over.
    ui_.show_game_over(title, from_retreat);
    set_in_battle(false);
}

void Main::on_give_up(bool clear) {
    // Giving up is refused during the move into battle and during the clearing after a wave, when
    // those coroutines are still waiting to finish their steps.
    if (svc().global.need_block() || blocker_->is_visible()) {
        svc().test.p("give up but wave is over");
        return;
    }
    // Giving up for good counts as a loss and shows the summary; otherwise the UI takes over the
    // interruption.
    if (clear) on_game_over(true);
    else ui_.break_game();
}

engine::Task Main::on_go_back(bool restart, bool clear_and_save, bool quit) {
    // Has to come before the restart: start_game() returns at once while in_battle is still set.
    game_over(clear_and_save, quit);
    if (!restart) co_return;
    co_await Util::wait_for(svc().global.global_timer(), WAVE_END_WAIT);
    co_await start_game();
}

}  // namespace game
