/*
 * Maps six sprite sets to their elements and, once the base start-up is done, switches the boss to
 * the dark one.
 */
#include "game/combat/boss_dragon.hpp"

namespace game {

std::map<std::string, SpriteSkin, std::less<>> BossDragon::replace_sprites() const {
    auto sheet = [this](const char* key) {
        auto it = sheets.find(key);
        // A set without a sheet keeps its element and gets an empty texture id.
        return it == sheets.end() ? engine::TextureId{} : it->second;
    };
    using E = Elements::E;
    return {{"dragon_dark", {sheet("dragon_dark"), E::Dark}},   {"dragon_light", {sheet("dragon_light"), E::Light}},
            {"dragon_earth", {sheet("dragon_earth"), E::Earth}}, {"dragon_wind", {sheet("dragon_wind"), E::Wind}},
            {"dragon_water", {sheet("dragon_water"), E::Water}}, {"dragon_fire", {sheet("dragon_fire"), E::Fire}}};
}

void BossDragon::init_and_start() {
    ElementBoss::init_and_start();
    switch_element("dragon_dark");
}

}  // namespace game
