#include "game/battle/portal.hpp"

namespace game {

Portal::Portal(std::string name) : engine::Node2D(std::move(name)) { set_visible(false); }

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
