// presentation/graphs/graphs.h: the graph kinds of the DISPLAY command and the frame they share.
//
// A graph kind is called by the DISPLAY callback after it has emptied the display manager's
// curves and data vectors, initialised the graph display "QUILLANE GRAPH", read the display
// settings, begun drawing and begun that display with its axis limits set to "Adjust". The kind
// stores its data vectors and curves, sets its axis titles and title lines 5 and 6 and draws the
// graph (DWDGRA); the callback ends the display and the drawing afterwards.
//
// Graph status, the same for every kind: 0 at the start, one more for every curve that could not
// be stored or added (reported at level 1, the loops go on); -1 when nothing was drawn (the kind's
// warning at level 2) or a display-manager step of the finishing failed. 0 or more: a graph was
// drawn.
//
// Body names are 17 characters, other names 72; directions are in degrees. Every kind works in
// the data set(s) of its bodies and makes the directory that was current at the call current
// again before it returns.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// ---------------------------------------------------------------- the graph kinds

// First-order response variables against frequency (abscissa, ordinate and unit kinds from the
// settings "ABSCISSA AXIS", "ORDINATE VALUES", "ORDINATE UNITS"): amplitude curves of every
// (body, name, direction, Froude number) found, or the phase-and-amplitude pair of graphs, or the
// real and imaginary parts, of the first transfer function found.
void DISRV1(std::int32_t nb, const std::string* bodies, std::int32_t nr, const std::string* names,
            std::int32_t nd, const float* directions, std::int32_t nf, const float* froudes,
            std::int32_t& status);

// Second-order response variables: a surface or contour of the amplitude of one transfer function
// over its two wave frequencies at a direction pair (kind "Surface" or "Contour", 20 characters;
// body blank for none; contour levels low, high, step, zeros for a surface). A surface whose
// largest amplitude reaches 1,000,000 is drawn in thousands. Unusable levels are refused (-1).
void DISCON(std::string_view kind, std::string_view body, std::string_view name, float first_direction,
            float second_direction, float low, float high, float step, std::int32_t& status);
// ... or cuts at a fixed frequency: fixing 1 the first frequency, 2 the second, 3 their
// difference, 4 their sum, held at the fixed value; abscissa (with fixing 3 or 4) 1 first, 2
// second frequency, 4 sum (fixing 3) or 3 difference (fixing 4). Each direction pair must hold a
// full grid, the first frequency varying fastest; at most 7 curves, each also printed (TABRV2).
void DISRV2(std::int32_t nb, const std::string* bodies, std::int32_t nr, const std::string* names,
            std::int32_t nd1, const float* first_directions, std::int32_t nd2,
            const float* second_directions, std::int32_t fixing, float fixed_value,
            std::int32_t abscissa, std::int32_t& status);

// Long-term response (or slamming) against probability level, against wave direction, and the
// long-term sectional force diagram.
void DISLTP(bool slamming, std::int32_t nb, const std::string* bodies, std::int32_t nr,
            const std::string* names, std::int32_t nd, const float* directions, std::int32_t nf,
            const float* froudes, std::int32_t& status);
void DISLTD(bool slamming, std::int32_t nb, const std::string* bodies, std::int32_t nr,
            const std::string* names, float probability, std::int32_t nf, const float* froudes,
            std::int32_t& status);
void DISLTS(std::int32_t nb, const std::string* bodies, std::int32_t dof, float probability,
            std::int32_t nd, const float* directions, std::int32_t lowest, std::int32_t highest,
            std::int32_t nf, const float* froudes, std::int32_t& status);

// Matrix elements ("ADDMASS", "POTENTIA", "DAMPING"; element codes 10i + j, or 100i + j from 7
// modes, RsElementOf of shell/results/rselement.h; a code outside the matrix is refused by name), response spectra or
// co-spectra and short-term responses (result-case numbers), and speed-reduction curves; at most
// 7 curves of the last three.
void DISMAT(std::int32_t nb, const std::string* bodies, std::string_view kind, std::int32_t ne,
            const std::int32_t* elements, std::int32_t& status);
void DISRSP(bool cross, std::int32_t nb, const std::string* bodies, std::int32_t nn,
            const std::int32_t* numbers, std::int32_t& status);
void DISSTR(std::int32_t nb, const std::string* bodies, std::int32_t nn, const std::int32_t* numbers,
            std::int32_t& status);
void DISSPC(std::int32_t nb, const std::string* bodies, const std::string* names, std::int32_t nn,
            std::int32_t& status);

// Sectional force diagram and specific points (plane "XY Plane", "XZ Plane", "YZ Plane").
void DISSFD(std::int32_t nb, const std::string* bodies, std::int32_t nq, const float* frequencies,
            std::int32_t dof, std::int32_t nd, const float* directions, std::int32_t lowest,
            std::int32_t highest, std::int32_t nf, const float* froudes, std::int32_t& status);
void DISSPP(std::int32_t np, const std::string* names, std::string_view plane, std::int32_t& status);

// ---------------------------------------------------------------- the graph frame

namespace graphs {

// The display the kinds draw in, and its companion for the phase graph.
inline constexpr std::string_view kGraph = "QUILLANE GRAPH";
inline constexpr std::string_view kPhase = "PHASE";
// Curve labels and legends are at most this long.
inline constexpr std::size_t kLabelLength = 60;

// Switches the result access routines' "does not exist" messages off while it lives (message
// levels up to 4), so that a lookup of a record that may be absent is silent.
class Silent {
public:
    Silent();
    ~Silent();
    Silent(const Silent&) = delete;
    Silent& operator=(const Silent&) = delete;
};

// A curve label: "<body>:  <name>" (just the name when no body was given), then parts
// "  <key><value>" with the value in a fixed-point field of width and decimals, left-justified.
// Cut to 60 characters.
class Label {
public:
    Label(bool with_body, std::string_view body, std::string_view name);
    Label& Add(std::string_view key, float value, std::int32_t width, std::int32_t decimals);
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// A line of the parameter box of the spectrum graphs (20 characters): the name from column 1,
// the value right-justified in columns 9 to 20 in the "Pretty" form with 5 digits.
std::string ParameterLine(std::string_view name, float value);

// A real in a fixed-point field (Fw.d), the field's blanks kept; asterisks when it does not fit.
std::string Fixed(float value, std::int32_t width, std::int32_t decimals);
// A text without its trailing blanks.
std::string_view Trimmed(std::string_view text);

// What every graph kind does around its own work. Made at the start of a kind with the kind's
// status: status 0, the current directory remembered, the Froude list formed; the destructor
// makes the remembered directory current again on every way out.
// Amplitudes that all stay at or below 1.0E-04 are drawn on an axis from 0 to 1 (step 0.25) unless
// the user fixed that axis, and the user is told why the curve lies flat (level 1).
void SmallAmplitudesOnAUnitAxis(std::string_view axis, float largest);

class Frame {
public:
    Frame(std::int32_t nf, const float* froudes, std::int32_t& status);
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    // The Froude numbers to look results up with: the ones given, or one 0 when none were.
    std::span<const float> Froudes() const { return froudes_; }
    // True when Froude numbers were given (labels and titles name them only then).
    bool FroudeGiven() const { return froude_given_; }

    // Runs visit(body) in the data set of each body in order (a name that is not found:
    // "Cannot find a body named: <name>" at level 1, and the next); with no bodies once, with a
    // blank name, in the data set current at the call. visit returns false to leave the loop.
    template <typename Visit>
    void ForEachBody(std::int32_t nb, const std::string* bodies, Visit&& visit) {
        if (nb < 1) {
            visit(std::string_view{});
            return;
        }
        for (std::int32_t i = 0; i < nb; ++i) {
            if (!MakeCurrent(bodies[i])) continue;
            if (!visit(std::string_view(bodies[i]))) return;
        }
    }

    // Stores the values as a new data vector: true and its id, or false when the store is full.
    bool Vector(std::span<const float> values, std::int32_t& id);
    // Defines a curve of two stored vectors named legend (cut to 60 characters), added to the
    // selected graph as "Points" when add is true. True and the curve counted when every step
    // succeeded, its id in curve_id (when given). On a failure nothing is counted: the kind
    // reports it with Ignored.
    bool Curve(std::int32_t x_id, std::int32_t y_id, std::string_view legend, bool add = true,
               std::int32_t* curve_id = nullptr);
    // Both: the x and y values as two new vectors and a curve of them.
    bool Curve(std::span<const float> x, std::span<const float> y, std::string_view legend,
               bool add = true, std::int32_t* curve_id = nullptr);
    // Issues the message composed in the message buffer ("Too many curves. Display of ...
    // ignored") at level 1 and counts the ignored curve in the status.
    void Ignored();
    // The number of curves drawn so far.
    std::int32_t Curves() const { return curves_; }

    // Nothing was drawn: the kind's message at level 2, status -1.
    void Nothing(std::string_view message);

    // The finishing of a graph with curves: axis titles, the legend title, title lines 5 and 6
    // (each only when given), then DWDGRA (a failure: status -1). False after a failure.
    struct Titles {
        std::string x, y;
        const std::string* legend = nullptr;
        const std::string* line5 = nullptr;
        const std::string* line6 = nullptr;
    };
    bool Finish(const Titles& titles);

    std::int32_t& Status() { return status_; }

private:
    bool MakeCurrent(std::string_view body);

    std::int32_t& status_;
    std::int32_t directory_ = 0;
    std::vector<float> froudes_;
    bool froude_given_ = false;
    std::int32_t curves_ = 0;
};

}  // namespace graphs
}  // namespace quillane
