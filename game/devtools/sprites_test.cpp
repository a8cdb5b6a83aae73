/*
 * Keeps a pool under load by taking sprites at a steady rate and letting each one return itself.
 * The scene registers the factory in ready, then asks for sprites as frames pass, and start arms
 * each one; the sprite's own process moves it until it passes TARGET and goes back.
 */
#include "game/devtools/sprites_test.hpp"

#include <cmath>
#include <memory>

#include "game/core/pool.hpp"
#include "game/services.hpp"

namespace game {

const std::array<engine::Color, 3> RecycleSprite::COLORS = {engine::Color(1, 0, 0), engine::Color(0, 1, 0),
                                                            engine::Color(0, 0, 1)};

RecycleSprite::RecycleSprite(std::string name) : engine::Sprite2D(std::move(name)) {}

void RecycleSprite::start(engine::Vec2 p, engine::Random& rng) {
    // COLUMN is 301, so the three columns leave remainders 1, 2 and 0: a start at 301 is green,
    // 602 blue and 903 red.
    const int column = static_cast<int>(std::fmod(std::floor(p.x), 3.0f) + 3) % 3;
    set_modulate(COLORS[static_cast<std::size_t>(column)]);
    set_position({p.x + static_cast<float>(rng.randf_range(-JITTER, JITTER)), p.y});
    x_diff_ = DRIFT_TO - position().x;
    set_process(true);
}

void RecycleSprite::recycle() {
    set_process(false);
    x_diff_ = 0.0f;
}

void RecycleSprite::process(double delta) {
    const float dt = static_cast<float>(delta);
    set_position(position() + engine::Vec2{x_diff_ * dt, TARGET / static_cast<float>(TIME) * dt});
    if (position().y > TARGET) svc().pool.recycle(KEY, this);
}

SpritesTest::SpritesTest(std::string name, std::uint64_t seed) : engine::Node2D(std::move(name)) { rng_.set_seed(seed); }

void SpritesTest::ready() {
    svc().pool.register_pool(RecycleSprite::KEY, [this]() -> std::unique_ptr<engine::Node> {
        ++made_;
        return std::make_unique<RecycleSprite>();
    }, SIZE);
    set_process(true);
}

void SpritesTest::process(double delta) {
    // At a delta of 0.0625 this adds 312.5: 312 sprites start and 0.5 waits, so the next equal
    // frame starts 313.
    owed_ += SIZE * delta;
    const int n = static_cast<int>(owed_);
    owed_ -= n;
    Pool& pool = svc().pool;
    for (int i = 0; i < n; ++i) {
        std::unique_ptr<RecycleSprite> s = pool.create_as<RecycleSprite>(RecycleSprite::KEY);
        if (!s) return;
        ++taken_;
        RecycleSprite* sprite = add(std::move(s));
        sprite->start({static_cast<float>((i % 3) + 1) * COLUMN, TOP}, rng_);
    }
}

}  // namespace game
