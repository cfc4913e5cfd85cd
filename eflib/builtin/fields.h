// eflib/builtin/fields.h: what the built-in installers and the scatter-diagram transfer share:
// field look-up, texts for messages, and the reset of the field handles each file keeps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "eflib/efint.h"

namespace quillane::efb {

using ef::Padded;
inline std::string Pad(std::string_view text, std::size_t n) { return ef::Padded(text, n); }
inline std::string Trim(std::string_view text) { return std::string(ef::Trimmed(text)); }

// Resolves "TAB.FLD": the table (checked against one already resolved, when not 0) and field.
bool ResolveField(std::string_view key, std::int32_t& table, std::int32_t& field);

// The message template with its first "$" field filled by the text, left-justified: padded to
// the field's width, or the whole text when it is longer (never cut to asterisks).
std::string FillText(std::string_view message, std::string_view text);

// The nearest integer of a word read from a file, halves away from zero; false (value 0) when
// the word is not a finite number within the integer range.
bool WordToInt(float word, std::int32_t& value);

void ResetSncFields();
void ResetScatterFields();
void ResetTransferFields();

}  // namespace quillane::efb
