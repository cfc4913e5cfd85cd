// support/messag/messag.cpp: the message module: the message buffer of 24 lines of 80
// characters with its "$$" fields, levels and thresholds, issuing through the framework's
// message output, the message log writer and the misuse report.
#include "support/messag/messag.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/recio/recio.h"
#include "support/auxlib/auxlib.h"
#include "support/txtlib/txtlib.h"
#include "wendix/linemode/wdmsg.h"

namespace quillane {

// Callers run MESSAG first, compose a message with MSGPUT and MSGATX, fill its "$$" fields from
// left to right, and hand it over with MSGUSE, which empties the buffer even when the level is
// switched off. One shared state object holds the lines, the field cursor, the settings and the
// level counters, so a half-built message is continued by whichever routine composes next. Misuse
// ends in MSGERR, which writes its report directly to a unit and stops the program unless Warn has
// lifted the stop for that report. MessagResetForTests uses the function declared here to reset
// the status record together with this state.
void StatusResetForTests();

namespace {

constexpr int kLines = 24;
constexpr int kWidth = 80;
constexpr int kLastPos = kLines * kWidth;
constexpr int kMaxLevel = 10;

struct MessagState {
    std::array<std::string, kLines> lines = [] {
        std::array<std::string, kLines> a;
        for (auto& l : a) l.assign(kWidth, ' ');
        return a;
    }();
    // Lines in use, 0 to 24; the next new line goes to lines[count].
    int count = 0;
    // Buffer position, counted from 1 across the lines, where FINDLC starts its next search; 1921
    // means past the end.
    int cursor = 1;
    std::int32_t log_unit = 0;
    std::int32_t nstars = 0;
    std::int32_t mstaru = 0;
    std::int32_t lstaru = 0;
    std::int32_t iwar = 2;
    std::int32_t ierr = 4;
    // One "off" counter per level 0..10; a level is issued only while its counter is 0.
    std::array<int, kMaxLevel + 1> switches{};
    bool initialised = false;
    // False only between a "NO ABORT" call and the report that follows it.
    bool stop_on = true;
    bool log_checked = false;
    bool log_open = false;
};
MessagState state;

std::string_view Trim(std::string_view s) { return s.substr(0, static_cast<std::size_t>(LENSTR(s))); }

// The character at buffer position p (1..1920).
char& At(int p) { return state.lines[(p - 1) / kWidth][(p - 1) % kWidth]; }

// Cuts the text to 80 characters and blanks the line first, because MSGCLR leaves old text behind.
// Returns false, with nothing stored, when 24 lines are in use.
bool AddLine(std::string_view text) {
    if (state.count >= kLines) return false;
    std::string& line = state.lines[state.count++];
    line.assign(kWidth, ' ');
    line.replace(0, std::min<std::size_t>(text.size(), kWidth), text.substr(0, kWidth));
    return true;
}

// A report of the module's own misuse that lets the caller continue.
void Warn(std::string_view routine, std::string_view text, std::int32_t value) {
    MSGERR("NO ABORT", " ", 0);
    MSGERR(routine, text, value);
}

bool IsFormatChar(char c) { return c == '.' || c == 'F' || c == 'E' || c == 'G'; }

// Writes the formatted value into the field, or asterisks when the write fails.
void FillField(int line, int column, int width, const recio::OutValue& value, const std::string& format) {
    std::string record;
    const int st = recio::encode(format, {value}, record);
    std::string field;
    // A record shorter than the field counts as a failed write too, since the copy below reads
    // width characters from it.
    if (st != 0 || static_cast<int>(record.size()) < width) {
        field.assign(static_cast<std::size_t>(width), '*');
    } else {
        field = record.substr(0, static_cast<std::size_t>(width));
    }
    const int start = (line - 1) * kWidth + column;
    for (int i = 0; i < width && start + i <= kLastPos; ++i) At(start + i) = field[i];
}

std::string RealFormat(char letter, int width, int decimals) {
    char buf[32];
    if (letter == 'E') {
        std::snprintf(buf, sizeof buf, "(1PE%d.%d)", width, decimals);
    } else if (letter == 'I') {
        std::snprintf(buf, sizeof buf, "(I%d)", width);
    } else {
        std::snprintf(buf, sizeof buf, "(%c%d.%d)", letter, width, decimals);
    }
    return buf;
}

template <typename T>
void FillReal(T value) {
    std::int32_t line, column, width, decimals;
    char letter;
    FINDLC(line, column, width, decimals, letter);
    // FINDLC has set nothing but the letter when no field is left, so the letter must be tested
    // before the other values are used.
    if (letter == ' ') {
        if constexpr (std::is_same_v<T, float>) {
            MSGARE(1, value);
        } else {
            MSGADP(1, value);
        }
        return;
    }
    FillField(line, column, width, recio::OutValue(value), RealFormat(letter, width, decimals));
}

[[noreturn]] void Stop() {
    WINDUP();
    WALK();
    PRSTOP(1);
}

}  // namespace

// ---------------------------------------------------------------- set-up and settings

void MESSAG(std::int32_t log_unit, std::int32_t& nstars, std::int32_t& mstaru) {
    // The level is cut to 10 before the star columns are compared with it. With 5 columns and
    // level 12 the level becomes 10 and the columns are then raised to 10. MSGUSE relies on
    // columns >= level to right-align its stars.
    if (mstaru > kMaxLevel) {
        Warn("MESSAG", "MSTARU TOO LARGE. MAX VALUE USED:", kMaxLevel);
        mstaru = kMaxLevel;
    }
    if (nstars < mstaru) {
        Warn("MESSAG", "NSTARS AND MSTARU INCOMPATIBLE. USING NSTARS:", mstaru);
        nstars = mstaru;
    }
    state.nstars = nstars;
    state.mstaru = std::max(mstaru, 0);
    state.log_unit = log_unit;
    state.lstaru = 0;
    state.count = 0;
    state.cursor = 1;
    // The switches and thresholds return to their defaults on each call, so a caller's own MSGLVL
    // and MSGSEV settings must come after MESSAG.
    MSGLVL("RESET", 0);
    MSGSEV(4, 2);
    MSGICK(0);
    WdMsgSetLogWriter(MSGLOG);
}

void MSGDSU(std::int32_t level) {
    if (level >= 0 && level <= state.mstaru) {
        state.lstaru = level;
        return;
    }
    // Clamped before the report so that the value shown is the one in use: level 9 with a highest
    // level of 5 gives 5.
    state.lstaru = std::clamp(level, 0, state.mstaru);
    Warn("MSGDSU", "ILLEGAL VALUE OF LSTARU. USING:", state.lstaru);
}

void MSGSEV(std::int32_t ierr, std::int32_t iwar) {
    if (iwar < ierr) {
        state.ierr = ierr;
        state.iwar = iwar;
        return;
    }
    Warn("MSGSEV", "CALL IGNORED: IWAR MUST BE < IERR. IERR:", ierr);
}

// The calls nest by counting. After "OFF" 3, "OFF" 1 and "ON" 1, levels 0 to 3 each still have a
// count of 1 and stay off. Levels above the highest level are left out, which also keeps the index
// within the 11 counters; a negative level changes nothing.
void MSGLVL(std::string_view option, std::int32_t level) {
    const std::string_view o = Trim(option);
    const std::int32_t top = std::min(level, state.mstaru);
    if (o == "OFF") {
        for (std::int32_t l = 0; l <= top; ++l) ++state.switches[l];
    } else if (o == "ON") {
        for (std::int32_t l = 0; l <= top; ++l) {
            if (state.switches[l] == 0) {
                Warn("MSGLVL", "ILLEGAL \"ON: CALL. LEVEL=", level);
                return;
            }
            --state.switches[l];
        }
    } else if (o == "RESET") {
        state.switches.fill(0);
    } else {
        std::string text = "ILLEGAL VALUE OF OPTION = " + std::string(option);
        text.resize(79, ' ');
        // Called without Warn, so an unknown option stops the program.
        MSGERR("MSGLVL", text, 0);
    }
}

void MSGICK(std::int32_t flag) {
    if (flag == 0) {
        state.initialised = true;
    } else if (!state.initialised) {
        MSGERR("MSGICK", "MESSAG HAS NOT BEEN INITIALISED", 0);
    }
}

std::int32_t MsgErrorLevel() { return state.ierr; }
std::int32_t MsgWarningLevel() { return state.iwar; }

// ---------------------------------------------------------------- composing

void MSGPUT(std::string_view text) {
    MSGICK(1);
    if (state.count >= kLines) {
        Warn("MSGPUT", "CLEARING BUFFER: TOO MANY LINES IN BUFFER:", state.count);
        MSGCLR();
    }
    const std::size_t l = static_cast<std::size_t>(LENBLK(text));
    text = text.substr(0, l);
    if (l <= kWidth) {
        AddLine(text);
        return;
    }
    // A long text goes on over continuation lines, each broken at the last blank that fits
    // (a word longer than a line is cut where the line ends).
    std::size_t pos = 0, room = 78;
    std::string lead;
    do {
        std::size_t cut = pos + room;
        if (text[cut] != ' ') {
            constexpr std::size_t kNone = std::string_view::npos;
            const std::size_t blank = text.find_last_of(' ', cut - 1);
            const std::size_t word_end = blank == kNone ? kNone : text.find_last_not_of(' ', blank);
            // A blank is used only if a word ends before it within this piece; otherwise the cut
            // would leave a piece with no text in it.
            if (blank > pos && blank != kNone && word_end != kNone && word_end >= pos) cut = blank;
        }
        const std::string_view piece = text.substr(pos, cut - pos);
        // If the buffer fills up on the way, the rest of the text is dropped.
        if (!AddLine(lead + std::string(piece.substr(0, piece.find_last_not_of(' ') + 1)) + " &")) return;
        pos = text.find_first_not_of(' ', cut);
        lead = "& ";
        room = 76;
    } while (l - pos > 78);
    AddLine(lead + std::string(text.substr(pos)));
}

void MSGATX(std::int32_t n, std::string_view text) {
    MSGICK(1);
    // Done before the test for empty text, so appending nothing to an empty buffer still leaves
    // one blank line.
    if (state.count == 0) AddLine("");
    std::string& line = state.lines[state.count - 1];
    const std::int32_t b = LENSTR(line);
    const std::int32_t t = LENSTR(text);
    if (t == 0) return;
    text = text.substr(0, static_cast<std::size_t>(t));
    // Column, counted from 1, where the text would start; a negative n counts as 0. On a blank
    // line with n = 1 the text starts in column 2.
    const std::int32_t s = b + std::max(n, 0) + 1;
    // MSGUSE puts nstars + 1 characters in front of each line, so this limit keeps an issued line
    // within 79 columns. With 5 star columns it is 73: after 60 characters and one blank, a text
    // of 12 still fits.
    const std::int32_t e = std::min(78 - state.nstars, kWidth);
    if (s + t - 1 <= e) {
        line.replace(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(t), text);
    } else if (s <= e) {
        // Looks backwards for the last blank that still fits. The part up to it stays on this line
        // and the rest goes to MSGPUT; without such a blank the whole text moves to a new line.
        for (std::int32_t k = e - s + 1; k >= 1; --k) {
            if (text[k - 1] != ' ') continue;
            line.replace(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(k), text.substr(0, k));
            MSGPUT(text.substr(static_cast<std::size_t>(k)));
            return;
        }
        MSGPUT(text);
    } else {
        MSGPUT(text);
    }
}

void MSGAIN(std::int32_t n, std::int32_t value) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%d", value);
    MSGATX(n, buf);
}

void MSGARE(std::int32_t n, float value, std::string_view form, std::int32_t digits) {
    std::string text(30, ' ');
    std::int32_t length = 0;
    RTOTXT(value, "Left", form, digits, text, 30, length);
    MSGATX(n, std::string_view(text).substr(0, static_cast<std::size_t>(std::clamp(length, 0, 30))));
}

void MSGADP(std::int32_t n, double value, std::string_view form, std::int32_t digits) {
    std::string text(30, ' ');
    std::int32_t length = 0;
    DTOTXT(value, "Left", form, digits, text, 30, length);
    MSGATX(n, std::string_view(text).substr(0, static_cast<std::size_t>(std::clamp(length, 0, 30))));
}

// A field is a run of "$", optionally with one of . F E G in it or before it. "$$$" gives width 3
// and letter I; "$$$.$$" gives width 6, 2 decimals and letter F. A point directly after the run
// belongs to the field, so "$$$." is F with width 4 and 0 decimals. The cursor ends behind the
// field, so text filled in is not searched again.
void FINDLC(std::int32_t& line, std::int32_t& column, std::int32_t& width, std::int32_t& decimals,
            char& letter) {
    const int from = std::max(state.cursor, 1);
    int p = from;
    bool found = false;
    for (; p <= kLastPos; ++p) {
        const char c = At(p);
        if (c == '$' || (IsFormatChar(c) && p < kLastPos && At(p + 1) == '$')) {
            found = true;
            break;
        }
    }
    if (!found) {
        // Later searches fail as well until MSGCLR or MESSAG resets the cursor or MSGGET moves it
        // back; adding lines does not.
        state.cursor = kLastPos + 1;
        Warn("FINDLC", "$$ FIELD NOT FOUND, J=", from);
        letter = ' ';
        return;
    }
    line = (p - 1) / kWidth + 1;
    column = p - kWidth * (line - 1);
    int g = 0;
    int q = p;
    if (At(p) == '$') {
        while (q <= kLastPos && At(q) == '$') ++q;
        g = q - p;
        if (q > kLastPos || !IsFormatChar(At(q))) {
            width = g;
            decimals = 0;
            letter = 'I';
            state.cursor = q;
            return;
        }
    }
    letter = At(q) == '.' ? 'F' : At(q);
    int r = q + 1;
    while (r <= kLastPos && At(r) == '$') ++r;
    state.cursor = r;
    width = r - p;
    // The width less the g leading "$" and the format character itself.
    decimals = width - g - 1;
    // This report stops the program, so a "$$.$$" field must not be followed directly by a full
    // stop.
    if (r <= kLastPos && IsFormatChar(At(r))) MSGERR("FINDLC", "$$ FIELD MAY NOT END WITH . E F G", 0);
}

void MSGFTX(std::string_view text) {
    std::int32_t line, column, width, decimals;
    char letter;
    FINDLC(line, column, width, decimals, letter);
    if (letter == ' ') {
        MSGATX(1, text);
        return;
    }
    const std::int32_t t = LENSTR(text);
    // A text longer than the field leaves asterisks instead of being cut.
    std::string field(static_cast<std::size_t>(width), '*');
    if (t <= width) {
        field.assign(static_cast<std::size_t>(width), ' ');
        field.replace(0, static_cast<std::size_t>(t), text.substr(0, static_cast<std::size_t>(t)));
    }
    const int start = (line - 1) * kWidth + column;
    for (int i = 0; i < width && start + i <= kLastPos; ++i) At(start + i) = field[i];
}

void MSGFIN(std::int32_t value) {
    std::int32_t line, column, width, decimals;
    char letter;
    FINDLC(line, column, width, decimals, letter);
    if (letter == ' ') {
        MSGAIN(1, value);
        return;
    }
    // The whole field width is used, including a decimal part: "$$.$$" is written as I5.
    FillField(line, column, width, recio::OutValue(value), RealFormat('I', width, 0));
}

void MSGFRE(float value) { FillReal(value); }
void MSGFDP(double value) { FillReal(value); }

void MSGOPR(std::int32_t iostat) {
    if (state.count >= kLines) {
        Warn("MSGOPR", "CLEARING BUFFER: TOO MANY LINES IN BUFFER:", state.count);
        MSGCLR();
    }
    std::string text(80, ' ');
    IOSTXT(iostat, text);
    AddLine(text);
}

// ---------------------------------------------------------------- issuing

void MSGUSE(std::int32_t isev) {
    MSGICK(1);
    std::int32_t level;
    const bool neutral = isev == -100;
    if (neutral) {
        level = 0;
    } else if (isev == -1 || isev == 99) {
        level = state.lstaru;
    } else if (isev >= 0 && isev <= 98) {
        level = std::min(isev, state.mstaru);
    } else if (isev >= 100) {
        level = std::min(isev - 100, state.mstaru);
    } else {
        Warn("MSGUSE", "ILLEGAL VALUE OF ISEV=", isev);
        level = state.lstaru;
    }
    if (state.switches[static_cast<std::size_t>(level)] > 0 || state.count == 0) {
        MSGCLR();
        return;
    }
    for (int i = 0; i < state.count; ++i) {
        std::string work;
        // The stars sit at the right of their columns: with 5 columns, level 2 gives three blanks,
        // two stars and a blank. The other lines get 6 blanks, so their text lines up with the
        // first.
        if (i == 0) {
            work.assign(static_cast<std::size_t>(std::max(state.nstars - level, 0)), ' ');
            work.append(static_cast<std::size_t>(level), '*');
            work += ' ';
        } else {
            work.assign(static_cast<std::size_t>(state.nstars + 1), ' ');
        }
        work.append(state.lines[i], 0, static_cast<std::size_t>(std::max(LENSTR(state.lines[i]), 1)));
        work.resize(100, ' ');
        AIMSGO(-1, -1, work, 100);
    }
    std::int32_t kind;
    if (neutral) {
        kind = 110;
    } else {
        kind = level >= state.ierr ? 2 : (level >= state.iwar ? 1 : 0);
        if (isev >= 99) kind += 100;
    }
    // The lines went out with -1 beforehand; this closing call carries the kind for them together.
    AIMSGO(kind, -1, " ", 1);
    MSGCLR();
}

void MSGCLR() {
    state.count = 0;
    state.cursor = 1;
}

void MSGGET(std::string& text, std::int32_t& length) {
    if (state.count == 0) {
        std::fill(text.begin(), text.end(), ' ');
        length = -1;
        return;
    }
    // The length returned is that of the buffer line, so it can exceed the size of a shorter text.
    const std::string first = state.lines[0];
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = i < first.size() ? first[i] : ' ';
    length = LENSTR(first);
    for (int i = 1; i < state.count; ++i) state.lines[i - 1] = state.lines[i];
    --state.count;
    // The lines have moved up by one, so the cursor moves back 80 to stay on the same character:
    // 170 becomes 90.
    state.cursor = std::max(state.cursor - kWidth, 1);
}

// Neither the level switches nor the initialised mark are consulted, so the message is issued in
// any state of the module.
void MSGSYS(std::string_view routine) {
    const std::string stars(static_cast<std::size_t>(std::max(state.nstars, 0)), '*');
    std::string first = stars + " SYSTEM ERROR IN ROUTINE: " + std::string(routine) + " " + stars;
    first.resize(100, ' ');
    AIMSGO(-1, -1, first, 100);
    for (int i = 0; i < state.count; ++i) {
        std::string work(static_cast<std::size_t>(state.nstars + 1), ' ');
        work += Trim(state.lines[i]);
        work.resize(100, ' ');
        AIMSGO(-1, -1, work, 100);
    }
    AIMSGO(-1, -1, " ", 1);
    AIMSGO(102, -1, " ", 1);
    MSGCLR();
    Stop();
}

void MSGLOG(std::string_view text) {
    if (state.log_unit <= 0) return;
    // The unit is inquired at the first text only and the answer is kept, so the log has to be
    // connected before then.
    if (!state.log_checked) {
        recio::Inquiry inq;
        recio::inquire_unit(state.log_unit, inq);
        // A unit still connected to the console is no log.
        state.log_open = inq.opened && inq.name != "/dev/stdout" && inq.name != "/dev/stdin";
        state.log_checked = true;
    }
    if (!state.log_open) return;
    text = Trim(text);
    std::size_t start = 0;
    // Each piece is written as its own record with a blank in front; an empty line between two
    // newlines becomes a record of one blank.
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) nl = text.size();
        recio::write_line(state.log_unit, " " + std::string(text.substr(start, nl - start)));
        start = nl + 1;
    }
}

void MSGERR(std::string_view routine, std::string_view text, std::int32_t value) {
    // This name is a switch and not a report: nothing is written, and the next report returns to
    // its caller.
    if (routine == "NO ABORT") {
        state.stop_on = false;
        return;
    }
    std::int32_t u1 = 0, u2 = 0;
    ERRUNI(2, u1, u2);
    recio::write_line(u2, "***** ILLEGAL USE OF \"MESSAG\" MODULE *****");
    recio::write_line(u2, "      SUBROUTINE: " + std::string(routine));
    char number[16];
    std::snprintf(number, sizeof number, "%8d", value);
    recio::write_line(u2, "      " + std::string(text) + " " + number);
    // The buffer is listed but not changed, so after a report made through Warn the caller can go
    // on with the same message.
    if (state.count == 0) {
        recio::write_line(u2, "      MESSAGE BUFFER IS EMPTY.");
    } else {
        recio::write_line(u2, "      CONTENTS OF MESSAGE BUFFER:");
        for (int i = 0; i < state.count; ++i) {
            const std::int32_t n = LENSTR(state.lines[i]);
            recio::write_line(u2, n == 0 ? std::string(" ") : "      " + state.lines[i].substr(0, n));
        }
    }
    recio::write_line(u2, " ");
    if (state.stop_on) {
        Stop();
    }
    // Reached only when the stop was off; it holds for one report, so the next misuse stops again.
    state.stop_on = true;
}

// ---------------------------------------------------------------- version

void VERSION_14(std::string& name, std::string& description, std::string& version,
                std::string& impl_update, std::string& remark, std::string& build_date) {
    VERREC("MESSAG", "Message and simple error handling", "6.1-07", __DATE__, name, description,
           version, impl_update, remark, build_date);
}

void MessagResetForTests() {
    // This also clears the initialised mark, so MESSAG must be called again before composing.
    state = MessagState{};
    StatusResetForTests();
}

}  // namespace quillane
