/*
 * Answers the link, locale, folder, clock and environment calls of Os from the C and C++
 * libraries, and holds the one Os instance the program talks to. That instance lives behind
 * installed(); os() dereferences it and set_os() swaps it, so a reference kept from os() dies at
 * the next swap.
 */
#include "engine/os/os.hpp"
#include "engine/io/error_report.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

bool Os::open_url(std::string_view url) {
    if (!url.starts_with("https://") && !url.starts_with("http://")) return false;
    // A refused link returns before this, so last_url_ keeps the last accepted one.
    last_url_ = std::string(url);
    log_print("os", "open url: " + last_url_);
    return true;
}

std::string Os::system_locale() const {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string s(v);
        s = s.substr(0, s.find_first_of(".@"));  // "de_DE.UTF-8" -> "de_DE"
        // Runs after the cut, so "C.UTF-8" has already become "C" and the next variable gets its
        // turn.
        if (s == "C" || s == "POSIX" || s.empty()) continue;
        return s;
    }
    return "en";
}

std::string Os::documents_dir() const {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return ".";
    std::error_code ec;
    const std::filesystem::path docs = std::filesystem::path(home) / "Documents";
    // With ec passed, a failed lookup reads as "not a directory" and falls back to home instead of
    // throwing.
    return std::filesystem::is_directory(docs, ec) ? docs.string() : std::string(home);
}

double Os::unix_time() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::optional<std::string> Os::env_get(const std::string& name) const {
    const char* v = std::getenv(name.c_str());
    // A variable set to an empty string is still returned as an empty string, not nullopt.
    if (!v) return std::nullopt;
    return std::string(v);
}

bool Os::env_set(const std::string& name, const std::string& value) {
    return ::setenv(name.c_str(), value.c_str(), 1) == 0;
}

namespace {
std::unique_ptr<Os>& installed() {
    static std::unique_ptr<Os> o = std::make_unique<Os>();
    return o;
}
}  // namespace

Os& os() { return *installed(); }
// Null becomes a fresh Os, so the pointer os() dereferences is not left empty.
void set_os(std::unique_ptr<Os> impl) { installed() = impl ? std::move(impl) : std::make_unique<Os>(); }

}  // namespace engine
