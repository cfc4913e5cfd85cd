// statistics/spectra/spint.h: what the create and change routines of this library share: the
// directory bracket, reads of dialog items, the frequency grid of the settings, the work area
// and the record's fixed parts. Not for other libraries.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "statistics/spectra/spectra.h"

namespace quillane::spc {

// Remembers the current directory and makes "Common Data" current; the destructor makes the
// remembered one current again. Without a current directory nothing is switched.
class CommonData {
public:
    CommonData();
    ~CommonData();
    CommonData(const CommonData&) = delete;
    CommonData& operator=(const CommonData&) = delete;
    std::int32_t entered() const { return entered_; }

private:
    std::int32_t entered_ = 0;
};

// Dialog reads: true when the item was read (a text is blank-padded to its length).
bool ReadText(std::string_view key, std::size_t length, std::string& text);
bool ReadReal(std::string_view key, float& value);

std::string_view Trim(std::string_view text);
std::string Padded(std::string_view text, std::size_t length);

// The grid of the settings for the directory number: W(1..1001) from element directory of
// "LOWER FREQ" to that of "UPPER FREQ". A directory outside 1..50 or a missing element is
// reported (severity 2) and gives false.
bool SettingsGrid(std::int32_t directory, float* w);

// The statistics work area: the grid and the ordinates.
struct Work {
    std::array<float, kSpectrumPoints> w{};
    std::array<float, kSpectrumPoints> s{};
};
Work& WorkArea();

// Description lines 2 and 3 of every wave-spectrum record.
inline constexpr std::string_view kLine2 = "Angular Frequency (rad/s)";
inline constexpr std::string_view kLine3 = "Energy density ((l**2)*s)";
void FixedLines(std::string* text);   // text[1], text[2] := the two lines, 72 characters

// "Cannot create wave spectrum <name>" / "The name has already been used.", severity 2.
void NameUsed(std::string_view name);
// The report of a failed store or evaluation of the named spectrum, severity 2.
void NotStored(std::string_view name, std::string_view what);

// The wave spectra a model holds at most: the lists that name them have room for no more.
inline constexpr std::int32_t kMostSpectra = 9999;
// True when n more wave spectra fit beside those stored; otherwise the refusal naming n, the
// limit and the room left (severity 2), and false.
bool RoomForSpectra(double n);

// Hs and Tz of a table of m ascending frequencies and densities, interpolated onto 1001
// equidistant frequencies from the first to the last (0 and 0 for a single frequency).
void TableValues(std::int32_t m, const float* w, const float* s, float& hs, float& tz);

}  // namespace quillane::spc
