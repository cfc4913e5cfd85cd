// wendix/items/jnldbs.cpp: the start-up file dialog (TarvoDbs / TarvoJnl): a fixed dialog under
// the root that asks for the prefix, name and status of the model file or journal file, its
// attribute setter for the menu description, and what the journal and the front ends read of it.
#include <string>

#include "support/auxlib/auxlib.h"
#include "wendix/items/jnldbs.h"
#include "wendix/items/valueint.h"
#include "wendix/items/valuetypes.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/menu/menudesc.h"
#include "wendix/model/protocol.h"
#include "wendix/services/cmdline.h"

namespace quillane {

namespace {

// The file keeps one start-up dialog at a time in a single instance of this struct. WdJnlDbsBuild
// fills it and the other functions work on it, so a second build makes them all refer to the new
// dialog.
struct JnlDbsState {
    WdMenuItem* dialog = nullptr;
    int kind = 0;                 // WD_IT_TARVODBS or WD_IT_TARVOJNL
    bool upper = false;           // upper-case file patterns
    bool from_command_line = false;
    bool running = false;         // the line-mode run or the dialog window is active
    bool windowed = false;        // the window front end runs (kept across builds)
};
JnlDbsState jd;

// Any kind other than WD_IT_TARVOJNL counts as the model file, the initial 0 included.
// WdJnlDbsBuild applies the same test for its texts.
bool model_file() { return jd.kind != WD_IT_TARVOJNL; }

// A non-zero status discards the text, so callers need only test whether a value is present.
WdText arg(const char* name) {
    int status = 0;
    WdText v = GetArgText(name, status);
    return status == 0 ? v : std::nullopt;
}

// Looks at direct children only and returns the first whose type and label both match; a null
// parent gives nullptr. The labels are the lookup keys, so renaming a part in WdJnlDbsBuild
// without changing the helpers below makes it unfindable.
WdMenuItem* child_labelled(WdMenuItem* parent, int type, std::string_view label) {
    for (WdMenuItem* c = parent ? parent->child : nullptr; c; c = c->next)
        if (c->type == type && c->Label() && *c->Label() == label) return c;
    return nullptr;
}
WdMenuItem* prefix_part() { return child_labelled(jd.dialog, WD_IT_INPUTFIELD, "Prefix"); }
WdMenuItem* name_part() { return child_labelled(jd.dialog, WD_IT_INPUTFIELD, "Name"); }
WdMenuItem* status_part() { return child_labelled(jd.dialog, WD_IT_RADIOBOX, "Status"); }
// The button sits one level deeper than the other parts, under the final buttons group. The
// comparison is exact, including the two blanks on each side of OK.
WdMenuItem* ok_button() {
    for (WdMenuItem* c = jd.dialog ? jd.dialog->child : nullptr; c; c = c->next)
        if (c->type == WD_IT_FINALBUTTONS)
            if (WdMenuItem* b = child_labelled(c, WD_IT_PUSHBUTTON, "  OK  ")) return b;
    return nullptr;
}

// A missing part is an internal error that ends the program.
[[noreturn]] void fatal(const char* operation, const std::string& missing) {
    WdMsgQueue(std::string("FATAL ERROR found in ") + operation + "\n");
    WdMsgQueue(missing);
    WdMsgFlush(kWdMsgError, jd.dialog ? jd.dialog->window : 0);
    // The hook gets the first chance to end the program. Should it return, PRSTOP follows, and
    // std::abort keeps the noreturn promise if that returns too.
    if (auto end = WdGetProtocolHooks().end_program) end();
    PRSTOP(1);
    std::abort();
}
std::string missing_part(const char* what) {
    return std::string("Cannot find ") + what + " MenuItem in TarvoJnl/Dbs dialog box\n";
}

// Builds the whole list afresh from jd.kind and jd.upper, so both must be set before the call, and
// it must be called again when either changes.
void set_file_types(WdMenuItem* name) {
    WdTextList types = model_file() ? WdTextList{"*.mod", "Database files (*.mod)"}
                                    : WdTextList{"*.jnl", "Journal files (*.jnl)"};
    if (jd.upper) {
        types = model_file() ? WdTextList{"*.MOD", "Database files (*.MOD)"}
                             : WdTextList{"*.JNL", "Journal files (*.JNL)"};
    }
    WdMenuItemSetAttrib(name, WD_A_TYPE, WdAttrValue::List(types));
}

// Returns nullptr if the item can't be created, so a caller that goes on to use the field must
// test for it. Label and input share the row y, at columns 1 and 10.
WdMenuItem* field(WdMenuItem* dialog, const char* label, const char* prompt, WdTextList ident,
                  const WdText& value, float y) {
    WdMenuItem* f = WdMenuItemNew(dialog, WD_IT_INPUTFIELD, WD_FT_FILENAME);
    if (!f) return nullptr;
    f->label = {label};
    f->prompt = {prompt};
    f->ident = std::move(ident);
    f->app_def = 1;
    WdItemSetTextValue(f, value);
    WdItemSetPos(f, WD_A_POSLAB, 1.0F, y);
    WdItemSetPos(f, WD_A_POSINP, 10.0F, y);
    return f;
}

}  // namespace

WdMenuItem* WdJnlDbsBuild(WdMenuItem* root, int kind) {
    // The front end sets this flag before the build, so it has to survive the reset of the state.
    // The rest starts anew, including the upper-case and running flags.
    bool windowed = jd.windowed;
    jd = JnlDbsState{};
    jd.windowed = windowed;
    jd.kind = kind;
    bool dbs = kind != WD_IT_TARVOJNL;
    WdMenuItem* dialog = WdMenuItemNew(root, WD_IT_DIALOGBOX, 0);
    if (!dialog) return nullptr;
    jd.dialog = dialog;
    dialog->label = {"JnlDbs"};

    WdText prefix_arg = arg("PREFIX");
    WdText name_arg = arg("NAME");
    WdText status_arg = arg("STATUS");
    // Tests presence, not content: a blank NAME still counts as given on the command line.
    jd.from_command_line = prefix_arg || name_arg || status_arg;

    WdMenuItem* heading = WdMenuItemNew(dialog, WD_IT_LABEL, 0);
    if (heading) {
        heading->label = {dbs ? "Please specify the Database File" : "Please specify the Journal File"};
        WdItemSetPos(heading, WD_A_POSLAB, 1.0F, 1.0F);
    }
    // The single blank stands for "no prefix": WdJnlDbsFilename treats it as blank and returns the
    // name alone.
    field(dialog, "Prefix", dbs ? "Database File Prefix" : "Journal File Prefix", {"Prefix"},
          prefix_arg ? prefix_arg : WdText(" "), 3.0F);
    // Serves as the default name and as the start of the top label. Without a program name the
    // label is just " Model file" or " Journal file".
    WdText program = WdProgramName();
    WdMenuItem* name = field(dialog, "Name", dbs ? "Database File Name" : "Journal File Name",
                             {"Model", "Prefix"}, name_arg ? name_arg : program, 4.5F);
    if (name) {
        name->select = 1;
        WdMenuItemSetAttrib(name, WD_A_TOPLABEL,
                            WdAttrValue::Text((program ? *program : std::string()) +
                                              (dbs ? " Model file" : " Journal file")));
        set_file_types(name);
    }
    if (WdMenuItem* device = WdMenuItemNew(dialog, WD_IT_INPUTFIELD, WD_FT_TEXT)) {
        device->label = {"Device"};
        device->ident = {"Device"};
        WdItemSetTextValue(device, std::string(jd.windowed ? "X Window System" : "Unknown"));
        // The device is the front end's to tell; line mode never asks for it.
        if (!jd.windowed) device->obsolete = 1;
    }
    if (WdMenuItem* status = WdMenuItemNew(dialog, WD_IT_RADIOBOX, 0)) {
        status->label = {"Status"};
        status->prompt = {dbs ? "Database File Status" : "Journal File Status"};
        status->ident = {"Status"};
        status->app_def = 1;
        status->no_log = 1;
        for (const char* b : {"New", "Old"})
            if (WdMenuItem* r = WdMenuItemNew(status, WD_IT_RADIOBUTTON, 0)) r->label = {b};
        WdItemSetTextValue(status, std::string("Old"));
        // Applied over the default "Old". The result isn't checked, so a refused STATUS gives no
        // message here, unlike in WdJnlDbsSetStatus.
        if (status_arg) WdItemSetTextValue(status, status_arg);
        WdItemSetPos(status, WD_A_POSLAB, 1.0F, 6.5F);
        WdItemSetPos(status, WD_A_POSINP, 10.0F, 6.5F);
    }
    if (WdMenuItem* buttons = WdMenuItemNew(dialog, WD_IT_FINALBUTTONS, 0)) {
        buttons->no_log = 1;
        WdItemSetAction(buttons, {"OK", "Cancel"});
        WdItemSetPos(buttons, WD_A_POSLAB, 1.0F, 9.5F);
    }
    return dialog;
}

// Spreads the attributes over the parts: action text and update callback go to the dialog itself,
// the accept callback to its OK button, and upper case to the file patterns of the name field.
int WdSetTarvoJnlDbsAttrib(int code, const WdAttrValue& value) {
    if (!jd.dialog) return 0;
    switch (code) {
        case WD_A_ACTTXT:
        case WD_A_CBKUPD: return WdMenuItemSetCommon(jd.dialog, code, value);
        case WD_A_CBKACC: {
            WdMenuItem* ok = ok_button();
            if (!ok) fatal("WdSetTarvoJnlDbsAttrib", "Cannot find OK button in TarvoJnl/Dbs dialog box\n");
            return WdMenuItemSetCommon(ok, code, value);
        }
        case WD_A_UPPERCASE: {
            // A repeated request is accepted with nothing to do. The value is not read: giving the
            // attribute turns upper case on, and it stays on until the next build or reset.
            if (jd.upper) return 1;
            WdMenuItem* name = name_part();
            if (!name) fatal("WdSetTarvoJnlDbsAttrib", missing_part("Name"));
            // Must come before set_file_types, which reads the flag to choose the patterns.
            jd.upper = true;
            set_file_types(name);
            return 1;
        }
        default: return 0;
    }
}

int WdJnlDbsExists() { return jd.dialog ? 1 : 0; }
WdMenuItem* WdJnlDbsDialog() { return jd.dialog; }
int WdJnlDbsKind() { return jd.dialog ? jd.kind : 0; }
bool WdJnlDbsFromCommandLine() { return jd.from_command_line; }

// Joins the two texts as they are, adding neither separator nor extension: prefix "data/" and name
// "pump" give "data/pump", while "data" gives "datapump". The result always holds a string,
// possibly an empty one.
WdText WdJnlDbsFilename() {
    if (!jd.dialog) {
        WdText program = WdProgramName();
        return program ? *program : std::string();
    }
    WdMenuItem* prefix = prefix_part();
    if (!prefix) fatal("WdJnlDbsFilename", missing_part("Prefix"));
    WdMenuItem* name = name_part();
    if (!name) fatal("WdJnlDbsFilename", missing_part("Name"));
    WdText p = WdItemGetTextValue(prefix);
    WdText n = WdItemGetTextValue(name);
    std::string result = n ? *n : std::string();
    if (WdTextIsEmpty(p) || WdTextIsBlank(p)) return result;
    return *p + result;
}

// Takes effect at the next build, since the device text is chosen there; a dialog already built
// keeps its text.
void WdJnlDbsSetWindowed(bool windowed) { jd.windowed = windowed; }
void WdJnlDbsSetRunning(bool running) { jd.running = running; }
bool WdJnlDbsRunning() { return jd.running; }

int WdJnlDbsUpperCase() { return jd.upper ? 1 : 0; }

WdText WdJnlDbsStatus() {
    if (!jd.dialog) return std::string("New");
    WdMenuItem* status = status_part();
    if (!status) fatal("WdJnlDbsStatus", missing_part("Status"));
    WdText v = WdItemGetTextValue(status);
    // A status box without a value reads as "Old", whereas a missing dialog reads as "New".
    return v ? *v : std::string("Old");
}

void WdJnlDbsSetStatus(std::string_view text) {
    if (!jd.running) return;
    WdMenuItem* status = status_part();
    // A missing status part is passed over quietly here, while WdJnlDbsStatus ends the program
    // over it.
    if (!status) return;
    if (!WdItemSetTextValue(status, std::string(text))) {
        WdMsgQueue("Attempt to set illegal file status using");
        WdMsgQueue("WdJnlDbsSetStatus:");
        WdMsgQueue(std::string(text) + "\n");
        WdMsgQueue("Setting ignored.\n");
        WdMsgFlush(kWdMsgWarning, status->window);
        return;
    }
    // Redraws only when the item is on a window and has a show_value operation; in other cases the
    // stored value is enough.
    if (status->window && status->ops.show_value) status->ops.show_value(status);
}

int WdJnlDbsRun() {
    if (!jd.dialog) return -1;
    auto run = WdGetValueLineHooks().startup_dialog;
    // Raised around the hook call so that WdJnlDbsSetStatus takes effect while the dialog runs.
    // With no hook installed the result is 0, distinct from the -1 for no dialog.
    jd.running = true;
    int result = run ? run(jd.dialog) : 0;
    jd.running = false;
    return result;
}

std::string WdJnlDbsArgumentLine(const WdText& value) {
    if (WdTextIsEmpty(value) || WdTextIsBlank(value)) return " ";
    // Always one quoted token, inner quotes doubled: the line scanner then reads it as a single
    // literal value, whatever it holds.
    std::string line = "'";
    for (char c : *value) {
        // The result has to stay on one input line, so line breaks inside the value become blanks.
        // Only the loop's copy of the character changes.
        if (c == '\n' || c == '\r') c = ' ';
        line += c;
        // Doubles a quote just appended: it's becomes 'it''s' once the outer quotes are added.
        if (c == '\'') line += '\'';
    }
    return line + "'";
}

// Clears the windowed flag as well, which a rebuild would keep. Only the pointer to the dialog is
// dropped; the menu items themselves are not deleted.
void WdJnlDbsResetForTests() { jd = JnlDbsState{}; }

namespace valuetypes {
void reset_jnldbs() { jd = JnlDbsState{}; }
// Hands the builder and the attribute setter to the hook table, through which they can be called
// without naming this file's functions.
void install_jnldbs_hooks() {
    WdJnlDbsHooks hooks;
    hooks.build = &WdJnlDbsBuild;
    hooks.set_attrib = &WdSetTarvoJnlDbsAttrib;
    WdSetJnlDbsHooks(hooks);
}
}  // namespace valuetypes
}  // namespace quillane
