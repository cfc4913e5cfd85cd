// wendix/services/textpath.cpp: text and path routines. Paths are split at "/" and at the
// backslash alike.
#include "wendix/services/textpath.h"

#include <unistd.h>

#include <cctype>
#include <vector>

namespace quillane {
namespace {

// Takes texts and paths apart and puts them together, with an empty optional standing for "no
// text". The path routines all rest on WdLastBackslash: its result plus one is where the file name
// starts, and its -1 for "no separator" turns into 0, the whole text. Input lines and the working
// directory are read here too.
bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool is_separator(char c) { return c == '\\' || c == '/'; }

}  // namespace

WdText WdStrConcat(const WdText& a, const WdText& b) {
    if (!a && !b) return std::nullopt;
    // A missing side counts as empty: none and "b" give "b".
    return a.value_or("") + b.value_or("");
}

void WdStrAppend(WdText& holder, std::string_view text) {
    // Unlike WdStrConcat this always leaves a text: appending "" to none gives an empty one.
    holder = holder.value_or("") + std::string(text);
}

WdText WdStrTrim(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && is_space(text[b])) ++b;
    while (e > b && is_space(text[e - 1])) --e;
    // For " a b\t" the bounds are 1 and 4, which keeps "a b".
    if (b == e) return std::nullopt;
    return std::string(text.substr(b, e - b));
}

void WdStrCase(std::string& holder, char letter) {
    if (letter == 'L' || letter == 'l') {
        // The cast is needed because tolower is undefined for negative char values.
        for (char& c : holder) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (letter == 'U' || letter == 'u') {
        for (char& c : holder) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
}

WdText WdGetCwd() {
    // getcwd fails when the path and its terminator do not fit, so 50 bytes hold at most 49
    // characters. Any other failure also runs through all the sizes and ends in none.
    for (std::size_t size = 50; size <= 950; size += 50) {
        std::vector<char> buffer(size);
        if (::getcwd(buffer.data(), size)) return std::string(buffer.data());
    }
    return std::nullopt;
}

int WdFileAccess(std::string_view path, std::string_view letters) {
    if (path.empty()) return 0;
    int mode = F_OK;
    for (char c : letters) {
        // "X" asks for reading, not for execution; other letters are ignored.
        if (c == 'R' || c == 'r' || c == 'X' || c == 'x') mode |= R_OK;
        if (c == 'W' || c == 'w') mode |= W_OK;
    }
    // The copy supplies the terminating NUL that a string_view need not have.
    return ::access(std::string(path).c_str(), mode) == 0 ? 1 : 0;
}

int WdLastBackslash(std::string_view text) {
    // The counter stays one above the index, so the unsigned value never drops below 0.
    for (std::size_t i = text.size(); i > 0; --i)
        if (is_separator(text[i - 1])) return static_cast<int>(i - 1);
    return -1;
}

int WdExtDotPos(std::string_view text) {
    std::size_t from = static_cast<std::size_t>(WdLastBackslash(text) + 1);
    std::size_t dot = text.find('.', from);
    return dot == std::string_view::npos ? -1 : static_cast<int>(dot);
}

WdText WdFileDirPart(std::string_view path) {
    int last = WdLastBackslash(path);
    if (last < 0) return std::nullopt;
    return std::string(path.substr(0, static_cast<std::size_t>(last) + 1));
}

WdText WdFileBaseName(std::string_view path) {
    std::string_view name = path.substr(static_cast<std::size_t>(WdLastBackslash(path) + 1));
    if (!name.empty() && name[0] == '.') return std::nullopt;
    // Cuts at the first dot, so "model.old.jnl" gives "model"; without a dot the whole name stays.
    return std::string(name.substr(0, name.find('.')));
}

bool WdReadLine(std::FILE* in, std::string& line) {
    line.clear();
    if (!in) return false;
    // Byte by byte: a NUL byte stays in the line (its reader refuses it) and never hides the
    // rest of the line or joins it to the next.
    for (int c; (c = std::getc(in)) != EOF;) {
        line += static_cast<char>(c);
        if (c == '\n') return true;
    }
    // A last line without a line feed still counts; the next call then finds nothing and returns
    // false.
    return !line.empty();
}

}  // namespace quillane
