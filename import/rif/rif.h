// import/rif/rif.h: the import of a results interface file into the model file: opening the
// file (a KIN file in place, a KIF or KIU file copied into a scratch KIN file), the record types
// of such a file, the transfer of one body or sub-body (body record, settings, wave directions,
// first-order transfer functions), their global matrices and the second-order transfer
// functions of a body condition.
//
// Every routine works on the interface-file library's current input file and on the model
// file's current directory, which the caller has made the body's own data set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillane {

// ---------------------------------------------------------------- opening

// Makes prefix + name + ".KIN/.KIF/.KIU" (kind: its first three characters) the current input
// and output file on slot 1 (slot := 1). A KIF or KIU file is copied record by record, up to
// "IEND", into a scratch KIN file declared with the record types below, and closed afterwards.
// status 0; -1 after a failure (reported at severity 2, the path on the second line), also when
// the copy stopped at a negative status (reported; slot 1 is still made current then).
void RIFOPN(std::string_view prefix, std::string_view name, std::string_view kind,
            std::int32_t& slot, std::int32_t& status);
// Declares the 27 record types of a results interface file, in their fixed order, on the
// current output file (key ranges 10, 12, 10). status 0, or the first negative library status
// (the declaration stops there).
void RIFDEF(std::int32_t& status);

// The most wave directions of a body and frequencies of one direction's transfer function.
inline constexpr std::int32_t kRifMaxHeadings = 360;
inline constexpr std::int32_t kRifMaxFrequencies = 1001;
// Checks the current input file's result cases against what a body takes: at most 360 wave
// directions, at most 1001 frequencies for any direction, and (when the file holds second-order
// results) at most 200 frequencies in the grid of its second-order records. status 0, or -1
// after one message naming the file (path), the count and the limit; nothing is stored.
void RIFLIM(std::string_view path, std::int32_t& status);

// ---------------------------------------------------------------- bodies and sub-bodies

// Transfers one body: its BOD record, "CHAR LENGTH", "FORWARD SPEED", "LOWER FREQ" and "UPPER
// FREQ" at the current directory's element, the wave directions (in "Common Data"), every
// first-order transfer function for each condition (conditions[0..count): WBODCON record
// numbers, speeds: forward speeds) and wave direction in ascending order, and the second-order
// transfer functions. status 0; -1 when the WBODY mode count is outside 1..99 (nothing stored)
// or the second-order references do not fit the heading and frequency lists.
void RIFBOD(std::string_view name, std::string_view text, std::int32_t body, std::int32_t count,
            const float* speeds, const std::int32_t* conditions, float gravity, float density,
            float depth, std::int32_t& status);
// The reduced transfer of sub-body number s (its WSECTION record among the sub-body sections):
// BOD record, the two settings, wave directions and the excitation forces of its W1SEXFRC
// records. status 0, or -1 for a mode count outside 1..99.
void RIFSBD(std::string_view name, std::string_view text, std::int32_t subbody, std::int32_t count,
            const float* speeds, const std::int32_t* conditions, float gravity, float density,
            float depth, std::int32_t& status);

// The description of a general response variable (72 characters): result kind 1..7, component,
// node or element number, stress point or section number.
void RIFRVN(std::int32_t kind, std::int32_t component, std::int32_t first, std::int32_t second,
            std::string& description);

// ---------------------------------------------------------------- global matrices

// The matrices of the body at position first (first == second) or the coupling matrices of an
// ordered pair, from the W1MATRIX records whose condition words equal the two conditions;
// coupled names number the bodies first + offset and second + offset. Total damping (potential
// plus viscous, per potential-damping frequency) when both parts were read. status 0.
void RIFMAT(std::int32_t first, std::int32_t second, std::int32_t first_condition,
            std::int32_t second_condition, float depth, std::int32_t offset, std::int32_t& status);
// The same for sub-body s from its W1SMATRX records (no anchoring restoring). status 0.
void RIFSMT(std::int32_t subbody, std::int32_t condition, float depth, std::int32_t& status);

// ---------------------------------------------------------------- second order

// Stores the second-order transfer functions of one body condition (WBODCON record number)
// from the six second-order record types, on the headings, frequencies and reference table
// that RIFBOD prepared for the body (without them nothing is stored). status 0, or -1 when a control record could not be
// written or a record type could not be read.
void RIFQTF(float froude, std::int32_t condition, float depth, std::int32_t& status);

// The most memory the second-order work data held at one time since the last reset (bytes).
std::size_t RifSecondOrderPeakBytes();
void RifResetPeakForTests();
// The limit on the second-order work data of one record type (bytes); a body whose data would
// exceed it gets a message and keeps its first-order results. Tests lower it.
void RifSetSecondOrderLimit(std::size_t bytes);

}  // namespace quillane
