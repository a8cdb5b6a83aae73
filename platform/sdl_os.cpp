/*
 * Sends operating-system calls to SDL or to the attached window, and in most cases falls back to
 * the engine's Os base when SDL video or the window is absent. Window calls test window_ each
 * time, so attaching or detaching a window takes effect on the next call. Clipboard text and
 * cursor changes are also passed to the base.
 */
#include "platform/sdl_os.hpp"

#include <SDL.h>

#include "platform/user_dirs.hpp"
#include "platform/window.hpp"

namespace platform {

std::string SdlOs::clipboard_get() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return Os::clipboard_get();
    // SDL hands over a buffer the caller must release with SDL_free, so the text is copied into
    // `out` first.
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

void SdlOs::clipboard_set(std::string_view text) {
    Os::clipboard_set(text);
    // A string_view need not end in a zero byte, so a std::string copy supplies the terminator SDL
    // expects.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(std::string(text).c_str());
}

bool SdlOs::open_url(std::string_view url) {
    // Control characters or spaces have no place in a link handed to the desktop's opener.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
    // A refusal by the base ends the call before SDL sees the link. SDL_OpenURL returns 0 on
    // success.
    if (!Os::open_url(url)) return false;
    return SDL_OpenURL(std::string(url).c_str()) == 0;
}

std::string SdlOs::system_locale() const {
    // The environment first (what the user set for this program), then the desktop's choice.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = SDL_getenv(var); v && *v && std::string_view(v) != "C" && std::string_view(v) != "POSIX")
            return Os::system_locale();
    // Reached only when all three variables are unset, empty, "C" or "POSIX".
    std::string out;
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        // SDL ends the list with an entry whose language is null, so this also covers an empty
        // list. "pt" with "BR" gives "pt_BR"; without a country it stays "pt".
        if (list[0].language) {
            out = list[0].language;
            if (list[0].country) out += std::string("_") + list[0].country;
        }
        SDL_free(list);
    }
    return out.empty() ? Os::system_locale() : out;
}

void SdlOs::set_keep_screen_on(bool on) {
    keep_on_ = on;
    if (on) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

std::string SdlOs::documents_dir() const { return platform::documents_dir(); }

engine::Vec2i SdlOs::window_size() const { return window_ ? window_->size() : Os::window_size(); }

void SdlOs::set_window_size(engine::Vec2i size) {
    if (window_) window_->set_size(size);
    else Os::set_window_size(size);
}

bool SdlOs::fullscreen() const { return window_ ? window_->fullscreen() : Os::fullscreen(); }

void SdlOs::set_fullscreen(bool on) {
    if (window_) window_->set_fullscreen(on);
    else Os::set_fullscreen(on);
}

bool SdlOs::window_maximized() const { return window_ ? window_->maximized() : Os::window_maximized(); }

void SdlOs::maximize_window() {
    if (window_) window_->maximize();
    else Os::maximize_window();
}

void SdlOs::restore_window() {
    if (window_) window_->restore();
    else Os::restore_window();
}

void SdlOs::center_window() {
    if (window_) window_->center();
}

int SdlOs::window_screen() const { return window_ ? window_->screen() : Os::window_screen(); }

void SdlOs::set_window_screen(int screen) {
    if (window_) window_->set_screen(screen);
    else Os::set_window_screen(screen);
}

bool SdlOs::always_on_top() const { return window_ ? window_->always_on_top() : Os::always_on_top(); }

void SdlOs::set_always_on_top(bool on) {
    if (window_) window_->set_always_on_top(on);
    else Os::set_always_on_top(on);
}

bool SdlOs::window_focused() const { return window_ ? window_->focused() : Os::window_focused(); }

bool SdlOs::set_cursor(std::string_view image, engine::Vec2i hotspot) {
    if (!window_) return Os::set_cursor(image, hotspot);
    // The window goes first: if it refuses the image, the base is not told of a cursor that never
    // appeared.
    if (!window_->set_cursor(std::string(image), hotspot)) return false;
    Os::set_cursor(image, hotspot);
    return true;
}

void SdlOs::reset_cursor() {
    if (window_) window_->reset_cursor();
    Os::reset_cursor();
}

}  // namespace platform
