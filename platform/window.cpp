/*
 * Owns an SDL window with its renderer and custom cursor, and wraps the SDL calls that change or
 * query them. open() builds everything and yields either a usable Window or an error text.
 * Requested sizes, at opening and later, pass through clamp_window_size() with the usable area of
 * a display. State such as fullscreen or focus is read from SDL on each call, so changes made by
 * the user or the window manager show up.
 */
#include "platform/window.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>

#include "engine/resources/resource_root.hpp"
#include "engine/io/error_report.hpp"

namespace platform {

// Each axis is limited separately: wanted 3000x500 with a minimum of 800x600 on a usable 1920x1040
// gives 1920x600. If either wanted side is not positive, the whole fallback replaces it. An
// unknown usable area sets no upper limit.
engine::Vec2i clamp_window_size(engine::Vec2i wanted, engine::Vec2i usable, engine::Vec2i minimum,
                                engine::Vec2i fallback) {
    if (wanted.x <= 0 || wanted.y <= 0) wanted = fallback;
    if (usable.x <= 0 || usable.y <= 0) usable = {std::max(wanted.x, minimum.x), std::max(wanted.y, minimum.y)};
    // The screen wins over the minimum: a window larger than its screen cannot be used.
    return {std::min(std::max(wanted.x, minimum.x), usable.x), std::min(std::max(wanted.y, minimum.y), usable.y)};
}

namespace {
// Before a window exists, or when SDL cannot tell its display, display 0 is used. The full bounds
// stand in when the usable ones are unavailable, and {0, 0} tells clamp_window_size() that the
// area is unknown.
engine::Vec2i usable_area(SDL_Window* w) {
    const int display = w ? std::max(SDL_GetWindowDisplayIndex(w), 0) : 0;
    SDL_Rect r{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(display, &r) != 0 && SDL_GetDisplayBounds(display, &r) != 0) return {0, 0};
    return {r.w, r.h};
}
}  // namespace

// On failure the early returns let the unique_ptr destroy whatever was already created, with the
// reason left in `error`.
std::unique_ptr<Window> Window::open(const WindowSettings& settings, std::string& error) {
    std::unique_ptr<Window> win(new Window());
    const engine::Vec2i size = clamp_window_size(settings.size, usable_area(nullptr), kMinimumSize, WindowSettings{}.size);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (settings.always_on_top) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    win->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                                    size.y, flags);
    if (!win->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(win->window_, kMinimumSize.x, kMinimumSize.y);
    // A vsynced accelerated renderer is tried first, and the software one only if that fails.
    win->renderer_ = SDL_CreateRenderer(win->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!win->renderer_) {
        engine::log_print("window", std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software");
        win->renderer_ = SDL_CreateRenderer(win->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!win->renderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    // Asks the renderer itself which kind it is, rather than assuming from which attempt
    // succeeded.
    win->software_ = SDL_GetRendererInfo(win->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    return win;
}

// The null checks allow for a window that open() gave up on halfway. The renderer goes before the
// window it draws to.
Window::~Window() {
    if (cursor_) SDL_FreeCursor(cursor_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

// In window units, which can be fewer than the output pixels because the window allows high DPI.
engine::Vec2i Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

// Limits the size to the display the window is on now, whereas open() has to use display 0.
void Window::set_size(engine::Vec2i size) {
    const engine::Vec2i s = clamp_window_size(size, usable_area(window_), kMinimumSize, WindowSettings{}.size);
    SDL_SetWindowSize(window_, s.x, s.y);
}

void Window::set_fullscreen(bool on) { SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

bool Window::maximized() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0; }

void Window::maximize() { SDL_MaximizeWindow(window_); }

void Window::restore() { SDL_RestoreWindow(window_); }

void Window::center() {
    const int screen = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(screen), SDL_WINDOWPOS_CENTERED_DISPLAY(screen));
}

int Window::screen() const { return std::max(0, SDL_GetWindowDisplayIndex(window_)); }

// An unknown index is ignored, and so is the current screen, so a window the user has placed there
// is not recentred.
void Window::set_screen(int screen) {
    if (screen < 0 || screen >= SDL_GetNumVideoDisplays() || screen == this->screen()) return;
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(screen), SDL_WINDOWPOS_CENTERED_DISPLAY(screen));
}

// SDL's desktop flag contains the plain fullscreen bit, so this is true for either kind of
// fullscreen.
bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::set_always_on_top(bool on) { SDL_SetWindowAlwaysOnTop(window_, on ? SDL_TRUE : SDL_FALSE); }

bool Window::always_on_top() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_ALWAYS_ON_TOP) != 0; }

bool Window::focused() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0; }

// Any failure is logged and leaves the cursor in use as it was.
bool Window::set_cursor(const std::string& image, engine::Vec2i hotspot) {
    const std::string file = engine::resource_path(image);
    SDL_Surface* s = file.empty() ? nullptr : IMG_Load(file.c_str());
    if (!s) {
        engine::log_error("window", "cannot read cursor image '" + image + "': " + IMG_GetError());
        return false;
    }
    // SDL refuses a hotspot outside the image, so it is pulled in: 40 on a 32-pixel side becomes
    // 31.
    SDL_Cursor* c = SDL_CreateColorCursor(s, std::clamp(hotspot.x, 0, s->w - 1), std::clamp(hotspot.y, 0, s->h - 1));
    SDL_FreeSurface(s);
    if (!c) {
        engine::log_error("window", "cannot make a cursor of '" + image + "': " + SDL_GetError());
        return false;
    }
    // The new cursor is made current before the old one is freed, because freeing the current one
    // makes SDL fall back to its default.
    SDL_SetCursor(c);
    if (cursor_) SDL_FreeCursor(cursor_);
    cursor_ = c;
    return true;
}

// Switches to the default before freeing, then clears the pointer so that neither the destructor
// nor a later set_cursor() frees it twice.
void Window::reset_cursor() {
    SDL_SetCursor(SDL_GetDefaultCursor());
    if (cursor_) SDL_FreeCursor(cursor_);
    cursor_ = nullptr;
}

// Uses window units rather than output pixels, matching the coordinates SDL gives for mouse
// events.
engine::Viewport Window::input_viewport(engine::Vec2 design) const {
    const engine::Vec2i s = size();
    engine::Viewport v;
    v.design_size = design;
    v.window_size = {static_cast<float>(s.x), static_cast<float>(s.y)};
    return v;
}

}  // namespace platform
