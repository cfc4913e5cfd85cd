// graphics/vecdrv/cgm/cgmdrv.cpp: the CGM driver's frame (entry, open, describe, status,
// flush, command dispatch, POLYMARKER) and the metafile header and picture structure.
#include "graphics/vecdrv/cgm/cgmdrv.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "graphics/core/voxa.h"
#include "graphics/vecdrv/cgm/cgm_state.h"

namespace quillane {

namespace cgm_detail {

// The one State is built on first use and lives until the program ends, so whatever one metafile
// leaves in it is still there at the next open. Open therefore has to reset each field that must
// not carry over.
State& S() {
    static State state;
    return state;
}

}  // namespace cgm_detail

using namespace cgm_detail;

namespace {

constexpr std::int32_t kWriteFailed = 232;   // error 23, severity 2: a warning

// The highest colour index the driver ever writes: colour selections above it fall back to 1
// and colour tables stop there. MAXIMUM COLOUR INDEX declares the same value; a larger one
// (anything above 256) makes a common office suite's import refuse the whole binary file.
constexpr std::int32_t kHighestColour = 255;

constexpr std::int32_t kDescription[24] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
                                           33, 1, 1, 4, 0, 255, 1, 2, 8, 0, 1, 0};

// The colour table of the metafile header.
void CGMCTB(const std::array<std::array<std::int32_t, 3>, 8>& colours) {
    // Flattened row by row: component j of colour i lands at 3 * i + j, so the second component of
    // colour 2 is flat[7].
    std::int32_t flat[24];
    for (std::size_t i = 0; i < 8; ++i)
        for (std::size_t j = 0; j < 3; ++j) flat[3 * i + j] = colours[i][j];
    CGMCOT(0, flat, 8);
}

// Writes the operands shared by the real precision and the VDC real precision. They have to agree
// with the number writers: the binary 16 and 16 are the two 16-bit halves BinaryReal writes, and
// the character exponent -16 is the factor 65536 in CharReal. Changing either side alone makes
// readers scale every coordinate wrongly.
void Precision(bool vdc) {
    State& s = S();
    if (s.encoding == 4) {
        CGMPAR(-32767.0f);
        CGMPAR(32767.0f);
        OneInteger(5);
    } else if (s.encoding == 3) {
        const std::int32_t v[3] = {1, 16, 16};
        CGMINT(v, 3);
    } else {
        const std::int32_t v[4] = {16, -16, -16, 1};
        CGMINT(v, 4);
    }
    (void)vdc;
}

void CGMBEG(std::int32_t white_background) {
    State& s = S();
    if (white_background == 0) {
        s.colours[0] = {0, 0, 0};
        s.colours[1] = {255, 255, 255};
    } else {
        s.colours[0] = {255, 255, 255};
        s.colours[1] = {0, 0, 0};
    }
    s.highest_colour = kHighestColour;
    // Drops bytes an earlier metafile left in the buffer; this has to come before the first
    // CGMELM, or they would precede the new header.
    s.fill = 0;
    const std::int32_t enc = s.encoding;

    std::string stamp(64, ' ');
    std::int32_t length = 0;
    FILINF(5, stamp, length);
    // The clamp keeps the name within 64 characters, 4 for the prefix and up to 60 of the stamp; a
    // negative length gives an empty stamp.
    std::string name = "CGM " + stamp.substr(0, static_cast<std::size_t>(std::clamp(length, 0, 60)));
    CGMELM(0, 1);
    if (enc == 2) {
        AppendByte(27);
        AppendByte(92);
    }
    CharString(name);
    CGMEND();

    CGMELM(1, 1); OneInteger(1); CGMEND();
    CGMELM(1, 2); CharString("VOXA-F: CGM driver 1994-06"); CGMEND();
    // Declaring VDC as real is what allows Point to write its coordinates as reals in each
    // encoding.
    CGMELM(1, 3); Enumerated(1, "REAL"); CGMEND();
    CGMELM(1, 4);
    if (enc == 4) { OneInteger(-32767); OneInteger(32767); } else OneInteger(16);
    CGMEND();
    CGMELM(1, 5); Precision(false); CGMEND();
    CGMELM(1, 6);
    if (enc == 4) { OneInteger(-8191); OneInteger(8191); } else OneInteger(enc == 3 ? 16 : 14);
    CGMEND();
    CGMELM(1, 7); OneInteger(enc == 4 ? 255 : 8); CGMEND();
    // The 16 bits declared for binary match WriteCells, which writes each colour index as two
    // bytes.
    CGMELM(1, 8); OneInteger(enc == 4 ? 32767 : 16); CGMEND();
    CGMELM(1, 9); OneInteger(kHighestColour); CGMEND();
    CGMELM(1, 10); CGMRGB(0, 0, 0); CGMRGB(255, 255, 255); CGMEND();
    CGMELM(1, 11);
    if (enc == 3) {
        const std::int32_t v[3] = {1, -1, 1};
        CGMINT(v, 3);
    } else {
        CharString(enc == 4 ? "DRAWINGPLUS" : "A");
    }
    CGMEND();
    CGMELM(1, 14);
    // One set type and one designation string per entry. A character set index selects by position
    // in this list, counted from 1, so reordering the entries changes what every index written
    // later means.
    static constexpr char kFinals[11] = {66, 96, 71, 75, 102, 65, 89, 90, 76, 96, 72};
    for (char c : kFinals) {
        Enumerated(0, "STD94");
        CharString(std::string_view(&c, 1));
    }
    CGMEND();

    // Opens the defaults bracket: the same call is made again below to close it, because CGMELM
    // toggles on this element. In binary the bracket is one element around the others, and only
    // the CGMEND after the closing call fills in its length, so the two calls must stay paired.
    CGMELM(1, 12);
    CGMELM(3, 2); Precision(true); CGMEND();
    CGMELM(2, 4); Enumerated(0, "ABSOLUTE"); CGMEND();
    if (s.vdc_extent) {
        CGMELM(2, 6);
        Point(0.0f, 0.0f);
        Point(s.page_w + 2.0f * s.margin_x, s.page_h);
        CGMEND();
    }
    CGMELM(5, 11); Enumerated(2, "STROKE"); CGMEND();
    s.cache.charset = 1;
    // Set 1 is what a reader assumes unasked, so the element is written only for a different
    // initial set. The cache follows, so that it matches what the reader now holds.
    if (s.initial_charset != s.cache.charset) {
        s.cache.charset = s.initial_charset;
        CGMELM(5, 19); OneInteger(s.initial_charset); CGMEND();
    }
    CGMCTB(s.colours);
    CGMELM(1, 12);
    CGMEND();
}

// Closes the picture that is open, if there is one, then either ends the metafile (value 255) or
// starts the next picture. The end sets ended, which makes Execute ignore every command until the
// next open.
void CGMPIC(std::int32_t value) {
    State& s = S();
    if (s.picture_open) {
        CGMELM(0, 5);
        CGMEND();
        s.picture_open = false;
    }
    if (value == 255) {
        CGMELM(0, 2);
        CGMEND();
        WriteOut();
        s.picture_open = false;
        s.ended = true;
        return;
    }
    // Attributes return to the metafile defaults at each new picture, so what the cache remembers
    // of the last one no longer holds. The character set goes back to the initial one because
    // CGMBEG made that the default.
    s.cache = AttributeCache{};
    s.cache.charset = s.initial_charset;
    PictureStartState();
    ++s.picture_counter;
    char name[32];
    // The counter goes up before it is used, so names run from PICTURE 001 to PICTURE 999; from
    // the thousandth picture on the name is PICTURE ***.
    if (s.picture_counter >= 1000) std::snprintf(name, sizeof name, "PICTURE ***");
    else std::snprintf(name, sizeof name, "PICTURE %03d", static_cast<int>(s.picture_counter % 1000));
    CGMELM(0, 3); CharString(name); CGMEND();
    CGMELM(2, 7); CGMRGB(s.background[0], s.background[1], s.background[2]); CGMEND();
    // The factor is millimetres per VDC unit: a metric page of 27 by 19 units is 270 mm by 190 mm.
    if (s.metric == 1) {
        CGMELM(2, 1);
        Enumerated(1, "METRIC");
        CGMPAR(10.0f);
        CGMEND();
    }
    // Widths in VDC: a reader's own idea of a scaled width is often a hairline.
    CGMELM(2, 3); Enumerated(0, "ABSOLUTE"); CGMEND();
    CGMELM(2, 5); Enumerated(0, "ABSOLUTE"); CGMEND();
    // Ends the picture descriptor. Background, scaling and the width modes have to stand before
    // this element, and the attributes after it.
    CGMELM(0, 4);
    CGMEND();
    // The attributes every reader should see from the start, whatever its own defaults are.
    CGMELM(5, 3); CGMPAR(s.cache.line_width * NominalWidth()); CGMEND();
    CGMELM(5, 28); CGMPAR(NominalWidth()); CGMEND();
    CGMELM(5, 4); OneInteger(s.cache.line_colour); CGMEND();
    CGMELM(5, 14); OneInteger(s.cache.text_colour); CGMEND();
    WriteOut();
    s.picture_open = true;
}

void Open() {
    State& s = S();
    VxControlArea& c = VxControl();
    // Option k sits in param[5 + k], so the answers stored below in param[3] to param[5] do not
    // overwrite option 1 or any later one.
    auto option = [&c](int k) { return c.param[5 + k]; };
    s.initial_charset = c.param[2] % 256;
    const std::int32_t word1 = option(1);
    s.capture = false;
    s.no_output = word1 < 0;
    s.write_failed = false;
    s.ended = false;
    // The largest of the candidates wins, and never less than 1: with option word 1 at 7 and a
    // driver status of 260, which gives 4, the channel is 7.
    s.channel = std::max({1, word1, c.driver_status % 256});
    c.param[3] = 0;
    c.param[4] = 0;
    c.param[5] = 1067;
    const std::int32_t mode = option(3);
    s.encoding = (mode >= 2 && mode <= 4) ? mode : 2;

    s.vdc_extent = true;
    if (option(2) > 0) {
        s.metric = 1;
        const std::int32_t w = option(6), h = option(7);
        // Zero selects the default size. A negative size counts by its absolute value, and one
        // negative side is enough to leave out the VDC extent. The negation is done in 64 bits
        // because the lowest 32-bit integer has no positive counterpart.
        s.page_w = w == 0 ? 27.0f : static_cast<float>(w < 0 ? -static_cast<std::int64_t>(w) : w);
        s.page_h = h == 0 ? 19.0f : static_cast<float>(h < 0 ? -static_cast<std::int64_t>(h) : h);
        if (w < 0 || h < 0) s.vdc_extent = false;
    } else {
        s.metric = 0;
        // Without metric scaling the sizes are hundredths: 142 gives 1.42, and zero or less gives
        // the default.
        s.page_w = option(6) > 0 ? static_cast<float>(option(6)) / 100.0f : 1.42f;
        s.page_h = option(7) > 0 ? static_cast<float>(option(7)) / 100.0f : 1.0f;
    }
    s.drawing = std::min(s.page_w, s.page_h);
    // The picture is at least 16:9 wide, a narrower page lying in its middle (the transformation
    // shifts every point by the margin): an office suite's import fits the extent's width to its
    // 16:9 slide and cuts off what lies below it. Its import also loses a picture whose extent
    // starts left of 0, so the margin is not given as a negative origin.
    s.margin_x = s.vdc_extent ? std::max(0.0f, s.page_h * 16.0f / 9.0f - s.page_w) / 2.0f : 0.0f;
    s.target = {1.0f, 0.5f, 1.0f, 0.5f};
    s.source = {1.0f, 0.5f, 1.0f, 0.5f};
    if (option(4) == 0) {
        s.res_x = s.res_y = 512;
    } else {
        s.res_x = option(4);
        s.res_y = option(5) != 0 ? option(5) : option(4);
    }
    s.cell_x = s.drawing / static_cast<float>(s.res_x);
    s.cell_y = s.drawing / static_cast<float>(s.res_y);
    s.hatch_slots.fill(0);
    s.pattern_w = s.pattern_h = -1;
    s.point_count = s.picture_counter = s.new_line = 0;
    s.transformation_valid = s.picture_open = s.polygon_open = s.defaults = false;
    ComputeTransformation();
    s.length_pending = false;
    s.capacity = 288;
    s.pending_status = s.no_output ? kWriteFailed : 0;
    if (s.no_output) {
        // The pending status set above is still handed out by the next status call, although
        // Execute now ignores all commands.
        s.ended = true;   // nothing at all is written to an unusable channel
        return;
    }
    CGMBEG(option(8));
    CGMPIC(0);
}

// On entry driver_status holds how many integers are wanted and param[2] how many reals. Both are
// capped at the table sizes, and a count of zero or less copies nothing. The integers start at
// buffer[1]; buffer[0] is left alone.
void Describe() {
    const State& s = S();
    VxControlArea& c = VxControl();
    std::int32_t* buffer = VxBuffer();
    const std::int32_t n = std::min(c.driver_status, 24);
    for (std::int32_t i = 0; i < n; ++i) buffer[1 + i] = kDescription[i];
    // The sides are relative to the shorter one, so 27 by 19 gives about 1.42 and 1. The metric
    // size is turned from centimetres into metres, 19 into 0.19. The 0.1 added to the resolution
    // keeps each step just below one cell.
    const float reals[7] = {s.page_w / s.drawing,
                            s.page_h / s.drawing,
                            10000.0f,
                            s.metric == 1 ? s.drawing / 100.0f : s.drawing,
                            1.0f / (static_cast<float>(s.res_x) + 0.1f),
                            10.0f,
                            1.0f / (static_cast<float>(s.res_y) + 0.1f)};
    const std::int32_t m = std::min(c.param[2], 7);
    for (std::int32_t i = 0; i < m; ++i) buffer[kVxRealAnswer + i] = VxRealWord(reals[i]);
}

void Marker() {
    State& s = S();
    CGMELM(4, 3);
    Point(s.pen_x, s.pen_y);
    CGMEND();
    s.new_line = 2;
}

// Operands count from 1: b[0] is the word count and b[1] the command word, so operand k is b[1 +
// k].
float Real(const std::int32_t* b, int k) { return VxWordReal(b[1 + k]); }

// The value comes from a logical shift by 8, so it lies between 0 and 2^24 - 1. That is why the
// line type table needs only an upper check.
void Attribute(std::int32_t sub, std::int32_t value) {
    State& s = S();
    static constexpr std::int32_t kLineTypes[7] = {0, 1, 1, 3, 2, 4, 5};
    switch (sub) {
        case 0: MarkerAttributes(value); Marker(); break;
        case 1:
            s.library_line_type = value;
            // Types up to 6 go through the table, 4 becoming 2 for example; higher ones are passed
            // on as negative numbers, 9 as -9, which CGM leaves for private line types.
            s.cgm_line_type = value <= 6 ? kLineTypes[value] : -value;
            break;
        case 2:
            // Two scales meet here: up to 128 the width counts in 128ths, so 64 is 0.5 and 128 is
            // 1.0; above that it grows by sixteenths, so 129 is 1.125 and 144 is 2.0625.
            s.line_width = value <= 128 ? static_cast<float>(value) / 128.0f
                                        : 1.0f + static_cast<float>(value - 127) / 16.0f;
            break;
        case 4: CGMPIC(value); break;
        case 8: case 9: CGMCIR(value); break;
        case 11:
            if (value >= 1) FillStart(value);
            else FillEnd();
            break;
        case 12: s.text_charset = value; s.text_charset_set = true; break;
        case 13: s.text_font = value + 1; break;
        default: break;
    }
}

void Execute() {
    State& s = S();
    if (s.ended) return;
    const std::int32_t* b = VxBuffer();
    // The count is limited to the buffer so that no operand is read beyond its end. Each command
    // then checks its own operand count, and one with too few is dropped silently.
    const std::int32_t words = std::min(b[0], kVxBufferWords - 1);
    if (words < 1) return;
    const std::int32_t operands = words - 1;
    const std::int32_t w = b[1];
    // The command word holds the opcode in bits 0 to 3, the subcode in bits 4 to 7 and a value
    // above them. The word 16424 is opcode 8, subcode 2, value 64, which sets the line width to
    // 0.5.
    const std::int32_t opcode = w & 15;
    const std::int32_t sub = (w & 255) >> 4;
    const auto shifted = [w](int bits) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(w) >> bits);
    };
    switch (opcode) {
        case 4:
            if (sub == 6 && operands >= 1) {
                const float d = s.metric == 1 ? 0.3f : 0.003f;
                s.marker_size = Real(b, 1) * s.drawing;
                // Only a size below about a third of d is replaced, zero included: without metric
                // scaling 0.0005 becomes 0.003, while 0.002 stays as it is.
                if (s.marker_size < d / 3.1f) s.marker_size = d;
            } else if (sub == 7 && operands >= 2) {
                s.char_width_factor = Real(b, 1);
                s.char_height_factor = Real(b, 2);
            } else if (sub >= 8 && sub <= 11 && operands >= 4) {
                auto& box = sub <= 9 ? s.target : s.source;
                for (int i = 0; i < 4; ++i) box[static_cast<std::size_t>(i)] = Real(b, 1 + i);
                // A new target only marks the transformation as out of date, while a new source
                // recomputes it at once. Sending the target first and the source second thus costs
                // one computation; a target alone is picked up at opcode 10.
                if (sub <= 9) s.transformation_valid = false;
                else ComputeTransformation();
            }
            break;
        case 5:
            if (operands >= 2) MovePoint(sub, Real(b, 1), Real(b, 2));
            break;
        case 7:
            if (sub == 1) {
                std::int32_t n = w / 256;
                // The operands hold two units per word, rounded up, so n = 5 needs 3 words. A
                // count above 254 is checked as 254, which is 127 words.
                if (operands >= (std::min(n, 254) + 1) / 2) CGMTXT(b + 2, n);
            }
            break;
        case 8: Attribute(sub, shifted(8)); break;
        case 10:
            if (shifted(4) > 0) {
                if (!s.transformation_valid) ComputeTransformation();
                s.library_line_type = s.cgm_line_type = 1;
                s.colour = 1;
                s.line_width = 1.0f;
            } else {
                // Pending output has to reach the buffer before the buffer is written, or it would
                // wait for the next write-out.
                FlushPending();
                WriteOut();
            }
            break;
        case 11:
            if (sub == 0 && operands >= 1) {
                s.colour = b[2] <= s.highest_colour ? b[2] : 1;
            } else if (sub == 1 && operands >= 4) {
                // After the command word and the first index the rest is colour triples; an
                // incomplete last one is dropped, so 9 words give 2 colours.
                CGMCOT(b[2], b + 3, (words - 2) / 3);
            } else if (sub == 2 && operands >= 3) {
                const std::int32_t number = b[2] % 256;
                if (number >= 3 && number <= 10) CGMPAT(b[2], b[3], b[4], b + 5, words - 4);
            } else if (sub == 6 && operands >= 2) {
                CGMCEL(b[2], b[3], b + 4, words - 3);
            }
            break;
        case 12:
            if (sub == 1) {
                // The low two bits of the value are the mode and the rest the bank: 14 gives mode
                // 2 and bank 3.
                s.fill_mode = shifted(8) % 4;
                s.pattern_bank = shifted(10);
            } else if (sub == 2) {
                s.line_width = std::max(0.1f * static_cast<float>(shifted(8)), 0.1f);
            }
            break;
        default: break;
    }
}

}  // namespace

void CGMDRV(std::int32_t& operation) {
    State& s = S();
    if (operation == 2) {
        Execute();
    } else if (operation == 4) {
        VxControlArea& c = VxControl();
        switch (c.control_word % 64) {
            case 0: Open(); break;
            case 1: Describe(); break;
            case 3:
                // Clearing the flag as it becomes a status reports a failure once; a later failed
                // write sets it again.
                if (s.write_failed) {
                    s.pending_status = kWriteFailed;
                    s.write_failed = false;
                }
                c.driver_status = s.pending_status;
                s.pending_status = 0;
                break;
            case 7: FlushPending(); break;
            default: break;
        }
    }
}

void VdInstallCgm() { VxInstallDriver(kCgmDriverNumber, &CGMDRV); }

}  // namespace quillane
