// Fuzz harness: the replies of a pen plotter (the input's bytes, after its first byte, which
// picks the device) on a socket pair, read by the driver through a whole interactive session:
// open, sheet and pen changes, drawing, labels, markers, describe, the digitize, read and escape
// requests, and the end sequence. Every wait of the session must end once the replies run out.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cmake/fuzz/harness.h"
#include "graphics/core/voxa.h"
#include "graphics/devices/hpgl/hpgl.h"

using namespace quillane;

namespace {

void NoSleep(std::int32_t) {}

int driver_fd = -1, plotter_fd = -1;

// Takes what the driver wrote, so that its writes never block.
void Drain() {
    char chunk[4096];
    while (::recv(plotter_fd, chunk, sizeof chunk, MSG_DONTWAIT) > 0) {
    }
}

void Control(std::int32_t word) {
    VxControl().control_word = word;
    std::int32_t op = 4;
    HPDRV(op);
    Drain();
}

void Execute(const std::vector<std::int32_t>& words) {
    std::int32_t* b = VxBuffer();
    b[0] = static_cast<std::int32_t>(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) b[1 + i] = words[i];
    std::int32_t op = 2;
    HPDRV(op);
    Drain();
}

void Point(std::int32_t sub, float x, float y) {
    Execute({5 + 16 * sub, VxRealWord(x), VxRealWord(y), VxRealWord(0.0f)});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Start("plotter_replies");
    // The replies must fit the socket's buffer at once.
    if (size < 1 || size > 16384) return 0;
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return 0;
    driver_fd = fds[0];
    plotter_fd = fds[1];
    const std::string replies(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (::write(plotter_fd, replies.data(), replies.size()) != static_cast<ssize_t>(replies.size())) {
        ::close(fds[0]);
        ::close(fds[1]);
        return 0;
    }
    ::shutdown(plotter_fd, SHUT_WR);

    static const std::int32_t kCodes[5] = {4, 9, 18, 80, 83};
    HpResetForTests();
    HpSetSleep(NoSleep);
    VxControlArea& c = VxControl();
    c.driver_status = 0;
    c.param.fill(0);
    c.param[2] = kCodes[data[0] % 5] * 256 + 2;
    c.param[6] = driver_fd;
    Control(16 * 256);

    Execute({10 + 16});                          // picture start
    Execute({11, 3 + data[0] % 7});              // a pen, beyond the carousel too
    Point(0, 0.1f, 0.1f);
    Point(3, 0.5f, 0.2f);
    Execute({8 + 16 * 1 + 256 * 4});
    Point(3, 0.6f, 0.4f);
    Execute({4 + 16 * 6, VxRealWord(0.01f)});    // marker size
    Execute({8 + 256 * 3});
    Execute({4 + 16 * 7, VxRealWord(0.67f), VxRealWord(1.0f)});
    Point(9, 0.2f, 0.25f);
    Point(5, 0.4f, 0.2f);
    Execute({7 + 16 + 256 * 3, 'A' * 256 + '[', '_' * 256});
    Point(5, 0.1f, 0.1f);
    Point(9, 0.15f, 0.1f);
    Execute({8 + 16 * 8});                       // a full circle
    Execute({8 + 16 * 4 + 256});                 // next sheet
    Point(3, 0.3f, 0.3f);
    c.driver_status = 4;
    c.param[2] = 6;
    Control(4 * 256 + 1);                        // describe
    c.param[1] = 1;
    VxBuffer()[1] = 513;
    Control(6);                                  // digitize
    c.driver_status = 513;
    Control(8);
    c.driver_status = 2325;
    c.param[1] = 200;
    Control(8);                                  // a raw line
    c.driver_status = 2316;
    c.param[3] = 2;
    Control(9);
    Execute({10});                               // picture end
    c.driver_status = 0;
    Control(256 + 3);
    std::int32_t op = 3;
    HPDRV(op);
    Drain();
    HpSetSleep(nullptr);
    ::close(fds[0]);
    ::close(fds[1]);
    return 0;
}
