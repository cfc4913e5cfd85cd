// font0_compile: turns the hand-drawn glyphs of font 0 (font0.glyphs) into the start table, the
// language table and the byte-coded stroke stream, written out as a C++ source file.
// Usage: font0_compile <font0.glyphs> <output.cpp>. Any error stops with file, line and reason.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The twelve language-dependent codes, k = 1..12.
const int kLanguageCodes[12] = {35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};

// One step of a glyph's program. A Point is an absolute grid position with pen 1 to draw to it or
// 0 to move; a Call uses only target, the name of another glyph.
struct Command {
    enum Kind { Point, Call } kind;
    int x = 0, y = 0, pen = 0;  // Point
    std::string target;         // Call
};

// One line of the glyph file. Here position is the byte offset of the glyph's program in the
// stream. It stays 0 until the layout pass, and for good in a blank glyph.
struct Glyph {
    std::string name;
    int code = -1;  // -1 for a sub-glyph
    bool blank = false;
    std::vector<Command> commands;
    int line = 0;
    int position = 0;
};

std::string g_file;

[[noreturn]] void Fail(int line, const std::string& why) {
    std::fprintf(stderr, "%s:%d: %s\n", g_file.c_str(), line, why.c_str());
    std::exit(1);
}

// Each half must be used up entirely by strtol, so "3x,4" and "3,4,5" are refused. x and y are
// written only when both halves parse; the caller checks the range.
bool ParsePoint(const std::string& text, int& x, int& y) {
    std::size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    char* end = nullptr;
    std::string xs = text.substr(0, comma), ys = text.substr(comma + 1);
    if (xs.empty() || ys.empty()) return false;
    long xv = std::strtol(xs.c_str(), &end, 10);
    if (*end != '\0') return false;
    long yv = std::strtol(ys.c_str(), &end, 10);
    if (*end != '\0') return false;
    x = static_cast<int>(xv);
    y = static_cast<int>(yv);
    return true;
}

// Fits a coordinate into four bits. This holds only for -5..10, which main enforces: 11 would read
// the same as -1.
int Nibble(int v) { return v >= 0 ? v : 10 - v; }  // -1..-5 -> 11..15

// Bytes of one glyph's program; the state (x, y) is known only from the glyph's start, until a call.
std::vector<std::uint8_t> Encode(const Glyph& g, const std::map<std::string, const Glyph*>& names) {
    std::vector<std::uint8_t> bytes;
    bool known = g.code >= 0;  // a glyph starts at the origin; a sub-glyph wherever it is called
    int cx = 0, cy = 0;
    for (const Command& c : g.commands) {
        if (c.kind == Command::Call) {
            int target = names.at(c.target)->position;
            // The high bit marks a call, and the 12-bit target is split over two bytes: position
            // 300 (0x12C) gives 0x81, 0x2C. A target above 4095 would spill into the other bits of
            // the first byte, so main refuses it.
            bytes.push_back(static_cast<std::uint8_t>(0x80 | (target >> 8)));
            bytes.push_back(static_cast<std::uint8_t>(target & 0xFF));
            // The called glyph may leave the pen anywhere, so the next point must be written in
            // full.
            known = false;
            continue;
        }
        int pen = c.pen << 4;
        // When one coordinate is unchanged, a single byte carries the other, as an absolute value
        // and not a distance. From (0, 0), D5,0 gives 0x20 + 0x10 + 5 = 0x35 and D0,-2 gives 0x40
        // + 0x10 + 12 = 0x5C.
        if (known && c.y == cy) {
            bytes.push_back(static_cast<std::uint8_t>(0x20 | pen | Nibble(c.x)));
        } else if (known && c.x == cx) {
            bytes.push_back(static_cast<std::uint8_t>(0x40 | pen | Nibble(c.y)));
        } else {
            // The full form takes two bytes, y first: D3,7 gives 0x77, 0x03. The second byte is 0
            // when x is 0, so a zero ends a program only where a command would begin.
            bytes.push_back(static_cast<std::uint8_t>(0x60 | pen | Nibble(c.y)));
            bytes.push_back(static_cast<std::uint8_t>(Nibble(c.x)));
        }
        known = true;
        cx = c.x;
        cy = c.y;
    }
    // No command starts with 0, since each first byte has at least one of the top three bits set.
    bytes.push_back(0);
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: font0_compile <font0.glyphs> <output.cpp>\n");
        return 2;
    }
    g_file = argv[1];
    std::ifstream in(argv[1]);
    if (!in) Fail(0, "cannot read the file");

    std::vector<Glyph> glyphs;
    std::map<int, int> substitute;  // language 2: code -> code whose glyph it shows
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        std::size_t hash = text.find('#');
        if (hash != std::string::npos) text.erase(hash);
        std::istringstream words(text);
        std::string first;
        if (!(words >> first)) continue;
        if (first == "language") {
            std::string language, pair;
            words >> language;
            if (language != "2") Fail(lineNo, "only language 2 has substitutions");
            while (words >> pair) {
                std::size_t eq = pair.find('=');
                if (eq == std::string::npos) Fail(lineNo, "expected code=code: " + pair);
                substitute[std::atoi(pair.substr(0, eq).c_str())] = std::atoi(pair.substr(eq + 1).c_str());
            }
            continue;
        }
        Glyph g;
        g.line = lineNo;
        if (first == "sub") {
            if (!(words >> g.name)) Fail(lineNo, "a sub-glyph needs a name");
        } else {
            char* end = nullptr;
            long code = std::strtol(first.c_str(), &end, 10);
            if (*end != '\0' || code < 32 || (code > 127 && code < 160) || code > 255)
                Fail(lineNo, "expected a code 32..127 or 160..255, or sub: " + first);
            g.code = static_cast<int>(code);
            if (!(words >> g.name)) Fail(lineNo, "a glyph needs a name");
        }
        std::string word;
        // The pen carries over to later points on the same line: in "M0,0 D5,0 5,7" the last two
        // are both drawn. A call does not reset it.
        int pen = -1;
        while (words >> word) {
            if (word == "blank") {
                g.blank = true;
                continue;
            }
            Command c;
            // The target name is looked up only after the whole file is read, so a glyph may call
            // one that is drawn further down.
            if (word[0] == '@') {
                c.kind = Command::Call;
                c.target = word.substr(1);
                g.commands.push_back(c);
                continue;
            }
            std::string point = word;
            if (word[0] == 'M' || word[0] == 'D') {
                pen = word[0] == 'D' ? 1 : 0;
                point = word.substr(1);
            }
            if (pen < 0) Fail(lineNo, "a point before any M or D: " + word);
            c.kind = Command::Point;
            c.pen = pen;
            if (!ParsePoint(point, c.x, c.y)) Fail(lineNo, "cannot read the point " + word);
            if (c.x < -5 || c.x > 10 || c.y < -5 || c.y > 10) Fail(lineNo, "point outside -5..10: " + word);
            g.commands.push_back(c);
        }
        // Fails both for a blank with commands and for a line with neither.
        if (g.blank != g.commands.empty()) Fail(lineNo, "a glyph is either blank or has commands");
        glyphs.push_back(g);
    }

    // Names, codes and calls.
    std::map<std::string, const Glyph*> names;
    // Both maps point into glyphs, so the vector must not grow or be reordered from here on.
    std::map<int, Glyph*> byCode;
    for (Glyph& g : glyphs) {
        if (!names.emplace(g.name, &g).second) Fail(g.line, "name used twice: " + g.name);
        if (g.code >= 0 && !byCode.emplace(g.code, &g).second) Fail(g.line, "code drawn twice");
    }
    // Ensures that the lookups by code for the start table find an entry for each of the 192
    // codes.
    for (int c = 32; c <= 255; ++c) {
        if (c > 127 && c < 160) continue;
        if (!byCode.count(c)) Fail(lineNo, "code " + std::to_string(c) + " has no glyph line");
    }
    if (!byCode.at(32)->blank) Fail(byCode.at(32)->line, "the blank must be blank");
    for (const Glyph& g : glyphs)
        for (const Command& c : g.commands)
            if (c.kind == Command::Call && !names.count(c.target)) Fail(g.line, "no glyph named " + c.target);
    // Depth of calls: at most five (and no cycles).
    std::map<std::string, int> depth;
    auto depthOf = [&](auto&& self, const Glyph& g, int guard) -> int {
        if (guard > 5) Fail(g.line, "calls nest more than five deep from here");
        // A depth is stored only after the glyph's calls have returned, so a cycle never finds one
        // and recurses until guard passes 5.
        if (depth.count(g.name)) return depth[g.name];
        int d = 0;
        for (const Command& c : g.commands)
            if (c.kind == Command::Call) d = std::max(d, 1 + self(self, *names.at(c.target), guard + 1));
        return depth[g.name] = d;
    };
    for (const Glyph& g : glyphs) depthOf(depthOf, g, 0);

    // Layout: position 0 is the blank (a single end byte), then every sub-glyph and glyph with
    // strokes in file order. A command's size does not depend on positions, so one pass with
    // placeholder targets fixes the positions and a second one encodes.
    int position = 1;
    for (Glyph& g : glyphs) {
        // Blank glyphs keep position 0 and so share the single end byte there.
        if (g.blank) continue;
        g.position = position;
        position += static_cast<int>(Encode(g, names).size());
    }
    std::vector<std::uint8_t> stream(1, 0);
    for (Glyph& g : glyphs) {
        if (g.blank) continue;
        // Glyphs with a code may lie beyond 4095, since the start table holds full integers; the
        // loop below refuses those that are called.
        if (g.code < 0 && g.position > 4095) Fail(g.line, "sub-glyph beyond position 4095, out of a call's reach");
        std::vector<std::uint8_t> bytes = Encode(g, names);
        if (static_cast<int>(stream.size()) != g.position) Fail(g.line, "layout changed between passes");
        stream.insert(stream.end(), bytes.begin(), bytes.end());
    }
    for (const Glyph& g : glyphs)
        for (const Command& c : g.commands)
            if (c.kind == Command::Call && names.at(c.target)->position > 4095)
                Fail(g.line, "call target beyond position 4095: " + c.target);

    // Start and language tables.
    auto startOf = [&](int code) { return byCode.at(code)->blank ? 0 : byCode.at(code)->position; };
    std::vector<int> start(192);
    for (int e = 0; e < 192; ++e) {
        // Entries 0..95 are codes 32..127 and entries 96..191 are codes 160..255, skipping the
        // gap: entry 96 is code 160.
        int code = e < 96 ? e + 32 : e + 64;
        start[e] = startOf(code);
        for (int k = 1; k <= 12; ++k)
            if (kLanguageCodes[k - 1] == code) start[e] = -k;
    }
    int language[11][12];
    for (int l = 1; l <= 11; ++l)
        for (int k = 1; k <= 12; ++k) {
            int code = kLanguageCodes[k - 1];
            // Substitution is a single step: the replacement code is not looked up again.
            if (l == 2 && substitute.count(code)) code = substitute[code];
            language[l - 1][k - 1] = startOf(code);
        }

    // Opened only after the checks on the glyphs, so bad input leaves an existing output file
    // untouched.
    std::ofstream out(argv[2]);
    out << "// Generated by font0_compile from font0.glyphs; edit that file, not this one.\n"
        << "#include \"graphics/font/font_tables.h\"\n\nnamespace quillane::font_tables {\n\n"
        << "const std::int32_t kFont0Start[192] = {";
    for (int e = 0; e < 192; ++e) out << (e % 12 ? " " : "\n    ") << start[e] << ",";
    out << "\n};\n\nconst std::int32_t kFont0Language[11][12] = {\n";
    for (int l = 0; l < 11; ++l) {
        out << "    {";
        for (int k = 0; k < 12; ++k) out << language[l][k] << (k < 11 ? ", " : "");
        out << "},\n";
    }
    out << "};\n\nconst int kFont0Bytes = " << stream.size() << ";\n";
    // The byte count is already written, so it excludes this padding byte. The loop below reads
    // bytes in pairs and needs an even size.
    if (stream.size() % 2) stream.push_back(0);
    out << "const int kFont0Words = " << stream.size() / 2 << ";\n\nconst std::int32_t kFont0Stream[] = {";
    // The first byte of a pair is the high one: 0x81, 0x2C becomes 129 * 256 + 44 = 33068.
    for (std::size_t i = 0; i < stream.size(); i += 2)
        out << ((i / 2) % 10 ? " " : "\n    ") << (stream[i] * 256 + stream[i + 1]) << ",";
    out << "\n};\n\n}  // namespace quillane::font_tables\n";
    if (!out) Fail(0, std::string("cannot write ") + argv[2]);
    return 0;
}
