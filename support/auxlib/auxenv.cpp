// support/auxlib/auxenv.cpp: the program environment: program parameters, the batch-mode query,
// the identification table, system identification (fetched once a run), date and time texts,
// processor time and the small text helpers the support libraries share.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "support/auxlib/auxlib.h"
#include "wendix/services/cmdline.h"
#include "wendix/services/sysserv.h"

namespace quillane {
namespace {

// Answers questions about the running program for the support libraries: named parameters, batch
// mode, the identification table, the machine and user, and dates and times as text. Answers that
// are fetched are kept in one state object until AuxEnvReset, so a later change of their source
// goes unnoticed. Texts are fixed in width: the caller sizes the output string, and Fill cuts or
// blank-pads to that size. SYSIDS combines the single queries with the identification table, so
// IDTLOD has to run before its first call; GatherSystemIdentification adds the date and time.
constexpr std::size_t kParamLength = 90;
constexpr std::size_t kMaxParams = 100;
constexpr std::size_t kIdtLine = 70;
// Three letters a month without separators: month m starts at 3 * (m - 1).
constexpr const char* kMonths = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";

struct Param {
    std::string name;
    std::string value;
};

// A system fact fetched once a run.
struct Kept {
    bool fetched = false;
    std::string text;
};

struct EnvState {
    std::vector<Param> params;
    std::vector<std::string> idt;
    int batch = -1;  // -1 not yet asked
    Kept computer, processor, os, user;
    bool cpu_fetched = false;
    // Holds no usable id until cpu_fetched is set.
    std::int32_t cpu_id = -9999;
    bool sysids_done = false;
    std::string installation, sys_processor, sys_os;
    std::int32_t sys_cpu = 0;
    bool sys_upper = false;
};
EnvState state;

// Drops trailing blanks and NULs but keeps leading ones. The result points into s, which must
// outlive it.
std::string_view Trim(std::string_view s) { return s.substr(0, static_cast<std::size_t>(LENSTR(s))); }

// Gives exactly n characters, cutting a longer text.
std::string Padded(std::string_view s, std::size_t n) {
    std::string r(s.substr(0, std::min(s.size(), n)));
    r.resize(n, ' ');
    return r;
}

// Never resizes out: its size on entry is the field width, and an empty value blanks it.
void Fill(std::string& out, std::string_view value) {
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = i < value.size() ? value[i] : ' ';
}

// Fetches a word-text system fact once, with room for `room` characters.
const std::string& Fetch(Kept& kept, void (*service)(std::int32_t*, std::int32_t&), int room) {
    if (!kept.fetched) {
        // Starts as blanks, so words the service does not write read as blanks.
        std::vector<std::int32_t> words(static_cast<std::size_t>(room), ' ');
        std::int32_t length = room;
        service(words.data(), length);
        // The length comes back from the service; the clamp keeps the conversion inside the room
        // words allocated.
        kept.text = Padded(SyFromWords(words.data(), std::clamp(length, 0, room)),
                           static_cast<std::size_t>(room));
        kept.fetched = true;
    }
    return kept.text;
}

std::string UpperCopy(std::string_view s) {
    std::string r(s);
    UPCASE(r);
    return r;
}

// The date as CCYYMMDD.
std::string TodayDigits() {
    // tm_year counts from 1900 and tm_mon from 0, hence the two offsets.
    std::tm t = SyLocalTime();
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    return buf;
}

std::string MonthName(std::string_view number) {
    int m = std::atoi(std::string(number).c_str());
    if (m < 1 || m > 12) return "???";
    // Month 3 reads three letters from offset 6, "MAR".
    return std::string(kMonths + 3 * (m - 1), 3);
}

std::string MonthNumber(std::string_view name) {
    // Letter case does not matter: "mar" matches at m = 2 and gives "03". A name that is no month
    // gives "00".
    std::string upper = UpperCopy(name);
    std::string_view months(kMonths);
    for (int m = 0; m < 12; ++m)
        if (months.substr(3 * m, 3) == upper) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%02d", m + 1);
            return buf;
        }
    return "00";
}

std::string DayDigits(std::string_view day) {
    std::string d(day);
    // A day written as " 7" becomes "07".
    if (!d.empty() && d[0] == ' ') d[0] = '0';
    return d;
}

// 0-based start of the item after the n-th run of blanks of line; npos when there is none.
std::size_t ItemStart(std::string_view line, std::int32_t n) {
    // For "AB  CD" n = 0 gives 0 and n = 1 gives 4. On a line that starts with blanks that first
    // run counts, so n = 1 is its first word. Trailing blanks give line.size() rather than npos,
    // which IDTFLD tells apart.
    std::size_t p = 0;
    for (std::int32_t run = 0; run < n; ++run) {
        while (p < line.size() && line[p] != ' ') ++p;
        if (p >= line.size()) return std::string_view::npos;
        while (p < line.size() && line[p] == ' ') ++p;
    }
    return p;
}

}  // namespace

// ---------------------------------------------------------------- parameters and batch mode

void PARSTO(std::string_view operation, std::string_view name, std::string& value) {
    // Padding the trimmed name makes trailing blanks irrelevant; names longer than 90 characters
    // are compared by their first 90.
    const std::string key = Padded(Trim(name), kParamLength);
    auto it = std::find_if(state.params.begin(), state.params.end(),
                           [&](const Param& p) { return p.name == key; });
    if (operation == "PUT") {
        const std::string v = Padded(value, kParamLength);
        if (it != state.params.end()) {
            it->value = v;
        } else if (state.params.size() < kMaxParams) {
            // A new name is added only below 100 entries; beyond that the call changes nothing,
            // while names already present can still be replaced.
            state.params.push_back({key, v});
        }
    } else if (operation == "GET") {
        // An unknown name gives blanks, and a value is cut to the size of the caller's string.
        Fill(value, it != state.params.end() ? std::string_view(it->value) : std::string_view());
    }
}

bool BATCHQ() {
    // Decided once: a "BATCH" parameter put after the first query has no effect until the state is
    // reset.
    if (state.batch < 0) {
        bool batch = false;
        // names[i] is tested against wanted[i], and one match is enough, for example INTERFACE
        // given as LINE.
        const char* names[] = {"RUN-MODE", "BATCH", "INTERFACE", "INTER"};
        const char* wanted[] = {"BATCH", "ON", "LINE", "LINE"};
        for (int i = 0; i < 4; ++i) {
            std::string text(10, ' ');
            std::int32_t status = 0;
            AIARGT(names[i], text, status);
            UPCASE(text);
            if (Trim(text) == wanted[i]) batch = true;
        }
        std::string param(10, ' ');
        // The program parameter is a further source beside the arguments; it can turn batch mode
        // on but not off.
        PARSTO("GET", "BATCH", param);
        UPCASE(param);
        if (Trim(param) == "ON") batch = true;
        state.batch = batch ? 1 : 0;
    }
    return state.batch == 1;
}

// ---------------------------------------------------------------- identification table

void IDTLOD(const std::vector<std::string>& lines) {
    // A load replaces the whole table; each line is cut or padded to 70 columns.
    state.idt.clear();
    for (const std::string& l : lines) state.idt.push_back(Padded(l, kIdtLine));
}

void IDTFLD(std::string_view operation, std::string& line, std::int32_t n, std::string& item) {
    if (operation == "GET") {
        const std::size_t p = ItemStart(line, n);
        // Past the end of the line the item keeps its old content, whereas a line that ends in
        // blanks just before item n blanks it.
        if (p == std::string_view::npos) return;
        if (p >= line.size()) {
            Fill(item, "");
            return;
        }
        std::size_t e = line.find(' ', p);
        if (e == std::string::npos) e = line.size();
        Fill(item, std::string_view(line).substr(p, e - p));
    } else if (operation == "PUT") {
        std::string_view trimmed = Trim(line);
        std::size_t p = ItemStart(line, n);
        std::string result;
        if (p != std::string_view::npos && p <= trimmed.size()) {
            // Keeps the text before item n; the new item then replaces the rest of the line, so
            // putting X as item 1 of "KEY A B" gives "KEY X".
            result = line.substr(0, p);
        } else {
            // Count the items present and write the missing ones as ",".
            std::int32_t items = 0;
            std::size_t q = 0;
            while ((q = ItemStart(trimmed, items + 1)) != std::string_view::npos && q < trimmed.size())
                ++items;
            result = std::string(trimmed) + " ";
            // Holds the places between: X as item 4 of "KEY A" finds one item after the key and
            // gives "KEY A , , X".
            for (std::int32_t i = items + 1; i < n; ++i) result += ", ";
        }
        result += Trim(item);
        Fill(line, result);
    }
}

void IDTGET(std::string_view mode, std::string_view key, std::string* values, std::int32_t n,
            std::int32_t& count) {
    for (std::int32_t i = 0; i < n; ++i) Fill(values[i], "");
    count = 0;
    const std::string_view k = Trim(key);
    const std::size_t kl = k.size();
    if (mode == "IDENTS") {
        for (const std::string& line : state.idt) {
            if (count >= n) break;
            // "IDENTS" needs just the beginning of a line to match and returns the first word of
            // each such line.
            if (line.compare(0, kl, k) != 0) continue;
            std::size_t e = line.find(' ');
            Fill(values[count++], std::string_view(line).substr(0, e == std::string::npos ? line.size() : e));
        }
    } else if (mode == "GET") {
        for (std::size_t li = 0; li < state.idt.size(); ++li) {
            std::string line = state.idt[li];
            // The key must be the whole first word: a blank has to follow it, so "INST" does not
            // find "INSTALLATION".
            if (line.compare(0, kl, k) != 0 || kl >= line.size() || line[kl] != ' ') continue;
            while (true) {
                // Item 0 is the key, so values start at item 1. A continuation line starts with a
                // blank, which makes its first word item 1 as well, and its items go in after
                // those already counted.
                for (std::int32_t v = count, item = 1; v < n; ++v, ++item) IDTFLD("GET", line, item, values[v]);
                count = 0;
                // Counts up to the last value that is not blank, so a gap between two values is
                // included.
                for (std::int32_t v = 0; v < n; ++v)
                    if (LENSTR(values[v]) > 0) count = v + 1;
                // Goes on only while there is room for values and the next line starts with a
                // blank, the mark of a continuation.
                if (count >= n || li + 1 >= state.idt.size() || state.idt[li + 1][0] != ' ') break;
                line = state.idt[++li];
            }
            // Only the first entry with this key is used.
            break;
        }
    } else if (mode == "GET-TAIL") {
        for (const std::string& line : state.idt) {
            if (line.compare(0, kl, k) != 0 || kl >= line.size() || line[kl] != ':') continue;
            if (n < 1) break;
            const std::size_t after = kl + 1;
            // A blank after the colon takes the whole rest of the line, that blank included;
            // otherwise only the word directly behind the colon is taken.
            if (after < line.size() && line[after] == ' ') {
                Fill(values[0], std::string_view(line).substr(after));
            } else {
                std::size_t e = line.find(' ', after);
                if (e == std::string::npos) e = line.size();
                Fill(values[0], std::string_view(line).substr(after, e - after));
            }
            count = 1;
        }
    }
    // Values still blank are returned as ",", the mark IDTFLD writes for a missing item. Callers
    // must use count, not blankness, to see what was found.
    for (std::int32_t i = 0; i < n; ++i)
        if (LENSTR(values[i]) == 0) Fill(values[i], ",");
}

// Accepts its arguments and changes nothing; the table is filled by IDTLOD alone.
void IDTPUT(std::string_view, std::string_view, std::string_view, std::string_view) {}

bool LETCAS() {
    std::string value(10, ' ');
    std::int32_t count = 0;
    IDTGET("GET", "LETTER-CASE", &value, 1, count);
    // The comparison is case-sensitive, and a missing entry arrives as ",", so both that and
    // "upper" give false.
    return Trim(value) == "UPPER";
}

// ---------------------------------------------------------------- system identification

void COMPNM(std::string& text) { Fill(text, Trim(Fetch(state.computer, SYCOMP, 80))); }
void CPUTYP(std::string& text) { Fill(text, Trim(Fetch(state.processor, SYCPUT, 80))); }
void OSVERS(std::string& text) { Fill(text, Trim(Fetch(state.os, SYOSVR, 80))); }
void USRNAM(std::string& text) { Fill(text, Trim(Fetch(state.user, SYUSER, 20))); }
// There is no account name here: the result is blank whatever the user.
void ACCNAM(std::string& text) { Fill(text, ""); }

void CPUIDN(std::int32_t& id) {
    if (!state.cpu_fetched) {
        std::int32_t v = 0;
        SYCPID(v);
        if (v < 0) v = -v;
        // An id of 0 is replaced by today's date as a number; since it is kept, it stays the same
        // even if the run passes midnight.
        if (v == 0) v = std::atoi(TodayDigits().c_str());
        state.cpu_id = v;
        state.cpu_fetched = true;
    }
    id = state.cpu_id;
}

void USRINF(std::string& user, std::string& account, bool& batch) {
    USRNAM(user);
    ACCNAM(account);
    batch = BATCHQ();
}

void SYSIDS(std::string& installation, std::string& processor, std::string& os,
            std::int32_t& cpu_id, bool& upper_case) {
    if (!state.sysids_done) {
        std::string inst(50, ' ');
        std::int32_t count = 0;
        IDTGET("GET", "INSTALLATION", &inst, 1, count);
        std::string computer(80, ' ');
        COMPNM(computer);
        // Leaves one blank after the installation text: for three characters the computer name
        // starts at index 4. What does not fit in the 50 columns is cut.
        const std::size_t at = static_cast<std::size_t>(LENSTR(inst)) + 1;
        for (std::size_t i = 0; at + i < inst.size() && i < computer.size(); ++i) inst[at + i] = computer[i];
        state.installation = inst;
        state.sys_processor.assign(50, ' ');
        CPUTYP(state.sys_processor);
        state.sys_os.assign(50, ' ');
        OSVERS(state.sys_os);
        CPUIDN(state.sys_cpu);
        state.sys_upper = LETCAS();
        state.sysids_done = true;
    }
    // The kept texts are 50 wide; each is cut or padded to the caller's size, so one caller's
    // narrow string does not shorten them for the next.
    Fill(installation, state.installation);
    Fill(processor, state.sys_processor);
    Fill(os, state.sys_os);
    cpu_id = state.sys_cpu;
    upper_case = state.sys_upper;
}

SystemIdentification GatherSystemIdentification() {
    SystemIdentification id;
    id.installation.assign(25, ' ');
    id.processor.assign(25, ' ');
    id.os.assign(25, ' ');
    SYSIDS(id.installation, id.processor, id.os, id.cpu_id, id.upper_case);
    // The widths matter: DATSTR returns blanks for fewer than 11 characters, and the time takes 8,
    // which makes access_time 20 with the blank between.
    std::string date(11, ' '), time(8, ' ');
    DATSTR(date);
    TIMSTR(time);
    id.access_time = date + " " + time;
    return id;
}

// ---------------------------------------------------------------- date and time

void DATSTR(std::string& text) {
    if (text.size() <= 10) {
        Fill(text, "");
        return;
    }
    DATCNV(TodayDigits(), text);
}

void DATCNV(std::string_view date, std::string& text) {
    std::size_t l = static_cast<std::size_t>(LENSTR(date));
    // The search starts at index 1 so that a leading blank, as in a one-digit day, does not end
    // the date; the first later blank does.
    const std::size_t blank = date.find(' ', 1);
    if (blank != std::string_view::npos && blank < l) l = blank;
    const std::size_t w = text.size();
    std::string r;
    // The length selects the layout: 8 (CCYYMMDD) becomes DD-MMM-CCYY, 6 (YYMMDD) becomes
    // DD-MMM-YY, and 9 and 11 are the same conversions backwards. The width tests require room for
    // the result.
    if (l == 8 && w > 10) {
        r = std::string(date.substr(6, 2)) + "-" + MonthName(date.substr(4, 2)) + "-" +
            std::string(date.substr(0, 4));
    } else if (l == 6 && w > 8) {
        r = std::string(date.substr(4, 2)) + "-" + MonthName(date.substr(2, 2)) + "-" +
            std::string(date.substr(0, 2));
    } else if (l == 9 && w >= 6) {
        r = std::string(date.substr(7, 2)) + MonthNumber(date.substr(3, 3)) + DayDigits(date.substr(0, 2));
    } else if (l == 11 && w > 7) {
        r = std::string(date.substr(7, 4)) + MonthNumber(date.substr(3, 3)) + DayDigits(date.substr(0, 2));
    } else {
        // An unknown length or too narrow a text leaves the output as it was, unlike DATSTR, which
        // blanks it.
        return;
    }
    Fill(text, r);
}

void TIMSTR(std::string& text) {
    std::tm t = SyLocalTime();
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    Fill(text, buf);
}

void CPUTIM(std::int32_t& t) {
    // The value passed in is subtracted: with 0 the caller gets the reading, say 250, and passing
    // 250 back when the clock stands at 400 gives 150, the hundredths used between.
    const double hundredths = static_cast<double>(std::clock()) * 100.0 / CLOCKS_PER_SEC;
    t = static_cast<std::int32_t>(hundredths) - t;
}

void SCRHGT(std::int32_t& lines) { lines = 0; }

// ---------------------------------------------------------------- text helpers

std::int32_t LENSTR(std::string_view text) {
    // NULs count as padding too, so "AB" followed by a blank and a NUL has length 2; LENBLK, which
    // strips blanks only, gives 4.
    std::size_t n = text.size();
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
    return static_cast<std::int32_t>(n);
}

std::int32_t LENTRM(std::string_view text) { return LENSTR(text); }

std::int32_t LENBLK(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ') --n;
    return static_cast<std::int32_t>(n);
}

void UPCASE(std::string& text, std::int32_t length) {
    // A negative length means the whole text; a longer one is limited to its size. Only the
    // letters a to z are changed, independent of the locale.
    const std::size_t n = length < 0 ? text.size() : std::min<std::size_t>(length, text.size());
    for (std::size_t i = 0; i < n; ++i)
        if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 'a' + 'A');
}

void INTCOL(std::string& text, std::int32_t first, std::int32_t last, std::int32_t value) {
    // Columns count from 1 and last is included; an impossible range leaves the text alone.
    if (first < 1 || last < first) return;
    const std::size_t w = static_cast<std::size_t>(last - first + 1);
    char buf[16];
    const int n = std::snprintf(buf, sizeof buf, "%d", value);
    // A value too wide for its field shows as stars instead of a cut number: in three columns 42
    // gives " 42" and 1234 gives "***".
    std::string field(w, '*');
    if (static_cast<std::size_t>(n) <= w) field = std::string(w - n, ' ') + buf;
    // Columns beyond the end of the text are dropped, so the text never grows.
    for (std::size_t i = 0; i < w && first - 1 + i < text.size(); ++i) text[first - 1 + i] = field[i];
}

void LINSPL(std::string_view text, std::vector<std::string>& lines, std::int32_t& count) {
    lines.clear();
    const std::size_t nul = text.find('\0');
    // The text ends at the first NUL, even if more characters follow in the view.
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    std::size_t start = 0, nl;
    // A line is what a newline ends; two newlines in a row give a blank line of 125 columns.
    while ((nl = text.find('\n', start)) != std::string_view::npos) {
        lines.push_back(Padded(text.substr(start, nl - start), 125));
        start = nl + 1;
    }
    count = static_cast<std::int32_t>(lines.size());
}

// Clears the parameters and the identification table along with the kept answers, so both must be
// loaded again before use.
void AuxEnvReset() { state = EnvState{}; }

}  // namespace quillane
