/*
 * Exercises the services' node pool: registration, reuse, caps, cleaning, held extras, shared
 * shapes and bad input. The fixture's factory counts the nodes it builds and its node type counts
 * recycle hook calls, so a test can tell a reused node from a new one. A node goes from create
 * into the tree through take, and back through recycle under its key. Freeing shows after
 * end_frame, so tests watch nodes through engine::Weak handles. Reading the captured log empties
 * it, so a check sees the messages since the last read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fakes/services_fixture.hpp"
#include "game/core/global.hpp"
#include "game/core/pool.hpp"
#include "game/core/self_recycle.hpp"

namespace {

using game::svc;

struct Pooled : game::SelfRecycle {
    int* resets = nullptr;
    void recycle() override {
        if (resets) ++*resets;
    }
};

class PoolTest : public game::fakes::ServicesTest {
protected:
    game::Pool& pool() { return svc().pool; }

    // The closure captures the fixture, so pools given this scene share its two counters. A reused
    // node does not pass through here and leaves made unchanged.
    game::Pool::Scene counting_scene() {
        return [this] {
            auto node = std::make_unique<Pooled>();
            node->set_name("made" + std::to_string(++made));
            node->resets = &resets;
            return std::unique_ptr<engine::Node>(std::move(node));
        };
    }
    // The tree takes ownership and the returned pointer only borrows. The key needs a scene, since
    // create gives null without one.
    engine::Node* take(const std::string& key) { return tree.root()->add_child(pool().create(key)); }

    int made = 0;
    int resets = 0;
};

TEST_F(PoolTest, BuiltInPoolsAreRegisteredInOrderAndKept) {
    const std::vector<std::string> expected = {"Message Label", "Material Drop", "Currency Icon", "Damage Info",
                                               "Buff Icon",     "Notification",  "Attach Effect", "Castle Effect",
                                               "Boost Effect",  "Explosion"};
    // Services started after the pool (the minion kinds) add their own pools behind these.
    const auto keys = pool().keys();
    ASSERT_GE(keys.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected);
    EXPECT_EQ(pool().max_amount("Message Label"), 3000);
    EXPECT_EQ(pool().max_amount("Damage Info"), 10);
    for (const auto& key : expected) EXPECT_TRUE(pool().keeps(key)) << key;
}

TEST_F(PoolTest, FirstRegistrationWins) {
    pool().register_pool("Explosion", counting_scene(), 10, false);
    EXPECT_EQ(pool().max_amount("Explosion"), 100);
    EXPECT_TRUE(pool().keeps("Explosion"));
    pool().register_pool("Arrow", counting_scene(), 5);
    // The null scene, the cap of 50 and the keep flag all differ from what Arrow has, so
    // overwriting any of them would show below.
    pool().register_pool("Arrow", nullptr, 50, true);
    EXPECT_EQ(pool().max_amount("Arrow"), 5);
    EXPECT_FALSE(pool().keeps("Arrow"));
    EXPECT_NE(pool().create("Arrow"), nullptr);  // the first scene stayed
}

TEST_F(PoolTest, ReuseIsFirstInFirstOut) {
    pool().register_pool("Arrow", counting_scene(), 10);
    engine::Node* a = take("Arrow");
    engine::Node* b = take("Arrow");
    // a goes in before b, so a must come out first. With made still 2, neither later create built
    // a node.
    pool().recycle("Arrow", a);
    pool().recycle("Arrow", b);
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(pool().idle_count("Arrow"), 2);
    auto first = pool().create("Arrow");
    auto second = pool().create("Arrow");
    EXPECT_EQ(first.get(), a);
    EXPECT_EQ(second.get(), b);
    EXPECT_EQ(pool().reuse_count("Arrow"), 2);
    EXPECT_EQ(made, 2);
}

TEST_F(PoolTest, ReturningTwiceKeepsOneCopyAndOldHandlesGoStale) {
    pool().register_pool("Arrow", counting_scene(), 10);
    engine::Node* a = take("Arrow");
    // The node is not freed but waits in the pool, yet this handle must die, or a holder from its
    // earlier life could reach it in the next one.
    engine::Weak<engine::Node> before(a);
    pool().recycle("Arrow", a);
    // A second idle entry would hand the same node to two callers, so this return changes nothing
    // and skips the hook.
    pool().recycle("Arrow", a);
    EXPECT_EQ(pool().idle_count("Arrow"), 1);
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(before.valid());  // a new life after coming back
}

TEST_F(PoolTest, BeyondTheCapTheHookRunsThenTheNodeIsFreed) {
    pool().set_scene("Damage Info", counting_scene());
    std::vector<engine::Node*> rows;
    // All eleven are out before the first return; taking and returning in turn would reuse one
    // node and never reach the cap of 10.
    for (int i = 0; i < 11; ++i) rows.push_back(take("Damage Info"));
    for (int i = 0; i < 10; ++i) pool().recycle("Damage Info", rows[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(log.warnings().empty());
    engine::Weak<engine::Node> eleventh(rows[10]);
    pool().recycle("Damage Info", rows[10]);
    EXPECT_EQ(resets, 11);
    EXPECT_EQ(log.warnings(), std::vector<std::string>{"Damage Info exceeds pool size"});
    EXPECT_EQ(pool().idle_count("Damage Info"), 10);
    end_frame();
    EXPECT_FALSE(eleventh.valid());
}

TEST_F(PoolTest, CleanKeepsKeptPoolsUnlessAllAndAlwaysFreesExtras) {
    pool().register_pool("Arrow", counting_scene(), 10, false);
    pool().set_scene("Explosion", counting_scene());
    // Leaves one idle node in a pool that is not kept, one in a kept pool, and two extras. The
    // second call reuses the Explosion node that survived the first clean, so that pool again
    // holds one, not two.
    auto fill = [&] {
        pool().recycle("Arrow", take("Arrow"));
        pool().recycle("Explosion", take("Explosion"));
        auto* held = tree.root()->make_child<engine::Node>("status");
        pool().add_extra("status", held);
        pool().add_extra("status", std::make_unique<engine::Node>("owned status"));
        return engine::Weak<engine::Node>(held);
    };
    auto held = fill();
    debug_display_on();
    pool().clean(false);
    EXPECT_EQ(pool().idle_count("Arrow"), 0);
    EXPECT_EQ(pool().idle_count("Explosion"), 1);
    EXPECT_EQ(pool().extra_count(), 0);
    EXPECT_FALSE(pool().clean_all());
    end_frame();
    EXPECT_FALSE(held.valid());
    // Extras are not counted: two went as well, yet this clean reports just the Arrow node, and
    // the later one reports 2 for Arrow and Explosion.
    EXPECT_EQ(log.prints(), std::vector<std::string>{"Cleaning 1 nodes in pool, clean all false"});

    held = fill();
    pool().clean(true);
    EXPECT_EQ(pool().idle_count("Arrow"), 0);
    EXPECT_EQ(pool().idle_count("Explosion"), 0);
    end_frame();
    EXPECT_FALSE(held.valid());
    EXPECT_EQ(log.prints(), std::vector<std::string>{"Cleaning 2 nodes in pool, clean all true"});
}

// Held extras stay until a clean, then go by key and, within a key, in the order they came;
// the lists survive the clean, so the next wave's extras are held and freed the same way.
TEST_F(PoolTest, ExtrasWaitForTheCleanAndGoByKeyThenArrival) {
    // The destructor writes through gone, so that vector has to outlive the nodes.
    struct Noted : engine::Node {
        std::vector<std::string>* gone = nullptr;
        explicit Noted(std::string n, std::vector<std::string>* g) : engine::Node(std::move(n)), gone(g) {}
        ~Noted() override { gone->push_back(name()); }
    };
    std::vector<std::string> gone;
    for (int round = 0; round < 2; ++round) {
        gone.clear();
        pool().add_extra("status", std::make_unique<Noted>("s1", &gone));
        pool().add_extra("bullet", std::make_unique<Noted>("b1", &gone));
        pool().add_extra("status", std::make_unique<Noted>("s2", &gone));
        engine::Weak<engine::Node> in_tree = tree.root()->make_child<engine::Node>("t1");
        pool().add_extra("bullet", in_tree.get());
        pool().add_extra("status", std::make_unique<Noted>("s3", &gone));
        EXPECT_EQ(pool().extra_count(), 5);
        end_frame();
        EXPECT_TRUE(gone.empty()) << "round " << round;
        EXPECT_TRUE(in_tree.valid());
        pool().clean(false);
        EXPECT_EQ(pool().extra_count(), 0);
        end_frame();
        EXPECT_FALSE(in_tree.valid());
        // Arrival was s1, b1, s2, t1, s3, and the bullet key goes before status. t1 is a plain
        // node that notes nothing, so four names stand for five extras.
        EXPECT_EQ(gone, (std::vector<std::string>{"b1", "s1", "s2", "s3"})) << "round " << round;
    }
}

TEST_F(PoolTest, SharedShapesPerKindAndSize) {
    // A circle takes its radius from the first component, a rectangle takes both as half extents.
    // c1 is read after later calls, so adding a shape must not invalidate earlier references.
    const auto& c1 = pool().get_shape(game::Pool::SHAPE::Circle, {8, 0});
    const auto& c2 = pool().get_shape(game::Pool::SHAPE::Circle, {8, 0});
    const auto& r = pool().get_shape(game::Pool::SHAPE::Rectangle, {8, 0});
    EXPECT_EQ(&c1, &c2);
    EXPECT_NE(&c1, &r);
    EXPECT_FLOAT_EQ(c1.radius, 8.0f);
    EXPECT_EQ(r.half_extents, (engine::Vec2{8, 0}));
}

TEST_F(PoolTest, BadKeysAndNodesDoNotCrash) {
    EXPECT_EQ(pool().create("Nope"), nullptr);
    EXPECT_EQ(log.warnings(), std::vector<std::string>{"Nope not registerd in Pool"});

    auto* stray = tree.root()->make_child<engine::Node>("stray");
    engine::Weak<engine::Node> weak(stray);
    // An unknown key does not leak the node: the warning names it and the end of the frame frees
    // it.
    pool().recycle("Nope", stray);
    EXPECT_EQ(log.warnings(), std::vector<std::string>{"Nope not registerd in Pool stray"});
    end_frame();
    EXPECT_FALSE(weak.valid());

    pool().recycle("Arrow", static_cast<engine::Node*>(nullptr));
    pool().recycle("Arrow", std::unique_ptr<engine::Node>());
    auto* doomed = tree.root()->make_child<engine::Node>("doomed");
    doomed->queue_free();
    pool().recycle("Explosion", doomed);  // on its way out: ignored
    EXPECT_EQ(pool().idle_count("Explosion"), 0);
    end_frame();

    EXPECT_EQ(pool().create("Explosion"), nullptr);  // registered, but its scene is not there yet
    // The log was emptied above, so this one warning is the total for the null returns, the doomed
    // node and the last create.
    EXPECT_EQ(log.warnings().size(), 1u);
}

TEST_F(PoolTest, SelfRecycleGoesBackOnlyWhenAllowed) {
    pool().register_pool("Arrow", counting_scene(), 10);
    auto* pooled = static_cast<Pooled*>(take("Arrow"));
    pooled->recycle_key = "Arrow";
    pooled->can_recycle = true;
    pooled->recycle_self();
    EXPECT_EQ(pool().idle_count("Arrow"), 1);

    auto* loose = tree.root()->make_child<Pooled>();
    engine::Weak<engine::Node> weak(loose);
    // can_recycle was left unset here, so the node is freed instead of pooled.
    loose->recycle_self();
    EXPECT_EQ(pool().idle_count("Arrow"), 1);
    end_frame();
    EXPECT_FALSE(weak.valid());
}

}  // namespace
