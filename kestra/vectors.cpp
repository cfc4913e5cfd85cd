// kestra/vectors.cpp: the data vector store (storing, replacing and deleting vectors) and its
// readers: vector lengths, runs of numbers and of labels, and the value range of a curve's
// vector as the axes of the selected graph need it. Every lookup goes by id from the first
// table entry; no routine takes an id for a table position.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "interface_file/obmcon.h"
#include "kestra/kestra.h"
#include "kestra/kstate.h"

namespace quillane {

using namespace kestra_detail;

namespace {

constexpr std::int32_t kNumeric = 1, kLabels = 2;

VectorStore& Store() { return Kes().store; }

// Appends an entry of the kind with the id; the caller has checked the room.
VectorEntry& Append(std::int32_t id, std::int32_t kind, std::int32_t length, std::int32_t first) {
    VectorStore& v = Store();
    VectorEntry& e = v.table[static_cast<std::size_t>(v.entries++)];
    e = VectorEntry{id, length, 0, kind, first};
    return e;
}

// Stores n words at the end of the word pool under the id; room checked by the caller.
void AppendNumbers(std::int32_t id, std::int32_t n, const float* values) {
    VectorStore& v = Store();
    const VectorEntry& e = Append(id, kNumeric, n, v.words_used + 1);
    if (n > 0) std::memcpy(&v.words[static_cast<std::size_t>(e.first - 1)], values, sizeof(float) * n);
    v.words_used += n;
}

// How many items from `first` (raised to 1) a vector of `length` items can give of `count`.
std::int32_t Clipped(std::int32_t length, std::int32_t& first, std::int32_t count) {
    first = std::max(first, 1);
    const std::int64_t left = std::int64_t{length} - first + 1;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::min<std::int64_t>(count, left), 0, length));
}

// The entry of the kind with the id and the run from `first` (raised to 1) that `count` asks
// for, clipped to the vector (status 0); nullptr with count 0 and status 2 when there is none.
const VectorEntry* Run(std::int32_t id, std::int32_t kind, std::int32_t& first, std::int32_t& count,
                       std::int32_t& status) {
    const std::int32_t k = VectorPosition(id, kind);
    if (k < 0) {
        count = 0;
        status = 2;
        return nullptr;
    }
    const VectorEntry& e = Store().table[static_cast<std::size_t>(k)];
    count = Clipped(e.length, first, count);
    status = 0;
    return &e;
}

// Lowers MINIMUM and raises MAXIMUM to the defined values among the N reals held bit for bit
// in WORDS. One pass in eight independent lanes, without branches, so the compiler keeps it in
// vector registers: an undefined value takes part as the lane's own bound and changes nothing.
void Range(const std::int32_t* words, std::int32_t n, float& minimum, float& maximum) {
    constexpr int kLanes = 8;
    float lo[kLanes], hi[kLanes];
    std::fill(lo, lo + kLanes, minimum);
    std::fill(hi, hi + kLanes, maximum);
    auto take = [](float* l, float* h, int lane, float v) {
        const bool defined = v < kUndefined && v >= -std::numeric_limits<float>::max();
        const float low = defined ? v : l[lane], high = defined ? v : h[lane];
        l[lane] = low < l[lane] ? low : l[lane];
        h[lane] = high > h[lane] ? high : h[lane];
    };
    std::int32_t i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        float v[kLanes];
        std::memcpy(v, words + i, sizeof v);
        for (int lane = 0; lane < kLanes; ++lane) take(lo, hi, lane, v[lane]);
    }
    for (; i < n; ++i) {
        float v = 0;
        std::memcpy(&v, words + i, sizeof v);
        take(lo, hi, 0, v);
    }
    for (int lane = 0; lane < kLanes; ++lane) {
        if (lo[lane] < minimum) minimum = lo[lane];
        if (hi[lane] > maximum) maximum = hi[lane];
    }
}

// The whole numeric vector; false when it cannot be read.
bool ReadAll(std::int32_t id, std::vector<float>& values) {
    std::int32_t count = DWWVLN(id), status = 0;
    values.assign(static_cast<std::size_t>(count), 0.0f);
    if (count == 0) return VectorPosition(id, kNumeric) >= 0;
    DWWGVR(id, 1, count, values.data(), status);
    return status == 0 && count == static_cast<std::int32_t>(values.size());
}

}  // namespace

std::int32_t kestra_detail::DefinedCount(std::int32_t vector_id) {
    std::vector<float> values;
    if (!ReadAll(vector_id, values)) return 0;
    return static_cast<std::int32_t>(std::count_if(values.begin(), values.end(), [](float v) { return !Undefined(v); }));
}

std::int32_t kestra_detail::VectorPosition(std::int32_t id, std::int32_t kind) {
    const VectorStore& v = Store();
    for (std::int32_t k = 0; k < v.entries; ++k) {
        const VectorEntry& e = v.table[static_cast<std::size_t>(k)];
        if (e.id == id && (kind == 0 || e.kind == kind)) return k;
    }
    return -1;
}

void DWNVEC(std::int32_t& id, std::int32_t n, const float* values, std::int32_t& status) {
    VectorStore& v = Store();
    if (n < 0) {
        status = 1;
        return;
    }
    if (id <= 0) {
        if (v.entries >= kVectorRoom || std::int64_t{v.words_used} + n > kPoolWords) {
            status = 1;
            return;
        }
        status = 0;
        id = v.next_id++;
        AppendNumbers(id, n, values);
        return;
    }
    const std::int32_t k = VectorPosition(id, kNumeric);
    if (k < 0) {
        status = 2;
        return;
    }
    const VectorEntry old = v.table[static_cast<std::size_t>(k)];
    if (std::int64_t{v.words_used} - old.length + n > kPoolWords) {
        status = 1;
        return;
    }
    status = 0;
    if (n == old.length) {
        if (n > 0) std::memcpy(&v.words[static_cast<std::size_t>(old.first - 1)], values, sizeof(float) * n);
        return;
    }
    DWKVEC(id);
    AppendNumbers(id, n, values);
}

void DWKVEC(std::int32_t vector_id) {
    VectorStore& v = Store();
    if (vector_id < 0) {
        v.entries = 0;
        v.words_used = 0;
        v.chars_used = 0;
        v.next_id = 1;
        return;
    }
    const std::int32_t k = VectorPosition(vector_id, 0);
    if (k < 0) return;
    const VectorEntry gone = v.table[static_cast<std::size_t>(k)];
    const std::int32_t size = gone.kind == kNumeric ? gone.length : gone.length * gone.per_label;
    if (gone.kind == kNumeric) {
        const auto at = v.words.begin() + (gone.first - 1);
        std::copy(at + size, v.words.begin() + v.words_used, at);
        v.words_used -= size;
    } else {
        const auto at = v.chars.begin() + (gone.first - 1);
        std::copy(at + size, v.chars.begin() + v.chars_used, at);
        v.chars_used -= size;
    }
    for (std::int32_t j = 0; j < v.entries; ++j) {
        VectorEntry& e = v.table[static_cast<std::size_t>(j)];
        if (j != k && e.kind == gone.kind && e.first > gone.first) e.first -= size;
    }
    std::copy(v.table.begin() + k + 1, v.table.begin() + v.entries, v.table.begin() + k);
    v.entries -= 1;
}

void KestraStoreLabelsForTests(std::int32_t count, std::int32_t per_label, std::string_view chars,
                               std::int32_t& id, std::int32_t& status) {
    VectorStore& v = Store();
    const std::int64_t size = std::int64_t{count} * per_label;
    if (count < 0 || per_label < 0 || v.entries >= kVectorRoom || v.chars_used + size > kLabelPoolChars ||
        static_cast<std::int64_t>(chars.size()) < size) {
        status = 1;
        return;
    }
    status = 0;
    id = v.next_id++;
    Append(id, kLabels, count, v.chars_used + 1).per_label = per_label;
    v.chars.replace(static_cast<std::size_t>(v.chars_used), static_cast<std::size_t>(size), chars.substr(0, size));
    v.chars_used += static_cast<std::int32_t>(size);
}

std::int32_t DWWVLN(std::int32_t vector_id) {
    const std::int32_t k = VectorPosition(vector_id, 0);
    return k < 0 ? 0 : Store().table[static_cast<std::size_t>(k)].length;
}

void DWWGVR(std::int32_t vector_id, std::int32_t first, std::int32_t& count, float* values,
            std::int32_t& status) {
    const VectorEntry* e = Run(vector_id, kNumeric, first, count, status);
    if (e != nullptr && count > 0)
        std::memcpy(values, &Store().words[static_cast<std::size_t>(e->first - 1 + first - 1)], sizeof(float) * count);
}

void DWWGVT(std::int32_t vector_id, std::int32_t first, std::int32_t& count, std::string* texts,
            std::int32_t text_length, std::int32_t& status) {
    const VectorEntry* e = Run(vector_id, kLabels, first, count, status);
    if (e == nullptr) return;
    const std::int32_t length = std::max(text_length, 0);
    status = length < e->per_label ? 4 : 0;
    const std::int32_t kept = std::min(length, e->per_label);
    for (std::int32_t j = 0; j < count; ++j) {
        const std::size_t at = static_cast<std::size_t>(e->first - 1 + (first - 1 + j) * e->per_label);
        texts[j].assign(static_cast<std::size_t>(length), ' ');
        texts[j].replace(0, static_cast<std::size_t>(kept), Store().chars, at, static_cast<std::size_t>(kept));
    }
}

void DWWVRG(std::string_view axis, std::int32_t curve_id, float& minimum, float& maximum,
            std::int32_t& status) {
    const KestraState& s = Kes();
    std::int32_t slot = -1;
    if (s.selected_type == 1) {
        const Graph& g = s.graphs[static_cast<std::size_t>(s.selected_slot)];
        for (std::int32_t k = 0; k < g.curve_count && slot < 0; ++k)
            if (g.curve_ids[static_cast<std::size_t>(k)] == curve_id) slot = k;
    }
    if (slot < 0) {
        status = 2;
        return;
    }
    status = 0;
    const std::string_view a = Trimmed(axis);
    if (a != "X" && a != "Y" && a != "Z") {
        status = 2;
        return;
    }
    const CurveVector which = a == "X" ? kVecX : a == "Y" ? kVecY : kVecZ;
    const std::int32_t id = CurveVectorId(curve_id, which);
    if (VectorPosition(id, kLabels) >= 0) {
        minimum = maximum = 0;
        status = 1;
        return;
    }
    const std::int32_t type = s.graphs[static_cast<std::size_t>(s.selected_slot)].slots[static_cast<std::size_t>(slot)].curve_type;
    minimum = OBMCON(2);
    maximum = -OBMCON(2);

    if (which == kVecX && type == 2) {
        // The outer edges of the outermost bars, as the histogram is drawn (of the bars whose
        // centre and width are defined).
        if (VectorPosition(id, kNumeric) < 0) {
            status = 2;
            return;
        }
        const std::int32_t width_id = CurveVectorId(curve_id, kVecWidth);
        std::vector<float> x, w;
        if (!ReadAll(id, x) || (width_id >= 1 && !ReadAll(width_id, w))) {
            status = 2;
            return;
        }
        std::vector<float> centres, halves;
        for (std::size_t k = 0; k < x.size(); ++k) {
            if (Undefined(x[k]) || (!w.empty() && (k >= w.size() || Undefined(w[k])))) continue;
            centres.push_back(x[k]);
            if (!w.empty()) halves.push_back(w[k] / 2);
        }
        const std::size_t n = centres.size();
        if (n == 0) return;
        float lo = 0.5f, hi = 0.5f;   // a lone point without widths: width 1
        if (!w.empty()) {
            lo = halves.front();
            hi = halves.back();
        } else if (n > 1) {
            lo = (centres[1] - centres[0]) / 2;
            hi = (centres[n - 1] - centres[n - 2]) / 2;
        }
        minimum = centres.front() - lo;
        maximum = centres.back() + hi;
    } else {
        const std::int32_t k = VectorPosition(id, kNumeric);
        if (k < 0) {
            status = 2;
            return;
        }
        const VectorEntry& e = Store().table[static_cast<std::size_t>(k)];
        Range(&Store().words[static_cast<std::size_t>(e.first - 1)], e.length, minimum, maximum);
    }

    // Bars stand on 0: a range of one sign reaches to it.
    if (which == kVecY && type >= 2 && type <= 4) {
        if (minimum > 0 && maximum > 0) minimum = 0;
        if (minimum < 0 && maximum < 0) maximum = 0;
    }
}

}  // namespace quillane
