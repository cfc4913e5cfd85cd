// presentation/graphs/disrsp.cpp: stored curves drawn as they are: response spectra and
// co-spectra with the box of the parameters they share (DISRSP), short-term responses (DISSTR)
// and speed-reduction curves (DISSPC), at most 7 curves a graph.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "eflib/eflib.h"
#include "kestra/kestra.h"
#include "presentation/graphs/graphs.h"
#include "shell/results/results.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"
#include "wavespec/wavespec.h"
#include "wavespec/wavespecdb.h"

namespace quillane {
namespace {

using graphs::Trimmed;

constexpr std::int32_t kMostCurves = 7;
constexpr std::size_t kText = 72;
constexpr std::size_t kShortText = 46;
constexpr std::size_t kBoxLine = 20;
constexpr float kSmall = 1.0e-9f;
constexpr float kRelative = 1.0e-6f;

// " in body <name>" when bodies are given.
void InBody(std::string_view body) {
    // A blank body name means the request was made without bodies, so the message under
    // construction stays as it is. Otherwise the words are appended to it, which is why callers
    // place this call at the exact point where the body belongs in the sentence.
    if (Trimmed(body).empty()) return;
    MSGATX(1, "in body");
    MSGATX(1, Trimmed(body));
}

// A function of the environment library by result-case label, as a graph reads it.
struct Function {
    std::vector<float> x, y;
    std::string type;
    std::array<std::string, 3> text;
    std::array<float, 10> par{};
    std::int32_t npar = 0;
};

// 1 not found, 2 no points, 0 read (the control record with it).
std::int32_t ReadFunction(std::int32_t case_kind, std::int32_t number, Function& f) {
    // The library finds functions by an 8-character label, while users speak of a kind and a
    // number, so the label is looked up first. The callers pass kind 4 for co-spectra, 5 for
    // response spectra and 6 for short-term responses.
    std::string label(8, ' ');
    std::int32_t st = 0;
    EFRCLB(case_kind, number, label, st);
    if (st != 0) return 1;
    f.x.assign(kFunctionValues, 0.0f);
    f.y.assign(kFunctionValues, 0.0f);
    std::int32_t n = 0;
    EFGFXY(label, n, f.x.data(), f.y.data(), st);
    if (st != 0) return 1;
    // Having no points is tested before the control record is fetched, so with result 2 the type,
    // texts and parameters of the function are still unset. Callers may use those only after
    // result 0.
    if (n <= 0) return 2;
    // The buffers hold kFunctionValues points, so a larger count is cut to that before the vectors
    // are shrunk. After this x and y have equal length and hold at least one point.
    n = std::min(n, kFunctionValues);
    f.x.resize(static_cast<std::size_t>(n));
    f.y.resize(static_cast<std::size_t>(n));
    f.type = std::string(16, ' ');
    f.text = {std::string(kText, ' '), std::string(kText, ' '), std::string(kText, ' ')};
    std::int32_t scale[2] = {0, 0};
    // Ten is the length of par, so this count and the array must change together. Later code reads
    // par at fixed places, the water depth from index 8.
    f.npar = 10;
    EFFUNC("GET", label, f.type, f.text.data(), scale, f.npar, f.par.data(), st);
    if (st != 0) return 1;
    return 0;
}

// "[<body>:  ]<number>:  <description>".
std::string CaseLabel(std::string_view body, std::int32_t number, std::string_view description) {
    std::string label;
    // With body BARGE, number 3 and description Head sea the result is "BARGE:  3:  Head sea";
    // with a blank body it is "3:  Head sea". Trimming matters because the description arrives
    // padded with blanks to its full buffer width.
    if (!Trimmed(body).empty()) label = std::string(Trimmed(body)) + ":  ";
    label += std::to_string(number) + ":  " + std::string(Trimmed(description));
    return label;
}

// The parameters a spectrum graph lists, by name, with the values of one curve.
struct Parameters {
    std::vector<std::string_view> names;
    std::vector<float> values;
};
// Names and values are built in the same order and with the same length, so one index serves both.
// For an auto spectrum the values are par[1] to par[6] followed by par[8]; for a co-spectrum they
// are par[1] to par[4] followed by par[8]. A new name must go before Depth, and it shifts which
// entry is read for each name after it.
Parameters Listed(bool cross, const Function& f) {
    static constexpr std::string_view kAuto[] = {"m0", "m1", "m2", "m4", "Hs", "Tz", "Depth"};
    static constexpr std::string_view kCross[] = {"m0", "CorrCoef", "m01", "m02", "Depth"};
    Parameters p;
    if (cross) p.names.assign(std::begin(kCross), std::end(kCross));
    else p.names.assign(std::begin(kAuto), std::end(kAuto));
    // Entries 2 on, the last listed one the water depth (entry 9).
    for (std::size_t k = 0; k + 1 < p.names.size(); ++k) p.values.push_back(f.par[k + 1]);
    p.values.push_back(f.par[8]);
    return p;
}

// The curves drawn from results made from objects that have changed or gone since (each said
// as a warning), for title line 6.
class Stale {
public:
    // Notes the result of the label and number, drawn as a curve of the graph.
    void Note(std::int32_t kind, std::int32_t number, std::string_view result, std::string_view command) {
        std::string label(8, ' ');
        std::int32_t st = 0;
        EFRCLB(kind, number, label, st);
        // An empty answer means there is nothing to report, so the curve is left out of the list.
        // A label that cannot be found is treated the same way, because the condition stops before
        // the second call.
        if (st != 0 || RsStaleNote("FUN", label, std::string(result) + " " + std::to_string(number), "values", command)
                           .empty())
            return;
        // Numbers are collected as text in drawing order. After curves 3 and 7 the string is "3,
        // 7" and the count 2, which makes Line begin with "Curves 3, 7:"; the count only decides
        // between singular and plural.
        numbers_ += (numbers_.empty() ? "" : ", ") + std::to_string(number);
        ++count_;
    }
    // The line, or none when no curve is stale.
    const std::string* Line() {
        if (count_ == 0) return nullptr;
        line_ = (count_ == 1 ? "Curve " : "Curves ") + numbers_ + ": made from objects changed or deleted since";
        return &line_;
    }

private:
    std::string numbers_, line_;
    std::int32_t count_ = 0;
};

bool Same(float a, float b) {
    if (std::fabs(a) > kSmall && std::fabs(b) > kSmall)
        return std::fabs(a - b) <= kRelative * std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) <= kRelative;
}

// The end of a graph of stored curves: the warning when none was drawn, else the axis titles
// from the texts of the last curve read and title line 5.
void Finish(graphs::Frame& frame, std::string_view nothing, std::string_view x_text, std::string_view y_text,
            const std::string& line5, const std::string* line6 = nullptr) {
    if (frame.Curves() == 0) return frame.Nothing(nothing);
    graphs::Frame::Titles titles;
    titles.x = std::string(Trimmed(x_text));
    titles.y = std::string(Trimmed(y_text));
    // Only the address is kept, which is enough here because the titles are used before this
    // function returns. Callers can therefore pass a literal, whose temporary string lives until
    // the call is over.
    titles.line5 = &line5;
    titles.line6 = line6;
    frame.Finish(titles);
}

}  // namespace

namespace graphs {

// A parameter box line: the name from column 1, the value right-justified in columns 9 to 20 in
// the "Pretty" form with 5 digits.
std::string ParameterLine(std::string_view name, float value) {
    // The name is cut or padded to exactly 8 characters so that the values line up under each
    // other. With the 12 of the number this makes the 20 characters that a box line has in DISRSP.
    std::string line(name.substr(0, std::min<std::size_t>(name.size(), 8)));
    line.resize(8, ' ');
    std::string number(12, ' ');
    std::int32_t length = 0;
    RTOTXT(value, "Right", "Pretty", 5, number, 12, length);
    number.resize(12, ' ');
    return line + number;
}

}  // namespace graphs

void DISRSP(bool cross, std::int32_t nb, const std::string* bodies, std::int32_t nn,
            const std::int32_t* numbers, std::int32_t& status) {
    graphs::Frame frame(0, nullptr, status);
    std::int32_t abscissa = 1;
    DAGEIC("ABSCISSA AXIS", abscissa);
    // Option 4 is refused before any spectrum is read, so no curve and no title is produced in
    // that case.
    if (abscissa == 4) {
        MSGPUT("Display of response-spectra is not available");
        MSGATX(1, "versus frequency of encounter");
        MSGUSE(1);
        return;
    }
    const std::string_view opening = cross ? "Response Co" : "Response";
    Stale stale;
    // These variables live outside the body loop because the comparison runs across all bodies and
    // numbers. first keeps the parameters of the first curve drawn, and identical holds one flag
    // for each of them.
    Parameters first;
    std::vector<bool> identical;
    std::string x_text, y_text;
    frame.ForEachBody(nb, bodies, [&](std::string_view body) {
        for (std::int32_t c = 0; c < nn; ++c) {
            Function f;
            const std::int32_t read = ReadFunction(cross ? 4 : 5, numbers[c], f);
            if (read != 0) {
                MSGPUT(opening);
                MSGATX(1, "spectrum $$$$$$$$");
                MSGFIN(numbers[c]);
                if (read == 1) {
                    MSGATX(1, "does not exist");
                    InBody(body);
                } else {
                    InBody(body);
                    MSGATX(1, "has not been calculated.");
                }
                frame.Ignored();
                continue;
            }
            if (Trimmed(f.type) == "RES-SPC-QUADR") {
                MSGPUT("Response spectrum $$$$$$$$");
                MSGFIN(numbers[c]);
                InBody(body);
                MSGATX(1, Trimmed(f.type));
                MSGATX(1, "is of type and will not be displayed");
                frame.Ignored();
                continue;
            }
            const Parameters p = Listed(cross, f);
            const float depth = f.par[8];
            // The conversion works in place on both arrays and needs the water depth, so it comes
            // after the control record has been read and before the curve is handed over.
            ABSCNV(abscissa, depth, static_cast<int>(f.x.size()), f.x.data(), f.y.data());
            // The count is tested first, so an eighth curve is not even offered to the frame. A
            // curve the frame itself refuses takes the same path and gets the same message.
            if (frame.Curves() >= kMostCurves ||
                !frame.Curve(f.x, f.y, CaseLabel(body, numbers[c], f.text[0]))) {
                MSGPUT(cross ? "Too many curves. Display of response co" : "Too many curves. Display of response");
                MSGATX(1, "spectrum $$$$$$$$");
                MSGFIN(numbers[c]);
                InBody(body);
                MSGATX(1, "ignored");
                frame.Ignored();
                continue;
            }
            // This point is reached only for a curve that was accepted, so the axis texts, the
            // stale list and the shared parameters describe what is on the graph and not what was
            // skipped.
            x_text = f.text[1];
            y_text = f.text[2];
            stale.Note(cross ? 4 : 5, numbers[c], cross ? "response co spectrum" : "response spectrum",
                       cross ? "RESPONSE-CO-SPECTRUM" : "RESPONSE-SPECTRUM");
            // The count already includes the curve just added, so 1 means this is the first. Every
            // later curve can only clear flags: if Hs is 2, 2 and 3 for three curves, the flag
            // falls at the third and stays down.
            if (frame.Curves() == 1) {
                first = p;
                identical.assign(p.values.size(), true);
            } else {
                identical.resize(std::min(identical.size(), p.values.size()));
                for (std::size_t k = 0; k < identical.size(); ++k)
                    if (!Same(first.values[k], p.values[k])) identical[k] = false;
            }
        }
        return true;
    });

    if (frame.Curves() == 0) {
        frame.Nothing(cross ? "No Response Co spectrum is displayed" : "No Response spectrum is displayed");
        return;
    }
    // With a single curve all flags are still true, so the box lists all its parameters and the
    // heading says so. The longer heading is exactly 20 characters, the full width of a box line.
    std::vector<std::string> box = {frame.Curves() == 1 ? "Parameter values" : "Identical parameters"};
    for (std::size_t k = 0; k < identical.size(); ++k)
        if (identical[k]) box.push_back(graphs::ParameterLine(first.names[k], first.values[k]));
    // A box holding nothing but its heading is not written, which happens when the curves share no
    // value. The lines are padded first because the library is told one common width for all of
    // them.
    if (box.size() > 1) {
        for (std::string& line : box) line.resize(kBoxLine, ' ');
        std::int32_t count = static_cast<std::int32_t>(box.size());
        DWOPTX("PUT", count, box.data(), static_cast<std::int32_t>(kBoxLine));
    }
    graphs::Frame::Titles titles;
    // The stored axis text describes the abscissa as it was saved, so it is replaced when the
    // values have been turned into periods or lengths.
    titles.x = abscissa == 2 ? "Wave period (seconds)" : abscissa == 3 ? "Wave length (m)" : std::string(Trimmed(x_text));
    titles.y = std::string(Trimmed(y_text));
    const std::string line5 = cross ? "Response Co Spectrum" : "Response Spectrum";
    titles.line5 = &line5;
    titles.line6 = stale.Line();
    frame.Finish(titles);
}

void DISSTR(std::int32_t nb, const std::string* bodies, std::int32_t nn, const std::int32_t* numbers,
            std::int32_t& status) {
    graphs::Frame frame(0, nullptr, status);
    Stale stale;
    std::string x_text, y_text;
    frame.ForEachBody(nb, bodies, [&](std::string_view body) {
        for (std::int32_t c = 0; c < nn; ++c) {
            Function f;
            const std::int32_t read = ReadFunction(6, numbers[c], f);
            if (read != 0) {
                if (read == 1) {
                    MSGPUT("Short term response $$$$$$ does not exist");
                    MSGFIN(numbers[c]);
                    InBody(body);
                } else {
                    MSGPUT("Short term response $$$$$$");
                    MSGFIN(numbers[c]);
                    InBody(body);
                    MSGATX(1, "has not been calculated.");
                }
                frame.Ignored();
                continue;
            }
            // Texts are read into 72 characters but short-term responses use only the first 46 of
            // each, for the label here and for the axis titles below.
            const std::string description = f.text[0].substr(0, kShortText);
            if (frame.Curves() >= kMostCurves || !frame.Curve(f.x, f.y, CaseLabel(body, numbers[c], description))) {
                MSGPUT("Too many curves. Display of short term response");
                MSGATX(1, "$$$$$$");
                MSGFIN(numbers[c]);
                InBody(body);
                MSGATX(1, "ignored");
                frame.Ignored();
                continue;
            }
            x_text = f.text[1].substr(0, kShortText);
            y_text = f.text[2].substr(0, kShortText);
            stale.Note(6, numbers[c], "short term response", "SHORT-TERM-RESPONSE");
        }
        return true;
    });
    Finish(frame, "No short term response is displayed", x_text, y_text, "Short Term Response", stale.Line());
}

void DISSPC(std::int32_t nb, const std::string* bodies, const std::string* names, std::int32_t nn,
            std::int32_t& status) {
    graphs::Frame frame(0, nullptr, status);
    std::string x_text, y_text;
    // One pair of buffers serves every curve, refilled by each read. Only the first count values
    // belong to the current curve, so what lies beyond them may be left from an earlier one.
    std::vector<float> heights(kFunctionValues), froudes(kFunctionValues);
    frame.ForEachBody(nb, bodies, [&](std::string_view body) {
        for (std::int32_t c = 0; c < nn; ++c) {
            const std::string_view name = Trimmed(names[c]);
            std::string text[3] = {std::string(kShortText, ' '), std::string(kShortText, ' '),
                                   std::string(kShortText, ' ')};
            std::int32_t count = 0, st = 0;
            RSSPDG("GET", name, text, count, heights, froudes, st);
            // A negative status means the curve is unknown. Any other status goes on to the count,
            // where a curve without points gets its own message.
            if (st < 0) {
                MSGPUT("Speed curve $$$$$$ does not exist");
                MSGFTX(name);
                InBody(body);
                frame.Ignored();
                continue;
            }
            if (count <= 0) {
                MSGPUT("Speed-reduction curve $$$$$$");
                MSGFTX(name);
                InBody(body);
                MSGATX(1, "has not been calculated.");
                frame.Ignored();
                continue;
            }
            std::string label;
            if (!Trimmed(body).empty()) label = std::string(Trimmed(body)) + ": ";
            label += std::string(name) + ": " + std::string(Trimmed(text[0]));
            const std::size_t n = static_cast<std::size_t>(std::min(count, kFunctionValues));
            if (frame.Curves() >= kMostCurves ||
                !frame.Curve({heights.data(), n}, {froudes.data(), n}, label)) {
                MSGPUT("Too many curves. Display of Speed-reduction curve");
                MSGATX(1, "$$$$$$");
                MSGFTX(name);
                InBody(body);
                MSGATX(1, "ignored");
                frame.Ignored();
                continue;
            }
            x_text = text[1];
            y_text = text[2];
        }
        return true;
    });
    // No sixth title line is passed, since speed-reduction curves are not checked for changed
    // objects as the other two kinds are.
    Finish(frame, "No Speed-reduction curve is displayed", x_text, y_text, "Speed-reduction curve");
}

}  // namespace quillane
