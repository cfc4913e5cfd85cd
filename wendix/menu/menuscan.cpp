// wendix/menu/menuscan.cpp: the source of the menu description (built-in text, the MENUFILE file
// and its include files), the scanner Wdzlook, the layout variables and the load-error report.
//
// The include stack holds the open description files, the file being read on top. While it is
// empty the built-in text is read. Every entry remembers the line number its file had when the
// file above it was included, so the count resumes there when the included file ends.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/auxlib/auxlib.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/menu/menudesc.h"
#include "wendix/menu/menuint.h"

namespace quillane {
namespace {

// A text of exactly 199 characters passes check_room; the 200th is refused. The messages there and
// in WdMenuReadChar's notes spell the number out, so a new limit must be changed in the error text
// too.
constexpr int kTokenRoom = 199;      // characters a token may hold
// The limit counts the 13 variables that make_variables creates, so a description can add 187 of
// its own before WdMenuVarSet refuses.
constexpr int kMaxVariables = 200;

// The stack owns the open file of each entry. It is closed in one of three places, pop_include,
// WdMenuError or WdMenuScanEnd, and each drops the entry as well, so no file is closed twice.
struct IncludeEntry {
    std::string path;
    std::FILE* file = nullptr;
    int line = 0;                    // the line of the include while a file above is read
    std::vector<int> pushback;       // its characters read ahead while a file above is read
};

struct Variable {
    std::string name;
    double value = 0.0;
};

// Everything a load changes is kept here, so assigning a fresh ScanState resets it all. The file
// handles are plain pointers, though: they must be closed before such an assignment, or they leak.
struct ScanState {
    std::vector<IncludeEntry> stack;
    const char* const* builtin_line = nullptr;   // built-in text: the line being handed out
    const char* builtin_pos = nullptr;           // next character of it (null: its newline)
    bool builtin_done = false;
    std::vector<int> pushback;                   // characters read ahead, last one on top
    int line = 1;
    int builtin_line_no = 1;                     // the built-in text's count under an include
    // Set by Wdzlook when it hands out an opening "[", "<" or "*", and cleared by scan_interval at
    // the closing "]", ">" or "*". While it is set, words, quotes and comments have no meaning and
    // numbers come out as reals.
    bool interval_mode = false;
    // Hint about the last word scanned, put in front of the next error message. Numbers and
    // punctuation leave it alone, so it is still there when the grammar rejects something shortly
    // after the word.
    std::string case_note;
    bool vars_made = false;
    std::vector<Variable> vars;
};
// The scanner, the variables and the error report all work on this one object without locking, so
// one load at a time can run.
ScanState scan;

// ---------------------------------------------------------------- keywords

std::vector<WdMenuKeyword> make_keywords() {
    // Each row gives the word, its class, its code and a subtype. The seven input field words
    // share WD_IT_INPUTFIELD and differ by the subtype 1 to 7; all other rows have 0. Words of
    // class WD_KW_OTHER have no code and carry -1.
    std::vector<WdMenuKeyword> k = {
        // item keywords
        {"AttDialogBox", WD_KW_ITEM, WD_IT_ATTDIALOGBOX, 0},
        {"DialogBox", WD_KW_ITEM, WD_IT_DIALOGBOX, 0},
        {"FinalButtons", WD_KW_ITEM, WD_IT_FINALBUTTONS, 0},
        {"FixedMenu", WD_KW_ITEM, WD_IT_FIXEDMENU, 0},
        {"Label", WD_KW_ITEM, WD_IT_LABEL, 0},
        {"ListBox", WD_KW_ITEM, WD_IT_LISTBOX, 0},
        {"Matrix", WD_KW_ITEM, WD_IT_MATRIX, 0},
        {"MenuButton", WD_KW_ITEM, WD_IT_MENUBUTTON, 0},
        {"MListBox", WD_KW_ITEM, WD_IT_MLISTBOX, 0},
        {"OptionButton", WD_KW_ITEM, WD_IT_OPTIONBUTTON, 0},
        {"OptionMenu", WD_KW_ITEM, WD_IT_OPTIONMENU, 0},
        {"PFListBox", WD_KW_ITEM, WD_IT_PFLISTBOX, 0},
        {"PullDownMenu", WD_KW_ITEM, WD_IT_PULLDOWN, 0},
        {"PushButton", WD_KW_ITEM, WD_IT_PUSHBUTTON, 0},
        {"RadioBox", WD_KW_ITEM, WD_IT_RADIOBOX, 0},
        {"RadioButton", WD_KW_ITEM, WD_IT_RADIOBUTTON, 0},
        {"Selection", WD_KW_ITEM, WD_IT_SELECTION, 0},
        {"Separator", WD_KW_ITEM, WD_IT_SEPARATOR, 0},
        {"Slider", WD_KW_ITEM, WD_IT_SLIDER, 0},
        {"TextEdit", WD_KW_ITEM, WD_IT_TEXTEDIT, 0},
        {"ToggleButton", WD_KW_ITEM, WD_IT_TOGGLEBUTTON, 0},
        {"Integer", WD_KW_ITEM, WD_IT_INPUTFIELD, 1},
        {"Real", WD_KW_ITEM, WD_IT_INPUTFIELD, 2},
        {"Double", WD_KW_ITEM, WD_IT_INPUTFIELD, 3},
        {"Name", WD_KW_ITEM, WD_IT_INPUTFIELD, 4},
        {"Filename", WD_KW_ITEM, WD_IT_INPUTFIELD, 5},
        {"Dirname", WD_KW_ITEM, WD_IT_INPUTFIELD, 6},
        {"Text", WD_KW_ITEM, WD_IT_INPUTFIELD, 7},
        // other keywords
        {"MenuBar", WD_KW_OTHER, -1, 0},
        {"PopUp", WD_KW_OTHER, -1, 0},
        {"ToolBar", WD_KW_OTHER, -1, 0},
        {"DefineList", WD_KW_OTHER, -1, 0},
        {"RefCopy", WD_KW_OTHER, -1, 0},
        {"RefJump", WD_KW_OTHER, -1, 0},
        {"TarvoDbs", WD_KW_OTHER, -1, 0},
        {"TarvoJnl", WD_KW_OTHER, -1, 0},
        // attribute keywords
        {"Accel", WD_KW_A_TEXT, WD_A_ACCEL, 0},
        {"Action", WD_KW_A_LIST, WD_A_ACTION, 0},
        {"ActTxt", WD_KW_A_TEXT, WD_A_ACTTXT, 0},
        {"AppDef", WD_KW_A_FLAG, WD_A_APPDEF, 0},
        {"Bitmap", WD_KW_A_LIST, WD_A_BITMAP, 0},
        {"Bounds", WD_KW_A_BOUNDS, WD_A_BOUNDS, 0},
        {"CbkAcc", WD_KW_A_NAME, WD_A_CBKACC, 0},
        {"CbkEch", WD_KW_A_NAME, WD_A_CBKECH, 0},
        {"CbkFil", WD_KW_A_NAME, WD_A_CBKFIL, 0},
        {"CbkHlp", WD_KW_A_NAME, WD_A_CBKHLP, 0},
        {"CbkPck", WD_KW_A_NAME, WD_A_CBKPCK, 0},
        {"CbkUpd", WD_KW_A_NAME, WD_A_CBKUPD, 0},
        {"Default", WD_KW_A_LIST, WD_A_DEFAULT, 0},
        {"Delete", WD_KW_A_FLAG, WD_A_DELETE, 0},
        {"Exit", WD_KW_A_FLAG, WD_A_EXIT, 0},
        {"Filter", WD_KW_A_FLAG, WD_A_FILTER, 0},
        {"Graphics", WD_KW_A_FLAG, WD_A_GRAPHICS, 0},
        {"Height", WD_KW_A_INT, WD_A_HEIGHT, 0},
        {"HelpKey", WD_KW_A_LIST, WD_A_HELPKEY, 0},
        {"Ident", WD_KW_A_LIST, WD_A_IDENT, 0},
        {"IfAppState", WD_KW_A_LIST, WD_A_IFAPPSTATE, 0},
        {"IfFlag", WD_KW_A_LIST, WD_A_IFFLAG, 0},
        {"IfState", WD_KW_A_LIST, WD_A_IFSTATE, 0},
        {"Init", WD_KW_A_FLAG, WD_A_INIT, 0},
        {"Interrupt", WD_KW_A_TEXT, WD_A_INTERRUPT, 0},
        {"JnlNewline", WD_KW_A_FLAG, WD_A_JNLNEWLINE, 0},
        {"JnlReplace", WD_KW_A_LIST, WD_A_JNLREPLACE, 0},
        {"LastAsDef", WD_KW_A_FLAG, WD_A_LASTASDEF, 0},
        {"Length", WD_KW_A_INT, WD_A_LENGTH, 0},
        {"List", WD_KW_A_LIST, WD_A_LIST, 0},
        {"Line", WD_KW_A_FLAG, WD_A_LINE, 0},
        {"Loop", WD_KW_A_TEXT, WD_A_LOOP, 0},
        {"NoLabel", WD_KW_A_FLAG, WD_A_NOLABEL, 0},
        {"Nolog", WD_KW_A_FLAG, WD_A_NOLOG, 0},
        {"NotFromList", WD_KW_A_LIST, WD_A_NOTFROMLIST, 0},
        {"Obsolete", WD_KW_A_FLAG, WD_A_OBSOLETE, 0},
        {"PosGlob", WD_KW_A_POS, WD_A_POSGLOB, 0},
        {"PosInp", WD_KW_A_POS, WD_A_POSINP, 0},
        {"PosLab", WD_KW_A_POS, WD_A_POSLAB, 0},
        {"Prompt", WD_KW_A_LIST, WD_A_PROMPT, 0},
        {"Return", WD_KW_A_FLAG, WD_A_RETURN, 0},
        {"Select", WD_KW_A_FLAG, WD_A_SELECT, 0},
        {"SetState", WD_KW_A_TEXT, WD_A_SETSTATE, 0},
        {"Tip", WD_KW_A_TEXT, WD_A_TIP, 0},
        {"TopLabel", WD_KW_A_TEXT, WD_A_TOPLABEL, 0},
        {"Transient", WD_KW_A_FLAG, WD_A_TRANSIENT, 0},
        {"Transparent", WD_KW_A_FLAG, WD_A_TRANSPARENT, 0},
        {"Type", WD_KW_A_LIST, WD_A_TYPE, 0},
        {"UpdateList", WD_KW_A_LIST, WD_A_UPDATELIST, 0},
        {"UpperCase", WD_KW_A_FLAG, WD_A_UPPERCASE, 0},
        {"Validate", WD_KW_A_FLAG, WD_A_VALIDATE, 0},
        {"Width", WD_KW_A_INT, WD_A_WIDTH, 0},
    };
    // keyword_index bisects with strcmp, so the table must be sorted by the same comparison.
    // Capitals come before small letters: "ActTxt" lands before "Action", although the rows above
    // are written the other way round.
    std::sort(k.begin(), k.end(), [](const WdMenuKeyword& a, const WdMenuKeyword& b) {
        return std::strcmp(a.word, b.word) < 0;
    });
    return k;
}

// Index of the keyword by bisection, or -1.
int keyword_index(const std::string& word) {
    const auto& k = WdMenuKeywords();
    int lo = 0;
    int hi = static_cast<int>(k.size()) - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = std::strcmp(word.c_str(), k[static_cast<std::size_t>(mid)].word);
        if (c == 0) return mid;
        if (c < 0) hi = mid - 1; else lo = mid + 1;
    }
    return -1;
}

// Used for variable names and for the case note, while keywords themselves must match exactly. The
// cast to unsigned char is needed because tolower is undefined for negative values other than EOF.
bool equal_no_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- layout variables

void make_variables() {
    // Callers may come here as often as they like; the flag keeps a second call from overwriting
    // values that WdMenuVarSet has changed since. WdMenuScanEnd clears the flag, so the next load
    // starts from the defaults again.
    if (scan.vars_made) return;
    scan.vars_made = true;
    // Screen metrics of the window front end before its main window measures them.
    const float char_width = 7.0F;
    const float line_height = 21.0F;
    const float text_row_ratio = 0.6F;
    const float margin = 3.0F;
    // Worked out: 2 * 3 / 21 + 6 * 0.6 + 1 gives about 4.886, from which hpf becomes about 6.186
    // and hmx about 8.086. wtb is 26.02 / 7, about 3.717, and htb is 23.02 / 21 + 0.3, about
    // 1.396.
    const float hlb = 2.0F * margin / line_height + 6.0F * text_row_ratio + 1.0F;
    const float hpf = hlb + 1.3F;
    const float hmx = hlb + 1.0F + 2.2F;
    const float wtb = 26.02F / char_width;
    const float htb = 23.02F / line_height + 0.3F;
    // The values are computed as float and then widened to double, so hop holds the float nearest
    // to 1.1, not the double 1.1. Dropping the F suffixes would change the stored values slightly.
    scan.vars = {{"iop", 0.0F},  {"hop", 1.1F}, {"hpb", 1.1F},  {"hlb", hlb},  {"hpf", hpf},
                 {"hmx", hmx},   {"ytb", 0.5F}, {"wtb", wtb},   {"htb", htb},  {"btm", 0.5F},
                 {"ybt", 0.2F},  {"xAC", 26.0F}, {"xOA", 40.0F}};
}

// ---------------------------------------------------------------- characters

int next_char() {
    // Characters read ahead come first, the last one returned being the first handed out. The
    // source is touched just when none are left, so an EOF from here means that pushback is empty.
    if (!scan.pushback.empty()) {
        int c = scan.pushback.back();
        scan.pushback.pop_back();
        return c;
    }
    if (!scan.stack.empty()) return WdMenuReadChar(scan.stack.back().file);
    return WdMenuReadChar(nullptr);
}

// EOF is not kept, since the source reports it again on the next read. Callers can therefore
// return whatever ended their loop without testing it. Several characters must be returned in
// reverse order of reading.
void unread(int c) {
    if (c != EOF) scan.pushback.push_back(c);
}

int peek_char() {
    int c = next_char();
    unread(c);
    return c;
}

// At the end of the file on top: pops it and resumes the file below; false when the input ends.
bool pop_include() {
    // The bottom file is not popped: it stays on the stack, so later errors can still name it, and
    // WdMenuScanEnd closes it. A file included from the built-in text is also at the bottom, which
    // is why the input ends with it.
    if (scan.stack.size() < 2) return false;
    std::fclose(scan.stack.back().file);
    scan.stack.pop_back();
    scan.line = scan.stack.back().line;
    // The ended file has nothing read ahead at this point, so nothing is lost by the overwrite.
    // The clear that follows is needed because a moved-from vector has no guaranteed content.
    scan.pushback = std::move(scan.stack.back().pushback);
    scan.stack.back().pushback.clear();
    return true;
}

void check_room(const std::string& text) {
    if (static_cast<int>(text.size()) > kTokenRoom) {
        WdMenuError("Token longer than 199 characters");
    }
}

// Compares device and inode, so the same file is recognised under another path or through a link.
// When either status cannot be read, the files count as different.
bool same_file(std::FILE* a, std::FILE* b) {
    struct stat sa {};
    struct stat sb {};
    if (fstat(fileno(a), &sa) != 0 || fstat(fileno(b), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Opens a description file for reading; a directory is not opened (is_dir tells).
std::FILE* open_menu_file(const std::string& path, bool& is_dir) {
    is_dir = false;
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return nullptr;
    struct stat st {};
    // On Linux, fopen with "r" succeeds on a directory and just the reads fail, so the check is
    // made on the opened file.
    if (fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(file);
        is_dir = true;
        return nullptr;
    }
    return file;
}

std::string directory_message(const std::string& name) {
    return "Menu file " + name + " is a directory: cannot read it";
}

// Plain ASCII ranges, independent of the locale. EOF and bytes above 127 give false here and in
// is_digit, which is what ends the loops that collect words and numbers. An underscore is no
// letter, so it splits a word.
bool is_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

// A number starting at c: digits, an optional fraction and an optional exponent. Sets the token
// to an integer or a real (only reals in interval mode).
void scan_number(int c, WdMenuToken& token) {
    std::string text;
    bool real = false;
    while (is_digit(c)) {
        text += static_cast<char>(c);
        c = next_char();
    }
    if (c == '.') {
        int after = peek_char();
        // A point counts after digits even with nothing behind it, so "12." is a real, and ".5" is
        // accepted because a digit follows.
        if (!text.empty() || is_digit(after)) {
            real = true;
            text += '.';
            c = next_char();
            while (is_digit(c)) {
                text += static_cast<char>(c);
                c = next_char();
            }
        }
    }
    if (c == 'E' || c == 'e') {
        // an exponent only when digits follow (after an optional sign)
        int c1 = next_char();
        int c2 = EOF;
        bool ok = is_digit(c1);
        if (!ok && (c1 == '+' || c1 == '-')) {
            c2 = next_char();
            ok = is_digit(c2);
        }
        if (ok) {
            real = true;
            text += static_cast<char>(c);
            text += static_cast<char>(c1);
            if (c2 != EOF) text += static_cast<char>(c2);
            c = next_char();
            while (is_digit(c)) {
                text += static_cast<char>(c);
                c = next_char();
            }
        } else {
            // Returned last read first: for "2e+x" this is "x", then "+", and the "e" follows
            // through the common unread below. With one character read ahead c2 is still EOF, and
            // unread ignores it.
            unread(c2);
            unread(c1);
        }
    }
    unread(c);
    check_room(text);
    token.text = text;
    if (real || scan.interval_mode) {
        token.kind = WD_MT_REAL;
        token.real = std::strtod(text.c_str(), nullptr);
        // strtod yields infinity for a literal such as 1e999, which is refused here. A literal too
        // small for a double passes, as zero or a tiny value.
        if (!std::isfinite(token.real)) {
            WdMenuError(("Real number out of range: " + text).c_str());
        }
    } else {
        // An integer is a 32-bit word: a longer literal is refused, never wrapped.
        errno = 0;
        // The text holds digits alone, so no lower bound is needed. As the minus sign is a
        // separate token, 2147483648 is refused even behind a "-".
        const long long value = std::strtoll(text.c_str(), nullptr, 10);
        if (errno == ERANGE || value > std::numeric_limits<std::int32_t>::max()) {
            WdMenuError(("Integer out of range: " + text + " (the largest is 2147483647)").c_str());
        }
        token.kind = WD_MT_INTEGER;
        token.integer = value;
        // The real value is filled in as well, so a reader of the token can use an integer where a
        // real is accepted.
        token.real = static_cast<double>(token.integer);
    }
}

// Called after the opening quote has been read. A doubled quote stands for one quote character, so
// "a""b" gives a"b. A string that runs into a newline or the end of its file is cut back to its
// last doubled quote, and one that comes out empty is an error.
void scan_quoted(WdMenuToken& token) {
    std::string value;
    bool cut_by_newline = false;
    for (;;) {
        int c = next_char();
        // An include file is not popped here, so a string cannot continue in the file that
        // included it. The next Wdzlook call meets the end of file again and pops.
        if (c == EOF) {
            cut_by_newline = true;   // the text ends with the input: as with a newline
            break;
        }
        if (c == '"') {
            if (peek_char() == '"') {
                next_char();
                value += '"';
                continue;
            }
            break;
        }
        if (c == '\n') {
            // This newline is consumed and not returned, so it has to be counted here; Wdzlook
            // will not see it.
            ++scan.line;
            cut_by_newline = true;
            break;
        }
        value += static_cast<char>(c);
        check_room(value);
    }
    if (cut_by_newline) {
        // The last quote character in the value came from a doubled quote. With ab""cd before the
        // newline, the value ab"cd is cut to ab and the rest is dropped. Without a doubled quote
        // nothing remains and the error below applies.
        std::size_t q = value.rfind('"');
        value = q == std::string::npos ? std::string() : value.substr(0, q);
    }
    if (value.empty()) {
        std::fprintf(stderr, "SCAN:Character constant cannot be empty.Line %d", scan.line);
        std::fflush(stderr);
        PRSTOP(1);
    }
    token.kind = WD_MT_STRING;
    token.text = value;
}

// A word is tried as a keyword first, then as a variable, and is otherwise a name. The integer of
// the token is the index in the keyword table or in the variable list, according to its kind.
void scan_word(int c, WdMenuToken& token) {
    std::string word;
    while (is_letter(c) || is_digit(c)) {
        word += static_cast<char>(c);
        c = next_char();
    }
    unread(c);
    check_room(word);
    make_variables();
    scan.case_note.clear();
    int k = keyword_index(word);
    if (k >= 0) {
        token.kind = WD_MT_KEYWORD;
        token.integer = k;
        token.text = word;
        return;
    }
    for (const WdMenuKeyword& kw : WdMenuKeywords()) {
        // An exact match has already returned, so a hit here differs in case alone. It is just
        // noted: "label" is still handed out as a variable or a name, and the note shows up if an
        // error follows.
        if (equal_no_case(word, kw.word)) {
            scan.case_note = "NOTE: " + word + " looks like " + kw.word +
                             ", but uses different case.\n";
            break;
        }
    }
    int v = WdMenuVarFind(word);
    token.text = word;
    if (v >= 0) {
        token.kind = WD_MT_VARIABLE;
        token.integer = v;
    } else {
        token.kind = WD_MT_NAME;
    }
}

// Takes over from Wdzlook between the opening and closing marks. "[0:5>" gives the opening token
// from Wdzlook, then the real 0, the colon, the real 5 and the exclusive closing token from here.
// "*" closes in this mode, while in Wdzlook it opens.
WdMenuToken scan_interval() {
    WdMenuToken token;
    for (;;) {
        int c = next_char();
        if (c == EOF) {
            if (pop_include()) continue;
            return token;
        }
        switch (c) {
            case '+': token.kind = WD_MT_PLUS; return token;
            case '-': token.kind = WD_MT_MINUS; return token;
            case ':': token.kind = WD_MT_COLON; return token;
            case ']': scan.interval_mode = false; token.kind = WD_MT_IV_CLOSE_INCL; return token;
            case '>': scan.interval_mode = false; token.kind = WD_MT_IV_CLOSE_EXCL; return token;
            case '*': scan.interval_mode = false; token.kind = WD_MT_IV_CLOSE_NONE; return token;
            default: break;
        }
        if (is_digit(c) || (c == '.' && is_digit(peek_char()))) {
            scan_number(c, token);
            return token;
        }
        // Nothing else has a rule in an interval: echoed and skipped.
        if (c == '\n') ++scan.line;
        std::fputc(c, stdout);
    }
}

}  // namespace

const std::vector<WdMenuKeyword>& WdMenuKeywords() {
    // Built and sorted on the first call and kept for the whole run, so references to it and
    // indices into it stay valid from one load to the next.
    static const std::vector<WdMenuKeyword> keywords = make_keywords();
    return keywords;
}

// Reads straight from the source and knows nothing of scan.pushback, so the scanner must go
// through next_char to keep the characters in order. A null file selects the built-in text, whose
// position is kept in scan.
int WdMenuReadChar(std::FILE* file) {
    if (file) {
        // Lines come in pieces of at most 199 characters; the characters are the file's. CR LF,
        // a lone CR and LF all end a line and are handed out as one newline.
        int c = std::getc(file);
        if (c == '\r') {
            int d = std::getc(file);
            // The character after a lone CR belongs to the next line and goes back to the stream.
            // After CR LF the LF is swallowed, so the line is counted once.
            if (d != '\n' && d != EOF) std::ungetc(d, file);
            return '\n';
        }
        if (c == '\0') WdMenuError("A NUL character cannot be part of a menu description");
        // getc returns EOF both at the end and on a failed read. Without this test a read error
        // would pass for the end of the file and a cut description would be accepted.
        if (c == EOF && std::ferror(file)) {
            std::string message = std::string("Read error: cannot read the menu file (") +
                                  std::strerror(errno) + ")";
            WdMenuError(message.c_str());
        }
        return c;
    }
    // Keeps the end of the text repeatable: later calls return EOF again, as unread requires,
    // without stepping past the null pointer that ends the line list.
    if (scan.builtin_done) return EOF;
    if (!scan.builtin_line) scan.builtin_line = WdBuiltinMenuLines();
    if (!*scan.builtin_line) {
        scan.builtin_done = true;
        return EOF;
    }
    // A null position means that the line has not been started. An empty line falls through at
    // once and yields just its newline.
    if (!scan.builtin_pos) scan.builtin_pos = *scan.builtin_line;
    // The cast keeps bytes above 127 positive, so none of them can be mistaken for EOF.
    if (*scan.builtin_pos) return static_cast<unsigned char>(*scan.builtin_pos++);
    // end of the line: its newline, then the next line
    ++scan.builtin_line;
    scan.builtin_pos = nullptr;
    return '\n';
}

// Returns the next token, crossing from an ended include file back to the one below without a sign
// to the caller. At the end of the input the token is returned as constructed, and further calls
// return the same.
WdMenuToken Wdzlook() {
    if (scan.interval_mode) return scan_interval();
    WdMenuToken token;
    for (;;) {
        int c = next_char();
        if (c == EOF) {
            if (pop_include()) continue;
            return token;   // the end of the input
        }
        if (c == ' ' || c == '\t') continue;
        if (c == '\n') {
            ++scan.line;
            continue;
        }
        if (c == '%') {
            while (c != '\n' && c != EOF) c = next_char();
            // The newline goes back so that the branch above counts the line. When a comment is
            // cut off by the end of an include file, the next read returns EOF again and that file
            // is popped.
            unread(c);
            continue;
        }
        switch (c) {
            case ':': token.kind = WD_MT_COLON; return token;
            case '{': token.kind = WD_MT_LBRACE; return token;
            case '}': token.kind = WD_MT_RBRACE; return token;
            case '(': token.kind = WD_MT_LPAREN; return token;
            case ')': token.kind = WD_MT_RPAREN; return token;
            case ',': token.kind = WD_MT_COMMA; return token;
            case '=': token.kind = WD_MT_EQUAL; return token;
            case '+': token.kind = WD_MT_PLUS; return token;
            case '-': token.kind = WD_MT_MINUS; return token;
            // From the next call on, scan_interval does the reading, until it meets a closing
            // mark.
            case '[': scan.interval_mode = true; token.kind = WD_MT_IV_OPEN_INCL; return token;
            case '<': scan.interval_mode = true; token.kind = WD_MT_IV_OPEN_EXCL; return token;
            case '*': scan.interval_mode = true; token.kind = WD_MT_IV_OPEN_NONE; return token;
            case '"': scan_quoted(token); return token;
            default: break;
        }
        if (c == '#') {
            // "#include" or "#INCLUDE", exactly
            std::string rest;
            int d = EOF;
            while (rest.size() < 7) {
                d = next_char();
                if (d == EOF) break;
                rest += static_cast<char>(d);
                if (rest != std::string_view("include").substr(0, rest.size()) &&
                    rest != std::string_view("INCLUDE").substr(0, rest.size()))
                    break;
            }
            // The scanner reports just the directive; the file is opened when WdMenuInclude is
            // called with its name. Mixed case such as "#Include" does not match and is treated as
            // ordinary text.
            if (rest == "include" || rest == "INCLUDE") {
                token.kind = WD_MT_INCLUDE;
                return token;
            }
            // Returned in reverse so that the text is read again in its own order: "#inclose"
            // fails at "inclo", those five characters go back, and "inclose" is then scanned as a
            // word. The cast keeps byte 255 from turning into EOF, which unread would drop.
            for (auto it = rest.rbegin(); it != rest.rend(); ++it) unread(static_cast<unsigned char>(*it));
            std::fputc(c, stdout);
            continue;
        }
        if (is_digit(c) || (c == '.' && is_digit(peek_char()))) {
            scan_number(c, token);
            return token;
        }
        if (is_letter(c)) {
            scan_word(c, token);
            return token;
        }
        // No rule matches: the character is echoed and skipped.
        std::fputc(c, stdout);
    }
}

int WdMenuLine() { return scan.line; }

// Switches the input to the named file from the next character on; tokens already handed out still
// came from the including text. The first candidate that opens wins.
void WdMenuInclude(std::string_view name) {
    auto env = [](const char* var) {
        const char* v = std::getenv(var);
        return std::string(v ? v : "");
    };
    // The search path of include files; "/" separates the parts of a path on this system.
    std::string n(name);
    const std::string candidates[] = {env("TARVO_WRK") + "/" + n, env("TARVO_MAIN") + "/inc/" + n,
                                      env("TARVO_OFF") + "/inc/" + n};
    std::string path;
    std::FILE* file = nullptr;
    bool directory = false;
    for (const std::string& candidate : candidates) {
        path = candidate;
        bool is_dir = false;
        file = open_menu_file(path, is_dir);
        // A directory of that name does not end the search, since a later candidate may be a
        // readable file. It is remembered so that the message can say why, should none open.
        directory = directory || is_dir;
        if (file) break;
    }
    if (!file) {
        std::string message = directory ? directory_message(n) : "Cannot open menu file: " + n;
        // The code below uses the file without testing it again, so it counts on WdMenuError not
        // returning.
        WdMenuError(message.c_str());
    }
    // A file that includes itself, directly or further down, would be read without end.
    for (const IncludeEntry& e : scan.stack) {
        if (same_file(e.file, file)) {
            // The new file is not on the stack yet, and WdMenuError closes just the files that
            // are.
            std::fclose(file);
            std::string message = "Include loop: " + n + " is already being read";
            WdMenuError(message.c_str());
        }
    }
    if (scan.stack.empty()) {
        // Read from the built-in text: when the file ends, so does the input.
        scan.builtin_line_no = scan.line;
        scan.pushback.clear();
    } else {
        // Characters read ahead belong to the including file and wait for its return.
        scan.stack.back().line = scan.line;
        scan.stack.back().pushback = std::move(scan.pushback);
        scan.pushback.clear();
    }
    // The 0 is a filler: while a file is on top its line is counted in scan.line, and the entry
    // gets its own value when that file includes another.
    scan.stack.push_back({path, file, 0, {}});
    scan.line = 1;
}

// Case is ignored, so "HOP" finds hop. Variables are appended and not removed during a load, so an
// index stays valid until WdMenuScanEnd or the next WdMenuScanBegin.
int WdMenuVarFind(std::string_view name) {
    make_variables();
    for (std::size_t i = 0; i < scan.vars.size(); ++i) {
        if (equal_no_case(scan.vars[i].name, name)) return static_cast<int>(i);
    }
    return -1;
}

// Sets the variable or creates it, and returns its index. A name that differs just in case changes
// the existing variable, predefined ones included, and keeps the old spelling.
int WdMenuVarSet(std::string_view name, double value) {
    int i = WdMenuVarFind(name);
    if (i >= 0) {
        scan.vars[static_cast<std::size_t>(i)].value = value;
        return i;
    }
    if (static_cast<int>(scan.vars.size()) >= kMaxVariables) {
        std::string message = "Too many variables. Cannot create " + std::string(name);
        WdMenuError(message.c_str());
    }
    scan.vars.push_back({std::string(name), value});
    return static_cast<int>(scan.vars.size()) - 1;
}

double WdMenuVarValue(int index) {
    // The -1 of a failed WdMenuVarFind gives 0.0. So does every index after WdMenuScanEnd, because
    // this function does not create the variables.
    if (index < 0 || index >= static_cast<int>(scan.vars.size())) return 0.0;
    return scan.vars[static_cast<std::size_t>(index)].value;
}

void WdMenuErrorBox(const std::string& text) {
    // The hook can be had just by replacing it, so it is taken out and put back at once; this
    // relies on the setter returning the previous hook.
    WdMsgBoxHook box = WdMsgSetBoxHook(nullptr);
    WdMsgSetBoxHook(box);
    if (box) {
        box(kWdMsgError, "Error in menu file", text, true);
    } else {
        std::fputs(text.c_str(), stderr);
    }
}

// Builds the report from the case note, the message, the current line and the chain of includes,
// shows it and stops with PRSTOP. A null message leaves the note and the position.
void WdMenuError(const char* message) {
    std::string text = scan.case_note;
    if (message) {
        text += message;
        if (text.empty() || text.back() != '\n') text += '\n';
    }
    text += "Error near line " + std::to_string(scan.line);
    if (!scan.stack.empty()) {
        text += " in " + scan.stack.back().path + "\n";
        if (scan.stack.back().file) std::fclose(scan.stack.back().file);
        // Starts below the top entry and goes down to the bottom, so the innermost include is
        // named first. With three files open, entries 1 and 0 are listed, each with the line saved
        // when it included the file above it.
        for (std::size_t i = scan.stack.size() - 1; i-- > 0;) {
            text += "Included at line " + std::to_string(scan.stack[i].line) + " in " +
                    scan.stack[i].path + "\n";
            if (scan.stack[i].file) std::fclose(scan.stack[i].file);
        }
        // The files have just been closed; dropping the entries keeps a later WdMenuScanEnd from
        // closing them again.
        scan.stack.clear();
    } else {
        text += " in menu description (the built-in one)\n";
    }
    WdMenuErrorBox(text);
    PRSTOP(1);
}

bool WdMenuScanBegin(std::string_view file) {
    // Must come before the reset, which would otherwise drop the handles of files left open by an
    // earlier load.
    WdMenuScanEnd();
    scan = ScanState{};
    // With the stack left empty, next_char reads the built-in text. The same holds below when the
    // file cannot be opened, so false does not tell the two cases apart.
    if (file.empty()) return false;
    std::string path(file);
    bool is_dir = false;
    std::FILE* f = open_menu_file(path, is_dir);
    if (is_dir) {
        // Named, found, and unreadable: that is an error, not a reason to use the built-in text.
        scan.stack.push_back({path, nullptr, 0, {}});
        WdMenuError(directory_message(path).c_str());
    }
    if (!f) return false;
    scan.stack.push_back({path, f, 0, {}});
    return true;
}

// May be called repeatedly or without a load, as everything is emptied. The line number, the case
// note and the place in the built-in text are left as they are; WdMenuScanBegin resets those.
void WdMenuScanEnd() {
    for (IncludeEntry& e : scan.stack) {
        if (e.file) std::fclose(e.file);
    }
    scan.stack.clear();
    scan.vars.clear();
    scan.vars_made = false;
    scan.pushback.clear();
    scan.interval_mode = false;
}

}  // namespace quillane
