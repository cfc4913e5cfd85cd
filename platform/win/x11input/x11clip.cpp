// platform/win/x11input/x11clip.cpp: the clipboard's text between the layer (UTF-8, CR LF) and the
// selection targets UTF8_STRING (LF) and STRING (Latin-1, LF); UTF-8 checking; cursors.
#include "platform/win/x11input/x11input.h"
#include "platform/win/x11input/x11internal.h"

#include <X11/cursorfont.h>

namespace quillane::win::x11input {

namespace detail {

// Turns clipboard text from the layer's form into either selection encoding and back, and maps
// cursor shapes to font glyphs. Incoming bytes are cut at the first NUL, made valid UTF-8 and then
// given CR LF; outgoing text first loses the CR of each CR LF and is then narrowed to Latin-1 if
// needed. The decoder underneath needs a position inside the input and returns -1 with length 1
// for a bad sequence, so callers that advance by length always move on.
long DecodeUtf8(std::string_view in, std::size_t at, std::size_t& length) {
    length = 1;
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(in[i]); };
    unsigned char c = b(at);
    if (c < 0x80) return c;
    int extra = 0;
    long cp = 0, min = 0;
    // 0xc0 and 0xc1 are left out: they could only begin overlong forms of characters below 0x80.
    if (c >= 0xc2 && c <= 0xdf) {
        extra = 1, cp = c & 0x1f, min = 0x80;
    } else if (c >= 0xe0 && c <= 0xef) {
        extra = 2, cp = c & 0x0f, min = 0x800;
    } else if (c >= 0xf0 && c <= 0xf4) {
        extra = 3, cp = c & 0x07, min = 0x10000;
    } else {
        return -1;
    }
    // Tests the index of the last byte needed: for "a\xe2\x82" at 1, 1 + 2 is not below the size
    // 3, so the sequence is cut short.
    if (at + extra >= in.size()) return -1;
    for (int i = 1; i <= extra; ++i) {
        unsigned char d = b(at + i);
        if ((d & 0xc0) != 0x80) return -1;
        cp = (cp << 6) | (d & 0x3f);
    }
    // min rejects longer overlong forms: E0 80 AF decodes to 0x2f, below 0x800.
    if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return -1;
    length = static_cast<std::size_t>(extra) + 1;
    return cp;
}

// Expects a code point from 0 to 0x10ffff and does not check it. 0x20ac takes the third branch and
// gives E2 82 AC.
void AppendCodePoint(long cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

void AppendUtf8(std::string_view in, std::string& out) {
    for (std::size_t i = 0; i < in.size();) {
        std::size_t n = 1;
        long cp = DecodeUtf8(in, i, n);
        if (cp < 0) {
            // Replaces one byte only, as length is 1 here; the bytes after it are tried afresh.
            AppendCodePoint(0xfffd, out);
        } else {
            out.append(in.substr(i, n));
        }
        i += n;
    }
}

}  // namespace detail

using namespace detail;

const char* const kSelectionTargets[3] = {"TARGETS", "UTF8_STRING", "STRING"};

namespace {

// Drops a CR only directly before a LF, so "\r\r\n" keeps its first CR.
std::string WithoutCr(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

// Up to the first NUL, a lone LF as CR LF.
std::string WithCrLf(std::string_view text) {
    // With no NUL, find returns npos and substr keeps the whole text.
    text = text.substr(0, text.find('\0'));
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Looks back in the input, not in out, so an existing CR LF gets no second CR.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

}  // namespace

std::string ToUtf8String(std::string_view layer_text) { return WithoutCr(layer_text); }

std::string ToLatin1String(std::string_view layer_text) {
    std::string text = WithoutCr(layer_text), out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        long cp = DecodeUtf8(text, i, n);
        // An invalid byte, decoded as -1, also becomes "?".
        out += (cp >= 0 && cp <= 0xff) ? static_cast<char>(cp) : '?';
        i += n;
    }
    return out;
}

std::string FromUtf8String(std::string_view data) {
    std::string text;
    AppendUtf8(data.substr(0, data.find('\0')), text);
    return WithCrLf(text);
}

std::string FromLatin1String(std::string_view data) {
    std::string text;
    // unsigned char keeps 0xe9 at 233; a negative value would take the one-byte branch and put a
    // raw byte into the UTF-8.
    for (unsigned char c : data.substr(0, data.find('\0'))) AppendCodePoint(c, text);
    return WithCrLf(text);
}

// data is written only when the result is true; for another target it keeps its old contents.
bool SelectionData(std::string_view target, std::string_view layer_text, std::string& data) {
    if (target == "UTF8_STRING") {
        data = ToUtf8String(layer_text);
        return true;
    }
    if (target == "STRING") {
        data = ToLatin1String(layer_text);
        return true;
    }
    return false;
}

TextTarget ChooseTextTarget(const std::vector<std::string>& offered) {
    TextTarget best = TextTarget::kNone;
    for (const std::string& t : offered) {
        if (t == "UTF8_STRING") return TextTarget::kUtf8String;
        if (t == "STRING") best = TextTarget::kString;
    }
    return best;
}

std::string FromSelection(TextTarget target, std::string_view data) {
    switch (target) {
    case TextTarget::kUtf8String: return FromUtf8String(data);
    case TextTarget::kString: return FromLatin1String(data);
    default: return {};
    }
}

unsigned FontCursorOf(int shape) {
    // the screen driver's table: 0 arrow, 1 2 4 9 cross, 3 up arrow, 5 hourglass, 6 slashed
    // circle, 7 12 north-east/south-west, 8 text beam, 10 help, 11 arrow with hourglass, 13
    // north-west/south-east, 14 four ways, 15 north-south, 16 west-east
    static const unsigned table[17] = {
        XC_left_ptr,          XC_crosshair,         XC_crosshair,          XC_sb_up_arrow,
        XC_crosshair,         XC_watch,             XC_X_cursor,           XC_bottom_left_corner,
        XC_xterm,             XC_crosshair,         XC_question_arrow,     XC_watch,
        XC_bottom_left_corner, XC_bottom_right_corner, XC_fleur,           XC_sb_v_double_arrow,
        XC_sb_h_double_arrow,
    };
    // The range check comes before the lookup, so an unknown shape gets the arrow and never reads
    // outside the table.
    return shape >= 0 && shape <= 16 ? table[shape] : XC_left_ptr;
}

}  // namespace quillane::win::x11input
