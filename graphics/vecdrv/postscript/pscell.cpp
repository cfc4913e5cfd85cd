// graphics/vecdrv/postscript/pscell.cpp: cell data in the PostScript file: image rows (of an
// open image, or positioned rows in blocks begun by "PsS") and user-pattern definitions, as
// hexadecimal strings in the run-length code that the prolog's UnP decodes.
//
// The code: one byte a code, two lower-case hexadecimal digits. 0-127 is a 7-bit intensity v
// (decoded to 2v, plus 1 when 2v exceeds 128); 128 + k (k 1-127) repeats the last intensity.
// Grey output is one sequence in which 128 + k stands for k more cells. Colour output runs
// red, green and blue independently, interleaved cell by cell; 128 + k gives this cell and
// the next k - 1 cells the channel's last value, and a channel inside a run writes nothing.
// Every call starts the encoder afresh, and a run never reaches past the call's last cell.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "graphics/vecdrv/postscript/ps_state.h"
#include "graphics/vecdrv/postscript/psdrv.h"

namespace quillane::ps_detail {

namespace {

constexpr std::int32_t kMaxCells = 1024;      // the prolog's cell strings
constexpr std::int32_t kBlockCodes = 10000;   // codes in one "PsS" block before it is renewed
constexpr std::int32_t kLongestRun = 127;

std::int32_t CellIndex(std::int32_t c) { return (c > 255 || c < 0) ? 1 : c; }

void Code(std::int32_t code) {
    static constexpr char kHex[] = "0123456789abcdef";
    Put(kHex[(code >> 4) & 15]);
    Put(kHex[code & 15]);
}

void Counted(std::int32_t code) {
    Code(code);
    ++S().code_count;
}

// A line feed inside the string once the line passes 70 characters.
void LineRule() {
    if (S().line_length > 70) {
        Put('\n');
        CheckFull();
    }
}

void EncodeGrey(const std::int32_t* cells, std::int32_t n) {
    const State& s = S();
    std::int32_t prev = -1, run = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t w = s.table[static_cast<std::size_t>(CellIndex(cells[i]))] / 200;
        if (w == prev) {
            if (run == kLongestRun) {
                Counted(128 + kLongestRun);
                LineRule();
                run = 0;
            }
            ++run;
        } else {
            if (run > 0) {
                Counted(128 + run);
                run = 0;
            }
            Counted(w);
            LineRule();
            prev = w;
        }
    }
    if (run > 0) Code(128 + run);
}

void EncodeColour(const std::int32_t* cells, std::int32_t n) {
    const State& s = S();
    // The cells' intensities, channel by channel (n is at most 1024).
    static std::array<std::array<std::uint8_t, kMaxCells>, 3> value;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t rgb = s.table[static_cast<std::size_t>(CellIndex(cells[i]))];
        for (int c = 0; c < 3; ++c)
            value[c][i] = static_cast<std::uint8_t>(((rgb >> (16 - 8 * c)) & 255) / 2);
    }
    std::int32_t last[3] = {-1, -1, -1}, inside[3] = {0, 0, 0};
    for (std::int32_t i = 0; i < n; ++i) {
        // Cells inside the runs of all three channels write nothing: step over them at once.
        const std::int32_t skip = std::min({inside[0], inside[1], inside[2], n - i});
        if (skip > 0) {
            for (std::int32_t& left : inside) left -= skip;
            i += skip - 1;
            continue;
        }
        bool wrote = false;
        for (int c = 0; c < 3; ++c) {
            if (inside[c] > 0) {
                --inside[c];
                continue;
            }
            const std::uint8_t* v = value[c].data();
            if (v[i] == last[c]) {
                const std::int32_t reach = std::min(n - 1, i + kLongestRun - 1);
                std::int32_t k = 1;
                while (i + k <= reach && v[i + k] == last[c]) ++k;
                Counted(128 + k);
                inside[c] = k - 1;
            } else {
                Counted(v[i]);
                last[c] = v[i];
            }
            wrote = true;
        }
        if (wrote) LineRule();
    }
}

void Encode(const std::int32_t* cells, std::int32_t n) {
    if (S().colour)
        EncodeColour(cells, n);
    else
        EncodeGrey(cells, n);
}

void CountAndKind(std::int32_t n, const char* procedure) {
    PSLIT(">");
    PSLIT(" ");
    PSINT(n);
    PSLIT(procedure);
}

void ImageRowPart(const std::int32_t* cells, std::int32_t n) {
    State& s = S();
    if (s.cells_written == 0) PSLIT("<");
    // Cells past the column count are not part of the row; past 1024 they are counted but
    // not written.
    const std::int32_t take = std::max(0, std::min(n, s.image_columns - s.cells_written));
    const std::int32_t written = std::clamp(kMaxCells - s.cells_written, 0, take);
    Encode(cells, written);
    s.cells_written += take;
    if (s.cells_written >= s.image_columns) {
        PSLIT("> PhP^");
        s.cells_written = 0;
    }
}

void PositionedRow(std::int32_t a, std::int32_t b, const std::int32_t* cells, std::int32_t n) {
    State& s = S();
    s.cells_written = 0;
    if (!s.image_path_open) {
        EndPath();   // a pending line or arc
        PSLIT("PsS^");
        s.image_path_open = true;
        s.code_count = 0;
    } else if (s.code_count > kBlockCodes) {
        PSLIT("PxE PsS^");
        s.code_count = 0;
    }
    const float x = static_cast<float>(a) * s.dot, y = static_cast<float>(b) * s.dot;
    PSREAL(x, 1);
    PSREAL(y, 1);
    PSLIT("<");
    Encode(cells, n);
    CountAndKind(n, "PxW^");
    s.box[0] = std::min(s.box[0], x);
    s.box[1] = std::max(s.box[1], x + static_cast<float>(n) * s.dot);
    s.box[2] = std::min(s.box[2], y);
    s.box[3] = std::max(s.box[3], y + s.dot);
}

}  // namespace

void WritePatternCells(std::int32_t slot, const std::int32_t* cells, std::int32_t n) {
    if (slot < 1 || slot > 5 || n < 0) return;
    n = std::min(n, kMaxCells);
    S().cells_written = 0;
    const char digit[3] = {static_cast<char>('0' + slot - 1), ' ', 0};
    PSLIT(digit);
    PSLIT("<");
    Encode(cells, n);
    CountAndKind(n, "UdP^");
}

void PSIMAG(std::int32_t a, std::int32_t b, const std::int32_t* cells, std::int32_t n) {
    if (n < 0) return;
    if (S().image_open) {
        ImageRowPart(cells, n);
    } else if (a >= 0) {
        PositionedRow(a, b, cells, std::min(n, kMaxCells));
    } else {
        WritePatternCells(b, cells, n);
    }
    CheckFull();
}

}  // namespace quillane::ps_detail
