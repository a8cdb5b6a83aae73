/*
 * Tracks the bodies overlapping an area in order of entry and reports arrivals and the moment no
 * visible one is left. Hiding bodies stay listed but are skipped, so they can reappear without a
 * new overlap. order_ and hiding_links_ are parallel: slot i of both belongs to one body.
 */
#include "game/combat/character_range.hpp"

#include <algorithm>

#include "engine/util/random.hpp"
#include "game/combat/hit_range.hpp"

namespace game {

CharacterRange::CharacterRange(std::string name) : CharacterArea(std::move(name)) {
    // Not bound to this node's identity: a range that is the root of a recycled object keeps
    // listening to its own reports. The signals are members, so they end with the range.
    area_entered.connect([this](engine::Area2D* a) { on_area_entered(a); });
    area_exited.connect([this](engine::Area2D* a) { on_area_exited(a); });
}

CharacterRange::~CharacterRange() {
    // The links sit in the bodies' signals and capture this range, so a body outliving it would
    // otherwise call a destroyed object.
    for (auto& link : hiding_links_) link.disconnect();
}

std::vector<HitRange*> CharacterRange::alive_enemies(bool shuffle) const {
    std::vector<HitRange*> out;
    alive_enemies(out, shuffle);
    return out;
}

void CharacterRange::alive_enemies(std::vector<HitRange*>& out, bool shuffle) const {
    out.clear();
    for (HitRange* body : order_)
        if (!body->hiding()) out.push_back(body);
    if (shuffle) engine::global_random().shuffle(out);
}

HitRange* CharacterRange::first_alive() const {
    for (HitRange* body : order_)
        if (!body->hiding()) return body;
    return nullptr;
}

bool CharacterRange::tracks(const HitRange* body) const {
    return std::find(order_.begin(), order_.end(), body) != order_.end();
}

void CharacterRange::on_area_entered(engine::Area2D* area) {
    auto* body = dynamic_cast<HitRange*>(area);
    // Walls fail the cast; a repeated entry is dropped so a body keeps one slot and one link.
    if (!body || tracks(body)) return;
    order_.push_back(body);
    hiding_links_.push_back(
        body->hiding_changed.connect([this, body](bool hiding) { on_hiding_changed(body, hiding); }));
    new_enemy_entered(body);
}

void CharacterRange::on_area_exited(engine::Area2D* area) {
    auto* body = dynamic_cast<HitRange*>(area);
    if (body) {
        auto it = std::find(order_.begin(), order_.end(), body);
        if (it != order_.end()) {
            // Taken before either erase: if B leaves {A, B, C}, i = 1 and slot 1 goes from both
            // vectors.
            const auto i = static_cast<std::size_t>(it - order_.begin());
            hiding_links_[i].disconnect();
            hiding_links_.erase(hiding_links_.begin() + static_cast<std::ptrdiff_t>(i));
            order_.erase(it);
        }
    }
    // Also reached when a wall exits, so listeners can hear all_enemies_gone repeatedly.
    all_gone_test();
}

void CharacterRange::on_hiding_changed(HitRange* body, bool hiding) {
    // set_hiding stores the flag before emitting, so first_alive() already skips this body.
    if (hiding) all_gone_test();
    else new_enemy_entered(body);
}

void CharacterRange::all_gone_test() {
    if (!first_alive()) all_enemies_gone.emit();
}

}  // namespace game
