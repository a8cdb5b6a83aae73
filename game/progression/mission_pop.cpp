/*
 * Draws the mission board: a list of tasks beside the details of the selected one, with its
 * rewards, clock, hero tiles and dispatch button. The constructor builds the widgets once;
 * build_list() then remakes the task buttons on opening and on each mission change while visible,
 * and ends in show_mission(), which fills the detail side. The selection is shared state: the
 * task's index, its position in the current missions and the chosen hero. The hero must be settled
 * before rewards and the dispatch button are drawn, since both read it. Ruby purchases pass
 * through one shared confirmation, which remembers what is being bought.
 */
#include "game/progression/mission_pop.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/message_queue.hpp"
#include "engine/i18n/text_format.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/input/action_map.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/time/timer.hpp"
#include "engine/time/tween.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/grid_container.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel_container.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "engine/ui/scroll_container.hpp"
#include "engine/ui/texture_rect.hpp"
#include "game/combat/heroes.hpp"
#include "game/core/colors.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/sound_player.hpp"
#include "game/core/times.hpp"
#include "game/core/util.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/missions.hpp"
#include "game/progression/screen_text.hpp"
#include "game/services.hpp"
#include "game/ui/confirm_pop.hpp"
#include "game/ui/hero_item.hpp"
#include "game/ui/list_button.hpp"

namespace game {

namespace {

constexpr std::string_view kMaterials = "materials";
constexpr const char* kMaterialIcon = "art/materials/material_crystal.png";

// Gathers the direct children of type T in child order. Children already queued for deletion are
// included, so callers that rebuild lists must filter them out. The pointers do not own anything.
template <class T>
std::vector<T*> children_of(const engine::Node* parent) {
    std::vector<T*> out;
    for (const auto& c : parent->children())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

engine::Label* caption(engine::Node* parent, std::string key, std::string name) {
    auto* l = parent->make_child<engine::Label>(std::move(key), std::move(name));
    l->set_theme_type_variation("PopTitle");
    return l;
}

// Returns finished display text: the translated show name, or the capitalised key when the row is
// missing or has no name. Callers must therefore not have it translated again.
std::string task_name(const Missions::Row* row, std::string_view key) {
    if (row && !row->show_name.empty()) return engine::tr(row->show_name);
    return ScreenText::capitalize_key(key);
}

std::string icon_path(std::string_view currency) {
    for (const Currencies::Reward& r : svc().currencies.REWARDS)
        if (r.key == currency) return std::string(r.icon);
    // A key that REWARDS does not list gets the material icon.
    return kMaterialIcon;
}

}  // namespace

MissionPop::MissionPop(std::string name) : Pop(std::move(name)) {
    title_label()->set_text("MISSIONS");

    auto* top = content()->make_child<engine::HBoxContainer>("Top");
    top->add_theme_constant_override("separation", 12);
    count_ = top->make_child<engine::Label>("", "Count");
    // The label receives finished text such as "(1/3)", which must not be looked up as a
    // translation key.
    count_->set_auto_translate(false);
    refresh_ = top->make_child<engine::Label>("", "Refresh");
    refresh_->set_auto_translate(false);
    refresh_->set_h_size_flags(engine::kSizeExpandFill);
    refresh_->set_horizontal_alignment(engine::HAlign::Center);
    buy_slot_ = top->make_child<engine::Button>(std::string(BUY_SLOT), "BuySlot");
    buy_slot_->set_focus_mode(engine::FocusMode::None);
    buy_slot_->set_icon(engine::textures().load("art/currencies/ruby.png"));
    buy_slot_->set_icon_size({22.0f, 22.0f});
    buy_slot_->set_self_modulate(Colors::UI_BUTTON_TINT);
    buy_slot_->pressed.connect(this, [this] { buy_slot_pressed(); });
    add_task_ = top->make_child<engine::Button>(std::string(ADD_TASK), "AddTask");
    add_task_->set_focus_mode(engine::FocusMode::None);
    add_task_->set_icon(engine::textures().load("art/currencies/ruby.png"));
    add_task_->set_icon_size({22.0f, 22.0f});
    add_task_->pressed.connect(this, [this] { add_task_pressed(); });

    auto* body = content()->make_child<engine::HBoxContainer>("Body");
    body->add_theme_constant_override("separation", 14);
    body->set_v_size_flags(engine::kSizeExpandFill);
    body_ = body;
    list_scroll_ = body->make_child<engine::ScrollContainer>("List");
    list_scroll_->set_custom_minimum_size({250.0f, 430.0f});
    list_ = list_scroll_->make_child<engine::VBoxContainer>("Tasks");
    list_->set_h_size_flags(engine::kSizeExpandFill);
    list_->add_theme_constant_override("separation", static_cast<int>(list_separation_));

    auto* detail = body->make_child<engine::VBoxContainer>("Detail");
    detail->set_custom_minimum_size({560.0f, 0.0f});
    detail->add_theme_constant_override("separation", 8);
    detail_ = detail;
    description_ = detail->make_child<engine::RichTextLabel>("", "Description");
    description_->set_fit_content(true);
    description_->set_custom_minimum_size({560.0f, 0.0f});

    auto* rewards = detail->make_child<engine::HBoxContainer>("Rewards");
    rewards->add_theme_constant_override("separation", 18);
    // One reward row is made per mission currency, then one for materials. The rows are never
    // rebuilt: show_rewards() only fills and hides them, and shown_rewards() reports them in this
    // order.
    std::vector<std::string> keys(Missions::CURRENCIES.begin(), Missions::CURRENCIES.end());
    keys.emplace_back(kMaterials);
    for (const std::string& key : keys) {
        auto* row = rewards->make_child<engine::HBoxContainer>("Reward");
        row->add_theme_constant_override("separation", 4);
        auto* icon = row->make_child<engine::TextureRect>(engine::textures().load(icon_path(key)), "Icon");
        icon->set_custom_minimum_size({28.0f, 28.0f});
        icon->set_expand(true);
        icon->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
        icon->set_nearest_filter(true);
        auto* amount = row->make_child<engine::Label>("", "Amount");
        amount->set_auto_translate(false);
        rewards_.push_back({key, row, amount});
    }

    auto* facts = detail->make_child<engine::HBoxContainer>("Facts");
    facts->add_theme_constant_override("separation", 24);
    time_ = facts->make_child<engine::Label>("", "Time");
    time_->set_auto_translate(false);
    chance_ = facts->make_child<engine::Label>("", "Chance");
    chance_->set_auto_translate(false);

    hero_title_ = caption(detail, "SELECT_HERO_FOR_TASK", "HeroTitle");
    auto* heroes = detail->make_child<engine::ScrollContainer>("Heroes");
    heroes->set_custom_minimum_size({560.0f, 236.0f});
    heroes->set_v_size_flags(engine::kSizeExpandFill);
    hero_grid_ = heroes->make_child<engine::GridContainer>(HERO_COLUMNS, "Grid");
    hero_grid_->add_theme_constant_override("h_separation", 8);
    hero_grid_->add_theme_constant_override("v_separation", 8);

    auto* row = detail->make_child<engine::HBoxContainer>("DispatchRow");
    row->set_alignment(engine::BoxContainer::Alignment::Center);
    dispatch_ = row->make_child<engine::Button>("DISPATCH", "Dispatch");
    dispatch_->set_custom_minimum_size({180.0f, 46.0f});
    dispatch_->set_focus_mode(engine::FocusMode::None);
    dispatch_->pressed.connect(this, [this] { dispatch(); });

    auto* empty = body->make_child<engine::VBoxContainer>("Empty");
    // The width equals the list, the gap and the detail column, 250 + 14 + 560 = 824, so the popup
    // does not shrink when those two are hidden for an empty board.
    empty->set_custom_minimum_size({824.0f, 430.0f});
    empty->set_alignment(engine::BoxContainer::Alignment::Center);
    auto* none = empty->make_child<engine::Label>("NO_TASKS", "Text");
    none->set_horizontal_alignment(engine::HAlign::Center);
    none->set_theme_type_variation("PopTitle");
    empty_ = empty;
    empty_->set_visible(false);

    countdown_ = make_child<engine::Timer>("Countdown");
    countdown_->set_wait_time(COUNTDOWN_PERIOD);
    // The clock on the board is real time, paused battle or not.
    countdown_->set_ignore_time_scale(true);
    countdown_->set_process_mode(engine::ProcessMode::Always);
    countdown_->timeout.connect(this, [this] { countdown_step(); });

    confirm_ = make_child<ConfirmPop>("Confirm");
    confirm_->accept_cancel = true;
    confirm_->on_confirm.connect(this, [this] {
        // Affordability is what the player was shown when the confirmation opened.
        if (!can_afford_) return;
        Missions& m = svc().missions;
        // Both purchases share this popup, so purchase_, set by open_confirm(), tells which one to
        // make. A value other than BUY_SLOT buys tasks. The sound plays only if the service
        // reports success.
        const bool bought = purchase_ == BUY_SLOT ? m.buy_slot() : m.add_missions();
        if (bought) svc().sound_player.play_sfx("purchase");
    });

    // A hidden board ignores changes, because pop() builds the list afresh when it next opens.
    svc().missions.mission_changed.connect(this, [this] {
        if (is_visible()) build_list();
    });
}

void MissionPop::enter_tree() {
    Pop::enter_tree();
    engine::Gui::of(*tree()).add_unhandled_input(this, [this](const engine::InputEvent& ev) { return on_key(ev); });
}

// Returns true when the key is used up. An up or down press counts as used even at the end of the
// list, where move_selection() leaves the selection as it is.
bool MissionPop::on_key(const engine::InputEvent& ev) {
    if (!is_visible_in_tree() || selected_index_ < 0) return false;
    const engine::ActionMap& map = engine::action_map();
    if (map.is_press(ev, "ui_up", true)) move_selection(-1);
    else if (map.is_press(ev, "ui_down", true)) move_selection(1);
    else return false;
    return true;
}

void MissionPop::pop() {
    if (changing()) return;
    // The base call must come first: build_list() returns at once while the popup is not visible.
    // start_check() runs before the build, so what it changes in the missions is already drawn.
    Pop::pop();
    svc().missions.start_check();
    build_list();
}

void MissionPop::do_hide() {
    Pop::do_hide();
    // The clock needs no ticks while hidden; build_list() starts it again on the next opening.
    countdown_->stop();
}

// ---- List ---------------------------------------------------------------------------------------

void MissionPop::build_list() {
    if (!is_visible()) return;
    Services& s = svc();
    Missions& m = s.missions;
    const int limit = m.add_task_allowance();
    // The button shows only while the allowance is above zero and not used up: with a limit of 2
    // it is visible after 1 added task and gone after 2. A limit of 0 hides it outright.
    add_task_->set_disabled(m.task_added_c >= limit);
    add_task_->set_visible(limit > 0 && !add_task_->disabled());

    // Fills the clock texts now instead of leaving them stale until the timer's first tick. The
    // selected task may be gone at this point, which countdown_step() allows for.
    countdown_step();
    description_->set_text("");
    // Freed at the end of the frame: a button may be the one whose press got us here.
    for (ListButton* b : task_buttons()) b->queue_free();
    // A selection whose task has vanished is dropped here, so the first remaining task takes its
    // place below. A selection that still exists survives the rebuild.
    if (selected_index_ >= 0 && !m.task(selected_index_)) {
        selected_index_ = -1;
        selected_position_ = -1;
    }
    buy_slot_->set_visible(!m.ruby_count_update_maxed());
    count_->set_text(engine::format_text("(%d/%d)", {m.mission_completed, m.mission_created}));
    countdown_->start(COUNTDOWN_PERIOD);

    for (const Missions::Task& t : m.current_missions) {
        auto* b = list_->make_child<ListButton>(task_name(m.row(t.key), t.key), "Task");
        // The button carries the task's index as text; show_mission() and task_button() compare
        // against the same form.
        b->key = std::to_string(t.index);
        b->set_auto_translate(false);
        b->set_toggle_mode(true);
        b->set_focus_mode(engine::FocusMode::None);
        b->set_h_size_flags(engine::kSizeExpandFill);
        b->set_custom_minimum_size({0.0f, 44.0f});
        b->show_dot(t.free());
        // Captured by value, because the handler outlives this loop and a reference into
        // current_missions could dangle once the missions change.
        const std::int64_t index = t.index;
        b->pressed.connect(this, [this, index] { show_mission(index); });
    }
    if (selected_index_ < 0 && !m.current_missions.empty()) selected_index_ = m.current_missions.front().index;

    const bool empty = m.current_missions.empty();
    empty_->set_visible(empty);
    list_scroll_->set_visible(!empty);
    detail_->set_visible(!empty);
    // Comes last, since it marks the selected button among those just made.
    if (!empty) show_mission(selected_index_);
}

// Replaced buttons remain children of the list until the end of the frame. Leaving them out stops
// an old button from matching the same key as its successor.
std::vector<ListButton*> MissionPop::task_buttons() const {
    std::vector<ListButton*> out;
    for (ListButton* b : children_of<ListButton>(list_))
        if (!b->is_queued_for_deletion()) out.push_back(b);
    return out;
}

ListButton* MissionPop::task_button(std::int64_t index) const {
    const std::string key = std::to_string(index);
    for (ListButton* b : task_buttons())
        if (b->key == key) return b;
    return nullptr;
}

void MissionPop::show_mission(std::int64_t index) {
    Services& s = svc();
    Missions& m = s.missions;
    const Missions::Task* task = m.task(index);
    if (!task) {
        // Only the selection is cleared; the widgets keep what they showed.
        selected_index_ = -1;
        selected_position_ = -1;
        return;
    }
    selected_index_ = index;
    // Counts the tasks ahead of the selected one. With indexes 4, 7 and 9 in the list, index 9
    // ends at position 2. Keyboard moves and scrolling work on this position, not on the index.
    selected_position_ = 0;
    for (const Missions::Task& t : m.current_missions) {
        if (t.index == index) break;
        ++selected_position_;
    }
    // For a task under way this is the hero on it. For a free task it is only provisional:
    // refresh_heroes() clears it and picks an idle hero.
    selected_hero_ = task->hero;
    for (ListButton* b : task_buttons()) {
        const bool me = b->key == std::to_string(index);
        if (me) b->show_dot(task->free());
        // Sets every button, because a pressed toggle button changes its own state and the
        // previous one would stay down. No signal is sent, so this does not act like another
        // click.
        b->set_pressed_no_signal(me);
    }

    const Missions::Row* row = m.row(task->key);
    const std::string name = task_name(row, task->key);
    std::string text = Util::add_color(Util::black_bold(name), std::nullopt, Colors::tier_color(row ? row->tier : ""));
    if (row && !row->description.empty()) text += "\n" + engine::tr(row->description);
    description_->set_text(text);

    // A free task shows its full duration, one under way the time left until its end.
    if (task->free()) time_->set_text(clock_text(m.mission_time(task->key)));
    else time_->set_text(clock_text(task->end - s.times.now()));
    // The chance is a fraction shown as a percentage, so 0.25 becomes 25. A missing row shows 0.
    chance_->set_text(ScreenText::format(engine::tr("TASK_CHANCE"), {s.global.number((row ? row->chance : 0.0) * 100.0, false)}));

    // This order matters: refresh_heroes() settles selected_hero_, from which show_rewards() takes
    // the tier scale and refresh_dispatch() decides whether the button is enabled.
    refresh_heroes();
    show_rewards();
    refresh_dispatch();
    scroll_to_selected();
}

void MissionPop::show_rewards() {
    Services& s = svc();
    const Missions& m = s.missions;
    const Missions::Task* task = m.task(selected_index_);
    const Missions::Row* row = task ? m.row(task->key) : nullptr;
    // The amounts depend on the chosen hero's tier, so this must run again whenever selected_hero_
    // changes.
    const double scale = m.hero_tier_scale(selected_hero_);
    for (RewardRow& r : rewards_) {
        double amount = 0.0;
        bool shown = false;
        if (r.key == kMaterials) {
            // Materials appear when the global tree flag is set, even at an amount of 0, whereas a
            // currency is hidden when its amount comes to 0.
            shown = row && s.global_tree.flag("mission_material");
            if (shown) amount = Missions::material(*row, scale);
        } else {
            amount = s.currencies.mission_amount(r.key, row ? row->reward(r.key) : 0.0, scale);
            shown = amount != 0.0;
        }
        r.row->set_visible(shown);
        r.amount->set_text(s.global.number(amount));
    }
}

std::vector<std::pair<std::string, std::string>> MissionPop::shown_rewards() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const RewardRow& r : rewards_)
        if (r.row->is_visible()) out.emplace_back(r.key, r.amount->text());
    return out;
}

void MissionPop::scroll_to_selected() {
    if (selected_position_ < 0) return;
    // The buttons have their size once the list has been laid out, a frame later.
    engine::Weak<MissionPop> self(this);
    // The position is copied now, so the deferred call scrolls to the task shown at this moment.
    // The weak pointer covers a popup destroyed before the call runs.
    const int position = selected_position_;
    engine::call_deferred([self, position] {
        MissionPop* p = self.get();
        if (!p) return;
        const std::vector<ListButton*> list = p->task_buttons();
        const float height = list.empty() ? 44.0f : list.front()->size().y;
        // Puts the top of the selected button at the middle of the view. With buttons 44 high, a
        // gap of 6 and a view of 430, position 8 gives 50 * 8 - 215 = 185. Position 2 gives -115,
        // which is raised to 0 below.
        const float target = (height + p->list_separation_) * static_cast<float>(position) - p->list_scroll_->size().y / 2.0f;
        p->list_scroll_->set_v_scroll(std::max(0.0f, target));
    });
}

void MissionPop::move_selection(int step) {
    const Missions& m = svc().missions;
    if (selected_position_ < 0) return;
    const int next = selected_position_ + step;
    // The selection does not wrap: in a list of three, a step down from position 2 gives 3 and is
    // ignored.
    if (next < 0 || next >= static_cast<int>(m.current_missions.size())) return;
    show_mission(m.current_missions[static_cast<std::size_t>(next)].index);
}

// ---- Heroes -------------------------------------------------------------------------------------

int MissionPop::tier_rank(std::string_view tier) {
    // A lower rank sorts first; an unknown tier gets 4 and lands behind the normal heroes.
    if (tier == Heroes::LEGENDARY) return 0;
    if (tier == Heroes::EPIC) return 1;
    if (tier == Heroes::RARE) return 2;
    if (tier == Heroes::NORMAL) return 3;
    return 4;
}

std::vector<std::string> MissionPop::sorted_heroes() {
    const Heroes& heroes = svc().heroes;
    std::vector<std::string> keys;
    for (const auto& [key, _] : heroes.all_heroes())
        if (heroes.row(key)) keys.push_back(key);
    auto rank = [&heroes](const std::string& k) { return tier_rank(heroes.row(k)->tier); };
    std::stable_sort(keys.begin(), keys.end(), [&](const std::string& a, const std::string& b) {
        const int ra = rank(a), rb = rank(b);
        // Best tier first, then by key, so a legendary "zed" precedes an epic "ada".
        // refresh_heroes() relies on this order when it picks a default hero.
        return ra != rb ? ra < rb : a < b;
    });
    return keys;
}

std::vector<HeroItem*> MissionPop::hero_tiles() const {
    std::vector<HeroItem*> out;
    for (HeroItem* t : children_of<HeroItem>(hero_grid_))
        if (!t->is_queued_for_deletion()) out.push_back(t);
    return out;
}

std::vector<std::string> MissionPop::shown_heroes() const {
    std::vector<std::string> out;
    // Goes by each tile's own visibility as set in refresh_heroes(), so this is also the list of
    // heroes that select_hero() accepts.
    for (HeroItem* t : hero_tiles())
        if (t->is_visible()) out.push_back(t->current());
    return out;
}

void MissionPop::refresh_heroes() {
    Services& s = svc();
    Missions& m = s.missions;
    // Rebuilt from the tasks under way on each call, so a hero whose task is over becomes idle
    // again without separate bookkeeping.
    heroes_away_.clear();
    for (const Missions::Task& t : m.current_missions)
        if (!t.free()) heroes_away_.push_back(t.hero);
    const auto away = [this](std::string_view k) {
        return std::find(heroes_away_.begin(), heroes_away_.end(), k) != heroes_away_.end();
    };
    for (const auto& [key, _] : s.heroes.all_heroes())
        if (Heroes::Record* r = s.heroes.record(key)) r->out = away(key);

    const std::vector<std::string> keys = sorted_heroes();
    std::vector<HeroItem*> tiles = hero_tiles();
    // Tiles are reused, and their number is matched to the heroes. With 5 tiles and 3 heroes,
    // tiles 3 and 4 are queued for deletion and cut from the vector, so tiles[i] always belongs to
    // keys[i] below.
    for (std::size_t i = keys.size(); i < tiles.size(); ++i) tiles[i]->queue_free();
    tiles.resize(std::min(tiles.size(), keys.size()));
    while (tiles.size() < keys.size()) {
        auto* tile = hero_grid_->make_child<HeroItem>("Hero");
        // The handler takes the key from the signal instead of capturing one, because a reused
        // tile may later stand for another hero.
        tile->clicked.connect(this, [this](const std::string& k) { select_hero(k); });
        tiles.push_back(tile);
    }

    const Missions::Task* task = m.task(selected_index_);
    const bool free = task && task->free();
    hero_title_->set_text(free ? "SELECT_HERO_FOR_TASK" : "CURRENT_HERO_FOR_TASK");
    // An emptied choice lets the loop below take the first hero shown. A task under way keeps the
    // hero that show_mission() set.
    if (free) selected_hero_.clear();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        HeroItem* tile = tiles[i];
        // A tile that already stands for this hero is not initialised again.
        if (tile->current() != keys[i]) tile->init(keys[i], "", 86.0f, 80.0f);
        tile->smaller(true);
        // A free task offers the heroes not away; one under way shows only its own hero. Without a
        // task no tile is shown.
        const bool shown = task && (free ? !away(keys[i]) : keys[i] == task->hero);
        tile->set_visible(shown);
        // With the keys sorted, the default is the idle hero of the best tier. If none is idle the
        // choice stays empty, and refresh_dispatch() disables the button.
        if (shown && free && selected_hero_.empty()) selected_hero_ = keys[i];
    }
    // show_out() marks the chosen tile here; it does not follow heroes_away_. The visibility test
    // keeps a hidden tile from being marked when its hero is still the stored choice.
    for (HeroItem* tile : tiles) tile->show_out(tile->is_visible() && tile->current() == selected_hero_);
}

void MissionPop::select_hero(std::string_view key) {
    if (selected_index_ < 0) return;
    const Missions::Task* task = svc().missions.task(selected_index_);
    if (!task) return;
    // Only the tiles shown can be picked: the idle heroes for a free task, its own for one under way.
    const std::vector<std::string> shown = shown_heroes();
    if (std::find(shown.begin(), shown.end(), key) == shown.end()) return;
    selected_hero_ = std::string(key);
    // The marks are updated directly, because refresh_heroes() would clear the pick on a free task
    // and return to the first idle hero.
    for (HeroItem* tile : hero_tiles()) tile->show_out(tile->is_visible() && tile->current() == key);
    refresh_dispatch();
    // The new hero's tier can change the reward scale.
    show_rewards();
}

void MissionPop::refresh_dispatch() {
    const Missions::Task* task = svc().missions.task(selected_index_);
    // Hidden for a task under way or none at all; shown but disabled for a free task with no hero
    // to send.
    dispatch_->set_visible(task && task->free());
    dispatch_->set_disabled(selected_hero_.empty());
}

void MissionPop::dispatch() {
    const Missions::Task* task = svc().missions.task(selected_index_);
    if (!task || !task->free() || selected_hero_.empty()) return;
    // A refused start leaves the board as it is.
    if (!svc().missions.start_mission(selected_hero_, selected_index_)) return;
    // Looks the task up again instead of using the pointer from before the start, and redraws the
    // detail side from its new state.
    show_mission(selected_index_);
}

// ---- Countdown ----------------------------------------------------------------------------------

std::string MissionPop::clock_text(double seconds) {
    // Part seconds are dropped and overdue times stop at zero: 59.9 gives 59, and -3 gives 0.
    const auto whole = static_cast<std::int64_t>(std::max(0.0, std::floor(seconds)));
    return Times::hms(whole);
}

void MissionPop::countdown_step() {
    Services& s = svc();
    refresh_->set_text(ScreenText::format(engine::tr("REFRESH_IN"), {s.times.next_refresh()}));
    const Missions::Task* task = s.missions.task(selected_index_);
    // Only a task under way has a running clock; a free one keeps the fixed duration written by
    // show_mission().
    if (task && !task->free()) time_->set_text(clock_text(task->end - s.times.now()));
}

// ---- Purchases ----------------------------------------------------------------------------------

void MissionPop::open_confirm(std::string_view purchase, double price, std::string title, std::string message) {
    // Both values are stored before the popup opens, as the confirm handler reads them later. The
    // popup opens even when the price is out of reach, with an extra line saying so; confirming
    // then buys nothing.
    purchase_ = std::string(purchase);
    can_afford_ = svc().currencies.can_afford_purchase(price);
    if (!can_afford_) message += "\n" + Util::add_color(Util::black_bold(engine::tr("INSUFFICIENT_RUBY")));
    confirm_->set_title(std::move(title));
    confirm_->set_message(std::move(message));
    confirm_->init();
    confirm_->pop();
}

void MissionPop::buy_slot_pressed() {
    const double price = svc().missions.cost_ruby();
    // Only the text is rounded: a price of 149.6 reads as 150, while the affordability check uses
    // the exact value.
    const std::string cost = std::to_string(std::llround(price)) + " " + engine::tr("RUBY");
    open_confirm(BUY_SLOT, price, "ADD_MISSION",
                 ScreenText::format(engine::tr("ADD_MISSION_DETAIL"), {Util::add_color_and_bold(cost)}));
}

void MissionPop::add_task_pressed() {
    const Missions& m = svc().missions;
    // Unlike the slot price, which the missions service works out, this cost is a constant.
    const double price = Missions::ADD_TASK_COST;
    const std::string cost = std::to_string(Missions::ADD_TASK_COST) + " " + engine::tr("RUBY");
    open_confirm(ADD_TASK, price, "ADD_TASK",
                 ScreenText::format(engine::tr("ADD_TASK_WARNING"),
                                    {Util::add_color_and_bold(cost), Util::add_color_and_bold(std::to_string(m.total_mission()))}));
}

}  // namespace game
