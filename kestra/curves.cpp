// kestra/curves.cpp: the curve table (curves made from data vector ids, with a legend, and the
// current curve), the curve slots of the selected graph (adding curves, their curve types), and
// emptying the table.
#include <algorithm>
#include <array>
#include <utility>

#include "kestra/kestra.h"
#include "kestra/kstate.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"

namespace quillane {

using namespace kestra_detail;

namespace {

// Curve ids index the curves array directly, and the functions below accept ids from 1 to next_id
// - 1 only, so element 0 is not reached through them.
CurveTable& Table() { return Kes().curve_table; }

constexpr std::array<const char*, 7> kTypeNames{"Points", "Histogram", "Bar2D", "Bar3D",
                                                 "Pie2D",  "Surface",   "Contour"};
// Runs parallel to kTypeNames, so both must keep the same order. The code is not the position:
// "Surface" stands at index 5 but has code 11.
constexpr std::array<std::int32_t, 7> kTypeCodes{1, 2, 3, 4, 5, 11, 12};

// The current curve, nullptr when none.
Curve* Current() {
    CurveTable& t = Table();
    // A current value of 0 stands for no curve; the upper test also rejects an id left over from
    // before the table was emptied.
    return t.current >= 1 && t.current < t.next_id ? &t.curves[static_cast<std::size_t>(t.current)] : nullptr;
}

// The curve vector a selector names: the whole text "X", "Y" or "Z", or a text beginning with
// "A" (widths) or "L" (labels), either case; -1 none.
int Selector(std::string_view selector) {
    const std::string_view s = Trimmed(selector);
    // The axis letters count only when they are the whole text, so "XY" gives -1. A lone "A" or
    // "L" leaves this switch by its default and is matched by the next one, as is a longer word
    // such as "Label".
    if (s.size() == 1) {
        switch (Letter(s, 0)) {
        case 'X': return kVecX;
        case 'Y': return kVecY;
        case 'Z': return kVecZ;
        default: break;
        }
    }
    switch (Letter(s, 0)) {
    case 'A': return kVecWidth;
    case 'L': return kVecLabel;
    default: return -1;
    }
}

// Sets a curve slot's type from a type name (any case, unambiguous abbreviation); a bar, pie or
// histogram slot whose fill is DEFAULT takes the default fill of its kind.
void PutCurveType(CurveSlot& slot, std::string_view type) {
    static const auto names = [] {
        std::array<std::string, kTypeNames.size()> n;
        for (std::size_t k = 0; k < n.size(); ++k) n[k] = Fixed(kTypeNames[k], 12);
        return n;
    }();
    const std::int32_t k = TXTMCH(type, names.data(), static_cast<std::int32_t>(names.size()));
    // TXTMCH counts matches from 1, so 0 or less means no usable match; the slot then keeps its
    // type and fill.
    if (k <= 0) {
        MSGPUT("DWOCTY called with illegal curve type:");
        MSGATX(1, type);
        MSGUSE(2);
        return;
    }
    // For "Surface" k is 6, and index 5 gives code 11.
    slot.curve_type = kTypeCodes[static_cast<std::size_t>(k - 1)];
    const KestraState& s = Kes();
    // Only -1, the DEFAULT fill, is replaced. Any other fill stays when the type changes,
    // including one that an earlier call filled in here.
    if (slot.fill_type != -1) return;
    switch (slot.curve_type) {
    case 2: slot.fill_type = s.fill_histogram; break;
    case 3:
    case 4: slot.fill_type = s.fill_bar; break;
    case 5: slot.fill_type = s.fill_pie; break;
    default: break;
    }
}

}  // namespace

std::int32_t kestra_detail::CurveVectorId(std::int32_t curve_id, CurveVector which) {
    const CurveTable& t = Table();
    // An id outside the table gives -1 instead of an index, so callers need not check the id
    // first.
    if (curve_id < 1 || curve_id >= t.next_id) return -1;
    return t.curves[static_cast<std::size_t>(curve_id)].vectors[which];
}

std::string_view kestra_detail::CurveLegend(std::int32_t curve_id) {
    // Static because the function returns a view: the blanks must outlive the call. For a known id
    // the view points into the table, so it must not be kept across a change of that legend.
    static const std::string blank(kLegendLength, ' ');
    const CurveTable& t = Table();
    if (curve_id < 1 || curve_id >= t.next_id) return blank;
    return t.curves[static_cast<std::size_t>(curve_id)].legend;
}

// A negative curve_id asks for a new curve and receives its id; any other value selects an
// existing curve. Either way the current curve is what DWOARR and DWOLEG then work on.
void DWWNCU(std::int32_t& curve_id, std::int32_t& status) {
    CurveTable& t = Table();
    if (curve_id < 0) {
        status = 0;
        // A full table is reported with status 0 and curve_id still negative, so a caller must
        // test both, as DWNCUR does. Ids run up to and including kCurveRoom.
        if (t.next_id > kCurveRoom) {
            t.current = 0;
            return;
        }
        curve_id = t.next_id++;
        // Ids are handed out again after DWKCUR, so the entry may still hold an old curve and has
        // to be reset.
        t.curves[static_cast<std::size_t>(curve_id)] = Curve{};
        t.current = curve_id;
        return;
    }
    // An id of 0 passes this test and makes current 0, which deselects the curve.
    if (curve_id >= t.next_id) {
        status = 1;
        return;
    }
    status = 0;
    t.current = curve_id;
}

// vector_id is the result for GET and the input for PUT. GET answers -1 when there is no current
// curve or the selector is unknown.
void DWOARR(std::string_view option, std::string_view selector, std::int32_t& vector_id) {
    const int which = Selector(selector);
    Curve* curve = Current();
    switch (Letter(option, 0)) {
    case 'G':
        vector_id = -1;
        if (curve != nullptr && which >= 0) vector_id = curve->vectors[static_cast<std::size_t>(which)];
        break;
    case 'P':
        // PUT leaves the curve as it was when there is no current curve, the selector is unknown
        // or VectorPosition gives a negative result; the caller gets no status.
        if (curve != nullptr && which >= 0 && VectorPosition(vector_id, 0) >= 0)
            curve->vectors[static_cast<std::size_t>(which)] = vector_id;
        break;
    default: Unimplemented("DWOARR", option, 5);
    }
}

void DWOLEG(std::string_view option, std::string& legend) {
    Curve* curve = Current();
    switch (Letter(option, 0)) {
    case 'G':
        // The length the caller's text comes in with is kept, and it is blanked first so that
        // having no current curve yields blanks.
        legend.assign(legend.size(), ' ');
        if (curve != nullptr) CopyOut(curve->legend, legend);
        break;
    case 'P':
        if (curve != nullptr) curve->legend = Fixed(legend, kLegendLength);
        break;
    default: Unimplemented("DWOLEG", option, 5);
    }
}

void DWOCTY(std::string_view option, std::int32_t curve_id, std::string& type) {
    if (Stopped("DWOCTY")) return;
    Graph& g = SelectedGraph();
    // Only the first curve_count entries are in use; searching further could match a stale id. If
    // a curve was added twice, the first of its slots is the one read or changed.
    const auto end = g.curve_ids.begin() + g.curve_count;
    const auto found = std::find(g.curve_ids.begin(), end, curve_id);
    if (found == end) return;
    CurveSlot& slot = g.slots[static_cast<std::size_t>(found - g.curve_ids.begin())];
    switch (Letter(option, 0)) {
    case 'G': {
        // Maps the code back to its name through the shared index; a code not in the list gives an
        // empty text.
        const auto code = std::find(kTypeCodes.begin(), kTypeCodes.end(), slot.curve_type);
        CopyOut(code == kTypeCodes.end() ? "" : kTypeNames[static_cast<std::size_t>(code - kTypeCodes.begin())], type);
        break;
    }
    case 'P': PutCurveType(slot, type); break;
    default: Unimplemented("DWOCTY", option, 2);
    }
}

void DWNCUR(std::int32_t x_id, std::int32_t y_id, std::int32_t z_id, std::int32_t label_id,
            std::string_view legend, std::int32_t& curve_id, std::int32_t& status) {
    curve_id = -1;
    // The new curve becomes the current one, which is why the DWOARR and DWOLEG calls below need
    // no id.
    DWWNCU(curve_id, status);
    if (status != 0 || curve_id < 0) return;
    const std::pair<const char*, std::int32_t> vectors[] = {
        {"X", x_id}, {"Y", y_id}, {"Z", z_id}, {"Label", label_id}};
    // Ids of 0 or less mean that no such vector is given, and the new curve keeps its initial
    // value there. The pair is copied because DWOARR takes the id by non-const reference.
    for (auto [selector, id] : vectors)
        if (id > 0) DWOARR("PUT", selector, id);
    std::string text = Fixed(legend, kLegendLength);
    DWOLEG("PUT", text);
}

void DWACUR(std::int32_t n, const float* x, const float* y, std::string_view legend,
            std::string_view type, std::int32_t& x_id, std::int32_t& y_id, std::int32_t& curve_id,
            std::int32_t& status) {
    // With n of 0 or less the call ends with status 0 and all three ids at -1, so status alone
    // does not prove that a curve was made.
    status = 0;
    x_id = y_id = curve_id = -1;
    if (n <= 0) return;
    DWNVEC(x_id, n, x, status);
    if (status != 0) return;
    DWNVEC(y_id, n, y, status);
    // Vectors made before a failing step are not removed here.
    if (status != 0) return;
    DWNCUR(x_id, y_id, -1, -1, legend, curve_id, status);
    if (status != 0) return;
    // If the curve table was full, DWNCUR returned status 0 with curve_id -1; DWOCUR then turns
    // that id down with a nonzero status.
    DWOCUR("ADD", curve_id, type, status);
}

void DWOCUR(std::string_view option, std::int32_t curve_id, std::string_view type,
            std::int32_t& status) {
    // Status 3 means stopped by the guard, 2 an id outside the table, and 1 no free slot in the
    // graph.
    status = 3;
    if (Stopped("DWOCUR")) return;
    if (curve_id < 1 || curve_id >= Table().next_id) {
        status = 2;
        return;
    }
    status = 0;
    if (Letter(option, 0) != 'A') {
        Unimplemented("DWOCUR", option, 5);
        return;
    }
    Graph& g = SelectedGraph();
    if (g.curve_count >= kCurveSlots) {
        status = 1;
        return;
    }
    // The old count is the index of the new slot: with 2 curves present the new one goes to index
    // 2 and the count becomes 3.
    const auto k = static_cast<std::size_t>(g.curve_count++);
    g.curve_ids[k] = curve_id;
    // The type goes to this new slot, also when the curve already has an earlier one.
    PutCurveType(g.slots[k], type);
}

void DWKCUR(std::int32_t curve_id) {
    if (curve_id >= 0) {
        MSGPUT("DWKCUR currently only supports an ID input value");
        MSGPUT("less than 0");
        MSGUSE(2);
        return;
    }
    // Only the counters are reset. The entries keep their contents until DWWNCU hands out their
    // ids again, starting from 1.
    Table().next_id = 1;
    Table().current = 0;
}

}  // namespace quillane
