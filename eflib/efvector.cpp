// eflib/efvector.cpp: the growable vector of the library (two storages, one holding the
// contents; growth doubles the capacity and moves the contents) and its one object in use,
// the shared text list TEXTLIST.
#include <cstring>
#include <new>

#include "eflib/efint.h"
#include "eflib/eflib.h"

namespace quillane {

namespace {
// Elements live in one of two heap blocks, and whichever pointer is not null marks the block in
// use. Growing copies into the other block and frees the first, so callers reach the data through
// a view that is rewritten on each move. The text list puts numbered, fixed-length strings on top:
// TLOPEN must come before TLGROW, TlGet or TlPut. A test can make a chosen allocation fail through
// the counter here.
std::int32_t fail_after = -1;   // test hook: allocations left before one fails; -1 never

// With the counter at 2, two allocations succeed, the third returns null, and the hook then
// switches itself off.
std::byte* Allocate(std::int64_t bytes) {
    if (fail_after == 0) {
        fail_after = -1;
        return nullptr;
    }
    if (fail_after > 0) --fail_after;
    // At least one byte is requested, so a vector of capacity 0 still has a non-null block and
    // null means failure alone. The bytes are not initialised.
    return new (std::nothrow) std::byte[static_cast<std::size_t>(std::max<std::int64_t>(bytes, 1))];
}
}  // namespace

void VectorFailAllocationAfter(std::int32_t after) { fail_after = after; }

void Vector::release() {
    delete[] a_;
    delete[] b_;
    a_ = b_ = nullptr;
    cap_a_ = cap_b_ = 0;
}

std::int32_t Vector::create(VectorView& view, std::int32_t elem_length, std::int32_t capacity) {
    release();
    // Cleared before allocating, so a failed create leaves no view of the released block.
    view = VectorView{};
    elem_length_ = elem_length;
    const std::int32_t n = std::max(capacity, 0);
    a_ = Allocate(static_cast<std::int64_t>(n) * elem_length_);
    if (a_ == nullptr) return kVectorAllocFailed;
    cap_a_ = n;
    view = VectorView{a_, elem_length_, 1, n};
    return 0;
}

std::int32_t Vector::data(VectorView& view) const {
    // Exactly one block must exist; none or both means there is no valid contents to show.
    if ((a_ == nullptr) == (b_ == nullptr)) {
        view = VectorView{};
        return -1;
    }
    view = a_ ? VectorView{a_, elem_length_, 1, cap_a_} : VectorView{b_, elem_length_, 1, cap_b_};
    return 0;
}

// Expects exactly one block in use, which grow and reserve check first. Any other copy of the view
// points at freed memory afterwards.
std::int32_t Vector::move_to(VectorView& view, std::int32_t capacity) {
    const bool in_a = a_ != nullptr;
    std::byte*& from = in_a ? a_ : b_;
    std::byte*& to = in_a ? b_ : a_;
    std::int32_t& from_cap = in_a ? cap_a_ : cap_b_;
    std::int32_t& to_cap = in_a ? cap_b_ : cap_a_;
    std::byte* fresh = Allocate(static_cast<std::int64_t>(capacity) * elem_length_);
    // The old block is still untouched here, so a failed move loses neither contents nor view.
    if (fresh == nullptr) return kVectorAllocFailed;
    const std::int32_t c = std::min(from_cap, capacity);
    if (c > 0) std::memcpy(fresh, from, static_cast<std::size_t>(c) * elem_length_);
    delete[] from;
    from = nullptr;
    from_cap = 0;
    to = fresh;
    to_cap = capacity;
    view = VectorView{fresh, elem_length_, 1, capacity};
    return 0;
}

std::int32_t Vector::grow(VectorView& view) {
    if ((a_ == nullptr) == (b_ == nullptr) || !view.set()) return -2;
    const std::int32_t c = a_ ? cap_a_ : cap_b_;
    // Doubling 0 would stay 0 and make the loop in TLGROW endless.
    if (c <= 0) return -2;
    if (view.capacity >= 2 * c) return 0;
    return move_to(view, 2 * c);
}

// Moves to exactly the requested capacity, without doubling, and leaves a view that is already
// large enough alone.
std::int32_t Vector::reserve(VectorView& view, std::int32_t capacity) {
    if (view.set() && view.capacity >= capacity) return 0;
    if (!view.set() || (a_ == nullptr) == (b_ == nullptr)) return -1;
    return move_to(view, std::max(capacity, 0));
}

// ---------------------------------------------------------------- TEXTLIST

namespace {
struct TextList {
    VECTOR064CHARACTER vector;
    VectorView view;
};
TextList* text_list = nullptr;   // created by the first TLOPEN
TextList& List() {
    if (text_list == nullptr) text_list = new TextList;
    return *text_list;
}
}  // namespace

// Frees the storage but keeps the object, so the next TLOPEN creates it anew and may choose
// another element length.
void ef::ResetTextList() {
    if (text_list) List().vector.release();
    if (text_list) List().view = VectorView{};
}

void TLOPEN(std::int32_t elem_length, std::int32_t& status) {
    TextList& l = List();
    status = 0;
    // A list already open is kept with its contents and its element length; the length passed in
    // is then ignored.
    if (l.view.set()) return;
    status = l.vector.create(l.view, elem_length, 1024);
}

void TLGROW(std::int32_t n, std::int32_t& status) {
    TextList& l = List();
    if (!l.view.set()) {
        status = -3;
        return;
    }
    // Grows at least once, then until n fits: from 1024, n = 3000 goes through 2048 to 4096. A
    // failure ends the loop.
    do {
        status = l.vector.grow(l.view);
    } while (status == 0 && l.view.capacity < n);
}

std::int32_t TLSIZE() { return text_list ? text_list->view.capacity : 0; }

VectorView& TLVIEW() { return List().view; }

// i counts from 1 and must not exceed TLSIZE(), as no range is checked. The result keeps its
// padding, so callers trim it.
std::string TlGet(std::int32_t i) {
    const VectorView& v = List().view;
    return std::string(reinterpret_cast<const char*>(v.base) + static_cast<std::size_t>(i - 1) * v.elem_length,
                       static_cast<std::size_t>(v.elem_length));
}

void TlPut(std::int32_t i, std::string_view text) {
    VectorView& v = List().view;
    // Padding to the element length overwrites the tail of a longer text stored there before.
    const std::string s = ef::Padded(text, static_cast<std::size_t>(v.elem_length));
    std::memcpy(v.base + static_cast<std::size_t>(i - 1) * v.elem_length, s.data(), s.size());
}

}  // namespace quillane
