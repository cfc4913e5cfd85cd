// import/wamit/wamit.h: the conversion of WAMIT output files (".GDF", ".1", ".3" or ".2", ".4",
// ".5p", ".fpt", ".6", ".7x/y/z", ".8", ".9") into a scratch KIN file on slot 1 that FILE READ
// then imports as it imports a KIN file: the driver, the reader, the scaling and matching, and
// the record writers.
//
// Files are read free-format through the record-file layer. A WAMIT file opened "OLD" whose exact
// name is missing is taken under the name in the same folder that differs only in letter case
// (".GDF" finds ".gdf"); prefix and name join without a separator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// ---------------------------------------------------------------- driver and reader

// Converts prefix + name + extensions into the scratch KIN file and leaves it attached as the
// current input and output file of slot 1 (slot := 1). status 0 when the file is complete (or a
// library step returned a positive status), -1 after a failure whose message was issued.
void RWCONV(std::string_view prefix, std::string_view name, std::int32_t& slot, std::int32_t& status);
// Reads the reference file open on unit: builds the direction and frequency lists (in order of
// first appearance, at most 360 and 1001) and writes one WDRESREF record per direction and
// frequency, numbered (i - 1) * NF + j. records := ND * NF. status 0 or -1.
void RWRREF(std::int32_t unit, float direction_tolerance, float frequency_tolerance,
            std::int32_t& records, std::int32_t& status);
// Opens the result files selected by iop(1..niop) in their fixed order and hands each to its
// writer. status 0, or -10 when the excitation-force or the matrix writer failed.
void RWREAD(std::string_view prefix, std::string_view name, const std::int32_t* units,
            const std::int32_t* iop, std::int32_t niop, std::int32_t references,
            float direction_tolerance, float frequency_tolerance, float density, float gravity,
            float length, float volume, const float* speed, std::int32_t& offset,
            std::int32_t& status);

// Opens prefix + name + extension "OLD" and "FORMATTED" on unit; when no file has exactly that
// name, the one in the same folder whose name differs only in letter case. iostat as FILOPN.
void RwOpenOld(std::int32_t unit, std::string_view prefix, std::string_view name,
               std::string_view extension, int& iostat);

// ---------------------------------------------------------------- scaling and matching

// Stores the scaling parameters: density, characteristic length, wave amplitude, gravity and
// reference volume.
void RWDIMI(float density, float length, float amplitude, float gravity, float volume);
// The factors f[0..2] of a quantity for one of the conversions "WAMIT-TO-DIM", "WAMIT-TO-ULVEX",
// "DIM-TO-ULVEX", "ULVEX-TO-DIM" (names compared blank-padded over 16 characters); omega is
// used by "ADDED-DAMP" and "VELOCITY". An unknown conversion or quantity, or a call before
// RWDIMI, gives f[0] = -999999 and leaves f[1], f[2].
void RWDIMF(std::string_view conversion, std::string_view quantity, float omega, float* f);
// The result reference number of a direction (radians) and angular frequency (mode 0), or of a
// frequency alone for direction 1 (mode 2). Frequencies below the frequency tolerance take the
// limit slots NF + 1 (zero or positive: infinite frequency) and NF + 2 (negative: zero
// frequency), numbered ND * NF + 1 and ND * NF + 2. status 0, or -1 after the message
// (reference 0).
void RWMTCH(std::int32_t mode, float direction, float omega, std::int32_t& reference,
            float direction_tolerance, float frequency_tolerance, std::int32_t& status);

// ---------------------------------------------------------------- record writers

// Each reads the file open on its unit to its end and writes its records; status 0, or -1
// after its three-line failure message.
void RW1EXF(std::int32_t unit, std::int32_t references, float direction_tolerance,
            float frequency_tolerance, std::int32_t& status);
void RW1MOT(std::int32_t unit, std::int32_t references, float direction_tolerance,
            float frequency_tolerance, std::int32_t& status);
void RW1MAT(std::int32_t unit, std::string_view record_type, std::int32_t references,
            float direction_tolerance, float frequency_tolerance, std::int32_t& status);
void RW1PAP(std::int32_t unit, std::string_view record_type, std::int32_t references,
            float direction_tolerance, float frequency_tolerance, std::int32_t& status);
void RWFKPT(std::int32_t unit, std::int32_t& status);
void RWFLPR(std::int32_t unit, std::string_view record_type, std::int32_t references,
            float direction_tolerance, float frequency_tolerance, std::int32_t& status);
void RWFLVE(std::int32_t unit_x, std::int32_t unit_y, std::int32_t unit_z, std::string_view record_type,
            std::int32_t references, float direction_tolerance, float frequency_tolerance,
            std::int32_t& status);
void RW2HDR(std::int32_t unit, std::string_view record_type, std::int32_t references,
            float direction_tolerance, float frequency_tolerance, std::int32_t& status);
void RW2MDR(std::int32_t unit, std::string_view record_type, std::int32_t references,
            float direction_tolerance, float frequency_tolerance, std::int32_t& status);

// ---------------------------------------------------------------- limits and state

inline constexpr std::int32_t kWamitMaxDirections = 360;
inline constexpr std::int32_t kWamitMaxFrequencies = 1001;   // what a transfer function holds
inline constexpr std::int32_t kWamitMaxModes = 300;

// The lists of the current conversion (directions in radians, frequencies in rad/s), which
// RWRREF builds and RWMTCH reads; tests set them directly.
std::vector<float>& RwDirections();
std::vector<float>& RwFrequencies();
// Forgets the lists and the scaling parameters.
void WamitResetForTests();

}  // namespace quillane
