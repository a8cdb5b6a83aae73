/*
 * Reads effect parameters from JSON text and checks which faults reject the file and which are
 * repaired. Syntax errors, wrong types and bad seeds give an error and no parameters, while
 * unknown fields and out-of-range numbers give warnings and a usable result. Writing parameters
 * out and reading them back closes the circle.
 */
#include "engine/audio/sfx_params.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(SfxParams, ReadsEveryKindOfField) {
    SfxParseResult r = parse_sfx_params(
        R"({"comment": "coin", "wave": "sine", "frequency": 0.55, "slide": -0.25, "lpf_resonance": 0.3, "seed": 9})",
        "coin.sfx");
    ASSERT_TRUE(r.params) << r.error;
    // The "comment" field is accepted without a warning, unlike the unknown field "bogus" further
    // down.
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(r.params->wave, SfxWave::Sine);
    EXPECT_FLOAT_EQ(r.params->frequency, 0.55f);
    EXPECT_FLOAT_EQ(r.params->slide, -0.25f);
    EXPECT_FLOAT_EQ(r.params->lpf_resonance, 0.3f);
    EXPECT_EQ(r.params->seed, 9u);
    EXPECT_FLOAT_EQ(r.params->decay, SfxParams{}.decay);  // untouched fields keep defaults
}

TEST(SfxParams, MalformedFilesAreErrorsNamingFileAndField) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"{\"wave\": \"square\",", "not valid JSON"},
        {"[1, 2]", "expected a JSON object"},
        {R"({"wave": "triangle"})", "'wave' is 'triangle'"},
        {R"({"wave": 3})", "'wave' must be a text"},
        {R"({"decay": "long"})", "'decay' must be a number"},
        {R"({"seed": -1})", "'seed' must lie in"},
        {R"({"seed": 1.5})", "'seed' must be a whole number"},
    };
    // A seed of -1 is refused here, whereas a volume of 3 is clamped.
    for (const Case& c : cases) {
        SfxParseResult r = parse_sfx_params(c.text, "bad.sfx");
        EXPECT_FALSE(r.params) << c.text;
        // rfind with start 0 can match only at the front, so the error must begin with the file
        // name.
        EXPECT_EQ(r.error.rfind("bad.sfx: ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    }
}

TEST(SfxParams, OutOfRangeValuesAreClampedWithAWarning) {
    SfxParseResult r = parse_sfx_params(R"({"volume": 3, "slide": -1.5, "bogus": 1})", "loud.sfx");
    ASSERT_TRUE(r.params);
    EXPECT_FLOAT_EQ(r.params->volume, 1.0f);
    EXPECT_FLOAT_EQ(r.params->slide, -1.0f);
    // The unknown field is reported first, then slide before volume, although volume comes first
    // in the text. The indices below depend on that order.
    ASSERT_EQ(r.warnings.size(), 3u);
    EXPECT_NE(r.warnings[0].find("loud.sfx: unknown field 'bogus'"), std::string::npos) << r.warnings[0];
    EXPECT_NE(r.warnings[1].find("field 'slide' = -1.5"), std::string::npos) << r.warnings[1];
    EXPECT_NE(r.warnings[2].find("field 'volume' = 3 is outside 0 to 1, clamped to 1"), std::string::npos)
        << r.warnings[2];
}

TEST(SfxParams, JsonFormRoundTrips) {
    SfxParams p;
    p.wave = SfxWave::Noise;
    p.attack = 0.125f;
    p.hpf_sweep = -0.5f;
    p.seed = 77;
    // The enum, the signed fraction and the whole number each pass through their own text form
    // here.
    SfxParseResult r = parse_sfx_params(sfx_params_to_json(p), "round.sfx");
    ASSERT_TRUE(r.params) << r.error;
    EXPECT_EQ(r.params->wave, SfxWave::Noise);
    EXPECT_FLOAT_EQ(r.params->attack, 0.125f);
    EXPECT_FLOAT_EQ(r.params->hpf_sweep, -0.5f);
    EXPECT_EQ(r.params->seed, 77u);
}

}  // namespace
}  // namespace engine
