#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/io/crypto.hpp"
#include "fakes/temp_user_dirs.hpp"
#include "game/core/files.hpp"
#include "game/core/save_settings.hpp"

using game::Json;

namespace {

// A state big enough that writing it takes a measurable while, marked so a reader can tell the
// old state from the new one and see that it is whole.
Json state(int mark) {
    return Json{{"mark", mark}, {"filler", std::string(std::size_t(256) << 10, static_cast<char>('a' + mark))}};
}

}  // namespace

// A child process saves a new state over an old one and is killed at points spread over the
// whole write (and once not at all); after each kill a fresh read must give the old or the new
// state, whole.
TEST(SaveKill, AKilledSaveLeavesTheOldOrTheNewStateWhole) {
    fakes::TempUserDirs dirs;
    const std::string key = game::SaveSettings{}.save_key;
    const std::filesystem::path file = dirs.file("s");
    const std::string old_line = game::dump_save_line(state(1)) + "\n";
    const std::string new_line = game::dump_save_line(state(2)) + "\n";

    // The first write derives the key; the children inherit it, so they only write.
    ASSERT_TRUE(game::Files::save_line_to(file, new_line, key));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(game::Files::save_line_to(file, new_line, key));
    const auto one_write = std::chrono::steady_clock::now() - start;

    constexpr int kPoints = 60;
    int saw_old = 0, saw_new = 0;
    for (int i = 0; i <= kPoints; ++i) {
        SCOPED_TRACE("kill point " + std::to_string(i));
        ASSERT_TRUE(game::Files::save_line_to(file, old_line, key));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            const char go = 'x';
            const bool sent = ::write(ready[1], &go, 1) == 1;
            const bool ok = sent && game::Files::save_line_to(file, new_line, key);
            ::_exit(ok ? 0 : 1);
        }
        ::close(ready[1]);
        char go = 0;
        ASSERT_EQ(::read(ready[0], &go, 1), 1);
        ::close(ready[0]);
        int status = 0;
        if (i < kPoints) {
            // Offsets from the start of the write to a little past its usual end.
            std::this_thread::sleep_for(one_write * i * 5 / (kPoints * 4));
            ::kill(child, SIGKILL);
            ASSERT_EQ(::waitpid(child, &status, 0), child);
        } else {
            ASSERT_EQ(::waitpid(child, &status, 0), child);  // left alone, it finishes
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }

        // Whole means byte for byte: the decrypted file is one of the two lines.
        auto text = engine::read_encrypted_text(file, key);
        ASSERT_TRUE(text) << text.error().message;
        ASSERT_TRUE(*text == old_line || *text == new_line) << "a torn file of " << text->size() << " bytes";
        ++(*text == new_line ? saw_new : saw_old);
    }
    EXPECT_GE(saw_new, 1);
    // And the game's own reader takes what is left as a save.
    game::SaveFileRead read = game::Files::read_save_from(file, key);
    ASSERT_EQ(read.state, game::SaveFileState::Ok) << read.detail;
    EXPECT_EQ(read.value.value("mark", 0.0), 2.0);
    RecordProperty("old_states", saw_old);
    RecordProperty("new_states", saw_new);
}
