#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class SfxWave { Square, Saw, Sine, Noise };

// The parameter set of a procedural retro sound effect. Every value is the classic normalised
// one: 0 to 1, or -1 to 1 for the signed sweeps; the synthesiser maps them to times, pitches and
// filter coefficients. A file lists only the fields it changes; the rest keep these defaults.
struct SfxParams {
    SfxWave wave = SfxWave::Square;

    float attack = 0.0f;    // envelope: rise time
    float sustain = 0.3f;   // envelope: hold time
    float punch = 0.0f;     // envelope: extra loudness at the start of the hold
    float decay = 0.4f;     // envelope: fall time

    float frequency = 0.3f;      // start pitch
    float min_frequency = 0.0f;  // the effect stops when a downward slide passes it (0: never)
    float slide = 0.0f;          // pitch slide (-1 to 1)
    float delta_slide = 0.0f;    // change of the slide (-1 to 1)
    float vibrato_depth = 0.0f;
    float vibrato_speed = 0.0f;

    float arpeggio = 0.0f;        // one pitch jump (-1 down to 1 up)
    float arpeggio_speed = 0.0f;  // how soon it comes (1: never)

    float duty = 0.0f;        // square wave duty (0: half, 1: thin)
    float duty_sweep = 0.0f;  // (-1 to 1)

    float repeat_speed = 0.0f;  // restarts pitch and arpeggio periodically (0: off)

    float phaser_offset = 0.0f;  // (-1 to 1)
    float phaser_sweep = 0.0f;   // (-1 to 1)

    float lpf_cutoff = 1.0f;  // low-pass cutoff (1: open)
    float lpf_sweep = 0.0f;   // (-1 to 1)
    float lpf_resonance = 0.0f;
    float hpf_cutoff = 0.0f;  // high-pass cutoff (0: open)
    float hpf_sweep = 0.0f;   // (-1 to 1)

    float volume = 0.5f;

    std::uint32_t seed = 1;  // seeds the noise, so the same file renders the same samples
};

struct SfxParseResult {
    std::optional<SfxParams> params;    // empty when the file could not be used
    std::string error;                  // "<file>: <what is wrong>" when params is empty
    std::vector<std::string> warnings;  // clamped or unknown fields, each naming file and field
};

// Reads the JSON parameter format: one object whose keys are the field names above ("wave" is
// "square", "saw", "sine" or "noise"; "comment" is ignored). Out-of-range numbers are clamped
// with a warning; anything that is not a number where a number belongs is an error.
SfxParseResult parse_sfx_params(std::string_view json_text, std::string_view file_name);
SfxParseResult load_sfx_params(const std::string& path);

// The same object form, for tools and for inline instruments of music scores.
std::string sfx_params_to_json(const SfxParams& params);

}  // namespace engine
