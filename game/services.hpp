#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/scene/canvas_layer.hpp"
#include "game/core/store_settings.hpp"

// Named here only; a unit that uses the registry includes it (it brings the JSON library, which
// most units that reach a service do not need).
namespace engine {
class SignalRegistry;
}

namespace game {

class Signals;
class Version;
class Test;
class Saves;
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
class Missions;
class Heroes;
class AllBoosts;
class TeamManager;
class MouseTracker;
class Characters;
class Mobs;
class Relics;
class MagicDictionary;
class Skins;
class Shops;
class WishPoolIncremental;
class PrintOnStart;
class Times;
class Currencies;
class Records;
class SteamGlobal;
class Achievements;
class Leaderboards;

// A service that owns a save section: it writes the section on the store's save broadcast and
// reads it on the load broadcast.
template <class T>
concept SaveOwner = requires(T& t) {
    t.on_save_all();
    t.on_load_all();
};

// Owns the services in creation order and ends them in reverse. A service that is a node lives
// under the tree's root (so it gets frames and groups) and is taken out again at the end. Once
// the save store is made, every save owner made after it is connected to its broadcasts at
// once, so the broadcasts reach the owners in creation order; an owner's connections end with it.
class ServiceHolder {
    // Out of line so this header need not know the store. Gives the call that disconnects both.
    static std::function<void()> connect_to_saves(Saves& saves, std::function<void()> on_save,
                                                  std::function<void()> on_load);
    static void report_owner_before_saves();

public:
    explicit ServiceHolder(engine::SceneTree& tree);
    ~ServiceHolder();
    ServiceHolder(const ServiceHolder&) = delete;
    ServiceHolder& operator=(const ServiceHolder&) = delete;

    template <class T, class... A>
    T& make(A&&... args) {
        T* made = nullptr;
        if constexpr (std::is_base_of_v<engine::Node, T>) {
            // A service that draws above the screens (the keyword tooltip) names its canvas layer.
            engine::Node* home = tree_.root();
            if constexpr (requires { T::SERVICE_CANVAS_LAYER; }) {
                auto* layer = home->make_child<engine::CanvasLayer>(std::string(T::SERVICE_LAYER_NAME));
                layer->set_layer(T::SERVICE_CANVAS_LAYER);
                home = layer;
            }
            made = home->make_child<T>(std::forward<A>(args)...);
            engine::Weak<engine::Node> weak(home == tree_.root() ? static_cast<engine::Node*>(made) : home);
            enders_.emplace_back([weak] {
                if (engine::Node* n = weak.get()) n->detach();  // the returned owner ends it
            });
        } else {
            auto owned = std::make_shared<T>(std::forward<A>(args)...);
            made = owned.get();
            enders_.emplace_back([owned]() mutable { owned.reset(); });
        }
        if constexpr (std::is_same_v<T, Saves>) saves_ = made;
        if constexpr (SaveOwner<T>) connect_owner(*made);
        return *made;
    }

private:
    template <class T>
    void connect_owner(T& owner);

    engine::SceneTree& tree_;
    Saves* saves_ = nullptr;
    std::vector<std::function<void()>> enders_;
};

template <class T>
void ServiceHolder::connect_owner(T& owner) {
    if (!saves_) {
        report_owner_before_saves();
        return;
    }
    // Ended before the owner: a broadcast while the set winds down must not reach an ended owner.
    enders_.push_back(connect_to_saves(*saves_, [&owner] { owner.on_save_all(); }, [&owner] { owner.on_load_all(); }));
}

// Every service object of the game, created once in a fixed order before the first scene and
// reached through svc(). The order of the members below IS the start-up order: a service may use
// the ones above it while it starts. Add a new service at its place in this list, keeping:
// - the save store before every section owner (owners are connected as they are made);
// - MonsterManager before Relics (relics read the monster table when they start);
// - SteamGlobal before Leaderboards (the board is looked up through the store client at start);
// - Ascensions, Heroes and BuildingBoosts before AllBoosts (its first reset reads the badges, the
//   ball of space-time, the hero ranks and the statue values);
// - Ascensions and GlobalTree before Difficulty (loading clamps the stored difficulty and wave to
//   the caps they set).
class Services {
public:
    // `store`: whether this run is the store build, and the store client's settings.
    explicit Services(engine::SceneTree& tree, StoreSettings store = {});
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

    // Plugs the calls one service makes of a later one (the hub's daily reset, the wallet's boost
    // scales, the keyword tooltips' teams), once the whole set exists; unplugged before it ends.
    void connect_services();
    void disconnect_services();
    // The hub, told whether this run is the store build before any service asks.
    static Global& make_hub(ServiceHolder& holder, const StoreSettings& store);

    engine::SceneTree& tree_;
    Current current_;
    ServiceHolder holder_;  // before the services: it outlives them

public:
    Signals& signals;
    // Signals declared at run time from data (one per research row, one per boost-table change
    // signal), reached by their name.
    engine::SignalRegistry& named_signals;
    Version& version;
    Test& test;
    // Every later service that owns a save section connects to the store while it starts, so
    // the save and load broadcasts reach the owners in this order.
    Saves& saves;
    Notifications& notifications;
    Global& global;
    Pool& pool;
    SoundPlayer& sound_player;
    Meta& meta;
    Clickables& clickables;
    // Skills, projectiles and status effects
    SkillBoosts& skill_boosts;
    // Battle run and battlefield (the run state after the ascension layer and the research)
    MonsterManager& monster_manager;
    Analyzer& analyzer;
    // User interface shell
    InfoPop& info_pop;
    // Progression and prestige (monster table before relics)
    GlobalTree& global_tree;
    BuildingBoosts& building_boosts;
    Ascensions& ascensions;
    // Reads its keys after the research and the ascension layer (the research reset, the new
    // world's building tint) and follows the ascension broadcast from its start.
    Weather& weather;
    // Reads its section clamped to the timeline's cap and the research's extra waves, so it
    // starts, and reads the save, after both.
    Difficulty& difficulty;
    // Combatants: the roster, then the boost registry, whose first reset reads the badges, the
    // ball, the hero ranks and the statues
    Heroes& heroes;
    AllBoosts& all_boosts;
    TeamManager& team_manager;
    // The swipe line: its damage reads the research, the run's swipe level and the boosts.
    MouseTracker& mouse_tracker;
    // The re-skinned frame sets of the element-switching bosses.
    Characters& characters;
    // The minion kinds and their pools.
    Mobs& mobs;
    // The codex before the relics: reading the inventory unlocks its items in the codex, which
    // must already hold its own section by then.
    MagicDictionary& magic_dictionary;
    Skins& skins;
    Relics& relics;
    Shops& shops;
    // Wish pool and dice game
    WishPoolIncremental& wish_pool_incremental;
    // The daily clock, the wallet, the lifetime records and the store services: after the
    // ascension layer, whose start_ascension the clock and the wallet follow from their start;
    // the store client before the leaderboard, which looks its board up as soon as it starts.
    Times& times;
    Currencies& currencies;
    // The task board follows the daily clock and the ascension broadcast from its start.
    Missions& missions;
    Records& records;
    SteamGlobal& steam_global;
    Achievements& achievements;
    Leaderboards& leaderboards;
    // Developer tools
    PrintOnStart& print_on_start;
};

// The running set of services. Only valid between the construction and the end of a Services.
Services& svc();
bool has_services();

}  // namespace game
