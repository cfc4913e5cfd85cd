// statistics/response/tests/response_fixture.h: a scratch model file with "Common Data" (the
// environment tables and every start-up setting) and data-set directory 2 (current, with
// result and function tables); helpers to store transfer functions, wave spectra, spreading
// functions and dialog values, to read results back and to collect the messages.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "shell/callbacks/callbacks.h"
#include "shell/results/tests/model_fixture.h"
#include "statistics/response/response.h"
#include "wavespec/wavespecdb.h"
#include "wendix/model/bridge.h"

namespace quillane::rsptest {

using Lines = std::vector<std::string>;
using Complex = std::function<std::pair<float, float>(float dir, float fr, float w)>;

// Gives exactly n characters, cutting a longer text and filling a shorter one with blanks, as the
// fixed-width name and text fields need: "JS1" with n = 8 becomes JS1 and five blanks.
inline std::string Pad(std::string_view s, std::size_t n) {
    std::string t(s.substr(0, std::min(n, s.size())));
    t.resize(n, ' ');
    return t;
}
// Takes off the blanks at the end only. A text of nothing but blanks has no last character to find
// and comes back empty.
inline std::string Trimmed(const std::string& s) {
    const auto last = s.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : s.substr(0, last + 1);
}
// Both end values are included: Ramp(0.5, 1.5, 3) is 0.5, 1.0, 1.5. A single value is handled
// apart because the division by n - 1 would be 0 / 0.
inline std::vector<float> Ramp(float from, float to, int n) {
    std::vector<float> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[i] = n == 1 ? from : from + (to - from) * static_cast<float>(i) / static_cast<float>(n - 1);
    return v;
}

// Copy of one stored record. An empty type means that no record of the name exists, which the
// tests use to show that nothing was stored.
struct Result {
    std::string type, line1, line2, line3;
    std::vector<float> par, w, s;
};

// Tests start with directory 2 current. Function switches to directory 1 and back, so a test that
// works in another directory has to make it current again after storing a spectrum.
class ResponseTest : public shelltest::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Module state such as the directions already warned about outlives a test, so it is reset
        // before the new model is built.
        ResponseResetForTests();
        NewModelWithEnvironment();
        std::int32_t st = 0;
        EFDPAR(st);
        PCSETI(20, st);
        ASSERT_EQ(st, 0);
        NewDataSetDirectory(2, true);
        MakeCurrent(2);
        // Messages from the set-up are dropped, so that the first Told of a test returns only what
        // the test itself caused.
        shelltest::Messages().clear();
    }
    static void Set(const char* key, std::int32_t value) {
        std::int32_t one = 1, st = 0;
        DAPUIA(key, one, &value, 2, st);
    }
    static void SetReal(const char* key, float value) {
        std::int32_t one = 1, st = 0;
        DAPURA(key, one, &value, 2, st);
    }

    // A transfer function of the type over the directions and Froude numbers at the frequencies.
    static void Transfer(const char* name, std::vector<float> dirs, std::vector<float> froudes,
                         const std::vector<float>& w, const Complex& h, const char* type = "BODY-MOTION",
                         float depth = 0.0f) {
        std::string t = Pad(type, 16);
        std::int32_t cpx = 1, st = 0;
        // The heading of the transfer function is written first, then one set of points for each
        // pair of Froude number and direction.
        RSTRCC("PUT", name, t, nullptr, cpx, depth, st);
        // A failed ASSERT leaves only this helper, not the calling test, which goes on without the
        // transfer function.
        ASSERT_EQ(st, 0);
        for (float fr : froudes)
            for (float d : dirs) {
                std::vector<float> re(w.size()), im(w.size());
                // The complex value of h is split into the separate real and imaginary arrays that
                // RSTRDP takes.
                for (std::size_t i = 0; i < w.size(); ++i) std::tie(re[i], im[i]) = h(d, fr, w[i]);
                std::int32_t n = static_cast<std::int32_t>(w.size());
                RSTRDP(name, d, fr, n, w.data(), re.data(), im.data(), st);
                ASSERT_EQ(st, 0);
            }
    }
    // A function record (wave spectrum or spreading function) of "Common Data" with its curve.
    static void Function(const char* name, const char* type, std::vector<float> par,
                         const std::vector<float>& w = {}, const std::vector<float>& s = {}) {
        MakeCurrent(1);
        std::string t = Pad(type, 16), text[3] = {Pad("", 72), Pad("", 72), Pad("", 72)};
        std::int32_t scale[2] = {1, 1}, n = static_cast<std::int32_t>(par.size()), st = 0;
        EFFUNC("PUT", name, t, text, scale, n, par.data(), st);
        // EXPECT rather than ASSERT, because leaving here would skip the switch back to directory
        // 2.
        EXPECT_EQ(st, 0);
        // Functions given by parameters alone, such as the cosine spreading, get no curve.
        if (!w.empty()) EFPFXY(name, static_cast<std::int32_t>(w.size()), w.data(), s.data(), st);
        MakeCurrent(2);
    }
    // A tabulated spectrum of n constant ordinates over [from, to], period parameter tz.
    static void Flat(const char* name, float from, float to, int n, float value = 1.0f,
                     const char* type = "WAV-SPC-JONSWAP", float tz = 8.0f) {
        // The first parameter repeats the number of ordinates and the third is the period tz.
        Function(name, type, {static_cast<float>(n), 2.0f, tz}, Ramp(from, to, n),
                 std::vector<float>(static_cast<std::size_t>(n), value));
    }
    static void CosineSpreading(const char* name, float power) {
        Function(name, "WAV-SPR-COS", {power});
    }

    // A result record of the current directory and its curve; type empty when absent.
    static Result Stored(const std::string& name) {
        Result r;
        // Tested first, so that a missing record gives an empty Result instead of a failed read
        // and its messages.
        if (!EFEXIS("FUN.NAM", " ", name)) return r;
        std::string type(16, ' '), text[3] = {Pad("", 72), Pad("", 72), Pad("", 72)};
        std::int32_t scale[2] = {}, npar = 10, st = 0;
        float par[10] = {};
        EFFUNC("GET", name, type, text, scale, npar, par, st);
        r.type = Trimmed(type);
        r.line1 = text[0];
        r.line2 = Trimmed(text[1]);
        r.line3 = Trimmed(text[2]);
        // Takes as many parameters as npar holds after the read, so the length of par is itself
        // something a test can check.
        r.par.assign(par, par + npar);
        // Room for 1001 points, the length to which user spectra are resampled; the vectors are
        // cut to the real count after the read.
        r.w.resize(1001);
        r.s.resize(1001);
        std::int32_t n = 0;
        EFGFXY(name, n, r.w.data(), r.s.data(), st);
        // A negative count would turn into a huge size in the cast, hence the floor at 0.
        r.w.resize(static_cast<std::size_t>(std::max(n, 0)));
        r.s.resize(static_cast<std::size_t>(std::max(n, 0)));
        return r;
    }
    // As Counter, but for directory 3, which the test of a full data set creates.
    static std::int32_t Counter3(const char* key) {
        std::int32_t v = -1, n = 1, st = 0;
        DAGEIA(key, 1, 3, n, &v, st);
        return v;
    }
    static std::int32_t Counter(const char* key) {
        // Starts at -1, a value no counter takes, so a read that delivers nothing is not mistaken
        // for a count of 0.
        std::int32_t v = -1, n = 1, st = 0;
        DAGEIA(key, 1, 2, n, &v, st);
        return v;
    }

    // Dialog values.
    static void Text(const char* key, std::string_view text) {
        std::int32_t st = 0;
        XSPTXT(key, text, st);
    }
    static void Reals(const char* key, const std::vector<float>& v) {
        std::int32_t out = 0, st = 0;
        XSPRVC(key, v.data(), static_cast<std::int32_t>(v.size()), out, st);
    }
    static void Int(const char* key, std::int32_t v) {
        std::int32_t st = 0;
        XSPINT(key, v, st);
    }
    // The names are laid end to end in fields of equal length: two names with length 8 make one
    // area of 16 characters.
    static void Names(const char* key, const std::vector<std::string>& names, std::size_t length = 8) {
        std::string area;
        for (const auto& n : names) area += Pad(n, length);
        std::int32_t out = 0, st = 0;
        XSPTVC(key, area, static_cast<std::int32_t>(names.size()), out, st, static_cast<std::int32_t>(length));
    }

    // The messages since the last call, one entry a line, without the severity columns.
    static Lines Told() {
        // Reading empties the store, so a second call without new messages returns nothing; keep
        // the result when several checks need it.
        Lines lines;
        for (const std::string& m : shelltest::Messages()) {
            std::size_t from = 0;
            for (;;) {
                const std::size_t nl = m.find('\n', from);
                std::string line = m.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
                // For a line of only blanks and stars the search finds nothing and the erase
                // removes the whole line, which is then left out.
                line.erase(0, line.find_first_not_of(" *"));
                if (!line.empty()) lines.push_back(line);
                if (nl == std::string::npos) break;
                from = nl + 1;
            }
        }
        shelltest::Messages().clear();
        return lines;
    }
    // Looks within single lines, so a sentence that a message breaks over two lines is not found
    // as a whole.
    static bool ToldAny(const Lines& lines, std::string_view text) {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

// A unit transfer function.
inline std::pair<float, float> Unit(float, float, float) { return {1.0f, 0.0f}; }

}  // namespace quillane::rsptest
