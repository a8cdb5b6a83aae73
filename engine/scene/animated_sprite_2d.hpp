#pragma once
#include <memory>
#include <string>

#include "engine/resources/sprite_frames.hpp"
#include "engine/scene/sprite_placement.hpp"

namespace engine {

// A sprite that plays the named animations of a SpriteFrames. Each frame lasts its duration ÷
// (fps × speed_scale × the custom speed of play()); a negative speed plays backwards. A looping
// animation wraps (animation_looped); any other stops on its last frame (animation_finished).
class AnimatedSprite2D : public SpritePlacement {
public:
    explicit AnimatedSprite2D(std::string name = "AnimatedSprite2D");

    void set_sprite_frames(std::shared_ptr<const SpriteFrames> frames);
    const std::shared_ptr<const SpriteFrames>& sprite_frames() const { return frames_; }

    // Switches animation and goes to its first frame; playing goes on.
    void set_animation(const std::string& name);
    const std::string& animation() const { return animation_; }

    // Plays `name` (empty: the current one). Playing the animation already shown goes on from
    // where it is, or starts again when it had ended. An unknown name logs an error and changes
    // nothing.
    void play(const std::string& name = {}, float custom_speed = 1.0f, bool from_end = false);
    void play_backwards(const std::string& name = {}) { play(name, -1.0f, true); }
    void pause() { playing_ = false; }
    void stop();  // stops and goes back to the first frame
    bool is_playing() const { return playing_; }

    void set_speed_scale(float s) { speed_scale_ = s; }
    float speed_scale() const { return speed_scale_; }
    float playing_speed() const;  // fps × speed_scale × custom speed, 0 when not playing

    void set_frame(int frame);  // clamped; the progress in the frame restarts
    int frame() const { return frame_; }
    float frame_progress() const { return progress_; }
    int frame_count() const;

    Rect2 rect() const;  // where the current frame is drawn, in the node's space

    Signal<> frame_changed;
    Signal<> animation_changed;
    Signal<> animation_finished;
    Signal<> animation_looped;

    // Advances the animation by `delta` seconds (what process does each frame).
    void advance(double delta);

protected:
    void process(double delta) override { advance(delta); }
    void draw() override;

private:
    const SpriteFrames::Animation* current() const;
    const SpriteFrames::Frame* current_frame() const;
    void show_frame(int frame, float progress);

    std::shared_ptr<const SpriteFrames> frames_;
    std::string animation_ = "default";
    int frame_ = 0;
    float progress_ = 0.0f;
    float speed_scale_ = 1.0f;
    float custom_speed_ = 1.0f;
    std::uint64_t serial_ = 0;  // bumped by every outside change, so a signal handler's change wins
    bool playing_ = false;
};

}  // namespace engine
