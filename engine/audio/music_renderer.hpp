#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/music_score.hpp"
#include "engine/audio/sample_buffer.hpp"

namespace engine {

// A rendered piece: the samples from the start to the loop's end. Playing goes from 0 to
// loop_end once, then repeats loop_start to loop_end; note tails that run past the loop's end
// are already folded into its start, so the seam is silent.
struct MusicTrack {
    SampleBuffer audio;
    std::size_t loop_start = 0;
    std::size_t loop_end = 0;
};

class MusicRenderer {
public:
    // Renders every note with the synthesiser (each distinct instrument, pitch and length once)
    // and mixes them; the mix is scaled down when it would clip.
    static MusicTrack render(const MusicScore& score);
};

struct MusicLoadResult {
    std::optional<MusicTrack> track;
    std::string error;
    std::vector<std::string> warnings;
};

// Reads a score file and renders it, as the sound player does for a music track at load.
MusicLoadResult load_music(const std::string& path);

}  // namespace engine
