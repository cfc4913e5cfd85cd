// wendix/model/registry.cpp: the callback registry, the calls by name in either calling kind,
// the traced callback call, the kept status of the last call by name, and the built-in
// callbacks.
#include "wendix/model/registry.h"

#include <cstdio>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "support/messag/messag.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/menu/textlist.h"

namespace quillane {
namespace {

// The one instance below serves every function of this file. WdCbkReset replaces it as a whole, so
// the default value of a new field must be its start state.
struct RegistryState {
    std::vector<WdCbkEntry> entries;   // registration order
    // The first entry of each name, and of each upper-cased name (95 characters) among the
    // entries of kind 1, which take the name in any letter case; rebuilt after a registration.
    std::unordered_map<std::string, std::size_t> by_name, by_upper_name;
    // True from the start, so the first WdCbkFind builds the indexes.
    bool index_stale = true;
    // Set only through CALSTA mode 2, by the version and text calls; WdCallCbk keeps its status
    // apart from this one.
    std::int32_t call_status = 0;
    int trace_level = 0;
    bool windows_front_end = false;
    bool running = false;
    std::uint64_t calls = 0;
};
RegistryState state;

// The kind of the entry, not of the caller, decides how loosely a name matches: a kind-1
// "Version_0" is found as "VERSION_0", while a kind-2 "CBKMsgOK" is not found as "CBKMSGOK".
bool names_match(const WdCbkEntry& e, std::string_view name) {
    if (e.name == name) return true;
    if (e.kind != 1) return false;
    return WdTextUpper(e.name.substr(0, 95)) == WdTextUpper(name.substr(0, 95));
}

void issue(const std::string& text, int kind, bool also_stdout) {
    WdMsgQueue(text);
    WdMsgOut(kind);
    if (also_stdout) {
        std::fputs(text.c_str(), stdout);
        std::fflush(stdout);
    }
}

// The routine's texts are converted for a framework routine: trailing blanks cut, then written
// back blank-padded to the caller's length.
std::int32_t call_text_routine(const WdRoutine& handle, std::string& text, void* data,
                               bool with_data) {
    // The handle carries no kind, so it is looked up by routine. An empty handle is kept out of
    // that search because it would equal an entry registered without a routine.
    std::int32_t kind = handle.none() ? 0 : WdCbkKind(handle);
    std::int32_t status = 1;
    const auto* with = std::get_if<WdTextDataFn>(&handle.fn);
    const auto* without = std::get_if<WdTextFn>(&handle.fn);
    // The handle must hold the shape this way of calling needs; otherwise nothing is called and
    // status stays 1.
    bool shape_ok = with_data ? with != nullptr : without != nullptr;
    if ((kind == 1 || kind == 2) && shape_ok) {
        if (kind == 1) {
            if (with_data) (*with)(text, data);
            else (*without)(text);
            status = 0;
        } else {
            // The routine works on a trimmed copy: "AB   " arrives as "AB", and its result is
            // padded back to five characters. If memory runs out in the copy or in the routine,
            // the write-back is skipped and -99 is kept.
            try {
                std::string copy = WdStrFromFixed(text);
                if (with_data) (*with)(copy, data);
                else (*without)(copy);
                WdStrToFixed(copy, text);
                status = 0;
            } catch (const std::bad_alloc&) {
                status = -99;
            }
        }
    }
    CALSTA(2, status);
    return status;
}

}  // namespace

int WdCbkRegistry(WdRoutine routine, std::string_view name, std::int32_t kind) {
    if (name.empty()) return 1;
    // Needed for a re-binding too, since a changed kind moves the entry into or out of
    // by_upper_name.
    state.index_stale = true;
    for (WdCbkEntry& e : state.entries) {
        if (names_match(e, name)) {
            // The entry keeps its position and the spelling of its first registration; only
            // routine and kind change.
            e.routine = routine;
            e.kind = kind;
            return 0;
        }
    }
    try {
        state.entries.push_back(WdCbkEntry{std::string(name), kind, routine});
    } catch (const std::bad_alloc&) {
        return -99;
    }
    return 0;
}

// The first entry names_match accepts, found through the two indexes.
const WdCbkEntry* WdCbkFind(std::string_view name) {
    if (state.index_stale) {
        state.by_name.clear();
        state.by_upper_name.clear();
        for (std::size_t i = 0; i < state.entries.size(); ++i) {
            const WdCbkEntry& e = state.entries[i];
            // try_emplace leaves an existing key alone, so the earliest registration wins.
            state.by_name.try_emplace(e.name, i);
            if (e.kind == 1) state.by_upper_name.try_emplace(WdTextUpper(e.name.substr(0, 95)), i);
        }
        state.index_stale = false;
    }
    // The entry count stands for "not found". The lower of the two hits is taken, as a scan in
    // registration order would do. Example: "Abc" of kind 2 at 0, "ABC" of kind 1 at 1, then "Abc"
    // re-bound as kind 1: a search for "ABC" hits 1 by exact name and 0 by upper case, and returns
    // 0.
    std::size_t first = state.entries.size();
    if (auto it = state.by_name.find(std::string(name)); it != state.by_name.end()) first = it->second;
    if (!state.by_upper_name.empty()) {
        auto it = state.by_upper_name.find(WdTextUpper(name.substr(0, 95)));
        if (it != state.by_upper_name.end() && it->second < first) first = it->second;
    }
    // The pointer goes into the vector, so it must not be kept across a registration or a reset.
    return first < state.entries.size() ? &state.entries[first] : nullptr;
}

WdRoutine WdCbkRoutine(std::string_view name) {
    const WdCbkEntry* e = WdCbkFind(name);
    return e ? e->routine : WdRoutine{};
}

std::int32_t WdCbkKind(const WdRoutine& routine) {
    for (const WdCbkEntry& e : state.entries)
        if (e.routine == routine) return e.kind;
    return 0;
}

// On a return of 1 the caller's status is left untouched.
int WdCbkCall(std::string_view name, std::optional<std::string_view> action, std::int32_t& status) {
    WdRoutine routine = WdCbkRoutine(name);
    if (routine.none()) return 1;
    const auto* fn = std::get_if<WdCallbackFn>(&routine.fn);
    if (!fn) return 1;
    // The kind comes from the routine, not from the name: a routine registered under two names is
    // called by the kind of its first entry.
    switch (WdCbkKind(routine)) {
        case 1: (*fn)(action ? *action : std::string_view(" "), status); return 0;
        case 2: (*fn)(action ? *action : std::string_view(), status); return 0;
        default: return 1;
    }
}

std::int32_t WdCallCbk(std::optional<std::string_view> name, std::string_view action) {
    std::string n = name ? std::string(*name) : std::string();
    std::string a(action);
    bool echo_always = state.windows_front_end;
    bool echo_traced = state.windows_front_end && state.trace_level > 0;
    if (state.trace_level > 1) issue("Calling: " + n + "(" + a + ")\n", kWdMsgInfo, echo_always);
    std::int32_t status = 0;
    state.running = true;
    // Counted before the lookup, so names that turn out not to be installed count too.
    ++state.calls;
    // A null name skips the lookup and is reported below as "(NULL)".
    int called = name ? WdCbkCall(*name, action, status) : 1;
    state.running = false;
    if (called != 0) {
        std::string shown = name ? n : std::string("(NULL)");
        // This warning is queued at any trace level; the level only decides, in the Windows front
        // end, whether it is echoed to standard output.
        issue("Unknown: " + shown + "(" + a + "). Not installed.\n", kWdMsgWarning, echo_traced);
        return 0;
    }
    // Tracing only adds the message; the status goes back to the caller either way.
    if (state.trace_level > 0 && status != 0)
        issue("Call of: " + n + "(" + a + ") returned status = " + std::to_string(status) + "\n",
              kWdMsgError, echo_traced);
    return status;
}

std::int32_t WdCallStatus(std::int32_t mode, std::int32_t& status) { return CALSTA(mode, status); }

void WdCbkSetTraceLevel(int level) { state.trace_level = level; }
int WdCbkTraceLevel() { return state.trace_level; }
void WdCbkSetWindowsFrontEnd(bool on) { state.windows_front_end = on; }
bool WdCbkRunning() { return state.running; }
std::uint64_t WdCbkCallCount() { return state.calls; }

std::int32_t CALSTA(std::int32_t mode, std::int32_t& status) {
    if (mode == 1) {
        status = state.call_status;
        return status;
    }
    if (mode == 2) {
        state.call_status = status;
        return status;
    }
    return mode;
}

// ---------------------------------------------------------------- for the computational code

void AIRGCB(std::int32_t kind, WdRoutine routine, std::string_view name) {
    // Declared outside the try block because the message at the end still needs the trimmed name.
    std::string n;
    try {
        n = WdStrFromFixed(name);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "OUT OF MEMORY in AIRGCB\n");
        return;
    }
    if (WdCbkRegistry(routine, n, kind) == -99)
        std::fprintf(stderr, "OUT OF MEMORY when attempting to install %s\n", n.c_str());
}

void AIGTCB(std::string_view name, WdRoutine& handle, std::int32_t& status) {
    // Emptied first, so that a failed lookup leaves the caller no old handle to call.
    handle = WdRoutine{};
    try {
        handle = WdCbkRoutine(WdStrFromFixed(name));
    } catch (const std::bad_alloc&) {
        status = -99;
        return;
    }
    status = handle.none() ? 1 : 0;
}

void AICALV(const WdRoutine& handle, std::string& name, std::string& subtitle,
            std::string& version, std::string& update, std::string& remark, std::string& date) {
    // Only the shape is checked here, not the registered kind. With another shape the six texts
    // stay as they were and status 1 is kept.
    std::int32_t status = 1;
    if (const auto* fn = std::get_if<WdVersionFn>(&handle.fn)) {
        (*fn)(name, subtitle, version, update, remark, date);
        status = 0;
    }
    CALSTA(2, status);
}

void AICBSB(const WdRoutine& handle, std::string& text, void* data) {
    // The status is not returned; the caller reads it with CALSTA mode 1.
    call_text_routine(handle, text, data, true);
}

std::int32_t AICBFN(const WdRoutine& handle, std::string& text) {
    return call_text_routine(handle, text, nullptr, false);
}

// ---------------------------------------------------------------- messages for framework code

void WdMsgPut(std::string_view text) {
    if (!text.empty()) MSGPUT(text);
}
void WdMsgAddText(std::int32_t blanks, std::string_view text) {
    // For an empty text the blanks are dropped as well.
    if (!text.empty()) MSGATX(blanks, text);
}
void WdMsgAddInt(std::int32_t blanks, std::int32_t value) { MSGAIN(blanks, value); }

// ---------------------------------------------------------------- built-in callbacks

void CBKMsgErr(std::string_view action, std::int32_t& status) {
    WdMsgQueue("Action text: " + std::string(action) + "\n");
    WdMsgOut(kWdMsgWarning);
    // Whatever the action code, status 1 aborts the action; CBKMsgOK shows the same text as
    // information and lets it go on.
    status = 1;
}
void CBKMsgOK(std::string_view action, std::int32_t& status) {
    WdMsgQueue("Action text: " + std::string(action) + "\n");
    WdMsgOut(kWdMsgInfo);
    status = 0;
}
void CBKDumErr(std::string_view, std::int32_t& status) { status = 1; }
void CBKDumOK(std::string_view, std::int32_t& status) { status = 0; }

// Trace level, front-end flag, call count and kept status go back to their defaults along with the
// entries.
void WdCbkReset() { state = RegistryState{}; }

}  // namespace quillane
