#pragma once
#include <memory>
#include <string>

#include "engine/math/vec2.hpp"
#include "engine/render/viewport.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Cursor;

namespace platform {

struct WindowSettings {
    // 1.5 times the design resolution: fits a 1080p screen with room for a task bar.
    engine::Vec2i size{1620, 864};
    bool fullscreen = false;
    bool always_on_top = false;
    std::string title = "Tolvane";
};

// A window size a screen can show: sizes that do not fit the usable area are cut to it (and kept
// at least `minimum`); unset or nonsensical sizes give `fallback`, cut the same way.
engine::Vec2i clamp_window_size(engine::Vec2i wanted, engine::Vec2i usable, engine::Vec2i minimum,
                                engine::Vec2i fallback);

// The game's window and its renderer: resizable, with a minimum size, full screen on the
// desktop's resolution, optionally always on top. The renderer is the accelerated one when the
// machine has it and the software one otherwise.
class Window {
public:
    static constexpr engine::Vec2i kMinimumSize{540, 288};

    // Needs SDL's video subsystem. Nothing, with `error` set, when no window can be made.
    static std::unique_ptr<Window> open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    bool software() const { return software_; }

    engine::Vec2i size() const;   // in window units (what mouse positions use)
    void set_size(engine::Vec2i size);  // clamped to the screen
    void set_fullscreen(bool on);
    bool fullscreen() const;
    void toggle_fullscreen() { set_fullscreen(!fullscreen()); }
    bool maximized() const;
    void maximize();
    void restore();
    // In the middle of the screen it is on.
    void center();
    // The display the window is on; moving to a display that does not exist does nothing.
    int screen() const;
    void set_screen(int screen);
    void set_always_on_top(bool on);
    bool always_on_top() const;
    bool focused() const;
    // A mouse cursor from an image under the resource root; false (and the system cursor) when
    // the image cannot be read.
    bool set_cursor(const std::string& image, engine::Vec2i hotspot);
    // The system's own cursor again.
    void reset_cursor();
    // The design area in window units, for input.
    engine::Viewport input_viewport(engine::Vec2 design) const;

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Cursor* cursor_ = nullptr;
    bool software_ = false;
};

}  // namespace platform
