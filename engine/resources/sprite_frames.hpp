#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/draw_list.hpp"

namespace engine {

// Named frame animations, shared by every animated sprite that shows the same character.
class SpriteFrames {
public:
    struct Frame {
        TextureId texture = 0;
        Rect2 region;           // size 0: the whole texture
        float duration = 1.0f;  // in frames of the animation's speed
    };
    struct Animation {
        std::string name;
        std::vector<Frame> frames;
        float fps = 5.0f;
        bool loop = true;
    };

    // Adding an existing name returns the animation already there.
    Animation& add_animation(std::string_view name, float fps = 5.0f, bool loop = true);
    bool has_animation(std::string_view name) const { return find(name) != nullptr; }
    void remove_animation(std::string_view name);
    const Animation* find(std::string_view name) const;
    Animation* find(std::string_view name);
    std::vector<std::string> animation_names() const;

    // Appends frames; unknown animations are created with the defaults.
    void add_frame(std::string_view anim, TextureId texture, const Rect2& region = {}, float duration = 1.0f);
    // Appends `count` cells of a sheet of width × height pixels cut into hframes × vframes cells,
    // starting at cell `first` (row by row).
    void add_sheet_frames(std::string_view anim, TextureId texture, Vec2 sheet_size, int hframes, int vframes,
                          int first, int count);

    int frame_count(std::string_view anim) const;
    float fps(std::string_view anim) const;
    bool loops(std::string_view anim) const;

private:
    std::vector<Animation> animations_;
};

}  // namespace engine
