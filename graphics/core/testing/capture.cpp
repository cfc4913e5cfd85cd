// graphics/core/testing/capture.cpp: the capture driver of the graphics tests.
#include "graphics/core/testing/capture.h"

#include <cstdio>

#include "graphics/core/voxa.h"

namespace quillane::capture {

namespace {

// Stands in for a device driver, writing down what the kernel asks and giving back answers a test
// has set. The kernel calls CAPDRV or DROPDRV with an operation number, and the request itself
// lies in the shared command buffer or control area. Log, answers and command counts sit in one
// state object, the last two keyed by driver number, so a test sets its answers through For before
// the calls that need them and clears everything with Reset.
struct CaptureState {
    std::vector<std::string> log;
    std::map<std::int32_t, Answers> answers;
    std::map<std::int32_t, int> commands;
};
CaptureState state;

std::string Real(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(v));
    return text;
}

// The command word packs opcode + 16 * sub-type + 256 * value: 53 is 5 + 16 * 3 and is logged as
// 5/3/0.
void Execute(std::int32_t driver, std::string& line) {
    const std::int32_t* b = VxBuffer();
    // Returning here keeps empty commands out of the count below, so they do not shift the keys of
    // answer_for_command.
    if (b[1] == 0) {
        line += "execute empty";
        return;
    }
    const std::int32_t word = b[1];
    const std::int32_t opcode = word & 15;
    line += "execute " + std::to_string(opcode) + "/" + std::to_string((word >> 4) & 15) + "/" +
            std::to_string(word >> 8);
    if (b[0] > 1) {
        line += " :";
        // b[0] counts the command word too, so operands run from b[2] to b[b[0]]; the second test
        // keeps a count that is too large inside the buffer.
        for (int k = 2; k <= b[0] && k < kVxBufferWords; ++k)
            line += " " + (opcode == 4 || opcode == 5 ? Real(VxWordReal(b[k])) : std::to_string(b[k]));
    }
    const int n = ++state.commands[driver];
    const Answers& a = For(driver);
    if (auto it = a.answer_for_command.find(n); it != a.answer_for_command.end()) VxAnswer() = it->second;
}

// The driver's answer to a control request, from the answers set for its number.
void Respond(std::int32_t driver, VxControlArea& c) {
    const std::int32_t code = c.control_word & 255;
    const Answers& a = For(driver);
    // Dropping bit 64 makes 64 and 0, 65 and 1, 74 and 10 share an answer, while status_by_code
    // below is looked up with the full code.
    switch (code & 63) {
    case 0:
        c.param[3] = a.device_class;
        c.param[4] = a.text_caps;
        c.param[5] = a.area_caps;
        c.driver_status = 0;
        break;
    case 1: {
        std::int32_t* b = VxBuffer();
        // On a describe request driver_status comes in as the number of integer words wanted.
        for (int k = 1; k <= c.driver_status && k <= static_cast<int>(a.describe_words.size()); ++k)
            b[k] = a.describe_words[static_cast<std::size_t>(k - 1)];
        for (int k = 1; k <= c.param[2] && k <= static_cast<int>(a.describe_reals.size()); ++k)
            b[c.param[3] + k - 1] = VxRealWord(a.describe_reals[static_cast<std::size_t>(k - 1)]);
        break;
    }
    case 10:
        if (a.baseline)
            for (int k = 1; k <= 4; ++k) c.param[k] = VxRealWord((*a.baseline)[static_cast<std::size_t>(k - 1)]);
        break;
    default:
        break;
    }
    // Done after the switch so that a status set by the test replaces the 0 of an open.
    if (auto it = a.status_by_code.find(code); it != a.status_by_code.end()) c.driver_status = it->second;
}

void Control(std::int32_t driver, std::string& line) {
    VxControlArea& c = VxControl();
    const std::int32_t code = c.control_word & 255;
    line += "control " + std::to_string(code) + "/" + std::to_string(c.control_word >> 8) + " status " +
            std::to_string(c.driver_status);
    // Parameters are shown for the requests that carry them (open, describe, picture
    // notification, geometry); the others leave whatever the last request put there.
    int last = code == 64 || code == 65 || code == 66 || code == 74 ? 15 : 0;
    while (last > 0 && c.param[last] == 0) --last;
    // Only trailing zeros were cut, so a zero between two other parameters is still shown.
    if (last > 0) {
        line += " params";
        for (int k = 1; k <= last; ++k)
            line += " " + (code == 74 && k <= 4 ? Real(VxWordReal(c.param[k])) : std::to_string(c.param[k]));
    }
    if (c.address != 0) line += " address";
    // Comes after the line is built, because it overwrites the parameters and status that the log
    // must show as they were sent.
    Respond(driver, c);
}

// The graphics error a test asked the driver to signal on release, if any.
void SignalOnRelease(std::int32_t driver) {
    const std::int32_t code = For(driver).error_on_release;
    if (code != 0) ERRSIG(code, driver);
}

}  // namespace

Answers& For(std::int32_t driver_number) { return state.answers[driver_number]; }

// Destroys the stored answers, so a reference obtained from For must not be used afterwards.
void Reset() { state = CaptureState{}; }

void Note(const std::string& line) { state.log.push_back(line); }

const std::vector<std::string>& Log() { return state.log; }

std::string Text() {
    std::string text;
    for (const std::string& line : state.log) text += line + "\n";
    return text;
}

void CAPDRV(std::int32_t& operation) {
    const std::int32_t driver = VxCurrentDriver();
    std::string line = "[" + std::to_string(driver) + "] ";
    switch (operation) {
    case 1:
        line += "prepare";
        break;
    case 2:
        Execute(driver, line);
        break;
    case 3:
        line += "release";
        break;
    case 4:
        Control(driver, line);
        break;
    default:
        line += "operation " + std::to_string(operation);
        break;
    }
    // Logged before the signal, so that a report noted by a test's traceback hook follows the
    // release line.
    state.log.push_back(line);
    if (operation == 3) SignalOnRelease(driver);
}

void DROPDRV(std::int32_t& operation) {
    if (operation == 4) Respond(VxCurrentDriver(), VxControl());
    else if (operation == 3) SignalOnRelease(VxCurrentDriver());
}

std::vector<std::string> Since(std::size_t& mark) {
    std::vector<std::string> lines;
    for (std::size_t i = mark; i < state.log.size(); ++i) {
        const std::string& l = state.log[i];
        // Cuts through the blank after the bracket: "[56] release" becomes "release". Lines from
        // Note normally have no prefix and pass unchanged.
        lines.push_back(l.rfind("[", 0) == 0 ? l.substr(l.find(']') + 2) : l);
    }
    mark = state.log.size();
    return lines;
}

}  // namespace quillane::capture
