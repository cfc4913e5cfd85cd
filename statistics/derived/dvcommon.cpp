// statistics/derived/dvcommon.cpp: the helpers every derived-variable routine shares (dvint.h).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "database/dalib/dalib.h"
#include "shell/results/directory.h"
#include "shell/results/results.h"
#include "statistics/derived/dvint.h"
#include "support/messag/messag.h"
#include "wavespec/wavespec.h"

namespace quillane::dv {

// Cuts trailing blanks and NUL characters. The set is built with an explicit length of 2, because
// the NUL would otherwise end the literal. A text of nothing else gives an empty view; the result
// points into the caller's text and must not outlive it.
std::string_view Trim(std::string_view text) {
    const std::size_t end = text.find_last_not_of(std::string_view(" \0", 2));
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// The result has exactly length characters: a longer text is cut, a shorter one filled with
// blanks.
std::string Padded(std::string_view text, std::size_t length) {
    std::string s(text.substr(0, std::min(length, text.size())));
    s.resize(length, ' ');
    return s;
}

std::string Upper(std::string text) {
    // toupper is undefined for negative values, so a character above 127 has to pass through
    // unsigned char first.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Replaces all three texts and leaves type, complex_flag and depth as they are, so a record read
// from a source variable hands those on to the new one.
void Control::Describe(std::string_view description, std::string_view frequency_label) {
    text[0] = Padded(description, kTextLength);
    text[1] = Padded(frequency_label, kTextLength);
    text[2] = Padded("Amplitude", kTextLength);
}

bool GetControl(bool second_order, std::string_view name, Control& c) {
    std::int32_t st = 0;
    if (second_order) RS2TCC("GET", name, c.type, c.text, c.complex_flag, c.depth, st);
    else RSTRCC("GET", name, c.type, c.text, c.complex_flag, c.depth, st);
    return st == 0;
}
bool PutControl(bool second_order, std::string_view name, Control& c) {
    std::int32_t st = 0;
    if (second_order) RS2TCC("PUT", name, c.type, c.text, c.complex_flag, c.depth, st);
    else RSTRCC("PUT", name, c.type, c.text, c.complex_flag, c.depth, st);
    return st == 0;
}

bool ReadLists(std::string_view name, Lists& l) {
    std::int32_t st = 0;
    RSTRCL(name, l.ndir, l.dir, l.nfr, l.fr, st);
    if (st != 0) return false;
    // The counts index the fixed arrays of Lists in the callers' loops, so they are held within 0
    // to kPairs.
    l.ndir = std::clamp(l.ndir, 0, kPairs);
    l.nfr = std::clamp(l.nfr, 0, kPairs);
    return true;
}

bool Read(std::string_view name, float direction, float froude, DataSet& d) {
    std::int32_t st = 0;
    RSTRDG(name, direction, froude, d.n, d.w.data(), d.re.data(), d.im.data(), st);
    // The count is clamped even after a failed read, so that loops over d.n stay inside the kGrid
    // values of each column.
    d.n = std::clamp(d.n, 0, kGrid);
    return st == 0;
}
bool Store(std::string_view name, float direction, float froude, const DataSet& d) {
    return Store(name, direction, froude, d.n, d.w.data(), d.re.data(), d.im.data());
}
bool Store(std::string_view name, float direction, float froude, std::int32_t n, const float* w,
           const float* re, const float* im) {
    std::int32_t st = 0;
    RSTRDP(name, direction, froude, n, w, re, im, st);
    return st == 0;
}

bool ReadPoint(std::string_view name, float* xyz) {
    // Named, not a temporary, so that it lives until the function returns and therefore spans the
    // read of the point below.
    PcCommonData common;
    std::string text(kTextLength, ' ');
    std::int32_t st = 0;
    RSSPPG(name, text, xyz, st);
    return st == 0;
}

void LeverArm(const float* point, float* r) {
    r[0] = point[0];
    r[1] = point[1];
    r[2] = point[2];
    std::int32_t d = 0;
    PCDIRG(d);
    // With d below 2 no reference point is looked up and r stays equal to the point.
    if (d < 2) return;
    float mrp[3] = {0.0f, 0.0f, 0.0f};
    std::int32_t got = 3, st = 0;
    // Three values per data set, the first set at d = 2: 3 * d - 5 gives start 1 for d = 2, and 4
    // for d = 3.
    DAGERA("MRP", 3, 3 * d - 5, got, mrp, st);
    if (st >= 0 && got > 0) {
        r[0] -= mrp[0];
        r[1] -= mrp[1];
        r[2] -= mrp[2];
    }
}

Tolerances ReadTolerances() {
    Tolerances t;
    DAGERC("TOLER DIR DEG", t.direction);
    DAGERC("TOLER FROUDE", t.froude);
    return t;
}

// Takes the first match, not the nearest: for v = 10.005, tol = 0.01 and the list 10, 10.005 the
// result is 0. A difference equal to tol still matches, and a NaN matches nothing.
std::int32_t Find(float v, const float* list, std::int32_t n, float tol) {
    for (std::int32_t i = 0; i < n; ++i)
        if (std::fabs(v - list[i]) <= tol) return i;
    return -1;
}

void Tell(std::int32_t severity, std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) MSGPUT(line);
    MSGUSE(severity);
}

bool PartsStorable(std::string_view what, std::string_view name, std::int32_t n, const float* re, const float* im) {
    const auto count = static_cast<std::size_t>(std::max(n, 0));
    // Both arrays are tested for finite values before either is tested for size. A NaN also fails
    // the comparison with kLargestPart below, and would be reported there as too large.
    for (const float* parts : {re, im})
        if (!WsStoredFinite(what, name, "A real or imaginary part", std::span<const float>(parts, count))) return false;
    for (const float* parts : {re, im})
        for (std::size_t i = 0; i < count; ++i) {
            // The limit itself passes: two parts of 1.3E+19 give squares of 1.69E+38 each, and
            // their sum 3.38E+38 is just under the single-precision maximum of about 3.40E+38.
            if (std::fabs(parts[i]) <= kLargestPart) continue;
            char line[160];
            std::snprintf(line, sizeof line,
                          "The value %.3E is too large for the store: a real or imaginary part", double(parts[i]));
            MSGPUT(what);
            MSGATX(1, Trim(name));
            MSGATX(1, "is not stored:");
            MSGPUT(line);
            MSGPUT("holds at most 1.3E+19 in magnitude, so that its amplitude can be computed.");
            MSGUSE(2);
            return false;
        }
    return true;
}

}  // namespace quillane::dv
