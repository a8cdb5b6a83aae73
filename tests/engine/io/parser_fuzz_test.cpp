// Seeded random inputs for every parser of outside text: none may crash, and whatever parses
// must write back to text that parses to the same value.
#include <gtest/gtest.h>

#include "engine/io/base64.hpp"
#include "engine/io/compression.hpp"
#include "engine/io/csv.hpp"
#include "engine/io/json.hpp"
#include "engine/util/random.hpp"

using namespace engine;

namespace {

// Joins between 0 and max_pieces randomly drawn pieces. N comes from the array itself, so a list
// of pieces can grow without a count to update. Pieces made of whole tokens get past the first
// syntax check far more often than random bytes would.
template <std::size_t N>
std::string soup(Random& rng, const std::string_view (&pieces)[N], int max_pieces) {
    std::string out;
    const auto n = rng.randi_range(0, max_pieces);
    for (std::int64_t i = 0; i < n; ++i) out += pieces[rng.randi_range(0, N - 1)];
    return out;
}

// The length is drawn first and may be 0, so empty input is covered too.
Bytes random_bytes(Random& rng, int max_len) {
    Bytes b(static_cast<std::size_t>(rng.randi_range(0, max_len)));
    for (auto& x : b) x = static_cast<std::uint8_t>(rng.next_u32());
    return b;
}

// max_len counts pieces, not bytes: "é" takes two bytes in UTF-8. Because whole characters are
// joined, the result is valid UTF-8 and can come back from JSON unchanged, which broken bytes
// could not.
std::string random_text(Random& rng, int max_len) {
    static constexpr std::string_view kChars[] = {"a", "Z", "0", " ", ",", "\"", "\n", "\r", "\\", "é", "\t", "{", "="};
    return soup(rng, kChars, max_len);
}

// Draws one value of a random kind. At depth 0 the draw stops at 4, which leaves only null, bool,
// numbers and text, so the recursion ends: starting from 4, at most four arrays or objects lie
// inside each other.
Json random_json(Random& rng, int depth) {
    switch (rng.randi_range(0, depth > 0 ? 6 : 4)) {
        case 0: return nullptr;
        case 1: return rng.chance(0.5);
        case 2: return rng.randi_range(-1000000, 1000000);
        case 3: return rng.randf_range(-1e6, 1e6);
        case 4: return random_text(rng, 8);
        case 5: {
            Json a = Json::array();
            for (auto n = rng.randi_range(0, 4); n > 0; --n) a.push_back(random_json(rng, depth - 1));
            return a;
        }
        default: {
            Json o = Json::object();
            // A key drawn twice overwrites its first value, so the object can end up smaller than
            // n. The right side of the assignment is evaluated first, so the nested value uses the
            // generator before the key does, and a seed gives the same sequence with each
            // compiler.
            for (auto n = rng.randi_range(0, 4); n > 0; --n) o[random_text(rng, 6)] = random_json(rng, depth - 1);
            return o;
        }
    }
}

}  // namespace

TEST(ParserFuzz, Csv) {
    // Each test has its own fixed seed, so a failing input comes up again on the next run whatever
    // other tests do.
    Random rng(1);
    static constexpr std::string_view kPieces[] = {"a", "bc", ",", "\"", "\"\"", "\r\n", "\n", "\r", " ", "\xEF\xBB\xBF", "x,y\n"};
    int parsed = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::string text = soup(rng, kPieces, 30);
        auto t = parse_csv(text);
        // Refusing the text is a fine outcome. Only text that parses has to survive the round
        // trip.
        if (!t) continue;
        ++parsed;
        const std::string written = write_csv(*t);
        auto again = parse_csv(written);
        // PrintToString shows line breaks and quotes as escapes, without which such a text would
        // be hard to read in the log.
        ASSERT_TRUE(again) << "from " << testing::PrintToString(text) << ": " << again.error().message;
        ASSERT_EQ(*again, *t) << testing::PrintToString(text);
        // Writing what was read back must give the same text, so a table does not change a little
        // with each save.
        ASSERT_EQ(write_csv(*again), written);
    }
    // One text in ten has to parse, or the checks above would hardly run.
    EXPECT_GT(parsed, 400);  // the soup must exercise the writer too

    // Tables built directly, with every awkward cell.
    for (int i = 0; i < 500; ++i) {
        CsvTable t;
        const auto columns = rng.randi_range(1, 4);
        for (std::int64_t c = 0; c < columns; ++c) {
            // There are at most four columns, so the number is a single digit and the names
            // already differ in their first character. Without it two random names could be equal,
            // and the parser refuses a column that appears twice.
            std::string name = std::to_string(c);  // unique, whatever follows
            name += random_text(rng, 3);
            t.header.push_back(std::move(name));
        }
        // The rows share one header list, so it is made only after the last name has been added.
        auto header = std::make_shared<const std::vector<std::string>>(t.header);
        for (auto r = rng.randi_range(0, 5); r > 0; --r) {
            std::vector<std::string> cells;
            for (std::int64_t c = 0; c < columns; ++c) cells.push_back(random_text(rng, 6));
            t.rows.emplace_back(header, cells, 0);
        }
        auto back = parse_csv(write_csv(t));
        ASSERT_TRUE(back) << back.error().message;
        ASSERT_EQ(*back, t) << testing::PrintToString(write_csv(t));
    }
}

TEST(ParserFuzz, Json) {
    Random rng(2);
    static constexpr std::string_view kPieces[] = {"{", "}", "[", "]", ":", ",", "\"k\"", "1", "-2.5e3", "true", "null",
                                                    " ", "\"\\u00e9\"", "\"\\\"\"", "\"", "\\", "inf", "0x1", "\n"};
    for (int i = 0; i < 4000; ++i) {
        const std::string text = soup(rng, kPieces, 25);
        auto j = parse_json(text);
        if (!j) {
            // Even for nonsense the parser has to say what is wrong.
            ASSERT_FALSE(j.error().message.empty());
            continue;
        }
        auto compact = parse_json(dump_json_compact(*j));
        ASSERT_TRUE(compact);
        ASSERT_EQ(*compact, *j) << text;
    }
    for (int i = 0; i < 1000; ++i) {
        const Json value = random_json(rng, 4);
        auto compact = parse_json(dump_json_compact(value));
        auto pretty = parse_json(dump_json_pretty(value));
        ASSERT_TRUE(compact && pretty);
        // Random fractions are compared exactly, so the dump must write enough digits to read back
        // the very same double.
        ASSERT_EQ(*compact, value) << dump_json_compact(value);
        ASSERT_EQ(*pretty, value);
    }
}

TEST(ParserFuzz, Base64) {
    Random rng(3);
    for (int i = 0; i < 2000; ++i) {
        const Bytes data = random_bytes(rng, 100);
        auto back = base64_decode(base64_encode(data));
        ASSERT_TRUE(back);
        ASSERT_EQ(*back, data);
    }
    // Mixes valid characters with padding in odd places, blanks, and characters the alphabet
    // lacks, so both outcomes occur.
    static constexpr std::string_view kPieces[] = {"Q", "UJ", "D", "=", "==", "+", "/", " ", "\n", "-", "_", "!", "AAAA"};
    for (int i = 0; i < 4000; ++i) {
        const std::string text = soup(rng, kPieces, 20);
        auto decoded = base64_decode(text);
        if (!decoded) continue;
        auto again = base64_decode(base64_encode(*decoded));
        ASSERT_TRUE(again);
        // Compares the decoded bytes and not the text, because blanks in the input are gone once
        // it is encoded again.
        ASSERT_EQ(*again, *decoded) << text;
    }
}

TEST(ParserFuzz, Deflate) {
    Random rng(4);
    for (int i = 0; i < 2000; ++i) {
        (void)zlib_decompress(random_bytes(rng, 200));  // must only fail cleanly

        Bytes data = random_bytes(rng, 300);
        // Every third byte becomes 'a'. The condition adds to k instead of subtracting from
        // size(), which would wrap around for empty data.
        for (std::size_t k = 0; k + 1 < data.size(); k += 3) data[k] = 'a';  // some repetition to compress
        auto packed = zlib_compress(data);
        ASSERT_TRUE(packed);
        auto unpacked = zlib_decompress(*packed);
        ASSERT_TRUE(unpacked);
        ASSERT_EQ(*unpacked, data);

        Bytes broken = *packed;
        // Flips one bit of one byte. The range needs at least one byte to pick from, and even
        // empty data packs to a header.
        broken[static_cast<std::size_t>(rng.randi_range(0, static_cast<std::int64_t>(broken.size()) - 1))] ^=
            static_cast<std::uint8_t>(1u << rng.randi_range(0, 7));
        // About three in ten are also cut to a random length, from nothing at all up to the full
        // size.
        if (rng.chance(0.3)) broken.resize(static_cast<std::size_t>(rng.randi_range(0, static_cast<std::int64_t>(broken.size()))));
        auto r = zlib_decompress(broken);
        // Damage is not required to be noticed here. The call must return normally, and whatever
        // it accepts must survive another round trip.
        if (r) {
            ASSERT_EQ(zlib_decompress(*zlib_compress(*r)).value(), *r);
        }
    }
}
