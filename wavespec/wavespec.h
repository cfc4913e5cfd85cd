// wavespec/wavespec.h: the wave-spectrum library: analytic wave spectra by type code (WAVESP),
// two-peak, Ochi-Hubble and General Gamma spectra, spectral integration and grid transfer,
// moments by the general-gamma method, wave numbers and abscissa conversion, cosine spreading,
// short-term Rice/Rayleigh statistics, the Nordenstrom scatter model and the sorting and spacing
// utilities of the environment library.
//
// Arrays come as pointer and count, 1-based in the comments; reals are single precision unless a
// routine says otherwise. None of these routines throws.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// ================================================================ analytic wave spectra

// Ordinates S(1..n) of the parametric wave spectrum selected by itype at the angular frequencies
// W(1..n), and the parameters the model derives:
//   1  Pierson-Moskowitz from hs, period = Tz       -> wp, alpha
//   23 Pierson-Moskowitz from hs, period = Tp       -> wp, alpha
//   11 Pierson-Moskowitz from the wind speed u      -> alpha, wp, hs, period = Tz
//   2  JONSWAP from hs, period = Tz                 -> wp, alpha
//   12 JONSWAP from alpha and wp                    -> hs, period = Tz
//   22 JONSWAP from hs, period = Tp                 -> wp, period := Tz, alpha
//   4  ISSC from hs, period = T1                    -> wp, alpha
//   3  two-peak spectrum, full model (hs, wp)       -> period := Tz, ierr = 0
//   5  two-peak spectrum, simplified model          -> period := Tz, ierr = 0
//   6  two-peak spectrum on the equidistant grid W(1)..W(n) -> period := Tz, ierr = 0
// Any other code: ierr = -1 and nothing else is written. For the single-peak codes ierr is not
// written, so callers clear it first. Keeps a JONSWAP normalisation cache between calls (not
// re-entrant).
void WAVESP(std::int32_t itype, std::int32_t n, const float* w, float* s, float& hs, float& period,
            float& alpha, float& wp, float u, float gamma, float sigma_a, float sigma_b, float g,
            std::int32_t& ierr);

// Forgets the JONSWAP normalisation cache (for tests).
void WavespResetForTests();
// Number of times the JONSWAP normalising integrals were computed since the last reset.
int WavespIntegralCountForTests();

// ---------------------------------------------------------------- two-peak spectra

// Component parameters of the full (TORFUL) and simplified (TORSIM) two-peak model for total
// height hs, peak period tp and gravity g: per component height, peak period, peak enhancement,
// tail exponent N, steepness M and normalising factor G0. ierr := 0.
void TORFUL(float hs, float tp, float g, float& hs1, float& tp1, float& gam1, float& n1, float& m1,
            float& g01, float& hs2, float& tp2, float& gam2, float& n2, float& m2, float& g02,
            int& ierr);
void TORSIM(float hs, float tp, float g, float& hs1, float& tp1, float& gam1, float& n1, float& m1,
            float& g01, float& hs2, float& tp2, float& gam2, float& n2, float& m2, float& g02,
            int& ierr);
// Adds one component's ordinates at W(1..n) to S. mode -1: with its analytic energy factor;
// mode 0: unscaled (the caller scales it with SPCNRM). ierr := 0.
void TORCMP(int mode, float hs, float tp, float gam, float nexp, float mexp, float g0, int n,
            const float* w, float* s, int& ierr);
// Scales S(1..n) over the angular frequencies W to significant height hs_target and returns its
// zero-crossing period in tz; tp is the reference peak period. ierr := 0.
void SPCNRM(int n, const float* w, float hs_target, float tp, float* s, float& tz, int& ierr);
// The simplified two-peak spectrum at the n equidistant frequencies f0 + i*df (i = 0..n-1);
// kind 1: angular frequencies, ordinates per unit angular frequency; otherwise frequencies in
// cycles per unit time and ordinates per unit frequency. S is cleared first.
void TORGRD(float g, int kind, int n, float f0, float df, float* s, float hs, float tp);
// The three steps of TORGRD one by one. TORPAR: the component parameters (the second argument
// is not read; iwind 1 wind dominated, 0 swell dominated). TORPRI/TORSEC: the primary and the
// secondary component; add 1 adds to S, any other value clears S first.
void TORPAR(float g, float unused, float hs, float tp, float& hs1, float& tp1, float& gam1,
            float& hs2, float& tp2, float& gam2, int& iwind);
void TORPRI(int kind, int add, float hs1, float tp1, float gam1, float f0, float df, int n,
            float* s);
void TORSEC(int kind, int add, float hs2, float tp2, float f0, float df, int n, float* s);

// ---------------------------------------------------------------- Ochi-Hubble, General Gamma

// Six-parameter Ochi-Hubble spectrum (swell hs1, tp1, lambda1; wind sea hs2, tp2, lambda2) at
// W(1..n); hs and tz return the significant height and zero-crossing period of the sum,
// integrated over the given frequencies. A zero frequency has the ordinate 0.
void OCHSPC(int n, const float* w, float hs1, float tp1, float lambda1, float hs2, float tp2,
            float lambda2, float& hs, float& tz, float* s);
// General Gamma spectrum A w^-L exp(-B w^-nexp) with significant height hs and zero-crossing
// period tz. ierr 0; -1 when the shape is out of its range (L > 3, nexp > 0, tz > 0, finite
// coefficients): reported with severity 2, S untouched. A zero frequency has the ordinate 0.
void GAMSPC(int n, const float* w, float hs, float tz, float l, float nexp, float* s,
            std::int32_t& ierr);

// ================================================================ integration and grid transfer

// Trapezoid moments of S over X with the weighting frequency Y: m0, m1 (|Y|), m2 (Y^2),
// m4 (Y^4); hs = 4 sqrt(m0), tz = 2 pi sqrt(m0/m2), eps = sqrt(1 - m2^2/(m0 m4)).
void SPCINT(int n, const float* x, const float* y, const float* s, float& m0, float& m1,
            float& m2, float& m4, float& hs, float& tz, float& eps);
// Response spectrum on the equidistant ascending grid WG(1..ng) with wave spectrum SG:
// R = SG * H(WG)^2, H tabulated at WT(1..nt) (RESSPC); R = SG * Q(WG) (RESSPL); R = Q(WG)
// (GRDINT). Linear interpolation; the grid point just below WT(1) takes the first value; no
// extrapolation above WT(nt).
void RESSPC(int nt, const float* wt, const float* ht, int ng, const float* wg, const float* sg,
            float* r);
void RESSPL(int nt, const float* wt, const float* qt, int ng, const float* wg, const float* sg,
            float* r);
void GRDINT(int nt, int ng, const float* wt, const float* qt, const float* wg, float* r);

// The moments of many response spectra under one transfer function at once. WsResponseSquares
// is RESSPC without the wave spectrum: vv_j = H(WG_j)^2 at the grid points RESSPC transfers,
// [first, last), 0 elsewhere; RESSPC's ordinate is SG_j * vv_j there and 0 elsewhere.
void WsResponseSquares(int nt, const float* wt, const float* ht, int ng, const float* wg, float* vv,
                       int& first, int& last);
// Wave spectra side by side for WsBatchMoments: blocks of kWsLanes spectra, ordinate j of spectrum
// k at lanes[((k / kWsLanes) * n + j) * kWsLanes + k % kWsLanes], the lanes after the last
// spectrum 0. spectra: count pointers to n ordinates each.
inline constexpr int kWsLanes = 16;
std::vector<float> WsSpectrumLanes(int n, int count, const float* const* spectra);
// SPCINT's factors of the n points over X with the weighting frequency Y, by its expressions,
// into factors: half the steps, |Y|, Y^2 and Y^4 (n words each).
void WsMomentFactors(int n, const float* x, const float* y, float* factors);
// SPCINT of each response spectrum SG_k * vv (RESSPC's, with WsResponseSquares' vv, first and
// last) under the factors of WsMomentFactors, count spectra laid out by WsSpectrumLanes: seven
// words a spectrum into out (m0, m1, m2, m4, hs, tz, eps), each summed in SPCINT's order, so
// equal bit for bit to RESSPC and SPCINT one spectrum at a time.
void WsBatchMoments(int n, const float* factors, const float* vv, int first, int last, int count,
                    const float* lanes, float* out);
// WsBatchMoments under several transfer functions at once (function f: factors[f], vv[f],
// first[f], last[f], into out[f]), each spectrum's words bit for bit what WsBatchMoments gives
// for that function alone; the spectra are read from memory once for all of them.
void WsBatchMomentsOf(int n, int functions, const float* const* factors, const float* const* vv, const int* first,
                      const int* last, int count, const float* lanes, float* const* out);

// ================================================================ general-gamma moments

// Limits of the general-gamma method: frequencies, moment order, interpolation order.
inline constexpr int MXOMG = 60;
inline constexpr int MXMOMT = 2;
inline constexpr int MXPOL = 3;

// Tables of the general-gamma method (double precision).
struct GammaTables {
    // Complete gamma function G((L-1-k)/N + j), k = 0..kmax, j = 0..ipol.
    double complete[MXMOMT + 1][MXPOL + 1];
    // Lower part G(s) - G(s, B W(nt)^-N) of the same arguments (the tail above W(nt)).
    double lower[MXMOMT + 1][MXPOL + 1];
    // Upper incomplete G((L-i)/N, B W(m)^-N), m = 1..nt, i = 1..kmax+ipol+1.
    double incomplete[MXOMG + 1][MXMOMT + MXPOL + 2];
};
// Interpolation coefficients per tabulated frequency, differenced between consecutive
// intervals (coefficient j of the interval ending at W(m) minus that of the next interval).
struct InterpolationCoefficients {
    double delta[MXOMG + 1][MXPOL + 1];
    double tail;  // Q(nt) * W(nt)^N, the constant of the tail model above W(nt)
};

// Moments m(0..2) = hs^2 * integral of w^k Q(w) S(w) dw of the tabulated power quantity
// Q(W(1..nt)) under the General Gamma spectrum (hs, tz, l, nexp); ierr := 0. More than 60
// frequencies stop the program with a system error. A shape out of its range (as for GAMSPC, or
// gamma functions too large to hold) gives ierr = -1, reported with severity 2, M untouched.
void SPMOMG(int nt, const float* w, const float* q, float hs, float tz, float l, float nexp,
            float* m, int& ierr);
// General Gamma coefficients A and B for significant height 1.
void GAMPAR(double tz, double l, double nexp, double& a, double& b);
// Gamma tables for W(0..nt) (W(0) = 0).
void GAMMAF(int kmax, int nt, int ipol, double l, double nexp, const double* w, double b,
            GammaTables& tables);
// Interpolation coefficients of Q over W(0..nt) (Q(0) = 0, W(0) = 0), order ipol (1 or 2).
void INTP(double nexp, int ipol, int nt, const double* w, const double* q,
          InterpolationCoefficients& coef);
// Moment k from the tables.
void SPCLL(double& moment, int k, int kmax, double l, double nexp, int ipol, int nt, double a,
           double b, const InterpolationCoefficients& coef, const GammaTables& tables);

// ================================================================ wave number, abscissae

// Wave number k of angular frequency w for gravity g and water depth depth (<= 0: deep water);
// tol is the relative tolerance (at least 1e-5); iter: Newton steps, 0 for the deep-water value,
// 1000 when w is 0 or g not positive (k = 0).
void WAVNUM(float w, float& k, float g, float depth, float tol, int& iter);
// The abscissa of one angular frequency: kind 2 wave period, 3 wave length, else w itself.
// Wave lengths use the setting "GRAVITY" as it is at the call.
float ABSVAL(int kind, float w, float depth);
// Converts X(1..n) in place to the abscissa kind (2 or 3) and reverses X and Y; "GRAVITY" is
// read once per call.
void ABSCNV(int kind, float depth, int n, float* x, float* y);

// Reads a real setting by its key into value; value is left unchanged when the key is unknown.
// The settings store installs its own routine; until then the value passed in is kept.
using RealSettingReader = void (*)(std::string_view key, float& value);
void SetWavespecSettingReader(RealSettingReader reader);

// ================================================================ spreading

// Cell weights of cos^nexp over the ascending relative directions THETA(1..nd) (radians, clamped
// to -pi/2..pi/2 in place); the weights sum to 1, total is the normalising integral.
void SPRCOS(int nexp, float* theta, int nd, float* weight, float& total);
// Weights of the nd result directions DIRS for the main direction: nrel 1 long-crested, 0 cosine
// power nexp, >= 2 user spreading (reldir, relwgt). ierr 0, or -1 when the directions do not
// correspond (reported with severity 2).
void DIRMAT(int nrel, int nexp, const float* reldir, const float* relwgt, int nd,
            const float* dirs, float main, float tol, float* weight, int& ierr);

// ================================================================ short-term statistics

// Rice (eps > 0.1) or Rayleigh statistics of peaks of a Gaussian response with variance rmom0:
// class probabilities PROB(1..nsig) with midpoints XMID, exceedance pexc of x, level xlev
// exceeded with prcent percent, by mode icopar (1..7; an illegal mode is reported and replaced by
// 1). Messages are written as lines to the text unit iunit. At most 200 classes.
void RICEST(float stesig, int nsig, float rmom0, float epslon, int& icopar, float x, float prcent,
            float* prob, float* xmid, float& pexc, float& xlev, int iunit);
// One step of a reverse-communication Newton iteration: see the caller's loop in RICEST.
// istat <= 0 on the first call (0 absolute test, < 0 relative test); returns 1 evaluate again,
// 2 converged, 3 not converged within maxit steps, 4 no change of x, 5 zero derivative. maxit is
// read at the first call and then used as the step counter.
void NEWTIT(float& x, float f, float df, float tol, int& maxit, int& istat);

// ================================================================ Nordenstrom scatter model

// The Tz axis TZ(1..ntz) of the model (log-equidistant, step dln) and the height limit HLIM per Tz.
// tzdis 0 normal, 1 log-normal. With ntz = 1 the step dln is 0.
void NORDTZ(int ntz, int ntv, int tzdis, float nsd, float lchar, float cov, float steep, float len,
            float at, float bt, const float* tv, float& dln, float* tz, float* hlim);
// Conditional probabilities P(i, j) of Tz cell j given visual period i, stored column by column
// with leading dimension 25: P[(j-1)*25 + (i-1)].
void NORDPR(const float* tz, float dln, int ntz, const float* tv, int ntv, float at, float bt,
            float cov, float len, int tzdis, float lchar, float thresh, float* p);

// ================================================================ sorting and spacing

// Exchange sorts, ascending for mode 1, descending otherwise (equal keys are exchanged too);
// PERM(k) is the input index (from 1) of the element that ends at position k.
void EFSRT1(int mode, int n, float* a, int* perm);
void EFSRT2(int mode, int n, float* key, float* a, int* perm);
// Sorts by KEY, then by A within groups of keys no further apart than tol from their neighbour,
// carrying B and PERM.
void EFSRTG(int mode, float tol, int n, float* key, float* a, float* b, int* perm);
// Sorts fixed-length names (each string's size is the field) in natural order: a trailing number
// compares by its value.
void EFSRTN(int n, std::span<std::string> names);
// The orders the two exchange loops leave, as input positions from 0. ExchangeSortOrder: that of
// "for i < j, exchange i and j when key(i) > key(j)" (mode 1; any other mode key(i) < key(j)),
// equal keys exchanged too when equal_exchanged (EFSRT1 descending, SRTIDX). NaturalInsertionOrder:
// that of EFSRTN on its comparison keys. Both n log n for distinct keys; the natural order also
// with ties.
std::vector<int> ExchangeSortOrder(int mode, int n, const float* key, bool equal_exchanged);
std::vector<std::size_t> NaturalInsertionOrder(const std::vector<std::string>& keys);
// X(i) = first + (i-1)/(n-1) * (last - first), i = 1..n; X(1) = first when n = 1.
void EFLINS(float last, float first, float* x, int n);

// The three-array exchange sort of the environment library, which EFSRTG calls. Until that
// library installs its own, a local one with the same contract is used.
using Sort3Routine = void (*)(int mode, int n, float* key, float* a, float* b, int* perm);
void SetWavespecSort3(Sort3Routine routine);

// ================================================================ stored statistics

// A statistic is stored only as a number: true when every value is finite; otherwise reports
// "<what> <name> is not stored:" and "<quantity> is not a finite number" (severity 2) and
// gives false.
bool WsStoredFinite(std::string_view what, std::string_view name, std::string_view quantity,
                    std::span<const float> values);
// Whether every value is finite: the test WsStoredFinite makes, for a caller that builds its
// message only when it fails.
bool WsAllFinite(std::span<const float> values);

}  // namespace quillane
