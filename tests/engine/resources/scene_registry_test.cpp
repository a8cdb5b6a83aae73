/*
 * Registers factories under names and checks the nodes they make, as well as the calls that must
 * fail. A failing call returns null or false and writes one line to the error output, which the
 * second test captures and compares.
 */
#include "engine/resources/scene_registry.hpp"
#include "engine/io/error_capture.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// Gives no name of its own, so the instance's name "Hero" has to come from the registry. The child
// made in the constructor shows that the factory really ran.
struct Hero : Node {
    Hero() { make_child<Node>("Sprite"); }
};
}  // namespace

TEST(SceneRegistry, MakesFreshInstancesByName) {
    SceneRegistry reg;
    EXPECT_TRUE(reg.add("Hero", [] { return std::make_unique<Hero>(); }));
    EXPECT_TRUE(reg.add("Named", [] { return std::make_unique<Node>("Custom"); }));
    auto a = reg.make("Hero");
    auto b = reg.make("Hero");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->name(), "Hero");
    EXPECT_NE(a->find_child("Sprite"), nullptr);
    // A name given by the factory is kept and not replaced by the registered one.
    EXPECT_EQ(reg.make("Named")->name(), "Custom");
    EXPECT_NE(reg.make_as<Hero>("Hero"), nullptr);
    // The scene exists but is a plain node, so asking for it as a `Hero` gives null rather than a
    // wrongly typed pointer.
    EXPECT_EQ(reg.make_as<Hero>("Named"), nullptr);
    EXPECT_EQ(reg.names(), (std::vector<std::string>{"Hero", "Named"}));
}

TEST(SceneRegistry, FailuresGiveNothingAndOneLoggedError) {
    ErrorCapture capture;
    SceneRegistry reg;
    reg.add("Hero", [] { return std::make_unique<Hero>(); });
    reg.add("Broken", [] { return std::unique_ptr<Node>(); });
    struct Case {
        const char* call;
        // Returns true when the call failed in the expected way, which lets null results and
        // refused registrations share one table.
        std::function<bool()> run;
        const char* message;
    };
    const Case cases[] = {
        {"unknown", [&] { return reg.make("Villain") == nullptr; }, "unknown scene 'Villain'"},
        {"empty result", [&] { return reg.make("Broken") == nullptr; }, "scene 'Broken' built nothing"},
        {"duplicate", [&] { return !reg.add("Hero", [] { return std::make_unique<Node>(); }); },
         "scene 'Hero' is already registered"},
        {"no factory", [&] { return !reg.add("Empty", {}); }, "scene 'Empty' registered without a factory"},
    };
    for (const auto& c : cases) {
        // Drops whatever was captured before, so the text and the line count below belong to this
        // call alone.
        capture.take();
        EXPECT_TRUE(c.run()) << c.call;
        const std::string err = capture.take();
        EXPECT_NE(err.find(c.message), std::string::npos) << c.call << ": " << err;
        // Counting line ends catches an error that is logged twice, which the text search would
        // miss.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.call << ": " << err;
    }
    // The first registration survived the duplicate.
    EXPECT_NE(reg.make_as<Hero>("Hero"), nullptr);
    EXPECT_FALSE(reg.has("Empty"));
}
