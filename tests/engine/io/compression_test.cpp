/*
 * Checks zlib and base64 by round trips, by fixed data with known answers, and by broken input
 * that must come back as an error value with the right code. Zlib failures are ErrorCode::Damaged
 * and base64 failures are ErrorCode::Parse.
 */
#include <gtest/gtest.h>

#include "engine/io/base64.hpp"
#include "engine/io/compression.hpp"
#include "engine/util/random.hpp"

using namespace engine;

namespace {
Bytes bytes_of(std::string_view s) { return Bytes(s.begin(), s.end()); }
}  // namespace

TEST(Zlib, RoundTripsAndInflatesPastAnyFixedBuffer) {
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    Random rng(7);
    Bytes noise(5000);
    for (auto& b : noise) b = static_cast<std::uint8_t>(rng.next_u32());
    const Bytes zeros(20u << 20, 0);  // 20 MiB that compress a thousandfold
    for (const Bytes& data : {Bytes{}, bytes_of("hello"), noise, zeros}) {
        auto packed = zlib_compress(data);
        ASSERT_TRUE(packed);
        ASSERT_GE(packed->size(), 2u);
        // RFC 1950 header: deflate method, and the two bytes form a multiple of 31.
        EXPECT_EQ((*packed)[0] & 0x0F, 8);
        // With the bytes 120 and 156, as in the stream of the next test, this is 120 * 256 + 156 =
        // 30876 = 31 * 996.
        EXPECT_EQ((((*packed)[0] << 8) | (*packed)[1]) % 31, 0);
        auto unpacked = zlib_decompress(*packed);
        ASSERT_TRUE(unpacked) << unpacked.error().message;
        EXPECT_EQ(*unpacked, data);
    }
}

TEST(Zlib, ReadsStreamsFromOtherWriters) {
    // "hello" as written by the reference zlib at its default level.
    const Bytes stream = {120, 156, 203, 72, 205, 201, 201, 7, 0, 6, 44, 2, 21};
    auto r = zlib_decompress(stream);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, bytes_of("hello"));
}

TEST(Zlib, BrokenStreamsAreRefused) {
    const Bytes good = {120, 156, 203, 72, 205, 201, 201, 7, 0, 6, 44, 2, 21};
    Bytes bad_check = good;
    bad_check.back() ^= 1;
    Bytes trailing = good;
    trailing.push_back(0);
    Bytes bad_header = good;
    // 156 becomes 157, so the header value is 30877, which leaves 1 when divided by 31.
    bad_header[1] ^= 1;
    // The two cuts lose part of the closing checksum and everything after the header. A whole
    // stream with one byte too many is refused as well.
    for (const Bytes& data : {Bytes{}, Bytes(good.begin(), good.end() - 3), Bytes(good.begin(), good.begin() + 2), bad_check,
                              trailing, bad_header, bytes_of("{\"not\":\"compressed\"}")}) {
        auto r = zlib_decompress(data);
        ASSERT_FALSE(r) << data.size();
        EXPECT_EQ(r.error().code, ErrorCode::Damaged);
    }
}

TEST(Base64, StandardVectorsBothWays) {
    const std::pair<std::string_view, std::string_view> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {"\xff\xfe\xfd", "//79"},  // the standard alphabet's last two characters
    };
    // One byte fills two characters and takes two '=', two bytes fill three and take one, and
    // three bytes fill four with no padding.
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(base64_encode(plain), encoded);
        auto decoded = base64_decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(*decoded, bytes_of(plain));
    }
}

TEST(Base64, PastedTextWithBlanksIsAcceptedAndBadTextRefused) {
    auto pasted = base64_decode("  Zm9v\nYmFy\r\n\t");
    ASSERT_TRUE(pasted);
    EXPECT_EQ(*pasted, bytes_of("foobar"));

    // Blanks are skipped before groups of four are counted, so "Zm9v Y" fails on its lone fifth
    // character. "-_8=" uses the URL alphabet, which is not accepted. The last text has a zero
    // byte inside and needs its length of 5 given, since a view made from the bare literal would
    // end at that byte.
    for (std::string_view bad : std::initializer_list<std::string_view>{"Zm9", "Zg", "Zg=", "Zm9v=", "Zm9v!", "Zm9v Y", "-_8=", "Zm9v====", "Zm=9v",
                                 std::string_view("Zm\09v", 5)}) {
        auto r = base64_decode(bad);
        EXPECT_FALSE(r) << bad;
        // EXPECT_FALSE lets the loop go on after a failure, and a successful result has no error
        // to read.
        if (!r) {
            EXPECT_EQ(r.error().code, ErrorCode::Parse);
        }
    }
}
