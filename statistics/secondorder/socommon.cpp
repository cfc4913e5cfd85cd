// statistics/secondorder/socommon.cpp: what the second-order routines share: the sea
// state's spectrum and spreading weights, the frequency index of a stored pair, the reads of
// the second-order transfer functions, the memory budget and the eigenvalue driver's workspace query.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "eflib/eflib.h"
#include "shell/results/results.h"
#include "statistics/response/rspint.h"
#include "statistics/secondorder/sointernal.h"
#include "support/matlib/matlib.h"
#include "support/messag/messag.h"
#include "support/nalib/nalib.h"
#include "wavespec/wavespec.h"
#include "wavespec/wavespecdb.h"

namespace quillane {
namespace {

// Supports the second-order routines around one shared state: the read functions in force, a
// memory limit and a peak figure. ReadEnvironment fills an Environment from stored functions, and
// Spectrum then interpolates in the curve it left there. FrequencyIndex turns a frequency into a
// list position. PairCapacity depends on the installed reads, so it has to be asked again after
// SecondOrderSetReads changes them. Fits answers whether memory may be taken, but ScratchBytes
// does not consult it, so the caller has to ask first.
constexpr std::int32_t kStoredPairs = 40000;   // what one fetch of the result data model holds

// The unnamed argument is the caller's capacity, which RS2TDG has no parameter for. The four
// arrays must therefore hold kStoredPairs entries, the size PairCapacity returns for these reads.
void StoredPairs(std::string_view name, float direction1, float direction2, float froude,
                 std::int32_t, std::int32_t& count, float* frequencies1, float* frequencies2,
                 float* real, float* imag, std::int32_t& status) {
    RS2TDG(name, direction1, direction2, froude, count, frequencies1, frequencies2, real, imag,
           status);
}

constexpr SecondOrderReads kResultModel{RS2TCD, RS2TDF, StoredPairs};

struct SecondOrderState {
    const SecondOrderReads* reads = &kResultModel;
    // Negative means no limit is set and Fits asks the system; 0 is a real limit that refuses
    // every positive request.
    std::int64_t limit = -1;
    std::int64_t peak = 0;
};
SecondOrderState state;

void CannotFind(std::string_view what, std::string_view name) {
    so::ComposeLine({what, so::Trim(name)});
    MSGUSE(2);
}

// MemAvailable of /proc/meminfo, and below it what the memory control group still allows.
std::int64_t SystemAvailable() {
    std::int64_t bytes = -1;
    std::ifstream info("/proc/meminfo");
    for (std::string key; info >> key;) {
        std::int64_t kib = 0;
        info >> kib;
        if (key == "MemAvailable:") {
            bytes = kib * 1024;
            break;
        }
        // Drops the unit after the number, which would otherwise be read as the next key and put
        // keys and values out of step.
        info.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    if (bytes < 0) {
        const long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
        // Without either figure the answer is 0, so Fits refuses rather than guesses.
        bytes = pages > 0 && size > 0 ? static_cast<std::int64_t>(pages) * size : 0;
    }
    std::int64_t max = -1, current = -1;
    // A group without a limit holds the word "max" here; reading it as a number fails and the
    // system's figure stands.
    if (std::ifstream f("/sys/fs/cgroup/memory.max"); f >> max) {
        if (std::ifstream c("/sys/fs/cgroup/memory.current"); c >> current)
            bytes = std::min(bytes, std::max<std::int64_t>(0, max - current));
    }
    return bytes;
}

}  // namespace

// Null puts the result data model back. The table is kept by address, so it must outlive its use;
// the returned pointer lets a caller restore the earlier one.
const SecondOrderReads* SecondOrderSetReads(const SecondOrderReads* reads) {
    const SecondOrderReads* previous = state.reads;
    state.reads = reads ? reads : &kResultModel;
    return previous;
}

void SecondOrderSetMemoryLimit(std::int64_t bytes) { state.limit = bytes; }

std::int64_t SecondOrderPeakBytes() { return state.peak; }

namespace so {

std::string_view Trim(std::string_view text) { return rsp::Trim(text); }
std::string Padded(std::string_view text, std::size_t length) { return rsp::Padded(text, length); }
bool IsNone(std::string_view name) { return rsp::IsNone(name); }

void ComposeLine(std::initializer_list<std::string_view> texts) {
    bool first = true;
    for (std::string_view t : texts) {
        if (first) MSGPUT(t);
        else MSGATX(1, t);
        first = false;
    }
}

float Environment::Spectrum(float frequency) const {
    const auto n = static_cast<std::int32_t>(w.size());
    if (n == 1) return s[0];
    float value = 0.0f;
    int st = 0;
    INTLIN("CONSTANT", "CONSTANT", n, w.data(), s.data(), frequency, value, st);
    return value;
}

bool ReadEnvironment(std::string_view spectrum, std::string_view spreading, float main_direction,
                     std::int32_t nd, const float* directions, float direction_tolerance,
                     bool report, Environment& env) {
    rsp::CommonData common;
    std::vector<float> x(kFunctionValues), y(kFunctionValues);
    std::int32_t n = 0, st = 0;
    EFGFXY(Padded(Trim(spectrum), 8), n, x.data(), y.data(), st);
    if (st != 0 || n < 1) {
        if (report) CannotFind("Cannot find data for wave spectrum:", spectrum);
        return false;
    }
    // The spectrum is copied out before x and y are used again for the spreading function's table.
    // If that function is then missing, env already holds the spectrum and weights of 1, so
    // callers must go by the return value.
    env.w.assign(x.begin(), x.begin() + n);
    env.s.assign(y.begin(), y.begin() + n);
    const auto count = static_cast<std::size_t>(std::max(nd, 0));
    env.weights.assign(count, 1.0f);
    if (IsNone(spreading)) return true;

    const std::string name = Padded(Trim(spreading), 8);
    std::string type(16, ' ');
    std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t scale[2] = {0, 0}, npar = 9;
    float par[9] = {};
    EFFUNC("GET", name, type, text, scale, npar, par, st);
    std::int32_t nrel = 0, power = 0;
    if (st == 0 && Trim(type) == "WAV-SPR-COS") {
        // A cosine spreading is given by its exponent alone, and nrel stays 0. Rounding turns a
        // stored 1.9999 into 2, where truncation would give 1.
        power = static_cast<std::int32_t>(std::lround(par[0]));
    } else if (st == 0) {
        EFGFXY(name, nrel, x.data(), y.data(), st);
        if (st == 0 && nrel < 1) st = -1;
    }
    if (st != 0) {
        if (report) CannotFind("Cannot find wave spreading function:", spreading);
        return false;
    }
    // DIRMAT works in radians; the caller's directions stay as they are.
    std::vector<float> rad(directions, directions + count);
    SCALEV(nd, kDegToRad, rad.data(), 1);
    const float main = main_direction * kDegToRad, tol = direction_tolerance * kDegToRad;
    std::fill(env.weights.begin(), env.weights.end(), 0.0f);
    int ierr = 0;
    DIRMAT(nrel, power, x.data(), y.data(), nd, rad.data(), main, tol, env.weights.data(), ierr);
    return true;
}

// Keeps the list's address, so the list must outlive the index and stay unchanged, or the order
// found here no longer holds. Equal neighbours count as ascending; a NaN among several entries
// does not, and leads to the scan.
FrequencyIndex::FrequencyIndex(const float* list, std::int32_t count, float tolerance)
    : list_(list), count_(count), tolerance_(tolerance), ascending_(true) {
    for (std::int32_t i = 1; i < count && ascending_; ++i) ascending_ = list[i - 1] <= list[i];
}

std::int32_t FrequencyIndex::Find(float value) const {
    std::int32_t hint = -1;
    return Find(value, hint);
}

std::int32_t FrequencyIndex::Find(float value, std::int32_t& hint) const {
    if (!ascending_) return EFTOLI(value, list_, count_, tolerance_);
    // value - x falls as x rises, so the entries with value - x <= tolerance are a tail of an
    // ascending list and the first entry within tolerance, if any, heads it. A position heads
    // that tail when the entry before it is outside it and its own entry inside.
    const auto outside = [&](float x) { return value - x > tolerance_; };
    const auto heads = [&](std::int32_t at) {
        return at >= 0 && at <= count_ && (at == 0 || outside(list_[at - 1])) &&
               (at == count_ || !outside(list_[at]));
    };
    std::int32_t at = hint;
    // With the list 0.3, 0.6, 0.9 and tolerance 0.01, finding 0.6 leaves hint 1. For 0.9 position
    // 1 fails, position 2 heads the tail, and 3 is returned without a search.
    if (!heads(at) && !heads(++at))
        at = static_cast<std::int32_t>(std::partition_point(list_, list_ + count_, outside) - list_);
    hint = at;
    // The tail's head may still lie too far above the value, as 0.6 does for 0.5. The negated
    // comparison also turns a NaN into "not found".
    if (at == count_ || !(std::fabs(value - list_[at]) <= tolerance_)) return -1;
    return at + 1;
}

const SecondOrderReads& Reads() { return *state.reads; }

std::int32_t PairCapacity(std::int32_t nf) {
    const std::int64_t grid = static_cast<std::int64_t>(nf) * nf;
    if (state.reads == &kResultModel) return kStoredPairs;
    // The product is formed in 64 bits because nf = 50000 gives 2,500,000,000, beyond a 32-bit
    // count, and is capped here.
    return static_cast<std::int32_t>(std::min<std::int64_t>(grid, std::numeric_limits<std::int32_t>::max()));
}

bool Fits(std::int64_t held, std::int64_t more) {
    // Subtracting avoids the overflow that held + more could meet. With limit 100 and 80 held, 20
    // more fit and 21 do not.
    if (state.limit >= 0) return held <= state.limit && more <= state.limit - held;
    return more <= SystemAvailable();
}

bool ScratchBytes::Take(std::size_t bytes, bool zeroed) {
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    // The former array goes first, so its contents are lost even when the new request fails.
    Release();
    if (bytes < kHugePage) {
        p_ = zeroed ? std::calloc(bytes, 1) : std::malloc(bytes);
        return p_ != nullptr;
    }
    // For 3 MB, pages is 4 MB and length 6 MB. Rounding the start up skips less than 2 MB, so the
    // aligned 4 MB stay inside the mapping.
    const std::size_t pages = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    const std::size_t length = pages + kHugePage;   // room to align the start (never touched)
    void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return false;
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(base) + kHugePage - 1) & ~(kHugePage - 1);
    madvise(reinterpret_cast<void*>(start), pages, MADV_HUGEPAGE);   // a hint: refused, small pages serve
    // munmap needs the mapping's own start and full length, not the aligned address handed out.
    map_ = base;
    length_ = length;
    p_ = reinterpret_cast<void*>(start);
    return true;
}

void ScratchBytes::Release() {
    // map_ tells which way the memory came. Clearing the fields afterwards makes a second Release,
    // such as the destructor's, do nothing.
    if (map_ != nullptr) munmap(map_, length_);
    else std::free(p_);
    p_ = nullptr;
    map_ = nullptr;
    length_ = 0;
}

void NotePeak(std::int64_t bytes) { state.peak = std::max(state.peak, bytes); }
void ResetPeak() { state.peak = 0; }

EigenWorkspace CheevdWorkspace(const char* jobz, int n) {
    complex_single a{}, query{};
    float w = 0.0f, rquery = 0.0f;
    int iquery = 0;
    const int lda = std::max(1, n), minus = -1;
    int info = 0;
    // A length of -1 asks for sizes alone, so single variables can stand for the matrix and the
    // work arrays.
    cheevd_(jobz, "U", &n, &a, &lda, &w, &query, &minus, &rquery, &minus, &iquery, &minus, &info, 1, 1);
    // The minimums LAPACK documents, for n > 1 (1 each for n <= 1).
    const bool vectors = jobz[0] == 'V' || jobz[0] == 'v';
    EigenWorkspace least;
    if (n > 1) {
        // For n = 24 with vectors this gives 624, 1273 and 123; without vectors 25, 24 and 1.
        least.lwork = vectors ? 2 * n + n * n : n + 1;
        least.lrwork = vectors ? 1 + 5 * n + 2 * n * n : n;
        least.liwork = vectors ? 3 + 5 * n : 1;
    }
    if (info != 0) return least;
    // The query returns two sizes as floats, which are exact for every integer just up to
    // 16,777,216. For n = 4096 the minimum lrwork 33,574,913 would come back as 33,574,912, one
    // too few, hence the maximum.
    return {std::max(least.lwork, static_cast<int>(query.real())),
            std::max(least.lrwork, static_cast<int>(rquery)), std::max(least.liwork, iquery)};
}

}  // namespace so
}  // namespace quillane
