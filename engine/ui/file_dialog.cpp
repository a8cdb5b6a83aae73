/*
 * Builds a file picker out of child controls and keeps it in step with one folder on disk.
 * Navigation goes through enter(), which checks the target, stores it resolved and calls
 * refresh(); that reads the folder into entries_, and rebuild_rows() turns the entries into
 * buttons. Row presses come back by index through choose_entry(), while the name field and the
 * confirm button both end in confirm(). Paths are compared with start_ in resolved form, so
 * set_start_folder() has to run before the stay-inside test means anything.
 */
#include "engine/ui/file_dialog.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/message_queue.hpp"
#include "engine/io/files.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/line_edit.hpp"
#include "engine/ui/panel_container.hpp"
#include "engine/ui/scroll_container.hpp"

namespace fs = std::filesystem;

namespace engine {
namespace {

std::string lower(std::string s) {
    // tolower() is undefined for negative values, hence the unsigned char parameter for bytes
    // above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The path with links and ".." resolved as far as it exists.
fs::path resolved(const fs::path& p) {
    std::error_code ec;
    // Unlike canonical(), this accepts a path whose tail doesn't exist, which a new file in Save
    // mode needs. On an error the fallback only tidies the text and follows no links.
    fs::path r = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : r;
}

bool is_folder(const fs::path& p) {
    std::error_code ec;
    // The error_code overload makes a missing or unreadable path count as "not a folder" instead
    // of throwing.
    return fs::is_directory(p, ec);
}

}  // namespace

FileDialog::FileDialog(std::string name) : Popup(std::move(name)) {
    set_close_on_cancel(true);
    auto* panel = make_child<PanelContainer>();
    panel->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    auto* column = panel->make_child<VBoxContainer>();

    auto* top = column->make_child<HBoxContainer>();
    up_ = top->make_child<Button>("Up");
    up_->pressed.connect([this] { go_up(); });
    path_label_ = top->make_child<Label>();
    path_label_->set_auto_translate(false);
    path_label_->set_h_size_flags(kSizeExpandFill);

    scroll_ = column->make_child<ScrollContainer>();
    scroll_->set_v_size_flags(kSizeExpandFill);
    scroll_->set_custom_minimum_size({0, 200});
    rows_ = scroll_->make_child<VBoxContainer>();
    rows_->set_h_size_flags(kSizeExpandFill);

    name_ = column->make_child<LineEdit>();
    name_->text_submitted.connect([this](const std::string&) { confirm(); });
    error_label_ = column->make_child<Label>();

    auto* buttons = column->make_child<HBoxContainer>();
    buttons->set_alignment(BoxContainer::Alignment::End);
    auto* cancel = buttons->make_child<Button>("Cancel");
    cancel->pressed.connect([this] { close(); });
    confirm_ = buttons->make_child<Button>("Open");
    confirm_->pressed.connect([this] { confirm(); });
    set_custom_minimum_size({480, 360});
}

void FileDialog::set_mode(Mode m) {
    mode_ = m;
    confirm_->set_text(m == Mode::Open ? "Open" : "Save");
}

void FileDialog::set_start_folder(fs::path folder) {
    start_ = resolved(folder);
    current_ = start_;
    refresh();
}

void FileDialog::set_filters(std::vector<std::string> extensions) {
    filters_.clear();
    for (std::string& e : extensions) {
        // front() below needs a non-empty string.
        if (e.empty()) continue;
        filters_.push_back(lower(e.front() == '.' ? e : "." + e));
    }
    refresh();
}

bool FileDialog::passes_filters(const fs::path& p) const {
    if (filters_.empty()) return true;
    // extension() yields just the last suffix: "a.tar.gz" is compared as ".gz".
    return std::find(filters_.begin(), filters_.end(), lower(p.extension().string())) != filters_.end();
}

bool FileDialog::allowed(const fs::path& p) const {
    if (!stay_inside_) return true;
    // Compares whole path components, not characters. With start_ "/saves", "/saves/../etc"
    // resolves to "/etc" and gives "../etc", refused; "/saves2" gives "../saves2", refused;
    // "/saves" itself gives ".", accepted. An empty result means no relative path exists, such as
    // between different drives, and is refused too.
    const fs::path rel = resolved(p).lexically_relative(start_);
    return !rel.empty() && *rel.begin() != "..";
}

void FileDialog::refresh() {
    entries_.clear();
    error_.clear();
    if (auto names = list_folder(current_)) {
        // Files wait here so that folders come first; both groups keep the order list_folder()
        // returned.
        std::vector<Entry> files;
        for (const std::string& n : names.value()) {
            const fs::path p = current_ / n;
            if (is_folder(p)) entries_.push_back({n, true});
            else if (passes_filters(p)) files.push_back({n, false});
        }
        entries_.insert(entries_.end(), files.begin(), files.end());
    } else {
        error_ = names.error().message;
    }
    rebuild_rows();
}

void FileDialog::rebuild_rows() {
    while (!rows_->children().empty()) rows_->remove_child(rows_->children().back().get());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        auto* row = rows_->make_child<Button>(entries_[i].folder ? entries_[i].name + "/" : entries_[i].name);
        row->set_auto_translate(false);
        row->set_flat(true);
        row->set_text_alignment(HAlign::Left);
        // The rows are rebuilt when a folder opens: not while the pressed row is still emitting.
        row->pressed.connect([self = Weak<FileDialog>(this), i] {
            call_deferred([self, i] {
                // The dialog may be gone by the time this runs, and the list may have changed;
                // choose_entry() checks the index range.
                if (FileDialog* d = self.get()) d->choose_entry(i);
            });
        });
    }
    path_label_->set_text(current_.string());
    // Plain equality works because both paths were stored through resolved().
    up_->set_disabled(stay_inside_ && current_ == start_);
    error_label_->set_text(error_);
    scroll_->scroll_to({});
}

void FileDialog::fail(std::string message) {
    error_ = std::move(message);
    error_label_->set_text(error_);
}

bool FileDialog::enter(const fs::path& folder) {
    if (!allowed(folder)) {
        fail("That folder is outside " + start_.string());
        return false;
    }
    // A refused folder leaves the current listing untouched; a successful move also clears the old
    // error, through refresh().
    current_ = resolved(folder);
    refresh();
    return true;
}

void FileDialog::choose_entry(std::size_t index) {
    if (index >= entries_.size()) return;
    // A copy, since enter() leads to refresh(), which clears entries_.
    const Entry e = entries_[index];
    if (e.folder) enter(current_ / e.name);
    else set_file_name(e.name);
}

bool FileDialog::go_up() {
    if (stay_inside_ && current_ == start_) return false;
    // At a root such as "/", parent_path() returns the same path, so there is nowhere to go.
    if (!current_.has_parent_path() || current_.parent_path() == current_) return false;
    return enter(current_.parent_path());
}

void FileDialog::set_file_name(std::string name) { name_->set_text(std::move(name)); }
std::string FileDialog::file_name() const { return name_->text(); }

bool FileDialog::confirm() {
    const std::string typed = name_->text();
    if (typed.empty()) {
        fail("Type a file name");
        return false;
    }
    fs::path p = fs::path(typed).is_absolute() ? fs::path(typed) : current_ / typed;
    if (!allowed(p)) {
        fail("That name leads outside " + start_.string());
        return false;
    }
    if (is_folder(p)) {
        // The typed text is kept when entry is refused, so it can be corrected. Entering a folder
        // still returns false because no file was selected.
        if (enter(p)) set_file_name({});
        return false;
    }
    if (mode_ == Mode::Open) {
        std::error_code ec;
        if (!fs::is_regular_file(p, ec)) {
            fail("No file " + p.filename().string());
            return false;
        }
    } else {
        if (!is_folder(p.parent_path())) {
            fail("No folder " + p.parent_path().string());
            return false;
        }
        // The suffix is appended, not substituted: with ".json" first, "slot" becomes "slot.json"
        // and "slot.txt" becomes "slot.txt.json".
        if (!filters_.empty() && !passes_filters(p)) p += filters_.front();
    }
    error_.clear();
    error_label_->set_text({});
    const fs::path chosen = resolved(p);
    // Closing comes before the signal, so listeners run after close() has returned.
    close();
    file_selected.emit(chosen);
    return true;
}

}  // namespace engine
