// presentation/graphs/dissfd.cpp: the graphs across a structure rather than against frequency:
// the sectional force diagram (the amplitude of one sectional force component at each section,
// one curve per frequency, wave direction and Froude number) and the specific points projected
// on a coordinate plane.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "kestra/kestra.h"
#include "presentation/graphs/graphs.h"
#include "shell/results/results.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"

namespace quillane {
namespace {

using graphs::Trimmed;

// The component of each degree of freedom of a section.
constexpr std::array<std::string_view, 6> kComponents = {
    "Axial force in X direction",    "Shear force in Y direction",  "Shear force in Z direction",
    "Torsional moment about X axis", "Bending moment about Y axis", "Bending moment about Z axis",
};

// The transfer function of a section's degree of freedom: "SECL", the section, the degree.
std::string SectionName(std::int32_t section, std::int32_t dof) {
    return "SECL" + std::to_string(section) + std::to_string(dof);
}

// The value of a fixed-point field, left-justified without the field's blanks.
std::string Value(float value, std::int32_t width, std::int32_t decimals) {
    const std::string field = graphs::Fixed(value, width, decimals);
    return std::string(Trimmed(field.substr(std::min(field.find_first_not_of(' '), field.size()))));
}

// "[<body>:  ]Freq=<f>[  Fro=<u>]  Dir=<d>", cut to the label length.
std::string SectionLabel(std::string_view body, float frequency, bool with_froude, float froude, float direction) {
    std::string label = body.empty() ? std::string() : std::string(Trimmed(body)) + ":  ";
    label += "Freq=" + Value(frequency, 10, 3);
    if (with_froude) label += "  Fro=" + Value(froude, 10, 2);
    label += "  Dir=" + Value(direction, 7, 2);
    if (label.size() > graphs::kLabelLength) label.resize(graphs::kLabelLength);
    return label;
}

// A coordinate of the point by its letter: X, Y, else Z.
float Coordinate(const float* xyz, char letter) {
    switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'X': return xyz[0];
    case 'Y': return xyz[1];
    default: return xyz[2];
    }
}

// A box line: the letter in column 1, the value right-justified in columns 3 to 20.
std::string BoxLine(char letter, float value) {
    std::string field(18, ' ');
    std::int32_t length = 0;
    RTOTXT(value, "Right", "Pretty", 5, field, 18, length);
    return std::string(1, letter) + " " + field;
}

}  // namespace

void DISSFD(std::int32_t nb, const std::string* bodies, std::int32_t nq, const float* frequencies,
            std::int32_t dof, std::int32_t nd, const float* directions, std::int32_t lowest,
            std::int32_t highest, std::int32_t nf, const float* froudes, std::int32_t& status) {
    graphs::Frame frame(nf, froudes, status);
    const std::string component(dof >= 1 && dof <= 6 ? kComponents[static_cast<std::size_t>(dof - 1)] : "");
    std::vector<float> sections, amplitudes;

    frame.ForEachBody(nb, bodies, [&](std::string_view body) {
        for (std::int32_t q = 0; q < nq; ++q) {
            for (std::int32_t d = 0; d < nd; ++d) {
                for (const float froude : frame.Froudes()) {
                    sections.clear();
                    amplitudes.clear();
                    for (std::int32_t s = lowest; s <= highest; ++s) {
                        const std::string name = SectionName(s, dof);
                        // A section without its transfer function, or without a value at the
                        // frequency, direction and Froude number, is left out alone.
                        std::string type(16, ' ');
                        std::string text[3] = {std::string(46, ' '), std::string(46, ' '), std::string(46, ' ')};
                        std::int32_t complex_flag = 0, st = 0;
                        float depth = 0.0f, re = 0.0f, im = 0.0f;
                        graphs::Silent silent;
                        RSTRCC("GET", name, type, text, complex_flag, depth, st);
                        if (st != 0) continue;
                        RSTRDV(name, directions[d], froude, frequencies[q], re, im, st);
                        if (st != 0) continue;
                        sections.push_back(static_cast<float>(s));
                        amplitudes.push_back(std::hypot(re, im));   // no overflow of the squares
                    }
                    if (sections.empty()) continue;
                    const std::string label =
                        SectionLabel(body, frequencies[q], frame.FroudeGiven(), froude, directions[d]);
                    if (!frame.Curve(sections, amplitudes, label)) {
                        MSGPUT("Too many curves. Display of " + label + " ignored");
                        frame.Ignored();
                    }
                }
            }
        }
        return true;
    });

    if (frame.Curves() == 0) return frame.Nothing("No Sectional force diagram is displayed");
    const std::string title = "Sectional Force Diagram";
    graphs::Frame::Titles titles;
    titles.x = "Section number";
    titles.y = component;
    titles.legend = &title;
    titles.line5 = &title;
    titles.line6 = &component;
    frame.Finish(titles);
}

void DISSPP(std::int32_t np, const std::string* names, std::string_view plane, std::int32_t& status) {
    graphs::Frame frame(0, nullptr, status);
    const char across = plane.empty() ? 'X' : static_cast<char>(std::toupper(static_cast<unsigned char>(plane[0])));
    const char up = plane.size() < 2 ? 'Y' : static_cast<char>(std::toupper(static_cast<unsigned char>(plane[1])));
    std::string text(72, ' ');
    float xyz[3] = {0.0f, 0.0f, 0.0f};
    for (std::int32_t i = 0; i < np; ++i) {
        const std::string name(Trimmed(names[i].substr(0, std::min<std::size_t>(names[i].size(), 8))));
        std::string t(72, ' ');
        float p[3] = {0.0f, 0.0f, 0.0f};
        std::int32_t st = 0;
        RSSPPG(name, t, p, st);
        if (st != 0) continue;   // reported by the access routine
        const float x[1] = {Coordinate(p, across)}, y[1] = {Coordinate(p, up)};
        if (!frame.Curve(x, y, name)) {
            MSGPUT("Too many points. Display of $$$$$$$$");
            MSGFTX(name);
            MSGATX(1, "ignored");
            frame.Ignored();
            continue;
        }
        text = t;
        std::copy(p, p + 3, xyz);
    }
    if (frame.Curves() == 0) return frame.Nothing("No Specific point is displayed");

    const bool one = frame.Curves() == 1;
    if (one) {
        // Axes centred on the point with a span of 20, unless the user fixed them.
        for (const auto& [axis, letter] : {std::pair{"X", across}, std::pair{"Y", up}}) {
            bool fixed = false;
            float low = 0.0f, high = 0.0f, step = 0.0f;
            DWOALM("GET", axis, fixed, low, high, step);
            if (fixed) continue;
            const float centre = Coordinate(xyz, letter);
            fixed = true;
            low = centre - 10.0f;
            high = centre + 10.0f;
            step = 2.0f;
            DWOALM("PUT", axis, fixed, low, high, step);
        }
        std::string box[3] = {BoxLine('X', xyz[0]), BoxLine('Y', xyz[1]), BoxLine('Z', xyz[2])};
        std::int32_t count = 3;
        DWOPTX("PUT", count, box, 20);
    }
    const std::string line5 = "Specific Point";
    graphs::Frame::Titles titles;
    titles.x = std::string(1, across);
    titles.y = std::string(1, up);
    titles.line5 = &line5;
    if (one) titles.line6 = &text;
    frame.Finish(titles);
}

}  // namespace quillane
