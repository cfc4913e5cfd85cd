// wavespec/efsort.cpp: the exchange sorts that return their permutation, the grouped sort of
// scatter tables, the natural-order sort of names and the equally spaced frequency list.
#include <string>
#include <utility>
#include <vector>

#include "support/auxlib/auxlib.h"
#include "support/txtlib/txtlib.h"
#include "wavespec/wavespec.h"

namespace quillane {

namespace {

bool out_of_order(int mode, float a, float b) { return mode == 1 ? a > b : a <= b; }

// Exchange sort of key[0..n) carrying up to two arrays and the permutation.
void exchange_sort(int mode, int n, float* key, float* a, float* b, int* perm) {
    for (int i = 0; i + 1 < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (!out_of_order(mode, key[i], key[j])) continue;
            std::swap(key[i], key[j]);
            if (a != nullptr) std::swap(a[i], a[j]);
            if (b != nullptr) std::swap(b[i], b[j]);
            std::swap(perm[i], perm[j]);
        }
    }
}

void start_permutation(int n, int* perm) {
    for (int i = 0; i < n; ++i) perm[i] = i + 1;
}

void local_sort3(int mode, int n, float* key, float* a, float* b, int* perm) {
    start_permutation(n, perm);
    exchange_sort(mode, n, key, a, b, perm);
}

struct SortState {
    Sort3Routine sort3 = local_sort3;
};
SortState sorts;

}  // namespace

void SetWavespecSort3(Sort3Routine routine) {
    sorts.sort3 = routine != nullptr ? routine : local_sort3;
}

void EFSRT1(int mode, int n, float* a, int* perm) {
    start_permutation(n, perm);
    exchange_sort(mode, n, a, nullptr, nullptr, perm);
}

void EFSRT2(int mode, int n, float* key, float* a, int* perm) {
    start_permutation(n, perm);
    exchange_sort(mode, n, key, a, nullptr, perm);
}

void EFSRTG(int mode, float tol, int n, float* key, float* a, float* b, int* perm) {
    sorts.sort3(mode, n, key, a, b, perm);
    int first = 0;
    while (first < n) {
        int end = first + 1;
        while (end < n && std::abs(key[end] - key[end - 1]) <= tol) ++end;
        // Within the group the entries go in order of A; the keys stay where they are.
        exchange_sort(mode, end - first, a + first, b + first, nullptr, perm + first);
        first = end;
    }
}

void EFSRTN(int n, std::span<std::string> names) {
    const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    std::vector<std::string> keys(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string key = names[i];
        const std::size_t field = key.size();
        const std::size_t used = static_cast<std::size_t>(LENSTR(key));
        std::size_t digits = used;
        while (digits > 0 && key[digits - 1] >= '0' && key[digits - 1] <= '9') --digits;
        if (used < field && digits < used) {
            int status = 0;
            const std::int32_t value = TXTTOI(std::string_view(key).substr(digits, used - digits), status);
            if (status == 0) {
                std::string number(field - digits, ' ');
                std::int32_t length = 0;
                ITOTXT(value, "Right", number, static_cast<std::int32_t>(field - digits), length);
                key.replace(digits, field - digits, number);
            }
        }
        keys[i] = std::move(key);
    }
    for (std::size_t i = 1; i < count; ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (keys[i] < keys[j]) {
                std::swap(keys[i], keys[j]);
                std::swap(names[i], names[j]);
            }
        }
    }
}

void EFLINS(float last, float first, float* x, int n) {
    if (n < 1) return;
    if (n == 1) {
        x[0] = first;
        return;
    }
    for (int i = 0; i < n; ++i) {
        x[i] = first + static_cast<float>(i) / static_cast<float>(n - 1) * (last - first);
    }
}

}  // namespace quillane
