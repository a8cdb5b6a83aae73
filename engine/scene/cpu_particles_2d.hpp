#pragma once
#include <cstdint>
#include <vector>

#include "engine/resources/curve.hpp"
#include "engine/resources/gradient.hpp"
#include "engine/scene/node2d.hpp"
#include "engine/util/random.hpp"

namespace engine {

// A simple particle emitter simulated on the CPU in the node's space. `amount` particles share a
// cycle of `lifetime` seconds: each starts at its own moment of the cycle (all at once with
// explosiveness 1) and is reborn every cycle while emitting. Every draw comes from the emitter's
// own generator, reset from `seed` by restart(), so the same seed and steps give the same particles.
class CPUParticles2D : public Node2D {
public:
    enum class Shape { Point, Circle, Rect };

    // How particles are born and move.
    struct Emission {
        Shape shape = Shape::Point;
        float radius = 0.0f;  // Circle: uniform inside the disc
        Vec2 extents;         // Rect: uniform in ±extents
        Vec2 direction{1, 0};
        float spread_degrees = 45.0f;  // ± around the direction
        float velocity_min = 0.0f;
        float velocity_max = 0.0f;
        Vec2 gravity{0, 98};
        float damping = 0.0f;  // speed lost per second, in pixels per second
        float scale_min = 1.0f;
        float scale_max = 1.0f;
        Curve scale_curve;   // over the particle's life, times its scale
        Color color;
        Gradient color_ramp;  // over the particle's life, times color
        TextureId texture = 0;     // drawn centred at its size × scale
        float circle_radius = 2.0f;  // without a texture: a filled circle
    };

    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0.0f;
        float scale = 1.0f;
        bool active = false;
    };

    explicit CPUParticles2D(std::string name = "CPUParticles2D");

    Emission& emission() { return emission_; }
    const Emission& emission() const { return emission_; }

    // Turning emission on again restarts a one-shot emitter; turning it off lets the living
    // particles finish their lives.
    void set_emitting(bool on);
    bool is_emitting() const { return emitting_; }
    void set_amount(int amount);  // restarts
    int amount() const { return static_cast<int>(particles_.size()); }
    // Changing the cycle while emitting schedules the births anew from now.
    void set_lifetime(double seconds);
    double lifetime() const { return lifetime_; }
    void set_one_shot(bool on) { one_shot_ = on; }
    bool one_shot() const { return one_shot_; }
    void set_explosiveness(float e);
    float explosiveness() const { return explosiveness_; }
    void set_speed_scale(float s) { speed_scale_ = s; }
    float speed_scale() const { return speed_scale_; }
    void set_seed(std::uint64_t seed) { seed_ = seed; }
    std::uint64_t seed() const { return seed_; }

    // Kills every particle, resets the generator from the seed and starts emitting anew.
    void restart();

    const std::vector<Particle>& particles() const { return particles_; }
    int active_count() const { return active_; }

    // Emission has stopped (one shot done, or turned off) and the last particle has died.
    Signal<> finished;

    // Steps the simulation by `delta` seconds (what process does each frame).
    void advance(double delta);

protected:
    void process(double delta) override { advance(delta); }
    void draw() override;

private:
    void spawn(Particle& p, double age);
    static void integrate(Particle& p, const Emission& e, float dt);
    double spacing() const;
    void reschedule();  // births of the cycle from now on

    Emission emission_;
    std::vector<Particle> particles_;
    std::vector<double> next_birth_;
    Random random_;
    std::uint64_t seed_;
    double lifetime_ = 1.0;
    double time_ = 0.0;
    float explosiveness_ = 0.0f;
    float speed_scale_ = 1.0f;
    int active_ = 0;
    bool emitting_ = true;
    bool one_shot_ = false;
    bool finish_pending_ = false;
};

}  // namespace engine
