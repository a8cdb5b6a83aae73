/*
 * Registers heroes and, once two of them fight on the field, nudges close ones apart frame by
 * frame. The list holds weak handles, so a hero freed elsewhere reads as null. Heroes move one
 * after another within a pass, so later ones measure against positions already changed.
 */
#include "game/battle/hero_spots.hpp"

#include <cmath>
#include <numbers>

#include "engine/util/random.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/status.hpp"

namespace game {

HeroSpots::HeroSpots() : engine::YSortNode("HeroSpots") { set_process(false); }

void HeroSpots::add_hero(std::unique_ptr<Hero> hero) {
    Hero* h = add(std::move(hero));
    if (!h->battle_field) return;
    battle_field_heroes_.emplace_back(h);
    if (battle_field_heroes_.size() >= 2) set_process(true);
}

void HeroSpots::clear() {
    set_process(false);
    battle_field_heroes_.clear();
}

void HeroSpots::process(double delta) {
    // With fewer than two heroes left nobody needs pushing; this frame's pass still runs.
    if (child_count() < 2) set_process(false);
    const float step = static_cast<float>(delta) * MOVE;
    engine::Random& rng = engine::global_random();
    for (const auto& weak : battle_field_heroes_) {
        Hero* h = weak.get();
        // A hero going down ends the pass: the others wait for the next frame.
        if (!h || h->not_alive()) return;
        engine::Vec2 push{};
        for (const auto& other_weak : battle_field_heroes_) {
            Hero* o = other_weak.get();
            if (!o || o == h) continue;
            const engine::Vec2 away = h->position() - o->position();
            const float d = away.length();
            // Two heroes on the same spot have no direction between them to divide out, so a
            // random direction at full strength parts them.
            if (d < 1e-4f) {
                const double a = rng.randf_range(0.0, 2.0 * std::numbers::pi);
                push += engine::Vec2{static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))} * step;
            } else if (d < MOVE_GAP) {
                // At distance 40 the factor is (80 - 40) / 80, half of the full step.
                push += away / d * (step * (MOVE_GAP - d) / MOVE_GAP);
            }
        }
        h->set_position(h->position() + push);
    }
}

}  // namespace game
