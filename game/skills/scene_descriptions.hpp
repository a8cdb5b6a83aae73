#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/save_json.hpp"

namespace engine {
class Shape2D;
}

namespace game {

// One animation of a sprite: its frames and rate. An attack's rate is replaced at play time so
// that it lasts the cast time; an area's explosion lives exactly as long as its animation.
struct SceneAnimation {
    int frames = 1;
    double fps = 0.0;  // 0: frames are picked by code, never played (a die's faces)
    bool loop = true;

    // Seconds one pass takes; 0 for frames picked by code.
    double length() const { return fps > 0.0 ? frames / fps : 0.0; }
};

// A collision shape in pixels.
struct SceneShape {
    enum class Kind { None, Circle, Rectangle, Capsule };
    Kind kind = Kind::None;
    double radius = 0.0;                // circle, capsule
    double height = 0.0;                // capsule: the straight part between the caps
    double size_x = 0.0, size_y = 0.0;  // rectangle: full extents

    bool empty() const;
};

// The collision shape a description gives; nullptr for none. A capsule's height counts its caps.
std::shared_ptr<engine::Shape2D> shape_of(const SceneShape& s);

using Animations = std::map<std::string, SceneAnimation, std::less<>>;

// How a fighter's scene is built: its sprite sheet and animations, the body that moves, the
// range in which it looks for enemies and the hit range that bullets strike.
struct FighterScene {
    std::string key;
    std::string scene;   // scene name the catalogues give
    std::string sprite;  // sheet of the art manifest
    std::string skill;   // heroes: the catalogue skill it casts
    Animations animations;
    SceneShape body, seek, hit;
    std::map<std::string, FighterScene, std::less<>> skins;  // by skin name; same shapes and animations

    const SceneAnimation* animation(std::string_view name) const;
};

// How a bullet scene of a pool key is built: its kind (the class its root carries), hit shape,
// animations, life timer and the settings its scene fixes.
struct BulletScene {
    std::string key;
    std::string scene;
    std::string sprite;
    std::string kind;
    SceneShape hit;
    Animations animations;
    double free_time = -1.0;  // the life timer's wait; 0 or less: no timed end
    Json settings = Json::object();

    const SceneAnimation* animation(std::string_view name) const;
};

// The scene descriptions under scenes/: one JSON file per kind of scene, an object keyed by
// hero key, minion kind, monster kind or bullet pool key.
class SceneDescriptions {
public:
    static constexpr std::string_view HEROES = "scenes/heroes.json";
    static constexpr std::string_view MINIONS = "scenes/minions.json";
    static constexpr std::string_view MONSTERS = "scenes/monsters.json";
    static constexpr std::string_view BULLETS = "scenes/bullets.json";

    // Reads the four shipped files from the resource root.
    static SceneDescriptions load();

    // Adds the entries of one file's text. An entry that does not read is skipped with a problem
    // naming `source` and the entry; a file that is no JSON object adds one problem.
    void read_heroes(std::string_view text, std::string_view source);
    void read_minions(std::string_view text, std::string_view source);
    void read_monsters(std::string_view text, std::string_view source);
    void read_bullets(std::string_view text, std::string_view source);

    const FighterScene* hero(std::string_view key) const;
    const FighterScene* minion(std::string_view key) const;
    const FighterScene* monster(std::string_view key) const;
    const BulletScene* bullet(std::string_view key) const;

    const std::map<std::string, FighterScene, std::less<>>& heroes() const { return heroes_; }
    const std::map<std::string, FighterScene, std::less<>>& minions() const { return minions_; }
    const std::map<std::string, FighterScene, std::less<>>& monsters() const { return monsters_; }
    const std::map<std::string, BulletScene, std::less<>>& bullets() const { return bullets_; }
    const std::vector<std::string>& problems() const { return problems_; }

private:
    void read_fighters(std::map<std::string, FighterScene, std::less<>>& into, std::string_view text,
                       std::string_view source);

    std::map<std::string, FighterScene, std::less<>> heroes_, minions_, monsters_;
    std::map<std::string, BulletScene, std::less<>> bullets_;
    std::vector<std::string> problems_;
};

}  // namespace game
