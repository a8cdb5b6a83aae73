#include "game/skills/buff.hpp"

#include "game/combat/hitable.hpp"
#include "game/combat/status.hpp"
#include "game/core/log.hpp"
#include "game/core/pool.hpp"
#include "game/services.hpp"
#include "game/skills/attach_effect.hpp"
#include "game/skills/boost_effect.hpp"
#include "game/skills/castle_effect.hpp"

namespace game {
namespace {

// The owners of the effect nodes give their pools a scene the first time one is needed.
void give_scenes(Pool& pool) {
    pool.set_scene(Pool::ATTACH_EFFECT, [] { return std::make_unique<AttachEffect>(); });
    pool.set_scene(Pool::BOOST_EFFECT, [] { return std::make_unique<BoostEffect>(); });
    pool.set_scene(Pool::CASTLE_EFFECT, [] { return std::make_unique<CastleEffect>(); });
}

}  // namespace

Buff::Buff(std::string name) : SelfRecycle() { set_name(std::move(name)); }

Buff* Buff::take_node(std::string_view pool_key, Hitable& target) {
    Pool& pool = svc().pool;
    give_scenes(pool);
    engine::Node* holder = target.effect_holder();
    if (!holder) {
        log::warning(target.name() + " keeps no status effects; " + std::string(pool_key) + " not started");
        return nullptr;
    }
    std::unique_ptr<engine::Node> node = pool.create(pool_key);
    if (!node) return nullptr;
    auto* buff = dynamic_cast<Buff*>(node.get());
    if (!buff) {
        pool.recycle(pool_key, std::move(node));
        return nullptr;
    }
    buff->can_recycle = true;
    buff->recycle_key = std::string(pool_key);
    holder->add_child(std::move(node));
    return buff;
}

void Buff::init(Status* s, std::string_view key, const Effects::Row& c, Hitable& t, double strength) {
    freed = false;
    status = s;
    type = std::string(key);
    configs = &c;
    target = &t;
    scale = origin_scale = strength;
}

void Buff::recycle() {
    status.reset();
    configs = nullptr;
    target.reset();
    scale = origin_scale = 1.0;
    timer_scale = 1.0;
    freed = true;
}

}  // namespace game
