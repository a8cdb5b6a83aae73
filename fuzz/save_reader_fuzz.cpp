// Fuzzes the save reader and the import text: whatever the bytes, parsing never crashes, and a
// parsed save written out and parsed again gives the same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/io/base64.hpp"
#include "engine/io/compression.hpp"
#include "game/core/save_json.hpp"

namespace {

void round_trip(std::string_view text) {
    auto parsed = game::parse_save_line(text);
    if (!parsed) return;
    std::string once = game::dump_save_line(*parsed);
    auto again = game::parse_save_line(once);
    if (!again || game::dump_save_line(*again) != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    round_trip(text);
    // The import path: Base64, then inflate with a cap, then the save reader.
    if (auto decoded = engine::base64_decode(text)) {
        auto inflated = engine::zlib_decompress(*decoded, 1u << 20);
        const auto& bytes = inflated && !inflated->empty() ? *inflated : *decoded;
        round_trip(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    return 0;
}
