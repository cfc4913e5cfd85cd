// presentation/graphs/frame.cpp: the frame every graph kind of the DISPLAY command follows: the
// Froude list, the body loop, silent lookups, curve labels, curves from data vectors with the
// count of those that did not fit, and the finishing of the graph.
#include <algorithm>

#include "kestra/kestra.h"
#include "presentation/graphs/graphs.h"
#include "shell/callbacks/callbacks.h"
#include "shell/results/results.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"

namespace quillane::graphs {

// Supplies the shared steps by which a graph kind turns looked-up values into a drawn graph. A
// kind constructs a Frame, stores curves through it, then ends with Nothing when no curve was
// counted or with Finish otherwise. The frame holds the caller's status by reference, so that
// variable must outlive it. Messages are composed first and issued by MSGUSE, so a kind words its
// own message before calling Ignored.
std::string_view Trimmed(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    // The result views the caller's characters, so it must be copied before a temporary argument
    // dies.
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

std::string Fixed(float value, std::int32_t width, std::int32_t decimals) {
    std::string text(static_cast<std::size_t>(width), ' ');
    std::int32_t length = 0;
    // Width 10 and 3 decimals give "(F10.3)".
    const std::string form = "(F" + std::to_string(width) + "." + std::to_string(decimals) + ")";
    RTOTXT(value, "Right", form, 0, text, width, length);
    return text;
}

Silent::Silent() { MSGLVL("OFF", 4); }
// Switches the messages on outright instead of restoring an earlier state, so an inner Silent
// would end the silence of an outer one.
Silent::~Silent() { MSGLVL("ON", 4); }

Label::Label(bool with_body, std::string_view body, std::string_view name) {
    if (with_body) text_ = std::string(Trimmed(body)) + ":  ";
    text_ += Trimmed(name);
}

Label& Label::Add(std::string_view key, float value, std::int32_t width, std::int32_t decimals) {
    std::string field = Fixed(value, width, decimals);
    field.erase(0, field.find_first_not_of(' '));
    text_ += "  " + std::string(key) + std::string(Trimmed(field));
    // Cut after each part, so once 60 characters are reached later parts vanish entirely.
    if (text_.size() > kLabelLength) text_.resize(kLabelLength);
    return *this;
}

Frame::Frame(std::int32_t nf, const float* froudes, std::int32_t& status) : status_(status) {
    status_ = 0;
    PCDIRG(directory_);
    froude_given_ = nf > 0;
    // With nf at 0 the pointer is not read and may be null; the single 0 still makes a Froude loop
    // run once.
    if (froude_given_) froudes_.assign(froudes, froudes + nf);
    else froudes_.assign(1, 0.0f);
}

Frame::~Frame() {
    std::int32_t st = 0;
    // The outcome is dropped, so the graph status stays as the kind left it.
    if (directory_ > 0) PCDIRS(directory_, st);
}

bool Frame::MakeCurrent(std::string_view body) {
    std::int32_t st = 0;
    RSSUPS(Trimmed(body), st);
    if (st == 0) return true;
    MSGPUT("Cannot find a body named:");
    MSGATX(1, Trimmed(body));
    MSGUSE(1);
    return false;
}

void SmallAmplitudesOnAUnitAxis(std::string_view axis, float largest) {
    constexpr float kSmall = 1.0e-4f;
    // Written negated so that a NaN also returns here; 5.0E-05 goes on, 2.0E-04 does not.
    if (!(largest <= kSmall)) return;
    bool fixed = false;
    float low = 0.0f, high = 0.0f, step = 0.0f;
    DWOALM("GET", axis, fixed, low, high, step);
    if (fixed) return;
    fixed = true;
    low = 0.0f;
    high = 1.0f;
    step = 0.25f;
    DWOALM("PUT", axis, fixed, low, high, step);
    MSGPUT("The largest amplitude is");
    MSGARE(1, largest, "(1PE10.3)");
    MSGATX(1, "(not above 1.0E-04):");
    MSGPUT("the " + std::string(axis) + " axis is drawn from 0 to 1 and the curves lie on its foot.");
    MSGUSE(1);
}

bool Frame::Vector(std::span<const float> values, std::int32_t& id) {
    std::int32_t st = 0;
    id = -1;
    DWNVEC(id, static_cast<std::int32_t>(values.size()), values.data(), st);
    return st == 0 && id > 0;
}

bool Frame::Curve(std::int32_t x_id, std::int32_t y_id, std::string_view legend, bool add,
                  std::int32_t* curve_id) {
    std::int32_t id = -1, st = 0;
    DWNCUR(x_id, y_id, -1, -1, legend.substr(0, std::min(legend.size(), kLabelLength)), id, st);
    if (st != 0 || id < 0) return false;
    if (add) {
        DWOCUR("ADD", id, "Points", st);
        // The curve is already defined here, but curve_id and the count are still untouched.
        if (st != 0) return false;
    }
    if (curve_id != nullptr) *curve_id = id;
    ++curves_;
    return true;
}

bool Frame::Curve(std::span<const float> x, std::span<const float> y, std::string_view legend,
                  bool add, std::int32_t* curve_id) {
    std::int32_t x_id = -1, y_id = -1;
    // Stops at the first failure: y is stored only after x, and the curve needs both ids.
    return Vector(x, x_id) && Vector(y, y_id) && Curve(x_id, y_id, legend, add, curve_id);
}

void Frame::Ignored() {
    MSGUSE(1);
    ++status_;
}

void Frame::Nothing(std::string_view message) {
    MSGPUT(message);
    MSGUSE(2);
    // Replaces any count: three ignored curves and none drawn end as -1, not 3.
    status_ = -1;
}

bool Frame::Finish(const Titles& titles) {
    std::string x = titles.x, y = titles.y;
    DWOATI("PUT", "X", x);
    DWOATI("PUT", "Y", y);
    if (titles.legend != nullptr) {
        std::string legend = *titles.legend;
        DWOLTI("PUT", legend);
    }
    for (const auto& [number, text] : {std::pair{5, titles.line5}, std::pair{6, titles.line6}}) {
        if (text == nullptr) continue;
        std::string line = *text;
        DWOTIT("PUT", number, line);
    }
    std::int32_t st = 0;
    DWDGRA(st);
    // On success the status keeps its count, so two ignored curves still return 2.
    if (st != 0) {
        status_ = -1;
        return false;
    }
    return true;
}

}  // namespace quillane::graphs
