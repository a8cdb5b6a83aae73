/*
 * Cuts sprite sheets into shared frame sets: the manifest gives the layout of a sheet, the scene's
 * animations the speed and looping. Manifest, descriptions and frame cache are local statics, each
 * made on first use and kept until the program ends.
 */
#include "game/combat/fighter_frames.hpp"

#include "engine/resources/resource_root.hpp"
#include "engine/resources/sprite_manifest.hpp"
#include "engine/resources/texture_table.hpp"

namespace game {
namespace {

const engine::SpriteManifest& manifest() {
    static const engine::SpriteManifest m = engine::SpriteManifest::load(engine::resource_path("art/manifest.csv"));
    return m;
}

}  // namespace

const SceneDescriptions& FighterFrames::descriptions() {
    static const SceneDescriptions d = SceneDescriptions::load();
    return d;
}

std::shared_ptr<const engine::SpriteFrames> FighterFrames::frames(std::string_view sprite, const Animations& animations) {
    // Keyed by sprite name alone, so the animations given in the first successful call set the
    // speeds and loops for later callers of that sprite. A sheet missing from the manifest is not
    // stored.
    static std::map<std::string, std::shared_ptr<const engine::SpriteFrames>, std::less<>> cache;
    if (auto it = cache.find(sprite); it != cache.end()) return it->second;
    const engine::SpriteInfo* info = manifest().find(sprite);
    if (!info) return nullptr;
    auto out = std::make_shared<engine::SpriteFrames>();
    const engine::TextureId tex = engine::textures().load(info->file);
    for (const engine::SpriteAnimation& a : info->animations) {
        // An animation the scene does not describe still gets its frames: it plays at the
        // manifest's speed and loops.
        const SceneAnimation* described = nullptr;
        if (auto it = animations.find(a.name); it != animations.end()) described = &it->second;
        out->add_animation(a.name, static_cast<float>(described ? described->fps : a.fps),
                           described ? described->loop : true);
        for (int f = 0; f < a.frames; ++f) out->add_frame(a.name, tex, info->frame_rect(a, f));
    }
    cache.emplace(std::string(sprite), out);
    return out;
}

engine::Vec2 FighterFrames::cell_size(std::string_view sprite) {
    const engine::SpriteInfo* info = manifest().find(sprite);
    return info ? engine::Vec2(static_cast<float>(info->cell_width), static_cast<float>(info->cell_height))
                : engine::Vec2{};
}

std::string FighterFrames::picture_file(std::string_view sprite) {
    const engine::SpriteInfo* info = manifest().find(sprite);
    return info ? info->file : std::string();
}

}  // namespace game
