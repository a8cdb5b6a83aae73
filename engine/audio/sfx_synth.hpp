#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/sample_buffer.hpp"
#include "engine/audio/sfx_params.hpp"

namespace engine {

// Renders procedural retro sound effects. The generator runs at 8 steps per output sample and
// averages them (cheap anti-aliasing for the square and saw waves); noise comes from a PCG32
// seeded by the parameters, so a parameter set always gives the same samples.
class SfxSynth {
public:
    static constexpr int kSampleRate = SampleBuffer::kDefaultRate;
    static constexpr double kMaxSeconds = 12.0;  // a runaway parameter set is cut here

    static SampleBuffer render(const SfxParams& params);

    // The normalised values that give a pitch in Hz and an envelope stage of a length in
    // seconds; music uses them to play notes (values above 1 are fine for long stages).
    static float frequency_for_hz(double hz);
    static double hz_for_frequency(float frequency);
    static float envelope_for_seconds(double seconds);
};

struct SfxLoadResult {
    std::optional<SampleBuffer> sound;  // empty when the file could not be read or rendered
    std::string error;
    std::vector<std::string> warnings;
};

// Reads a parameter file and renders it: what a sound player calls for an effect key found in
// the retro format.
SfxLoadResult load_sfx(const std::string& path);

}  // namespace engine
