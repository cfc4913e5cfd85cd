// shell/results/rstdef.cpp: the schema of the result data model: the twenty tables of the model
// file with their fields, as one table of definitions. The names, kinds, dimensions, order and
// description texts are stored in the model file, so they are part of its format: a reader of
// an existing file finds its fields by these "TAB.FLD" names. Keep every text as it is, the
// misspelt ones included.
#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "database/ds/ds.h"
#include "shell/results/results.h"

namespace quillane {
namespace {

// Key fields index in a sub-table chosen by the engine, in blocks of this many entries.
constexpr std::int32_t kKeyBlock = 1000;

// One row per field, read by Define. The dynamic kinds pass on just name, kind and description, so
// their two length columns stay N. For the others the lengths go to the engine as given: BOD.PNM,
// with 31 and 72, is 31 texts of 72 characters, while BOD.PAR, with 31 and N, is 31 reals.
struct FieldDef {
    const char* name;          // "TAB.FLD"
    std::int32_t kind;         // JIVAR ... JCARD; the dynamic kinds go through DEDYFD
    std::int32_t array;        // array length (JIARF, JRARF, JCAFF), else JNONE
    std::int32_t text;         // text length (JCVAF, JCAFF, JCKEY), else JNONE
    const char* description;
};

// The span refers to one of the constant arrays below and owns nothing, so the array must have
// static storage. Fields are created in the order of the array.
struct TableDef {
    const char* name;
    const char* description;
    std::span<const FieldDef> fields;
};

// Short form of JNONE that keeps each row on one line; it marks a length that does not apply to
// the kind.
constexpr std::int32_t N = JNONE;

// ---------------------------------------------------------------- directory 1 only

constexpr FieldDef kSUP[] = {
    {"SUP.NAM", JCKEY, N, 16, "Superelement name (JCKEY)"},
    {"SUP.TYP", JIKEY, N, N, "Superelement type (JIKEY)"},
    {"SUP.IDX", JIVAR, N, N, "Superelement index (JIVAR)"},
    {"SUP.TXT", JCVAF, N, 72, "Superelement text (JCVAF)"},
    {"SUP.HIE", JIVAR, N, N, "Superelement hierarchy reference number (JIVAR)"},
    {"SUP.DDS", JIVAR, N, N, "Superelement DS directory JIVAR"},
    {"SUP.DAT", JCVAF, N, 72, "Superelement data (JCVAF)"},
    {"SUP.RIF", JIVAR, N, N, "Results Interface file number (JIVAR)"},
};
// RIF.IDX is an integer key. IsKey treats it like the name keys, so it gets a key sub-table too,
// but no text length.
constexpr FieldDef kRIF[] = {
    {"RIF.IDX", JIKEY, N, N, "Results file index (JIKEY)"},
    {"RIF.PRF", JCVAF, N, 72, "Results Interface File prefix (JCVAF)"},
    {"RIF.NAM", JCVAF, N, 72, "Results Interface File name (JCVAF)"},
    {"RIF.DAT", JCVAF, N, 72, "Results Interface File date (JCVAF)"},
};
// Kept out of kResultTables because this table is defined by a call of its own, RSDSUP, and not
// along with the results.
constexpr TableDef kSupTable{"SUP", "Superelement table name is SUP", kSUP};
constexpr TableDef kRifTable{"RIF", "Results Interface file table name is RIF", kRIF};

// ---------------------------------------------------------------- the result tables

constexpr FieldDef kBOD[] = {
    {"BOD.NAM", JCKEY, N, 16, "Body characteristics name (JCKEY)"},
    {"BOD.TXT", JCVAF, N, 72, "Body characteristics text (JCVAF)"},
    {"BOD.DAT", JCAFF, 10, 72, "Date records (JCAFF)"},
    {"BOD.TEX", JCAFF, 10, 72, "Text records (JCAFF)"},
    {"BOD.PNM", JCAFF, 31, 72, "Names of parameters (JCAFF)"},
    {"BOD.PAR", JRARF, 31, N, "Body characteristics parameters (JRARF)"},
};
// The named half of a pair of tables: the record is found by LTC.NAM, and LTC.LTD lists the record
// numbers of its data in LTD. The lists are dynamic arrays, so their lengths are not fixed here.
constexpr FieldDef kLTC[] = {
    {"LTC.NAM", JCKEY, N, 8, "Long Term Response name (JCKEY)"},
    {"LTC.TXT", JCAFF, 3, 72, "Long Term Response text (JCAFF)"},
    {"LTC.TYP", JCVAF, N, 16, "Long Term Response type (JCVAF)"},
    {"LTC.DIR", JRARD, N, N, "Long Term Response wave directions (JRARD)"},
    {"LTC.FWS", JRARD, N, N, "Long Term Response forward speeds (JRARD)"},
    {"LTC.LTD", JIARD, N, N, "Long Term Response data record addresses (JIARD)"},
};
// No key field, so a record here cannot be looked up by name; its number has to come from LTC.LTD.
constexpr FieldDef kLTD[] = {
    {"LTD.PAR", JRARD, N, N, "Long Term Response parameters (JRARD)"},
    {"LTD.QJF", JRARD, N, N, "Long Term Response probabilities (JRARD)"},
    {"LTD.XDM", JRARD, N, N, "Long Term Response values (JRARD)"},
};
constexpr FieldDef kMAC[] = {
    {"MAC.NAM", JCKEY, N, 8, "Global matrix name (JCKEY)"},
    {"MAC.TXT", JCAFF, 2, 72, "Global matrix text (JCAFF)"},
    {"MAC.PAR", JRARF, 8, N, "Global matrix parameters (JRARF)"},
    {"MAC.FRQ", JRARD, N, N, "Frequencies or wave directions (JRARD)"},
    {"MAC.MAD", JIARD, N, N, "Global matrix data record addresses (JIARD)"},
};
// The values are one run of reals of no fixed length, and the two integers of MAD.DIM beside them
// hold the dimensions needed to read it as a matrix.
constexpr FieldDef kMAD[] = {
    {"MAD.DIM", JIARF, 2, N, "Global matrices dimension (JIARF)"},
    {"MAD.MAT", JRARD, N, N, "Global matrix values (JRARD)"},
};
constexpr FieldDef kSPP[] = {
    {"SPP.NAM", JCKEY, N, 8, "Specific point name (JCKEY)"},
    {"SPP.TXT", JCVAF, N, 72, "Specific point text (JCVAF)"},
    {"SPP.PAR", JRARF, 3, N, "Specific point coordinates (JRARF)"},
};
constexpr FieldDef kRMP[] = {
    {"RMP.NAM", JCKEY, N, 8, "Specific point name (JCKEY)"},
    {"RMP.TXT", JCVAF, N, 72, "Specific point text (JCVAF)"},
    {"RMP.PAR", JRARF, 3, N, "Relative motion point coordinates (JRARF)"},
};
// JIARV and JRARV are not among the kinds IsDynamic names, so these two arrays are created through
// DSFLD, with JNONE as their array length.
constexpr FieldDef kTIC[] = {
    {"TIC.NAM", JCKEY, N, 8, "Specific point name (JCKEY)"},
    {"TIC.IAR", JIARV, N, N, "Time domain control integer data (JIARV)"},
    {"TIC.RAR", JRARV, N, N, "Time domain control real data (JRARV)"},
};
// Control record of a transfer function. TRC.TFD holds the addresses of the TRD records with the
// curves, so copying or deleting a function has to follow that list as well.
constexpr FieldDef kTRC[] = {
    {"TRC.NAM", JCKEY, N, 8, "Transfer function name (JCKEY)"},
    {"TRC.TXT", JCAFF, 3, 72, "Transfer function text (JCAFF)"},
    {"TRC.TYP", JCVAF, N, 16, "Transfer function type (JCVAF)"},
    {"TRC.CPX", JIVAR, N, N, "Transfer function complex flag (JIVAR)"},
    {"TRC.DEP", JRVAR, N, N, "Transfer function water depth (JRVAR)"},
    {"TRC.DIR", JRARD, N, N, "Transfer function wave directions (JRARD)"},
    {"TRC.FWS", JRARD, N, N, "Transfer function forward speeds (JRARD)"},
    {"TRC.TFD", JIARD, N, N, "Transfer function data record addresses (JIARD)"},
};
constexpr FieldDef kTRD[] = {
    {"TRD.FRQ", JRARD, N, N, "Transfer function frequency (JRARD)"},
    {"TRD.REA", JRARD, N, N, "Transfer function real values (JRARD)"},
    {"TRD.IMA", JRARD, N, N, "Transfer function imaginary values (JRARD)"},
};
// The same plan as TRC, but with two direction lists, DI1 and DI2, in place of one. The address
// list keeps the suffix TFD and refers to records of 2TD.
constexpr FieldDef k2TC[] = {
    {"2TC.NAM", JCKEY, N, 8, "Second order transfer function name (JCKEY)"},
    {"2TC.TXT", JCAFF, 3, 72, "Second order transfer function text (JCAFF)"},
    {"2TC.TYP", JCVAF, N, 16, "Second order transfer function type (JCVAF)"},
    {"2TC.CPX", JIVAR, N, N, "Second order transfer function complex flag (JIVAR)"},
    {"2TC.DEP", JRVAR, N, N, "Second order transfer function water depth (JRVAR)"},
    {"2TC.DI1", JRARD, N, N, "Second order transfer function wave dir. 1 (JRARD)"},
    {"2TC.DI2", JRARD, N, N, "Second order transfer function wave dir. 2 (JRARD)"},
    {"2TC.FWS", JRARD, N, N, "Second order transfer function forward speeds (JRARD)"},
    {"2TC.TFD", JIARD, N, N, "Second order transfer function data rec. addr. (JIARD)"},
};
constexpr FieldDef k2TD[] = {
    {"2TD.FR1", JRARD, N, N, "Second order transfer function frequency 1 (JRARD)"},
    {"2TD.FR2", JRARD, N, N, "Second order transfer function frequency 2 (JRARD)"},
    {"2TD.REA", JRARD, N, N, "Second order transfer function real values (JRARD)"},
    {"2TD.IMA", JRARD, N, N, "Second order transfer function imag. values (JRARD)"},
};
// Two groups of lists, each matched by position. DIR, SCA and OCC have one entry per wave
// direction, with DIR in radians; RVA, RMS and WAD have one entry per response variable. The
// routines in rswork.cpp rely on this, so a change to one list of a group needs the same change to
// the others.
constexpr FieldDef kWAC[] = {
    {"WAC.NAM", JCKEY, N, 8, "Workability Analysis name (JCKEY)"},
    {"WAC.TXT", JCVAF, N, 72, "Workability Analysis text (JCVAF)"},
    {"WAC.DIR", JRARD, N, N, "Wave directions used (JRARD)"},
    {"WAC.SCA", JCARD, N, N, "Scatter diagrams assign to each directions (JCARD)"},
    {"WAC.OCC", JRARD, N, N, "Total nubmer of occrurencies"},
    {"WAC.RVA", JCARD, N, N, "Workability Analysis response variables (JCARD)"},
    {"WAC.RMS", JRARD, N, N, "Workability Analysis allowable level (JRARD)"},
    {"WAC.WAD", JIARD, N, N, "Workability Analysis data record addresses (JIARD)"},
};
// Holds just the values for one response variable. The record has no name; its number is kept in
// WAC.WAD at the position of the variable.
constexpr FieldDef kWAD[] = {
    {"WAD.WAM", JRARD, N, N, "Workability Analysis values (JRARD)"},
};
// The second column decides how a field is created; a kind written inside a description is no more
// than stored text. FAC.TDM is therefore a dynamic array of reals.
constexpr FieldDef kFAC[] = {
    {"FAC.NAM", JCKEY, N, 8, "Long term fatigue name (JCKEY)"},
    {"FAC.TXT", JCVAF, N, 72, "Long term fatigue text (JCVAF)"},
    {"FAC.SNC", JCVAF, N, 16, "SN curve used in long term fatigue (JCVAF)"},
    {"FAC.TDM", JRARD, N, N, "Long term fatigue total damage (JRVAR)"},
    {"FAC.DIR", JRARD, N, N, "Wave directions used (JRARD)"},
    {"FAC.FWS", JRARD, N, N, "Forwards speeds used (JRARD)"},
    {"FAC.SCA", JCARD, N, N, "Scatter diagrams assign to each directions (JCARD)"},
    {"FAC.PRO", JRARD, N, N, "Wave direction probability (JRARD)"},
    {"FAC.SDM", JRARD, N, N, "Damage for each wave direction (JRARD)"},
    {"FAC.FAD", JIARD, N, N, "Long term fatigue data record addresses (JIARD)"},
};
constexpr FieldDef kFAD[] = {
    {"FAD.HSV", JRARD, N, N, "Significant wave height values (JRARD)"},
    {"FAD.TZV", JRARD, N, N, "Zero up-crossing period values (JRARD)"},
    {"FAD.OCC", JRARD, N, N, "Number of occurences in each cell (JRARD)"},
    {"FAD.PDM", JRARD, N, N, "Long term partial fatigue damage (JRARD)"},
};
// The part after the point may be shorter than three letters, as in SPD.HS, because Define pads
// the whole name to 16 characters.
constexpr FieldDef kSPD[] = {
    {"SPD.NAM", JCKEY, N, 8, "Speed-reduction curve name (JCKEY)"},
    {"SPD.TXT", JCAFF, 3, 72, "Speed-reduction curve text (JCAFF)"},
    {"SPD.HS", JRARD, N, N, "speed-reduction curve frequency (JRARD)"},
    {"SPD.FRO", JRARD, N, N, "speed-reduction curve real values (JRARD)"},
};
constexpr FieldDef kSPC[] = {
    {"SPC.NAM", JCKEY, N, 8, "speed-reduction curve name (JCKEY)"},
    {"SPC.DIR", JRARD, N, N, "speed-reduction curve wave directions (JRARD)"},
};

// RSTDEF walks this list from top to bottom, so the order here is the order of creation in the
// model file. SUP and RIF are absent because they have their own routines.
constexpr TableDef kResultTables[] = {
    {"BOD", "Body characteristics table name is BOD", kBOD},
    {"LTC", "Long Term Response table name is LTC", kLTC},
    {"LTD", "Long Term response Data table name is LTD", kLTD},
    {"MAC", "Global matrix control data table name is MAC", kMAC},
    {"MAD", "Global matrices data table name is MAD", kMAD},
    {"SPP", "Specific point table name is SPP", kSPP},
    {"RMP", "Specific point table name is RMP", kRMP},
    {"TIC", "Time domain control data table name is TIC", kTIC},
    {"TRC", "Transfer function table name is TRC", kTRC},
    {"TRD", "Transfer function data table name is TRD", kTRD},
    {"2TC", "Second order transfer function table name is 2TC", k2TC},
    {"2TD", "Second order transfer function data table name is 2TD", k2TD},
    {"WAC", "Workability Analysis table name is WAC", kWAC},
    {"WAD", "Workability Analysis Data table name is WAD", kWAD},
    {"FAC", "Long term fatigue table name is FAC", kFAC},
    {"FAD", "Long term fatigue data table name is FAD", kFAD},
    {"SPD", "speed-reduction curve data table name is SPD", kSPD},
    {"SPC", "speed-reduction curve table name is SPC", kSPC},
};

// Gives text of exactly the given length: "LTC" at 16 becomes the three letters and 13 blanks, and
// text that is too long loses its end.
std::string Padded(std::string_view text, std::size_t length) {
    std::string s(text.substr(0, std::min(text.size(), length)));
    s.resize(length, ' ');
    return s;
}

// Decides between DEDYFD and DSFLD in Define. A new dynamic kind must be added here, or its fields
// would be created as ordinary ones.
bool IsDynamic(std::int32_t kind) { return kind == JIARD || kind == JRARD || kind == JCARD; }
bool IsKey(std::int32_t kind) { return kind == JCKEY || kind == JIKEY; }

// One table and its fields in the current directory.
void Define(const TableDef& table, std::int32_t& status) {
    status = 0;
    std::int32_t idtab = 0;
    DSTAB(idtab, Padded(table.name, 16), JINIT, Padded(table.description, 72));
    // The table's number is not handed to the field calls; what names the table there is the part
    // of the field name before the point, so it must agree with the table's own name.
    for (const FieldDef& f : table.fields) {
        std::int32_t idfld = 0;
        const std::string name = Padded(f.name, 16), text = Padded(f.description, 72);
        if (IsDynamic(f.kind)) {
            DEDYFD(idfld, name, f.kind, text);
            continue;
        }
        // Zero asks the engine to choose the sub-table for a key; a field that is no key gets
        // JNONE for both the sub-table and the block.
        std::int32_t iktab = IsKey(f.kind) ? 0 : JNONE;
        // Two rows traced: LTC.NAM goes in with sub-table 0, block 1000, no array length and text
        // length 8; MAC.PAR goes in with JNONE for sub-table and block, array length 8 and no text
        // length.
        DSFLD(idfld, name, f.kind, iktab, IsKey(f.kind) ? kKeyBlock : JNONE, f.array, f.text, text);
    }
}

}  // namespace

// Defines the 18 result tables in whatever directory is current, so the caller must switch to the
// wanted one first. The superelement and results file tables are not included.
void RSTDEF(std::int32_t& status) {
    status = 0;
    for (const TableDef& table : kResultTables) Define(table, status);
}

void RSDSUP(std::int32_t& status) { Define(kSupTable, status); }

void RSDRIF(std::int32_t& status) { Define(kRifTable, status); }

}  // namespace quillane
