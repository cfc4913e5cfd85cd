// bench/longterm_bench.cpp: CREATE LONG TERM RESPONSE with and without the Weibull fit on 36
// directions x a 20 x 20 scatter diagram (JONSWAP, cos^2 spreading) over a transfer function of
// 36 directions x 100 frequencies x 2 Froude numbers, and LTDTAB with NR 1000 and NC 36. Each
// beside a plain in-memory implementation of the same sums (the response moments once per
// Froude number, direction and Tz, each sea state's short-term response from its contributing
// directions' weighted moments, the exceedance sums on the same levels and passes; LTDTAB's
// nearest points in one walk of each ascending table), and beside the same sums in numpy
// (bench/longterm_numpy.py, run by the python3 found at configure time; without numpy that
// comparison is reported as not measured). Prints the ratios, the check values of the plain and
// the numpy sums, the model-file growth and whether a generated spectrum is left.
// CREATE LONG-TERM-FATIGUE and CREATE WORKABILITY on the same environment with three response
// variables, beside the same sums in memory (each variable's response moments from its own
// transfer function once per Froude number, direction and Tz, closed-form damage, workable
// probabilities), with the largest difference between the two results.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_model.h"
#include "bench/bench_ratio.h"
#include "statistics/longterm/longterm.h"
#include "statistics/response/response.h"
#include "support/nalib/nalib.h"
#include "wavespec/wavespec.h"
#include "wavespec/wavespecdb.h"
#include "wendix/model/bridge.h"

namespace {

using namespace quillane;

// The transfer function has 100 frequencies and the wave spectra 1001, both over 0.2 to 2.2, so
// the steps are 2/99 (about 0.0202) and 0.002. The scatter diagram has 20 x 20 = 400 cells.
constexpr int kDirs = 36, kFreqs = 100, kFroudes = 2, kHs = 20, kTz = 20, kGrid = 1001;
const float kFr[kFroudes] = {0.0f, 0.1f};
float Dir(int i) { return 10.0f * static_cast<float>(i); }
float TfW(int k) { return 0.2f + 2.0f * static_cast<float>(k) / (kFreqs - 1); }
float GridW(int k) { return 0.2f + 2.0f * static_cast<float>(k) / (kGrid - 1); }
// Direction and Froude index both raise the amplitude, so the cases differ from each other: at w =
// 1 it is 0.5 for d = 0, f = 0 and 1.36 / 2 = 0.68 for d = 35, f = 1.
float Amp(int d, int f, float w) { return (1.0f + 0.01f * static_cast<float>(d + f)) / (1.0f + w * w); }
// Runs from 0.5 to 10.0. CellTz below runs from 4.0 to 13.5.
float CellHs(int i) { return 0.5f * static_cast<float>(i + 1); }
float CellTz(int j) { return 4.0f + 0.5f * static_cast<float>(j); }
// Not normalised: the peak value 1 is at i = 5, j = 8, that is Hs 3.0 and Tz 8.0. Users that need
// a probability divide by the sum over the 400 cells. The exponential keeps even the far corner
// above zero, so no cell drops out.
float CellP(int i, int j) { return std::exp(-0.1f * static_cast<float>((i - 5) * (i - 5) + (j - 8) * (j - 8))); }

// Gives exactly n characters, cutting longer text and filling shorter text with blanks, for the
// fixed-width text fields of the model calls.
std::string Pad(const std::string& s, std::size_t n) {
    std::string t = s.substr(0, std::min(n, s.size()));
    t.resize(n, ' ');
    return t;
}

// The model database shared by the benchmarks. The constructor writes the environment first
// (spectrum shape, spreading, scatter diagram, wave directions, frequency limits), then the HEAVE
// transfer function; Create runs the command on it.
struct Model {
    bench::ScratchModel scratch{"longterm_bench"};
    std::string path;
    Model() {
        std::int32_t st = 0;
        MSGLVL("OFF", 0);
        std::string text[3] = {Pad("", 72), Pad("", 72), Pad("", 72)};
        std::int32_t scale[2] = {1, 1}, n = 4;
        std::string type = Pad("WAV-SHA-JONSWAP", 16);
        // The last three values are the same 3.3, 0.07 and 0.09 that Memory hands to WAVESP.
        // Change both together, or the two sides sum different spectra.
        float js[4] = {0.0f, 3.3f, 0.07f, 0.09f};
        EFFUNC("PUT", "JS", type, text, scale, n, js, st);
        type = Pad("WAV-SPR-COS", 16);
        float power = 2.0f;
        // n is reused as the parameter count, so it has to go from the four values of JS to the
        // single spreading power.
        n = 1;
        EFFUNC("PUT", "COS2", type, text, scale, n, &power, st);
        // The scatter diagram.
        std::int32_t t = 0, nam = 0, typ = 0, fpar = 0, kind = 0, rec = -1;
        DSFLID(Pad("WST.NAM", 16), t, nam, kind, st);
        DSFLID(Pad("WST.TYP", 16), t, typ, kind, st);
        DSFLID(Pad("WST.PAR", 16), t, fpar, kind, st);
        const std::int32_t three = 3;
        // The scatter diagram is one record: rec is set up here and all the writes below address
        // it.
        DSNEWV(t, 1, &three, &fpar, rec, st);
        std::string nm = Pad("SC", 8), ty = Pad("SCATTER", 72);
        std::int32_t k8 = 8, k72 = 72;
        DSXC2(JPUT, t, rec, nam, nm, k8, typ, ty, k72);
        std::vector<float> hs, tz, p;
        std::vector<std::string> spc, spr;
        // Summed in the same order as Memory::psum, so both sides normalise the cells by the same
        // number.
        double sum = 0;
        for (int i = 0; i < kHs; ++i)
            for (int j = 0; j < kTz; ++j) sum += CellP(i, j);
        for (int i = 0; i < kHs; ++i)
            for (int j = 0; j < kTz; ++j) {
                // Five parallel columns with one entry per cell, Hs in the outer loop: cell (i, j)
                // is entry i * 20 + j in each of them. Every cell names the same spectrum shape
                // and spreading.
                hs.push_back(CellHs(i));
                tz.push_back(CellTz(j));
                p.push_back(static_cast<float>(CellP(i, j) / sum));
                spc.push_back(Pad("JS", 8));
                spr.push_back(Pad("COS2", 8));
            }
        const char* rf[3] = {"WST.HSI", "WST.TZI", "WST.PRB"};
        std::vector<float>* rv[3] = {&hs, &tz, &p};
        for (int i = 0; i < 3; ++i) {
            std::int32_t f = 0, c = kHs * kTz;
            DSFLID(Pad(rf[i], 16), t, f, kind, st);
            DEDYAR(JPUT, t, rec, f, 1, c, rv[i]->data());
        }
        const char* cf[2] = {"WST.SPC", "WST.SPR"};
        std::vector<std::string>* cv[2] = {&spc, &spr};
        for (int i = 0; i < 2; ++i) {
            std::int32_t f = 0, c = kHs * kTz;
            DSFLID(Pad(cf[i], 16), t, f, kind, st);
            DEDYAC(JPUT, t, rec, f, 1, c, cv[i]->data());
        }
        for (int d = 0; d < kDirs; ++d) {
            std::string txt = Pad("", 72), stat = Pad("SC", 8);
            // All directions are equally likely. MemorySums relies on this when it divides the
            // damage by kDirs.
            float prob = 1.0f / kDirs;
            RSFWDG("PUT", Dir(d), txt, prob, stat, st);
        }
        std::int32_t one = 1;
        // The same limits as the ends of TfW and GridW, so the run and the in-memory sums cover
        // the same frequencies.
        float lo = 0.2f, hi = 2.2f;
        DAPURA("LOWER FREQ", one, &lo, 2, st);
        DAPURA("UPPER FREQ", one, &hi, 2, st);
        // The environment above goes into the first data set and the response variables into the
        // second. FatigueData and the benchmarks switch with PCDIRS along the same split.
        scratch.DataSet(2);
        type = Pad("BODY-MOTION", 16);
        std::int32_t cpx = 1;
        float depth = 0.0f;
        RSTRCC("PUT", "HEAVE", type, nullptr, cpx, depth, st);
        // The imaginary part stays zero, so the amplitude is just re, which is what Memory keeps
        // in amp.
        std::vector<float> w(kFreqs), re(kFreqs), im(kFreqs, 0.0f);
        for (int f = 0; f < kFroudes; ++f)
            for (int d = 0; d < kDirs; ++d) {
                for (int k = 0; k < kFreqs; ++k) {
                    w[k] = TfW(k);
                    re[k] = Amp(d, f, w[k]);
                }
                std::int32_t count = kFreqs;
                RSTRDP("HEAVE", Dir(d), kFr[f], count, w.data(), re.data(), im.data(), st);
            }
    }
    // Runs CREATE LONG TERM RESPONSE for HEAVE over all 36 directions and returns the status that
    // CRELTR leaves in st. The kind must be spelled exactly "No Weibull-fit" to select the
    // parameters ending in NW; other text selects the plain ones.
    std::int32_t Create(const char* kind) {
        std::int32_t st = 0, out = 0;
        XSPTXT("LTRTyp", kind, st);
        std::vector<float> dirs(kDirs);
        for (int d = 0; d < kDirs; ++d) dirs[d] = Dir(d);
        const bool nw = std::string(kind) == "No Weibull-fit";
        XSPRVC(nw ? "WavDi1NW" : "WavDi1", dirs.data(), kDirs, out, st);
        XSPTVC(nw ? "ResNamNW" : "ResNam", "HEAVE   ", 1, out, st, 8);
        std::int32_t deleted = 0;
        // Removes the result of an earlier Create, since the fit and the table benchmarks both
        // store under HEAVE. Its status goes to a separate variable because there may be nothing
        // to delete.
        RSDELF("HEAVE", "RESPONSE", deleted);
        CRELTR("Cre+LTR+Acc", st);
        return st;
    }
};

// Built on the first call and kept until the program ends, so the benchmarks share one database
// and its set-up cost falls outside their timed loops as long as they call this first.
Model& TheModel() {
    static Model model;
    return model;
}

// ---------------------------------------------------------------- in-memory reference

struct Memory {
    // Holds the inputs of the plain sums. The constructor prepares amplitudes and unit-Hs spectra;
    // Moments turns them into m0s and m2s, and Sea reads those, so Moments must come before Sea.
    std::vector<float> tw = std::vector<float>(kFreqs), gw = std::vector<float>(kGrid), rad = std::vector<float>(kDirs);
    std::vector<std::vector<float>> amp, spec;   // amp[f * kDirs + d], spec[tz] (unit Hs)
    double psum = 0;   // the scatter's probabilities are normalised by it
    Memory() {
        for (int i = 0; i < kHs; ++i)
            for (int j = 0; j < kTz; ++j) psum += CellP(i, j);
        for (int k = 0; k < kFreqs; ++k) tw[k] = TfW(k);
        for (int k = 0; k < kGrid; ++k) gw[k] = GridW(k);
        for (int d = 0; d < kDirs; ++d) rad[d] = Dir(d) * 0.017453292f;
        for (int f = 0; f < kFroudes; ++f)
            for (int d = 0; d < kDirs; ++d) {
                std::vector<float> a(kFreqs);
                for (int k = 0; k < kFreqs; ++k) a[k] = Amp(d, f, tw[k]);
                amp.push_back(a);
            }
        for (int j = 0; j < kTz; ++j) {
            std::vector<float> o(kGrid);
            // A spectrum of given Tz grows with Hs squared, so the significant response grows with
            // Hs. One spectrum at Hs 1 per Tz therefore serves all 20 heights, and users multiply
            // by CellHs(i).
            float hs = 1, per = CellTz(j), alpha = 0, wp = 0;
            std::int32_t ierr = 0;
            WAVESP(2, kGrid, gw.data(), o.data(), hs, per, alpha, wp, 0, 3.3f, 0.07f, 0.09f, 9.81f, ierr);
            spec.push_back(o);
        }
    }
    // m0 and m2 of each (Froude number, contributing direction, Tz), computed once: they do not
    // depend on Hs nor on the main direction, only their weights do. A variable's moments come
    // from its own transfer function (factor times the first one's amplitudes), on the Froude
    // numbers below froudes.
    std::vector<float> m0s = std::vector<float>(kFroudes * kDirs * kTz), m2s = std::vector<float>(kFroudes * kDirs * kTz);
    // Overwrites the stored moments, so they belong to one variable at a time. Entries for Froude
    // numbers from froudes upward keep their previous values and must not be read.
    void Moments(float factor = 1.0f, int froudes = kFroudes) {
        std::vector<float> r(kGrid), we(kGrid), a(kFreqs);
        for (int f = 0; f < froudes; ++f)
            for (int d = 0; d < kDirs; ++d) {
                // Speed from the Froude number for a length of 1: 0.1 gives about 0.313.
                const float u = kFr[f] * std::sqrt(9.81f), c = std::cos(rad[d]);
                // Encounter frequency. At w = 1 and Froude number 0.1 it is about 1.032 for
                // direction 0 and 0.968 for 180 degrees; at Froude number 0 it equals w.
                for (int k = 0; k < kGrid; ++k) we[k] = gw[k] + (u / 9.81f) * gw[k] * gw[k] * c;
                // The amplitudes are scaled rather than the finished moments, so each variable
                // costs a full computation here, as it does in the run.
                for (int k = 0; k < kFreqs; ++k) a[k] = factor * amp[f * kDirs + d][k];
                for (int j = 0; j < kTz; ++j) {
                    // Combines the 100-point transfer function with the 1001-point wave spectrum
                    // into a response spectrum r on the fine grid.
                    RESSPC(kFreqs, tw.data(), a.data(), kGrid, gw.data(), spec[j].data(), r.data());
                    float m[4], hs = 0, t = 0, e = 0;
                    // Gets both the wave and the encounter frequencies. Only m[0] and m[2] are
                    // kept, as Sea needs nothing else.
                    SPCINT(kGrid, gw.data(), we.data(), r.data(), m[0], m[1], m[2], m[3], hs, t, e);
                    m0s[(f * kDirs + d) * kTz + j] = m[0];
                    m2s[(f * kDirs + d) * kTz + j] = m[2];
                }
            }
    }
    // Significant response and Tz of one sea state: its contributing directions' moments weighted.
    void Sea(int f, int j, const float* weights, float& sig, float& tz) const {
        float m0 = 0, m2 = 0;
        for (int d = 0; d < kDirs; ++d) {
            // Directions without weight add nothing, so only the contributing ones are summed.
            if (weights[d] <= 0.0f) continue;
            m0 += weights[d] * m0s[(f * kDirs + d) * kTz + j];
            m2 += weights[d] * m2s[(f * kDirs + d) * kTz + j];
        }
        // Both results are for Hs 1. With m0 = m2 = 0.25 the significant response is 2 and Tz is
        // about 6.283.
        sig = 4.0f * std::sqrt(m0);
        // A zero m2 gives Tz 0 instead of a division by zero. Callers have to check for it before
        // dividing by Tz.
        tz = m2 > 0 ? 6.2831853f * std::sqrt(m0 / m2) : 0.0f;
    }
    // The same sums as the run: passes[f][b] passes of nlev levels per direction.
    double Run(int nlev, const std::vector<std::vector<int>>& passes) {
        // Computed inside Run, and so inside the timed loop, because the moments are part of the
        // work being compared.
        Moments();
        double check = 0;
        std::vector<float> weights(kDirs);
        std::vector<double> q(static_cast<std::size_t>(nlev));
        std::vector<float> sig(kTz), tz(kTz);
        for (int f = 0; f < kFroudes; ++f)
            for (int b = 0; b < kDirs; ++b) {
                int ierr = 0;
                // Fills weights with the share of each of the 36 directions when the main wave
                // direction is rad[b].
                DIRMAT(0, 2, nullptr, nullptr, kDirs, rad.data(), rad[b], 8.7e-5f, weights.data(), ierr);
                float smax = 0;
                for (int j = 0; j < kTz; ++j) {
                    Sea(f, j, weights.data(), sig[j], tz[j]);
                    smax = std::max(smax, sig[j]);
                }
                for (int pass = 0; pass < passes[f][b]; ++pass) {
                    std::fill(q.begin(), q.end(), 0.0);
                    double total = 0;
                    // The highest level is twice the largest amplitude scale of the diagram, where
                    // Hs is 10, and each later pass raises it by a tenth of the first. With smax =
                    // 1 it is 7.07 in the first pass and 7.78 in the second, so no pass can reuse
                    // another's sums.
                    const float top = 2.0f * CellHs(kHs - 1) * smax / 2.828427f * (1.0f + 0.1f * pass);
                    for (int i = 0; i < kHs; ++i)
                        for (int j = 0; j < kTz; ++j) {
                            // The significant response is 4 sqrt(m0), and 4 / 2.828427 is sqrt(2),
                            // so a is sqrt(2 m0) and exp(-(x / a)^2) is the Rayleigh exceedance
                            // exp(-x^2 / (2 m0)).
                            const float a = sig[j] * CellHs(i) / 2.828427f, t = tz[j];
                            if (t <= 0) continue;
                            // Cells count by probability times response cycles per unit time. The
                            // probabilities need no normalising here, since q is divided by total,
                            // which carries the same factor.
                            const double w = CellP(i, j) / t;
                            for (int k = 0; k < nlev; ++k) {
                                // Levels start at top / nlev, not at zero, and end exactly at top.
                                const float x = top * static_cast<float>(k + 1) / static_cast<float>(nlev);
                                const float e = (x / a) * (x / a);
                                // Beyond 85 the term is below about 1.2e-37, so it is taken as
                                // zero and the exponential is skipped.
                                q[k] += (e > 85.0f ? 0.0 : std::exp(-e)) * w;
                            }
                            total += w;
                        }
                    // Adds the exceedance at the top level of each pass. This makes the result
                    // depend on the sums and gives one number to hold against the numpy version.
                    check += q[nlev - 1] / total;
                }
            }
        return check;
    }
};

// Reads the number of passes for each Froude number and direction from the stored HEAVE results,
// so the plain and numpy sums do as much work as the run did. It must follow a Create; a direction
// whose result cannot be read keeps one pass.
std::vector<std::vector<int>> Passes() {
    std::vector<std::vector<int>> p(kFroudes, std::vector<int>(kDirs, 1));
    for (int f = 0; f < kFroudes; ++f)
        for (int d = 0; d < kDirs; ++d) {
            std::int32_t n = 10, np = 10, st = 0;
            float l[10], v[10], par[10] = {};
            RSLTDG("HEAVE", Dir(d), kFr[f], n, l, v, np, par, st);
            if (st == 0) p[f][d] = static_cast<int>(par[2]);
        }
    return p;
}

// Adds up all files in the temporary folder whose names start with the scratch model's prefix;
// rfind with position 0 tests only the start of the name. Callers take the difference before and
// after a run.
std::uintmax_t FileSize() {
    std::uintmax_t size = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
        if (e.path().filename().string().rfind("longterm_bench_", 0) == 0) size += e.file_size();
    return size;
}


// ---------------------------------------------------------------- fatigue and workability

constexpr int kVars = 3;
// The three arrays share one index. HEAVE must stay first with factor 1, because Model has already
// written it and FatigueData starts at index 1.
const char* const kVarNames[kVars] = {"HEAVE", "PITCH", "ROLL"};
const float kVarFactor[kVars] = {1.0f, 0.5f, 2.0f};
const float kAllow[kVars] = {1.2f, 0.6f, 2.5f};
// One-slope SN curve: m 3, log10 a 12.
constexpr float kSlope = 3.0f, kLogA = 12.0f;

// Adds the SN curve and the PITCH and ROLL transfer functions once, whichever benchmark asks
// first. Taking the model as an argument makes the caller build it beforehand. It leaves data set
// 2 selected.
void FatigueData(Model& m) {
    static bool done = false;
    if (done) return;
    done = true;
    (void)m;
    std::int32_t st = 0;
    PCDIRS(1, st);
    std::int32_t t = 0, nam = 0, opt = 0, fpar = 0, kind = 0, rec = -1;
    DSFLID(Pad("SNC.NAM", 16), t, nam, kind, st);
    DSFLID(Pad("SNC.OPT", 16), t, opt, kind, st);
    DSFLID(Pad("SNC.PAR", 16), t, fpar, kind, st);
    DSNEWF(t, rec, st);
    std::string n = Pad("SN1", 16), o[2] = {Pad("Aligned with first", 72), Pad("Aligned with second", 72)};
    std::int32_t k16 = 16, k72 = 72, used = 2, np = 10;
    DSXC1(JPUT, t, rec, nam, n, k16);
    DSXCA1(JPUT, t, rec, opt, o, 2, used, k72);
    // The slope is entry 0 and log10 a entry 3. The closed-form damage in MemorySums uses the same
    // two constants.
    float par[10] = {kSlope, 0, 0, kLogA, 0, 0, 0, 0, 0, 0};
    DSXRA1(JPUT, t, rec, fpar, par, 10, np);
    PCDIRS(2, st);
    for (int v = 1; v < kVars; ++v) {
        std::string type = Pad("BODY-MOTION", 16);
        std::int32_t cpx = 1;
        float depth = 0.0f;
        RSTRCC("PUT", kVarNames[v], type, nullptr, cpx, depth, st);
        std::vector<float> w(kFreqs), re(kFreqs), im(kFreqs, 0.0f);
        for (int f = 0; f < kFroudes; ++f)
            for (int d = 0; d < kDirs; ++d) {
                for (int k = 0; k < kFreqs; ++k) {
                    w[k] = TfW(k);
                    // Same shape as HEAVE, scaled: PITCH has half and ROLL twice its amplitudes.
                    // Moments applies the same factor.
                    re[k] = kVarFactor[v] * Amp(d, f, w[k]);
                }
                std::int32_t count = kFreqs;
                RSTRDP(kVarNames[v], Dir(d), kFr[f], count, w.data(), re.data(), im.data(), st);
            }
    }
}

std::int32_t CreateFatigue() {
    std::int32_t st = 0, out = 0;
    std::vector<float> dirs(kDirs);
    for (int d = 0; d < kDirs; ++d) dirs[d] = Dir(d);
    XSPRVC("WavDi1", dirs.data(), kDirs, out, st);
    // Names are packed end to end in 8-character fields, matching the width 8 given to XSPTVC, so
    // three names make 24 characters.
    std::string names;
    for (const char* v : kVarNames) names += Pad(v, 8);
    XSPTVC("ResNam", names, kVars, out, st, 8);
    XSPTXT("SncD", "SN1", st);
    // Clears earlier fatigue results so that the run stores new ones. The status returned below is
    // the one after CRELTF.
    for (const char* v : kVarNames) RSDELF(v, "FAT-CALC", st);
    CRELTF("Cre+LTF+Acc", st);
    return st;
}

std::int32_t CreateWorkability() {
    std::int32_t st = 0, out = 0;
    std::vector<float> dirs(kDirs);
    for (int d = 0; d < kDirs; ++d) dirs[d] = Dir(d);
    XSPTXT("Name", "W1", st);
    XSPTXT("Descr", "Three motions", st);
    std::string names;
    // This command's variable names are 72 characters wide, not 8 as in CreateFatigue, and the
    // width passed below has to agree.
    for (const char* v : kVarNames) names += Pad(v, 72);
    XSPTVC("Resp", names, kVars, out, st, 72);
    XSPRVC("Allow", kAllow, kVars, out, st);
    XSPRVC("WavDir", dirs.data(), kDirs, out, st);
    std::int32_t del = 0;
    RSDELF("W1", "WORK-ANALY", del);
    CREWOR("Cre+Wor+Acc", st);
    // Selects data set 2 again for the benchmarks that follow, with a status of its own so that
    // CREWOR's is still the one returned.
    std::int32_t back = 0;
    PCDIRS(2, back);
    return st;
}

// The same sums in memory: per variable, direction and cell the response spectrum of the cell's
// unit-Hs spectrum under cos^2 spreading, then the closed-form damage or the workable sums.
struct Sums {
    // Indexed v * kFroudes + f. Below, work is indexed v * kDirs + b, with the combination in the
    // extra row v = kVars.
    std::vector<double> total = std::vector<double>(kVars * kFroudes, 0.0);   // damage per unit time
    std::vector<double> work = std::vector<double>((kVars + 1) * kDirs, 0.0);  // + the combination
};

// Computes either or both results. Memory is changed on the way: when it returns, mem holds the
// moments of the last variable.
Sums MemorySums(Memory& mem, bool fatigue, bool workability) {
    Sums out;
    std::vector<float> weights(kDirs);
    // The mean of x^m for a Rayleigh distribution with scale a is a^m * gamma(1 + m / 2); with m =
    // 3 this is gamma(2.5), about 1.329.
    const double gamma = DGAMMA(1.0 + kSlope / 2.0);
    // One flag per direction and cell, set at the start. A variable over its limit clears it, so
    // what remains set after the loop is workable for all three variables.
    std::vector<char> flags(static_cast<std::size_t>(kDirs) * kHs * kTz, 1);
    for (int v = 0; v < kVars; ++v) {
        // Each variable's own moments, as the run must compute them (workability at Froude 0 only).
        mem.Moments(kVarFactor[v], fatigue ? kFroudes : 1);
        for (int f = 0; f < kFroudes; ++f) {
            // Without fatigue only Froude number 0 has fresh moments, so the others must be
            // skipped.
            if (!fatigue && f > 0) continue;
            for (int b = 0; b < kDirs; ++b) {
                int ierr = 0;
                DIRMAT(0, 2, nullptr, nullptr, kDirs, mem.rad.data(), mem.rad[b], 8.7e-5f, weights.data(), ierr);
                double dir_damage = 0.0, workable = 0.0;
                float sigs[kTz], tzs[kTz];
                for (int j = 0; j < kTz; ++j) mem.Sea(f, j, weights.data(), sigs[j], tzs[j]);
                for (int i = 0; i < kHs; ++i)
                    for (int j = 0; j < kTz; ++j) {
                        const float sig = sigs[j], tz = tzs[j];
                        // Rounded to float as in the stored scatter diagram, so that rounding of
                        // the probabilities adds no difference between the two results.
                        const double p = static_cast<float>(CellP(i, j) / mem.psum);
                        if (fatigue) {
                            // Scale of the response range, twice the amplitude: 4 sqrt(m0) /
                            // sqrt(2) is 2 sqrt(2 m0), times Hs.
                            const double a = sig * 0.70710677 * CellHs(i);
                            const double rate = tz > 0 ? 1.0 / tz : 0.0;
                            // With a = 100 and Tz = 8 the cell's rate is 0.125 * 1e6 * 1e-12 *
                            // 1.329, about 1.66e-7, before its probability is applied.
                            dir_damage += p * rate * std::pow(a, kSlope) * std::pow(10.0, -kLogA) * gamma;
                        }
                        if (workability && f == 0) {
                            // A response equal to the limit still counts as workable. For HEAVE
                            // with sig 0.5 per unit Hs, a cell of Hs 2.0 gives 1.0 and passes the
                            // limit 1.2, while Hs 2.5 gives 1.25 and fails.
                            if (CellHs(i) * sig <= kAllow[v]) workable += p;
                            else flags[(static_cast<std::size_t>(b) * kHs + i) * kTz + j] = 0;
                        }
                    }
                // Dividing by kDirs applies the equal probability 1/36 of each direction.
                out.total[v * kFroudes + f] += dir_damage / kDirs;
                if (workability && f == 0) out.work[v * kDirs + b] = workable;
            }
        }
    }
    // Has to wait until all variables are done, since any of them may still clear a flag.
    if (workability)
        for (int b = 0; b < kDirs; ++b)
            for (int i = 0; i < kHs; ++i)
                for (int j = 0; j < kTz; ++j)
                    if (flags[(static_cast<std::size_t>(b) * kHs + i) * kTz + j])
                        out.work[kVars * kDirs + b] += static_cast<float>(CellP(i, j) / mem.psum);
    return out;
}

// The largest relative difference of the stored totals and the largest absolute difference of
// the stored workabilities from the sums in memory.
double FatigueDifference(const Sums& mem) {
    double worst = 0;
    for (int v = 0; v < kVars; ++v) {
        std::string text(72, ' '), curve(16, ' ');
        float t[kFroudes] = {};
        std::int32_t n = kFroudes, st = 0;
        // Reads back what CRELTF stored, so CreateFatigue has to run before this.
        RSFACC("GET", kVarNames[v], text, curve, n, t, st);
        for (int f = 0; f < kFroudes; ++f) {
            const double m = mem.total[v * kFroudes + f];
            // The lower bound on the divisor avoids dividing by a zero damage.
            worst = std::max(worst, std::fabs(t[f] - m) / std::max(m, 1e-300));
        }
    }
    return worst;
}
double WorkabilityDifference(const Sums& mem) {
    double worst = 0;
    // One step past the variables reads the stored combination, WAA_COMB, which matches the extra
    // row of work.
    for (int v = 0; v <= kVars; ++v) {
        float a = 0, w[kDirs] = {};
        std::int32_t n = kDirs, st = 0;
        RSWADG("W1", v < kVars ? kVarNames[v] : "WAA_COMB", a, n, w, st);
        // An absolute difference suits probabilities, which may be exactly zero.
        for (int b = 0; b < kDirs; ++b) worst = std::max(worst, std::fabs(w[b] - mem.work[v * kDirs + b]));
    }
    return worst;
}

void BM_CreateFatigue(benchmark::State& state) {
    Model& m = TheModel();
    FatigueData(m);
    for (auto _ : state)
        if (CreateFatigue() != 0) state.SkipWithError("CRELTF failed");
}
// One iteration, as the run writes to the database. The setting also adds "/iterations:1" to the
// name, which main uses to look up the time. Benchmarks run in the order registered, so this one
// comes before the in-memory one that reads its results.
BENCHMARK(BM_CreateFatigue)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MemoryFatigue(benchmark::State& state) {
    // Amplitudes and wave spectra are prepared outside the timed loop; the moments are computed
    // inside it by MemorySums.
    Memory mem;
    Sums sums;
    for (auto _ : state) sums = MemorySums(mem, true, false);
    // Compared after the loop, so reading the stored totals is not timed.
    state.counters["fatigue_difference"] = FatigueDifference(sums);
}
BENCHMARK(BM_MemoryFatigue)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CreateWorkability(benchmark::State& state) {
    Model& m = TheModel();
    FatigueData(m);
    for (auto _ : state)
        if (CreateWorkability() != 0) state.SkipWithError("CREWOR failed");
}
BENCHMARK(BM_CreateWorkability)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MemoryWorkability(benchmark::State& state) {
    Memory mem;
    Sums sums;
    for (auto _ : state) sums = MemorySums(mem, false, true);
    state.counters["workability_difference"] = WorkabilityDifference(sums);
}
BENCHMARK(BM_MemoryWorkability)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CreateFit(benchmark::State& state) {
    Model& m = TheModel();
    // Taken once the model exists, so the growth covers only what the run adds and not the set-up.
    const std::uintmax_t before = FileSize();
    for (auto _ : state)
        if (m.Create("Response Variable") != 0) state.SkipWithError("CRELTR failed");
    state.counters["growth_fit"] = static_cast<double>(FileSize() - before);
    std::int32_t st = 0;
    // The check for a remaining generated spectrum looks in data set 1, where the environment
    // lies. Data set 2 is selected again afterwards for the later benchmarks.
    PCDIRS(1, st);
    state.counters["left_fit"] = EFEXIS("FUN.NAM", "WAV-SPC", "L_1_1") ? 1 : 0;
    PCDIRS(2, st);
}
BENCHMARK(BM_CreateFit)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MemoryFit(benchmark::State& state) {
    // Reads the results BM_CreateFit has just stored, outside the timed loop.
    const auto passes = Passes();
    Memory mem;
    double check = 0;
    for (auto _ : state) benchmark::DoNotOptimize(check = mem.Run(10, passes));
    state.counters["check_fit"] = check;
}
BENCHMARK(BM_MemoryFit)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---------------------------------------------------------------- the numpy version

#ifndef LONGTERM_PYTHON3
#define LONGTERM_PYTHON3 "python3"
#endif
#ifndef LONGTERM_NUMPY_SCRIPT
// A relative path, used when the build defines none, so it works only from a folder that contains
// bench.
#define LONGTERM_NUMPY_SCRIPT "bench/longterm_numpy.py"
#endif
#ifndef LONGTERM_BLAS_DIR
#define LONGTERM_BLAS_DIR ""
#endif

// Why the numpy version of a case was not measured; empty when it was.
std::string numpy_missing[2];

// Runs the numpy version on nlev levels and the same passes; its own median (it builds its inputs
// untimed and times its computation over several repetitions) is this run's time.
void RunNumpy(benchmark::State& state, int nlev, const char* name, std::string& missing) {
    // The pass counts become one comma-separated list of 72 numbers, all directions of the first
    // Froude number and then those of the second.
    std::string passes;
    for (const auto& row : Passes())
        for (int p : row) passes += (passes.empty() ? "" : ",") + std::to_string(p);
    // numpy's BLAS is the program's: the serial OpenBLAS's folder first on the library path.
    const std::string blas = LONGTERM_BLAS_DIR;
    // Error output is merged into the normal output, so a failed start leaves its message in the
    // text read below. With an empty folder the library path is left as it is.
    const std::string command = (blas.empty() ? "" : "LD_LIBRARY_PATH='" + blas + "' ") + "'" + LONGTERM_PYTHON3 + "' '" + LONGTERM_NUMPY_SCRIPT +
                                "' --levels " + std::to_string(nlev) + " --passes " + passes + " 2>&1";
    for (auto _ : state) {
        std::string output;
        // The pointer calls pclose when the block ends. If popen fails, the block is skipped and
        // output stays empty.
        if (std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose); pipe) {
            char buf[512];
            while (std::fgets(buf, sizeof buf, pipe.get()) != nullptr) output += buf;
        }
        double ms = 0, check = 0;
        const auto at = output.find("numpy median_ms=");
        // The result may follow other printed text, and both numbers must be read for it to count.
        if (at == std::string::npos || std::sscanf(output.c_str() + at, "numpy median_ms=%lf check=%lf", &ms, &check) != 2) {
            // Keeps the first line of the output as the reason, which main prints in place of a
            // ratio.
            missing = output.empty() ? "no output from " LONGTERM_PYTHON3 : output.substr(0, output.find('\n'));
            // With manual timing every iteration has to set a time. Zero marks the case as not
            // measured.
            state.SetIterationTime(0);
            continue;
        }
        missing.clear();
        state.SetIterationTime(ms / 1000.0);
        state.counters[name] = check;
    }
}

// Levels and slot must agree with the plain version: 10 levels and slot 0 with the fit, 1000
// levels and slot 1 for the table.
void BM_NumpyFit(benchmark::State& state) { RunNumpy(state, 10, "numpy_check_fit", numpy_missing[0]); }
BENCHMARK(BM_NumpyFit)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

void BM_CreateTable(benchmark::State& state) {
    Model& m = TheModel();
    const std::uintmax_t before = FileSize();
    for (auto _ : state)
        if (m.Create("No Weibull-fit") != 0) state.SkipWithError("CRELTR failed");
    state.counters["growth_table"] = static_cast<double>(FileSize() - before);
    std::int32_t st = 0;
    PCDIRS(1, st);
    state.counters["left_table"] = EFEXIS("FUN.NAM", "WAV-SPC", "L_1_1") ? 1 : 0;
    PCDIRS(2, st);
}
BENCHMARK(BM_CreateTable)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MemoryTable(benchmark::State& state) {
    // Read again, because BM_CreateTable has replaced the results that the fit left under HEAVE.
    const auto passes = Passes();
    Memory mem;
    double check = 0;
    for (auto _ : state) benchmark::DoNotOptimize(check = mem.Run(1000, passes));
    state.counters["check_table"] = check;
}
BENCHMARK(BM_MemoryTable)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_NumpyTable(benchmark::State& state) { RunNumpy(state, 1000, "numpy_check_table", numpy_missing[1]); }
BENCHMARK(BM_NumpyTable)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// LTDTAB NR 1000, NC 36, against one walk of every case's table beside the ascending levels.
struct Tables {
    static constexpr int nr = 1000, nc = 36;
    std::vector<float> x = std::vector<float>(static_cast<std::size_t>(nr) * (nc + 1)),
                       y = std::vector<float>(static_cast<std::size_t>(nr) * nc), per = std::vector<float>(nc, 8.0f),
                       prb = std::vector<float>(nc, 1.0f / nc);
    Tables() {
        for (int i = 0; i < nc; ++i)
            for (int j = 0; j < nr; ++j) {
                // Points ascend and each case is stretched by another 1 percent: case 0 runs from
                // 0.01 to 10, case 35 from 0.0135 to 13.5.
                const float v = static_cast<float>(j + 1) * (1.0f + 0.01f * i) / 100.0f;
                x[static_cast<std::size_t>(i) * nr + j] = v;
                // Stores minus log10 of exp(-v^2), so 10^-y gives the exceedance: at v = 1, y is
                // 0.4343 and 10^-y is 0.368.
                y[static_cast<std::size_t>(i) * nr + j] = v * v / 2.302585f;
            }
    }
};

void BM_Ltdtab(benchmark::State& state) {
    Tables t;
    const std::int32_t ex[5] = {2, 4, 6, 8, 10};
    const float tg[5] = {7, 8, 9, 10, 11};
    for (auto _ : state) {
        float out = 0;
        LTDTAB(t.x.data(), t.y.data(), t.per.data(), t.prb.data(), t.nc, 12.0f, t.nr, ex, tg, 5, out);
        benchmark::DoNotOptimize(out);
    }
}
// No fixed iteration count, so the name gets no suffix and main looks it up as plain "BM_Ltdtab".
BENCHMARK(BM_Ltdtab)->Unit(benchmark::kMillisecond);

void BM_LtdtabPass(benchmark::State& state) {
    Tables t;
    for (auto _ : state) {
        std::vector<double> q(t.nr, 0.0);
        for (int i = 0; i < t.nc; ++i) {
            const float* xi = &t.x[static_cast<std::size_t>(i) * t.nr];
            const float* yi = &t.y[static_cast<std::size_t>(i) * t.nr];
            // Levels and the case's table both ascend: one walk of both finds each level's
            // nearest point.
            int b = 0;
            for (int j = 0; j < t.nr; ++j) {
                // Levels run from 0.012 to 12, past the end of the shorter tables such as case 0,
                // which stops at 10.
                const float l = 12.0f * static_cast<float>(j + 1) / t.nr;
                while (b + 1 < t.nr && std::fabs(xi[b + 1] - l) < std::fabs(xi[b] - l)) ++b;
                // At the last point there is no next one, so the segment before it is used. Levels
                // past the table's end are extrapolated along that segment.
                const int a = b == t.nr - 1 ? b - 1 : b;
                const float v = yi[a] + (yi[a + 1] - yi[a]) / (xi[a + 1] - xi[a]) * (l - xi[a]);
                // Turns the stored logarithm back into an exceedance and weights it by the case's
                // probability over its period, here 1/36 and 8.
                q[j] += std::exp(-2.3025851 * v) * t.prb[i] / t.per[i];
            }
        }
        benchmark::DoNotOptimize(q[500]);
    }
}
BENCHMARK(BM_LtdtabPass)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return quillane::bench::run_with_ratios(argc, argv, [](const quillane::bench::RatioReporter& r) {
        const auto ratio = [&](const char* model, const char* memory) {
            // A benchmark that gave no time, for instance because a filter left it out, yields
            // ratio 0 rather than a division by zero.
            const double base = r.time(memory);
            return base > 0 ? r.time(model) / base : 0.0;
        };
        std::printf("CREATE LONG TERM RESPONSE with fit, 36 dirs x 20x20 scatter, cos^2: %.3fx in-memory\n",
                    ratio("BM_CreateFit/iterations:1", "BM_MemoryFit/iterations:1"));
        std::printf("CREATE LONG TERM RESPONSE without fit (1000 levels): %.3fx in-memory\n",
                    ratio("BM_CreateTable/iterations:1", "BM_MemoryTable/iterations:1"));
        // Each row holds the printed label, the names of the model and numpy benchmarks, then the
        // counters of the plain and numpy check values. The row order must match the slots of
        // numpy_missing.
        const char* cases[2][5] = {{"with fit", "BM_CreateFit/iterations:1", "BM_NumpyFit/iterations:1/manual_time",
                                    "check_fit", "numpy_check_fit"},
                                   {"without fit", "BM_CreateTable/iterations:1",
                                    "BM_NumpyTable/iterations:1/manual_time", "check_table", "numpy_check_table"}};
        for (int c = 0; c < 2; ++c) {
            // Covers both a numpy run that failed, with its reason, and one that never started,
            // which leaves the reason empty and the time at zero.
            if (!numpy_missing[c].empty() || r.time(cases[c][2]) <= 0) {
                std::printf("CRELTR / numpy %s: not measured (%s)\n", cases[c][0],
                            numpy_missing[c].empty() ? "not run" : numpy_missing[c].c_str());
                continue;
            }
            const double plain = r.counter(cases[c][3]), numpy = r.counter(cases[c][4]);
            std::printf("CRELTR / numpy %s: %.3fx (numpy %.3f ms; check %.9g, plain C++ %.9g, relative difference %.1e)\n",
                        cases[c][0], ratio(cases[c][1], cases[c][2]), r.time(cases[c][2]), numpy, plain,
                        std::fabs(numpy - plain) / std::max(std::fabs(plain), 1e-300));
        }
        std::printf("LTDTAB NR 1000 x NC 36: %.3fx one pass over each table\n", ratio("BM_Ltdtab", "BM_LtdtabPass"));
        std::printf("CREATE LONG-TERM-FATIGUE, 3 variables: %.3fx in-memory (largest relative difference %.2e)\n",
                    ratio("BM_CreateFatigue/iterations:1", "BM_MemoryFatigue/iterations:1"), r.counter("fatigue_difference"));
        std::printf("CREATE WORKABILITY, 3 variables: %.3fx in-memory (largest difference %.2e)\n",
                    ratio("BM_CreateWorkability/iterations:1", "BM_MemoryWorkability/iterations:1"),
                    r.counter("workability_difference"));
        // One spectrum left by either run is enough to print "yes".
        std::printf("model-file growth: %.0f bytes (fit), %.0f bytes (table); generated spectra left: %s\n",
                    r.counter("growth_fit"), r.counter("growth_table"),
                    r.counter("left_fit") + r.counter("left_table") > 0 ? "yes" : "none");
    });
}
