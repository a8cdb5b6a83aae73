#include "game/battle/portal.hpp"

#include "engine/resources/texture_table.hpp"
#include "engine/scene/sprite_2d.hpp"

namespace game {

Portal::Portal(std::string name) : engine::Node2D(std::move(name)) {
    set_visible(false);
    // The sheet's second row is the open portal turning.
    auto* sprite = make_child<engine::Sprite2D>("Sprite");
    sprite->set_texture(engine::textures().load("art/battlefield/portal.png"));
    sprite->set_hframes(8);
    sprite->set_vframes(3);
    sprite->set_frame(8);
    sprite->set_scale({0.6f, 0.6f});
}

engine::Task Portal::summon(bool /*is_boss*/) {
    if (!opened_) {
        opened_ = true;
        summoned_ = 0;
        set_visible(true);
    }
    ++summoned_;
    co_return;
}

engine::Task Portal::stop_summon() {
    force_stop();
    co_return;
}

void Portal::force_stop() {
    opened_ = false;
    set_visible(false);
}

}  // namespace game
