/*
 * Fills and runs the summary shown when a run ends. pop computes the score and run time, fills the
 * currency, hero and relic parts in that order, opens the screen and then sets up the automatic
 * restart. The timer, the restart button, OK and Close all lead to close_with, where closed_ lets
 * only one closing signal out per opening. restarting_ tells the hide hook whether a restart is
 * under way, and refreshing_ whether the countdown should be drawn.
 */
#include "game/ui/game_over.hpp"

#include <algorithm>
#include <cmath>

#include "engine/i18n/text_format.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/time/timer.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/check_box.hpp"
#include "engine/ui/label.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/difficulty.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/status.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/leaderboards.hpp"
#include "game/core/saves.hpp"
#include "game/core/util.hpp"
#include "game/progression/bag_items.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/relics.hpp"
#include "game/services.hpp"
#include "game/ui/circle.hpp"
#include "game/ui/currency.hpp"
#include "game/ui/hero_item.hpp"

namespace game {

namespace {

// A formatting error yields the plain key instead of a partly filled text.
std::string format_tr(std::string_view key, const std::vector<engine::FormatArg>& args) {
    std::string error;
    std::string out = engine::format_text(engine::tr(key), args, error);
    return error.empty() ? out : std::string(key);
}

// The search goes on behind the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty, because an empty one matches at every position
// and the loop would not end.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

GameOver::GameOver(std::string name) : Pop(std::move(name)) {
    accept_cancel = false;
    set_process(true);  // the countdown text
    score_ = content()->make_child<engine::Label>("", "Score");
    time_ = content()->make_child<engine::Label>("", "Time");

    auto* earned = content()->make_child<engine::HBoxContainer>("Earned");
    currency_panel_ = earned->make_child<engine::VBoxContainer>("Currencies");
    per_second_column_ = earned->make_child<engine::VBoxContainer>("PerSecond");
    std::vector<std::string> keys;
    if (has_services())
        for (const auto& r : svc().currencies.REWARDS) keys.emplace_back(r.key);
    keys.emplace_back(MATERIAL);
    // Each key gets a row and a rate label in two separate columns, both hidden. fill_currencies
    // looks them up with [] and uses the pointer at once, so each reward key it visits needs its
    // pair made here.
    for (const std::string& key : keys) {
        auto* row = currency_panel_->make_child<Currency>(key);
        row->hide();
        rows_[key] = row;
        auto* label = per_second_column_->make_child<engine::Label>("", key);
        label->hide();
        per_second_[key] = label;
    }

    heroes_ = content()->make_child<engine::HBoxContainer>("Heroes");
    relic_panel_ = content()->make_child<engine::VBoxContainer>("RelicPanel");
    relic_panel_->make_child<engine::Label>("RELICS", "RelicsTitle");
    relic_grid_ = relic_panel_->make_child<BagItems>("Relics");
    relic_grid_->item_clicked.connect(this, [](Relics::TYPE, const std::string& key, bool) {
        svc().global.show_info(engine::tr("RELICS"), svc().relics.relic_info(key, false));
    });

    auto* buttons = content()->make_child<engine::HBoxContainer>("Buttons");
    info_ = buttons->make_child<engine::Button>("GAME_INFO", "Info");
    info_->pressed.connect(this, [this] { on_info_pressed(); });
    auto_restart_ = buttons->make_child<engine::CheckBox>("", "AutoRestart");
    auto_restart_->set_toggle_mode(true);
    auto_restart_->toggled.connect(this, [this](bool on) { on_auto_restart_toggled(on); });
    // A ring beside the box empties as the automatic restart comes nearer.
    countdown_slot_ = buttons->make_child<engine::Control>("CountdownRing");
    // With a radius of 14 the slot is 28 by 28 and the ring's origin sits in its middle. The outer
    // radius of 12 leaves a gap of 2 to the edge, and the inner radius of 7 makes the band 5 wide.
    countdown_slot_->set_custom_minimum_size({2.0f * RING_RADIUS, 2.0f * RING_RADIUS});
    countdown_slot_->set_v_size_flags(engine::kSizeShrinkCenter);
    countdown_slot_->set_mouse_filter(engine::MouseFilter::Ignore);
    countdown_ring_ = countdown_slot_->make_child<Circle>("Ring");
    countdown_ring_->set_position({RING_RADIUS, RING_RADIUS});
    countdown_ring_->set_r(RING_RADIUS - 2.0f);
    countdown_ring_->set_inner_r(RING_RADIUS - 7.0f);
    countdown_slot_->hide();
    restart_button_ = buttons->make_child<engine::Button>("RESTART", "Restart");
    restart_button_->pressed.connect(this, [this] { on_restart_pressed(); });
    ok_ = buttons->make_child<engine::Button>("OK", "OK");
    ok_->pressed.connect(this, [this] { on_ok_pressed(); });

    // Real time: the countdown runs at one pace whatever the game speed, and while the battle
    // is paused behind the summary.
    countdown_ = make_child<engine::Timer>("Countdown");
    countdown_->set_one_shot(true);
    countdown_->set_ignore_time_scale(true);
    countdown_->set_process_mode(engine::ProcessMode::Always);
    countdown_->set_wait_time(RESTART_WAIT);
    countdown_->timeout.connect(this, [this] { on_countdown_over(); });
}

GameOver::~GameOver() = default;

// Anything other than "win" gets the losing title, including an unknown type.
std::string_view GameOver::title_key(std::string_view type) { return type == "win" ? "CONGRATULATIONS" : "GAME_OVER"; }

// Negative, infinite and NaN input all read 0m0s. The seconds are not padded, so 65 gives 1m5s.
std::string GameOver::time_text(double seconds) {
    // Whole seconds first: splitting first would let 119.6 s read "1m60s".
    const long long total = std::isfinite(seconds) ? std::llround(std::max(0.0, seconds)) : 0;
    return std::to_string(total / 60) + "m" + std::to_string(total % 60) + "s";
}

// Divides by t_, which pop sets before any part is filled: 300 over 120 s gives a rate of 2.5.
std::string GameOver::per_second(double amount) const {
    // No battle time (a retreat before the first wave, a resumed run quit at once): 0, not INF.
    const double v = t_ > 0.0 && std::isfinite(amount) ? amount / t_ : 0.0;
    return svc().global.number(v, false) + "/s";
}

double GameOver::restart_wait() const { return svc().global.faster_restart ? FASTER_RESTART_WAIT : RESTART_WAIT; }

bool GameOver::counting_down() const { return !countdown_->is_stopped(); }

// Uses find rather than [], so asking for an unknown key returns null and adds no empty entry to
// the map.
Currency* GameOver::currency_row(std::string_view key) const {
    auto it = rows_.find(key);
    return it == rows_.end() ? nullptr : it->second;
}

engine::Label* GameOver::per_second_label(std::string_view key) const {
    auto it = per_second_.find(key);
    return it == per_second_.end() ? nullptr : it->second;
}

// The row owns its tiles as plain children; the cast picks out the hero tiles and keeps their
// order from left to right.
std::vector<HeroItem*> GameOver::hero_tiles() const {
    std::vector<HeroItem*> tiles;
    for (const auto& child : heroes_->children())
        if (auto* tile = dynamic_cast<HeroItem*>(child.get())) tiles.push_back(tile);
    return tiles;
}

// ---- Opening --------------------------------------------------------------------------------

void GameOver::pop() {
    Services& s = svc();
    Difficulty& d = s.difficulty;
    // Opens the way for one closing signal. While closed_ is true, close_with and the closing
    // buttons do nothing.
    closed_ = false;
    restarting_ = false;
    // The score first: computing it raises the stored best, which the upload then carries.
    const int score = d.calculate_high_score();
    s.leaderboards.init_leaderboard();
    // The upload is answered before the download starts, so the board shown next has the score.
    s.leaderboards.upload_then_download(d.score_to_upload());

    title_label()->set_text(std::string(title_key(type)));
    score_->set_text(format_tr("RUN_SCORE", {std::to_string(score)}));
    // The stored time is divided by 1000 to get seconds: 125000 becomes 125 and reads 2m5s. It has
    // to be set before the currencies and heroes are filled, as their rates divide by it.
    t_ = std::isfinite(d.time) ? d.time / 1000.0 : 0.0;
    time_->set_text(format_tr("RUN_TIME", {time_text(t_)}));
    fill_currencies();
    fill_heroes();
    // Must follow fill_currencies, because the number of relic columns depends on whether the
    // currency panel ended up visible.
    fill_relics();
    Pop::pop();
    setup_auto_restart();
}

void GameOver::fill_currencies() {
    Services& s = svc();
    const Global& hub = s.global;
    currency_panel_->hide();
    bool any = false;
    // Row and rate label are shown or hidden together, so that the two columns stay in step. A
    // zero amount hides both, and if every amount is zero the two columns disappear as well.
    auto show_row = [&](const std::string& key, double amount) {
        Currency* row = rows_[key];
        engine::Label* label = per_second_[key];
        const bool shown = amount != 0.0;
        row->set_visible(shown);
        label->set_visible(shown);
        if (!shown) return;
        any = true;
        row->show_children(true);
        row->show_text(hub.number(amount, false));
        label->set_text(per_second(amount));
    };
    for (const auto& r : s.currencies.REWARDS) {
        // A reward that was never recorded in this run has no entry and counts as 0.
        auto it = s.difficulty.currency_record.find(r.key);
        show_row(std::string(r.key), it == s.difficulty.currency_record.end() ? 0.0 : it->second);
    }
    show_row(std::string(MATERIAL), std::max(0, s.relics.material_count));
    currency_panel_->set_visible(any);
    per_second_column_->set_visible(any);
}

void GameOver::fill_heroes() {
    Services& s = svc();
    // The tiles are rebuilt at each opening, so the last run's heroes have to go first. Without a
    // castle the row simply stays empty.
    Util::clear_children(heroes_);
    shown_heroes_.clear();
    Castle* castle = s.global.castle.get();
    if (!castle) return;
    const bool raw = s.global.raw_number;
    for (Hero* hero : castle->heroes()) {
        if (!hero) continue;
        // A hero with no damage entry keeps 0 and still gets a tile. The raw number setting picks
        // which of the two recorded totals is shown.
        double damage = 0.0;
        if (auto it = s.difficulty.damages.find(hero->character_key); it != s.difficulty.damages.end())
            damage = raw ? it->second.raw : it->second.real;
        auto* tile = heroes_->make_child<HeroItem>("Hero");
        tile->set_h_size_flags(engine::kSizeExpandFill);
        tile->init(hero->character_key, per_second(damage), 140.0f, 120.0f);
        tile->enable_button(true);
        // The hero may be gone by the time its tile is clicked. The weak reference then gives null
        // and the click does nothing.
        engine::Weak<Hero> weak(hero);
        tile->clicked.connect(this, [this, weak](const std::string&) {
            if (Hero* h = weak.get()) show_boosts.emit(h);
        });
        shown_heroes_.push_back(hero);
    }
}

void GameOver::fill_relics() {
    const Relics& r = svc().relics;
    // Collecting into a map merges the two lists: a relic that is both pinned and current appears
    // once, with a count of 1.
    std::map<std::string, int, std::less<>> set;
    for (const auto* list : {&r.pinned_relics, &r.current_relics})
        for (const std::string& key : *list) set[key] = 1;
    relic_panel_->set_visible(!set.empty());
    relic_columns_ = currency_panel_->is_visible() ? COLUMNS_WITH_CURRENCIES : COLUMNS_ALONE;
    relic_grid_->init(Relics::TYPE::RELIC, set, false, relic_columns_);
}

// ---- Automatic restart ----------------------------------------------------------------------

void GameOver::set_box_text(double seconds) {
    char wait[32];
    // The output is limited to the buffer size, so an unusually long number is cut rather than
    // written past the end. A wait of 5 reads (5.00).
    std::snprintf(wait, sizeof wait, "(%.2f)", seconds);
    auto_restart_->set_text(engine::tr("AUTO_RESTART") + wait);
}

void GameOver::setup_auto_restart() {
    Services& s = svc();
    // Stopping first means every call begins from a clean state: switching the box off ends the
    // countdown, and switching it on again starts the full wait.
    countdown_->stop();
    const bool researched = s.global_tree.auto_restart();
    auto_restart_->set_visible(researched);
    // Set without a signal, because the toggle handler saves the setting and calls this method
    // again.
    auto_restart_->set_pressed_no_signal(s.global.auto_restart);
    const double wait = restart_wait();
    set_box_text(wait);
    refreshing_ = false;
    show_countdown_ring(false);
    if (from_retreat) return;  // a retreat never restarts by itself
    if (!researched || !s.global.auto_restart) return;
    refreshing_ = true;
    countdown_->start(wait);
    show_countdown_ring(true);
}

void GameOver::on_auto_restart_toggled(bool on) {
    Services& s = svc();
    s.global.auto_restart = on;
    // Saved at once, so the choice does not depend on how the summary is closed.
    s.saves.save_settings("auto_restart", on);
    setup_auto_restart();
}

void GameOver::process(double delta) {
    Pop::process(delta);
    // Both conditions are needed: refreshing_ says that a countdown was wanted, the timer that it
    // is still running. As soon as one fails, the ring is hidden on the next pass, while the box
    // keeps its last text.
    const bool counting = refreshing_ && counting_down();
    if (counting) set_box_text(countdown_->time_left());
    show_countdown_ring(counting);
}

void GameOver::show_countdown_ring(bool counting) {
    countdown_slot_->set_visible(counting);
    const double wait = countdown_->wait_time();
    // The ring shows the share of time left: 2.5 s of a 5 s wait gives 0.5. The test for a
    // positive wait prevents a division by zero.
    if (counting && wait > 0.0) countdown_ring_->set_value(std::clamp(countdown_->time_left() / wait, 0.0, 1.0));
}

void GameOver::on_countdown_over() {
    // A timeout that arrives after the summary has closed must neither raise the difficulty nor
    // restart.
    if (closed_) return;
    Difficulty& d = svc().difficulty;
    // set_difficulty keeps it within the unlocked range: at the top nothing changes.
    if (svc().global.auto_add_difficulty) d.set_difficulty(d.difficulty() + 1);
    on_restart_pressed();
}

// ---- Closing --------------------------------------------------------------------------------

void GameOver::on_ok_pressed() {
    if (closed_ || changing()) return;
    // The countdown stops before the hiding begins; otherwise it could run out during the closing
    // and send restart in place of go_back. The signal itself comes later, from do_hide_over.
    countdown_->stop();
    refreshing_ = false;
    hide_pop();
}

void GameOver::on_close_pressed() {
    if (closed_ || changing()) return;
    countdown_->stop();
    refreshing_ = false;
    Pop::on_close_pressed();
}

void GameOver::on_restart_pressed() {
    if (closed_) return;
    countdown_->stop();
    refreshing_ = false;
    // Set before hiding, so that do_hide_over, if the hiding reaches it, does not send go_back.
    // That would also set closed_, and the restart below would be dropped.
    restarting_ = true;
    // At once, without the closing animation; the battle behind is resumed for the next run.
    Pop::do_hide();
    close_with(true);
}

void GameOver::do_hide_over() {
    Pop::do_hide_over();
    // The end of an ordinary closing, by OK or Close. For a restart, on_restart_pressed sends the
    // signal itself.
    if (!restarting_) close_with(false);
}

void GameOver::close_with(bool restarting) {
    if (closed_) return;
    // Marked closed before the signal goes out, so a listener that calls back into this screen
    // cannot trigger a second one.
    closed_ = true;
    if (restarting) restart.emit();
    else go_back.emit();
}

void GameOver::on_info_pressed() {
    Services& s = svc();
    const Difficulty& d = s.difficulty;
    std::string line = engine::tr("GAME_OVER_DETAIL");
    // The stored difficulty counts from 0, so 0 is shown as 1; the wave is shown as stored.
    replace_all(line, "{difficulty}", std::to_string(d.difficulty() + 1));
    replace_all(line, "{wave}", std::to_string(d.wave()));
    s.global.show_info("GAME_INFO", d.modes_string(true, "[i]" + line + "[/i]"));
}

}  // namespace game
