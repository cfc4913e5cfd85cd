// graphics/charts/chart2d/frame.cpp: the chart state and the frame every public routine of the
// chart and surface packages runs in: first-entry initialisation, entry and exit on the core's
// error block, argument numbers, the routine traceback of error reports, option names.
//
// The routine stack and the error block (routine, argument and call number words):
//   between public calls: depth 0; the call number counts the caller's calls only.
//   CHRENT(n): call number + 1, argument 0; n pushed in slot depth + 1 and made the routine
//     number; at depth 1 the call number is saved as the outer call number.
//   inside: core routines count their own calls and overwrite the routine number; CHRARG and
//     ChrSignal put the running package routine back before a check or a signal.
//   CHREXT: pop; the call number goes back to the outer call number; the routine number becomes
//     the new top slot (or, at depth 0, the routine that has just returned); argument 0.
// Invariants:
//   1. 0 <= depth <= 5 and only slots 1..depth are written: a sixth entry and an exit at depth 0
//      are error 016 (severity 3, which ends the program) and push or pop nothing.
//   2. Whether a report carries a traceback depends only on the owner marker and the depth.
#include "graphics/charts/chart2d/chart_state.h"

namespace quillane {

using chart_detail::Chart;

namespace {

chart_detail::ChartState state;

}  // namespace

chart_detail::ChartState& chart_detail::Chart() { return state; }

std::int32_t chart_detail::Truncate(float value) {
    if (!(value == value)) return 0;
    if (value >= 2147483648.0f) return 2147483647;
    if (value <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<std::int32_t>(value);
}

bool chart_detail::ChrSignal(std::int32_t code, std::int32_t value, std::int32_t argument) {
    CHRARG(argument);
    ERRSIG(code, value);
    return code % 10 < 3;
}

bool chart_detail::ChrInRange(std::int32_t k, std::int32_t value, std::int32_t low,
                              std::int32_t high) {
    CHRARG(k);
    ARGRNG(value, low, high);
    return value >= low && value <= high;
}

// ---------------------------------------------------------------- initialisation

void CHRINI() {
    auto& f = state.frame;
    // 1. Frame values and the current axis's kind.
    f.tolerance = 1.0e-6f;
    f.undefined = 1.0e30f;
    state.current.origin = true;
    // 2. The shared frame and the page, unless a package has set them up already.
    if (f.owner == chart_detail::kOwnerNone) {
        f.owner = chart_detail::kOwnerChart;
        f.depth = 0;
        state.page = chart_detail::Page{};   // ranges, flags, the identity
        state.current.axis = 0;
    }
    // 3. The other groups.
    state.numbers.annotation.fill(0);
    state.blank = chart_detail::BlankStore{};
    state.axes.increment = {0, 1, 1, 1, 1};
    state.axes.spacing.fill(0.0f);
    state.axes.data_axis = {0, 1, 2, 3};
    state.bars = chart_detail::Bars{};
    state.pie = chart_detail::Pie{};
    state.hatching = chart_detail::Hatching{};
    f.initialised = true;
    VxSetTraceback(ChrTraceback);
}

void ChrResetForTests() {
    state = chart_detail::ChartState{};
    const VxTraceback previous = VxSetTraceback(nullptr);
    if (previous != ChrTraceback) VxSetTraceback(previous);
}

// ---------------------------------------------------------------- entry and exit

void CHRENT(std::int32_t number) {
    auto& f = state.frame;
    if (!f.initialised) CHRINI();
    VxErrorBlock& block = VxError();
    block[kErrCall] += 1;
    block[kErrArgument] = 0;
    if (f.depth >= chart_detail::kMaxDepth) {
        chart_detail::ChrSignal(163, f.depth);
        return;
    }
    f.depth += 1;
    f.stack[static_cast<std::size_t>(f.depth)] = number;
    block[kErrRoutine] = number;
    if (f.depth == 1) f.outer_call = block[kErrCall];
}

void CHREXT() {
    auto& f = state.frame;
    VxErrorBlock& block = VxError();
    if (f.depth <= 0) {
        f.depth = 0;
        block[kErrArgument] = 0;
        ERRSIG(163, 0);
        return;
    }
    const std::int32_t returned = f.stack[static_cast<std::size_t>(f.depth)];
    f.depth -= 1;
    block[kErrCall] = f.outer_call;
    block[kErrRoutine] = f.depth > 0 ? f.stack[static_cast<std::size_t>(f.depth)] : returned;
    block[kErrArgument] = 0;
}

void CHRARG(std::int32_t k) {
    auto& f = state.frame;
    VxErrorBlock& block = VxError();
    block[kErrArgument] = k;
    if (f.depth > 0) block[kErrRoutine] = f.stack[static_cast<std::size_t>(f.depth)];
}

void UNDEF(float& value) {
    CHRENT(646);
    value = state.frame.undefined;
    CHREXT();
}

// ---------------------------------------------------------------- traceback

void ChrTraceback(VxErrorBlock& block) {
    const auto& f = state.frame;
    if (f.owner == chart_detail::kOwnerNone || f.depth <= 0) {
        ERRPRT(block);
        return;
    }
    block[kErrCall] = f.outer_call;
    ERRPRT(block);
    // A package routine that failed is the top slot, which the report already names.
    const std::int32_t n = block[kErrRoutine] >= 500 ? f.depth - 1 : f.depth;
    for (std::int32_t slot = n; slot >= 1; --slot)
        ERRLIN("* Called by   ", f.stack[static_cast<std::size_t>(slot)], 4, 14);
}

// ---------------------------------------------------------------- option names

std::int32_t OPTMAT(const std::string_view* table, std::int32_t n, std::string_view name) {
    auto significant = [](std::string_view key) {
        const std::size_t blank = key.find(' ');
        return blank == std::string_view::npos || blank == 0 ? key : key.substr(0, blank);
    };
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    for (int pass = 0; pass < 2; ++pass) {
        for (std::int32_t i = 0; i < n; ++i) {
            const std::string_view key = significant(table[i]);
            if (name.size() < key.size()) continue;
            bool same = true;
            for (std::size_t k = 0; k < key.size() && same; ++k)
                same = (pass == 0 ? name[k] : upper(name[k])) == key[k];
            if (same) return i + 1;
        }
    }
    return 0;
}

}  // namespace quillane
