/*
 * Checks where user folders are found from environment variables, which errors come back, and
 * which names may be used inside those folders. Each test starts with the variables cleared and
 * HOME pointing into a fresh temporary folder, then sets the few it needs before asking. Expected
 * paths are built from that same temporary folder, so a result that reached the real user's
 * folders would show as a mismatch. Refusals are mostly judged by error code and by the text their
 * message has to contain.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/paths.hpp"
#include "temp_folder.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A value from the developer's own session would otherwise decide the results. Clearing
        // through env also records it, so it comes back after the test.
        for (const char* v : {"TOLVANE_DATA_DIR", "TOLVANE_DOCUMENTS_DIR", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
            env.unset(v);
        // Only the path is set here: the folder itself is not created, and tests that need files
        // in it make it first.
        env.set("HOME", (tmp / "home").string());
    }
    // Declared before env, so it is destroyed after it: the variables are restored before the
    // folder they point into is removed.
    TempFolder tmp;
    EnvGuard env;
};

}  // namespace

TEST_F(PathsTest, DataFolderFollowsOverrideThenXdgThenHome) {
    struct Case {
        bool override_set;
        std::string xdg_data;
        fs::path expected;
    };
    const Case cases[] = {
        {false, "", tmp / "home/.local/share/tolvane"},
        {false, (tmp / "xdg").string(), tmp / "xdg/tolvane"},
        {false, "relative/xdg", tmp / "home/.local/share/tolvane"},  // XDG paths count only when absolute
        {true, (tmp / "xdg").string(), tmp / "override"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.string());
        // Each row sets or clears both variables, because the environment carries over from the
        // row before.
        if (c.override_set) env.set("TOLVANE_DATA_DIR", (tmp / "override").string());
        else env.unset("TOLVANE_DATA_DIR");
        // An empty string in the table stands for a variable that is not set at all.
        if (c.xdg_data.empty()) env.unset("XDG_DATA_HOME");
        else env.set("XDG_DATA_HOME", c.xdg_data);
        auto r = user_folder(UserFolder::Data);
        ASSERT_TRUE(r) << r.error().message;
        EXPECT_EQ(*r, c.expected);
        EXPECT_TRUE(fs::is_directory(*r));  // created on first use
    }
}

TEST_F(PathsTest, RelativeOverridesAreRefusedNotIgnored) {
    for (auto [variable, folder] : {std::pair{"TOLVANE_DATA_DIR", UserFolder::Data},
                                    std::pair{"TOLVANE_DOCUMENTS_DIR", UserFolder::Documents}}) {
        SCOPED_TRACE(variable);
        env.set(variable, "saves/here");
        auto r = user_folder(folder);
        ASSERT_FALSE(r);  // never the default folder in its place
        EXPECT_EQ(r.error().code, ErrorCode::BadPath);
        // The message has to name both the variable and its value, so that the user can tell which
        // setting to correct.
        EXPECT_NE(r.error().message.find(variable), std::string::npos);
        EXPECT_NE(r.error().message.find("saves/here"), std::string::npos);
        env.unset(variable);
    }
}

TEST_F(PathsTest, UncreatableDataFolderNamesIt) {
    // A regular file stands where the parent folder would have to be, so "file/data" cannot be
    // created whatever rights the test runs with.
    std::ofstream(tmp / "file") << "x";
    env.set("TOLVANE_DATA_DIR", (tmp / "file/data").string());
    auto r = user_folder(UserFolder::Data);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().code, ErrorCode::Io);
    EXPECT_NE(r.error().message.find((tmp / "file/data").string()), std::string::npos);
}

TEST_F(PathsTest, DocumentsFolderFromUserDirsFile) {
    const fs::path home = tmp / "home";
    // No user-dirs file: ~/Documents, and asking for it does not create it.
    auto plain = user_folder(UserFolder::Documents);
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, home / "Documents");
    EXPECT_FALSE(fs::exists(*plain));

    fs::create_directories(home / ".config");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before it is read. The desktop entry comes first, so the right line has to be picked by its
    // key.
    std::ofstream(home / ".config/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                      "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                      "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    auto from_file = user_folder(UserFolder::Documents);
    ASSERT_TRUE(from_file);
    EXPECT_EQ(*from_file, home / "Dokumente");

    // XDG_CONFIG_HOME moves the file; absolute values are taken as they are.
    fs::create_directories(tmp / "config");
    std::ofstream(tmp / "config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << (tmp / "docs").string() << "\"\n";
    // The file under home/.config still says Dokumente, so getting docs shows that the new place
    // is read instead of the old one.
    env.set("XDG_CONFIG_HOME", (tmp / "config").string());
    EXPECT_EQ(*user_folder(UserFolder::Documents), tmp / "docs");

    // Both files are still there, so this shows the override winning over them.
    env.set("TOLVANE_DOCUMENTS_DIR", (tmp / "mine").string());
    EXPECT_EQ(*user_folder(UserFolder::Documents), tmp / "mine");

    // The export's folder is made with its parents.
    auto made = make_user_dirs(UserFolder::Documents, "Tolvane");
    ASSERT_TRUE(made) << made.error().message;
    EXPECT_TRUE(fs::is_directory(tmp / "mine/Tolvane"));
}

TEST_F(PathsTest, CacheFolder) {
    EXPECT_EQ(*user_folder(UserFolder::Cache), tmp / "home/.cache/tolvane");
    env.set("XDG_CACHE_HOME", (tmp / "cache").string());
    // The XDG folder is a base that gets "tolvane" appended, unlike TOLVANE_DATA_DIR, which is
    // used as it stands.
    EXPECT_EQ(*user_folder(UserFolder::Cache), tmp / "cache/tolvane");
    EXPECT_TRUE(fs::is_directory(tmp / "cache/tolvane"));
}

TEST_F(PathsTest, NamesThatLeaveTheFolderAreRefused) {
    env.set("TOLVANE_DATA_DIR", (tmp / "data").string());
    // "slots/.." is refused although it only leads back to the folder itself. The last name needs
    // its length of 3: made from the literal alone, the view would stop at the zero byte and be
    // the good name "s".
    for (std::string_view bad : std::initializer_list<std::string_view>{"/etc/passwd", "..", "../s", "a/../../s", "slots/..", "",
                                                                        std::string_view("s\0x", 3)}) {
        auto r = user_path(UserFolder::Data, bad);
        ASSERT_FALSE(r) << bad;
        EXPECT_EQ(r.error().code, ErrorCode::BadPath);
        EXPECT_FALSE(is_contained_name(bad));
    }
    for (std::string_view good : {"s", "s_0", "save.back", "Tolvane/tolvane_2026-12-25_1.txt", "./s"}) {
        auto r = user_path(UserFolder::Data, good);
        ASSERT_TRUE(r) << good;
        // Paths compare element by element, so "./s" has to come back with its dot kept.
        EXPECT_EQ(*r, tmp / "data" / good);
    }
    EXPECT_FALSE(make_user_dirs(UserFolder::Documents, "../outside"));
    EXPECT_FALSE(fs::exists(tmp / "outside"));
}

TEST_F(PathsTest, NoHomeIsAClearError) {
    // SetUp has already cleared the override and the XDG variable, so nothing is left to derive
    // the data folder from.
    env.unset("HOME");
    auto r = user_folder(UserFolder::Data);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().code, ErrorCode::BadPath);
    EXPECT_NE(r.error().message.find("HOME"), std::string::npos);
}
