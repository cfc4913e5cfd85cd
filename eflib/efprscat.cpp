// eflib/efprscat.cpp: the print tables of scatter diagrams, one family of five layouts
// ("PRISCA" EFPSCA, "PRISSC" EFPSIS, "PRITPS" EFPSTP, "PRIAPS" EFPSAP, "PRIWCS" EFPSWC): the
// record and its cells, the titles, the occurrence column by the input kind, the shape and
// spreading columns shown where they change from the row before, and the totals.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "database/ds/ds.h"
#include "eflib/efhand.h"
#include "eflib/efint.h"
#include "eflib/eflib.h"
#include "eflib/efprtab.h"

namespace quillane {

using ef::Padded;
using ef::Trimmed;

namespace {

// Prints a scatter diagram in one of five column layouts through a single routine, PrintDiagram,
// which the public entry points call with their layout. The record is first read whole into a
// Diagram, then the columns are defined, then each cell becomes a row, with shape parameters
// fetched by name when the shape changes. Column numbers follow from the layout: the occurrence
// column comes right after the leading columns, and the shape columns are counted from it. The
// resolved database fields are shared by all calls until ResetScatterPrints clears them. Once the
// table is open, each way out of PrintDiagram removes it.
enum class Layout { Scatter, Issc, HsTp, AllParam, SpectrumCells };

// One column definition as handed to PrintTable::column: decimals is 0 for text columns, and the
// description is the longer explanation of the heading.
struct Column {
    const char* heading;
    const char* format;
    std::int32_t width, decimals;
    const char* description;
};
// Must stay the last of the trailing columns wherever it is used, because PrintDiagram finds the
// spreading column as the occurrence column plus the number of trailing columns.
constexpr Column kWaveSpr{"WaveSpr", "A", 8, 0, "Name of the spreading function if short crested"};

// The columns before and after the occurrence column of each layout.
struct Columns {
    // The length of before fixes the occurrence column: 3 for Scatter with two leading columns, 7
    // for AllParam with six, 1 for SpectrumCells with none.
    std::vector<Column> before, after;
};
Columns ColumnsOf(Layout layout) {
    switch (layout) {
    case Layout::Scatter:
        // The order of the trailing columns is tied to the offsets in ShapeColumns: type at 0, L
        // and N at 1 and 2, and the three JONSWAP values at 3 to 5. Moving a column here means
        // changing the offsets there.
        return {{{"Hs", "E", 9, 3, "Significant wave height"}, {"Tz", "F", 7, 3, "Zero upcrossing period"}},
                {{"Typ", "A", 3, 0, "Type of wave spectrum shape"},
                 {"L-param", "F", 6, 3, "L-parameter in the General Gamma spectrum"},
                 {"N-param", "F", 6, 3, "N-parameter in the General Gamma spectrum"},
                 {"Gamma", "F", 7, 3, "Enhancement factor in the JONSWAP spectrum"},
                 {"SigmaA", "F", 6, 3, "Left width of the JONSWAP spectrum"},
                 {"SigmaB", "F", 6, 3, "Right width of the JONSWAP spectrum"},
                 kWaveSpr}};
    case Layout::Issc:
        return {{{"Hs", "E", 9, 3, "Significant wave height"}, {"T1", "F", 8, 4, "Mean period"}},
                {{"Type", "A", 4, 0, "Type of wave spectrum shape"}, kWaveSpr}};
    case Layout::HsTp:
        return {{{"Hs", "E", 9, 3, "Significant wave height"}, {"Tp", "F", 8, 4, "Peak period"}},
                {{"Type", "A", 4, 0, "Type of wave spectrum shape"}, kWaveSpr}};
    case Layout::AllParam:
        // Columns 1 and 2 come from the cell itself, while 3 to 6 are filled by ShapeColumns from
        // the shape's parameters, using these fixed column numbers.
        return {{{"Hs swell", "E", 9, 3, "Significant wave height, swell"},
                 {"Tp swell", "F", 7, 3, "Wave height period, swell"},
                 {"Sh swell", "F", 7, 3, "Shape factor, swell"},
                 {"Hs wind", "E", 9, 3, "Significant wave height, wind"},
                 {"Tp wind", "F", 7, 3, "Wave height period, wind"},
                 {"Sh wind", "F", 7, 3, "Shape factor, wind"}},
                {{"Typ", "A", 3, 0, "Type of wave spectrum"}}};
    case Layout::SpectrumCells:
        return {{},
                {{"WaveSpc", "A", 8, 0, "Name of wave spectrum"},
                 {"SprFun", "A", 8, 0, "Name of the spreading function if short crested"}}};
    }
    return {};
}
// The name serves both to open the table and to remove it.
const char* TableOf(Layout layout) {
    switch (layout) {
    case Layout::Scatter: return "PRISCA";
    case Layout::Issc: return "PRISSC";
    case Layout::HsTp: return "PRITPS";
    case Layout::AllParam: return "PRIAPS";
    case Layout::SpectrumCells: return "PRIWCS";
    }
    return "";
}

// How the occurrence column is shown. The stored cell values are treated as fractions in all three
// cases and are only converted for printing.
enum class Input { Occurrence, Percentage, Probability };

// One record in memory. The arrays run in parallel, with one index for each cell, but they may
// differ in length; cells is the number that may be indexed in the numeric arrays.
struct Diagram {
    std::string text;
    std::string input;
    std::vector<float> par, hs, tz, prob;
    std::vector<std::string> shape, spreading;
    std::size_t cells = 0;
    // A cell beyond the stored names gets eight blanks, so a short or empty name list needs no
    // test in the row loop.
    std::string shape_of(std::size_t k) const { return k < shape.size() ? shape[k] : std::string(8, ' '); }
    std::string spreading_of(std::size_t k) const {
        return k < spreading.size() ? spreading[k] : std::string(8, ' ');
    }
};

// Field lookups kept between prints, so the nine names are resolved only on the first read after a
// reset.
struct ScatterFields {
    bool resolved = false;
    ef::Field nam, txt, inp, par, hsi, tzi, prb, spc, spr;
};
ScatterFields fields;

// The record of the name with its cells; false when there is none. Spectrum cells keep no Hs
// or period: their probabilities count them.
bool ReadDiagram(std::string_view name, bool spectrum_cells, Diagram& d) {
    ScatterFields& f = fields;
    if (!f.resolved) {
        f.nam = ef::Resolve("WST.NAM");
        f.txt = ef::Resolve("WST.TXT");
        f.inp = ef::Resolve("WST.INP");
        f.par = ef::Resolve("WST.PAR");
        f.hsi = ef::Resolve("WST.HSI");
        f.tzi = ef::Resolve("WST.TZI");
        f.prb = ef::Resolve("WST.PRB");
        f.spc = ef::Resolve("WST.SPC");
        f.spr = ef::Resolve("WST.SPR");
        f.resolved = true;
    }
    const std::int32_t rec = ef::Find(f.nam, name);
    if (rec < 0) return false;
    d.text = ef::ReadText(f.txt, rec, 72);
    d.input = ef::ReadText(f.inp, rec, 20);
    std::vector<float> par(215, 0.0f);
    std::int32_t used = 0;
    DSXRA1(JGET, f.par.table, rec, f.par.field, par.data(), 215, used);
    // Cut to the number of values really read, so that the size of par later tells whether the
    // total number of occurrences was stored.
    par.resize(static_cast<std::size_t>(std::clamp(used, 0, 215)));
    d.par = par;
    d.hs = ef::ReadReals(f.hsi, rec);
    d.tz = ef::ReadReals(f.tzi, rec);
    d.prob = ef::ReadReals(f.prb, rec);
    d.shape = ef::ReadNames(f.spc, rec);
    d.spreading = ef::ReadNames(f.spr, rec);
    // The shortest array sets the number of rows: 12 heights, 12 periods and 10 probabilities give
    // 10 cells. This keeps the row loop inside all three arrays.
    d.cells = spectrum_cells ? d.prob.size() : std::min({d.hs.size(), d.tz.size(), d.prob.size()});
    return true;
}

// A wave spectrum shape as EFFUNC returns it. The texts are created as blanks at full length
// because the call is given them as buffers to fill, and n tells it that par has room for 8
// values.
struct Shape {
    std::string type = std::string(16, ' ');
    std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t scale[2] = {0, 0};
    float par[8] = {};
    // True only for status 0; the other members should be used only then.
    bool get(std::string_view name) {
        std::int32_t st = 0, n = 8;
        EFFUNC("GET", Trimmed(name), type, text, scale, n, par, st);
        return st == 0;
    }
};

// The shape columns of a row (column numbers after the occurrence column at `first`).
void ShapeColumns(Layout layout, const Shape& s, ef::PrintTable& t, std::int32_t first) {
    const std::string_view type = Trimmed(s.type);
    if (layout == Layout::Scatter) {
        // With the occurrence column at 3, first is 4: a gamma shape fills columns 5 and 6, a
        // JONSWAP shape 7 to 9, and column 10 is left for the spreading name.
        if (type == "WAV-SHA-GAMMA") {
            t.put(first, "Gam");
            t.real(first + 1, s.par[1]);
            t.real(first + 2, s.par[2]);
        } else if (type == "WAV-SHA-PM") {
            t.put(first, "P-M");
        } else if (type == "WAV-SHA-JONSWAP") {
            t.put(first, "JON");
            t.real(first + 3, s.par[1]);
            t.real(first + 4, s.par[2]);
            t.real(first + 5, s.par[3]);
        }
    } else if (layout == Layout::Issc) {
        if (type == "WAV-SHA-ISSC") t.put(first, "ISSC");
    } else if (layout == Layout::HsTp) {
        if (type == "WAV-SHA-TORS") t.put(first, "Tors");
        else if (type == "WAV-SHA-PM") t.put(first, "P-M");
        else if (type == "WAV-SHA-JONSWAP") t.put(first, "JON");
    } else if (layout == Layout::AllParam) {
        if (type == "WAV-SHA-OCHIHUBB") {
            t.put(first, "O-H");
            // These columns stand before the occurrence column, so they are given by absolute
            // number and not counted from first.
            t.real(3, s.par[1]);
            t.real(4, s.par[2]);
            t.real(5, s.par[3]);
            t.real(6, s.par[4]);
        }
    }
}

// The print of one diagram in its layout: status 0 done or nothing to print, -1 stopped (or,
// for the all-parameter layout, shapes that are not Ochi-Hubble).
std::int32_t PrintDiagram(Layout layout, std::string_view name, std::int32_t destination) {
    const std::string fname(Trimmed(name));
    Diagram d;
    if (!ReadDiagram(fname, layout == Layout::SpectrumCells, d)) return 0;
    ef::PrintTable t;
    // Set before the table is opened because remove works by name and may be called in the check
    // just below.
    t.name = TableOf(layout);
    // Tested before any output, on the first cell only. A diagram without cells passes and prints
    // just its headings and totals.
    if (layout == Layout::AllParam && d.cells > 0) {
        Shape first;
        if (!first.get(d.shape_of(0)) || Trimmed(first.type) != "WAV-SHA-OCHIHUBB") {
            t.remove();
            return -1;
        }
    }
    const std::string_view kind = Trimmed(d.input);
    // The comparison is exact, with the spelling used here. Any other text, a blank one included,
    // is printed as probabilities.
    const Input input = kind == "Occurence"    ? Input::Occurrence
                        : kind == "Percentage" ? Input::Percentage
                                               : Input::Probability;
    // These two layouts have the most columns, so their percentage and probability columns are 9
    // wide where the others have 10.
    const bool wide = layout == Layout::Scatter || layout == Layout::AllParam;
    const Columns cols = ColumnsOf(layout);
    t.open(TableOf(layout));
    t.title("Print of scatter diagram: " + fname);
    // The title takes at most the first 44 characters of the text; the line written for
    // destination 1 has it in full.
    if (!ef::Blank(d.text)) t.title(Trimmed(d.text.substr(0, 44)));
    std::int32_t col = 1;
    for (const Column& c : cols.before) t.column(col++, c.heading, c.description, c.format, c.width, c.decimals);
    const std::int32_t occ = col++;
    if (input == Input::Occurrence) t.column(occ, "Occur", "Number of occurences", "I", 8, 0);
    else if (input == Input::Percentage) t.column(occ, "Percent", "Percentage of occurence", "F", wide ? 9 : 10, 2);
    else t.column(occ, "Prob", "Probability of occurence", "E", wide ? 9 : 10, 3);
    for (const Column& c : cols.after) t.column(col++, c.heading, c.description, c.format, c.width, c.decimals);
    t.start();
    // Used for each stop by the user after the table is open, so the definition does not stay
    // behind.
    auto stop = [&] {
        t.remove();
        return -1;
    };
    if (layout == Layout::AllParam) {
        t.nomenclature();
        if (!t.text(" ")) return stop();
    }
    if (destination == 1) {
        if (!t.text(" ") || !t.text("Name:       " + fname)) return stop();
        if (!ef::Blank(d.text) && !t.text("Decription: " + std::string(Trimmed(d.text)))) return stop();
    }
    if (!t.text(" ") || !t.text(" ") || !t.page()) return stop();
    // The third parameter is the total number of occurrences. When the record holds fewer than
    // three values it is 0, and each occurrence then prints as 0.
    const float total_occurrences = d.par.size() >= 3 ? d.par[2] : 0.0f;
    // Start values that should match no name, so that the first row shows its shape and spreading.
    // Blanks would not do, since a cell without a name has eight of them and would look unchanged.
    std::string last_shape = "$$$$$$$$", last_spreading = "$$$$$$$$";
    float total = 0.0f;
    for (std::size_t k = 0; k < d.cells; ++k) {
        if (layout != Layout::SpectrumCells) {
            t.real(1, d.hs[k]);
            t.real(2, d.tz[k]);
        }
        const float p = d.prob[k];
        if (input == Input::Occurrence) {
            // The stored fraction is turned back into a count: 0.0125 of 2000 occurrences prints
            // as 25. No sum is kept here, as the total line uses the stored number.
            t.integer(occ, static_cast<std::int32_t>(std::lround(p * total_occurrences)));
        } else {
            // A fraction of 0.125 prints as 12.5 in percent. The total adds up what is printed, so
            // it comes out in the same unit as the column.
            const float v = input == Input::Percentage ? 100.0f * p : p;
            t.real(occ, v);
            total += v;
        }
        const std::string shape = d.shape_of(k), spreading = d.spreading_of(k);
        if (layout == Layout::SpectrumCells) {
            t.put(occ + 1, Trimmed(shape));
            t.put(occ + 2, Trimmed(spreading));
        } else {
            // Rows with the same shape as the row before leave the shape columns empty, which also
            // saves reading the shape again. In the all-parameter layout this covers columns 3 to
            // 6 as well.
            if (shape != last_shape) {
                Shape s;
                // A shape that cannot be read ends the print at this row, without totals, and the
                // caller sees status 0.
                if (!s.get(shape)) {
                    t.remove();
                    return 0;
                }
                ShapeColumns(layout, s, t, occ + 1);
                last_shape = shape;
            }
            // The all-parameter layout has no spreading column: 7 + 1 = 8 is its type column, and
            // the name would overwrite the type.
            if (layout != Layout::AllParam && spreading != last_spreading) {
                t.put(occ + static_cast<std::int32_t>(cols.after.size()), Trimmed(spreading));
                last_spreading = spreading;
            }
        }
        if (!t.row()) return stop();
    }
    // A row with nothing put in it, which separates the cells from the totals.
    if (!t.row()) return stop();
    std::string line;
    if (input == Input::Occurrence) {
        line = "Total number of occurences: ";
        // The label is 28 characters long, so the number follows it directly at column 29.
        ef::PlaceAt(line, 29, ef::IntText(static_cast<std::int32_t>(std::lround(total_occurrences)), "Left", 8));
    } else {
        line = input == Input::Percentage ? "Total Percentage(%): " : "Total probability: ";
        // Placed one past the present end, which appends the value to whichever of the two labels
        // was chosen.
        ef::PlaceAt(line, line.size() + 1, ef::RealText(total, "Pretty", 16, "Left", 3));
    }
    if (!t.text(Trimmed(line))) return stop();
    if (layout != Layout::AllParam) {
        line = "Number of statistics points: ";
        // The label takes 29 characters, hence column 30. This is the number of rows printed, not
        // the number of observations.
        ef::PlaceAt(line, 30, ef::IntText(static_cast<std::int32_t>(d.cells), "Left", 6));
        if (!t.text(Trimmed(line))) return stop();
    }
    if (!t.text(" ")) return stop();
    t.remove();
    return 0;
}

}  // namespace

// Needed when the resolved fields may no longer fit the database; the next ReadDiagram then looks
// them all up again.
void ef::ResetScatterPrints() { fields = ScatterFields{}; }

// Status is that of PrintDiagram, so a name that is not found gives 0, just like a finished print.
void EFPSCA(std::string_view name, std::int32_t destination, float, std::int32_t& status) {
    status = PrintDiagram(Layout::Scatter, name, destination);
}
void EFPSIS(std::string_view name, std::int32_t destination, float, std::int32_t& status) {
    status = PrintDiagram(Layout::Issc, name, destination);
}
void EFPSTP(std::string_view name, std::int32_t destination, float, std::int32_t& status) {
    status = PrintDiagram(Layout::HsTp, name, destination);
}
void EFPSAP(std::string_view name, std::int32_t destination, float, std::int32_t& status) {
    status = PrintDiagram(Layout::AllParam, name, destination);
}
void EFPSWC(std::string_view name, std::int32_t destination, std::int32_t& status) {
    status = PrintDiagram(Layout::SpectrumCells, name, destination);
}

}  // namespace quillane
