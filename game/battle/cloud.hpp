#pragma once
#include <memory>

#include "engine/scene/node2d.hpp"

namespace engine {
class CPUParticles2D;
class Tween;
}  // namespace engine

namespace game {

// The cloud layer drifting over the town (none on phones and tablets). It dims at night, and the
// castle gives it a new drift speed at every turn of day and night.
class Cloud : public engine::Node2D {
public:
    static constexpr float ORIGIN_X = -2000.0f;
    static constexpr float NIGHT_ALPHA = 0.5f;

    Cloud();
    ~Cloud() override;

    // The player's cloud setting; nothing when the layer is already so.
    void show_cloud(bool b);
    bool shown() const { return shown_; }
    // A new drift speed from 0.4 to 2.0, reached in as many seconds as it differs from the old.
    void change();

    engine::CPUParticles2D& emitter() const { return *emitter_; }
    int restarts() const { return restarts_; }
    float alpha() const { return modulate().a; }
    // Length of the running speed change, in seconds (0 when none ran).
    double speed_change_duration() const { return speed_duration_; }

protected:
    void enter_tree() override;
    void exit_tree() override;

private:
    void fade_to_day_night();
    void restart();

    engine::CPUParticles2D* emitter_ = nullptr;
    bool shown_ = true;
    bool restarted_once_ = false;
    int restarts_ = 0;
    double speed_duration_ = 0.0;
    std::shared_ptr<engine::Tween> speed_tween_;
    std::shared_ptr<engine::Tween> fade_tween_;
    engine::Connection day_night_;
};

}  // namespace game
