// print_table/orvane.h: the page engine ORVANE under all printed output: the Page state, the
// main, sub and table heading blocks, the line writers for a print unit and for the screen
// (the framework's print window), and page breaks with their headings.
//
// Every misuse is fatal: ILLUSE reports it on standard output and stops the program.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quillane {

// The Page state shared by the page engine and the table writer.
struct PageState {
    std::int32_t unit = 6;              // output unit (0: none set, fatal in writing routines)
    std::int32_t page_length = 60;      // lines per page (100000: paging off)
    std::int32_t chars_per_line = 132;  // longest line written
    std::int32_t line_feeds = 1;        // each line is followed by line_feeds - 1 empty lines
    std::int32_t current_line = 100000; // lines used on the current page
    std::int32_t page_number = 0;
    std::int32_t sub_page_number = 0;
    std::int32_t main_lines = 0;        // 0..5
    std::int32_t sub_lines = 0;         // 0..5
    std::int32_t table_lines = 0;       // 0..15
    std::int32_t total_lines = 0;       // main + sub + table heading lines
    std::int32_t width_mode = 0;        // 1 normal, 2 narrow, 3 wide
};

// Version record: name "ORVANE", its subtitle, version, blank update and remark, build date.
void VERSION_9(std::string& name, std::string& description, std::string& version,
               std::string& impl_update, std::string& remark, std::string& build_date);

// Sets the Page state to its defaults, zeroes the page numbers and heading counts, takes the
// page length from the command-line argument PRINT-PAGESIZE (0 or less: 100000) and the
// page-break character from PRINT-FORMFEED ("FORTRAN": "1", otherwise form feed), and switches
// blanking after write on.
void INISET();
// Sets the output unit (1..99).
void INIUNI(std::int32_t unit);
// Checks and sets page length, characters per line, line feeds per line and the
// blank-after-write switch; a page-width mode outside 1..3 becomes 2.
void INIPAG(std::int32_t page_length, std::int32_t chars_per_line, std::int32_t line_feeds,
            bool blank_after_write);
// Marks the unit's records as CSV lines (the table writer sets it for a CSV destination): a
// line opening with a quoted cell gets its carriage-control blank inside the quotes.
void PtPageCsvRecords(bool on);
std::int32_t PAGLEN();
std::int32_t CURLIN();

// Heading blocks. `lines` holds at least `count` texts; length is the declared text length
// (the texts are read up to it). reset: restart the page (sub page) numbering.
void MAIHDG(std::span<const std::string> lines, std::int32_t count, bool reset,
            std::int32_t length);
void SUBHDG(std::span<const std::string> lines, std::int32_t count, bool reset,
            std::int32_t length);
void TABHDG(std::span<const std::string> lines, std::int32_t count, std::int32_t length);

// Print unit: breaks the page unless `lines` more lines fit (0 always breaks). Heading mode
// 0: no table heading, 1: table heading after a break, 2: also on the current page when the
// lines fit.
void NEWPAG(std::int32_t lines, std::int32_t mode);
void CHGPAG(std::int32_t lines);
// Writes one line of `length` characters; with blanking on, the text is blanked afterwards.
void WRLINE(std::string& text, std::int32_t length);

// Screen counterparts (no main or sub heading is shown on the screen).
void NEWSCR(std::int32_t lines, std::int32_t mode);
void CHGSCR(std::int32_t lines);
void WRSCR(std::string& text, std::int32_t length);

// Reports a misuse ("***** ILLEGAL USE OF "ORVANE" MODULE *****", the routine, the message and
// the value) and stops the program with exit code 1.
[[noreturn]] void ILLUSE(std::string_view routine, std::string_view message, std::int32_t value);

// For the table writer: a copy of the Page state, and the two fields it sets directly.
PageState PAGSTA();
void PAGWMD(std::int32_t mode);   // page-width mode
void PAGCUR(std::int32_t line);   // current line
// The I/O status of the first record on a print unit that could not be written since the last
// call (0 when every record was written); the call clears it.
int PageWriteFailure();

// Restores the module as at program start (tests).
void OrvaneResetForTests();

}  // namespace quillane
