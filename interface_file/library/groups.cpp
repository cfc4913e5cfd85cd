// interface_file/library/groups.cpp: the table of the 200 predefined data groups and the lookup
// of a data group in the directory (input file first, then output file) or in that table.
#include <algorithm>

#include "interface_file/library/libint.h"

namespace quillane {
using namespace oblib;

namespace {

// Resolves a data group name to a directory entry, or failing that to a built-in code word, and
// splits the code into reference count, record type and precision. FDGR73 tries the entry
// remembered from an earlier hit, then scans the directory for the input file and after it the
// output file, and last asks ObPredefinedCode. Directory hits end in Found, which stores the
// remembered entry and the precision in shared library state. ObLastPrecision and DTAB73 read that
// state, so they depend on the lookup made just before them.
struct Predefined {
    const char* name;
    // Same layout as the code word of a directory entry. The values here stay below 100 and so
    // carry no precision digit, which Precision turns into 1.
    std::int64_t code;
};
// Position order matters: a blank name finds the first blank position.
constexpr Predefined kPredefined[200] = {
    {"IDENT", 20}, {"CPDATA", 0}, {"DATE", 40}, {"TEXT", 40}, {"GNODE", 31}, {"GCOORD", 21},
    {"GELMNT1", 31}, {"GELREF1", 21}, {"GELTH", 21}, {"GBEAMG", 20}, {"GIORH", 20}, {"GUSYI", 20},
    {"GCHAN", 20}, {"GBOX", 20}, {"GPIPE", 20}, {"GBARM", 20}, {"GTONP", 20}, {"MISOSEL", 20},
    {"MISOPL", 20}, {"MISOHL", 20}, {"MISOHNL", 20}, {"MISOEML", 20}, {"MISOAL", 20}, {"MORSMEL",
    20}, {"MORSSEL", 20}, {"MAXSPR", 20}, {"MAXDMP", 20}, {"MGSPRNG", 20}, {"MGDAMP", 20},
    {"ADDATA", 21}, {"AMDSTIFF", 3}, {"AMDMASS", 3}, {"AMDDAMP", 3}, {"AMDLOAD", 3}, {"AME", 22},
    {"BNBCD", 21}, {"BLDEP", 51}, {"BQDP", 21}, {"BNDOF", 21}, {"BNTRCOS", 21}, {"BNDISPL", 52},
    {"BNLOAD", 52}, {"BEUSLO", 52}, {"", 0}, {"BEUVLO", 52}, {"BELLO2", 52}, {"BELOAD1", 52},
    {"BNMASS", 51}, {"GELMNT2", 21}, {"GGELDES", 0}, {"BSELL", 22}, {"CADATA", 0}, {"GELINT", 21},
    {"GCROINT", 21}, {"GECCEN", 21}, {"GUNIVEC", 21}, {"", 0}, {"GLMASS", 20}, {"GELSTRP", 21},
    {"ASTR", 0}, {"BGRAV", 51}, {"BROT", 20}, {"BEISTE", 52}, {"BELFIX", 21}, {"BNTEMP", 52},
    {"BNINCO", 52}, {"BNACCLO", 52}, {"MORSSOL", 20}, {"MTRSOL", 21}, {"MTRMEL", 21}, {"MTRSEL",
    21}, {"BNWALO", 22}, {"BEWALO1", 22}, {"BEMASS1", 31}, {"ACFD", 20}, {"BELLAX", 52}, {"BNLOAX",
    52}, {"GDOBO", 20}, {"GLSEC", 20}, {"GIORHR", 20}, {"GCHANR", 20}, {"GLSECR", 20}, {"MSHGLSP",
    20}, {"MGLMASS", 20}, {"MGLDAMP", 20}, {"MGMASS", 20}, {"MCNT", 20}, {"AMATRIX", 1}, {"", 0},
    {"GSETMEMB", 3}, {"TDNODE", 41}, {"TDELEM", 41}, {"TDRESREF", 41}, {"TDSERIES", 41},
    {"TDSUPNAM", 41}, {"TDSETNAM", 41}, {"TDLOAD", 41}, {"TDSECT", 41}, {"TDMATER", 41}, {"TSLAYER",
    41}, {"HIERARCH", 1}, {"HSUPTRAN", 1}, {"HSUPSTAT", 1}, {"GSLAYER", 21}, {"GSLPLATE", 21},
    {"GSLSTIFF", 21}, {"GSEPSPEC", 21}, {"GECC", 21}, {"GSLSOLID", 21}, {"UNITS", 0}, {"BRIGDI",
    21}, {"BRIGVE", 21}, {"BRIGAC", 51}, {"BEDRAG1", 31}, {"BNIEQ", 51}, {"GPGDOW", 1}, {"GPGBOX",
    1}, {"", 0}, {"", 0}, {"", 0}, {"AMDDISP", 3}, {"AMDACCL", 3}, {"AMDVELO", 3}, {"AMDFREQ", 1},
    {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"TDSCONC", 41}, {"SCONCEPT", 1},
    {"SCONMESH", 1}, {"SCONPLIS", 1}, {"SPROSELE", 1}, {"SPROSECT", 1}, {"SPROMATR", 1},
    {"SPROSEGM", 1}, {"SPROHYDR", 1}, {"SPROCODE", 1}, {"SPROORIE", 1}, {"SPROECCE", 1},
    {"SPROPILE", 1}, {"SPROSOIL", 1}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0},
    {"RSUMLOAD", 1}, {"RSUMREAC", 1}, {"RSUMMASS", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0},
    {"", 0}, {"", 0}, {"WDRESREF", 1}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"",
    0}, {"", 0}, {"", 0}, {"W1PANPRE", 3}, {"W1PANEL", 2}, {"W1MOTION", 2}, {"W1VELOCI", 2},
    {"W1ACCELE", 2}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"RVFATDAM", 2}, {"TDFATDAM", 41},
    {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"TSOILPRF", 41}, {"RDSOILDI",
    2}, {"RVSOILAY", 2}, {"RDSOIPRF", 1}, {"RVSOILPY", 3}, {"RVSOILQZ", 3}, {"RVSOILTZ", 3},
    {"RVSOILBM", 3}, {"RVSOILDM", 3}, {"RVSOILBS", 3}, {"RDSOIDSP", 1},
};

// Takes entry b as the one found.
void Found(i64 b, std::string_view name, std::int32_t& ind, std::int32_t& nref, std::int32_t& irec) {
    // Entries are 18 words long and counted from 1: entry 1 starts at word 1, entry 3 at 18*3-17 =
    // 37. EntryOf is the inverse.
    ind = static_cast<std::int32_t>(18 * b - 17);
    const i64 code = W(ind, kNRTAB);
    // The last digit is the reference count, the tens digit the record type and the rest the
    // precision: 252 gives NREF 2, IREC 5, precision 2.
    nref = static_cast<std::int32_t>(code % 10);
    irec = static_cast<std::int32_t>((code % 100) / 10);
    L().precision = Precision(code);
    // This is an index, not a pointer. FDGR73 checks it against the count, name and file before
    // use, because entries can be cleared in between.
    OBDIRS().memo = b;
    if (L().print >= 4)
        P("     Pointer table, IDGR: " + std::string(name) + "  IND:" + I(ind, 4) + "  NREF:" + I(nref, 2) +
          "  IREC:" + I(irec, 2));
}

}  // namespace

bool ObPredefinedCode(std::string_view name, std::int64_t& code) {
    // The table holds its names without trailing blanks, so a padded name must be trimmed before
    // the comparison.
    const std::string n = Trim(N8(name));
    for (const Predefined& p : kPredefined)
        if (n == p.name) {
            code = p.code;
            return true;
        }
    // The caller's code is left untouched on a miss, so the result must be tested before it is
    // used.
    return false;
}

// A lookup that ends in 7331 does not change this value; it then still belongs to an earlier
// group.
std::int32_t ObLastPrecision() { return static_cast<std::int32_t>(L().precision); }

void FDGR73(std::string_view idgr, std::int32_t& ind, std::int32_t& nref, std::int32_t& irec,
            std::int32_t& status) {
    Start();
    // IND stays 0 unless an entry is found, which is how callers tell a real entry from a merely
    // predefined group.
    ind = nref = irec = 0;
    status = 0;
    const std::string name = N8(idgr);
    ObDirectory& d = OBDIRS();
    const i64 in = InFile(), out = OutFile();
    const i64 m = d.memo;
    // The shortcut serves the input file only. Input entries take precedence, so a remembered
    // output entry must not hide an input entry of the same name.
    if (m >= 1 && m <= d.count && d.names[m] == name && W(18 * m - 17, kIFTAB) == in && in != 0)
        return Found(m, name, ind, nref, irec);
    for (const i64 file : {in, out}) {
        // Cleared entries have file word 0 and a blank name; without this test a blank name would
        // match them when one side has no file.
        if (file == 0) continue;
        for (i64 b = 1; b <= d.count; ++b)
            // The file first: most entries belong to another file, and its test is one word's.
            if (W(18 * b - 17, kIFTAB) == file && d.names[b] == name) return Found(b, name, ind, nref, irec);
    }
    std::int64_t code = 0;
    if (ObPredefinedCode(name, code)) {
        // For GELMNT1 the code 31 gives NREF 1 and IREC 3, with IND still 0.
        nref = static_cast<std::int32_t>(code % 10);
        irec = static_cast<std::int32_t>((code % 100) / 10);
        L().precision = Precision(code);
        status = 7309;
        if (L().print >= 4)
            P("     Predefined data group, IDGR: " + name + "  NREF:" + I(nref, 2) + "  IREC:" + I(irec, 2));
        return;
    }
    status = 7331;
    if (L().print >= 4) P("     Unknown data group type, IDGR: " + name);
}

}  // namespace quillane
