/*
 * Drives signals by name with JSON arguments, and checks that a typed Signal exposed under a name
 * shares its receivers with the registry in both directions. The registry calls return results
 * that convert to bool, so a test asserts on the result before it reads the error or the
 * connection inside. Emitting runs plain receivers at once, while a deferred call and a queue_free
 * wait for the tree's next step, which is why the last test also needs a SceneTree.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_tree.hpp"
#include "engine/core/signal_registry.hpp"

using namespace engine;
using nlohmann::json;

TEST(SignalRegistry, DeclaredSignalsCarryJsonArguments) {
    SignalRegistry reg;
    ASSERT_TRUE(reg.declare("castle_hp_boost_changed"));
    EXPECT_TRUE(reg.has("castle_hp_boost_changed"));
    std::vector<SignalArgs> got;
    auto c = reg.connect("castle_hp_boost_changed", [&](const SignalArgs& a) { got.push_back(a); });
    ASSERT_TRUE(c);
    ASSERT_TRUE(reg.declare("castle_hp_boost_changed"));  // a second declaration keeps the receivers
    ASSERT_TRUE(reg.emit("castle_hp_boost_changed", {json(1.5), json("player")}));
    // Emitting without arguments is valid and hands the receiver an empty list, not the arguments
    // of the call before.
    ASSERT_TRUE(reg.emit("castle_hp_boost_changed"));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (SignalArgs{1.5, "player"}));
    EXPECT_TRUE(got[1].empty());

    // The arrow reaches the Connection held inside the result. Emitting afterwards still succeeds:
    // a declared signal without receivers is no error.
    c->disconnect();
    ASSERT_TRUE(reg.emit("castle_hp_boost_changed"));
    EXPECT_EQ(got.size(), 2u);
    EXPECT_EQ(reg.names(), (std::vector<std::string>{"castle_hp_boost_changed"}));
}

TEST(SignalRegistry, UnknownNamesAreClearErrors) {
    SignalRegistry reg;
    auto emitted = reg.emit("game_speed_changed");
    ASSERT_FALSE(emitted);
    EXPECT_EQ(emitted.error().code, ErrorCode::NotFound);
    EXPECT_EQ(emitted.error().message, "no signal named 'game_speed_changed'");
    auto connected = reg.connect("game_speed_changed", [](const SignalArgs&) {});
    ASSERT_FALSE(connected);
    EXPECT_EQ(connected.error().code, ErrorCode::NotFound);
    // Counting answers zero for an unknown name, where emit and connect return NotFound.
    EXPECT_EQ(reg.connection_count("game_speed_changed"), 0u);
    EXPECT_FALSE(reg.declare(""));
    // The name is declared first, so the refusal below can only come from the null callable.
    ASSERT_TRUE(reg.declare("x"));
    EXPECT_FALSE(reg.connect("x", nullptr));
}

TEST(SignalRegistry, ExposedTypedSignalConvertsBothWays) {
    Signal<int, const std::string&> number_changed;
    SignalRegistry reg;
    ASSERT_TRUE(reg.expose("number_changed", number_changed));
    EXPECT_FALSE(reg.declare("number_changed"));  // already typed
    EXPECT_FALSE(reg.expose("number_changed", number_changed));

    std::vector<SignalArgs> by_name;
    ASSERT_TRUE(reg.connect("number_changed", [&](const SignalArgs& a) { by_name.push_back(a); }));
    std::vector<std::pair<int, std::string>> typed;
    number_changed.connect([&](int v, const std::string& s) { typed.emplace_back(v, s); });

    number_changed.emit(7, "gold");
    // The typed receiver takes an int, so the real 3.0 arrives as 3. JSON compares 3 and 3.0 as
    // equal, so the by_name check would accept either form.
    ASSERT_TRUE(reg.emit("number_changed", {json(3.0), json("gems")}));  // saves give reals for integers
    EXPECT_EQ(by_name, (std::vector<SignalArgs>{{7, "gold"}, {3, "gems"}}));
    EXPECT_EQ(typed, (std::vector<std::pair<int, std::string>>{{7, "gold"}, {3, "gems"}}));
    // One receiver came by name and one on the typed signal; both are counted together.
    EXPECT_EQ(reg.connection_count("number_changed"), 2u);

    struct Case {
        SignalArgs args;
        std::string_view message;
    };
    // A wrong count is reported with both numbers, and a wrong type with the argument's position
    // counted from 1: in {1, 2} the first converts to int, but the number 2 is no string, so
    // argument 2 is named.
    const Case bad[] = {
        {{json(1)}, "signal 'number_changed' takes 2 arguments, 1 given"},
        {{json(1), json("a"), json(2)}, "signal 'number_changed' takes 2 arguments, 3 given"},
        {{json("one"), json("a")}, "signal 'number_changed' argument 1: cannot use \"one\""},
        {{json(1), json(2)}, "signal 'number_changed' argument 2: cannot use 2"},
    };
    for (const auto& c : bad) {
        auto r = reg.emit("number_changed", c.args);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().code, ErrorCode::BadArgument);
        EXPECT_TRUE(r.error().message.starts_with(c.message)) << r.error().message;
    }
    EXPECT_EQ(typed.size(), 2u);  // nothing emitted by the failed calls
}

TEST(SignalRegistry, ReceiverNodesAndFlagsWork) {
    SceneTree tree;
    SignalRegistry reg;
    ASSERT_TRUE(reg.declare("more_hero_changed"));
    Signal<double> typed;
    ASSERT_TRUE(reg.expose("ammo_max_changed", typed));

    int node_calls = 0, deferred_calls = 0;
    Node* receiver = tree.root()->make_child<Node>("hud");
    ASSERT_TRUE(reg.connect("more_hero_changed", receiver, [&](const SignalArgs&) { ++node_calls; }));
    ASSERT_TRUE(reg.connect("ammo_max_changed", receiver, [&](const SignalArgs&) { ++node_calls; }));
    ASSERT_TRUE(reg.connect("more_hero_changed", [&](const SignalArgs& a) { deferred_calls += a.at(0).get<int>(); }, kDeferred));

    ASSERT_TRUE(reg.emit("more_hero_changed", {json(5)}));
    typed.emit(2.0);
    EXPECT_EQ(node_calls, 2);
    EXPECT_EQ(deferred_calls, 0);
    tree.step(1.0 / 60.0);
    EXPECT_EQ(deferred_calls, 5);

    // The node goes away during the step, so the step has to come before the next emits. Both of
    // its connections, the declared and the typed, are then gone, and node_calls stays at 2.
    receiver->queue_free();
    tree.step(1.0 / 60.0);
    ASSERT_TRUE(reg.emit("more_hero_changed", {json(1)}));
    typed.emit(3.0);
    EXPECT_EQ(node_calls, 2);  // freed receivers are dropped
    EXPECT_EQ(reg.connection_count("ammo_max_changed"), 0u);
}
