// support/txtlib/txtlib.h: the text library TXTLIB: numbers to text ("Pretty" or an explicit
// run-time format) and back, abbreviation matching against choice lists, in-place edits.
//
// Fixed-length texts: an output or in/out text (std::string&) keeps the size it has on entry
// (its declared length). Lengths returned count characters up to the last one that matters.
// The trimmed length, upper case and the like are in support/auxlib/auxlib.h (LENSTR, UPCASE).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillane {

// Justification word: first character 'C' centre, 'R' right, 'Z' zero fill (ITOTXT only),
// anything else left. length: characters of the number for left, else the field width.
void ITOTXT(std::int32_t value, std::string_view justification, std::string& text,
            std::int32_t field_width, std::int32_t& length);
// Form word: first character 'P' the compact "Pretty" form with digits significant digits
// (0: 6 for a real, 11 for a double; at most 35); first character '(' a run-time format.
void RTOTXT(float value, std::string_view justification, std::string_view form,
            std::int32_t digits, std::string& text, std::int32_t field_width, std::int32_t& length);
void DTOTXT(double value, std::string_view justification, std::string_view form,
            std::int32_t digits, std::string& text, std::int32_t field_width, std::int32_t& length);

// Reads a number. status 0 done (a blank text gives 0), -3 no digit, or the I/O error number.
double TXTTOD(std::string_view text, int& status);
// status 0 done, -1 out of range (result +-2147483647), -2 had a fraction (truncated result),
// -3 no digit, or the I/O error number.
std::int32_t TXTTOI(std::string_view text, int& status);

// Index (from 1) of the choice the word matches (full match or abbreviation, hyphenated words
// abbreviated part by part); 0 none; minus the number of matches when ambiguous.
std::int32_t TXTMCH(std::string_view word, const std::string* choices, std::int32_t nchoices);

// Edits the text in place by the mode word: "Upper", "LOwer", "LEft", "Right", "Center"
// ("Center-L..." seventh letter L: odd blank to the left), "Initial", "+H", "-H", "-T",
// "X:chars".
void TXTADJ(std::string& text, std::string_view mode);
// Appends after LENSTR(text) + n blanks (n < 0 counts as 0), within the text's size.
void TXTAPP(std::string& text, std::int32_t n, std::string_view append);
void TXTAPI(std::string& text, std::int32_t n, std::int32_t value);
// Position of the first character neither blank nor NUL; size + 1 when none.
std::int32_t TXTFNB(std::string_view text);
// Wildcard match ("*" any run, "&" one character), case-sensitive, over the first tlen / plen
// characters.
bool TXTWLD(std::string_view text, std::int32_t tlen, std::string_view pattern, std::int32_t plen);

// Version record of this library (as VERSION_14 of support/messag/messag.h).
void VERSION_17(std::string& name, std::string& description, std::string& version,
                std::string& impl_update, std::string& remark, std::string& build_date);

}  // namespace quillane
