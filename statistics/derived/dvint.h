// statistics/derived/dvint.h: what the routines of the derived-variable library share: texts,
// the three texts of a new control record, the lists of a variable,
// the specific point and the motion reference point, and the reads and stores of one
// direction and Froude number. Not for other libraries.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillane::dv {

inline constexpr std::int32_t kGrid = 1001;        // frequencies of one data set
inline constexpr std::int32_t kPairs = 360;        // pairs of one control record
inline constexpr std::int32_t kGrid2 = 40000;      // frequency pairs of a second-order read
inline constexpr std::size_t kTextLength = 72;

std::string_view Trim(std::string_view text);
std::string Padded(std::string_view text, std::size_t length);
std::string Upper(std::string text);

// The control record of a variable (first or second order).
struct Control {
    std::string type = std::string(16, ' ');
    std::string text[3] = {std::string(kTextLength, ' '), std::string(kTextLength, ' '),
                           std::string(kTextLength, ' ')};
    std::int32_t complex_flag = 1;
    float depth = 0.0f;
    // Description, the frequency label and "Amplitude".
    void Describe(std::string_view description, std::string_view frequency_label);
};
inline constexpr std::string_view kFrequencyLabel = "Angular Frequency (rad/s)";

// RSTRCC / RS2TCC: false when the routine failed (it has reported).
bool GetControl(bool second_order, std::string_view name, Control& c);
bool PutControl(bool second_order, std::string_view name, Control& c);

// The distinct directions and Froude numbers of a first-order variable (RSTRCL).
struct Lists {
    std::int32_t ndir = 0, nfr = 0;
    std::array<float, kPairs> dir{}, fr{};
};
bool ReadLists(std::string_view name, Lists& l);

// One data set of a first-order variable.
struct DataSet {
    std::int32_t n = 0;
    std::vector<float> w = std::vector<float>(kGrid), re = std::vector<float>(kGrid),
                       im = std::vector<float>(kGrid);
};
bool Read(std::string_view name, float direction, float froude, DataSet& d);
bool Store(std::string_view name, float direction, float froude, const DataSet& d);
bool Store(std::string_view name, float direction, float froude, std::int32_t n, const float* w,
           const float* re, const float* im);

// The specific point's coordinates, from "Common Data"; false (reported) when it is unknown.
bool ReadPoint(std::string_view name, float* xyz);
// The point relative to the current data set's motion reference point ("MRP", three values per
// data set); the point stands as given without one.
void LeverArm(const float* point, float* r);

// "TOLER DIR DEG" and "TOLER FROUDE".
struct Tolerances {
    float direction = 0.0f, froude = 0.0f;
};
Tolerances ReadTolerances();
// Index (from 0) of the first list value within tol of v; -1 when none.
std::int32_t Find(float v, const float* list, std::int32_t n, float tol);

// Issues the lines (severity), ending the message.
void Tell(std::int32_t severity, std::initializer_list<std::string_view> lines);

// The largest real or imaginary part a transfer function stores: the amplitude, the square
// root of the sum of their squares, is computed in single precision and must not overflow.
inline constexpr float kLargestPart = 1.3e19f;
// Whether the first n real and imaginary parts typed for the response variable can be stored:
// a NaN or infinity is refused as not a finite number, a part beyond kLargestPart as too large
// for the store, naming it ("<what> <name> is not stored:", severity 2).
bool PartsStorable(std::string_view what, std::string_view name, std::int32_t n, const float* re, const float* im);

}  // namespace quillane::dv
