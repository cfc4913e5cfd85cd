// shell/version.cpp: the program's version record and reading any registered version record by
// name through the callback registry.
#include <cstdio>
#include <algorithm>
#include <cctype>
#include <cstring>

#include "shell/shell.h"
#include "wendix/services/sysserv.h"

namespace quillane {
namespace {

// The record's own lengths: name, subtitle, version, update, remark, date.
constexpr std::size_t kLengths[6] = {20, 255, 20, 20, 100, 20};

// GETVRS overwrites this copy on every call and picks its answer from it, so nothing here carries
// over from one call to the next.
struct ShellVersionState {
    std::string fields[6];   // the shell's copy of a version record
};
ShellVersionState state;

// The caller's length wins: a longer value is cut and a shorter one blank-padded, so a 3-character
// version receives "7.3" from "7.3-03". Only an empty text is first given own_length.
void fill_field(std::string& out, std::string_view value, std::size_t own_length) {
    if (out.empty()) out.assign(own_length, ' ');
    out.assign(out.size(), ' ');
    out.replace(0, std::min(out.size(), value.size()), value.substr(0, std::min(out.size(), value.size())));
}

}  // namespace

void VERSION_0(std::string& name, std::string& subtitle, std::string& version,
               std::string& update, std::string& remark, std::string& date) {
    fill_field(name, "QUILLANE", 20);
    fill_field(subtitle, "Post-processing of frequency-domain hydrodynamic results", 255);
    fill_field(version, "7.3-03", 20);
    fill_field(update, "", 20);
    fill_field(remark, "", 100);
    fill_field(date, SyBuildDate(__DATE__), 20);
}

void GETVRC(std::string_view routine, std::string& name, std::string& subtitle,
            std::string& version, std::string& update, std::string& remark, std::string& date) {
    WdRoutine handle;
    std::int32_t status = 0;
    AIGTCB(routine, handle, status);
    if (status == 0) {
        AICALV(handle, name, subtitle, version, update, remark, date);
        return;
    }
    // Call status 1 is left for a later CALSTA(1, ...), which is how a caller tells an
    // unregistered name from a record whose fields are blank.
    std::int32_t not_registered = 1;
    CALSTA(2, not_registered);
    for (std::string* t : {&name, &subtitle, &version, &update, &remark, &date})
        t->assign(t->size(), ' ');
}

void GETVRS(std::string_view routine, std::string_view field, std::string& result) {
    // Blanking to full length comes before the call because a record routine such as VERSION_0
    // fits its values to the length it receives.
    for (std::size_t i = 0; i < 6; ++i) state.fields[i].assign(kLengths[i], ' ');
    GETVRC(routine, state.fields[0], state.fields[1], state.fields[2], state.fields[3],
           state.fields[4], state.fields[5]);
    // An empty field becomes a blank, which matches no letter and so ends in the error text, as a
    // lower-case letter does.
    const char letter = field.empty() ? ' ' : field[0];
    static constexpr char kLetters[6] = {'P', 'S', 'V', 'I', 'R', 'D'};
    const std::string* chosen = nullptr;
    for (std::size_t i = 0; i < 6; ++i)
        if (letter == kLetters[i]) chosen = &state.fields[i];
    fill_field(result, chosen ? std::string_view(*chosen) : std::string_view("Error in GETVRS"), 255);
}

}  // namespace quillane
