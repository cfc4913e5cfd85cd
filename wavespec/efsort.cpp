// wavespec/efsort.cpp: the exchange sorts that return their permutation, the grouped sort of
// scatter tables, the natural-order sort of names and the equally spaced frequency list.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "support/auxlib/auxlib.h"
#include "support/txtlib/txtlib.h"
#include "wavespec/wavespec.h"

namespace quillane {

namespace {

void start_permutation(int n, int* perm) {
    for (int i = 0; i < n; ++i) perm[i] = i + 1;
}

// Puts key, the carried arrays and perm into the order of `order` (input positions from 0).
void apply_order(const std::vector<int>& order, float* key, float* a, float* b, int* perm) {
    const std::size_t n = order.size();
    std::vector<float> tmp(n);
    std::vector<int> itmp(n);
    for (float* array : {key, a, b}) {
        if (array == nullptr) continue;
        for (std::size_t k = 0; k < n; ++k) tmp[k] = array[order[k]];
        std::copy(tmp.begin(), tmp.end(), array);
    }
    for (std::size_t k = 0; k < n; ++k) itmp[k] = perm[order[k]];
    std::copy(itmp.begin(), itmp.end(), perm);
}

void exchange_sort(int mode, int n, float* key, float* a, float* b, int* perm) {
    if (n < 2) return;
    apply_order(ExchangeSortOrder(mode, n, key, mode != 1), key, a, b, perm);
}

void local_sort3(int mode, int n, float* key, float* a, float* b, int* perm) {
    start_permutation(n, perm);
    exchange_sort(mode, n, key, a, b, perm);
}

// Fenwick tree of counts over 0..n-1: prefix sums and the k-th set position.
class Counts {
public:
    explicit Counts(std::size_t n) : tree_(n + 1, 0) {}
    void add(std::size_t at, int by) {
        for (std::size_t i = at + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += by;
    }
    int below(std::size_t at) const {  // sum over 0..at-1
        int sum = 0;
        for (std::size_t i = at; i > 0; i -= i & (~i + 1)) sum += tree_[i];
        return sum;
    }
    std::size_t kth(int k) const {  // the position of the (k+1)-th counted slot
        std::size_t at = 0;
        std::size_t step = 1;
        while (step * 2 < tree_.size()) step *= 2;
        for (; step > 0; step /= 2) {
            if (at + step < tree_.size() && tree_[at + step] <= k) {
                at += step;
                k -= tree_[at];
            }
        }
        return at;
    }

private:
    std::vector<int> tree_;
};

struct SortState {
    Sort3Routine sort3 = local_sort3;
};
SortState sorts;

}  // namespace

std::vector<int> ExchangeSortOrder(int mode, int n, const float* key, bool equal_exchanged) {
    const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    // With distinct keys the loop's result is the one sorted order; find it in n log n.
    bool plain = std::none_of(key, key + count, [](float v) { return std::isnan(v); });
    if (plain) {
        if (mode == 1) {
            std::sort(order.begin(), order.end(), [&](int x, int y) { return key[x] < key[y]; });
        } else {
            std::sort(order.begin(), order.end(), [&](int x, int y) { return key[x] > key[y]; });
        }
        for (std::size_t k = 1; k < count && plain; ++k) plain = key[order[k]] != key[order[k - 1]];
        if (plain) return order;
        std::iota(order.begin(), order.end(), 0);
    }
    // Equal keys: the exchange loop itself decides their order, which nothing shorter reproduces.
    std::vector<float> c(key, key + count);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        for (std::size_t j = i + 1; j < count; ++j) {
            const bool swap = c[i] == c[j] ? equal_exchanged : (mode == 1 ? c[i] > c[j] : c[i] < c[j]);
            if (!swap) continue;
            std::swap(c[i], c[j]);
            std::swap(order[i], order[j]);
        }
    }
    return order;
}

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

// The loop "for i = 2..n, for j = 1..i-1, exchange i and j when key(i) < key(j)" keeps the
// front sorted and inserts entry i after the last key not above it; every group of equal keys
// behind that place turns by one (its first entry goes to its end). So each group's final order
// follows from the entries that arrive in it and the number of smaller keys arriving between
// them: counted with a Fenwick tree, and the group's turning list rebuilt by placing its
// insertions from the last to the first. n log n for any keys, ties included.
std::vector<std::size_t> NaturalInsertionOrder(const std::vector<std::string>& keys) {
    const std::size_t n = keys.size();
    std::vector<std::size_t> by_key(n);
    std::iota(by_key.begin(), by_key.end(), std::size_t{0});
    std::stable_sort(by_key.begin(), by_key.end(), [&](std::size_t x, std::size_t y) { return keys[x] < keys[y]; });
    std::vector<std::size_t> rank(n);
    std::vector<std::size_t> group_start;  // first place in by_key of each group
    for (std::size_t k = 0; k < n; ++k) {
        if (k == 0 || keys[by_key[k]] != keys[by_key[k - 1]]) group_start.push_back(k);
        rank[by_key[k]] = group_start.size() - 1;
    }
    const std::size_t groups = group_start.size();
    // smaller[t]: entries before t with a smaller key.
    std::vector<int> smaller(n);
    Counts arrived(groups);
    for (std::size_t t = 0; t < n; ++t) {
        smaller[t] = arrived.below(rank[t]);
        arrived.add(rank[t], 1);
    }
    std::vector<std::size_t> order;
    order.reserve(n);
    std::vector<std::size_t> members;
    std::vector<std::size_t> slot_of;
    for (std::size_t g = 0; g < groups; ++g) {
        const std::size_t end = g + 1 < groups ? group_start[g + 1] : n;
        members.assign(by_key.begin() + static_cast<std::ptrdiff_t>(group_start[g]),
                       by_key.begin() + static_cast<std::ptrdiff_t>(end));
        std::sort(members.begin(), members.end());  // in order of arrival
        const std::size_t m = members.size();
        // Member a goes in at index at[a] of the turning list of a members; head is its front.
        slot_of.assign(m, 0);
        std::size_t head = 0;
        for (std::size_t a = 0; a < m; ++a) {
            if (a > 0) head = (head + static_cast<std::size_t>(smaller[members[a]] - smaller[members[a - 1]])) % a;
            slot_of[a] = head;
            head = (head + 1) % (a + 1);
        }
        const int all_smaller = static_cast<int>(group_start[g]);
        head = (head + static_cast<std::size_t>(all_smaller - smaller[members[m - 1]])) % m;
        // From the last insertion back: each takes the free slot its index names.
        Counts free(m);
        for (std::size_t k = 0; k < m; ++k) free.add(k, 1);
        std::vector<std::size_t> list(m);
        for (std::size_t a = m; a-- > 0;) {
            const std::size_t at = free.kth(static_cast<int>(slot_of[a]));
            list[at] = members[a];
            free.add(at, -1);
        }
        for (std::size_t k = 0; k < m; ++k) order.push_back(list[(head + k) % m]);
    }
    return order;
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
    const std::vector<std::size_t> order = NaturalInsertionOrder(keys);
    std::vector<std::string> sorted(count);
    for (std::size_t k = 0; k < count; ++k) sorted[k] = std::move(names[order[k]]);
    std::move(sorted.begin(), sorted.end(), names.begin());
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
