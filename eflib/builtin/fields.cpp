// eflib/builtin/fields.cpp: the shared helpers of the built-in installers and the transfer.
#include "eflib/builtin/fields.h"

#include <cmath>

#include "eflib/builtin/builtin.h"

namespace quillane {

namespace efb {

bool ResolveField(std::string_view key, std::int32_t& table, std::int32_t& field) {
    const ef::Field f = ef::Resolve(key);
    // A table of 0 means none is resolved yet: the first key of a group sets it and later keys
    // must lie in the same table. On failure both outputs keep their values.
    if (!f.ok || (table != 0 && f.table != table)) return false;
    table = f.table;
    field = f.field;
    return true;
}

std::string FillText(std::string_view message, std::string_view text) {
    const std::size_t from = message.find('$');
    if (from == std::string_view::npos) return std::string(message) + " " + std::string(text);
    std::size_t to = message.find_first_not_of('$', from);
    if (to == std::string_view::npos) to = message.size();
    std::string field(text);
    // "F2" in a field of eight "$" becomes "F2" and six blanks; a longer text pushes the rest of
    // the message to the right.
    if (field.size() < to - from) field.resize(to - from, ' ');
    return std::string(message.substr(0, from)) + field + std::string(message.substr(to));
}

bool WordToInt(float word, std::int32_t& value) {
    value = 0;
    if (!std::isfinite(word)) return false;
    const double r = std::round(static_cast<double>(word));
    // Tested before the cast, since converting a double outside the integer range is undefined.
    if (r < -2147483648.0 || r > 2147483647.0) return false;
    value = static_cast<std::int32_t>(r);
    return true;
}

}  // namespace efb

void EfBuiltinResetForTests() {
    efb::ResetSncFields();
    efb::ResetScatterFields();
    efb::ResetTransferFields();
}

}  // namespace quillane
