// statistics/secondorder/sointernal.h: what the routines of the second-order library share:
// the environment of one sea state (spectrum table and spreading weights), the frequency index
// of a stored pair, the memory budget and the LAPACK/BLAS entries. Not for other libraries.
#pragma once

#include <algorithm>
#include <complex>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "statistics/secondorder/secondorder.h"

namespace quillane::so {

inline constexpr float kDegToRad = 0.017453292f;
inline constexpr float kRadToDeg = 57.295776f;

std::string_view Trim(std::string_view text);
std::string Padded(std::string_view text, std::size_t length);
bool IsNone(std::string_view name);
// Adds the texts as one line of the message buffer, a blank between them (not issued).
void ComposeLine(std::initializer_list<std::string_view> texts);

// The wave spectrum's curve and one spreading weight per relevant direction.
struct Environment {
    std::vector<float> w, s;        // the spectrum's tabulated curve
    std::vector<float> weights;     // 1 for each direction of a long-crested sea
    // S(w) interpolated in the curve, constant beyond its ends.
    float Spectrum(float frequency) const;
};
// Reads the spectrum and, unless spreading is "NONE", the spreading function in "Common Data"
// and gives each of the nd directions (degrees) its weight about the main direction. When
// report is set, a missing spectrum or spreading function is reported ("Cannot find data for
// wave spectrum:", "Cannot find wave spreading function:", severity 2). false when either is
// missing.
bool ReadEnvironment(std::string_view spectrum, std::string_view spreading, float main_direction,
                     std::int32_t nd, const float* directions, float direction_tolerance,
                     bool report, Environment& env);

// The index (from 1) of the first list entry within tolerance of a value, as EFTOLI finds it;
// a binary search when the list ascends, the scan otherwise.
class FrequencyIndex {
public:
    FrequencyIndex(const float* list, std::int32_t count, float tolerance);
    std::int32_t Find(float value) const;
    // The same, trying first where the search ended last time (hint, kept by the caller, -1 at
    // the start) and the place after it: pairs stored in order are found without a search.
    std::int32_t Find(float value, std::int32_t& hint) const;

private:
    const float* list_;
    std::int32_t count_;
    float tolerance_;
    bool ascending_;
};

// Whether two values of a transfer function that should be equal are, to the six significant
// digits a formatted results file carries (each value rounded on its own).
inline bool Mirrors(std::complex<float> a, std::complex<float> b) {
    return std::abs(a - b) <= 1.0e-5f * std::max(std::abs(a), std::abs(b));
}

// The reads in force (the result data model unless a seam installed others).
const SecondOrderReads& Reads();
// The pair capacity of the reads in force for a mesh of nf frequencies.
std::int32_t PairCapacity(std::int32_t nf);

// A work array whose entries are written before they are read, so it is not zeroed first: the
// arrays run to hundreds of megabytes, and a pass that only zeroes them costs as much as a
// matrix product of a small problem. (std::complex<float> is an implicit-lifetime type.)
// An array of a huge page (2 MB) or more is mapped on its own, aligned to huge pages and marked
// for them: each fresh 4 KB page costs a fault at its first write, and at these sizes the
// faults of the work arrays cost more than the eigenpair check (a 20 MB array takes some 5,000
// faults, tens of milliseconds, against one per 2 MB in huge pages). Where the system has none to
// give, small pages serve.
class ScratchBytes {
public:
    ScratchBytes() = default;
    ScratchBytes(const ScratchBytes&) = delete;
    ScratchBytes& operator=(const ScratchBytes&) = delete;
    ~ScratchBytes() { Release(); }
    // false when the memory is not there. Zeroed on request (a fresh mapping is zero already).
    bool Take(std::size_t bytes, bool zeroed = false);
    void Release();
    void* data() const { return p_; }

private:
    void* p_ = nullptr;
    void* map_ = nullptr;   // the mapping of a large array
    std::size_t length_ = 0;
};
template <class T>
class Scratch {
public:
    bool Take(std::int64_t count, bool zeroed = false) {
        return bytes_.Take(static_cast<std::size_t>(count < 1 ? 1 : count) * sizeof(T), zeroed);
    }
    void Release() { bytes_.Release(); }
    T* data() const { return static_cast<T*>(bytes_.data()); }

private:
    ScratchBytes bytes_;
};

// Whether more bytes can be taken beside the held ones: within the limit a seam set, else
// within the memory the system has available now.
bool Fits(std::int64_t held, std::int64_t more);
// Records a high-water mark of the work arrays.
void NotePeak(std::int64_t bytes);
void ResetPeak();

// LAPACK and BLAS (Fortran conventions: everything by reference, hidden text lengths last).
extern "C" {
void cheevd_(const char* jobz, const char* uplo, const int* n, complex_single* a, const int* lda,
             float* w, complex_single* work, const int* lwork, float* rwork, const int* lrwork,
             int* iwork, const int* liwork, int* info, std::size_t jobz_length, std::size_t uplo_length);
void ssymm_(const char* side, const char* uplo, const int* m, const int* n, const float* alpha, const float* a,
            const int* lda, const float* b, const int* ldb, const float* beta, float* c, const int* ldc,
            std::size_t side_length, std::size_t uplo_length);
void cgemv_(const char* trans, const int* m, const int* n, const complex_single* alpha,
            const complex_single* a, const int* lda, const complex_single* x, const int* incx,
            const complex_single* beta, complex_single* y, const int* incy,
            std::size_t trans_length);
}
// The three workspaces the divide-and-conquer eigenvalue driver asks for an order n (its query,
// LWORK = LRWORK = LIWORK = -1), at least the documented minimums.
struct EigenWorkspace {
    int lwork = 1, lrwork = 1, liwork = 1;
};
EigenWorkspace CheevdWorkspace(const char* jobz, int n);

}  // namespace quillane::so
