// database/dalib/dalib.h: the settings store DALIB: keyed settings with defaults and reset flags
// in the settings directory of the model file, arrays of settings, the administration log ADM
// and the default settings of a new model file.
//
// Keys are upper-cased and cut or blank-padded to 16 characters (single settings) or 24
// (arrays) before use. Every table operation switches into the settings directory on entry
// and back on exit, so it may be called whatever directory is current. Fixed-length text
// outputs keep the size they have on entry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillane {

// ---------------------------------------------------------------- identification and schema

// Version record of the settings store.
void VERSION_5(std::string& name, std::string& description, std::string& version,
               std::string& impl_update, std::string& remark, std::string& build_date);

// Defines DIC, DRC, DDC, DCC, DIA, DRA, DDA, DCA and their fields in the current directory.
// status 0 (the engine reports definition errors itself).
void DADCTB(std::int32_t& status);

// ---------------------------------------------------------------- directory switch

// "INSTALL": value is the number of the settings directory, an open directory of the file
// that is current at the call. "DA": switch into it; value := 0, -1 when none is installed,
// or the engine's status when the switch failed (the caller must not go on). "RESET": back to
// the directory that was current at the "DA"; value := 0. A second "DA" before the "RESET"
// does nothing. Any other option: value := -2.
void DASDIR(std::string_view option, std::int32_t& value);

// ---------------------------------------------------------------- single settings

// Current value of a setting; an absent key is reported and leaves value unchanged.
void DAGEIC(std::string_view key, std::int32_t& value);
void DAGERC(std::string_view key, float& value);
void DAGEDC(std::string_view key, double& value);
void DAGETC(std::string_view key, std::string& value);
// Sets the current value; an absent key is reported and nothing is stored. Texts are stored
// in 80 characters.
void DACHIC(std::string_view key, std::int32_t value);
void DACHRC(std::string_view key, float value);
void DACHDC(std::string_view key, double value);
void DACHTC(std::string_view key, std::string_view value);
// Current value := default. The key "**** RESET ****" resets every setting of the table whose
// reset flag is 1.
void DARSIC(std::string_view key);
void DARSRC(std::string_view key);
void DARSTC(std::string_view key);
void DARSDC(std::string_view key);
// Creates the setting with current value = default when the key is absent; an existing one is
// left as it is. option "RESET" gives reset flag 1, anything else 0. status 0, or the status of
// the record creation.
void DADFIC(std::string_view key, std::int32_t value, std::string_view option, std::int32_t& status);
void DADFRC(std::string_view key, float value, std::string_view option, std::int32_t& status);
void DADFDC(std::string_view key, double value, std::string_view option, std::int32_t& status);
void DADFTC(std::string_view key, std::string_view value, std::string_view option,
            std::int32_t& status);
// True when an entry with the key exists in the table of the type code (IC, RC, DC, TC, IA,
// RA, DA, TA); false for any other code.
bool DAKTYP(std::string_view type_code, std::string_view key);
// The record routine of the reset-all walk (mode 1 start, 2 one record, 3 end).
void DARSRE(std::int32_t mode, std::int32_t idtab, std::int32_t iarec, std::int32_t& status);

// ---------------------------------------------------------------- dialog fields

// Each returns -1 when the data buffer has no item field. DAUPDR puts the real setting into
// the field (2 when the put fails). DAACCR reads the field as a real into value and stores it
// (1 the field holds no value, 2 another failed read). DAPALT shows alternative number
// (stored value + shift) (3 out of range, reported). DAACCA matches the field's text against
// the alternatives and stores (index - shift); index receives the match (1 no value, 2 failed
// read, 3 no unique match).
void DAUPDR(std::string_view field, std::string_view key, std::int32_t& status);
void DAACCR(std::string_view field, std::string_view key, float& value, std::int32_t& status);
void DAPALT(std::string_view field, std::string_view key, std::int32_t shift, std::int32_t count,
            const std::string* alternatives, std::int32_t& status);
void DAACCA(std::string_view field, std::string_view key, std::int32_t shift, std::int32_t count,
            const std::string* alternatives, std::int32_t& index, std::int32_t& status);

// ---------------------------------------------------------------- arrays of settings

// Stores n values at element positions from first on: overwrites stored elements, appends the
// rest after the last one (a first outside 1..length appends; no gaps). status 0, or the
// status of the record creation.
void DAPUIA(std::string_view key, std::int32_t n, const std::int32_t* values, std::int32_t first,
            std::int32_t& status);
void DAPURA(std::string_view key, std::int32_t n, const float* values, std::int32_t first,
            std::int32_t& status);
// Texts: n strings, each stored in the length of the first one.
void DAPUTA(std::string_view key, std::int32_t n, const std::string* values, std::int32_t first,
            std::int32_t& status);
// Copies stored values from element first (at least 1) on: n wanted (0 or less: all), n
// delivered. status 0; -1 absent key (n := 0); > 0 how many did not fit in capacity. Text
// elements are blanked first and keep their sizes.
void DAGEIA(std::string_view key, std::int32_t capacity, std::int32_t first, std::int32_t& n,
            std::int32_t* values, std::int32_t& status);
void DAGERA(std::string_view key, std::int32_t capacity, std::int32_t first, std::int32_t& n,
            float* values, std::int32_t& status);
void DAGETA(std::string_view key, std::int32_t capacity, std::int32_t first, std::int32_t& n,
            std::string* values, std::int32_t& status);
// Deletes every entry whose key matches the pattern ("*" any run, "&" one character; case
// ignored).
void DADLIA(std::string_view pattern);
void DADLRA(std::string_view pattern);
void DADLTA(std::string_view pattern);
// The matching engine behind the deletes; runs in the current directory.
void DADELK(std::string_view pattern, std::int32_t idtab, std::int32_t idkey);

// ---------------------------------------------------------------- administration log

// Defines the table ADM in the current directory; status 0.
void DADADM(std::int32_t& status);
// "INIT", "CHANGE", "ENTER", "LAST", "EXIT" on the session log of the current directory.
// status 0; -1 no ADM table; -2 INIT on a log with records; -3 an empty log; -4 unknown action;
// or the status of a failed record creation.
void DACADM(std::string_view action, std::string& app_name, std::string& app_version,
            std::int32_t& data_version, std::string& title, std::int32_t& status);

// ---------------------------------------------------------------- default settings

// Installs the default settings of a new model file. status 0, or that of the first
// definition that failed.
void DAINCD(std::string_view prefix, std::string_view model_name, std::string_view program_name,
            std::string_view version, std::string_view build_date, std::int32_t screen_unit,
            std::int32_t model_unit, std::int32_t& status);

// The display manager's device lists as the default settings ask them: action, names (count
// texts of the caller's length), codes (codes[0] in/out), room, count, status. The display
// manager installs its own at start-up; until then a built-in table answers "DEVICE-NAME",
// "DISPLAY-DEFAULT", "HARDCOPY-DEFAULT", "DISPLAY-LIST" and "HARDCOPY-LIST" (a list longer
// than the room: the first room entries, status -1).
using DaDeviceService = void (*)(std::string_view action, std::string* names, std::int32_t* codes,
                                 std::int32_t room, std::int32_t& count, std::int32_t& status);
// Installs the service; nullptr restores the built-in table. Returns the previous one.
DaDeviceService DaSetDeviceService(DaDeviceService service);
// Asks the installed service, else the built-in table, which also answers "DISPLAY-LIST" (up
// to room display names and codes; count the number delivered).
void DaAskDevices(std::string_view action, std::string* names, std::int32_t* codes,
                  std::int32_t room, std::int32_t& count, std::int32_t& status);

// ---------------------------------------------------------------- SET dialogs

// Dialog field operations for integer-as-logical (L), integer (I), double (D) and text (T)
// settings, as DAUPDR/DAACCR for reals. Each answers -1 when the data buffer has no field. A
// show (DAUPDx) answers 0, or 2 when the put fails. A store (DAACCx) clears value (text:
// blanks), reads the field into it and changes the setting: 0 stored, 1 the field holds no
// value, 2 another failed read (nothing stored). A logical is stored as 1 (true) or 0.
void DAUPDL(std::string_view field, std::string_view key, std::int32_t& status);
void DAACCL(std::string_view field, std::string_view key, std::int32_t& value, std::int32_t& status);
void DAUPDI(std::string_view field, std::string_view key, std::int32_t& status);
void DAACCI(std::string_view field, std::string_view key, std::int32_t& value, std::int32_t& status);
void DAUPDD(std::string_view field, std::string_view key, std::int32_t& status);
void DAACCD(std::string_view field, std::string_view key, double& value, std::int32_t& status);
void DAUPDT(std::string_view field, std::string_view key, std::int32_t& status);
void DAACCT(std::string_view field, std::string_view key, std::string& value, std::int32_t& status);

// The Set menu's callback: "Set+Upd" and "Set+Gra+Upd" give the menu entries present in the
// data buffer the validation value of their "VLD SET" flag (status 1 when that fails); any
// other code goes to the handler its characters 5 to 7 or 5 to 11 select, whose status is the
// result. A code no handler takes is refused (severity 5, status 1).
void DACSET(std::string_view action, std::int32_t& status);
// The handlers: display, drawing, histogram, line options, pie chart, X/Y/Z axis, plot, print,
// title and company name. Each fills its dialog from the settings ("...+Upd"), fills its device
// list ("...+Fil", display and plot) or stores the dialog ("...+Acc"), field by field: a field
// not in the dialog is passed over, the first failure ends with status 1 (what was stored
// before it stays). A code the handler does not take is reported (severity 5), status 0.
void DACSDI(std::string_view action, std::int32_t& status);
void DACSDR(std::string_view action, std::int32_t& status);
void DACSGH(std::string_view action, std::int32_t& status);
void DACSGL(std::string_view action, std::int32_t& status);
void DACSGP(std::string_view action, std::int32_t& status);
void DACSGX(std::string_view action, std::int32_t& status);
void DACSGY(std::string_view action, std::int32_t& status);
void DACSGZ(std::string_view action, std::int32_t& status);
void DACSPL(std::string_view action, std::int32_t& status);
// The print accept also sizes the screen and the chosen destination of the print-table writer
// (line width 131 landscape, 79 portrait, 1310 wide and long) and assigns the print file,
// keeping the file in use when the same file destination, prefix and name are chosen again. A
// prefix or name longer than the 80 characters a setting holds is refused (severity 2, status
// 1) before either is stored.
void DACSPR(std::string_view action, std::int32_t& status);
void DACSTX(std::string_view action, std::int32_t& status);
// The output settings that the Set dialogs check against each other and against their
// bounds (an axis's fixed limits with its spacing, the workstation window, the font sizes, the
// marker size),
// as a model file holds them: each one that breaks its rule (a file written before the rule,
// or changed outside the program) is reset to its default and reported (severity 1), so that
// the session can draw. Called when a model file is opened.
void DAVOUT();
// Registers DACSET with the framework (calling kind 1); called once at program start.
void DAREGS();

// Restores the store as at program start: directory switch, identifier caches, the SET
// dialogs' remembered numbers (for tests).
void DaResetForTests();
void DaSetDialogsResetForTests();

}  // namespace quillane
