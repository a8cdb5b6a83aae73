/*
 * Checks that the real game services work on each other once they are wired together, rather than
 * each service alone. Each test sets up one service, drives another or runs the scene tree, and
 * then reads the effect elsewhere: a clock change empties wallet counters, a scene change stops
 * music, a boost doubles income. The fixture holds the shared state, a settable clock and the
 * service set reached through svc(). Tests that depend on the date or on loading call start_at
 * first. Translations and the scene registry lie outside that set, so the tests that fill them
 * also clean them up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/i18n/translations.hpp"
#include "engine/resources/scene_registry.hpp"
#include "engine/util/random.hpp"
#include "fakes/fake_castle.hpp"
#include "fakes/fake_clock.hpp"
#include "fakes/services_fixture.hpp"
#include "fakes/temp_user_dirs.hpp"
#include "game/battle/difficulty.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/teams.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/meta.hpp"
#include "game/core/notifications.hpp"
#include "game/core/records.hpp"
#include "game/core/saves.hpp"
#include "game/core/sound_player.hpp"
#include "game/core/times.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/shops.hpp"
#include "game/wishpool/wish_pool.hpp"

namespace {

using game::svc;
using Clock = game::fakes::FakeClock;
using game::Boosts::Key;

// A whole service set, with user folders of its own (the new day exports the slot) and a settable
// UTC clock. Income factors start at 1 (the research tree's currency value).
class ServiceLinks : public game::fakes::ServicesTest {
protected:
    // The base class and the members are complete before this body runs, so the services exist and
    // clock.source() refers to a live clock. Later changes to clock are what the time service
    // reads.
    ServiceLinks() {
        svc().times.set_clock(clock.source());
        svc().global_tree.set_row("currency", {1.0, 0.0, false});
        svc().global.less_effect = true;  // gains land at once, without flying icons
    }

    // A save whose last reset was at `last`, read at `now`, with loading complete.
    void start_at(double last, double now) {
        // The clock and the last reset are in place before load_all, so whatever the load works
        // out about the day already sees both.
        clock.now = now;
        svc().saves.s(game::Times::SAVE_KEY, {{"last_refresh", last}});
        svc().saves.load_all();
        svc().times.all_load_complete = true;
    }

    fakes::TempUserDirs dirs;
    Clock clock;
};

TEST_F(ServiceLinks, ANewDayRunsTheHubsDailyResetOnTheRealServices) {
    // The day's export names the file it wrote.
    (void)engine::translations().load_csv_text("keys,en\nEXPORT_HINT_2,Saved to %s\n", "test");
    auto* castle = tree.root()->make_child<game::fakes::FakeCastle>();
    auto* pool = castle->make_child<game::WishPool>();
    castle->wish_pool = pool;
    svc().global.castle = castle;
    std::vector<std::string> notes;
    svc().notifications.notify.connect([&](const std::string& text, bool) { notes.push_back(text); });

    // Last reset and present time are one second apart on the same date, so loading alone brings
    // no new day.
    start_at(Clock::utc(2025, 3, 10, 23, 59, 58), Clock::utc(2025, 3, 10, 23, 59, 59));
    game::Currencies& wallet = svc().currencies;
    ASSERT_TRUE(wallet.claim_daily());
    wallet.set_ruby_from_wave(2);
    pool->clicks = 4;
    // Running the tree does not move the fake clock. If it did, 23:59:59 plus 5.1 seconds would
    // pass midnight and the next check would fail.
    tree.run_for(5.1);
    EXPECT_TRUE(wallet.daily_claimed());  // still the same day
    EXPECT_TRUE(notes.empty());

    // Only four seconds after the previous time, but on another date: the reset goes by the
    // calendar day and not by 24 hours passed.
    clock.set(2025, 3, 11, 0, 0, 3);
    tree.run_for(5.1);
    EXPECT_FALSE(wallet.daily_claimed());
    EXPECT_EQ(wallet.ruby_from_wave(), 0);
    EXPECT_EQ(pool->clicks, 0);
    EXPECT_EQ(notes, std::vector<std::string>{"NEW_DAY"});
    EXPECT_FALSE(wallet.claim_daily() && wallet.claim_daily());  // claimable once on the new day
    // The translation table is shared by the whole process, so a row left here would reach later
    // tests.
    engine::translations().clear();
}

TEST_F(ServiceLinks, TheHubsDailyGeneratorStartsFromTheClocksSeed) {
    start_at(Clock::utc(2025, 3, 10), Clock::utc(2025, 3, 10, 8));
    const std::int64_t seed = svc().times.seed_today();
    ASSERT_NE(seed, 0);
    // A second generator with the same seed must stay in step with the hub's. Each draw advances
    // both, so three equal draws in a row show the same seed and the same starting point.
    engine::Random expected(static_cast<std::uint64_t>(seed));
    engine::Random& daily = svc().global.daily_random();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(daily.randi(), expected.randi()) << i;
}

TEST_F(ServiceLinks, ChangingSceneStopsTheRealMusic) {
    static constexpr const char* kScene = "ServiceLinksScene";
    engine::scenes().add(kScene, [] { return std::make_unique<engine::Node>(kScene); });
    game::SoundPlayer& sound = svc().sound_player;
    sound.play_bgm("town");
    // Without music running first, the final check would hold even if the scene change did
    // nothing.
    ASSERT_FALSE(sound.bgm_stopped());
    EXPECT_TRUE(svc().global.to(kScene, false));
    EXPECT_TRUE(sound.bgm_stopped());
    // The registry outlives the fixture, so the scene name is taken out again.
    engine::scenes().remove(kScene);
}

TEST_F(ServiceLinks, WalletAmountsFollowTheBoostRegistry) {
    game::Currencies& wallet = svc().currencies;
    svc().difficulty.set_wave(10);
    // A boss drop pays straight into the wallet, so its size is the gold after minus the gold
    // before. The wave goes back to 10 afterwards, so the other amounts are measured at the same
    // wave whatever the order of the cases.
    auto boss_gold = [&] {
        svc().difficulty.set_wave(1);  // a drop scale of 1
        const double before = wallet.gold();
        wallet.drop_currency(game::C::TYPE::BOSS, {});
        svc().difficulty.set_wave(10);
        return wallet.gold() - before;
    };
    struct Case {
        const char* what;
        Key key;
        std::function<double()> amount;
    };
    const Case cases[] = {
        {"wave gold", game::Boosts::GOLD_GAIN, [&] { return wallet.wave_gold(); }},
        {"wave paper", game::Boosts::PAPER_GAIN, [&] { return wallet.wave_paper(); }},
        {"task reward", game::Boosts::BADGE_RESOURCE_GAIN, [&] { return wallet.mission_amount("ruby", 40); }},
        {"boss gold", game::Boosts::MONSTER_GOLD_BOOST, boss_gold},
    };
    for (const Case& c : cases) {
        // Clears the boost of the previous case, which could otherwise raise the starting amount
        // of this one.
        svc().all_boosts.reset();
        const double before = c.amount();
        // Zero doubled is still zero, so an amount of nothing would prove nothing about the boost.
        ASSERT_GT(before, 0) << c.what;
        svc().all_boosts.add_boost(c.key, 1.0);  // a factor of 1 becomes 2 whichever the stacking
        // The margin of 1 leaves room for rounding to whole amounts: a starting value of 15
        // accepts 29 to 31.
        EXPECT_NEAR(c.amount(), 2 * before, 1.0) << c.what;
    }
}

TEST_F(ServiceLinks, TeamKeywordsExplainThemselvesWithTheirHeroes) {
    const game::Meta& meta = svc().meta;
    for (const auto& row : game::Teams::BOOSTS())
        EXPECT_EQ(meta.meta(row.id), svc().all_boosts.team_description(row.id, true)) << row.id;
    EXPECT_EQ(meta.meta("BURN"), "BURN_TOOLTIP");  // the keyword table comes first
    // The team prefix alone is not enough: an id without a row does not get the team text.
    EXPECT_NE(meta.meta("TEAM_NO_SUCH"), svc().all_boosts.team_description("TEAM_NO_SUCH", true));
}

TEST_F(ServiceLinks, OneSaveAndLoadRoundTripsEverySectionAServiceOwns) {
    const std::vector<std::string_view> sections = {game::Times::SAVE_KEY, game::Currencies::SAVE_KEY,
                                                    game::Records::SAVE_KEY, game::Shops::SECTION};
    start_at(Clock::utc(2025, 3, 10), Clock::utc(2025, 3, 10, 9));
    game::Currencies& wallet = svc().currencies;
    wallet.modify("gold", 1234);
    wallet.modify("ruby", 56);
    svc().records.add(game::Records::MISCS::REFRESH, 3);
    // One o'clock differs from the midnight given to start_at, so the check after loading can tell
    // the saved value from the one the test began with.
    svc().times.last_refresh_time = static_cast<std::int64_t>(Clock::utc(2025, 3, 10, 1));
    svc().shops.purchased = {"starter"};
    ASSERT_TRUE(svc().saves.save_all());
    // Copies taken right after saving, to compare with the second writing at the end.
    std::vector<game::Json> written;
    for (auto key : sections) {
        ASSERT_TRUE(svc().saves.has(key)) << key;
        written.push_back(svc().saves.l(key));
    }

    // Everything changes after the save; the load brings the saved state back.
    wallet.cost("gold", -1000);
    wallet.cost("ruby", -50);
    // The count differs from the saved 3 when the load runs, so getting exactly 3 back shows that
    // loading replaces the value and does not add to it.
    svc().records.add(game::Records::MISCS::REFRESH, 10);
    svc().times.last_refresh_time = 0;
    svc().shops.purchased.clear();
    svc().saves.load_all();
    EXPECT_EQ(wallet.gold(), 1234);
    EXPECT_EQ(wallet.ruby(), 56);
    EXPECT_EQ(svc().records.value(game::Records::MISCS::REFRESH), 3);
    EXPECT_EQ(svc().times.last_refresh_time, static_cast<std::int64_t>(Clock::utc(2025, 3, 10, 1)));
    EXPECT_EQ(svc().shops.purchased, std::vector<std::string>{"starter"});

    // Writing what was read gives the same sections again.
    svc().saves.save_all_signal.emit();
    for (std::size_t i = 0; i < sections.size(); ++i)
        EXPECT_EQ(svc().saves.l(sections[i]), written[i]) << sections[i];
    log.prints();
}

}  // namespace
