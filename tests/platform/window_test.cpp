/*
 * Checks how window sizes are clamped, how a real SDL window opens, and how the OS services behave
 * with and without a window attached. The clamping, headless and documents-folder tests need no
 * SDL setup, while the window tests share a fixture that starts and stops the video subsystem
 * around each test. An OS object keeps its own settings until a window is attached; from then on
 * its answers are compared with those of the window itself.
 */
#include "platform/window.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/sdl_os.hpp"
#include "platform/user_dirs.hpp"
#include "engine/io/error_capture.hpp"

namespace platform {
namespace {

using engine::Vec2i;

TEST(WindowSize, SizesNoScreenCanShowAreClampedToIt) {
    const Vec2i screen{1920, 1040}, minimum{540, 288}, fallback{1620, 864};
    struct Case {
        Vec2i wanted, want;
    } cases[] = {
        {{1280, 720}, {1280, 720}},
        {{5000, 3000}, {1920, 1040}},
        {{5000, 600}, {1920, 600}},
        {{100, 100}, {540, 288}},
        {{0, 0}, {1620, 864}},
        {{-5, 700}, {1620, 864}},
    };
    // Width and height are clamped separately, so 5000 x 600 becomes 1920 x 600. A zero or
    // negative side instead discards both: -5 x 700 gives the whole fallback, 1620 x 864.
    for (const Case& c : cases) EXPECT_EQ(clamp_window_size(c.wanted, screen, minimum, fallback), c.want);
    // A screen smaller than the minimum wins over it; an unknown screen leaves the size alone.
    EXPECT_EQ(clamp_window_size({800, 600}, {480, 320}, minimum, fallback), (Vec2i{480, 320}));
    EXPECT_EQ(clamp_window_size({3000, 2000}, {0, 0}, minimum, fallback), (Vec2i{3000, 2000}));
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The driver has to be chosen before SDL starts video. The final 0 keeps a value already
        // in the environment, so the tests can be run on another driver.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

TEST_F(WindowTest, OpensClampedToTheScreenWithAWorkingRenderer) {
    // It has to live through the bad cursor calls, because an error no capture takes is made a
    // failure by the strict log listener.
    ErrorCapture capture;  // the bad input below is reported
    SDL_Rect usable;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    WindowSettings s;
    // Four times the usable area is too large on both axes, whatever the display's size.
    s.size = {usable.w * 4, usable.h * 4};
    std::string error;
    auto w = Window::open(s, error);
    ASSERT_TRUE(w) << error;
    EXPECT_LE(w->size().x, usable.w);
    EXPECT_LE(w->size().y, usable.h);
    EXPECT_NE(w->renderer(), nullptr);
    w->set_size({10, 10});
    EXPECT_EQ(w->size(), Window::kMinimumSize);
    EXPECT_FALSE(w->set_cursor("no/such/cursor.png", {0, 0}));
    EXPECT_FALSE(w->set_cursor("../../etc/passwd", {0, 0}));
    EXPECT_NE(capture.take(), "");
}

TEST_F(WindowTest, OsServicesThroughSdl) {
    SdlOs os;
    os.clipboard_set("save text ✓");
    EXPECT_EQ(os.clipboard_get(), "save text ✓");
    os.set_keep_screen_on(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    os.set_keep_screen_on(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    // Links that are not plain web addresses never reach the desktop's opener.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "steam://run/1", "", "https://a b.example",
                            "https://example.org/\n--flag"})
        EXPECT_FALSE(os.open_url(url)) << url;
    EXPECT_FALSE(os.system_locale().empty());
}

TEST_F(WindowTest, OsWindowServicesActOnTheAttachedWindow) {
    std::string error;
    auto w = Window::open(WindowSettings{}, error);
    ASSERT_TRUE(w) << error;
    SdlOs os;
    // No window yet: the engine's remembered settings, as headless.
    os.set_fullscreen(true);
    EXPECT_TRUE(os.fullscreen());
    // The OS object remembers fullscreen, yet the open window must not change while it is not
    // attached.
    EXPECT_FALSE(SDL_GetWindowFlags(w->sdl()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    os.set_fullscreen(false);

    // The OS object gets a plain pointer while w keeps ownership. As w is declared first, it is
    // destroyed last and the window outlives the object using it.
    os.attach_window(w.get());
    os.set_window_size({700, 400});
    EXPECT_EQ(os.window_size(), (Vec2i{700, 400}));
    EXPECT_EQ(os.window_size(), w->size());
    os.set_window_size({10, 10});  // clamped like the window's own
    EXPECT_EQ(os.window_size(), Window::kMinimumSize);
    os.set_always_on_top(true);
    // Compared with the window's own answer and not with true, so the check holds even where the
    // video driver does not honour the request.
    EXPECT_EQ(os.always_on_top(), w->always_on_top());
    os.set_fullscreen(true);
    EXPECT_EQ(os.fullscreen(), w->fullscreen());
    EXPECT_EQ(os.window_focused(), w->focused());
    EXPECT_FALSE(os.documents_dir().empty());
}

TEST(HeadlessOs, WindowSettingsReadBackAsSetAndTheFolderIsThere) {
    engine::Os os;
    EXPECT_EQ(os.window_size(), (Vec2i{1080, 576}));
    os.set_window_size({1620, 864});
    os.set_fullscreen(true);
    os.set_always_on_top(true);
    EXPECT_EQ(os.window_size(), (Vec2i{1620, 864}));
    EXPECT_TRUE(os.fullscreen());
    EXPECT_TRUE(os.always_on_top());
    EXPECT_TRUE(os.window_focused());
    EXPECT_TRUE(std::filesystem::is_directory(os.documents_dir())) << os.documents_dir();
}

TEST(UserDirs, DocumentsFolderFromTheXdgFile) {
    const std::string home = "/home/ann";
    struct Case {
        const char* text;
        // No value means that the text holds no usable entry for the key.
        std::optional<std::string> want;
    } cases[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", "/home/ann/Docs"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_DOCUMENTS_DIR=\"/data/papers/\"", "/data/papers"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", std::nullopt},  // "unset"
        {"XDG_DOCUMENTS_DIR=relative/path\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"relative\"\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"$HOME/unterminated\n", std::nullopt},
        {"XDG_DOCUMENTS_DIRECTORY=\"$HOME/x\"\n", std::nullopt},
        {"", std::nullopt},
    };
    // A trailing slash is dropped, so /data/papers/ gives /data/papers. The path must be quoted,
    // closed and absolute once $HOME is replaced, and the key must match in full.
    for (const Case& c : cases) EXPECT_EQ(parse_xdg_user_dir(c.text, "XDG_DOCUMENTS_DIR", home), c.want) << c.text;
    EXPECT_FALSE(documents_dir().empty());
}

}  // namespace
}  // namespace platform
