// kestra/options.cpp: the graph options of the selected GRAPH display (adjust mode, axis titles,
// legend title, axis limits, text lines, contour levels, axis spacing) and the library's titles.
#include <algorithm>
#include <functional>
#include <initializer_list>

#include "kestra/kestra.h"
#include "kestra/kstate.h"
#include "support/messag/messag.h"

namespace quillane {

using namespace kestra_detail;

namespace {

// One option letter and the code it selects. The closures capture the routine's arguments by
// reference, which holds because RunOption calls them before the routine returns.
struct Action {
    char letter;                  // upper case
    std::function<void()> run;
};

// The shape every option routine shares: the guard (unless unguarded), then the action of the
// option's first letter in either case; any other letter is reported with the routine's
// severity and changes nothing.
void RunOption(const char* routine, std::string_view option, std::int32_t severity,
               std::initializer_list<Action> actions, bool guarded = true) {
    // The guard comes ahead of the actions because most of them reach the graph record through the
    // selected slot.
    if (guarded && Stopped(routine)) return;
    // Letter gives upper case, so the tables list capitals only. An empty option yields a blank,
    // matches no action and ends in the report below.
    const char letter = Letter(option, 0);
    for (const Action& a : actions)
        if (a.letter == letter) {
            a.run();
            return;
        }
    Unimplemented(routine, option, severity);
}

// "X" the X axis, "Y" the Y axis, anything else Z.
Axis& AxisOf(std::string_view axis) {
    // Trailing blanks are ignored but case counts: "X  " is the X axis, while "x" falls through to
    // Z.
    const std::string_view a = Trimmed(axis);
    return SelectedGraph().axes[a == "X" ? 0 : a == "Y" ? 1 : 2];
}

}  // namespace

void kestra_detail::Unimplemented(std::string_view routine, std::string_view option,
                                  std::int32_t severity) {
    MSGPUT(std::string(routine) + " called with unimplemented option:");
    MSGATX(1, option);
    MSGUSE(severity);
}

// The mode text serves both ways. On 'G' its size on entry fixes how much comes back: three
// characters receive "Adj", an empty string receives nothing.
void DWOGAD(std::string_view option, std::string& mode) {
    RunOption("DWOGAD", option, 5,
              {{'G', [&] { CopyOut(SelectedGraph().adjust == 1 ? "Adjust" : "Fixed", mode); }},
               {'P', [&] {
                    // The first letter alone decides. An empty mode counts as a blank, so it is
                    // reported and the stored setting stays.
                    const char m = mode.empty() ? ' ' : mode[0];
                    if (m == 'A' || m == 'a') {
                        SelectedGraph().adjust = 1;
                    } else if (m == 'F' || m == 'f') {
                        SelectedGraph().adjust = 0;
                    } else {
                        MSGPUT("DWOGAD called with illegal CADJ:");
                        MSGATX(1, mode);
                        MSGUSE(5);
                    }
                }}});
}

void DWOATI(std::string_view option, std::string_view axis, std::string& title) {
    RunOption("DWOATI", option, 5,
              {{'G', [&] { CopyOut(AxisOf(axis).title, title); }},
               {'P', [&] {
                    Axis& a = AxisOf(axis);
                    // A locked title is kept without a message; the lock stops 'P' only, and 'G'
                    // still reads it.
                    if (!a.title_locked) a.title = GraphTitle(title, std::string(1, Letter(axis, 0)) + " axis title");
                }},
               {'L', [&] { AxisOf(axis).title_locked = true; }},
               {'U', [&] { AxisOf(axis).title_locked = false; }}});
}

void DWOLTI(std::string_view option, std::string& title) {
    RunOption("DWOLTI", option, 2,
              {{'G', [&] { CopyOut(SelectedGraph().legend_title, title); }},
               {'P', [&] { SelectedGraph().legend_title = Fixed(title, kTitleLength); }}});
}

// The titles belong to the library and not to a graph, so this routine runs unguarded. Numbers
// 1..8 map to entries 0..7; outside that range 'G' returns blanks and 'P' does nothing.
void DWOTIT(std::string_view option, std::int32_t number, std::string& text) {
    const bool known = number >= 1 && number <= 8;
    RunOption("DWOTIT", option, 5,
              {{'G', [&] {
                    text.assign(text.size(), ' ');
                    if (known) CopyOut(Kes().titles[number - 1], text);
                }},
               {'P', [&] {
                    if (known) Kes().titles[number - 1] = GraphTitle(text, "Title line " + std::to_string(number));
                }}},
              /*guarded=*/false);
}

void DWOALM(std::string_view option, std::string_view axis, bool& fixed, float& minimum,
            float& maximum, float& step) {
    RunOption("DWOALM", option, 5,
              {{'G', [&] {
                    const Axis& a = AxisOf(axis);
                    fixed = a.fixed;
                    // When the limits are not fixed, the caller's three numbers stay as they were.
                    if (!a.fixed) return;
                    minimum = a.minimum;
                    maximum = a.maximum;
                    step = a.step;
                }},
               {'P', [&] {
                    Axis& a = AxisOf(axis);
                    a.fixed = fixed;
                    // Releasing the limits clears the flag alone; the old numbers remain stored
                    // but 'G' no longer hands them out.
                    if (!fixed) return;
                    a.minimum = minimum;
                    a.maximum = maximum;
                    a.step = step;
                }}});
}

// On 'G' the count is the room in the caller's array and is not updated; on 'P' it is the number
// of lines supplied.
void DWOPTX(std::string_view option, std::int32_t& count, std::string* lines,
            std::int32_t line_length) {
    // A negative length must become 0 before the cast, which would otherwise turn it into a huge
    // unsigned size.
    const std::size_t length = static_cast<std::size_t>(std::max(line_length, 0));
    RunOption("DWOPTX", option, 2,
              {{'G', [&] {
                    const Graph& g = SelectedGraph();
                    // Lines past the smaller of the two counts are left untouched, and a negative
                    // count copies nothing.
                    const std::int32_t n = std::min(g.text_count, count);
                    for (std::int32_t k = 0; k < n; ++k) lines[k] = Fixed(g.text[k], length);
                }},
               {'P', [&] {
                    Graph& g = SelectedGraph();
                    // Keeps the index inside the text array: a count of 25 stores 20 lines, a
                    // negative one stores none and so empties the text.
                    const std::int32_t n = std::clamp(count, 0, kTextLines);
                    for (std::int32_t k = 0; k < n; ++k)
                        g.text[k] = Fixed(std::string_view(lines[k]).substr(0, length), kTextLineLength);
                    g.text_count = n;
                }}});
}

void DWOCON(std::string_view option, float& minimum, float& maximum, float& step) {
    // Guarded here because the curve count is read before RunOption, which is therefore told to
    // skip its own guard.
    if (Stopped("DWOCON")) return;
    Graph& g = SelectedGraph();
    const char letter = Letter(option, 0);
    // This test keeps the index curve_count - 1 below from going negative. Other letters pass on
    // to be reported as unimplemented.
    if ((letter == 'G' || letter == 'P') && g.curve_count == 0) {
        MSGPUT("DWOCON called while no curve is active.");
        MSGPUT("Setting of contour levels ignored.");
        MSGUSE(2);
        return;
    }
    RunOption("DWOCON", option, 2,
              {{'G', [&] {
                    // The levels belong to the slot of the last curve counted, not to the whole
                    // graph.
                    const auto& c = g.slots[g.curve_count - 1].contour;
                    minimum = c[0];
                    maximum = c[1];
                    step = c[2];
                }},
               {'P', [&] {
                    // Refused also when a level is not a number (the product is then not > 0).
                    if (!((maximum - minimum) * step > 0)) {
                        // The step must lead from minimum to maximum: 0, 1, 0.2 gives 0.2 and
                        // passes, as does the descending 1, 0, -0.2. A zero step or equal limits
                        // give 0 and are refused, leaving the stored levels alone.
                        MSGPUT("DWOCON called with unusable contour levels:");
                        MSGPUT("Min:");
                        MSGARE(1, minimum);
                        MSGATX(2, "Max:");
                        MSGARE(1, maximum);
                        MSGATX(2, "Step:");
                        MSGARE(1, step);
                        MSGPUT("This setting is ignored.");
                        MSGUSE(2);
                        return;
                    }
                    g.slots[g.curve_count - 1].contour = {minimum, maximum, step};
                }}},
              /*guarded=*/false);
}

void DWOASP(std::string_view option, std::string_view axis, std::string& spacing) {
    RunOption("DWOASP", option, 5,
              {{'G', [&] { CopyOut(AxisOf(axis).logarithmic ? "LOG" : "LINEAR", spacing); }},
               {'P', [&] { AxisOf(axis).logarithmic = Letter(spacing, 1) != 'I'; }}});
}

}  // namespace quillane
