/*
 * Plays music and sound effects through SDL_mixer, falling back to a silent NullAudioDevice when
 * audio cannot be opened. Effects are turned into chunks in the device's own format, cached by
 * key, and started on a free mixer channel. The caller gets an integer handle, and playing_ maps
 * it to the channel and its play count. Music is one track at a time, loaded from a file or from a
 * score rendered to WAV in memory. Advancing the device regularly drops finished handles and frees
 * their pitched copies.
 */
#include "platform/sdl_audio_device.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/audio/music_renderer.hpp"
#include "engine/audio/null_audio_device.hpp"
#include "engine/io/error_report.hpp"

namespace platform {
namespace {

// Both the number of mixer channels allocated and the size of the counter array, so a channel
// number must stay below it before it indexes the counters.
constexpr int kChannels = 32;

// Bumped (on the audio thread) each time a channel finishes, so a handle knows whether the
// channel still plays its sound or has moved on to another one.
std::atomic<unsigned> g_channel_plays[kChannels];
void on_channel_finished(int channel) {
    if (channel >= 0 && channel < kChannels) g_channel_plays[channel].fetch_add(1, std::memory_order_relaxed);
}

int mixer_volume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Folds the bytes of the samples and the rate into one number, so start_effect_samples can tell
// that a key now carries different audio. The rate counts because the same samples at another rate
// sound different.
std::uint64_t hash_samples(const engine::SampleBuffer& b) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* p, std::size_t n) {
        const auto* bytes = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    mix(b.samples.data(), b.samples.size() * sizeof(float));
    mix(&b.sample_rate, sizeof b.sample_rate);
    return h;
}

}  // namespace

// Never returns null: on failure, what was already initialised is undone in reverse order and a
// silent device is returned.
std::unique_ptr<engine::AudioDevice> SdlAudioDevice::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::log_warning("audio", std::string("No sound: ") + SDL_GetError());
        return std::make_unique<engine::NullAudioDevice>();
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        engine::log_warning("audio", std::string("No sound: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<engine::NullAudioDevice>();
    }
    // The device may have opened with other settings than those requested. Every conversion
    // targets the values read back here.
    int rate = 44100, channels = 2;
    Uint16 format = AUDIO_S16SYS;
    Mix_QuerySpec(&rate, &format, &channels);
    Mix_AllocateChannels(kChannels);
    Mix_ChannelFinished(on_channel_finished);
    return std::unique_ptr<engine::AudioDevice>(new SdlAudioDevice(rate, format, channels));
}

SdlAudioDevice::SdlAudioDevice(int rate, std::uint16_t format, int channels)
    : rate_(rate), format_(format), channels_(channels) {
    apply_levels();
}

// Channels and music are halted before their data is freed, and everything is freed before the
// mixer closes. The rendered scores outlive music_, which may read from them, because members are
// destroyed after this body.
SdlAudioDevice::~SdlAudioDevice() {
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    Mix_HaltMusic();
    for (auto& [h, p] : playing_)
        if (p.own) Mix_FreeChunk(p.own);
    for (auto& [k, c] : chunks_)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    if (music_) Mix_FreeMusic(music_);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Recomputes volumes from the current bus levels. Effects keep their gain without the bus, so the
// bus can be multiplied in afresh each time.
void SdlAudioDevice::apply_levels() {
    Mix_VolumeMusic(mixer_volume(music_gain()));
    const float bus = bus_gain(engine::AudioBus::SFX);
    for (const auto& [h, p] : playing_) Mix_Volume(p.channel, mixer_volume(p.gain * bus));
}

// Returns an empty string on success, otherwise the reason. The previous track is gone even when
// the new one fails to load.
std::string SdlAudioDevice::start_music(const std::string& file, float fade_in_seconds) {
    if (music_) {
        // Halting first matters during a fade-out, since Mix_FreeMusic would otherwise wait for
        // the fade to end.
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return "no such file";
    if (file.ends_with(".score")) {
        const std::vector<std::uint8_t>* wav = rendered_score(file);
        if (!wav) return "cannot render the score";
        // SDL reads the WAV bytes in place without copying them, so the entry in scores_ must stay
        // unchanged while this music is loaded. The final 1 hands the stream to the mixer to
        // close.
        music_ = Mix_LoadMUS_RW(SDL_RWFromConstMem(wav->data(), static_cast<int>(wav->size())), 1);
    } else {
        music_ = Mix_LoadMUS(file.c_str());
    }
    if (!music_) return Mix_GetError();
    apply_levels();
    const int ms = static_cast<int>(fade_in_seconds * 1000.0f);
    const int rc = ms > 0 ? Mix_FadeInMusic(music_, 1, ms) : Mix_PlayMusic(music_, 1);
    if (rc != 0) return Mix_GetError();
    return {};
}

// Renders once per path and returns a pointer into scores_. Failures are not stored, so the next
// call tries again.
const std::vector<std::uint8_t>* SdlAudioDevice::rendered_score(const std::string& file) {
    auto it = scores_.find(file);
    if (it != scores_.end()) return &it->second;
    engine::MusicLoadResult loaded = engine::load_music(file);
    if (!loaded.track) {
        engine::log_error("audio", "cannot play " + file + ": " + loaded.error);
        return nullptr;
    }
    // The track as one piece: the intro and its loop, then the loop once more, so a playlist
    // moves on after a natural length.
    const engine::MusicTrack& track = *loaded.track;
    engine::SampleBuffer piece;
    piece.sample_rate = track.audio.sample_rate;
    const auto& in = track.audio.samples;
    // Clamping keeps both copies inside the samples. With 1000 samples and a loop from 200 to 900,
    // the piece is 900 + 700 = 1600 samples, and the last 100 are left out. A start beyond the end
    // makes the second copy empty.
    const std::size_t end = std::min(track.loop_end, in.size());
    const std::size_t start = std::min(track.loop_start, end);
    piece.samples.assign(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(end));
    piece.samples.insert(piece.samples.end(), in.begin() + static_cast<std::ptrdiff_t>(start),
                         in.begin() + static_cast<std::ptrdiff_t>(end));
    return &scores_.emplace(file, piece.encode_wav()).first->second;
}

void SdlAudioDevice::fade_out_music(float seconds) {
    const int ms = static_cast<int>(seconds * 1000.0f);
    // A zero or negative time, or a fade that cannot start, stops the music at once. The track
    // stays loaded until the next start_music or destruction.
    if (ms <= 0 || !Mix_FadeOutMusic(ms)) Mix_HaltMusic();
}

bool SdlAudioDevice::music_active() const { return Mix_PlayingMusic() != 0; }

// Makes a chunk in the device's format, or returns null on failure. The caller owns the result.
Mix_Chunk* SdlAudioDevice::convert(const void* data, std::size_t bytes, std::uint16_t format, int channels,
                                   int rate) const {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, format_, static_cast<Uint8>(channels_), rate_) < 0)
        return nullptr;
    cvt.len = static_cast<int>(bytes);
    // SDL converts in place, so the buffer must hold the largest intermediate size, not just the
    // input. For example, 1000 mono floats at 22050 Hz take 4000 bytes but become about 8000 as
    // 16-bit stereo at 44100 Hz.
    cvt.buf = static_cast<Uint8*>(SDL_malloc(bytes * static_cast<std::size_t>(cvt.len_mult)));
    if (!cvt.buf) return nullptr;
    std::memcpy(cvt.buf, data, bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        SDL_free(cvt.buf);
        return nullptr;
    }
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!chunk) {
        SDL_free(cvt.buf);
        return nullptr;
    }
    // Owned by the chunk: Mix_FreeChunk frees `abuf` with SDL_free when `allocated` is set.
    chunk->allocated = 1;
    chunk->abuf = cvt.buf;
    chunk->alen = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

// `gain` already includes the SFX bus level. The chunk stays with the cache; only a pitched copy
// belongs to the handle.
std::optional<int> SdlAudioDevice::start(Mix_Chunk* chunk, float gain, float pitch, std::string& error) {
    Playing p;
    Mix_Chunk* play = chunk;
    // Pitches within 0.005 of 1 share the cached chunk. At pitch 2 on a 44100 Hz device the data
    // is declared as 88200 Hz, so it comes out half as long and an octave higher. If the
    // conversion fails, the sound plays unpitched.
    if (std::fabs(pitch - 1.0f) > 0.005f) {
        // Read as if recorded faster (or slower) and resample to the device rate.
        p.own = convert(chunk->abuf, chunk->alen, format_, channels_, static_cast<int>(std::lround(rate_ * pitch)));
        if (p.own) play = p.own;
    }
    p.channel = Mix_PlayChannel(-1, play, 0);
    if (p.channel >= kChannels) {
        Mix_HaltChannel(p.channel);
        p.channel = -1;
    }
    if (p.channel < 0) {
        // Every mixer channel is busy: the effect is dropped, which is not an error.
        if (p.own) Mix_FreeChunk(p.own);
        error.clear();
        return std::nullopt;
    }
    // The channel is known only once the mixer has picked it. If its count is 7 now, the finish
    // makes it 8 and the handle stops matching.
    p.plays = g_channel_plays[p.channel].load(std::memory_order_relaxed);
    const float bus = bus_gain(engine::AudioBus::SFX);
    // Divides the bus back out for apply_levels: gain 0.4 with the bus at 0.5 is stored as 0.8. A
    // bus at zero stores 0 rather than dividing by it.
    p.gain = bus > 0 ? gain / bus : 0.0f;
    Mix_Volume(p.channel, mixer_volume(gain));
    const int handle = next_handle_++;
    playing_[handle] = p;
    return handle;
}

std::optional<int> SdlAudioDevice::start_effect_file(const std::string& key, const std::string& file, float gain,
                                                     float pitch, std::string& error) {
    auto it = chunks_.find(key);
    // Failures are cached too, so a key whose file was missing keeps returning the same error
    // without touching the disk again.
    if (it == chunks_.end()) {
        Cached c;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) c.error = "no such file";
        else if (!(c.chunk = Mix_LoadWAV(file.c_str()))) c.error = Mix_GetError();
        it = chunks_.emplace(key, c).first;
    }
    if (!it->second.chunk) {
        error = it->second.error;
        return std::nullopt;
    }
    return start(it->second.chunk, gain, pitch, error);
}

std::optional<int> SdlAudioDevice::start_effect_samples(const std::string& key, const engine::SampleBuffer& buffer,
                                                        float gain, float pitch, std::string& error) {
    const std::uint64_t h = hash_samples(buffer);
    Cached& c = chunks_[key];
    // Converts again when the key's audio has changed or the last attempt failed, unlike files,
    // whose failures stick.
    if (!c.chunk || c.hash != h) {
        // Mix_FreeChunk also stops any channel still playing the old chunk. Pitched copies have
        // their own data and play on.
        if (c.chunk) Mix_FreeChunk(c.chunk);
        c.chunk = convert(buffer.samples.data(), buffer.samples.size() * sizeof(float), AUDIO_F32SYS, 1,
                          buffer.sample_rate);
        c.hash = h;
        c.error = c.chunk ? "" : "cannot convert the samples: " + std::string(SDL_GetError());
    }
    if (!c.chunk) {
        error = c.error;
        return std::nullopt;
    }
    return start(c.chunk, gain, pitch, error);
}

bool SdlAudioDevice::effect_active(int handle) const {
    auto it = playing_.find(handle);
    if (it == playing_.end()) return false;
    // The channel may already carry another sound; only ours counts.
    const Playing& p = it->second;
    return g_channel_plays[p.channel].load(std::memory_order_relaxed) == p.plays && Mix_Playing(p.channel);
}

// An unknown handle does nothing. The channel is halted only while it still carries this sound, so
// an old handle cannot cut off a newer one, and the pitched copy is freed only afterwards.
void SdlAudioDevice::stop_effect(int handle) {
    auto it = playing_.find(handle);
    if (it == playing_.end()) return;
    if (effect_active(handle)) Mix_HaltChannel(it->second.channel);
    if (it->second.own) Mix_FreeChunk(it->second.own);
    playing_.erase(it);
}

// A pitched copy must live until its channel is done with it, so it is freed here rather than when
// the sound starts.
void SdlAudioDevice::release_finished() {
    for (auto it = playing_.begin(); it != playing_.end();) {
        if (effect_active(it->first)) {
            ++it;
            continue;
        }
        if (it->second.own) Mix_FreeChunk(it->second.own);
        it = playing_.erase(it);
    }
}

void SdlAudioDevice::advance(double) { release_finished(); }

}  // namespace platform
