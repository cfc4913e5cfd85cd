// graphics/core/recdrv.cpp: the command recorder (list code 8). Every command it is handed goes
// into the command file on unit 8: unformatted records of 280 words, word 1 of each the tag
// "SVXA", the command stream continuing across records. Point commands lose their z unless
// option word 3 is 1. The last record is written with its unused words set to 0, so a reader
// stops at the first zero command word (no command word is 0).
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "graphics/core/core_state.h"
#include "platform/recio/recio.h"
#include "support/auxlib/auxlib.h"

namespace quillane {

using voxa_detail::Core;

namespace {

constexpr int kRecord = 280;
constexpr int kUnit = 8;
constexpr std::int32_t kOmitted = 1024;
constexpr std::size_t kNameLength = 50;

std::int32_t Tag() {
    const char tag[4] = {'S', 'V', 'X', 'A'};
    std::int32_t word = 0;
    std::memcpy(&word, tag, 4);
    return word;
}

struct Recorder {
    std::array<std::int32_t, kRecord + 1> record{};   // [1..280]
    std::int32_t fill = 1;
    std::int32_t merge = 1;
    std::string name = std::string(kNameLength, ' ');
    std::int32_t open_status = 0;
    std::array<float, 6> describe{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.001f};
};
Recorder rec;

int WriteRecord() {
    return recio::write_record(kUnit, &rec.record[1], sizeof(std::int32_t) * kRecord);
}

// One line on the error unit naming the unit and the I/O status text.
void ReportIo(std::string_view what, int iostat) {
    std::int32_t unit1 = 0, unit2 = 0;
    ERRUNI(2, unit1, unit2);
    recio::write_line(unit2, " VOXA-F command file: " + std::string(what) + " failed on unit " +
                                 std::to_string(kUnit) + ": " + std::string(recio::iostat_text(iostat)));
}

void Prepare() {
    rec.record[1] = Tag();
    rec.fill = 1;
    rec.merge = 1;
}

void Open() {
    auto& s = Core();
    VxControlArea& c = s.control;
    c.param[5] = 9;
    if (c.param[5 + 3] == 1) rec.merge = 0;
    rec.name.assign(kNameLength, ' ');
    std::int32_t length = 0;
    std::string name(40, ' ');
    GETDOP(nullptr, 0, nullptr, 0, &length, &name, 1);
    std::string chosen;
    if (length > 0) {
        chosen = name.substr(0, static_cast<std::size_t>(length));
    } else {
        recio::write_line(6, "Name of file where VOXA-F commands are to be stored:");
        std::string line;
        if (recio::read_line(5, line) == 0) chosen = line;
    }
    chosen = chosen.substr(0, kNameLength);
    rec.name.replace(0, chosen.size(), chosen);
    // Blank names are no file: the run-time layer would invent "fort.8".
    const std::size_t last = rec.name.find_last_not_of(' ');
    int iostat = 1;
    if (last != std::string::npos) FILOPN(kUnit, "", rec.name.substr(0, last + 1), "", "NEW", "UNFORMATTED", iostat);
    rec.open_status = 0;
    if (iostat != 0) {
        recio::write_line(6, "Error when opening file");
        rec.open_status = 133;
    }
}

void Describe() {
    auto& s = Core();
    rec.describe[4] = 0.0019565641f;
    const std::int32_t n = std::min(s.control.param[2], 6);
    for (int k = 0; k < n; ++k)
        s.buffer[static_cast<std::size_t>(kVxRealAnswer + k)] = VxRealWord(rec.describe[static_cast<std::size_t>(k)]);
}

void Execute() {
    auto& s = Core();
    std::int32_t count = s.buffer[0];
    std::int32_t& w = s.buffer[1];
    // The driver inquiry's empty command (and any command without words) records nothing.
    if (count <= 0 || w == 0) return;
    count = std::min(count, kVxBufferWords - 1);
    if (rec.merge == 1 && (w & 0xf) == 5 && (w & kOmitted) == 0) {
        --count;
        w += kOmitted;
    }
    const std::int32_t before = rec.fill;
    for (int k = 1; k <= count; ++k) {
        rec.record[static_cast<std::size_t>(++rec.fill)] = s.buffer[static_cast<std::size_t>(k)];
        if (rec.fill == kRecord) {
            if (WriteRecord() != 0) {
                s.answer = -1;
                rec.fill = before;
                return;
            }
            rec.fill = 1;
        }
    }
}

void Release() {
    std::fill(rec.record.begin() + rec.fill + 1, rec.record.end(), 0);
    const int written = WriteRecord();
    if (written != 0) ReportIo("writing the last record", written);
    const int closed = recio::close(kUnit);
    if (closed != 0) ReportIo("closing the file", closed);
    rec.fill = 1;
}

}  // namespace

void voxa_detail::ResetRecorder() { rec = Recorder{}; }

void RECDRV(std::int32_t& operation) {
    switch (operation) {
    case 1:
        Prepare();
        break;
    case 2:
        Execute();
        break;
    case 4:
        switch (Core().control.control_word & 0x3f) {
        case 0:
            Open();
            break;
        case 1:
            Describe();
            break;
        case 3:
            Core().control.driver_status = rec.open_status;
            rec.open_status = 0;
            break;
        default:
            break;
        }
        break;
    default:
        Release();
        break;
    }
}

}  // namespace quillane
