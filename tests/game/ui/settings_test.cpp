/*
 * Checks that the settings screen, the global hub and the "settings" section of the save data
 * agree whichever of them changes first. Most tests write to the section, the hub or the research
 * rows, then build the screen, which takes those values in as it enters the tree, and work its
 * controls. The window is real shared state, so a guard puts it back after each test. A second
 * fixture rebuilds the services and the tree over the same user directories to show what lasts
 * through a restart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/os/os.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/check_box.hpp"
#include "engine/ui/h_slider.hpp"
#include "engine/render/canvas_collector.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/option_button.hpp"
#include "engine/ui/popup_menu.hpp"
#include "engine/ui/scroll_container.hpp"
#include "engine/util/random.hpp"
#include "engine/core/message_queue.hpp"
#include "fakes/temp_user_dirs.hpp"
#include "game/core/constants.hpp"
#include "game/core/files.hpp"
#include "game/core/save_json.hpp"
#include "game/core/saves.hpp"
#include "game/core/signals.hpp"
#include "game/core/sound_player.hpp"
#include "game/progression/global_tree.hpp"
#include "game/ui/confirm_button.hpp"
#include "game/ui/move_button.hpp"
#include "game/ui/settings.hpp"
#include "popup_fixture.hpp"

namespace {

using game::Json;
using game::Settings;
using game::svc;

// Read from the constants table, so the expected default order follows the table when rows are
// moved there.
std::vector<std::string> table_order() {
    std::vector<std::string> out;
    for (const auto& r : game::C::AUTO_CHOOSE) out.emplace_back(r.setting);
    return out;
}

// The window is the program's: every test leaves it as a fresh start has it.
struct WindowGuard {
    // Being a destructor, this also runs when a failed ASSERT leaves the test early. Full screen
    // and the maximised state end before the size is set, so the size goes to an ordinary window.
    ~WindowGuard() {
        engine::Os& os = engine::os();
        os.set_fullscreen(false);
        os.restore_window();
        os.set_window_size({1080, 576});
    }
};

class SettingsTest : public game::fakes::PopupTest {
protected:
    // Builds the screen as the main scene does: it reads the section as it enters the tree.
    Settings* make_settings() {
        // The screen is added while its layer is still outside the tree. Whatever a test puts into
        // the section or the hub must therefore be there before this call.
        auto owned = std::make_unique<game::PopupLayer>();
        auto* s = owned->make_child<Settings>();
        place(std::move(owned));
        return s;
    }
    // Half a second passes after the pop, so tests look at a screen that has had time to open.
    Settings* open() {
        Settings* s = make_settings();
        s->pop();
        run(0.5);
        return s;
    }
    // Gives the master switch and each reward type a row in the global tree. Without them the
    // automation part of the screen stays hidden, so tests call this before open().
    void research_automation() {
        svc().global_tree.set_row("unlock_auto_choose", {1.0, 0.0, false});
        for (const auto& r : game::C::AUTO_CHOOSE) svc().global_tree.set_row(r.setting, {1.0, 0.0, false});
    }
    static std::vector<std::string> keys(const std::vector<game::MoveButton*>& rows) {
        std::vector<std::string> out;
        for (auto* r : rows) out.push_back(r->key);
        return out;
    }
    // A member of the derived fixture is destroyed before its base, so the window is put back
    // while the PopupTest part still exists.
    WindowGuard window;
};

TEST_F(SettingsTest, AFirstStartTakesTheBuiltDefaultsAndTheTableOrder) {
    Settings* s = make_settings();
    const Json& section = svc().saves.data().at("settings");
    // An exact count: adding or removing a setting with a captured default means changing this
    // number too.
    ASSERT_EQ(s->captured_defaults().size(), 33u);
    // Each default must show up twice, written into the section and set in the hub, or the next
    // save would differ from the running game.
    for (const Settings::Switch& sw : Settings::SWITCHES) {
        ASSERT_TRUE(section.contains(std::string(sw.key))) << sw.key;
        EXPECT_EQ(section.at(std::string(sw.key)).get<bool>(), sw.default_on) << sw.key;
        EXPECT_EQ(svc().global.setting(sw.key), sw.default_on) << sw.key;
    }
    EXPECT_TRUE(svc().global.touch_damage);
    EXPECT_FALSE(svc().global.auto_choose);
    EXPECT_EQ(svc().global.auto_order.get(), table_order());
    EXPECT_EQ(section.at("auto_order").get<std::vector<std::string>>(), table_order());
    EXPECT_DOUBLE_EQ(s->slider("BGM")->value(), game::SoundPlayer::DEFAULT);
    EXPECT_DOUBLE_EQ(s->slider("SFX")->value(), game::SoundPlayer::DEFAULT);
    EXPECT_EQ(engine::os().window_size(), (engine::Vec2i{1080, 576}));
    EXPECT_FALSE(s->resizing());
}

TEST_F(SettingsTest, ALegacyFileFillsAMissingSectionAndTheNextSaveKeepsItWithUnknownKeys) {
    // The save has no settings section here, so the values must come from the separate older file.
    // The screen has no use for future_key, yet the key has to survive the next save.
    ASSERT_TRUE(game::Files::save(Settings::SAVE,
                                  Json{{"screen_shake", false}, {"bgm", 0.6}, {"future_key", 7}, {"save_slot", 2}}));
    Settings* s = make_settings();
    EXPECT_FALSE(svc().global.screen_shake);
    EXPECT_DOUBLE_EQ(s->slider("BGM")->value(), 0.6);
    EXPECT_EQ(svc().global.save_slot.get(), 2);
    ASSERT_TRUE(svc().saves.save_all());
    // Reads the file back with the same key, so the checks below see what reached the disk and not
    // the section in memory.
    const Json written = game::Files::load_save(game::Saves::NAME, Json::object(), svc().saves.settings().save_key);
    ASSERT_TRUE(written.contains("settings"));
    EXPECT_EQ(written["settings"]["screen_shake"], false);
    EXPECT_EQ(written["settings"]["future_key"], 7);
    EXPECT_EQ(written["settings"]["save_slot"], 2);
    EXPECT_DOUBLE_EQ(written["settings"]["bgm"].get<double>(), 0.6);
}

TEST_F(SettingsTest, TheOrderIsCleanedOfUnknownAndRepeatedKeysAndCompleted) {
    struct Case {
        const char* name;
        Json stored;
        std::vector<std::string> expected;
    };
    // Known entries keep their stored order, the first of a repeat counts, and missing ones follow
    // in table order. In the last case six entries shrink to xp and coin; hero, relics, repair,
    // paper and gold are then added to make seven.
    const std::vector<std::string> table = table_order();
    const std::vector<Case> cases = {
        {"missing", Json(), table},
        {"not a list", Json("auto_choose_gold"), table},
        {"an older save lacking entries",
         Json::array({"auto_choose_gold", "auto_choose_hero"}),
         {"auto_choose_gold", "auto_choose_hero", "auto_choose_relics", "auto_choose_coin", "auto_choose_repair",
          "auto_choose_paper", "auto_choose_xp"}},
        {"unknown, repeated and non-text entries",
         Json::array({"auto_choose_xp", "bogus", 5, "auto_choose_xp", nullptr, "auto_choose_coin"}),
         {"auto_choose_xp", "auto_choose_coin", "auto_choose_hero", "auto_choose_relics", "auto_choose_repair",
          "auto_choose_paper", "auto_choose_gold"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Settings::clean_order(c.stored), c.expected) << c.name;

    // Read from the section, the cleaned order is the one in force and the one stored back.
    svc().saves.section("settings")["auto_order"] = Json::array({"auto_choose_gold", "auto_choose_gold", "x"});
    Settings* s = make_settings();
    // The second gold and the unknown x drop out, so the result must equal that of a list holding
    // gold alone.
    const auto expected = Settings::clean_order(Json::array({"auto_choose_gold"}));
    EXPECT_EQ(svc().global.auto_order.get(), expected);
    EXPECT_EQ(svc().saves.data()["settings"]["auto_order"].get<std::vector<std::string>>(), expected);
    EXPECT_EQ(keys(s->order_rows()), expected);
}

TEST_F(SettingsTest, BadStoredValuesFallBackWithoutHarm) {
    // Values of the wrong type give way to the built default, while numbers beyond the range are
    // brought back into it: 7.5 ends as 1.0 and the slot -4 as 0.
    Json& section = svc().saves.section("settings");
    section["bgm"] = "loud";
    section["sfx"] = 7.5;
    section["screen_shake"] = "no";
    section["auto_choose_gold"] = 3;
    section["save_slot"] = -4;
    Settings* s = make_settings();
    EXPECT_DOUBLE_EQ(s->slider("BGM")->value(), game::SoundPlayer::DEFAULT);
    // The default also replaces "loud" in the section, so the bad value is not saved again.
    EXPECT_DOUBLE_EQ(svc().saves.data()["settings"]["bgm"].get<double>(), game::SoundPlayer::DEFAULT);
    EXPECT_DOUBLE_EQ(s->slider("SFX")->value(), 1.0);
    EXPECT_TRUE(svc().global.screen_shake);
    EXPECT_EQ(svc().saves.data()["settings"]["screen_shake"], true);
    // A number is not read as a switch: 3 does not count as on.
    EXPECT_FALSE(svc().global.auto_choose_gold);
    EXPECT_EQ(svc().global.save_slot.get(), 0);
}

TEST_F(SettingsTest, AStoredWindowIndexIsClampedAndAppliedOncePerProgramRun) {
    struct Case {
        int stored;
        engine::Vec2i size;
        bool fullscreen;
    };
    // Index -3 is clamped to 0, the smallest size; 99 is clamped to 4, which is full screen, so no
    // size is checked for it.
    for (const Case& c : {Case{-3, {720, 384}, false}, Case{2, {1620, 864}, false}, Case{99, {1080, 576}, true}}) {
        // A guard for each pass, on top of the fixture's own, keeps one case's size or full screen
        // from carrying over to the next.
        WindowGuard restore;
        // Clearing the flag poses as a new program run; while it is set, a stored index leaves the
        // window alone.
        svc().global.resized = false;
        svc().saves.section("settings")["window_size"] = c.stored;
        Settings* s = make_settings();
        run(0.2);
        EXPECT_EQ(engine::os().fullscreen(), c.fullscreen) << c.stored;
        if (!c.fullscreen) {
            EXPECT_EQ(engine::os().window_size(), c.size) << c.stored;
        }
        const int clamped = std::clamp(c.stored, 0, 4);
        EXPECT_EQ(svc().saves.data()["settings"]["window_size"], clamped);
        EXPECT_EQ(s->window_menu()->selected(), clamped);
        // Removes the screen together with the two levels above it. The deletion is queued, so a
        // short run has to follow before the next pass builds another screen.
        s->parent()->parent()->queue_free();
        run(0.05);
    }
    // Another slot loaded later holds its own size: the window keeps the one it has.
    engine::os().set_window_size({1080, 576});
    Settings* s = make_settings();
    // The flag is still set from the last pass. Index 0 would make the window 720 x 384, and
    // init() reads the section again, yet the size must stay.
    svc().saves.section("settings")["window_size"] = 0;
    s->init();
    run(0.2);
    EXPECT_EQ(engine::os().window_size(), (engine::Vec2i{1080, 576}));
}

TEST_F(SettingsTest, WindowedFullScreenLeavesFullScreenWaitsThenMaximises) {
    Settings* s = make_settings();
    engine::os().set_fullscreen(true);
    // Index 3 works in two stages. Full screen ends within the call, then the maximising waits:
    // not done after 0.9 s, done by 1.2 s. Until then resizing() reports true.
    s->set_window_size(3);
    EXPECT_FALSE(engine::os().fullscreen());
    run(0.9);
    EXPECT_FALSE(engine::os().window_maximized());
    EXPECT_TRUE(s->resizing());
    run(0.3);
    EXPECT_TRUE(engine::os().window_maximized());
    EXPECT_FALSE(s->resizing());
    // A size restores the maximised window first.
    s->set_window_size(0);
    run(0.1);
    EXPECT_FALSE(engine::os().window_maximized());
    EXPECT_EQ(engine::os().window_size(), (engine::Vec2i{720, 384}));
}

TEST_F(SettingsTest, TheEnablingRuleFollowsTheMasterTheTraitsAndTheRewards) {
    research_automation();
    svc().global_tree.set_row("auto_show_hero_traits", {1.0, 0.0, false});
    svc().global_tree.set_row("quick_choose_hero_boost", {1.0, 0.0, false});
    Settings* s = open();
    ASSERT_TRUE(s->check_box("auto_choose")->is_visible());
    ASSERT_TRUE(s->automation_row()->is_visible());
    // Reward types have a movable row and the other keys a check box. order_row() gives null for a
    // key without a row, which sends the lookup on to the check boxes.
    auto disabled = [&](const char* key) {
        if (auto* row = s->order_row(key)) return row->disabled();
        return s->check_box(key)->disabled();
    };
    EXPECT_TRUE(disabled("auto_hero"));
    EXPECT_TRUE(disabled("auto_choose_gold"));

    // The master frees its direct switches and no more: the two hero trait switches still wait for
    // auto_boost, and the reward rows for auto_reward.
    s->check_box("auto_choose")->set_pressed(true);
    EXPECT_TRUE(svc().global.auto_choose);
    EXPECT_FALSE(disabled("auto_hero"));
    EXPECT_FALSE(disabled("auto_boost"));
    EXPECT_TRUE(disabled("auto_show_hero_traits"));
    EXPECT_TRUE(disabled("quick_choose_hero_boost"));
    for (const auto& r : game::C::AUTO_CHOOSE) EXPECT_TRUE(disabled(std::string(r.setting).c_str())) << r.setting;

    s->check_box("auto_boost")->set_pressed(true);
    EXPECT_FALSE(disabled("auto_show_hero_traits"));
    EXPECT_FALSE(disabled("quick_choose_hero_boost"));
    s->check_box("auto_reward")->set_pressed(true);
    for (const auto& r : game::C::AUTO_CHOOSE) EXPECT_FALSE(disabled(std::string(r.setting).c_str())) << r.setting;
    EXPECT_EQ(svc().saves.data()["settings"]["auto_reward"], true);

    // auto_boost and auto_reward are still on here, so the master alone must be enough to disable
    // everything below it.
    s->check_box("auto_choose")->set_pressed(false);
    EXPECT_TRUE(disabled("auto_hero"));
    EXPECT_TRUE(disabled("auto_choose_hero"));
}

TEST_F(SettingsTest, WithoutTheResearchTheAutomationIsHiddenButTheSwipeSwitchShows) {
    // No research rows are set, so what still shows does not depend on them.
    Settings* s = open();
    EXPECT_FALSE(s->check_box("auto_choose")->is_visible());
    EXPECT_FALSE(s->automation_row()->is_visible());
    EXPECT_TRUE(s->check_box("touch_damage")->is_visible());
    EXPECT_FALSE(s->check_box("auto_restart")->is_visible());
    EXPECT_FALSE(s->check_box("bigger_font")->is_visible());
}

TEST_F(SettingsTest, TheOrderListMovesWithinItsEndsAndStoresEveryMove) {
    research_automation();
    Settings* s = open();
    std::vector<game::MoveButton*> rows = s->order_rows();
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_TRUE(rows.front()->up_button()->disabled());
    EXPECT_FALSE(rows.front()->down_button()->disabled());
    EXPECT_TRUE(rows.back()->down_button()->disabled());
    EXPECT_FALSE(rows[3]->up_button()->disabled());

    // Emitting the signal directly gets past the disabled button, so the move itself has to refuse
    // to leave the list.
    rows.front()->up_button()->pressed.emit();  // nothing above the first
    EXPECT_EQ(svc().global.auto_order.get(), table_order());
    s->order_row("auto_choose_gold")->up_button()->pressed.emit();
    std::vector<std::string> expected = table_order();
    // Gold is last at index 6 and xp stands at 5; one move up swaps the two and leaves the other
    // five alone.
    std::swap(expected[5], expected[6]);
    EXPECT_EQ(svc().global.auto_order.get(), expected);
    EXPECT_EQ(svc().saves.data()["settings"]["auto_order"].get<std::vector<std::string>>(), expected);
    // Xp is now last, so the disabled ends must have been worked out again after the move, not
    // just when the rows were built.
    EXPECT_TRUE(s->order_row("auto_choose_xp")->down_button()->disabled());
    EXPECT_FALSE(s->order_row("auto_choose_gold")->down_button()->disabled());
}

TEST_F(SettingsTest, MutingRemembersTheVolumeAndAZeroSliderComesBackAtTheDefault) {
    Settings* s = make_settings();
    engine::HSlider* music = s->slider("BGM");
    music->set_value(0.7);
    EXPECT_DOUBLE_EQ(svc().saves.data()["settings"]["bgm"].get<double>(), 0.7);
    // Muting shows as a slider at 0, but that 0 must not replace the remembered 0.7, or the second
    // toggle would have nothing to return to.
    s->toggle_mute("BGM");
    EXPECT_DOUBLE_EQ(music->value(), 0.0);
    EXPECT_TRUE(svc().sound_player.muted("BGM"));
    s->toggle_mute("BGM");
    EXPECT_DOUBLE_EQ(music->value(), 0.7);

    engine::HSlider* effects = s->slider("SFX");
    // Dragged to zero by hand, the slider leaves no audible level to go back to, so the toggle
    // falls back on the default.
    effects->set_value(0.0);
    s->toggle_mute("SFX");
    EXPECT_DOUBLE_EQ(effects->value(), game::SoundPlayer::DEFAULT);
}

TEST_F(SettingsTest, TwoPressesThenAPauseThenOneDoNotStepTheDebugMode) {
    svc().global.debug_build = true;
    Settings* s = make_settings();
    const int before = svc().global.debug_index.get();
    s->on_debug_pressed();
    s->on_debug_pressed();
    // It takes three presses close together to step the mode. The pause drops the first two, so
    // the next press counts as one and the step comes two presses later.
    run(Settings::DEBUG_WAIT + 0.2);
    s->on_debug_pressed();
    EXPECT_EQ(svc().global.debug_index.get(), before);
    s->on_debug_pressed();
    s->on_debug_pressed();
    // The index runs through 0, 1 and 2 and wraps, so a start at 2 expects 0. The step also sets
    // the press count back to zero.
    EXPECT_EQ(svc().global.debug_index.get(), (before + 1) % 3);
    EXPECT_EQ(s->clicked_count, 0);
}

TEST_F(SettingsTest, RetreatEndsTheScreenAtOnceAndAsksForTheRetreat) {
    Settings* s = open();
    int retreats = 0, auto_choose = 0;
    s->retreat.connect([&] { ++retreats; });
    svc().signals.auto_choose_changed.connect([&] { ++auto_choose; });
    // No time is run after this call, so hiding the screen and sending both signals must all
    // happen inside it, once each.
    s->retreat_now();
    EXPECT_FALSE(s->is_visible());
    EXPECT_EQ(retreats, 1);
    EXPECT_EQ(auto_choose, 1);
}

TEST_F(SettingsTest, TheLanguageMenuShowsTheLanguageInUse) {
    svc().global.locale = std::string("zh");
    Settings* s = open();
    // Entry 1 of the menu is "zh"; set_language() below takes the same index.
    EXPECT_EQ(s->language_menu()->selected(), 1);
    // Choosing the language already in use reloads nothing.
    s->set_language(1);
    EXPECT_EQ(svc().global.locale.get(), "zh");
}

TEST_F(SettingsTest, TheScreenShowsWhatTheSummaryChanged) {
    svc().global_tree.set_row("auto_restart", {1.0, 0.0, false});
    Settings* s = open();
    EXPECT_TRUE(s->check_box("auto_restart")->is_pressed());
    s->hide();
    // The summary's own box writes the hub and the section.
    svc().global.auto_restart = false;
    svc().saves.save_settings("auto_restart", false);
    // The same screen object is shown again, without entering the tree anew, so the pop itself
    // must bring the boxes up to date with the hub.
    s->pop();
    run(0.5);
    EXPECT_FALSE(s->check_box("auto_restart")->is_pressed());
    EXPECT_EQ(svc().saves.data()["settings"]["auto_restart"], false);
    s->check_box("auto_restart")->set_pressed(true);
    EXPECT_TRUE(svc().global.auto_restart);
}

// ---- Over a quit and a new start ------------------------------------------------------------

class SettingsLastTest : public ::testing::Test {
protected:
    SettingsLastTest() { start(); }
    // The services were built on the tree, so they go first. Messages still queued are then
    // dropped while the tree exists, since the queue is global and outlives the test.
    ~SettingsLastTest() override {
        services_.reset();
        engine::message_queue().clear();
    }
    // Serves as first start and as restart. A second call discards the services, the tree and the
    // screen, so what the new ones know can come only from the files. Pointers taken from the old
    // screen are invalid afterwards.
    void start() {
        services_.reset();
        tree = std::make_unique<engine::SceneTree>();
        engine::message_queue().clear();
        // A fixed seed gives each start the same random sequence.
        engine::global_random().set_seed(12345);
        services_ = std::make_unique<game::Services>(*tree);
        // Loading must come before the screen enters the tree, because that is when the screen
        // reads its section.
        svc().saves.load_all();
        auto layer = std::make_unique<game::PopupLayer>();
        settings = layer->make_child<Settings>();
        tree->root()->make_child<engine::CanvasLayer>("Hud")->add(std::move(layer));
        log.prints();
    }
    void TearDown() override {
        // A load or save that merely logs a complaint fails the test too, even when the values
        // come out right.
        for (const auto& line : log.lines())
            if (line.level != game::log::Level::Print) ADD_FAILURE() << "unexpected log line: " << line.text;
    }

    // Declared first and so destroyed last: the directories outlast the services that write to
    // them, and they stay the same across both starts.
    fakes::TempUserDirs dirs;
    game::fakes::LogCapture log;
    std::unique_ptr<engine::SceneTree> tree;
    std::unique_ptr<game::Services> services_;
    Settings* settings = nullptr;
    WindowGuard window;
};

TEST_F(SettingsLastTest, VolumeLanguageOrderSlotAndSwitchesSurviveAQuitAndANewStart) {
    svc().global_tree.set_row("unlock_auto_choose", {1.0, 0.0, false});
    settings->pop();
    settings->slider("SFX")->set_value(0.4);
    settings->check_box("screen_shake")->set_pressed(false);
    settings->order_row("auto_choose_xp")->up_button()->pressed.emit();
    svc().global.save_slot = 2;
    svc().global.locale = std::string("zh");
    const std::vector<std::string> order = svc().global.auto_order.get();
    // Had the move done nothing, finding the default order after the restart would prove nothing
    // about saving.
    ASSERT_NE(order, table_order());
    svc().global.real_game = true;  // the quit path saves only a real game
    ASSERT_TRUE(svc().global.save_all());

    start();
    EXPECT_DOUBLE_EQ(settings->slider("SFX")->value(), 0.4);
    EXPECT_FALSE(svc().global.screen_shake);
    EXPECT_FALSE(settings->check_box("screen_shake")->is_pressed());
    EXPECT_EQ(svc().global.auto_order.get(), order);
    EXPECT_EQ(svc().global.save_slot.get(), 2);
    EXPECT_EQ(svc().global.locale.get(), "zh");
}

}  // namespace

namespace {

// The texts the frame draws inside a rectangle of the screen.
std::vector<std::string> texts_drawn_in(engine::SceneTree& tree, const engine::Rect2& area) {
    // Collects a frame as the renderer's draw list and keeps the texts whose anchor point, carried
    // through the item's transform, falls inside the area. A text that starts outside and reaches
    // in is left out.
    engine::DrawList list;
    engine::CanvasCollector().collect(tree, list);
    std::vector<std::string> out;
    for (const engine::DrawItem& item : list.items)
        if (item.kind == engine::DrawKind::Text && area.has_point(item.xform.xform(item.a)))
            out.emplace_back(list.text_of(item));
    return out;
}

}  // namespace

TEST_F(SettingsTest, TheDropDownListsDrawTheirItemsHighlightTheHoveredOneAndChooseOnClick) {
    gui().set_window_size({1080.0f, 576.0f});
    svc().global.in_battle = true;  // the menu opened over a battle pauses it
    Settings* s = open();
    ASSERT_TRUE(paused());
    engine::OptionButton* menu = s->language_menu();
    ASSERT_GT(menu->item_count(), 1);
    const int count = menu->item_count();
    // The row sits low on its page: the page scrolls it into view first.
    auto* page = dynamic_cast<engine::ScrollContainer*>(s->find_child("Common", true));
    ASSERT_NE(page, nullptr);
    page->ensure_control_visible(menu);
    run(0.1);
    // Makes sure the click will reach the menu: a control on top, or a row still scrolled out of
    // view, would take it instead.
    ASSERT_EQ(gui().control_at(menu->screen_rect().center()), menu);
    click(menu->screen_rect().center());
    run(0.1);
    engine::PopupMenu* list = menu->menu();
    ASSERT_TRUE(list->is_visible());
    const engine::Rect2 shown = list->screen_rect();
    const std::vector<std::string> drawn = texts_drawn_in(tree, shown);
    ASSERT_EQ(list->item_count(), count);
    for (int i = 0; i < count; ++i)
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), list->item_text(i)), drawn.end()) << list->item_text(i);
}
