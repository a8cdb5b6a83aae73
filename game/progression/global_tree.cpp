#include "game/progression/global_tree.hpp"

#include <algorithm>
#include <cmath>

#include "engine/util/random.hpp"
#include "game/core/global.hpp"
#include "game/services.hpp"
#include "game/core/test.hpp"
#include "engine/core/signal_registry.hpp"

namespace game {

std::string GlobalTree::changed_signal(std::string_view key) { return std::string(key) + "_changed"; }

void GlobalTree::set_row(std::string_view key, Row row) {
    rows_.insert_or_assign(std::string(key), row);
    if (has_services()) (void)svc().named_signals.declare(changed_signal(key));
}

void GlobalTree::set_level(std::string_view key, int level) {
    levels_.insert_or_assign(std::string(key), level);
    if (has_services() && rows_.contains(key)) (void)svc().named_signals.emit(changed_signal(key));
}

int GlobalTree::level(std::string_view key) const {
    auto it = levels_.find(key);
    return it == levels_.end() ? 0 : it->second;
}

double GlobalTree::value(std::string_view key) const {
    auto it = rows_.find(key);
    if (it == rows_.end()) return 0.0;
    const Row& row = it->second;
    const int lv = level(key);
    return row.exponential ? row.start + std::pow(row.growth, lv) : row.start + row.growth * lv;
}

bool GlobalTree::record_trait() const { return flag("record_trait") || svc().global.debug_build; }

bool GlobalTree::monster_drop_coin() const { return engine::global_random().randf() < value("monster_coin_chance"); }

double GlobalTree::start_mana() const { return std::min(value("start_mana"), 1.0); }

int GlobalTree::max_pinned_hero() const { return svc().test.test() ? 5 : whole("max_pinned_hero"); }

int GlobalTree::your_daily_hero_rate() const { return std::max(1, whole("your_daily_hero_rate")); }

bool GlobalTree::automation(std::string_view key) const {
    const Global& hub = svc().global;
    return flag(key) && hub.setting(key) && hub.setting("auto_choose");
}

bool GlobalTree::quick_choose_hero_boost() const {
    return automation("quick_choose_hero_boost") && svc().global.setting("auto_boost");
}

}  // namespace game
