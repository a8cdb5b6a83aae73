/*
 * Checks how services are attached to shared signals when they are made. Save and load broadcasts
 * must reach owners in creation order, whether or not they are nodes, and must carry the shop's
 * state out and back. Research rows must offer a change signal that can be found by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/signal_registry.hpp"
#include "engine/core/node.hpp"
#include "engine/core/scene_tree.hpp"
#include "game/core/saves.hpp"
#include "game/services.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/shops.hpp"
#include "tests/fakes/services_fixture.hpp"

namespace {

// A section owner that writes down when each broadcast reaches it.
struct Owner {
    // The list belongs to the test and is shared by the owners, so its order is the order of
    // delivery across them.
    Owner(std::string name, std::vector<std::string>* heard) : name(std::move(name)), heard(heard) {}
    void on_save_all() { heard->push_back("save " + name); }
    void on_load_all() { heard->push_back("load " + name); }
    std::string name;
    std::vector<std::string>* heard;
};

// The same recorder as a tree node, placed between two plain owners to show that nodes get no
// earlier or later turn.
struct NodeOwner : engine::Node {
    explicit NodeOwner(std::vector<std::string>* heard) : heard(heard) {}
    void on_save_all() { heard->push_back("save node"); }
    void on_load_all() { heard->push_back("load node"); }
    std::vector<std::string>* heard;
};

TEST(ServiceStartOrder, BroadcastsReachOwnersInTheOrderTheyWereMade) {
    engine::SceneTree tree;
    std::vector<std::string> heard;
    game::Saves* saves = nullptr;
    {
        game::ServiceHolder holder(tree);
        saves = &holder.make<game::Saves>();
        // No handler is connected by hand: making an owner through the holder is what subscribes
        // it.
        holder.make<Owner>("first", &heard);
        holder.make<NodeOwner>(&heard);
        holder.make<Owner>("last", &heard);
        saves->save_all_signal.emit();
        saves->load_all_signal.emit();
        EXPECT_EQ(heard, (std::vector<std::string>{"save first", "save node", "save last", "load first", "load node",
                                                   "load last"}));
    }
}

class ServicesSaveTest : public game::fakes::ServicesTest {};

TEST_F(ServicesSaveTest, TheShopSectionTravelsThroughTheBroadcasts) {
    auto& shops = game::svc().shops;
    auto& saves = game::svc().saves;
    shops.purchased = {"starter"};
    shops.start_pack_ruby = true;
    saves.save_all_signal.emit();
    const game::Json section = saves.l(game::Shops::SECTION);
    EXPECT_EQ(section.value("keep", false), true);
    EXPECT_EQ(section.value("start_pack_ruby", false), true);
    // Both values are moved away from what was saved, so only the load broadcast can bring them
    // back.
    shops.purchased.clear();
    shops.start_pack_ruby = false;
    saves.load_all_signal.emit();
    EXPECT_EQ(shops.purchased, std::vector<std::string>{"starter"});
    EXPECT_TRUE(shops.start_pack_ruby);
}

TEST_F(ServicesSaveTest, ResearchRowsDeclareTheirChangeSignalByName) {
    auto& named = game::svc().named_signals;
    EXPECT_FALSE(named.has("no_such_row_changed"));
    ASSERT_TRUE(named.has("game_speed_scale_changed"));  // a row of the shipped table
    // Gives the row known numbers, before the listener is connected, so that this call cannot add
    // to the count.
    game::svc().global_tree.set_row("game_speed_scale", {0.0, 0.25, false});
    int heard = 0;
    ASSERT_TRUE(named.connect("game_speed_scale_changed", [&](const engine::SignalArgs&) { ++heard; }));
    game::svc().global_tree.set_level("game_speed_scale", 2);
    // An unknown row must not set off another row's signal, so the count stays at the 1 from the
    // level change above.
    game::svc().global_tree.set_level("no_such_row", 1);
    EXPECT_EQ(heard, 1);
}

}  // namespace
