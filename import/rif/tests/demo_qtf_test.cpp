// The demo's small results interface file (examples/data/qtf/heave.KIF): one body at one wave
// direction (0 degrees) with sum- and difference-frequency motion transfer functions over a 10 x 10
// grid of equidistant frequencies. The file is kept as data; this test writes it again through the
// interface-file library and compares (QUILLANE_UPDATE_GOLDEN=1 replaces the kept file), and reads
// it back the way FILE READ does.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "import/rif/tests/rif_fixture.h"

namespace quillane::riftest {
namespace {

namespace fs = std::filesystem;

// The indices f, k and l count from 1, so Omega(1) is 0.3 and Omega(10) is 1.2. References 1 to 10
// carry the first order; the 100 frequency pairs follow as 11 to 110.
constexpr int kFrequencies = 10;
float Omega(int f) { return 0.3f + 0.1f * static_cast<float>(f - 1); }

// The second-order heave: the difference-frequency function is Hermitian, the sum-frequency one
// symmetric in the two frequencies.
float DifferenceRe(float a, float b) { return 2.0f * a * b * std::exp(-(a - b) * (a - b)); }
float DifferenceIm(float a, float b) { return 0.1f * (a - b); }
float SumRe(float a, float b) { return 0.5f * a * b; }
float SumIm(float a, float b) { return 0.05f * (a + b); }

std::vector<Rec> DemoRecords() {
    std::vector<Rec> r = {R("WGLOBDEF", {9.81f, 1025.0f, 1, 250.0f}), R("WMRPOINT", {1, 0.0f, 0.0f, 0.0f})};
    for (int f = 1; f <= kFrequencies; ++f)
        r.push_back(R("WDRESREF", {static_cast<float>(f), 1, 2, 1, 1, 0.0f, 2, static_cast<float>(f), Omega(f)}));
    int ref = kFrequencies + 1;
    std::vector<Rec> sum, difference;
    // k runs fastest, so the pair (k, l) has reference 11 + 10 * (l - 1) + (k - 1); k = 8, l = 4
    // gives 48.
    for (int l = 1; l <= kFrequencies; ++l)
        for (int k = 1; k <= kFrequencies; ++k) {
            r.push_back(R("WDRESREF", {static_cast<float>(ref), 2, 4, 1, 1, 0.0f, 1, 0, 0, static_cast<float>(k), 0,
                                       static_cast<float>(l), 0, 0, 0}));
            const float a = Omega(k), b = Omega(l);
            // One reference serves both the difference and the sum record of a pair, so the two
            // start with the same three words.
            std::vector<float> d = {1, static_cast<float>(ref), 1}, s = d;
            for (int c = 1; c <= 6; ++c) {
                const bool heave = c == 3;
                d.push_back(heave ? DifferenceRe(a, b) : 0.0f);
                d.push_back(heave ? DifferenceIm(a, b) : 0.0f);
                s.push_back(heave ? SumRe(a, b) : 0.0f);
                s.push_back(heave ? SumIm(a, b) : 0.0f);
            }
            difference.push_back(R("W2MOTDIF", d));
            sum.push_back(R("W2MOTSUM", s));
            ++ref;
        }
    r.push_back(R("WBODCON", {1, 1, 1, 1, 1, 0.0f}));
    std::vector<float> wbody = {1, 100.0f};
    // Filler whose value is its own word number. It must stay 29 values long so that the 6 after
    // it lands in word 33, the mode count.
    for (int k = 4; k <= 32; ++k) wbody.push_back(static_cast<float>(k));
    wbody.push_back(6);
    r.push_back(R("WBODY", wbody));
    for (int f = 1; f <= kFrequencies; ++f) {
        const float w = Omega(f), heave = 1.0f / (1.0f + std::pow(w / 0.8f, 4.0f));
        std::vector<float> ex = {1, static_cast<float>(f), 0}, mo = {1, static_cast<float>(f), 1};
        for (int j = 1; j <= 6; ++j) {
            // The flag 0 in ex means one real value for each mode, the 1 in mo a real and an
            // imaginary one. At Omega(6) = 0.8 heave is 0.5: the force is 5000, the motion 0.5 -
            // 0.04i.
            ex.push_back(j == 3 ? 1.0e4f * heave : 0.0f);
            mo.push_back(j == 3 ? heave : 0.0f);
            mo.push_back(j == 3 ? -0.1f * w * heave : 0.0f);
        }
        r.push_back(R("W1EXFORC", ex));
        r.push_back(R("W1MOTION", mo));
    }
    // The order of the records is part of the kept file, which is compared as a whole.
    for (Rec& x : difference) r.push_back(std::move(x));
    for (Rec& x : sum) r.push_back(std::move(x));
    return r;
}

// A file that cannot be opened gives an empty string, not an error, so a missing kept file shows
// as a mismatch.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DemoQtf : public RifSession {};

TEST_F(DemoQtf, KeptFileIsWhatTheWriterWrites) {
    Write("KIF", "heave", DemoRecords());
    const fs::path kept = fs::path(QUILLANE_SOURCE_DIR) / "examples/data/qtf/heave.KIF";
    // The variable only has to be set; its value is not looked at. The copy comes before the
    // comparison, which then finds the new file on both sides.
    if (std::getenv("QUILLANE_UPDATE_GOLDEN")) {
        fs::create_directories(kept.parent_path());
        fs::copy_file("heave.KIF", kept, fs::copy_options::overwrite_existing);
    }
    EXPECT_EQ(ReadAll("heave.KIF"), ReadAll(kept));
}

TEST_F(DemoQtf, ReadsAsTwoHeaveTransferFunctionsOnTheFullGrid) {
    fs::copy_file(fs::path(QUILLANE_SOURCE_DIR) / "examples/data/qtf/heave.KIF", "heave.KIF",
                  fs::copy_options::overwrite_existing);
    std::int32_t st = 0, status = -99;
    XSPTXT("Format", "KIF Formatted", st);
    XSPTXT("Prefix", "", st);
    XSPTXT("Name", "heave", st);
    PCREAD("Fil+Rea+Acc", status);
    ASSERT_EQ(status, 0) << Joined();
    for (const char* name : {"MOTSUM3", "MOTDIF3"}) {
        std::vector<float> f1(40000), f2(40000), re(40000), im(40000);
        std::int32_t n = 0;
        // The Froude number is 0 because the body's one condition has speed 0.
        RS2TDG(name, 0.0f, 0.0f, 0.0f, n, f1.data(), f2.data(), re.data(), im.data(), st);
        ASSERT_EQ(st, 0) << name << Joined();
        ASSERT_EQ(n, 100) << name;
        const bool sum = std::string(name) == "MOTSUM3";
        // Entry 37 is k = 8, l = 4, the frequencies 1.0 and 0.6. Off the diagonal, it would reveal
        // swapped frequencies by the sign of the difference function's imaginary part.
        for (int k : {0, 1, 37, 99}) {
            EXPECT_FLOAT_EQ(f1[k], Omega(k % 10 + 1)) << name << k;   // the first varies fastest
            EXPECT_FLOAT_EQ(f2[k], Omega(k / 10 + 1)) << name << k;
            EXPECT_NEAR(re[k], sum ? SumRe(f1[k], f2[k]) : DifferenceRe(f1[k], f2[k]), 1e-5) << name << k;
            EXPECT_NEAR(im[k], sum ? SumIm(f1[k], f2[k]) : DifferenceIm(f1[k], f2[k]), 1e-5) << name << k;
        }
    }
}

}  // namespace
}  // namespace quillane::riftest
