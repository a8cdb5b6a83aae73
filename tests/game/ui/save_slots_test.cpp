/*
 * Runs the save-slot screen on real files and checks what its buttons do to three places: the slot
 * files, the game in memory and the working save that a reload reads. The game in memory may be
 * newer than its slot file, so moving to another slot must write it first, while deleting or
 * replacing the slot being played must drop that progress. Changing the game ends in the loader
 * scene, which is counted when it is built, so the tests run some frames before they expect a
 * reload.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/io/base64.hpp"
#include "engine/io/compression.hpp"
#include "engine/os/os.hpp"
#include "engine/resources/scene_registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "fakes/temp_user_dirs.hpp"
#include "game/core/files.hpp"
#include "game/core/global.hpp"
#include "game/core/saves.hpp"
#include "game/core/times.hpp"
#include "game/ui/clipboard_pop.hpp"
#include "game/ui/confirm_pop.hpp"
#include "game/ui/save_management.hpp"
#include "game/ui/save_management_item.hpp"
#include "popup_fixture.hpp"

namespace game {
namespace {

// The save-slot screen over a private data folder. The loader scene is a stand-in that counts
// the reloads; a test "reloads" by reading the working save as the loader would.
class SaveSlotsTest : public fakes::PopupTest {
protected:
    // The registry is shared by the whole process, and the factory below holds a pointer to this
    // fixture.
    SaveSlotsTest() {
        // Another suite may have left its own stand-in behind.
        if (engine::scenes().has(Global::LOADER_SCENE)) engine::scenes().remove(Global::LOADER_SCENE);
        engine::scenes().add(std::string(Global::LOADER_SCENE), [this] {
            ++reloads;
            return std::make_unique<engine::Node>(std::string(Global::LOADER_SCENE));
        });
        auto owned = std::make_unique<PopupLayer>();
        screen = owned->make_child<SaveManagement>();
        place(std::move(owned));
        svc().global.save_slot = 0;
    }
    // Taken out here because the factory must not be called once the fixture is gone.
    ~SaveSlotsTest() override { engine::scenes().remove(Global::LOADER_SCENE); }

    // A slot file as the game writes it: with the author tag and a last save time.
    void write_slot(int id, int gold, double last_save = 1798761599.0) {
        // Import refuses a save without the author tag, so slots exported by the tests need it.
        // The slot id is stored in the save as well as in the file name.
        Json save = {{"author", saves().settings().author},
                     {"Probe", {{"gold", gold}}},
                     {std::string(Times::SAVE_KEY), {{std::string(Times::KEY), last_save}}},
                     {"settings", {{"save_slot", id}}}};
        ASSERT_TRUE(Files::save(Saves::slot_name(id), save, saves().settings().save_key));
    }
    // The game in memory is slot 0 with `gold`, saved to its files.
    void play_slot_0(int gold) {
        // Written first and then loaded, so file and memory start out equal; a test then changes
        // memory alone to stand for unsaved progress.
        write_slot(0, gold);
        ASSERT_TRUE(saves().load_slot(Saves::slot_name(0), 0));
    }
    // Reads the file on disk, so it shows what was really written and not what the game holds in
    // memory.
    Json slot_file(int id) const { return Files::load_save(Saves::slot_name(id), Json::object(), saves().settings().save_key); }
    static Saves& saves() { return svc().saves; }

    void open() {
        screen->pop();
        run(0.5);
    }
    // Confirms the screen's open confirmation once its opening has ended.
    void confirm() {
        // A failed ASSERT leaves this helper but not the test that called it. The first wait
        // covers the opening, during which the button does not work; the second covers the closing
        // and a reload.
        ASSERT_TRUE(screen->confirm()->is_visible());
        run(0.5);
        screen->confirm()->button()->pressed.emit();
        run(0.5);
    }
    SaveManagementItem* item(int id) const { return screen->item(id); }
    std::string hint() const { return screen->hint()->text(); }

    ::fakes::TempUserDirs dirs;
    SaveManagement* screen = nullptr;
    int reloads = 0;
};

// Ids count from 0 and labels from 1, so id 0 reads SLOT 1. The current slot loses its first
// button but can still be exported and deleted; an empty one offers a new game or an import. The
// handler is also called directly at the end, past the disabled button, so it has to check for
// itself.
TEST_F(SaveSlotsTest, EachSlotShowsItsStateAndTheCurrentOneCannotBeChosenAgain) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    play_slot_0(5);
    // The last second of 2026 in UTC: in a zone ahead of it the label would already read 2027,
    // which is why the test sets the zone.
    write_slot(1, 9, 1798761599.0);
    std::ofstream(dirs.file("s_3")) << "not a save";  // unreadable: shown as empty
    open();
    ASSERT_EQ(screen->items().size(), 4u);
    struct Expect {
        int id;
        const char* label;
        const char* time;
        const char* first;
        bool first_disabled, others_disabled;
    };
    for (const Expect& e : {Expect{0, "SLOT 1\nCURRENT", "2026-12-31 23:59:59", "CONTINUE", true, false},
                            Expect{1, "SLOT 2", "2026-12-31 23:59:59", "CONTINUE", false, false},
                            Expect{2, "SLOT 3", "EMPTY", "NEW_GAME", false, true},
                            Expect{3, "SLOT 4", "EMPTY", "NEW_GAME", false, true}}) {
        SCOPED_TRACE(e.id);
        EXPECT_EQ(item(e.id)->slot_label()->text(), e.label);
        EXPECT_EQ(item(e.id)->time_label()->text(), e.time);
        EXPECT_EQ(item(e.id)->first_button()->text(), e.first);
        EXPECT_EQ(item(e.id)->first_button()->disabled(), e.first_disabled);
        EXPECT_EQ(item(e.id)->delete_button()->disabled(), e.others_disabled);
        EXPECT_EQ(item(e.id)->export_button()->disabled(), e.others_disabled);
        EXPECT_FALSE(item(e.id)->import_button()->disabled());
    }
    EXPECT_EQ(hint(), "EXPORT_HINT_1\nIMPORT_HINT_2");
    // The disabled first button does nothing.
    item(0)->on_first_pressed();
    EXPECT_EQ(reloads, 0);
}

// A saved slot shows a full date and time, which takes more room than EMPTY. Half a pixel is
// allowed for rounding.
TEST_F(SaveSlotsTest, ASavedSlotKeepsItsButtonsInsideItsRow) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    play_slot_0(5);
    open();
    run(0.5);
    for (SaveManagementItem* slot : screen->items()) {
        const engine::Rect2 row = slot->screen_rect();
        for (const engine::Button* b : {slot->first_button(), slot->delete_button(), slot->export_button(), slot->import_button()}) {
            const engine::Rect2 r = b->screen_rect();
            EXPECT_LE(r.end().x, row.end().x + 0.5f) << slot->name() << " " << b->name();
            EXPECT_GE(r.position.x, row.position.x - 0.5f) << slot->name() << " " << b->name();
        }
    }
}

// Order matters: slot 0 is written with the 6 from memory before slot 1 is loaded with its 9.
// Loading first would lose the 6 or write the wrong game into slot 0.
TEST_F(SaveSlotsTest, ContinueWritesTheSlotBeingLeftThenReloadsInTheChosenSlot) {
    play_slot_0(5);
    write_slot(1, 9);
    open();
    saves().section("Probe")["gold"] = 6;  // progress since the last save
    item(1)->on_first_pressed();
    EXPECT_EQ(slot_file(0)["Probe"]["gold"], 6.0);
    EXPECT_EQ(svc().global.save_slot, 1);
    EXPECT_EQ(saves().l("Probe")["gold"], 9.0);
    EXPECT_EQ(saves().l("settings")["save_slot"], 1);
    run(0.1);
    EXPECT_EQ(reloads, 1);
}

// The old game exists three times: in the slot file, in the working save and, with newer progress,
// in memory. If one of them were kept, the reload or the next save would bring the game back.
TEST_F(SaveSlotsTest, DeletingTheCurrentSlotRestartsItAsAnEmptyGame) {
    play_slot_0(5);
    open();
    saves().section("Probe")["gold"] = 6;
    item(0)->on_delete_pressed();
    EXPECT_NE(screen->confirm()->message().find("DELETE_WARNING"), std::string::npos);
    EXPECT_NE(screen->confirm()->message().find("[i]SLOT 1[/i]"), std::string::npos);
    confirm();
    EXPECT_EQ(reloads, 1);
    // Neither the deleted game nor the progress since its last save came back.
    EXPECT_FALSE(saves().has("Probe"));
    EXPECT_FALSE(std::filesystem::exists(dirs.file("s_0")));
    EXPECT_FALSE(Files::load_save("s", Json::object(), saves().settings().save_key).contains("Probe"));
    // The reloaded game reads the working save: the slot shows as a new game, and the first save
    // writes the new game into it.
    saves().load_all();
    item(0)->init();
    EXPECT_EQ(item(0)->time_label()->text(), "EMPTY");
    EXPECT_EQ(item(0)->first_button()->text(), "NEW_GAME");
    // With save_slot still 0, this save creates the file of slot 0 again, now without the old
    // section.
    ASSERT_TRUE(saves().save_all());
    EXPECT_FALSE(slot_file(0).contains("Probe"));
    EXPECT_EQ(slot_file(0)["settings"]["save_slot"], 0);
}

// The game being played is not touched, so the row is refreshed in place and memory keeps its 5.
TEST_F(SaveSlotsTest, DeletingAnotherSlotEmptiesItWithoutAReload) {
    play_slot_0(5);
    write_slot(2, 9);
    open();
    item(2)->on_delete_pressed();
    confirm();
    EXPECT_EQ(reloads, 0);
    EXPECT_FALSE(std::filesystem::exists(dirs.file("s_2")));
    EXPECT_EQ(item(2)->first_button()->text(), "NEW_GAME");
    EXPECT_TRUE(item(2)->delete_button()->disabled());
    EXPECT_EQ(saves().l("Probe")["gold"], 5.0);
}

// The exported text carries save_slot 0, but the import writes the id of the slot that receives
// it: 2 here, then 1. Otherwise the loaded game would go on saving into the slot it was exported
// from. The imported slot also becomes the current one.
TEST_F(SaveSlotsTest, ImportIntoAnEmptySlotRunsAtOnceIntoAUsedSlotAfterConfirmation) {
    play_slot_0(5);
    write_slot(1, 9);
    open();
    // Exported from the first slot (id 0), imported into the third (id 2).
    const std::string text = SaveExporter::export_text(Files::data_path("s_0"));
    ASSERT_FALSE(text.empty());
    engine::os().clipboard_set(text);
    item(2)->on_import_pressed();
    EXPECT_TRUE(screen->clipboard()->is_visible());
    EXPECT_EQ(screen->clipboard()->button()->text(), "IMPORT_FROM_CLIPBOARD");
    run(0.5);
    // Takes the text from the clipboard, as the popup's button would; slot 2 is empty, so the
    // import runs without a question.
    screen->clipboard()->take_text();
    EXPECT_FALSE(screen->confirm()->is_visible());
    EXPECT_EQ(slot_file(2)["settings"]["save_slot"], 2);
    EXPECT_EQ(slot_file(2)["Probe"]["gold"], 5.0);
    EXPECT_EQ(svc().global.save_slot, 2);
    run(0.1);
    EXPECT_EQ(reloads, 1);

    // Into a used slot: nothing happens before the confirmation.
    item(1)->receive_import(text);
    EXPECT_EQ(slot_file(1)["Probe"]["gold"], 9.0);
    EXPECT_NE(screen->confirm()->message().find("IMPORT_WARNING"), std::string::npos);
    confirm();
    EXPECT_EQ(slot_file(1)["Probe"]["gold"], 5.0);
    EXPECT_EQ(slot_file(1)["settings"]["save_slot"], 1);
    EXPECT_EQ(svc().global.save_slot, 1);
    EXPECT_EQ(reloads, 2);
}

// The text was exported at gold 5 and memory has moved on to 6, so the two files show which source
// each was written from: slot 0 gets the 6, slot 3 the 5.
TEST_F(SaveSlotsTest, ImportIntoAnotherSlotWritesTheSlotBeingLeftFirst) {
    play_slot_0(5);
    open();
    const std::string text = SaveExporter::export_text(Files::data_path("s_0"));
    saves().section("Probe")["gold"] = 6;  // real-time progress while the screen was open
    item(3)->receive_import(text);
    EXPECT_EQ(slot_file(0)["Probe"]["gold"], 6.0);
    EXPECT_EQ(slot_file(3)["Probe"]["gold"], 5.0);

    // Into the slot being played: the import replaces it, nothing of the game is written over it.
    svc().global.save_slot = 3;
    saves().section("Probe")["gold"] = 7;
    // Uses the text received above again, without asking. Writing the slot being left first, as
    // above, would put the 7 into slot 3.
    item(3)->import_now();
    EXPECT_EQ(slot_file(3)["Probe"]["gold"], 5.0);
    EXPECT_EQ(saves().l("Probe")["gold"], 5.0);
}

// Slot 1 is in use and slot 0 is being played, so a refused text could do harm in either place;
// both are compared after each case.
TEST_F(SaveSlotsTest, BadTextsAreRefusedAndLeaveTheSlotAndTheGameAlone) {
    play_slot_0(5);
    write_slot(1, 9);
    // Goes through a real file and the real export, so these texts are well formed and differ from
    // a good one only in their key or author tag.
    auto text_of = [](const Json& save, std::string_view key) {
        EXPECT_TRUE(Files::save("foreign", save, key));
        return SaveExporter::export_text(Files::data_path("foreign"));
    };
    const std::string author = saves().settings().author;
    // One character over the cap. Equal characters compress to very little, so the size shows only
    // while inflating.
    std::string zeros(saves().settings().max_inflated + 1, '0');
    auto bomb = engine::zlib_compress(std::span(reinterpret_cast<const std::uint8_t*>(zeros.data()), zeros.size()));
    ASSERT_TRUE(bomb.ok());
    const std::pair<const char*, std::string> cases[] = {
        {"not base64", "@@ this is no save @@"},
        {"another password", text_of({{"author", author}, {"Probe", {{"gold", 1}}}}, "another password")},
        {"no author tag", text_of({{"Probe", {{"gold", 1}}}}, saves().settings().save_key)},
        {"another game", text_of({{"author", "someone else"}}, saves().settings().save_key)},
        {"inflates past the cap", engine::base64_encode(*bomb)},
    };
    open();
    const Json before = saves().data();
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        item(1)->receive_import(text);
        // A text may be refused at once or only after the question about overwriting slot 1; both
        // ways must end in the same hint.
        if (screen->confirm()->is_visible()) confirm();
        EXPECT_EQ(hint(), "INVALID_TO_IMPORT");
        EXPECT_EQ(slot_file(1)["Probe"]["gold"], 9.0);
        EXPECT_EQ(saves().data(), before);
        EXPECT_EQ(svc().global.save_slot, 0);
        // Cleared so that the next case has to set the hint itself.
        screen->show_hint({});
    }
    EXPECT_EQ(reloads, 0);
    log.prints();
}

// The exported text comes from the slot's file. For the empty slot the handler is called past its
// disabled button and must leave the clipboard as it was.
TEST_F(SaveSlotsTest, ExportPutsTheSlotOnTheClipboardAndNamesTheFile) {
    play_slot_0(5);
    open();
    item(0)->on_export_pressed();
    const std::string text = engine::os().clipboard_get();
    EXPECT_EQ(text, SaveExporter::export_text(Files::data_path("s_0")));
    EXPECT_NE(hint().find("EXPORT_HINT_4"), std::string::npos);
    // Exporting an empty slot is not offered.
    engine::os().clipboard_set("unchanged");
    item(2)->on_export_pressed();
    EXPECT_EQ(engine::os().clipboard_get(), "unchanged");
    log.errors();  // the untranslated hint has no place for the path
}

}  // namespace
}  // namespace game
