// print_table/orvane.cpp: the page engine. Owns the Page state and the three heading blocks,
// counts lines, breaks pages on a print unit (page-break record, then the headings) and on the
// screen (the table heading again), and writes single lines to either.
//
// Record format on a print unit: a line is one record, a blank (single spacing) followed by
// the text; a page break is a record holding only the page-break character.
#include "print_table/orvane.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/recio/recio.h"
#include "support/auxlib/auxlib.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/services/cmdline.h"

namespace quillane {

namespace {

constexpr std::size_t kMainWidth = 132;
constexpr std::size_t kTableWidth = 1310;
// Doubles as the page length that turns paging off and as the starting line count. A count this
// high is past the end of an ordinary page, so the first line or NEWPAG call after INISET opens a
// page with its headings.
constexpr std::int32_t kNoPaging = 100000;

// One instance serves the whole program, so print unit and screen share the same line count and
// table heading. The heading arrays hold full-width, blank-padded lines; the counts main_lines,
// sub_lines and table_lines in the Page state decide how many of them are printed, so a count of 0
// hides whatever text is stored.
struct OrvaneState {
    PageState page;
    char page_break = '\f';
    bool blank_after_write = true;
    bool csv_quotes = false;   // the unit holds CSV records (see PtPageCsvRecords)
    int write_failure = 0;     // I/O status of the first record that could not be written
    std::array<std::string, 5> main;
    std::array<std::string, 5> sub;
    std::array<std::string, 15> table;
    std::string record;   // the record being written (reused, so that writing allocates nothing)

    OrvaneState() {
        // The lines must have their full width from the start, because Put only overwrites
        // characters within a line and never lengthens it.
        for (auto& l : main) l.assign(kMainWidth, ' ');
        for (auto& l : sub) l.assign(kMainWidth, ' ');
        for (auto& l : table) l.assign(kTableWidth, ' ');
    }
};
OrvaneState state;

std::int32_t Len(std::string_view text) { return LENSTR(text); }

// The first `length` characters of a caller's text (never beyond its end).
std::string_view Head(std::string_view text, std::int32_t length) {
    // Clamping keeps a negative length from turning into a huge unsigned one: length -3 gives an
    // empty view, and length 200 on an 80-character text gives all 80.
    return text.substr(0, static_cast<std::size_t>(std::clamp<std::int32_t>(
                              length, 0, static_cast<std::int32_t>(text.size()))));
}

// Copies text into line from column col (1-based); what falls outside the line is dropped.
void Put(std::string& line, std::int32_t col, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The column is computed in 64 bits so that a large col plus the offset cannot overflow.
        // With col 0 the first character is dropped and the second lands in column 1.
        const std::int64_t c = static_cast<std::int64_t>(col) + static_cast<std::int64_t>(i);
        if (c >= 1 && c <= static_cast<std::int64_t>(line.size())) line[c - 1] = text[i];
    }
}

// The value right-aligned in `width` characters; asterisks when it does not fit.
std::string Field(std::int32_t value, std::int32_t width) {
    std::string digits = std::to_string(value);
    // A minus sign counts as a character. In width 4, 150 becomes " 150" and 12345 becomes "****".
    // The width must not be negative, since it is cast to an unsigned size; PutNumber returns
    // early for that reason.
    if (static_cast<std::int32_t>(digits.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
    return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

// The value right-aligned in columns first..last; asterisks when it does not fit.
void PutNumber(std::string& line, std::int32_t first, std::int32_t last, std::int32_t value) {
    const std::int32_t w = last - first + 1;
    if (w <= 0) return;
    Put(line, first, Field(value, w));
}

// The width that heading columns are computed from. Wide mode keeps main and sub headings at 131
// columns, however long the table lines are; only the table heading follows chars_per_line there.
std::int32_t HeadingWidth() {
    return state.page.width_mode == 3 ? 131 : state.page.chars_per_line;
}

// True if this many more lines, with their line feeds, stay below the page length. The comparison
// is strict: on a 60-line page with 50 lines used and single spacing, 9 lines fit (59 < 60) and 10
// do not. A request for 0 lines never fits, which is how callers force a break. The product is
// taken in 64 bits to avoid overflow.
bool Fits(std::int32_t lines) {
    const PageState& p = state.page;
    return lines != 0 &&
           static_cast<std::int64_t>(lines) * p.line_feeds + p.current_line < p.page_length;
}

// Callers go on without testing a result, because ILLUSE does not return.
void CheckUnit(std::string_view routine) {
    if (state.page.unit == 0) ILLUSE(routine, "IMPERMISSIBLE FORTRAN UNIT NO.", state.page.unit);
}

// Writes one record to the print unit, keeping the first failure for PageWriteFailure.
void Write(std::string_view record) {
    const int iostat = recio::write_line(state.page.unit, record);
    // Later failures do not replace the first one, and printing carries on; the status stays until
    // PageWriteFailure fetches and clears it.
    if (iostat != 0 && state.write_failure == 0) state.write_failure = iostat;
}

// One line on the print unit: carriage-control blank and text.
void Emit(std::string_view text) {
    // The emptiness test must come first, since front() on an empty view is undefined. As an
    // example, the text "Hs";1 with its quotes is written as " Hs";1, the blank standing after the
    // opening quote.
    if (state.csv_quotes && !text.empty() && text.front() == '"') {
        // A CSV record opening with a quoted cell: the carriage-control blank goes inside the
        // quotes, so that the quote opens the record and CSV readers see one cell.
        state.record.assign(1, '"');
        state.record.push_back(' ');
        state.record.append(text.substr(1));
    } else {
        state.record.assign(1, ' ');
        state.record.append(text);
    }
    Write(state.record);
}
// Writes a record without the carriage-control blank. It serves the page-break character, which
// must stand alone in its record, and empty or warning lines that bring their own leading blank.
void EmitRaw(std::string_view record) { Write(record); }

// One line in the print window, trailing blanks cut, at least one character.
void Show(std::string_view text) {
    const std::int32_t n = std::max(Len(text), 1);
    // The empty case arises when the text itself has no characters: n is 1, but Head cannot go
    // beyond the text's end, so a single blank is shown instead.
    const std::string_view line = Head(text, n).empty() ? std::string_view(" ") : Head(text, n);
    AIPRTW(line, static_cast<std::int32_t>(line.size()));
}

// The date, time and page number placed into main heading line 1 (and the sub page number into
// the last sub heading line) at a page break of width g.
void StampHeadings(std::int32_t g) {
    PageState& p = state.page;
    if (p.main_lines > 0) {
        // The number goes up before it is printed, so a counter reset to 0 gives page 1 at the
        // next break.
        ++p.page_number;
        std::string date(11, ' '), time(8, ' ');
        DATSTR(date);
        TIMSTR(time);
        std::string& line = state.main[0];
        // The columns match the labels set by StoreHeading. At width 79 there are no labels: the
        // date fills columns 1 to 11 and the time, cut to five characters, 13 to 17, just before
        // the heading text at 19. Otherwise "DATE: " ends in column 6 and "TIME: " in column 24,
        // so the values follow at 7 and 25.
        if (g == 79) {
            Put(line, 1, date);
            Put(line, 13, std::string_view(time).substr(0, 5));
        } else {
            Put(line, 7, date);
            Put(line, 25, time);
        }
        // Six columns, right-aligned. At width 79 they are 73 to 78, and the first of them covers
        // the trailing blank of "PAGE: ", which fills 68 to 73. Every break overwrites the whole
        // field, so no digits of an earlier number remain.
        PutNumber(line, g - 6, g - 1, p.page_number);
    }
    if (p.sub_lines > 0) {
        ++p.sub_page_number;
        PutNumber(state.sub[static_cast<std::size_t>(p.sub_lines - 1)], g - 6, g - 1,
                  p.sub_page_number);
    }
}

// Table heading lines cut to their first `width` characters, trailing blanks cut (at least one
// character each).
void EmitTableHeading(std::int32_t width) {
    for (std::int32_t i = 0; i < state.page.table_lines; ++i) {
        const std::string_view l = Head(state.table[static_cast<std::size_t>(i)], width);
        // A blank heading line is still written as one blank, so that the heading keeps its
        // height. Each line counts as one, without the extra line feeds that WRLINE adds.
        Emit(Head(l, std::max(Len(l), 1)));
        ++state.page.current_line;
    }
}

void ShowTableHeading(std::int32_t width) {
    for (std::int32_t i = 0; i < state.page.table_lines; ++i) {
        Show(Head(state.table[static_cast<std::size_t>(i)], width));
        ++state.page.current_line;
    }
}

// Replaces one heading block and lays out its fixed parts. Columns are computed from the width in
// force now, while StampHeadings uses the width at the break, so the page width has to be set
// before the headings are stored.
void StoreHeading(std::span<const std::string> lines, std::int32_t count, std::int32_t length,
                  std::array<std::string, 5>& store, std::int32_t& stored, std::string_view routine,
                  std::string_view too_many, std::string_view too_long, bool main) {
    CheckUnit(routine);
    for (auto& l : store) l.assign(kMainWidth, ' ');
    const std::int32_t ch = HeadingWidth();
    if (count > 5) ILLUSE(routine, too_many, count);
    count = std::max(count, 0);
    PageState& p = state.page;
    // The old count of this block is taken out before the new one goes in. With 7 lines in total,
    // replacing a 2-line block by a 3-line one gives 8. The total must stay below the page length,
    // so that at least one line is left for text.
    p.total_lines = p.total_lines - stored + count;
    if (p.total_lines >= p.page_length)
        ILLUSE(routine, "PAGE SIZE LESS THAN HEADING SIZE", p.total_lines);
    stored = count;
    // The room ends short of the page label. At width 79 a main text may fill columns 19 to 66,
    // with "PAGE: " starting at 68; a sub text may fill 19 to 62, with "SUB PAGE: " starting at
    // 64. The limit applies to each line of the block, not only the one with the label.
    const std::int32_t room = main ? (ch == 79 ? 48 : ch - 50) : (ch == 79 ? 44 : ch - 54);
    const std::int32_t col = ch == 79 ? 19 : 36;
    // If fewer texts than count are given, the remaining lines stay blank but are still counted
    // and printed.
    for (std::int32_t i = 0; i < count && i < static_cast<std::int32_t>(lines.size()); ++i) {
        const std::string_view text = Head(lines[static_cast<std::size_t>(i)], length);
        const std::int32_t n = Len(text);
        if (n > room) ILLUSE(routine, too_long, n);
        Put(store[static_cast<std::size_t>(i)], col, Head(text, n));
    }
    // Without a line there is nowhere to put a label, and count - 1 below would index before the
    // array.
    if (count == 0) return;
    if (main) {
        Put(store[0], ch - 11, "PAGE: ");
        if (ch != 79) {
            Put(store[0], 1, "DATE: ");
            Put(store[0], 19, "TIME: ");
        }
    } else {
        // The sub page label goes on the last line of the block, where StampHeadings puts the
        // number; the main label goes on the first.
        Put(store[static_cast<std::size_t>(count - 1)], ch - 15, "SUB PAGE: ");
    }
}

}  // namespace

void VERSION_9(std::string& name, std::string& description, std::string& version,
               std::string& impl_update, std::string& remark, std::string& build_date) {
    VERREC("ORVANE", "TARVO low-level print module", "5.3-04", __DATE__, name, description,
           version, impl_update, remark, build_date);
}

// Heading texts, the width mode, the CSV switch and a pending write failure are left as they are;
// the old headings no longer print because their counts become 0.
void INISET() {
    PageState& p = state.page;
    p.unit = 6;
    p.page_length = 60;
    p.chars_per_line = 132;
    p.line_feeds = 1;
    p.current_line = kNoPaging;
    p.page_number = p.sub_page_number = 0;
    p.main_lines = p.sub_lines = p.table_lines = p.total_lines = 0;
    std::int32_t value = 0, status = 0;
    AIARGN("PRINT-PAGESIZE", value, status);
    if (status == 0) p.page_length = value > 0 ? value : kNoPaging;
    std::string text(80, ' ');
    AIARGT("PRINT-FORMFEED", text, status);
    state.page_break = '\f';
    // The argument is compared in upper case with trailing blanks cut, so "fortran" also selects
    // '1'. Any other word keeps the form feed.
    if (status == 0 || status == -4) {
        UPCASE(text);
        const std::string_view word = Head(text, Len(text));
        if (word == "FORTRAN") state.page_break = '1';
    }
    state.blank_after_write = true;
}

void INIUNI(std::int32_t unit) {
    if (state.page.unit == 0 || unit < 1 || unit > 99)
        ILLUSE("INIUNI", "IMPERMISSIBLE FORTRAN UNIT NO.", unit);
    state.page.unit = unit;
}

void INIPAG(std::int32_t page_length, std::int32_t chars_per_line, std::int32_t line_feeds,
            bool blank_after_write) {
    PageState& p = state.page;
    // Settled before the checks below, because the limit of 132 characters per line is waived only
    // in mode 3.
    if (p.width_mode < 1 || p.width_mode > 3) p.width_mode = 2;
    CheckUnit("INIPAG");
    if (page_length <= p.total_lines)
        ILLUSE("INIPAG", "PAGE SIZE LESS THAN HEADING SIZE", p.total_lines);
    p.page_length = page_length;
    if (chars_per_line > 132 && p.width_mode != 3)
        ILLUSE("INIPAG", "TOO MANY CHARACTERS PER LINE", chars_per_line);
    p.chars_per_line = chars_per_line;
    // One line with its feeds must fit under the headings. On a 60-line page with 10 heading
    // lines, 1 to 49 line feeds are accepted.
    if (line_feeds <= 0 || line_feeds >= page_length - p.total_lines)
        ILLUSE("INIPAG", "IMPERMISSIBLE NO. OF LINFEEDS", line_feeds);
    p.line_feeds = line_feeds;
    state.blank_after_write = blank_after_write;
}

std::int32_t PAGLEN() { return state.page.page_length; }
std::int32_t CURLIN() { return state.page.current_line; }

void MAIHDG(std::span<const std::string> lines, std::int32_t count, bool reset,
            std::int32_t length) {
    StoreHeading(lines, count, length, state.main, state.page.main_lines, "MAIHDG",
                 "TOO MANY LINES IN MAIN HEADING", "MAIN HEADING LINE TOO LONG", true);
    if (reset) state.page.page_number = 0;
}

void SUBHDG(std::span<const std::string> lines, std::int32_t count, bool reset,
            std::int32_t length) {
    StoreHeading(lines, count, length, state.sub, state.page.sub_lines, "SUBHDG",
                 "TOO MANY LINES IN SUB HEADING", "SUB HEADING LINE IS TOO LONG", false);
    if (reset) state.page.sub_page_number = 0;
}

// Unlike the main and sub headings, table heading lines start in column 1, carry no labels, and
// may be as long as the page's line, up to 1310 characters.
void TABHDG(std::span<const std::string> lines, std::int32_t count, std::int32_t length) {
    CheckUnit("TABHDG");
    for (auto& l : state.table) l.assign(kTableWidth, ' ');
    if (count > 15) ILLUSE("TABHDG", "TOO MANY LINES IN TABLE HEADING", count);
    count = std::max(count, 0);
    PageState& p = state.page;
    p.total_lines = p.total_lines - p.table_lines + count;
    if (p.total_lines >= p.page_length)
        ILLUSE("TABHDG", "PAGE SIZE LESS THAN HEADING SIZE", p.total_lines);
    p.table_lines = count;
    for (std::int32_t i = 0; i < count && i < static_cast<std::int32_t>(lines.size()); ++i) {
        const std::string_view text = Head(Head(lines[static_cast<std::size_t>(i)], length),
                                           static_cast<std::int32_t>(kTableWidth));
        const std::int32_t n = Len(text);
        if (n > p.chars_per_line) ILLUSE("TABHDG", "TABLE HEADING LINE TOO LONG", n);
        Put(state.table[static_cast<std::size_t>(i)], 1, text);
    }
}

void NEWPAG(std::int32_t lines, std::int32_t mode) {
    CheckUnit("NEWPAG");
    PageState& p = state.page;
    const std::int32_t table_width = std::min<std::int32_t>(p.chars_per_line, kTableWidth);
    if (Fits(lines)) {
        // Without a break, mode 2 still prints the table heading, for a new table starting on a
        // page in use. The Fits test above covers only the lines asked for, not this heading.
        if (mode == 2) EmitTableHeading(table_width);
        return;
    }
    EmitRaw(std::string_view(&state.page_break, 1));
    // The break record itself is not counted; the count starts with the first heading line.
    p.current_line = 0;
    const std::int32_t g = HeadingWidth();
    // A record starts with the carriage-control blank, so 131 characters of heading make 132
    // columns.
    const std::int32_t cut = std::min(g, 131);
    StampHeadings(g);
    if (p.main_lines > 0) {
        for (std::int32_t i = 0; i < p.main_lines; ++i) {
            const std::string& l = state.main[static_cast<std::size_t>(i)];
            Emit(Head(l, std::min(Len(l), cut)));
            ++p.current_line;
        }
        // The blank line after each block is counted on the page but is not part of total_lines.
        Emit("");
        ++p.current_line;
    }
    if (p.sub_lines > 0) {
        for (std::int32_t i = 0; i < p.sub_lines; ++i) {
            const std::string& l = state.sub[static_cast<std::size_t>(i)];
            Emit(Head(l, std::min(Len(l), cut)));
            ++p.current_line;
        }
        Emit("");
        ++p.current_line;
    }
    if (p.table_lines > 0 && mode > 0) EmitTableHeading(table_width);
}

// The break WRLINE uses. It differs from NEWPAG in that the table heading is always printed, no
// blank line follows the main and sub blocks, trailing blanks are kept, and all three blocks are
// cut to 131 characters, even in wide mode.
void CHGPAG(std::int32_t lines) {
    CheckUnit("CHGPAG");
    if (Fits(lines)) return;
    PageState& p = state.page;
    EmitRaw(std::string_view(&state.page_break, 1));
    p.current_line = 0;
    StampHeadings(HeadingWidth());
    const std::int32_t full = std::min(p.chars_per_line, 131);
    for (std::int32_t i = 0; i < p.main_lines; ++i) {
        Emit(Head(state.main[static_cast<std::size_t>(i)], full));
        ++p.current_line;
    }
    for (std::int32_t i = 0; i < p.sub_lines; ++i) {
        Emit(Head(state.sub[static_cast<std::size_t>(i)], full));
        ++p.current_line;
    }
    for (std::int32_t i = 0; i < p.table_lines; ++i) {
        Emit(Head(state.table[static_cast<std::size_t>(i)], full));
        ++p.current_line;
    }
}

void WRLINE(std::string& text, std::int32_t length) {
    CheckUnit("WRLINE");
    PageState& p = state.page;
    // A CSV record is written whole: its separators make it longer than the page's line, and a
    // cut record loses cells.
    const bool whole = state.csv_quotes;
    if (length > p.chars_per_line && !whole) {
        // Makes sure the five warning records stay together on one page; they are counted at once
        // here because EmitRaw does not count.
        CHGPAG(5);
        p.current_line += 5;
        const std::string warning = " NEXT LINE HAS " + Field(length, 4) +
                                    " CHARACTERS - TRUNCATED TO" + Field(p.chars_per_line, 4);
        EmitRaw("");
        EmitRaw("");
        EmitRaw("");
        EmitRaw("  ***WARNING*** FROM PRINT MODULE. ");
        EmitRaw(warning);
    }
    // CHGPAG(0) always breaks. The test comes after the warning has been counted, so the line
    // itself moves to a new page if the warning filled this one.
    if (p.current_line >= p.page_length) CHGPAG(0);
    ++p.current_line;
    std::int32_t n = whole ? length : std::min(length, p.chars_per_line);
    // Outside wide mode the carriage-control blank takes one of the 132 columns, which leaves 131
    // for text.
    if (p.width_mode != 3 && !whole) n = std::min(n, 131);
    Emit(Head(text, n));
    // Lets the caller fill the same buffer for its next line without remnants of this one. It must
    // follow Emit, which reads the text through a view.
    if (state.blank_after_write) std::fill(text.begin(), text.end(), ' ');
    // With line_feeds 3, two empty records follow and the page count rises by 3 in all.
    for (std::int32_t i = 1; i < p.line_feeds; ++i) {
        EmitRaw("");
        ++p.current_line;
    }
}

void NEWSCR(std::int32_t lines, std::int32_t mode) {
    CheckUnit("NEWSCR");
    PageState& p = state.page;
    if (!Fits(lines)) {
        // A screen break sends no page-break character; it only restarts the count and shows the
        // table heading again.
        p.current_line = 0;
        if (p.table_lines > 0 && mode >= 1) ShowTableHeading(p.chars_per_line);
    } else if (mode == 2) {
        ShowTableHeading(p.chars_per_line);
    }
}

// The break WRSCR uses: the table heading is shown whenever the lines do not fit, with no mode to
// suppress it, and is cut to 132 characters.
void CHGSCR(std::int32_t lines) {
    CheckUnit("CHGSCR");
    if (Fits(lines)) return;
    state.page.current_line = 0;
    ShowTableHeading(std::min(state.page.chars_per_line, 132));
}

void WRSCR(std::string& text, std::int32_t length) {
    CheckUnit("WRSCR");
    PageState& p = state.page;
    if (length > p.chars_per_line) {
        CHGSCR(5);
        p.current_line += 5;
        Show("** Print WARNING: Next line truncated");
    }
    if (p.current_line >= p.page_length) CHGSCR(0);
    ++p.current_line;
    Show(Head(text, std::min(length, p.chars_per_line)));
    if (state.blank_after_write) std::fill(text.begin(), text.end(), ' ');
    for (std::int32_t i = 1; i < p.line_feeds; ++i) {
        Show(" ");
        ++p.current_line;
    }
}

// The checks in this module rely on this function not returning, as the code after them takes the
// value to be in range. PRSTOP must therefore end the program. The report goes to unit 6, whatever
// the current print unit is.
void ILLUSE(std::string_view routine, std::string_view message, std::int32_t value) {
    recio::write_line(6, " ***** ILLEGAL USE OF \"ORVANE\" MODULE *****");
    recio::write_line(6, std::string("       SUBROUTINE: ").append(routine));
    recio::write_line(6, std::string("      ").append(message).append(" ").append(std::to_string(value)));
    WINDUP();
    WALK();
    PRSTOP(1);
}

PageState PAGSTA() { return state.page; }
// Stored unchecked; the next INIPAG turns a value outside 1 to 3 into 2.
void PAGWMD(std::int32_t mode) { state.page.width_mode = mode; }

void PtPageCsvRecords(bool on) { state.csv_quotes = on; }
// Setting a line at or beyond the page length makes the next WRLINE or WRSCR start a new page.
void PAGCUR(std::int32_t line) { state.page.current_line = line; }

int PageWriteFailure() {
    const int iostat = state.write_failure;
    state.write_failure = 0;
    return iostat;
}

void OrvaneResetForTests() { state = OrvaneState{}; }

}  // namespace quillane
