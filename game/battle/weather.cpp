/*
 * Tints the registered nodes by season, fades the night overlay and the HUD panels, and saves
 * season, day and lock. change_color picks a goal colour per material and sends it through
 * set_color, at once or by a tween. change_day flips is_day, lets set_day_night fade the display
 * and then emits turned, on which AllBoosts recomputes its weather bonuses. Colours and day-night
 * display have a tween each, and a new fade kills the one before it.
 */
#include "game/battle/weather.hpp"

#include <algorithm>

#include "engine/scene/canvas_item.hpp"
#include "engine/time/tween.hpp"
#include "engine/ui/style_box.hpp"
#include "game/core/colors.hpp"
#include "game/core/saves.hpp"
#include "game/core/section_reader.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/global_tree.hpp"
#include "game/services.hpp"

namespace game {

namespace {

int index_of(Weather::Target t) { return static_cast<int>(t); }

}  // namespace

Weather::Weather() : engine::Node("Weather") {
    set_process_mode(engine::ProcessMode::Always);
    for (auto& c : colors_) c = engine::colors::kWhite;
    colors_[index_of(Target::Ground)] = Colors::SEASON_COLORS[0];
    colors_[index_of(Target::Background)] = Colors::SEASON_COLORS[0];
    ascension_ = svc().ascensions.start_ascension.connect([this] { on_start_ascension(); });
}

// The connection and both tweens hold callbacks that capture this, so they are cut before the
// members go.
Weather::~Weather() {
    ascension_.disconnect();
    if (color_tween_) color_tween_->kill();
    if (display_tween_) display_tween_->kill();
}

bool Weather::locked() const { return weather_locked && svc().global_tree.weather_lock(); }

void Weather::add_target(Target t, engine::CanvasItem* item) {
    if (!item) return;
    auto& list = targets_[index_of(t)];
    // Nodes have no call to unregister: dead references are swept out at each registration, and
    // until then set_color skips them.
    std::erase_if(list, [](const engine::Weak<engine::CanvasItem>& w) { return !w.get(); });
    list.emplace_back(item);
    // A node that registers in the middle of a fade starts with the tint the others have at that
    // moment.
    item->set_modulate(color(t));
}

void Weather::set_color(Target t, engine::Color c) {
    colors_[index_of(t)] = c;
    for (const auto& w : targets_[index_of(t)])
        if (engine::CanvasItem* item = w.get()) item->set_modulate(c);
}

void Weather::change_color(double duration, bool add_index, bool lose) {
    // Killing leaves colors_ at the blend reached so far, and the next tween starts from there, so
    // a change during a fade does not jump.
    if (color_tween_) color_tween_->kill();
    color_tween_.reset();
    colors_changing.emit();

    std::vector<std::pair<Target, engine::Color>> goals;
    if (lose) {
        goals = {{Target::Ground, Colors::LOSE_COLOR}, {Target::Background, Colors::LOSE_COLOR}};
    } else {
        // Wraps after winter: (3 + 1) % 4 is 0. The clamp below covers a public color_index set
        // out of range while add_index is off.
        if (add_index) color_index = (color_index + 1) % SEASONS;
        color_index = std::clamp(color_index, 0, SEASONS - 1);
        const engine::Color season = Colors::SEASON_COLORS[static_cast<std::size_t>(color_index)];
        winter = color_index == SEASONS - 1;
        const int world = svc().ascensions.new_world;
        // The second modulo keeps the index in 0 to 6 for a negative world too: -1 % 7 is -1, plus
        // 7 gives 6.
        const std::size_t entry = static_cast<std::size_t>(((world % 7) + 7) % 7);
        const engine::Color building = winter ? Colors::BUILDINGS_WINTER : Colors::BUILDINGS_COLORS[entry];
        goals = {{Target::Ground, season},
                 {Target::Background, season},
                 {Target::BuildingPopup, building},
                 {Target::Building, building}};
    }
    if (duration <= 0.0 || !is_inside_tree()) {
        for (const auto& [t, c] : goals) set_color(t, c);
        return;
    }
    color_tween_ = engine::create_tween(this);
    color_tween_->set_parallel(true);
    for (const auto& [t, c] : goals) {
        const Target target = t;
        color_tween_->tween_property<engine::Color>([this, target](engine::Color v) { set_color(target, v); },
                                                    color(target), c, duration);
    }
}

// Without the day-night research is_day does not turn and turned stays silent. With revert off the
// present state is applied again and turned still goes out.
void Weather::change_day(bool revert) {
    if (!svc().global_tree.day_night()) {
        set_overlay_alpha(0.0f);
        return;
    }
    if (revert) is_day = !is_day;
    set_day_night(day_night_);
    // Comes last, since AllBoosts reads is_day and color_index when it hears this. change_color
    // does not send it, so a new season reaches the bonuses with a later recompute.
    turned.emit();
}

float Weather::overlay_alpha() const {
    engine::CanvasItem* overlay = day_night_node.get();
    return overlay ? overlay->modulate().a : 0.0f;
}

void Weather::set_overlay_alpha(float a) {
    if (engine::CanvasItem* overlay = day_night_node.get()) overlay->set_modulate(overlay->modulate().with_alpha(a));
}

void Weather::set_panel_alpha(float a) {
    panel_alpha_ = a;
    if (panel_style) {
        panel_style->bg_color.a = a;
        panel_style->border_color.a = a;
    }
}

void Weather::set_day_night(bool on) {
    day_night_ = on;
    day_night_changed.emit();
    // Night shows only when is_day is false and the switch is on: overlay alpha 1 and panels 0.15,
    // otherwise 0 and 0.35.
    const bool dark = !is_day && on;
    const float panel = dark ? NIGHT_PANEL_ALPHA : DAY_PANEL_ALPHA;
    const float overlay = dark ? 1.0f : 0.0f;
    if (engine::CanvasItem* node = day_night_node.get()) node->set_visible(on);
    if (display_tween_) display_tween_->kill();
    display_tween_.reset();
    if (!is_inside_tree()) {
        set_panel_alpha(panel);
        set_overlay_alpha(overlay);
        return;
    }
    display_tween_ = engine::create_tween(this);
    display_tween_->set_parallel(true);
    display_tween_->tween_property<float>([this](float a) { set_panel_alpha(a); }, panel_alpha_, panel,
                                          CHANGE_COLOR_DURATION);
    if (day_night_node.get())
        display_tween_->tween_property<float>([this](float a) { set_overlay_alpha(a); }, overlay_alpha(), overlay,
                                              CHANGE_COLOR_DURATION);
}

void Weather::reset_weather() {
    const GlobalTree& tree = svc().global_tree;
    if (!tree.seasons()) {
        color_index = 0;
        change_color(0.0, false);
    }
    if (!tree.day_night()) {
        is_day = true;
        set_overlay_alpha(0.0f);
    }
}

void Weather::on_save_all() {
    Saves& saves = svc().saves;
    // Starts from the stored section and overwrites three keys, because a fresh section would wipe
    // the keys the scene keeps there.
    Json section = saves.l(SAVE_KEY);
    section["color_index"] = color_index;
    section["is_day"] = is_day;
    section["weather_locked"] = weather_locked;
    saves.s(SAVE_KEY, std::move(section));
}

void Weather::on_load_all() {
    const Json section = svc().saves.l(SAVE_KEY);
    const SectionReader in(section, SAVE_KEY);
    // A missing key keeps the present index, and a number out of range is pulled into 0 to 3.
    color_index = std::clamp(in.whole("color_index", color_index), 0, SEASONS - 1);
    change_color(0.0, false);
    weather_locked = in.flag("weather_locked", false);
    // The saved day is read before the research reset, so a night saved without the day-night
    // research comes back as day; a locked weather keeps both as saved.
    is_day = in.flag("is_day", true);
    if (!locked()) reset_weather();
}

void Weather::on_start_ascension() {
    color_index = 0;
    is_day = true;
    // Goes into the saved section at once instead of waiting for on_save_all; the lock keeps its
    // stored value.
    Saves& saves = svc().saves;
    Json section = saves.l(SAVE_KEY);
    section["color_index"] = 0;
    section["is_day"] = true;
    saves.s(SAVE_KEY, std::move(section));
}

}  // namespace game
