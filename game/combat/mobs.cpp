/*
 * Holds the table of minion kinds and turns a row of it into a configured Mob. The constructor
 * registers a pool for each kind that has none yet, with a factory that builds the kind's scene.
 * create then finds the row, takes a Mob from that pool and writes the row's values over it,
 * choosing the evolved skill table when there is one.
 */
#include "game/combat/mobs.hpp"

#include "engine/resources/scene_registry.hpp"
#include "game/combat/elements.hpp"
#include "game/combat/mob.hpp"
#include "game/core/colors.hpp"
#include "game/core/log.hpp"
#include "game/core/pool.hpp"
#include "game/services.hpp"

namespace game {
namespace {

constexpr int el(Elements::E e) { return static_cast<int>(e); }

// A kind's node: its scene when the art registered one, else a bare minion of that name.
std::unique_ptr<engine::Node> make_mob(std::string_view scene) {
    // Whichever way it is built, the node is a Mob, as create needs when it asks the pool for that
    // type.
    engine::SceneRegistry& reg = engine::scenes();
    if (reg.has(scene)) {
        if (auto m = reg.make_as<Mob>(scene)) return m;
        log::warning("Mobs: scene " + std::string(scene) + " is no minion; a bare one is used");
    }
    return std::make_unique<Mob>(std::string(scene));
}

}  // namespace

const std::vector<Mobs::Row>& Mobs::MOBS() {
    using E = Elements::E;
    // Built on the first call and kept for the whole run. find returns pointers into this vector,
    // so it must not grow or change afterwards.
    static const std::vector<Row> rows = [] {
        // Shared by the four element kinds: evolved, they swap normal_attack for normal_aoe_attack
        // and name no extra trait.
        const Evolve aoe{{{"normal_aoe_attack"}}, {}};
        std::vector<Row> r;
        r.push_back({.key = "car", .scene = "MobCar", .elements = {el(E::Fire)}, .skills = {{"car_shot", {4.5f, -11.0f}}},
                     .immune = {"bleeding"}, .ranged = true, .speed = 50.0, .seek_range = 300.0});
        r.push_back({.key = "fire_element", .scene = "MobFireElement", .elements = {el(E::Fire)},
                     .skills = {{"normal_attack"}}, .available_boosts = {"burn"}, .to_target = true, .keep = true,
                     .speed = 60.0, .seek_range = 600.0, .mob_damage_scale = 1.2, .evolve = aoe});
        r.push_back({.key = "earth_element", .scene = "MobEarthElement", .elements = {el(E::Earth)},
                     .skills = {{"normal_attack"}}, .to_target = true, .keep = true, .speed = 20.0, .seek_range = 600.0,
                     .mob_damage_scale = 1.5, .mob_hp_scale = 2.0, .evolve = aoe});
        // The evolve entry has no skills, so an evolved fox keeps fox_shot; it only names a trait.
        r.push_back({.key = "fox", .scene = "MobFox", .elements = {el(E::Dark)}, .skills = {{"fox_shot", {7.0f, -7.0f}}},
                     .available_boosts = {"blind", "mob_pierce", "mob_pierce_count", "mob_pierce_nerf_ignore",
                                          "projectile_count", "super_fox", "burn", "curse"},
                     .waiting = true, .keep = true, .moveable = true, .ranged = true, .speed = 60.0,
                     .seek_range = 600.0, .skill_tint = Colors::hex(0x503232),
                     .evolve = Evolve{{}, {"projectile_count"}}});
        r.push_back({.key = "ice_element", .scene = "MobIceElement", .elements = {el(E::Water)},
                     .skills = {{"normal_attack"}}, .available_boosts = {"freeze"}, .to_target = true, .keep = true,
                     .speed = 50.0, .seek_range = 600.0, .evolve = aoe});
        r.push_back({.key = "leaf_element", .scene = "MobLeafElement", .elements = {el(E::Wind)},
                     .skills = {{"normal_attack"}}, .available_boosts = {"knock_back"}, .to_target = true,
                     .keep = true, .speed = 70.0, .seek_range = 600.0, .evolve = aoe});
        r.push_back({.key = "mini_golem", .scene = "MobMiniGolem", .elements = {el(E::Earth)},
                     .skills = {{"normal_attack"}}, .speed = 60.0, .seek_range = 300.0});
        r.push_back({.key = "mob_skeleton", .scene = "MobSkeleton", .elements = {el(E::Dark)},
                     .skills = {{"normal_attack"}}, .speed = 100.0, .seek_range = 500.0, .ascension = 2});
        return r;
    }();
    return rows;
}

const Mobs::Row* Mobs::find(std::string_view key) {
    for (const Row& r : MOBS())
        if (r.key == key) return &r;
    return nullptr;
}

Mobs::Mobs() {
    Pool& pool = svc().pool;
    for (const Row& r : MOBS()) {
        if (pool.is_registered(r.key)) continue;
        // The factory keeps a copy of the scene's string_view, which points at a literal and so
        // stays valid as long as the pool does.
        pool.register_pool(r.key, [scene = r.scene] { return make_mob(scene); }, POOL_CAP, r.keep);
    }
}

// The caller owns the result. available_boosts, ascension and the evolve traits are not applied
// here; they stay in the row.
std::unique_ptr<Mob> Mobs::create(std::string_view key, bool evolved) const {
    const Row* row = find(key);
    if (!row) {
        log::warning("Mobs: no minion kind \"" + std::string(key) + "\"");
        return nullptr;
    }
    std::unique_ptr<Mob> m = svc().pool.create_as<Mob>(key);
    if (!m) return nullptr;
    // The row's values are written even where they equal the defaults, so a reused minion starts
    // from its row whatever its last life changed.
    m->can_recycle = true;
    m->character_key = std::string(key);
    m->immune.assign(row->immune.begin(), row->immune.end());
    m->to_target = row->to_target;
    m->moveable = row->moveable;
    m->speed = row->speed;
    m->skill_tint = row->skill_tint;
    m->skill_elements = row->elements;
    const std::vector<SkillSlot>* table = &row->skills;
    // An evolved earth_element gets normal_aoe_attack; an evolved car has no evolve entry and
    // keeps car_shot.
    if (evolved && row->evolve && !row->evolve->skills.empty()) table = &row->evolve->skills;
    // A reused minion may still list the skills of its last life, possibly the evolved ones, and
    // the loop below only appends.
    m->s_names.clear();
    for (const SkillSlot& s : *table) {
        SkillEntry e;
        e.name = std::string(s.key);
        e.position = s.position;
        m->s_names.push_back(std::move(e));
    }
    m->seek_radius = row->seek_range;
    m->waiting = row->waiting;
    m->ranged = row->ranged;
    m->mob_damage_scale = row->mob_damage_scale;
    m->mob_hp_scale = row->mob_hp_scale;
    return m;
}

}  // namespace game
