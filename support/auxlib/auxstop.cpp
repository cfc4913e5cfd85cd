// support/auxlib/auxstop.cpp: how the computational code ends (normal end, clean-up hook,
// walkback, stop with an exit code through one replaceable handler), the error units, the
// start banner with its large-letter font, and the version records.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/recio/recio.h"
#include "support/auxlib/auxlib.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/services/sysserv.h"

namespace quillane {

// Reset hooks for state kept outside this file; AuxlibResetForTests calls both after it has
// restored the state below.
void AuxFilesReset();
void AuxEnvReset();

namespace {

// The state shared by the stop and error-unit routines. Assigning a fresh StopState puts
// everything back to its defaults, which is how AuxlibResetForTests clears it, so a new field
// needs a usable default here.
struct StopState {
    // Null means that no handler is installed and PRSTOP goes straight to SYEXIT.
    StopHandler handler = nullptr;
    // PRGEND closes this unit only when the INPFILE parameter is not blank.
    std::int32_t unit1 = 5;
    // WINDUP and WALK write here, PRGEND closes it, and BANNER compares its own unit with it to
    // choose the output route.
    std::int32_t unit2 = 6;
};
StopState state;

void Write(std::int32_t unit, std::string_view record) { recio::write_line(unit, record); }

// Large-letter font: 7 rows a glyph; '#' marks a drawn cell.
struct Glyph {
    char c;
    // All seven rows of a glyph must have the same length, because BIGTXT takes the width from
    // rows[0] and indexes the other rows with it.
    const char* rows[7];
};
// Widths differ by glyph: 2 for '.', 3 for 'I', 7 for 'A'. Only capitals are listed, since BIGTXT
// folds small letters before the lookup.
constexpr Glyph kFont[] = {
    {'A', {"  ###  ", " #   # ", "#     #", "#######", "#     #", "#     #", "#     #"}},
    {'B', {"###### ", "#     #", "#     #", "###### ", "#     #", "#     #", "###### "}},
    {'C', {" ##### ", "#     #", "#      ", "#      ", "#      ", "#     #", " ##### "}},
    {'D', {"###### ", "#     #", "#     #", "#     #", "#     #", "#     #", "###### "}},
    {'E', {"#######", "#      ", "#      ", "#####  ", "#      ", "#      ", "#######"}},
    {'F', {"#######", "#      ", "#      ", "#####  ", "#      ", "#      ", "#      "}},
    {'G', {" ##### ", "#     #", "#      ", "#  ####", "#     #", "#     #", " ##### "}},
    {'H', {"#     #", "#     #", "#     #", "#######", "#     #", "#     #", "#     #"}},
    {'I', {"###", " # ", " # ", " # ", " # ", " # ", "###"}},
    {'J', {"     #", "     #", "     #", "     #", "#    #", "#    #", " #### "}},
    {'K', {"#    # ", "#   #  ", "#  #   ", "###    ", "#  #   ", "#   #  ", "#    # "}},
    {'L', {"#      ", "#      ", "#      ", "#      ", "#      ", "#      ", "#######"}},
    {'M', {"#     #", "##   ##", "# # # #", "#  #  #", "#     #", "#     #", "#     #"}},
    {'N', {"#     #", "##    #", "# #   #", "#  #  #", "#   # #", "#    ##", "#     #"}},
    {'O', {" ##### ", "#     #", "#     #", "#     #", "#     #", "#     #", " ##### "}},
    {'P', {"###### ", "#     #", "#     #", "###### ", "#      ", "#      ", "#      "}},
    {'Q', {" ##### ", "#     #", "#     #", "#     #", "#   # #", "#    # ", " #### #"}},
    {'R', {"###### ", "#     #", "#     #", "###### ", "#   #  ", "#    # ", "#     #"}},
    {'S', {" ##### ", "#     #", "#      ", " ##### ", "      #", "#     #", " ##### "}},
    {'T', {"#######", "   #   ", "   #   ", "   #   ", "   #   ", "   #   ", "   #   "}},
    {'U', {"#     #", "#     #", "#     #", "#     #", "#     #", "#     #", " ##### "}},
    {'V', {"#     #", "#     #", "#     #", "#     #", " #   # ", "  # #  ", "   #   "}},
    {'W', {"#     #", "#     #", "#     #", "#  #  #", "# # # #", "##   ##", "#     #"}},
    {'X', {"#     #", " #   # ", "  # #  ", "   #   ", "  # #  ", " #   # ", "#     #"}},
    {'Y', {"#     #", " #   # ", "  # #  ", "   #   ", "   #   ", "   #   ", "   #   "}},
    {'Z', {"#######", "     # ", "    #  ", "   #   ", "  #    ", " #     ", "#######"}},
    {'0', {" ##### ", "#    ##", "#   # #", "#  #  #", "# #   #", "##    #", " ##### "}},
    {'1', {"  #  ", " ##  ", "# #  ", "  #  ", "  #  ", "  #  ", "#####"}},
    {'2', {" ##### ", "#     #", "      #", " ##### ", "#      ", "#      ", "#######"}},
    {'3', {" ##### ", "#     #", "      #", "  #### ", "      #", "#     #", " ##### "}},
    {'4', {"#    # ", "#    # ", "#    # ", "#######", "     # ", "     # ", "     # "}},
    {'5', {"#######", "#      ", "#      ", "###### ", "      #", "#     #", " ##### "}},
    {'6', {" ##### ", "#      ", "#      ", "###### ", "#     #", "#     #", " ##### "}},
    {'7', {"#######", "     # ", "    #  ", "   #   ", "  #    ", "  #    ", "  #    "}},
    {'8', {" ##### ", "#     #", "#     #", " ##### ", "#     #", "#     #", " ##### "}},
    {'9', {" ##### ", "#     #", "#     #", " ######", "      #", "      #", " ##### "}},
    {'.', {"  ", "  ", "  ", "  ", "  ", "##", "##"}},
    {' ', {"     ", "     ", "     ", "     ", "     ", "     ", "     "}},
};

// Returns null for a character with no glyph, such as '-', so the caller must check. The pointer
// refers to the constant table and stays valid.
const Glyph* FindGlyph(char c) {
    for (const Glyph& g : kFont)
        if (g.c == c) return &g;
    return nullptr;
}

// In large letters this takes five glyphs of 7 columns and four gaps of 2, or 43 columns, which
// fits both logo widths in BANNER (79 and 100).
constexpr const char* kFamily = "TARVO";
constexpr const char* kSupportLine = "Program support is given by your program supplier.";
// Printed only when the third part of the description is blank.
constexpr const char* kOwnershipLine = "This program is the property of its makers. All rights reserved.";

// The banner image: lines of 131 characters, built blank and then filled.
class Image {
public:
    explicit Image(int width) : width_(width) {}
    int row() const { return static_cast<int>(lines_.size()); }
    // The reference points into the vector, so it is valid only until the next Add. Fill a line
    // before adding another.
    std::string& Add() {
        lines_.emplace_back(131, ' ');
        return lines_.back();
    }
    void Blank(int n = 1) {
        for (int i = 0; i < n; ++i) Add();
    }
    // Puts text with its first character at 1-based column col.
    static void Put(std::string& line, int col, std::string_view text) {
        // Characters that fall outside the line are dropped one by one, so col may be zero or
        // negative. With col -1, "ABCD" loses A and B, and C lands in column 1.
        for (std::size_t i = 0; i < text.size(); ++i) {
            const long p = col - 1 + static_cast<long>(i);
            if (p >= 0 && p < static_cast<long>(line.size())) line[p] = text[i];
        }
    }
    // Centres text on 1-based column c.
    static void Centre(std::string& line, int c, std::string_view text) {
        // The halving rounds down: on column 40, "ABC" takes columns 39 to 41 and "ABCD" takes 38
        // to 41.
        Put(line, c - static_cast<int>(text.size()) / 2, text);
    }
    const std::vector<std::string>& lines() const { return lines_; }
    int width() const { return width_; }

private:
    int width_;
    std::vector<std::string> lines_;
};

// The result is a view into the argument and must not outlive it. The end is set by LENSTR, which
// drops trailing NUL characters as well as blanks.
std::string_view Trim(std::string_view s) { return s.substr(0, static_cast<std::size_t>(LENSTR(s))); }

std::string_view Slice(std::string_view s, std::size_t from, std::size_t count) {
    // substr throws when the start lies past the end. This check lets BANNER ask for the second
    // and third parts of a short description and get empty text.
    if (from >= s.size()) return {};
    return s.substr(from, count);
}

// Cuts first and trims afterwards, so blanks exposed by the cut go too. The result is a copy that
// owns its text.
std::string Cut(std::string_view s, std::size_t n) { return std::string(Trim(s.substr(0, std::min(n, s.size())))); }

// Without leading and trailing blanks.
std::string Strip(std::string_view s) {
    s = Trim(s);
    const std::size_t first = s.find_first_not_of(' ');
    // A blank text has no first character to start from; passing npos to substr would throw.
    return first == std::string_view::npos ? std::string() : std::string(s.substr(first));
}

}  // namespace

// ---------------------------------------------------------------- stop

void PRSTOP(std::int32_t code) {
    // Flush before the handler runs: it may throw or never return, and buffered records must be
    // out by then.
    recio::flush_all();
    // A handler that returns does not prevent the stop; control goes on to SYEXIT with the same
    // code.
    if (state.handler != nullptr) state.handler(code);
    SYEXIT(code);
}

// Returns the previous handler, possibly null, so that a caller can put it back later. Passing
// null removes the current one.
StopHandler SetStopHandler(StopHandler handler) {
    StopHandler old = state.handler;
    state.handler = handler;
    return old;
}

// Mode 1 stores the caller's two units and mode 2 fetches the stored ones into the same arguments.
// Any other mode changes neither side.
void ERRUNI(std::int32_t mode, std::int32_t& unit1, std::int32_t& unit2) {
    if (mode == 1) {
        state.unit1 = unit1;
        state.unit2 = unit2;
    } else if (mode == 2) {
        unit1 = state.unit1;
        unit2 = state.unit2;
    }
}

// Releases nothing itself; it only leaves a record on the second error unit to show that it was
// called.
void WINDUP() { Write(state.unit2, " ***** WINDUP DUMMY ROUTINE CALLED"); }

// Writes fixed records and returns to the caller. No call stack is examined and the program is not
// stopped.
void WALK() {
    const char* records[] = {"        ", "        ", " %PROGRAM WALKBACK BY AUXLIB:WALK:",
                             " _________________________________", "        ", " %NOT IMPLEMENTED"};
    for (const char* r : records) Write(state.unit2, r);
}

// The argument is ignored. The units come from ERRUNI, so units set there with mode 1 are the ones
// closed, and the close statuses are not passed on.
void PRGEND(std::string_view) {
    std::int32_t u1 = 0, u2 = 0;
    ERRUNI(2, u1, u2);
    int iostat = 0;
    UNICLS(u2, iostat);
    // PARSTO fills the string at the length it already has, so it must be sized before the call. A
    // parameter that was not set comes back blank, and then u1 stays open.
    std::string inpfile(80, ' ');
    PARSTO("GET", "INPFILE", inpfile);
    if (LENSTR(inpfile) > 0) FILCLS(u1, iostat);
}

// ---------------------------------------------------------------- banner

void BIGTXT(std::string_view text, char c, std::array<std::string, 7>& lines,
            std::int32_t& width_used, std::int32_t line_width) {
    // A negative width counts as zero. The drawing loop below writes by index without a check, so
    // it relies on these lengths and on the fit test.
    for (std::string& l : lines) l.assign(static_cast<std::size_t>(std::max(line_width, 0)), ' ');
    // Starting at -2 cancels the gap added before the first glyph. For "AB", A starts at offset 0
    // and B at 9, which makes width_used 16.
    std::int32_t position = -2;
    const std::int32_t n = LENSTR(text);
    for (std::int32_t i = 0; i < n; ++i) {
        char ch = text[i];
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        const Glyph* g = FindGlyph(ch);
        // An unknown character is skipped before the gap is added, so it takes no room at all.
        if (g == nullptr) continue;
        const std::int32_t gw = static_cast<std::int32_t>(std::strlen(g->rows[0]));
        position += 2;
        if (position + gw > line_width) {
            // Takes back the gap, so that width_used ends at the last glyph drawn. For "AB" in 15
            // columns, B would need 16, so the position returns to 7 and drawing ends there.
            position -= 2;
            break;
        }
        for (int r = 0; r < 7; ++r)
            for (std::int32_t k = 0; k < gw; ++k)
                if (g->rows[r][k] != ' ') lines[r][position + k] = c;
        position += gw;
    }
    // With nothing drawn the position is still -2. Callers pass width_used to substr as a length,
    // so it must not be negative.
    width_used = std::max(position, 0);
}

// Builds the whole page in memory and then sends it out line by line. The description is split by
// position: characters 1 to 80 go in the frame, 81 to 160 below it, and 161 to 255 near the
// bottom.
void BANNER(std::int32_t unit, std::string_view name, std::string_view description,
            std::string_view program_id, std::string_view impl_update, std::string_view notes,
            std::string_view release_date, std::string_view form) {
    // Returns before any user or system data is looked up.
    if (form == "NONE") return;
    std::string user(20, ' '), account(80, ' ');
    bool batch = false;
    USRINF(user, account, batch);
    bool wide = false, long_spacing = false, small = false;
    // The empty branch matters: it leaves all flags false and keeps SHORT from reaching the batch
    // default below.
    if (form == "SHORT") {
    } else if (form == "SHORT/SMALL") {
        small = true;
    } else if (form == "NARROW") {
        long_spacing = true;
    } else if (form == "NARROW/SMALL") {
        long_spacing = true;
        small = true;
    } else if (form == "LONG" || form == "WIDE") {
        wide = long_spacing = true;
    } else if (batch) {
        // Reached for any form not listed above, an empty one included. Batch runs then get the
        // wide layout, while others keep all flags false and look like SHORT.
        wide = long_spacing = true;
    }
    const int width = wide ? 131 : 79;
    const int centre = wide ? 65 : 40;
    Image image(width);
    if (long_spacing) Image::Put(image.Add(), 1, "1");
    image.Blank(long_spacing ? 2 : 1);

    // Family logo (or the family name spelt out).
    if (small) {
        std::string spaced;
        for (const char* p = kFamily; *p; ++p) {
            if (!spaced.empty()) spaced += "  ";
            spaced += *p;
        }
        // The forms that set small never set wide, so the centre is 40 here: the 13 characters of
        // the spaced name start in column 34.
        Image::Centre(image.Add(), centre, spaced);
    } else {
        std::array<std::string, 7> logo;
        std::int32_t used = 0;
        BIGTXT(kFamily, '*', logo, used, wide ? 100 : 79);
        const int logo_centre = wide ? 50 : 40;
        // Only the used part is placed, so the padding does not shift the logo. At 43 columns it
        // starts in column 19, or in 29 in the wide layout.
        for (const std::string& l : logo) Image::Put(image.Add(), logo_centre - used / 2, l.substr(0, used));
    }
    image.Blank(long_spacing ? 2 : 1);

    // Title in a frame: the name (large letters in the wide layout) and the description.
    const std::string desc1 = Strip(Slice(description, 0, 80));
    std::vector<std::string> title;
    if (wide) {
        std::array<std::string, 7> big;
        std::int32_t used = 0;
        BIGTXT(name, '*', big, used, 131);
        for (const std::string& l : big) title.push_back(l.substr(0, used));
    } else {
        std::string spaced;
        // Each letter is followed by a blank, and the trim below removes the last one: "AB"
        // becomes "A B".
        for (char ch : Trim(name)) {
            spaced += ch;
            spaced += ' ';
        }
        title.push_back(std::string(Trim(spaced)));
    }
    std::size_t inner = desc1.size();
    for (const std::string& t : title) inner = std::max(inner, t.size());
    const int thick = wide ? 2 : 1;
    // Two blanks separate the longest text from the stars on each side. For "A U X L I B" over
    // "Utility module" in the narrow layout, inner is 14, the frame is 20 wide and it covers
    // columns 30 to 49.
    const int frame_width = static_cast<int>(inner) + 2 * thick + 4;
    const int frame_left = (wide ? 66 : 40) - frame_width / 2;
    // Each call appends a new line, so the order of calls is the order on the page. The stars are
    // drawn first and the caller then puts its text between them.
    auto frame_row = [&](bool full) -> std::string& {
        std::string& line = image.Add();
        if (full) {
            Image::Put(line, frame_left, std::string(static_cast<std::size_t>(frame_width), '*'));
        } else {
            Image::Put(line, frame_left, std::string(static_cast<std::size_t>(thick), '*'));
            Image::Put(line, frame_left + frame_width - thick, std::string(static_cast<std::size_t>(thick), '*'));
        }
        return line;
    };
    frame_row(true);
    frame_row(false);
    for (const std::string& t : title) Image::Centre(frame_row(false), centre, t);
    if (!desc1.empty()) {
        // Spacer between title and description, left out with the description when that is blank.
        frame_row(false);
        Image::Centre(frame_row(false), wide ? 66 : 40, desc1);
    }
    frame_row(false);
    frame_row(true);
    const std::string desc2 = Strip(Slice(description, 80, 80));
    if (!desc2.empty()) Image::Centre(image.Add(), wide ? 66 : 40, desc2);
    image.Blank(long_spacing ? 2 : 1);
    Image::Centre(image.Add(), centre, kSupportLine);
    image.Blank(long_spacing ? 2 : 1);

    // Identification block.
    const SystemIdentification id = GatherSystemIdentification();
    char cpu_text[16];
    // Zero-padded to ten digits: 42 prints as 0000000042. The buffer also holds the longest
    // negative int and its terminator.
    std::snprintf(cpu_text, sizeof cpu_text, "%010d", id.cpu_id);
    const int right_col = wide ? 66 : 41;
    // 15 is the length of each left label. The narrow layout leaves 24 characters, which end in
    // column 39, so column 40 stays blank before the right half.
    const std::size_t left_room = static_cast<std::size_t>(right_col - 2 - 15);
    // 19 is the length of each right label. This leaves 20 characters in the narrow layout and 47
    // in the wide one, so a value already cut to 25 may be cut again.
    const std::size_t right_room = static_cast<std::size_t>(width - right_col + 1 - 19);
    struct Row {
        const char* left;
        std::string left_value;
        // False leaves out label and value together; the right half of the line is still printed.
        bool show_left;
        const char* right;
        std::string right_value;
    };
    const Row rows[] = {
        {"Program id   : ", std::string(Trim(program_id)), true, "Computer         : ", Cut(id.processor, 25)},
        {"Release date : ", std::string(Trim(release_date)), true, "Impl. update     : ", std::string(Trim(impl_update))},
        {"Access time  : ", id.access_time, true, "Operating system : ", Cut(id.os, 25)},
        {"User id      : ", Cut(user, 20), LENSTR(user) > 0, "CPU id           : ", cpu_text},
        {"Account      : ", Cut(account, 80), LENSTR(account) > 0, "Installation     : ", Cut(id.installation, 25)},
    };
    for (const Row& r : rows) {
        std::string& line = image.Add();
        if (r.show_left) Image::Put(line, 1, std::string(r.left) + r.left_value.substr(0, std::min(left_room, r.left_value.size())));
        Image::Put(line, right_col, std::string(r.right) + r.right_value.substr(0, std::min(right_room, r.right_value.size())));
    }
    // Special notes in pieces of 50 characters.
    const std::string_view notes_trimmed = Trim(notes);
    if (!notes_trimmed.empty()) {
        image.Blank();
        Image::Put(image.Add(), 1, "Special notes for this program version :");
        // The pieces are cut by count, not at words: 120 characters give lines of 50, 50 and 20.
        for (std::size_t p = 0; p < notes_trimmed.size(); p += 50)
            Image::Put(image.Add(), 1, notes_trimmed.substr(p, 50));
    }
    image.Blank();
    const std::string desc3 = Cut(Slice(description, 160, 95), 95);
    if (LENSTR(desc3) > 0) {
        Image::Put(image.Add(), 1, desc3);
    } else {
        Image::Centre(image.Add(), centre, kOwnershipLine);
    }
    std::string addresses[5];
    // IDTGET fills the strings at their present length, so they are sized first.
    for (std::string& a : addresses) a.assign(50, ' ');
    std::int32_t count = 0;
    IDTGET("GET", "LOCAL-ADDRESSES", addresses, 5, count);
    // Only the first count entries hold addresses. IDTGET can leave a ", " marker in the unused
    // ones, which must not be printed.
    for (std::int32_t i = 0; i < count; ++i) Image::Put(image.Add(), 1, Trim(addresses[i]));

    // Output: up to two lines past the last filled one.
    const std::vector<std::string>& lines = image.lines();
    int last = -1;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i)
        if (LENSTR(lines[i]) > 0) last = i;
    std::int32_t u1 = 0, u2 = 0;
    ERRUNI(2, u1, u2);
    const bool to_messages = unit == u2;
    // Runs two lines past the last filled one, which may be past the end of the image; an empty
    // string stands in for those lines.
    for (int i = 0; i <= last + 2; ++i) {
        std::string line = i < static_cast<int>(lines.size()) ? lines[i] : std::string();
        // Image lines are 131 long, so the narrow layout is cut to 79 here. The next step drops
        // trailing blanks but keeps at least one character, so a blank line goes out as " ".
        line.resize(static_cast<std::size_t>(width), ' ');
        line.resize(static_cast<std::size_t>(std::max(LENSTR(line), 1)), ' ');
        if (id.upper_case) UPCASE(line);
        if (to_messages) {
            AIMSGQ(0, line, static_cast<std::int32_t>(line.size()));
        } else {
            Write(unit, line);
        }
    }
    if (to_messages) AIMSGQ(1, " ", 1);
}

// ---------------------------------------------------------------- version

void VERREC(std::string_view name_value, std::string_view description_value,
            std::string_view version_value, std::string_view compiler_date, std::string& name,
            std::string& description, std::string& version, std::string& impl_update,
            std::string& remark, std::string& build_date) {
    auto fill = [](std::string& out, std::size_t standard, std::string_view value) {
        // An empty output string gets the standard length; any other keeps its own, and the value
        // is cut or padded to it. "AUXLIB" becomes "AUXL" in a string of 4 and gets 14 blanks in
        // an empty one.
        if (out.empty()) out.assign(standard, ' ');
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = i < value.size() ? value[i] : ' ';
    };
    const std::string date = SyBuildDate(compiler_date);
    fill(name, 20, name_value);
    // 255 matches the 80, 80 and 95 characters that BANNER takes from a description.
    fill(description, 255, description_value);
    fill(version, 20, version_value);
    // An empty value still blanks the whole string, so nothing the caller had in it remains.
    fill(impl_update, 20, "");
    fill(remark, 100, "");
    fill(build_date, 20, date);
}

void VERSION_16(std::string& name, std::string& description, std::string& version,
                std::string& impl_update, std::string& remark, std::string& build_date) {
    // __DATE__ is expanded when this source is compiled, so the build date does not move when only
    // other sources are rebuilt.
    VERREC("AUXLIB", "Utility module", "8.2-02", __DATE__, name, description, version, impl_update,
           remark, build_date);
}

void AuxlibResetForTests() {
    // Also drops any installed stop handler, so a test that needs one must set it after this call.
    state = StopState{};
    AuxFilesReset();
    AuxEnvReset();
}

}  // namespace quillane
