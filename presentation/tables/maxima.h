// presentation/tables/maxima.h: the maximum lists of the short-term tables, internal to the
// print tables. While a short-term table prints its Maximum variant, every response level is
// offered to the lists of its response variable: the largest level per wave direction and per
// wave spectrum. The lists are printed as free text of the current print when the response
// variable changes and at the end of the table, followed, when asked for, by the design wave:
// the regular wave that gives the largest level, with its steepness check.
//
// The lists, the current response name, the print's handle and the overall maximum live for
// the whole run; a table's operation 1 empties the lists (MaxListsStart).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// One entry of the per-spectrum list (label, direction) or of the per-direction list. The label
// is kept once for the run in the lists' own store; entries name it without copying it.
struct MaxEntry {
    std::string_view label;  // 24 characters, blank-padded; valid for the run
    float direction = 0.0f;  // degrees
    float level = 0.0f;
    std::int32_t number = 0; // the record's number
};

// Empties both lists and makes the handle the print they are printed into.
void MaxListsStart(std::int32_t handle);

// Offers one response level of the record (its number and the first line of its descriptive
// text, "NAME  Dir=dd.d  SPECTRUM..."). pair: the 1-based position of the pair in a record of a
// spectrum range of `pairs` pairs (the label is rebuilt to name that spectrum when the range
// holds that many, else to name the range and the position), or 0 (the label as it stands).
// probability: handed on to MAXPRT when the response variable changes. A text the lists cannot
// read (no "Dir=", no number after it, nothing after the direction) is reported at level 1 and
// not offered.
void MAXRDW(std::int32_t number, std::string_view text, float level, std::int32_t pair,
            float probability, std::int32_t pairs = 0);

// Makes the name current and each list the one entry of the arguments.
void MAXINI(std::string_view name, float direction, std::string_view label, float level,
            std::int32_t number);

// Prints the lists of the current response name into the print of the handle and, when the
// design wave is asked for in the Maximum variant, the design wave; a probability above 0 is
// printed with it.
void MAXPRT(std::int32_t handle, float probability);

// The design wave of the current response name: amplitude, period (s), direction (degrees),
// check 1 when the amplitude exceeds the limit (0 when not, -1 when a record read failed), the
// amplitude limit; status non-zero when a record cannot be read or the transfer function has no
// stored direction (reported at level 1).
void FINDDW(float& amplitude, float& period, float& direction, std::int32_t& check, float& limit,
            std::int32_t& status);

// The amplitude limit of the steepness check for a wave of the period (s) under the 100-year
// wave height h100: half the limiting height 0.22 T^2 up to 6 s, T^2 / ((0.6 / h100)(T^2 - 36)
// + 4.5) above.
float SteepnessLimit(float period, float h100);

// The "Current body: " line and a blank line when "MULTIPLE BODY" is 1 or more; false when the
// user stopped the print.
bool ShortTermBodyLine(std::int32_t handle);

// The lists as they stand (tests and the benchmark).
const std::vector<MaxEntry>& MaxPerSpectrum();
const std::vector<MaxEntry>& MaxPerDirection();
const std::string& MaxResponseName();

}  // namespace quillane
