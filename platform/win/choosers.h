// platform/win/choosers.h: the file chooser and the folder chooser, modal dialogs built of the
// layer's controls: a folder field, a list of entries ("..", folders with a trailing "/", then the
// files the selected filter admits, letter case ignored), a name field (a typed path is taken
// whole, relative to the folder shown otherwise), the filter list, OK and Cancel. A double click
// enters a folder or takes a file. A scripted answer (testhooks.h) is taken without showing the
// dialog; headless without answer or script the chooser is cancelled with a loop report.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/win.h"

namespace quillane::win {

struct FileFilter {
    std::string description;
    std::string patterns;   // "*.jnl" or several separated by ";"
};
struct FileChooserRequest {
    Handle owner = 0;
    std::string title;
    std::vector<FileFilter> filters;   // the first is selected; none: every file
    std::string folder;                // start folder; one that does not exist: the current folder
    std::string name;                  // start name
    std::string default_extension;     // added (after a dot) to a typed name without extension
    bool file_must_exist = false;      // also the path
    bool path_must_exist = false;
    FontId font = 0;                   // the font of the dialog and its controls; 0: the system font
};
// The chosen path (whole, whatever its length), or none when cancelled.
std::optional<std::string> ChooseFile(const FileChooserRequest& request);
// The chosen folder with a trailing "/", or "" when cancelled.
std::string ChooseFolder(Handle owner, const std::string& title, const std::string& start, FontId font = 0);

// Control ids of the chooser dialogs.
enum ChooserControl : int { kChooserFolder = 201, kChooserList = 202, kChooserName = 203, kChooserFilter = 204 };

}  // namespace quillane::win
