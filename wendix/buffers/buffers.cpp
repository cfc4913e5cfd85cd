// wendix/buffers/buffers.cpp: the data buffers: named, ordered lists of typed keyed entries, one
// buffer current, "DEFAULT" made by the first operation; the dump form and the buffer text
// file. Failures leave lines in the message buffer and the status record (module "DATABUF").
#include "wendix/buffers/buffers.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <list>
#include <new>

#include "support/messag/messag.h"
#include "wendix/services/sysserv.h"

namespace quillane {

// Keeps the buffers in one file-wide state: a list of buffers, each with its list of entries, and
// a pointer to the current one. A keyed operation makes sure the default buffer exists, finds the
// key in the current buffer, checks the entry's type and then reads or writes the field belonging
// to that type. Puts append an entry when the key is new, whereas value gets report it as missing.
// Linked lists are used so that pointers and the walk's cursor survive later additions. The state
// has no lock, so calls must not overlap between threads.
struct BfEntry {
    std::string key;
    // One of the BF_ codes. It decides which value field below counts and is fixed when the entry
    // is appended; a put of another type is refused, so changing the type means removing the entry
    // first.
    std::uint32_t type = 0;
    // 1 after a scalar put, the element count for a vector, 0 for a fresh entry or an emptied
    // vector. The gets index by this number, so it must match the size of the vector in use.
    std::int32_t nval = 0;
    std::int32_t ival = 0;
    float rval = 0.0f;
    double dval = 0.0;
    // A null text is kept apart from an empty one and is handed back as null by the gets, although
    // a dump prints both as an empty line.
    WdText txt;
    std::vector<std::int32_t> ivc;
    std::vector<float> rvc;
    std::vector<double> dvc;
    std::vector<WdText> tvc;
};

struct BfBuffer {
    std::string name;
    std::list<BfEntry> entries;
    // Has a meaning only while cursor_set is true; before the first walk it is a default iterator
    // that must not be compared or advanced.
    std::list<BfEntry>::iterator cursor;
    bool cursor_set = false;
    // 1 compares keys exactly, 0 ignores case. It belongs to the buffer and survives BfBufClear.
    int exact_keys = 0;
};

namespace {

constexpr const char* kModule = "DATABUF";

struct BufferState {
    std::list<BfBuffer> buffers;
    // Points into the list above, as default_buffer does. List nodes do not move, so both stay
    // valid when buffers are added.
    BfBuffer* current = nullptr;
    BfBuffer* default_buffer = nullptr;
};
BufferState state;

// The table is indexed by the type code itself, so a new code needs a new name here and a higher
// limit; a code outside 1 to 8 yields an empty name.
const char* type_name(std::uint32_t type) {
    static const char* const kNames[] = {"", "INT", "IVC", "REA", "RVC", "DBL", "DVC", "TXT", "TVC"};
    return type >= 1 && type <= 8 ? kNames[type] : "";
}

const char* element_word(std::uint32_t type) {
    switch (type) {
        case BF_IVC: return "int";
        case BF_RVC: return "float";
        case BF_DVC: return "double";
        default: return "text";
    }
}

// The attribute lets the compiler check the arguments against the format at each call.
std::string printf_text(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string printf_text(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The first pass only measures the length and uses up its argument list, so the second pass
    // needs a list of its own.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string r(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    // The size passed includes the terminating null, which lands on the one the string already
    // keeps past its last character.
    if (n > 0) std::vsnprintf(r.data(), r.size() + 1, format, args);
    va_end(args);
    return r;
}

void set_status(std::string_view op, std::int32_t status) { STASET(kModule, op, status, 2); }

// Status codes set in this file: -1 missing key, -2 wrong type, -3 bad index, -11 file not opened,
// -99 out of memory.
void fail_missing(std::string_view op, std::string_view key) {
    MSGPUT("Cannot find any data with key:");
    MSGATX(1, key);
    set_status(op, -1);
}

void fail_type(std::string_view op, std::string_view key, const BfEntry& e, const char* expected) {
    // The key is copied into a string because a string_view need not end in a null, which %s
    // requires.
    MSGPUT(printf_text("Key: %s contains %s data, not %s data", std::string(key).c_str(),
                       type_name(e.type), expected));
    set_status(op, -2);
}

void fail_memory(std::string_view op) {
    MSGPUT("Out of memory in:");
    MSGATX(1, op);
    set_status(op, -99);
}

// Takes the buffer, not the global state, since the comparison mode is set per buffer.
bool keys_match(const BfBuffer& b, std::string_view stored, std::string_view key) {
    return b.exact_keys == 1 ? stored == key : WdTextEqualNoCase(stored, key);
}

// First use: the buffer "DEFAULT" exists and, when none is current, is current.
void ensure_default() {
    if (state.default_buffer) return;
    // BfAppendBuffer does not call back into this function, so there is no recursion. If the
    // append fails, default_buffer stays null and the next operation tries again.
    BfBuffer* b = BfAppendBuffer("DEFAULT");
    if (!b) return;
    state.default_buffer = b;
    // A buffer that was already selected stays current.
    if (!state.current) state.current = b;
}

// Returns the first match in insertion order. It does not create the default buffer, so callers
// run ensure_default before it.
BfEntry* find(std::string_view key) {
    if (!state.current) return nullptr;
    for (BfEntry& e : state.current->entries)
        if (keys_match(*state.current, e.key, key)) return &e;
    return nullptr;
}

// Key, type and the numeric scalar fields are left alone, as the vector puts that call this do not
// use them.
void clear_values(BfEntry& e) {
    e.nval = 0;
    e.txt.reset();
    e.ivc.clear();
    e.rvc.clear();
    e.dvc.clear();
    e.tvc.clear();
    // clear alone keeps the capacity; this asks for the memory of a large old vector to be given
    // back.
    e.ivc.shrink_to_fit();
    e.rvc.shrink_to_fit();
    e.dvc.shrink_to_fit();
    e.tvc.shrink_to_fit();
}

std::string key_or_null(std::string_view key) { return key.empty() ? "NULL" : std::string(key); }

// The entry for a scalar put: found with the right type, or appended. nullptr after a failure.
// trace: makes the trace line, which only a failure needs.
template <class Trace>
BfEntry* scalar_target(std::string_view op, std::string_view key, std::uint32_t type, const Trace& trace) {
    BfEntry* e = find(key);
    if (!e) {
        // The new entry has an nval of 0 until the calling put stores its value and sets it to 1.
        e = BfAppendEntry(key, type);
        if (!e) {
            STATRC(kModule, op, trace());
            return nullptr;
        }
    }
    // Checked before anything is changed, so a put of the wrong type leaves the old value intact.
    if (e->type != type) {
        fail_type(op, key, *e, type_name(type));
        return nullptr;
    }
    return e;
}

// Replaces the whole vector. The member pointer field must belong to the given type code, because
// the gets later choose the field from that code.
template <typename T>
void put_vector(std::string_view op, std::string_view key, std::uint32_t type, std::int32_t count,
                const T* values, std::vector<T> BfEntry::*field) {
    ensure_default();
    BfEntry* e = find(key);
    if (e) {
        if (e->type != type) {
            fail_type(op, key, *e, type_name(type));
            return;
        }
        // The old values go before the new ones are copied, so values must not point into this
        // entry. With a count of 0 or less the entry remains, emptied.
        clear_values(*e);
        if (count <= 0) return;
    } else {
        // An empty put of an unknown key leaves no entry and no error.
        if (count <= 0) return;
        e = BfAppendEntry(key, type);
        if (!e) {
            STATRC(kModule, op, printf_text("key = %s, nval = %d", key_or_null(key).c_str(), count));
            return;
        }
    }
    try {
        (e->*field).assign(values, values + count);
    } catch (const std::bad_alloc&) {
        (e->*field).clear();
        MSGPUT(printf_text("Cannot allocate %s vector of %d values", element_word(type), count));
        fail_memory(op);
        return;
    }
    // Set last, so an allocation failure leaves the entry with an nval of 0 beside an empty
    // vector.
    e->nval = count;
}

// Steps shared by the vector gets; returns the entry and sets first/count, or nullptr.
const BfEntry* vector_source(std::string_view op, std::string_view key, std::uint32_t vtype,
                             std::uint32_t stype, std::int32_t max_count, std::int32_t start,
                             std::int32_t& count) {
    count = 0;
    ensure_default();
    const BfEntry* e = find(key);
    if (!e) {
        fail_missing(op, key);
        return nullptr;
    }
    // A scalar entry also answers a vector get, as a vector of one value. The puts are stricter
    // and accept their own type alone.
    if (e->type != vtype && e->type != stype) {
        std::string expected = std::string(type_name(vtype)) + " or " + type_name(stype);
        fail_type(op, key, *e, expected.c_str());
        return nullptr;
    }
    // A negative start, like one past the end, gives a count of 0 without a message or a status.
    if (start < 0) return nullptr;
    // With nval 5 and start 2 there are 3 left: a max_count of 2 delivers 2, while 0 or 10
    // delivers 3.
    std::int32_t n = e->nval - start;
    if (max_count > 0 && max_count < n) {
        count = max_count;
    } else if (n <= 0) {
        return nullptr;
    } else {
        count = n;
    }
    if (e->type == stype && start != 0) {
        count = 0;
        return nullptr;
    }
    return e;
}

template <typename T>
void get_vector(std::string_view op, std::string_view key, std::uint32_t vtype, std::uint32_t stype,
                std::int32_t max_count, std::int32_t start, std::int32_t& count,
                std::vector<T>& values, const std::vector<T> BfEntry::*field, T BfEntry::*scalar) {
    // Cleared ahead of the checks, so no old values remain when the get delivers nothing.
    values.clear();
    const BfEntry* e = vector_source(op, key, vtype, stype, max_count, start, count);
    if (!e) return;
    try {
        values.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        count = 0;
        MSGPUT(printf_text("Cannot allocate %s vector of %d values", element_word(vtype), count));
        fail_memory(op);
        return;
    }
    // For a scalar entry the count is 1 here, so element 0 exists.
    if (e->type == stype) {
        values[0] = e->*scalar;
        return;
    }
    const std::vector<T>& from = e->*field;
    for (std::int32_t i = 0; i < count; ++i) values[static_cast<std::size_t>(i)] = from[static_cast<std::size_t>(start + i)];
}

std::string quoted(const WdText& text) {
    if (!text) return "\"\"";
    return WdQuoteIfBlank(*text, '"');
}

// Without a path the output goes to standard output, so a null result can come only from a named
// file.
std::FILE* open_output(std::optional<std::string_view> path, const char* mode) {
    if (!path) return stdout;
    return std::fopen(std::string(*path).c_str(), mode);
}

void close_output(std::FILE* f, std::optional<std::string_view> path) {
    // Standard output belongs to the whole program and is flushed, not closed.
    if (path) std::fclose(f);
    else std::fflush(f);
}

}  // namespace

// ---------------------------------------------------------------- buffers

BfBuffer* BfAppendBuffer(std::string_view name) {
    // Does not look for an existing buffer of that name; BfSelectBuffer searches first, and with
    // duplicates BfFindBuffer returns the oldest.
    try {
        state.buffers.emplace_back();
        BfBuffer& b = state.buffers.back();
        b.name = std::string(name);
        return &b;
    } catch (const std::bad_alloc&) {
        fail_memory("BfAppendBuffer");
        MSGPUT("Cannot append buffer with name:");
        MSGATX(1, name);
        return nullptr;
    }
}

BfBuffer* BfFindBuffer(std::string_view name) {
    ensure_default();
    // Buffer names are compared without regard to case; exact_keys concerns entry keys and has no
    // effect here.
    for (BfBuffer& b : state.buffers)
        if (WdTextEqualNoCase(b.name, name)) return &b;
    return nullptr;
}

void BfSelectBuffer(std::string_view name) {
    BfBuffer* b = BfFindBuffer(name);
    // Selecting an unknown name creates the buffer. If that fails, the previous buffer remains
    // current.
    if (!b) b = BfAppendBuffer(name);
    if (!b) {
        MSGPUT("Cannot select buffer named:");
        MSGATX(1, name);
        return;
    }
    state.current = b;
}

void BfSetExactKeys(int flag) {
    ensure_default();
    if (state.current) state.current->exact_keys = flag != 0 ? 1 : 0;
}

void BfBufClear() {
    ensure_default();
    if (!state.current) return;
    state.current->entries.clear();
    // The cursor pointed into the entries just removed, so an unfinished walk ends here.
    state.current->cursor_set = false;
}

// Does not create the default buffer, so the name is empty before the first operation.
std::string BfCurrentName() { return state.current ? state.current->name : std::string(); }

// Prints keys and bare values without types or counts, for reading; BfBufWrite produces the form
// that carries both. The append flag matters only for a named file.
void BfBufDump(std::optional<std::string_view> path, int append) {
    ensure_default();
    if (!state.current) {
        MSGPUT("Cannot dump buffer contents. No current buffer.");
        return;
    }
    std::FILE* f = open_output(path, append != 0 ? "a" : "w");
    if (!f) {
        MSGPUT("Cannot dump buffer contents.");
        // Dereferencing path is valid here because opening fails only when a path was given.
        MSGPUT(printf_text("Cannot open %s for write access.", std::string(*path).c_str()));
        set_status("BfBufDump", -11);
        return;
    }
    for (const BfEntry& e : state.current->entries) {
        std::fprintf(f, "  %s :\n", e.key.c_str());
        switch (e.type) {
            case BF_INT: std::fprintf(f, "      %d\n", e.ival); break;
            // Ten significant digits are more than the nine that identify a float uniquely.
            case BF_REA: std::fprintf(f, "      %.10g\n", static_cast<double>(e.rval)); break;
            case BF_DBL: std::fprintf(f, "      %.15g\n", e.dval); break;
            case BF_TXT: std::fprintf(f, "      %s\n", e.txt ? e.txt->c_str() : ""); break;
            case BF_IVC: for (auto v : e.ivc) std::fprintf(f, "      %d\n", v); break;
            case BF_RVC: for (auto v : e.rvc) std::fprintf(f, "      %.10g\n", static_cast<double>(v)); break;
            case BF_DVC: for (auto v : e.dvc) std::fprintf(f, "      %.15g\n", v); break;
            case BF_TVC:
                for (const auto& t : e.tvc) std::fprintf(f, "      %s\n", t ? t->c_str() : "");
                break;
            default: break;
        }
    }
    close_output(f, path);
}

// Writes comment lines starting with a percent sign, then the entries in insertion order. Scalars
// take one line; vectors give their count first and then one value per line. A named file is
// overwritten.
void BfBufWrite(std::optional<std::string_view> path) {
    ensure_default();
    if (!state.current) {
        MSGPUT("Cannot write buffer contents. No current buffer.");
        return;
    }
    std::FILE* f = open_output(path, "w");
    if (!f) {
        MSGPUT(printf_text("Cannot open %s for write access.", std::string(*path).c_str()));
        MSGPUT("Cannot write buffer contents.");
        set_status("BfBufWrite", -11);
        return;
    }
    std::fputs("% Format:  TYP key value            for INT DBL REA TXT\n", f);
    std::fputs("%     or:  TYP key nval\n", f);
    std::fputs("%          one value per line       for IVC DVC RVC TVC\n", f);
    std::fputs("%     or:  % Comment text, not allowed within xVC data\n", f);
    std::fputs("%\n", f);
    static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    std::tm tm = SyLocalTime();
    // tm_mon counts from 0 and tm_year from 1900; the remainder keeps the index inside the month
    // table.
    std::fprintf(f, "%% Written %02d-%s-%04d %02d:%02d:%02d", tm.tm_mday, kMonths[tm.tm_mon % 12],
                 1900 + tm.tm_year, tm.tm_hour, tm.tm_min, tm.tm_sec);
    if (path) std::fprintf(f, " to: %s", std::string(*path).c_str());
    std::fputs("\n%\n", f);
    for (const BfEntry& e : state.current->entries) {
        // The type name is right-aligned in four columns, so INT is written with one leading
        // blank.
        std::fprintf(f, "%4s %s", type_name(e.type), quoted(e.key).c_str());
        switch (e.type) {
            case BF_INT: std::fprintf(f, " %d\n", e.ival); break;
            case BF_REA: std::fprintf(f, " %.10g\n", static_cast<double>(e.rval)); break;
            case BF_DBL: std::fprintf(f, " %.15g\n", e.dval); break;
            case BF_TXT: std::fprintf(f, " %s\n", quoted(e.txt).c_str()); break;
            case BF_IVC:
                // The count comes from nval and the lines below from the vector itself, so the two
                // must agree for the text to be consistent.
                std::fprintf(f, "%6d\n", e.nval);
                for (auto v : e.ivc) std::fprintf(f, "     %d\n", v);
                break;
            case BF_RVC:
                std::fprintf(f, "%6d\n", e.nval);
                for (auto v : e.rvc) std::fprintf(f, "     %.10g\n", static_cast<double>(v));
                break;
            case BF_DVC:
                std::fprintf(f, "%6d\n", e.nval);
                for (auto v : e.dvc) std::fprintf(f, "     %.15g\n", v);
                break;
            case BF_TVC:
                std::fprintf(f, "%6d\n", e.nval);
                for (const auto& t : e.tvc) std::fprintf(f, "     \"%s\"\n", t ? t->c_str() : "");
                break;
            default: std::fputs("\n", f); break;
        }
    }
    std::fputs("% End of data\n", f);
    close_output(f, path);
}

// ---------------------------------------------------------------- entries

BfEntry* BfAppendEntry(std::string_view key, std::uint32_t type) {
    // No check for an existing key is made: a second entry with the same key would be hidden
    // behind the first. The puts search before they append.
    ensure_default();
    if (!state.current) return nullptr;
    try {
        state.current->entries.emplace_back();
        BfEntry& e = state.current->entries.back();
        e.key = std::string(key);
        e.type = type;
        return &e;
    } catch (const std::bad_alloc&) {
        fail_memory("BfAppendEntry");
        MSGPUT("Cannot append key: ");
        MSGATX(1, key);
        MSGATX(1, " of type:");
        MSGAIN(1, static_cast<std::int32_t>(type));
        return nullptr;
    }
}

// The pointer stays valid until the entry is removed, its buffer is cleared or everything is
// reset.
BfEntry* BfFindEntry(std::string_view key) {
    ensure_default();
    return find(key);
}

void BfRemoveEntry(std::string_view key) {
    ensure_default();
    if (!state.current) return;
    auto& list = state.current->entries;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (keys_match(*state.current, it->key, key)) {
            // Tested before the erase, because erasing invalidates the iterator. Removing the
            // entry a walk stands on ends that walk; removing another one does not disturb it.
            if (state.current->cursor_set && state.current->cursor == it)
                state.current->cursor_set = false;
            list.erase(it);
            // One entry at most is removed, and an unknown key is no error.
            return;
        }
    }
}

std::int32_t BfGetNval(std::string_view key) {
    ensure_default();
    const BfEntry* e = find(key);
    return e ? e->nval : 0;
}

// Length of a text, or of the longest element of a text vector: elements of 2, 7 and no text give
// 7. Other types and missing keys give 0.
std::int32_t BfGetTextLength(std::string_view key) {
    ensure_default();
    const BfEntry* e = find(key);
    if (!e) return 0;
    if (e->type == BF_TXT) return e->txt ? static_cast<std::int32_t>(e->txt->size()) : 0;
    if (e->type == BF_TVC) {
        std::size_t m = 0;
        for (const auto& t : e->tvc)
            if (t) m = std::max(m, t->size());
        return static_cast<std::int32_t>(m);
    }
    return 0;
}

// Null means the key does not exist, and no error is set, so this can be used to test for a key.
WdText BfGetTypeName(std::string_view key) {
    ensure_default();
    const BfEntry* e = find(key);
    if (!e) return std::nullopt;
    return std::string(type_name(e->type));
}

bool BfFirstEntry(std::string& key, std::uint32_t& type) {
    ensure_default();
    if (!state.current) return false;
    BfBuffer& b = *state.current;
    // Starts the walk again from the front; the buffer holds one cursor, so nested walks over the
    // same buffer disturb each other.
    b.cursor = b.entries.begin();
    b.cursor_set = b.cursor != b.entries.end();
    if (!b.cursor_set) return false;
    key = b.cursor->key;
    type = b.cursor->type;
    return true;
}

// Needs a successful BfFirstEntry before it. Entries appended during the walk go to the end of the
// list and are still reached.
bool BfNextEntry(std::string& key, std::uint32_t& type) {
    ensure_default();
    if (!state.current) return false;
    BfBuffer& b = *state.current;
    if (!b.cursor_set) return false;
    ++b.cursor;
    if (b.cursor == b.entries.end()) {
        // Once the end is reached, further calls return false until BfFirstEntry is called again.
        b.cursor_set = false;
        return false;
    }
    key = b.cursor->key;
    type = b.cursor->type;
    return true;
}

// ---------------------------------------------------------------- scalars

void BfPutInt(std::string_view key, std::int32_t value) {
    ensure_default();
    BfEntry* e = scalar_target("BfPutInt", key, BF_INT, [&] {
        return printf_text("key = %s, ival = %d", key_or_null(key).c_str(), value);
    });
    if (!e) return;
    e->nval = 1;
    e->ival = value;
}

void BfPutRea(std::string_view key, double value) {
    ensure_default();
    BfEntry* e = scalar_target("BfPutRea", key, BF_REA, [&] {
        return printf_text("key = %s, rval = %g", key_or_null(key).c_str(), value);
    });
    if (!e) return;
    e->nval = 1;
    // Narrowed to float here, so the digits beyond float precision are lost; BfPutDbl keeps them.
    e->rval = static_cast<float>(value);
}

void BfPutDbl(std::string_view key, double value) {
    ensure_default();
    BfEntry* e = scalar_target("BfPutDbl", key, BF_DBL, [&] {
        return printf_text("key = %s, dval = %g", key_or_null(key).c_str(), value);
    });
    if (!e) return;
    e->nval = 1;
    e->dval = value;
}

void BfPutTxt(std::string_view key, const WdText& text) {
    ensure_default();
    BfEntry* e = scalar_target("BfPutTxt", key, BF_TXT, [&] {
        return printf_text("key = %s, tval = %s", key_or_null(key).c_str(), text ? text->c_str() : "NULL");
    });
    if (!e) return;
    e->txt = text;
    // A null text also counts as one value, so index 0 is valid for BfGetTv1.
    e->nval = 1;
}

namespace {
// The common first part of the scalar gets. The type must match exactly: an integer entry is not
// converted for BfGetRea or BfGetDbl.
const BfEntry* scalar_source(std::string_view op, std::string_view key, std::uint32_t type) {
    ensure_default();
    const BfEntry* e = find(key);
    if (!e) {
        fail_missing(op, key);
        return nullptr;
    }
    if (e->type != type) {
        fail_type(op, key, *e, type_name(type));
        return nullptr;
    }
    return e;
}
}  // namespace

void BfGetInt(std::string_view key, std::int32_t& value) {
    // The result is zeroed first and overwritten only on success, so a failed get never leaves an
    // old value with the caller.
    value = 0;
    if (const BfEntry* e = scalar_source("BfGetInt", key, BF_INT)) value = e->ival;
}

void BfGetRea(std::string_view key, float& value) {
    value = 0.0f;
    if (const BfEntry* e = scalar_source("BfGetRea", key, BF_REA)) value = e->rval;
}

void BfGetDbl(std::string_view key, double& value) {
    value = 0.0;
    if (const BfEntry* e = scalar_source("BfGetDbl", key, BF_DBL)) value = e->dval;
}

void BfGetTxt(std::string_view key, WdText& text) {
    text.reset();
    if (const BfEntry* e = scalar_source("BfGetTxt", key, BF_TXT)) text = e->txt;
}

void BfGetTv1(std::string_view key, std::int32_t index, WdText& text) {
    text.reset();
    ensure_default();
    const BfEntry* e = find(key);
    if (!e) {
        fail_missing("BfGetTv1", key);
        return;
    }
    if (e->type != BF_TXT && e->type != BF_TVC) {
        fail_type("BfGetTv1", key, *e, "TVC or TXT");
        return;
    }
    // Indices start at 0. A single text has an nval of 1, so it accepts index 0 alone, and an
    // emptied vector accepts none.
    if (index < 0 || index > e->nval - 1) {
        MSGPUT(printf_text("Illegal index: %d for %s Key: %s", index, type_name(e->type),
                           std::string(key).c_str()));
        set_status("BfGetTv1", -3);
        return;
    }
    text = e->type == BF_TXT ? e->txt : e->tvc[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------- vectors

void BfPutIvc(std::string_view key, std::int32_t count, const std::int32_t* values) {
    put_vector("BfPutIvc", key, BF_IVC, count, values, &BfEntry::ivc);
}
void BfPutRvc(std::string_view key, std::int32_t count, const float* values) {
    put_vector("BfPutRvc", key, BF_RVC, count, values, &BfEntry::rvc);
}
void BfPutDvc(std::string_view key, std::int32_t count, const double* values) {
    put_vector("BfPutDvc", key, BF_DVC, count, values, &BfEntry::dvc);
}
// Null elements are stored as null and keep their place in the vector.
void BfPutTvc(std::string_view key, std::int32_t count, const WdText* texts) {
    put_vector("BfPutTvc", key, BF_TVC, count, texts, &BfEntry::tvc);
}

void BfGetIvc(std::string_view key, std::int32_t max_count, std::int32_t start,
              std::int32_t& count, std::vector<std::int32_t>& values) {
    get_vector("BfGetIvc", key, BF_IVC, BF_INT, max_count, start, count, values, &BfEntry::ivc,
               &BfEntry::ival);
}
void BfGetRvc(std::string_view key, std::int32_t max_count, std::int32_t start,
              std::int32_t& count, std::vector<float>& values) {
    get_vector("BfGetRvc", key, BF_RVC, BF_REA, max_count, start, count, values, &BfEntry::rvc,
               &BfEntry::rval);
}
void BfGetDvc(std::string_view key, std::int32_t max_count, std::int32_t start,
              std::int32_t& count, std::vector<double>& values) {
    get_vector("BfGetDvc", key, BF_DVC, BF_DBL, max_count, start, count, values, &BfEntry::dvc,
               &BfEntry::dval);
}
void BfGetTvc(std::string_view key, std::int32_t max_count, std::int32_t start,
              std::int32_t& count, std::vector<WdText>& values) {
    // The txt field serves as the scalar here, so a single text is delivered as a vector of one.
    get_vector("BfGetTvc", key, BF_TVC, BF_TXT, max_count, start, count, values, &BfEntry::tvc,
               &BfEntry::txt);
}

// Frees all buffers and sets both pointers to null; entry and buffer pointers obtained earlier
// become invalid. The next operation that needs it makes DEFAULT again.
void BfResetAll() { state = BufferState{}; }

}  // namespace quillane
