// eflib/efobjects.h: what the object handlers of the library share (SN curves, spreading
// functions, earthquake functions, individual waves, deletion): data-buffer helpers, record
// look-ups by name and the "already exists" report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "eflib/efint.h"

namespace quillane::ef {

inline constexpr std::int32_t kMaxListNames = 9999;

// True when the data buffer holds the key (with a value or marked undefined).
bool Holds(std::string_view key);

// The record of the name in the key field (such as "FUN.NAM"), the name padded to the key
// width; -1 when none or when the field is unknown.
std::int32_t FindByName(const Field& nam, std::string_view name, std::size_t width);

// The type of a FUN record (16 characters).
std::string FunctionType(std::int32_t rec);

// "Function <name> already exists" / "as function type: <type>", severity 2, a new try.
void AlreadyExists(std::string_view name, std::string_view type);

// A Change dialog opened with nothing of its kind to change: "<none>" and "The CHANGE command is
// terminated", severity 2, a new try; status 1.
void NothingToChange(std::string_view none, std::int32_t& status);

// Texts of `len` characters under the key: at most kMaxListNames; status of the data buffer.
std::vector<std::string> GetTexts(std::string_view key, std::size_t len, std::int32_t& status);
// The texts (`len` characters each) under the key; data-buffer status.
std::int32_t PutTexts(std::string_view key, const std::vector<std::string>& texts, std::size_t len);

// The names of the FUN records whose type begins with the type, 8 characters each, at most
// kMaxListNames (EFFLNA).
std::vector<std::string> FunctionNames(std::string_view type);

// A text read from the data buffer as `len` characters; status as the buffer's.
std::string GetText(std::string_view key, std::size_t len, std::int32_t& status);

// Up to `max` reals of a vector key into a zeroed vector of `max`; n the number read (0, with
// status 0, when the key holds nothing). A key holding more than `max` is refused with status 1,
// the message naming `what`, the count and the limit.
std::vector<float> GetReals(std::string_view key, std::string_view what, std::int32_t max, std::int32_t& n,
                            std::int32_t& status);

// A FUN record with its control data and, for n above 0, its points: type (16), the text lines
// (description, then the two given), scale (1, 1), one parameter. Replaces the named record's
// control data when it exists, else creates it. status 0, else the engine's status.
void StoreFunction(std::string_view name, std::string_view type, std::string_view description,
                   std::string_view xtext, std::string_view ytext, float parameter,
                   std::int32_t n, const float* x, const float* y, std::int32_t& status);

// Reset of the handlers' state (the SN-curve dialog and flag, the just-deleted flags, the
// individual-wave handles); EflibResetForTests calls it.
void ResetObjects();
void ResetSnCurves();
void ResetDeletes();
void ResetIndividualWaves();

}  // namespace quillane::ef
