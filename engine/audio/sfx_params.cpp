/*
 * Converts between JSON objects and SfxParams. Reading starts from the default parameters and
 * overwrites the fields that the object names, while writing leaves out fields equal to their
 * defaults, so the two fit together. One table gives the float fields their names, members and
 * ranges for both directions; wave and seed are handled apart because they are not floats. Unknown
 * or out-of-range fields only add warnings, but a value of the wrong type ends the read with an
 * error.
 */
#include "engine/audio/sfx_params.hpp"
#include "engine/io/files.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

struct FloatField {
    const char* name;
    float SfxParams::*member;
    float min;
    float max;
};

// A new float parameter needs a row here to be read and written. The array size must equal the
// number of rows: a larger one would leave entries with a null name for find_field to compare.
constexpr std::array<FloatField, 23> kFields{{
    {"attack", &SfxParams::attack, 0.0f, 1.0f},
    {"sustain", &SfxParams::sustain, 0.0f, 1.0f},
    {"punch", &SfxParams::punch, 0.0f, 1.0f},
    {"decay", &SfxParams::decay, 0.0f, 1.0f},
    {"frequency", &SfxParams::frequency, 0.0f, 1.0f},
    {"min_frequency", &SfxParams::min_frequency, 0.0f, 1.0f},
    {"slide", &SfxParams::slide, -1.0f, 1.0f},
    {"delta_slide", &SfxParams::delta_slide, -1.0f, 1.0f},
    {"vibrato_depth", &SfxParams::vibrato_depth, 0.0f, 1.0f},
    {"vibrato_speed", &SfxParams::vibrato_speed, 0.0f, 1.0f},
    {"arpeggio", &SfxParams::arpeggio, -1.0f, 1.0f},
    {"arpeggio_speed", &SfxParams::arpeggio_speed, 0.0f, 1.0f},
    {"duty", &SfxParams::duty, 0.0f, 1.0f},
    {"duty_sweep", &SfxParams::duty_sweep, -1.0f, 1.0f},
    {"repeat_speed", &SfxParams::repeat_speed, 0.0f, 1.0f},
    {"phaser_offset", &SfxParams::phaser_offset, -1.0f, 1.0f},
    {"phaser_sweep", &SfxParams::phaser_sweep, -1.0f, 1.0f},
    {"lpf_cutoff", &SfxParams::lpf_cutoff, 0.0f, 1.0f},
    {"lpf_sweep", &SfxParams::lpf_sweep, -1.0f, 1.0f},
    {"lpf_resonance", &SfxParams::lpf_resonance, 0.0f, 1.0f},
    {"hpf_cutoff", &SfxParams::hpf_cutoff, 0.0f, 1.0f},
    {"hpf_sweep", &SfxParams::hpf_sweep, -1.0f, 1.0f},
    {"volume", &SfxParams::volume, 0.0f, 1.0f},
}};

// The order must match the enumerators of SfxWave, because the index is cast to the enum and back:
// "sine" at index 2 is SfxWave::Sine.
constexpr std::array<const char*, 4> kWaveNames{"square", "saw", "sine", "noise"};

const FloatField* find_field(const std::string& name) {
    for (const FloatField& f : kFields)
        if (name == f.name) return &f;
    return nullptr;
}

std::string format_number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

SfxParseResult parse_sfx_params(std::string_view json_text, std::string_view file_name) {
    SfxParseResult result;
    const std::string file(file_name);
    auto fail = [&](const std::string& what) {
        result.params.reset();
        result.error = file + ": " + what;
        return result;
    };

    // With exceptions off, malformed text gives a discarded value, which the next check turns into
    // an ordinary error.
    nlohmann::json doc = nlohmann::json::parse(json_text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return fail("not valid JSON");
    if (!doc.is_object()) return fail("expected a JSON object of parameters");

    SfxParams p;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& value = it.value();
        if (key == "comment") continue;
        if (key == "wave") {
            if (!value.is_string()) return fail("field 'wave' must be a text");
            const std::string w = value.get<std::string>();
            auto found = std::find_if(kWaveNames.begin(), kWaveNames.end(),
                                      [&](const char* n) { return w == n; });
            if (found == kWaveNames.end())
                return fail("field 'wave' is '" + w + "', expected square, saw, sine or noise");
            p.wave = static_cast<SfxWave>(found - kWaveNames.begin());
            continue;
        }
        if (key == "seed") {
            // A number written with a fraction is refused even when it is whole, so 1 passes and
            // 1.0 does not.
            if (!value.is_number_integer() && !value.is_number_unsigned())
                return fail("field 'seed' must be a whole number");
            const long long s = value.get<long long>();
            if (s < 0 || s > 0xffffffffLL) return fail("field 'seed' must lie in 0 to 4294967295");
            p.seed = static_cast<std::uint32_t>(s);
            continue;
        }
        const FloatField* field = find_field(key);
        if (!field) {
            result.warnings.push_back(file + ": unknown field '" + key + "' ignored");
            continue;
        }
        if (!value.is_number()) return fail("field '" + key + "' must be a number");
        const double v = value.get<double>();
        // Clamping is done in double so that the comparison with v sees only real range violations
        // and no rounding to float. A duty of 1.5 becomes 1 with a warning, while 0.4 passes
        // silently.
        const double clamped = std::clamp(v, double(field->min), double(field->max));
        if (clamped != v)
            result.warnings.push_back(file + ": field '" + key + "' = " + format_number(v) +
                                      " is outside " + format_number(field->min) + " to " +
                                      format_number(field->max) + ", clamped to " +
                                      format_number(clamped));
        p.*(field->member) = static_cast<float>(clamped);
    }
    result.params = p;
    return result;
}

// The path also serves as the name that starts each parse message; a read failure passes on the
// reader's own text.
SfxParseResult load_sfx_params(const std::string& path) {
    auto text = read_text(path);
    if (!text) {
        SfxParseResult r;
        r.error = text.error().message;
        return r;
    }
    return parse_sfx_params(*text, path);
}

std::string sfx_params_to_json(const SfxParams& params) {
    // The ordered type keeps insertion order, so the output runs wave, table fields, seed; a plain
    // json object would sort the keys.
    nlohmann::ordered_json j;
    j["wave"] = kWaveNames[static_cast<std::size_t>(params.wave)];
    const SfxParams defaults;
    for (const FloatField& f : kFields) {
        // The float is widened to double, so 0.1f is written as 0.10000000149011612, which reads
        // back as the same float.
        if (params.*(f.member) != defaults.*(f.member)) j[f.name] = params.*(f.member);
    }
    if (params.seed != defaults.seed) j["seed"] = params.seed;
    return j.dump();
}

}  // namespace engine
