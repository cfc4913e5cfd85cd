// graphics/vecdrv/svg/svgdrv.cpp: the SVG driver's frame: entry, open and page geometry,
// describe, status, flush and escapes, the writer and its number formats, the documents and
// pages, and the command interpretation with transformation, attributes and colours.
#include "graphics/vecdrv/svg/svgdrv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "graphics/core/voxa.h"
#include "graphics/vecdrv/postscript/vdwrite.h"
#include "graphics/vecdrv/svg/svg_state.h"
#include "wendix/services/sysserv.h"

namespace quillane {

namespace svg_detail {

namespace {

constexpr std::int32_t kFailed = 232;   // error 23, severity 2: a warning

// Open copies these sixteen rows into the colour table; rows 16 to 255 are not touched by it and
// change only through DefineColours.
constexpr std::int32_t kDefaultColours[16][3] = {
    {255, 255, 255}, {0, 0, 0},      {255, 0, 0},    {0, 255, 0},     {0, 0, 255},   {0, 255, 255},
    {255, 0, 255},   {255, 255, 0},  {219, 147, 112}, {35, 107, 142}, {255, 127, 0},
    {219, 112, 219}, {204, 127, 50}, {204, 50, 50},  {142, 35, 107},  {165, 42, 42}};

constexpr std::int32_t kDescription[24] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0,
                                           33, 20, 1, 4, 0, 255, 1, 2, 0, 0, 0, 0};

float Real(const std::int32_t* b, int word) { return VxWordReal(b[word]); }
// b[0] counts the words that follow it, the command word b[1] included, so a command with two
// operands needs b[0] >= 3 and its first operand is b[2].
bool Has(const std::int32_t* b, std::int32_t operands) { return b[0] >= 1 + operands; }

// Builds the linear mapping that PointCommand applies: element 0 of each array is an x extent and
// element 1 the x position that must coincide, then the same for y. With window {2, 1} and
// viewport {1, 0.5} in x, ax is 4095.5 and bx is 0, so a world x of 2 lands on 8191. A zero extent
// would divide by zero; the old factors and the valid flag then stay as they were.
void Recompute() {
    State& s = S();
    if (s.window[0] == 0.0f || s.window[2] == 0.0f) return;   // no usable window
    s.ax = s.viewport[0] / s.window[0] * 8191.0f;
    s.bx = s.viewport[1] * 8191.0f - s.window[1] * s.ax;
    s.ay = s.viewport[2] / s.window[2] * 8191.0f;
    s.by = s.viewport[3] * 8191.0f - s.window[3] * s.ay;
    s.valid = true;
}

// Opens the file by name; a failure leaves nothing written to it and is reported once.
void OpenNamed() {
    State& s = S();
    s.fd = SETPFN(95, s.name);
    // Set even when the open failed, so that PageStart still moves on to the next name and tries
    // again there.
    s.by_name = true;
    s.no_output = s.fd < 0;
    if (s.no_output && s.pending == 0) s.pending = kFailed;
}

// A close that fails (the last of the data did not reach the disk) is a failed write too.
void CloseNamed() {
    State& s = S();
    // The buffered text has to go out while the descriptor is still open.
    Flush();
    if (s.by_name && !s.no_output && SYCLOS(s.fd) != 0 && s.pending == 0) s.pending = kFailed;
}

void Open() {
    State& s = S();
    VxControlArea& c = VxControl();
    auto option = [&c](int k) { return c.param[5 + k]; };
    // The largest candidate wins, and 1 stands for no descriptor given, which is what lets the
    // file name below take effect. With option word 1 at 0 and a driver status of 135, the result
    // is 135 % 128 = 7 and the name is ignored. Negative values lose against the 1.
    s.fd = std::max({1, option(1), c.driver_status % 128});
    s.by_name = false;
    s.no_output = false;
    s.pending = 0;
    s.out.clear();
    s.line = 0;
    s.in_document = false;
    s.group_open = false;

    std::int32_t lengths[2] = {0, 0};
    std::string names[2] = {std::string(255, ' '), std::string(255, ' ')};
    GETDOP(nullptr, 0, nullptr, 0, lengths, names, 2);
    if (s.fd == 1 && lengths[0] > 0) {
        s.name = names[0].substr(0, static_cast<std::size_t>(std::min(lengths[0], 255))) + ".svg";
        OpenNamed();
    }
    if (lengths[1] >= 1)
        s.title = names[1].substr(0, static_cast<std::size_t>(std::min(lengths[1], 255)));
    else
        s.title = "VOXA-F SVG";

    s.background = option(2);
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < 3; ++k) s.table[i][k] = kDefaultColours[i][k];
    s.charset = c.param[2] & 0xff;
    c.param[3] = 0;
    c.param[4] = 0;
    c.param[5] = 33;

    s.width_mm = option(6);
    s.height_mm = option(7);
    if (s.width_mm < 1 || s.height_mm < 1) s.width_mm = s.height_mm = 150;
    // The shorter side of the page spans 8191 units and the longer one proportionally more. For
    // 300 by 200 mm, m is 200, rx 1.5, ry 1 and u 40.955 units per mm, which gives a view box of
    // 12287 by 8191.
    const float m = static_cast<float>(std::min(s.width_mm, s.height_mm));
    s.rx = static_cast<float>(s.width_mm) / m;
    s.ry = static_cast<float>(s.height_mm) / m;
    s.u = 8191.0f / m;
    s.hdev = static_cast<std::int32_t>(8191.0f * s.ry + 0.5f);
    // Both lengths are millimetres turned into units by u: the default line width is 0.2 mm, and
    // the hatch tile is option word 5 in tenths of a millimetre, or 2.5 mm when that is zero or
    // negative.
    s.d = 0.2f * s.u;
    s.tile = option(5) > 0 ? 0.1f * static_cast<float>(option(5)) * s.u : 2.5f * s.u;
    s.reals = {s.rx, s.ry, 10000.0f, m / 1000.0f, 0.125f * s.tile / 8191.0f, 50.0f};

    // Equal window and viewport map world 0 to 1 onto 0 to 8191. As valid is false, the first
    // picture computes the factors unless a window command did so before it.
    s.window = {1, 0.5f, 1, 0.5f};
    s.viewport = {1, 0.5f, 1, 0.5f};
    s.valid = false;
    s.scale_req = 1;
    s.count = 0;
    s.pen = 0;
    s.fill_style = 0;
    s.align = 0;
    s.font = 0;
    s.marker_size = 0;   // markers before a size get 3 mm
    s.cap = s.join = 0;
    s.miter = 4.0f;
    s.arc_flag = s.text_flag = false;
    s.page = 0;
    // No document head is written at open; the first picture starts page one.
    s.new_page = true;
}

// Answers two requests at once: the driver status says how many description words to copy,
// param[2] how many reals. Both counts are clamped to the table sizes, so a larger request gets a
// shorter answer and a negative one gets nothing. b[0] is left alone.
void Describe() {
    VxControlArea& c = VxControl();
    std::int32_t* b = VxBuffer();
    const std::int32_t n = std::clamp(c.driver_status, 0, 24);
    for (int i = 0; i < n; ++i) b[1 + i] = kDescription[i];
    const std::int32_t r = std::clamp(c.param[2], 0, 6);
    for (int i = 0; i < r; ++i) b[kVxRealAnswer + i] = VxRealWord(S().reals[static_cast<std::size_t>(i)]);
}

void Escape() {
    State& s = S();
    VxControlArea& c = VxControl();
    const std::int32_t* b = VxBuffer();
    // Comes before the settings change, so that a line still being collected is written with the
    // cap, join and miter limit it was drawn under.
    EndElement();
    if (c.driver_status == 2335 && c.param[1] > 0) {
        s.cap = std::clamp(b[1], 0, 2);
    } else if (c.driver_status == 2336) {
        if (c.param[1] > 0) s.join = std::clamp(b[1], 0, 2);
        if (c.param[3] > 0) s.miter = VxWordReal(b[kVxRealAnswer]);
    }
}

// Scales both reals in place. They travel as integer words, so each is decoded, multiplied and
// encoded again.
void TextWidth() {
    VxControlArea& c = VxControl();
    const float f = FontWidthFactor(S().font);
    c.param[1] = VxRealWord(VxWordReal(c.param[1]) * f);
    c.param[2] = VxRealWord(VxWordReal(c.param[2]) * f);
}

// Writes the title: its characters as in texts, without national replacements; a '^' is a
// conditional line end.
void Title() {
    State& s = S();
    const std::int32_t n = TXTLEN(s.title);
    for (std::int32_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(s.title[static_cast<std::size_t>(i)]);
        if (c == '^')
            SvgLit("^");
        else
            WriteCharacter(0, c);
    }
}

void DocumentHead() {
    State& s = S();
    s.in_document = true;
    // Group ids need to be unique only within one document, so each page counts from g1 again.
    s.groups = 0;
    const auto vw = static_cast<std::int32_t>(8191.0f * s.rx + 0.5f);
    const auto vh = static_cast<std::int32_t>(8191.0f * s.ry + 0.5f);
    SvgLit("<?xml version=\"1.0\" standalone=\"no\"?>^");
    SvgLit("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\"^");
    SvgLit("  \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">^");
    SvgLit("<svg width=\"");
    SvgInt(s.width_mm);
    SvgLit("mm\" height=\"");
    SvgInt(s.height_mm);
    SvgLit("mm\" version=\"1.1\"^");
    SvgLit("     viewBox=\"0 0 ");
    SvgInt(vw);
    Put(' ');
    SvgInt(vh);
    SvgLit("\" preserveAspectRatio=\"none\"^");
    SvgLit("     xmlns=\"http://www.w3.org/2000/svg\">^");
    SvgLit("<title>");
    Title();
    SvgLit("</title>^");
    // A negative background index means no background rectangle at all, which leaves the page
    // transparent. Indexes above 255 use the last colour.
    if (s.background >= 0) {
        SvgLit("<rect x=\"0\" y=\"0\" width=\"");
        SvgInt(vw);
        SvgLit("\" height=\"");
        SvgInt(vh);
        SvgLit("\" fill=");
        SvgColour(std::min(s.background, 255));
        SvgLit(" />^");
    }
    WriteOut();
    SvgLit("^");
    s.colour_cur = -1;
    s.type_cur = 999;
    s.width_cur = -1;
    s.scale_cur = -1;
    s.count = 0;
    s.estate = 0;
    s.in_element = 0;
    s.arc_flag = s.text_flag = false;
    // A url(#id) reference resolves within its own document, so the hatches and gradients must be
    // defined again on each page that uses them.
    s.defined.clear();
}

// Ends the document: whatever element or group is still open is ended first, so that the
// document stays well-formed.
void DocumentEnd() {
    State& s = S();
    // An open text has a group of its own inside the picture's group, so it has to be closed
    // before the picture's end tag.
    EndElement();
    if (s.group_open) SvgLit("</g>^");
    s.group_open = false;
    SvgLit("</svg>^");
    Flush();
    s.in_document = false;
}

// The first page goes into whatever Open set up. For later pages the previous document is ended
// first; a named output then moves to the next file name, while a given descriptor receives the
// documents one after another.
void PageStart() {
    State& s = S();
    if (s.page > 0) {
        DocumentEnd();
        if (s.by_name) {
            CloseNamed();
            s.name = SvgNextFileName(s.name);
            OpenNamed();
        }
    }
    ++s.page;
    DocumentHead();
}

void EndOfDocument() {
    State& s = S();
    if (s.in_document) DocumentEnd();
    if (s.by_name) {
        CloseNamed();
        // From here on output goes to descriptor 1. The failure flag belonged to the named file
        // and must not silence that descriptor.
        s.by_name = false;
        s.no_output = false;
        s.fd = 1;
    }
    // Page 0 tells the next PageStart that no earlier document is left to end.
    s.page = 0;
}

// A number of 1 or more begins a picture, anything lower ends the current one. Beginning one while
// another is open closes the earlier group first; when a new page is due, PageStart does that
// through DocumentEnd.
void Picture(std::int32_t g) {
    State& s = S();
    if (g >= 1) {
        if (s.new_page) {
            PageStart();
            s.new_page = false;
        } else if (s.group_open) {
            EndElement();
            SvgLit("</g>^");
        }
        if (!s.valid) Recompute();
        // Requested and current values start out equal, so an attribute command that merely
        // repeats a default does not break off an element. The current width matches the
        // stroke-width written on the group below.
        s.type_req = s.type_cur = 1;
        s.width_req = s.width_cur = s.d;
        s.scale_req = s.scale_cur = 1;
        s.colour_req = s.colour_cur = 1;
        s.estate = 0;
        s.in_element = 0;
        // Ids are names: a letter first, and unique in the document whatever the picture
        // numbers are.
        SvgLit("<g id=\"g");
        SvgInt(++s.groups);
        SvgLit("\" stroke-width=\"");
        SvgReal(s.d, 1);
        SvgLit("\">^");
        s.group_open = s.in_document;
    } else {
        EndElement();
        if (s.group_open) SvgLit("</g>^");
        s.group_open = false;
        WriteOut();
    }
}

// Indexes outside 0 to 255 select colour 1. The open element is ended before the new colour is
// stored, so that whatever is still collected is written while the old colour is current;
// SetLineType and SetWidth keep the same order.
void SelectColour(std::int32_t i) {
    State& s = S();
    if (i > 255 || i < 0) i = 1;
    s.colour_req = i;
    if (i != s.colour_cur) {
        EndElement();
        s.colour_cur = i;
    }
}

void DefineColours(const std::int32_t* b, std::int32_t words) {
    State& s = S();
    const std::int32_t f = b[2];
    if (f > 255 || f < 0) return;
    // Two words are the command and the start index, the rest are triples, and an incomplete last
    // one is dropped. With 11 words and a start of 254 there are three triples, but last is 255,
    // so the third is ignored.
    const std::int32_t triples = (words - 2) / 3;
    if (triples <= 0) return;
    const std::int32_t last = std::min(f + triples - 1, 255);
    for (std::int32_t i = f; i <= last; ++i)
        for (int k = 0; k < 3; ++k)
            s.table[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] =
                std::clamp(b[3 + 3 * (i - f) + k], 0, 255);
    if (s.colour_cur >= f && s.colour_cur <= last) {
        EndElement();
        s.colour_cur = s.colour_req;
        WriteOut();
    }
}

void SetLineType(std::int32_t v) {
    State& s = S();
    s.type_req = (v > 5 || v < 1) ? 1 : v;
    if (s.type_req != s.type_cur) {
        EndElement();
        s.type_cur = s.type_req;
        s.scale_cur = s.scale_req;
    }
}

void SetWidth(float w, bool any_change) {
    State& s = S();
    s.width_req = w;
    // Without any_change, differences up to 0.1 unit are ignored to avoid needless new elements:
    // with a current width of 8.191, a request for 8.127 keeps the element open.
    const bool differs = any_change ? w != s.width_cur : std::fabs(w - s.width_cur) > 0.1f;
    if (differs) {
        EndElement();
        s.width_cur = w;
    }
}

void FillStyle(std::int32_t v) {
    State& s = S();
    // Fill commands toggle: while an area is open, the next one closes it whatever its value, and
    // a further command is needed to start another area.
    if (s.fill_style != 0) {
        EndElement();
        s.fill_style = 0;
        s.pen = 2;
        return;
    }
    std::int32_t style = 0;
    if (v == 1) style = 1;
    else if (v >= 128 && 128 * s.fill_high + v >= 128) style = 128 * s.fill_high + v;
    if (style == 0) return;   // 0, 2-127, or below 128 through a negative high part: no fill
    s.fill_style = style;
    EndElement();
    // State 10 means that the path head is out but its d attribute is not yet begun; EndElement
    // uses this to close an empty area correctly. It must be set after the EndElement call above,
    // which would otherwise take the previous element for such an area.
    s.estate = 10;
    s.count = 0;
    FillHead(style);
}

// Maps the point to device units and files it by sub-code: 0 to 2 move, 3 draws, 5 stores the
// baseline end of a text and 9 the point that gives its height and slant. Text later reads these
// together with the last point, so they have to be sent before the text command.
void PointCommand(std::int32_t sub, float wx, float wy) {
    State& s = S();
    const float x = wx * s.ax + s.bx;
    const float y = wy * s.ay + s.by;
    switch (sub) {
        case 0:
        case 1:
        case 2:
            s.lx = x;
            s.ly = y;
            // Text appends to an open text element only while pen is 1, so a move outside an area
            // makes the next string start a new element.
            if (s.fill_style == 0) s.pen = 2;
            return;
        case 3:
            if (s.fill_style != 0 && (s.estate == 10 || s.estate == 11))
                CollectVertex(x, y);
            else
                CollectDraw(x, y);
            // Updated after the collecting call, which therefore still finds the start of the
            // segment in lx and ly.
            s.lx = x;
            s.ly = y;
            return;
        case 5:
            s.x2 = x;
            s.y2 = y;
            return;
        case 9:
            s.x3 = x;
            s.y3 = y;
            return;
        default: return;
    }
}

void Command() {
    State& s = S();
    const std::int32_t* b = VxBuffer();
    if (b[0] < 1) return;
    const std::int32_t words = std::min(b[0], kVxBufferWords - 1);
    const std::int32_t w = b[1];
    // The low four bits are the opcode, the next four the sub-code, and the rest a value: 0x318 is
    // opcode 8, sub-code 1, value 3, which selects line type 3.
    const std::int32_t opcode = w & 15;
    const std::int32_t sub = (w >> 4) & 15;
    switch (opcode) {
        case 4:
            if (sub == 4 && Has(b, 1)) {
                s.align = Real(b, 2);
            } else if (sub == 6 && Has(b, 1)) {
                s.marker_size = Real(b, 2) * 8191.0f;
                // Written as a negated comparison so that NaN, like any size under 0.5 mm, falls
                // back to 3 mm.
                if (!(s.marker_size >= 0.5f * s.u)) s.marker_size = 3.0f * s.u;
            } else if (sub == 7 && Has(b, 2)) {
                s.char_w = Real(b, 2);
                s.char_h = Real(b, 3);
            } else if ((sub == 8 || sub == 9) && Has(b, 4)) {
                s.viewport = {Real(b, 2), Real(b, 3), Real(b, 4), Real(b, 5)};
                // Only marks the mapping as stale. Points keep using the old factors until a
                // window command or the next picture recomputes them.
                s.valid = false;
            } else if ((sub == 10 || sub == 11) && Has(b, 4)) {
                s.window = {Real(b, 2), Real(b, 3), Real(b, 4), Real(b, 5)};
                Recompute();
            }
            return;
        case 5:
            if (Has(b, 2)) PointCommand(sub, Real(b, 2), Real(b, 3));
            return;
        case 7:
            if (sub == 1) Text(b, words);
            return;
        case 8: {
            const std::int32_t value = w >> 8;
            switch (sub) {
                case 0: Marker(value > 8 || value < 0 ? 0 : value); return;
                case 1: SetLineType(value); return;
                case 2: {
                    float width;
                    // Two straight scales meet at value 128, the default width. With d at 8.191,
                    // 64 gives 4.0955, 128 gives 8.191 and 255 gives 12 units; the floor of 0.01
                    // keeps zero and negative values from producing no width.
                    if (value < 128)
                        width = std::max(0.01f, s.d * static_cast<float>(value) / 128.0f);
                    else
                        width = s.d + static_cast<float>(std::min(value, 255) - 128) * (12.0f - s.d) / 127.0f;
                    SetWidth(width, false);
                    return;
                }
                case 4:
                    if (value == 255)
                        EndOfDocument();
                    else
                        s.new_page = true;
                    return;
                case 8:
                case 9: Arc(value == 1 ? 1 : 0); return;
                case 11: FillStyle(value); return;
                case 12: s.charset = std::clamp(value, 0, 11); return;
                case 13: s.font = (value > 19 || value < 0) ? 0 : value; return;
                default: return;
            }
        }
        // Pictures have no sub-code; all bits above the opcode form the number, so 0x1A begins
        // picture 1.
        case 10: Picture(w >> 4); return;
        case 11:
            if (sub == 0 && Has(b, 1)) SelectColour(b[2]);
            else if (sub == 1 && Has(b, 1)) DefineColours(b, words);
            return;
        case 12: {
            const std::int32_t value = w >> 8;
            if (sub == 1) {
                // Kept for later fills until replaced. The shift drops two more bits than the
                // usual value field: a value of 32 is stored as 8, which FillStyle turns into
                // 1024.
                s.fill_high = w >> 10;
            } else if (sub == 2) {
                // The value counts tenths of the default width: 10 is the default, 20 twice that.
                SetWidth(value == 0 ? 0.01f : s.d * static_cast<float>(value) / 10.0f, true);
            } else if (sub == 3) {
                s.scale_req = value == 0 ? 1.0f : static_cast<float>(value) / 10.0f;
                // For line types 1 and 2 the new scale is only remembered; SetLineType takes it
                // over when the type changes.
                if (s.scale_req != s.scale_cur && s.type_req >= 3) {
                    EndElement();
                    s.type_cur = s.type_req;
                    s.scale_cur = s.scale_req;
                }
            }
            return;
        }
        default: return;
    }
}

}  // namespace

// After a failed write the text is thrown away instead of kept, so the buffer cannot grow, and
// nothing more is tried until the output is opened or reset. The first failure is the one left for
// the status query.
void Flush() {
    State& s = S();
    if (s.out.empty()) return;
    if (!s.no_output && !VdWriteBytes(s.fd, s.out.data(), s.out.size())) {
        s.no_output = true;
        if (s.pending == 0) s.pending = kFailed;
    }
    s.out.clear();
}

// Closes whatever is unfinished, taking one branch per call: collected points first, then an open
// arc, an open text, or an area that got too few vertices. With nothing open it writes nothing, so
// callers may use it freely before changing state.
void EndElement() {
    State& s = S();
    if (s.count >= 2) {
        WritePending(true);
    } else if (s.arc_flag) {
        SvgLit("\" />^");
        s.arc_flag = false;
        s.estate = 0;
    } else if (s.text_flag) {
        // Two end tags, because Text wraps each text element in a group that carries its
        // transform.
        SvgLit("^</text>^</g>^");
        s.text_flag = false;
        s.estate = 0;
    } else if (s.estate == 10 || s.estate == 11) {
        // A filled area with fewer than two vertices: its head is open, close it empty.
        if (s.estate == 10) SvgLit(" d=\"");
        SvgLit("\" />^");
        s.estate = 0;
        s.count = 0;
    }
}

// With cap 0 the dot is as long as the line is wide, cut to a whole number but at least 1: a width
// of 8.191 gives 8, a width of 0.01 gives 1. The other caps use length 1.
std::int32_t DotLength() {
    const State& s = S();
    if (s.cap == 1 || s.cap == 2) return 1;
    return std::max(1, static_cast<std::int32_t>(s.width_cur));
}

}  // namespace svg_detail

using namespace svg_detail;

void SvgLit(std::string_view text) {
    while (!text.empty()) {
        const std::size_t mark = text.find('^');
        PutBytes(text.substr(0, mark));
        if (mark == std::string_view::npos) return;
        // A mark on an empty line writes nothing, so callers can put one before and after a tag
        // without causing blank lines. The mark itself is consumed, which means a literal '^'
        // cannot be written through here.
        if (S().line > 0) Put('\n');
        text.remove_prefix(mark + 1);
    }
}

// Keeps the last six digits and the sign: -1234567 comes out as -234567. The 64-bit copy lets the
// smallest 32-bit value be negated without overflow.
void SvgInt(std::int32_t value) {
    const std::int64_t v = value;
    char digits[24];
    std::size_t n = 0;
    if (v < 0) digits[n++] = '-';
    n += static_cast<std::size_t>(std::to_chars(digits + n, digits + sizeof digits, (v < 0 ? -v : v) % 1000000).ptr -
                                  (digits + n));
    PutBytes(std::string_view(digits, n));
}

// Rounds by adding half of the last place and then cutting digits off. For 2.5 with two decimals,
// t is 2.505, the digits are 5 and 0, and the result is 2.5 because trailing zeros are dropped.
void SvgReal(float value, std::int32_t decimals) {
    decimals = std::clamp(decimals, 1, 3);
    const float half = decimals == 1 ? 0.05f : decimals == 2 ? 0.005f : 0.0005f;
    float t = std::fabs(value) + half;
    // Infinity and NaN are written as zero, since their digits could not be formed.
    if (!std::isfinite(t)) t = half;
    if (value < 0) Put('-');
    const double whole = std::floor(static_cast<double>(t));
    for (char c : std::to_string(static_cast<std::int64_t>(std::fmod(whole, 1000000.0)))) Put(c);
    float frac = t - static_cast<float>(whole);
    char digits[3];
    int kept = 0;
    for (int i = 0; i < decimals; ++i) {
        frac *= 10.0f;
        const int dg = std::clamp(static_cast<int>(frac), 0, 9);
        frac -= static_cast<float>(dg);
        digits[i] = static_cast<char>('0' + dg);
        // Remembers the position after the last nonzero digit; if there is none, the decimal point
        // is left out too.
        if (dg != 0) kept = i + 1;
    }
    if (kept > 0) {
        Put('.');
        for (int i = 0; i < kept; ++i) Put(digits[i]);
    }
}

// Writes the value with its quotes, so callers supply just the attribute name and the equals sign.
// The colour 219, 147, 112 becomes "#db9370".
void SvgColour(std::int32_t index) {
    static const char* hex = "0123456789abcdef";
    const auto& rgb = S().table[static_cast<std::size_t>(std::clamp(index, 0, 255))];
    Put('"');
    Put('#');
    for (std::int32_t c : rgb) {
        Put(hex[(c >> 4) & 15]);
        Put(hex[c & 15]);
    }
    Put('"');
}

std::string SvgPendingForTests() { return S().out; }
void SvgClearPendingForTests() {
    S().out.clear();
    S().line = 0;
}

std::string SvgNextFileName(std::string_view name) {
    std::string next(name);
    const std::int32_t n = TXTLEN(next);
    if (n < 5) return next + "1";
    const std::size_t at = static_cast<std::size_t>(n - 5);
    const char c = next[at];
    const bool digit = c >= '0' && c <= '9';
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c < 'z');
    if (digit || letter) {
        next[at] = c == '9' ? 'A' : c == 'Z' ? 'a' : static_cast<char>(c + 1);
    } else {
        next.insert(at + 1, "1");
    }
    return next.substr(0, static_cast<std::size_t>(n) + (digit || letter ? 0 : 1));
}

void SVGDRV(std::int32_t& operation) {
    if (operation == 2) {
        Command();
        return;
    }
    if (operation != 4) return;
    VxControlArea& c = VxControl();
    // The second remainder brings negative control words into 0 to 63: -53 becomes 11, an open.
    switch (((c.control_word % 64) + 64) % 64) {
        case 0:
        case 11: Open(); return;
        case 1: Describe(); return;
        case 3:
            c.driver_status = S().pending;
            S().pending = 0;
            return;
        case 7:
            // Ending the element first moves its collected points into the buffer; a bare Flush
            // would leave them behind.
            EndElement();
            S().pen = 2;
            Flush();
            return;
        case 9: Escape(); return;
        case 10: TextWidth(); return;
        default: return;
    }
}

void VdInstallSvg() { VxInstallDriver(kSvgDriverNumber, SVGDRV); }

}  // namespace quillane
