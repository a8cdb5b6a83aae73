#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace fakes {

// Points the user data and documents folders at a fresh temporary folder for one test, and
// removes it afterwards.
class TempUserDirs {
public:
    TempUserDirs() {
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
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
        ::unsetenv("TOLVANE_DATA_DIR");
        ::unsetenv("TOLVANE_DOCUMENTS_DIR");
    }
    TempUserDirs(const TempUserDirs&) = delete;
    TempUserDirs& operator=(const TempUserDirs&) = delete;

    const std::filesystem::path& data() const { return data_; }
    const std::filesystem::path& docs() const { return docs_; }
    std::filesystem::path file(const std::string& name) const { return data_ / name; }

private:
    std::filesystem::path root_, data_, docs_;
};

}  // namespace fakes
