/*
 * Builds the game's set of services, wires them to each other and ends them in reverse. The
 * Services constructor makes each one through the holder, which stores a matching ender, plus
 * another for each save owner's connections. Once all exist, connect_services plugs in the
 * callbacks that lead from one service to another, and only then does the hub start. g_current is
 * the shared state behind svc(); it is set before the first service is made, so a service can
 * reach the earlier ones from its own constructor. On the way down the callbacks are cleared
 * first, then the holder ends the services, then g_current is cleared.
 */
#include "game/services.hpp"

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <cstdlib>

#include "game/battle/analyzer.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/monster_manager.hpp"
#include "game/battle/mouse_tracker.hpp"
#include "game/battle/weather.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/characters.hpp"
#include "game/combat/mobs.hpp"
#include "game/combat/boosts.hpp"
#include "game/combat/heroes.hpp"
#include "game/combat/team_manager.hpp"
#include "game/combat/teams.hpp"
#include "game/core/achievements.hpp"
#include "game/core/clickables.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/leaderboards.hpp"
#include "game/core/log.hpp"
#include "game/core/meta.hpp"
#include "game/core/notifications.hpp"
#include "game/core/pool.hpp"
#include "game/core/records.hpp"
#include "game/core/saves.hpp"
#include "game/core/signals.hpp"
#include "game/core/sound_player.hpp"
#include "game/core/steam_global.hpp"
#include "game/core/test.hpp"
#include "game/core/times.hpp"
#include "game/core/version.hpp"
#include "game/devtools/print_on_start.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/magic_dictionary.hpp"
#include "game/progression/missions.hpp"
#include "game/progression/relics.hpp"
#include "game/progression/shops.hpp"
#include "game/progression/skins.hpp"
#include "game/skills/skill_boosts.hpp"
#include "game/ui/change_log.hpp"
#include "game/ui/info_pop.hpp"
#include "game/wishpool/wish_pool_incremental.hpp"
#include "engine/core/signal_registry.hpp"

namespace game {
namespace {

// Null while no set exists; written only by Services::Current.
Services* g_current = nullptr;

}  // namespace

ServiceHolder::ServiceHolder(engine::SceneTree& tree) : tree_(tree) {}

// The returned call carries both connections, so the holder can store it as a single ender. It is
// mutable because disconnect acts on the captured copies.
std::function<void()> ServiceHolder::connect_to_saves(Saves& saves, std::function<void()> on_save,
                                                      std::function<void()> on_load) {
    engine::Connection save = saves.save_all_signal.connect(std::move(on_save));
    engine::Connection load = saves.load_all_signal.connect(std::move(on_load));
    return [save, load]() mutable {
        save.disconnect();
        load.disconnect();
    };
}

// An owner made while saves_ is still null could not be connected and would miss every save and
// load, so a wrong creation order stops the program at once.
void ServiceHolder::report_owner_before_saves() {
    std::fputs("Services: a save owner was made before the save store\n", stderr);
    std::abort();
}

ServiceHolder::~ServiceHolder() {
    while (!enders_.empty()) {
        // Taken off the list before it runs, so the list no longer holds an ender that is under
        // way. For a service A followed by a save owner B the list is A, B, B's connections, and
        // it runs from the back: B is disconnected, B ends, then A ends.
        auto end = std::move(enders_.back());
        enders_.pop_back();
        end();
    }
}

Services::Current::Current(Services* set) {
    // svc() can answer with one set only, so a second would redirect every caller of the first.
    if (g_current) {
        std::fputs("Services: a second set was started while one is running\n", stderr);
        std::abort();
    }
    g_current = set;
}

// current_ is declared before holder_ and so is destroyed after it: a service that is ending can
// still call svc().
Services::Current::~Current() { g_current = nullptr; }

Global& Services::make_hub(ServiceHolder& holder, const StoreSettings& store) {
    Global& hub = holder.make<Global>();
    // Global's own constructor runs before this is set; the services made after the hub can read
    // it.
    hub.steam_build = store.store_build;
    return hub;
}

// Members are initialised in the order the class declares them, whatever the order of this list,
// so a change of start-up order belongs in the header. make_hub reads store by reference and must
// come before steam_global, which moves from it.
Services::Services(engine::SceneTree& tree, StoreSettings store)
    : tree_(tree),
      current_(this),
      holder_(tree),
      signals(holder_.make<Signals>()),
      named_signals(holder_.make<engine::SignalRegistry>()),
      version(holder_.make<Version>()),
      test(holder_.make<Test>()),
      saves(holder_.make<Saves>()),
      notifications(holder_.make<Notifications>()),
      global(make_hub(holder_, store)),
      pool(holder_.make<Pool>()),
      sound_player(holder_.make<SoundPlayer>()),
      meta(holder_.make<Meta>()),
      clickables(holder_.make<Clickables>()),
      skill_boosts(holder_.make<SkillBoosts>()),
      monster_manager(holder_.make<MonsterManager>()),
      analyzer(holder_.make<Analyzer>()),
      info_pop(holder_.make<InfoPop>()),
      global_tree(holder_.make<GlobalTree>()),
      building_boosts(holder_.make<BuildingBoosts>()),
      ascensions(holder_.make<Ascensions>()),
      weather(holder_.make<Weather>()),
      difficulty(holder_.make<Difficulty>()),
      heroes(holder_.make<Heroes>()),
      all_boosts(holder_.make<AllBoosts>()),
      team_manager(holder_.make<TeamManager>()),
      mouse_tracker(holder_.make<MouseTracker>()),
      characters(holder_.make<Characters>()),
      mobs(holder_.make<Mobs>()),
      magic_dictionary(holder_.make<MagicDictionary>()),
      skins(holder_.make<Skins>()),
      relics(holder_.make<Relics>()),
      shops(holder_.make<Shops>()),
      wish_pool_incremental(holder_.make<WishPoolIncremental>()),
      times(holder_.make<Times>()),
      currencies(holder_.make<Currencies>()),
      missions(holder_.make<Missions>()),
      records(holder_.make<Records>()),
      steam_global(holder_.make<SteamGlobal>(std::move(store))),
      achievements(holder_.make<Achievements>()),
      leaderboards(holder_.make<Leaderboards>()),
      print_on_start(holder_.make<PrintOnStart>()) {
    // Must precede global.start(). The constructors above ran without these callbacks.
    connect_services();
    // The hub's start reaches services made after it (the start banner, the test switches, the
    // daily clock).
    global.start();
}

// The body runs before any member is destroyed, so the callbacks are unplugged while every service
// still exists.
Services::~Services() { disconnect_services(); }

void Services::connect_services() {
    HubPeers& hub = global.peers;
    hub.wallet_daily_reset = [this] { currencies.daily_reset(); };
    hub.stop_bgm = [this] { sound_player.stop_bgm(); };
    hub.seed_today = [this] { return times.seed_today(); };
    hub.new_daily_hero = [this] { heroes.new_daily_hero(); };
    // The start banner of debug runs shows the newest release notes.
    print_on_start.set_release_notes([] {
        std::vector<std::string> lines;
        // With an empty log the result is an empty list, and front() is not called.
        if (!ChangeLog::empty())
            for (std::string_view line : ChangeLog::LOG().front()) lines.emplace_back(line);
        return lines;
    });

    Currencies::Peers& wallet = currencies.peers;
    wallet.gold_scale = [this] { return all_boosts.gold_scale(); };
    wallet.paper_scale = [this] { return all_boosts.paper_scale(); };
    wallet.non_battle_scale = [this] { return all_boosts.non_battle_scale(); };
    // The wallet names keys by their constant ("MONSTER_GOLD_BOOST"), the table by its key text.
    wallet.boost = [this](std::string_view key) {
        std::string text(key);
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF. "MONSTER_GOLD_BOOST" becomes "monster_gold_boost".
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (const auto k = Boosts::find(text)) return all_boosts.value(*k);
        log::warning("wallet: \"" + std::string(key) + "\" is no boost key");
        // An unknown key counts as a boost of zero, after a warning that shows it as the wallet
        // spelled it.
        return 0.0;
    };

    // The research tree and the buildings start before the ascension layer; its broadcast resets
    // them (the connections end with the layer, which ends first).
    (void)ascensions.start_ascension.connect([this] { global_tree.on_start_ascension(); });
    (void)ascensions.start_ascension.connect([this] { building_boosts.on_start_ascension(); });

    meta.set_teams({
        [](std::string_view key) { return Teams::row(key) != nullptr; },
        [this](std::string_view key) { return all_boosts.team_description(key, true); },
    });
}

// These callbacks capture the set, so they are replaced by empty ones before it goes. The release
// notes callback captures nothing and can stay.
void Services::disconnect_services() {
    global.peers = {};
    currencies.peers = {};
    meta.set_teams({});
}

// Never returns without a set: it aborts. Code that may run with no services asks has_services()
// first.
Services& svc() {
    if (!g_current) {
        std::fputs("svc(): no services are running\n", stderr);
        std::abort();
    }
    return *g_current;
}

// Already true while the set is being built and still true while it ends, so it does not promise
// that a particular service exists.
bool has_services() { return g_current != nullptr; }

}  // namespace game
