/*
 * Runs a FileDialog against a real folder tree in the temporary directory. The fixture builds the
 * tree, opens the dialog on start/ and collects each path that file_selected reports, so a test
 * can compare the result of confirm() with what a listener received. Names are typed through
 * confirm() or picked by simulated mouse clicks, and expected paths go through weakly_canonical,
 * because the dialog reports resolved paths.
 */
#include "engine/ui/file_dialog.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// start/ holds folders b/ and a/ and files z.json, m.TXT, k.png; a file sits next to start/.
struct FileDialogFixture : ::testing::Test {
    // Must stay above gui: members are initialised in declaration order, and Gui::of needs a
    // constructed tree.
    SceneTree tree;
    Gui& gui = Gui::of(tree);
    fs::path root;
    fs::path start;
    FileDialog* dialog = nullptr;
    std::vector<fs::path> selected;

    void SetUp() override {
        // The test's name in the path keeps tests that run at the same time in separate folders;
        // the remove_all below clears what an aborted run left behind.
        root = fs::temp_directory_path() /
               ("tolvane_file_dialog_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        start = root / "start";
        fs::create_directories(start / "b");
        fs::create_directories(start / "a");
        // Each temporary stream closes at the end of its statement, so the files exist on disk
        // before the dialog opens. The entry a/inner.json needs folder a/ to be there already.
        for (const char* f : {"z.json", "m.TXT", "k.png", "a/inner.json"}) std::ofstream(start / f) << "x";
        std::ofstream(root / "outside.json") << "x";
        dialog = gui.overlay()->make_child<FileDialog>();
        dialog->set_start_folder(start);
        dialog->file_selected.connect([this](const fs::path& p) { selected.push_back(p); });
        dialog->popup_centered();
    }
    // remove_all deletes a symlink itself and does not follow it, so a link back to root inside
    // start/ does no harm here.
    void TearDown() override { fs::remove_all(root); }
    std::vector<std::string> listed() const {
        std::vector<std::string> out;
        for (const auto& e : dialog->entries()) out.push_back(e.folder ? e.name + "/" : e.name);
        return out;
    }
    // True means a file was selected. False covers both a refused name and a typed folder that the
    // dialog entered, so callers check error_text() or current_folder() to tell them apart.
    bool confirm(const std::string& name) {
        dialog->set_file_name(name);
        return dialog->confirm();
    }
};

}  // namespace

TEST_F(FileDialogFixture, ListsFoldersFirstThenFilesThroughTheFilters) {
    EXPECT_EQ(listed(), (std::vector<std::string>{"a/", "b/", "k.png", "m.TXT", "z.json"}));
    // A filter works with or without its leading dot and ignores case: "txt" keeps m.TXT. Folders
    // are not filtered, and only k.png drops out.
    dialog->set_filters({".json", "txt"});
    EXPECT_EQ(listed(), (std::vector<std::string>{"a/", "b/", "m.TXT", "z.json"}));
}

TEST_F(FileDialogFixture, OpenTakesOnlyExistingFiles) {
    EXPECT_FALSE(confirm("missing.json"));
    EXPECT_FALSE(dialog->error_text().empty());
    EXPECT_FALSE(confirm(""));
    EXPECT_TRUE(selected.empty());
    EXPECT_TRUE(dialog->is_visible());

    EXPECT_TRUE(confirm("z.json"));
    EXPECT_EQ(selected, (std::vector<fs::path>{fs::weakly_canonical(start / "z.json")}));
    EXPECT_FALSE(dialog->is_visible());
}

TEST_F(FileDialogFixture, SaveAddsTheFilterExtensionAndTypedFoldersAreEntered) {
    dialog->set_mode(FileDialog::Mode::Save);
    dialog->set_filters({"json"});
    EXPECT_FALSE(confirm("a"));  // a folder: the dialog goes into it
    EXPECT_EQ(dialog->current_folder(), fs::weakly_canonical(start / "a"));
    EXPECT_EQ(listed(), (std::vector<std::string>{"inner.json"}));
    EXPECT_FALSE(confirm("nowhere/new"));  // no such folder to save in
    // The name resolves against a/, the folder entered above, and gains the filter's extension:
    // "new" becomes a/new.json. The file need not exist, and weakly_canonical accepts a missing
    // last part.
    EXPECT_TRUE(confirm("new"));
    EXPECT_EQ(selected, (std::vector<fs::path>{fs::weakly_canonical(start / "a" / "new.json")}));
}

TEST_F(FileDialogFixture, NamesLeavingTheStartFolderAreRefusedWhenStayingInside) {
    fs::create_directory_symlink(root, start / "link");
    const std::string outside = (root / "outside.json").string();
    // All four names lead to root/outside.json, which exists, so a refusal cannot come from a
    // missing file. The link case looks inside start/ as text and leaves it only once the symlink
    // is resolved.
    for (const std::string& name : std::vector<std::string>{"../outside.json", "a/../../outside.json", outside, "link/outside.json"}) {
        EXPECT_FALSE(confirm(name)) << name;
        EXPECT_FALSE(dialog->error_text().empty()) << name;
    }
    EXPECT_FALSE(dialog->go_up());
    EXPECT_EQ(dialog->current_folder(), fs::weakly_canonical(start));
    EXPECT_TRUE(selected.empty());
    EXPECT_TRUE(confirm("a/inner.json"));

    // The successful confirm above closed the dialog, so it is opened again before the first
    // refused name is retried with the restriction off.
    dialog->popup_centered();
    dialog->set_stay_inside(false);
    EXPECT_TRUE(confirm("../outside.json"));
    EXPECT_EQ(selected.back(), fs::weakly_canonical(root / "outside.json"));
}

TEST_F(FileDialogFixture, ClickingRowsOpensFoldersAndFillsTheName) {
    gui.update_layout();
    // Searches the dialog's subtree for a button with this text and clicks its centre. It returns
    // right after the step, because the rows may have been replaced by then and the node pointers
    // left on the stack may be stale.
    auto click_row = [&](const std::string& text) {
        std::vector<Node*> stack{dialog};
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            if (auto* b = dynamic_cast<Button*>(n); b && b->text() == text) {
                const Vec2 at = b->screen_rect().center();
                MouseButtonEvent e;
                e.position = at;
                gui.input({e});
                e.pressed = false;
                gui.input({e});
                tree.step(0.016);  // rows change at the end of the frame
                gui.update_layout();
                return true;
            }
            for (const auto& k : n->children()) stack.push_back(k.get());
        }
        return false;
    };
    ASSERT_TRUE(click_row("a/"));
    EXPECT_EQ(dialog->current_folder(), fs::weakly_canonical(start / "a"));
    ASSERT_TRUE(click_row("inner.json"));
    EXPECT_EQ(dialog->file_name(), "inner.json");
    ASSERT_TRUE(click_row("Up"));
    EXPECT_EQ(dialog->current_folder(), fs::weakly_canonical(start));
}
