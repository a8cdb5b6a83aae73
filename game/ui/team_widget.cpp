/*
 * Shows a button for each team and, under a pressed one, a folding panel with that team's heroes
 * and bonus. refresh_teams() adds or updates buttons from the given lists, pressed() runs the
 * open, switch and close sequence as a coroutine, and show_team() fills the panel. Two counters
 * guard what finishes later: generation_ cancels the waits of older presses, panel_generation_ the
 * ends of older panel animations. Both rise in clear(), so nothing begun before it acts on the
 * emptied widget.
 */
#include "game/ui/team_widget.hpp"

#include <algorithm>

#include "engine/i18n/text_format.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/time/task.hpp"
#include "engine/time/tween.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/grid_container.hpp"
#include "engine/ui/label.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/heroes.hpp"
#include "game/core/colors.hpp"
#include "game/core/global.hpp"
#include "game/core/util.hpp"
#include "game/services.hpp"
#include "game/ui/flat_button.hpp"
#include "game/ui/hero_item.hpp"

namespace game {

TeamWidget::TeamWidget(std::string name) : engine::Control(std::move(name)) {
    grid_ = make_child<engine::GridContainer>(COLUMNS, "Teams");
    panel_ = make_child<engine::Control>("Panel");
    panel_->set_visible(false);
    hero_row_ = panel_->make_child<engine::HBoxContainer>("Heroes");
    bonus_ = panel_->make_child<engine::Label>("", "Bonus");
}

// Returns a pointer into teams_, which holds until the next team is added or the list is cleared;
// code that waits looks the team up again by id.
const TeamWidget::Team* TeamWidget::team(std::string_view id) const {
    auto it = std::find_if(teams_.begin(), teams_.end(), [&](const Team& t) { return t.team == id; });
    return it == teams_.end() ? nullptr : &*it;
}

TeamWidget::Team* TeamWidget::find(std::string_view id) { return const_cast<Team*>(team(id)); }

std::vector<HeroItem*> TeamWidget::tiles() const {
    std::vector<HeroItem*> out;
    for (std::size_t i = 0; i < hero_row_->child_count(); ++i)
        if (auto* tile = dynamic_cast<HeroItem*>(hero_row_->child(i))) out.push_back(tile);
    return out;
}

void TeamWidget::clear() {
    ++generation_;
    // Freed at the end of the frame: clear() may run inside a button's own press.
    Util::clear_children(grid_);
    Util::clear_children(hero_row_);
    teams_.clear();
    open_ = false;
    ++panel_generation_;
    panel_->set_visible(false);
    current_team_.clear();
}

// The complete colour needs at least two given heroes and the setting; an unknown team counts as
// incomplete.
engine::Color TeamWidget::color(std::string_view id) const {
    const Team* t = team(id);
    return t && t->heroes.size() >= 2 && show_complete_color ? Colors::TEAM_COMPLETE : Colors::TEAM_INCOMPLETE;
}

// Adds and updates but never removes: a team absent from ts keeps its button and its last list
// until clear().
void TeamWidget::refresh_teams(const TeamLists& ts) {
    const AllBoosts& boosts = svc().all_boosts;
    for (const auto& [id, given] : ts) {
        const std::vector<std::string>& can_join = boosts.team_heroes(id);
        if (can_join.size() < 2) continue;
        Team* t = find(id);
        if (!t) {
            auto* button = grid_->make_child<FlatButton>(engine::tr(id), "Team");
            button->not_chosen();
            // The handler keeps the id, not a pointer to the Team, because teams_ may move its
            // elements as it grows.
            const std::string key = id;
            button->pressed.connect(this, [this, key] { pressed(key); });
            // The new button's index is child_count() - 1; those at 0, 4, 8 begin a row of four
            // and get no line.
            if ((grid_->child_count() - 1) % COLUMNS != 0) button->show_line();
            teams_.push_back({id, {}, button});
            t = &teams_.back();
        }
        t->heroes = given;
        t->button->set_color(color(id));
        if (show_complete_color) {
            // Counts only given heroes that can join: three given, two of them among five possible
            // members, shows "(2/5)".
            const auto found = std::count_if(given.begin(), given.end(), [&](const std::string& k) {
                return std::find(can_join.begin(), can_join.end(), k) != can_join.end();
            });
            t->button->set_text(engine::format_text("%s(%d/%d)", {engine::tr(id), static_cast<int>(found),
                                                                  static_cast<int>(can_join.size())}));
        }
    }
    if (open_) show_team(current_team_);
}

void TeamWidget::pressed(std::string_view id) {
    // Each press takes its own number. After a wait the coroutine goes on only if that number is
    // still the latest, so quick presses leave just the last one acting.
    const std::uint64_t press = ++generation_;
    for (const Team& t : teams_) {
        if (t.team == id) t.button->set_opacity(1.0f);
        else t.button->not_chosen();
    }
    // The coroutine outlives this call, so it needs its own string; the view's text may be gone
    // after the first wait.
    const std::string key(id);
    engine::run(this, [this, key, press]() -> engine::Task {
        if (open_ && current_team_ == key) {
            if (closeable) {
                toggle_panel(false);
                if (Team* t = find(key)) t->button->not_chosen();
            }
            co_return;
        }
        // With another team open, the panel folds first and its content is replaced after
        // SWITCH_WAIT, so the old heroes are not swapped in plain view.
        if (open_) {
            toggle_panel(false);
            co_await engine::wait(SWITCH_WAIT);
            if (press != generation_) co_return;
        }
        toggle_panel(true);
        show_team(key);
        if (!auto_shrink) co_return;
        co_await engine::wait(SHRINK_WAIT);
        if (press != generation_) co_return;
        toggle_panel(false);
        if (Team* t = find(key)) t->button->not_chosen();
    });
}

void TeamWidget::toggle_panel(bool b) {
    if (open_ == b) return;
    open_ = b;
    const std::uint64_t change = ++panel_generation_;
    // Shown in both directions, since folding has to be seen too; the tween's end then sets the
    // visibility to match open_.
    panel_->set_visible(true);
    auto tween = engine::create_tween(this);
    tween->tween_property<float>([this](float y) { panel_->set_scale({1.0f, y}); }, b ? 0.0f : 1.0f, b ? 1.0f : 0.0f,
                                 svc().global.normal_anim_duration());
    // A later change owns the panel: this one's end must not hide or show it.
    tween->tween_callback([this, change] {
        if (change == panel_generation_) panel_->set_visible(open_);
    });
}

void TeamWidget::show_team(std::string_view id) {
    Util::clear_children(hero_row_);
    current_team_ = std::string(id);
    Services& s = svc();
    const Heroes& heroes = s.heroes;
    std::vector<std::string> members = s.all_boosts.team_heroes(id);
    // Sorting a copy leaves the boosts' own member list in its order.
    std::sort(members.begin(), members.end(),
              [&](const std::string& a, const std::string& b) { return heroes.compare(a, b); });
    const Team* t = team(id);
    const std::vector<std::string> none;
    const std::vector<std::string>& given = t ? t->heroes : none;
    for (const std::string& key : members) {
        auto* tile = hero_row_->make_child<HeroItem>();
        tile->enable_button(clickable);
        tile->init(key, "", static_cast<float>(size_y), static_cast<float>(size_x));
        // Opacity tells the state: 1.0 for a given hero, 0.6 for one not given, and 0.1 for a
        // locked one, which overrides both.
        float alpha = std::find(given.begin(), given.end(), key) != given.end() ? 1.0f : 0.6f;
        if (!heroes.unlocked(key)) alpha = 0.1f;
        tile->set_opacity(alpha);
        tile->clicked.connect(this, [this](const std::string& k) { item_clicked.emit(k); });
    }
    bonus_->add_theme_color_override("font_color", color(id));
    bonus_->set_text(s.all_boosts.team_description(id, false, static_cast<int>(given.size())));
}

}  // namespace game
