#include "game/skills/normal_bullet.hpp"

namespace game {

void NormalBullet::start() {
    const engine::Weak<NormalBullet> me(this);
    const std::vector<engine::Weak<HitRange>> list = targets;
    for (const auto& t : list) {
        if (!me.get()) return;  // a strike ended this use (a field clear)
        target = t;
        hit_enemy();
    }
    if (me.get() && !ending()) end_later();
}

void NormalBullet::recycle() {
    DirectBullet::recycle();
    targets.clear();
}

}  // namespace game
