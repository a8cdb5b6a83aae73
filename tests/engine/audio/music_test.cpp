/*
 * Follows a tune from score text to a rendered loop: the parser yields patterns, notes and an
 * order, and the renderer mixes them into samples with loop points. The tests of reading, loop
 * points and tails share one small score, so a change to its tempo, rows or order shifts their
 * expected numbers. Faulty scores are checked by parts of their error text, and an instrument
 * value out of range by its warning.
 */
#include "engine/audio/music_renderer.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Two one-beat patterns at 120 bpm and 4 rows a beat: 0.125 s a row.
const char* kScore = R"(# a test tune
tempo 120
rows_per_beat 4
volume 1
instrument beep {"wave": "square", "decay": 0.05, "volume": 0.3}
instrument tail {"wave": "sine", "decay": 0.6, "volume": 0.1}
pattern intro
  beep C4 . - -
end
pattern verse
  beep E4 - G4 -   # sharps like F#4 are no comments
  tail -  - -  A4
end
order intro verse verse
loop 1
)";

TEST(MusicScore, ReadsPatternsNotesAndOrder) {
    ScoreParseResult r = parse_music_score(kScore, "tune.score");
    ASSERT_TRUE(r.score) << r.error;
    const MusicScore& s = *r.score;
    // At 120 bpm a beat lasts 60 / 120 = 0.5 s, and a quarter of that is 0.125 s.
    EXPECT_DOUBLE_EQ(s.row_seconds(), 0.125);
    ASSERT_EQ(s.patterns.size(), 2u);
    ASSERT_EQ(s.patterns[0].notes.size(), 1u);
    EXPECT_EQ(s.patterns[0].notes[0].length, 2);  // C4 held for one more row
    EXPECT_EQ(s.patterns[0].notes[0].midi, 60);
    ASSERT_EQ(s.patterns[1].notes.size(), 3u);
    // Notes are stored channel by channel: E4 and G4 of the first line come first, then A4 of the
    // second. Instrument 1 is the second one declared, counted from 0.
    EXPECT_EQ(s.patterns[1].notes[2].instrument, 1);
    EXPECT_EQ(s.patterns[1].notes[2].row, 3);
    // The order holds pattern indices, intro 0 and verse 1. The loop start is a position in this
    // list, not a pattern index.
    EXPECT_EQ(s.order, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(s.loop_start, 1);
}

TEST(MusicScore, NoteNames) {
    // Octaves start at C with C4 = 60, so F#3 is 48 + 6 = 54 and Bb5 is 72 + 10 = 82. -1 means no
    // note, and negative octaves such as C-1 are refused as well.
    const std::pair<const char*, int> cases[] = {{"C4", 60}, {"A4", 69}, {"F#3", 54}, {"Bb5", 82}, {"C-1", -1},
                                                 {"H4", -1}, {"C", -1},   {"C44", -1}, {"x", -1}};
    for (auto [name, midi] : cases) EXPECT_EQ(note_number(name), midi) << name;
}

TEST(MusicScore, ErrorsNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"tempo fast\norder a", "tune.score:1: 'tempo' needs one number"},
        {"tempo 900", "tune.score:1: tempo must lie in 20 to 300"},
        {"pattern a\n  lead C4\nend", "tune.score:2: unknown instrument 'lead'"},
        {"instrument i {\"volume\": 0.5}\npattern a\n i C4 D4\n i C4\nend", "tune.score:4: channel 'i' has 1 rows, the pattern 2"},
        {"instrument i {\"volume\": 0.5}\npattern a\n i C4 Q9\nend", "tune.score:3: 'Q9' is no note"},
        {"instrument i {\"wave\": \"organ\"}", "tune.score:1 instrument i: field 'wave'"},
        {"instrument i {\"volume\": 0.5}\npattern a\n i C4", "pattern 'a' has no 'end'"},
        {"instrument i {\"volume\": 0.5}\npattern a\n i C4\nend\norder a b", "tune.score:5: unknown pattern 'b'"},
        {"instrument i {\"volume\": 0.5}\npattern a\n i C4\nend\norder a\nloop 1", "loop 1 is past the end"},
        {"instrument i {\"volume\": 0.5}\npattern a\n i C4\nend", "the score has no 'order'"},
        {"swing 1", "tune.score:1: unknown statement 'swing'"},
    };
    for (const Case& c : cases) {
        // The text is searched for, not compared whole, because some faults, such as a missing
        // order, are expected without a line number.
        ScoreParseResult r = parse_music_score(c.text, "tune.score");
        EXPECT_FALSE(r.score) << c.text;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    }
}

TEST(MusicScore, InstrumentWarningsCarryTheLine) {
    ScoreParseResult r = parse_music_score("instrument i {\"volume\": 2}\npattern a\n i C4\nend\norder a", "tune.score");
    // A volume of 2 does not reject the score; it costs one warning.
    ASSERT_TRUE(r.score) << r.error;
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find("tune.score:1 instrument i: field 'volume'"), std::string::npos) << r.warnings[0];
}

TEST(MusicRenderer, LoopPointsFollowTheOrder) {
    ScoreParseResult r = parse_music_score(kScore, "tune.score");
    ASSERT_TRUE(r.score);
    const MusicTrack t = MusicRenderer::render(*r.score);
    const std::size_t beat = 22050;  // 4 rows of 0.125 s
    // The intro fills the first beat and the loop starts at order entry 1, hence one beat in.
    // Three entries of one beat each put the end at 66150 samples.
    EXPECT_EQ(t.loop_start, beat);
    EXPECT_EQ(t.loop_end, 3 * beat);
    EXPECT_EQ(t.audio.samples.size(), t.loop_end);
    EXPECT_LE(t.audio.peak(), 0.95f + 1e-6f);
    EXPECT_GT(t.audio.peak(), 0.1f);
}

TEST(MusicRenderer, TailsPastTheLoopEndWrapToTheLoopStart) {
    // The long sine starts on the last row and rings on past the end of the order.
    ScoreParseResult r = parse_music_score(kScore, "tune.score");
    ASSERT_TRUE(r.score);
    MusicScore without_tail = *r.score;
    // The last note of the verse is the A4 of the tail instrument. It is removed from a copy, so
    // the two renders differ in that note alone.
    without_tail.patterns[1].notes.pop_back();
    const MusicTrack with = MusicRenderer::render(*r.score);
    const MusicTrack without = MusicRenderer::render(without_tail);
    // Quiet instruments keep both mixes below the limiter, so any difference is the tail.
    double diff = 0;
    // A row is about 5512 samples, so this window lies inside row 0 of the first verse. The tail
    // note is struck on row 3, so a difference here can only be ringing carried over from the loop
    // end.
    for (std::size_t i = with.loop_start + 2000; i < with.loop_start + 5000; ++i)
        diff += std::fabs(with.audio.samples[i] - without.audio.samples[i]);
    EXPECT_GT(diff, 1.0);
    // Before the loop the intro is untouched by tails.
    double intro = 0;
    for (std::size_t i = 0; i < with.loop_start; ++i) intro += std::fabs(with.audio.samples[i] - without.audio.samples[i]);
    EXPECT_EQ(intro, 0.0);
}

}  // namespace
}  // namespace engine
