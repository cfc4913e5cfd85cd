// import/rif/rifcommon.cpp: the small pieces every file of the import uses: rounding, fixed
// texts, record reads by key and the presence of a record type.
#include <algorithm>
#include <cmath>
#include <limits>

#include "import/rif/rifint.h"
#include "interface_file/library/library.h"

namespace quillane::rif {

std::int32_t Nint(float value, std::int32_t fallback) {
    const double r = std::round(static_cast<double>(value));
    // The test is negated so that NaN, which fails both comparisons, also takes the fallback. It
    // runs on the double, which holds both limits exactly, so the cast below cannot overflow: 2.5
    // gives 3, while 3e9 gives the fallback.
    if (!(r >= std::numeric_limits<std::int32_t>::min() && r <= std::numeric_limits<std::int32_t>::max()))
        return fallback;
    return static_cast<std::int32_t>(r);
}

std::string Fixed(std::string_view text, std::size_t n) {
    std::string s(text.substr(0, std::min(text.size(), n)));
    s.resize(n, ' ');
    return s;
}

// Strips trailing blanks only; the result views the caller's characters and must not outlive them.
std::string_view Trim(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// A minus sign takes one place of the room: 123 in room 2 gives "12", -45 gives "-4".
std::string Digits(std::int64_t value, std::size_t room) {
    std::string s = std::to_string(value);
    return s.substr(0, std::min(s.size(), room));
}

bool ReadRecord(std::string_view type, std::initializer_list<std::int32_t> keys, Record& record,
                std::int32_t capacity, bool cut_ok) {
    // The buffer only grows, so a reused record keeps its storage; old words may remain beyond
    // count, where At returns 0.
    if (record.words.size() < static_cast<std::size_t>(capacity))
        record.words.resize(static_cast<std::size_t>(capacity));
    std::int32_t status = 0, n = 0;
    GRES73(type, n, keys.begin(), static_cast<std::int32_t>(keys.size()), record.words.data(), capacity,
           status);
    const bool read = status == 0 || (cut_ok && status == 7304);
    // The clamp keeps At inside the buffer whatever length is reported; a failed read leaves the
    // record empty.
    record.count = read ? std::clamp(n, 0, capacity) : 0;
    return read;
}

std::int32_t RecordCount(std::string_view type, std::int32_t* extent) {
    std::int32_t records = 0, nref = 0, status = 0;
    std::int32_t ndim[3] = {0, 0, 0};
    GNRC73(type, records, ndim, nref, status);
    if (status != 0 || records < 0) records = 0;
    if (extent != nullptr) *extent = status == 0 ? std::max(ndim[0], 0) : 0;
    return records;
}

}  // namespace quillane::rif
