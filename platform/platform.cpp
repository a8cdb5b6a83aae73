/*
 * Runs the frame loop around the SDL back end and ties their lifetimes together. start installs
 * the engine's services, then opens a window or makes an offscreen image and builds the renderer
 * on it. run then repeats one cycle: events, step, audio, draw into list_, present, and a sleep
 * for what is left of the frame. Without a window it steps at a fixed rate and draws the last
 * frame alone. save_png reads back what was drawn last, so it belongs after a present.
 */
#include "platform/platform.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/audio/audio_device.hpp"
#include "engine/io/files.hpp"
#include "engine/os/os.hpp"
#include "platform/sdl_audio_device.hpp"
#include "platform/sdl_os.hpp"

namespace platform {

bool show_error_box(const std::string& title, const std::string& text) {
    // Needs no SDL_Init: it opens its own connection to the display, if there is one.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

// On failure error is filled and nullptr returned; the half-built Platform is destroyed on the way
// out, and its destructor undoes the steps already taken by checking what exists.
std::unique_ptr<Platform> Platform::start(const PlatformOptions& options, std::string& error) {
    std::unique_ptr<Platform> p(new Platform());
    p->options_ = options;
    // SDL holds the screen saver off by default; the game asks for that only while a run plays.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // With flags 0 no SDL subsystem starts, so an offscreen run does not ask for a display.
    if (SDL_Init(options.window ? SDL_INIT_VIDEO | SDL_INIT_EVENTS : 0) != 0) {
        error = std::string("cannot start SDL: ") + SDL_GetError();
        return nullptr;
    }
    p->sdl_started_ = true;
    IMG_Init(IMG_INIT_PNG);

    FontLibrary::register_shipped_fonts();
    auto fonts = std::make_unique<FontLibrary>();
    // The engine takes ownership in the set_font_metrics call; this plain pointer is kept because
    // the renderer and fonts() use the same library.
    p->fonts_ = fonts.get();
    engine::set_font_metrics(std::move(fonts));
    auto os = std::make_unique<SdlOs>();
    SdlOs* sdl_os = os.get();
    engine::set_os(std::move(os));
    engine::set_audio(options.audio ? SdlAudioDevice::open() : nullptr);

    SDL_Renderer* sdl_renderer = nullptr;
    if (options.window) {
        p->window_ = Window::open(options.window_settings, error);
        if (!p->window_) return nullptr;
        sdl_os->attach_window(p->window_.get());
        sdl_renderer = p->window_->renderer();
    } else {
        p->target_ = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(options.design_size.x),
                                                    static_cast<int>(options.design_size.y), 32, SDL_PIXELFORMAT_ARGB8888);
        if (p->target_) p->offscreen_renderer_ = SDL_CreateSoftwareRenderer(p->target_);
        if (!p->offscreen_renderer_) {
            error = std::string("cannot make an offscreen image: ") + SDL_GetError();
            return nullptr;
        }
        sdl_renderer = p->offscreen_renderer_;
    }
    p->renderer_ = std::make_unique<Renderer>(sdl_renderer, *p->fonts_, options.design_size, p->target_);
    return p;
}

// The order matters. The renderer goes before the SDL renderer that owns its textures, before the
// fonts it refers to and before IMG_Quit, since resetting it also joins its decoding thread. The
// offscreen image outlives the SDL renderer drawing into it, and SDL itself stops last.
Platform::~Platform() {
    engine::set_os(nullptr);  // it acts on the window
    renderer_.reset();
    window_.reset();
    if (offscreen_renderer_) SDL_DestroyRenderer(offscreen_renderer_);
    if (target_) SDL_FreeSurface(target_);
    engine::set_audio(nullptr);
    if (fonts_) engine::set_font_metrics(nullptr);
    if (sdl_started_) {
        IMG_Quit();
        SDL_Quit();
    }
}

void Platform::deliver_events(FrameCallbacks& frame, bool& quit) {
    input_.set_viewport(window_->input_viewport(options_.design_size));
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The full-screen shortcut is taken before translation, so the game does not see that
        // press. Repeats are excluded, otherwise holding the key would flip the mode back and
        // forth.
        if (e.type == SDL_KEYDOWN && !e.key.repeat &&
            (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
            window_->toggle_fullscreen();
            continue;
        }
        events_.clear();
        input_.translate(e, events_);
        for (const engine::InputEvent& ev : events_) {
            if (frame.input) frame.input(ev);
            // The game receives the close request first; quit then ends run before another step,
            // once the event queue is empty.
            if (const auto* app = ev.as<engine::AppEvent>(); app && app->what == engine::AppRequest::CloseRequest)
                quit = true;
            // Refreshed at once, because pointer events later in the same queue already use the
            // new window size.
            if (const auto* app = ev.as<engine::AppEvent>(); app && app->what == engine::AppRequest::Resized)
                input_.set_viewport(window_->input_viewport(options_.design_size));
        }
    }
}

// Offscreen there is no close request to wait for, so no limit (below 0) means a single frame.
long Platform::run(FrameCallbacks& frame, long max_frames) {
    if (!window_) {
        run_offscreen(frame, max_frames < 0 ? 1 : max_frames);
        return max_frames < 0 ? 1 : max_frames;
    }
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const double frame_seconds = 1.0 / 60.0;
    Uint64 last = SDL_GetPerformanceCounter();
    long frames = 0;
    bool quit = false;
    while (!quit && (max_frames < 0 || frames < max_frames)) {
        deliver_events(frame, quit);
        if (quit) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        // The time runs from one frame's start to the next, so it includes drawing and sleeping.
        // The first step gets just the moment since run began.
        const double dt = static_cast<double>(now - last) / freq;
        last = now;
        if (frame.step) frame.step(dt);
        engine::audio().update(dt);
        list_.clear();
        if (frame.draw) frame.draw(list_);
        present(list_);
        ++frames;
        if (frame.keep_running && !frame.keep_running()) break;
        // Vsync paces the frame where the driver honours it; otherwise sleep off the rest.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
        // The conversion cuts to whole milliseconds: after 10.1 ms of work about 6.57 remain and
        // the delay asked for is 6.
        if (spent < frame_seconds) SDL_Delay(static_cast<Uint32>((frame_seconds - spent) * 1000.0));
    }
    return frames;
}

// Steps use a fixed 1/60 s instead of the clock, so results do not depend on how fast the machine
// is. With 0 frames nothing is stepped, but one picture is still drawn.
void Platform::run_offscreen(FrameCallbacks& frame, long frames) {
    for (long i = 0; i < frames; ++i) {
        if (frame.step) frame.step(1.0 / 60.0);
        engine::audio().update(1.0 / 60.0);
    }
    // Nobody sees the frames before the last: only that one is drawn.
    list_.clear();
    if (frame.draw) frame.draw(list_);
    present(list_);
}

void Platform::present(const engine::DrawList& list) {
    renderer_->render(list);
    if (window_) SDL_RenderPresent(window_->renderer());
}

namespace {

// An SDL stream that collects what is written to it in `bytes`; freed by its close.
SDL_RWops* memory_writer(engine::Bytes& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    // The stream's callbacks are plain functions without captures, so the target and write
    // position travel in this heap object, which close deletes. The Bytes must outlive the stream.
    struct Sink {
        engine::Bytes* bytes;
        std::size_t at = 0;
    };
    rw->hidden.unknown.data1 = new Sink{&bytes};
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = [](SDL_RWops* r) -> Sint64 { return static_cast<Sint64>(static_cast<Sink*>(r->hidden.unknown.data1)->bytes->size()); };
    rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
        auto* s = static_cast<Sink*>(r->hidden.unknown.data1);
        const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(s->at)
                                                                                : static_cast<Sint64>(s->bytes->size());
        // A seek before the start fails and leaves the position where it was.
        if (base + offset < 0) return SDL_SetError("seek before the start");
        s->at = static_cast<std::size_t>(base + offset);
        return static_cast<Sint64>(s->at);
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* r, const void* data, size_t size, size_t count) -> size_t {
        auto* s = static_cast<Sink*>(r->hidden.unknown.data1);
        const std::size_t n = size * count;
        // The buffer grows only when the write ends past it: with 100 bytes, writing 8 at position
        // 96 makes it 104, while rewriting earlier bytes keeps its size.
        if (s->bytes->size() < s->at + n) s->bytes->resize(s->at + n);
        std::memcpy(s->bytes->data() + s->at, data, n);
        s->at += n;
        return count;
    };
    rw->close = [](SDL_RWops* r) -> int {
        delete static_cast<Sink*>(r->hidden.unknown.data1);
        SDL_FreeRW(r);
        return 0;
    };
    return rw;
}

}  // namespace

// target_ is borrowed and must survive this call; a surface read from the window, or the edited
// copy, belongs to it and is freed here. The comparisons with target_ tell the two apart.
bool Platform::save_png(const std::string& file, std::string& error, const PixelEdit& edit) {
    SDL_Surface* shot = target_;
    if (!shot) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(window_->renderer(), &w, &h);
        shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!shot || SDL_RenderReadPixels(window_->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
            error = std::string("cannot read the window's pixels: ") + SDL_GetError();
            if (shot) SDL_FreeSurface(shot);
            return false;
        }
    }
    if (edit) {
        // The edit works on a copy: the frame itself stays as drawn.
        SDL_Surface* copy = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
        if (shot != target_) SDL_FreeSurface(shot);
        if (!copy || SDL_LockSurface(copy) != 0) {
            error = std::string("cannot copy the frame's pixels: ") + SDL_GetError();
            if (copy) SDL_FreeSurface(copy);
            return false;
        }
        // The pitch is in bytes and the edit wants pixels: four bytes to an ARGB8888 pixel.
        edit(static_cast<std::uint32_t*>(copy->pixels), copy->w, copy->h, copy->pitch / 4);
        SDL_UnlockSurface(copy);
        shot = copy;
    }
    // Encoded in memory, then written through the atomic write, which checks every step: a full
    // disk or a read-only target is an error, never a cut or empty picture reported as written.
    engine::Bytes png;
    SDL_RWops* out = memory_writer(png);
    // The last argument asks SDL_image to close the stream, which also frees its Sink. The bytes
    // stay in png.
    const bool encoded = out && IMG_SavePNG_RW(shot, out, 1) == 0;
    if (!encoded) error = "cannot encode '" + file + "': " + IMG_GetError();
    if (shot != target_) SDL_FreeSurface(shot);
    if (!encoded) return false;
    if (auto written = engine::write_atomic(file, png); !written) {
        error = written.error().message;
        return false;
    }
    return true;
}

}  // namespace platform
