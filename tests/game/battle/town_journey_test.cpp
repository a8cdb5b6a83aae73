#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/message_queue.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/input/input_event.hpp"
#include "engine/resources/scene_registry.hpp"
#include "engine/scene/sprite_2d.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/option_button.hpp"
#include "engine/ui/popup.hpp"
#include "engine/ui/popup_menu.hpp"
#include "engine/ui/scroll_container.hpp"
#include "engine/util/random.hpp"
#include "fakes/no_missed_texts.hpp"
#include "fakes/services_fixture.hpp"
#include "fakes/temp_user_dirs.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/grass_and_sand.hpp"
#include "game/battle/main.hpp"
#include "game/battle/main_scene.hpp"
#include "game/battle/quarn_logo.hpp"
#include "game/battle/town_layout.hpp"
#include "game/battle/wanderer.hpp"
#include "game/combat/character.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/heroes.hpp"
#include "game/combat/status.hpp"
#include "game/core/clickable.hpp"
#include "game/core/clickables.hpp"
#include "game/core/achievements.hpp"
#include "engine/ui/texture_button.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/main_loader.hpp"
#include "game/core/saves.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/building_node.hpp"
#include "game/progression/building_pop.hpp"
#include "game/progression/global_tree.hpp"
#include "game/services.hpp"
#include "game/start_up.hpp"
#include "game/ui/hint_button.hpp"
#include "game/ui/pop.hpp"
#include "game/ui/popup_layer.hpp"
#include "game/ui/settings.hpp"
#include "game/ui/ui.hpp"
#include "game/wishpool/wish_pool.hpp"
#include "game/wishpool/wish_pool_incremental.hpp"
#include "game/wishpool/wish_pool_pop.hpp"
#include "game/progression/bag_item.hpp"
#include "game/progression/bag_items.hpp"
#include "game/progression/global_tree_holder.hpp"
#include "game/progression/hero_popup.hpp"
#include "game/progression/heroes_popup.hpp"
#include "game/progression/mission_pop.hpp"
#include "game/progression/missions.hpp"
#include "game/progression/node_info.hpp"
#include "game/progression/relics.hpp"
#include "game/progression/relics_pop.hpp"
#include "game/progression/research_pop.hpp"
#include "game/progression/shop.hpp"
#include "game/progression/tree_node.hpp"
#include "game/ui/hero_item.hpp"
#include "game/ui/list_button.hpp"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The town as a player meets it: the program's own start-up chain (services, loader, the real
// main scene) over a save file prepared beforehand, driven only by input events at the on-screen
// rectangles of what is clicked, routed the way the executable routes the window's events. Each
// step checks which screen is on top. Later work on the town adds its steps here.
// Each journey is played in every shipped language (the parameter, a language code).
class TownJourneyTest : public ::testing::TestWithParam<const char*> {
protected:
    TownJourneyTest() {
        engine::message_queue().clear();
        engine::global_random().set_seed(4545);
        engine::set_entropy_seed(4545);
        translated_ = engine::translations().has("TITLE");
        services_ = std::make_unique<Services>(tree);
        // As the executable: the scenes are registered once the services stand.
        const std::vector<std::string> before = engine::scenes().names();
        register_main_scene();
        MainLoader::register_scenes();
        const std::vector<std::string> after = engine::scenes().names();
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added_));
    }
    ~TownJourneyTest() override {
        services_.reset();
        for (const std::string& name : added_) engine::scenes().remove(name);
        engine::translations().set_locale("en");
        if (!translated_) engine::translations().clear();
        engine::message_queue().clear();
        engine::clear_entropy_seed();
    }
    void TearDown() override {
        // The shipped tables' load reports are other suites' business.
        log.warnings();
        for (const std::string& e : log.errors()) ADD_FAILURE() << "unexpected error: " << e;
    }

    // The save file a player brings: the first start behind them, these currencies, and the
    // research that opens the task board, the relic workshop and the codex learned; its language
    // (at the top of the save) the given one.
    void write_save(double amount, bool with_research, const std::string& locale = "en") {
        Services& sv = svc();
        sv.global.locale = locale;
        for (const char* c : {"gold", "paper", "ruby"}) sv.currencies.modify_as_test(c, amount);
        sv.currencies.modify_as_test("hero_coin", 100);
        // Materials enough for any recipe.
        sv.relics.add_all_material(20);
        sv.difficulty.first_start = false;
        sv.difficulty.first_game = false;
        if (with_research)
            for (const char* key : {"task_board", "relics", "magic_dictionary"}) learn_key(key);
        ASSERT_TRUE(sv.saves.save_all());
    }
    void learn_key(std::string_view key) {
        for (const GlobalTree::Node& n : svc().global_tree.nodes())
            if (n.value == key) learn_node(n.name);
    }
    void learn_node(const std::string& name) {
        GlobalTree& t = svc().global_tree;
        const GlobalTree::Node* n = t.node(name);
        if (!n || t.is_learned(name)) return;
        for (const std::string& p : n->previous) learn_node(p);
        t.append_learned(name);
    }
    // What the executable does: the loader chain from the save on disk, the window focused.
    void start_game() {
        (void)svc().global.back_to_main(false);
        send(engine::InputEvent{engine::AppEvent{engine::AppRequest::FocusIn, {}}});
        // Until the splash has handed over and gone.
        const bool ready = until([this] { return town_up(); }, 60.0);
        ASSERT_TRUE(ready) << "main " << (main() != nullptr) << " logo " << (tree.root()->find_child("Logo", true) != nullptr)
                           << " title " << (main() && main()->title_showing()) << " scene "
                           << (tree.current_scene() ? tree.current_scene()->name() : "none");
        run(2.0);  // the HUD and the town fade in
    }

    // The town is on screen: the splash has handed over and gone, and no title covers it.
    bool town_up() const {
        return main() && castle() && ui() && !tree.root()->find_child("Logo", true) && !main()->title_showing();
    }
    // The language as a player picks it: the HUD's settings button, the first page scrolled with
    // the wheel down to the language row, its drop-down, the language's line. The town is built
    // again in it, and the settings are closed on the way back.
    void pick_language(const std::string& code) {
        click(dynamic_cast<engine::Button*>(ui()->find_child("Settings", true)), "settings button");
        run(0.5);
        auto* settings = dynamic_cast<Settings*>(ui()->popup_layer()->find_child("Settings", false));
        ASSERT_NE(settings, nullptr);
        ASSERT_EQ(top(), settings);
        engine::OptionButton* menu = settings->language_menu();
        auto* page = dynamic_cast<engine::ScrollContainer*>(settings->find_child("Common", true));
        ASSERT_NE(page, nullptr);
        const engine::Vec2 over_page = page->screen_rect().center();
        for (int i = 0; i < 20 && engine::Gui::of(tree).control_at(menu->screen_rect().center()) != menu; ++i) {
            send(engine::InputEvent{engine::MouseMotionEvent{over_page, over_page - pointer_, 0, {}}});
            pointer_ = over_page;
            send(engine::InputEvent{engine::MouseButtonEvent{over_page, engine::MouseButton::WheelDown, true, false, {}, 1.0f}});
            send(engine::InputEvent{engine::MouseButtonEvent{over_page, engine::MouseButton::WheelDown, false, false, {}, 1.0f}});
            run(0.1);
        }
        click(menu, "language drop-down");
        engine::PopupMenu* list = menu->menu();
        ASSERT_TRUE(list->is_visible());
        int line = -1;
        for (std::size_t i = 0; i < Settings::LANGUAGE.size(); ++i)
            if (Settings::LANGUAGE[i].code == code) line = static_cast<int>(i);
        ASSERT_GE(line, 0) << code;
        const engine::Rect2 item = list->item_rect(line);
        click_at(list->screen_rect().position + item.center());
        // The choice rebuilds the main scene in the new language.
        const bool back = until([this] { return town_up() && !top(); }, 60.0);
        ASSERT_TRUE(back) << "on top: " << (top() ? top()->name() : "nothing");
        run(2.0);
        ASSERT_EQ(engine::translations().locale(), code);
        EXPECT_EQ(svc().global.locale.get(), code);
    }

    Main* main() const { return dynamic_cast<Main*>(svc().global.main.get()); }
    Castle* castle() const { return svc().global.castle.get(); }
    UI* ui() const { return main() ? &main()->ui() : nullptr; }
    bool until(const std::function<bool()>& done, double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame); i < n; ++i) {
            if (done()) return true;
            tree.step(kFrame);
        }
        return done();
    }
    void run(double seconds) { (void)until([] { return false; }, seconds); }

    // ---- The hand on the mouse -------------------------------------------------------------
    // The window's own path: the hub, the interface, then the world.
    void send(const engine::InputEvent& event) { (void)start_up::route_input(tree, svc().global, event); }
    // A world object's click comes after its short click delay (a press within it is a double
    // click), so the hand waits that long after each release.
    void click_at(engine::Vec2 p, double after = 0.1) {
        send(engine::InputEvent{engine::MouseMotionEvent{p, p - pointer_, 0, {}}});
        pointer_ = p;
        send(engine::InputEvent{engine::MouseButtonEvent{p, engine::MouseButton::Left, true, false, {}, 1.0f}});
        tree.step(kFrame);
        send(engine::InputEvent{engine::MouseButtonEvent{p, engine::MouseButton::Left, false, false, {}, 1.0f}});
        run(after);
    }
    // A control as the player sees it: shown, on screen, and the one the pointer lands on there.
    void click(engine::Control* c, const std::string& what) {
        ASSERT_NE(c, nullptr) << what;
        ASSERT_TRUE(c->is_visible_in_tree()) << what << " is not shown";
        const engine::Rect2 r = c->screen_rect();
        const engine::Vec2 at = r.center();
        ASSERT_GT(r.size.x, 0.0f) << what;
        engine::Control* hit = engine::Gui::of(tree).control_at(at);
        ASSERT_TRUE(hit == c || (hit && c->is_ancestor_of(hit)))
            << what << " is covered at (" << at.x << ", " << at.y << ") by " << (hit ? hit->name() : "nothing");
        click_at(at);
    }
    // A point of a world object that no other object (a hero strolling past) covers just now:
    // the pointer is moved there, and the topmost object under it must be this one.
    engine::Vec2 free_point(Clickable& c, engine::Vec2 half) {
        for (float fy : {0.0f, -0.5f, 0.5f, -0.8f})
            for (float fx : {0.0f, -0.5f, 0.5f, -0.8f, 0.8f}) {
                const engine::Vec2 p = c.global_position() + engine::Vec2{half.x * fx, half.y * fy};
                send(engine::InputEvent{engine::MouseMotionEvent{p, p - pointer_, 0, {}}});
                pointer_ = p;
                if (svc().clickables.back() == &c) return p;
            }
        ADD_FAILURE() << c.name() << " is covered all over";
        return c.global_position();
    }
    // A thing of the town: the centre of its picture.
    engine::Vec2 on_screen(const BuildingNode& b) const { return b.clickable()->global_position(); }
    void escape() {
        send(engine::InputEvent{engine::KeyEvent{engine::key::kEscape, true, false, {}}});
        send(engine::InputEvent{engine::KeyEvent{engine::key::kEscape, false, false, {}}});
        run(0.5);
    }
    engine::Popup* top() const {
        const auto& open = engine::Gui::of(const_cast<engine::SceneTree&>(tree)).open_popups();
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if ((*it)->is_visible()) return *it;
        return nullptr;
    }
    template <class T>
    T* screen(const std::string& name) const {
        return dynamic_cast<T*>(tree.current_scene()->find_child(name, true));
    }
    BuildingPop* building_pop() const { return screen<BuildingPop>("BuildingPop"); }
    // Clicks a building and expects its popup on top.
    void open_building(const std::string& key) {
        BuildingNode* b = castle()->building_node(key);
        ASSERT_NE(b, nullptr) << key;
        ASSERT_TRUE(b->is_visible_in_tree()) << key << " is not shown";
        click_at(on_screen(*b));
        run(0.5);
        ASSERT_EQ(top(), building_pop()) << "clicking " << key;
        EXPECT_EQ(building_pop()->current_name(), key);
    }
    void buy_level(const std::string& key) {
        BuildingBoosts& bb = svc().building_boosts;
        const int before = bb.level(key);
        const double gold = svc().currencies.gold();
        const double price = bb.cost(key, before + 1);
        click(building_pop()->upgrade_button(), key + " upgrade");
        ASSERT_EQ(bb.level(key), before + 1) << key;
        EXPECT_DOUBLE_EQ(svc().currencies.gold(), gold - price) << key;
        EXPECT_NE(castle()->building_node(key)->label()->text().find(std::to_string(before + 1)), std::string::npos)
            << castle()->building_node(key)->label()->text();
    }
    // Opens a screen through a button, checks it is on top, closes it with the cancel key, then
    // (opened again the same way) with its X; the town has the input back after each.
    // A screen that greets the first visit with a popup of its own (`intro`) has it closed first.
    void open_and_close(const std::function<void()>& open, engine::Popup* expected, const std::string& what,
                        engine::Popup* intro = nullptr) {
        for (bool with_x : {false, true}) {
            SCOPED_TRACE(what + (with_x ? " closed with X" : " closed with Escape"));
            open();
            run(0.5);
            if (intro && top() == intro) {
                escape();
                intro = nullptr;
            }
            ASSERT_EQ(top(), expected);
            if (with_x) {
                auto* pop = dynamic_cast<Pop*>(expected);
                ASSERT_NE(pop, nullptr);
                click(pop->close_button(), what + " close");
            } else {
                escape();
            }
            run(0.5);
            EXPECT_EQ(top(), nullptr);
        }
    }

    ::fakes::TempUserDirs dirs;
    // A building's extra screen, opened as the player does, expected on top.
    template <class T>
    T* open_extra(const std::string& building, int index, const std::string& name) {
        open_building(building);
        click(building_pop()->extra_button(index), building + " extra");
        run(0.5);
        auto* pop = screen<T>(name);
        EXPECT_EQ(top(), pop) << name;
        return pop;
    }

    fakes::LogCapture log;
    engine::SceneTree tree;

private:
    std::vector<std::string> added_;
    bool translated_ = false;
    std::unique_ptr<Services> services_;
    engine::Vec2 pointer_;
};

engine::Rect2 picture(const BuildingNode& b) {
    const float side = 128.0f * b.sprite_scale;
    const engine::Vec2 foot = b.global_position();
    return {{foot.x - side / 2.0f, foot.y - side}, {side, side}};
}

bool overlap(const engine::Rect2& a, const engine::Rect2& b) {
    return a.position.x < b.end().x && b.position.x < a.end().x && a.position.y < b.end().y && b.position.y < a.end().y;
}

TEST_P(TownJourneyTest, TheTownStandsWithEveryBuildingInItsPlaceAndEveryScreenBehindIt) {
    const fakes::NoMissedTexts guard;  // no raw key on any screen of the way
    write_save(1.0e6, true);
    start_game();
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    // The save speaks English; any other language the player picks in the settings first.
    if (std::string(GetParam()) != "en") {
        const std::string start = ui()->battle_button()->text();
        pick_language(GetParam());
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        EXPECT_NE(ui()->battle_button()->text(), start) << "the HUD still shows the old language";
    }
    Castle& town = *castle();
    BuildingBoosts& bb = svc().building_boosts;
    EXPECT_FALSE(svc().global.in_battle);

    // ---- The buildings stand in the town, one per row, apart from each other and the HUD.
    const std::vector<engine::Node*> group = tree.nodes_in_group(BuildingNode::GROUP);
    ASSERT_EQ(group.size(), BuildingBoosts::BUILDINGS().size());
    std::vector<engine::Rect2> taken = {
        {TownLayout::town_local(TownLayout::CASTLE.position) + town.global_position(), TownLayout::CASTLE.size},
        {TownLayout::WISH_POOL - TownLayout::WISH_POOL_HALF, TownLayout::WISH_POOL_HALF * 2.0f}};
    for (const engine::Rect2& hud : TownLayout::HUD) taken.push_back(hud);
    for (const BuildingBoosts::Building& row : BuildingBoosts::BUILDINGS()) {
        SCOPED_TRACE(std::string(row.key));
        BuildingNode* b = town.building_node(row.key);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->is_in_group(BuildingNode::GROUP));
        EXPECT_NE(b->sprite()->texture(), 0u);
        const engine::Rect2 pic = picture(*b);
        const float label_w = std::max(pic.size.x, TownLayout::LABEL_WIDTH);
        const engine::Rect2 label{{pic.center().x - label_w / 2.0f, pic.position.y - TownLayout::LABEL_HEIGHT},
                                  {label_w, TownLayout::LABEL_HEIGHT}};
        for (const engine::Rect2& other : taken) {
            EXPECT_FALSE(overlap(pic, other)) << "picture at " << pic.position.x << "," << pic.position.y;
            EXPECT_FALSE(overlap(label, other)) << "label at " << label.position.x << "," << label.position.y;
        }
        taken.push_back(pic);
        taken.push_back(label);
        // No control of the HUD lies over the picture's centre.
        const engine::Control* over = engine::Gui::of(tree).control_at(pic.center());
        EXPECT_EQ(over, nullptr) << over->name() << " under " << (over->parent() ? over->parent()->name() : "");
        EXPECT_EQ(b->is_visible(), bb.show_building(row.key));
        EXPECT_EQ(b->silhouette(), !bb.unlocked(row.key));
    }
    // A new town: the town hall unlocked, the workshop a silhouette, the statues not yet shown.
    EXPECT_FALSE(town.building_node("Castle")->silhouette());
    EXPECT_TRUE(town.building_node("Workshop")->silhouette());
    EXPECT_FALSE(town.building_node("Power")->is_visible());

    // ---- A locked building opens its popup in the locked state; Escape and X close it.
    open_and_close([&] { click_at(on_screen(*town.building_node("Workshop"))); }, building_pop(), "workshop popup");
    open_building("Workshop");
    EXPECT_TRUE(building_pop()->upgrade_button()->disabled());
    EXPECT_EQ(building_pop()->upgrade_button()->text(), engine::tr("LOCKED"));
    escape();

    // ---- Levels bought in the order the town-hall rules allow; each effect reaches the game.
    const double hp_start = bb.boost("castle_hp")->start;
    const double heroes_start = bb.boost("hero_count")->start;
    const std::vector<std::string> order = {"Castle", "Workshop", "Castle", "Workshop", "Castle", "Workshop",
                                            "Tavern", "Tavern",   "Chapel", "Chapel",   "Well"};
    for (const std::string& key : order) {
        SCOPED_TRACE("buying " + key);
        const bool tavern_shown = town.building_node("Tavern")->is_visible();
        open_building(key);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        buy_level(key);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        escape();
        EXPECT_EQ(top(), nullptr);
        // The tavern appears with the workshop's first level, fading in over three seconds.
        if (!tavern_shown && town.building_node("Tavern")->is_visible()) {
            EXPECT_LT(town.building_node("Tavern")->modulate().a, 0.5f);
            run(BuildingNode::FADE_IN);
            EXPECT_FLOAT_EQ(town.building_node("Tavern")->modulate().a, 1.0f);
        }
    }
    EXPECT_TRUE(town.building_node("Tavern")->is_visible());
    EXPECT_EQ(bb.value("castle_hp"), hp_start + 3 * 80.0);
    EXPECT_DOUBLE_EQ(svc().global.castle_hp(), bb.value("castle_hp"));
    EXPECT_EQ(static_cast<int>(bb.value("hero_count")), static_cast<int>(heroes_start) + 1);
    // The first trees grew with the town hall, and the wish pool with them.
    ASSERT_NE(town.wish_pool.get(), nullptr);
    EXPECT_TRUE(town.wish_pool.get()->is_visible_in_tree());

    // ---- Every extra button of every building opens its screen, and each closes.
    struct Extra {
        std::string building;
        int index;
        std::string screen;
        std::string intro;
    };
    const std::vector<Extra> extras = {
        {"Well", 1, "Shop", ""},           {"Castle", 1, "MissionPop", ""},   {"Tavern", 1, "HeroesPopup", ""},
        {"Workshop", 1, "RelicsPop", "IntroPop"}, {"Chapel", 1, "ResearchPop", ""}, {"Chapel", 2, "DictionaryPop", ""},
    };
    for (const Extra& e : extras) {
        SCOPED_TRACE(e.building + " -> " + e.screen);
        auto* target = screen<engine::Popup>(e.screen);
        ASSERT_NE(target, nullptr);
        open_and_close(
            [&] {
                open_building(e.building);
                click(building_pop()->extra_button(e.index), e.building + " extra " + std::to_string(e.index));
            },
            target, e.screen, e.intro.empty() ? nullptr : screen<engine::Popup>(e.intro));
        ASSERT_FALSE(testing::Test::HasFatalFailure());
    }

    // ---- Research one node: a node the tree offers, clicked in the view, learned with paper.
    {
        SCOPED_TRACE("research");
        auto* research = open_extra<ResearchPop>("Chapel", 1, "ResearchPop");
        ASSERT_NE(research, nullptr);
        GlobalTree& t = svc().global_tree;
        const std::size_t learned = t.learned().size();
        const engine::Rect2 inside = research->view()->screen_rect();
        TreeNode* pick = nullptr;
        std::string name;
        for (const GlobalTree::Node& n : t.nodes()) {
            if (t.is_learned(n.name) || !t.prerequisites_learned(n.name)) continue;
            TreeNode* node = research->view()->find_tree_node(n.name);
            if (!node || !node->is_visible_in_tree() || !inside.has_point(node->screen_rect().center())) continue;
            if (engine::Gui::of(tree).control_at(node->screen_rect().center()) != node) continue;
            pick = node;
            name = n.name;
            break;
        }
        ASSERT_NE(pick, nullptr) << "no learnable node in view";
        click(pick, "research node " + name);
        click(research->node_info()->button(), "learn");
        EXPECT_TRUE(t.is_learned(name)) << name;
        EXPECT_EQ(t.learned().size(), learned + 1);
        escape();
        EXPECT_EQ(top(), nullptr);
    }

    // ---- Summon heroes, then open one's screen from its roster tile.
    std::string summoned;
    {
        SCOPED_TRACE("summon");
        auto* roster = open_extra<HeroesPopup>("Tavern", 1, "HeroesPopup");
        ASSERT_NE(roster, nullptr);
        const std::size_t owned = svc().heroes.all_heroes().size();
        click(roster->summon_button(1), "summon x10");
        run(3.0);  // the reveal
        EXPECT_GT(svc().heroes.all_heroes().size(), owned);
        if (roster->result_panel()->is_visible_in_tree()) click(roster->result_close(), "result close");
        run(0.5);
        ASSERT_EQ(top(), roster);
        std::vector<HeroItem*> tiles = roster->roster_tiles();
        ASSERT_FALSE(tiles.empty());
        HeroItem* tile = tiles.front();
        summoned = tile->current();
        click(tile->button(), "roster tile " + summoned);
        run(0.5);
        auto* hero = screen<HeroPopup>("HeroPopup");
        ASSERT_EQ(top(), hero) << "the hero screen of " << summoned;
        escape();
        EXPECT_EQ(top(), roster);
        escape();
        EXPECT_EQ(top(), nullptr);
    }

    // ---- A hero strolling in the town opens its screen too.
    {
        SCOPED_TRACE("wanderer");
        const bool strolling = until([&] { return town.wanderer(summoned) && town.wanderer(summoned)->character(); }, 5.0);
        std::string keys;
        for (const std::string& k : town.wanderer_keys()) keys += k + " ";
        ASSERT_TRUE(strolling) << summoned << " among " << keys << " scene " << svc().heroes.row(summoned)->scene << " "
                               << engine::scenes().has(svc().heroes.row(summoned)->scene) << " ground "
                               << town.ground().is_inside_tree();
        run(3.0);
        auto* h = dynamic_cast<Hero*>(town.wanderer(summoned)->character());
        ASSERT_NE(h, nullptr);
        click_at(h->click_area().global_position());
        run(0.6);
        EXPECT_EQ(top(), screen<HeroPopup>("HeroPopup"));
        escape();
        EXPECT_EQ(top(), nullptr);
    }

    // ---- Craft a relic.
    {
        SCOPED_TRACE("relic");
        auto* relics = open_extra<RelicsPop>("Workshop", 1, "RelicsPop");
        ASSERT_NE(relics, nullptr);
        Relics& r = svc().relics;
        BagItem* pick = nullptr;
        for (BagItem* item : relics->relic_grid()->tiles())
            if (item->is_visible_in_tree() && r.can_craft(item->item_key)) {
                pick = item;
                break;
            }
        ASSERT_NE(pick, nullptr) << "no relic to craft";
        const std::string key = pick->item_key;
        const int before = r.level(key);
        click(pick, "relic " + key);
        click(relics->craft_button(), "craft");
        EXPECT_EQ(r.level(key), before + 1) << key;
        escape();
        EXPECT_EQ(top(), nullptr);
    }

    // ---- Send a hero on a task.
    {
        SCOPED_TRACE("task");
        auto* board = open_extra<MissionPop>("Castle", 1, "MissionPop");
        ASSERT_NE(board, nullptr);
        std::vector<ListButton*> tasks = board->task_buttons();
        ASSERT_FALSE(tasks.empty());
        click(tasks.front(), "first task");
        click(board->dispatch_button(), "dispatch");
        const auto running = std::count_if(svc().missions.current_missions.begin(), svc().missions.current_missions.end(),
                                           [](const Missions::Task& t) { return !t.free(); });
        EXPECT_EQ(running, 1);
        escape();
        EXPECT_EQ(top(), nullptr);
    }

    // ---- The shop's daily reward.
    {
        SCOPED_TRACE("daily reward");
        auto* shop = open_extra<Shop>("Well", 1, "Shop");
        ASSERT_NE(shop, nullptr);
        EXPECT_FALSE(svc().currencies.daily_claimed());
        click(shop->claim_button(), "claim");
        EXPECT_TRUE(svc().currencies.daily_claimed());
        escape();
        EXPECT_EQ(top(), nullptr);
    }

    // ---- The wish pool pays a reward every full cycle of its messages; the empty pool, clicked
    // on quickly, opens the dice game.
    {
        SCOPED_TRACE("wish pool");
        WishPool* pool = town.wish_pool.get();
        ASSERT_NE(pool, nullptr);
        const engine::Vec2 at = pool->global_position();
        EXPECT_EQ(engine::Gui::of(tree).control_at(at), nullptr);
        std::vector<std::string> said;
        engine::ScopedConnection listen = pool->message_shown.connect([&](std::string_view k) { said.emplace_back(k); });
        const int per_reward = pool->clicks_per_message() * static_cast<int>(WishPool::TEXTS.size());
        const double pause = pool->click_wait() + 0.05;
        const engine::Vec2 half{WishPool::RADIUS, WishPool::HALF_HEIGHT};
        for (int i = 0; i < per_reward; ++i) click_at(free_point(*pool, half), pause);
        EXPECT_EQ(pool->reward_count(), 1);
        ASSERT_EQ(said.size(), WishPool::TEXTS.size());
        EXPECT_EQ(said.back(), "WISH_POOL_5");
        while (!pool->out_of_energy()) click_at(free_point(*pool, half), pause);
        auto* dice = screen<WishPoolPop>("WishPoolPop");
        ASSERT_NE(dice, nullptr);
        for (int i = 0; i < WishPool::EASTER_EGG_CLICKS && top() != dice; ++i) click_at(free_point(*pool, half), pause);
        run(0.5);
        ASSERT_EQ(top(), dice);
        EXPECT_TRUE(svc().wish_pool_incremental.found);
        const double score = svc().wish_pool_incremental.score;
        click(dice->roll_button(), "roll");
        run(3.0);
        EXPECT_GT(svc().wish_pool_incremental.score, score);
        escape();
        EXPECT_EQ(top(), nullptr);
    }

    // ---- The engine's logo hides in the town; a click on it earns its achievement.
    {
        SCOPED_TRACE("logo");
        EXPECT_FALSE(svc().achievements.unlocked(QuarnLogo::ACHIEVEMENT));
        click(&town.logo().button(), "logo");
        EXPECT_TRUE(svc().achievements.unlocked(QuarnLogo::ACHIEVEMENT));
    }

    // ---- Back in the town, a run starts stronger than one from a new save.
    {
        SCOPED_TRACE("run");
        click(ui()->battle_button(), "start");
        ASSERT_TRUE(until([&] { return svc().global.in_battle; }, 10.0));
        run(2.0);
        ASSERT_NE(town.status.get(), nullptr) << "on top: " << (top() ? top()->name() : "nothing");
        EXPECT_DOUBLE_EQ(town.status->max_hp_r(), svc().global.castle_hp());
        EXPECT_GT(town.status->max_hp_r(), hp_start);
        EXPECT_GT(svc().difficulty.max_hero_count(), static_cast<int>(heroes_start));
        // In a battle the town takes no presses.
        click_at(on_screen(*town.building_node("Castle")));
        EXPECT_NE(top(), building_pop());
    }
}

// After an ascension every building counts as unlocked, and the well and the town hall show
// their second doors: the timeline and the badges.
// The save names the language at its top.
TEST_P(TownJourneyTest, AfterAnAscensionTheWellAndTheTownHallOpenTheTimelineAndTheBadges) {
    const fakes::NoMissedTexts guard;  // from the save's making on: its badge's message too
    svc().ascensions.ascension = 1;
    svc().ascensions.add_badge(Ascensions::BADGE_ORDER()[0]);
    write_save(1.0e5, false, GetParam());
    start_game();
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(engine::translations().locale(), GetParam());
    Castle& town = *castle();
    for (const BuildingBoosts::Building& row : BuildingBoosts::BUILDINGS())
        EXPECT_FALSE(town.building_node(row.key)->silhouette()) << row.key;
    struct Door {
        std::string building, screen;
    };
    for (const Door& d : {Door{"Well", "TimelinePop"}, Door{"Castle", "BadgesPop"}}) {
        SCOPED_TRACE(d.building);
        auto* target = screen<engine::Popup>(d.screen);
        ASSERT_NE(target, nullptr);
        open_and_close(
            [&] {
                open_building(d.building);
                click(building_pop()->extra_button(2), d.building + " second door");
            },
            target, d.screen);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TownJourneyTest, ::testing::Values("en", "zh"));

}  // namespace
}  // namespace game
