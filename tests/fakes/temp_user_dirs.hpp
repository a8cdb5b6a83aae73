/*
 * Gives one test its own data and documents folders by pointing two environment variables of the
 * process at them. The old values are read before the new ones are set, and they come back when
 * the object goes, so paths taken from it are of use only while it lives.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

namespace fakes {

// Points the user data and documents folders at a fresh temporary folder for one test, and
// removes it afterwards, putting back the folders that were set before.
class TempUserDirs {
public:
    TempUserDirs() : old_data_(env("TOLVANE_DATA_DIR")), old_docs_(env("TOLVANE_DOCUMENTS_DIR")) {
        // mkdtemp writes the unique suffix over the six X's in place, so it needs a string it may
        // change.
        std::string tmpl = (std::filesystem::temp_directory_path() / "tolvane-test-XXXXXX").string();
        root_ = ::mkdtemp(tmpl.data());
        data_ = root_ / "data";
        docs_ = root_ / "docs";
        std::filesystem::create_directories(data_);
        std::filesystem::create_directories(docs_);
        ::setenv("TOLVANE_DATA_DIR", data_.c_str(), 1);
        ::setenv("TOLVANE_DOCUMENTS_DIR", docs_.c_str(), 1);
    }
    ~TempUserDirs() {
        // With an error code a failed removal does not throw, so both variables are still
        // restored.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
        restore("TOLVANE_DATA_DIR", old_data_);
        restore("TOLVANE_DOCUMENTS_DIR", old_docs_);
    }
    TempUserDirs(const TempUserDirs&) = delete;
    TempUserDirs& operator=(const TempUserDirs&) = delete;

    const std::filesystem::path& data() const { return data_; }
    const std::filesystem::path& docs() const { return docs_; }
    std::filesystem::path file(const std::string& name) const { return data_ / name; }

private:
    // Keeps "not set" apart from "set but empty", so that restore can unset the first.
    static std::optional<std::string> env(const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }

    std::optional<std::string> old_data_, old_docs_;
    std::filesystem::path root_, data_, docs_;
};

}  // namespace fakes
