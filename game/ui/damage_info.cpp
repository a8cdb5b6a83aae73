/*
 * Turns two tables of totals into ranked rows. init() first sends the old rows back to the pool,
 * then merges the keys of both tables, sorts them by their share of the best damage plus their
 * share of the best healing, and fills a pooled DamageInfoItem for each fighter with something to
 * show. The panel goes away through hide_and_free(), which may fade, or hide_and_recycle(), which
 * is immediate. All three stop a running hide_ first, so an old fade cannot clear new rows.
 */
#include "game/ui/damage_info.hpp"

#include <algorithm>
#include <utility>

#include "engine/time/tween.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/panel.hpp"
#include "game/combat/heroes.hpp"
#include "game/core/colors.hpp"
#include "game/core/constants.hpp"
#include "game/core/free_later.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/core/pool.hpp"
#include "game/services.hpp"
#include "game/ui/damage_info_item.hpp"

namespace game {
namespace {

// The white it blends towards carries the colour's own alpha, so only the channels change: with t
// at 0.1 a channel of 0.5 becomes 0.55.
engine::Color lightened(engine::Color c, float t) { return c.lerp(engine::Color{1, 1, 1, c.a}, t); }

// A key may be in just one of the two tables, as for a fighter that only healed; the absent side
// counts as 0.
double shown(const DamageInfo::Table& table, std::string_view key, bool raw) {
    auto it = table.find(key);
    if (it == table.end()) return 0.0;
    return raw ? it->second.raw : it->second.real;
}

double maximum(const DamageInfo::Table& table, bool raw) {
    double m = 0.0;
    for (const auto& [key, sums] : table) m = std::max(m, raw ? sums.raw : sums.real);
    return m;
}

}  // namespace

DamageInfo::DamageInfo(std::string name) : M(std::move(name)) {
    set_mouse_filter(engine::MouseFilter::Ignore);
    bg_ = make_child<engine::Panel>("Bg");
    bg_->set_mouse_filter(engine::MouseFilter::Ignore);
    auto* inner = make_child<engine::MarginContainer>("Inner");
    inner->set_mouse_filter(engine::MouseFilter::Ignore);
    for (auto side : {"margin_left", "margin_right", "margin_top", "margin_bottom"})
        inner->add_theme_constant_override(side, 8);
    list_ = inner->make_child<engine::VBoxContainer>("List");
    list_->set_mouse_filter(engine::MouseFilter::Ignore);
    hide();
}

bool DamageInfo::hiding() const { return hide_ && hide_->is_running(); }

// Leaves out rows already queued for deletion. The result is a separate list, which lets
// clear_rows() take rows out of list_ while it loops.
std::vector<DamageInfoItem*> DamageInfo::rows() const {
    std::vector<DamageInfoItem*> out;
    for (const auto& child : list_->children())
        if (auto* row = dynamic_cast<DamageInfoItem*>(child.get()); row && !row->is_queued_for_deletion())
            out.push_back(row);
    return out;
}

void DamageInfo::clear_rows(bool recycle) {
    for (DamageInfoItem* row : rows()) {
        if (recycle) svc().pool.recycle(Pool::DAMAGE_INFO, row);
        else free_later(row->detach());
    }
}

void DamageInfo::init(const Table& damages, const Table& heals) {
    const engine::Color damage_color = lightened(Colors::DAMAGE, 0.1f);
    const engine::Color heal_color = lightened(Colors::HEAL, 0.1f);
    // Comes first so that the rows it returns can be used again below. It also hides the panel,
    // which then stays hidden if there are no keys.
    hide_and_recycle(true);

    const bool raw = svc().global.raw_number;
    std::vector<std::string> keys;
    for (const auto& [key, sums] : damages) keys.push_back(key);
    // A key found in both tables is entered once, with the damage keys first.
    for (const auto& [key, sums] : heals)
        if (!damages.contains(key)) keys.push_back(key);
    const Heroes& heroes = svc().heroes;
    // An unknown key is only logged; it still gets its row.
    for (const std::string& key : keys)
        if (key != C::MOUSE_NAME && !heroes.find(key)) log::warning("record " + key + " damage");
    if (keys.empty()) {
        bg_->hide();
        return;
    }

    const double damage_max = maximum(damages, raw);
    const double heal_max = maximum(heals, raw);
    // The maximum is 0 for an empty table, hence the guard. With damage of 200 and 100, and
    // healing of 50 by the second fighter alone, the weights are 1 + 0 and 0.5 + 1, so the second
    // ranks first.
    auto ratio = [](double v, double m) { return m > 0.0 ? v / m : 0.0; };
    std::vector<std::pair<double, std::string>> order;
    order.reserve(keys.size());
    // std::move only casts here: the string is moved inside emplace_back, after both shares have
    // been looked up with it.
    for (std::string& key : keys)
        order.emplace_back(ratio(shown(damages, key, raw), damage_max) + ratio(shown(heals, key, raw), heal_max),
                           std::move(key));
    // Stable, so equal weights keep the merged order: damage keys by name, then those that only
    // healed.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    Global& hub = svc().global;
    int made = 0;
    for (const auto& [weight, key] : order) {
        const double damage = shown(damages, key, raw), heal = shown(heals, key, raw);
        if (damage == 0.0 && heal == 0.0) continue;
        std::string text;
        if (damage > 0.0) text = "[color=#" + damage_color.to_rgb_hex() + "]" + hub.number(damage, false) + "[/color]";
        if (heal > 0.0) {
            if (!text.empty()) text += " ";
            text += "[color=#" + heal_color.to_rgb_hex() + "]" + hub.number(heal, false) + "[/color]";
        }
        auto row = svc().pool.create_as<DamageInfoItem>(Pool::DAMAGE_INFO);
        if (!row) continue;  // the pool has said why
        // Added to the list before its init(), which animates the bars only inside the scene tree.
        DamageInfoItem* r = list_->add(std::move(row));
        r->show();
        r->init(key, ratio(damage, damage_max), ratio(heal, heal_max), text);
        ++made;
    }
    bg_->set_visible(made > 0);
    // A fade that ended or was stopped has left the opacity below 1.
    set_opacity(1.0f);
    show();
}

void DamageInfo::hide_and_free(bool recycle) {
    if (hide_) hide_->kill();
    hide_.reset();
    if (!recycle || !is_inside_tree()) {
        hide_and_recycle(recycle);
        return;
    }
    hide_ = engine::create_tween(this);
    // Starts from the present opacity, so a fade that replaces another goes on without a jump.
    hide_->tween_method<float>([this](float a) { set_opacity(a); }, opacity(), 0.0f, svc().global.normal_anim_duration());
    // Does the work of hide_and_recycle() by hand, since that would kill and release hide_, the
    // tween running this callback.
    hide_->tween_callback([this] {
        hide();
        clear_rows(true);
    });
}

void DamageInfo::hide_and_recycle(bool recycle) {
    if (hide_) hide_->kill();
    hide_.reset();
    hide();
    clear_rows(recycle);
}

}  // namespace game
