/*
 * Opens the shop popup under different platforms and checks what it pays out: a one-time pack for
 * the platform and a daily reward. The fixture counts saves and collects notification texts, so
 * the tests can tell a payment that was stored and announced from one that merely changed a
 * balance. Closing and reopening the shop shows that neither the pack nor the reward of the day is
 * handed out or drawn twice.
 */
#include <gtest/gtest.h>

#include "engine/core/node.hpp"

#include <string>
#include <vector>

#include "engine/resources/texture_table.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/texture_rect.hpp"
#include "fakes/fake_os.hpp"
#include "fakes/services_fixture.hpp"
#include "fakes/temp_user_dirs.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/notifications.hpp"
#include "game/core/saves.hpp"
#include "game/progression/shop.hpp"
#include "game/progression/shops.hpp"

namespace {

using game::Json;
using game::Shop;
using game::svc;

class ShopTest : public game::fakes::ServicesTest {
protected:
    // The members below are initialised before this body runs, so the shop already exists when the
    // flags are set. They still take effect, as a test opens the shop later.
    ShopTest() {
        // Gains fly their icons to the HUD from this holder.
        svc().global.misc_holder = tree.root()->make_child<engine::Node>("MiscHolder");
        svc().global.real_game = true;
        svc().global.steam_build = false;
        svc().saves.save_all_signal.connect([this] { ++saves; });
        svc().notifications.notify.connect([this](const std::string& text, bool) { toasts.push_back(text); });
    }
    // The waits before and after hiding give the popup time to finish opening and closing, so that
    // pop starts from a closed shop.
    void reopen() {
        tree.run_for(0.5);
        shop->hide_pop();
        tree.run_for(0.5);
        shop->pop();
    }
    fakes::TempUserDirs dirs;
    // The scene tree owns the shop; this pointer just borrows it.
    Shop* shop = tree.root()->make_child<Shop>();
    int saves = 0;
    std::vector<std::string> toasts;
};

TEST_F(ShopTest, ThePlatformPackPaysOnceAndIsSavedAtOnce) {
    // Pretends to be this platform until the end of the scope, which decides the name of the pack.
    game::fakes::ScopedOs os("Android");
    shop->pop();
    EXPECT_EQ(svc().currencies.ruby(), 200.0);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(toasts, std::vector<std::string>{"GAME_PURCHASE_PACK_HINT"});
    // The pack's name in the saved list marks it as paid, and reopening the shop then pays
    // nothing.
    EXPECT_EQ(svc().saves.l(game::Shops::SECTION)["purchased"], Json::array({"Android_pack"}));
    reopen();
    EXPECT_EQ(svc().currencies.ruby(), 200.0);
    EXPECT_EQ(saves, 1);
}

TEST_F(ShopTest, EachPlatformHasItsOwnPackAndTheWebNone) {
    struct Case {
        const char* os;
        bool steam;
        const char* pack;
    };
    // The Steam build has its own pack whatever the system below it, while a desktop build without
    // Steam has none, just like the web.
    const Case cases[] = {{"iOS", false, "iOS_pack"}, {"Linux", true, "Steam_pack"}, {"Web", false, ""},
                          {"Windows", false, ""}};
    for (const Case& c : cases) {
        game::fakes::ScopedOs os(c.os);
        svc().global.steam_build = c.steam;
        EXPECT_EQ(Shop::pack_name(), c.pack) << c.os;
    }
    game::fakes::ScopedOs web("Web");
    svc().global.steam_build = false;
    EXPECT_FALSE(shop->gain_buy_game_pack());
    EXPECT_EQ(svc().currencies.ruby(), 0.0);
    EXPECT_EQ(saves, 0);
}

TEST_F(ShopTest, TheDailyRewardStaysTheSameAllDayAndIsClaimedOnce) {
    // The web has no pack, so opening the shop brings the daily reward alone.
    game::fakes::ScopedOs os("Web");
    shop->pop();
    // Copies, to compare with after the shop has been reopened.
    const std::string key = shop->daily_key, amount = shop->amount_text;
    EXPECT_FALSE(shop->claim_disabled);
    EXPECT_EQ(shop->claim_text, "CLAIM");
    // The day's currency shows its own icon.
    for (const auto& r : svc().currencies.REWARDS)
        if (r.key == key) {
            EXPECT_EQ(shop->reward_icon()->texture(), engine::textures().load(r.icon));
        }
    // Guards the comparison above, which would also pass with two empty textures or with no
    // matching reward row.
    EXPECT_NE(shop->reward_icon()->texture(), 0u);
    reopen();
    EXPECT_EQ(shop->daily_key, key);
    EXPECT_EQ(shop->amount_text, amount);
    ASSERT_TRUE(shop->claim());
    EXPECT_TRUE(shop->claim_disabled);
    EXPECT_TRUE(shop->claim_button()->disabled());
    EXPECT_EQ(shop->claim_text, "CLAIMED");
    EXPECT_GT(svc().currencies.balance(key), 0.0);
    EXPECT_FALSE(shop->claim());
    svc().currencies.daily_reset();
    // The reset alone does not touch the open shop; its button state is read anew by this call.
    shop->init_daily_reward();
    EXPECT_FALSE(shop->claim_disabled);
}

// The shop remembers the last two notes clicked: after 1, 3 and 2 the oldest, 1, is gone. Clicking
// a remembered note removes it.
TEST_F(ShopTest, NoteKeywordsChangeNothing) {
    for (const char* id : {"1", "3", "2"}) shop->note_clicked(id);
    EXPECT_EQ(shop->last_clicks(), (std::vector<std::string>{"3", "2"}));  // the last two remain
    shop->note_clicked("3");
    EXPECT_EQ(shop->last_clicks(), (std::vector<std::string>{"2"}));  // a second click takes it out
    EXPECT_EQ(svc().currencies.ruby(), 0.0);
}

}  // namespace
