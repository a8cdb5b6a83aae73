#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/popup.hpp"

namespace engine {

class Button;
class Label;
class LineEdit;
class VBoxContainer;
class ScrollContainer;

// A developer's file picker for debug builds: a folder's entries (folders first, then the files
// the extension filters let through), a name field, and Open or Save. With stay_inside, names
// and folders that lead out of the start folder (through "..", an absolute path or a link) are
// refused, so a tool pointed at the save folder cannot touch anything else.
class FileDialog : public Popup {
public:
    enum class Mode : std::uint8_t {
        Open,  // an existing file
        Save,  // a new or existing file in an existing folder
    };
    struct Entry {
        std::string name;
        bool folder = false;
    };

    explicit FileDialog(std::string name = "FileDialog");

    void set_mode(Mode m);
    Mode mode() const { return mode_; }
    // Where the dialog starts and, with stay_inside, what it never leaves. Lists it at once.
    void set_start_folder(std::filesystem::path folder);
    const std::filesystem::path& start_folder() const { return start_; }
    const std::filesystem::path& current_folder() const { return current_; }
    // Extensions shown (".json" or "json", any case); empty shows every file. Save adds the
    // first one to a name typed without it.
    void set_filters(std::vector<std::string> extensions);
    void set_stay_inside(bool on) { stay_inside_ = on; }
    bool stay_inside() const { return stay_inside_; }

    // The current folder read again.
    void refresh();
    const std::vector<Entry>& entries() const { return entries_; }
    // A folder entry goes into it; a file entry fills the name field.
    void choose_entry(std::size_t index);
    // To the parent folder; false when stay_inside keeps the dialog in the start folder.
    bool go_up();
    void set_file_name(std::string name);
    std::string file_name() const;
    // Takes the typed name: a folder is entered, an acceptable file is reported through
    // file_selected and the dialog closes; otherwise error_text() says why. True when a file was
    // selected.
    bool confirm();
    const std::string& error_text() const { return error_; }

    Signal<const std::filesystem::path&> file_selected;

    std::string_view theme_type() const override { return "FileDialog"; }

private:
    bool allowed(const std::filesystem::path& p) const;
    bool passes_filters(const std::filesystem::path& p) const;
    bool enter(const std::filesystem::path& folder);
    void fail(std::string message);
    void rebuild_rows();

    Mode mode_ = Mode::Open;
    std::filesystem::path start_;
    std::filesystem::path current_;
    std::vector<std::string> filters_;  // lower case, with the dot
    bool stay_inside_ = true;
    std::vector<Entry> entries_;
    std::string error_;

    Label* path_label_ = nullptr;
    Button* up_ = nullptr;
    ScrollContainer* scroll_ = nullptr;
    VBoxContainer* rows_ = nullptr;
    LineEdit* name_ = nullptr;
    Label* error_label_ = nullptr;
    Button* confirm_ = nullptr;
};

}  // namespace engine
