/*
 * Maps the light and dark sprite sets to their elements and starts the boss in the light one; a
 * missing sheet gives an empty texture id.
 */
#include "game/combat/boss_angel_pride.hpp"

namespace game {

std::map<std::string, SpriteSkin, std::less<>> BossAngelPride::replace_sprites() const {
    auto sheet = [this](const char* key) {
        auto it = sheets.find(key);
        return it == sheets.end() ? engine::TextureId{} : it->second;
    };
    return {{"angel_light", {sheet("angel_light"), Elements::E::Light}},
            {"angel_dark", {sheet("angel_dark"), Elements::E::Dark}}};
}

void BossAngelPride::init_and_start() {
    ElementBoss::init_and_start();
    switch_element("angel_light");
}

}  // namespace game
