/*
 * Makes re-skinned frame sets and keeps them by key. A stored set is returned at once; a new key
 * needs a template, and the set cut from it is stored before it is handed out. A call that gets
 * none stores nothing, so a later call with a template can still fill the key.
 */
#include "game/combat/characters.hpp"

#include "game/core/log.hpp"

namespace game {

Characters::Frames Characters::createFrames(std::string_view key, const engine::SpriteFrames* templ,
                                            engine::TextureId texture) {
    if (auto it = all_frames_.find(key); it != all_frames_.end()) return it->second;
    if (!templ) {
        log::warning("Characters: no frames built for \"" + std::string(key) + "\"");
        return nullptr;
    }
    Frames made = make_sprite_frames(*templ, texture);
    all_frames_.emplace(std::string(key), made);
    return made;
}

std::shared_ptr<engine::SpriteFrames> Characters::make_sprite_frames(const engine::SpriteFrames& templ,
                                                                     engine::TextureId texture) {
    auto out = std::make_shared<engine::SpriteFrames>();
    for (const std::string& name : templ.animation_names()) {
        out->add_animation(name);
        for (const engine::SpriteFrames::Frame& f : templ.find(name)->frames)
            out->add_frame(name, texture, f.region, f.duration);
    }
    return out;
}

}  // namespace game
