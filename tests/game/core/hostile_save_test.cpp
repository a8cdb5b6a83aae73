#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/services_fixture.hpp"
#include "game/core/files.hpp"
#include "game/core/saves.hpp"

namespace game {
namespace {

// An imported save is outside input: every section reader must take wrong types, negative or
// huge numbers and huge lists in its stride, fall back to its defaults and never crash. The
// game's own save is taken apart one value at a time; each damaged copy is read by every owner
// (through the working file, as after the reload that follows an import), and every owner then
// writes its section back.
class HostileSaveTest : public fakes::ServicesTest {
protected:
    static Json huge_list() {
        Json huge = Json::array();
        for (int i = 0; i < 1000; ++i) huge.push_back(i % 2 ? Json("x") : Json(-1e18));
        return huge;
    }
    static Json deep_list() {
        Json deep = Json::array();
        for (int i = 0; i < 200; ++i) deep = Json::array({deep});
        return deep;
    }

    // The working file is written plain (the reader takes plain files too), which spares the
    // password hashing of a thousand rounds.
    void read_and_save(const Json& save, const std::string& what) {
        SCOPED_TRACE(what);
        ++rounds;
        ASSERT_TRUE(Files::save(Saves::NAME, save));
        svc().saves.load_all();
        svc().saves.save_all_signal.emit();
        log.prints();
        log.warnings();
        log.errors();
    }

    // Each value of `node`, and of the dictionaries and lists in it down to `depth` levels,
    // replaced in turn by each of `values`.
    void damage_each(Json& root, Json& node, const std::string& path, int depth, const std::vector<Json>& values) {
        std::vector<std::string> keys;
        for (auto it = node.begin(); it != node.end(); ++it) keys.push_back(it.key());
        for (const std::string& key : keys) {
            const Json original = node[key];
            for (const Json& bad : values) {
                node[key] = bad;
                read_and_save(root, path + "/" + key + " = " + bad.dump().substr(0, 30));
            }
            node[key] = original;
            if (depth <= 1) continue;
            const std::vector<Json> inner = {Json("text"), Json(-1), Json(1e300), Json(nullptr), Json::object()};
            if (original.is_object()) {
                damage_each(root, node[key], path + "/" + key, depth - 1, inner);
            } else if (original.is_array() && !original.empty()) {
                for (const Json& bad : inner) {
                    node[key][0] = bad;
                    read_and_save(root, path + "/" + key + "[0] = " + bad.dump());
                }
                node[key] = original;
            }
        }
    }

    int rounds = 0;
};

TEST_F(HostileSaveTest, EveryOwnerReadsDamagedValuesWithoutCrashing) {
    ASSERT_TRUE(svc().saves.save_all());
    Json save = svc().saves.data();
    ASSERT_GT(save.size(), 10u);
    // Whole sections of the wrong kind, then the values inside.
    damage_each(save, save, "", 1, {Json("text"), Json(-1), Json::array({1, 2}), Json(nullptr), huge_list(), deep_list()});
    for (auto it = save.begin(); it != save.end(); ++it) {
        if (!it->is_object()) continue;
        damage_each(save, it.value(), it.key(), 3,
                    {Json("text"), Json(-1), Json(-1e18), Json(1e300), Json(nullptr), Json(true), Json::array(),
                     Json::object(), huge_list()});
    }
    EXPECT_GT(rounds, 1000);
    // The undamaged save still reads without a complaint.
    ASSERT_TRUE(Files::save(Saves::NAME, save));
    svc().saves.load_all();
    EXPECT_TRUE(log.warnings().empty());
    EXPECT_TRUE(log.errors().empty());
}

}  // namespace
}  // namespace game
