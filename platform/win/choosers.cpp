// platform/win/choosers.cpp: the file and folder choosers as modal dialogs of the layer's controls.
#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/win/choosers.h"
#include "platform/win/controls.h"
#include "platform/win/internal.h"

namespace quillane::win {
using namespace detail;
namespace fs = std::filesystem;

namespace {

// Turns a request into a chosen path, or into an empty result when the user cancels. ChooseFile
// and ChooseFolder first ask Scripted whether an answer is already waiting; otherwise they put a
// Chooser on the stack, give it an absolute start folder and call Run. The dialog procedure inside
// Run shares the Chooser's `folder`, `filter` and `result`: Enter changes the folder, Fill
// rebuilds the list from it, and Accept decides whether OK ends the dialog. `result` means
// something only after Run has returned kIdOk, because Accept sets it just before the dialog ends.
bool IsDir(const std::string& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool Exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

// The error_code overload keeps a current folder that has been removed from throwing; the root
// stands in for it.
std::string CurrentFolder() {
    std::error_code ec;
    fs::path p = fs::current_path(ec);
    return ec ? std::string("/") : p.string();
}

// An absolute folder without trailing "/" (the root stays "/").
std::string Normal(const std::string& p) {
    // The normalising is purely textual: "/a/b/.." becomes "/a/", and the loop below then makes it
    // "/a". Nothing is looked up on disk, so symbolic links are not resolved.
    std::string s = fs::path(p).lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s.empty() ? "/" : s;
}

// The root already ends in "/", so it is handled apart: "/" and "x" give "/x", not "//x".
std::string Join(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Tries the patterns between semicolons one by one. For "*.txt; *.md" the first pass tests
// "*.txt", the second starts after the semicolon and tests "*.md" without its blank. An empty
// pattern matches nothing, so an empty list admits no name.
bool Admits(const std::string& patterns, const std::string& name) {
    std::size_t start = 0;
    for (;;) {
        std::size_t end = patterns.find(';', start);
        std::string pat = patterns.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // For a blank pattern find_first_not_of gives npos, and erase then removes the whole
        // string.
        pat.erase(0, pat.find_first_not_of(' '));
        while (!pat.empty() && pat.back() == ' ') pat.pop_back();
        // "*.*" has to be caught before fnmatch, which would demand a dot and so refuse a name
        // such as "README".
        if (pat == "*.*" || (!pat.empty() && fnmatch(pat.c_str(), name.c_str(), FNM_CASEFOLD) == 0)) return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

struct Chooser {
    bool folders_only = false;
    FileChooserRequest req;
    std::string folder;
    // Index into req.filters; Fill uses it unchecked once that list is not empty, so it must stay
    // within the list.
    int filter = 0;
    std::string result;

    // Rebuilds the folder field and the list from `folder`. The trailing "/" added to folder names
    // is what Accept and the dialog procedure later use to tell folders from files.
    void Fill(Handle dlg) {
        Handle list = ChildById(dlg, kChooserList);
        ListReset(list);
        SetText(ChildById(dlg, kChooserFolder), folder + (folder == "/" ? "" : "/"));
        // directory_iterator leaves out "." and "..", so the way up is added by hand, except at
        // the root, which has no parent.
        if (folder != "/") ListAdd(list, "..");
        std::vector<std::string> dirs, files;
        std::error_code ec;
        // A folder that cannot be read ends the loop through `ec` instead of throwing; the list
        // then holds what was found up to that point.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            // A separate error code, so that one entry that cannot be examined does not end the
            // whole loop. Such an entry counts as a file.
            std::error_code ec2;
            if (it->is_directory(ec2)) {
                dirs.push_back(name + "/");
            } else if (!folders_only) {
                if (req.filters.empty() || Admits(req.filters[static_cast<std::size_t>(filter)].patterns, name))
                    files.push_back(name);
            }
        }
        // The iterator's order is unspecified. Folders and files are sorted apart, by byte value,
        // so capitals come before small letters.
        std::sort(dirs.begin(), dirs.end());
        std::sort(files.begin(), files.end());
        for (const auto& d : dirs) ListAdd(list, d);
        for (const auto& f : files) ListAdd(list, f);
    }

    // The name field is cleared because Accept prefers a name over the selected entry; one left
    // from the previous folder would be joined to the new one.
    void Enter(Handle dlg, const std::string& to) {
        folder = Normal(to);
        SetText(ChildById(dlg, kChooserName), "");
        Fill(dlg);
    }

    void Warn(Handle dlg, const std::string& text) {
        MessageBox(dlg, text, req.title, kBoxOk | kBoxIconWarning);
    }

    // What OK does with the name field; true when the dialog ends.
    bool Accept(Handle dlg) {
        std::string name = Text(ChildById(dlg, kChooserName));
        name.erase(0, name.find_first_not_of(" \t"));
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
        // Without a name, OK acts on the selected list entry: a folder is entered, and the dialog
        // stays open. With no folder selected, the folder chooser takes the folder shown, while
        // the file chooser does nothing.
        if (name.empty()) {
            Handle list = ChildById(dlg, kChooserList);
            std::string entry = ListText(list, ListCurrent(list));
            if (entry == ".." || (!entry.empty() && entry.back() == '/')) {
                Enter(dlg, entry == ".." ? fs::path(folder).parent_path().string() : Join(folder, entry));
                return false;
            }
            if (!folders_only) return false;
            result = folder == "/" ? "/" : folder + "/";
            return true;
        }
        std::string path = name[0] == '/' ? name : Join(folder, name);
        // A typed folder is the answer in the folder chooser, but in the file chooser it is just a
        // place to go to.
        if (IsDir(path)) {
            if (folders_only) {
                result = Normal(path);
                if (result != "/") result += "/";
                return true;
            }
            Enter(dlg, path);
            return false;
        }
        if (folders_only) {
            Warn(dlg, path + "\nThe folder does not exist.");
            return false;
        }
        // `path` holds at least one "/", since it is either typed from the root or joined to the
        // absolute folder.
        std::size_t slash = path.rfind('/');
        // The search for a dot starts at the last slash, so dots in folder names do not count:
        // "/a.b/notes" with the extension "jnl" becomes "/a.b/notes.jnl".
        if (!req.default_extension.empty() && path.find('.', slash) == std::string::npos)
            path += "." + req.default_extension;
        std::string parent = slash == 0 ? "/" : path.substr(0, slash);
        // The parent is tested before the file itself, so that a wrong folder gets its own
        // message. With neither flag set, a path that does not exist is accepted.
        if ((req.file_must_exist || req.path_must_exist) && !IsDir(parent)) {
            Warn(dlg, path + "\nPath does not exist.\nCheck the path and try again.");
            return false;
        }
        if (req.file_must_exist && !Exists(path)) {
            Warn(dlg, path + "\nFile not found.\nCheck the file name and try again.");
            return false;
        }
        result = path;
        return true;
    }

    // Centres the dialog on the desktop and runs it. The dialog procedure holds `this`, so the
    // Chooser must outlive the dialog, as the callers' local objects do.
    std::intptr_t Run(Handle owner, const std::string& title) {
        const int cw = 400, ch = folders_only ? 270 : 300;
        DialogInfo info;
        info.title = title;
        Rect frame = FrameForClient({0, 0, cw, ch}, kCaption | kSysMenu, false, false);
        Rect d = DesktopRect();
        int x = (d.Width() - frame.Width()) / 2, y = (d.Height() - frame.Height()) / 2;
        info.rect = {x, y, x + frame.Width(), y + frame.Height()};
        info.style = kCaption | kSysMenu | kVisible;
        info.font = req.font;
        auto proc = [this, cw, ch](Handle h, int code, std::uintptr_t wp, std::intptr_t) -> std::intptr_t {
            if (code == kInitDialog) {
                auto child = [&](const char* cls, int id, Rect r, std::uint32_t style, std::string text = "") {
                    CreateInfo ci;
                    ci.class_name = cls;
                    ci.text = std::move(text);
                    ci.style = style | kChild | kVisible;
                    ci.rect = r;
                    ci.parent = h;
                    ci.id = id;
                    Handle made = Create(ci);
                    if (made && req.font) SetFont(made, req.font);
                    return made;
                };
                child("static", 0, {8, 10, 66, 26}, 0, "Folder:");
                child("edit", kChooserFolder, {70, 8, cw - 8, 28}, kBorder | kReadOnly | kAutoHScroll);
                child("listbox", kChooserList, {8, 36, cw - 8, 200}, kBorder | kVScroll | kTabStop);
                child("static", 0, {8, 210, 66, 226}, 0, "Name:");
                Handle name = child("edit", kChooserName, {70, 208, cw - 8, 228}, kBorder | kTabStop | kAutoHScroll, req.name);
                if (!folders_only) {
                    child("static", 0, {8, 240, 66, 256}, 0, "Type:");
                    Handle f = child("combobox", kChooserFilter, {70, 236, cw - 8, 336}, kDropDownList | kTabStop | kVScroll);
                    for (const auto& flt : req.filters) ListAdd(f, flt.description);
                    // Selecting from code sends no notification, and none is needed: `filter`
                    // starts at 0 as well.
                    if (!req.filters.empty()) ListSetCurrent(f, 0);
                }
                child("button", kIdOk, {cw - 166, ch - 30, cw - 91, ch - 8}, kTabStop | kGroup, "OK");
                child("button", kIdCancel, {cw - 83, ch - 30, cw - 8, ch - 8}, kTabStop, "Cancel");
                SetDefaultId(h, kIdOk);
                // Fill writes to the folder field and the list, so both must have been created by
                // now.
                Fill(h);
                SetFocus(name);
                // An end of -1 stands for the end of the text, so the suggested name is selected
                // whole and typing replaces it.
                EditSetSel(name, 0, -1);
                return 0;
            }
            if (code != kCommand) return 0;
            int id = CommandIdOf(wp), note = NotificationOf(wp);
            Handle list = ChildById(h, kChooserList);
            if (id == kIdCancel) {
                EndDialog(h, kIdCancel);
            } else if (id == kIdOk) {
                if (Accept(h)) EndDialog(h, kIdOk);
            } else if (id == kChooserList && (note == kNotifySelChange || note == kNotifyDoubleClick)) {
                std::string entry = ListText(list, ListCurrent(list));
                bool is_dir = entry == ".." || (!entry.empty() && entry.back() == '/');
                // A selected file is copied to the name field, which is where Accept reads it,
                // also after a double click. A selected folder leaves the field as it is.
                if (note == kNotifySelChange && !is_dir) SetText(ChildById(h, kChooserName), entry);
                if (note == kNotifyDoubleClick) {
                    if (is_dir) {
                        Enter(h, entry == ".." ? fs::path(folder).parent_path().string() : Join(folder, entry));
                    } else if (Accept(h)) {
                        EndDialog(h, kIdOk);
                    }
                }
            } else if (id == kChooserFilter && note == kNotifyComboSelEndOk) {
                // ListCurrent gives -1 when no line is chosen, which would be no valid index for
                // Fill.
                filter = std::max(0, ListCurrent(ChildById(h, kChooserFilter)));
                Fill(h);
            }
            return 1;
        };
        return RunModalDialog(owner, info, proc, 0);
    }
};

// A scripted answer: its text is the choice ("" cancels). Without one, headless and without a
// script, the chooser cannot be shown: cancelled.
enum class Route { kAnswered, kDialog, kNone };
Route Scripted(std::string& text) {
    if (Answer a; TakeAnswer(a)) {
        text = a.button == kIdCancel ? std::string() : a.text;
        return Route::kAnswered;
    }
    // A running script can work the dialog itself, so even a headless run shows it then.
    if (!Headless() || ScriptActive()) return Route::kDialog;
    LoopReport("chooser: no answer and no script; cancelled");
    return Route::kNone;
}

std::string StartFolder(const std::string& start) {
    // A start folder that is empty or missing falls back to the current folder. One that exists is
    // made absolute, because Join and parent_path in the dialog rely on that.
    if (!start.empty() && IsDir(start)) {
        std::error_code ec;
        fs::path abs = fs::absolute(start, ec);
        return Normal(ec ? start : abs.string());
    }
    return Normal(CurrentFolder());
}

}  // namespace

std::optional<std::string> ChooseFile(const FileChooserRequest& request) {
    std::string text;
    switch (Scripted(text)) {
    case Route::kAnswered: return text.empty() ? std::nullopt : std::optional<std::string>(text);
    case Route::kNone: return std::nullopt;
    case Route::kDialog: break;
    }
    Chooser c;
    c.req = request;
    c.folder = StartFolder(request.folder);
    // An owner handle that no longer names a window is replaced by 0.
    if (c.Run(Find(request.owner) ? request.owner : 0, request.title) != kIdOk) return std::nullopt;
    return c.result;
}

std::string ChooseFolder(Handle owner, const std::string& title, const std::string& start, FontId font) {
    std::string text;
    switch (Scripted(text)) {
    case Route::kAnswered:
        // Gives a scripted folder the same trailing "/" as one from the dialog; an empty text
        // stays empty, since it means cancelled.
        if (!text.empty() && text.back() != '/') text += '/';
        return text;
    case Route::kNone: return "";
    case Route::kDialog: break;
    }
    Chooser c;
    c.folders_only = true;
    c.req.title = title;
    c.req.font = font;
    c.folder = StartFolder(start);
    if (c.Run(Find(owner) ? owner : 0, title) != kIdOk) return "";
    return c.result;
}

}  // namespace quillane::win
