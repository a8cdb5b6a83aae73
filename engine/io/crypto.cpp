/*
 * Seals bytes under a password into one self-describing buffer and opens such buffers again, with
 * file helpers on top. encrypt() takes its salt from write_salt() and decrypt() reads it from the
 * header; both then get the key from derive_key(). Keys and salts sit in one process-wide cache
 * behind a mutex. Both entry points start libsodium before any other call to it, and decrypt()
 * does its cheap format checks before the slow key derivation. Local key copies are wiped after
 * use, while cached ones stay until clear_key_cache().
 */
#include "engine/io/crypto.hpp"

#include <sodium.h>

#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

namespace engine {

namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {'T', 'V', 'L', 'E'};
constexpr std::uint8_t kVersion = 1;
constexpr std::size_t kSaltBytes = crypto_pwhash_SALTBYTES;
constexpr std::size_t kCheckBytes = 16;
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kKeyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// Each offset builds on the one before: the salt starts at 5, the key check at 21, the nonce at 37
// and the ciphertext at 61.
constexpr std::size_t kSaltAt = kMagic.size() + 1;
constexpr std::size_t kCheckAt = kSaltAt + kSaltBytes;
constexpr std::size_t kNonceAt = kCheckAt + kCheckBytes;
constexpr std::size_t kHeaderBytes = kNonceAt + kNonceBytes;
// This text feeds the check stored in each file, so changing it would make existing files report a
// wrong password.
constexpr std::string_view kCheckText = "tolvane key check";

// The salt length is part of the file layout, so a different libsodium value must stop the build
// instead of shifting the offsets.
static_assert(kSaltBytes == 16);

using Key = std::array<std::uint8_t, kKeyBytes>;
using Salt = std::array<std::uint8_t, kSaltBytes>;
using Check = std::array<std::uint8_t, kCheckBytes>;

// The cache is indexed by a hash of password and salt, so the password itself is not kept.
struct KeyCache {
    std::mutex mutex;
    std::map<std::array<std::uint8_t, 32>, Key> keys;
    std::map<std::array<std::uint8_t, 32>, Salt> write_salts;  // by a hash of the password alone
    // Counts successful runs of crypto_pwhash, not cache hits. Clearing the cache does not reset
    // it.
    std::size_t derivations = 0;
};

// The static is built on first use, and the language makes that thread-safe. Callers must hold the
// mutex while they use the maps or the counter.
KeyCache& cache() {
    static KeyCache c;
    return c;
}

// sodium_init() returns 1 when the library is already running, so only a negative result is a
// failure. The outcome is kept for the life of the process.
bool sodium_ready() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Password and salt are hashed back to back with no separator. That stays unambiguous because each
// map uses one salt length: 16 bytes for keys, none for write_salts.
std::array<std::uint8_t, 32> digest(std::string_view password, std::span<const std::uint8_t> salt) {
    std::array<std::uint8_t, 32> out{};
    crypto_generichash_state st;
    crypto_generichash_init(&st, nullptr, 0, out.size());
    crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(password.data()), password.size());
    crypto_generichash_update(&st, salt.data(), salt.size());
    crypto_generichash_final(&st, out.data(), out.size());
    return out;
}

std::optional<Key> derive_key(std::string_view password, const Salt& salt) {
    auto id = digest(password, salt);
    // The lock is held through the slow derivation, so two threads that want the same key do not
    // both compute it. Threads that want other keys wait as well.
    std::lock_guard lock(cache().mutex);
    if (auto it = cache().keys.find(id); it != cache().keys.end()) return it->second;
    Key key{};
    if (crypto_pwhash(key.data(), key.size(), password.data(), password.size(), salt.data(), kPwhashOps,
                      kPwhashMemory, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;  // out of memory
    ++cache().derivations;
    cache().keys.emplace(id, key);
    // The caller gets its own copy and can wipe it without touching the cached key. A failed
    // derivation is not cached, so a later call tries again.
    return key;
}

// One salt per password for the whole process, so that repeated saves reuse the derived key
// instead of paying for the slow derivation on every write.
Salt write_salt(std::string_view password) {
    auto id = digest(password, {});
    // The mutex is not recursive, so derive_key() must not be called while this lock is held;
    // encrypt() calls the two one after the other.
    std::lock_guard lock(cache().mutex);
    auto [it, fresh] = cache().write_salts.try_emplace(id);
    if (fresh) randombytes_buf(it->second.data(), it->second.size());
    return it->second;
}

Check key_check(const Key& key) {
    Check out{};
    crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(kCheckText.data()),
                       kCheckText.size(), key.data(), key.size());
    return out;
}

Error crypto_error(ErrorCode code, std::string_view source, std::string_view problem) {
    return make_error(code, "cannot decrypt '" + std::string(source) + "': " + std::string(problem));
}

}  // namespace

// Looks at the magic alone, so a truncated file that still has it counts as encrypted and
// decrypt() reports it as damaged.
bool looks_encrypted(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kMagic.size() && std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) == 0;
}

Result<Bytes> encrypt(std::span<const std::uint8_t> plain, std::string_view password) {
    if (!sodium_ready()) return make_error(ErrorCode::Failed, "cannot encrypt: libsodium did not start");
    if (password.empty()) return make_error(ErrorCode::BadArgument, "cannot encrypt: the password is empty");
    const Salt salt = write_salt(password);
    auto key = derive_key(password, salt);
    if (!key) return make_error(ErrorCode::Failed, "cannot encrypt: not enough memory to derive the key");

    // Empty input still yields 77 bytes, 61 of header and 16 of tag; 100 plain bytes yield 177.
    Bytes out(kHeaderBytes + plain.size() + kTagBytes);
    std::memcpy(out.data(), kMagic.data(), kMagic.size());
    out[kMagic.size()] = kVersion;
    std::memcpy(out.data() + kSaltAt, salt.data(), salt.size());
    const Check check = key_check(*key);
    std::memcpy(out.data() + kCheckAt, check.data(), check.size());
    // Repeated writes with one password share salt and key, so the nonce has to be fresh each
    // time: this cipher must not reuse a nonce under the same key.
    randombytes_buf(out.data() + kNonceAt, kNonceBytes);

    unsigned long long sealed_len = 0;
    // The header goes in as associated data, so all 61 bytes must be final before this call.
    // Changing one later would make decryption fail.
    crypto_aead_xchacha20poly1305_ietf_encrypt(out.data() + kHeaderBytes, &sealed_len, plain.data(), plain.size(),
                                               out.data(), kHeaderBytes, nullptr, out.data() + kNonceAt, key->data());
    out.resize(kHeaderBytes + sealed_len);
    sodium_memzero(key->data(), key->size());
    return out;
}

Result<Bytes> decrypt(std::span<const std::uint8_t> sealed, std::string_view password, std::string_view source) {
    if (!sodium_ready()) return make_error(ErrorCode::Failed, "cannot decrypt: libsodium did not start");
    if (!looks_encrypted(sealed)) return crypto_error(ErrorCode::NotEncrypted, source, "not an encrypted file");
    // Four bytes are enough to pass the magic test, so this guards the read of the version byte.
    if (sealed.size() < kMagic.size() + 1) return crypto_error(ErrorCode::Damaged, source, "the file is cut short");
    if (sealed[kMagic.size()] != kVersion)
        return crypto_error(ErrorCode::Damaged, source,
                            "unknown format version " + std::to_string(sealed[kMagic.size()]));
    // Tested after the version, so a short file of an unknown version is reported by its version.
    // The reads and the size subtraction below rely on this minimum.
    if (sealed.size() < kHeaderBytes + kTagBytes) return crypto_error(ErrorCode::Damaged, source, "the file is cut short");
    if (password.empty()) return crypto_error(ErrorCode::WrongPassword, source, "the password is empty");

    Salt salt{};
    std::memcpy(salt.data(), sealed.data() + kSaltAt, salt.size());
    auto key = derive_key(password, salt);
    if (!key) return crypto_error(ErrorCode::Failed, source, "not enough memory to derive the key");
    const Check check = key_check(*key);
    // Comparing the check first lets a wrong password be reported as such; a tag failure further
    // down is then reported as damage. sodium_memcmp takes the same time wherever the bytes
    // differ.
    if (sodium_memcmp(check.data(), sealed.data() + kCheckAt, check.size()) != 0) {
        sodium_memzero(key->data(), key->size());
        return crypto_error(ErrorCode::WrongPassword, source, "wrong password");
    }

    Bytes plain(sealed.size() - kHeaderBytes - kTagBytes);
    unsigned long long plain_len = 0;
    const int rc = crypto_aead_xchacha20poly1305_ietf_decrypt(
        plain.data(), &plain_len, nullptr, sealed.data() + kHeaderBytes, sealed.size() - kHeaderBytes, sealed.data(),
        kHeaderBytes, sealed.data() + kNonceAt, key->data());
    // Wiped before rc is examined, so success and failure are both covered.
    sodium_memzero(key->data(), key->size());
    if (rc != 0) return crypto_error(ErrorCode::Damaged, source, "the file is damaged or cut short");
    plain.resize(plain_len);
    return plain;
}

Result<void> write_encrypted(const std::filesystem::path& file, std::span<const std::uint8_t> plain, std::string_view password) {
    auto sealed = encrypt(plain, password);
    // Keeps the original error code and puts the path in front of the message; the file is not
    // touched when encryption fails.
    if (!sealed) return make_error(sealed.code(), "cannot write '" + file.string() + "': " + sealed.error().message);
    return write_atomic(file, *sealed);
}

Result<void> write_encrypted(const std::filesystem::path& file, std::string_view text, std::string_view password) {
    return write_encrypted(file, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), password);
}

Result<Bytes> read_encrypted(const std::filesystem::path& file, std::string_view password) {
    auto bytes = read_bytes(file);
    if (!bytes) return bytes;
    return decrypt(*bytes, password, file.string());
}

Result<std::string> read_encrypted_text(const std::filesystem::path& file, std::string_view password) {
    auto bytes = read_encrypted(file, password);
    if (!bytes) return bytes.error();
    // The bytes are copied as they are, with no check that they form valid text.
    return std::string(bytes->begin(), bytes->end());
}

// Keys are overwritten before the map frees them. With write_salts gone too, the next write under
// the same password draws a new salt and derives again. Files written earlier still open, because
// their salt is in the header.
void clear_key_cache() {
    std::lock_guard lock(cache().mutex);
    for (auto& [id, key] : cache().keys) sodium_memzero(key.data(), key.size());
    cache().keys.clear();
    cache().write_salts.clear();
}

std::size_t key_derivations() {
    std::lock_guard lock(cache().mutex);
    return cache().derivations;
}

}  // namespace engine
