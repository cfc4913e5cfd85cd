// statistics/response/rspcommon.cpp: the pieces every response routine uses: frequency of
// encounter and wave number, the integrated transfer quantity, result descriptions, reads of
// transfer functions and environment records, spectrum grids, per-direction moments, the
// result counters, labels and messages, and the spreading weights of the full-circle rule.
#include <algorithm>
#include <cmath>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/eflib.h"
#include "shell/results/directory.h"
#include "shell/results/results.h"
#include "statistics/response/rspint.h"
#include "support/messag/messag.h"
#include "wavespec/wavespec.h"
#include "wavespec/wavespecdb.h"

namespace quillane {

// ================================================================ frequency of encounter

float WAVKFD(float w, float depth, float gravity) {
    const float k0 = w * w / gravity;
    const float x = k0 * depth;
    // A zero frequency has wave number zero (the steps below would divide 0 by 0).
    if (x <= 0.0f) return 0.0f;
    // The cap of 30 stops the exponential from underflowing at large x; by then the term in d no
    // longer changes x in single precision.
    const float d = std::exp(-std::min(2.0f * x, 30.0f));
    float y = x <= 2.0f ? std::sqrt(x) * (1.0f + 0.169f * x + 0.031f * x * x)
                        : x + x * d * (2.0f - 12.0f * d);
    // The correction divides by y - x, which shrinks towards zero as the water gets deeper and
    // would reach exactly zero in single precision. From 4.8 on the estimate is therefore used as
    // it is.
    if (x < 4.8f) {
        const float h = x * x - y * y;
        const float l = 1.0f / (x - h);
        const float m = (0.5f * std::log((x + y) / (y - x)) - y) * l;
        y = y - h * m * (x * y * l * m + 1.0f);
    }
    return k0 * y / x;
}

namespace {

// The settings of the frequency of encounter, read at each call or held by an EncounterScope.
struct EncounterSettings {
    // A depth of 0 stands for deep water: ENCFRQ takes its short branch for it. The length stays 1
    // when there is no current directory to read it from.
    float g = 9.81f, depth = 0.0f, length = 1.0f;
    bool held = false;
};
// One copy shared by the calls in this file. It counts only while held is true; otherwise ENCFRQ
// reads fresh settings and leaves this copy alone.
EncounterSettings encounter;

EncounterSettings ReadEncounter() {
    EncounterSettings e;
    DAGERC("GRAVITY", e.g);
    DAGERC("WATER DEPTH", e.depth);
    const std::int32_t dir = rsp::CurrentDirectory();
    // The length belongs to the current directory, so the result depends on which directory is
    // current at the moment of the read.
    if (dir > 0) {
        std::int32_t got = 1, st = 0;
        DAGERA("CHAR LENGTH", 1, dir, got, &e.length, st);
    }
    return e;
}

}  // namespace

// Reads the settings once for a run of ENCFRQ calls. Scopes may be nested: an inner one finds the
// settings held, returns without becoming owner, and its end releases nothing. While a scope is
// held, a change of directory, gravity or water depth has no effect on ENCFRQ.
EncounterScope::EncounterScope() {
    if (encounter.held) return;
    encounter = ReadEncounter();
    encounter.held = owner_ = true;
}

EncounterScope::~EncounterScope() {
    if (owner_) encounter.held = false;
}

// Replaces the wave frequencies in w by frequencies of encounter, w + k·u·cos(heading), with
// heading in radians and speed u = froude·sqrt(length·g). The change is made in place, so a second
// call on the same array would shift it twice; AutoMoments works on a copy. With u / g = 0.64 in
// deep water, w = 2 becomes 4.56 at heading 0 and -0.56 at heading pi: no absolute value is taken.
void ENCFRQ(std::int32_t n, float froude, float heading, float* w) {
    if (n < 1) return;
    const EncounterSettings e = encounter.held ? encounter : ReadEncounter();
    const float g = e.g, depth = e.depth;
    const float u = froude * std::sqrt(e.length * g);
    const float c = std::cos(heading);
    if (depth <= 0.0f) {
        // Deep water: one loop without a branch, the same products in the same order.
        const float k = u / g;
        for (std::int32_t i = 0; i < n; ++i) w[i] = w[i] + k * w[i] * w[i] * c;
        return;
    }
    for (std::int32_t i = 0; i < n; ++i) w[i] = w[i] + WAVKFD(w[i], depth, g) * u * c;
}

// ================================================================ transfer quantity

void TFAMPL(std::int32_t n, std::int32_t ng, std::int32_t reverse, std::int32_t drift,
            std::int32_t kind, bool auto_spectrum, const float* tf_w, const float* grid_w,
            const float* re1, const float* im1, const float* re2, const float* im2,
            std::int32_t ld, float* q, float* comp) {
    if (n < 1) return;
    // Maps an index to its place in the output; with reverse set and n = 5, input 0 goes to place
    // 4.
    auto at = [&](std::int32_t i) { return reverse != 0 ? n - 1 - i : i; };
    for (std::int32_t i = 0; i < n; ++i) {
        const float p = re1[i] * re1[i] + im1[i] * im1[i];
        // Drift is tested first and keeps the signed real part. For re = 3, im = 4 the General
        // Gamma kind gets the square, 25, which SPMOMG is given directly, while the tabulated kind
        // gets the amplitude, 5, which RESSPC squares itself.
        q[at(i)] = drift == 1 ? re1[i] : (kind == rsp::kGammaKind ? p : std::sqrt(p));
    }
    // For an auto spectrum nothing below runs, so the second transfer function, comp and ld may be
    // null or zero, as in the calls from AutoMoments.
    if (auto_spectrum) return;
    const float* parts[4] = {re1, im1, re2, im2};
    for (int c = 0; c < 4; ++c) {
        // comp holds four columns, re1, im1, re2 and im2, starting ld values apart, so ld must be
        // at least the length of a column: n for the General Gamma kind, ng for the others.
        float* column = comp + static_cast<std::ptrdiff_t>(c) * ld;
        if (kind == rsp::kGammaKind)
            for (std::int32_t i = 0; i < n; ++i) column[at(i)] = parts[c][i];
        else
            GRDINT(n, ng, tf_w, parts[c], grid_w, column);
    }
}

// ================================================================ description

void RESTXT(std::string_view name1, std::string_view name2, float direction,
            std::string_view first_spectrum, std::string_view last_spectrum,
            std::string_view spreading, float froude, std::string& description) {
    using rsp::Trim;
    // The message buffer serves as a text formatter here: the parts are appended, MSGGET takes the
    // line back, and MSGCLR empties the buffer so that the text is not issued as a message.
    MSGPUT(Trim(name1));
    if (!Trim(name2).empty()) {
        MSGATX(0, "-");
        MSGATX(0, Trim(name2));
    }
    MSGATX(2, "Dir=");
    MSGARE(0, direction, "(F6.1)");
    const std::int32_t dir = rsp::CurrentDirectory();
    std::int32_t forward = 0;
    if (dir > 0) {
        std::int32_t got = 1, st = 0;
        DAGEIA("FORWARD SPEED", 1, dir, got, &forward, st);
        if (st != 0 && st <= 0) forward = 0;
    }
    if (forward > 0) {
        MSGATX(2, "Fro=");
        MSGARE(0, froude, "(F6.2)");
    }
    MSGATX(2, Trim(first_spectrum));
    // A second spectrum name is added only when it differs from the first, so a range of one
    // spectrum shows a single name.
    if (!Trim(last_spectrum).empty() && Trim(last_spectrum) != Trim(first_spectrum)) {
        MSGATX(0, "-");
        MSGATX(0, Trim(last_spectrum));
    }
    if (!rsp::IsNone(spreading)) MSGATX(2, Trim(spreading));
    std::string line(80, ' ');
    std::int32_t length = 0;
    MSGGET(line, length);
    MSGCLR();
    // The text is cut or padded to 46 characters, then brought back to the length the caller's
    // string came in with. A 72-character string keeps 46 characters of text followed by 26
    // blanks; a string shorter than 46 cuts the text further.
    const std::size_t size = description.size();
    description = rsp::Padded(std::string_view(line).substr(0, std::min<std::size_t>(46, line.size())), 46);
    description.resize(size, ' ');
}

namespace rsp {

// ================================================================ small helpers

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Cuts as well as pads: a 10-character name asked for at length 8 loses its last two characters.
std::string Padded(std::string_view text, std::size_t length) {
    std::string s(text.substr(0, std::min(length, text.size())));
    s.resize(length, ' ');
    return s;
}

bool IsNone(std::string_view name) { return Trim(name) == "NONE"; }

bool IsDrift(std::string_view type) {
    const std::string_view t = Trim(type);
    return t == "DRIFT-FORCE" || t == "MEAN-DRIFT-FORCE";
}

// Switches only when there is a current directory and it is not already "Common Data". The
// destructor tests the same condition on the remembered number, so brackets can be nested and the
// inner ones do nothing.
CommonData::CommonData() {
    PCDIRG(entered_);
    std::int32_t st = 0;
    if (entered_ > 0 && entered_ != kCommonData) PCDIRS(kCommonData, st);
}

CommonData::~CommonData() {
    std::int32_t st = 0;
    if (entered_ > 0 && entered_ != kCommonData) PCDIRS(entered_, st);
}

Tolerances ReadTolerances() {
    Tolerances t;
    DAGERC("TOLER DIR DEG", t.direction);
    DAGERC("TOLER FROUDE", t.froude);
    return t;
}

std::int32_t CurrentDirectory() {
    std::int32_t d = 0;
    PCDIRG(d);
    return d;
}

// When false is returned the contents of t are not to be used. The clamp on n comes after the read
// and keeps later loops over the arrays inside their bounds.
bool ReadTransfer(std::string_view name, float direction, float froude, Transfer& t) {
    std::int32_t st = 0;
    RSTRDG(name, direction, froude, t.n, t.w.data(), t.re.data(), t.im.data(), st);
    if (st != 0) return false;
    t.n = std::clamp(t.n, 0, kResponseGrid);
    return true;
}

bool ReadVariable(std::string_view name, Variable& v) {
    std::int32_t cpx = 0, st = 0;
    RSTRCC("GET", name, v.type, nullptr, cpx, v.depth, st);
    return st == 0;
}

void RefuseDrift() {
    MSGPUT("Cannot create response spectrum for drift forces");
    MSGUSE(0);
}

bool ReadLists(std::string_view name, Lists& l) {
    std::int32_t st = 0;
    RSTRCL(name, l.ndir, l.dir, l.nfr, l.fr, st);
    if (st != 0) return false;
    l.ndir = std::clamp(l.ndir, 0, kResponseDirections);
    l.nfr = std::clamp(l.nfr, 0, kResponseFroudes);
    return true;
}

namespace {

bool ReadControl(bool directional, std::string_view name, FunctionRecord& rec) {
    CommonData common;
    std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t scale[2] = {0, 0}, st = 0;
    // npar goes in as the size of par and is set to 0 on failure, so a record that could not be
    // read shows no parameters. The three text lines and the scales are fetched because the calls
    // need them, and are then dropped.
    rec.npar = 9;
    rec.par.fill(0.0f);
    rec.type.assign(16, ' ');
    const std::string key = Padded(Trim(name), 8);
    if (directional)
        EFDWCC("GET", key, rec.type, text, scale, rec.npar, rec.par.data(), st);
    else
        EFFUNC("GET", key, rec.type, text, scale, rec.npar, rec.par.data(), st);
    if (st != 0) rec.npar = 0;
    return st == 0;
}

// Work arrays shared by FetchGrid, AutoMoments and FullCircleWeights. Nothing in them may be
// expected to survive a call: FetchGrid and FullCircleWeights both overwrite x and y. A new user
// has to check that no caller further up still needs the same array.
struct Scratch {
    std::array<float, kResponseGrid> x{}, y{}, ones{}, r{}, q{}, we{};
};
Scratch scratch;

void CannotFind(std::string_view name) {
    MSGPUT("Cannot find wavespectrum:");
    MSGATX(1, Trim(name));
    MSGUSE(1);
}

}  // namespace

bool ReadFunction(std::string_view name, FunctionRecord& rec) { return ReadControl(false, name, rec); }
bool ReadDirectional(std::string_view name, FunctionRecord& rec) { return ReadControl(true, name, rec); }

bool WarnRangeMismatch(std::string_view spectrum, const Grid& g, const Transfer& t) {
    // The test of g.n keeps an empty grid from being indexed at -1; an empty grid gives no
    // warning.
    return g.n > 0 && WarnRangeMismatch(spectrum, g.w[0], g.w[g.n - 1], t);
}

bool WarnRangeMismatch(std::string_view spectrum, float first, float last, const Transfer& t) {
    if (t.n <= 0) return false;
    // The ends are compared in array order, first with first and last with last. A grid from 0.2
    // to 2.0 against a transfer function from 0.2 to 1.8 differs by 0.2 at the end and warns.
    if (std::fabs(first - t.w[0]) <= 0.01f && std::fabs(last - t.w[t.n - 1]) <= 0.01f) return false;
    MSGPUT("Frequency range of wavespectrum:");
    MSGATX(1, spectrum);
    MSGATX(1, " is not consistent with frequency range");
    MSGATX(1, "of transfer function");
    MSGUSE(1);
    return true;
}

bool FetchGrid(std::string_view name, std::string_view type, float direction, Grid& g) {
    CommonData common;
    const std::string key = Padded(Trim(name), 8);
    const std::string_view t = Trim(type);
    std::int32_t ierr = 0;
    // Cleared before any read, so that a failure leaves an empty grid and not the count of an
    // earlier spectrum.
    g.n = 0;
    if (t == "WAV-SPC-US2D") {
        EFGDWS(key, direction, g.n, g.w, g.s, ierr);
        if (ierr != 0 || g.n < 1) {
            g.n = 0;
            CannotFind(name);
            return false;
        }
        return true;
    }
    if (t == "WAV-SPC-USER") {
        std::int32_t m = 0;
        EFGFXY(key, m, scratch.x.data(), scratch.y.data(), ierr);
        if (ierr != 0 || m < 1) {
            CannotFind(name);
            return false;
        }
        m = std::min(m, kResponseGrid);
        g.n = kResponseGrid;
        EFLINS(scratch.x[m - 1], scratch.x[0], g.w.data(), g.n);
        // RESSPC is used here just to bring the curve onto the new grid. It multiplies the square
        // of its first curve by its second, so the spectrum goes in as the first with ones as the
        // second, and the square root below restores the ordinates: 3 becomes 9 and then 3 again.
        // Negative values are raised to 0 before the root, which would otherwise give a NaN.
        scratch.ones.fill(1.0f);
        RESSPC(m, scratch.x.data(), scratch.y.data(), g.n, g.w.data(), scratch.ones.data(), g.s.data());
        for (float& v : g.s) v = std::sqrt(std::max(v, 0.0f));
        return true;
    }
    // The tabulated curve is read straight into the grid. Unlike the two types above, a curve with
    // no points is not an error here: the result is true with g.n = 0, so callers must cope with
    // an empty grid.
    EFGFXY(key, g.n, g.w.data(), g.s.data(), ierr);
    if (ierr != 0) {
        g.n = 0;
        CannotFind(name);
        return false;
    }
    g.n = std::clamp(g.n, 0, kResponseGrid);
    return true;
}

// Exactly 60 frequencies still pass. The number 60 is also written out in the message text and has
// to be changed together with kGammaMaxFrequencies.
bool GammaFits(std::string_view name, std::int32_t n) {
    if (n <= kGammaMaxFrequencies) return true;
    MSGPUT("Cannot use a General Gamma spectrum for");
    MSGATX(1, Trim(name));
    MSGPUT("The transfer function has");
    MSGAIN(1, n);
    MSGATX(1, "frequencies; at most 60 can be used.");
    MSGUSE(2);
    return false;
}

// Gives hs = 4·sqrt(m0), tz = 2·pi·sqrt(m0/m2) and eps = sqrt(1 - m1²/(m0·m2)). For m0 = 4, m1 =
// 4, m2 = 5 these are 8, about 5.62 and about 0.447. A negative value under a root gives 0 for
// that quantity instead of a NaN.
void DerivedFromSums(float m0, float m1, float m2, float& hs, float& tz, float& eps) {
    hs = tz = eps = 0.0f;
    // Returns zeros when both moments are below the floor. Because the test is negated, it also
    // returns zeros when both are NaN, since comparisons with NaN are false.
    if (!(std::fabs(m0) >= kMomentFloor || std::fabs(m2) >= kMomentFloor)) return;
    hs = m0 < 0.0f ? 0.0f : 4.0f * std::sqrt(m0);
    if (m2 != 0.0f) {
        const float q = m0 / m2;
        tz = q < 0.0f ? 0.0f : 6.2831855f * std::sqrt(q);
    }
    if (m0 != 0.0f && m2 != 0.0f) {
        // Two quotients are multiplied so that m1 is never squared by itself, which could leave
        // the range of single precision for very small or very large moments.
        const float e2 = 1.0f - (m1 / m2) * (m1 / m0);
        eps = e2 < 0.0f ? 0.0f : std::sqrt(e2);
    }
}

bool AutoMoments(std::string_view name, const Transfer& t, std::int32_t drift, std::int32_t kind,
                 const Grid& g, const FunctionRecord& spectrum, float froude, float heading,
                 float depth, Moments& out, float* curve, const float* encountered) {
    float* v = out.v;
    std::fill(v, v + 9, 0.0f);
    v[0] = static_cast<float>(g.n);
    v[8] = depth;
    Scratch& s = scratch;
    // The General Gamma branch works from the spectrum's parameters at the transfer function's own
    // frequencies. It does not touch curve, and froude, heading and encountered play no part in
    // it; m4 in v[4] stays 0.
    if (kind == kGammaKind) {
        if (!GammaFits(name, t.n)) return false;
        TFAMPL(t.n, g.n, 0, drift, kind, true, t.w.data(), g.w.data(), t.re.data(), t.im.data(),
               nullptr, nullptr, 0, s.q.data(), nullptr);
        float m[3] = {0.0f, 0.0f, 0.0f};
        int ierr = 0;
        SPMOMG(t.n, t.w.data(), s.q.data(), spectrum.par[1], spectrum.par[2], spectrum.par[4],
               spectrum.par[5], m, ierr);
        v[1] = m[0];
        v[2] = m[1];
        v[3] = m[2];
        DerivedFromSums(m[0], m[1], m[2], v[5], v[6], v[7]);
        // The drift coefficient enters unsquared, so the response is 2·m0 and not 4·sqrt(m0): m0 =
        // 3 gives 6 instead of about 6.93. A response that DerivedFromSums set to 0 stays 0.
        if (drift == 1 && v[5] != 0.0f) v[5] = 2.0f * m[0];
        return true;
    }
    TFAMPL(t.n, g.n, 0, drift, kind, true, t.w.data(), g.w.data(), t.re.data(), t.im.data(),
           nullptr, nullptr, 0, s.q.data(), nullptr);
    // RESSPL takes the drift coefficient as it is, while RESSPC squares the amplitude; exchanging
    // them would change the units of the curve.
    if (drift == 1)
        RESSPL(t.n, t.w.data(), s.q.data(), g.n, g.w.data(), g.s.data(), curve);
    else
        RESSPC(t.n, t.w.data(), s.q.data(), g.n, g.w.data(), g.s.data(), curve);
    // ENCFRQ overwrites its array, so the grid is copied first; g.w itself is still needed for the
    // integration. A caller running many transfer functions at one speed and heading can pass the
    // frequencies in and save this step.
    if (encountered == nullptr) {
        std::copy(g.w.begin(), g.w.begin() + g.n, s.we.begin());
        ENCFRQ(g.n, froude, heading, s.we.data());
        encountered = s.we.data();
    }
    SPCINT(g.n, g.w.data(), encountered, curve, v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    // Replaces the significant value that SPCINT worked out, so this must come after the call.
    if (drift == 1) v[5] = 2.0f * v[1];
    return true;
}

// ================================================================ counters, records, messages

void Counter::Read(std::string_view key_name) {
    key = std::string(key_name);
    directory = CurrentDirectory();
    value = 0;
    if (directory < 1) return;
    std::int32_t got = 1, st = 0;
    DAGEIA(key, 1, directory, got, &value, st);
    if (got < 1) value = 0;
}

void Counter::Write() const {
    if (directory < 1) return;
    std::int32_t st = 0;
    DAPUIA(key, 1, &value, directory, st);
}

// The limit of 99999 matches the five-character number field that Created fills in.
void TooMany(std::string_view what, std::string_view noun, std::string_view description) {
    MSGPUT(std::string("Warning: Total number of ") + std::string(what) + " ");
    MSGPUT("cannot be more than 99999");
    MSGUSE(2);
    MSGPUT(noun);
    MSGATX(1, "using:");
    MSGATX(1, Trim(description));
    MSGUSE(0);
    MSGPUT("is not created");
    MSGUSE(0);
}

void Created(bool first, std::string_view what, std::int32_t number, std::string_view description) {
    if (first) MSGPUT(std::string("Created ") + std::string(what));
    MSGPUT("  Number: $$$$$");
    MSGFIN(number);
    MSGATX(2, "using:");
    MSGATX(1, Trim(description));
    MSGUSE(0);
}

bool FiniteResult(std::string_view noun, std::string_view description, std::int32_t npar,
                  const float* par, std::string_view par_quantity, std::int32_t npts, const float* y,
                  std::string_view curve_quantity) {
    // The two checks are joined so that a bad parameter ends the test and only one message is
    // given. Negative counts become empty spans; converted directly to an unsigned size they would
    // be enormous.
    const std::string what = std::string(noun) + " using:";
    return WsStoredFinite(what, Trim(description), par_quantity,
                          std::span<const float>(par, static_cast<std::size_t>(std::max(npar, 0)))) &&
           WsStoredFinite(what, Trim(description), curve_quantity,
                          std::span<const float>(y, static_cast<std::size_t>(std::max(npts, 0))));
}

// The caller takes `since` before it starts storing. When the count has moved, the record under
// label is deleted without a check for a curve, so label must be that of the result whose store
// failed, not of a finished one.
bool DataSetFull(std::uint64_t since, std::string_view label, std::string_view noun,
                 std::int32_t created, std::int32_t requested) {
    if (DsDirectoryFullCount() == since) return false;
    std::int32_t st = 0;
    const std::int32_t rec = DSRFND("FUN.NAM", 0, nullptr, Padded(label, 8), st);
    if (st == 0 && rec >= 0) {
        std::int32_t idtab = 0, idfld = 0, kind = 0;
        DSFLID("FUN.NAM", idtab, idfld, kind, st);
        if (st == 0) DSDELR(idtab, rec);
    }
    RsDeleteStamps("FUN", label);
    std::int64_t used = 0, size = 0;
    DsDirectoryRoom(used, size);
    MSGPUT("The data set is full: its storage of $$$$$$$$$$ words is used up.");
    // The size is 64-bit but the message field takes a 32-bit number, so larger sizes are shown as
    // 2147483647.
    MSGFIN(static_cast<std::int32_t>(std::min<std::int64_t>(size, 2147483647)));
    MSGPUT("$$$$$ of the $$$$$ " + std::string(noun) + " requested were created and are kept;");
    MSGFIN(created);
    MSGFIN(requested);
    MSGPUT("the others are not. A data set read with a larger storage size (FILE");
    MSGPUT("READ-OPTIONS, up to 16 units of 16777216 words) has more room.");
    MSGUSE(2);
    return true;
}

// The order matters: old stamps go first, then the record, then the curve, and new stamps are
// written only after both succeed. If the curve fails, record_ok is true while the result is
// false, and the record is left behind for DataSetFull to remove when the cause was a full data
// set.
bool StoreResult(std::string_view label, std::string_view type, std::string_view description, std::string_view line2,
                 std::string_view line3, std::int32_t npar, const float* par, std::int32_t npts, const float* x,
                 const float* y, bool& record_ok, const std::vector<std::string>& stamps) {
    // A label used before (its result deleted, or the store failed) keeps nothing of it.
    RsDeleteStamps("FUN", label);
    // Local copies, because EFFUNC takes its arguments as modifiable for both "GET" and "PUT". The
    // array p has room for 10 parameters, which is the most a caller should pass.
    std::string t = Padded(type, 16);
    std::string text[3] = {Padded(description, 72), Padded(line2, 72), Padded(line3, 72)};
    std::int32_t scale[2] = {1, 1}, n = npar, st = 0;
    std::array<float, 10> p{};
    std::copy(par, par + std::min(npar, 10), p.begin());
    EFFUNC("PUT", label, t, text, scale, n, p.data(), st);
    record_ok = st == 0;
    if (!record_ok) return false;
    std::int32_t ierr = 0;
    // A negative npts means a result without a curve; ierr then stays 0 and the record alone
    // counts as success.
    if (npts >= 0) EFPFXY(label, npts, x, y, ierr);
    if (ierr == 0) RsPutStamps("FUN", label, stamps);
    return ierr == 0;
}

std::vector<std::string> StampsOf(std::initializer_list<std::string_view> variables,
                                  const std::vector<std::string>& spectra, const std::vector<std::string>& spreadings) {
    // The variables are handled before the switch to "Common Data", so they are looked up with the
    // caller's directory current. The lines come out as variables, spectra, spreadings.
    std::vector<std::string> lines;
    for (std::string_view v : variables)
        if (!Trim(v).empty()) lines.push_back(RsStampLine(RsObject::kResponseVariable, v));
    // The functions in one stay in "Common Data", not a switch each.
    PcCommonData common;
    std::vector<std::string> names;
    names.reserve(spectra.size());
    for (const std::string& s : spectra) names.emplace_back(Trim(s).substr(0, 8));
    const std::vector<std::string> spectrum_lines = RsStampLines(RsObject::kWaveSpectrum, names);
    lines.insert(lines.end(), spectrum_lines.begin(), spectrum_lines.end());
    for (const std::string& s : spreadings)
        if (!IsNone(s)) lines.push_back(RsStampLine(RsObject::kSpreadingFunction, Trim(s).substr(0, 8)));
    return lines;
}

// ================================================================ spreading

void FullCircleWeights(const FunctionRecord& spreading, std::string_view spreading_name,
                       float main_rad, std::int32_t n, const float* dirs_rad, float tol_deg,
                       float* weights) {
    constexpr float kTwoPi = 6.2831855f;
    // Clears kResponseDirections values, not n, so weights must have that full length. On the
    // early returns the caller is left with zeros.
    std::fill(weights, weights + kResponseDirections, 0.0f);
    if (n < 1) return;
    // One turn is added to negative angles only: -90 degrees becomes 270. Angles below -360 or
    // from 360 degrees up are not brought into range, so the caller must keep them within one
    // turn.
    const float beta = main_rad < 0.0f ? main_rad + kTwoPi : main_rad;
    std::array<float, kResponseDirections> d{};
    for (std::int32_t i = 0; i < n; ++i) d[i] = dirs_rad[i] < 0.0f ? dirs_rad[i] + kTwoPi : dirs_rad[i];
    const float tol = tol_deg * kDegToRad;
    int ierr = 0;
    if (spreading.Type() == "WAV-SPR-COS") {
        // The power is stored as a float and is rounded, since truncation would turn 1.9999999
        // into 1.
        const int power = static_cast<int>(std::lround(spreading.par[0]));
        DIRMAT(0, power, nullptr, nullptr, n, d.data(), beta, tol, weights, ierr);
        return;
    }
    std::int32_t m = 0;
    {
        CommonData common;
        EFGFXY(Padded(Trim(spreading_name), 8), m, scratch.x.data(), scratch.y.data(), ierr);
    }
    // A spreading function without its curve gives no weights (the headings check reports).
    if (ierr != 0 || m < 1) return;
    DIRMAT(m, 0, scratch.x.data(), scratch.y.data(), n, d.data(), beta, tol, weights, ierr);
}

void CheckHeadings(std::int32_t n, const float* weights, std::int32_t expected) {
    if (expected < 1) return;
    // Counts the weights above the smallest normal number, so zeros and denormal remains do not
    // pass as contributing headings. An expected count of 0, as for a single direction, switches
    // the check off.
    const auto positive = std::count_if(weights, weights + n, [](float w) { return w > kTiny; });
    if (positive >= expected) return;
    MSGPUT("WARNING: For the current response variable,");
    MSGATX(1, "the no. of contributing headings");
    MSGATX(1, "is smaller than expected!");
    MSGATX(1, "Available headings are NOT symmetrical w.r.t. the main heading of concern.");
    MSGUSE(1);
}

// Takes the mean step between the first and last direction, in degrees, and so presumes even
// spacing. Twelve directions from 0 to 330 have a step of 30 and give 6, the number of steps in a
// half circle. Equal end directions give 0 instead of a division by zero.
std::int32_t ExpectedHeadings(std::int32_t n, const float* directions) {
    if (n < 2) return 0;
    const float step = std::fabs(directions[n - 1] - directions[0]) / static_cast<float>(n - 1);
    if (step <= 0.0f) return 0;
    return static_cast<std::int32_t>(std::lround(180.0f / step));
}

}  // namespace rsp
}  // namespace quillane
