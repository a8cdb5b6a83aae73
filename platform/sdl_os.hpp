#pragma once
#include <string>
#include <string_view>

#include "engine/os/os.hpp"

namespace platform {

class Window;

// The operating system through SDL: the system clipboard, the browser, the preferred language,
// the screen saver and the game's window. Without a video device the engine's in-memory
// clipboard stands in; without a window, the engine's remembered window settings.
class SdlOs : public engine::Os {
public:
    std::string clipboard_get() override;
    void clipboard_set(std::string_view text) override;
    // Only http and https links reach the browser: a link from a data table or a save must not
    // start a program or open a local file.
    bool open_url(std::string_view url) override;
    std::string system_locale() const override;
    void set_keep_screen_on(bool on) override;

    // XDG user dirs, with the engine's fallbacks.
    std::string documents_dir() const override;

    // The window these calls act on (nullptr: none); it must outlive its use here.
    void attach_window(Window* window) { window_ = window; }
    engine::Vec2i window_size() const override;
    void set_window_size(engine::Vec2i size) override;  // clamped to the screen
    bool fullscreen() const override;
    void set_fullscreen(bool on) override;
    bool window_maximized() const override;
    void maximize_window() override;
    void restore_window() override;
    void center_window() override;
    int window_screen() const override;
    void set_window_screen(int screen) override;
    bool always_on_top() const override;
    void set_always_on_top(bool on) override;
    bool window_focused() const override;
    bool set_cursor(std::string_view image, engine::Vec2i hotspot) override;
    void reset_cursor() override;

    bool keeps_screen_on() const { return keep_on_; }

private:
    bool keep_on_ = false;
    Window* window_ = nullptr;
};

}  // namespace platform
