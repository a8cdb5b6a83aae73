#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/audio_device.hpp"
#include "engine/core/node.hpp"

namespace game {

// Every sound of the game goes through here: music from three playlists with fades, effects by
// key on at most MAX_SFX_PLAYER players (one play of a key per frame, a slight pitch jitter), and
// the volumes of the two buses. It plays through the engine's audio device, so headless runs keep
// the same books on the silent device.
class SoundPlayer : public engine::Node {
public:
    static constexpr std::string_view BGM = "BGM";
    static constexpr std::string_view SFX = "SFX";
    static constexpr double DEFAULT = 0.25;
    static constexpr double BGM_SCALE = 0.8;
    static constexpr int MAX_SFX_PLAYER = 20;
    static constexpr double MUTE_DB = -72.0;  // a bus quieter than this is muted
    static constexpr float FADE_SECONDS = 1.0f;
    static constexpr double LOWER_SECONDS = 0.5;

    // Resource folders, and the file forms looked for, in order. ".sfx" is the retro effect
    // format rendered by the synthesiser; ".score" the music format the audio back end renders.
    static constexpr std::string_view SFX_FOLDER = "sound/sfx/";
    static constexpr std::string_view BGM_FOLDER = "sound/bgm/";
    static constexpr std::array<std::string_view, 3> SFX_FORMS = {".wav", ".mp3", ".sfx"};
    static constexpr std::array<std::string_view, 3> BGM_FORMS = {".mp3", ".wav", ".score"};

    struct Playlist {
        std::string_view name;
        std::vector<std::string_view> tracks;
    };
    static const std::vector<Playlist>& playlists();
    static const std::vector<std::string_view>* playlist(std::string_view type);

    SoundPlayer();
    ~SoundPlayer() override;

    // ---- Music ----
    // A track of the playlist ("town", "battle", "win"; empty: the current one). The same
    // playlist while its music plays changes nothing unless `next`; another track never repeats
    // the one that played last (a one-track playlist repeats it).
    void play_bgm(std::string_view type = {}, bool next = false);
    void stop_bgm();
    void play_next_bgm() { play_bgm(current_bgm_type_, true); }
    // Ducks the music player itself to `end_db` (or back to 0 dB) over LOWER_SECONDS.
    void lower_bgm(double end_db = -5.0);
    void higher_bgm() { lower_bgm(0.0); }

    const std::string& current_bgm() const { return current_bgm_; }
    const std::string& current_bgm_type() const { return current_bgm_type_; }
    bool bgm_stopped() const { return bgm_stopped_; }
    double music_db() const { return music_db_; }

    // ---- Volume ----
    // value is the slider's linear 0..1; the bus takes 20 log10(value) dB (music scaled by
    // BGM_SCALE first) and is muted below MUTE_DB. An unknown bus name changes nothing.
    void set_volume_db(std::string_view bus, double value);
    // The dB a bus was last set to (0 before any setting), and whether that muted it.
    double volume_db(std::string_view bus) const;
    bool muted(std::string_view bus) const;
    static double linear_to_db(double value);

    // ---- Effects ----
    // Queues an effect for the end of this frame. Dropped while the effects bus is muted and
    // when the key already waits in this frame (the first request's pitch flag stands).
    void play_sfx(std::string_view key, bool scale_pitch = true);
    // The dedicated scene player: no queue, no pitch change; a new sound replaces the last.
    void play_scene_sound(std::string_view key);
    void stop_scene_sound();

    int sfx_player_count() const { return static_cast<int>(players_.size()); }
    int available_sfx_player_count() const { return static_cast<int>(available_.size()); }
    int busy_sfx_player_count() const { return sfx_player_count() - available_sfx_player_count(); }
    std::size_t waiting_sfx() const { return sfx_to_play_.size(); }
    // The pitch each busy player was started with, oldest player first.
    std::vector<float> busy_pitches() const;

    // Plays what waits now (process() does it once a frame).
    void flush();

protected:
    void enter_tree() override;
    void exit_tree() override;
    void process(double delta) override;

private:
    struct Player {
        engine::VoiceId voice = 0;
        float pitch = 1.0f;
        bool busy = false;
    };
    // How a key resolved: a file for the device, generated samples, or nothing.
    struct Source {
        std::string file;
        std::shared_ptr<const engine::SampleBuffer> samples;
        bool found() const { return samples || !file.empty(); }
    };

    // Every key ever asked for, once: requests name it by index, so a request copies no string
    // and a key waits at most once a frame by its mark alone.
    struct Effect {
        std::string key;
        Source source;
        bool resolved = false;
    };
    // Key to effect id, open addressing over one flat array. A storm of requests over thousands
    // of keys touches a slot and the key's bytes in one arena, nothing else.
    class KeyIndex {
    public:
        static constexpr std::uint32_t NONE = ~std::uint32_t{0};
        std::uint32_t find(std::string_view key, std::size_t hash) const;
        void insert(std::string_view key, std::size_t hash, std::uint32_t id);

    private:
        struct Slot {
            std::size_t hash = 0;
            std::uint32_t id = NONE;
            std::uint32_t length = 0;
            std::size_t offset = 0;
        };
        void grow();
        std::vector<Slot> slots_;
        std::string arena_;
        std::size_t used_ = 0;
    };

    std::uint32_t effect_id(std::string_view key);
    const Source& effect_source(std::uint32_t id);
    engine::PlayResult start_source(const std::string& key, const Source& source, float pitch);
    void play_now(std::uint32_t id, bool scale_pitch);
    void retire_finished();
    std::string bgm_file(std::string_view track) const;
    std::string draw_track(const std::vector<std::string_view>& tracks);
    void on_music_finished();

    std::map<std::string, bool, std::less<>> mute_bus_;
    std::map<std::string, double, std::less<>> bus_db_;
    std::string current_bgm_;
    std::string current_bgm_type_ = "town";
    bool bgm_stopped_ = false;

    std::vector<Player> players_;   // every player made so far
    std::vector<int> available_;    // free players by index, oldest first
    std::vector<std::pair<std::uint32_t, bool>> sfx_to_play_;
    std::vector<std::pair<std::uint32_t, bool>> spare_queue_;  // the last drained queue, kept for its room
    std::uint64_t queue_generation_ = 1;
    std::vector<Effect> effects_;
    // Per key, apart from the rest so a storm of requests stays in cache: the queue generation
    // it waits in, and whether it is known to have no sound.
    std::vector<std::uint64_t> waiting_in_;
    std::vector<std::uint8_t> silent_;
    KeyIndex effect_ids_;
    engine::VoiceId scene_voice_ = 0;

    double music_db_ = 0.0;
    double duck_to_ = 0.0, duck_left_ = 0.0;
    engine::Connection music_finished_;
};

}  // namespace game
