// The executable's own checks: bad values and missing resources stop it with a message, and an
// image it cannot write is never reported as written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "tests/fakes/run_app.hpp"

namespace {

using Outcome = fakes::AppOutcome;

// Runs the game with `args` (shell words) and the environment prefix `env`.
Outcome run(const std::string& args, const std::string& env = "") { return fakes::run_app(args, env); }

}  // namespace

TEST(CommandLine, BadValuesAndAMissingAssetsFolderStopWithAMessage) {
    struct Case {
        const char* args;
        const char* env;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"--frames 99999999999999999999999", "", 2, "--frames wants a whole number from 0 to"},
        {"--frames 3000000000", "", 2, "--frames wants a whole number from 0 to"},
        {"--frames -1", "", 2, "--frames wants"},
        {"--headless --seed", "", 2, "--seed needs a number"},
        {"--headless --seed abc", "", 2, "--seed wants a whole number from 0 to 18446744073709551615, not 'abc'"},
        {"--headless --seed -4", "", 2, "--seed wants a whole number"},
        {"--headless --seed 12x", "", 2, "--seed wants a whole number"},
        {"--headless --seed 99999999999999999999999", "", 2, "--seed wants a whole number"},
        {"--seed 4 --frames 1", "", 2, "--seed and --no-spend are for a --headless game"},
        {"--no-spend", "", 2, "--seed and --no-spend are for a --headless game"},
        {"--gallery-town", "", 2, "a file name"},
        {"--headless --locale fr", "", 2, "--locale wants one of en, zh, not 'fr'"},
        {"--headless --locale", "", 2, "--locale needs a language code"},
        {"--trait-report", "TOLVANE_ASSETS=/no/such/assets", 1, "no assets folder found; looked in $TOLVANE_ASSETS (/no/such/assets)"},
        {"--headless --frames 1", "TOLVANE_ASSETS=/no/such/assets", 1, "no assets folder found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome r = run(c.args, c.env);
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

// The line after a headless game, without its speed figure.
std::string summary_of(const std::string& output) {
    const std::size_t at = output.rfind("\nframes ");
    if (at == std::string::npos) return {};
    std::string line = output.substr(at + 1, output.find('\n', at + 1) - at - 1);
    return line.substr(0, line.rfind(", "));
}

TEST(CommandLine, ASeededHeadlessGameReplaysAndThenPlaysOnFromItsSave) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("tolvane-replay-" + std::to_string(::getpid()));
    auto play = [&root](const std::string& folder, const std::string& args) {
        const std::filesystem::path data = root / folder;
        std::filesystem::create_directories(data);
        return run("--headless " + args, "TOLVANE_DATA_DIR='" + data.string() + "' TOLVANE_DOCUMENTS_DIR='" +
                                             (root / "docs").string() + "'");
    };
    const Outcome a = play("a", "--seed 31 --frames 2400");
    const Outcome b = play("b", "--seed 31 --frames 2400");
    ASSERT_EQ(a.status, 0) << a.output;
    ASSERT_EQ(b.status, 0) << b.output;
    EXPECT_NE(summary_of(a.output).find("frames 2400, wave reached"), std::string::npos) << a.output;
    EXPECT_EQ(summary_of(a.output), summary_of(b.output));
    EXPECT_NE(summary_of(a.output).find("bought"), std::string::npos);
    // The end saved; the next start on that folder goes on from there and plays.
    EXPECT_TRUE(std::filesystem::exists(root / "a" / "s"));
    const Outcome again = play("a", "--seed 32 --frames 2400 --no-spend");
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_NE(summary_of(again.output).find("runs 1 started"), std::string::npos) << again.output;
    EXPECT_EQ(summary_of(again.output).find("bought"), std::string::npos);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

// The start-up path of the program itself, in each shipped language: the summary line counts the
// texts shown without one, and there are none. The Chinese game plays on past a fallen wall, its
// summary and into the next run.
TEST(CommandLine, AHeadlessRunInEitherLanguageMissesNoText) {
    struct Case {
        const char* locale;
        int frames;
        int runs;  // started at least
    };
    for (const Case& c : {Case{"en", 3000, 1}, Case{"zh", 20000, 2}}) {
        SCOPED_TRACE(c.locale);
        const Outcome r = run("--headless --seed 7 --frames " + std::to_string(c.frames) + " --locale " + c.locale);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(", missed texts 0, "), std::string::npos) << r.output;
        const std::size_t at = r.output.find(", runs ");
        ASSERT_NE(at, std::string::npos) << r.output;
        EXPECT_GE(std::stoi(r.output.substr(at + 7)), c.runs) << r.output;
    }
}

#ifdef TOLVANE_HAS_PLATFORM
// Every picture mode drawn in each shipped language names no text it missed.
TEST(CommandLine, EveryPictureInEitherLanguageMissesNoText) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("tolvane-pictures-texts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const char* locale : {"en", "zh"}) {
        for (const char* mode : {"--gallery-ui", "--gallery-popups", "--gallery-hud", "--gallery-battle", "--gallery-progression",
                                 "--gallery-town", "--screenshot"}) {
            SCOPED_TRACE(std::string(mode) + " " + locale);
            const std::string stem = (folder / (std::string(mode + 2) + "-" + locale)).string();
            const std::string png = stem + ".png";
            const Outcome r = run(std::string(mode) + " '" + png + "' --locale " + locale +
                                  (std::string(mode) == "--screenshot" ? " --frames 120" : ""));
            EXPECT_EQ(r.status, 0) << r.output;
            EXPECT_EQ(r.output.find("missed texts"), std::string::npos) << r.output;
            // The screens' gallery names each picture after its screen.
            EXPECT_TRUE(std::filesystem::exists(png) || std::filesystem::exists(stem + "-building.png"));
        }
    }
    std::filesystem::remove_all(folder);
}

TEST(CommandLine, AnImageThatCannotBeWrittenIsAnErrorNotAWrittenFile) {
    const std::filesystem::path missing_folder = std::filesystem::temp_directory_path() / "tolvane-no-such-folder" / "shot.png";
    const std::string cases[] = {
        "--screenshot /dev/full --frames 1",
        "--gallery-ui /dev/full",
        "--gallery-town /dev/full",
        "--screenshot '" + missing_folder.string() + "' --frames 1",
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args);
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("tolvane: cannot "), std::string::npos) << r.output;
    }
    EXPECT_FALSE(std::filesystem::exists(missing_folder));
}

TEST(CommandLine, TheTownPictureIsAPngFile) {
    const std::filesystem::path png = std::filesystem::temp_directory_path() / "tolvane-town-gallery.png";
    std::filesystem::remove(png);
    const Outcome r = run("--gallery-town '" + png.string() + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    std::FILE* f = std::fopen(png.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::array<unsigned char, 8> head{};
    EXPECT_EQ(std::fread(head.data(), 1, head.size(), f), head.size());
    std::fclose(f);
    EXPECT_EQ(head[1], 'P');
    EXPECT_EQ(head[2], 'N');
    EXPECT_EQ(head[3], 'G');
    std::filesystem::remove(png);
}
#endif

TEST(CommandLine, ASecondGameOnADataFolderInUseSaysSoAndTouchesNothing) {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "tolvane-two-games-XXXXXX").string();
    const fs::path root = ::mkdtemp(tmpl.data());
    const std::string env = "TOLVANE_DATA_DIR='" + (root / "data").string() + "' TOLVANE_DOCUMENTS_DIR='" +
                            (root / "docs").string() + "'";
    fs::create_directories(root / "data");
    // A first game plays and saves, so the folder holds the files of a game.
    ASSERT_EQ(run("--headless --frames 600", env).status, 0);
    auto snapshot = [&] {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(root / "data")) {
            std::ifstream in(e.path(), std::ios::binary);
            files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    };
    // A game that keeps running holds the folder.
    const std::string command = env + " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec '" TOLVANE_APP "' --headless > /dev/null 2>&1";
    const pid_t first = ::fork();
    if (first == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(first, 0);
    // Until it has the lock: its id is in the lock file.
    const fs::path lock = root / "data" / "game.lock";
    for (int i = 0; i < 400; ++i) {
        std::ifstream in(lock);
        long pid = 0;
        if (in >> pid && pid == first) break;
        ::usleep(25000);
    }
    const Outcome second = run("--headless --frames 600", env);
    EXPECT_EQ(second.status, 4) << second.output;
    EXPECT_NE(second.output.find("another copy of the game is already running"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find(std::to_string(first)), std::string::npos) << second.output;
    // A game that is killed leaves the lock behind, and the next start takes it over.
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    const Outcome third = run("--headless --frames 60", env);
    EXPECT_EQ(third.status, 0) << third.output;
    // A refused start writes nothing: with the folder held (here by the test itself, which
    // writes nothing meanwhile) every file stays as it was, byte for byte.
    {
        const pid_t keeper = ::fork();
        if (keeper == 0) {
            const int fd = ::open(lock.c_str(), O_RDWR);
            ::flock(fd, LOCK_EX);
            ::pause();
            ::_exit(0);
        }
        ::usleep(200000);
        const auto before = snapshot();
        const Outcome refused = run("--headless --frames 600", env);
        EXPECT_EQ(refused.status, 4) << refused.output;
        EXPECT_EQ(snapshot(), before);
        ::kill(keeper, SIGKILL);
        ::waitpid(keeper, nullptr, 0);
    }
    std::error_code ec;
    fs::remove_all(root, ec);
}
