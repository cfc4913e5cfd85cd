// presentation/graphs/disltr.cpp: the graphs of long-term response (and slamming) results: the
// response against the probability level (DISLTP), against the wave direction at one level
// (DISLTD), and the long-term sectional force diagram along the sections (DISLTS).
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "presentation/graphs/graphs.h"
#include "shell/results/results.h"
#include "statistics/response/response.h"
#include "support/messag/messag.h"

namespace quillane {
namespace {

using graphs::Trimmed;

constexpr std::int32_t kLevels = 10;
constexpr std::int32_t kParameters = 9;
constexpr std::int32_t kAllDirections = 361;   // the entry of all directions together
constexpr std::string_view kNothing = "No long term response is displayed";

bool AllDirections(float direction) { return std::lround(direction) == kAllDirections; }

// True when a long-term result of the name exists (its control record, read silently).
bool Exists(std::string_view name) {
    graphs::Silent silent;
    std::string type(16, ' ');
    std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t st = 0;
    RSLTCC("GET", name, type, text, st);
    return st == 0;
}

// The stored directions of a long-term result, read silently; false when it has no record.
bool StoredDirections(std::string_view name, std::vector<float>& directions) {
    if (!Exists(name)) return false;
    graphs::Silent silent;
    std::int32_t st = 0;
    std::vector<float> froudes(kResponseFroudes);
    directions.assign(kResponseDirections + 1, 0.0f);
    std::int32_t nd = 0, nf = 0;
    RSLTCL(name, nd, directions, nf, froudes, st);
    if (st != 0) return false;
    directions.resize(static_cast<std::size_t>(std::clamp<std::int32_t>(nd, 0, kResponseDirections + 1)));
    return true;
}

// The value at the probability level, read silently; false when there is none.
bool ValueAt(std::string_view name, float direction, float froude, float level, float& value) {
    graphs::Silent silent;
    std::int32_t st = 0;
    RSLTDQ(name, direction, froude, level, value, st);
    return st == 0;
}

// "Too many curves. Display of <label> ignored" at level 1; the status counts the curve.
void TooMany(graphs::Frame& frame, std::string_view label) {
    MSGPUT("Too many curves. Display of");
    MSGATX(1, label);
    MSGATX(1, "ignored");
    frame.Ignored();
}

void Curve(graphs::Frame& frame, const std::vector<float>& x, const std::vector<float>& y, const std::string& label) {
    if (!frame.Curve(x, y, label)) TooMany(frame, label);
}

std::string Left(float value, std::int32_t width, std::int32_t decimals) {
    const std::string field = graphs::Fixed(value, width, decimals);
    const std::size_t first = field.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : field.substr(first);
}

// Runs visit(body, name, its stored directions) in each body for each name of a long-term
// result found (the others are skipped silently).
template <typename Visit>
void ForEachResult(graphs::Frame& frame, std::int32_t nb, const std::string* bodies, std::int32_t nr,
                   const std::string* names, Visit&& visit) {
    frame.ForEachBody(nb, bodies, [&](std::string_view body) {
        for (std::int32_t i = 0; i < nr; ++i) {
            std::vector<float> stored;
            if (StoredDirections(names[i], stored)) visit(body, std::string_view(names[i]), stored);
        }
        return true;
    });
}

// The finishing of DISLTP and DISLTD: the X axis title, "Response", the legend title and title
// line 5 of the kind, line 6 when given; the warning when nothing was drawn.
void Finish(graphs::Frame& frame, bool slamming, std::string x, const std::string* line6) {
    if (frame.Curves() == 0) return frame.Nothing(kNothing);
    const std::string legend = slamming ? "Specific Point" : "Response Variable";
    const std::string line5 = slamming ? "Long Term Slamming Response" : "Long Term Response";
    frame.Finish({std::move(x), "Response", &legend, &line5, line6});
}

// Texts of the degrees of freedom of a sectional force.
constexpr std::array<std::string_view, 6> kFreedom = {
    "Axial force in X direction",    "Shear force in Y direction",  "Shear force in Z direction",
    "Torsional moment about X axis", "Bending moment about Y axis", "Bending moment about Z axis",
};

}  // namespace

void DISLTP(bool slamming, std::int32_t nb, const std::string* bodies, std::int32_t nr,
            const std::string* names, std::int32_t nd, const float* directions, std::int32_t nf,
            const float* froudes, std::int32_t& status) {
    graphs::Frame frame(nf, froudes, status);
    ForEachResult(frame, nb, bodies, nr, names, [&](std::string_view body, std::string_view name,
                                                    const std::vector<float>& stored) {
        std::vector<float> wanted(directions, directions + std::max(nd, 0));
        if (!stored.empty() && AllDirections(stored.back())) wanted.push_back(static_cast<float>(kAllDirections));
        for (const float froude : frame.Froudes()) {
            for (const float d : wanted) {
                std::array<float, kLevels> levels{}, values{};
                std::array<float, kParameters> p{};
                std::int32_t n = kLevels, npar = kParameters, st = 0;
                {
                    graphs::Silent silent;
                    RSLTDG(name, d, froude, n, levels.data(), values.data(), npar, p.data(), st);
                }
                if (st != 0) continue;
                n = std::clamp(n, 0, kLevels);
                if (p[4] == 0.0f) n = std::min(n, 5);   // a tabulated result: the probability levels only
                if (n <= 0) continue;
                const bool all = AllDirections(d);
                graphs::Label label(nb > 0, body, all ? std::string(Trimmed(name)) + "  All Inc." : std::string(name));
                if (!all) label.Add("Dir=", d, 10, 1);
                if (frame.FroudeGiven()) label.Add("Fro=", froude, 10, 2);
                Curve(frame, std::vector<float>(levels.begin(), levels.begin() + n),
                      std::vector<float>(values.begin(), values.begin() + n), label.Text());
            }
        }
    });
    Finish(frame, slamming, "-Log10(Prob)", nullptr);
}

void DISLTD(bool slamming, std::int32_t nb, const std::string* bodies, std::int32_t nr,
            const std::string* names, float probability, std::int32_t nf, const float* froudes,
            std::int32_t& status) {
    graphs::Frame frame(nf, froudes, status);
    ForEachResult(frame, nb, bodies, nr, names, [&](std::string_view body, std::string_view name,
                                                    const std::vector<float>& stored) {
        for (const float froude : frame.Froudes()) {
            std::vector<float> x, y;
            for (const float d : stored) {
                float value = 0.0f;
                if (AllDirections(d) || !ValueAt(name, d, froude, probability, value)) continue;
                x.push_back(d);
                y.push_back(value);
            }
            if (x.empty()) continue;
            graphs::Label label(nb > 0, body, name);
            if (frame.FroudeGiven()) label.Add("Fro=", froude, 10, 2);
            Curve(frame, x, y, label.Text());
        }
    });
    const std::string line6 = "Probability level: " + Left(probability, 10, 4);
    Finish(frame, slamming, "Wave Direction", &line6);
}

void DISLTS(std::int32_t nb, const std::string* bodies, std::int32_t dof, float probability,
            std::int32_t nd, const float* directions, std::int32_t lowest, std::int32_t highest,
            std::int32_t nf, const float* froudes, std::int32_t& status) {
    graphs::Frame frame(nf, froudes, status);
    if (dof < 1 || dof > 6) {
        MSGPUT("The degree of freedom");
        MSGAIN(1, dof);
        MSGATX(1, "is not one of 1 to 6");
        return frame.Nothing(kNothing);
    }
    frame.ForEachBody(nb, bodies, [&](std::string_view body) {
        for (const float froude : frame.Froudes()) {
            for (std::int32_t k = 0; k < nd; ++k) {
                const float d = directions[k];
                std::vector<float> x, y;
                for (std::int64_t section = lowest; section <= highest; ++section) {
                    const std::string name = "SECL" + std::to_string(section) + std::to_string(dof);
                    float value = 0.0f;
                    if (!Exists(name) || !ValueAt(name, d, froude, probability, value)) continue;
                    x.push_back(static_cast<float>(section));
                    y.push_back(value);
                }
                if (x.empty()) continue;
                graphs::Label label(nb > 0, body, "Dir=" + Left(d, 10, 1));
                if (frame.FroudeGiven()) label.Add("Fro=", froude, 10, 2);
                Curve(frame, x, y, label.Text());
            }
        }
        return true;
    });
    if (frame.Curves() == 0) return frame.Nothing(kNothing);
    const std::string force(kFreedom[static_cast<std::size_t>(dof - 1)]);
    const std::string line5 = "Long Term Response, Sectional Force Diagram";
    const std::string line6 = force + " for probability level " + Left(probability, 10, 4);
    frame.Finish({"Section number", force, nullptr, &line5, &line6});
}

}  // namespace quillane
