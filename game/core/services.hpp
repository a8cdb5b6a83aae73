#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/core/scene_tree.hpp"

namespace game {

class Signals;
class Version;
class Test;
class Notifications;
class Global;
class Pool;
class SoundPlayer;
class Meta;
class Clickables;
class SkillBoosts;
class Difficulty;
class MonsterManager;
class Analyzer;
class Weather;
class InfoPop;
class GlobalTree;
class BuildingBoosts;
class Ascensions;
class Relics;
class MagicDictionary;
class Shops;
class WishPoolIncremental;
class PrintOnStart;

// Owns the services in creation order and ends them in reverse. A service that is a node lives
// under the tree's root (so it gets frames and groups) and is taken out again at the end.
class ServiceHolder {
public:
    explicit ServiceHolder(engine::SceneTree& tree);
    ~ServiceHolder();
    ServiceHolder(const ServiceHolder&) = delete;
    ServiceHolder& operator=(const ServiceHolder&) = delete;

    template <class T, class... A>
    T& make(A&&... args) {
        if constexpr (std::is_base_of_v<engine::Node, T>) {
            T* node = tree_.root()->make_child<T>(std::forward<A>(args)...);
            engine::Weak<engine::Node> weak(node);
            enders_.emplace_back([weak] {
                if (engine::Node* n = weak.get()) n->detach();  // the returned owner ends it
            });
            return *node;
        } else {
            auto owned = std::make_shared<T>(std::forward<A>(args)...);
            T& ref = *owned;
            enders_.emplace_back([owned]() mutable { owned.reset(); });
            return ref;
        }
    }

private:
    engine::SceneTree& tree_;
    std::vector<std::function<void()>> enders_;
};

// Every service object of the game, created once in a fixed order before the first scene and
// reached through svc(). The order of the members below IS the start-up order: a service may use
// the ones above it while it starts. Add a new service at its place in this list.
class Services {
public:
    explicit Services(engine::SceneTree& tree);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    engine::SceneTree& tree() const { return tree_; }

private:
    // Makes this set the one svc() answers, before the first service starts and until the last
    // one has ended.
    struct Current {
        explicit Current(Services* set);
        ~Current();
    };

    engine::SceneTree& tree_;
    Current current_;
    ServiceHolder holder_;  // before the services: it outlives them

public:
    Signals& signals;
    Version& version;
    Test& test;
    Notifications& notifications;
    Global& global;
    Pool& pool;
    SoundPlayer& sound_player;
    Meta& meta;
    Clickables& clickables;
    // Skills, projectiles and status effects
    SkillBoosts& skill_boosts;
    // Battle run and battlefield
    Difficulty& difficulty;
    MonsterManager& monster_manager;
    Analyzer& analyzer;
    Weather& weather;
    // User interface shell
    InfoPop& info_pop;
    // Progression and prestige (monster table before relics)
    GlobalTree& global_tree;
    BuildingBoosts& building_boosts;
    Ascensions& ascensions;
    Relics& relics;
    MagicDictionary& magic_dictionary;
    Shops& shops;
    // Wish pool and dice game
    WishPoolIncremental& wish_pool_incremental;
    // Developer tools
    PrintOnStart& print_on_start;
};

// The running set of services. Only valid between the construction and the end of a Services.
Services& svc();
bool has_services();

}  // namespace game
