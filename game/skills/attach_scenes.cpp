/*
 * Builds the scenes shown on affected targets and registers pools that produce them. make() maps a
 * scene name to a fresh node tree, and register_pool() ties an effect key to such a name, so
 * several keys can share one scene while each has its own pool. Pictures are single textures
 * wrapped as one-frame animations.
 */
#include "game/skills/attach_scenes.hpp"

#include <string>

#include "engine/resources/sprite_frames.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/scene/animated_sprite_2d.hpp"
#include "game/core/log.hpp"
#include "game/core/pool.hpp"
#include "game/skills/reset_attach_scene.hpp"
#include "game/skills/shield.hpp"
#include "game/skills/shield_sprite.hpp"
#include "game/skills/teleport.hpp"
#include "game/skills/teleport_enemy.hpp"

namespace game::AttachScenes {
namespace {

constexpr float kFps = 10.0f;

// Every animation in the list gets the same single texture; they differ only in name and in
// whether they loop.
std::shared_ptr<engine::SpriteFrames> frames_of(std::string_view art, std::initializer_list<std::pair<const char*, bool>> anims) {
    auto frames = std::make_shared<engine::SpriteFrames>();
    const engine::TextureId tex = engine::textures().load("art/effects/" + std::string(art) + ".png");
    for (const auto& [anim, loop] : anims) {
        frames->add_animation(anim, kFps, loop);
        frames->add_frame(anim, tex);
    }
    return frames;
}

// A looping picture on the target whose animation starts over each time the scene is reused.
std::unique_ptr<engine::Node> looping(std::string_view name, std::string_view art) {
    auto scene = std::make_unique<ResetAttachScene>(std::string(name));
    auto* front = scene->make_child<engine::AnimatedSprite2D>("Front");
    front->set_sprite_frames(frames_of(art, {{"default", true}}));
    front->play("default");
    return scene;
}

// The SHOW animation runs once and SHOWING loops; neither is started here.
std::unique_ptr<engine::Node> shield() {
    auto scene = std::make_unique<Shield>();
    auto* sprite = scene->make_child<ShieldSprite>();
    sprite->set_sprite_frames(frames_of("shield", {{ShieldSprite::SHOW, false}, {ShieldSprite::SHOWING, true}}));
    return scene;
}

}  // namespace

// The caller owns the result. A null result also serves register_pool() as the test for an unknown
// name.
std::unique_ptr<engine::Node> make(std::string_view scene) {
    if (scene == "Freeze") return looping(scene, "freeze");
    if (scene == "Paralyze") return looping(scene, "paralyze");
    if (scene == "Net") return looping(scene, "net");
    if (scene == "Cure") return looping(scene, "cure");
    if (scene == "Regeneration") return looping(scene, "regeneration");
    if (scene == "CheerBoost") return looping(scene, "cheer_boost");
    if (scene == "Shield") return shield();
    if (scene == "Teleport") return std::make_unique<Teleport>();
    if (scene == "TeleportEnemy") return std::make_unique<TeleportEnemy>();
    return nullptr;
}

void register_pool(Pool& pool, std::string_view effect_key, std::string_view scene, int cap) {
    if (pool.is_registered(effect_key)) return;
    // Builds a scene and drops it at once, so a wrong name is reported at registration instead of
    // at first use.
    if (!make(scene)) {
        log::warning("no attached scene \"" + std::string(scene) + "\" for effect " + std::string(effect_key));
        return;
    }
    // The factory runs after this call has returned, so it keeps its own copy of the name instead
    // of the view.
    pool.register_pool(effect_key, [name = std::string(scene)] { return make(name); }, cap, KEEP);
}

}  // namespace game::AttachScenes
