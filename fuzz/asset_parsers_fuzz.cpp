// Fuzzes the parsers of the files the game ships (music scores, sound-effect parameters, CSV
// tables, translation tables, JSON, the sprite manifest): a changed or damaged asset never crashes the game, a table
// written back reads as the same table, and JSON written back reads as the same value.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/audio/music_score.hpp"
#include "engine/audio/sfx_params.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/io/csv.hpp"
#include "engine/io/json.hpp"
#include "engine/resources/sprite_manifest.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    static_cast<void>(engine::parse_music_score(text, "fuzz.score"));
    static_cast<void>(engine::parse_sfx_params(text, "fuzz.json"));
    static_cast<void>(engine::SpriteManifest::parse(text, "fuzz.csv"));

    if (auto table = engine::parse_csv(text, "fuzz.csv")) {
        auto again = engine::parse_csv(engine::write_csv(*table), "written");
        if (!again || again->header != table->header || again->rows.size() != table->rows.size()) std::abort();
        for (std::size_t i = 0; i < table->rows.size(); ++i)
            if (again->rows[i].cells() != table->rows[i].cells()) std::abort();
    }
    {
        // A translation table is taken whole or refused whole: a refused one leaves no key behind.
        engine::Translations texts;
        const bool loaded = static_cast<bool>(texts.load_csv_text(text, "fuzz.csv"));
        if (!loaded && !texts.available_locales().empty()) std::abort();
        if (auto table = engine::parse_csv(text, "fuzz.csv"); loaded && table && !table->rows.empty()) {
            const int key_column = std::max(table->column("keys"), 0);
            if (!texts.has(table->rows.front().cells()[static_cast<std::size_t>(key_column)])) std::abort();
        }
    }
    if (auto value = engine::parse_json(text, "fuzz.json")) {
        auto again = engine::parse_json(engine::dump_json_compact(*value), "written");
        if (!again || *again != *value) std::abort();
    }
    return 0;
}
