// eflib/builtin/scatter.h: the writing of a scatter diagram as a WST record of type "SCATTER",
// shared by the built-in diagrams and the transfer from an interface file.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quillane::efb {

// The cells of a scatter diagram, parallel.
struct Scatter {
    std::vector<float> hs, tz, probability;
};

// Resolves the WST and FUN fields once a run; false (reported) when they are not defined.
bool ResolveScatterFields();
// Number of distinct values: a value counts when it differs by more than 0.001 from every value
// counted before it.
std::int32_t CountDistinct(const std::vector<float>& values);
// Whether WST holds the name; the "already exists" warning.
bool ScatterExists(std::string_view name);
void SayScatterExists(std::string_view name);
// Creates the WST record with its three parameters and the cells, each with the spectrum shape
// "PDPM1" and no spreading. 0, or the engine's status (reported with the name) when it refuses.
std::int32_t WriteScatter(std::string_view name, std::string_view text, const Scatter& s,
                          std::int32_t distinct_hs, std::int32_t distinct_tz, float total);
// Creates the FUN record "PDPM1" (type "WAV-SHA-PM", four parameters) unless it exists. 0, or the
// engine's status (reported) when it refuses.
std::int32_t EnsureSpectrumShape();

}  // namespace quillane::efb
