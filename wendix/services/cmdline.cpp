// wendix/services/cmdline.cpp: the command line: the 34 known arguments, their abbreviations and
// NO forms, "-L"/"-LINE", positional words, the argument file with sections, and the readers by
// name. Messages go to standard output prefixed "Cmd.Line: " while the report level is above 0.
#include "wendix/services/cmdline.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "wendix/menu/textlist.h"

namespace quillane {
namespace {

// Turns command-line text, an argv vector or sections of an argument file into one list of named
// values, which other code then reads back by name. The parsers split their input into names and
// values and pass them to SetKnownArg, which resolves abbreviations, checks the value and hands
// the result to StoreArg, where entries are added or overwritten. The command line has to be
// parsed before the argument file, because the file's path comes from the list and the file's
// values yield to entries already there. Everything lives in one file-level state object without
// locking.
constexpr int kMaxArgs = 100;

// One row of the table. A name that is not in the table is still accepted, but its value is stored
// as plain text without any check.
struct KnownArg {
    const char* name;
    // True adds a second lookup name with NO in front, so HEADER can also be written NOHEADER.
    bool negatable;
    // Selects the value rule in SetKnownArg: 1 ON or OFF, 2 one of the keywords, 3 and 4 free
    // text, 5 integer, 6 floating-point number.
    int kind;
    // The order matters: the index of the matched keyword is stored as the integer value, and the
    // NO form takes the first keyword. A negatable row of kind 2 therefore needs a non-empty list
    // that begins with its "off" word, as NONE does for HEADER.
    std::vector<std::string> keywords;
};

// The table is built on the first call and stays in place, so references to its rows remain valid.
// Row order is free, but build_lookup and SetKnownArg both rely on the row count to tell plain
// names from NO forms.
const std::vector<KnownArg>& known_args() {
    static const std::vector<KnownArg> table = {
        {"EXECUTABLE", false, 3, {}},
        {"HEADER", true, 2, {"NONE", "SHORT"}},
        {"PREFIX", false, 3, {}},
        {"NAME", false, 3, {}},
        {"STATUS", false, 2, {"OLD", "NEW", "UNKNOWN"}},
        {"ARGFILE", true, 3, {}},
        {"INTERFACE", false, 2, {"LINE", "WINDOWS", "PICK", "COMMAND"}},
        {"COMPANY-NAME", true, 4, {}},
        {"DISPLAY-DEVICE", false, 2,
         {"3279", "APOLLO", "CDC-721", "DUMMY", "EGA", "SVGA-600x800", "SVGA-1024x768",
          "TDV-2200", "TPAZ-MONO", "TPAZ-COLOUR", "TX4014-15-16-54", "TX4105",
          "TX4107-09-13-15", "VT125", "VT240", "VT340", "VGA", "WESTWARD-3219",
          "WESTWARD-3220", "X-WINDOW"}},
        {"DISPLAY-COLOUR", false, 2, {"ON", "OFF"}},
        {"PLOT-COLOUR", false, 2, {"ON", "OFF", "GREYSCALE"}},
        {"PLOT-FORMAT", false, 2,
         {"CGM-BINARY", "HPGL-2", "HPGL-7470", "HPGL-7550", "LN03-PLUS", "POSTSCRIPT",
          "TARVO-NEUTRAL", "WINDOWS-PRINTER"}},
        {"PLOT-PAGE-SIZE", false, 2, {"A0", "A1", "A2", "A3", "A4", "A5"}},
        {"PLOT-ORIENTATION", false, 2, {"PORTRAIT", "LANDSCAPE"}},
        {"READ-SUPERELEMENT", true, 5, {}},
        {"WRITE-SUPERELEMENT", true, 5, {}},
        {"COMMAND-FILE", true, 3, {}},
        {"FORCED-EXIT", true, 1, {}},
        {"MENUFILE", true, 3, {}},
        {"HELPFILE", true, 3, {}},
        {"ARGINFO", true, 2, {"NONE", "ERROR", "ALL"}},
        {"STRUCTURE-TYPE", false, 4, {}},
        {"EYEDIR-X", false, 6, {}},
        {"EYEDIR-Y", false, 6, {}},
        {"EYEDIR-Z", false, 6, {}},
        {"PROGRAM", true, 4, {}},
        {"VERSION", true, 4, {}},
        {"MODE", true, 4, {}},
        {"PARENT-NETADDR", false, 5, {}},
        {"PARENT-NODE", false, 4, {}},
        {"NETDEBUG", true, 1, {}},
        {"WINDOW-SIZE", false, 5, {}},
        {"PRINT-FORMFEED", false, 2, {"ASCII", "FORTRAN"}},
        {"INPUT-FILE", true, 3, {}},
    };
    return table;
}

// All that survives between calls. The defaults are the start state that CmdLineReset returns to.
struct CmdLineState {
    bool lookup_built = false;
    std::vector<std::string> lookup_names;   // names, then NO forms
    // Parallel to lookup_names: the table row that each lookup name belongs to. The two vectors
    // must grow together.
    std::vector<int> lookup_rows;
    std::vector<CmdArg> given;
    // 0 silences messages, 1 shows them, and 2 also echoes each stored argument and the opening of
    // the argument file. ARGINFO sets it from its keyword index: NONE 0, ERROR 1, ALL 2.
    int report_level = 1;
    // True only while ReadArgFile works through its lines; StoreArg then leaves existing entries
    // untouched.
    bool reading_arg_file = false;
    // Counts positional words across calls, so a second parse without a reset continues with the
    // next ARG number.
    int positional = 0;
    // Serves as the error counter: the parsers take its value at the start and return the
    // difference. It grows even when output is silenced, so the error count does not depend on the
    // report level.
    int messages = 0;                        // messages composed so far
};
CmdLineState state;

void build_lookup() {
    // Public functions call this first, in whatever order they are used; without the guard a
    // second call would append all the names again.
    if (state.lookup_built) return;
    const auto& table = known_args();
    for (std::size_t i = 0; i < table.size(); ++i) {
        state.lookup_names.push_back(table[i].name);
        state.lookup_rows.push_back(static_cast<int>(i));
    }
    // The NO forms go in a second pass so that they follow all 34 plain names. SetKnownArg
    // recognises a negated name just by its index: NOHEADER is the first one, at index 34, and its
    // lookup row is 1, the row of HEADER.
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!table[i].negatable) continue;
        state.lookup_names.push_back(std::string("NO") + table[i].name);
        state.lookup_rows.push_back(static_cast<int>(i));
    }
    state.lookup_built = true;
}

// A command-line message: composed, shown while the report level is above 0, then dropped.
void message(const std::string& text) {
    ++state.messages;
    if (state.report_level > 0) {
        // The text is passed as an argument and not as the format, so percent signs typed by the
        // user are printed as they are.
        std::printf("Cmd.Line: %s", text.c_str());
        std::fflush(stdout);
    }
}

// Replaces the first %s with a and later ones with b; other characters, including other percent
// signs, are copied. Inserted text is not scanned again, so a value that contains %s stays intact.
std::string fmt(const char* format, const std::string& a, const std::string& b = "") {
    std::string r;
    bool first = true;
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            r += first ? a : b;
            first = false;
            ++p;
        } else {
            r += *p;
        }
    }
    return r;
}

// A fixed set of characters, independent of the locale and valid for negative char values, which
// std::isspace does not accept.
bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Looks the name up among the given arguments only, so an abbreviation needs to be unique there
// and not in the whole table. The lookup's -1 (ambiguous) becomes status 2 and any other miss
// becomes status 1.
int find_given(std::string_view name, int& status) {
    std::vector<std::string> names;
    for (const auto& a : state.given) names.push_back(a.name);
    int i = WdAbbrevLookup(names, name);
    status = i >= 0 ? 0 : (i == -1 ? 2 : 1);
    return i;
}

}  // namespace

// Adds or overwrites one entry and returns its position, or -2 when a new name no longer fits.
// Names are compared in full, ignoring case, so callers must expand abbreviations first or a
// separate entry appears. On the command line a repeated argument takes its last value; within the
// argument file the first one stays.
int StoreArg(std::string_view name, std::int32_t kind, std::int32_t ivalue, double rvalue,
             std::optional<std::string_view> text) {
    int position = -1;
    for (std::size_t i = 0; i < state.given.size(); ++i)
        if (WdTextEqualNoCase(state.given[i].name, name)) position = static_cast<int>(i);
    if (position < 0) {
        // Tested for new names only: with 100 entries stored, an existing one can still be
        // overwritten.
        if (static_cast<int>(state.given.size()) >= kMaxArgs) {
            message("Too many command line arguments. Max " + std::to_string(kMaxArgs) +
                    " allowed.\n");
            return -2;
        }
        state.given.push_back(CmdArg{std::string(name), 0, 0, 0.0, std::nullopt});
        position = static_cast<int>(state.given.size()) - 1;
    } else if (state.reading_arg_file) {
        return position;   // the command line takes precedence over the argument file
    }
    // The reference is taken after the possible push_back, which may move the elements.
    CmdArg& a = state.given[static_cast<std::size_t>(position)];
    a.kind = kind;
    a.ivalue = ivalue;
    a.rvalue = rvalue;
    // The text is copied, because callers pass views of local strings that end with their call.
    a.text = text ? WdText(std::string(*text)) : std::nullopt;
    if (state.report_level == 2) {
        std::printf("     /%s = ", a.name.c_str());
        std::printf("%s\n", a.text ? a.text->c_str() : "(Not specified)");
        std::fflush(stdout);
    }
    return position;
}

// Finds the table row for a possibly abbreviated name, checks the value by the row's kind and
// stores it under the full name. A refused value leaves the list as it was. Callers that count
// errors look at the message counter, not at this result, which for an unknown name is a list
// position.
int SetKnownArg(std::string_view name, std::optional<std::string_view> value) {
    build_lookup();
    std::string written(name);
    int hit = WdAbbrevLookup(state.lookup_names, name);
    if (hit == -1) {
        message(fmt("Ambiguous match: /%s has been ignored.\n", written));
        return -1;
    }
    if (hit == -2) {
        // Not in the table: stored under the name as written, with kind 4. The positional words
        // ARG1 to ARG3 come in this way.
        int pos = StoreArg(name, 4, 0, 0.0, value);
        return pos;
    }
    const KnownArg& row = known_args()[static_cast<std::size_t>(state.lookup_rows[static_cast<std::size_t>(hit)])];
    // The plain names fill the first part of the lookup list, so an index at or past the table
    // size means a NO form.
    bool negated = static_cast<std::size_t>(hit) >= known_args().size();
    std::string full = row.name;
    std::int32_t ivalue = 0;
    double rvalue = 0.0;
    std::optional<std::string> text;
    switch (row.kind) {
        case 1:
            // Only the form of the name decides; a value written after it is not read.
            text = negated ? "OFF" : "ON";
            ivalue = negated ? 0 : 1;
            break;
        case 2:
            if (negated) {
                text = row.keywords.front();
                ivalue = 0;
            } else {
                if (!value) {
                    message(fmt("/%s must have a value.\n", full));
                    return -1;
                }
                int k = WdAbbrevLookup(row.keywords, *value);
                if (k == -1) return -1;   // ambiguous keyword: nothing stored, no message
                if (k >= 0) {
                    text = row.keywords[static_cast<std::size_t>(k)];
                    ivalue = k;
                } else {
                    // An unknown keyword is kept as text, and -1 tells it apart from the valid
                    // indexes, which start at 0.
                    text = std::string(*value);
                    ivalue = -1;
                }
            }
            break;
        case 3:
        case 4:
            // The NO form, or a missing value, stores an entry without text: IsArgGiven then
            // answers 1 while GetArgText reports status 1.
            if (!negated && value) text = std::string(*value);
            break;
        case 5:
            // The NO form stores 0 without text. GetArgInt still returns that 0 with status 0,
            // because it reads kind 5 from the integer field.
            if (!negated) {
                if (!value || !WdTextReadInt(*value, ivalue)) {
                    if (value)
                        message(fmt("/%s(=%s) must have an integer value.\n", full, std::string(*value)));
                    else
                        message(fmt("/%s must have an integer value.\n", full));
                    return -1;
                }
                text = std::string(*value);
            }
            break;
        case 6:
            if (!negated) {
                if (!value || !WdTextReadDouble(*value, rvalue)) {
                    if (value)
                        message(fmt("/%s(=%s) must have a numerical value.\n", full, std::string(*value)));
                    else
                        message(fmt("/%s must have a numerical value.\n", full));
                    return -1;
                }
                text = std::string(*value);
            }
            break;
        default:
            return -1;
    }
    int pos = StoreArg(full, row.kind, ivalue, rvalue,
                       text ? std::optional<std::string_view>(*text) : std::nullopt);
    if (pos == -2) return -2;
    // Takes effect from the next message on, so the position of ARGINFO among the arguments
    // matters. With ARGINFO=ALL the arguments after it are echoed, but ARGINFO itself is not, as
    // it was stored under the old level.
    if (full == "ARGINFO") state.report_level = ivalue;
    return 0;
}

// Scans the text once from left to right. Each round takes one -L word, one / argument or one
// positional word, and goes on after an error to collect further ones. Results of SetKnownArg are
// ignored; the count returned is the number of messages composed on the way.
int ParseArgText(std::string_view text) {
    build_lookup();
    if (text.empty() || std::all_of(text.begin(), text.end(), space)) return -1;
    const int start_messages = state.messages;
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto at_end_or_space = [&](std::size_t p) { return p >= n || space(text[p]); };
    while (true) {
        while (i < n && space(text[i])) ++i;
        if (i >= n) break;
        char c = text[i];
        // Any word that starts with -L is handled here and never becomes positional. "-L" and
        // "-LINE" select the LINE interface; "-LIST" is reported as "-L" and "-LINE5" as "-LINE",
        // and the rest of the word is skipped.
        if (c == '-' && i + 1 < n && (text[i + 1] == 'L' || text[i + 1] == 'l')) {
            bool line5 = i + 5 <= n && WdTextEqualNoCase(text.substr(i, 5), "-LINE");
            if (at_end_or_space(i + 2)) {
                SetKnownArg("INTERFACE", "LINE");
            } else if (line5 && at_end_or_space(i + 5)) {
                SetKnownArg("INTERFACE", "LINE");
            } else {
                std::string written(text.substr(i, line5 ? 5 : 2));
                message(fmt("%s must stand by itself.\n", written));
            }
            while (i < n && !space(text[i])) ++i;
            continue;
        }
        if (c == '/') {
            ++i;
            std::size_t b = i;
            while (i < n && !space(text[i]) && text[i] != '=' && text[i] != '/') ++i;
            // A name also ends at the next slash, so "/A/B" gives two arguments.
            std::string name(text.substr(b, i - b));
            if (name.empty()) {
                message("Missing command line argument after / \n");
                continue;
            }
            // Looks past blanks for "=" without moving i, so "/NAME = X" is read as one argument,
            // while in "/NAME X" the X is left to become a positional word.
            std::size_t after = i;
            while (after < n && space(text[after])) ++after;
            std::optional<std::string> value;
            if (after < n && text[after] == '=') {
                i = after + 1;
                std::size_t value_start = i;
                while (i < n && space(text[i])) ++i;
                bool skipped_space = i > value_start;
                if (i < n && (text[i] == '\'' || text[i] == '"')) {
                    // A quoted value runs to the same quote character and may hold blanks, slashes
                    // or nothing at all. Without a closing quote it takes the rest of the text.
                    char q = text[i++];
                    std::size_t vb = i;
                    while (i < n && text[i] != q) ++i;
                    value = std::string(text.substr(vb, i - vb));
                    if (i < n) ++i;
                } else {
                    // "/" is the path separator here: it belongs to a value that is
                    // written directly after "=", and a "/" after blanks starts the next
                    // argument.
                    std::size_t vb = i;
                    // For "/ARGFILE=/tmp/a" no blank was skipped, so the value is "/tmp/a".
                    if (!(skipped_space && i < n && text[i] == '/'))
                        while (i < n && !space(text[i])) ++i;
                    if (i == vb) {
                        message(fmt("Missing value after /%s= \n", name));
                        break;
                    }
                    value = std::string(text.substr(vb, i - vb));
                }
            }
            SetKnownArg(name, value ? std::optional<std::string_view>(*value) : std::nullopt);
            continue;
        }
        std::size_t b = i;
        while (i < n && !space(text[i]) && text[i] != '/') ++i;
        std::string word(text.substr(b, i - b));
        // Words after the third are counted but not stored, and cause no message.
        ++state.positional;
        if (state.positional <= 3) SetKnownArg("ARG" + std::to_string(state.positional), word);
    }
    return state.messages - start_messages;
}

// Reads the lines of the matching sections as arguments. Must follow the parsing of the command
// line, which supplies ARGFILE; NOARGFILE stores no text and so ends here with -1.
int ReadArgFile(std::string_view program_name) {
    build_lookup();
    int status = 0;
    WdText path = GetArgText("ARGFILE", status);
    if (status != 0 || !path) return -1;
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        if (state.report_level == 2) {
            std::printf("Arg. file : %s not found\n", path->c_str());
            std::fflush(stdout);
        }
        return -1;
    }
    if (state.report_level == 2) {
        std::printf("%s %s %s", "Reading arg. file: ", path->c_str(), "\n");
        std::fflush(stdout);
    }
    // Set for the whole loop and cleared after it; left on, it would stop later calls from
    // changing any stored argument.
    state.reading_arg_file = true;
    int errors = 0;
    // Starts false, so lines before the first section header are ignored.
    bool reading = false;
    std::string raw;
    while (std::getline(in, raw)) {
        // The file is opened in binary mode, so lines ending in CR LF still carry the CR.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // A line is one argument text however long it is: a piece of it never becomes an
        // argument of its own.
        {
            const std::string& line = raw;
            std::size_t s = 0;
            while (s < line.size() && space(line[s])) ++s;
            std::string body = line.substr(s);
            if (body.empty()) continue;
            if (body[0] == '[') {
                std::size_t close = body.find(']');
                // For "[TARVO]" the bracket is at 6 and the 5 characters from index 1 are taken.
                // Without a closing bracket the name runs to the end of the line.
                std::string section =
                    body.substr(1, close == std::string::npos ? std::string::npos : close - 1);
                // Sections named after the program and sections named TARVO both apply; any other
                // header switches reading off until the next match.
                reading = WdTextEqualNoCase(section, program_name) ||
                          WdTextEqualNoCase(section, "TARVO");
                continue;
            }
            if (!reading) continue;
            // The slash may be left out in the file: "NAME=X" is parsed as "/NAME=X".
            if (body[0] != '/') body = "/" + body;
            int e = ParseArgText(body);
            if (e > 0) {
                errors += e;
                // Composed after the line's errors were counted, so it does not add to the
                // returned number.
                message(fmt("Cannot interpret: %s\n", line));
            }
        }
    }
    state.reading_arg_file = false;
    return errors;
}

int ParseCmdLine(int count, const std::vector<std::string>& texts,
                 std::optional<std::string_view> program_name) {
    build_lookup();
    if (count > 0 && !texts.empty()) SetKnownArg("EXECUTABLE", texts[0]);
    std::string joined;
    for (int i = 1; i < count && static_cast<std::size_t>(i) < texts.size(); ++i) {
        joined += ' ';
        joined += texts[static_cast<std::size_t>(i)];
    }
    int errors = ParseArgText(joined);
    // A blank command line gives -1, which is no error here.
    if (errors < 0) errors = 0;
    if (errors == 1)
        message("1 error in parsing of command line arguments.\n");
    else if (errors > 1)
        message(std::to_string(errors) + " errors in parsing of command line arguments.\n");
    // Comes after the summary, so the summary covers the command line alone while the returned
    // number includes the file's errors.
    if (program_name) {
        int e = ReadArgFile(*program_name);
        if (e > 0) errors += e;
    }
    return errors;
}

// Works on whole argv elements, so slashes and blanks inside one do not split it: "/A/B" is a
// single name here, unlike in ParseArgText. The argument file is not read; that takes a separate
// call to ReadArgFile afterwards.
int ParseCmdArgv(int argc, const char* const* argv, std::string_view program) {
    build_lookup();
    SetKnownArg("EXECUTABLE", program);
    // Taken after EXECUTABLE is stored, so only messages about the user's own words count.
    const int start_messages = state.messages;
    for (int i = 1; i < argc; ++i) {
        // A null element is treated as empty and skipped.
        const std::string word = argv[i] ? argv[i] : "";
        if (word.empty()) continue;
        if (word[0] == '-' && word.size() >= 2 && (word[1] == 'L' || word[1] == 'l')) {
            bool line5 = word.size() >= 5 && WdTextEqualNoCase(word.substr(0, 5), "-LINE");
            if (word.size() == 2 || (line5 && word.size() == 5))
                SetKnownArg("INTERFACE", "LINE");
            else
                message(fmt("%s must stand by itself.\n", word.substr(0, line5 ? 5 : 2)));
            continue;
        }
        if (word[0] == '/') {
            std::size_t eq = word.find('=');
            // For "/NAME=X" the "=" is at 5, which leaves the 4 characters of NAME. Blanks before
            // "=" inside the element are cut next.
            std::string name = word.substr(1, eq == std::string::npos ? std::string::npos : eq - 1);
            while (!name.empty() && space(name.back())) name.pop_back();
            if (name.empty()) {
                message("Missing command line argument after / \n");
                continue;
            }
            std::optional<std::string> value;
            if (eq != std::string::npos) {
                value = word.substr(eq + 1);
            } else if (i + 1 < argc && argv[i + 1] && argv[i + 1][0] == '=') {
                // "/NAME = value" typed with blanks: "=" (with or without the value) follows.
                std::string next = argv[++i];
                if (next.size() > 1) value = next.substr(1);
                else value = i + 1 < argc && argv[i + 1] ? std::string(argv[++i]) : std::string();
            }
            // Also reached by "/NAME=" followed by "X": the value is missing and X is then read as
            // a positional word.
            if (value && value->empty()) {
                message(fmt("Missing value after /%s= \n", name));
                continue;
            }
            SetKnownArg(name, value ? std::optional<std::string_view>(*value) : std::nullopt);
            continue;
        }
        ++state.positional;
        if (state.positional <= 3) SetKnownArg("ARG" + std::to_string(state.positional), word);
    }
    const int errors = state.messages - start_messages;
    if (errors == 1)
        message("1 error in parsing of command line arguments.\n");
    else if (errors > 1)
        message(std::to_string(errors) + " errors in parsing of command line arguments.\n");
    return errors;
}

// An abbreviation that fits several given arguments counts as not given.
int IsArgGiven(std::string_view name) {
    build_lookup();
    if (state.given.empty()) return 0;
    int status = 0;
    return find_given(name, status) >= 0 ? 1 : 0;
}

WdText GetArgText(std::string_view name, int& status) {
    build_lookup();
    int i = find_given(name, status);
    if (i < 0) return std::nullopt;
    const CmdArg& a = state.given[static_cast<std::size_t>(i)];
    if (!a.text) {
        status = 1;
        return std::nullopt;
    }
    status = 0;
    return a.text;
}

std::int32_t GetArgInt(std::string_view name, int& status) {
    build_lookup();
    int i = find_given(name, status);
    if (i < 0) return 0;
    const CmdArg& a = state.given[static_cast<std::size_t>(i)];
    // Checked before the text, because SetArgInt and the NO forms store an integer without text.
    // Other kinds are converted from their text, so a keyword such as OLD gives status -1, not its
    // index.
    if (a.kind == 5) {
        status = 0;
        return a.ivalue;
    }
    if (!a.text) {
        status = 1;
        return 0;
    }
    std::int32_t v = 0;
    if (!WdTextReadInt(*a.text, v)) {
        status = -1;
        return 0;
    }
    status = 0;
    return v;
}

// Skips the table lookup and its checks, so the name must be written in full to reach an existing
// entry.
void SetArgInt(std::string_view name, std::int32_t value) {
    build_lookup();
    StoreArg(name, 5, value, 0.0, std::nullopt);
}

void* GetArgPointer(std::string_view, int& status) {
    build_lookup();
    status = 1;   // no pointer-valued argument is ever stored
    return nullptr;
}

void AIARGN(std::string_view name, std::int32_t& value, std::int32_t& status) {
    int s = 0;
    value = GetArgInt(WdStrFromFixed(name), s);
    status = s;
}

void AIARGP(std::string_view name, std::intptr_t& pointer, std::int32_t& status) {
    int s = 0;
    pointer = reinterpret_cast<std::intptr_t>(GetArgPointer(WdStrFromFixed(name), s));
    status = s;
}

void AIARGT(std::string_view name, std::string& text, std::int32_t& status) {
    // Filled before the lookup, so the caller gets blanks when there is no value.
    std::fill(text.begin(), text.end(), ' ');
    int s = 0;
    WdText value = GetArgText(WdStrFromFixed(name), s);
    status = s;
    // A cut value replaces the status 0 of the lookup, but the part that fits is still delivered.
    if (value && WdStrToFixed(value, text) == 1) status = -4;
}

// Refers to the live list: storing another argument may move the elements, so references to single
// entries should not be kept.
const std::vector<CmdArg>& CmdLineArgs() { return state.given; }
int CmdLineReportLevel() { return state.report_level; }

// Produces text for ParseArgText, which removes the quotes added here. Only slash arguments with
// "=" and white space are quoted; other words are joined as they are.
std::string CmdLineJoin(int argc, const char* const* argv) {
    std::string r;
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i] ? argv[i] : "";
        bool has_space = std::any_of(word.begin(), word.end(), space);
        std::size_t eq = word.find('=');
        if (has_space && !word.empty() && word[0] == '/' && eq != std::string::npos) {
            std::string value = word.substr(eq + 1);
            // Double quotes unless the value contains one, then single quotes: a value of say "hi"
            // all becomes '...' around it, because the parser ends at the first matching quote.
            char q = value.find('"') == std::string::npos ? '"' : '\'';
            word = word.substr(0, eq + 1) + q + value + q;
        }
        if (i > 1) r += ' ';
        r += word;
    }
    return r;
}

// Also drops the lookup lists and the positional and message counters; the next public call builds
// the lists again.
void CmdLineReset() { state = CmdLineState{}; }

}  // namespace quillane
