// print_table/orvelt.h: the table interface ORVELT through which every printed result leaves
// the program: output destinations ("SCREEN", "FILE", "CSVFILE"), tables with titles and typed
// columns, printing a table with its headings and NOMENCLATURE section, cell values formatted
// by column, and the diagnostic dump of the whole writer.
//
// Every routine reports through `status`: 0 done, a positive number for a misuse or a full
// store, a negative number for a condition of the print in progress. Only the page engine's
// own checks and an inconsistent column slot (PTGFPR) stop the program.
//
// Calling order of a print: PTPWMD; PTOTAB (while it answers exists: PTCTAB and PTOTAB again);
// PTTITL per title; PTBCOL; PTDCOL and PTCWID per column; PTLAYT; PTETAB; PTSPRT; PTNOME;
// PTTEXT; PTPAGE; per row the cell routines and PTEROW; PTSTOP after every line.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quillane {

// Version record: name "ORVELT", its subtitle, version, blank update and remark, build date.
void VERSION_8(std::string& name, std::string& description, std::string& version,
               std::string& impl_update, std::string& remark, std::string& build_date);

// ---------------------------------------------------------------- tables

// Empties the whole writer; dump_unit is the unit of the table dump file.
void PTINIT(std::int32_t dump_unit, int& status);
// Opens the definition of a table (layout kind 1..4; the print commands use 3). When a table
// of that name exists, returns its handle with exists = true and opens nothing.
void PTOTAB(std::string_view name, std::int32_t kind, std::int32_t& handle, bool& exists,
            int& status);
void PTTITL(std::int32_t handle, std::string_view title, int& status);
void PTBCOL(std::int32_t handle, int& status);
// format: "I", "F", "E", "A", "DF", "DE".
void PTDCOL(std::int32_t handle, std::int32_t group, std::int32_t column, std::string_view heading,
            std::string_view description, std::string_view format, int& status);
void PTCWID(std::int32_t handle, std::int32_t group, std::int32_t column, std::int32_t width,
            std::int32_t decimals, int& status);
void PTLAYT(std::int32_t handle, int& status);
void PTETAB(std::int32_t handle, int& status);
void PTCTAB(std::string_view name, int& status);
// Attribute 1..23 of a column slot, or of the table's template for the column's type when the
// slot's own is 0. A slot outside those in use dumps the writer and stops the program.
std::int32_t PTGFPR(std::int32_t handle, std::int32_t slot, std::int32_t attribute);

// ---------------------------------------------------------------- destinations

// kind: 0 print file, 1 screen, 2 CSV file. Status 95 (with the position) for a name that
// exists.
void PTDDST(std::string_view name, std::int32_t unit, std::int32_t kind, std::int32_t& position,
            int& status);
void PTSDST(std::string_view name, std::int32_t& position, int& status);
// Values of 0 or less leave a field unchanged; a line width is capped at 1310.
void PTDSIZ(std::int32_t position, std::int32_t page_length, std::int32_t line_width, int& status);
// Names the file of a file destination; the next print to it opens the file. A prefix or a
// file name longer than 80 characters (after leading blanks) is refused with a message and
// status 122; the destination keeps its file.
void PTODST(std::string_view name, std::string_view prefix, std::string_view file_name,
            int& status);
// mode 0: the destination at the position; any other mode: every open file destination.
void PTCDST(std::int32_t mode, std::int32_t position, int& status);
// Page-width mode of the current destination (narrow up to 80 columns, wide over 132).
void PTPWMD();

// ---------------------------------------------------------------- printing

// The program identification shown on every printed page and in the file banner.
void PTPRID(std::string_view system_name, std::string_view program_name,
            std::string_view description, std::string_view version,
            std::string_view impl_update, std::string_view remark, std::string_view release_date,
            std::int32_t title_count, std::span<const std::string> titles, int& status);
// A start refused for what the user can change (90 a column wider than the destination's line,
// 91 a row folding onto more lines than the row buffers hold, 92 a page too short for the
// headings and one row, 120 the destination's file cannot be opened) is reported with a message naming it (severity 2) and stops the output: PTSTOP
// answers true until the next PTSPRT, so the caller abandons the table before writing a line,
// and PtWriteFailed answers true at the command's end.
void PTSPRT(std::string_view name, std::int32_t& handle, int& status);
void PTNOME(std::int32_t handle, int& status);
void PTTEXT(std::int32_t handle, std::string_view text, int& status);
// mode 0, 1 or 2 (another mode is changed to 1).
void PTPAGE(std::int32_t handle, std::int32_t& mode, int& status);
void PTSKIP(std::int32_t handle, std::int32_t lines, std::int32_t mode, int& status);
void PTEROW(std::int32_t handle, int& status);
bool PTSTOP();
// 0 every print begins a new page, 1 every print continues, 2 the next one begins a new page
// and later ones continue, 3 the next one continues and later ones begin a new page.
void PTNPMD(std::int32_t mode);
// Control word 1..5: heading-repeat option of table 1..5; 8 current destination; 9 table being
// defined; 10 suspended word; 11 file-output switch (1: the writer opens and closes no file).
void PTSOPT(std::int32_t index, std::int32_t value, int& status);

// A line that a writing routine (PTNOME, PTTEXT, PTPAGE, PTSKIP, PTEROW) could not write to a
// print file gives that routine status 122 and stops the output: PTSTOP answers true until the
// next PTSPRT.
//
// Writes out what the open print files hold buffered and returns the I/O status of the first
// line of the prints since the last call that did not reach its file (0: everything was
// written); the call clears it. A command that printed calls it at its end.
int PtWriteOutcome();
// PtWriteOutcome with its message: a failure is reported ("Writing the print file failed ...",
// the I/O status text, severity 2) and answers true. Also true, with no further message, when
// PTSPRT refused a print since the last call (reported as it was refused). The print commands
// end with it.
bool PtWriteFailed();

// ---------------------------------------------------------------- cells

void PTPINT(std::int32_t handle, std::int32_t group, std::int32_t column, std::int32_t value,
            int& status);
void PTPREA(std::int32_t handle, std::int32_t group, std::int32_t column, float value,
            int& status);
void PTPTXT(std::int32_t handle, std::int32_t group, std::int32_t column, std::string_view text,
            int& status);
// code 1: within the field; 2: up to the end of the field's physical line; another code is
// changed to 1.
void PTPNTX(std::int32_t handle, std::int32_t group, std::int32_t column, std::string_view text,
            std::int32_t& code, int& status);

// ---------------------------------------------------------------- diagnosis

// Writes the whole writer state to PTDUMP.DMP on the dump unit.
void PTWDMP();

// ---------------------------------------------------------------- hooks and tests

// The printed-page viewer run when a screen page is full: returns 1 go on, 2 stop the output,
// 0 suspend it. Until the framework's viewer is installed, the default answers 1: in line mode
// the print window's lines have already gone to standard output.
using PtPageViewer = std::int32_t (*)();
PtPageViewer PtSetPageViewer(PtPageViewer viewer);   // nullptr: the default; returns previous

// Restores the module as at program start (tests).
void OrveltResetForTests();

}  // namespace quillane
