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
#include "engine/ui/popup.hpp"
#include "engine/util/random.hpp"
#include "fakes/services_fixture.hpp"
#include "fakes/temp_user_dirs.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/main.hpp"
#include "game/battle/main_scene.hpp"
#include "game/battle/town_layout.hpp"
#include "game/battle/wanderer.hpp"
#include "game/combat/character.hpp"
#include "game/combat/heroes.hpp"
#include "game/combat/status.hpp"
#include "game/core/clickable.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/main_loader.hpp"
#include "game/core/saves.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/building_node.hpp"
#include "game/progression/building_pop.hpp"
#include "game/progression/global_tree.hpp"
#include "game/services.hpp"
#include "game/ui/hint_button.hpp"
#include "game/ui/pop.hpp"
#include "game/ui/popup_layer.hpp"
#include "game/ui/ui.hpp"
#include "game/wishpool/wish_pool.hpp"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The town as a player meets it: the program's own start-up chain (services, loader, the real
// main scene) over a save file prepared beforehand, driven only by input events at the on-screen
// rectangles of what is clicked, routed the way the executable routes the window's events. Each
// step checks which screen is on top. Later work on the town adds its steps here.
class TownJourneyTest : public ::testing::Test {
protected:
    TownJourneyTest() {
        engine::message_queue().clear();
        engine::global_random().set_seed(4545);
        engine::set_entropy_seed(4545);
        translated_ = engine::translations().has("TITLE");
        const std::vector<std::string> before = engine::scenes().names();
        register_main_scene();
        MainLoader::register_scenes();
        const std::vector<std::string> after = engine::scenes().names();
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added_));
        services_ = std::make_unique<Services>(tree);
    }
    ~TownJourneyTest() override {
        services_.reset();
        for (const std::string& name : added_) engine::scenes().remove(name);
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
    // research that opens the task board, the relic workshop and the codex learned.
    void write_save(double amount, bool with_research) {
        Services& sv = svc();
        for (const char* c : {"gold", "paper", "hero_coin", "ruby"}) sv.currencies.modify_as_test(c, amount);
        sv.difficulty.first_start = false;
        sv.difficulty.first_game = false;
        if (with_research)
            for (const char* key : {"task_board", "relics", "magic_dictionary"}) learn_key(key);
        sv.saves.save_all();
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
        const bool ready = until(
            [this] { return main() && castle() && ui() && !tree.root()->find_child("Logo", true) && !main()->title_showing(); },
            60.0);
        ASSERT_TRUE(ready) << "main " << (main() != nullptr) << " logo " << (tree.root()->find_child("Logo", true) != nullptr)
                           << " title " << (main() && main()->title_showing()) << " scene "
                           << (tree.current_scene() ? tree.current_scene()->name() : "none");
        run(2.0);  // the HUD and the town fade in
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
    void send(const engine::InputEvent& event) {
        Global& hub = svc().global;
        if (const auto* app = event.as<engine::AppEvent>()) {
            hub.on_app_request(app->what);
            return;
        }
        if (hub.input(event)) return;
        if (!engine::Gui::of(tree).input(event)) (void)hub.unhandled_input(event);
    }
    void click_at(engine::Vec2 p) {
        send(engine::InputEvent{engine::MouseMotionEvent{p, p - pointer_, 0, {}}});
        pointer_ = p;
        send(engine::InputEvent{engine::MouseButtonEvent{p, engine::MouseButton::Left, true, false, {}, 1.0f}});
        tree.step(kFrame);
        send(engine::InputEvent{engine::MouseButtonEvent{p, engine::MouseButton::Left, false, false, {}, 1.0f}});
        run(0.1);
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

TEST_F(TownJourneyTest, TheTownStandsWithEveryBuildingInItsPlaceAndEveryScreenBehindIt) {
    write_save(1.0e6, true);
    start_game();
    ASSERT_FALSE(testing::Test::HasFatalFailure());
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
        open_building(key);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        buy_level(key);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        escape();
        EXPECT_EQ(top(), nullptr);
    }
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
        {"Well", 1, "Shop"},          {"Castle", 1, "MissionPop"},     {"Tavern", 1, "HeroesPopup"},
        {"Workshop", 1, "RelicsPop", "IntroPop"}, {"Chapel", 1, "ResearchPop"},    {"Chapel", 2, "DictionaryPop"},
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
}

}  // namespace
}  // namespace game
