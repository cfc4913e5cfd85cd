// import/rif/rifqtf.cpp: the second-order transfer functions of one body condition: sum- and
// difference-frequency excitation forces and motions, and surface elevation at field points,
// gathered per pair of wave directions into lists over every pair of frequencies.
//
// The work arrays hold only the direction pairs the file has, each as n_f x n_f x components
// complex values, allocated as the records arrive; their total is bounded, and a record type
// that would need more is reported and left out.
#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "eflib/eflib.h"
#include "import/rif/rif.h"
#include "import/rif/rifint.h"
#include "interface_file/library/library.h"
#include "shell/results/results.h"
#include "support/messag/messag.h"

namespace quillane {
namespace rif {
namespace {

struct Limits {
    std::size_t limit = std::size_t{1} << 30;   // bytes of one record type's work arrays
    std::size_t current = 0, peak = 0;
};

// The work arrays of one record type: per present (first, second) heading index pair, the real
// and imaginary parts at (first frequency, second frequency, component).
struct PairData {
    std::vector<float> re, im;
};
struct Arrays {
    std::int32_t components = 1;
    std::map<std::pair<std::int32_t, std::int32_t>, PairData> pairs;
    bool too_large = false;
    void Clear(Limits& limits) {
        limits.current = 0;
        pairs.clear();
        too_large = false;
    }
    // The pair's arrays, allocated (zero) on first use; null when they would not fit the limit.
    PairData* At(std::int32_t w, std::int32_t v, std::size_t n, Limits& limits) {
        auto it = pairs.find({w, v});
        if (it != pairs.end()) return &it->second;
        const std::size_t values = n * n * static_cast<std::size_t>(components);
        const std::size_t bytes = 2 * values * sizeof(float);
        if (limits.current + bytes > limits.limit) {
            too_large = true;
            return nullptr;
        }
        limits.current += bytes;
        limits.peak = std::max(limits.peak, limits.current);
        PairData& p = pairs[{w, v}];
        p.re.assign(values, 0.0f);
        p.im.assign(values, 0.0f);
        return &p;
    }
};
// The module's state: the work data RIFBOD prepares, the work arrays of the record type being
// read, and their memory bound and peak.
struct QtfState {
    SecondOrder work2;
    Arrays arrays;
    Limits limits;
};
QtfState state;

struct Type2 {
    const char* record;
    const char* prefix;       // names: prefix and the component (or the field point)
    const char* type;
    bool elevation;
    std::array<const char*, 6> texts;
};
const Type2 kTypes[] = {
    {"W2EXFDIF", "FRCDIF", "EXCIT-FOR-DIF", false,
     {"2nd order excit. force at diff. freq. in x-direc.", "2nd order excit. force at diff. freq. in y-direc.",
      "2nd order excit. force at diff. freq. in z-direc.", "2nd order excit. moment at diff.freq. about x-axis",
      "2nd order excit. moment at diff.freq. about y-axis", "2nd order excit. moment at diff.freq. about z-axis"}},
    {"W2EXFSUM", "FRCSUM", "EXCIT-FOR-SUM", false,
     {"2nd order excit. force at sum freq. in x-direc.", "2nd order excit. force at sum freq. in y-direc.",
      "2nd order excit. force at sum freq. in z-direc.", "2nd order excit. moment at sum freq. about x-axis",
      "2nd order excit. moment at sum freq. about y-axis", "2nd order excit. moment at sum freq. about z-axis"}},
    {"W2MOTDIF", "MOTDIF", "MOTION-DIF", false,
     {"2nd order motion at diff. freq. in x-direc.", "2nd order motion at diff. freq. in y-direc.",
      "2nd order motion at diff. freq. in z-direc.", "2nd order ang. motion at diff.freq. about x-axis",
      "2nd order ang. motion at diff.freq. about y-axis", "2nd order ang. motion at diff.freq. about z-axis"}},
    {"W2MOTSUM", "MOTSUM", "MOTION-SUM", false,
     {"2nd order motion at sum freq. in x-direc.", "2nd order motion at sum freq. in y-direc.",
      "2nd order motion at sum freq. in z-direc.", "2nd order ang. motion at sum freq. about x-axis",
      "2nd order ang. motion at sum freq. about y-axis", "2nd order ang. motion at sum freq. about z-axis"}},
    {"W2FLUDIF", "ELVD", "ELEV-DIF", true, {}},
    {"W2FLUSUM", "ELVS", "ELEV-SUM", true, {}},
};

// Writes the control record of a second-order name; false when it failed.
bool Control(const std::string& name, const char* type, std::string_view description,
             std::string_view ordinate, float depth) {
    std::string t = Fixed(type, 16);
    std::string text[3] = {Fixed(description, 72), Fixed("Angular Frequency (rad/s)", 72), Fixed(ordinate, 72)};
    std::int32_t cpx = 1, st = 0;
    float dep = depth;
    RS2TCC("PUT", Fixed(name, 8), t, text, cpx, dep, st);
    return st == 0;
}

// Reads every record of the type and scatters the selected ones (word `select` equal to
// `value`) by reference number. Words: reference `ref_word`, complex flag `flag_word`, the
// real part of component c at `first + 2(c - 1)` (or `first` for one component with its
// imaginary part at first + 1). status 0, or -1 when the records could not be read.
void Gather(std::string_view type, std::int32_t select, std::int32_t value, std::int32_t ref_word,
            std::int32_t flag_word, std::int32_t first, std::int32_t& status) {
    status = 0;
    state.arrays.Clear(state.limits);
    std::int32_t st = 0;
    OBRWND(type, 0, st);
    if (st != 0) {
        status = -1;
        return;
    }
    const std::size_t n = state.work2.frequencies.size();
    Record r;
    r.words.resize(kBufferWords);
    for (;;) {
        std::string name = Fixed(type, 8);
        std::int32_t words = 0, capacity = kBufferWords;
        GREC73(name, words, r.words.data(), capacity, st);
        if (st == 7303) return;
        if (st != 0 && st != 7304) {
            status = -1;
            return;
        }
        r.count = std::clamp(words, 0, kBufferWords);
        if (r.Int(select) != value) continue;
        auto ref = state.work2.references.find(r.Int(ref_word));
        if (ref == state.work2.references.end()) continue;   // no second-order place
        const auto [w, v, k, l] = ref->second;
        PairData* p = state.arrays.At(w, v, n, state.limits);
        if (p == nullptr) return;
        const bool complex = r.Int(flag_word) == 1;
        for (std::int32_t c = 0; c < state.arrays.components; ++c) {
            const std::size_t at = ((static_cast<std::size_t>(l - 1) * n + static_cast<std::size_t>(k - 1)) *
                                    static_cast<std::size_t>(state.arrays.components)) + static_cast<std::size_t>(c);
            p->re[at] = r.At(first + 2 * c);
            p->im[at] = complex ? r.At(first + 2 * c + 1) : 0.0f;
        }
    }
}

// Stores every present direction pair, second direction outermost, under the names (one per
// component).
void StorePairs(const std::vector<std::string>& names, float froude) {
    const std::size_t n = state.work2.frequencies.size();
    const std::int32_t n_h = static_cast<std::int32_t>(state.work2.headings.size());
    std::vector<float> f1(n * n), f2(n * n), re(n * n), im(n * n);
    for (std::size_t l = 0; l < n; ++l)
        for (std::size_t k = 0; k < n; ++k) {
            f1[l * n + k] = state.work2.frequencies[k];
            f2[l * n + k] = state.work2.frequencies[l];
        }
    for (std::int32_t v = 1; v <= n_h; ++v)
        for (std::int32_t w = 1; w <= n_h; ++w) {
            auto it = state.arrays.pairs.find({w, v});
            if (it == state.arrays.pairs.end()) continue;
            for (std::size_t c = 0; c < names.size(); ++c) {
                for (std::size_t e = 0; e < n * n; ++e) {
                    re[e] = it->second.re[e * names.size() + c];
                    im[e] = it->second.im[e * names.size() + c];
                }
                std::int32_t count = static_cast<std::int32_t>(n * n), st = 0;
                RS2TDP(Fixed(names[c], 8), state.work2.headings[static_cast<std::size_t>(w - 1)],
                       state.work2.headings[static_cast<std::size_t>(v - 1)], froude, count, f1.data(), f2.data(),
                       re.data(), im.data(), st);
            }
        }
}

void TooLarge(std::string_view type) {
    MSGPUT("Second order data of $$$$$$$$ are too large to hold; they are not transferred");
    MSGFTX(Fixed(type, 8));
    MSGUSE(1);
}

// Where a record type keeps what Gather needs.
struct Words {
    std::int32_t select, value, reference, flag, first;
};

// Gathers the records of the type into the work arrays and stores every direction pair under
// the names (one per component); a read failure sets status -1, data too large are reported.
void Transfer(std::string_view type, const Words& w, const std::vector<std::string>& names, float froude,
              std::int32_t& status) {
    state.arrays.components = static_cast<std::int32_t>(names.size());
    std::int32_t st = 0;
    Gather(type, w.select, w.value, w.reference, w.flag, w.first, st);
    if (st != 0) status = -1;
    if (state.arrays.too_large) TooLarge(type);
    else StorePairs(names, froude);
}

}  // namespace

SecondOrder& Work2() { return state.work2; }

void ReleaseSecondOrder() {
    state.arrays.Clear(state.limits);
    state.work2 = SecondOrder{};
}

}  // namespace rif

void RIFQTF(float froude, std::int32_t condition, float depth, std::int32_t& status) {
    using namespace rif;
    status = 0;
    if (!state.work2.ready) return;
    const std::int32_t points = RecordCount("WFKPOINT");
    for (const Type2& t : kTypes) {
        if (RecordCount(t.record) < 1) continue;
        if (!t.elevation) {
            std::vector<std::string> names;
            for (std::int32_t c = 1; c <= 6; ++c) {
                names.push_back(t.prefix + std::to_string(c));
                if (!Control(names.back(), t.type, t.texts[static_cast<std::size_t>(c - 1)], "Amplitude", depth)) {
                    status = -1;
                    return;
                }
            }
            status = 0;
            // Forces and motions: selected by condition (word 2), reference word 3, flag word 4.
            Transfer(t.record, {2, condition, 3, 4, 5}, names, froude, status);
            continue;
        }
        for (std::int32_t p = 1; p <= points; ++p) {
            const std::string digits = Digits(p, 4);
            if (!EFEXIS("TRC.NAM", " ", Fixed("ELEV" + digits, 8))) continue;
            const std::string name = t.prefix + digits;
            if (!EFEXIS("2TC.NAM", " ", Fixed(name, 8))) {
                if (!Control(name, t.type, "2nd order surface elev. at point FKPT" + digits, "Elevation", depth)) {
                    status = -1;
                    return;
                }
                status = 0;
            }
            // Elevations: selected by field point (word 3), reference word 2, flag word 4.
            Transfer(t.record, {3, p, 2, 4, 9}, {name}, froude, status);
        }
    }
    state.arrays.Clear(state.limits);
}

std::size_t RifSecondOrderPeakBytes() { return rif::state.limits.peak; }
void RifResetPeakForTests() { rif::state.limits.peak = 0; }
void RifSetSecondOrderLimit(std::size_t bytes) { rif::state.limits.limit = bytes; }

}  // namespace quillane
