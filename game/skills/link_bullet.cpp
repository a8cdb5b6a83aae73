/*
 * Drives a set of Link lines as one bullet. ready builds them, hit_next_target extends them all to
 * the target, and the arrival of the first line triggers the hit. recycle empties the lines but
 * keeps them for the next use.
 */
#include "game/skills/link_bullet.hpp"

#include <cmath>

#include "game/combat/character.hpp"
#include "game/combat/hit_range.hpp"
#include "game/core/global.hpp"
#include "game/services.hpp"
#include "game/skills/link.hpp"

namespace game {

std::unique_ptr<Link> LinkBullet::line() const { return std::make_unique<Link>(); }

void LinkBullet::ready() {
    DirectBullet::ready();
    std::vector<engine::Color> colors(COLORS.begin(), COLORS.end());
    // An unseen chain still needs one line, because the hit hangs on its to_end signal.
    if (!show_link) colors = {INVISIBLE_LINK_COLOR};
    const std::size_t n = colors.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::unique_ptr<Link> l = line();
        // Taken before ownership moves to the tree; links holds plain pointers that own nothing.
        Link* made = l.get();
        add_child(std::move(l));
        made->set_color(colors[i]);
        // Each line is twice as wide as the one after it: three lines of default width 2 become 8,
        // 4 and 2.
        made->set_width(made->width() * std::pow(2.0f, static_cast<float>(n - 1 - i)));
        // One line reports for all of them, or a single arrival would strike once per line.
        if (i == 0) made->to_end.connect([this] { hit_enemy(); });
        links.push_back(made);
    }
}

void LinkBullet::start() {
    const bool show = !has_services() || static_cast<bool>(svc().global.show_projectiles);
    for (Link* l : links) l->set_visible(show);
    DirectBullet::start();
}

void LinkBullet::hit_next_target() {
    HitRange* t = target.get();
    const Hitable* owner = t ? t->owner() : nullptr;
    if (!owner) {
        if (!ending()) end_later();
        return;
    }
    // real_global_position() returns this point, so it stands for the enemy aimed at and not for
    // the bullet node.
    self_global_position = owner->real_global_position();
    const engine::Vec2 end = t->real_global_position(global_position());
    for (Link* l : links) l->link(end);
}

double LinkBullet::extra_scale(const Hitable& enemy) const {
    const auto* fighter = dynamic_cast<const Character*>(&enemy);
    return fighter && fighter->paralyzed() ? damage_to_paralyze : 1.0;
}

void LinkBullet::recycle() {
    DirectBullet::recycle();
    self_global_position = {};
    for (Link* l : links) {
        l->clear_points();
        // Without this reset the next use would grow from the last target instead of the line's
        // origin.
        l->current_start = {};
    }
}

}  // namespace game
