#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/sfx_params.hpp"

namespace engine {

// A chip-music score: instruments are sound-effect parameter sets, patterns are rows of notes,
// the order plays patterns one after another and loops back to `loop_start`.
//
// Text format, one statement a line ('#' at the start of a word begins a comment):
//   tempo 120                 beats per minute (20 to 300)
//   rows_per_beat 4           pattern rows in one beat (1 to 16)
//   volume 0.8                master volume (0 to 1)
//   instrument lead {"wave": "square", "duty": 0.4, "decay": 0.3, "volume": 0.3}
//   pattern intro             starts a pattern; its lines until 'end' are channels:
//     lead  C5 . E5 . | G5 . . -      an instrument name, then one token per row:
//     drum  x  . x  .               a note (C4, F#3, Bb5), '.' holds the note before,
//   end                             '-' is silence, 'x' plays at the instrument's own pitch,
//                                   '|' only helps the eye
//   order intro verse verse   the patterns in playing order
//   loop 1                    the order entry that the loop returns to (default 0)
// Every channel of a pattern has the same number of rows.
struct ScoreNote {
    int row = 0;          // row within the pattern
    int length = 1;       // rows it lasts
    int instrument = 0;   // index into MusicScore::instruments
    int midi = -1;        // MIDI note number, -1 for the instrument's own pitch
};

struct ScorePattern {
    std::string name;
    int rows = 0;
    std::vector<ScoreNote> notes;
};

struct MusicScore {
    double tempo = 120.0;
    int rows_per_beat = 4;
    float volume = 0.8f;
    std::vector<std::string> instrument_names;
    std::vector<SfxParams> instruments;
    std::vector<ScorePattern> patterns;
    std::vector<int> order;  // indices into patterns
    int loop_start = 0;      // index into order

    double row_seconds() const { return 60.0 / (tempo * rows_per_beat); }
};

struct ScoreParseResult {
    std::optional<MusicScore> score;
    std::string error;  // "<file>:<line>: <what is wrong>"
    std::vector<std::string> warnings;
};

ScoreParseResult parse_music_score(std::string_view text, std::string_view file_name);
ScoreParseResult load_music_score(const std::string& path);

// The MIDI number of a note name ("C4" is 60, "A4" 69), or -1 when it is none.
int note_number(std::string_view name);

}  // namespace engine
