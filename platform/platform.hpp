#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_event.hpp"
#include "engine/render/draw_list.hpp"
#include "platform/font_library.hpp"
#include "platform/input_translator.hpp"
#include "platform/renderer.hpp"
#include "platform/window.hpp"

struct SDL_Surface;

namespace platform {

struct PlatformOptions {
    // false: no window; drawing goes to an image of the design size on the software renderer.
    bool window = true;
    bool audio = true;
    WindowSettings window_settings;
    engine::Vec2 design_size{1080, 576};
};

// What the frame loop asks of the game.
struct FrameCallbacks {
    std::function<void(const engine::InputEvent&)> input;  // each event, before the frame's step
    std::function<void(double real_delta)> step;           // advance the game
    std::function<void(engine::DrawList&)> draw;           // fill the frame's draw list (sorted, as CanvasCollector leaves it)
    std::function<bool()> keep_running;                    // unset or true: go on; false ends run() after the frame
};

// A message box for a problem that stops the game before its window opens. False when no box
// could be shown (no display); the caller has printed the message anyway.
bool show_error_box(const std::string& title, const std::string& text);

// The SDL back end as one piece: starts SDL, installs the real font metrics, the SDL operating
// system services and the sound device into the engine (and puts the engine's defaults back on
// destruction), and owns the window or the offscreen image with its renderer.
class Platform {
public:
    static std::unique_ptr<Platform> start(const PlatformOptions& options, std::string& error);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    FontLibrary& fonts() { return *fonts_; }
    Renderer& renderer() { return *renderer_; }
    Window* window() { return window_.get(); }  // nullptr offscreen

    // Window frames until a close request or `max_frames` (below 0: no limit). F11 and Alt+Enter
    // toggle full screen. Returns the frames run.
    long run(FrameCallbacks& frame, long max_frames = -1);
    // `frames` frames of 1/60 s each, the last one drawn but not shown (offscreen runs and tests).
    void run_offscreen(FrameCallbacks& frame, long frames);
    // Draws `list` now and shows it (a window) or leaves it in the image (offscreen).
    void present(const engine::DrawList& list);
    // The last drawn frame as a PNG file. `edit`, when given, may change a copy of the frame's
    // ARGB8888 pixels (rows `stride` pixels apart) before it is encoded.
    using PixelEdit = std::function<void(std::uint32_t* argb, int width, int height, int stride)>;
    bool save_png(const std::string& file, std::string& error, const PixelEdit& edit = {});

private:
    Platform() = default;
    void deliver_events(FrameCallbacks& frame, bool& quit);

    PlatformOptions options_;
    bool sdl_started_ = false;
    FontLibrary* fonts_ = nullptr;  // owned by the engine as its font metrics
    std::unique_ptr<Window> window_;
    SDL_Surface* target_ = nullptr;
    struct SDL_Renderer* offscreen_renderer_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    InputTranslator input_;
    std::vector<engine::InputEvent> events_;
    engine::DrawList list_;
};

}  // namespace platform
