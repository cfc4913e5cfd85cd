// print_table/orvelt.cpp: the table interface. Keeps table definitions, column records,
// headings and texts in fixed stores shared by all tables, the destination table, the print in
// progress with its row buffers, and formats cell values into the row in place.
//
// A table moves: free -> open for definition (PTOTAB) -> columns open (PTBCOL) -> laid out
// (PTLAYT closes the columns) -> defined (PTETAB) -> printed any number of times (PTSPRT and
// the row routines) -> free (PTCTAB, or dropped when a sixth table is opened).
//
// Invariants:
//  1. At most one definition is open (writer.defining != 0 exactly while it is).
//  2. A column slot is free when its heading attribute is -1; heading and text slots are free
//     when blank. Slots are handed out first-free-among-used, then never-used.
//  3. At most one print is in progress; its physical lines never exceed the row buffers and its
//     heading block never exceeds what the page engine can hold.
//  4. Between rows every row buffer is blank up to its high-water mark.
#include "print_table/orvelt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "platform/recio/recio.h"
#include "print_table/orvane.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"
#include "wendix/services/sysserv.h"

namespace quillane {

namespace {

constexpr int kTables = 5;
constexpr int kSlots = 200;
constexpr int kHeadingSlots = 220;
constexpr int kHeadingWidth = 60;
// A stored text takes one slot per 131 characters begun, so the titles and descriptions of all
// tables share these 600 slots. A 300-character description uses three of them.
constexpr int kTextSlots = 600;
// The longest text that can be stored and rebuilt: ten pieces of kPiece characters. Each text slot
// is also this long, although StoreText fills just its first 131 characters and leaves the rest
// blank.
constexpr int kTextWidth = 1310;
constexpr int kPiece = 131;
// A table can hold ten titles, but TitleLines puts no more than five of them into the sub heading.
constexpr int kTitles = 10;
constexpr int kColumns = 36;
constexpr int kGroups = 1;        // PTBCOL creates the one group a table has
constexpr int kAttributes = 23;
constexpr int kDestinations = 5;
constexpr int kRowLines = 14;     // row buffers: physical lines of one row
constexpr int kRowWidth = 1000;
constexpr std::int32_t kFilePart = 80;   // room of a destination's file prefix and of its file name
constexpr int kHeadingLines = kRowLines + 1;   // the heading lines and the line of "-"

enum ValueType { kInteger = 1, kReal = 2, kText = 3, kDouble = 4 };
// The values index Column::attr directly, so entry 0 of that array stays unused. An attribute of 0
// means not set and is then looked up in the table's template by Attribute. kForm holds 1 for
// fixed point and 2 for exponent form.
enum Attr {
    kHeading = 1, kDescription = 2, kType = 3, kWidth = 4, kForm = 5, kDecimals = 6,
    kExpDigits = 7, kStart = 8, kScale = 17, kAlign = 19, kRefColumn = 20, kRefGroup = 21
};

// An item is the column as the layout sees it: the wider of its value and its heading. A width of
// 8 under a 12-character heading makes an item of 12. attr[kStart] says where the value begins
// inside the row, item_start where the item begins; both count from 1.
struct Column {
    std::array<std::int32_t, kAttributes + 1> attr{};   // attr[1..23]
    std::int32_t item_width = 0;   // laid out by PTLAYT
    std::int32_t item_start = 0;
};

// The slot array is filled in column order and indexed from 0, while callers number columns from
// 1, so column n is slot[n - 1]. An align of 2 makes FoldRow right-align the physical lines of a
// folded row.
struct Group {
    std::int32_t count = 0;
    std::array<std::int32_t, kColumns> slot{};
    std::int32_t align = 0;
};

// A blank name marks the entry as free; PTCTAB relies on that and PTOTAB looks for it. The title
// array holds the first text slot of each title's chain, and the group and templ arrays hold
// indexes into the shared column store, so copying a Table does not copy its contents.
struct Table {
    std::string name = std::string(10, ' ');
    // Selects how PTLAYT places the columns: 1 takes the start given with each column, 3 lines the
    // items up in shared cells, and 2 and 4 set the items side by side with one blank between
    // them.
    std::int32_t kind = 0;
    std::int32_t align = 0;
    std::int32_t width = 0;
    std::int32_t titles = 0;
    std::array<std::int32_t, kTitles> title{};
    std::int32_t groups = 0;
    std::array<Group, kGroups> group{};
    std::array<std::int32_t, 4> templ{};   // template slots for integer, real, text, double
    std::array<bool, 3> option{true, true, true};   // describe columns, extra text, repeat heading
};

struct Destination {
    std::string name;
    std::int32_t unit = 0;
    // 1 is the screen, 2 a CSV file; other kinds are treated as a paged print file. The kind
    // decides between the screen and page routines, the file extension and whether cells are kept
    // for CSV.
    std::int32_t kind = 0;
    std::int32_t width = 0;
    std::int32_t page_length = 0;
    bool opened = false;
    bool fresh = false;   // opened (a new file) since the last PtWriteFailed
    std::string prefix;
    std::string file;
    std::string extension;
};

// A column's field in the print in progress.
struct Field {
    std::int32_t line = -1;   // physical line (0-based), -1 none
    std::int32_t start = 0;   // first column (1-based)
    std::int32_t width = 0;   // field width used for headings and separators
    std::int32_t slot = 0;
};

// One line of output that a row takes after folding. Its end is the last column in use, which
// BuildHeadings needs for the line of "-" and PTPNTX for the room of a text that runs past its own
// field.
struct PhysicalLine {
    std::int32_t count = 0;
    std::array<std::int32_t, kColumns> column{};   // column numbers (1-based) in order
    std::int32_t end = 0;                          // last column of the line
};

// Everything that depends on both the table and the destination. PTSPRT builds it apart and swaps
// it in when the checks have passed, so the row routines see either the old print or the complete
// new one.
struct Print {
    bool active = false;
    std::int32_t table = 0;
    std::int32_t destination = 0;
    // False until the first routine that writes calls StartedRule, which then begins the page.
    // When PTSPRT sets it to true in advance, the table goes on below what is already on the page.
    bool started = false;
    std::int32_t lines = 0;
    std::array<PhysicalLine, kRowLines> line{};
    std::array<Field, kColumns + 1> field{};       // by column number of group 1
    std::array<std::string, kHeadingLines> heading;
    std::array<std::int32_t, kHeadingLines> heading_length{};
    std::int32_t heading_count = 0;
};

struct Identification {
    std::array<std::string, 6> lines;   // program line, blank line, up to 4 title lines
    std::int32_t count = 0;             // main heading lines
    std::string system, program, description, version, update, remark, date;
};

// The one state that the whole interface works on. The stores are indexed from 1 so that 0 can
// mean none, which is why each array has one entry more than its constant. There is no locking, so
// calls must not overlap between threads.
struct OrveltState {
    std::array<Table, kTables + 1> table;            // [1..5]
    std::array<Column, kSlots + 1> column;            // [1..200]
    std::array<std::string, kHeadingSlots + 1> heading;
    std::array<std::string, kTextSlots + 1> text;
    std::array<std::int32_t, kTextSlots + 1> link{};
    std::int32_t defining = 0;          // control word 9
    bool definition_open = false;
    bool columns_open = false;
    std::int32_t tables_used = 0;
    // The entry that PTOTAB filled last. When five tables exist, the next one after it in the ring
    // is dropped to make room.
    std::int32_t last_used = 0;
    // This and the next two counters are high-water marks: freeing a slot does not lower them, and
    // the Take routines search below the mark before they raise it.
    std::int32_t slots_used = 0;
    std::int32_t headings_used = 0;
    std::int32_t texts_used = 0;
    std::int32_t dump_unit = 0;
    std::array<Destination, kDestinations + 1> destination;
    std::int32_t destinations = 0;
    std::int32_t current = 0;           // control word 8
    // With 1 the module neither opens nor closes destination files: PTSPRT skips the open, PTODST
    // skips the close and PTCDST returns at once.
    std::int32_t file_switch = 0;       // control word 11
    // Set by PTPWMD and handed once to SUBHDG by the next PTSPRT on a file, which clears it again.
    bool restart_sub_pages = false;
    std::int32_t new_page_mode = 0;
    // Tells the caller, through PTSTOP, to give up the table. It is set by the viewer's answer, by
    // a failed write and by a refused start, and cleared when a later PTSPRT succeeds.
    bool stop = false;
    bool suspended = false;
    // While this is 1, the routines for nomenclature, text, page and skip answer -8 without
    // writing. PTSTOP and a successful PTSPRT set it back to 0.
    std::int32_t suspended_word = 0;    // control word 10
    Identification id;
    Print print;
    std::array<std::string, kRowLines> row;
    std::array<std::int32_t, kRowLines> row_used{};   // high-water mark of each row buffer
    // CSV prints: each cell as its routine wrote it (a text may reach past its field), by
    // column number, so that a row is written cell by cell whatever overlaps in the buffer.
    std::array<std::string, kColumns + 1> cell;
    std::array<bool, kColumns + 1> cell_set{};
    std::string csv;                                 // CSV line being composed (reused)
    std::string blank_cell = std::string(kRowWidth, ' ');
    std::string out;                                 // line being written (reused)
    int write_failure = 0;     // I/O status of the first line of a print that was not written
    bool refused = false;      // a print refused at its start since the last PtWriteFailed
    PtPageViewer viewer = nullptr;

    // The buffers get their full length here because later code writes into them in place: FieldAt
    // hands out pointers into a row, and Put drops whatever lies beyond the string's size.
    OrveltState() {
        for (auto& h : heading) h.assign(kHeadingWidth, ' ');
        for (auto& t : text) t.assign(kTextWidth, ' ');
        for (auto& r : row) r.assign(kRowWidth, ' ');
        for (auto& h : print.heading) h.assign(kRowWidth, ' ');
        for (auto& l : id.lines) l.assign(60, ' ');
    }
};
OrveltState s;

// ---------------------------------------------------------------- text helpers

std::int32_t Len(std::string_view t) { return LENSTR(t); }
// The result is a view into the argument, so it must not outlive it; take a std::string copy when
// the argument is a temporary or is about to change.
std::string_view Trimmed(std::string_view t) { return t.substr(0, static_cast<std::size_t>(Len(t))); }
bool Blank(std::string_view t) { return Len(t) == 0; }

// The text blank-padded or cut to n characters.
std::string Padded(std::string_view t, std::size_t n) {
    std::string r(t.substr(0, std::min(n, t.size())));
    r.resize(n, ' ');
    return r;
}

// Columns count from 1, and characters that fall before column 1 or past the end of the line are
// dropped, so a heading that starts left of the line loses its first characters instead of writing
// outside. The sum is made in 64 bits so that a large column cannot overflow.
void Put(std::string& line, std::int32_t col, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::int64_t c = static_cast<std::int64_t>(col) + static_cast<std::int64_t>(i);
        if (c >= 1 && c <= static_cast<std::int64_t>(line.size())) line[c - 1] = text[i];
    }
}

// Right-aligned in exactly the given width; a number that does not fit becomes stars, so Int(1234,
// 3) gives "***" and the columns of the dump stay in place.
std::string Int(std::int64_t value, int width) {
    std::string d = std::to_string(value);
    if (static_cast<int>(d.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
    return std::string(static_cast<std::size_t>(width) - d.size(), ' ') + d;
}

// ---------------------------------------------------------------- stores

std::int32_t TakeColumnSlot() {
    // The slot is not marked here. It counts as taken once the caller overwrites the column, which
    // replaces the -1; until then a second call would return the same freed slot.
    for (std::int32_t i = 1; i <= s.slots_used; ++i)
        if (s.column[i].attr[kHeading] == -1) return i;
    return s.slots_used < kSlots ? ++s.slots_used : 0;
}

// Counts the slots not yet reached plus the freed ones below the mark. PTOTAB asks for four before
// it takes any, so its templates are created together or not at all.
std::int32_t FreeColumnSlots() {
    std::int32_t n = kSlots - s.slots_used;
    for (std::int32_t i = 1; i <= s.slots_used; ++i)
        if (s.column[i].attr[kHeading] == -1) ++n;
    return n;
}

// A slot is taken by the text written into it, not by this call. The caller must store a non-blank
// heading before asking again, or the same slot is returned twice.
std::int32_t TakeHeadingSlot() {
    for (std::int32_t i = 1; i <= s.headings_used; ++i)
        if (Blank(s.heading[i])) return i;
    return s.headings_used < kHeadingSlots ? ++s.headings_used : 0;
}

std::int32_t TakeTextSlot() {
    for (std::int32_t i = 1; i <= s.texts_used; ++i)
        if (Blank(s.text[i])) return i;
    return s.texts_used < kTextSlots ? ++s.texts_used : 0;
}

// Stores a text in chained pieces of 131 characters; first receives the first slot.
// Status 16 when the store runs full (the pieces stored so far stay).
int StoreText(std::string_view text, std::int32_t& first) {
    // Set to 0 first so that the caller has a valid "no text" value if not even one slot is free.
    first = 0;
    const std::int32_t n = Len(text);
    std::int32_t previous = 0;
    // A text of 300 characters is stored as pieces of 131, 131 and 38 in three slots. Each slot's
    // link names the next one and the last link is 0, which is where RebuildText and FreeText end.
    for (std::int32_t p = 0; p < n; p += kPiece) {
        const std::int32_t slot = TakeTextSlot();
        if (slot == 0) return 16;
        std::string& t = s.text[slot];
        // Blanked before the copy, because the last piece is usually shorter than 131 characters
        // and must not keep the tail of an earlier text.
        std::fill(t.begin(), t.end(), ' ');
        t.replace(0, static_cast<std::size_t>(std::min(kPiece, n - p)),
                  text.substr(static_cast<std::size_t>(p), static_cast<std::size_t>(std::min(kPiece, n - p))));
        s.link[slot] = 0;
        if (previous) s.link[previous] = slot; else first = slot;
        previous = slot;
    }
    return 0;
}

// Rebuilds a stored text: 96 a slot beyond those used, 97 longer than the buffer.
int RebuildText(std::int32_t first, std::string& out) {
    out.clear();
    for (std::int32_t slot = first; slot != 0; slot = s.link[slot]) {
        if (slot < 1 || slot > s.texts_used) return 96;
        // Ten pieces fill 1310 characters exactly, so the check first fails on an eleventh. It
        // also ends the walk if the links form a ring.
        if (static_cast<std::int32_t>(out.size()) + kPiece > kTextWidth) return 97;
        // The full 131 characters are appended, blanks included, since blanks at the end of one
        // piece can be blanks in the middle of the text. The trailing blanks of the whole are cut
        // after the loop.
        out.append(s.text[slot], 0, kPiece);
    }
    out.resize(static_cast<std::size_t>(Len(out)));
    return 0;
}

// Accepts 0 or an index outside the store and then does nothing. The guard limits the walk to the
// number of slots, so damaged links cannot keep it running.
void FreeText(std::int32_t first) {
    for (std::int32_t slot = first, guard = 0; slot >= 1 && slot <= kTextSlots && guard < kTextSlots;
         ++guard) {
        std::string& t = s.text[slot];
        std::fill(t.begin(), t.end(), ' ');
        // The link must be read before it is cleared, or the rest of the chain would stay
        // occupied.
        const std::int32_t next = s.link[slot];
        s.link[slot] = 0;
        slot = next;
    }
}

// Names are compared without trailing blanks and with case respected. Free entries are skipped, so
// a blank name finds no table and gives 0.
std::int32_t FindTable(std::string_view name) {
    const std::string_view n = Trimmed(name);
    for (std::int32_t t = 1; t <= s.tables_used; ++t)
        if (!Blank(s.table[t].name) && Trimmed(s.table[t].name) == n) return t;
    return 0;
}

// Attribute with the template rule.
std::int32_t Attribute(const Table& t, std::int32_t slot, int a) {
    // An own value that is not 0 wins; otherwise the template for the column's type is read. An
    // "F" column without a PTCWID call therefore gets width 10 and 3 decimals from the real
    // template, while its form stays 1 because PTDCOL sets that on the column itself.
    const std::int32_t v = s.column[slot].attr[a];
    if (v != 0) return v;
    const std::int32_t type = s.column[slot].attr[kType];
    if (type < 1 || type > 4 || t.templ[type - 1] == 0) return 0;
    return s.column[t.templ[type - 1]].attr[a];
}

// Gives 0 for a column without a heading and also for a freed slot, whose attribute is -1, so the
// heading store is not indexed with either value.
std::int32_t HeadingLength(std::int32_t slot) {
    const std::int32_t h = s.column[slot].attr[kHeading];
    return h > 0 ? Len(s.heading[h]) : 0;
}

// The gate of the definition routines: 8 when no definition is open, 17 when the handle belongs to
// another table than the one being defined.
int CheckDefining(std::int32_t handle) {
    if (!s.definition_open) return 8;
    if (handle != s.defining) return 17;
    return 0;
}

// ---------------------------------------------------------------- destinations

int CheckName(std::string_view name) {
    const std::int32_t n = Len(name);
    if (n == 0) return 92;
    if (n > 10) return 93;
    return 0;
}

std::int32_t FindDestination(std::string_view name) {
    const std::string_view n = Trimmed(name);
    for (std::int32_t d = 1; d <= s.destinations; ++d)
        if (Trimmed(s.destination[d].name) == n) return d;
    return 0;
}

// Returns a view into the argument, empty when it holds nothing but blanks.
std::string_view SkipLeading(std::string_view t) {
    const std::size_t p = t.find_first_not_of(' ');
    return p == std::string_view::npos ? std::string_view() : t.substr(p);
}

// Turns an I/O failure into status 119 and leaves d.opened alone; PTODST and PtWriteFailed clear
// that flag themselves after the close.
int CloseDestination(Destination& d) {
    int iostat = 0;
    FILCLS(d.unit, iostat);
    return iostat != 0 ? 119 : 0;
}

// ---------------------------------------------------------------- the print in progress

Destination& PrintDestination() { return s.destination[s.print.destination]; }
bool OnScreen() { return PrintDestination().kind == 1; }

// Writes one line to the print's destination, cut at its trimmed length (at least one blank).
void WriteLine(std::string_view text) {
    std::int32_t n = Len(text);
    // An empty line is sent as a single blank, so the write routines get a length of at least 1.
    if (n == 0) {
        s.out.assign(1, ' ');
        n = 1;
    } else {
        s.out.assign(text.substr(0, static_cast<std::size_t>(n)));
    }
    if (OnScreen()) WRSCR(s.out, n); else WRLINE(s.out, n);
}

// The line budget: room for n lines with the heading mode; the viewer may stop or suspend
// the output. True when the caller must return at once (status set, or output halted).
bool Budget(std::int32_t n, std::int32_t mode, int& status) {
    if (n < 0) n = 0;
    if (mode < 0 || mode > 2) mode = 1;
    const Destination& d = PrintDestination();
    // Files leave paging to NEWPAG and are not halted here: the result is false even when s.stop
    // is set. The viewer is asked for the screen alone.
    if (d.kind != 1) {
        NEWPAG(n, mode);
        return false;
    }
    bool suspended = false;
    if (n == 0 || static_cast<std::int64_t>(CURLIN()) + n >= d.page_length) {
        // Answers: 0 suspends, 2 stops, 3 and above give status 100, and anything else goes on.
        // Without a viewer the output goes on as if it had answered 1.
        const std::int32_t answer = s.viewer ? s.viewer() : 1;
        if (answer == 2) {
            s.stop = true;
        } else if (answer == 0) {
            s.suspended = suspended = true;
            s.suspended_word = 1;
        } else if (answer >= 3) {
            status = 100;
        }
    }
    // A stop holds until the next print; a suspension only for the call that met it.
    if (status != 0 || s.stop || suspended) return true;
    NEWSCR(n, mode);
    return false;
}

// Status 122 for a routine that wrote to a print file and a line did not get there (a full
// disk, say): the output stops as a user's stop does, so the caller abandons the table at once
// instead of going on writing into a file that loses what it is given. PtWriteOutcome tells it.
struct CheckWrites {
    // Refers to the caller's own status, so the destructor sees the final value on each return
    // path. The object has to be declared at the top of a routine, before the first early return.
    int& status;
    ~CheckWrites() {
        const int iostat = PageWriteFailure();
        if (iostat == 0) return;
        // Keeps the first I/O status, which names the cause; failures that follow from it do not
        // replace it.
        if (s.write_failure == 0) s.write_failure = iostat;
        s.stop = true;
        // An error that the routine has already set is kept, and 122 fills in only where it would
        // have reported success.
        if (status == 0) status = 122;
    }
};

// Delays the first page until something is really written, so a print that is started and then
// left unused does not call for a page. On the screen it just sets the flag.
void StartedRule(std::int32_t mode) {
    if (s.print.started) return;
    s.print.started = true;
    if (!OnScreen()) NEWPAG(0, mode);
}

// Status 101 unless the handle is the table of the print in progress. Deleting that table with
// PTCTAB ends its print, so later row calls end here as well.
int CheckPrint(std::int32_t handle) {
    return (s.print.active && s.print.table == handle && handle >= 1) ? 0 : 101;
}

// Appends one CSV cell, the gap blanks before it and its text: enclosed in double quotes (a
// quote inside doubled) when the text holds ";" or a double quote, so that every reader splits
// the line at the separators alone.
void AppendCsvCell(std::string& out, std::int32_t gap, std::string_view cell) {
    // Plain cells go out unchanged. For a gap of 1 and the cell a;b the result is " a;b" within
    // double quotes, and a quote character inside a cell is written twice.
    bool quote = false;
    for (char c : cell) quote = quote || c == ';' || c == '"';
    // The quote is opened before the gap blanks, because a quote that follows blanks would not
    // stand at the beginning of the CSV cell.
    if (quote) out.push_back('"');
    out.append(static_cast<std::size_t>(gap), ' ');
    if (!quote) {
        out.append(cell);
        return;
    }
    for (char c : cell) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

// Composes a CSV line of a physical line: each field's cell whole, preceded by the blanks
// between it and the previous field, with ";" between the cells; trailing blanks are cut.
// cell(column, field) gives the text of a field of the line.
template <class Cell>
const std::string& CsvLine(const Print& pr, const PhysicalLine& pl, Cell cell) {
    // The returned reference is to this shared buffer and holds until the next call, so a caller
    // that needs the line longer must copy it.
    std::string& out = s.csv;
    out.clear();
    std::int32_t next = 1;   // first column of the next cell's stretch
    for (std::int32_t k = 0; k < pl.count; ++k) {
        const std::int32_t column = pl.column[static_cast<std::size_t>(k)];
        const Field& f = pr.field[static_cast<std::size_t>(column)];
        AppendCsvCell(out, std::max(f.start - next, 0), cell(column, f));
        if (k + 1 < pl.count) out.push_back(';');
        // Skips the field and the one blank that separates columns. After a field at column 1 with
        // width 8 the next stretch begins at 10, so a field at column 12 gets two blanks of gap.
        // Fields that touch or overlap get none.
        next = f.start + f.width + 1;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Keeps, for a CSV print, the cell a value routine has just written: the n characters from
// the field's start. Runs when the routine returns, whatever way it returns.
struct KeepCell {
    std::int32_t column;
    // Points into the row buffer at the start of the field. The n characters from here must lie
    // inside the buffer, which FieldAt checks for the width it was asked for.
    const char* field;
    std::int32_t n;
    ~KeepCell() {
        // Cells are kept for CSV destinations only; for the others PTEROW writes the row buffer
        // itself.
        if (field == nullptr || PrintDestination().kind != 2) return;
        s.cell[static_cast<std::size_t>(column)].assign(field, static_cast<std::size_t>(std::max(n, 0)));
        s.cell_set[static_cast<std::size_t>(column)] = true;
    }
};

// ---------------------------------------------------------------- description writer

bool IsControl(std::string_view body, std::size_t at, char a, char b) {
    // The length test comes first so that a "." near the end of the text is not read past. The
    // letters a and b must be passed in upper case, since adding 32 gives their lower-case form;
    // ".br." therefore matches too.
    return at + 4 <= body.size() && body[at] == '.' && body[at + 3] == '.' &&
           (body[at + 1] == a || body[at + 1] == a + 32) && (body[at + 2] == b || body[at + 2] == b + 32);
}

// Writes heading and body as NOMENCLATURE lines: the heading at the margin, the body from the
// indent, broken at blanks, "-", ".BR." and ".SP.".
int DescribeColumn(std::string_view heading, std::string_view body, std::int32_t margin,
                   std::int32_t indent, std::int32_t mode, int& status) {
    heading = Trimmed(heading);
    body = Trimmed(body);
    if (heading.empty() && body.empty()) return 0;
    std::int32_t width = PrintDestination().width;
    const std::int32_t hl = static_cast<std::int32_t>(heading.size());
    if (hl > width) return status = 102;
    margin = std::max(margin, 0);
    // At least half of the line must be left for the text; a wider margin is refused with status
    // 104.
    if (margin > width / 2) return status = 104;
    width -= margin;
    // The indent is limited to half of the remaining width. On a line of 79 an indent of 65
    // becomes 39, so even a long heading elsewhere in the table leaves room for the text.
    indent = std::clamp(indent, 1, std::max(width / 2, 1));

    std::string line;
    std::size_t pos = 0;
    bool first = true;
    // The body of the loop runs at least once, so a heading without a description still gets its
    // line.
    do {
        line.assign(static_cast<std::size_t>(margin + width + 2), ' ');
        std::int32_t col = margin + indent;
        // The number of characters from the indent to the end of the line. With width 131 and
        // indent 20 the text starts at column 20 and has room for 112 characters, up to column
        // 131.
        std::int32_t chunk = width - indent + 1;
        if (first) {
            Put(line, margin + 1, heading);
            // A heading that reaches the indent pushes the text of the first line behind it, with
            // one blank between. On a width of 79 a heading of 50 puts the text at column 52 with
            // room for 28 characters, again ending at column 79. The lines after it return to the
            // indent.
            if (hl >= indent) {
                col = margin + hl + 2;
                if (hl > indent) chunk = width - hl - 1;
            }
        }
        // A heading as wide as the line leaves a room of -1. With 0 instead, a heading alone is
        // still printed, while one with a description finds no place to break and ends in status
        // 103.
        chunk = std::max(chunk, 0);
        const std::size_t rest = body.size() - pos;
        std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(chunk), rest);
        std::size_t next = pos + take;
        bool space_after = false;
        bool found_control = false;
        // A control word ends the line at its first character, wherever that lies in the piece,
        // and the text goes on four characters later. Both the control word and the search are
        // done on the whole body, so a word that straddles the end of the piece is recognised.
        for (std::size_t i = pos; i < pos + take; ++i) {
            const bool br = IsControl(body, i, 'B', 'R');
            const bool sp = IsControl(body, i, 'S', 'P');
            if (br || sp) {
                take = i - pos;
                next = i + 4;
                space_after = sp;
                found_control = true;
                break;
            }
        }
        if (!found_control && take < rest) {
            const std::string_view piece = body.substr(pos, take);
            // The line breaks at the last blank or hyphen of the piece. The hyphen stays on the
            // line, the blank is dropped. A piece without either cannot be broken and gives status
            // 103.
            const std::size_t b = piece.find_last_of(" -");
            if (b == std::string_view::npos) return status = 103;
            if (piece[b] == '-') {
                take = b + 1;
                next = pos + b + 1;
            } else {
                take = b;
                next = pos + b + 1;
            }
        }
        Put(line, col, body.substr(pos, take));
        // When the output is halted without an error this returns 0, the same as success, so the
        // caller also has to look at s.stop and s.suspended.
        if (Budget(1, mode, status)) return status;
        WriteLine(line);
        if (space_after) WriteLine("");
        pos = next;
        while (pos < body.size() && body[pos] == ' ') ++pos;
        first = false;
    } while (pos < body.size());
    return 0;
}

// ---------------------------------------------------------------- number formatting

double Pow10(int k) {
    // The table is filled once, on the first call, with 10^-60 at index 0 and 10^0 at index 60.
    // Exponents beyond 60 either way are computed at each call.
    static const std::array<double, 121> table = [] {
        std::array<double, 121> t{};
        for (int i = 0; i < 121; ++i) t[i] = std::pow(10.0, i - 60);
        return t;
    }();
    return (k >= -60 && k <= 60) ? table[static_cast<std::size_t>(k + 60)] : std::pow(10.0, k);
}

// 10^k in single precision (k from -45 to 45).
float Pow10f(int k) {
    static const std::array<float, 91> table = [] {
        std::array<float, 91> t{};
        for (int i = 0; i < 91; ++i) t[static_cast<std::size_t>(i)] = ::powf(10.0f, static_cast<float>(i - 45));
        return t;
    }();
    return (k >= -45 && k <= 45) ? table[static_cast<std::size_t>(k + 45)] : ::powf(10.0f, static_cast<float>(k));
}

// Writes digits of u into the end of buf; returns the number of characters.
int Digits(std::uint64_t u, char* end) {
    // Works backwards from the end pointer, so the caller finds the first digit at end minus the
    // returned count. The loop runs at least once, which makes 0 come out as "0". The space before
    // end must hold up to 20 digits.
    int n = 0;
    do {
        *--end = static_cast<char>('0' + u % 10);
        u /= 10;
        ++n;
    } while (u != 0);
    return n;
}

void Stars(char* field, std::int32_t w) { std::memset(field, '*', static_cast<std::size_t>(w)); }

// The last check of every number that is formatted: a text longer than the field turns into stars
// and is never cut, because a number without its first or last digits would read as a different
// value.
void RightAlign(char* field, std::int32_t w, const char* text, std::int32_t n) {
    if (n > w) {
        Stars(field, w);
        return;
    }
    std::memset(field, ' ', static_cast<std::size_t>(w - n));
    std::memcpy(field + (w - n), text, static_cast<std::size_t>(n));
}

// Fixed point with d decimals (ties away from zero; a value that rounds to zero has no sign).
void FormatFixed(char* field, std::int32_t w, float value, std::int32_t d) {
    if (std::isnan(value)) return RightAlign(field, w, "NaN", 3);
    // 10^18 still fits in a 64-bit integer, which the scale below needs.
    d = std::clamp(d, 0, 18);
    const double a = std::fabs(static_cast<double>(value));
    // The value is rounded as a whole number of units of the last decimal. For -1.25 with one
    // decimal this is floor(12.5 + 0.5) = 13, which prints as -1.3; the sign is put back later, so
    // halves go away from zero for negative values as well.
    const double q = std::floor(a * Pow10(d) + 0.5);
    // Written as a negated "less than" so that infinity is caught together with values too large
    // for the conversion to 64 bits, which would be undefined.
    if (!(q < 1.8e19)) return Stars(field, w);
    const std::uint64_t u = static_cast<std::uint64_t>(q);
    const std::uint64_t scale = static_cast<std::uint64_t>(Pow10(d));
    char buf[48];
    char* end = buf + sizeof buf;
    char* p = end;
    if (d > 0) {
        std::uint64_t frac = u % scale;
        // Runs exactly d times, so zeros after the point are kept: 1.5 with two decimals gives the
        // fraction 50, and a fraction of 5 is written as 05.
        for (int i = 0; i < d; ++i) {
            *--p = static_cast<char>('0' + frac % 10);
            frac /= 10;
        }
    }
    *--p = '.';
    const std::uint64_t ip = u / scale;
    const bool zero_int = ip == 0;
    p -= Digits(ip, p);
    // The sign depends on the rounded number. With three decimals, -0.0004 rounds to 0 and prints
    // as 0.000.
    if (value < 0 && u != 0) *--p = '-';
    std::int32_t n = static_cast<std::int32_t>(end - p);
    // In a field of 3, the value 0.25 with two decimals becomes .25, and -0.5 with one decimal
    // becomes -.5. If the text is still too long, RightAlign fills the field with stars.
    if (n > w && zero_int) {
        // Drop the zero before the decimal point when the field has no room for it.
        char* z = (p[0] == '-') ? p + 1 : p;
        std::memmove(z, z + 1, static_cast<std::size_t>(end - z - 1));
        --n;
        --end;
    }
    RightAlign(field, w, p, n);
}

// Exponent form: s digits before the decimal point, d - s + 1 after, e exponent digits.
void FormatExponent(char* field, std::int32_t w, float value, std::int32_t d, std::int32_t e,
                    std::int32_t sf) {
    if (std::isnan(value)) return RightAlign(field, w, "NaN", 3);
    if (std::isinf(value)) return Stars(field, w);
    // Keeps the mantissa at 18 digits or fewer, so that it fits in the 64-bit integer u.
    d = std::clamp(d, 0, 17);
    e = std::clamp(e, 1, 3);
    // No more digits can stand before the point than the mantissa has.
    sf = std::clamp(sf, 0, d + 1);
    // With no digit before the point, at least one must follow it, or the mantissa would be empty.
    if (sf == 0) d = std::max(d, 1);
    // Example used below: 1234.5 with d = 3, sf = 1 and e = 2 has four significant digits, u =
    // 1235 and decimal exponent 3, and prints as 1.235E+03. With sf = 0 and d = 4 the same value
    // prints as 0.1235E+04.
    const int significant = sf >= 1 ? d + 1 : d;   // digits of the mantissa
    const double a = std::fabs(static_cast<double>(value));
    int e10 = 0;
    std::uint64_t u = 0;
    if (a != 0.0) {
        // A first guess from the binary exponent; the loop corrects it by one either way.
        e10 = static_cast<int>(std::floor((std::ilogb(a) + 0.5) * 0.30102999566398120));
        // u must have exactly the wanted number of digits. For 8.0 and four digits the first guess
        // is 1 and gives u = 800, which is too short, so e10 drops to 0 and the next pass gives
        // 8000.
        for (int pass = 0; pass < 3; ++pass) {
            u = static_cast<std::uint64_t>(std::floor(a * Pow10(significant - 1 - e10) + 0.5));
            if (u >= static_cast<std::uint64_t>(Pow10(significant))) ++e10;
            else if (u < static_cast<std::uint64_t>(Pow10(significant - 1))) --e10;
            else break;
        }
        if (u >= static_cast<std::uint64_t>(Pow10(significant))) u /= 10, ++e10;
    }
    // value = 0.u x 10^(e10+1) = u[0..sf).u[sf..] x 10^(e10 - sf + 1)
    const int exponent = a == 0.0 ? 0 : e10 - sf + 1;
    // The exponent must fit its digits: with e = 2 an exponent of 100 fills the field with stars.
    if (std::abs(exponent) >= static_cast<int>(Pow10(e))) return Stars(field, w);
    char digits[24];
    // Filled from the last digit to the first. For a value of 0, u is 0 and the digits are all
    // zeros, which gives 0.000E+00 with the template's settings.
    for (int i = significant - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + u % 10);
        u /= 10;
    }
    char buf[64];
    int n = 0;
    if (value < 0 && a != 0.0) buf[n++] = '-';
    if (sf == 0) buf[n++] = '0';
    for (int i = 0; i < sf; ++i) buf[n++] = digits[i];
    buf[n++] = '.';
    for (int i = sf; i < significant; ++i) buf[n++] = digits[i];
    buf[n++] = 'E';
    buf[n++] = exponent < 0 ? '-' : '+';
    int x = std::abs(exponent);
    for (int i = e - 1; i >= 0; --i) {
        buf[n + i] = static_cast<char>('0' + x % 10);
        x /= 10;
    }
    n += e;
    RightAlign(field, w, buf, n);
}

// Common checks of the cell routines; on success the column's slot and field.
int CellChecks(std::int32_t handle, std::int32_t group, std::int32_t column, std::int32_t& slot) {
    // The order matters: a matching print guarantees a valid handle, the group is checked before
    // it is used as an index, and the column before its slot is read. The slot is set only when
    // the result is 0.
    if (CheckPrint(handle) != 0) return 101;
    const Table& t = s.table[handle];
    if (group < 1 || group > t.groups) return 39;
    if (column < 1 || column > t.group[group - 1].count) return 45;
    slot = t.group[group - 1].slot[column - 1];
    return 0;
}

// The field in the row buffer, or nullptr when the column has no place there.
char* FieldAt(std::int32_t column, std::int32_t width) {
    const Field& f = s.print.field[column];
    // The value routines copy straight to the returned pointer, so this test is what keeps them
    // inside the 1000 characters of a row. A destination can be wider than that.
    if (f.line < 0 || f.start < 1 || width < 1 || f.start + width - 1 > kRowWidth) return nullptr;
    // Raises the high-water mark to the end of the field. PTEROW writes and blanks the row up to
    // this mark, so a cell written without it would be lost from this row and turn up in a later
    // one.
    std::int32_t& used = s.row_used[f.line];
    used = std::max(used, f.start + width - 1);
    return s.row[f.line].data() + (f.start - 1);
}

// ---------------------------------------------------------------- layout helpers of PTSPRT

// Folds the row onto physical lines of the destination's width; fills the print's lines and
// fields. Status 90: an item wider than the line (its column number in `column`); 91: more
// physical lines than the row buffers.
int FoldRow(const Table& t, std::int32_t line_width, Print& pr, std::int32_t& column) {
    pr.lines = 0;
    for (auto& f : pr.field) f = Field{};
    // When the whole row fits, each group is one line and the starts from PTLAYT are used as they
    // are. The field width here is that of the value, whereas a folded row uses the item width.
    if (t.width <= line_width) {
        for (std::int32_t g = 0; g < t.groups; ++g) {
            if (pr.lines >= kRowLines) return 91;
            PhysicalLine& pl = pr.line[static_cast<std::size_t>(pr.lines)];
            // The Print is reused from one PTSPRT to the next, so the old columns and count have
            // to be cleared before the line is filled.
            pl = PhysicalLine{};
            const Group& gr = t.group[static_cast<std::size_t>(g)];
            for (std::int32_t k = 0; k < gr.count; ++k) {
                const std::int32_t slot = gr.slot[static_cast<std::size_t>(k)];
                Field& f = pr.field[static_cast<std::size_t>(k + 1)];
                f.line = pr.lines;
                f.slot = slot;
                f.start = s.column[slot].attr[kStart];
                f.width = Attribute(t, slot, kWidth);
                pl.column[static_cast<std::size_t>(pl.count++)] = k + 1;
                pl.end = f.start + f.width - 1;
            }
            ++pr.lines;
        }
        return 0;
    }
    for (std::int32_t g = 0; g < t.groups; ++g) {
        const Group& gr = t.group[static_cast<std::size_t>(g)];
        const std::int32_t first_line = pr.lines;
        // The number of columns by which the items of the current physical line are moved left.
        // Item starts are positions in the unfolded row, so each new line takes the start of its
        // first item minus 1.
        std::int32_t offset = 0;
        PhysicalLine* pl = nullptr;
        for (std::int32_t k = 0; k < gr.count; ++k) {
            const std::int32_t slot = gr.slot[static_cast<std::size_t>(k)];
            const Column& c = s.column[slot];
            if (c.item_width > line_width) return column = k + 1, 90;
            // A new line begins with the first item and wherever the next item would end past the
            // line. With 79 columns, an item at 75 with width 10 would end at 84, so it moves to a
            // new line at column 1 with offset 74, and the item at 86 follows it at column 12.
            if (pl == nullptr || c.item_start - offset + c.item_width - 1 > line_width) {
                if (pr.lines >= kRowLines) return 91;
                // The first line of a group keeps its offset of 0, and with it the indentation of
                // the layout, unless even its first item ends past the line.
                if (pl != nullptr || c.item_start + c.item_width - 1 > line_width) offset = c.item_start - 1;
                pl = &pr.line[static_cast<std::size_t>(pr.lines++)];
                *pl = PhysicalLine{};
            }
            Field& f = pr.field[static_cast<std::size_t>(k + 1)];
            f.line = static_cast<std::int32_t>(pl - pr.line.data());
            f.slot = slot;
            f.start = c.item_start - offset;
            f.width = c.item_width;
            pl->column[static_cast<std::size_t>(pl->count++)] = k + 1;
            pl->end = f.start + f.width - 1;
        }
        // Right alignment: every line of the group ends where its longest line ends.
        if (gr.align == 2) {
            std::int32_t longest = 0;
            for (std::int32_t l = first_line; l < pr.lines; ++l)
                longest = std::max(longest, pr.line[static_cast<std::size_t>(l)].end);
            for (std::int32_t l = first_line; l < pr.lines; ++l) {
                PhysicalLine& p = pr.line[static_cast<std::size_t>(l)];
                // Not negative, since longest is the largest end of the group, and no line is
                // pushed past the width, since that line itself fits.
                const std::int32_t shift = longest - p.end;
                for (std::int32_t k = 0; k < p.count; ++k) pr.field[static_cast<std::size_t>(p.column[static_cast<std::size_t>(k)])].start += shift;
                p.end += shift;
            }
        }
        // Item starts become value starts; the width stays the item width.
        for (std::int32_t k = 0; k < gr.count; ++k) {
            const std::int32_t slot = gr.slot[static_cast<std::size_t>(k)];
            const Column& c = s.column[slot];
            const std::int32_t vw = Attribute(t, slot, kWidth);
            // A value narrower than its item stands centred or at the right end. An item of 12
            // with a value of 8 moves the start by 2 for alignment code 2 and by 4 otherwise, as
            // PTLAYT does for the unfolded row.
            if (vw < c.item_width) {
                const std::int32_t code = Attribute(t, slot, kAlign);
                pr.field[static_cast<std::size_t>(k + 1)].start +=
                    code == 2 ? (c.item_width - vw) / 2 : c.item_width - vw;
            }
        }
    }
    return 0;
}

// Builds the heading block of the print: one line of headings per physical line and the line
// of "-"; each line cut to the destination's width so that the page engine can hold it.
void BuildHeadings(const Destination& d, Print& pr) {
    for (auto& h : pr.heading) h.assign(kRowWidth, ' ');
    pr.heading_length.fill(0);
    // The length of the line of "-". It covers the longest heading line as well as the last field,
    // whichever reaches further on any of the physical lines.
    std::int32_t widest = 0;
    for (std::int32_t l = 0; l < pr.lines; ++l) {
        const PhysicalLine& pl = pr.line[static_cast<std::size_t>(l)];
        std::string& h = pr.heading[static_cast<std::size_t>(l)];
        std::int32_t length = 0;
        for (std::int32_t k = 0; k < pl.count; ++k) {
            const Field& f = pr.field[static_cast<std::size_t>(pl.column[static_cast<std::size_t>(k)])];
            const std::int32_t hs = s.column[f.slot].attr[kHeading];
            if (hs <= 0) continue;
            const std::string_view text = Trimmed(s.heading[hs]);
            const std::int32_t hl = static_cast<std::int32_t>(text.size());
            if (hl == 0) continue;
            std::int32_t start = f.start;
            const std::int32_t type = s.column[f.slot].attr[kType];
            // Headings of integers end with the field, those of reals are centred, and those of
            // texts begin with it. An integer of width 8 under a 12-character heading starts 4
            // columns into its item, so start + 8 - 12 leads back to the item's first column.
            if (type == kInteger) start = f.start + f.width - hl;
            else if (type == kReal || type == kDouble) start = f.start + (f.width - hl) / 2;
            Put(h, start, text);
            length = std::max(length, std::min(start + hl - 1, kRowWidth));
        }
        pr.heading_length[static_cast<std::size_t>(l)] = length;
        widest = std::max(widest, std::max(length, pl.end));
    }
    widest = std::min(widest, kRowWidth);
    std::string& dash = pr.heading[static_cast<std::size_t>(pr.lines)];
    std::fill(dash.begin(), dash.begin() + widest, '-');
    pr.heading_length[static_cast<std::size_t>(pr.lines)] = widest;
    pr.heading_count = pr.lines + 1;
    // In a CSV print the blocks made above are replaced by lines with separators, built with the
    // same CsvLine as the rows so that headings and values fall into the same cells.
    if (d.kind == 2) {
        // Each heading whole in its cell, placed in its field as on paper when it fits.
        for (std::int32_t l = 0; l < pr.heading_count; ++l) {
            // The line of "-" has no fields of its own and takes those of the last physical line.
            const PhysicalLine& pl = pr.line[static_cast<std::size_t>(std::min(l, pr.lines - 1))];
            const bool dashes = l == pr.lines;
            const std::string& line = CsvLine(pr, pl, [&](std::int32_t, const Field& f) {
                if (dashes) return std::string(static_cast<std::size_t>(f.width), '-');
                std::string box(static_cast<std::size_t>(std::max(f.width, 0)), ' ');
                const std::int32_t hs = s.column[f.slot].attr[kHeading];
                if (hs <= 0) return box;
                const std::string_view text = Trimmed(s.heading[hs]);
                const std::int32_t hl = static_cast<std::int32_t>(text.size());
                // A heading as wide as its field or wider is given whole, because in CSV it cannot
                // run into its neighbour.
                if (hl >= f.width) return std::string(text);
                const std::int32_t type = s.column[f.slot].attr[kType];
                std::int32_t at = 0;
                if (type == kInteger) at = f.width - hl;
                else if (type == kReal || type == kDouble) at = (f.width - hl) / 2;
                box.replace(static_cast<std::size_t>(at), static_cast<std::size_t>(hl), text);
                return box;
            });
            // A copy is needed since the line lives in the shared buffer that the next CsvLine
            // call overwrites. It is padded afterwards to the length that the other heading
            // buffers have.
            pr.heading[static_cast<std::size_t>(l)] = line;
            if (pr.heading[static_cast<std::size_t>(l)].size() < kRowWidth)
                pr.heading[static_cast<std::size_t>(l)].resize(kRowWidth, ' ');
            pr.heading_length[static_cast<std::size_t>(l)] = static_cast<std::int32_t>(line.size());
        }
    }
    for (std::int32_t l = 0; l < pr.heading_count; ++l) {
        std::int32_t& n = pr.heading_length[static_cast<std::size_t>(l)];
        n = std::min(n, d.width);
        std::string& h = pr.heading[static_cast<std::size_t>(l)];
        std::fill(h.begin() + std::max(n, 0), h.end(), ' ');
    }
}

// A print refused at its start for what the user can change (status 90, 91, 92, 120) is reported
// here, stops the output as a user's stop does, and fails the command through PtWriteFailed.
void RefuseStart(const Table& t, const Destination& d, int status, std::int32_t column, int iostat) {
    // The stop makes PTSTOP answer true, so a caller that checks it skips its rows. The refused
    // flag stays until PtWriteFailed reads it.
    s.stop = true;
    s.refused = true;
    const std::string table = "Print table " + std::string(Trimmed(t.name)) + " is not printed: ";
    const std::string line = std::to_string(d.width) + " characters of destination " +
                             std::string(Trimmed(d.name)) + ".";
    if (status == 90) {
        const Column& c = s.column[t.group[0].slot[static_cast<std::size_t>(column - 1)]];   // the one group
        const std::string heading =
            c.attr[kHeading] > 0 ? " (" + std::string(Trimmed(s.heading[c.attr[kHeading]])) + ")" : "";
        MSGPUT(table + "column " + std::to_string(column) + heading + " takes " +
               std::to_string(c.item_width) + " characters,");
        MSGPUT("more than a line of the " + line);
    } else if (status == 91) {
        MSGPUT(table + "a row folds onto more than " + std::to_string(kRowLines) + " lines");
        MSGPUT("of the " + line);
    } else if (status == 92) {
        // For status 92 the column argument carries the number of lines needed, not a column
        // number.
        MSGPUT(table + "its headings and one row take " + std::to_string(column) + " lines,");
        MSGPUT("a page of destination " + std::string(Trimmed(d.name)) + " holds " +
               std::to_string(d.page_length) + ".");
        MSGPUT("A larger page height lets it print.");
    } else {
        std::string path(256, ' ');
        FILNAM(d.prefix, d.file, d.extension, path);
        MSGPUT(table + "the print file cannot be opened:");
        MSGPUT(Trimmed(path));
        MSGPUT(std::string(recio::iostat_text(iostat)));
    }
    MSGUSE(2);
}

// Opens the destination's file and writes the banner; the open's I/O status (0: opened).
int OpenDestinationFile(Destination& d) {
    int iostat = 0;
    FILOPF(d.unit, d.prefix, d.file, d.extension, "NEW", iostat);
    // The flags are set after the open has succeeded, so after a failure the next PTSPRT tries to
    // open the file again.
    if (iostat != 0) return iostat;
    d.opened = true;
    d.fresh = true;
    const Identification& id = s.id;
    BANNER(d.unit, Padded(id.program, 9), Padded(id.description, 256), Padded(id.version, 8),
           Padded(id.update, 8), Padded(id.remark, 131), Padded(id.date, 11),
           d.width == 79 ? "NARROW" : "LONG");
    return 0;
}

// The titles of a table for the sub heading, cut to the room the page engine gives them; a
// title that had to be cut is reported with a warning.
int TitleLines(const Table& t, std::array<std::string, 5>& lines, std::int32_t& count) {
    // Depends on the page engine already having this destination's size, because PAGSTA supplies
    // the line width; PTSPRT therefore calls it after INIPAG.
    count = std::min(t.titles, 5);
    const PageState p = PAGSTA();
    const std::int32_t ch = p.width_mode == 3 ? 131 : p.chars_per_line;
    // The space left for a title on the page: 44 characters on a line of 79, otherwise the line
    // less 54, so 77 on a line of 131.
    const std::int32_t room = std::max(ch == 79 ? 44 : ch - 54, 0);
    std::string text;
    for (std::int32_t i = 0; i < count; ++i) {
        if (int st = RebuildText(t.title[static_cast<std::size_t>(i)], text); st != 0) return st;
        std::string& l = lines[static_cast<std::size_t>(i)];
        l = Padded(text, 132);
        if (Len(l) > room) {
            MSGPUT("Print table " + std::string(Trimmed(t.name)) + ": title " + std::to_string(i + 1) +
                   " cut to " + std::to_string(room) + " characters to fit the page");
            MSGUSE(2);
            std::fill(l.begin() + room, l.end(), ' ');
        }
    }
    return 0;
}

}  // namespace

// ================================================================ version

void VERSION_8(std::string& name, std::string& description, std::string& version,
               std::string& impl_update, std::string& remark, std::string& build_date) {
    VERREC("ORVELT", "TARVO Extended Print Module", "5.5-05", __DATE__, name, description,
           version, impl_update, remark, build_date);
}

// ================================================================ tables

void PTINIT(std::int32_t dump_unit, int& status) {
    // Saved and put back, because the reset would otherwise remove the viewer that the program
    // installed before initialising.
    const PtPageViewer viewer = s.viewer;
    s = OrveltState{};
    s.viewer = viewer;
    s.dump_unit = dump_unit;
    for (auto& d : s.destination) {
        d.prefix = "[]";
        d.file = "ORVELT";
        d.extension = ".LIS";
    }
    status = 0;
}

void PTOTAB(std::string_view name, std::int32_t kind, std::int32_t& handle, bool& exists,
            int& status) {
    status = 0;
    exists = false;
    if (s.definition_open) { status = 7; return; }
    if (name.empty() || Len(name) > 10) { status = 4; return; }
    if (kind < 1 || kind > 4) { status = 5; return; }
    if (Blank(name)) { status = 6; return; }
    // A known name gives its handle with exists set and opens no definition. The caller must then
    // skip the definition calls, which would answer 8.
    if (const std::int32_t t = FindTable(name); t != 0) {
        handle = t;
        exists = true;
        return;
    }
    std::int32_t entry = 0;
    // Entries are chosen in three steps: one freed by PTCTAB, then one not used so far, and last
    // the entry after the one opened most recently.
    for (std::int32_t t = 1; t <= s.tables_used && entry == 0; ++t)
        if (Blank(s.table[t].name)) entry = t;
    if (entry == 0 && s.tables_used < kTables) entry = ++s.tables_used;
    if (entry == 0) {
        // With entry 3 opened last, table 4 is dropped; with entry 5, the ring returns to table 1.
        entry = s.last_used % kTables + 1;
        int st = 0;
        PTCTAB(s.table[entry].name, st);
        if (st != 0) { status = st; return; }
    }
    // On status 44 the entry still has a blank name, so the next call finds it free.
    if (FreeColumnSlots() < 4) { status = 44; return; }
    Table& t = s.table[entry];
    t = Table{};
    t.name = Padded(Trimmed(name), 10);
    t.kind = kind;
    t.align = 2;
    s.last_used = entry;
    s.definition_open = true;
    s.defining = entry;
    handle = entry;
    struct Template { std::int32_t type, width, form, decimals, exp, scale; };
    // Defaults for columns that set nothing themselves. The real and double templates use exponent
    // form with width 10, 3 decimals, 2 exponent digits and one digit before the point, and a
    // negative value such as -1.235E+03 fills those 10 characters exactly.
    constexpr Template kTemplates[4] = {
        {kInteger, 8, 0, 0, 2, 0}, {kReal, 10, 2, 3, 2, 1}, {kText, 8, 0, 0, 2, 0}, {kDouble, 10, 2, 3, 2, 1}};
    for (int i = 0; i < 4; ++i) {
        const std::int32_t slot = TakeColumnSlot();
        Column& c = s.column[slot];
        // Clears the -1 of a freed slot and so claims it. It has to happen before the next pass
        // asks for a slot.
        c = Column{};
        c.attr[kType] = kTemplates[i].type;
        c.attr[kWidth] = kTemplates[i].width;
        c.attr[kForm] = kTemplates[i].form;
        c.attr[kDecimals] = kTemplates[i].decimals;
        c.attr[kExpDigits] = kTemplates[i].exp;
        c.attr[kScale] = kTemplates[i].scale;
        t.templ[static_cast<std::size_t>(i)] = slot;
    }
}

void PTTITL(std::int32_t handle, std::string_view title, int& status) {
    if ((status = CheckDefining(handle)) != 0) return;
    Table& t = s.table[handle];
    if (t.titles >= kTitles) { status = 9; return; }
    const std::int32_t n = LENTRM(title);
    if (n == 0) { status = 6; return; }
    if (n > kTextWidth) { status = 10; return; }
    if (Blank(title)) { status = 87; return; }
    std::int32_t first = 0;
    if ((status = StoreText(title, first)) != 0) return;
    // The table keeps the first slot of the chain: RebuildText reads the title from it and PTCTAB
    // frees it through FreeText.
    t.title[static_cast<std::size_t>(t.titles++)] = first;
}

void PTBCOL(std::int32_t handle, int& status) {
    if ((status = CheckDefining(handle)) != 0) return;
    Table& t = s.table[handle];
    // 28 means that the columns are still open, 29 that they have already been defined and laid
    // out: a table gets its columns once.
    if (s.columns_open) { status = 28; return; }
    if (t.groups > 0) { status = 29; return; }
    s.columns_open = true;
    t.groups = 1;
    t.group[0] = Group{};
    t.group[0].align = 2;
}

void PTDCOL(std::int32_t handle, std::int32_t group, std::int32_t column, std::string_view heading,
            std::string_view description, std::string_view format, int& status) {
    if ((status = CheckDefining(handle)) != 0) return;
    Table& t = s.table[handle];
    if (!s.columns_open) { status = 35; return; }
    if (t.groups == 0) { status = 38; return; }
    if (group < 1 || group > t.groups) { status = 39; return; }
    Group& g = t.group[static_cast<std::size_t>(group - 1)];
    if (column >= kColumns + 1) { status = 40; return; }
    if (column <= 0) { status = 41; return; }
    // Columns must arrive in order. With three defined, 4 is accepted, 1 and 2 give status 42, and
    // 3 or 5 gives 43.
    if (column < g.count) { status = 42; return; }
    if (column != g.count + 1) { status = 43; return; }
    const std::string_view f = Trimmed(format);
    std::int32_t type = 0, form = 0;
    if (f == "I") type = kInteger;
    else if (f == "F") type = kReal, form = 1;
    else if (f == "E") type = kReal, form = 2;
    else if (f == "A") type = kText;
    else if (f == "DF") type = kDouble, form = 1;
    else if (f == "DE") type = kDouble, form = 2;
    else { status = 26; return; }
    const std::int32_t slot = TakeColumnSlot();
    if (slot == 0) { status = 44; return; }
    // From here the column belongs to the group, so a later status 47, 49 or 53 leaves it defined
    // with what was stored up to that point. PTCTAB reaches the slot through this list.
    g.slot[static_cast<std::size_t>(g.count++)] = slot;
    Column& c = s.column[slot];
    c = Column{};
    c.attr[kType] = type;
    c.attr[kForm] = form;
    if (const std::int32_t hl = Len(heading); hl > 0) {
        if (hl > kHeadingWidth) { status = 47; return; }
        const std::int32_t hs = TakeHeadingSlot();
        if (hs == 0) { status = 49; return; }
        s.heading[hs] = Padded(heading, kHeadingWidth);
        c.attr[kHeading] = hs;
    }
    if (const std::int32_t dl = Len(description); dl > 0) {
        if (dl > kTextWidth) { status = 53; return; }
        std::int32_t first = 0;
        status = StoreText(description, first);
        // Stored even when the text store ran full, so that PTCTAB can free the pieces that were
        // written.
        c.attr[kDescription] = first;
    }
}

void PTCWID(std::int32_t handle, std::int32_t group, std::int32_t column, std::int32_t width,
            std::int32_t decimals, int& status) {
    if ((status = CheckDefining(handle)) != 0) return;
    Table& t = s.table[handle];
    if (!s.columns_open) { status = 35; return; }
    if (t.groups == 0) { status = 38; return; }
    if (group < 1 || group > t.groups) { status = 39; return; }
    const Group& g = t.group[static_cast<std::size_t>(group - 1)];
    // Widths can be set for columns already defined and only until PTLAYT closes them, since the
    // layout is computed from the widths.
    if (column < 1 || column > g.count) { status = 45; return; }
    Column& c = s.column[g.slot[static_cast<std::size_t>(column - 1)]];
    const std::int32_t type = c.attr[kType];
    const bool fixed = c.attr[kForm] == 1;
    if (type == kInteger) {
        if (width < 1 || width > 20) { status = 31; return; }
    } else if (type == kText) {
        if (width < 1 || width > 72) { status = 34; return; }
    } else if (fixed) {
        if (width < 3 || width > 20) { status = 33; return; }
        // A fixed-point field needs room for the point and one more character before the decimals.
        // A width of 8 allows up to 6 decimals.
        if (decimals + 1 >= width) { status = 67; return; }
    } else {
        if (width < 7 || width > 20) { status = 33; return; }
    }
    c.attr[kWidth] = width;
    if (type == kReal || type == kDouble) {
        c.attr[kDecimals] = decimals;
        if (!fixed) c.attr[kExpDigits] = 2;
    }
}

void PTLAYT(std::int32_t handle, int& status) {
    if ((status = CheckDefining(handle)) != 0) return;
    Table& t = s.table[handle];
    if (!s.columns_open) { status = 35; return; }
    if (t.groups == 0) { status = 38; return; }
    for (std::int32_t g = 0; g < t.groups; ++g)
        if (t.group[static_cast<std::size_t>(g)].count == 0) { status = 55; return; }
    // m becomes the largest number of columns in a group and r the number of that group, counted
    // from 1. The cell layout of kind 3 refers to them.
    std::int32_t m = 0, r = 0;
    for (std::int32_t g = 0; g < t.groups; ++g)
        if (t.group[static_cast<std::size_t>(g)].count > m) m = t.group[static_cast<std::size_t>(g)].count, r = g + 1;

    auto col = [&](std::int32_t g, std::int32_t k) -> Column& {
        return s.column[t.group[static_cast<std::size_t>(g)].slot[static_cast<std::size_t>(k)]];
    };
    // Alignment codes.
    for (std::int32_t g = 0; g < t.groups; ++g) {
        const std::int32_t n = t.group[static_cast<std::size_t>(g)].count;
        // Kind 1 computes no positions, so each column must bring its own start; a missing one
        // gives status 64.
        if (t.kind == 1) {
            for (std::int32_t k = 0; k < n; ++k)
                if (col(g, k).attr[kStart] == 0) { status = 64; return; }
        } else if (t.kind == 2) {
            // The first column with an alignment code becomes the anchor: columns before it refer
            // to their right neighbour, those after it to their left.
            std::int32_t coded = n;
            for (std::int32_t k = 0; k < n; ++k)
                if (col(g, k).attr[kAlign] != 0) { coded = k; break; }
            // Without an anchor, -1 places all columns after it, so each refers to the one on its
            // left.
            if (coded == n) coded = -1;
            for (std::int32_t k = 0; k < n; ++k) {
                if (g == 0 && k == 0) continue;
                Column& c = col(g, k);
                if (k < coded) {
                    c.attr[kAlign] = 4;
                    // Reference columns count from 1 while k counts from 0, so k + 2 is the next
                    // column and, in the other branch, k is the previous one.
                    c.attr[kRefColumn] = k + 2;
                } else if (k > coded) {
                    c.attr[kAlign] = 5;
                    c.attr[kRefColumn] = k;
                }
                if (k != coded) c.attr[kRefGroup] = g + 1;
            }
        } else if (t.kind == 3) {
            for (std::int32_t k = 0; k < n; ++k) {
                Column& c = col(g, k);
                if (c.attr[kAlign] != 1 && c.attr[kAlign] != 3) {
                    c.attr[kAlign] = 2;
                    // The cell that the column lies in. Aligned left it is the column's own
                    // number; aligned right the last columns of the groups coincide, so the first
                    // of 3 columns in a layout of 5 lies in cell 3.
                    c.attr[kRefColumn] = t.align == 1 ? k + 1 : m + (k + 1) - n;
                    c.attr[kRefGroup] = r;
                }
            }
        } else {
            for (std::int32_t k = 1; k < n; ++k) {
                Column& c = col(g, k);
                c.attr[kAlign] = 5;
                c.attr[kRefColumn] = k;
                c.attr[kRefGroup] = g + 1;
            }
        }
    }
    // Item widths.
    for (std::int32_t g = 0; g < t.groups; ++g) {
        const Group& gr = t.group[static_cast<std::size_t>(g)];
        for (std::int32_t k = 0; k < gr.count; ++k) {
            const std::int32_t slot = gr.slot[static_cast<std::size_t>(k)];
            Column& c = s.column[slot];
            // The template width is copied into the column, because the value starts below read
            // the attribute directly.
            if (c.attr[kWidth] == 0) c.attr[kWidth] = Attribute(t, slot, kWidth);
            c.item_width = std::max(c.attr[kWidth], HeadingLength(slot));
        }
    }
    // Item starts.
    if (t.kind == 1) {
        for (std::int32_t g = 0; g < t.groups; ++g) {
            const std::int32_t n = t.group[static_cast<std::size_t>(g)].count;
            for (std::int32_t k = 0; k < n; ++k) {
                Column& c = col(g, k);
                c.item_start = c.attr[kStart];
                if (k > 0) {
                    const Column& p = col(g, k - 1);
                    // At least one blank must separate two items. After an item at column 1 with
                    // width 8, a start of 9 gives status 65 and 10 is accepted.
                    if (c.item_start <= p.item_start + p.item_width) { status = 65; return; }
                }
            }
        }
    } else if (t.kind == 3) {
        std::array<std::int32_t, kColumns + 1> cell_width{}, cell_start{};
        auto cell_of = [&](std::int32_t n, std::int32_t k) { return t.align == 2 ? m - n + k + 1 : k + 1; };
        for (std::int32_t g = 0; g < t.groups; ++g) {
            const std::int32_t n = t.group[static_cast<std::size_t>(g)].count;
            for (std::int32_t k = 0; k < n; ++k) {
                // A cell is as wide as the widest item that any group puts into it.
                const std::int32_t cell = cell_of(n, k);
                cell_width[static_cast<std::size_t>(cell)] = std::max(cell_width[static_cast<std::size_t>(cell)], col(g, k).item_width);
            }
        }
        // Cells follow each other with one blank between, so widths of 8 and 10 give starts of 1,
        // 10 and 21.
        cell_start[1] = 1;
        for (std::int32_t c = 2; c <= m; ++c)
            cell_start[static_cast<std::size_t>(c)] = cell_start[static_cast<std::size_t>(c - 1)] + cell_width[static_cast<std::size_t>(c - 1)] + 1;
        for (std::int32_t g = 0; g < t.groups; ++g) {
            const std::int32_t n = t.group[static_cast<std::size_t>(g)].count;
            for (std::int32_t k = 0; k < n; ++k) {
                Column& c = col(g, k);
                const std::int32_t cell = cell_of(n, k);
                const std::int32_t cs = cell_start[static_cast<std::size_t>(cell)], cw = cell_width[static_cast<std::size_t>(cell)];
                if (c.attr[kAlign] == 1) c.item_start = cs;
                else if (c.attr[kAlign] == 3) c.item_start = cs + cw - c.item_width;
                else c.item_start = cs + (cw - c.item_width) / 2;
            }
        }
    } else {
        std::int32_t right = 0;
        for (std::int32_t g = 0; g < t.groups; ++g) {
            const std::int32_t n = t.group[static_cast<std::size_t>(g)].count;
            std::int32_t next = 1;
            for (std::int32_t k = 0; k < n; ++k) {
                Column& c = col(g, k);
                c.item_start = next;
                next = c.item_start + c.item_width + 1;
            }
            // After the last item, next is two columns past its end, one for the separating blank
            // and one for the new start. A single item of 8 leaves next at 10 and ends at column
            // 8.
            right = std::max(right, next - 2);
        }
        if (t.align == 2) {
            for (std::int32_t g = 0; g < t.groups; ++g) {
                const std::int32_t n = t.group[static_cast<std::size_t>(g)].count;
                const Column& last = col(g, n - 1);
                const std::int32_t shift = right - (last.item_start + last.item_width - 1);
                for (std::int32_t k = 0; k < n; ++k) col(g, k).item_start += shift;
            }
        }
    }
    // The leftmost item is brought to column 1. If the smallest start is 5, the items move 4
    // columns to the left, and the width computed next contains no empty margin.
    std::int32_t smallest = std::numeric_limits<std::int32_t>::max();
    for (std::int32_t g = 0; g < t.groups; ++g)
        for (std::int32_t k = 0; k < t.group[static_cast<std::size_t>(g)].count; ++k)
            smallest = std::min(smallest, col(g, k).item_start);
    for (std::int32_t g = 0; g < t.groups; ++g)
        for (std::int32_t k = 0; k < t.group[static_cast<std::size_t>(g)].count; ++k)
            col(g, k).item_start += 1 - smallest;
    t.width = 0;
    for (std::int32_t g = 0; g < t.groups; ++g) {
        const Column& last = col(g, t.group[static_cast<std::size_t>(g)].count - 1);
        t.width = std::max(t.width, last.item_start + last.item_width - 1);
    }
    if (t.kind != 1) {
        for (std::int32_t g = 0; g < t.groups; ++g)
            for (std::int32_t k = 0; k < t.group[static_cast<std::size_t>(g)].count; ++k) {
                Column& c = col(g, k);
                std::int32_t start = c.item_start;
                const std::int32_t vw = c.attr[kWidth];
                // The start of the value within its item, which is where the cell routines write
                // when the row is not folded. Kind 1 is left out because its starts were given
                // with the columns.
                if (vw < c.item_width) start += c.attr[kAlign] == 2 ? (c.item_width - vw) / 2 : c.item_width - vw;
                c.attr[kStart] = start;
            }
    }
    // Reached only by a complete layout. The early returns above leave the columns open, and
    // PTETAB then answers 74.
    s.columns_open = false;
}

void PTETAB(std::int32_t handle, int& status) {
    if ((status = CheckDefining(handle)) != 0) return;
    if (s.columns_open || s.table[handle].groups == 0) { status = 74; return; }
    s.definition_open = false;
    s.defining = 0;
}

void PTCTAB(std::string_view name, int& status) {
    status = 0;
    // No table at all or an unknown name gives status 121.
    const std::int32_t entry = s.tables_used == 0 ? 0 : FindTable(name);
    if (entry == 0) { status = 121; return; }
    Table& t = s.table[entry];
    // Blanking the name frees the entry. PTOTAB passes this same string as the argument, so name
    // must not be read after this line.
    t.name.assign(10, ' ');
    if (s.print.active && s.print.table == entry) s.print.active = false;
    // A table deleted while being defined closes its definition.
    if (s.definition_open && s.defining == entry) {
        s.definition_open = s.columns_open = false;
        s.defining = 0;
    }
    for (std::int32_t i = 0; i < t.titles; ++i) FreeText(t.title[static_cast<std::size_t>(i)]);
    for (std::int32_t g = 0; g < t.groups; ++g) {
        const Group& gr = t.group[static_cast<std::size_t>(g)];
        for (std::int32_t k = 0; k < gr.count; ++k) {
            Column& c = s.column[gr.slot[static_cast<std::size_t>(k)]];
            if (c.attr[kHeading] > 0) s.heading[c.attr[kHeading]].assign(kHeadingWidth, ' ');
            if (c.attr[kDescription] > 0) FreeText(c.attr[kDescription]);
            // Done last, since the slot counts as free from here on and the heading index that
            // this overwrites was needed for freeing the text.
            c.attr[kHeading] = -1;
        }
    }
    // The four template slots are not part of the group and have to be released separately.
    for (std::int32_t slot : t.templ)
        if (slot > 0) s.column[slot].attr[kHeading] = -1;
    t.groups = 0;
    t.templ.fill(0);
    t.align = 0;
    for (auto& g : t.group) g.align = 0;
    t.titles = 0;
    t.option = {true, true, true};
}

std::int32_t PTGFPR(std::int32_t handle, std::int32_t slot, std::int32_t attribute) {
    if (slot < 1 || slot > s.slots_used) {
        // The dump is written first, so the state that led to the bad slot number is on file
        // before ILLUSE is called.
        PTWDMP();
        ILLUSE("PTGFPR", "Pointer to ITFLD is out of range", slot);
    }
    if (attribute < 1 || attribute > kAttributes) return 0;
    // A handle outside the table range reads the column's own value, without falling back on a
    // template.
    if (handle < 1 || handle > kTables) return s.column[slot].attr[static_cast<std::size_t>(attribute)];
    return Attribute(s.table[handle], slot, attribute);
}

// ================================================================ destinations

void PTDDST(std::string_view name, std::int32_t unit, std::int32_t kind, std::int32_t& position,
            int& status) {
    if ((status = CheckName(name)) != 0) return;
    if (kind >= 3) { status = 62; return; }
    // A known name is reported with status 95, but its position is still returned, so the caller
    // can go on with the existing destination.
    if (const std::int32_t d = FindDestination(name); d != 0) {
        position = d;
        status = 95;
        return;
    }
    if (s.destinations >= kDestinations) { status = 1; return; }
    Destination& d = s.destination[++s.destinations];
    d.name = Padded(Trimmed(name), 10);
    d.unit = unit;
    d.kind = kind;
    d.opened = false;
    if (kind == 1) {
        std::int32_t height = 0;
        SCRHGT(height);
        // A screen that reports no height is taken to have 24 lines.
        d.page_length = height > 0 ? height : 24;
        d.width = 79;
    } else {
        d.width = 131;
        d.page_length = PAGLEN();
    }
    position = s.destinations;
}

void PTSDST(std::string_view name, std::int32_t& position, int& status) {
    if ((status = CheckName(name)) != 0) return;
    const std::int32_t d = FindDestination(name);
    if (d == 0) { status = 89; return; }
    s.current = d;
    position = d;
}

void PTDSIZ(std::int32_t position, std::int32_t page_length, std::int32_t line_width, int& status) {
    status = 0;
    if (position < 1 || position > s.destinations) { status = 2; return; }
    Destination& d = s.destination[position];
    // Sizes of 0 or less leave the current value as it is, so either one can be changed alone. The
    // new size takes effect with the next PTSPRT, which lays the row out again.
    if (line_width > 0) d.width = std::min(line_width, kTextWidth);
    if (page_length > 0) d.page_length = page_length;
}

void PTODST(std::string_view name, std::string_view prefix, std::string_view file_name,
            int& status) {
    status = 0;
    const std::int32_t position = FindDestination(name);
    if (Len(name) == 0 || Len(name) > 10 || position == 0) { status = 89; return; }
    Destination& d = s.destination[position];
    if (d.kind == 1) { status = 118; return; }
    const std::string_view p = SkipLeading(prefix);
    const std::string_view f = SkipLeading(file_name);
    if (Blank(f)) { status = 117; return; }
    // A prefix or name beyond its 80 characters would be cut, and the cut path names another
    // file (often in another directory): refused, the destination keeps its file.
    if (Len(p) > kFilePart || Len(f) > kFilePart) {
        MSGPUT("Print destination " + std::string(Trimmed(name)) + ": file " +
               (Len(p) > kFilePart ? "prefix" : "name") + " longer than 80 characters, not used:");
        MSGPUT(std::string(Trimmed(Len(p) > kFilePart ? p : f)).substr(0, 72) + "...");
        MSGUSE(2);
        status = 122;
        return;
    }
    // The open file must be closed while the destination still describes it; if the close fails,
    // the old names are kept.
    if (d.opened && s.file_switch != 1) {
        if ((status = CloseDestination(d)) != 0) return;
    }
    d.prefix = std::string(Trimmed(p));
    d.file = std::string(Trimmed(f));
    d.extension = d.kind == 2 ? ".csv" : ".LIS";
    // Makes the next PTSPRT open the file under its new name. Nothing is created here.
    d.opened = false;
}

void PTCDST(std::int32_t mode, std::int32_t position, int& status) {
    status = 0;
    if (s.file_switch == 1) return;
    // Mode 0 closes the one destination given; other modes close the open files of the
    // destinations one after the other and return at the first close that fails.
    if (mode == 0) {
        if (position < 1 || position > s.destinations) { status = 2; return; }
        status = CloseDestination(s.destination[position]);
        return;
    }
    for (std::int32_t i = 1; i <= s.destinations; ++i) {
        Destination& d = s.destination[i];
        if ((d.kind == 0 || d.kind == 2) && d.opened)
            if ((status = CloseDestination(d)) != 0) return;
    }
}

void PTPWMD() {
    if (s.current < 1 || s.current > s.destinations) return;
    const Destination& d = s.destination[s.current];
    if (d.kind == 1) PAGCUR(0);
    // Widths up to 80 choose mode 2, widths above 132 mode 3, and those between mode 1. A screen
    // of 79 gets 2 and a print file of 131 gets 1.
    PAGWMD(d.width <= 80 ? 2 : d.width > 132 ? 3 : 1);
    s.restart_sub_pages = true;
}

// ================================================================ printing

void PTPRID(std::string_view system_name, std::string_view program_name,
            std::string_view description, std::string_view version,
            std::string_view impl_update, std::string_view remark, std::string_view release_date,
            std::int32_t title_count, std::span<const std::string> titles, int& status) {
    status = 0;
    if (title_count >= 5) { status = 3; return; }
    Identification& id = s.id;
    std::string line = Padded("PROGRAM: SSSSSSSS PPPPPPPPP VV.V-VV DD-MMM-YYYY", 60);
    // The replacements have the same length as the placeholders they cover, so the fields stay at
    // fixed columns: system at offset 9, program at 18, version at 28 and date at 36.
    line.replace(9, 8, Padded(system_name, 8));
    line.replace(18, 9, Padded(program_name, 9));
    line.replace(28, 7, Padded(version, 7));
    line.replace(36, 11, Padded(release_date, 11));
    id.lines[0] = line;
    id.lines[1].assign(60, ' ');
    // Limited by the titles really passed, so a count larger than the span gives blank lines
    // instead of reading past its end.
    const std::int32_t n = std::clamp<std::int32_t>(title_count, 0, static_cast<std::int32_t>(titles.size()));
    for (std::int32_t i = 0; i < 4; ++i)
        id.lines[static_cast<std::size_t>(i + 2)] = i < n ? Padded(titles[static_cast<std::size_t>(i)], 60) : std::string(60, ' ');
    // The program line and the blank line under it come before the titles, so two titles make four
    // heading lines.
    id.count = std::max(title_count, 0) + 2;
    id.system = Padded(system_name, 8);
    id.program = Padded(program_name, 9);
    id.description = Padded(description, 256);
    id.version = Padded(version, 8);
    id.update = Padded(impl_update, 8);
    id.remark = Padded(remark, 131);
    id.date = Padded(release_date, 11);
}

void PTSPRT(std::string_view name, std::int32_t& handle, int& status) {
    status = 0;
    if (s.definition_open) { status = 7; return; }
    const std::int32_t n = Len(name);
    if (n < 1 || n > 10) { status = 4; return; }
    const std::int32_t entry = FindTable(name);
    if (entry == 0) { status = 88; return; }
    if (s.current < 1 || s.current > s.destinations) { status = 116; return; }
    handle = entry;
    const Table& t = s.table[entry];
    Destination& d = s.destination[s.current];

    // Lay the row out on the destination before anything changes: a refusal leaves the print
    // in progress as it was.
    static Print next;
    // This object survives between calls and holds the print before last after each swap, so its
    // heading buffers are used again. FoldRow and BuildHeadings refill the rest.
    next.lines = 0;
    std::int32_t column = 0;
    if ((status = FoldRow(t, d.width, next, column)) != 0) return RefuseStart(t, d, status, column, 0);
    // The rebuilt text is thrown away; the pass just proves that the titles can be read before the
    // print in progress is replaced.
    for (std::int32_t i = 0; i < t.titles; ++i) {
        std::string text;
        if ((status = RebuildText(t.title[static_cast<std::size_t>(i)], text)) != 0) return;
    }

    s.suspended = false;
    bool started = s.print.started;
    // Mode 0 starts each print on a new page and mode 1 continues on the current one. Mode 2
    // starts a new page once and then turns into 1; mode 3 continues once and then turns into 0.
    // With another value the state of the previous print carries over.
    switch (s.new_page_mode) {
        case 0: started = false; break;
        case 1: started = true; break;
        case 2: started = false; s.new_page_mode = 1; break;
        case 3: started = true; s.new_page_mode = 0; break;
        default: break;
    }
    next.active = true;
    next.table = entry;
    next.destination = s.current;
    next.started = started;
    BuildHeadings(d, next);
    // Every page repeats the headings: a page too short to hold them and one row below them is
    // refused here, before anything changes, rather than stopping the page engine.
    const std::int32_t heading_lines =
        (d.kind == 1 ? 0 : std::min(s.id.count, 5) + std::min(t.titles, 5)) + next.heading_count;
    // With four identification lines, two titles, a heading line, the line of "-" and rows of one
    // line, the page must hold at least nine lines.
    if (heading_lines + next.lines > d.page_length) {
        status = 92;
        return RefuseStart(t, d, status, heading_lines + next.lines, 0);
    }
    // From here the previous print is gone, and the routines below work on the new one.
    std::swap(s.print, next);

    // The page engine: new unit and size, checked against this print's own headings.
    INIUNI(d.unit);
    MAIHDG({}, 0, false, 0);
    SUBHDG({}, 0, false, 0);
    TABHDG({}, 0, 0);
    INIPAG(d.page_length, d.width, 1, false);
    PtPageCsvRecords(d.kind == 2);
    if (d.kind == 1) {
        MAIHDG({}, 0, false, 60);
    } else {
        // The identification lines, at most five, each cut to the room the page gives them.
        const PageState p = PAGSTA();
        const std::int32_t ch = p.width_mode == 3 ? 131 : p.chars_per_line;
        // The room for an identification line: 48 characters on a line of 79, otherwise the line
        // less 50, so 81 on a line of 131.
        const std::size_t room = static_cast<std::size_t>(std::max(ch == 79 ? 48 : ch - 50, 0));
        std::array<std::string, 5> lines;
        const std::int32_t count = std::min(s.id.count, 5);
        for (std::int32_t i = 0; i < count; ++i)
            lines[static_cast<std::size_t>(i)] = s.id.lines[static_cast<std::size_t>(i)].substr(0, room);
        MAIHDG(std::span<const std::string>(lines), count, !d.opened, 60);
    }

    std::array<std::string, 5> titles;
    std::int32_t count = 0;
    if ((status = TitleLines(t, titles, count)) != 0) return;
    if (d.kind == 1) {
        SUBHDG({}, 0, true, 132);
    } else {
        SUBHDG(std::span<const std::string>(titles), count, s.restart_sub_pages, 132);
        s.restart_sub_pages = false;
    }
    std::array<std::string, kHeadingLines> block;
    for (std::int32_t l = 0; l < s.print.heading_count; ++l)
        block[static_cast<std::size_t>(l)] = s.print.heading[static_cast<std::size_t>(l)].substr(
            0, static_cast<std::size_t>(s.print.heading_length[static_cast<std::size_t>(l)]));
    TABHDG(std::span<const std::string>(block), s.print.heading_count, kRowWidth);

    // The file is opened after the layout checks, so a table that is refused there leaves no new
    // file behind.
    if (s.file_switch != 1 && d.kind != 1 && !d.opened) {
        if (const int iostat = OpenDestinationFile(d); iostat != 0) {
            // The swap has already made this print current, so it is switched off again and the
            // row routines answer 101.
            s.print.active = false;
            status = 120;
            return RefuseStart(t, d, status, 0, iostat);
        }
    }
    // Cleared here at the end, so that a refused start keeps the stop set by RefuseStart.
    s.stop = false;
    s.suspended_word = 0;
    // The buffers are blanked in full because a stopped print can leave a row in them that PTEROW
    // did not write.
    for (std::int32_t l = 0; l < kRowLines; ++l) {
        std::fill(s.row[static_cast<std::size_t>(l)].begin(), s.row[static_cast<std::size_t>(l)].end(), ' ');
        s.row_used[static_cast<std::size_t>(l)] = 0;
    }
    s.cell_set.fill(false);   // cells of a row that a stop kept from being written
}

void PTNOME(std::int32_t handle, int& status) {
    status = 0;
    const CheckWrites check{status};
    if (s.suspended_word == 1) { status = -8; return; }
    if ((status = CheckPrint(handle)) != 0) return;
    // The screen gets no nomenclature, and this is reported as success.
    if (OnScreen()) return;
    StartedRule(0);
    if (Budget(5, 0, status)) return;
    WriteLine("");
    WriteLine("");
    WriteLine("NOMENCLATURE:");
    const Table& t = s.table[handle];
    if (!t.option[0]) return;
    WriteLine("");
    // The longest heading sets a common indent for the descriptions. With 12 characters the text
    // starts at column 17, which leaves four blanks after that heading.
    std::int32_t longest = 0;
    for (std::int32_t g = 0; g < t.groups; ++g)
        for (std::int32_t k = 0; k < t.group[static_cast<std::size_t>(g)].count; ++k)
            longest = std::max(longest, HeadingLength(t.group[static_cast<std::size_t>(g)].slot[static_cast<std::size_t>(k)]));
    if (longest == 0) return;
    std::string body;
    for (std::int32_t g = 0; g < t.groups; ++g) {
        const Group& gr = t.group[static_cast<std::size_t>(g)];
        for (std::int32_t k = 0; k < gr.count; ++k) {
            const Column& c = s.column[gr.slot[static_cast<std::size_t>(k)]];
            const std::string_view heading =
                c.attr[kHeading] > 0 ? Trimmed(s.heading[c.attr[kHeading]]) : std::string_view();
            body.clear();
            if (c.attr[kDescription] > 0)
                if ((status = RebuildText(c.attr[kDescription], body)) != 0) return;
            if (heading.empty() && body.empty()) continue;
            const std::int32_t indent = body.empty() ? 1 : longest + 5;
            // DescribeColumn returns 0 also when the viewer halted the output, hence the extra
            // look at the two flags.
            if (DescribeColumn(heading, body, 0, indent, 0, status) != 0 || s.stop || s.suspended) return;
        }
    }
}

void PTTEXT(std::int32_t handle, std::string_view text, int& status) {
    status = 0;
    const CheckWrites check{status};
    if (s.suspended_word == 1) { status = -8; return; }
    if ((status = CheckPrint(handle)) != 0) return;
    StartedRule(0);
    // A text wider than the destination's line goes on in the lines after it (a CSV record is
    // written whole): no character of it is dropped.
    const Destination& d = PrintDestination();
    const std::size_t width = static_cast<std::size_t>(std::max(d.width, 1));
    const std::string_view kept = text.substr(0, static_cast<std::size_t>(Len(text)));
    // Rounded up: 300 characters on a line of 131 need three lines, since (300 + 130) / 131 is 3.
    // An empty text still counts as one line.
    const std::size_t pieces = d.kind == 2 || kept.size() <= width ? 1 : (kept.size() + width - 1) / width;
    // Room is requested for all pieces together, before the first is written.
    if (Budget(static_cast<std::int32_t>(pieces), 0, status)) return;
    if (pieces == 1) return WriteLine(d.kind == 2 ? kept : kept.substr(0, std::min(width, kept.size())));
    for (std::size_t k = 0; k < pieces; ++k) WriteLine(kept.substr(k * width, width));
}

void PTPAGE(std::int32_t handle, std::int32_t& mode, int& status) {
    status = 0;
    const CheckWrites check{status};
    if (s.suspended_word == 1) { status = -8; return; }
    if ((status = CheckPrint(handle)) != 0) return;
    if (s.table[handle].option[2]) {
        // The caller's variable is corrected too, so an unknown mode comes back as 1.
        if (mode != 0 && mode != 1 && mode != 2) mode = 1;
        // Mode 1 asks for a new page at once by requesting 0 lines. The others request the size of
        // the heading block.
        if (mode == 1) Budget(0, 1, status);
        else Budget(s.print.heading_count, mode, status);
    } else if (mode == 1) {
        Budget(0, 0, status);
    }
}

void PTSKIP(std::int32_t handle, std::int32_t lines, std::int32_t mode, int& status) {
    status = 0;
    const CheckWrites check{status};
    if (s.suspended_word == 1) { status = -8; return; }
    if ((status = CheckPrint(handle)) != 0) return;
    if (mode != 0 && mode != 1) mode = 1;
    StartedRule(mode);
    Budget(lines, mode, status);
}

void PTEROW(std::int32_t handle, int& status) {
    status = 0;
    const CheckWrites check{status};
    if ((status = CheckPrint(handle)) != 0) return;
    // With the option to repeat headings switched off, the budget is requested in mode 0.
    const std::int32_t mode = s.table[handle].option[2] ? 1 : 0;
    StartedRule(mode);
    // Room is requested for the whole row, so its physical lines are handled as one block. When
    // this returns early the row stays in the buffers, unwritten.
    if (Budget(s.print.lines, mode, status)) return;
    const bool csv = PrintDestination().kind == 2;
    for (std::int32_t l = 0; l < s.print.lines; ++l) {
        std::string& row = s.row[static_cast<std::size_t>(l)];
        std::int32_t& used = s.row_used[static_cast<std::size_t>(l)];
        if (csv) {
            const PhysicalLine& pl = s.print.line[static_cast<std::size_t>(l)];
            WriteLine(CsvLine(s.print, pl, [](std::int32_t column, const Field& f) {
                // A cell that no routine wrote becomes blanks of its field's width, so the number
                // of separators is the same in each row.
                return s.cell_set[static_cast<std::size_t>(column)]
                           ? std::string_view(s.cell[static_cast<std::size_t>(column)])
                           : std::string_view(s.blank_cell).substr(0, static_cast<std::size_t>(std::clamp(f.width, 0, kRowWidth)));
            }));
            for (std::int32_t k = 0; k < pl.count; ++k) s.cell_set[static_cast<std::size_t>(pl.column[static_cast<std::size_t>(k)])] = false;
        } else {
            WriteLine(std::string_view(row).substr(0, static_cast<std::size_t>(used)));
        }
        // Blanking up to the mark is enough, because FieldAt raises the mark for each place it
        // hands out. The fill must come before the mark is reset, since it uses it.
        std::fill(row.begin(), row.begin() + used, ' ');
        used = 0;
    }
}

bool PTSTOP() {
    // Asking also ends a suspension: the routines that answered -8 work again after this call.
    s.suspended_word = 0;
    return s.stop;
}

void PTNPMD(std::int32_t mode) { s.new_page_mode = mode; }

void PTSOPT(std::int32_t index, std::int32_t value, int& status) {
    status = 0;
    if (s.tables_used == 0) { status = 15; return; }
    // Index 1 to 5 is a table entry and sets whether its headings are repeated; 8 to 11 write the
    // control words in the state. An unknown index or a value out of range is ignored with status
    // 0.
    if (index >= 1 && index <= 5) s.table[index].option[2] = value != 0;
    else if (index == 8 && value >= 0 && value <= s.destinations) s.current = value;
    else if (index == 9 && value >= 0 && value <= kTables) s.defining = value;
    else if (index == 10) s.suspended_word = value;
    else if (index == 11) s.file_switch = value;
}

// ================================================================ cells

void PTPINT(std::int32_t handle, std::int32_t group, std::int32_t column, std::int32_t value,
            int& status) {
    std::int32_t slot = 0;
    if ((status = CellChecks(handle, group, column, slot)) != 0) return;
    const Table& t = s.table[handle];
    if (s.column[slot].attr[kType] != kInteger) { status = 107; return; }
    const std::int32_t w = Attribute(t, slot, kWidth);
    char* field = FieldAt(column, w);
    if (field == nullptr) { status = -2; return; }
    const KeepCell keep{column, field, w};
    std::int32_t digits = 1;
    // Counts the characters with the sign: -123 gives log10(123.5), about 2.09, so 2 + 1 + 1 = 4.
    // RightAlign checks the real length again below.
    if (value != 0) {
        const float a = std::fabs(static_cast<float>(value)) + 0.5f;
        digits = static_cast<std::int32_t>(std::log10(a)) + 1 + (value < 0 ? 1 : 0);
    }
    if (digits > w) return Stars(field, w);
    char buf[16];
    char* end = buf + sizeof buf;
    // Widened to 64 bits before the sign is changed, because the smallest 32-bit integer has no
    // positive counterpart in 32 bits.
    const std::uint64_t magnitude = value < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(value))
                                              : static_cast<std::uint64_t>(value);
    char* p = end - Digits(magnitude, end);
    if (value < 0) *--p = '-';
    RightAlign(field, w, p, static_cast<std::int32_t>(end - p));
}

void PTPREA(std::int32_t handle, std::int32_t group, std::int32_t column, float value,
            int& status) {
    std::int32_t slot = 0;
    if ((status = CellChecks(handle, group, column, slot)) != 0) return;
    const Table& t = s.table[handle];
    if (s.column[slot].attr[kType] != kReal) { status = 113; return; }
    const std::int32_t w = Attribute(t, slot, kWidth);
    const std::int32_t d = Attribute(t, slot, kDecimals);
    const std::int32_t form = Attribute(t, slot, kForm);
    if (form != 1 && form != 2) { status = -4; return; }
    char* field = FieldAt(column, w);
    if (field == nullptr) { status = -4; return; }
    const KeepCell keep{column, field, w};
    if (form == 1) {
        // The limits in single precision.
        const float p10 = Pow10f(d);
        // The largest and smallest values that the field can show. For width 8 and 2 decimals the
        // upper limit is 9999999 / 100 = 99999.99 and the lower is -999999 / 100 = -9999.99, one
        // digit less because of the sign; both fill 8 characters.
        const float top = Pow10f(w - 1) - 1.0f;
        const float bottom = 1.0f - Pow10f(w - 2);
        const float upper = top / p10;
        const float lower = bottom / p10;
        if ((value >= 0 && value > upper) || (value < 0 && value < lower)) return Stars(field, w);
        FormatFixed(field, w, value, d);
    } else {
        const std::int32_t e = Attribute(t, slot, kExpDigits);
        const std::int32_t sf = Attribute(t, slot, kScale);
        // One exponent digit reaches no further than 9, so a value above 10^(sf + 9) is shown as
        // stars before it is formatted.
        if (e == 1 && std::fabs(value) > Pow10f(sf + 9)) return Stars(field, w);
        FormatExponent(field, w, value, d, e, sf);
    }
}

void PTPTXT(std::int32_t handle, std::int32_t group, std::int32_t column, std::string_view text,
            int& status) {
    status = 0;
    if (CheckPrint(handle) != 0) { status = 101; return; }
    const std::int32_t n = Len(text);
    // An empty text leaves the cell as it is and returns success without looking at group and
    // column.
    if (n == 0) return;
    std::int32_t slot = 0;
    if ((status = CellChecks(handle, group, column, slot)) != 0) return;
    if (s.column[slot].attr[kType] != kText) { status = 114; return; }
    const std::int32_t w = Attribute(s.table[handle], slot, kWidth);
    char* field = FieldAt(column, w);
    if (field == nullptr) { status = -6; return; }
    const KeepCell keep{column, field, w};
    // The field is blanked first, so a shorter text does not keep the end of an earlier one. A
    // longer text is cut at the field's width.
    std::memset(field, ' ', static_cast<std::size_t>(w));
    std::memcpy(field, text.data(), static_cast<std::size_t>(std::min(n, w)));
}

void PTPNTX(std::int32_t handle, std::int32_t group, std::int32_t column, std::string_view text,
            std::int32_t& code, int& status) {
    std::int32_t slot = 0;
    if ((status = CellChecks(handle, group, column, slot)) != 0) return;
    const std::int32_t n = Len(text);
    if (n == 0) return;
    if (code != 1 && code != 2) code = 1;
    const Field& f = s.print.field[static_cast<std::size_t>(column)];
    if (f.line < 0) { status = -9; return; }
    // Code 1 keeps the text within its field; code 2 lets it run to the end of the physical line.
    // A field at column 10 on a line ending at 60 then has room for 51 characters. Later cells on
    // that line can be overwritten.
    const std::int32_t room = code == 1 ? f.width : s.print.line[static_cast<std::size_t>(f.line)].end - f.start + 1;
    const std::int32_t copy = std::min(n, room);
    char* field = FieldAt(column, copy);
    if (field == nullptr) { status = -9; return; }
    // The cell is the field, or the whole text where it reaches past the field.
    const std::int32_t kept = std::max(copy, std::min(f.width, kRowWidth - f.start + 1));
    const KeepCell keep{column, field, kept};
    // Unlike PTPTXT this does not blank the field first: characters beyond the copied text stay as
    // they were in the row.
    std::memcpy(field, text.data(), static_cast<std::size_t>(copy));
}

// ================================================================ dump

void PTWDMP() {
    IDTPUT("PUT-IDENT", "ORVELT-DUMP", "", "");
    const std::int32_t unit = s.dump_unit;
    int iostat = 0;
    FILOPN(unit, "", "PTDUMP", ".DMP", "NEW", "FORMATTED", iostat);
    // If the dump file cannot be opened nothing is written, and the caller is not told.
    if (iostat == 0) {
        auto w = [&](std::string_view line) { recio::write_line(unit, line); };
        auto pair = [&] { w(""); w(""); };
        // A list of values in fields of `width`, `per` to a line, each line starting with head.
        auto list = [&](const std::string& head, const std::vector<std::int32_t>& values, int width,
                        std::size_t per) {
            std::string line = head;
            std::size_t on_line = 0;
            for (std::int32_t v : values) {
                // A full line is written just before the next value needs room, so a list of
                // exactly per values makes one line. An empty list still writes its heading.
                if (on_line == per) {
                    w(line);
                    line = head;
                    on_line = 0;
                }
                line += Int(v, width);
                ++on_line;
            }
            w(line);
        };
        pair();
        const std::pair<const char*, std::int32_t> summary[] = {
            {" Number of tables                         :", s.tables_used},
            {" Number of defined logical devices        :", s.destinations},
            {" Table being defined at the moment        :", s.defining},
            {" Number of fields used in field buffer    :", s.slots_used},
            {" Number of names used in name buffer      :", s.headings_used},
            {" Last table used in common block          :", s.last_used},
            {" Number of lines in program heading print :", s.id.count},
            {" Number of lines in text buffer           :", s.texts_used},
        };
        for (const auto& [label, value] : summary) w(std::string(label) + Int(value, 8));
        pair();
        w(" The following devices have been defined:");
        for (std::int32_t i = 1; i <= s.destinations; ++i) {
            const Destination& d = s.destination[i];
            w("     Device" + std::string(d.opened ? "  T" : "  F") + ":" + Int(d.unit, 4) +
              Int(d.kind, 4) + Int(d.width, 4) + Int(d.page_length, 4));
        }
        for (std::int32_t i = 1; i <= s.tables_used; ++i) {
            const Table& t = s.table[i];
            pair();
            w(" Table number:" + Int(i, 4) + " with data:" + Int(t.kind, 5) + Int(t.align, 5) + Int(t.width, 5));
        }
        for (std::int32_t i = 1; i <= s.tables_used; ++i) {
            const Table& t = s.table[i];
            pair();
            w(" Table number:" + Int(i, 4) + " with the following table header lines");
            list(" ", std::vector<std::int32_t>(t.title.begin(), t.title.begin() + t.titles), 3, 20);
        }
        for (std::int32_t i = 1; i <= s.tables_used; ++i) {
            pair();
            w(" Table nomenclature:" + Int(i, 4) + " with the following additional text");
            w(" ");
        }
        for (std::int32_t i = 1; i <= s.tables_used; ++i) {
            const Table& t = s.table[i];
            pair();
            w(" Table number " + Int(i, 4) + ", with the following specification:");
            const char* labels[4] = {"Number of lines in record        :", "Pointer to default integer size  :",
                                     "Pointer to default real size     :", "Pointer to default character size:"};
            const std::int32_t values[5] = {t.groups, t.templ[0], t.templ[1], t.templ[2], t.templ[3]};
            for (int k = 0; k < 5; ++k) w("     " + std::string(labels[k % 4]) + Int(values[k], 4));
            w("     Wrap mode for lines (l/r):");
            std::string modes = "     " + Int(t.templ[3], 3);
            for (std::int32_t g = 0; g < t.groups; ++g) modes += Int(t.group[static_cast<std::size_t>(g)].align, 3);
            w(modes);
            w("     Number of defined groups:" + Int(0, 4));
        }
        for (std::int32_t i = 1; i <= s.tables_used; ++i) {
            const Table& t = s.table[i];
            pair();
            w(" Table number:" + Int(i, 4) + ", is defined by" + Int(t.groups, 4) + " lines with fields");
            for (std::int32_t g = 0; g < t.groups; ++g) {
                const Group& gr = t.group[static_cast<std::size_t>(g)];
                list("     Fields:", std::vector<std::int32_t>(gr.slot.begin(), gr.slot.begin() + gr.count), 4, 15);
            }
        }
        pair();
        w(" The following fields have been defined:");
        for (std::int32_t i = 1; i <= s.slots_used; ++i) {
            // Freed slots are left out, so the numbers printed can have gaps.
            if (s.column[i].attr[kHeading] == -1) continue;
            std::string line = " Fld" + Int(i, 3) + ":";
            for (int a = 1; a <= kAttributes; ++a) line += Int(s.column[i].attr[static_cast<std::size_t>(a)], 3);
            w(line);
        }
        pair();
        w(" The following table names have been specified:");
        for (std::int32_t i = 1; i <= s.tables_used; ++i) w("     " + s.table[i].name);
        pair();
        w(" The following fields have been defined:");
        for (std::int32_t i = 1; i <= s.headings_used; ++i)
            if (!Blank(s.heading[i])) w("     " + s.heading[i]);
        pair();
        w(" The following text strings have been specified:");
        for (std::int32_t i = 1; i <= s.texts_used; ++i) {
            if (Blank(s.text[i])) continue;
            w(" String number: " + Int(i, 5) + " continued on line:" + Int(s.link[i], 5));
            w(" " + s.text[i]);
        }
    }
    FILCLS(unit, iostat);
}

// ================================================================ hooks

PtPageViewer PtSetPageViewer(PtPageViewer viewer) {
    // Returns the viewer that was set, so a caller can put it back later. With a null viewer the
    // screen output goes on without asking.
    const PtPageViewer previous = s.viewer;
    s.viewer = viewer;
    return previous;
}

int PtWriteOutcome() {
    for (std::int32_t i = 1; i <= s.destinations; ++i) {
        const Destination& d = s.destination[i];
        recio::Inquiry unit;
        // The screen, files not opened and units that the I/O library no longer reports as open
        // are passed over, since there is nothing to flush.
        if (d.kind == 1 || !d.opened || recio::inquire_unit(d.unit, unit) != 0 || !unit.opened) continue;
        // The flush forces out buffered lines, so a full disk that no write has reported yet shows
        // up here and not after the outcome was given.
        if (const int iostat = recio::flush(d.unit); iostat != 0 && s.write_failure == 0) s.write_failure = iostat;
    }
    if (const int iostat = PageWriteFailure(); iostat != 0 && s.write_failure == 0) s.write_failure = iostat;
    const int iostat = s.write_failure;
    // Reading the outcome clears it, so each failure is reported once.
    s.write_failure = 0;
    return iostat;
}

bool PtWriteFailed() {
    const int iostat = PtWriteOutcome();
    const bool refused = s.refused;
    // Cleared on each call, so a refusal counts for one command only.
    s.refused = false;
    std::vector<std::string> removed;
    for (std::int32_t i = 1; i <= s.destinations; ++i) {
        Destination& d = s.destination[i];
        // Taken and cleared for each destination, also when nothing failed. A file that has passed
        // one check is no longer fresh, and a later failure leaves it in place.
        const bool fresh = d.fresh;
        d.fresh = false;
        // A file this print began holds only its cut part: it goes, as a cut plot file does.
        // A file that held earlier prints keeps them and the part written.
        if (iostat == 0 || !fresh || d.kind == 1) continue;
        std::string path(256, ' ');
        FILNAM(d.prefix, d.file, d.extension, path);
        if (d.opened) {
            // Closed before it is removed, and marked as not open so that the next print creates
            // the file again.
            CloseDestination(d);
            d.opened = false;
        }
        std::error_code ec;
        // The form with an error code does not throw, and only a file that was really deleted is
        // listed in the message.
        if (std::filesystem::remove(std::string(Trimmed(path)), ec)) removed.emplace_back(Trimmed(path));
    }
    // Without a write failure the result depends on the refusal alone, which RefuseStart has
    // already reported to the user.
    if (iostat == 0) return refused;
    SyRaiseExitCode(1);   // typed or read from a file, the run lost output
    MSGPUT("Writing the print file failed (the disk may be full): the print is not complete.");
    MSGPUT(std::string(recio::iostat_text(iostat)));
    for (const std::string& path : removed) {
        MSGPUT("The cut print file is removed:");
        MSGPUT(path);
    }
    MSGUSE(2);
    return true;
}

// Unlike PTINIT this also drops the viewer and leaves the destinations without default file names.
void OrveltResetForTests() { s = OrveltState{}; }

}  // namespace quillane
