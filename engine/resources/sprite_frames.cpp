/*
 * Holds animations in a vector, in the order they were added, and finds them by a linear search on
 * the name. Both ways of adding frames go through add_animation, so naming an unknown animation
 * creates it. Pointers and references to an animation point into that vector: adding or removing
 * one may invalidate them.
 */
#include "engine/resources/sprite_frames.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

SpriteFrames::Animation& SpriteFrames::add_animation(std::string_view name, float fps, bool loop) {
    // An existing animation keeps its own fps and loop; the arguments are ignored.
    if (Animation* a = find(name)) return *a;
    animations_.push_back(Animation{std::string(name), {}, fps, loop});
    return animations_.back();
}

void SpriteFrames::remove_animation(std::string_view name) {
    std::erase_if(animations_, [&](const Animation& a) { return a.name == name; });
}

const SpriteFrames::Animation* SpriteFrames::find(std::string_view name) const {
    for (const auto& a : animations_)
        if (a.name == name) return &a;
    return nullptr;
}

SpriteFrames::Animation* SpriteFrames::find(std::string_view name) {
    return const_cast<Animation*>(static_cast<const SpriteFrames*>(this)->find(name));
}

std::vector<std::string> SpriteFrames::animation_names() const {
    std::vector<std::string> names;
    for (const auto& a : animations_) names.push_back(a.name);
    return names;
}

void SpriteFrames::add_frame(std::string_view anim, TextureId texture, const Rect2& region, float duration) {
    add_animation(anim).frames.push_back(Frame{texture, region, duration});
}

void SpriteFrames::add_sheet_frames(std::string_view anim, TextureId texture, Vec2 sheet_size, int hframes,
                                    int vframes, int first, int count) {
    // Counts below 1 become 1, so the divisions and the modulo below never see zero.
    hframes = std::max(1, hframes);
    vframes = std::max(1, vframes);
    const float w = std::floor(sheet_size.x / static_cast<float>(hframes));
    const float h = std::floor(sheet_size.y / static_cast<float>(vframes));
    Animation& a = add_animation(anim);
    // With hframes 4, vframes 2, first 3 and count 3, cells 3, 4 and 5 are added; cell 5 is column
    // 1, row 1. Cells past the sheet are dropped, and negative ones are skipped but still use up
    // the count.
    for (int i = first; i < first + count && i < hframes * vframes; ++i) {
        if (i < 0) continue;
        a.frames.push_back(Frame{texture, Rect2{(i % hframes) * w, static_cast<float>(i / hframes) * h, w, h}, 1.0f});
    }
}

int SpriteFrames::frame_count(std::string_view anim) const {
    const Animation* a = find(anim);
    return a ? static_cast<int>(a->frames.size()) : 0;
}

float SpriteFrames::fps(std::string_view anim) const {
    const Animation* a = find(anim);
    return a ? a->fps : 0.0f;
}

bool SpriteFrames::loops(std::string_view anim) const {
    const Animation* a = find(anim);
    return a && a->loop;
}

}  // namespace engine
