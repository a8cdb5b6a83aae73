/*
 * Builds the game's services in a fixed sequence, publishes the set for svc() and takes everything
 * down in reverse. Current fills g_current before holder_ makes the first service; holder_.make
 * then records one ender per service, and ~ServiceHolder runs these from last to first. Using
 * svc() outside that span, or starting a second set within it, prints a line to stderr and aborts.
 */
#include "game/core/services.hpp"

#include <cstdio>
#include <cstdlib>

#include "game/battle/analyzer.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/monster_manager.hpp"
#include "game/battle/weather.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/heroes.hpp"
#include "game/core/achievements.hpp"
#include "game/core/clickables.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/leaderboards.hpp"
#include "game/core/meta.hpp"
#include "game/core/notifications.hpp"
#include "game/core/pool.hpp"
#include "game/core/records.hpp"
#include "game/core/saves.hpp"
#include "game/core/signals.hpp"
#include "game/core/sound_player.hpp"
#include "game/core/store_global.hpp"
#include "game/core/test.hpp"
#include "game/core/times.hpp"
#include "game/core/version.hpp"
#include "game/devtools/print_on_start.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/magic_dictionary.hpp"
#include "game/progression/relics.hpp"
#include "game/progression/shops.hpp"
#include "game/skills/skill_boosts.hpp"
#include "game/ui/info_pop.hpp"
#include "game/wishpool/wish_pool_incremental.hpp"

namespace game {
namespace {

// Set and cleared only by Services::Current; null means that no set is running.
Services* g_current = nullptr;

}  // namespace

ServiceHolder::ServiceHolder(engine::SceneTree& tree) : tree_(tree) {}

void ServiceHolder::connect_to_saves(Saves& saves, std::function<void()> on_save, std::function<void()> on_load) {
    saves.save_all_signal.connect(std::move(on_save));
    saves.load_all_signal.connect(std::move(on_load));
}

void ServiceHolder::report_owner_before_saves() {
    std::fputs("Services: a save owner was made before the save store\n", stderr);
    std::abort();
}

ServiceHolder::~ServiceHolder() {
    // The ender leaves the list before it runs, and the list is checked anew each round, so one
    // added by a running ender would be run as well.
    while (!enders_.empty()) {
        auto end = std::move(enders_.back());
        enders_.pop_back();
        end();
    }
}

Services::Current::Current(Services* set) {
    if (g_current) {
        std::fputs("Services: a second set was started while one is running\n", stderr);
        std::abort();
    }
    g_current = set;
}

Services::Current::~Current() { g_current = nullptr; }

// Members are initialised in the order the class declares them, not in the order of this list.
// current_ comes before holder_, so a service's constructor may already call svc(), but only the
// references declared above its own are bound by then.
Services::Services(engine::SceneTree& tree)
    : tree_(tree),
      current_(this),
      holder_(tree),
      signals(holder_.make<Signals>()),
      named_signals(holder_.make<engine::SignalRegistry>()),
      version(holder_.make<Version>()),
      test(holder_.make<Test>()),
      saves(holder_.make<Saves>()),
      notifications(holder_.make<Notifications>()),
      global(holder_.make<Global>()),
      pool(holder_.make<Pool>()),
      sound_player(holder_.make<SoundPlayer>()),
      meta(holder_.make<Meta>()),
      clickables(holder_.make<Clickables>()),
      skill_boosts(holder_.make<SkillBoosts>()),
      difficulty(holder_.make<Difficulty>()),
      monster_manager(holder_.make<MonsterManager>()),
      analyzer(holder_.make<Analyzer>()),
      weather(holder_.make<Weather>()),
      info_pop(holder_.make<InfoPop>()),
      global_tree(holder_.make<GlobalTree>()),
      building_boosts(holder_.make<BuildingBoosts>()),
      ascensions(holder_.make<Ascensions>()),
      heroes(holder_.make<Heroes>()),
      all_boosts(holder_.make<AllBoosts>()),
      relics(holder_.make<Relics>()),
      magic_dictionary(holder_.make<MagicDictionary>()),
      shops(holder_.make<Shops>()),
      wish_pool_incremental(holder_.make<WishPoolIncremental>()),
      times(holder_.make<Times>()),
      currencies(holder_.make<Currencies>()),
      records(holder_.make<Records>()),
      store_global(holder_.make<StoreGlobal>()),
      achievements(holder_.make<Achievements>()),
      leaderboards(holder_.make<Leaderboards>()),
      print_on_start(holder_.make<PrintOnStart>()) {
    // The hub's start reaches services made after it (the start banner, the test switches).
    global.start();
}

// Destruction goes against the declaration order: holder_ ends the services first and current_
// clears g_current after that. A service can therefore still call svc() while it ends, though the
// services made after it are already gone.
Services::~Services() = default;

Services& svc() {
    if (!g_current) {
        std::fputs("svc(): no services are running\n", stderr);
        std::abort();
    }
    return *g_current;
}

// Lets code that may run without services ask first, since svc() aborts instead of returning null.
bool has_services() { return g_current != nullptr; }

}  // namespace game
