#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/vec2.hpp"

namespace engine {

// Operating-system services the game uses. The engine's default answers headless runs (an
// in-memory clipboard, links only logged, the locale from the environment, a window that is only
// remembered); the SDL back end installs its own for the clipboard, links and the window.
class Os {
public:
    virtual ~Os() = default;

    virtual std::string clipboard_get() { return clipboard_; }
    virtual void clipboard_set(std::string_view text) { clipboard_ = std::string(text); }
    // Opens an http(s) link in the browser. Other schemes are refused (false).
    virtual bool open_url(std::string_view url);
    // "en", "de", "pt_BR", ... from the environment (LC_ALL, LC_MESSAGES, LANG), "en" when unset.
    virtual std::string system_locale() const;
    // "Linux", "Windows", "macOS", "Android", "iOS", "Web".
    virtual std::string os_name() const { return "Linux"; }
    // Keep the screen on (held off while a run plays); no-op headless.
    virtual void set_keep_screen_on(bool /*on*/) {}
    // The user's documents folder (exports go there): ~/Documents, else the home folder, else
    // the working folder.
    virtual std::string documents_dir() const;

    // The game's window, in window units. Headless there is none: the settings are remembered
    // so that they read back as set, and the window counts as focused.
    virtual Vec2i window_size() const { return window_size_; }
    virtual void set_window_size(Vec2i size) { window_size_ = size; }
    virtual bool fullscreen() const { return fullscreen_; }
    virtual void set_fullscreen(bool on) { fullscreen_ = on; }
    // Maximised to the screen's usable area (a window that is not full screen).
    virtual bool window_maximized() const { return maximized_; }
    virtual void maximize_window() { maximized_ = true; }
    // Back from maximised to its own size.
    virtual void restore_window() { maximized_ = false; }
    // Puts the window in the middle of the screen it is on.
    virtual void center_window() {}
    // The screen (display) the window is on, and moving it to another; an index past the
    // screens there are is ignored.
    virtual int window_screen() const { return screen_; }
    virtual void set_window_screen(int screen) { screen_ = screen; }
    virtual bool always_on_top() const { return always_on_top_; }
    virtual void set_always_on_top(bool on) { always_on_top_ = on; }
    virtual bool window_focused() const { return true; }
    // The custom mouse cursor: an image under the resource root and its hot spot. Headless it is
    // only remembered. False when the image cannot be used; the system cursor then stays.
    virtual bool set_cursor(std::string_view image, Vec2i /*hotspot*/) {
        cursor_ = std::string(image);
        return true;
    }
    // Back to the system's own cursor.
    virtual void reset_cursor() { cursor_.clear(); }
    // The custom cursor's image; empty while the system cursor shows.
    const std::string& cursor() const { return cursor_; }
    // The part of the window that no notch or rounded corner covers, in window units. Desktop
    // windows have none of those: the whole window, unless set (tests, phone back ends).
    struct SafeArea {
        Vec2i position;
        Vec2i size;
        bool operator==(const SafeArea&) const = default;
    };
    virtual SafeArea safe_area() const { return safe_area_ ? *safe_area_ : SafeArea{{0, 0}, window_size()}; }
    void set_safe_area(std::optional<SafeArea> area) { safe_area_ = area; }

    // Seconds since the Unix epoch, from the system clock.
    virtual double unix_time() const;
    // Environment variables.
    std::optional<std::string> env_get(const std::string& name) const;
    bool env_set(const std::string& name, const std::string& value);

    const std::string& last_opened_url() const { return last_url_; }

protected:
    std::string clipboard_;
    std::string last_url_;
    std::string cursor_;
    Vec2i window_size_{1080, 576};
    bool fullscreen_ = false;
    bool maximized_ = false;
    int screen_ = 0;
    bool always_on_top_ = false;
    std::optional<SafeArea> safe_area_;
};

Os& os();
void set_os(std::unique_ptr<Os> impl);  // nullptr restores the headless default

}  // namespace engine
