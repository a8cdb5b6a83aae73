#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/draw_list.hpp"
#include "engine/resources/sprite_frames.hpp"

namespace game {

// Re-skinned frame sets of the element-switching bosses: each key is built once from a template
// and another texture, and kept for the whole program, so every boss of a kind shares one set
// per element.
class Characters {
public:
    using Frames = std::shared_ptr<const engine::SpriteFrames>;

    // The set stored under key; built from template and texture the first time. Later calls
    // return the stored set and ignore the other arguments. None for an unknown key given no
    // template.
    Frames createFrames(std::string_view key, const engine::SpriteFrames* templ = nullptr,
                        engine::TextureId texture = 0);
    // Every animation of the template, each frame cut from the texture at the template frame's
    // region. Speeds and looping are not copied: the new set has the defaults.
    static std::shared_ptr<engine::SpriteFrames> make_sprite_frames(const engine::SpriteFrames& templ,
                                                                    engine::TextureId texture);

    const std::map<std::string, Frames, std::less<>>& all_frames() const { return all_frames_; }

private:
    std::map<std::string, Frames, std::less<>> all_frames_;
};

}  // namespace game
