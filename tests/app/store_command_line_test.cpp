// The game started both ways from the command line: the plain desktop build keeps no store
// file, the store build (--store) keeps its achievements, statistics and board in the data
// folder, and a store file it cannot read is named and left as it was.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fakes/temp_user_dirs.hpp"
#include "game/core/files.hpp"
#include "game/core/save_json.hpp"

#include "tests/fakes/run_app.hpp"

namespace {

using Outcome = fakes::AppOutcome;

Outcome run(const std::string& args, const fakes::TempUserDirs& dirs) {
    return fakes::run_app(args, "TOLVANE_DATA_DIR='" + dirs.data().string() + "' TOLVANE_DOCUMENTS_DIR='" +
                                    dirs.docs().string() + "'");
}

std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(StoreCommandLine, ThePlainBuildKeepsNoStoreAndTheStoreBuildKeepsItsFile) {
    fakes::TempUserDirs dirs;
    const std::filesystem::path store = dirs.file("store");
    const Outcome plain = run("--headless --frames 30", dirs);
    ASSERT_EQ(plain.status, 0) << plain.output;
    EXPECT_FALSE(std::filesystem::exists(store));

    const Outcome first = run("--store --headless --frames 30", dirs);
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("start game for"), std::string::npos) << first.output;
    ASSERT_TRUE(std::filesystem::exists(store)) << first.output;
    const game::SaveFileRead kept = game::Files::read_save_from(store, {});
    ASSERT_EQ(kept.state, game::SaveFileState::Ok) << kept.detail;
    const std::uint64_t id = kept.value["user"]["id"].get<std::uint64_t>();
    EXPECT_NE(id, 0u);
    // The high-score board was looked up, so it is kept too.
    EXPECT_TRUE(kept.value["leaderboards"].contains("high score")) << kept.value.dump();

    // The next start is the same player.
    ASSERT_EQ(run("--store --headless --frames 30", dirs).status, 0);
    EXPECT_EQ(game::Files::read_save_from(store, {}).value["user"]["id"].get<std::uint64_t>(), id);
}

TEST(StoreCommandLine, AStoreFileItCannotReadIsNamedAndLeftAsItWas) {
    struct Case {
        const char* what;
        std::string says;
    };
    const Case cases[] = {{"damaged", "cannot be read"}, {"another player's", "cannot be read"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fakes::TempUserDirs dirs;
        const std::filesystem::path store = dirs.file("store");
        if (std::string(c.what) == "damaged") {
            std::ofstream(store, std::ios::binary) << "{\"user\": {\"id\": 12, ";
        } else {
            // Sealed with a key this game does not have.
            ASSERT_TRUE(game::Files::save_to(store, game::Json{{"user", {{"id", 77}, {"name", "someone"}}}}, "not our key"));
        }
        const std::string before = slurp(store);
        const Outcome r = run("--store --headless --frames 30", dirs);
        EXPECT_EQ(r.status, 0) << r.output;  // the game plays on without the store
        EXPECT_NE(r.output.find("Failed to initialize Steam"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_EQ(slurp(store), before);
    }
}

}  // namespace

namespace {

TEST(TreeEditorCommandLine, ListsTheFieldsAndRefusesAValueOutOfRangeWritingNothing) {
    fakes::TempUserDirs dirs;
    const std::filesystem::path tree = dirs.file("bat.json");
    std::filesystem::copy_file(std::filesystem::path(TOLVANE_SOURCE_DIR) / "assets/trees/bat.json", tree);
    const std::string before = slurp(tree);
    const Outcome list = run("--tree-editor '" + tree.string() + "'", dirs);
    EXPECT_EQ(list.status, 0) << list.output;
    EXPECT_NE(list.output.find("slots/n01/count = 1  (whole number 1, 100)"), std::string::npos) << list.output;

    const Outcome bad = run("--tree-editor '" + tree.string() + "' --set slots/n01/count 101", dirs);
    EXPECT_EQ(bad.status, 2) << bad.output;
    EXPECT_NE(bad.output.find("tolvane: \"101\" is no whole number from 1 to 100"), std::string::npos) << bad.output;
    EXPECT_EQ(slurp(tree), before);

    const Outcome good = run("--tree-editor '" + tree.string() + "' --set slots/n01/count 3", dirs);
    EXPECT_EQ(good.status, 0) << good.output;
    EXPECT_NE(slurp(tree), before);
    EXPECT_EQ(game::Json::parse(slurp(tree))["slots"]["n01"]["count"], 3);
}

}  // namespace
