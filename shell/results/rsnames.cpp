// shell/results/rsnames.cpp: data sets (making one current, resolving a body selection, the
// body lists of the dialogs), the name lists and counts of the result tables by type, and the
// deletion of a named result with its data records.
#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/eflib.h"
#include "shell/results/results.h"
#include "shell/results/rsint.h"
#include "support/messag/messag.h"
#include "wavespec/wavespec.h"

namespace quillane {
namespace {

using rs::FieldSet;

constexpr std::int32_t kCommonData = 1;
constexpr std::size_t kDataSetName = 16;

// Makes directory 1 current for the life of the object and the directory current on entry
// current again at its end (unless Keep() was called).
class CommonData {
public:
    CommonData() : entered_(rs::CurrentDirectory()) { rs::SwitchDirectory(kCommonData); }
    ~CommonData() {
        if (!keep_) rs::SwitchDirectory(entered_);
    }
    void Keep() { keep_ = true; }
    CommonData(const CommonData&) = delete;
    CommonData& operator=(const CommonData&) = delete;

private:
    std::int32_t entered_;
    bool keep_ = false;
};

bool Blank(std::string_view text) { return rs::Trim(text).empty(); }

// The text blank-padded (or cut) to the width, compared with another such text.
bool SameText(std::string_view a, std::string_view b) { return rs::Trim(a) == rs::Trim(b); }

// An integer read list-directed from the text: the first value up to a blank, comma or slash
// ("r*v" repeats v, a slash or an empty value leaves the value alone). False when the text
// holds no value before its end or the value is no integer.
bool ListDirectedInteger(std::string_view text, std::int32_t& value) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i == text.size()) return false;   // end of the record before a value
    if (text[i] == '/' || text[i] == ',') return true;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != ',' && text[j] != '/') ++j;
    std::string_view token = text.substr(i, j - i);
    if (const std::size_t star = token.find('*'); star != std::string_view::npos) {
        const std::string_view repeat = token.substr(0, star);
        if (repeat.empty() || !std::all_of(repeat.begin(), repeat.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            return false;
        token = token.substr(star + 1);
        if (token.empty()) return true;   // a null value
    }
    std::size_t k = 0;
    bool negative = false;
    if (token[k] == '+' || token[k] == '-') negative = token[k++] == '-';
    if (k == token.size()) return false;
    long long v = 0;
    for (; k < token.size(); ++k) {
        if (!std::isdigit(static_cast<unsigned char>(token[k]))) return false;
        v = v * 10 + (token[k] - '0');
        if (v > static_cast<long long>(INT_MAX) + 1) return false;
    }
    v = negative ? -v : v;
    if (v > INT_MAX || v < INT_MIN) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

// The body number of a data-set name: characters 5 to 17 of it, copied into 20 characters.
bool BodyNumber(std::string_view name, std::int32_t& number) {
    std::string copy(20, ' ');
    for (std::size_t i = 4; i < std::min<std::size_t>(name.size(), 17); ++i) copy[i - 4] = name[i];
    return ListDirectedInteger(copy, number);
}

// The coupling text of two body numbers: each right-justified in two characters (asterisks
// when it does not fit), a dot between.
std::string CouplingText(std::int32_t a, std::int32_t b) {
    auto field = [](std::int32_t n) {
        std::string s = std::to_string(n);
        if (s.size() > 2) return std::string(2, '*');
        return std::string(2 - s.size(), ' ') + s;
    };
    return field(a) + "." + field(b);
}

void Assign(std::string& out, std::string_view text) { out = rs::KeyText(text, out.size()); }

}  // namespace

// ---------------------------------------------------------------- data sets

void RSSUPS(std::string_view name, std::int32_t& status) {
    status = 0;
    CommonData bracket;
    static FieldSet h{"SUP.NAM", "SUP.DDS"};
    h.Resolve();
    const std::int32_t rec = rs::FindByName(h[0], name, kDataSetName);
    if (rec < 0 || !h[1].ok) {
        status = 1;
        return;
    }
    std::int32_t directory = 0;
    DSXI1(JGET, h.Table(1), rec, h.Field(1), directory);
    bracket.Keep();
    rs::SwitchDirectory(directory);
}

void RSSUPL(std::string_view selection, std::string& body, std::string& first, std::string& second,
            std::int32_t& status) {
    status = 0;
    Assign(first, "");
    Assign(second, "");
    std::int32_t number1 = -1, number2 = -1;
    constexpr std::int32_t kMaxSets = 50;
    std::vector<std::string> names(kMaxSets, std::string(17, ' '));
    std::int32_t n = 0;
    {
        CommonData bracket;
        EFFLNA("SUP.NAM", " ", kMaxSets, n, names.data(), 0);
    }
    n = std::clamp(n, 0, kMaxSets);
    for (std::int32_t i = 0; i < n; ++i) {
        if (SameText(names[static_cast<std::size_t>(i)], "COMMON")) {
            names.erase(names.begin() + i);
            --n;
            break;
        }
    }
    const std::string_view sel = rs::Trim(selection);
    const std::size_t g = sel.size();
    std::size_t l = 0;
    bool found = false;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::string& name = names[static_cast<std::size_t>(i)];
        const std::string_view m = rs::Trim(name);
        if (g < m.size() || sel.substr(0, m.size()) != m) continue;
        if (g != m.size() && sel[m.size()] != '-') continue;
        Assign(first, name);
        l = m.size() + 2;
        found = true;
        if (!BodyNumber(name, number1)) {
            status = -1;
            return;
        }
    }
    if (found && g >= l) {
        const std::string_view rest = selection.substr(l - 1);
        for (std::int32_t i = 0; i < n; ++i) {
            const std::string& name = names[static_cast<std::size_t>(i)];
            if (!SameText(rest, name)) continue;
            Assign(second, name);
            if (!BodyNumber(name, number2)) {
                status = -1;
                return;
            }
            break;
        }
    }
    Assign(body, "");
    if (number1 <= 0) {
        status = -1;
    } else if (number2 <= 0) {
        Assign(body, first);
    } else {
        Assign(body, CouplingText(number1, number2));
    }
}

void PCBODL(std::int32_t capacity, std::string* names, std::int32_t& count, std::int32_t& overflow) {
    overflow = 0;
    capacity = std::max(capacity, 0);
    std::int32_t n = std::clamp(count, 0, capacity);
    for (std::int32_t i = 0; i < n; ++i) {
        if (SameText(names[i], "COMMON")) {
            for (std::int32_t k = i; k + 1 < n; ++k) names[k] = names[k + 1];
            names[n - 1].assign(names[n - 1].size(), ' ');
            --n;
            break;
        }
    }
    count = n;
    std::int32_t multiple = 0;
    DAGEIC("MULTIPLE BODY", multiple);
    if (multiple != 1) return;
    std::int32_t appended = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        for (std::int32_t j = 0; j < n; ++j) {
            if (SameText(names[i], names[j])) continue;
            if (n + appended < capacity) {
                std::string& slot = names[n + appended];
                const std::string pair = std::string(rs::Trim(names[i])) + "-" + std::string(rs::Trim(names[j]));
                Assign(slot, pair);
                ++appended;
            } else {
                ++overflow;
            }
        }
    }
    count = n + appended;
}

// ---------------------------------------------------------------- name lists and counts

namespace {

struct TypeGroup {
    const char* field;
    const char* word;
    std::vector<const char*> types;
};

const std::array<TypeGroup, 4>& Groups() {
    static const std::array<TypeGroup, 4> groups = {{
        {"TRC.NAM", "",
         {"BODY-MOTION", "EXCITATION-FORCE", "MEAN-DRIFT-FORCE", "DRIFT-FORCE", "SECTIONAL-FORCE",
          "SEA-SURFACE-ELEV", "GENERAL-RESPONSE", "RES-VAR", "PANEL-PRESSURE", "RELATIVE-MOTION"}},
        {"TRC.NAM", "BASIC", {"BODY-MOTION", "EXCITATION-FORCE", "SECTIONAL-FORCE"}},
        {"2TC.NAM", "DIF",
         {"QTF-DIF-GENERAL", "QTF-DIF-ACCEL", "QTF-DIF-DISP", "QTF-DIF-VELOCITY", "ELEV-DIF",
          "MOTION-DIF", "EXCIT-FOR-DIF"}},
        {"2TC.NAM", "SUM",
         {"QTF-SUM-GENERAL", "QTF-SUM-ACCEL", "QTF-SUM-DISP", "QTF-SUM-VELOCITY", "ELEV-SUM",
          "MOTION-SUM", "EXCIT-FOR-SUM"}},
    }};
    return groups;
}

}  // namespace

void RSNAML(std::string_view field, std::string_view type, std::int32_t capacity, std::int32_t& count,
            std::string* names) {
    count = 0;
    for (const TypeGroup& group : Groups()) {
        if (!SameText(field, group.field) || !SameText(type, group.word)) continue;
        for (const char* t : group.types) {
            if (count >= capacity) break;
            std::int32_t got = 0;
            EFFLNA(field, t, capacity - count, got, names + count, 0);
            count += std::clamp(got, 0, capacity - count);
        }
        return;
    }
    EFFLNA(field, type, capacity, count, names, 0);
    count = std::clamp(count, 0, std::max(capacity, 0));
    if (SameText(field, "SPP.NAM") && count >= 1)
        EFSRTN(count, std::span<std::string>(names, static_cast<std::size_t>(count)));
}

void RSNAMN(std::string_view field, std::string_view type, std::int32_t& count) {
    count = 0;
    const std::string name_field(rs::Trim(field));
    const std::string type_field = name_field.substr(0, std::min<std::size_t>(4, name_field.size())) + "TYP";
    FieldSet h{name_field, type_field};   // resolved on every call
    h.Resolve();
    if (!h[0].ok) return;
    std::int32_t n = 0;
    DSNREC(h.Table(0), n);
    if (Blank(type)) {
        count = n;
        return;
    }
    if (!h[1].ok || h.Table(1) != h.Table(0)) return;
    const std::string_view want = rs::Trim(type);
    std::string stored(16, ' ');
    for (std::int32_t i = 1; i <= n; ++i) {
        std::int32_t rec = -1;
        DSADIX(h.Table(0), h.Field(0), JNONE, i, rec);
        if (rec < 0) continue;
        stored.assign(16, ' ');
        std::int32_t k = 16;
        DSXC1(JGET, h.Table(1), rec, h.Field(1), stored, k);
        if (rs::KeyText(stored, want.size()) == want) ++count;
    }
}

// ---------------------------------------------------------------- deletion

namespace {

// One row of the deletion table: the control table's name field, and (when the result has
// data records) the control record's address field and a field of the data table.
struct DeletionRow {
    const char* name;
    const char* addresses;
    const char* data;
};

// The row of a type, in the order the rows are tested; -1 for none.
int RowOf(std::string_view type) {
    const std::string t(rs::Trim(type));
    const auto prefix = [&](std::string_view p) { return rs::KeyText(type, p.size()) == p; };
    if (t == "RESPONSE" || t == "SLAMMING") return 0;
    if (t == "RES-SPC-CROSS" || t == "RES-SPC-AUTO" || t == "SHO-TRM-RESP" || prefix("WAV-SPC")) return 1;
    if (prefix("RES-VAR")) return 2;
    if (prefix("QTF")) return 3;
    if (t == "SPEC-POINT") return 4;
    if (t == "WORK-ANALY") return 5;
    if (t == "FAT-CALC") return 6;
    return -1;
}

constexpr DeletionRow kRows[] = {
    {"LTC.NAM", "LTC.LTD", "LTD.PAR"}, {"FUN.NAM", nullptr, nullptr},
    {"TRC.NAM", "TRC.TFD", "TRD.FRQ"}, {"2TC.NAM", "2TC.TFD", "2TD.FR1"},
    {"SPP.NAM", nullptr, nullptr},     {"WAC.NAM", "WAC.WAD", "WAD.WAM"},
    {"FAC.NAM", "FAC.FAD", "FAD.HSV"},
};
constexpr std::int32_t kAddressGroup = 20;

FieldSet& DeletionFields() {
    static FieldSet h = [] {
        std::vector<std::string> n;
        for (const DeletionRow& r : kRows) {
            n.emplace_back(r.name);
            n.emplace_back(r.addresses ? r.addresses : r.name);
            n.emplace_back(r.data ? r.data : r.name);
        }
        return FieldSet(std::move(n));
    }();
    return h;
}

// Lowers the counter setting of the kind at the current directory's element.
void LowerCounter(std::string_view key, std::int32_t& status) {
    const std::int32_t element = rs::CurrentDirectory();
    std::int32_t value = 0, n = 1;
    DAGEIA(key, 1, element, n, &value, status);
    // Only a value that was read is lowered: the store would put a guessed value at the end of
    // a shorter array, which is another data set's element.
    if (status != 0 || n != 1) return;
    --value;
    DAPUIA(key, 1, &value, element, status);
}

}  // namespace

void RSDELF(std::string_view name, std::string_view type, std::int32_t& status) {
    status = 0;
    FieldSet& h = DeletionFields();
    h.Resolve();
    const int row = RowOf(type);
    if (row < 0) {
        MSGPUT("RSDELF called with illegal type:");
        MSGATX(1, type);
        MSGUSE(5);
        status = -1;
        return;
    }
    const std::size_t base = static_cast<std::size_t>(row) * 3;
    const rs::Handle& key = h[base];
    const std::int32_t rec = rs::FindByName(key, name);
    if (rec < 0) {
        status = 1;
        return;
    }
    const DeletionRow& r = kRows[row];
    if (r.addresses != nullptr && h[base + 1].ok && h[base + 2].ok) {
        const rs::Handle& adr = h[base + 1];
        const std::int32_t data_table = h.Table(base + 2);
        const std::int32_t n = rs::StoredLength(adr, rec);
        std::int32_t group[kAddressGroup];
        for (std::int32_t pos = 1; pos <= n; pos += kAddressGroup) {
            std::int32_t got = std::min(kAddressGroup, n - pos + 1);
            DEDYIA(JGET, adr.table, rec, adr.field, pos, got, group);
            got = std::clamp(got, 0, kAddressGroup);
            // An address that is no live record of the data table (a damaged list) is left
            // alone: deleting it would hit another record.
            for (std::int32_t i = 0; i < got; ++i)
                if (DSADCK(group[i], data_table)) DSDELR(data_table, group[i]);
        }
    }
    DSDELR(key.table, rec);
    const std::string t(rs::Trim(type));
    // What the result kept of the objects it was made from goes with it.
    if (t == "RES-SPC-AUTO" || t == "RES-SPC-CROSS" || t == "SHO-TRM-RESP") RsDeleteStamps("FUN", name);
    if (t == "WORK-ANALY") RsDeleteStamps("WAC", name);
    if (t == "RES-SPC-AUTO") LowerCounter("MAX_RE_SPEC", status);
    if (t == "RES-SPC-CROSS") LowerCounter("MAX_CO_SPEC", status);
}

namespace {

// Gives the control record of the type's table named from the name to; false when there is none.
bool Rename(std::string_view type, std::string_view from, std::string_view to) {
    FieldSet& h = DeletionFields();
    h.Resolve();
    const int row = RowOf(type);
    if (row < 0) return false;
    const rs::Handle& key = h[static_cast<std::size_t>(row) * 3];
    const std::int32_t rec = rs::FindByName(key, from);
    if (rec < 0) return false;
    std::string text = rs::KeyText(to);
    std::int32_t k = static_cast<std::int32_t>(text.size());
    DSXC1(JPUT, key.table, rec, key.field, text, k);
    return true;
}

}   // namespace

void RsReplaced::SetAside(std::string_view name, std::int32_t& status) {
    status = 0;
    if (RowOf(type_) < 0) return void(status = -1);
    // A name no typed or listed name can be: the line reader refuses control characters.
    static std::int32_t serial = 0;
    std::string hidden;
    do {
        const std::string number = std::to_string(++serial % 10000000);
        hidden = "\x01" + std::string(7 - number.size(), '0') + number;
        FieldSet& h = DeletionFields();
        h.Resolve();
        if (rs::FindByName(h[static_cast<std::size_t>(RowOf(type_)) * 3], hidden) < 0) break;
    } while (true);
    if (!Rename(type_, name, hidden)) return void(status = 1);
    kept_.push_back({rs::KeyText(name), hidden, rs::CurrentDirectory()});
}

void RsReplaced::Drop() {
    const std::int32_t entered = rs::CurrentDirectory();
    std::int32_t st = 0;
    for (const Kept& k : kept_) {
        if (k.directory != rs::CurrentDirectory()) rs::SwitchDirectory(k.directory);
        RSDELF(k.hidden, type_, st);
    }
    kept_.clear();
    if (entered > 0 && entered != rs::CurrentDirectory()) rs::SwitchDirectory(entered);
}

RsReplaced::~RsReplaced() {
    if (kept_.empty()) return;
    const std::int32_t entered = rs::CurrentDirectory();
    std::int32_t st = 0;
    for (auto k = kept_.rbegin(); k != kept_.rend(); ++k) {
        if (k->directory != rs::CurrentDirectory()) rs::SwitchDirectory(k->directory);
        RSDELF(k->name, type_, st);   // what the command stored under the name, if anything
        Rename(type_, k->hidden, k->name);
    }
    if (entered > 0 && entered != rs::CurrentDirectory()) rs::SwitchDirectory(entered);
}

}  // namespace quillane
