// statistics/derived/derived.h: derived response variables: the motion of a specific point from
// the rigid-body motions (first and second order), variables typed in by the user, time
// derivatives, weighted combinations, mirroring onto the opposite wave directions, the "Data"
// change of one direction, the classes of the long-term statistics, and the CREATE
// RESPONSE-VARIABLE back end that hands the dialog's choices to them.
//
// Texts: inputs are std::string_view (blank-padded names; trailing blanks do not count);
// fixed-length outputs are std::string& whose size on entry is the declared length. New
// variables are stored in the current data-storage directory; specific points and wave-direction
// records live in "Common Data". Directions are in degrees unless a routine says radians.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillane {

// ---------------------------------------------------------------- motion at a point

// A new first-order variable NAME: the motion of the specific point along the axis (1 X, 2 Y,
// anything else Z) from the listed rigid-body motions (count names; the mode of each from its
// name, "SURGE" .. "PITCH", anything else yaw), for every direction and Froude number of the
// first listed motion. type 1 acceleration, 2 displacement, 3 velocity, 4 acceleration with the
// gravity part of roll and pitch; reference 1 absolute, 2 relative to the incident wave.
// centre_line: the point is taken at (x, 0, 0) and its z returned in height (else height is
// left alone). A motion whose number of frequencies differs from the first's is left out of
// that direction and Froude number with a warning. status: -1 when a read or store failed or
// the point is unknown (what was stored before stays); otherwise as passed in.
void SPPMOT(std::string_view name, std::string_view description, std::string_view point,
            const std::string* motions, std::int32_t count, std::int32_t type,
            std::int32_t reference, std::int32_t axis, bool centre_line, float& height,
            std::int32_t& status);

// The point's response for one direction (degrees) and Froude number at n frequencies (rad/s).
// matrix: 6 rows (surge .. yaw) by 2n columns (real, imaginary per frequency), column major,
// changed in place (wave term, derivative). point: x, y, z. result: real and imaginary part
// per frequency. depth 0 or less: deep water.
void PNTRBM(std::int32_t n, const float* point, float* matrix, const float* frequencies,
            float gravity, float depth, float direction, float froude, std::int32_t type,
            std::int32_t reference, std::int32_t axis, float* result);

// A new second-order variable NAME: the difference-frequency (order 2) or sum-frequency
// (order 3) motion of the point from the listed second-order motions (mode from the seventh
// character of each name, "1" to "6"), at Froude number 0 over every ordered pair of the first
// motion's directions (first direction outer). type 1 acceleration, 2 displacement, 3
// velocity. status: -1 when a read or store failed, a name has no mode, the point is unknown or
// a read holds another number of frequency pairs than the first read of the call; otherwise
// as passed in.
void SPPMT2(std::string_view name, std::string_view description, std::string_view point,
            const std::string* motions, std::int32_t count, std::int32_t type, std::int32_t axis,
            std::int32_t order, std::int32_t& status);

// ---------------------------------------------------------------- user values

// A new first-order variable from the rows of the data buffer ("UDir", "UFreq", "Real", "Imag"
// or, for "Speed-included", "SFronu", "SUDir", "SUFreq", "SReal", "SImag"), one data set per
// Froude number and direction (within 0.01), frequencies ascending; each stored direction gets a
// wave-direction record (probability 0, statistics "NONE"). status 0; 1 when a column cannot be
// read, is shorter than the last one, no row was given, or anything failed to store.
void USRRVA(std::string_view name, std::string_view description, float depth,
            std::string_view speed_option, std::int32_t& status);

// Orders each run of keys whose neighbours differ by at most tol by the second array (ascending
// for order 1, else descending), in place; perm(k) is the input index (from 1) now at k.
void SRTRUN(std::int32_t order, float tol, std::int32_t n, const float* keys, float* second,
            std::int32_t* perm);

// ---------------------------------------------------------------- derivatives, combinations

// A new first-order variable: the first (DR1RVA) or second (DR2RVA) time derivative of the
// source at the frequency of encounter, for every direction and Froude number of the source.
// status 0; 1 when the source cannot be read, or a direction and Froude number failed to read
// or store (the others are stored).
void DR1RVA(std::string_view name, std::string_view description, std::string_view source,
            std::int32_t& status);
void DR2RVA(std::string_view name, std::string_view description, std::string_view source,
            std::int32_t& status);

// A new first-order variable: the sum of factor times transfer function over the count listed
// variables (names of 72 characters, the first 8 used). A further variable whose directions or
// Froude numbers differ from the first's is left out with a warning, as is a direction and
// Froude number with another number of frequencies. status 0; 1 when the first variable or a
// further variable's lists cannot be read, or a read or store failed.
void CMBRVA(std::string_view name, std::string_view description, const std::string* names,
            const float* factors, std::int32_t count, std::int32_t& status);
// The same for second-order variables of one kind (2 difference, 3 sum frequency) at Froude
// number 0 over every ordered pair of directions. status 0 or 1.
void CMBRV2(std::string_view name, std::string_view description, const std::string* names,
            const float* factors, std::int32_t count, std::int32_t kind, std::int32_t& status);

// ---------------------------------------------------------------- classes

// The class (1 to 9) of a first-order variable by its type (16) and name, and its scale factor
// for water density rho, gravity g and characteristic length length. A type that matches no
// rule leaves both outputs alone.
void RVCLAS(std::string_view name, std::string_view type, float rho, float gravity,
            float length, std::int32_t& klass, float& factor);

// ---------------------------------------------------------------- CREATE and CHANGE

// CREATE RESPONSE-VARIABLE ("Cre+RVa"): the dialog's choices checked and handed to the routine
// of the response type. status 0 created, 1 refused or failed.
void CRERVA(std::int32_t& status);
// The order of a response variable (72): 1 first order, 2 difference, 3 sum frequency, -1 none.
void RVORDR(std::string_view name, std::int32_t& order);
// The common order of count names (72 characters each); -1 when one differs or none is given.
void RVORDL(std::int32_t count, const std::string* names, std::int32_t& order);

// CHANGE RESPONSE-VARIABLE "Mirror": adds to each named variable (count names of 72 characters
// in one area) the directions 360 - d of its directions d (not head or following seas) with the
// sign rule of its name; names without a rule are skipped. The area is blanked. status 0, -1
// when a read or store failed.
void MIRRVA(std::int32_t count, std::string& names, std::int32_t& status);
// CHANGE RESPONSE-VARIABLE "Data": the description and the values of one direction and Froude
// number from the dialog ("Froud", "WavDir", "Freq", "RPart", "IPart"). status 0, 1 refused.
void CHARVV(std::string_view name, std::string_view description, std::int32_t& status);

}  // namespace quillane
