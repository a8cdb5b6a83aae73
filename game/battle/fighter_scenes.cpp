/*
 * Fills the engine's scene registry with a factory for the fighter scenes that the catalogues
 * name. Registering makes no fighter: a factory keeps a function that makes the bare body and a
 * pointer to the description, and joins them when the scene is instanced. The pointers lead into
 * the object behind FighterFrames::descriptions(), so that object must outlive the registered
 * scenes and must not move its entries.
 */
#include "game/battle/fighter_scenes.hpp"

#include <functional>
#include <memory>
#include <string_view>

#include "engine/physics/shape2d.hpp"
#include "engine/resources/scene_registry.hpp"
#include "game/battle/monsters.hpp"
#include "game/combat/boss.hpp"
#include "game/combat/boss_angel_pride.hpp"
#include "game/combat/boss_dragon.hpp"
#include "game/combat/fighter_frames.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/heroes.hpp"
#include "game/combat/mob.hpp"
#include "game/combat/mobs.hpp"
#include "game/combat/monster.hpp"
#include "game/core/log.hpp"
#include "game/services.hpp"
#include "game/skills/scene_descriptions.hpp"

namespace game::FighterScenes {
namespace {

using Body = std::function<std::unique_ptr<Character>()>;

// The fighter of a scene, dressed by its description: the frames of its sheet and its hit shape.
// Without a description it stays bare (the error was logged when the scene was registered).
std::unique_ptr<engine::Node> dressed(const Body& body, const FighterScene* scene) {
    // Frames and hit shape are tried separately, so a fighter that lacks one still gets the other.
    std::unique_ptr<Character> c = body();
    if (scene) {
        if (auto frames = FighterFrames::frames(*scene)) c->set_frames(frames);
        if (auto shape = shape_of(scene->hit)) c->set_hit_shape(std::move(shape));
    }
    return c;
}

// Collects the names this pass really added, which become the result of register_all.
class Registrar {
public:
    std::vector<std::string> added;

    // `what` names the kind in an error ("hero \"Ice Rat\"").
    void add(std::string_view scene_name, const std::string& what, const FighterScene* scene, Body body) {
        engine::SceneRegistry& r = engine::scenes();
        // The first registration of a name wins, so a skin that shares its monster's scene name
        // changes nothing. The check stands before the logging, so a name already held is not
        // reported again.
        if (scene_name.empty() || r.has(scene_name)) return;
        if (!scene) log::error(what + ": no scene description for " + std::string(scene_name));
        else if (std::string problem = missing_sprite(*scene); !problem.empty()) log::error(what + ": " + problem);
        // The factory outlives this call, hence it owns the body function but holds the
        // description by pointer, null included.
        if (r.add(std::string(scene_name), [body = std::move(body), scene] { return dressed(body, scene); }))
            added.emplace_back(scene_name);
    }
};

}  // namespace

std::string missing_sprite(const FighterScene& scene) {
    // Asks for the frames just as dressing does, so the error logged at registration foretells a
    // fighter without frames.
    if (FighterFrames::frames(scene)) return {};
    return "sprite \"" + scene.sprite + "\" of scene " + scene.scene + " is not in the art manifest";
}

std::vector<std::string> register_all() {
    const SceneDescriptions& d = FighterFrames::descriptions();
    Registrar reg;
    // The hero roster is a service. Without services the heroes are left out while monsters and
    // minions still register.
    if (has_services())
        for (const Heroes::HeroRow& row : svc().heroes.HEROES)
            reg.add(row.scene, "hero \"" + row.key + "\"", d.hero(row.key), [] { return std::make_unique<Hero>(); });

    for (const Monsters::Catalogue* cat :
         {&Monsters::MONSTERS(), &Monsters::RARE_MONSTERS(), &Monsters::BOSSES(), &Monsters::RARE_BOSSES()}) {
        // A catalogue is recognised by its address, so these functions must return the same object
        // on each call.
        const bool boss = cat == &Monsters::BOSSES() || cat == &Monsters::RARE_BOSSES();
        for (const Monsters::Entry& e : *cat) {
            const std::string key(e.key);
            const FighterScene* scene = d.monster(e.key);
            // Two bosses fight by classes of their own; the rest by the boss or monster class.
            auto body = [key, boss, name = std::string(e.scene)]() -> std::unique_ptr<Character> {
                // The keys are tested before the boss flag, so these two get their own class
                // whichever catalogue lists them.
                if (key == "boss_pride") return std::make_unique<BossAngelPride>();
                if (key == "boss_dragon") return std::make_unique<BossDragon>();
                if (boss) return std::make_unique<Boss>(name);
                return std::make_unique<Monster>(name);
            };
            reg.add(e.scene, "monster \"" + key + "\"", scene, body);
            for (const Monsters::Skin& skin : e.skins) {
                // A skin reuses its monster's body, built with the monster's scene name, and
                // differs by its look. With no entry under the skin's name the look stays null,
                // which is logged and leaves the fighter bare.
                const FighterScene* look = nullptr;
                if (scene)
                    if (auto it = scene->skins.find(skin.name); it != scene->skins.end()) look = &it->second;
                reg.add(skin.scene, "skin \"" + std::string(skin.name) + "\" of monster \"" + key + "\"", look, body);
            }
        }
    }

    for (const Mobs::Row& row : Mobs::MOBS())
        reg.add(row.scene, "minion \"" + std::string(row.key) + "\"", d.minion(row.key),
                [name = std::string(row.scene)] { return std::make_unique<Mob>(name); });
    return reg.added;
}

}  // namespace game::FighterScenes
