// eflib/builtin/sntables.cpp: the source tables of the four built-in SN-curve libraries and
// the derivation of a curve record from a source row in each library's form.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "eflib/builtin/snlib.h"

namespace quillane::efb {

namespace {

// ---------------------------------------------------------------- types

constexpr const char* kZevOld = "LIBRARY-ZEVOLD_NONE";
// The suffix says whether a type's rows carry a thickness correction. In kStandards, rows under a
// _NONE type have zeros in all three thickness columns, and rows under a _THCK type have a nonzero
// reference, cut and exponent. FromForm2 copies the type and the thickness separately and does not
// compare them, so a row that gains or loses its correction needs its type changed by hand as
// well.
constexpr const char* kNs = "LIBRARY-NS_NONE";
// API-X under this type and API-X-CP under the next one have the same M0, S0 and logN0. They
// differ in the label and in the thickness columns, so a corrected value for one probably concerns
// the other row too.
constexpr const char* kApi = "LIBRARY-API_NONE";
constexpr const char* kApi20 = "LIBRARY-API20th_THCK";
constexpr const char* kApi22 = "LIBRARY-API22nd-2014_THCK";
// NORSOK is split over two types because B1 and B2 have no thickness correction while the other
// NORSOK rows do.
constexpr const char* kNorsokNone = "LIBRARY-NORSOK_NONE";
constexpr const char* kNorsokThck = "LIBRARY-NORSOK_THCK";
constexpr const char* kHse = "LIBRARY-HSE_THCK";
constexpr const char* kDoe = "LIBRARY-DOE_THCK";
constexpr const char* kAbs = "LIBRARY-ABS_THCK";
constexpr const char* kIso = "LIBRARY-ISO19902_THCK";
// Form1Row has no type column, so ClassNoteCurves() passes this label to FromForm1 for the whole
// library, as OldZevCurves() does with its own.
constexpr const char* kClassNoteType = "LIBRARY-ZEVCN12.4-2010_NONE";
// The rows of library 4 do not name their type: FromForm3 picks one of these two labels from the
// row's thick flag.
constexpr const char* kPracticeNone = "LIBRARY-ZEVRPF118-2010_NONE";
constexpr const char* kPracticeThck = "LIBRARY-ZEVRPF118-2010_THCK";

// Short names for the last column of kStandards. FromForm2 does not carry this mark into the curve
// record; a caller who needs it must read the row itself through StandardsLibrary().
constexpr Source kGiven = Source::kGiven;
constexpr Source kVerified = Source::kVerified;
constexpr Source kDerived = Source::kDerived;
constexpr Source kUnverified = Source::kUnverified;

// ---------------------------------------------------------------- library 1: older ZEV curves

// name, description, M0, logN0, log a0 (MPa), M1, log a1 (MPa), tail code
constexpr Form1Row kOldZev[] = {
    {"ZEVC-I", "ZEVC I-curve welded joint air or CP", 3, 7, 12.65f, 5, 16.42f, 2},
    {"ZEVC-Ib", "ZEVC Ib-curve welded joint air or CP", 3, 7, 12.76f, 3, 12.76f, 1},
    {"ZEVC-II", "ZEVC II-curve base material corrosive envir.", 3, 7, 12.38f, 3, 12.38f, 1},
    {"ZEVC-III", "ZEVC III-curve base material air or CP", 3, 7, 12.89f, 5, 16.81f, 2},
    {"ZEVCIIIb", "ZEVC IIIb-curve base material air or CP", 3, 7, 13.0f, 3, 13.0f, 1},
    {"ZEVC-IV", "ZEVC IV-curve base material corrosive envir.", 3, 7, 12.62f, 3, 12.62f, 1},
};

// ---------------------------------------------------------------- library 2: standards' curves

// One row a curve, in installation order:
// name, type, description, M0, S0 (N/m^2), logN0, M1, S1' (N/m^2), logN1', ThickRef (m),
// ThickCut (m), Exponent, standard deviation of log K0, source of the values.
// Rows marked kUnverified were derived by rule where no public table was found: correct them
// here when one is.
constexpr Form2Row kStandards[] = {
    {"ZEV-X", kZevOld, "Zevmarin X-curve", 4.1f, 3.400000e+07f, 8.30103f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.4f, kGiven},
    {"NS-B-SEA", kNs, "NS 3472 B-curve sea cathodic", 4.0f, 4.743703e+07f, 8.30103f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.1821f, kGiven},
    {"NS-C-SEA", kNs, "NS 3472 C-curve sea cathodic", 3.5f, 3.322156e+07f, 8.30103f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.2041f, kVerified},
    {"NS-D-SEA", kNs, "NS 3472 D-curve sea cathodic", 3.0f, 1.965878e+07f, 8.30103f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.2095f, kVerified},
    {"NS-E-SEA", kNs, "NS 3472 E-curve sea cathodic", 3.0f, 1.729909e+07f, 8.30103f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.2509f, kVerified},
    {"NS-F-SEA", kNs, "NS 3472 F-curve sea cathodic", 3.0f, 1.467090e+07f, 8.30103f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.2183f, kVerified},
    {"NS-F2-SE", kNs, "NS 3472 F2-curve sea cathodic", 3.0f, 1.291388e+07f, 8.30103f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.2279f, kVerified},
    {"NS-G-SEA", kNs, "NS 3472 G-curve sea cathodic", 3.0f, 1.073882e+07f, 8.30103f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.1793f, kVerified},
    {"NS-T-SEA", kNs, "NS 3472 T-curve sea cathodic", 3.0f, 1.939054e+07f, 8.30103f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.2484f, kVerified},
    {"NS-W-SEA", kNs, "NS 3472 W-curve sea cathodic", 3.0f, 9.232585e+06f, 8.30103f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.1846f, kVerified},
    {"API-X", kApi, "API X-curve", 4.38f, 3.500000e+07f, 8.30103f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.2838f, kVerified},
    {"API-XP", kApi, "API XP-curve", 3.74f, 2.300000e+07f, 8.30103f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, kVerified},
    {"API-X-A", kApi20, "API X-curve in air", 4.38f, 6.935965e+07f, 7.0f, 0.0f, 0.0f, 0.0f, 0.016f, 0.016f, 0.25f, 0.2838f, kGiven},
    {"API-X-CP", kApi20, "API X-curve sea cathodic protection", 4.38f, 3.500000e+07f, 8.30103f, 0.0f, 0.0f, 0.0f, 0.016f, 0.016f, 0.25f, 0.2838f, kVerified},
    {"API-X-FC", kApi20, "API X-curve sea free corrosion", 4.38f, 3.500000e+07f, 8.30103f, 4.38f, 3.500000e+07f, 8.30103f, 0.016f, 0.016f, 0.25f, 0.2838f, kGiven},
    {"API-XP-A", kApi20, "API XP-curve in air", 3.74f, 5.123855e+07f, 7.0f, 0.0f, 0.0f, 0.0f, 0.016f, 0.016f, 0.25f, 0.0f, kDerived},
    {"API-XP-CP", kApi20, "API XP-curve sea cathodic protection", 3.74f, 2.300000e+07f, 8.30103f, 0.0f, 0.0f, 0.0f, 0.016f, 0.016f, 0.25f, 0.0f, kVerified},
    {"API-XP-FC", kApi20, "API XP-curve sea free corrosion", 3.74f, 2.300000e+07f, 8.30103f, 3.74f, 2.300000e+07f, 8.30103f, 0.016f, 0.016f, 0.25f, 0.0f, kDerived},
    {"API-WJ-A", kApi22, " Weld Joint Curve in air", 3.0f, 6.683439e+07f, 7.005f, 5.0f, 1.000000e+06f, 16.13f, 0.016f, 0.016f, 0.25f, 0.0f, kVerified},
    {"API-WJ-CP", kApi22, " Weld Joint Curve corrosion protection", 3.0f, 9.451808e+07f, 6.252424f, 5.0f, 1.000000e+06f, 16.13f, 0.016f, 0.016f, 0.25f, 0.0f, kGiven},
    {"API-WJ-FC", kApi22, " Weld Joint Curve free corrosion", 3.0f, 4.651856e+07f, 7.0f, 3.0f, 4.651856e+07f, 7.0f, 0.016f, 0.016f, 0.25f, 0.0f, kUnverified},
    {"API-WPROFILE-A", kApi22, " Weld Profile Improvement Curve in air", 3.0f, 6.683439e+07f, 7.005f, 5.0f, 1.000000e+06f, 16.13f, 0.016f, 0.016f, 0.2f, 0.0f, kUnverified},
    {"API-WPROFILE-CP", kApi22, " Weld Profile Improvement Curve corrosion protection", 3.0f, 9.451808e+07f, 6.252424f, 5.0f, 1.000000e+06f, 16.13f, 0.016f, 0.016f, 0.2f, 0.0f, kUnverified},
    {"API-WPROFILE-FC", kApi22, " Weld Profile Improvement Curve free corrosion", 3.0f, 4.651856e+07f, 7.0f, 3.0f, 4.651856e+07f, 7.0f, 0.016f, 0.016f, 0.2f, 0.0f, kUnverified},
    {"API-WTGRIND-A", kApi22, " Weld Toe Burr Grinding Curve in air", 3.0f, 6.683439e+07f, 7.30603f, 5.0f, 1.000000e+06f, 16.43103f, 0.016f, 0.016f, 0.15f, 0.0f, kUnverified},
    {"API-WTGRIND-CP", kApi22, " Weld Toe Burr Grinding Curve corrosion protection", 3.0f, 9.451810e+07f, 6.553455f, 5.0f, 1.000000e+06f, 16.43103f, 0.016f, 0.016f, 0.15f, 0.0f, kUnverified},
    {"API-WTGRIND-FC", kApi22, " Weld Toe Burr Grinding Curve free corrosion", 3.0f, 5.860971e+07f, 7.0f, 3.0f, 5.860971e+07f, 7.0f, 0.016f, 0.016f, 0.15f, 0.0f, kUnverified},
    {"API-WHPEENING-A", kApi22, " Weld Hammer Peening Curve in air", 3.0f, 6.683439e+07f, 7.60706f, 5.0f, 1.000000e+06f, 16.73206f, 0.016f, 0.016f, 0.15f, 0.0f, kUnverified},
    {"API-WHPEENING-CP", kApi22, " Weld Hammer Peening Curve corrosion protection", 3.0f, 9.451810e+07f, 6.854485f, 5.0f, 1.000000e+06f, 16.73206f, 0.016f, 0.016f, 0.15f, 0.0f, kUnverified},
    {"API-WHPEENING-FC", kApi22, " Weld Hammer Peening Curve free corrosion", 3.0f, 7.384361e+07f, 7.0f, 3.0f, 7.384361e+07f, 7.0f, 0.016f, 0.016f, 0.15f, 0.0f, kUnverified},
    {"API-CJ-A", kApi22, "API Cast Joint curve in air", 4.0f, 1.096478e+08f, 7.01f, 5.0f, 1.000000e+06f, 17.21f, 0.038f, 0.038f, 0.15f, 0.0f, kUnverified},
    {"API-CJ-CP", kApi22, "API Cast Joint curve corrosion protection", 4.0f, 2.192956e+08f, 5.50485f, 5.0f, 1.000000e+06f, 17.21f, 0.038f, 0.038f, 0.15f, 0.0f, kUnverified},
    {"API-CJ-FC", kApi22, "API Cast Joint curve free corrosion", 4.0f, 8.379531e+07f, 7.0f, 4.0f, 8.379531e+07f, 7.0f, 0.038f, 0.038f, 0.15f, 0.0f, kUnverified},
    {"NO-B1-S", kNorsokNone, "NORSOK curve B1 sea cathodic", 3.0f, 1.483000e+08f, 6.0f, 5.0f, 5.905000e+07f, 8.0f, 0.0f, 0.0f, 0.0f, 0.0f, kVerified},
    {"NO-B2-S", kNorsokNone, "NORSOK curve B2 sea cathodic", 3.0f, 1.297000e+08f, 6.0f, 5.0f, 5.167000e+07f, 8.0f, 0.0f, 0.0f, 0.0f, 0.0f, kVerified},
    {"NO-C-S", kNorsokThck, "NORSOK curve C sea cathodic", 3.0f, 1.159000e+08f, 6.0f, 5.0f, 4.613000e+07f, 8.0f, 0.025f, 0.025f, 0.15f, 0.0f, kVerified},
    {"NO-C1-S", kNorsokThck, "NORSOK curve C1 sea cathodic", 3.0f, 1.038000e+08f, 6.0f, 5.0f, 4.132000e+07f, 8.0f, 0.025f, 0.025f, 0.15f, 0.0f, kVerified},
    {"NO-C2-S", kNorsokThck, "NORSOK curve C2 sea cathodic", 3.0f, 9.268000e+07f, 6.0f, 5.0f, 3.690000e+07f, 8.0f, 0.025f, 0.025f, 0.15f, 0.0f, kVerified},
    {"NO-D-S", kNorsokThck, "NORSOK curve D sea cathodic", 3.0f, 8.343000e+07f, 6.0f, 5.0f, 3.320000e+07f, 8.0f, 0.025f, 0.025f, 0.2f, 0.0f, kVerified},
    {"NO-E-S", kNorsokThck, "NORSOK curve E sea cathodic", 3.0f, 7.413000e+07f, 6.0f, 5.0f, 2.951000e+07f, 8.0f, 0.025f, 0.025f, 0.2f, 0.0f, kVerified},
    {"NO-F-S", kNorsokThck, "NORSOK curve F sea cathodic", 3.0f, 6.580000e+07f, 6.0f, 5.0f, 2.620000e+07f, 8.0f, 0.025f, 0.0249f, 0.25f, 0.0f, kGiven},
    {"NO-F1-S", kNorsokThck, "NORSOK curve F1 sea cathodic", 3.0f, 5.839000e+07f, 6.0f, 5.0f, 2.325000e+07f, 8.0f, 0.025f, 0.0249f, 0.25f, 0.0f, kVerified},
    {"NO-F3-S", kNorsokThck, "NORSOK curve F3 sea cathodic", 3.0f, 5.192000e+07f, 6.0f, 5.0f, 2.066000e+07f, 8.0f, 0.025f, 0.0249f, 0.25f, 0.0f, kVerified},
    {"NO-G-S", kNorsokThck, "NORSOK curve G sea cathodic", 3.0f, 4.634000e+07f, 6.0f, 5.0f, 1.845000e+07f, 8.0f, 0.025f, 0.0249f, 0.25f, 0.0f, kVerified},
    {"NO-W1-S", kNorsokThck, "NORSOK curve W1 sea cathodic", 3.0f, 4.172000e+07f, 6.0f, 5.0f, 1.660000e+07f, 8.0f, 0.025f, 0.0249f, 0.25f, 0.0f, kVerified},
    {"NO-W2-S", kNorsokThck, "NORSOK curve W2 sea cathodic", 3.0f, 3.707000e+07f, 6.0f, 5.0f, 1.476000e+07f, 8.0f, 0.025f, 0.0249f, 0.25f, 0.0f, kVerified},
    {"NO-W3-S", kNorsokThck, "NORSOK curve W3 sea cathodic", 3.0f, 3.337000e+07f, 6.0f, 5.0f, 1.329000e+07f, 8.0f, 0.025f, 0.0249f, 0.25f, 0.0f, kVerified},
    {"NO-T-S", kNorsokThck, "NORSOK curve T sea cathodic", 3.0f, 8.343000e+07f, 6.0f, 5.0f, 3.320000e+07f, 8.0f, 0.032f, 0.032f, 0.25f, 0.0f, kVerified},
    {"HSE-T-IA", kHse, "HSE curve T in Air", 3.0f, 6.700000e+07f, 7.0f, 5.0f, 4.221000e+07f, 8.0f, 0.016f, 0.016f, 0.3f, 0.0f, kGiven},
    {"HSE-T-FC", kHse, "HSE curve T sea FC", 3.0f, 2.154000e+07f, 8.0f, 3.0f, 0.0f, 0.0f, 0.016f, 0.016f, 0.3f, 0.0f, kGiven},
    {"HSE-T-CP", kHse, "HSE curve T sea CP", 3.0f, 9.498536e+07f, 6.242f, 5.0f, 4.221000e+07f, 8.0f, 0.016f, 0.016f, 0.3f, 0.0f, kDerived},
    {"HSE-P-CP", kHse, "HSE curve P(D) sea CP", 3.0f, 8.400424e+07f, 6.011f, 5.0f, 3.367000e+07f, 8.0f, 0.016f, 0.016f, 0.3f, 0.0f, kDerived},
    {"HSE-E-CP", kHse, "HSE curve E (1.14P) sea CP", 3.0f, 7.368793e+07f, 6.011f, 5.0f, 2.953509e+07f, 8.0f, 0.016f, 0.016f, 0.3f, 0.0f, kDerived},
    {"HSE-F-CP", kHse, "HSE curve F (1.34P) sea CP", 3.0f, 6.268973e+07f, 6.011f, 5.0f, 2.512687e+07f, 8.0f, 0.016f, 0.016f, 0.3f, 0.0f, kDerived},
    {"HSE-F2CP", kHse, "HSE curve F2 (1.52P) sea CP", 3.0f, 5.526595e+07f, 6.011f, 5.0f, 2.215132e+07f, 8.0f, 0.016f, 0.016f, 0.3f, 0.0f, kDerived},
    {"HSE-G-CP", kHse, "HSE curve G (1.83P) sea CP", 3.0f, 4.590395e+07f, 6.011f, 5.0f, 1.839891e+07f, 8.0f, 0.016f, 0.016f, 0.3f, 0.0f, kDerived},
    {"HSE-W-CP", kHse, "HSE curve W (2.54P) sea CP", 3.0f, 3.307253e+07f, 6.011f, 5.0f, 1.325591e+07f, 8.0f, 0.016f, 0.016f, 0.3f, 0.0f, kDerived},
    {"HSE-C-CP", kHse, "HSE curve C (0.76P) sea CP", 3.0f, 1.105319e+08f, 6.011f, 5.0f, 4.430263e+07f, 8.0f, 0.016f, 0.016f, 0.3f, 0.0f, kDerived},
    {"HSE-P-FC", kHse, "HSE curve P(D) sea FC", 3.0f, 1.717542e+07f, 8.0f, 3.0f, 0.0f, 0.0f, 0.016f, 0.016f, 0.3f, 0.0f, kDerived},
    {"HSE-E-FC", kHse, "HSE curve E (1.14P) sea FC", 3.0f, 1.506616e+07f, 8.0f, 3.0f, 0.0f, 0.0f, 0.016f, 0.016f, 0.3f, 0.0f, kDerived},
    {"HSE-F-FC", kHse, "HSE curve F (1.34P) sea FC", 3.0f, 1.281748e+07f, 8.0f, 3.0f, 0.0f, 0.0f, 0.016f, 0.016f, 0.3f, 0.0f, kDerived},
    {"HSE-F2FC", kHse, "HSE curve F2 (1.52P) sea FC", 3.0f, 1.129962e+07f, 8.0f, 3.0f, 0.0f, 0.0f, 0.016f, 0.016f, 0.3f, 0.0f, kDerived},
    {"HSE-G-FC", kHse, "HSE curve G (1.83P) sea FC", 3.0f, 9.385477e+06f, 8.0f, 3.0f, 0.0f, 0.0f, 0.016f, 0.016f, 0.3f, 0.0f, kDerived},
    {"HSE-W-FC", kHse, "HSE curve W (2.54P) sea FC", 3.0f, 6.761978e+06f, 8.0f, 3.0f, 0.0f, 0.0f, 0.016f, 0.016f, 0.3f, 0.0f, kDerived},
    {"HSE-C-FC", kHse, "HSE curve C (0.76P) sea FC", 3.0f, 2.259924e+07f, 8.0f, 3.0f, 0.0f, 0.0f, 0.016f, 0.016f, 0.3f, 0.0f, kDerived},
    {"HSE-P-IA", kHse, "HSE curve P(D) in Air", 3.0f, 5.336803e+07f, 7.0f, 5.0f, 3.367000e+07f, 8.0f, 0.016f, 0.016f, 0.3f, 0.0f, kDerived},
    {"HSE-E-IA", kHse, "HSE curve E (1.14P) in Air", 3.0f, 4.681406e+07f, 7.0f, 5.0f, 2.953509e+07f, 8.0f, 0.016f, 0.016f, 0.3f, 0.0f, kDerived},
    {"HSE-F-IA", kHse, "HSE curve F (1.34P) in Air", 3.0f, 3.982689e+07f, 7.0f, 5.0f, 2.512687e+07f, 8.0f, 0.016f, 0.016f, 0.3f, 0.0f, kDerived},
    {"HSE-F2IA", kHse, "HSE curve F2 (1.52P) in Air", 3.0f, 3.511055e+07f, 7.0f, 5.0f, 2.215132e+07f, 8.0f, 0.016f, 0.016f, 0.3f, 0.0f, kDerived},
    {"HSE-G-IA", kHse, "HSE curve G (1.83P) in Air", 3.0f, 2.916286e+07f, 7.0f, 5.0f, 1.839891e+07f, 8.0f, 0.016f, 0.016f, 0.3f, 0.0f, kDerived},
    {"HSE-W-IA", kHse, "HSE curve W (2.54P) in Air", 3.0f, 2.101104e+07f, 7.0f, 5.0f, 1.325591e+07f, 8.0f, 0.016f, 0.016f, 0.3f, 0.0f, kDerived},
    {"HSE-C-IA", kHse, "HSE curve C (0.76P) in Air", 3.0f, 7.022110e+07f, 7.0f, 5.0f, 4.430263e+07f, 8.0f, 0.016f, 0.016f, 0.3f, 0.0f, kDerived},
    {"DOE-E", kDoe, "DOE curve E in Air", 3.0f, 4.696000e+07f, 7.0f, 5.0f, 2.963000e+07f, 8.0f, 0.022f, 0.022f, 0.25f, 0.0f, kVerified},
    {"DOE-F", kDoe, "DOE curve F in Air", 3.0f, 3.982000e+07f, 7.0f, 5.0f, 2.513000e+07f, 8.0f, 0.022f, 0.022f, 0.25f, 0.0f, kVerified},
    {"DOE-F2", kDoe, "DOE curve F2 in Air", 3.0f, 3.505000e+07f, 7.0f, 5.0f, 2.212000e+07f, 8.0f, 0.022f, 0.022f, 0.25f, 0.0f, kVerified},
    {"DOE-T", kDoe, "DOE curve T in Air", 3.0f, 5.263000e+07f, 7.0f, 5.0f, 3.321000e+07f, 8.0f, 0.032f, 0.032f, 0.25f, 0.0f, kGiven},
    {"ABS-T-A", kAbs, "ABS curve T in Air", 3.0f, 5.270000e+07f, 7.0f, 5.0f, 3.322000e+07f, 8.0f, 0.032f, 0.022f, 0.25f, 0.0f, kDerived},
    {"ABS-T-FC", kAbs, "ABS curve T sea FC", 3.0f, 1.695000e+07f, 8.0f, 3.0f, 0.0f, 0.0f, 0.032f, 0.022f, 0.25f, 0.0f, kUnverified},
    {"ABS-T-CP", kAbs, "ABS curve T sea CP", 3.0f, 7.446736e+07f, 6.247425f, 5.0f, 3.322000e+07f, 8.0f, 0.032f, 0.022f, 0.25f, 0.0f, kUnverified},
    {"ABS-B-A", kAbs, "ABS curve B in Air", 4.0f, 1.002000e+08f, 7.0f, 6.0f, 6.835000e+07f, 8.0f, 0.022f, 0.0219f, 0.25f, 0.0f, kGiven},
    {"ABS-C-A", kAbs, "ABS curve C in Air", 3.5f, 7.820000e+07f, 7.0f, 5.5f, 5.145000e+07f, 8.0f, 0.022f, 0.0219f, 0.25f, 0.0f, kDerived},
    {"ABS-D-A", kAbs, "ABS curve D in Air", 3.0f, 5.340000e+07f, 7.0f, 5.0f, 3.367000e+07f, 8.0f, 0.022f, 0.0219f, 0.25f, 0.0f, kDerived},
    {"ABS-E-A", kAbs, "ABS curve E in Air", 3.0f, 4.700000e+07f, 7.0f, 5.0f, 2.967000e+07f, 8.0f, 0.022f, 0.0219f, 0.25f, 0.0f, kDerived},
    {"ABS-F-A", kAbs, "ABS curve F in Air", 3.0f, 3.980000e+07f, 7.0f, 5.0f, 2.511000e+07f, 8.0f, 0.022f, 0.0219f, 0.25f, 0.0f, kDerived},
    {"ABS-F2A", kAbs, "ABS curve F2 in Air", 3.0f, 3.500000e+07f, 7.0f, 5.0f, 2.210000e+07f, 8.0f, 0.022f, 0.0219f, 0.25f, 0.0f, kDerived},
    {"ABS-G-A", kAbs, "ABS curve G in Air", 3.0f, 2.920000e+07f, 7.0f, 5.0f, 1.845000e+07f, 8.0f, 0.022f, 0.0219f, 0.25f, 0.0f, kDerived},
    {"ABS-W-A", kAbs, "ABS curve W in Air", 3.0f, 2.520000e+07f, 7.0f, 5.0f, 1.590000e+07f, 8.0f, 0.022f, 0.0219f, 0.25f, 0.0f, kDerived},
    {"ABS-B-CP", kAbs, "ABS curve B, sea Cathodic Protection", 4.0f, 1.588638e+08f, 5.802282f, 6.0f, 6.835000e+07f, 8.0f, 0.022f, 0.0219f, 0.25f, 0.0f, kUnverified},
    {"ABS-C-CP", kAbs, "ABS curve C, sea Cathodic Protection", 3.5f, 1.236546e+08f, 5.905665f, 5.5f, 5.145000e+07f, 8.0f, 0.022f, 0.0219f, 0.25f, 0.0f, kUnverified},
    {"ABS-D-CP", kAbs, "ABS curve D, sea Cathodic Protection", 3.0f, 8.438227e+07f, 6.00515f, 5.0f, 3.367000e+07f, 8.0f, 0.022f, 0.0219f, 0.25f, 0.0f, kUnverified},
    {"ABS-E-CP", kAbs, "ABS curve E, sea Cathodic Protection", 3.0f, 7.435573e+07f, 6.00515f, 5.0f, 2.967000e+07f, 8.0f, 0.022f, 0.0219f, 0.25f, 0.0f, kUnverified},
    {"ABS-F-CP", kAbs, "ABS curve F, sea Cathodic Protection", 3.0f, 6.291442e+07f, 6.00515f, 5.0f, 2.511000e+07f, 8.0f, 0.022f, 0.0219f, 0.25f, 0.0f, kUnverified},
    {"ABS-F2CP", kAbs, "ABS curve F2, sea Cathodic Protection", 3.0f, 5.539359e+07f, 6.00515f, 5.0f, 2.210000e+07f, 8.0f, 0.022f, 0.0219f, 0.25f, 0.0f, kUnverified},
    {"ABS-G-CP", kAbs, "ABS curve G, sea Cathodic Protection", 3.0f, 4.623278e+07f, 6.00515f, 5.0f, 1.845000e+07f, 8.0f, 0.022f, 0.0219f, 0.25f, 0.0f, kUnverified},
    {"ABS-W-CP", kAbs, "ABS curve W, sea Cathodic Protection", 3.0f, 3.984220e+07f, 6.00515f, 5.0f, 1.590000e+07f, 8.0f, 0.022f, 0.0219f, 0.25f, 0.0f, kUnverified},
    {"ABS-B-FC", kAbs, "ABS curve B, sea Free Corrosion", 4.0f, 4.284000e+07f, 8.0f, 4.0f, 0.0f, 0.0f, 0.022f, 0.0219f, 0.25f, 0.0f, kUnverified},
    {"ABS-C-FC", kAbs, "ABS curve C, sea Free Corrosion", 3.5f, 2.959000e+07f, 8.0f, 3.5f, 0.0f, 0.0f, 0.022f, 0.0219f, 0.25f, 0.0f, kUnverified},
    {"ABS-D-FC", kAbs, "ABS curve D, sea Free Corrosion", 3.0f, 1.718000e+07f, 8.0f, 3.0f, 0.0f, 0.0f, 0.022f, 0.0219f, 0.25f, 0.0f, kUnverified},
    {"ABS-E-FC", kAbs, "ABS curve E, sea Free Corrosion", 3.0f, 1.513000e+07f, 8.0f, 3.0f, 0.0f, 0.0f, 0.022f, 0.0219f, 0.25f, 0.0f, kUnverified},
    {"ABS-F-FC", kAbs, "ABS curve F, sea Free Corrosion", 3.0f, 1.281000e+07f, 8.0f, 3.0f, 0.0f, 0.0f, 0.022f, 0.0219f, 0.25f, 0.0f, kUnverified},
    {"ABS-F2FC", kAbs, "ABS curve F2, sea Free Corrosion", 3.0f, 1.127000e+07f, 8.0f, 3.0f, 0.0f, 0.0f, 0.022f, 0.0219f, 0.25f, 0.0f, kUnverified},
    {"ABS-G-FC", kAbs, "ABS curve G, sea Free Corrosion", 3.0f, 9.410000e+06f, 8.0f, 3.0f, 0.0f, 0.0f, 0.022f, 0.0219f, 0.25f, 0.0f, kUnverified},
    {"ABS-W-FC", kAbs, "ABS curve W, sea Free Corrosion", 3.0f, 8.110000e+06f, 8.0f, 3.0f, 0.0f, 0.0f, 0.022f, 0.0219f, 0.25f, 0.0f, kUnverified},
    {"ISO-TJ-A", kIso, " ISO Tubular Joint Curve in air", 3.0f, 6.683439e+07f, 7.005f, 5.0f, 1.000000e+06f, 16.13f, 0.016f, 0.016f, 0.25f, 0.0f, kVerified},
    {"ISO-TJ-CP", kIso, " ISO Tubular Joint Curve corrosion protection", 3.0f, 9.440609e+07f, 6.255f, 5.0f, 1.000000e+06f, 16.13f, 0.016f, 0.016f, 0.25f, 0.0f, kVerified},
    {"ISO-TJ-FC", kIso, " ISO Tubular Joint Curve free corrosion", 3.0f, 4.651856e+07f, 7.0f, 3.0f, 4.651856e+07f, 7.0f, 0.016f, 0.016f, 0.25f, 0.0f, kUnverified},
    {"ISO-TJHP-A", kIso, " ISO TJ Hammer Peened Curve in air", 3.0f, 6.683439e+07f, 7.60706f, 5.0f, 1.000000e+06f, 16.73206f, 0.016f, 0.016f, 0.25f, 0.0f, kDerived},
    {"ISO-TJHP-CP", kIso, " ISO TJ Hammer Peened Curve corrosion protection", 3.0f, 9.440609e+07f, 6.85706f, 5.0f, 1.000000e+06f, 16.73206f, 0.016f, 0.016f, 0.25f, 0.0f, kDerived},
    {"ISO-TJHP-FC", kIso, " ISO TJ Hammer Peened Curve free corrosion", 3.0f, 7.384361e+07f, 7.0f, 3.0f, 7.384361e+07f, 7.0f, 0.016f, 0.016f, 0.25f, 0.0f, kUnverified},
    {"ISO-TJWTG-A", kIso, " ISO TJ Weld Toe Ground Curve in air", 3.0f, 6.683439e+07f, 7.30603f, 5.0f, 1.000000e+06f, 16.43103f, 0.016f, 0.016f, 0.25f, 0.0f, kUnverified},
    {"ISO-TJWTG-CP", kIso, " ISO TJ Weld Toe Ground Curve corrosion protection", 3.0f, 9.440609e+07f, 6.55603f, 5.0f, 1.000000e+06f, 16.43103f, 0.016f, 0.016f, 0.25f, 0.0f, kUnverified},
    {"ISO-TJWTG-FC", kIso, " ISO TJ Weld Toe Ground Curve free corrosion", 3.0f, 5.860971e+07f, 7.0f, 3.0f, 5.860971e+07f, 7.0f, 0.016f, 0.016f, 0.25f, 0.0f, kUnverified},
    {"ISO-CJ-A", kIso, "API Cast Joint curve in air", 4.0f, 1.102808e+08f, 7.0f, 4.0f, 1.102808e+08f, 7.0f, 0.038f, 0.038f, 0.15f, 0.0f, kGiven},
    {"ISO-CJ-CP", kIso, "API Cast Joint curve corrosion protection", 4.0f, 9.273475e+07f, 7.0f, 4.0f, 9.273475e+07f, 7.0f, 0.038f, 0.038f, 0.15f, 0.0f, kUnverified},
    {"ISO-CJ-FC", kIso, "API Cast Joint curve free corrosion", 4.0f, 8.379531e+07f, 7.0f, 4.0f, 8.379531e+07f, 7.0f, 0.038f, 0.038f, 0.15f, 0.0f, kUnverified},
    {"ISO-OJB-A", kIso, " ISO Other Joint B curve in air", 4.0f, 1.000000e+08f, 7.01f, 5.0f, 1.000000e+06f, 17.01f, 0.016f, 0.016f, 0.25f, 0.0f, kVerified},
    {"ISO-OJB-CP", kIso, " ISO Other Joint B curve corrosion protection", 4.0f, 2.511886e+08f, 5.01f, 5.0f, 1.000000e+06f, 17.01f, 0.016f, 0.016f, 0.25f, 0.0f, kVerified},
    {"ISO-OJB-FC", kIso, " ISO Other Joint B curve free corrosion", 4.0f, 7.642223e+07f, 7.0f, 4.0f, 7.642223e+07f, 7.0f, 0.016f, 0.016f, 0.25f, 0.0f, kUnverified},
    {"ISO-OJC-A", kIso, " ISO Other Joint C curve in air", 3.5f, 7.822280e+07f, 7.003333f, 5.0f, 1.000000e+06f, 16.47f, 0.016f, 0.016f, 0.25f, 0.0f, kVerified},
    {"ISO-OJC-CP", kIso, " ISO Other Joint C curve corrosion protection", 3.5f, 1.445439e+08f, 5.669998f, 5.0f, 1.000000e+06f, 16.47f, 0.016f, 0.016f, 0.25f, 0.0f, kGiven},
    {"ISO-OJC-FC", kIso, " ISO Other Joint C curve free corrosion", 3.5f, 5.727503e+07f, 7.0f, 3.5f, 5.727503e+07f, 7.0f, 0.016f, 0.016f, 0.25f, 0.0f, kUnverified},
    {"ISO-OJD-A", kIso, " ISO Other Joint D curve in air", 3.0f, 5.308844e+07f, 7.005f, 5.0f, 1.000000e+06f, 15.63f, 0.016f, 0.016f, 0.25f, 0.0f, kVerified},
    {"ISO-OJD-CP", kIso, " ISO Other Joint D curve corrosion protection", 3.0f, 8.413951e+07f, 6.005f, 5.0f, 1.000000e+06f, 15.63f, 0.016f, 0.016f, 0.25f, 0.0f, kVerified},
    {"ISO-OJD-FC", kIso, " ISO Other Joint D curve free corrosion", 3.0f, 3.695100e+07f, 7.0f, 3.0f, 3.695100e+07f, 7.0f, 0.016f, 0.016f, 0.25f, 0.0f, kUnverified},
    {"ISO-OJE-A", kIso, " ISO Other Joint E curve in air", 3.0f, 4.731513e+07f, 6.995f, 5.0f, 1.000000e+06f, 15.37f, 0.016f, 0.016f, 0.25f, 0.0f, kVerified},
    {"ISO-OJE-CP", kIso, " ISO Other Joint E curve corrosion protection", 3.0f, 7.498942e+07f, 5.995f, 5.0f, 1.000000e+06f, 15.37f, 0.016f, 0.016f, 0.25f, 0.0f, kVerified},
    {"ISO-OJE-FC", kIso, " ISO Other Joint E curve free corrosion", 3.0f, 3.268082e+07f, 7.0f, 3.0f, 3.268082e+07f, 7.0f, 0.016f, 0.016f, 0.25f, 0.0f, kUnverified},
    {"ISO-OJF-A", kIso, " ISO Other Joint F curve in air", 3.0f, 3.981072e+07f, 7.0f, 5.0f, 1.000000e+06f, 15.0f, 0.016f, 0.016f, 0.25f, 0.0f, kVerified},
    {"ISO-OJF-CP", kIso, " ISO Other Joint F curve corrosion protection", 3.0f, 6.309573e+07f, 6.0f, 5.0f, 1.000000e+06f, 15.0f, 0.016f, 0.016f, 0.25f, 0.0f, kVerified},
    {"ISO-OJF-FC", kIso, " ISO Other Joint F curve free corrosion", 3.0f, 2.760321e+07f, 7.0f, 3.0f, 2.760321e+07f, 7.0f, 0.016f, 0.016f, 0.25f, 0.0f, kUnverified},
    {"ISO-OJF2-A", kIso, " ISO Other Joint F2 curve in air", 3.0f, 3.467369e+07f, 7.01f, 5.0f, 1.000000e+06f, 14.71f, 0.016f, 0.016f, 0.25f, 0.0f, kVerified},
    {"ISO-OJF2-CP", kIso, " ISO Other Joint F2 curve corrosion protection", 3.0f, 5.495409e+07f, 6.01f, 5.0f, 1.000000e+06f, 14.71f, 0.016f, 0.016f, 0.25f, 0.0f, kVerified},
    {"ISO-OJF2-FC", kIso, " ISO Other Joint F2 curve free corrosion", 3.0f, 2.422662e+07f, 7.0f, 3.0f, 2.422662e+07f, 7.0f, 0.016f, 0.016f, 0.25f, 0.0f, kUnverified},
    {"ISO-OJG-A", kIso, " ISO Other Joint G curve in air", 3.0f, 2.917427e+07f, 7.005f, 5.0f, 1.000000e+06f, 14.33f, 0.016f, 0.016f, 0.25f, 0.0f, kVerified},
    {"ISO-OJG-CP", kIso, " ISO Other Joint G curve corrosion protection", 3.0f, 4.623810e+07f, 6.005f, 5.0f, 1.000000e+06f, 14.33f, 0.016f, 0.016f, 0.25f, 0.0f, kVerified},
    {"ISO-OJG-FC", kIso, " ISO Other Joint G curve free corrosion", 3.0f, 2.030609e+07f, 7.0f, 3.0f, 2.030609e+07f, 7.0f, 0.016f, 0.016f, 0.25f, 0.0f, kUnverified},
    {"ISO-OJW1-A", kIso, " ISO Other Joint W1 curve in air", 3.0f, 2.113489e+07f, 6.995f, 5.0f, 1.000000e+06f, 13.62f, 0.016f, 0.016f, 0.25f, 0.0f, kVerified},
    {"ISO-OJW1-CP", kIso, " ISO Other Joint W1 curve corrosion protection", 3.0f, 3.349654e+07f, 5.995f, 5.0f, 1.000000e+06f, 13.62f, 0.016f, 0.016f, 0.25f, 0.0f, kVerified},
    {"ISO-OJW1-FC", kIso, " ISO Other Joint W1 curve free corrosion", 3.0f, 1.459799e+07f, 7.0f, 3.0f, 1.459799e+07f, 7.0f, 0.016f, 0.016f, 0.25f, 0.0f, kUnverified},
};

// ---------------------------------------------------------------- library 3: classification note

constexpr Form1Row kClassNote[] = {
    {"ZEV2010_ZEVC-I", "Welded joint air/cathodic protected", 3, 7, 12.164f, 5, 15.606f, 2},
    {"ZEV2010_ZEVC-III", "Base material air/cathodic protected", 4, 7, 15.117f, 5, 17.146f, 2},
    {"ZEV2010_ZEVC-IV", "Base material corrosive environment", 3, 7, 12.436f, 3, 12.436f, 1},
};

// ---------------------------------------------------------------- library 4: recommended practice

// A class: M0 in air and with cathodic protection, log a0 in air, log a1 in air and with
// cathodic protection, log a0 with cathodic protection, log a0 = log a1 in free corrosion,
// thickness correction (none when all 0).
struct PracticeClass {
    // Only the class part of the curve name, such as "C1". PracticeLibrary() puts "ZEV2010_"
    // before it and the environment suffix after it, and a two-character class with "-SEACP"
    // already fills the 16 characters of a record's name. A longer class name would lose its end
    // in Pad.
    const char* name;
    // The log a values are for stress in MPa; FromForm3 moves them to N/m^2. m0 serves air and
    // cathodic protection only, since free corrosion uses slope 3 for every class, and loga1 is
    // shared by air and cathodic protection, so changing either field alters two curves of the
    // class.
    float m0, loga0_air, loga1, loga0_cp, loga_fc;
    // Reference thickness (m), cut thickness (m) and exponent, in the order FromForm2 also uses
    // for a record. Only the first element is tested to decide whether there is a correction, so
    // it must be nonzero whenever the other two are meant to count.
    std::array<float, 3> thickness;
};

// Each class becomes three curves. The values are tied together: the first line must meet the tail
// at 10^7 cycles in air and at 10^6 with cathodic protection. For D in air, (12.164 - 7) / 3 =
// 1.721 and (15.606 - 7) / 5 = 1.721, both about 52.6 MPa; with protection, (11.764 - 6) / 3 and
// (15.606 - 6) / 5 both give 1.921, about 83.4 MPa. Change one log a alone and the curve gets a
// step at the knee.
constexpr PracticeClass kPracticeClasses[] = {
    {"B1", 4, 15.117f, 17.146f, 14.917f, 12.436f, {0, 0, 0}},
    {"B2", 4, 14.885f, 16.856f, 14.685f, 12.262f, {0, 0, 0}},
    {"C", 3, 12.592f, 16.320f, 12.192f, 12.115f, {0.025f, 0.025f, 0.15f}},
    {"C1", 3, 12.449f, 16.081f, 12.049f, 11.972f, {0.025f, 0.025f, 0.15f}},
    {"C2", 3, 12.301f, 15.835f, 11.901f, 11.824f, {0.025f, 0.025f, 0.15f}},
    {"D", 3, 12.164f, 15.606f, 11.764f, 11.687f, {0.025f, 0.025f, 0.2f}},
    {"E", 3, 12.010f, 15.350f, 11.610f, 11.533f, {0.025f, 0.025f, 0.2f}},
    {"F", 3, 11.855f, 15.091f, 11.455f, 11.378f, {0.025f, 0.025f, 0.25f}},
    {"F1", 3, 11.699f, 14.832f, 11.299f, 11.222f, {0.025f, 0.025f, 0.25f}},
    {"F3", 3, 11.546f, 14.576f, 11.146f, 11.068f, {0.025f, 0.025f, 0.25f}},
    {"G", 3, 11.398f, 14.330f, 10.998f, 10.921f, {0.025f, 0.025f, 0.25f}},
    {"W1", 3, 11.261f, 14.101f, 10.861f, 10.784f, {0.025f, 0.025f, 0.25f}},
    {"W2", 3, 11.107f, 13.845f, 10.707f, 10.630f, {0.025f, 0.025f, 0.25f}},
    {"W3", 3, 10.970f, 13.617f, 10.570f, 10.493f, {0.025f, 0.025f, 0.25f}},
    {"T", 3, 12.164f, 15.606f, 11.764f, 11.687f, {0.032f, 0.032f, 0.25f}},
};

// The special curves: name, description, M0, logN0, log a0, M1 (0: horizontal tail), log a1,
// thickness correction (none when all 0).
struct PracticeSpecial {
    // The full curve name, used as it stands without prefix or suffix. The ZEV2010_HS-BMAIR style
    // of name is exactly 16 characters, the most a record keeps.
    const char* name;
    const char* description;
    // Unlike a class, a special curve states its own logN0 and both slopes, so PracticeLibrary()
    // adds nothing by environment. The log a values are for MPa here too. With m1 = 0 the loga1
    // value is not read.
    float m0, logn0, loga0, m1, loga1;
    std::array<float, 3> thickness;
};

// ZEV2010_HS-BMAIR is the one row with a horizontal tail. Its knee at logN0 = 6.30103 is 2 million
// cycles, and (17.446 - 6.30103) / 4.7 = 2.3713 gives 235 MPa, the stress level named in the
// description of the row after it. Rows with a single slope repeat M0 and log a0 in the M1 and log
// a1 columns, because leaving them 0 would make the tail horizontal.
constexpr PracticeSpecial kPracticeSpecials[] = {
    {"ZEV2010_HS-BMAIR", "HS-curve Base Material Air HS steel", 4.7f, 6.30103f, 17.446f, 0, 0, {0, 0, 0}},
    {"ZEV2010_HS-BMVAM", "BM HS steel. Variable Ampl. > 235MPa", 4.7f, 7, 17.770f, 4.7f, 17.770f, {0, 0, 0}},
    {"ZEV2010_HS-SEACP", "HS-curve Base Mater. HS steel Sea CP", 4.7f, 7, 17.446f, 4.7f, 17.446f, {0, 0, 0}},
    {"ZEV2010_UM-TC", "Pipe umbilicals thickness correction", 4, 7, 15.301f, 5, 17.376f, {0.001f, 0.001f, 0.25f}},
    {"ZEV2010_UM-BM", "Pipe umbilicals base material", 4, 7, 15.301f, 5, 17.376f, {0, 0, 0}},
    {"ZEV2010_CN-AIR", "C-curve cast nodes air", 3, 7, 12.592f, 5, 16.320f, {0.038f, 0.038f, 0.15f}},
    {"ZEV2010_CN-SEACP", "C-curve cast nodes sea cath. protect", 3, 6, 12.192f, 5, 16.320f, {0.038f, 0.038f, 0.15f}},
    {"ZEV2010_CN-SEAFC", "C-curve cast node sea free corrosion", 3, 7, 12.115f, 3, 12.115f, {0.038f, 0.038f, 0.15f}},
};

// ---------------------------------------------------------------- texts

std::string Pad(std::string_view text, std::size_t n) {
    // Cuts a text that is too long without any notice, so two names that differ only after
    // character n would come out the same.
    std::string s(text.substr(0, std::min(text.size(), n)));
    // After the cut the string has at most n characters, so this step can only add blanks. The
    // result has exactly n characters, whatever the input: "NS-B-SEA" padded to 16 gets eight
    // blanks, and an empty text becomes n blanks.
    s.resize(n, ' ');
    return s;
}

// The description padded to `width` (at least one blank after a longer one), then the note.
std::string WithNote(std::string_view description, std::size_t width, std::string_view note) {
    // The note starts in a fixed column when the description leaves room. "ZEVC I-curve welded
    // joint air or CP" has 35 characters, so with width 45 it gets ten blanks and the note follows
    // at once after column 45.
    std::string s(description);
    // The + 1 keeps the two texts apart when the description fills or exceeds the width. The 52
    // characters of the API-WPROFILE-CP description are stretched to 53 instead of being cut to
    // 45, and the note moves right.
    s.resize(std::max(width, s.size() + 1), ' ');
    // The total is cut at 72, so a long description costs the end of the note. With the 14
    // characters of kUnits a description may have up to 57 characters, and with the 24 of the
    // library 4 note up to 47, before the note loses anything.
    return Pad(s + std::string(note), 72);
}

// Names the unit of the finished record, not of the source row: the rows of library 1 hold log a
// for MPa, and FromForm1 converts them before this text is true.
constexpr const char* kUnits = "(Units: N/m^2)";

// Starts a record for all three forms and gives its name, text and type their fixed lengths. The
// other fields keep the values CurveRecord starts with until the calling function sets them, so a
// form without thickness or deviation columns leaves those as they are.
CurveRecord Begin(std::string_view name, const std::string& text, std::string_view type) {
    CurveRecord c;
    c.name = Pad(name, 16);
    // A text from WithNote already has 72 characters and passes unchanged; the padding matters for
    // a text that a caller of FromForm1 has put together in another way.
    c.text = Pad(text, 72);
    c.type = Pad(type, 72);
    return c;
}

}  // namespace

// The span points into a constexpr table that lasts for the whole program, so a caller may keep
// it. The values are the source values, with log a still for MPa; OldZevCurves() gives the
// converted ones.
std::span<const Form1Row> OldZevLibrary() { return kOldZev; }
// Index i here and index i in StandardsCurves() are the same curve, which lets a caller match a
// record with the source mark of its row.
std::span<const Form2Row> StandardsLibrary() { return kStandards; }
std::span<const Form1Row> ClassNoteLibrary() { return kClassNote; }

// Expands the class table into full rows: 15 classes in three environments give 45, and the 8
// special curves follow, 53 in all. The rows are built anew at each call and returned by value, so
// unlike the other libraries there is no lasting table behind them and references into the result
// end with it.
std::vector<Form3Row> PracticeLibrary() {
    std::vector<Form3Row> rows;
    struct Environment {
        const char* suffix;
        const char* what;
    };
    // The position in this array is what the tests on e below rely on: 0 is air, 1 cathodic
    // protection, 2 free corrosion. Reordering the entries without changing those tests would put
    // the wrong numbers under a name.
    const Environment environments[3] = {{"-AIR", "-curve air weld connection"},
                                         {"-SEACP", "-curve sea cathodic protection"},
                                         {"-SEAFC", "-curve sea free corrosion"}};
    // The environment is the outer loop, so the rows come as all classes in air, then all with
    // cathodic protection, then all in free corrosion. Swapping the loops would keep the same
    // curves but change the order that PracticeCurves() passes on.
    for (int e = 0; e < 3; ++e) {
        for (const PracticeClass& k : kPracticeClasses) {
            Form3Row r;
            r.name = std::string("ZEV2010_") + k.name + environments[e].suffix;
            // Class T in air is described as a tubular joint instead of a weld connection. Its
            // other two environments use the common wording, hence the test on e.
            const bool tubular = std::string_view(k.name) == "T" && e == 0;
            r.description = std::string(k.name) + (tubular ? "-curve air tubular joint" : environments[e].what);
            if (e == 0) {  // in air
                // The knee is at 10^7 cycles, and the tail has slope 5 for every class, also for
                // B1 and B2, whose first slope is 4.
                r.m0 = k.m0, r.logn0 = 7, r.loga0 = k.loga0_air, r.m1 = 5, r.loga1 = k.loga1;
            } else if (e == 1) {  // sea water, cathodic protection
                // The tail is the one used in air, but the first line lies lower and meets it at
                // 10^6 cycles, so logN0 must be 6. With 7, class D would reach the knee at about
                // 38.7 MPa while its tail stands at 52.6 MPa there.
                r.m0 = k.m0, r.logn0 = 6, r.loga0 = k.loga0_cp, r.m1 = 5, r.loga1 = k.loga1;
            } else {  // free corrosion: a single slope
                // The slope is a fixed 3 and not k.m0, because loga_fc belongs to slope 3 in every
                // class. For B1, 12.436 with slope 3 gives 64.9 MPa at 10^7 cycles; its m0 of 4
                // would give 22.9 MPa. The same line is entered as tail, so logN0 marks a point on
                // it and no change of slope.
                r.m0 = 3, r.logn0 = 7, r.loga0 = k.loga_fc, r.m1 = 3, r.loga1 = k.loga_fc;
            }
            r.thickness = k.thickness;
            // Decides the type label in FromForm3. A reference thickness of 0, as for B1 and B2,
            // means no correction; the comparison is exact because the value comes straight from
            // the table.
            r.thick = k.thickness[0] != 0.0f;
            rows.push_back(std::move(r));
        }
    }
    // The special curves go last, so adding a class moves their positions in the list while adding
    // a special curve at the end moves none.
    for (const PracticeSpecial& s : kPracticeSpecials) {
        // The values are matched to the members of Form3Row by position. Several neighbours are
        // floats, so a change in the order of those members would still compile and would mix up
        // slopes and log a values.
        Form3Row r{s.name, s.description, s.m0, s.logn0, s.loga0, s.m1, s.loga1, s.thickness[0] != 0.0f,
                   s.thickness};
        rows.push_back(std::move(r));
    }
    return rows;
}

// ---------------------------------------------------------------- derivations

CurveRecord FromForm1(const Form1Row& row, const std::string& text, const std::string& type) {
    // The caller supplies text and type because a Form1Row has neither a unit note nor a type
    // label. The function sets no thickness and no deviation, as the row has no such columns.
    CurveRecord c = Begin(row.name, text, type);
    // Moves log a from MPa to N/m^2. In N = a * S^-m the stress becomes 10^6 times larger as a
    // number, so a must grow by 10^(6m) to give the same N. For ZEVC-I, 12.65 + 6 * 3 = 30.65.
    const float loga0 = row.loga0 + 6.0f * row.m0;
    // The stress at the knee, from logN0 = log a0 - M0 * log S0. For ZEVC-I, (30.65 - 7) / 3 =
    // 7.883, which is about 7.64e7 N/m^2. It must use the converted log a0, or S0 would come out
    // in MPa, and M0 must not be 0.
    const float s0 = std::pow(10.0f, (loga0 - row.logn0) / row.m0);
    // The shift depends on the slope, so the tail needs its own: 16.42 + 6 * 5 = 46.42 for ZEVC-I.
    // Using M0 here would displace the tail by 12 decades.
    const float loga1 = row.loga1 + 6.0f * row.m1;
    // The order is shared by the three forms: M0, S0, logN0, log a0 at indexes 0 to 3, M1 at 4 and
    // log a1 at 7. This form also stores log a1 at index 6, which the other two leave at 0.
    c.par = {row.m0, s0, row.logn0, loga0, row.m1, 0.0f, loga1, loga1, 0.0f, 0.0f};
    // Only code 1 gives the aligned label; any other value falls to the arbitrary one. The code is
    // not checked against the numbers, so a row with code 1 must repeat M0 and log a0 as M1 and
    // log a1, as those in both tables do.
    c.tail = row.tail == 1 ? "Aligned with first" : "Arbitrary tail";
    return c;
}

// Works the other way round from the other forms: the row gives a point on each line, as stress in
// N/m^2 and log N, and the log a values are computed from it. No shift for MPa is needed.
CurveRecord FromForm2(const Form2Row& row) {
    std::string_view description = row.description;
    CurveRecord c = Begin(row.name, WithNote(description, 45, kUnits), row.type);
    // Log a of the line with slope M0 through the point (S0, N0). For ZEV-X, 8.30103 + 4.1 *
    // 7.53148 = 39.180. S0 must be above 0, since the logarithm of 0 is minus infinity.
    const float loga0 = row.logn0 + row.m0 * std::log10(row.s0);
    // The tail fields start at 0 and stay so for a horizontal tail; the branches below fill in
    // only M1 and log a1.
    c.par = {row.m0, row.s0, row.logn0, loga0, 0, 0, 0, 0, 0, 0};
    // This test has to come first. A row without a tail has logN1' = 0 as well, so ZEV-X with
    // 8.30103 > 0 would otherwise be taken for an aligned curve with slope 0.
    if (row.m1 == 0.0f) {
        c.tail = "Horisontal tail";
    } else if (row.logn0 > row.logn1p) {
        c.tail = "Aligned with first";
        // Rows such as HSE-T-FC come here: M1 is given but S1' and logN1' are 0, and 8 > 0 selects
        // this branch. That keeps the zero S1' away from the logarithm in the last branch.
        c.par[4] = row.m1;
        // Reusing log a0 continues the same line only if M1 equals M0. The rows that reach this
        // branch all have equal slopes, and a new one must too.
        c.par[7] = loga0;
    } else {
        // Also taken when logN1' equals logN0. API-X-FC repeats its first point and slope as the
        // tail, so it is labelled arbitrary although both lines coincide.
        c.tail = "Arbitrary tail";
        c.par[4] = row.m1;
        // Log a of the tail through (S1', N1'). For NO-D-S, 8 + 5 * 7.52114 = 45.606. Rows with
        // S1' = 1.0e6 use the stress of 1 MPa as their point, so their logN1' is log a1 in MPa:
        // API-WJ-A gives 16.13 + 5 * 6 = 46.13.
        c.par[7] = row.logn1p + row.m1 * std::log10(row.s1p);
    }
    // Copied for every row, so a curve under a _NONE type gets three explicit zeros.
    c.thickness = {row.thick_ref, row.thick_cut, row.exponent};
    // Of the three forms only this one has a deviation column. Many rows hold 0 in it, and the
    // value is passed on unchanged.
    c.slk = row.slk;
    return c;
}

CurveRecord FromForm3(const Form3Row& row) {
    // Width 37 and the longer note replace the 45 and kUnits of library 2. The longest description
    // among the special curves has 36 characters, so the notes of this library line up in one
    // column.
    CurveRecord c = Begin(row.name, WithNote(row.description, 37, "ZEV-RP-F118-2010 (N/m^2)"),
                          row.thick ? kPracticeThck : kPracticeNone);
    // The same change from MPa to N/m^2 as in FromForm1. For ZEV2010_D-SEACP, 11.764 + 18 =
    // 29.764.
    const float loga0 = row.loga0 + 6.0f * row.m0;
    // With logN0 = 6 that curve gets (29.764 - 6) / 3 = 7.9213, about 8.343e7 N/m^2, the S0 that
    // kStandards lists for NO-D-S. Such pairs of rows are a quick check after a change to the
    // formula or the table.
    const float s0 = std::pow(10.0f, (loga0 - row.logn0) / row.m0);
    c.par = {row.m0, s0, row.logn0, loga0, 0, 0, 0, 0, 0, 0};
    // Slope 0 is the mark for a horizontal tail. The row's loga1 is then ignored and the tail
    // fields stay 0.
    if (row.m1 == 0.0f) {
        c.tail = "Horisontal tail";
    } else {
        // There is no aligned case here: single-slope curves, such as those in free corrosion,
        // also get this label, with M1 equal to M0 and log a1 equal to log a0.
        c.tail = "Arbitrary tail";
        c.par[4] = row.m1;
        // Shifted by 6 * M1 and not 6 * M0, as the tail has its own slope: 15.606 + 30 = 45.606
        // for class D.
        c.par[7] = row.loga1 + 6.0f * row.m1;
    }
    c.thickness = row.thickness;
    return c;
}

// ---------------------------------------------------------------- the libraries' records

std::vector<CurveRecord> OldZevCurves() {
    // One record for each row, in table order, so position i matches OldZevLibrary()[i]. The list
    // is built at every call and belongs to the caller.
    std::vector<CurveRecord> curves;
    // The text is built here and not in FromForm1, because libraries 1 and 3 share that function
    // but differ in note and in column width.
    for (const Form1Row& r : kOldZev) curves.push_back(FromForm1(r, WithNote(r.description, 45, kUnits), kZevOld));
    return curves;
}

std::vector<CurveRecord> StandardsCurves() {
    std::vector<CurveRecord> curves;
    // The order of kStandards is the installation order, and it is kept here, so inserting a row
    // in the middle of the table moves every record after it.
    for (const Form2Row& r : kStandards) curves.push_back(FromForm2(r));
    return curves;
}

std::vector<CurveRecord> ClassNoteCurves() {
    // Uses the same derivation as library 1, with its own note and type. The note holds extra
    // blanks inside so that its unit starts in the same column as the unit in the library 4 texts.
    std::vector<CurveRecord> curves;
    for (const Form1Row& r : kClassNote)
        curves.push_back(FromForm1(r, WithNote(r.description, 37, "CN-12.4-2010    (N/m^2)"), kClassNoteType));
    return curves;
}

std::vector<CurveRecord> PracticeCurves() {
    std::vector<CurveRecord> curves;
    // The vector returned by PracticeLibrary() lives until the loop ends, so the reference r stays
    // valid in each round. FromForm3 makes its own padded copies of the name and description, and
    // the records do not depend on the rows afterwards.
    for (const Form3Row& r : PracticeLibrary()) curves.push_back(FromForm3(r));
    return curves;
}

}  // namespace quillane::efb
