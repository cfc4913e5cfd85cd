// graphics/core/picdrv.cpp: the picture store device (list code 0). It draws nothing: it copies
// the commands it is handed, as picture code, into a memory region named with control code 66,
// leaving out point coordinates that repeat the previous point, and reports how many words it
// has written. Words go out through a staging block of 50 words.
#include <array>

#include "graphics/core/core_state.h"
#include "wendix/services/sysserv.h"

namespace quillane {

using voxa_detail::Core;

namespace {

constexpr int kStaging = 50;

struct PictureStore {
    // Region: mode 0 inactive, address word, start, end and write position (word offsets from
    // the address, counted from 1).
    std::int32_t mode = 0;
    std::intptr_t address = 0;
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::int64_t write = 0;
    std::array<std::int32_t, kStaging> staging{};
    std::int32_t staged = 0;
    // Pending command: the next word to copy (0 none), its length and its words.
    std::int32_t next = 0;
    std::int32_t length = 0;
    std::array<std::int32_t, kVxBufferWords> command{};
    // Last point written.
    std::array<float, 3> last{};
};
PictureStore store;

void Flush() {
    if (store.staged == 0) return;
    SYCPYW(store.address, store.write - store.staged, store.staging.data(), store.staged, 1);
    store.staged = 0;
}

void ResetPoint() {
    store.last = {0.0f, 0.0f, 0.0f};
    Flush();
}

// Copies the pending command from its next word on. Answers 1 when the region fills first.
void Copy() {
    auto& s = Core();
    while (store.next != 0 && store.next <= store.length) {
        if (store.write >= store.end) {
            Flush();
            s.answer = 1;
            return;
        }
        store.staging[static_cast<std::size_t>(store.staged++)] =
            store.command[static_cast<std::size_t>(store.next - 1)];
        ++store.next;
        ++store.write;
        if (store.staged == kStaging || store.write >= store.end) Flush();
    }
    const std::int32_t opcode = store.command[0] & 0xf;
    store.next = 0;
    if (opcode == 1) ResetPoint();
}

// The command to copy for a point: the command word with 256, 512 or 1024 added for each
// coordinate equal to the last one written, then the coordinates kept.
void ShortenPoint(std::int32_t w, const std::int32_t* operands) {
    store.length = 1;
    for (int k = 0; k < 3; ++k) {
        const float value = VxWordReal(operands[k]);
        if (value == store.last[static_cast<std::size_t>(k)]) {
            w += 256 << k;
        } else {
            store.command[static_cast<std::size_t>(store.length++)] = operands[k];
            store.last[static_cast<std::size_t>(k)] = value;
        }
    }
    store.command[0] = w;
}

void Execute() {
    auto& s = Core();
    if (store.mode == 0) return;
    if (store.next != 0) {
        Copy();
        return;
    }
    const std::int32_t count = s.buffer[0];
    const std::int32_t w = s.buffer[1];
    const std::int32_t opcode = w & 0xf;
    const std::int32_t subtype = (w >> 4) & 0xf;
    bool copy = false;
    switch (opcode) {
    case 1: case 2: case 3: case 4: case 7: case 12:
        copy = true;
        break;
    case 8:
        copy = subtype != 10;
        break;
    case 11:
        copy = (w & 0xd0) == 0 || subtype == 3;
        break;
    case 10:
        ResetPoint();
        return;
    case 5:
        if ((w >> 8) == 0 && subtype <= 11) {
            ShortenPoint(w, &s.buffer[2]);
            store.next = 1;
            Copy();
            return;
        }
        copy = true;
        break;
    default:
        break;
    }
    if (!copy || count < 1) return;
    store.length = std::min(count, kVxBufferWords - 1);
    for (int k = 0; k < store.length; ++k)
        store.command[static_cast<std::size_t>(k)] = s.buffer[static_cast<std::size_t>(k + 1)];
    store.next = 1;
    Copy();
}

void Control() {
    auto& s = Core();
    VxControlArea& c = s.control;
    switch (c.control_word & 0x7f) {
    case 64:   // open
        store = PictureStore{};
        c.param[3] = 1;
        c.param[4] = 0;
        c.param[5] = 1;
        break;
    case 65: {   // describe
        s.buffer[8] = 1;
        s.buffer[16] = 5;
        static constexpr float kReals[6] = {1.0f, 1.0f, 10000.0f, 1.0f, 1.0e-5f, 1.0f};
        const std::int32_t n = std::min(c.param[2], 6);
        for (int k = 0; k < n; ++k) s.buffer[static_cast<std::size_t>(kVxRealAnswer + k)] = VxRealWord(kReals[k]);
        break;
    }
    case 66:   // the region; its words are counted from 1, so a start below 1 is no region
        store.mode = c.param[5] >= 1 && c.address != 0 ? c.param[3] & 7 : 0;
        store.address = c.address;
        store.start = c.param[5];
        store.end = store.start + c.param[1];
        store.write = store.start + c.param[2];
        break;
    case 69:   // the length written
        c.driver_status = static_cast<std::int32_t>(store.write - store.start);
        break;
    default:
        break;
    }
}

}  // namespace

void voxa_detail::ResetPictureStore() { store = PictureStore{}; }

void PICDRV(std::int32_t& operation) {
    if (operation == 2) {
        Execute();
    } else if (operation == 4) {
        Control();
    }
}

}  // namespace quillane
