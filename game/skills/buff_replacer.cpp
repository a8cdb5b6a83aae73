/*
 * Searches the target's effect holder for a running effect of the same key, and either restarts
 * its timer or gives it a new caster and strength in place.
 */
#include "game/skills/buff_replacer.hpp"

#include "game/combat/hitable.hpp"
#include "game/combat/status.hpp"
#include "game/skills/buff.hpp"

namespace game::BuffReplacer {

bool stackable(const Effects::Row& c) { return c.stackable; }

bool replace(Status* s, std::string_view key, const Effects::Row& c, Hitable& target, double scale) {
    if (stackable(c)) return false;
    engine::Node* holder = target.effect_holder();
    if (!holder) return false;
    for (const auto& child : holder->children()) {
        auto* buff = dynamic_cast<Buff*>(child.get());
        // An effect that has ended does not count, even if it still hangs under the holder.
        if (!buff || buff->freed || buff->type != key) continue;
        if (buff->status.get() == s && buff->scale == scale) {
            buff->start_timer();
            return true;
        }
        // Another caster or strength: the changes are made anew with the new values.
        buff->reuse();
        // Changed only after reuse(), so the old effect is undone with its own values.
        buff->status = s;
        buff->scale = scale;
        buff->setup_boost();
        buff->start_timer();
        // Leaving at once matters: start_timer() may have sent the buff to its pool, which changes
        // the list being walked.
        return true;
    }
    return false;
}

}  // namespace game::BuffReplacer
