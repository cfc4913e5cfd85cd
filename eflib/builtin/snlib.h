// eflib/builtin/snlib.h: the source tables of the built-in SN-curve libraries, and the curve
// record each installer derives from a source row. The installers and the tests read them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quillane::efb {

// Where a value of the standards' library comes from (the first word of its source note):
// a table of the library, a published table it was checked against, a rule applied to
// published values, or a rule applied where no public table was found (to be corrected when one
// is).
enum class Source { kGiven, kVerified, kDerived, kUnverified };

// Form 1 (older ZEV curves, classification-note curves): intercepts log a for stress ranges in
// MPa; tail code 1 (single slope, "Aligned with first") or 2 (second branch, "Arbitrary tail").
struct Form1Row {
    const char* name;
    const char* description;
    float m0, logn0, loga0, m1, loga1;
    std::int32_t tail;
};

// Form 2 (standards' curves): the first intersection point (S0 in N/m^2), the second branch's
// slope and one point on it (0, 0 when none), thickness reference, cut-off and exponent, the
// standard deviation of log K0.
struct Form2Row {
    const char* name;
    const char* type;
    const char* description;
    float m0, s0, logn0, m1, s1p, logn1p, thick_ref, thick_cut, exponent, slk;
    Source source;
};

// Form 3 (recommended-practice curves): intercepts in MPa; m1 0 for a horizontal tail.
struct Form3Row {
    std::string name;
    std::string description;
    float m0, logn0, loga0, m1, loga1;
    bool thick;
    std::array<float, 3> thickness;
};

// One SNC record as an installer writes it.
struct CurveRecord {
    std::string name;     // 16 characters
    std::string text;     // 72
    std::string type;     // 72
    std::string tail;     // element 1 of SNC.OPT (element 2 is always "Aligned with second")
    std::array<float, 10> par{};
    std::array<float, 3> thickness{};
    float slk = 0.0f;
};

std::span<const Form1Row> OldZevLibrary();
std::span<const Form2Row> StandardsLibrary();
std::span<const Form1Row> ClassNoteLibrary();
std::vector<Form3Row> PracticeLibrary();

// The records of each library, in installation order.
std::vector<CurveRecord> OldZevCurves();
std::vector<CurveRecord> StandardsCurves();
std::vector<CurveRecord> ClassNoteCurves();
std::vector<CurveRecord> PracticeCurves();

// The derivations (single precision).
CurveRecord FromForm1(const Form1Row& row, const std::string& text, const std::string& type);
CurveRecord FromForm2(const Form2Row& row);
CurveRecord FromForm3(const Form3Row& row);

}  // namespace quillane::efb
