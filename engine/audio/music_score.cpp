/*
 * Turns score text into a MusicScore in one pass, line by line. Each line loses its comment and is
 * split into words; the first word picks the statement or, while a pattern block is open, the
 * instrument of a channel. Names become indices as they are read, so an instrument must stand
 * before the patterns that use it, and a pattern before the order that plays it. The first error
 * ends the parse without a score but keeps the warnings gathered so far. The score is handed over
 * only after the checks that follow the last line.
 */
#include "engine/audio/music_score.hpp"
#include "engine/io/files.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

namespace engine {

namespace {

// The carriage return of a CRLF line end counts as white space, so such files give the same words;
// a blank line gives none. The casts are needed because isspace is undefined for negative char
// values.
std::vector<std::string> split_words(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

// A comment starts at a '#' that begins a word, so sharps ("F#4") stay notes.
std::string_view strip_comment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]))))
            return line.substr(0, i);
    return line;
}

// The whole word has to be a number: in "120bpm" from_chars stops at the 'b', ptr differs from end
// and the word is refused. The locale plays no part, so the decimal sign is a point.
bool parse_number(const std::string& word, double& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

// Adds the semitone within the octave to twelve per octave: F#3 is (3 + 1) * 12 + 5 + 1 = 54. An
// accidental may cross the octave, so Cb4 gives 59, the same as B3. The lowest note, Cb0, is 11,
// which leaves -1 free to mean "no note".
int note_number(std::string_view name) {
    if (name.size() < 2) return -1;
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int n = kSemitone[letter - 'A'];
    std::size_t i = 1;
    // Only the second character can be an accidental, so "bb4" reads as B flat 4.
    if (name[i] == '#') n += 1, ++i;
    else if (name[i] == 'b') n -= 1, ++i;
    // Exactly one digit must remain. The length test comes first, so "C#" is refused before
    // name[i] would read past its end.
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
    const int octave = name[i] - '0';
    return (octave + 1) * 12 + n;
}

ScoreParseResult parse_music_score(std::string_view text, std::string_view file_name) {
    ScoreParseResult result;
    MusicScore score;
    const std::string file(file_name);
    int line_number = 0;
    // Returns a copy of result, so earlier warnings travel with the error. After the read loop
    // line_number still holds the last line read, and the final checks report that one.
    auto fail = [&](const std::string& what) {
        result.score.reset();
        result.error = file + ":" + std::to_string(line_number) + ": " + what;
        return result;
    };

    // Points into score.patterns, which must not grow while a block is open, since push_back may
    // move the elements. Until 'end' clears it, lines are taken as channels and cannot add a
    // pattern.
    ScorePattern* pattern = nullptr;  // open pattern block
    bool has_order = false;
    std::istringstream in{std::string(text)};
    std::string raw;
    while (std::getline(in, raw)) {
        ++line_number;
        std::string_view line = raw;
        line = strip_comment(line);
        std::vector<std::string> words = split_words(line);
        if (words.empty()) continue;
        const std::string& head = words[0];

        if (pattern) {
            if (head == "end") {
                if (pattern->rows == 0) return fail("pattern '" + pattern->name + "' has no channels");
                pattern = nullptr;
                continue;
            }
            auto inst = std::find(score.instrument_names.begin(), score.instrument_names.end(), head);
            if (inst == score.instrument_names.end())
                return fail("unknown instrument '" + head + "' in pattern '" + pattern->name + "'");
            const int instrument = static_cast<int>(inst - score.instrument_names.begin());
            int row = 0;
            // An index survives when push_back moves the notes; a pointer would not. It starts at
            // 0 for each channel, so a leading '.' is a silent row and cannot lengthen a note of
            // the channel above.
            std::size_t open = 0;  // 1 + index of the sounding note, 0 for none
            // "C5 . E5 . | G5 . . -" gives notes at rows 0, 2 and 4 with lengths 2, 2 and 3, and 8
            // rows in all, because '|' skips the row count.
            for (std::size_t w = 1; w < words.size(); ++w) {
                const std::string& token = words[w];
                if (token == "|") continue;
                if (token == ".") {
                    if (open) ++pattern->notes[open - 1].length;
                } else if (token == "-") {
                    open = 0;
                } else {
                    const int midi = token == "x" ? -1 : note_number(token);
                    if (token != "x" && midi < 0)
                        return fail("'" + token + "' is no note (write C4, F#3, Bb5, x, '.' or '-')");
                    pattern->notes.push_back(ScoreNote{row, 1, instrument, midi});
                    open = pattern->notes.size();
                }
                ++row;
            }
            if (row == 0) return fail("channel '" + head + "' has no rows");
            // rows stays 0 until the first channel sets it; later channels must match that count.
            if (pattern->rows != 0 && row != pattern->rows)
                return fail("channel '" + head + "' has " + std::to_string(row) + " rows, the pattern " +
                            std::to_string(pattern->rows));
            pattern->rows = row;
            continue;
        }

        if (head == "tempo" || head == "rows_per_beat" || head == "volume" || head == "loop") {
            double v = 0;
            if (words.size() != 2 || !parse_number(words[1], v)) return fail("'" + head + "' needs one number");
            if (head == "tempo") {
                if (v < 20 || v > 300) return fail("tempo must lie in 20 to 300");
                score.tempo = v;
            } else if (head == "rows_per_beat") {
                if (v < 1 || v > 16 || v != static_cast<int>(v)) return fail("rows_per_beat must be a whole number in 1 to 16");
                score.rows_per_beat = static_cast<int>(v);
            } else if (head == "volume") {
                if (v < 0 || v > 1) return fail("volume must lie in 0 to 1");
                score.volume = static_cast<float>(v);
            } else {
                if (v < 0 || v != static_cast<int>(v)) return fail("loop must be a whole number from 0");
                score.loop_start = static_cast<int>(v);
            }
        } else if (head == "instrument") {
            if (words.size() < 3) return fail("'instrument' needs a name and a parameter object");
            const std::string& name = words[1];
            if (std::find(score.instrument_names.begin(), score.instrument_names.end(), name) !=
                score.instrument_names.end())
                return fail("instrument '" + name + "' is defined twice");
            // The object is cut from the line rather than from words, because JSON may contain
            // spaces.
            const std::size_t brace = line.find('{');
            if (brace == std::string_view::npos) return fail("instrument '" + name + "' needs a {...} object");
            SfxParseResult params = parse_sfx_params(line.substr(brace),
                                                     file + ":" + std::to_string(line_number) + " instrument " + name);
            for (std::string& w : params.warnings) result.warnings.push_back(std::move(w));
            // This error already begins with the file, line and instrument, so it bypasses fail(),
            // which would add the place a second time.
            if (!params.params) {
                result.score.reset();
                result.error = params.error;
                return result;
            }
            // Both vectors grow together and only after a successful parse, so one index serves
            // for the name and its parameters.
            score.instrument_names.push_back(name);
            score.instruments.push_back(*params.params);
        } else if (head == "pattern") {
            if (words.size() != 2) return fail("'pattern' needs one name");
            for (const ScorePattern& p : score.patterns)
                if (p.name == words[1]) return fail("pattern '" + words[1] + "' is defined twice");
            score.patterns.push_back(ScorePattern{words[1], 0, {}});
            pattern = &score.patterns.back();
        } else if (head == "order") {
            if (words.size() < 2) return fail("'order' needs at least one pattern");
            // A later 'order' replaces an earlier one instead of extending it.
            score.order.clear();
            for (std::size_t w = 1; w < words.size(); ++w) {
                auto it = std::find_if(score.patterns.begin(), score.patterns.end(),
                                       [&](const ScorePattern& p) { return p.name == words[w]; });
                if (it == score.patterns.end()) return fail("unknown pattern '" + words[w] + "' in the order");
                score.order.push_back(static_cast<int>(it - score.patterns.begin()));
            }
            has_order = true;
        } else {
            return fail("unknown statement '" + head + "'");
        }
    }
    if (pattern) return fail("pattern '" + pattern->name + "' has no 'end'");
    if (!has_order) return fail("the score has no 'order'");
    // This has to wait for the end because 'loop' may come before 'order'. With three order
    // entries the highest loop accepted is 2.
    if (score.loop_start >= static_cast<int>(score.order.size()))
        return fail("loop " + std::to_string(score.loop_start) + " is past the end of the order");
    result.score = std::move(score);
    return result;
}

ScoreParseResult load_music_score(const std::string& path) {
    auto text = read_text(path);
    if (!text) {
        ScoreParseResult r;
        r.error = text.error().message;
        return r;
    }
    return parse_music_score(*text, path);
}

}  // namespace engine
