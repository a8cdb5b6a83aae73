/*
 * Builds a ready bullet node from a scene key. Control runs from make to description, which looks
 * the key up in descriptions loaded once, then to make_kind, which constructs the class the
 * description names, and then to dress, which adds shape, sprites and settings. The kinds table is
 * the only link between a kind's text and a C++ class, so a new kind needs an entry there, and a
 * key of its own needs a branch in apply. Bad data does not stop the build: an unusable
 * description gives a plain Bullet, and a refused setting is logged and skipped.
 */
#include "game/battle/oval.hpp"
#include "game/skills/bullet_scenes.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <optional>

#include "engine/io/files.hpp"
#include "engine/physics/shape2d.hpp"
#include "engine/resources/resource_root.hpp"
#include "engine/resources/sprite_frames.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/scene/animated_sprite_2d.hpp"
#include "engine/scene/sprite_2d.hpp"
#include "game/combat/hit_area.hpp"
#include "game/combat/status.hpp"
#include "game/core/log.hpp"
#include "game/skills/area_bullet.hpp"
#include "game/skills/bat_bullet.hpp"
#include "game/skills/black_hole_bullet.hpp"
#include "game/skills/bomb.hpp"
#include "game/skills/dice_bullet.hpp"
#include "game/skills/direct_bullet.hpp"
#include "game/skills/earth_bullet.hpp"
#include "game/skills/fake_bullet.hpp"
#include "game/skills/fire_bullet.hpp"
#include "game/skills/ice_bullet.hpp"
#include "game/skills/laser_bullet.hpp"
#include "game/skills/link_bullet.hpp"
#include "game/skills/normal_bullet.hpp"
#include "game/skills/scene_descriptions.hpp"
#include "game/skills/single_bullet.hpp"
#include "game/skills/time_bullet.hpp"
#include "game/skills/wind_bullet.hpp"
#include "game/skills/wind_bullet2.hpp"

namespace game::BulletScenes {
namespace {

using Maker = std::function<std::unique_ptr<engine::Node>(std::string)>;

// Fits classes whose constructor takes the node name. The others get their own lambda in the
// table, which drops the name; make_kind sets it afterwards.
template <class T>
Maker maker() {
    return [](std::string name) { return std::make_unique<T>(std::move(name)); };
}

const std::map<std::string, Maker, std::less<>>& kinds() {
    // The transparent std::less<> lets make_kind search with a string_view without building a
    // std::string first.
    static const std::map<std::string, Maker, std::less<>> table = {
        {"AreaBullet", maker<AreaBullet>()},       {"EarthBullet", maker<EarthBullet>()},
        {"TimeBullet", maker<TimeBullet>()},       {"WindBullet", maker<WindBullet>()},
        {"BlackHoleBullet", maker<BlackHoleBullet>()}, {"LaserBullet", maker<LaserBullet>()},
        {"FakeBullet", maker<FakeBullet>()},       {"Bomb", maker<Bomb>()},
        {"SingleBullet", maker<SingleBullet>()},   {"BatBullet", [](std::string) { return std::make_unique<BatBullet>(); }},
        {"FireBullet", [](std::string) { return std::make_unique<FireBullet>(); }},
        {"IceBullet", [](std::string) { return std::make_unique<IceBullet>(); }},
        {"WindBullet2", [](std::string) { return std::make_unique<WindBullet2>(); }},
        {"NormalBullet", [](std::string) { return std::make_unique<NormalBullet>(); }},
        {"LinkBullet", [](std::string) { return std::make_unique<LinkBullet>(); }},
        {"DiceBullet", [](std::string) { return std::make_unique<DiceBullet>(); }},
    };
    return table;
}

// Matches without regard to case. The sizes are compared first because std::equal walks the text
// by the name's length and would run past the end of a shorter one.
std::optional<Elements::E> element_named(std::string_view text) {
    for (Elements::E e : Elements::ALL) {
        const std::string_view n = Elements::name(e);
        if (n.size() == text.size() &&
            std::equal(n.begin(), n.end(), text.begin(), [](char a, char b) { return std::toupper(a) == std::toupper(b); }))
            return e;
    }
    return std::nullopt;
}

// Unit vectors with y growing downwards, so UP is (0, -1). Unlike element names, these must match
// in exact upper case.
std::optional<engine::Vec2> wall_named(std::string_view text) {
    if (text == "UP") return engine::Vec2{0.0f, -1.0f};
    if (text == "DOWN") return engine::Vec2{0.0f, 1.0f};
    if (text == "LEFT") return engine::Vec2{-1.0f, 0.0f};
    if (text == "RIGHT") return engine::Vec2{1.0f, 0.0f};
    return std::nullopt;
}

// The sheet holds the animations' frames in a row, in the order of the animations; a frame
// past its last cell reuses the cells from the first. Beams are cut by their frame count,
// every other sheet into square cells.
std::shared_ptr<engine::SpriteFrames> frames_of(const BulletScene& scene, bool beam) {
    auto frames = std::make_shared<engine::SpriteFrames>();
    const engine::TextureId tex = engine::textures().load(std::string(ART_FOLDER) + scene.sprite + ".png");
    const engine::TextureInfo* info = engine::textures().info(tex);
    // A texture without usable info counts as 32 by 32, which keeps the cell size above zero for
    // the divisions below.
    const float h = info && info->height > 0 ? static_cast<float>(info->height) : 32.0f;
    const float w = info && info->width > 0 ? static_cast<float>(info->width) : h;
    // Starting at 1 keeps the beam's division defined when the scene has no animations.
    int most = 1;
    for (const auto& [name, a] : scene.animations) most = std::max(most, a.frames);
    // A beam sheet 256 wide whose longest animation has 4 frames gives cells 64 wide; any other
    // sheet 256 by 32 gives 8 cells of 32.
    const float cell = beam ? w / static_cast<float>(most) : h;
    // A sheet narrower than it is high would give 0 cells, and the modulo below would divide by
    // zero.
    const int cells = std::max(1, static_cast<int>(w / cell));
    // Runs on across animations instead of restarting. With 8 cells and animations of 6 and 4
    // frames, the second one takes cells 6, 7, 0 and 1.
    int next = 0;
    for (const auto& [name, a] : scene.animations) {
        frames->add_animation(name, static_cast<float>(a.fps), a.loop);
        for (int i = 0; i < a.frames; ++i, ++next)
            frames->add_frame(name, tex, {static_cast<float>(next % cells) * cell, 0.0f, cell, h});
    }
    return frames;
}

// Selects the first animation but does not play it; starting it is left to the caller.
engine::AnimatedSprite2D* add_sprite(engine::Node& parent, const char* name, std::shared_ptr<engine::SpriteFrames> f) {
    auto* s = parent.make_child<engine::AnimatedSprite2D>(name);
    s->set_sprite_frames(std::move(f));
    if (!s->sprite_frames()->animation_names().empty()) s->set_animation(s->sprite_frames()->animation_names().front());
    return s;
}

struct Setting {
    const std::string& key;
    const Json& value;
};

// On a wrong type the field keeps the value it had, so the class default survives a bad setting.
bool set_bool(bool& field, const Json& v) {
    if (!v.is_boolean()) return false;
    field = v.get<bool>();
    return true;
}

// Reads through double, so an integer field drops the fraction: 2.7 is stored as 2.
template <class T>
bool set_number(T& field, const Json& v) {
    if (!v.is_number()) return false;
    field = static_cast<T>(v.get<double>());
    return true;
}

// Writes one setting; false when no field of the node takes it or its value has the wrong type.
bool apply(engine::Node& node, const std::string& key, const Json& v) {
    // This branch answers for every key, so a FakeBullet does not reach the Bullet keys below. Its
    // "rotate" is a number, while a SingleBullet's is a boolean.
    if (auto* fake = dynamic_cast<FakeBullet*>(&node)) {
        if (key == "rotate") return set_number(fake->rotate, v);
        if (key == "throw_y") return set_number(fake->throw_y, v);
        if (key == "damage_scale") return set_number(fake->damage_scale, v);
        if (key == "range_scale") return set_number(fake->range_scale, v);
        if (key == "speed_scale") return set_number(fake->speed_scale, v);
        if (key == "rotate_start") return set_number(fake->rotate_start, v);
        if (key == "rotate_end") return set_number(fake->rotate_end, v);
        return false;
    }
    auto* b = dynamic_cast<Bullet*>(&node);
    if (!b) return false;
    // No final return here: a key that the kind does not claim falls through to the settings
    // shared by all bullets.
    if (auto* area = dynamic_cast<AreaBullet*>(b)) {
        if (key == "free_on_animation_over") return set_bool(area->free_on_animation_over, v);
        if (key == "moving") return set_bool(area->moving, v);
    }
    if (auto* laser = dynamic_cast<LaserBullet*>(b); laser && key == "shoot_time") return set_number(laser->shoot_time, v);
    if (auto* single = dynamic_cast<SingleBullet*>(b)) {
        if (key == "self_rotate") return set_number(single->self_rotate, v);
        if (key == "rotate") return set_bool(single->rotate, v);
    }
    if (key == "auto_free") return set_bool(b->auto_free, v);
    if (key == "handle_game_speed") return set_bool(b->handle_game_speed, v);
    if (key == "disable_hit_area") return set_bool(b->disable_hit_area, v);
    if (key == "type") {
        if (!v.is_string()) return false;
        // Goes through the virtual setter because the type also decides the hit area's side.
        b->set_type(v.get<std::string>());
        return true;
    }
    if (key == "default_element") {
        const auto e = v.is_string() ? element_named(v.get<std::string>()) : std::nullopt;
        if (!e) return false;
        b->default_element = *e;
        return true;
    }
    if (key == "split_modulate") {
        const auto c = v.is_string() ? engine::Color::from_html(v.get<std::string>()) : std::nullopt;
        if (!c) return false;
        b->split_modulate = *c;
        return true;
    }
    if (key == "ignore_walls") {
        if (!v.is_array()) return false;
        // Collected apart from the field, so one unknown name refuses the whole list and leaves
        // the old one untouched. An empty array is accepted and clears it.
        std::vector<engine::Vec2> walls;
        for (const Json& w : v) {
            const auto d = w.is_string() ? wall_named(w.get<std::string>()) : std::nullopt;
            if (!d) return false;
            walls.push_back(*d);
        }
        b->ignore_walls = std::move(walls);
        return true;
    }
    return false;
}

}  // namespace

const BulletScene* description(std::string_view key) {
    // Read on the first call and kept for the rest of the run. If the file cannot be read, the set
    // stays empty and is not tried again.
    static const SceneDescriptions shipped = [] {
        SceneDescriptions d;
        if (auto text = engine::read_text(engine::resource_path(SceneDescriptions::BULLETS)))
            d.read_bullets(*text, SceneDescriptions::BULLETS);
        return d;
    }();
    return shipped.bullet(key);
}

std::unique_ptr<engine::Node> make_kind(std::string_view kind, std::string_view name) {
    auto it = kinds().find(kind);
    // Null tells make that no class is registered for the kind.
    if (it == kinds().end()) return nullptr;
    std::unique_ptr<engine::Node> node = it->second(std::string(name));
    node->set_name(std::string(name));
    return node;
}

// Returns the keys that were not taken instead of logging them, since only the caller knows the
// scene's key.
std::vector<std::string> dress(engine::Node& node, const BulletScene& scene) {
    std::vector<std::string> left_out;
    const bool fake = dynamic_cast<FakeBullet*>(&node) != nullptr;
    if (auto* b = dynamic_cast<Bullet*>(&node)) {
        // Without a shape in the description, the bullet keeps whatever shape its class gave it.
        if (std::shared_ptr<engine::Shape2D> s = shape_of(scene.hit)) {
            b->set_shape(s);
            // A travelling capsule lies along its flight; an area's (a gust) stands upright.
            if (scene.hit.kind == SceneShape::Kind::Capsule && b->hit_area() && dynamic_cast<SingleBullet*>(b))
                b->hit_area()->set_shape_rotation(std::numbers::pi_v<float> / 2.0f);
        }
        b->set_free_time(scene.free_time);
        // A laser gets two sprites under one Node2D, each with its own frames cut as a beam. A
        // DiceBullet gets no sprite here.
        if (dynamic_cast<LaserBullet*>(b)) {
            auto* beam = b->make_child<engine::Node2D>("Laser");
            add_sprite(*beam, "Root", frames_of(scene, true));
            add_sprite(*beam, "Laser", frames_of(scene, true));
        } else if (!dynamic_cast<DiceBullet*>(b)) {
            add_sprite(*b, "Bullet", frames_of(scene, false));
        }
    } else if (fake) {
        engine::AnimatedSprite2D* sprite = add_sprite(node, "Sprite", frames_of(scene, false));
        // Played at once, unlike the sprites of the Bullet branch, which are only given their
        // animation.
        sprite->play();
        node.make_child<Oval>();
        if (dynamic_cast<Bomb*>(&node)) sprite->make_child<engine::Sprite2D>("Light");
    }
    for (const auto& [key, value] : scene.settings.items())
        if (!apply(node, key, value)) left_out.push_back(key);
    return left_out;
}

// Never returns null. The fallback bullet is named after the key and gets no shape, sprite or
// settings, while a described node takes its name from the scene.
std::unique_ptr<engine::Node> make(std::string_view key) {
    const BulletScene* scene = description(key);
    std::unique_ptr<engine::Node> node = scene ? make_kind(scene->kind, scene->scene) : nullptr;
    if (!node) {
        log::warning("bullet scene \"" + std::string(key) + "\": " +
                     (scene ? "no class carries the kind \"" + scene->kind + "\"" : std::string("no description")) +
                     "; a plain bullet stands in");
        return std::make_unique<Bullet>(std::string(key));
    }
    for (const std::string& k : dress(*node, *scene))
        log::warning("bullet scene \"" + std::string(key) + "\": setting \"" + k + "\" is not taken; left out");
    return node;
}

}  // namespace game::BulletScenes
