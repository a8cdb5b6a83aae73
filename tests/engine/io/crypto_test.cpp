/*
 * Seals bytes under a password, opens them again, and checks what is stored, how often a key is
 * derived and which ErrorCode each kind of bad input gives. encrypt and decrypt work in memory,
 * while write_encrypted and the read_encrypted functions do the same through files. The key cache
 * and the before-rename hook are shared by the whole process, so a test that counts derivations
 * clears the cache first, and the one that sets the hook takes it out again.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/io/crypto.hpp"
#include "temp_folder.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPassword = "0x1234567890ab";
constexpr std::string_view kSave = "{\"Currencies\":{\"gold\":120.0},\"author\":\"abcdef\"}\n";

// Where the parts of the header start (see crypto.hpp).
constexpr std::size_t kVersionAt = 4, kCheckAt = 21, kNonceAt = 37, kHeaderBytes = 61;

Bytes bytes_of(std::string_view s) { return Bytes(s.begin(), s.end()); }

}  // namespace

TEST(Crypto, RoundTripHidesTheText) {
    TempFolder tmp;
    const fs::path file = tmp / "s";
    ASSERT_TRUE(write_encrypted(file, kSave, kPassword));
    auto stored = read_bytes(file);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(looks_encrypted(*stored));
    // Characters 2 to 11 of the save are the word Currencies. A search that ends at end() found no
    // trace of it in the stored bytes.
    EXPECT_EQ(std::search(stored->begin(), stored->end(), kSave.begin() + 2, kSave.begin() + 12), stored->end());

    auto text = read_encrypted_text(file, kPassword);
    ASSERT_TRUE(text) << text.error().message;
    EXPECT_EQ(*text, kSave);

    // Covers no content at all, content with zero bytes, and content far longer than the header.
    for (const Bytes& plain : {Bytes{}, Bytes{0, 0, 255, 7}, Bytes(100000, 'x')}) {
        auto sealed = encrypt(plain, kPassword);
        ASSERT_TRUE(sealed);
        auto opened = decrypt(*sealed, kPassword);
        ASSERT_TRUE(opened) << opened.error().message;
        EXPECT_EQ(*opened, plain);
    }
}

TEST(Crypto, KeyIsDerivedOncePerPasswordAndSalt) {
    // An earlier test in the same process may have left this password's key in the cache. The
    // count would then not rise and the check for before + 1 would fail.
    clear_key_cache();
    const std::size_t before = key_derivations();
    auto a = encrypt(bytes_of(kSave), kPassword);
    auto b = encrypt(bytes_of(kSave), kPassword);
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);  // a fresh nonce each time
    EXPECT_TRUE(decrypt(*a, kPassword) && decrypt(*b, kPassword));
    // Two encryptions and two decryptions cost one derivation, so both encryptions must have used
    // the same salt. Only the nonce sets their output apart.
    EXPECT_EQ(key_derivations(), before + 1);

    // A file from another process has its own salt: read with a cold cache, one derivation.
    clear_key_cache();
    // The first call derives the key from the salt stored in the data, and the second finds it in
    // the cache.
    EXPECT_TRUE(decrypt(*a, kPassword));
    EXPECT_TRUE(decrypt(*a, kPassword));
    EXPECT_EQ(key_derivations(), before + 2);
}

TEST(Crypto, EveryKindOfBadFileHasItsOwnError) {
    auto sealed_result = encrypt(bytes_of(kSave), kPassword);
    ASSERT_TRUE(sealed_result);
    const Bytes sealed = *sealed_result;
    // Flips the lowest bit of one byte in a copy, so each case starts from the same intact data.
    auto flipped = [&](std::size_t at) {
        Bytes b = sealed;
        b[at] ^= 0x01;
        return b;
    };
    auto cut = [&](std::size_t n) { return Bytes(sealed.begin(), sealed.begin() + static_cast<long>(n)); };

    struct Case {
        const char* what;
        Bytes data;
        std::string_view password;
        ErrorCode expected;
    };
    // The cases follow the order in which a file can fail. Without the magic it is NotEncrypted,
    // and with the magic but cut short or of an unknown version it is Damaged. A key check that
    // does not fit means WrongPassword, so a damaged key check looks just like a wrong password.
    // Past that check the password is known to be right, and a change in nonce, body or tag is
    // Damaged. For example, kNonceAt + 5 is byte 42, behind the key check and before the body at
    // 61.
    const Case cases[] = {
        {"wrong password", sealed, "0xba0987654321", ErrorCode::WrongPassword},
        {"empty password", sealed, "", ErrorCode::WrongPassword},
        {"plain JSON", bytes_of(kSave), kPassword, ErrorCode::NotEncrypted},
        {"empty file", Bytes{}, kPassword, ErrorCode::NotEncrypted},
        {"magic only", cut(4), kPassword, ErrorCode::Damaged},
        {"header cut", cut(kHeaderBytes - 3), kPassword, ErrorCode::Damaged},
        {"tag cut", cut(sealed.size() - 1), kPassword, ErrorCode::Damaged},
        {"body cut", cut(kHeaderBytes + 20), kPassword, ErrorCode::Damaged},
        {"body changed", flipped(kHeaderBytes + 3), kPassword, ErrorCode::Damaged},
        {"tag changed", flipped(sealed.size() - 1), kPassword, ErrorCode::Damaged},
        {"nonce changed", flipped(kNonceAt + 5), kPassword, ErrorCode::Damaged},
        {"unknown version", flipped(kVersionAt), kPassword, ErrorCode::Damaged},
        {"key check changed", flipped(kCheckAt), kPassword, ErrorCode::WrongPassword},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = decrypt(c.data, c.password, "slot file");
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().code, c.expected) << r.error().message;
        // The label given to decrypt has to turn up in the message, so that a user can tell which
        // file failed.
        EXPECT_NE(r.error().message.find("slot file"), std::string::npos);
    }
}

TEST(Crypto, FileErrorsNameThePathAndWritesStayAtomic) {
    TempFolder tmp;
    const fs::path file = tmp / "s_0";
    ASSERT_TRUE(write_atomic(tmp / "plain", kSave));
    auto plain = read_encrypted(tmp / "plain", kPassword);
    ASSERT_FALSE(plain);
    EXPECT_EQ(plain.error().code, ErrorCode::NotEncrypted);
    EXPECT_NE(plain.error().message.find((tmp / "plain").string()), std::string::npos);
    EXPECT_EQ(read_encrypted(tmp / "missing", kPassword).error().code, ErrorCode::NotFound);

    ASSERT_TRUE(write_encrypted(file, std::string_view("old"), kPassword));
    // Fails each write just before its temporary file would replace the real one, as a crash at
    // that moment would.
    set_before_rename_hook([](const fs::path&) -> Result<void> { return make_error(ErrorCode::Io, "crash"); });
    // EXPECT rather than ASSERT: a return from here would leave the hook in place for later
    // writes.
    EXPECT_FALSE(write_encrypted(file, std::string_view("new"), kPassword));
    set_before_rename_hook(nullptr);
    EXPECT_EQ(*read_encrypted_text(file, kPassword), "old");

    // Writing refuses an empty password as a bad argument, whereas decrypt treats one as a wrong
    // password. The old content must still be there afterwards.
    auto no_password = write_encrypted(file, std::string_view("x"), "");
    ASSERT_FALSE(no_password);
    EXPECT_EQ(no_password.error().code, ErrorCode::BadArgument);
    EXPECT_EQ(*read_encrypted_text(file, kPassword), "old");
}
