/*
 * Pins down the shared helper functions: number texts, weighted and seeded random picks, rich-text
 * tags, text cutting, folder listing, and node and signal handling. The random helpers draw from
 * one global generator, so tests that compare draws seed it first, and some check the state it is
 * left in. Weighted tables are JSON objects whose insertion order affects the result. The plain
 * tests need no services, while the node tests run in a fixture that supplies the tree and the
 * log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/render/font_metrics.hpp"
#include "engine/util/random.hpp"
#include "fakes/services_fixture.hpp"
#include "game/core/colors.hpp"
#include "game/core/global.hpp"
#include "game/core/save_json.hpp"
#include "game/core/util.hpp"

namespace {

namespace U = game::Util;

TEST(UtilNumber, Table) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double n;
        bool show_int;
        bool add_tail;
        bool scientific;
        const char* text;
    };
    // The suffix is chosen from the size before rounding, so 999.6 becomes 1000 without a K and
    // 999600 stays 999.60K. Decimals vanish only when the scaled value is whole: 2000 is 2K, but
    // 2000.5 is 2.0005 thousand and shows 2.00K. At 2.5e33 the exponent form appears even without
    // the scientific flag. A small negative such as -0.2 rounds to 0 without a minus sign.
    const Case cases[] = {
        {999, true, true, false, "999"},
        {999.6, true, true, false, "1000"},
        {12.7, true, true, false, "13"},
        {999600, true, true, false, "999.60K"},
        {1e6, true, true, false, "1M"},
        {1500, true, true, false, "1.50K"},
        {2000, true, true, false, "2K"},
        {2000.5, true, true, false, "2.00K"},
        {-1500, true, true, false, "-1.50K"},
        {1.5e15, true, true, false, "1.50Qa"},
        {1.5e15, true, true, true, "1.50e15"},
        {2.5e33, true, true, false, "2.50e33"},
        {2.5e33, true, true, true, "2.50e33"},
        {1.5e36, true, true, false, "1.50e36"},
        {inf, true, true, false, "INF"},
        {1500, true, false, false, "1500"},
        {1500.25, false, false, false, "1500.25"},
        {0.000001, false, true, false, "0"},
        {0.3, false, true, false, "0.30"},
        {1.5, false, true, false, "1.50"},
        {-0.2, true, true, false, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(U::number(c.n, c.show_int, c.add_tail, c.scientific), c.text) << "n=" << c.n;
}

// Dividing infinity by 1000 leaves infinity, so a loop that scales until the value is small would
// never end. NaN fails every ordering comparison, so it needs a case of its own as well.
TEST(UtilNumber, NonFiniteInputsDoNotHang) {
    EXPECT_EQ(U::number(-std::numeric_limits<double>::infinity()), "-INF");
    EXPECT_EQ(U::number(std::nan("")), "NaN");
}

TEST(UtilSmallHelpers, CeilStarsSignClamp) {
    // Rounds up to a multiple of the step, which is 100 unless given. Exact multiples, zero
    // included, stay as they are.
    EXPECT_EQ(U::ceil_i(101), 200);
    EXPECT_EQ(U::ceil_i(200), 200);
    EXPECT_EQ(U::ceil_i(0), 0);
    EXPECT_EQ(U::ceil_i(1, 1000), 1000);
    EXPECT_EQ(U::stars(0), " ");
    EXPECT_EQ(U::stars(3), "\u2606\u2606\u2606");
    // Up to five, each point adds a hollow star. Beyond that the row stays five wide and points
    // fill it from the left: 7 is 5 + 2, so two stars are filled.
    EXPECT_EQ(U::stars(7), "\u2605\u2605\u2606\u2606\u2606");
    EXPECT_EQ(U::stars(10), "\u2605\u2605\u2605\u2605\u2605");
    EXPECT_EQ(U::b_2_sign(true), 1);
    EXPECT_EQ(U::b_2_sign(false), -1);
    EXPECT_DOUBLE_EQ(U::clamp_value(0.01, 0.05), 0.05);
    EXPECT_DOUBLE_EQ(U::clamp_value(0.99, 0.05), 0.95);
    // The margin of 0.05 limits values to 0.05 up to 0.95, but exactly 0 and exactly 1 pass
    // unchanged, so impossible and certain remain possible.
    EXPECT_DOUBLE_EQ(U::clamp_value(0.0, 0.05), 0.0);
    EXPECT_DOUBLE_EQ(U::clamp_value(1.0, 0.05), 1.0);
    EXPECT_DOUBLE_EQ(U::clamp_value(0.5, 0.05), 0.5);
}

U::WeightedTable table(std::initializer_list<std::pair<const char*, double>> rows) {
    // Starts as an object and not as JSON null, so an empty list of rows still gives an empty
    // table. Rows keep the order they are given in, which the draws depend on.
    U::WeightedTable t = U::WeightedTable::object();
    for (const auto& [k, w] : rows) t[k] = {{"weight", w}};
    return t;
}

TEST(UtilRandom, WeightRulesAndLastKeyFallback) {
    engine::global_random().set_seed(7);
    for (int i = 0; i < 200; ++i) {
        // With no positive weight the draw falls back to the last key, whatever its weight. A
        // negative weight counts as nothing, as the next line shows.
        EXPECT_EQ(U::random(table({{"x", 0}, {"y", 0}})), "y");
        EXPECT_EQ(U::random(table({{"x", -5}, {"y", 2}})), "y");
        EXPECT_EQ(U::random(table({{"y", 3}, {"x", 0}}), {"y"}), "x");  // nothing qualifies: last key
        EXPECT_EQ(U::random(table({{"x", 0}, {"y", 3}}), {"y"}), "y");  // the last key even when ignored
    }
    U::WeightedTable missing = {{"a", U::WeightedTable::object()}, {"b", {{"weight", 0}}}};
    // Key a has no weight and counts 1 against b's 0, so it wins each time. The fallback would
    // have given b, the last key.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(U::random(missing), "a");  // a missing weight counts 1
    EXPECT_EQ(U::random(U::WeightedTable::object()), "");
}

TEST(UtilRandom, FollowsWeightsAndRepeatsForASeed) {
    const auto t = table({{"a", 1}, {"b", 3}});
    engine::global_random().set_seed(99);
    std::map<std::string, int> counts;
    std::vector<std::string> first;
    for (int i = 0; i < 4000; ++i) {
        auto k = U::random(t);
        ++counts[k];
        if (i < 20) first.push_back(k);
    }
    // The expected share is 3 / (1 + 3) = 0.75. With 4000 draws the standard deviation is about
    // 0.007, so 0.03 is a wide margin.
    EXPECT_NEAR(counts["b"] / 4000.0, 0.75, 0.03);
    // Going back to the same seed must replay the draws from the beginning, so the first twenty
    // are compared one by one.
    engine::global_random().set_seed(99);
    std::vector<std::string> again;
    for (int i = 0; i < 20; ++i) again.push_back(U::random(t));
    EXPECT_EQ(first, again);
}

// With equal weights the lower half of the range belongs to the first key. Swapping the rows gives
// the same draw to the other key, so a table type that sorted its keys would break replays.
TEST(UtilRandom, InsertionOrderTakesPartInTheDraw) {
    const auto ab = table({{"a", 1}, {"b", 1}});
    const auto ba = table({{"b", 1}, {"a", 1}});
    int differ = 0;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        engine::global_random().set_seed(seed);
        const auto one = U::random(ab);
        // Seeded again so that both tables receive the identical draw and only the row order
        // differs.
        engine::global_random().set_seed(seed);
        const auto two = U::random(ba);
        if (one != two) ++differ;
    }
    EXPECT_EQ(differ, 20);  // the same draw lands on the other key when the order flips
}

TEST(UtilBatchRandom, DealsOnePercentBatchesAndSumsToCount) {
    engine::global_random().set_seed(3);
    // One key takes every batch, so the batches can be read off one by one.
    std::int64_t left = 1000;
    std::vector<std::int64_t> batches;
    while (left > 0) {
        // One percent of what is left, cut to a whole number but at least 1: 1000 gives 10, 990
        // gives 9.9 and so 9, 981 gives 9.81 and so 9. The minimum lets the loop reach zero.
        auto b = static_cast<std::int64_t>(std::clamp(left * 0.01, 1.0, static_cast<double>(left)));
        batches.push_back(b);
        left -= b;
    }
    EXPECT_EQ(batches[0], 10);
    EXPECT_EQ(batches[1], 9);
    EXPECT_EQ(batches[2], 9);

    const auto weights = table({{"a", 1}, {"b", 2}, {"c", 0}});
    const auto result = U::batch_random(1000, weights);
    std::int64_t sum = 0;
    for (const auto& [k, v] : result.items()) sum += v.get<std::int64_t>();
    // Cutting fractions must not lose anything: the batches always add up to the requested count.
    // Key c has weight 0 and gets no entry at all, not even a zero.
    EXPECT_EQ(sum, 1000);
    EXPECT_FALSE(result.contains("c"));

    const auto one = U::batch_random(1, weights);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one.begin().value().get<int>(), 1);
    // Zero and negative counts have nothing to deal and give an empty result.
    EXPECT_TRUE(U::batch_random(0, weights).empty());
    EXPECT_TRUE(U::batch_random(-5, weights).empty());
}

TEST(UtilBatchRandom, SingleKeyGetsEverything) {
    const auto result = U::batch_random(1000, table({{"only", 1}}));
    ASSERT_EQ(result.size(), 1u);
    // All batches land on the same key, so they must be added up and not overwrite each other.
    EXPECT_EQ(result["only"].get<int>(), 1000);
}

TEST(UtilTake, RepeatsWhenShortAndReplaysForASeed) {
    std::vector<std::string> ab = {"a", "b"};
    U::take(ab, 3, 42);
    ASSERT_EQ(ab.size(), 3u);
    const auto as = std::count(ab.begin(), ab.end(), "a");
    // Three picks from two items use both once before one repeats, so neither can be missing or
    // fill all three places.
    EXPECT_TRUE(as == 1 || as == 2);
    EXPECT_TRUE(std::count(ab.begin(), ab.end(), "b") >= 1);

    std::vector<int> one = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> two = one;
    U::take(one, 5, 1234);
    // This draw records where the first call left the generator. It does not disturb the second
    // call, which seeds again.
    const auto after_first = engine::global_random().next_u32();
    U::take(two, 5, 1234);
    EXPECT_EQ(one, two);
    EXPECT_EQ(one.size(), 5u);
    EXPECT_EQ(engine::global_random().next_u32(), after_first);  // left seeded: later draws replay too
}

TEST(UtilTake, EmptyArrayLeavesTheGeneratorAlone) {
    engine::global_random().set_seed(5);
    // Moves the generator off its freshly seeded state, so an unwanted reseed in the calls below
    // would show.
    engine::global_random().next_u32();
    const auto state = engine::global_random().state();
    std::vector<int> empty;
    // The empty case must return before the seed is applied, or later draws would change although
    // nothing was picked.
    EXPECT_TRUE(U::take(empty, 3, 1).empty());
    EXPECT_EQ(engine::global_random().state(), state);
    EXPECT_FALSE(U::take_one(empty).has_value());
    EXPECT_EQ(engine::global_random().state(), state);
    EXPECT_EQ(U::take_one(std::vector<int>{9}), 9);
}

TEST(UtilRichText, Builders) {
    // Every occurrence of the part is coloured, not just the first. The hex digits start with
    // alpha, so opaque red is ffff0000.
    EXPECT_EQ(U::add_color("hit 5 and 5", "5", engine::Color::rgba8(255, 0, 0)),
              "hit [color=#ffff0000]5[/color] and [color=#ffff0000]5[/color]");
    EXPECT_EQ(U::add_color("x"), "[color=#" + game::Colors::HIGHTLIGHT_FONT.to_argb_hex() + "]x[/color]");
    EXPECT_EQ(game::Colors::HIGHTLIGHT_FONT.to_argb_hex(), "ffff804f");  // 127.5 rounds up
    // White bold pads the text inside the tags and widens the space between words to four. When a
    // part is given, as below, the spaces outside the tags stay single.
    EXPECT_EQ(U::white_bold("two words"), "[b] two    words [/b]");
    EXPECT_EQ(U::white_bold("a big deal", "big"), "a [b] big [/b] deal");
    EXPECT_EQ(U::black_bold("deal"), "[i]deal[/i]");
    // The link target is the text itself unless a key is given, and a prefix goes directly before
    // the key.
    EXPECT_EQ(U::meta("Burn"), "[url=Burn]Burn[/url]");
    EXPECT_EQ(U::meta("Burn", "burn", "trait:"), "[url=trait:burn]Burn[/url]");
    EXPECT_EQ(U::center("t"), "[center]t[/center]");
    EXPECT_EQ(U::right("t"), "[right]t[/right]");
}

TEST(UtilRichText, BoldNumberPrefersThePercentPlaceholder) {
    const auto red = engine::Color::rgba8(255, 0, 0);
    // The percent sign belongs to the number, so %s%% is looked for before plain %s. The other
    // order would leave the sign outside the bold tags.
    EXPECT_EQ(U::bold_number("+%s%% damage", red), "+[b] [color=#ffff0000]%s%%[/color] [/b] damage");
    EXPECT_EQ(U::bold_number("gain %s gold", red), "gain [b] [color=#ffff0000]%s[/color] [/b] gold");
    EXPECT_EQ(U::bold_number("no placeholder", red), "no placeholder");
}

TEST(UtilRichText, ElementColourPicksTheBoldStyleByDarkness) {
    // The nearly black 0f0f0f gets the padded [b] style and the bright orange the [i] style. Index
    // 8 leaves its text untouched.
    EXPECT_EQ(U::element_color(6, "Dark"), "[b] [color=#ff0f0f0f]Dark[/color] [/b]");
    EXPECT_EQ(U::element_color(4, "Fire"), "[i][color=#ffff8f0d]Fire[/color][/i]");
    EXPECT_EQ(U::element_color(8, "None"), "None");
}

TEST(UtilText, CutStringKeepsWholeCodePoints) {
    // Headless metrics: every code point is 0.6 of the size wide.
    const int size = 10;  // 6 px a glyph, the ellipsis included
    EXPECT_EQ(U::cut_string(0, size, "abcdef", 100.0f), "abcdef");
    // Four letters and the ellipsis make 5 * 6 = 30 pixels, an exact fit. At 29 a letter must go,
    // leaving 24.
    EXPECT_EQ(U::cut_string(0, size, "abcdefgh", 30.0f), "abcd\u2026");
    EXPECT_EQ(U::cut_string(0, size, "abcdefgh", 29.0f), "abc\u2026");
    // Each of these letters takes two bytes in UTF-8, so cutting by bytes could leave half a
    // character.
    EXPECT_EQ(U::cut_string(0, size, "\u00e9\u00e9\u00e9\u00e9", 18.0f), "\u00e9\u00e9\u2026");
    // The ellipsis remains even when it is wider than the limit, so cut text never disappears
    // entirely.
    EXPECT_EQ(U::cut_string(0, size, "abc", 1.0f), "\u2026");
}

TEST(UtilFiles, DirContentsRecursesAndToleratesAMissingFolder) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "tolvane_util_dir_test";
    // Removes what an interrupted earlier run may have left, since extra files would break the
    // exact comparison.
    fs::remove_all(root);
    fs::create_directories(root / "sub");
    // The temporary stream closes at the end of the statement, so the file is written before the
    // folder is listed.
    std::ofstream(root / "a.txt") << "a";
    std::ofstream(root / "sub" / "b.txt") << "b";
    auto files = U::get_dir_contents(root.string());
    // The order of directory iteration is unspecified, so the list is sorted before comparing.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{(root / "a.txt").string(), (root / "sub" / "b.txt").string()}));
    EXPECT_TRUE(U::get_dir_contents((root / "missing").string()).empty());
    fs::remove_all(root);
}

class UtilNodes : public game::fakes::ServicesTest {};

TEST_F(UtilNodes, ClearChildrenAndValidity) {
    auto* holder = tree.root()->make_child<engine::Node>("holder");
    auto* a = holder->make_child<engine::Node>("a");
    holder->make_child<engine::Node>("b");
    engine::Weak<engine::Node> weak_a(a);
    EXPECT_TRUE(U::is_valid(weak_a));
    U::clear_children(holder);
    EXPECT_EQ(holder->child_count(), 0u);
    // Validity here means more than being alive: a node already taken out of the tree fails the
    // check while its memory still exists.
    EXPECT_FALSE(U::is_valid(weak_a));  // out of the tree at once
    end_frame();
    EXPECT_FALSE(weak_a.valid());  // and freed at the end of the frame
    // A null parent must be accepted without a crash.
    U::clear_children(nullptr);
}

TEST_F(UtilNodes, ReconnectKeepsOneConnection) {
    struct Listener : engine::Node {
        int calls = 0;
        void on_ping() { ++calls; }
    };
    auto* l = tree.root()->make_child<Listener>();
    engine::Signal<> ping;
    U::reconnect(ping, l, &Listener::on_ping);
    // Connecting again replaces the first connection, so one emit gives one call. Two plain
    // connections would give two.
    U::reconnect(ping, l, &Listener::on_ping);
    ping.emit();
    EXPECT_EQ(l->calls, 1);
    U::disconnect_sig(ping, l, &Listener::on_ping);
    // Disconnecting what is no longer connected must do nothing, so callers need not keep track.
    U::disconnect_sig(ping, l, &Listener::on_ping);
    ping.emit();
    EXPECT_EQ(l->calls, 1);
}

TEST_F(UtilNodes, RandomTestPrintsCountsOfTheFixedTable) {
    debug_display_on();
    U::random_test();
    const auto prints = log.prints();
    ASSERT_EQ(prints.size(), 1u);
    const auto counts = nlohmann::json::parse(prints[0]);
    // Keys that are never drawn must be printed with 0. Reading a missing key from a const JSON
    // object is undefined, so they cannot simply be left out.
    EXPECT_EQ(counts["a"], 0);
    EXPECT_EQ(counts["d"], 0);
    EXPECT_EQ(counts["f"], 0);
    EXPECT_EQ(counts["b"].get<int>() + counts["c"].get<int>() + counts["e"].get<int>(), 100000);
    // With 100000 draws the standard deviation is about 0.0015, so a tolerance of 0.01 leaves
    // ample room for chance.
    EXPECT_NEAR(counts["e"].get<int>() / 100000.0, 0.6, 0.01);
}

TEST_F(UtilNodes, TimeCostReturnsTheResultAndPrints) {
    debug_display_on();
    EXPECT_EQ(U::time_cost([] { return 41 + 1; }, "answer", "Main"), 42);
    const auto prints = log.prints();
    ASSERT_EQ(prints.size(), 1u);
    // Finding the text at position 0 means the line starts with it. The measured time differs
    // between runs, so only the fixed words around it are checked.
    EXPECT_EQ(prints[0].rfind("Main answer took ", 0), 0u);
    EXPECT_NE(prints[0].find(" microseconds"), std::string::npos);
}

}  // namespace
