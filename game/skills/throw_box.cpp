/*
 * Adds four thrown sources and one explosion to the throwing done by ThrowSkill, and gives each
 * configured bullet the gift effect at its current strength. The fake bullets are what flies;
 * scenes() names what bursts.
 */
#include "game/skills/throw_box.hpp"

#include <algorithm>

#include "game/combat/all_boosts.hpp"
#include "game/combat/status.hpp"
#include "game/services.hpp"
#include "game/skills/bullet.hpp"
#include "game/skills/bullets.hpp"

namespace game {

void ThrowBox::ready() {
    ThrowSkill::ready();
    register_bullet(Bullets::BOMB, 50, true);
    register_bullet(Bullets::GIFT_BOX, 50, true);
    register_bullet(Bullets::GIFT_CANDY, 50, true);
    register_bullet(Bullets::GIFT_CANDY_BAR, 50, true);
    register_bullet(Bullets::DARK_EXPLOSION, 200, true);
}

std::vector<std::string> ThrowBox::scenes() const { return {std::string(Bullets::DARK_EXPLOSION)}; }

std::vector<std::string> ThrowBox::fake_bullets() const {
    return {std::string(Bullets::BOMB), std::string(Bullets::GIFT_BOX), std::string(Bullets::GIFT_CANDY),
            std::string(Bullets::GIFT_CANDY_BAR)};
}

void ThrowBox::config_bullet(Bullet& bullet) {
    const double g = has_services() ? svc().all_boosts.danta_gift() : 0.0;
    // Without services, or with a gift of 0 or less, the bullet's effects stay as they are.
    if (g <= 0.0) return;
    // The explosion carries the skill's effects with the gift among them.
    auto effects = std::make_shared<AttachEffects>(*shared_attach_effects());
    // An entry named gift is overwritten rather than doubled. The edit is made on a copy, so the
    // skill's own list keeps its value.
    auto it = std::find_if(effects->begin(), effects->end(), [](const auto& e) { return e.first == "gift"; });
    if (it != effects->end()) it->second = g;
    else effects->emplace_back("gift", g);
    bullet.attach_effects = std::move(effects);
}

}  // namespace game
