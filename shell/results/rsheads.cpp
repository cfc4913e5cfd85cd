// shell/results/rsheads.cpp: the headings and frequencies of the result cases of a results
// interface file, from its "WDRESREF" records (result-case reference number, then entries of
// kind, number and value), and the ascending order of a real list.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

#include "interface_file/library/library.h"
#include "shell/results/results.h"
#include "shell/results/rsint.h"
#include "wavespec/wavespec.h"

namespace quillane {
namespace {

constexpr std::string_view kGroup = "WDRESREF";
constexpr std::int32_t kHeading = 1;
constexpr std::int32_t kFrequency = 2;
constexpr std::int32_t kNotThere = 7306;   // no record for the reference value
constexpr std::int32_t kOutside = 7305;    // reference value outside the pointer table

// The nearest integer of a word that holds one (halves away from zero); values no integer
// word can hold become the nearest end of the range, not-a-number 0.
std::int32_t Nint(float x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483520.0f) return std::numeric_limits<std::int32_t>::max();
    if (x <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::lround(x));
}

// The kind of a mode word; another word keeps the kind of the previous call.
void KindOf(std::string_view mode, std::int32_t& kind) {
    if (rs::ModeIs(mode, "HEAD")) kind = kHeading;
    if (rs::ModeIs(mode, "FREQ")) kind = kFrequency;
}

// One record of the walk as read: its words, as many as the record holds and the buffer took.
struct Record {
    const float* w = nullptr;
    std::int32_t n = 0;
    float at(std::int32_t word) const { return w[word - 1]; }   // word from 1, word <= n
};

// Walks the records k = 1, 2, ... of "WDRESREF" on the current input file, calling take(record)
// for each one read; take returns 0 to go on, another value to end the walk with it as status.
// count is the caller's list length, checked against the capacity before every record.
template <typename Take>
void Walk(std::int32_t capacity, const std::int32_t& count, std::int32_t& status, Take take) {
    status = 0;
    std::int32_t nrecs = 0, ndim[3] = {0, 0, 0}, nref = 0, st = 0;
    GNRC73(kGroup, nrecs, ndim, nref, st);
    if (st < 0) {
        status = st;
        return;
    }
    const std::int32_t bound = ndim[0];
    float* buffer = rs::Work().buffer.data();
    const std::int32_t size = static_cast<std::int32_t>(rs::Work().buffer.size());
    for (std::int32_t k = 1;; ++k) {
        if (count >= capacity) {
            status = 1;
            return;
        }
        if (k > bound) return;
        std::int32_t ndata = 0;
        GRES73(kGroup, ndata, &k, 1, buffer, size, st);
        if (st == kNotThere) continue;
        if (st == kOutside) return;
        if (st != 0) {
            status = st;
            return;
        }
        // A record is read only as far as its own length and the words delivered.
        Record r{buffer, std::clamp(std::min(ndata, Nint(buffer[0])), 0, size)};
        if (const std::int32_t end = take(r); end != 0) {
            status = end;
            return;
        }
    }
}

// The number of whole entries of a record (kind, number, value from word 5 on): its entry
// count, as far as its length holds them.
std::int32_t Entries(const Record& r) {
    if (r.n < 4) return 0;
    return std::clamp(Nint(r.at(4)), 0, (r.n - 4) / 3);
}

}  // namespace

void RIFHFL(std::string_view mode, std::int32_t capacity, std::int32_t& count, std::int32_t* numbers,
            float* values, std::int32_t& status) {
    static std::int32_t kind = kHeading;
    KindOf(mode, kind);
    count = 0;
    Walk(capacity, count, status, [&](const Record& r) {
        const std::int32_t m = Entries(r);
        for (std::int32_t e = 0; e < m; ++e) {
            const std::int32_t word = 5 + 3 * e;
            if (Nint(r.at(word)) != kind) continue;
            const std::int32_t number = Nint(r.at(word + 1));
            if (std::find(numbers, numbers + count, number) == numbers + count) {
                numbers[count] = number;
                values[count] = r.at(word + 2);
                ++count;
            }
            break;   // only the first entry of the kind counts
        }
        return 0;
    });
}

void RIFHFI(std::string_view mode, std::int32_t number, std::int32_t capacity, std::int32_t& count,
            std::int32_t* references, float* values, std::int32_t& status) {
    static std::int32_t kind = kHeading;
    KindOf(mode, kind);
    const std::int32_t other = kind == kHeading ? kFrequency : kHeading;
    count = 0;
    // A list that holds exactly capacity entries is whole: only a partner beyond it ends the walk
    // as full.
    const std::int32_t unbounded = 0;
    Walk(std::numeric_limits<std::int32_t>::max(), unbounded, status, [&](const Record& r) {
        if (r.n < 10 || Nint(r.at(3)) != 1 || Nint(r.at(4)) != 2) return 0;
        const std::int32_t kind_a = Nint(r.at(5)), number_a = Nint(r.at(6));
        const std::int32_t kind_b = Nint(r.at(8)), number_b = Nint(r.at(9));
        float partner = 0.0f;
        if (kind_a == kind) {
            if (number_a != number) return 0;
            if (kind_b != other) return -1;
            partner = r.at(10);
        } else if (kind_b == kind && number_b == number) {
            if (kind_a != other) return -1;
            partner = r.at(7);
        } else {
            return 0;
        }
        if (count >= capacity) return 1;
        references[count] = Nint(r.at(2));
        values[count] = partner;
        ++count;
        return 0;
    });
}

void RIFHFA(std::string_view mode, std::int32_t capacity, std::map<std::int32_t, RifPartners>& lists,
            std::int32_t& status) {
    static std::int32_t kind = kHeading;
    KindOf(mode, kind);
    const std::int32_t other = kind == kHeading ? kFrequency : kHeading;
    lists.clear();
    const std::int32_t none = 0;
    Walk(std::numeric_limits<std::int32_t>::max(), none, status, [&](const Record& r) {
        if (r.n < 10 || Nint(r.at(3)) != 1 || Nint(r.at(4)) != 2) return 0;
        const std::int32_t kind_a = Nint(r.at(5)), kind_b = Nint(r.at(8));
        std::int32_t number = 0, partner_kind = 0;
        float partner = 0.0f;
        if (kind_a == kind) {
            number = Nint(r.at(6));
            partner_kind = kind_b;
            partner = r.at(10);
        } else if (kind_b == kind) {
            number = Nint(r.at(9));
            partner_kind = kind_a;
            partner = r.at(7);
        } else {
            return 0;
        }
        RifPartners& list = lists[number];
        if (list.status != 0) return 0;   // ended as a call for this number alone would have
        if (partner_kind != other) {
            list.status = -1;
            return 0;
        }
        if (static_cast<std::int32_t>(list.references.size()) >= capacity) {
            list.status = 1;
            return 0;
        }
        list.references.push_back(Nint(r.at(2)));
        list.values.push_back(partner);
        return 0;
    });
}

void SRTIDX(const float* values, std::int32_t count, std::int32_t* index) {
    if (count < 1) return;
    const std::vector<int> order = ExchangeSortOrder(1, count, values, true);
    for (std::int32_t i = 0; i < count; ++i) index[i] = order[static_cast<std::size_t>(i)] + 1;
}

}  // namespace quillane
