/*
 * Mixes a whole score into one sample buffer, with its loop given as sample positions. A first
 * pass over the order adds up rows to size the buffer and place the loop; a second adds each
 * note's sound at its row. Volume and the peak limit come last, on the finished sum. Indices are
 * used as given, so the order and the notes must name existing patterns and instruments.
 */
#include "engine/audio/music_renderer.hpp"

#include <cmath>
#include <map>
#include <tuple>

#include "engine/audio/sfx_synth.hpp"

namespace engine {

namespace {

constexpr float kCeiling = 0.95f;

SfxParams note_params(const SfxParams& instrument, int midi, double seconds) {
    SfxParams p = instrument;
    // Note 69 gives 440 Hz and 81 gives 880; a negative number keeps the instrument's own
    // frequency.
    if (midi >= 0) p.frequency = SfxSynth::frequency_for_hz(440.0 * std::pow(2.0, (midi - 69) / 12.0));
    // The note holds for its rows; the instrument's decay is its release after that.
    const double attack = double(p.attack) * p.attack * 100000.0 / SfxSynth::kSampleRate;
    // Attack counts towards the note's length: 0.1 takes 0.1 * 0.1 * 100000 = 1000 samples, and
    // the hold gets the rest, or 0 if the attack is longer than the note.
    p.sustain = SfxSynth::envelope_for_seconds(std::max(seconds - attack, 0.0));
    if (p.attack == 0.0f && p.sustain == 0.0f && p.decay == 0.0f) p.decay = 0.05f;
    return p;
}

}  // namespace

MusicTrack MusicRenderer::render(const MusicScore& score) {
    MusicTrack track;
    const double rate = SfxSynth::kSampleRate;
    const double row_samples = score.row_seconds() * rate;
    // Rounds from the track's start, so errors don't add up: at 5512.5 samples a row, row 2 lands
    // on 11025, not 2 * 5513.
    auto at = [&](long row) { return static_cast<std::size_t>(std::llround(row * row_samples)); };

    long total_rows = 0;
    // Stays 0, looping the whole track, if loop_start matches no position in the order.
    long loop_row = 0;
    for (std::size_t i = 0; i < score.order.size(); ++i) {
        if (static_cast<int>(i) == score.loop_start) loop_row = total_rows;
        total_rows += score.patterns[static_cast<std::size_t>(score.order[i])].rows;
    }
    track.loop_start = at(loop_row);
    track.loop_end = at(total_rows);
    track.audio.sample_rate = SfxSynth::kSampleRate;
    std::vector<float>& mix = track.audio.samples;
    mix.assign(track.loop_end, 0.0f);
    const std::size_t loop_length = track.loop_end - track.loop_start;

    // Melodies repeat, so each (instrument, pitch, length) is rendered once.
    std::map<std::tuple<int, int, int>, SampleBuffer> rendered;
    long pattern_row = 0;
    for (int index : score.order) {
        const ScorePattern& pattern = score.patterns[static_cast<std::size_t>(index)];
        for (const ScoreNote& note : pattern.notes) {
            auto key = std::make_tuple(note.instrument, note.midi, note.length);
            auto it = rendered.find(key);
            if (it == rendered.end()) {
                const SfxParams& inst = score.instruments[static_cast<std::size_t>(note.instrument)];
                it = rendered.emplace(key, SfxSynth::render(note_params(inst, note.midi, note.length * score.row_seconds())))
                         .first;
            }
            std::size_t pos = at(pattern_row + note.row);
            for (float s : it->second.samples) {
                if (pos >= track.loop_end) {
                    if (loop_length == 0) break;
                    // Tails fold into the loop's start: with a loop from 1000 to 5000, position
                    // 5000 becomes 1000. They are therefore heard on the first pass too.
                    pos = track.loop_start + (pos - track.loop_end) % loop_length;
                }
                mix[pos++] += s;
            }
        }
        pattern_row += pattern.rows;
    }

    for (float& s : mix) s *= score.volume;
    // Overlapping notes can add up past the ceiling. A peak of 1.9 halves everything; quieter
    // mixes are not raised.
    const float peak = track.audio.peak();
    if (peak > kCeiling)
        for (float& s : mix) s *= kCeiling / peak;
    return track;
}

MusicLoadResult load_music(const std::string& path) {
    ScoreParseResult parsed = load_music_score(path);
    MusicLoadResult result;
    // Taken before the score is checked, so a failed load still carries its warnings.
    result.warnings = std::move(parsed.warnings);
    if (!parsed.score) {
        result.error = std::move(parsed.error);
        return result;
    }
    result.track = MusicRenderer::render(*parsed.score);
    return result;
}

}  // namespace engine
