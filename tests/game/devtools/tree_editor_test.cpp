// The authoring side of the slot trees on a copy of a shipped hero tree: the field list with its
// choices and ranges, writes kept to their ranges, and a file left as it was when a write does not
// fit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/resources/resource_root.hpp"
#include "fakes/services_fixture.hpp"
#include "fakes/temp_user_dirs.hpp"
#include "game/core/save_json.hpp"
#include "game/devtools/tree_editor.hpp"

namespace game {
namespace {

// Returns the file's raw text, so comparisons also catch a change in formatting alone. A file that
// cannot be opened gives an empty string.
std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test works on its own fresh copy of the tree in a temporary directory and keeps the copied
// text in original to compare against.
class TreeEditorTest : public fakes::ServicesTest {
protected:
    TreeEditorTest() {
        std::filesystem::copy_file(engine::resource_path("trees/bat.json"), file);
        original = slurp(file);
    }
    // Parses the file anew on each call, so it shows what the last run left on disk.
    Json doc() const { return Json::parse(slurp(file)); }

    ::fakes::TempUserDirs dirs;
    // Must stay declared after dirs, since its initializer calls dirs.data(). Both are ready
    // before the constructor body copies the tree.
    std::filesystem::path file = dirs.data() / "bat.json";
    std::string original;
};

TEST_F(TreeEditorTest, ListsEveryFieldOfEachLayoutNodeWithItsChoicesAndRanges) {
    // An empty list of writes asks for the listing alone.
    const TreeEditor::Outcome o = TreeEditor::run(file.string(), {});
    ASSERT_EQ(o.code, 0) << o.error;
    const std::string& list = o.output;
    // The closing line break in an entry pins the whole rest of the line, value and hint included.
    // The last entry stops after the equals sign, so any value will do there.
    for (const char* line : {
             "choices \"type\": init_boosts,additional_boosts,\n",
             "slots/n01/type = \"init_boosts\"  (one of \"type\")\n",
             "slots/n01/value = \"start_points\"  (one of \"boosts\")\n",
             "slots/n01/icon = \"\"  (file *.png,*.jpg)\n",
             "slots/n01/price = 1  (number 1, 100000000)\n",
             "slots/n01/count = 1  (whole number 1, 100)\n",
             "slots/n01/unlock_ascension = \"\"  (whole number 0, 5)\n",
             "slots/n01/keep_on_ascension = \"\"  (true or false)\n",
             "slots/n12/important = ",
         })
        EXPECT_NE(list.find(line), std::string::npos) << line << "\n" << list;
    EXPECT_EQ(list.find("slots/n13/"), std::string::npos) << "only the layout's nodes";
    EXPECT_EQ(slurp(file), original) << "listing writes nothing";
}

TEST_F(TreeEditorTest, WritesFieldsWithinTheirRangesBackIntoTheFile) {
    // Values go in as text. The count of 100 and the unlock_ascension of 5 are the upper ends of
    // their ranges, which shows that the limits themselves are allowed.
    const TreeEditor::Outcome o = TreeEditor::run(
        file.string(), {{"slots/n02/price", "250"}, {"slots/n02/count", "100"}, {"slots/n02/unlock_ascension", "5"},
                        {"slots/n02/important", "true"}, {"slots/n02/show_name", "BAT_TITLE"}});
    ASSERT_EQ(o.code, 0) << o.error;
    const Json after = doc();
    const Json& n02 = after["slots"]["n02"];
    // The text "250" must have become a JSON number; a stored string would not compare equal to
    // 250.
    EXPECT_EQ(n02["price"], 250);
    EXPECT_EQ(n02["count"], 100);
    EXPECT_EQ(n02["unlock_ascension"], 5);
    EXPECT_EQ(n02["important"], true);
    EXPECT_EQ(n02["show_name"], "BAT_TITLE");
    EXPECT_EQ(n02["value"], "skill_power") << "other fields stay";
    // The rest of the tree is as it was.
    Json before = Json::parse(original);
    // With the edited slot put into the original document, the comparison fails on a difference in
    // any other part of the tree.
    before["slots"]["n02"] = n02;
    EXPECT_EQ(after, before);

    // A new type starts the slot over.
    ASSERT_EQ(TreeEditor::run(file.string(), {{"slots/n02/type", "additional_boosts"}}).code, 0);
    // The price, count, important and show_name written above are gone; only the type and active
    // remain.
    EXPECT_EQ(doc()["slots"]["n02"], (Json{{"type", "additional_boosts"}, {"active", true}}));
}

TEST_F(TreeEditorTest, AValueOutsideItsRangeOrListLeavesTheFileAsItWas) {
    // One refused write: the field's path, the value as text, and a piece of the error message it
    // must cause.
    struct Case {
        const char* field;
        const char* value;
        const char* says;
    };
    // The numbers lie just beyond the limits, such as 0 and 100000001 for a price from 1 to
    // 100000000. A nan compares false with both limits, so a plain below-or-above check would let
    // it through. 2.5 is within 1 to 100 but not whole.
    const Case cases[] = {
        {"slots/n01/price", "0", "from 1 to 100000000"},
        {"slots/n01/price", "100000001", "from 1 to 100000000"},
        {"slots/n01/price", "nan", "from 1 to"},
        {"slots/n01/count", "101", "whole number from 1 to 100"},
        {"slots/n01/count", "2.5", "whole number"},
        {"slots/n01/unlock_ascension", "6", "from 0 to 5"},
        {"slots/n01/unlock_ascension", "-1", "from 0 to 5"},
        {"slots/n01/type", "boosts", "not among the choices"},
        {"slots/n01/value", "no_such_trait", "not among the choices"},
        {"slots/n01/icon", "../../secret.png", "inside the resources"},
        {"slots/n01/infinite", "yes", "neither true nor false"},
        {"slots/n99/price", "5", "no editable field"},
        {"research/n01/price", "5", "no editable field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        // A good write before the bad one is not kept either.
        const TreeEditor::Outcome o = TreeEditor::run(file.string(), {{"slots/n03/price", "7"}, {c.field, c.value}});
        EXPECT_EQ(o.code, 2);
        EXPECT_NE(o.error.find(c.says), std::string::npos) << o.error;
        // The cases share one file, so this also makes sure that the next one starts from the
        // unchanged tree.
        EXPECT_EQ(slurp(file), original);
    }
}

TEST_F(TreeEditorTest, AFileThatIsNoTreeOrNeedsRepairsIsNotWritten) {
    {
        // The unnamed stream closes at the end of the statement, so the text is on disk before
        // run() opens the file.
        std::ofstream(file) << "{ not json";
    }
    EXPECT_EQ(TreeEditor::run(file.string(), {}).code, 2);
    // A slot the reader would drop: writing the tree back would lose it.
    Json damaged = Json::parse(original);
    damaged["slots"]["n05"]["type"] = "no_such_type";
    // Kept as text, because the check below compares the file with exactly what was written here.
    const std::string text = damaged.dump(1) + "\n";
    {
        std::ofstream(file) << text;
    }
    // The price itself is within range and belongs to n01; the damage in n05 is what makes the
    // whole run refuse.
    const TreeEditor::Outcome o = TreeEditor::run(file.string(), {{"slots/n01/price", "3"}});
    EXPECT_EQ(o.code, 2);
    EXPECT_NE(o.error.find("needed repairs"), std::string::npos) << o.error;
    EXPECT_EQ(slurp(file), text);
    log.warnings();
    log.errors();
    // A path without a file ends with the same code 2 as unreadable text.
    EXPECT_EQ(TreeEditor::run((dirs.data() / "missing.json").string(), {}).code, 2);
}

}  // namespace
}  // namespace game
