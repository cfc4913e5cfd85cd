// support/nalib/machine.cpp: the machine constants of the numerical library and its error
// handler, which records the last error and stops the program after reporting it.
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/recio/recio.h"
#include "support/auxlib/auxlib.h"
#include "support/nalib/nalib.h"

namespace quillane {

namespace {

constexpr int kErrorUnit = 6;       // I1MACH(4)
constexpr int kStopCode = 1;        // a numerical error ends the run as a failure
constexpr std::size_t kRecorded = 72;

struct ErrorState {
    std::int32_t nerr = 0;          // recorded error number, 0 = none
    std::int32_t recovery = 2;      // 2: off; nothing switches it on
    std::string message;            // first 72 characters of the last message
    std::int32_t message_nerr = 0;  // the number that came with it
};
ErrorState state;

void put(std::string_view line) { recio::write_line(kErrorUnit, line); }

void print_recorded() {
    char number[8];
    if (state.message_nerr >= -999 && state.message_nerr <= 9999) {
        std::snprintf(number, sizeof number, "%4d", static_cast<int>(state.message_nerr));
    } else {
        std::snprintf(number, sizeof number, "****");
    }
    put(std::string(" ERROR ") + number + " IN " + state.message);
}

void record(std::string_view message, std::int32_t length, std::int32_t nerr) {
    const std::size_t used = std::min({static_cast<std::size_t>(length), kRecorded, message.size()});
    state.message.assign(message.substr(0, used));
    state.message_nerr = nerr;
}

[[noreturn]] void misuse(std::string_view line) {
    put(line);
    put("");
    put(" THE CURRENT ERROR MESSAGE FOLLOWS");
    put("");
    put("");
    print_recorded();
    PRSTOP(kStopCode);
}

}  // namespace

double D1MACH(std::int32_t i) {
    switch (i) {
        case 1: return 2.225073859E-308;
        case 2: return 1.797693134E+308;
        case 3: return 1.110223024625157E-16;
        case 4: return 2.220446049250314E-16;
        case 5: return 0.30102999566398120;
        default: return 0.0;
    }
}

std::int32_t I1MACH(std::int32_t i) {
    static constexpr std::int32_t kTable[16] = {5,  6, 7,  6,    32,  4,   2,  31,
                                                2147483647, 2, 24, -127, 127, 56, -127, 127};
    if (i < 1 || i > 16) {
        put("1ERROR    1 IN I1MACH - I OUT OF BOUNDS");
        PRSTOP(kStopCode);
    }
    return kTable[i - 1];
}

void SETERR(std::string_view message, std::int32_t length, std::int32_t nerr, std::int32_t iopt) {
    if (length < 1) {
        put("ERROR    1 IN SETERR - MESSAGE LENGTH NOT POSITIVE.");
        PRSTOP(kStopCode);
    }
    if (nerr == 0) {
        record(message, length, 0);
        state.nerr = 1;
        misuse("ERROR    2 IN SETERR - CANNOT HAVE NERR=0");
    }
    state.nerr = nerr;
    record(message, length, nerr);
    if (iopt != 1 && iopt != 2) misuse("ERROR    4 IN SETERR - BAD VALUE FOR IOPT");
    // Recovery is off: a recoverable error ends the run as a fatal one does.
    print_recorded();
    PRSTOP(kStopCode);
}

void NAECLR() { state.nerr = 0; }

}  // namespace quillane
