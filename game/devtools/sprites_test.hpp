#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/math/color.hpp"
#include "engine/scene/node2d.hpp"
#include "engine/scene/sprite_2d.hpp"
#include "engine/util/random.hpp"
#include "game/core/recyclable.hpp"

namespace game {

// The falling sprite of the pool stress test: tinted by its start column, it falls to TARGET
// while drifting toward x = 1000, then goes back to its pool.
class RecycleSprite : public engine::Sprite2D, public Recyclable {
public:
    static constexpr std::string_view KEY = "RecycleSprite";
    static constexpr float TARGET = 600.0f;
    static constexpr double TIME = 1.0;
    static constexpr float DRIFT_TO = 1000.0f;
    static constexpr float JITTER = 50.0f;
    static const std::array<engine::Color, 3> COLORS;  // red, green, blue

    explicit RecycleSprite(std::string name = "RecycleSprite");

    void start(engine::Vec2 p, engine::Random& rng);
    void recycle() override;
    float x_diff() const { return x_diff_; }

protected:
    void process(double delta) override;

private:
    float x_diff_ = 0.0f;
};

// The pool stress scene: every frame it takes 5000 × frame time sprites from a pool capped at
// 5000 and starts them in three columns; each one comes back on its own. The pool should hand
// out almost only old sprites once the first wave of them has fallen.
class SpritesTest : public engine::Node2D {
public:
    static constexpr int SIZE = 5000;
    static constexpr float COLUMN = 301.0f;
    static constexpr float TOP = 50.0f;

    explicit SpritesTest(std::string name = "SpritesTest", std::uint64_t seed = 1);

    // Sprites handed out, and how many of them the pool had to make new.
    std::int64_t taken() const { return taken_; }
    std::int64_t made() const { return made_; }
    double hit_rate() const { return taken_ > 0 ? 1.0 - static_cast<double>(made_) / static_cast<double>(taken_) : 0.0; }

protected:
    void ready() override;
    void process(double delta) override;

private:
    engine::Random rng_;
    double owed_ = 0.0;  // fractions of a sprite carried to the next frame
    std::int64_t taken_ = 0;
    std::int64_t made_ = 0;
};

}  // namespace game
