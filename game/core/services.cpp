#include "game/core/services.hpp"

#include <cstdio>
#include <cstdlib>

#include "game/battle/analyzer.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/monster_manager.hpp"
#include "game/battle/weather.hpp"
#include "game/core/clickables.hpp"
#include "game/core/global.hpp"
#include "game/core/meta.hpp"
#include "game/core/notifications.hpp"
#include "game/core/pool.hpp"
#include "game/core/signals.hpp"
#include "game/core/sound_player.hpp"
#include "game/core/test.hpp"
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

Services* g_current = nullptr;

}  // namespace

ServiceHolder::ServiceHolder(engine::SceneTree& tree) : tree_(tree) {}

ServiceHolder::~ServiceHolder() {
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

Services::Services(engine::SceneTree& tree)
    : tree_(tree),
      current_(this),
      holder_(tree),
      signals(holder_.make<Signals>()),
      version(holder_.make<Version>()),
      test(holder_.make<Test>()),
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
      relics(holder_.make<Relics>()),
      magic_dictionary(holder_.make<MagicDictionary>()),
      shops(holder_.make<Shops>()),
      wish_pool_incremental(holder_.make<WishPoolIncremental>()),
      print_on_start(holder_.make<PrintOnStart>()) {}

Services::~Services() = default;

Services& svc() {
    if (!g_current) {
        std::fputs("svc(): no services are running\n", stderr);
        std::abort();
    }
    return *g_current;
}

bool has_services() { return g_current != nullptr; }

}  // namespace game
