// presentation/tables/tables.h: the print tables of the PRINT command. Every table kind goes
// through one print-table frame (frame.cpp): declare the table (an older one of the same name
// is deleted first), its title and columns, lay it out and start its print, then NOMENCLATURE,
// free text, the column-heading block and the rows, testing the user's stop after each group,
// and at the end delete the table. Everything is written through the print-table writer onto
// the current destination (screen, print file or CSV file).
//
// Table kinds that print in pieces take an operation: 1 begin the table (declare and start its
// print), 2 one block of rows for one selected item (4: the relative-motion-point variant),
// 3 end the table (delete it). Their status is set to -1 when the user stopped the print or the
// operation is unknown, and is left alone otherwise unless the routine says more.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// ---------------------------------------------------------------- the print-table frame

// One column of a table: heading (at most 60 characters), description (the NOMENCLATURE text),
// format ("A" text, "I" integer, "F" fixed-point, "E" exponential), width and decimals (0 for
// "A" and "I").
struct PtColumn {
    std::string_view heading;
    std::string_view description;
    std::string_view format;
    std::int32_t width = 0;
    std::int32_t decimals = 0;
};

// A table as it is declared: its name (six characters by convention; a shared name such as
// "RESVAR" is shared with the other kinds that print under it), its titles and its columns.
struct PtDefinition {
    std::string_view name;
    std::span<const std::string_view> titles;
    std::span<const PtColumn> columns;
};

// Sets the page-width mode of the current destination from its line width. Once per command,
// before the first table is declared (PtStart does it unless told otherwise).
void PtPageWidth();

// Declares the table (deleting and declaring again while a table of that name exists), gives
// it its titles (each in a 72-character blank-padded line) and columns (numbered 1, 2, 3 ... in
// order), lays it out, ends the definition and starts its print on the current destination.
// Returns the print's handle for the calls below. page_width: PtPageWidth first. A start the
// writer refuses (the print file cannot be opened, a column wider than the line, a row folding
// onto too many lines) is reported by the writer and stops the print: the next call below
// answers false.
std::int32_t PtStart(const PtDefinition& table, bool page_width = true);

// Every call below returns false when the print was stopped (by the user, a print file that
// failed or a refused start; tested once after the call), so the table kind returns at once.

// The NOMENCLATURE section (each column's heading and description; nothing on the screen).
bool PtNomenclature(std::int32_t handle);
// Free text lines, each blank-padded to 72 characters (an empty line is one blank); one stop
// check after the last.
bool PtText(std::int32_t handle, std::span<const std::string> lines);
bool PtText(std::int32_t handle, std::string_view line);
// The column-heading block on the current page when it still fits, else on a new page.
bool PtHeadings(std::int32_t handle);
// Removes the page engine's main, sub and table headings (no lines), so the rows that follow
// carry none of them when a page breaks.
void PtNoPageHeadings();

// Cells of the current row, by column number (a column not put stays blank).
void PtPut(std::int32_t handle, std::int32_t column, float value);
void PtPut(std::int32_t handle, std::int32_t column, std::int32_t value);
void PtPut(std::int32_t handle, std::int32_t column, std::string_view text);
// Writes the current row (a page break first when it does not fit) and clears it.
bool PtRow(std::int32_t handle);

// Deletes the table definition and ends its print.
void PtDelete(std::string_view name);

// ---------------------------------------------------------------- first-order response variables

// The table "RESVAR" of first-order transfer functions: operation 1 begins it (reads
// "ABSCISSA AXIS", "ORDINATE UNITS", "PRINT ORIENT"); 2 prints one block of rows of the
// transfer function name (8 characters) at the wave direction (degrees) and Froude number, one
// row per stored frequency (a missing record is reported by the access routine and prints
// nothing); 3 deletes the table. status: -1 on a stop or an unknown operation; unchanged
// otherwise.
void PRIRVA(std::int32_t operation, std::string_view name, float direction, float froude,
            std::int32_t& status);

// ---------------------------------------------------------------- the other table kinds

// The table "RESVAR" of a second-order transfer function (8 characters) at a pair of wave
// directions: operation 1 begins it, 2 prints the block of one name and direction pair (a row
// per stored frequency pair; a name that is not found prints nothing), 3 deletes it. status
// -1 on a stop, a writer failure or an unknown operation; unchanged otherwise.
void PRIRV2(std::int32_t operation, std::string_view name, float direction1, float direction2,
            float froude, std::int32_t& status);
// Second-order statistics: frequency kind, order, first-order name, difference and sum
// transfer functions (20 characters each), wave spectrum and spreading function (8), main
// direction (degrees), probabilities of exceedance, Froude number, duration (s). status 0 after
// a complete print (an extreme that cannot be computed shows "Calc error" in its cell), -1 when
// the statistics of the response or of its derivative failed.
void PRI2ST(std::string_view frequency_kind, std::string_view order, std::string_view first_order,
            std::string_view difference, std::string_view sum, std::string_view spectrum,
            std::string_view spreading, float direction, std::int32_t level_count,
            const float* levels, float froude, std::int32_t duration, std::int32_t& status);
// The statistics routines PRI2ST calls: the moments of the response or its derivative (CAL2MD)
// and the extremes of one probability (XTRQNT). Tests install others; nullptr restores these.
// Returns the ones installed before (nullptr: these).
struct Pri2stStatistics {
    void (*moments)(std::string_view mode, std::string_view spectrum, std::string_view spreading,
                    float main_direction, float froude, std::string_view first_order,
                    std::string_view sum_name, std::string_view difference_name,
                    std::int32_t first_order_required, std::int32_t use_sum, std::int32_t use_difference,
                    float* result, std::int32_t& status);
    void (*extremes)(float probability, float mean, float deviation, float skewness, float kurtosis,
                     float duration, float tz, float& minimum, float& maximum, std::int32_t& status);
};
const Pri2stStatistics* Pri2stSetStatistics(const Pri2stStatistics* statistics);
// Long-term fatigue by the Weibull distribution of a long-term response (72 characters) and an
// SN curve (72), for the durations.
void PRILTW(std::string_view name, std::string_view sn_curve, std::int32_t duration_count,
            const float* durations, std::int32_t& status);
// Long-term fatigue by Rayleigh distributions ("Summary" or "Full") of a result (72).
void PRILTY(std::string_view format, std::string_view name, std::int32_t duration_count,
            const float* durations, std::int32_t& status);
// Long-term response or slamming of one record (72 characters).
void PRILTR(std::string_view name, std::int32_t& status);
// A matrix (8-character body text and kind) at one frequency (full) or one element over the
// frequencies.
void PRIMAT(std::string_view body, bool full, std::string_view kind, float frequency,
            std::int32_t element, std::int32_t& status);
// Response spectra (kind 1) or cross spectra (kind 2): one spectrum by its number.
void PRIRSP(std::int32_t operation, std::int32_t kind, std::int32_t number, std::int32_t& status);
// The overview of the stored results: "All" (the count of every kind, table "GLOBOV") or the
// names and texts of one kind ("LTR", "Mat", "RCS", "RSp", "RVa", "STR", "SPP", "WSP", "WSF",
// "WSt", "Wor"; table "NAMEOV"). The table stays declared until its name is declared again.
void PRIOVE(std::string_view object);
// The data sets ("Dat") or super elements ("Sup") of "Common Data", then the current one (and
// for "Dat" the texts of its body record).
void PRIDAT(std::string_view kind);
// The program's limits, the lines of RSLIMS.
void PRILIM();
// The limits of the response work area and of the result records.
struct RsLimits {
    std::int32_t directions = 360;           // wave directions
    std::int32_t frequencies = 1001;         // frequencies of a transfer function
    std::int32_t frequency_pairs = 40000;    // frequency combinations of a second-order one
    std::int32_t sections = 99;              // sections in one direction
    std::int32_t general_responses = 99999;  // general responses
    std::int32_t periods = 25;               // zero-upcrossing periods
    std::int32_t wave_heights = 25;          // significant wave heights
    std::int32_t graph_points = 500;         // points forming a graph
    std::int32_t name_length = 8;            // characters of a variable name
    std::int32_t text_length = 72;           // characters of a user's text (a description line)
};
inline constexpr RsLimits RSLIMS{};
// Short-term responses: one by its number.
void PRISTR(std::int32_t operation, std::int32_t number, std::int32_t& status);
// Short-term statistics: distribution 1 Rayleigh / 2 Rice, input kind 1 levels / 2
// probabilities / 3 durations / 4 durations and probabilities; one response spectrum by its
// number; the values and (kind 4) the durations paired with them.
void PRISTS(std::int32_t operation, std::int32_t distribution, std::int32_t kind,
            std::int32_t number, std::int32_t value_count, const float* values,
            const float* durations, std::int32_t& status);
// Short-term fatigue with an SN curve (72 characters): one response spectrum by its number.
void PRISTF(std::int32_t operation, std::string_view sn_curve, std::int32_t number,
            std::int32_t duration_count, const float* durations, std::int32_t& status);
// One workability analysis (8 characters).
void PRIWOR(std::string_view name, std::int32_t& status);
// The motion reference point (x, y, z).
void PRIMRP(const float* point, std::int32_t& status);
// Specific points (operation 2) and relative-motion points (operation 4); the first 8
// characters of the name name the point.
void PRISPP(std::int32_t operation, std::string_view name, std::int32_t& status);
// Speed-reduction curves: their wave directions (PRISPC) and their points (PRISPD).
void PRISPC(std::int32_t operation, std::string_view name, std::int32_t& status);
void PRISPD(std::int32_t operation, std::string_view name, std::int32_t& status);

}  // namespace quillane
