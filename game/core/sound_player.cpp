/*
 * Plays background music from named playlists and short effects through a capped set of players,
 * all on the shared engine::audio() device. play_sfx only queues an effect id; once per frame
 * process moves a running music fade along and calls flush, which frees finished players and
 * starts the queued effects. effect_id turns a key into an index shared by effects_, waiting_in_
 * and silent_, and effect_source finds the sound file on first use. The device's music_finished
 * signal leads to on_music_finished, which moves on to another track unless bgm_stopped_ is set.
 */
#include "game/core/sound_player.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/sfx_synth.hpp"
#include "engine/resources/resource_root.hpp"
#include "engine/util/random.hpp"
#include "game/core/log.hpp"
#include "game/services.hpp"
#include "game/core/test.hpp"

namespace game {
namespace {

bool resource_exists(const std::string& relative) {
    const std::string full = engine::resource_path(relative);
    std::error_code ec;
    // The error_code overload turns a file system error into false instead of an exception.
    return !full.empty() && std::filesystem::is_regular_file(full, ec);
}

std::string bus_key(std::string_view bus) { return std::string(bus); }

void debug_print(std::string_view line) {
    if (has_services()) svc().test.p(line);
}

}  // namespace

const std::vector<SoundPlayer::Playlist>& SoundPlayer::playlists() {
    static const std::vector<Playlist> lists = {
        {"town", {"Lilac", "Remotest-Liblary", "Take-a-Rest", "village"}},
        {"battle", {"Battle-Furious", "Battle-Defeat", "battle-dark"}},
        {"win", {"castle-the-order"}},
    };
    return lists;
}

const std::vector<std::string_view>* SoundPlayer::playlist(std::string_view type) {
    for (const Playlist& p : playlists())
        if (p.name == type) return &p.tracks;
    return nullptr;
}

SoundPlayer::SoundPlayer() : engine::Node("SoundPlayer") {
    // Sounds go on while popups hold the tree paused.
    set_process_mode(engine::ProcessMode::Always);
    // After everything else of the frame, so every request of the frame is in the queue.
    set_process_priority(1 << 20);
    set_process(true);
    // Seeded once from a random source so that draws differ between program runs (a run that
    // fixed the entropy sequence, such as a screenshot or a test, draws the same each time).
    engine::global_random().randomize();
}

SoundPlayer::~SoundPlayer() { music_finished_.disconnect(); }

void SoundPlayer::enter_tree() {
    engine::AudioDevice& device = engine::audio();
    // The pool here caps effects; the device must not cap copies of one key below it.
    device.set_copy_cap(MAX_SFX_PLAYER);
    // Dropping the old connection first keeps a second entry into the tree from leaving two
    // handlers for one finished track.
    music_finished_.disconnect();
    music_finished_ = device.music_finished.connect(this, [this] { on_music_finished(); });
}

void SoundPlayer::exit_tree() { music_finished_.disconnect(); }

void SoundPlayer::process(double) {
    const double real = tree() ? tree()->real_delta() : 0.0;
    if (duck_left_ > 0.0) {
        const double step = std::min(real, duck_left_);
        // Dividing by the time left makes the fade linear in decibels: from 0 towards -20 with 1 s
        // left, a 0.25 s frame gives -5, and the next, with 0.75 s left, gives -10. The min above
        // keeps a long frame from overshooting.
        music_db_ += (duck_to_ - music_db_) * (step / duck_left_);
        duck_left_ -= step;
        if (duck_left_ <= 0.0) music_db_ = duck_to_;
        // Decibels become a linear factor here: -20 dB gives 0.1.
        engine::audio().set_music_volume(static_cast<float>(std::pow(10.0, music_db_ / 20.0)));
    }
    flush();
}

// ---- Music ----------------------------------------------------------------------------------

std::string SoundPlayer::bgm_file(std::string_view track) const {
    for (std::string_view form : BGM_FORMS) {
        std::string path = std::string(BGM_FOLDER) + std::string(track) + std::string(form);
        if (resource_exists(path)) return path;
    }
    return {};
}

std::string SoundPlayer::draw_track(const std::vector<std::string_view>& tracks) {
    if (tracks.size() == 1) return std::string(tracks.front());
    // Drawing among the others is the same as redrawing until the track differs, and ends.
    std::vector<std::string_view> others;
    // With "Lilac" playing, "town" leaves three others and an index from 0 to 2. When current_bgm_
    // belongs to another list, nothing is left out of the draw.
    for (std::string_view t : tracks)
        if (t != current_bgm_) others.push_back(t);
    const auto i = engine::global_random().randi_range(0, static_cast<std::int64_t>(others.size()) - 1);
    return std::string(others[static_cast<std::size_t>(i)]);
}

// An empty type means the current playlist, and next forces a new track even while one plays.
// Without next, asking for the list that is already playing does nothing, so the music does not
// restart.
void SoundPlayer::play_bgm(std::string_view type, bool next) {
    const std::string wanted = type.empty() ? current_bgm_type_ : std::string(type);
    debug_print("play bgm " + wanted);
    const std::vector<std::string_view>* tracks = playlist(wanted);
    if (!tracks) {
        log::warning("play_bgm: no playlist named '" + wanted + "'");
        return;
    }
    engine::AudioDevice& device = engine::audio();
    if (wanted == current_bgm_type_ && !next && device.music_playing()) return;
    // The device fades the old track out before the new one starts.
    if (wanted != current_bgm_type_) stop_bgm();
    current_bgm_type_ = wanted;
    const std::string track = draw_track(*tracks);
    const std::string file = bgm_file(track);
    if (file.empty()) {
        log::warning("play_bgm: no file for the track '" + track + "'");
        return;
    }
    current_bgm_ = track;
    // Cleared only when the device really plays, so after a failed change of playlist the music
    // stays marked as stopped.
    if (device.play_music(file, FADE_SECONDS).played()) bgm_stopped_ = false;
}

void SoundPlayer::stop_bgm() {
    engine::audio().stop_music(FADE_SECONDS);
    // Marks the end as wanted, so that music_finished does not start another track.
    bgm_stopped_ = true;
}

void SoundPlayer::on_music_finished() {
    if (!bgm_stopped_) play_next_bgm();
}

void SoundPlayer::lower_bgm(double end_db) {
    duck_to_ = end_db;
    duck_left_ = LOWER_SECONDS;
}

// ---- Volume ---------------------------------------------------------------------------------

double SoundPlayer::linear_to_db(double value) {
    if (!(value > 0.0)) return -INFINITY;  // 0, below 0 and NaN
    // A level of 0.5 gives about -6.02 dB.
    return 20.0 * std::log10(value);
}

// Takes a linear level from 0 to 1, not decibels; the decibel value is derived from it for the
// mute test and for volume_db. On the BGM bus both work with the level after BGM_SCALE.
void SoundPlayer::set_volume_db(std::string_view bus, double value) {
    const auto which = engine::audio_bus_from_name(bus);
    if (!which) {
        log::warning("set_volume_db: no bus named '" + std::string(bus) + "'");
        return;
    }
    // NaN is tested first because clamp would let it through.
    value = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    if (*which == engine::AudioBus::BGM) value *= BGM_SCALE;
    const double db = linear_to_db(value);
    const bool mute = db < MUTE_DB;
    engine::AudioDevice& device = engine::audio();
    device.set_bus_volume(*which, static_cast<float>(value));
    device.set_bus_mute(*which, mute);
    bus_db_[bus_key(bus)] = db;
    mute_bus_[bus_key(bus)] = mute;
}

double SoundPlayer::volume_db(std::string_view bus) const {
    auto it = bus_db_.find(bus);
    // A bus that was never set reads as 0 dB, the value of a linear level of 1.
    return it == bus_db_.end() ? 0.0 : it->second;
}

bool SoundPlayer::muted(std::string_view bus) const {
    auto it = mute_bus_.find(bus);
    return it != mute_bus_.end() && it->second;
}

// ---- Effects --------------------------------------------------------------------------------

void SoundPlayer::play_sfx(std::string_view key, bool scale_pitch) {
    // Requests made while muted are dropped, so unmuting does not release a backlog.
    if (muted(SFX)) return;
    const std::uint32_t id = effect_id(key);
    // A key is queued once per flush, and the first request's scale_pitch counts. Comparing
    // generations saves searching the queue or clearing marks, as flush only has to raise
    // queue_generation_.
    if (waiting_in_[id] == queue_generation_) return;
    waiting_in_[id] = queue_generation_;
    sfx_to_play_.emplace_back(id, scale_pitch);
}

void SoundPlayer::flush() {
    if (sfx_to_play_.empty()) return;
    retire_finished();
    // Swapped out first: a sound that plays may not add to the queue it is read from.
    std::vector<std::pair<std::uint32_t, bool>> queue;
    queue.swap(sfx_to_play_);
    // The buffer kept from the last flush becomes the new queue, and the one emptied below becomes
    // the next spare, so the two take turns without fresh allocations once they are big enough.
    sfx_to_play_.swap(spare_queue_);
    ++queue_generation_;
    for (const auto& [id, scale_pitch] : queue) {
        // Once every player sounds, the rest of the queue would only be dropped one by one.
        if (available_.empty() && static_cast<int>(players_.size()) >= MAX_SFX_PLAYER) break;
        play_now(id, scale_pitch);
    }
    queue.clear();
    if (spare_queue_.capacity() < queue.capacity()) spare_queue_.swap(queue);
}

void SoundPlayer::retire_finished() {
    const engine::AudioDevice& device = engine::audio();
    for (std::size_t i = 0; i < players_.size(); ++i) {
        Player& p = players_[i];
        if (p.busy && !device.is_playing(p.voice)) {
            p.busy = false;
            p.voice = 0;
            available_.push_back(static_cast<int>(i));
        }
    }
}

// Open addressing with linear probing. The size is a power of two, so the mask wraps the index,
// and insert keeps at least half the slots empty, so the search always meets a NONE slot and ends.
// Hash and length are compared before the text because they are cheaper.
std::uint32_t SoundPlayer::KeyIndex::find(std::string_view key, std::size_t hash) const {
    if (slots_.empty()) return NONE;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.id == NONE) return NONE;
        if (s.hash == hash && s.length == key.size() && arena_.compare(s.offset, s.length, key) == 0) return s.id;
    }
}

// Does not look for an equal key, so find must come first, as in effect_id.
void SoundPlayer::KeyIndex::insert(std::string_view key, std::size_t hash, std::uint32_t id) {
    // 64 slots hold 32 keys; the 33rd makes (32 + 1) * 2 = 66 and doubles the table to 128. An
    // empty table starts at 64.
    if ((used_ + 1) * 2 > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].id != NONE) i = (i + 1) & mask;
    // The offset is read before the append, so it marks where this key will begin. Unlike a
    // pointer, it stays right when arena_ moves its text.
    slots_[i] = Slot{hash, id, static_cast<std::uint32_t>(key.size()), arena_.size()};
    arena_.append(key);
    ++used_;
}

void SoundPlayer::KeyIndex::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.id == NONE) continue;
        std::size_t i = s.hash & mask;
        while (slots_[i].id != NONE) i = (i + 1) & mask;
        // The stored hash is enough to place a slot again, so the key text in arena_ is neither
        // read nor moved.
        slots_[i] = s;
    }
}

std::uint32_t SoundPlayer::effect_id(std::string_view key) {
    const std::size_t hash = std::hash<std::string_view>{}(key);
    if (std::uint32_t id = effect_ids_.find(key, hash); id != KeyIndex::NONE) return id;
    const auto id = static_cast<std::uint32_t>(effects_.size());
    effects_.push_back(Effect{std::string(key), {}, false});
    waiting_in_.push_back(0);
    silent_.push_back(0);
    effect_ids_.insert(key, hash, id);
    return id;
}

const SoundPlayer::Source& SoundPlayer::effect_source(std::uint32_t id) {
    Effect& e = effects_[id];
    if (e.resolved) return e.source;
    // Set before the search, so a key without a sound is not looked up on disk again.
    e.resolved = true;
    const std::string& key = e.key;
    Source source;
    for (std::string_view form : SFX_FORMS) {
        std::string path = std::string(SFX_FOLDER) + key + std::string(form);
        if (!resource_exists(path)) continue;
        if (form == ".sfx") {
            engine::SfxLoadResult r = engine::load_sfx(engine::resource_path(path));
            if (!r.sound) {
                log::warning("sound '" + key + "': " + r.error);
                // A .sfx file that cannot be loaded gives way to the next form in the list.
                continue;
            }
            source.samples = std::make_shared<const engine::SampleBuffer>(std::move(*r.sound));
        } else {
            source.file = std::move(path);
        }
        break;
    }
    if (!source.found()) debug_print("no sound file for '" + key + "'");
    silent_[id] = !source.found();
    e.source = std::move(source);
    return e.source;
}

engine::PlayResult SoundPlayer::start_source(const std::string& key, const Source& source, float pitch) {
    engine::AudioDevice& device = engine::audio();
    if (source.samples) return device.play_samples(key, *source.samples, 1.0f, pitch);
    return device.play_effect(source.file, 1.0f, pitch);
}

void SoundPlayer::play_now(std::uint32_t id, bool scale_pitch) {
    int index;
    if (!available_.empty()) {
        index = available_.front();
        available_.erase(available_.begin());
    } else if (static_cast<int>(players_.size()) < MAX_SFX_PLAYER) {
        players_.push_back({});
        index = static_cast<int>(players_.size()) - 1;
    } else {
        return;  // all players sound: dropped
    }
    Player& p = players_[static_cast<std::size_t>(index)];
    // The pitch is drawn before the silent check, so a silent effect uses up a random number too.
    // Moving the draw below it would change the later draws of a run with a fixed sequence.
    p.pitch = scale_pitch ? static_cast<float>(engine::global_random().randf_range(0.9, 1.1)) : 1.0f;
    if (silent_[id]) {
        available_.push_back(index);  // known to have no sound: the player is free again at once
        return;
    }
    const Source& source = effect_source(id);
    engine::PlayResult r = source.found() ? start_source(effects_[id].key, source, p.pitch) : engine::PlayResult{};
    if (!r.played()) {
        // Nothing sounds: the player is free again at once.
        available_.push_back(index);
        return;
    }
    p.voice = r.voice;
    p.busy = true;
}

std::vector<float> SoundPlayer::busy_pitches() const {
    std::vector<float> out;
    for (const Player& p : players_)
        if (p.busy) out.push_back(p.pitch);
    return out;
}

void SoundPlayer::play_scene_sound(std::string_view key) {
    // The old sound stops even when the new key turns out to have none. A scene sound takes no
    // entry in players_, so it neither counts towards the effect cap nor waits for flush.
    stop_scene_sound();
    const std::uint32_t id = effect_id(key);
    const Source& source = effect_source(id);
    if (!source.found()) return;
    scene_voice_ = start_source(effects_[id].key, source, 1.0f).voice;
}

void SoundPlayer::stop_scene_sound() {
    // A voice of 0 stands for no scene sound, which makes a repeated stop harmless.
    if (scene_voice_ != 0) engine::audio().stop_voice(scene_voice_);
    scene_voice_ = 0;
}

}  // namespace game
