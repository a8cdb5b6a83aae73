/*
 * Drives the save store through whole cycles on a temporary data folder: first start, saving,
 * loading, slot switches, export and import, damaged or outdated copies, failing writes and
 * background writes. The tests share a fixture that owns the folder and the store and records each
 * warning or error line, so a test fails on a line it did not claim. Failures are forced in two
 * ways: a folder put where a temporary file must go, or a hook run between writing the temporary
 * file and renaming it. That hook is global to the process, so a test that installs one clears it
 * again before it relies on normal writes. The background tests hold the writer at that hook with
 * a gate and release it from a second thread.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <csignal>
#include <map>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/io/base64.hpp"
#include "engine/io/compression.hpp"
#include "engine/io/crypto.hpp"
#include "engine/io/error_report.hpp"
#include "engine/io/file_lock.hpp"
#include "engine/io/files.hpp"
#include "engine/os/os.hpp"
#include "fakes/temp_user_dirs.hpp"
#include "game/core/files.hpp"
#include "game/core/saves.hpp"

using game::Json;
using game::Saves;

namespace {

// Member order matters here. Members are built top to bottom and destroyed in reverse, so the
// temporary folders exist before the store and outlive it, and writes the store finishes in its
// destructor still land in them. The log sink goes in after all members are built and comes out
// before any of them is destroyed, because it appends to the logged list through this object.
class SavesTest : public ::testing::Test {
protected:
    SavesTest() {
        // Each test sees each failure's line, whatever ran before it.
        game::Files::reset_log_throttle();
        // Print lines are dropped at the sink, so the record holds only lines of the other levels.
        // Installing a sink returns the one it replaces, which is kept so that the destructor can
        // put it back.
        previous_ = engine::set_log_sink([this](engine::LogLevel level, std::string_view, std::string_view line) {
            if (level != engine::LogLevel::Print) logged.emplace_back(line);
        });
    }
    ~SavesTest() override { engine::set_log_sink(std::move(previous_)); }
    // Makes each test strict about logging: a line that no took() call removed and no clear()
    // dropped becomes a failure here. Code that starts to log a new warning therefore breaks the
    // tests that reach it until they claim the line.
    void TearDown() override {
        for (const auto& line : logged) ADD_FAILURE() << "unexpected log line: " << line;
    }
    // Takes the warnings and errors that contain `part` out of the record; true when there was one.
    bool took(const std::string& part) {
        // One call removes every matching line, so asking twice for the same text gives true and
        // then false. When two texts can match one line, the narrower one has to be asked first:
        // took("moved file ") would also swallow a line that a later took("moved file s to") looks
        // for.
        const auto n = logged.size();
        std::erase_if(logged, [&](const std::string& l) { return l.find(part) != std::string::npos; });
        return logged.size() != n;
    }

    engine::LogSink previous_;
    std::vector<std::string> logged;
    fakes::TempUserDirs dirs;
    Saves saves;

    bool exists(const std::string& name) const { return std::filesystem::exists(dirs.file(name)); }
    // Goes through the game's own loader with the store's key, handing it an empty object as the
    // fallback. Numbers read back compare by value, so the tests may check a saved 5 against 5.0.
    Json read(const std::string& name, bool with_key = true) const {
        return game::Files::load_save(name, Json::object(), with_key ? saves.settings().save_key : "");
    }
    // Bypasses the save path, so there is no key, temporary file or rename, and an existing file
    // is cut to the new text. The stream is a temporary that closes at the end of the statement,
    // so the bytes are in the file before the next line runs.
    void write_plain(const std::string& name, const std::string& text) const {
        std::ofstream(dirs.file(name)) << text;
    }
    // Returns the bytes as they lie on disk, without decryption. A file that cannot be opened
    // gives an empty string rather than an error, so a comparison with expected text also shows
    // that the file is there.
    std::string raw(const std::string& name) const {
        std::ifstream in(dirs.file(name));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

}  // namespace

TEST_F(SavesTest, FirstStartThenFirstSaveWritesAllFiles) {
    int loads = 0;
    std::vector<std::string> order;
    saves.load_all_signal.connect([&] { ++loads; });
    // Sections are handed over from inside the signal: save_all() emits it first and writes
    // afterwards, so what a handler stores with s() is part of the same save. Handlers run in the
    // order they were connected, which the order list checks below.
    saves.save_all_signal.connect([&] { order.push_back("wallet"); saves.s("Currencies", {{"gold", 5}}); });
    saves.save_all_signal.connect([&] { order.push_back("records"); saves.s("Records", {{"misc", Json::object()}}); });
    saves.load_all();
    EXPECT_EQ(loads, 1);
    // With no files on disk the load signal still fires once, so listeners set themselves up from
    // empty data just as they would from a save.
    EXPECT_TRUE(saves.data().empty());

    ASSERT_TRUE(saves.save_all());
    EXPECT_EQ(order, (std::vector<std::string>{"wallet", "records"}));
    for (const char* f : {"s", "save.back", "s_0"}) EXPECT_TRUE(exists(f)) << f;
    EXPECT_EQ(raw("do_not_delete_files_in_this_folder_XD"), "{}\n");
    Json s = read("s");
    // The counter starts at 0 and is raised before writing, so the first file already says 1. The
    // second counter stays 0 until the first one wraps.
    EXPECT_EQ(s["save_version"], 1);
    EXPECT_EQ(s["save_version_1"], 0);
    EXPECT_EQ(s["author"], saves.settings().author);
    EXPECT_EQ(s["version"], 1010300);
    EXPECT_EQ(s["locale"], "");
    EXPECT_EQ(s["Currencies"]["gold"], 5.0);
    EXPECT_EQ(read("s_0"), read("save.back"));
    // The password is never in the file.
    EXPECT_EQ(raw("s").find(saves.settings().save_key), std::string::npos);
}

TEST_F(SavesTest, ImmediateSectionWriteTouchesOnlyTheWorkingFile) {
    // The last argument asks for a write at once. That write goes to the working file alone, so
    // the backup and the slot file still lag behind until the next full save.
    saves.s("times", {{"day", 3}}, true);
    EXPECT_TRUE(exists("s"));
    EXPECT_FALSE(exists("save.back"));
    EXPECT_FALSE(exists("s_0"));
    EXPECT_EQ(read("s")["times"]["day"], 3.0);
}

TEST_F(SavesTest, EncryptedFilesReadOnlyWithTheirKeyAndPlainFilesWithOrWithout) {
    Json save = {{"a", 1}, {"map", {{"3", "x"}}}, {"best", INFINITY}};
    ASSERT_TRUE(game::Files::save("enc", save, "k1"));
    EXPECT_EQ(game::Files::read_save("enc", "k1").state, game::SaveFileState::Ok);
    // Another key or a changed byte is unreadable, never garbage, and the message keeps the cause.
    game::SaveFileRead other = game::Files::read_save("enc", "k2");
    EXPECT_EQ(other.state, game::SaveFileState::Unreadable);
    EXPECT_NE(other.detail.find("wrong password"), std::string::npos) << other.detail;
    EXPECT_TRUE(other.other_key);  // told apart from damage
    std::string bytes = raw("enc");
    // Flipping the lowest bit always changes the byte, whatever it was. The place, 20 bytes from
    // the end, leaves the start of the file as it was, and the result must be reported as damage
    // and not as another key.
    bytes[bytes.size() - 20] ^= 0x01;
    // The changed bytes go under a new name, so the check on the message below can only match the
    // name of the file that was really read.
    write_plain("flipped", bytes);
    game::SaveFileRead flipped = game::Files::read_save("flipped", "k1");
    EXPECT_EQ(flipped.state, game::SaveFileState::Unreadable);
    EXPECT_NE(flipped.detail.find("damaged"), std::string::npos) << flipped.detail;
    EXPECT_NE(flipped.detail.find("flipped"), std::string::npos) << flipped.detail;
    EXPECT_FALSE(flipped.other_key);
    ASSERT_TRUE(game::Files::save("plain", save));
    // A plain file is recognised by its content, so being given a key does not turn it into an
    // unreadable one.
    for (const char* key : {"", "k1"}) {
        Json back = game::Files::load_save("plain", Json::object(), key);
        EXPECT_TRUE(back["a"].is_number_integer());  // whole numbers come back whole
        EXPECT_EQ(back["map"]["3"], "x");
        EXPECT_TRUE(std::isinf(back["best"].get<double>()));
        EXPECT_EQ(back.begin().key(), "a");
    }
}

TEST_F(SavesTest, NonObjectContentIsUnreadableAndLIsTypeSafe) {
    // The first three texts are valid JSON but not objects, and the last is not JSON. They all
    // count as unreadable, since a save is a set of named sections.
    for (const char* text : {"[1,2]", "42", "\"text\"", "not json"}) {
        write_plain("x", text);
        EXPECT_EQ(game::Files::read_save("x").state, game::SaveFileState::Unreadable) << text;
    }
    write_plain("x", "{}");
    // An empty object counts as no save at all, not as damage, so such a file does not lead to an
    // unreadable warning.
    EXPECT_EQ(game::Files::read_save("x").state, game::SaveFileState::Missing);
    saves.s("Heroes", Json::array({1, 2}));
    // The stored section is an array, so the caller's default comes back, exactly as for a name
    // that was never stored. Callers can index the result as an object without checking its type.
    EXPECT_EQ(saves.l("Heroes", {{"d", 1}}), (Json{{"d", 1}}));
    EXPECT_EQ(saves.l("absent", {{"d", 1}}), (Json{{"d", 1}}));
    EXPECT_FALSE(saves.has("absent"));
}

TEST_F(SavesTest, DamagedWorkingSaveFallsBackToBackupKeepingItsSlot) {
    // The backup names slot 2 although no slot file exists. This lets the test tell a slot number
    // taken from the backup from the default 0.
    Json backup = {{"settings", {{"save_slot", 2}}}, {"save_version", 4}, {"Currencies", {{"gold", 9}}}};
    ASSERT_TRUE(game::Files::save("save.back", backup, saves.settings().save_key));
    write_plain("s", "garbage");
    int loads = 0, backups = 0;
    saves.load_all_signal.connect([&] { ++loads; });
    saves.load_backup_signal.connect([&] { ++backups; });
    saves.load_all();
    // Falling back to the backup emits the load signal a second time within one load_all(), so a
    // listener must cope with being called twice and must replace its state rather than add to it.
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(saves.l("Currencies")["gold"], 9.0);
    EXPECT_EQ(saves.l("settings")["save_slot"], 2);  // not the hub's default slot 0
    EXPECT_EQ(saves.save_version, 4);
    EXPECT_FALSE(exists("s"));  // moved aside before anything overwrites it
    EXPECT_TRUE(took("unreadable save: "));
    EXPECT_TRUE(took("moved file s to s.corrupt-"));
}

TEST_F(SavesTest, BothFilesUnreadableStartsANewGameAndKeepsTheDamagedFiles) {
    write_plain("s", "{broken");
    // An empty array parses without error, yet it is not an object, so the backup is as unreadable
    // as the broken working file and nothing is left to load.
    write_plain("save.back", "[]");
    saves.load_all();
    EXPECT_TRUE(saves.data().empty());
    ASSERT_TRUE(saves.save_all());
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(dirs.data()))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) ++aside;
    // Counted after save_all() has written fresh files under the same names: both damaged files
    // must still be there under their new names.
    EXPECT_EQ(aside, 2);
    EXPECT_TRUE(took("unreadable save: "));
    EXPECT_TRUE(took("unreadable backup: "));
    EXPECT_TRUE(took("moved file "));
}

TEST_F(SavesTest, WriteCountersAndTheirWrap) {
    saves.s("x", Json::object());
    ASSERT_TRUE(saves.save());
    ASSERT_TRUE(saves.save());
    EXPECT_EQ(saves.save_version, 2);
    EXPECT_EQ(read("s")["save_version_1"], 0);
    Json wrapped = saves.data();
    // At the largest int one more increment would overflow. The next save instead sets the counter
    // to 0 and carries 1 into save_version_1, so the pair goes from (max, 0) to (0, 1) and the
    // order of saves can still be told.
    wrapped["save_version"] = std::numeric_limits<int>::max();
    saves.s("dummy", {});
    ASSERT_TRUE(game::Files::save("s", wrapped, saves.settings().save_key));
    // A second store is needed because the first one keeps its own counter in memory. The new one
    // has to take the counter from the file.
    Saves again;
    again.load_all();
    ASSERT_TRUE(again.save());
    EXPECT_EQ(again.save_version, 0);
    EXPECT_EQ(again.data()["save_version_1"], 1);
}

TEST_F(SavesTest, OlderBackupIsHeldBackUntilForced) {
    saves.s("Currencies", {{"gold", 100}});
    ASSERT_TRUE(saves.save());
    ASSERT_TRUE(saves.save());  // save_version 2 in memory
    std::filesystem::create_directories(dirs.file("backup"));
    // The backup is written without a key and with counter 1, while the store in memory stands at
    // 2. That makes it older, so load_backup() emits old_save and holds the file back: no load
    // signal, and gold stays 100 until force_load() brings in 1.
    ASSERT_TRUE(game::Files::save("backup/old.json", Json{{"save_version", 1}, {"Currencies", {{"gold", 1}}}}));
    int old = 0, loads = 0;
    saves.old_save.connect([&] { ++old; });
    saves.load_all_signal.connect([&] { ++loads; });
    saves.load_backup("old.json");
    EXPECT_EQ(old, 1);
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(saves.l("Currencies")["gold"], 100);
    saves.force_load();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(saves.l("Currencies")["gold"], 1.0);
    EXPECT_EQ(saves.data()["Back Path"], "old.json");  // the name only, never a full path
}

TEST_F(SavesTest, BackupNamesThatLeaveTheFolderAreRefused) {
    // A name with a parent step or an absolute path would write outside the backup folder, so both
    // are refused with false. A bare name lands inside that folder, which did not have to be
    // created first.
    EXPECT_FALSE(saves.back_up("../escape"));
    EXPECT_FALSE(saves.back_up("/tmp/escape"));
    EXPECT_TRUE(saves.back_up("mine"));
    EXPECT_TRUE(exists("backup/mine"));
}

TEST_F(SavesTest, DeleteAllKeepsOnlyKeptSections) {
    saves.s("SHOP_ITEM", {{"keep", true}, {"x", 1}});
    saves.s("Currencies", {{"gold", 1}});
    ASSERT_TRUE(saves.save());
    int loads = 0, resets = 0;
    saves.load_all_signal.connect([&] { ++loads; });
    // The check inside the handler fixes the order: listeners have already reloaded from the
    // reduced data when the reset signal comes, and it comes once.
    saves.reset_all.connect([&] { EXPECT_EQ(loads, 1); ++resets; });
    saves.delete_all();
    // A section survives whole when it carries keep set to true, so x stays beside it. Currencies
    // has no such mark and goes, and so do the save counters, since the data must equal this one
    // section.
    EXPECT_EQ(saves.data(), (Json{{"SHOP_ITEM", {{"keep", true}, {"x", 1}}}}));
    EXPECT_EQ(resets, 1);
}

TEST_F(SavesTest, FailedWriteKeepsTheOldFileAndSaysSo) {
    saves.s("a", {{"v", 1}});
    ASSERT_TRUE(saves.save());
    ASSERT_TRUE(saves.back_up("save.back", saves.settings().save_key));
    const std::string before = raw("save.back");
    // A folder where the temporary file must go makes that one write fail, even for root.
    std::filesystem::create_directory(engine::temporary_path(dirs.file("save.back")));
    saves.s("a", {{"v", 2}});
    // One failed file makes the whole save report false, but the remaining files are still
    // attempted. The checks below find the new value 2 in the working file and in the slot file.
    EXPECT_FALSE(saves.save_all());
    EXPECT_EQ(raw("save.back"), before);
    EXPECT_EQ(read("s")["a"]["v"], 2.0);     // the other files were still written
    EXPECT_EQ(read("s_0")["a"]["v"], 2.0);
    EXPECT_FALSE(std::filesystem::exists(engine::temporary_path(dirs.file("s"))));
    EXPECT_TRUE(took(engine::temporary_path(dirs.file("save.back")).filename().string()));  // the failed file is named
    EXPECT_TRUE(took("save failed"));
}

TEST_F(SavesTest, CrashBeforeRenameLeavesTheOldFileReadable) {
    saves.s("a", {{"v", 1}});
    ASSERT_TRUE(saves.save());
    // The hook runs when the temporary file is written but has not yet replaced the target. An
    // error from it stops the save at the point where a crash would hurt most, and the old file
    // with value 1 must still be the one that is read.
    engine::set_before_rename_hook([](const std::filesystem::path&) -> engine::Result<void> {
        return engine::make_error(engine::ErrorCode::Io, "simulated crash");
    });
    saves.s("a", {{"v", 2}});
    EXPECT_FALSE(saves.save());
    // The hook belongs to the process and not to this store, so it would also fail the writes of
    // later tests if it stayed.
    engine::set_before_rename_hook(nullptr);
    EXPECT_TRUE(took("simulated crash"));
    took("save failed");  // the cause's summary line, once a minute
    EXPECT_EQ(read("s")["a"]["v"], 1.0);
    EXPECT_FALSE(std::filesystem::exists(engine::temporary_path(dirs.file("s"))));
}

TEST_F(SavesTest, SlotSwitchWritesWorkingFilesWithoutStamping) {
    // The slot file carries counter 7 but no slot number. After the switch the working file must
    // say slot 1 and still 7: switching copies a state and is not counted as a new save.
    ASSERT_TRUE(game::Files::save("s_1", Json{{"save_version", 7}, {"x", 1}}, saves.settings().save_key));
    ASSERT_TRUE(saves.load_slot("s_1", 1));
    Json s = read("s");
    EXPECT_EQ(s["settings"]["save_slot"], 1);
    EXPECT_EQ(s["save_version"], 7);
    EXPECT_EQ(read("save.back"), s);
    ASSERT_TRUE(saves.load_slot("s_5", 5));  // no file: a new game in that slot
    EXPECT_EQ(read("s"), (Json{{"settings", {{"save_slot", 5}}}}));
    write_plain("s_2", "damaged");
    ASSERT_TRUE(saves.load_slot("s_2", 2));
    EXPECT_FALSE(exists("s_2"));  // moved aside, not overwritten later
    EXPECT_TRUE(took("unreadable slot: "));
    EXPECT_TRUE(took("moved file s_2"));

    // A switch whose working files cannot be written is refused, and the game stays as it was.
    std::filesystem::create_directory(engine::temporary_path(dirs.file("s")));
    // The folder blocks the temporary name of the working file, so the switch cannot be put on
    // disk. It must then leave both memory and the working file at slot 2, or the game would go on
    // in a slot that the next start does not load.
    EXPECT_FALSE(saves.load_slot("s_1", 1));
    EXPECT_EQ(saves.l("settings")["save_slot"], 2);
    EXPECT_EQ(read("s")["settings"]["save_slot"], 2);
    EXPECT_TRUE(took(engine::temporary_path(dirs.file("s")).filename().string()));
    EXPECT_TRUE(took("cannot switch to slot 1"));
    took("save failed");  // the cause's summary line, once a minute
}

TEST_F(SavesTest, BackNameOnlyInDebugBuilds) {
    saves.s("x", {});
    // The name of the backup file is remembered only in builds without NDEBUG. In the other builds
    // the backup itself is still made, but back_name() stays empty.
    ASSERT_TRUE(saves.back_up("dev.json"));
#ifdef NDEBUG
    EXPECT_EQ(saves.back_name(), "");
#else
    EXPECT_EQ(saves.back_name(), "dev.json");
#endif
}

TEST_F(SavesTest, ExportThenImportIntoAnotherSlot) {
    saves.s("Currencies", {{"gold", 77}});
    saves.s("settings", {{"save_slot", 0}});
    ASSERT_TRUE(saves.save_all());
    std::string text = saves.exporter.export_save(0, true);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(engine::os().clipboard_get(), text);
    // The text has no line break, so it can be pasted into a single-line field and comes back
    // whole.
    EXPECT_EQ(text.find('\n'), std::string::npos);

    // Tells two states apart: the exported text holds 77, memory now holds 78. After the import
    // slot 2 must have 77, and slot 0, which is being left, must have 78, so the switch saves
    // before it replaces the state.
    saves.s("Currencies", {{"gold", 78}});  // progress since the last save
    ASSERT_EQ(saves.import_into_slot(text, 2), game::SaveExporter::ImportResult::Ok);
    Json slot = read("s_2");
    EXPECT_EQ(slot["Currencies"]["gold"], 77.0);
    // The exported save said slot 0. The import rewrites the number to the slot it goes into,
    // otherwise the next load would send this save back to slot 0.
    EXPECT_EQ(slot["settings"]["save_slot"], 2);
    EXPECT_EQ(read("s")["settings"]["save_slot"], 2);
    EXPECT_EQ(read("s_0")["Currencies"]["gold"], 78.0);  // the slot being left was written first
    took("EXPORT_HINT_2");  // no translations here: the hint has no place for the path
}

TEST_F(SavesTest, ImportRefusesForeignOrBrokenTextAndChangesNothing) {
    // Builds the simplest text an import can take: one save line in base64, neither compressed nor
    // encrypted. The first use below succeeds, which shows that the two refusals built the same
    // way come from the author tag and not from the form.
    auto plain_text = [](const Json& save) { return engine::base64_encode(game::dump_save_line(save) + "\n"); };
    const std::string author = saves.settings().author;
    EXPECT_EQ(saves.import_into_slot(plain_text({{"author", author}, {"x", 1}}), 1),
              game::SaveExporter::ImportResult::Ok);  // an uncompressed text is accepted
    const std::string cases[] = {
        plain_text({{"x", 1}}),                 // no author tag
        plain_text({{"author", "other"}}),      // another game
        "@@not base64@@",
        "",
    };
    for (const auto& text : cases) {
        EXPECT_EQ(saves.import_into_slot(text, 3), game::SaveExporter::ImportResult::Invalid) << text;
        EXPECT_FALSE(exists("s_3"));
    }
    // A small text that inflates past the cap.
    game::SaveSettings tight;
    // The cap applies to the size after inflating. The 5000 equal letters shrink to a short text
    // that looks harmless by its length, but they unpack to five times the cap of 1000.
    tight.max_inflated = 1000;
    Saves capped(tight);
    std::string big(5000, 'a');
    auto packed = engine::zlib_compress(std::span(reinterpret_cast<const std::uint8_t*>(big.data()), big.size()));
    EXPECT_EQ(capped.import_into_slot(engine::base64_encode(*packed), 4), game::SaveExporter::ImportResult::Invalid);
}

TEST(SaveExporter, FileNameUsesLocalDateAndUtcSecondOfDay) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // A day has 86400 seconds and 20819 days make 1798761600. One second less is therefore second
    // 86399 of the last day, and one second more is second 1 of the next. With the zone set to UTC
    // the local date and the UTC second change together.
    EXPECT_EQ(game::SaveExporter::file_name(1798761599), "tolvane_2026-12-31_86399.txt");
    EXPECT_EQ(game::SaveExporter::file_name(1798761601), "tolvane_2027-01-01_1.txt");
}

TEST_F(SavesTest, ExportDeflatesAPlainSlotAndStoresAnEncryptedOne) {
    // A plain developer copy shrinks; an encrypted slot cannot and comes back whole all the same.
    std::string plain = R"({"author":")" + saves.settings().author + R"(","pad":")" + std::string(4000, 'x') + "\"}\n";
    write_plain("s_5", plain);
    const std::string deflated = saves.exporter.export_save(5, false);
    // The 4000 equal letters deflate to almost nothing. The bound is checked on the base64 text,
    // which is a third longer than the bytes it carries, and still leaves ample room.
    EXPECT_LT(deflated.size(), plain.size() / 4);
    ASSERT_EQ(saves.import_into_slot(deflated, 4), game::SaveExporter::ImportResult::Ok);
    EXPECT_EQ(read("s_4")["pad"], std::string(4000, 'x'));

    // Encrypted bytes have no repetition for deflate to use, so this half checks only that the
    // text comes back whole, not that it gets shorter.
    saves.s("Probe", {{"gold", 9}});
    ASSERT_TRUE(saves.save_all());
    const std::string stored = saves.exporter.export_save(0, false);
    ASSERT_EQ(saves.import_into_slot(stored, 3), game::SaveExporter::ImportResult::Ok);
    EXPECT_EQ(read("s_3")["Probe"]["gold"], 9.0);
    took("EXPORT_HINT_2");
}

TEST_F(SavesTest, ExportOfAMissingSlotWritesNothingAndSaysSo) {
    std::vector<std::string> messages;
    saves.exporter.message.connect([&](const std::string& m) { messages.push_back(m); });
    EXPECT_EQ(saves.exporter.export_save(6, false), "");
    EXPECT_EQ(messages, std::vector<std::string>{"NOTHING_TO_EXPORT"});
    // The check for a save comes before the folder is made, so a refused export leaves no empty
    // folder among the player's documents.
    EXPECT_FALSE(std::filesystem::exists(dirs.docs() / "Tolvane"));
}

TEST_F(SavesTest, SaveStringAndRemove) {
    // save_string() does not create missing folders: it returns false, and the caller has to
    // provide the folder.
    EXPECT_FALSE(game::Files::save_string(dirs.data() / "no_such_folder" / "x.txt", "t"));
    EXPECT_TRUE(game::Files::save_string(dirs.data() / "x.txt", "t"));
    game::Files::remove("missing");  // no error
    game::Files::write_log("hello");
    EXPECT_EQ(game::Files::read_log(), "hello");
    game::Files::remove_log();
    EXPECT_EQ(game::Files::read_log(), "");
}

TEST_F(SavesTest, ExportWithoutAWritableFolderSaysNoPermissionButFillsTheClipboard) {
    saves.s("x", {{"v", 1}});
    ASSERT_TRUE(saves.save_all());
    // A plain file at the folder's path makes creating the folder fail for any user, root
    // included, which removing permissions would not do. The text is still returned and still
    // reaches the clipboard, so the player loses only the file.
    std::ofstream(dirs.docs() / "Tolvane") << "a file where the export folder should be";
    std::vector<std::string> messages;
    saves.exporter.message.connect([&](const std::string& m) { messages.push_back(m); });
    std::string text = saves.exporter.export_save(0, true);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(engine::os().clipboard_get(), text);
    EXPECT_EQ(messages, std::vector<std::string>{"NO_PERMISSION"});
}

namespace {
// The order of a directory listing is not specified, so the names are sorted to make lists
// comparable. The result is a finished copy, which lets callers delete or move the files while
// they loop over it.
std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

TEST_F(SavesTest, WithBothWorkingFilesDamagedTheNewestWholeSlotIsLoadedAndKept) {
    const std::string key = saves.settings().save_key;
    auto slot = [&](int gold, Json times) {
        // The number 9 inside the save is wrong on purpose. The slot that counts is the one in the
        // file name, so a load that trusted the content would show 9 instead of 0 or 1.
        Json save = {{"Probe", {{"gold", gold}}}, {"settings", {{"save_slot", 9}}}};
        if (!times.is_null()) save["times"] = std::move(times);
        return save;
    };
    struct Case {
        const char* name;
        Json s_0, s_1;
        int expected_slot, expected_gold;
    };
    // In the first case s_0 has the later time inside, 2000 against 1000, and wins although its
    // file is an hour older. In the second case neither save has a time, so the file times decide
    // and s_1 with gold 21 wins.
    const Case cases[] = {
        {"the save's own time decides", slot(10, {{"last_save", 2000}}), slot(11, {{"last_save", 1000}}), 0, 10},
        {"the file's time without one", slot(20, nullptr), slot(21, nullptr), 1, 21},  // s_1 written later
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& name : names_in(dirs.data())) std::filesystem::remove_all(dirs.file(name));
        ASSERT_TRUE(game::Files::save("s_0", c.s_0, key));
        ASSERT_TRUE(game::Files::save("s_1", c.s_1, key));
        // Two files written one after the other may get the same time stamp. Moving one back an
        // hour makes the order certain, and it also sets the file time against the inner time in
        // the first case.
        std::filesystem::last_write_time(dirs.file("s_0"), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        write_plain("s", "garbage");
        write_plain("save.back", "{cut sho");
        Saves fresh;
        fresh.load_all();
        EXPECT_EQ(fresh.l("Probe")["gold"], c.expected_gold);
        EXPECT_EQ(fresh.l("settings")["save_slot"], c.expected_slot);  // the file's slot, not the copy's
        EXPECT_TRUE(took("loaded slot " + std::to_string(c.expected_slot) + " from s_"));
        EXPECT_TRUE(took("unreadable save: "));
        EXPECT_TRUE(took("unreadable backup: "));
        EXPECT_TRUE(took("moved file "));
        // The next save keeps the progress: the working files now hold it, and no slot lost it.
        ASSERT_TRUE(fresh.save_all());
        EXPECT_EQ(read("s")["Probe"]["gold"], c.expected_gold);
        EXPECT_EQ(read("s_" + std::to_string(c.expected_slot))["Probe"]["gold"], c.expected_gold);
    }
}

TEST_F(SavesTest, ANewGameNeverReplacesAWholeSlotFileWithoutKeepingIt) {
    // Loading with nothing on disk is what marks the game as new. The slot file has to be written
    // after this line, or the load would simply take it.
    saves.load_all();  // nothing on disk: a new game
    ASSERT_TRUE(saves.data().empty());
    // The slot file appears only now (another copy of the game, a restored file).
    ASSERT_TRUE(game::Files::save("s_0", Json{{"Probe", {{"gold", 500}}}}, saves.settings().save_key));
    saves.s("Probe", {{"gold", 1}});
    ASSERT_TRUE(saves.save_all());
    // The second save must not move s_0 aside again, because by then the file holds this game's
    // own progress. That is why exactly one kept copy is expected below.
    ASSERT_TRUE(saves.save_all());  // once the game is on disk it is no longer new
    std::vector<std::string> kept;
    for (const auto& name : names_in(dirs.data()))
        if (name.starts_with("s_0.kept-")) kept.push_back(name);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(read(kept[0])["Probe"]["gold"], 500.0);
    EXPECT_TRUE(took("a new game is saved in slot 0, which held a save"));
    EXPECT_TRUE(took("moved file s_0 to s_0.kept-"));
    EXPECT_EQ(read("s_0")["Probe"]["gold"], 1.0);
}

TEST_F(SavesTest, SpecialOrOversizedWorkingSaveIsMovedAsideWithoutBlocking) {
    const Json backup = {{"Probe", {{"gold", 3}}}};
    for (const char* kind : {"fifo", "sparse giant"}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(game::Files::save("save.back", backup, saves.settings().save_key));
        if (std::string(kind) == "fifo") {
            // Opening a pipe for reading waits until someone opens it for writing, and nobody does
            // here. A loader that opened the file before checking its type would hang the test
            // instead of failing it.
            ASSERT_EQ(::mkfifo(dirs.file("s").c_str(), 0600), 0);
        } else {
            write_plain("s", "{");
            // This gives the file a length of 2 GiB without writing that much, so the test stays
            // quick. The loader has to refuse by the size alone; reading it first would need all
            // that memory.
            std::filesystem::resize_file(dirs.file("s"), std::uintmax_t(1) << 31);
        }
        Saves fresh;
        fresh.load_all();
        EXPECT_EQ(fresh.l("Probe")["gold"], 3.0);
        EXPECT_FALSE(exists("s"));
        EXPECT_TRUE(took(std::string(kind) == "fifo" ? "it is not a regular file" : "it is larger than"));
        EXPECT_TRUE(took("moved file s to"));
        for (const auto& name : names_in(dirs.data())) std::filesystem::remove_all(dirs.file(name));
    }
}

TEST_F(SavesTest, LeftoversOfAKilledSaveGoAtStartAndAsideCopiesNeverCollide) {
    for (const std::string name : {"s", "save.back", "s_3"})
        write_plain(engine::temporary_path(dirs.file(name)).filename().string(), "half a save");
    write_plain("temp", "half a save");
    write_plain("s_3", "keep me");
    // No save is running in this process, so temporary files with its own number in the name can
    // only be leftovers and are removed. The slot file stays in place under its own name.
    saves.load_all();
    EXPECT_EQ(names_in(dirs.data()), (std::vector<std::string>{"s_3"}));

    // Two damaged copies of one file moved aside within one second both stay.
    const std::string first = game::Files::move_aside("s_3");
    write_plain("s_3", "damaged again");
    const std::string second = game::Files::move_aside("s_3");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(raw(first), "keep me");
    EXPECT_EQ(raw(second), "damaged again");
    EXPECT_TRUE(took("moved file s_3"));
}

TEST_F(SavesTest, ImportDecodesInMemoryAndIsCappedNearARealSave) {
    saves.s("Probe", {{"gold", 4}});
    ASSERT_TRUE(saves.save_all());
    const std::vector<std::string> before = names_in(dirs.data());
    // A run of one digit compresses extremely well, so the text stays small however large the
    // unpacked size is. That lets the test go one byte past the real cap.
    auto packed_text = [](std::size_t size) {
        std::string zeros(size, '0');
        auto packed = engine::zlib_compress(std::span(reinterpret_cast<const std::uint8_t*>(zeros.data()), zeros.size()));
        return engine::base64_encode(*packed);
    };
    // Refused texts leave nothing behind: a bomb just past the default cap, and a damaged stream.
    std::string damaged = engine::base64_encode(std::string("\x78\x9c garbage", 10));
    for (const std::string& text : {packed_text(saves.settings().max_inflated + 1), damaged}) {
        EXPECT_EQ(saves.import_into_slot(text, 3), game::SaveExporter::ImportResult::Invalid);
        EXPECT_EQ(names_in(dirs.data()), before);
    }
    EXPECT_LE(saves.settings().max_inflated, std::size_t(16) << 20);
    // An accepted import writes only the slot it becomes (and the working files of the switch).
    const std::string text = saves.exporter.export_save(0, false);
    ASSERT_EQ(saves.import_into_slot(text, 2), game::SaveExporter::ImportResult::Ok);
    // The switch rewrites files that already exist, so s_2 is the only new name to expect. Any
    // other new name would be a file the import left behind.
    std::vector<std::string> after = before;
    after.push_back("s_2");
    std::sort(after.begin(), after.end());
    EXPECT_EQ(names_in(dirs.data()), after);
    took("EXPORT_HINT_2");
}

TEST_F(SavesTest, ImportWhoseFirstWriteFailsChangesNothing) {
    saves.s("Probe", {{"gold", 6}});
    ASSERT_TRUE(saves.save_all());
    const std::string text = saves.exporter.export_save(0, false);
    saves.s("Probe", {{"gold", 7}});  // unsaved progress in the slot being left
    // An import saves the slot being left before anything else. Blocking that first write must
    // stop everything after it: no s_2, the working file byte for byte as before, and the unsaved
    // 7 still in memory.
    std::filesystem::create_directory(engine::temporary_path(dirs.file("s_0")));  // that slot cannot be written
    const std::string working = raw("s");
    EXPECT_EQ(saves.import_into_slot(text, 2), game::SaveExporter::ImportResult::NoPermission);
    EXPECT_FALSE(exists("s_2"));
    EXPECT_EQ(raw("s"), working);
    EXPECT_EQ(saves.l("Probe")["gold"], 7.0);  // still in memory, for the next save
    EXPECT_TRUE(took(engine::temporary_path(dirs.file("s_0")).filename().string()));
    EXPECT_TRUE(took("import stopped: the slot being left could not be written"));
    took("EXPORT_HINT_2");
    took("save failed");  // the cause's summary line, once a minute
}

TEST_F(SavesTest, RelativeDataFolderOverrideIsRefusedNotRedirected) {
    ::setenv("TOLVANE_DATA_DIR", "relative/data", 1);
    // The store was built while the variable still held the proper folder, yet this save must
    // fail, so the path is looked up again at the time of the write and not fixed once at the
    // start.
    saves.s("Probe", {{"gold", 1}});
    EXPECT_FALSE(saves.save_all());
    ::setenv("TOLVANE_DATA_DIR", dirs.data().c_str(), 1);
    // A relative path would depend on the folder the program was started from. The check makes
    // sure that no such folder was created before the save was refused.
    EXPECT_FALSE(std::filesystem::exists("relative/data"));
    EXPECT_TRUE(took("$TOLVANE_DATA_DIR must be an absolute path, not 'relative/data'"));
    took("save failed");
}

// ---- Choosing among the copies, and keeping what cannot be read -------------------------------

namespace {

// Callers choose the counter and the gold separately. Where a test gives both the same number, the
// gold that is loaded tells which copy it came from.
Json counted(int save_version, int gold, int slot = 0) {
    return Json{{"save_version", save_version}, {"save_version_1", 0}, {"Probe", {{"gold", gold}}},
                {"settings", {{"save_slot", slot}}}};
}

}  // namespace

TEST_F(SavesTest, TheNewestWholeCopyWinsAndTheOlderOnesAreKept) {
    const std::string key = saves.settings().save_key;
    struct Case {
        const char* name;
        int s, back, slot;  // save counters, 0 = no such file
        int gold;           // what the load must give
        std::vector<std::string> older;  // the copies set aside
    };
    // The highest counter wins, wherever it lies. With 4, 4 and 9 the slot file is loaded, and the
    // working save and the backup are both set aside. With 0, 6 and 8 there is no working save, so
    // only the backup is set aside. Copies that agree with the winner stay where they are.
    const Case cases[] = {
        {"all agree", 17, 17, 17, 17, {}},
        {"an older working save", 4, 17, 17, 17, {"s"}},
        {"only the slot is newer", 4, 4, 9, 9, {"s", "save.back"}},
        {"an older backup and slot", 20, 3, 3, 20, {"save.back", "s_0"}},
        {"no working save", 0, 6, 8, 8, {"save.back"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& name : names_in(dirs.data())) std::filesystem::remove_all(dirs.file(name));
        if (c.s) { ASSERT_TRUE(game::Files::save("s", counted(c.s, c.s), key)); }
        if (c.back) { ASSERT_TRUE(game::Files::save("save.back", counted(c.back, c.back), key)); }
        if (c.slot) { ASSERT_TRUE(game::Files::save("s_0", counted(c.slot, c.slot), key)); }
        Saves fresh;
        fresh.load_all();
        EXPECT_EQ(fresh.l("Probe")["gold"], c.gold);
        EXPECT_EQ(fresh.save_version, c.gold);
        std::vector<std::string> aside;
        for (const auto& name : names_in(dirs.data()))
            if (name.find(".older-") != std::string::npos) {
                // Cuts the name back to the file it came from: everything before the .older- mark,
                // so a set-aside backup counts as save.back whatever follows the mark.
                aside.push_back(name.substr(0, name.find(".older-")));
                // Kept whole: the older progress is still there to be read.
                EXPECT_EQ(read(name)["Probe"]["gold"], (name.starts_with("s.") ? c.s : name.starts_with("save.back") ? c.back : c.slot));
            }
        std::sort(aside.begin(), aside.end());
        std::vector<std::string> expected = c.older;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(aside, expected);
        // When all copies agree the player is told nothing. A notice appears only when a choice
        // was made, so that it keeps its meaning.
        if (c.older.empty()) {
            EXPECT_EQ(fresh.load_notice(), "");
        } else {
            EXPECT_TRUE(took("the newest copy"));
            EXPECT_TRUE(took("moved file "));
            EXPECT_NE(fresh.load_notice(), "");
            // The notice names the copy used and its counter.
            EXPECT_NE(fresh.load_notice().find("save " + std::to_string(c.gold)), std::string::npos) << fresh.load_notice();
        }
        // The next save carries the newest progress into every copy.
        ASSERT_TRUE(fresh.save_all());
        for (const char* f : {"s", "save.back", "s_0"}) EXPECT_EQ(read(f)["Probe"]["gold"], c.gold) << f;
        // Saving goes on from the counter of the copy that was loaded. With 4, 4 and 9 the next
        // save is 10, which puts it above each of the copies set aside.
        EXPECT_EQ(read("s")["save_version"], c.gold + 1);
    }
}

TEST_F(SavesTest, NoDamagedCopyIsEverOverwrittenWhateverTheMix) {
    const std::string key = saves.settings().save_key;
    const std::array<std::string, 3> files = {"s", "save.back", "s_0"};
    // Every mix of damaged (bit set) and whole copies of one save.
    for (int damaged = 0; damaged < 8; ++damaged) {
        SCOPED_TRACE("damaged mask " + std::to_string(damaged));
        for (const auto& name : names_in(dirs.data())) std::filesystem::remove_all(dirs.file(name));
        std::map<std::string, std::string> broken;
        for (int i = 0; i < 3; ++i) {
            // Bit 0 stands for the working save, bit 1 for the backup and bit 2 for the slot. Mask
            // 5, binary 101, damages s and s_0 and leaves save.back whole, so the backup must
            // supply the gold of 50.
            if (damaged & (1 << i)) {
                // The text names its own file, so two copies that got mixed up when they were
                // moved would show in the comparison below.
                broken[files[i]] = "{cut short " + files[i];
                write_plain(files[i], broken[files[i]]);
            } else {
                ASSERT_TRUE(game::Files::save(files[i], counted(5, 50), key));
            }
        }
        Saves fresh;
        fresh.load_all();
        // At mask 7 no copy is left to read and the game starts empty, so the gold is null. At
        // each of the other seven masks a whole copy gives 50.
        EXPECT_EQ(fresh.l("Probe")["gold"], damaged == 7 ? Json() : Json(50.0));
        fresh.s("Probe", {{"gold", 51}});
        ASSERT_TRUE(fresh.save_all());
        // Each damaged file is beside, byte for byte, and every copy now holds the new save.
        std::map<std::string, std::string> aside;
        for (const auto& name : names_in(dirs.data()))
            if (const auto at = name.find(".corrupt-"); at != std::string::npos) aside[name.substr(0, at)] = raw(name);
        // Comparing the maps works in both directions: a damaged file that vanished and a whole
        // file that was wrongly moved both fail. At mask 0 both maps are empty.
        EXPECT_EQ(aside, broken);
        for (const auto& f : files) EXPECT_EQ(read(f)["Probe"]["gold"], 51.0) << f;
        logged.clear();  // the unreadable and moved lines, checked above by their results
    }
}

TEST_F(SavesTest, ASaveOfAnotherKeyIsRefusedClearlyAndKeptNotTakenForDamage) {
    // Both copies are whole but were written with a key the store does not use. They get a mark of
    // their own, because with the right key they can still be read, which the loop below proves by
    // loading each of them.
    ASSERT_TRUE(game::Files::save("s", counted(3, 30), "0x000000000000"));
    ASSERT_TRUE(game::Files::save("save.back", counted(3, 30), "0x000000000000"));
    saves.load_all();
    EXPECT_TRUE(saves.data().empty());
    EXPECT_TRUE(took("written with another save key"));
    EXPECT_TRUE(took("moved file s to s.other-key-"));
    EXPECT_TRUE(took("moved file save.back to save.back.other-key-"));
    EXPECT_NE(saves.load_notice().find("another save key"), std::string::npos) << saves.load_notice();
    int aside = 0, corrupt = 0;
    for (const auto& name : names_in(dirs.data())) {
        aside += name.find(".other-key-") != std::string::npos;
        corrupt += name.find(".corrupt-") != std::string::npos;
        if (name.find(".other-key-") != std::string::npos) {
            EXPECT_EQ(game::Files::load_save(name, Json::object(), "0x000000000000")["Probe"]["gold"], 30.0);
        }
    }
    EXPECT_EQ(aside, 2);
    EXPECT_EQ(corrupt, 0);
    // The same for an import: refused with the reason, nothing written.
    ASSERT_TRUE(game::Files::save("s_4", counted(3, 30), "0x000000000000"));
    // The export hands out the slot's text without needing to open it with this store's key. The
    // refusal therefore comes on the import side, before anything is written to slot 1.
    const std::string text = saves.exporter.export_save(4, false);
    took("EXPORT_HINT_2");
    EXPECT_EQ(saves.import_into_slot(text, 1), game::SaveExporter::ImportResult::Invalid);
    EXPECT_FALSE(exists("s_1"));
}

TEST_F(SavesTest, AFailedSaveSaysWhyOncePerCauseAndLogsAtMostOnceAMinute) {
    std::vector<std::string> told;
    saves.save_failed.connect([&](const std::string& why) { told.push_back(why); });
    // The hook reads this through a reference, so changing it between the loops changes the cause
    // of failure without installing a new hook.
    int err = EROFS;
    engine::set_before_rename_hook([&](const std::filesystem::path& tmp) -> engine::Result<void> {
        engine::Error e = engine::make_error(engine::ErrorCode::Io, "cannot replace '" + tmp.string() + "': refused");
        // The system error decides the message the player gets: EROFS becomes the read-only text
        // and ENOSPC the disk-full text. The wording of the error goes to the log only.
        e.system_error = err;
        return e;
    });
    saves.s("Probe", {{"gold", 1}});
    // A hundred failures with one cause must emit the signal once. The next loop changes the
    // cause, and that is told at once, although no save has succeeded in between.
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(saves.save_all());  // a save every frame
    err = ENOSPC;
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(saves.save_all());
    engine::set_before_rename_hook(nullptr);
    EXPECT_EQ(told, (std::vector<std::string>{"SAVE_FAILED_READ_ONLY", "SAVE_FAILED_DISK_FULL"}));
    EXPECT_EQ(saves.save_problem(), game::Files::WriteProblem::DiskFull);
    // Each failing file once, each cause's summary once: not a line per frame.
    EXPECT_LE(logged.size(), 6u);
    logged.clear();
    ASSERT_TRUE(saves.save_all());
    EXPECT_EQ(saves.save_problem(), game::Files::WriteProblem::None);
    EXPECT_EQ(read("s")["Probe"]["gold"], 1.0);
    // After a success the same cause is told again.
    engine::set_before_rename_hook([&](const std::filesystem::path&) -> engine::Result<void> {
        engine::Error e = engine::make_error(engine::ErrorCode::Io, "disk full again");
        e.system_error = ENOSPC;
        return e;
    });
    // The cause is the same ENOSPC that was told last, but the successful save in between cleared
    // it. The count therefore rises from 2 to 3, so the player learns that saving has stopped
    // working again.
    EXPECT_FALSE(saves.save_all());
    engine::set_before_rename_hook(nullptr);
    EXPECT_EQ(told.size(), 3u);
    logged.clear();
}

TEST_F(SavesTest, TemporaryFilesAreTheWritersOwnAndOnlyDeadWritersLeftoversGo) {
    // The temporary name carries this process, so another writer never shares it.
    const auto tmp = engine::temporary_path(dirs.file("s"));
    EXPECT_EQ(tmp.filename().string(), "s." + std::to_string(::getpid()) + ".tmp");
    // A writer that has ended, and one that still runs (the test's parent).
    const pid_t child = ::fork();
    // The child leaves through _exit, so it runs none of the test program's own shutdown code. The
    // parent must also wait for it: until then the ended process still holds its number and could
    // pass for a running one.
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = "s." + std::to_string(child) + ".tmp";
    // The parent process is certain to be running during the test, so its number stands for
    // another writer at work, whose half-written file must not be touched.
    const std::string live = "s." + std::to_string(::getppid()) + ".tmp";
    const std::string own = tmp.filename().string();
    for (const auto& name : {dead, live, own, std::string("notes.tmp")}) write_plain(name, "half");
    saves.load_all();
    EXPECT_FALSE(exists(dead));
    EXPECT_FALSE(exists(own));
    EXPECT_TRUE(exists(live));
    EXPECT_TRUE(exists("notes.tmp"));  // not a temporary file of ours
}

TEST_F(SavesTest, OneGamePerDataFolderAndAKilledHoldersLockIsTakenOver) {
    std::string refusal;
    auto first = game::Files::lock_data_folder(refusal);
    ASSERT_TRUE(first) << refusal;
    EXPECT_TRUE(refusal.empty());
    // The first lock is still held, by this same process, and the second request is refused all
    // the same. The refusal text carries the holder's process number, which here is our own.
    auto second = game::Files::lock_data_folder(refusal);
    EXPECT_FALSE(second);
    EXPECT_NE(refusal.find("already running"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find(std::to_string(::getpid())), std::string::npos) << refusal;
    // Dropping the object frees the lock. Without this the child below could not take it, and the
    // test would prove nothing about a holder that was killed.
    first.reset();
    refusal.clear();
    // A holder killed without a word: the lock goes with its process.
    const pid_t child = ::fork();
    if (child == 0) {
        std::string r;
        auto held = game::Files::lock_data_folder(r);
        ::kill(::getpid(), SIGKILL);
    }
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(game::Files::lock_data_folder(refusal)) << refusal;
}

TEST(FilesLogThrottle, AKeyIsLoggedOnceAMinuteAndAResetForgetsIt) {
    namespace Files = game::Files;
    Files::reset_log_throttle();
    EXPECT_TRUE(Files::log_allowed("throttle test: a"));
    EXPECT_FALSE(Files::log_allowed("throttle test: a"));
    EXPECT_TRUE(Files::log_allowed("throttle test: b"));  // another key has its own minute
    Files::reset_log_throttle();
    EXPECT_TRUE(Files::log_allowed("throttle test: a"));
    // The throttle is shared by the whole process, so the keys used here are forgotten again
    // before another test runs.
    Files::reset_log_throttle();
}

namespace {

// Holds the background writer inside a write (at its rename) until opened, and counts the
// writes that got there.
struct WriteGate {
    std::mutex m;
    std::condition_variable cv;
    // Guarded by the mutex and set just once. An open gate stays open, so the writes that follow
    // pass straight through, and a test that wants to hold the writer again needs a new gate.
    bool open = false;
    std::atomic<int> entered{0};

    // The count goes up before the wait. That lets a test see that the writer has arrived while it
    // is still held; counting after the wait would leave wait_for_writes() stuck until the
    // release.
    void pass() {
        ++entered;
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return open; });
    }
    void release() {
        {
            // The flag changes under the mutex, so a writer cannot check it, find it closed and
            // then miss the wake-up. The lock is dropped before notifying so that the woken thread
            // does not run into it.
            std::lock_guard lock(m);
            open = true;
        }
        cv.notify_all();
    }
    void wait_for_writes(int n) const {
        while (entered.load() < n) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The hook keeps a pointer to this gate. The gate must outlive its use, so tests clear the
    // hook, after the writes have ended, before the gate goes out of scope. The empty result lets
    // the rename go ahead.
    void hook() {
        engine::set_before_rename_hook([this](const std::filesystem::path&) -> engine::Result<void> {
            pass();
            return {};
        });
    }
};

}  // namespace

TEST_F(SavesTest, ABackgroundSaveKeepsOnlyTheNewestWaitingStateAndItIsOnTheDiskWhenTheStoreGoes) {
    WriteGate gate;
    gate.hook();
    saves.s("a", {{"v", 1}});
    ASSERT_TRUE(saves.save_all_in_background());
    gate.wait_for_writes(1);  // the writer is inside the working save's write
    // Both saves are asked for while the writer is held, so they can only wait. The state with 3
    // takes the place of the one with 2, and 2 never reaches the disk.
    for (int v : {2, 3}) {
        saves.s("a", {{"v", v}});
        ASSERT_TRUE(saves.save_all_in_background());
    }
    EXPECT_TRUE(saves.writing());
    gate.release();
    saves.finish_writes();
    engine::set_before_rename_hook(nullptr);
    EXPECT_FALSE(saves.writing());
    // The first save's working file, then the third save's four files: the second save's files,
    // and the first one's other three, were taken over while they waited.
    EXPECT_EQ(gate.entered.load(), 5);
    for (const char* f : {"s", "save.back", "s_0"}) {
        EXPECT_EQ(read(f)["a"]["v"], 3.0) << f;
        // The counter rises when a save is asked for and not when it is written, so the third save
        // says 3 although the second one was dropped.
        EXPECT_EQ(read(f)["save_version"], 3.0) << f;
    }
    EXPECT_TRUE(exists("do_not_delete_files_in_this_folder_XD"));

    // The game closed right after a save: the store's end writes what waits.
    {
        WriteGate slow;
        slow.hook();
        auto store = std::make_unique<Saves>();
        store->load_all();
        store->s("a", {{"v", 4}});
        ASSERT_TRUE(store->save_all_in_background());
        // The release has to come from another thread, because destroying the store blocks this
        // one until the waiting files are written. The short pause makes it likely that the
        // destructor is already waiting when the gate opens.
        std::thread opener([&] {
            slow.wait_for_writes(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            slow.release();
        });
        store.reset();
        opener.join();
        engine::set_before_rename_hook(nullptr);
    }
    for (const char* f : {"s", "save.back", "s_0"}) EXPECT_EQ(read(f)["a"]["v"], 4.0) << f;
    for (const auto& e : std::filesystem::directory_iterator(dirs.data()))
        EXPECT_FALSE(e.path().filename().string().ends_with(".tmp")) << e.path();
}

TEST_F(SavesTest, ABackgroundSaveThatFailsIsToldOnTheGamesThreadOncePerCause) {
    const std::thread::id game_thread = std::this_thread::get_id();
    std::vector<std::string> told;
    std::vector<std::thread::id> told_on;
    saves.save_failed.connect([&](const std::string& why) {
        told.push_back(why);
        told_on.push_back(std::this_thread::get_id());
    });
    // Atomic, because the writer thread reads it inside the hook while the test thread sets it.
    // The flag below is shared in the same way.
    std::atomic<int> err{EROFS};
    std::atomic<bool> on_game_thread{false};
    engine::set_before_rename_hook([&](const std::filesystem::path& tmp) -> engine::Result<void> {
        if (std::this_thread::get_id() == game_thread) on_game_thread = true;
        engine::Error e = engine::make_error(engine::ErrorCode::Io, "cannot replace '" + tmp.string() + "': refused");
        e.system_error = err.load();
        return e;
    });
    saves.s("Probe", {{"gold", 1}});
    for (int i = 0; i < 50; ++i) {  // a save every frame, the outcomes taken as the frames go
        // The call returns true although the write is going to fail: it says that the save was
        // accepted. The outcome arrives later, through poll_writes() or finish_writes().
        ASSERT_TRUE(saves.save_all_in_background());
        saves.poll_writes();
    }
    saves.finish_writes();
    EXPECT_EQ(told, (std::vector<std::string>{"SAVE_FAILED_READ_ONLY"}));
    EXPECT_EQ(saves.save_problem(), game::Files::WriteProblem::ReadOnly);
    // Changed only after finish_writes(), so no save that was still waiting can fail with the new
    // cause and blur which message belongs to which loop.
    err = ENOSPC;
    ASSERT_TRUE(saves.save_all_in_background());
    saves.finish_writes();
    EXPECT_EQ(told, (std::vector<std::string>{"SAVE_FAILED_READ_ONLY", "SAVE_FAILED_DISK_FULL"}));
    EXPECT_FALSE(on_game_thread.load());  // the files were written off the game's thread
    // The signal must be emitted from the thread that polls, never from the writer, so listeners
    // may touch game state without locking.
    for (const std::thread::id id : told_on) EXPECT_EQ(id, game_thread);
    // Each failing file once, each cause's summary once: not a line a frame.
    EXPECT_TRUE(took("save failed"));
    EXPECT_TRUE(took("refused"));
    EXPECT_TRUE(logged.empty());
    engine::set_before_rename_hook(nullptr);
    ASSERT_TRUE(saves.save_all_in_background());
    saves.finish_writes();
    EXPECT_EQ(saves.save_problem(), game::Files::WriteProblem::None);
    EXPECT_EQ(read("s")["Probe"]["gold"], 1.0);
    EXPECT_EQ(told.size(), 2u);
}

TEST_F(SavesTest, LoadingAndSwitchingSlotsWaitForAQueuedSave) {
    saves.s("a", {{"v", 1}});
    ASSERT_TRUE(saves.save_all());
    // A background save of `v` whose first file is held at the gate, let go a moment later.
    const auto held_save = [&](WriteGate& gate, int v) {
        gate.hook();
        saves.s("a", {{"v", v}});
        EXPECT_TRUE(saves.save_all_in_background());
        gate.wait_for_writes(1);
        return std::thread([&gate] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            gate.release();
        });
    };
    WriteGate gate;
    std::thread opener = held_save(gate, 2);
    saves.s("a", {{"v", 9}});  // never saved
    // The load reads what the queued save writes, and does not take its temporary file for a
    // dead writer's.
    saves.load_all();
    opener.join();
    engine::set_before_rename_hook(nullptr);
    EXPECT_FALSE(saves.writing());
    // Three values compete: 1 from the first save, 2 in the queued one and 9 only in memory.
    // Getting 2 shows that the load waited for the queue and then replaced what was in memory.
    EXPECT_EQ(saves.l("a")["v"], 2.0);
    EXPECT_EQ(read("s_0")["a"]["v"], 2.0);

    // A slot switch right after a save: the slot being left holds that save.
    WriteGate second;
    std::thread opener2 = held_save(second, 5);
    // There is no s_1 file, so this starts an empty game in slot 1. The held save must reach s_0
    // first: if it were written later, it would put the old section and slot 0 back into the
    // working file.
    ASSERT_TRUE(saves.load_slot("s_1", 1));
    opener2.join();
    engine::set_before_rename_hook(nullptr);
    EXPECT_EQ(read("s_0")["a"]["v"], 5.0);
    EXPECT_EQ(read("s")["settings"]["save_slot"], 1.0);
    EXPECT_FALSE(read("s").contains("a"));
}

TEST_F(SavesTest, ANewGamesBackgroundSavesKeepTheSlotFileOnceAndWaitForNothingAfter) {
    saves.load_all();  // nothing on disk: a new game
    // Written after the load, so the store still takes its game for new and does not know about
    // this file until it saves.
    ASSERT_TRUE(game::Files::save("s_0", Json{{"Probe", {{"gold", 500}}}}, saves.settings().save_key));
    WriteGate gate;
    gate.hook();
    saves.s("Probe", {{"gold", 1}});
    ASSERT_TRUE(saves.save_all_in_background());
    gate.wait_for_writes(1);  // the first save is held inside its first file
    std::atomic<bool> released{false};
    std::thread opener([&] {
        // The pause is long so that the second save call below has plenty of time to return while
        // the gate is still closed.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        released = true;
        gate.release();
    });
    saves.s("Probe", {{"gold", 2}});
    ASSERT_TRUE(saves.save_all_in_background());
    // Setting a slot file aside concerns only the first save of a new game. If the second call
    // also waited for the writer, it could not return before the release, and the flag would
    // already be true.
    EXPECT_FALSE(released.load());  // it returned with the first save still held
    EXPECT_TRUE(saves.writing());
    opener.join();
    saves.finish_writes();
    engine::set_before_rename_hook(nullptr);
    std::vector<std::string> kept;
    for (const auto& name : names_in(dirs.data()))
        if (name.starts_with("s_0.kept-")) kept.push_back(name);
    // Two saves were asked for, but the old file is set aside once. A second copy would hold this
    // game's own gold instead of the 500 that was found there.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(read(kept[0])["Probe"]["gold"], 500.0);
    EXPECT_TRUE(took("a new game is saved in slot 0, which held a save"));
    EXPECT_TRUE(took("moved file s_0 to s_0.kept-"));
    for (const char* f : {"s", "save.back", "s_0"}) EXPECT_EQ(read(f)["Probe"]["gold"], 2.0) << f;
}
