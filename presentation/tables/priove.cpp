// presentation/tables/priove.cpp: the tables that describe the model file rather than a result:
// the global overview of every kind of variable and result ("GLOBOV") and the listing of the
// names and texts of one kind ("NAMEOV", PRIOVE), the data sets or super elements ("POINTS",
// PRIDAT), and the program's limits ("POINTS", PRILIM, from the table RSLIMS).
//
// Records of specific points, functions and wave statistics live in "Common Data"; all others
// in the current data set's directory. The overviews leave their table declared for the next
// declaration of its name; the other two delete theirs.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "presentation/tables/tables.h"
#include "presentation/tables/tabint.h"
#include "print_table/orvelt.h"
#include "shell/callbacks/callbacks.h"
#include "shell/results/results.h"

namespace quillane {
namespace {

using pt::Trimmed;

constexpr std::size_t kType = 16;
constexpr std::size_t kText = 72;

// Makes the directory current at its making current again at its end, whatever was switched
// in between.
class Remembered {
public:
    Remembered() { PCDIRG(directory_); }
    ~Remembered() { Switch(directory_); }
    Remembered(const Remembered&) = delete;
    Remembered& operator=(const Remembered&) = delete;
    static void Switch(std::int32_t directory) {
        std::int32_t st = 0;
        if (directory > 0) PCDIRS(directory, st);
    }
    std::int32_t Directory() const { return directory_; }

private:
    std::int32_t directory_ = 0;
};

// A table of records with a name, maybe a type and a text, and the type text its records'
// types begin with (blank: every record). single_text: the text field holds one text, else
// an array whose first line counts.
struct Entry {
    std::string_view table;
    std::string_view type;
    bool single_text = false;
};

// The record count of an entry in the current directory.
std::int32_t Count(const Entry& e) {
    std::string type(e.type);
    type.resize(kType, ' ');
    std::int32_t n = 0;
    RSNAMN(std::string(e.table) + ".NAM", type, n);
    return n;
}

// A field of the current directory's catalogue; false when it is not there.
bool Field(std::string_view table, std::string_view field, std::int32_t& idtab, std::int32_t& idfld) {
    std::int32_t kind = 0, st = 0;
    DSFLID(std::string(table) + "." + std::string(field), idtab, idfld, kind, st);
    return st == 0 && idfld > 0;
}

std::string TextField(std::int32_t table, std::int32_t rec, std::int32_t field, std::size_t width) {
    std::string text(width, ' ');
    std::int32_t k = static_cast<std::int32_t>(width);
    DSXC1(JGET, table, rec, field, text, k);
    return text;
}

// Calls visit(record) for each record of the table in the order of its key field.
template <typename Visit>
void ByKey(std::int32_t table, std::int32_t key, Visit visit) {
    std::int32_t n = 0;
    DSNREC(table, n);
    for (std::int32_t i = 1; i <= n; ++i) {
        std::int32_t rec = -1;
        DSADIX(table, key, JNONE, i, rec);
        if (rec >= 0 && !visit(rec)) return;
    }
}

// A name and the first line of its text.
struct Listed {
    std::string name, text;
};

// The records of an entry in the current directory, in the order of their name key.
std::vector<Listed> Records(const Entry& e) {
    std::vector<Listed> out;
    std::int32_t tab = 0, nam = 0, ttab = 0, typ = 0, xtab = 0, txt = 0;
    if (!Field(e.table, "NAM", tab, nam)) return out;
    const std::string wanted = Trimmed(e.type);
    if (!wanted.empty() && (!Field(e.table, "TYP", ttab, typ) || ttab != tab)) return out;
    const bool has_text = Field(e.table, "TXT", xtab, txt) && xtab == tab;
    ByKey(tab, nam, [&](std::int32_t rec) {
        if (!wanted.empty() && TextField(tab, rec, typ, kType).compare(0, wanted.size(), wanted) != 0) return true;
        Listed l{TextField(tab, rec, nam, 8), std::string(kText, ' ')};
        if (has_text && e.single_text) {
            l.text = TextField(tab, rec, txt, kText);
        } else if (has_text) {
            std::array<std::string, 3> lines = {std::string(kText, ' '), std::string(kText, ' '), std::string(kText, ' ')};
            std::int32_t used = 0, k = static_cast<std::int32_t>(kText);
            DSXCA1(JGET, tab, rec, txt, lines.data(), 3, used, k);
            if (used > 0) l.text = lines[0];
        }
        out.push_back(std::move(l));
        return true;
    });
    return out;
}

constexpr Entry kSpecificPoints{"SPP", "", true};
constexpr Entry kWaveStatistics{"WST", "", true};
constexpr Entry kWorkability{"WAC", "", true};

// The global overview: a description and a record count per row, rows 11-14 counted in
// "Common Data".
void Global() {
    struct Row {
        std::string_view description;
        Entry entry;
    };
    static const Row rows[] = {
        {"Wave Exciting Forces Read From File     =", {"TRC", "EXCITATION-FORCE"}},
        {"Body Motions Read From File             =", {"TRC", "BODY-MOTION"}},
        {"Far Field Drift Forces Read From File  =", {"TRC", "DRIFT-FORCE"}},
        {"Drift Forces Read From File             =", {"TRC", "MEAN-DRIFT-FORCE"}},
        {"Sectional Forces Read From File         =", {"TRC", "SECTIONAL-FORCE"}},
        {"General Responses Read From File        =", {"TRC", "GENERAL-RESPONSE"}},
        {"Sea Surface Elevations Read From File   =", {"TRC", "SEA-SURFACE-ELEV"}},
        {"Second Order Responses Read & Created   =", {"2TC", ""}},
        {"", {}},
        {"First Order Response Variables Created  =", {"TRC", "RES-VAR"}},
        {"Wave Spreading Functions Created        =", {"FUN", "WAV-SPR"}},
        {"Wave Spectra Created                    =", {"FUN", "WAV-SPC"}},
        {"Specific Points Created                 =", kSpecificPoints},
        {"Wave Statistics Created                 =", kWaveStatistics},
        {"Response Spectra Created                =", {"FUN", "RES-SPC-AUTO"}},
        {"Response Cross Spectra Created          =", {"FUN", "RES-SPC-CROSS"}},
        {"Short Term Responses Calculated         =", {"FUN", "SHO-TRM-RES"}},
        {"Long Term Responses Calculated          =", {"LTC", ""}},
        {"Workability Analysis Calculated         =", kWorkability},
        {"Panel Pressures Read From File          =", {"TRC", "PANEL-PRESSURE"}},
        {"Relative Motions Read From File         =", {"TRC", "RELATIVE-MOTION"}},
        {"Second Order Responses Created          =", {"2TC", "QTF"}},
    };
    static const PtColumn columns[] = {
        {"Description", "Type of variable or results", "A", 41, 0},
        {"Number", "Number of variables", "I", 6, 0},
    };
    const std::string_view titles[] = {"Global overview"};
    Remembered remembered;
    const std::int32_t handle = PtStart({"GLOBOV", titles, columns});
    if (!PtText(handle, std::vector<std::string>{" ", " "}) || !PtHeadings(handle)) return;
    for (std::size_t r = 0; r < std::size(rows); ++r) {
        if (r == 10) Remembered::Switch(kCommonData);
        if (r == 14) Remembered::Switch(remembered.Directory());
        if (!rows[r].description.empty()) {
            PtPut(handle, 1, rows[r].description);
            PtPut(handle, 2, Count(rows[r].entry));
        }
        if (!PtRow(handle)) return;
    }
}

// The listing of one kind; an unknown kind prints the table without rows.
void Listing(std::string_view kind) {
    struct Kind {
        std::string_view code, title;
        std::vector<Entry> entries;
        bool common = false;   // its records live in "Common Data"
        bool case_number = false;   // names are result-case labels: their last 5 characters
    };
    static const std::vector<Kind> kinds = {
        {"LTR", "Overview of Long Term Responses", {{"LTC", ""}}},
        {"Mat", "Overview of Matrices", {{"MAC", ""}}},
        {"RCS", "Overview of Response Co Spectra", {{"FUN", "RES-SPC-CROSS"}}, false, true},
        {"RSp", "Overview of Response Spectra", {{"FUN", "RES-SPC-AUTO"}}, false, true},
        {"RVa", "Overview of Response Variables",
         {{"TRC", "EXCITATION-FORCE"}, {"TRC", "BODY-MOTION"}, {"TRC", "DRIFT-FORCE"}, {"TRC", "MEAN-DRIFT-FORCE"},
          {"TRC", "SECTIONAL-FORCE"}, {"TRC", "GENERAL-RESPONSE"}, {"TRC", "SEA-SURFACE-ELEV"}, {"TRC", "RES-VAR"},
          {"2TC", ""}, {"TRC", "PANEL-PRESSURE"}, {"TRC", "RELATIVE-MOTION"}}},
        {"STR", "Overview of Short Term Responses", {{"FUN", "SHO-TRM-RES"}}, false, true},
        {"SPP", "Overview of Specific Points", {kSpecificPoints}, true},
        {"WSP", "Overview of Wave Spectra", {{"FUN", "WAV-SPC"}}, true},
        {"WSF", "Overview of Wave Spreading Functions", {{"FUN", "WAV-SPR"}}, true},
        {"WSt", "Overview of Wave Statistics Models", {kWaveStatistics}, true},
        {"Wor", "Overview of Workability Analysis", {kWorkability}},
    };
    static const Kind unknown{};
    const auto it = std::find_if(kinds.begin(), kinds.end(), [&](const Kind& k) { return k.code == kind; });
    const Kind& k = it == kinds.end() ? unknown : *it;
    static const PtColumn columns[] = {
        {"Name", "Variable name", "A", 8, 0},
        {"Description", "Variable description", "A", 50, 0},
    };
    const std::string_view titles[] = {k.title};
    Remembered remembered;
    if (k.common) Remembered::Switch(kCommonData);
    const std::int32_t handle = PtStart({"NAMEOV", std::span(titles, k.title.empty() ? 0 : 1), columns});
    if (!PtText(handle, std::vector<std::string>{" ", " "}) || !PtHeadings(handle)) return;
    for (const Entry& e : k.entries) {
        const std::vector<Listed> records = Records(e);
        for (const Listed& l : records) {
            PtPut(handle, 1, k.case_number ? std::string_view(l.name).substr(3) : std::string_view(l.name));
            PtPut(handle, 2, std::string_view(l.text).substr(0, 50));
            if (!PtRow(handle)) return;
        }
        if (!records.empty() && !PtText(handle, " ")) return;
    }
}

}  // namespace

void PRIOVE(std::string_view object) {
    if (object == "All") Global();
    else Listing(object);
}

void PRIDAT(std::string_view kind) {
    const bool sup = kind == "Sup";
    constexpr std::string_view kTable = "POINTS";
    Remembered remembered;
    Remembered::Switch(kCommonData);
    std::vector<PtColumn> columns = {
        {"Name", sup ? "Name of the super element" : "Name of the data set / body", "A", 16, 0}};
    if (sup) {
        columns.push_back({"Type", "Super element type", "I", 8, 0});
        columns.push_back({"Index", "Super element index", "I", 8, 0});
    }
    columns.push_back({"Text", sup ? "Text for the super element" : "Text for the data set / body", "A", 50, 0});
    const std::string_view titles[] = {sup ? "Super elements" : "Data sets"};
    const std::int32_t handle = PtStart({kTable, titles, columns});
    const auto stopped = [&] { PtDelete(kTable); };
    if (!PtText(handle, " ") || !PtHeadings(handle)) return stopped();
    PtNoPageHeadings();

    std::int32_t tab = 0, nam = 0, t2 = 0, typ = 0, t3 = 0, idx = 0, t4 = 0, txt = 0;
    if (Field("SUP", "NAM", tab, nam) && Field("SUP", "TYP", t2, typ) && Field("SUP", "IDX", t3, idx) &&
        Field("SUP", "TXT", t4, txt)) {
        bool going = true;
        ByKey(tab, nam, [&](std::int32_t rec) {
            PtPut(handle, 1, std::string_view(TextField(tab, rec, nam, 16)));
            std::int32_t column = 2;
            if (sup) {
                std::int32_t type = 0, index = 0;
                DSXI1(JGET, tab, rec, typ, type);
                DSXI1(JGET, tab, rec, idx, index);
                PtPut(handle, column++, type);
                PtPut(handle, column++, index);
            }
            PtPut(handle, column, std::string_view(TextField(tab, rec, txt, kText)));
            return going = PtRow(handle);
        });
        if (!going) return stopped();
    }

    Remembered::Switch(remembered.Directory());
    std::string body(16, ' ');
    DAGETC("BODY NAME", body);
    const std::string current = (sup ? "Current super element is : " : "Current data set is : ") + body;
    if (!PtText(handle, std::vector<std::string>{" ", current})) return stopped();
    if (!sup && remembered.Directory() != kCommonData) {
        std::int32_t bod = 0, bnam = 0, b2 = 0, tex = 0, b3 = 0, dat = 0;
        if (Field("BOD", "NAM", bod, bnam) && Field("BOD", "TEX", b2, tex) && Field("BOD", "DAT", b3, dat)) {
            std::int32_t ix = 0, rec = -1;
            DSFNDC(bod, bnam, body, ix, rec);
            if (rec >= 0) {
                // The non-blank lines of a text array up to the first blank one; false on a stop.
                const auto lines = [&](std::int32_t field) {
                    std::vector<std::string> text(10, std::string(kText, ' '));
                    std::int32_t used = 0, k = static_cast<std::int32_t>(kText);
                    DSXCA1(JGET, bod, rec, field, text.data(), 10, used, k);
                    for (std::int32_t i = 0; i < std::clamp(used, 0, 10); ++i) {
                        // Lines of the fixed array never written hold zero bytes: blank too.
                        std::string& line = text[static_cast<std::size_t>(i)];
                        std::replace(line.begin(), line.end(), '\0', ' ');
                        if (Trimmed(line).empty()) break;
                        if (!PtText(handle, text[static_cast<std::size_t>(i)])) return false;
                    }
                    return true;
                };
                if (!PtText(handle, " ") || !lines(tex) || !PtText(handle, std::vector<std::string>{" ", " "}) ||
                    !lines(dat))
                    return stopped();
            }
        }
    }
    PtDelete(kTable);
}

void PRILIM() {
    constexpr std::string_view kTable = "POINTS";
    std::string version(11, ' ');
    DAGETC("VERSION ID", version);
    const RsLimits& lim = RSLIMS;
    const struct {
        std::string_view text;
        std::int32_t value;
    } lines[] = {
        {"Maximum Number of Wave Directions               : ", lim.directions},
        {"Maximum Number of Frequencies                   : ", lim.frequencies},
        {"Maximum Number of Freq. comb. in 2nd order trf. : ", lim.frequency_pairs},
        {"Maximum Number of Sections in one direction     : ", lim.sections},
        {"Maximum Number of General Responses             : ", lim.general_responses},
        {"Maximum Number of Zero Upcrossing Periods       : ", lim.periods},
        {"Maximum Number of Siginficant Wave Heights      : ", lim.wave_heights},
        {"Maximum Number of Points forming a graph        : ", lim.graph_points},
        {"Maximum Length of Variable Name                 : ", lim.name_length},
        {"Maximum Length of User given text strings       : ", lim.text_length},
    };
    static const PtColumn columns[] = {
        {"Text1", "Dummy text 1", "A", 50, 0},
        {"Text2", "Dummy text 2", "A", 6, 0},
    };
    const std::string second = version + " of QUILLANE";
    const std::string_view titles[] = {"Limitations in version:", second};
    const std::int32_t handle = PtStart({kTable, titles, columns});
    int st = 0;
    PTSOPT(handle, 0, st);
    for (const auto& l : lines) {
        std::string value = std::to_string(l.value);
        value.resize(6, ' ');
        if (!PtText(handle, std::vector<std::string>{" ", std::string(l.text) + value})) return;
    }
    // The room of the current data set: what FILE READ-OPTIONS' storage size gave it, and what
    // is left of it.
    std::int64_t used = 0, size = 0;
    if (DsDirectoryRoom(used, size) && size > 0) {
        char percent[16];
        std::snprintf(percent, sizeof percent, "%.1f", 100.0 * static_cast<double>(used) / static_cast<double>(size));
        const std::string room[] = {
            "Storage of the Current Data Set (words)         : " + std::to_string(size),
            "Storage Used in the Current Data Set (percent)  : " + std::string(percent),
        };
        for (const std::string& line : room)
            if (!PtText(handle, std::vector<std::string>{" ", line})) return;
    }
    PtDelete(kTable);
}

}  // namespace quillane
