#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/resources/sprite_frames.hpp"
#include "game/skills/scene_descriptions.hpp"

namespace engine {
class SpriteManifest;
}

namespace game {

// The frames of a fighter's or a bullet's scene, cut from its sheet in the art manifest, made
// once per sheet and shared. The shipped scene descriptions and the manifest are read on first use.
class FighterFrames {
public:
    static const SceneDescriptions& descriptions();
    // None when the sheet is not in the manifest.
    static std::shared_ptr<const engine::SpriteFrames> frames(std::string_view sprite, const Animations& animations);
    static std::shared_ptr<const engine::SpriteFrames> frames(const FighterScene& scene) {
        return frames(scene.sprite, scene.animations);
    }
    static std::shared_ptr<const engine::SpriteFrames> frames(const BulletScene& scene) {
        return frames(scene.sprite, scene.animations);
    }
    // The cell size of a sheet; zero when it is not in the manifest.
    static engine::Vec2 cell_size(std::string_view sprite);
    // The picture file of a sprite of the art manifest (empty when the manifest has no such row).
    static std::string picture_file(std::string_view sprite);
};

}  // namespace game
