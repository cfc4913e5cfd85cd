// wendix/model/registry.h: the callback registry: every routine the menu description, the
// framework or the computational code calls by name is registered here with its calling kind
// (1 a routine of the computational code, found by name without letter case on its first 95
// characters; 2 a framework routine, found only by its exact name).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quillane {

// The shapes of routine the registry holds.
// A callback: the action code and the status (0 go on, 1 abort the action, -1 end the program).
// Kind 1 receives the action code with its full length (a single blank when there is none).
using WdCallbackFn = void (*)(std::string_view action, std::int32_t& status);
// A version routine: six texts (name, subtitle, version, update, remark, date), each sized to
// its declared length (20, 255, 20, 20, 100, 20) and filled blank-padded.
using WdVersionFn = void (*)(std::string& name, std::string& subtitle, std::string& version,
                             std::string& update, std::string& remark, std::string& date);
// Called by name with a text (in/out, its size the declared length) and an untyped argument.
using WdTextDataFn = void (*)(std::string& text, void* data);
// Called by name with a text only (in/out).
using WdTextFn = void (*)(std::string& text);
// A routine that only sets a status.
using WdStatusFn = void (*)(std::int32_t& status);

// A routine handle: one of the shapes, or none.
struct WdRoutine {
    std::variant<std::monostate, WdCallbackFn, WdVersionFn, WdTextDataFn, WdTextFn, WdStatusFn>
        fn;
    WdRoutine() = default;
    WdRoutine(WdCallbackFn f) : fn(f) {}
    WdRoutine(WdVersionFn f) : fn(f) {}
    WdRoutine(WdTextDataFn f) : fn(f) {}
    WdRoutine(WdTextFn f) : fn(f) {}
    WdRoutine(WdStatusFn f) : fn(f) {}
    bool none() const { return std::holds_alternative<std::monostate>(fn); }
    bool operator==(const WdRoutine& other) const = default;
};

struct WdCbkEntry {
    std::string name;
    std::int32_t kind = 0;
    WdRoutine routine;
};

// 0 registered (an existing name is re-bound), 1 no name, -99 out of memory.
int WdCbkRegistry(WdRoutine routine, std::string_view name, std::int32_t kind);
const WdCbkEntry* WdCbkFind(std::string_view name);   // nullptr when not registered
WdRoutine WdCbkRoutine(std::string_view name);
std::int32_t WdCbkKind(const WdRoutine& routine);     // of the first entry holding it; 0
// 0 called, 1 not called. A missing action code reaches a kind-1 routine as a single blank.
int WdCbkCall(std::string_view name, std::optional<std::string_view> action, std::int32_t& status);
// The traced call of the callback protocol: messages by the trace level; an unregistered name
// gives the "Unknown" warning and status 0.
std::int32_t WdCallCbk(std::optional<std::string_view> name, std::string_view action);

// Callback trace level (0 none; above 0 failed calls; above 1 every call).
void WdCbkSetTraceLevel(int level);
int WdCbkTraceLevel();
// In the Windows front end the trace messages also go to standard output.
void WdCbkSetWindowsFrontEnd(bool on);
bool WdCbkRunning();   // set while a callback runs
std::uint64_t WdCbkCallCount();   // callbacks called through WdCallCbk so far

// Keeper of the status of the last call by name (the application shell's CALSTA, kept beside the
// registry that sets it): mode 1 copies the kept status into status and returns it; mode 2
// keeps status and returns it; any other mode changes nothing and returns the mode. Values:
// 0 called, 1 no routine under the name (or a kind other than 1 and 2), -99 out of memory.
std::int32_t CALSTA(std::int32_t mode, std::int32_t& status);
// The same keeper under the framework's name.
std::int32_t WdCallStatus(std::int32_t mode, std::int32_t& status);

// ---------------------------------------------------------------- for the computational code

// Names are fixed-length texts; trailing blanks are not part of them.
void AIRGCB(std::int32_t kind, WdRoutine routine, std::string_view name);
void AIGTCB(std::string_view name, WdRoutine& handle, std::int32_t& status);
void AICALV(const WdRoutine& handle, std::string& name, std::string& subtitle,
            std::string& version, std::string& update, std::string& remark, std::string& date);
void AICBSB(const WdRoutine& handle, std::string& text, void* data);
std::int32_t AICBFN(const WdRoutine& handle, std::string& text);

// ---------------------------------------------------------------- messages for framework code

void WdMsgPut(std::string_view text);                        // nothing for an empty text
void WdMsgAddText(std::int32_t blanks, std::string_view text);
void WdMsgAddInt(std::int32_t blanks, std::int32_t value);

// ---------------------------------------------------------------- built-in callbacks (kind 2)

void CBKMsgErr(std::string_view action, std::int32_t& status);
void CBKMsgOK(std::string_view action, std::int32_t& status);
void CBKDumErr(std::string_view action, std::int32_t& status);
void CBKDumOK(std::string_view action, std::int32_t& status);

// Empties the registry and restores the start state (tests).
void WdCbkReset();

}  // namespace quillane
