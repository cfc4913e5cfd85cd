// presentation/graphs/disrv1.cpp: the graph of first-order response variables against
// frequency: amplitude curves, the pair of graphs of phase (on top) and amplitude, or the real
// and imaginary parts of one transfer function.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "database/dalib/dalib.h"
#include "interface_file/obmcon.h"
#include "kestra/kestra.h"
#include "presentation/graphs/graphs.h"
#include "shell/results/results.h"
#include "statistics/response/response.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"
#include "wavespec/wavespec.h"

namespace quillane {
namespace {

using graphs::Trimmed;

constexpr std::size_t kPoints = 1001;
constexpr std::size_t kTitle = 80;
// Multiplying by this turns radians into degrees and dividing by it does the reverse; both uses
// occur below.
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

// The result has exactly n characters: longer text is cut at the end and shorter text is filled
// with blanks, as for the 80 characters of a title line.
std::string Padded(std::string_view text, std::size_t n) {
    std::string s(text.substr(0, std::min(text.size(), n)));
    s.resize(n, ' ');
    return s;
}
bool Blank(std::string_view text) { return Trimmed(text).empty(); }

std::string Pretty(float value) {
    std::string text(30, ' ');
    std::int32_t length = 0;
    RTOTXT(value, "Left", "Pretty", 0, text, 30, length);
    // The length reported is clamped to the buffer size so that the cut cannot run past the 30
    // characters, whatever the conversion returned.
    return text.substr(0, static_cast<std::size_t>(std::clamp(length, 0, 30)));
}

// Every curve label, title and axis text that depends on what was read.
struct Read {
    std::string name;          // of the response variable
    std::string type;          // 16
    std::array<std::string, 3> text;   // 46 each
    std::string body;
    float direction = 0.0f;
    float froude = 0.0f;
    // A general response is described by its stored text, so the titles use text[0] for it and the
    // name of the variable for the other types.
    bool general() const { return Trimmed(type) == "GENERAL-RESPONSE"; }
};

// Options 2 to 5 have fixed titles because the values are converted to that quantity. Option 1
// leaves the stored frequencies, so the stored text still fits them.
std::string AxisTitle(std::int32_t abscissa, const std::string& last_text) {
    switch (abscissa) {
        case 2: return "Wave period (seconds)";
        case 3: return "Wave length (m)";
        case 4: return "Angular Frequency of Encounter (rad/s)";
        case 5: return "Frequency (Hz)";
        default: return std::string(Trimmed(last_text));
    }
}

// Title line 5 of the phase-and-amplitude (2) and real-and-imaginary (3) forms.
std::string LineFive(std::int32_t ordinate, const Read& r) {
    std::string line;
    if (ordinate == 2)
        line = r.general() ? "Phase and Amplitude of " + std::string(Trimmed(r.text[0]))
                           : "Phase and Amplitude of Response Variable: " + std::string(Trimmed(r.name));
    else
        line = r.general() ? "Real and Imaginary part of " + std::string(Trimmed(r.text[0]))
                           : "Real and Imaginary part of Response Variable: " + std::string(Trimmed(r.name));
    return Padded(line, kTitle);
}

std::string LineSix(const Read& r, bool froude, bool body) {
    std::string line = "for Direction: " + Pretty(r.direction);
    if (froude) line += " and Froude number: " + std::string(Trimmed(graphs::Fixed(r.froude, 13, 2)));
    if (body) line += " and Body: " + std::string(Trimmed(r.body));
    return Padded(line, kTitle);
}

// "Too many curves. Display of <name> <direction> [<froude>] [in body <body>] ignored".
void TooMany(const Read& r, bool froude, bool body) {
    MSGPUT("Too many curves. Display of $$$$$$$$ $$$.$");
    MSGFTX(Trimmed(r.name));
    MSGFRE(r.direction);
    if (froude) {
        MSGATX(1, "$$.$$");
        MSGFRE(r.froude);
    }
    if (body) {
        MSGATX(1, "in body $$$$$$$$");
        MSGFTX(Trimmed(r.body));
    }
    MSGATX(1, "ignored");
}

}  // namespace

void DISRV1(std::int32_t nb, const std::string* bodies, std::int32_t nr, const std::string* names,
            std::int32_t nd, const float* directions, std::int32_t nf, const float* froudes,
            std::int32_t& status) {
    const float eps = OBMCON(1);
    graphs::Frame frame(nf, froudes, status);
    std::int32_t abscissa = 1, ordinate = 1, unit = 1;
    DAGEIC("ABSCISSA AXIS", abscissa);
    DAGEIC("ORDINATE VALUES", ordinate);
    DAGEIC("ORDINATE UNITS", unit);
    // Settings outside the known range fall back to the plain form: stored frequency for the
    // abscissa, and amplitude curves for the ordinate. Ordinate 2 stands for phase with amplitude
    // and 3 for real with imaginary part.
    if (abscissa < 2 || abscissa > 5) abscissa = 1;
    if (ordinate != 2 && ordinate != 3) ordinate = 1;

    // The phase graph takes the top of the page and all the title lines: the amplitude graph
    // is drawn below it, without titles.
    std::array<std::string, 4> user;
    std::int32_t nt = 0;
    if (ordinate == 2) {
        for (std::int32_t i = 0; i < 4; ++i) {
            user[static_cast<std::size_t>(i)] = std::string(kTitle, ' ');
            DWOTIT("GET", i + 1, user[static_cast<std::size_t>(i)]);
            if (!Blank(user[static_cast<std::size_t>(i)])) ++nt;
        }
        std::int32_t st = 0;
        DWEDIS(st);
        // The amplitude graph gives up 0.05 of the page height for each user title in use, since
        // the phase graph above has to carry them. With two titles its top edge is at 0.6 - 0.1 =
        // 0.5.
        const float viewport[4] = {0.0f, 1.0f, 0.0f, 0.6f - 0.05f * static_cast<float>(nt)};
        if (st == 0) DWSVPT("GRAPH", graphs::kGraph, viewport, st);
        if (st == 0) DWBDIS("GRAPH", graphs::kGraph, st);
        if (st != 0) {
            status = -1;
            return;
        }
        // The titles were saved in user above and are blanked here so that the amplitude graph
        // comes out without them. They are put back when the phase graph is set up, so the saving
        // has to come first.
        for (std::int32_t i = 1; i <= 4; ++i) {
            std::string blank(1, ' ');
            DWOTIT("PUT", i, blank);
        }
    }

    const bool with_body = nb > 0, with_froude = frame.FroudeGiven();
    std::vector<float> w(kPoints), re(kPoints), im(kPoints), amplitude(kPoints), phase(kPoints);
    float largest = 0.0f;
    std::string last_abscissa_text;
    std::string line5 = std::string(kTitle, ' '), line6 = std::string(kTitle, ' ');
    std::int32_t phase_curve = -1;

    frame.ForEachBody(nb, bodies, [&](std::string_view body) {
        Read r;
        r.body = std::string(body);
        for (std::int32_t k = 0; k < nr; ++k) {
            r.name = std::string(Trimmed(names[k]));
            r.type = std::string(16, ' ');
            r.text = {std::string(46, ' '), std::string(46, ' '), std::string(46, ' ')};
            std::int32_t complex_flag = 0, st = 0;
            float depth = 0.0f;
            {
                graphs::Silent silent;
                RSTRCC("GET", r.name, r.type, r.text.data(), complex_flag, depth, st);
            }
            // A name that cannot be read is passed over, so the loops may be run over combinations
            // of which only some exist. If none of them yields a curve, the message after the
            // loops says so.
            if (st != 0) continue;
            last_abscissa_text = r.text[1];
            // A function without complex data has neither a phase nor an imaginary part, so it can
            // only appear in the amplitude form.
            if (ordinate != 1 && complex_flag == 0) continue;
            const bool rotation = r.name == "ROLL" || r.name == "PITCH" || r.name == "YAW";
            for (std::int32_t d = 0; d < nd; ++d) {
                r.direction = directions[d];
                for (const float froude : frame.Froudes()) {
                    r.froude = froude;
                    std::int32_t n = 0;
                    {
                        graphs::Silent silent;
                        RSTRDG(r.name, r.direction, froude, n, w.data(), re.data(), im.data(), st);
                    }
                    if (st != 0 || n <= 0) continue;
                    const std::size_t count = static_cast<std::size_t>(std::min<std::int32_t>(n, kPoints));
                    // Both parts are scaled before the amplitude is taken, so all three end up in
                    // degrees: 0.02 rad becomes about 1.15. The phase is unaffected, since it
                    // depends only on the ratio of the parts.
                    if (unit == 2 && rotation)
                        for (std::size_t i = 0; i < count; ++i) {
                            re[i] *= kDegrees;
                            im[i] *= kDegrees;
                        }
                    for (std::size_t i = 0; i < count; ++i) {
                        amplitude[i] = std::hypot(re[i], im[i]);   // no overflow of the squares
                        // The angle of a vector of almost no length is mere rounding noise, so the
                        // phase is set to zero there. Otherwise it lies between -180 and 180
                        // degrees; a real part of 0 with an imaginary part of 2 gives 90.
                        phase[i] = amplitude[i] <= eps ? 0.0f : std::atan2(im[i], re[i]) * kDegrees;
                    }
                    const int length = static_cast<int>(count);
                    if (abscissa == 4) {
                        // Directions are kept in degrees for labels and messages, and only this
                        // call gets radians.
                        ENCFRQ(length, froude, r.direction / kDegrees, w.data());
                    } else if (abscissa == 5) {
                        // The factor is 1 / (2 pi), so 6.283 rad/s becomes 1 Hz. The order of the
                        // points does not change, so the other arrays need no rearranging.
                        for (std::size_t i = 0; i < count; ++i) w[i] *= 0.5f / std::numbers::pi_v<float>;
                    } else {
                        ABSCNV(abscissa, depth, length, w.data(), amplitude.data());
                        // A period or wave length falls as frequency rises, so the points change
                        // order: 0.5 and 1.0 rad/s become 12.57 and 6.28 s. The call above sees
                        // only the abscissae and the amplitudes, so the other three arrays are
                        // reversed here to stay matched with them point by point.
                        if (abscissa == 2 || abscissa == 3) {
                            std::reverse(phase.begin(), phase.begin() + length);
                            std::reverse(re.begin(), re.begin() + length);
                            std::reverse(im.begin(), im.begin() + length);
                        }
                    }
                    largest = std::max(largest, *std::max_element(amplitude.begin(), amplitude.begin() + length));

                    const std::span<const float> x(w.data(), count);
                    std::int32_t x_id = -1, a_id = -1, b_id = -1;
                    // The abscissae are stored once and shared by both curves of a pair. Each
                    // later step depends on the one before, so the first refusal ends the chain
                    // and the whole combination is reported as one curve too many.
                    bool drawn = frame.Vector(x, x_id);
                    if (ordinate == 3) {
                        drawn = drawn && frame.Vector({re.data(), count}, a_id) &&
                                frame.Vector({im.data(), count}, b_id) &&
                                frame.Curve(x_id, a_id, "Real part") &&
                                frame.Curve(x_id, b_id, "Imaginary part");
                    } else {
                        drawn = drawn && frame.Vector({amplitude.data(), count}, a_id);
                        if (ordinate == 2) drawn = drawn && frame.Vector({phase.data(), count}, b_id);
                        if (ordinate == 1) {
                            graphs::Label label(with_body, r.body,
                                        !with_body && r.general() ? std::string_view(r.text[0]) : r.name);
                            label.Add("Dir=", r.direction, 6, 1);
                            if (with_froude) label.Add("Fro=", froude, 6, 2);
                            drawn = drawn && frame.Curve(x_id, a_id, label.Text());
                        } else {
                            // The phase curve's number is kept because that curve belongs to the
                            // other graph; it is added there after the amplitude graph is
                            // finished.
                            drawn = drawn && frame.Curve(x_id, a_id, " ") &&
                                    frame.Curve(x_id, b_id, " ", false, &phase_curve);
                        }
                    }
                    if (!drawn) {
                        TooMany(r, with_froude, with_body);
                        frame.Ignored();
                        continue;
                    }
                    if (ordinate == 1) {
                        if (frame.Curves() == 1) line5 = Padded("Amplitude of Response Variable", kTitle);
                        continue;
                    }
                    line5 = LineFive(ordinate, r);
                    line6 = LineSix(r, with_froude, with_body);
                    // Returning false ends the search over bodies as well, which leaves titles 5
                    // and 6 describing the one function shown.
                    return false;   // only the first transfer function found is shown
                }
            }
        }
        return true;
    });

    if (frame.Curves() == 0) {
        frame.Nothing("No Response variable is displayed");
        return;
    }
    graphs::SmallAmplitudesOnAUnitAxis("Y", largest);
    graphs::Frame::Titles titles;
    titles.x = AxisTitle(abscissa, last_abscissa_text);
    titles.y = ordinate == 3 ? "Real / Imaginary part" : "Amplitude";
    // In the phase and amplitude form these two lines are held back for the upper graph, which is
    // written after this one.
    if (ordinate != 2) {
        titles.line5 = &line5;
        titles.line6 = &line6;
    }
    if (!frame.Finish(titles) || ordinate != 2) return;

    // The phase graph above the amplitude graph, with every title line.
    std::int32_t st = 0;
    DWEDIS(st);
    if (st == 0) DWIDIS("GRAPH", graphs::kPhase, st);
    // This must stay the same expression as the top edge of the amplitude graph, so that the two
    // graphs meet without a gap or an overlap.
    const float top = 0.6f - 0.05f * static_cast<float>(nt);
    const float phase_viewport[4] = {0.0f, 1.0f, top, 1.0f};
    const float full[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    if (st == 0) DWSVPT("GRAPH", graphs::kPhase, phase_viewport, st);
    // The amplitude graph has been drawn by now, so its viewport can be set back to the whole
    // page.
    if (st == 0) DWSVPT("GRAPH", graphs::kGraph, full, st);
    if (st == 0) DWBDIS("GRAPH", graphs::kPhase, st);
    if (st != 0) {
        status = -1;
        return;
    }
    std::string adjust = "Adjust";
    DWOGAD("PUT", adjust);
    for (std::int32_t i = 0; i < 4; ++i) DWOTIT("PUT", i + 1, user[static_cast<std::size_t>(i)]);
    DWOTIT("PUT", 5, line5);
    DWOTIT("PUT", 6, line6);
    DWOCUR("ADD", phase_curve, "Points", st);
    if (st != 0) {
        status = -1;
        return;
    }
    // The limits are fixed to the full range the phase can take, with marks at -180, -90, 0, 90
    // and 180, instead of following the values of the curve.
    bool fixed = true;
    float low = -180.0f, high = 180.0f, step = 90.0f;
    DWOALM("PUT", "Y", fixed, low, high, step);
    std::string x_title = titles.x, y_title = "Phase";
    DWOATI("PUT", "X", x_title);
    DWOATI("PUT", "Y", y_title);
    DWDGRA(st);
    if (st != 0) status = -1;
}

}  // namespace quillane
