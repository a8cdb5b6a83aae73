#include "game/battle/castle.hpp"

#include "engine/physics/shape2d.hpp"
#include "game/combat/character_range.hpp"
#include "game/combat/mob.hpp"
#include "game/combat/seek_range.hpp"
#include "game/combat/side.hpp"
#include "game/core/global.hpp"
#include "game/services.hpp"

namespace game {

Castle::Castle() : Hitable("Castle") {
    castle = true;
    attach_holder_ = make_child<engine::Node2D>("AttachHolder");
    const engine::Vec2 half{Global::GAME_SIZE.x / 2.0f, Global::GAME_SIZE.y / 2.0f};
    auto make = [&](std::string_view side) {
        auto* seek = make_child<SeekRange>(std::string(side) + "_seek");
        seek->set_type(side);
        seek->set_shape(engine::Shape2D::rectangle(half));
        seek->set_shape_offset(half);
        return seek;
    };
    player_seek_ = make(Side::PLAYER);
    enemy_seek_ = make(Side::ENEMY);
}

SeekRange* Castle::seek_range(std::string_view side) const {
    return Side::is_enemy(side) ? enemy_seek_ : player_seek_;
}

Mob* Castle::add_mob(std::unique_ptr<Mob> mob, std::string_view side) {
    if (!mob) return nullptr;
    Mob* m = mob.get();
    m->type = std::string(side);
    m->add_to_group(std::string(Side::is_enemy(side) ? Side::ENEMY : Side::PLAYER));
    m->seek_range = seek_range(side);
    engine::Node* field = parent() ? parent() : this;
    field->add_child(std::move(mob));
    const std::pair<float, float> range = has_services() ? svc().global.battle_range : std::pair<float, float>{};
    m->set_global_position({Side::is_enemy(side) ? range.second : range.first, Global::GAME_SIZE.y / 2.0f});
    return m;
}

float Castle::left_edge() const { return to_global({left_hit_x, 0.0f}).x; }

float Castle::right_edge() const { return to_global({right_hit_x, 0.0f}).x; }

}  // namespace game
