// shell/callbacks/callbacks.h: the application's command callbacks and what they share: the
// directory bracket on the model file (shell/results/directory.h), the comparison of action codes, the refusal of a code a
// callback does not accept, the process-wide command options, and the start-up settings of a
// new model file.
//
// Every command callback takes the action code (a blank-padded text made by the framework, for
// example "Sel+Dat+Nam+Fil") and sets the status: 0 done, 1 failed or refused (the framework
// aborts the action); only the start-up callback sets -1, after a failed start.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "shell/results/directory.h"

namespace quillane {

// ---------------------------------------------------------------- the callback frame

// True when the action code is the code: trailing blanks do not count, letter case does.
bool PcCodeIs(std::string_view action, std::string_view code);
// The refusal of an action code: "Callback to S/R <callback> is illegal. Action code:" and the
// code on a second line, issued with severity 5; status 1.
void PcIllegalCode(std::string_view callback, std::string_view action, std::int32_t& status);
// A data-buffer status: true (and status 1) when it is not 0.
bool PcBufferFailed(std::int32_t buffer_status, std::int32_t& status);
// True when the dialog item is marked undefined in the data buffer: a list with nothing
// chosen, or an item PLOT's replay did not have. Reading it fails; it is an empty selection.
bool PcCleared(std::string_view key);

// The body of the matrix dialogs (PRINT and CHANGE MATRIX): the item "Body" (one body, or two
// joined by "-" for their coupling matrices) resolved into the key of the matrix routines. For
// one body its data set is current while the object lives, so that the matrices read and
// written are that body's whatever data set is current; the directory current before comes
// back at the end. Resolve: false, with "Cannot find body specification:" and the text
// (severity 2, unless quiet), when the text names no body or no pair of bodies.
class PcMatrixBody {
public:
    PcMatrixBody();
    ~PcMatrixBody();
    PcMatrixBody(const PcMatrixBody&) = delete;
    PcMatrixBody& operator=(const PcMatrixBody&) = delete;
    bool Resolve(std::string_view selection, bool quiet = false);
    // The 8-character key for RSMACC, RSMACF, RSMADG and RSMADP.
    const std::string& Key() const { return key_; }

private:
    std::int32_t entered_ = 0;
    std::string key_;
};

// One accepted action code of a callback and its work. The work sets status (0 done, 1 failed)
// and may return at any point; the frame restores the directory whatever it did.
using PcWork = void (*)(std::string_view action, std::int32_t& status);
struct PcBranch {
    std::string_view code;
    bool common_data;   // works on objects of "Common Data": directory 1 is current while it runs
    PcWork work;
};
// When a callback makes "Common Data" current: only in the branches marked for it, or at once
// for every code (the ASSIGN callback).
enum class PcBracket { kPerBranch, kAlways };

// The frame of a command callback: status 0; remember the current directory; compare the
// action code with the branches' codes in order and run the first that matches (with "Common
// Data" current as the bracket and the branch say), or refuse the code (PcIllegalCode); make
// the remembered directory current again on every way out. When no directory is current on
// entry (no model file open yet) the callback runs without switching directories.
void PcFrame(std::string_view callback, std::string_view action, std::int32_t& status,
             std::span<const PcBranch> branches, PcBracket bracket = PcBracket::kPerBranch);
// True, with the message (severity 2) and status 1 when it was 0, when a write to the model
// file failed since DsWriteFailures() read since: the work of the command is not complete.
// PcFrame asks it after every branch that succeeded.
// Either way the run can no longer end with exit code 0.
bool PcModelFileWriteFailed(std::uint64_t since, std::int32_t& status);
// True once for each new failed model-file write that no command has reported (through
// PcModelFileWriteFailed): PCDONE says then that the command could not finish.
bool PcUnreportedWriteFailure();

// ---------------------------------------------------------------- the sixteen command callbacks

void PCASSC(std::string_view action, std::int32_t& status);   // ASSIGN
void PCCHAF(std::string_view action, std::int32_t& status);   // CHANGE
void PCCREF(std::string_view action, std::int32_t& status);   // CREATE
void PCDEFF(std::string_view action, std::int32_t& status);   // DEFINE
void PCDELF(std::string_view action, std::int32_t& status);   // DELETE
// Forgets the DELETE callback's after-delete flag (tests).
void PcDeleteResetForTests();
void PCDISF(std::string_view action, std::int32_t& status);   // DISPLAY
void PCEXIT(std::string_view action, std::int32_t& status);   // EXIT
void PCINIT(std::string_view action, std::int32_t& status);   // start-up dialog
// After a command ("CommandDone", "Prompt" or "Line"): saves what the command changed in the
// model file before anything else begins. status 1 when the save failed (said why).
void PCDONE(std::string_view action, std::int32_t& status);
void PCPLOT(std::string_view action, std::int32_t& status);   // PLOT, DISPLAY REFRESH
// One item PLOT puts back into the data buffer: its ident and the kind of its value ("TXT",
// "ALT", "INT", "REA", "IVC", "RVC", "TVC"). Tests replace PLOT's table (an empty one restores
// it).
struct PcReplayItem {
    std::string_view ident;
    std::string_view kind;
};
void PcPlotReplayForTests(std::span<const PcReplayItem> table);
// DISPLAY tells PLOT that this session has made a display of its own (PLOT otherwise redraws the
// one the model file recorded in an earlier session).
void PcDisplayMade();
// The last display of this session drawn again on the screen, to the graphics window's new size;
// nothing without one, or while displays go to a plot file.
void PcRedrawGraph();
void PCPRIF(std::string_view action, std::int32_t& status);   // PRINT
void PCREAD(std::string_view action, std::int32_t& status);   // FILE READ
// FILE READ options ("Fil+Opt+Acc": characters 9 to 11 read "Acc"): "KinMatI" ("Yes" 1,
// "No" 0, else unchanged) and "StoSiz" into the FILE READ options. Any other code returns at
// once with the status untouched; a failed read gives status 1 and ends the reads.
void PCRDOP(std::string_view action, std::int32_t& status);
// FILE READ sub-body option ("Fil+Sb+Acc": characters 8 to 10 read "Acc"): "SubBdI" ("Yes" 1,
// "No" 0, else unchanged). Any other code returns at once; a failed read gives status 1.
void PCRDSB(std::string_view action, std::int32_t& status);
void PCRUNF(std::string_view action, std::int32_t& status);   // RUN (equation solver)
void PCSELF(std::string_view action, std::int32_t& status);   // SELECT DATA-SET
void PCLSTF(std::string_view action, std::int32_t& status);   // Froude-number list

// ---------------------------------------------------------------- session start and end

// The storage start of the session: the fixed units out (screen 6, model file 9, plot 18,
// scratch 14), the DS engine's memory, the interface-file toolkit (its status is the status)
// and the application states every model file has. The label receives each step's name.
void PCDBIN(std::string_view name, std::string_view date, std::string_view version,
            std::int32_t& screen_unit, std::int32_t& model_unit, std::int32_t& plot_unit,
            std::int32_t& scratch_unit, std::string& label, std::int32_t& status);
// Defines every table of a new "Common Data" in the current directory: the data sets, the
// interface files, the result tables, then the environment library's tables.
void PCDEFT(std::int32_t& status);
// Appends one data-set record (SUP) in the current directory; texts stored trimmed. status of
// the record creation (or of a field that does not resolve).
void RSSUPP(std::string_view name, std::int32_t type, std::int32_t index, std::string_view text,
            std::int32_t hierarchy, std::int32_t directory, std::string_view date,
            std::int32_t interface_file, std::int32_t& status);
// The directory of the named data set (16 characters), looked up in "Common Data". "SET" also
// stores the name as "BODY NAME" and leaves that directory current; "GET" restores the
// directory current at the call. Not found: reported (severity 1), directory restored,
// status 1. Any other action is a programming error: reported, then the system-error stop.
void BODDIR(std::string_view action, std::string_view name, std::int32_t& directory,
            std::int32_t& status);
// Ends the session and the process: the print unit when "FIL PRT STAT" is above 0, the display
// manager, the model file (counted as closed), the interface-file storage, the message log,
// then the exit: after EXIT (code 0) through the framework's end when one is installed, which
// closes the journal and exits with the run's code; after a failed start (code 1) at once.
// Only what the session started is closed.
[[noreturn]] void PCTERM(std::int32_t exit_code = 0);
// Forgets what the session started (tests that end a session through a throwing stop).
void PcSessionResetForTests();

// ---------------------------------------------------------------- command options

// The options of the PRINT dialogs, process-wide (not stored in the model file); they keep
// the values last accepted.
struct PcPrintOptions {
    std::int32_t full_table = 1;           // "FulMaxI": 1 full, 0 maxima only
    std::int32_t design_wave = 0;          // "DesWavI": 1 yes
    std::int32_t direction_override = 0;   // "WaDiOvI": 1 yes
    float cutoff_period = 0.0f;            // "Cutper"
    float user_direction = 0.0f;           // "UsWaDir"
    std::int32_t h100_flag = 0;            // "H100I": 1 the user's 100-year wave height counts
    float h100_height = 0.0f;              // "H100R"
    std::int32_t matrix_block = 0;         // "UDij": 1 yes
    std::int32_t block_row = 1;            // "Sti"
    std::int32_t block_column = 1;         // "Stj"
};
PcPrintOptions& PcPrint();
// Gives the fourteen command options (the FILE READ ones and the PRINT ones) their start values.
void PcOptionsStart();

// ---------------------------------------------------------------- start-up settings

// Defines the start-up settings of a new model file in the settings store: first the
// environment library's (its non-zero status is returned unchanged), then the shell's, each
// single setting with its default and the reset flag off (one that exists keeps its value),
// each array written from element 1. The scratch unit is the default of "SCRATCH RIF".
// status 0, or 1 at the first failing definition (those before it stay).
void PCSETI(std::int32_t scratch_unit, std::int32_t& status);

// The directions of the last second-order surface (items "WavDi1", "WavDi2") and contour
// ("WavDi3", "WavDi4") display, one setting each: a key counts on its first 16 characters, so
// "DISPLAY ID WavDi1" to "DISPLAY ID WavDi4" would all be one setting (that of "DISPLAY ID
// WavDir"). PCSETI defines these keys, DISPLAY writes them and PLOT reads them (on a model file
// made before them, PLOT reads the shared one).
struct PcDirectionSetting {
    std::string_view ident;
    std::string_view key;
};
inline constexpr std::array<PcDirectionSetting, 4> kPcDirectionSettings = {{
    {"WavDi1", "DISPLAY ID WDir1"},
    {"WavDi2", "DISPLAY ID WDir2"},
    {"WavDi3", "DISPLAY ID WDir3"},
    {"WavDi4", "DISPLAY ID WDir4"},
}};
// The setting that marks the presentation of bodies ("BODY ON PLOT") as the user's choice: made
// by DEFINE PRESENTATION-OPTION, its presence keeps FILE READ from switching to all bodies.
inline constexpr std::string_view kBodyOptionChosen = "BODY ON PLOT SET";
// The key under which an item's selection is remembered: "DISPLAY ID " and the ident, or the
// direction's own key above when the model file has it.
std::string PcDisplayKey(std::string_view ident);

}  // namespace quillane
