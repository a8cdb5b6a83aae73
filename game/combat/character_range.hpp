#pragma once
#include <string>
#include <vector>

#include "engine/core/signal.hpp"
#include "game/combat/character_area.hpp"

namespace game {

class HitRange;

// An area that keeps the enemy bodies inside it, in the order they came in. A body that starts
// hiding is left in the list but no longer counts as alive; one that stops hiding is reported
// again as if it had just come in, so a fighter leaving stealth or reviving is found again.
class CharacterRange : public CharacterArea {
public:
    explicit CharacterRange(std::string name = "CharacterRange");
    ~CharacterRange() override;

    // Every tracked body, hiding or not, in order of entry.
    const std::vector<HitRange*>& enemies() const { return order_; }
    // The tracked bodies that do not hide, in order of entry, shuffled when asked.
    std::vector<HitRange*> alive_enemies(bool shuffle = false) const;
    // The same into a list the caller keeps, so a per-step caller does not allocate.
    void alive_enemies(std::vector<HitRange*>& out, bool shuffle = false) const;
    // The first body that does not hide, or none.
    HitRange* first_alive() const;
    bool tracks(const HitRange* body) const;

    // Every tracked body hides, or none is tracked. Emitted after every exit and every start of
    // hiding, so it can come repeatedly.
    engine::Signal<> all_enemies_gone;

protected:
    // A body came in (or stopped hiding).
    virtual void new_enemy_entered(HitRange* /*area*/) {}

private:
    void on_area_entered(engine::Area2D* area);
    void on_area_exited(engine::Area2D* area);
    void on_hiding_changed(HitRange* body, bool hiding);
    void all_gone_test();

    std::vector<HitRange*> order_;
    std::vector<engine::Connection> hiding_links_;  // parallel to order_
};

}  // namespace game
