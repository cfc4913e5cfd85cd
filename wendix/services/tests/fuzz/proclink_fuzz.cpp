// Fuzz harness: what a parent process sends over the process link. A parent on loopback sends the
// input's bytes and closes its side; the program takes commands until the link ends, answering
// each, so that records, keys, counts, data blocks and texts of any shape reach the reader. Every
// way out must be a status with the link closed, never a stop, a hang or a write outside a buffer.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <thread>

#include "cmake/fuzz/harness.h"
#include "support/messag/messag.h"
#include "wendix/buffers/buffers.h"
#include "wendix/services/proclink.h"

using namespace quillane;

namespace {

// Plays the parent: sends the bytes, says nothing more, and reads what the program answers
// until the program closes the link.
class Parent {
public:
    Parent() {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_, 1);
        socklen_t n = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
    }
    ~Parent() { ::close(listen_); }
    void Serve(std::string_view bytes) {
        pollfd p{listen_, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) return;
        const int fd = ::accept(listen_, nullptr, nullptr);
        if (fd < 0) return;
        timeval tv{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t r = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (r <= 0) break;
            sent += static_cast<std::size_t>(r);
        }
        ::shutdown(fd, SHUT_WR);
        char sink[4096];
        while (::recv(fd, sink, sizeof sink, 0) > 0) {
        }
        ::close(fd);
    }
    int port = 0;

private:
    int listen_ = -1;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Start("proclink");
    if (size > 16384) return 0;
    static const bool once = [] {
        std::signal(SIGPIPE, SIG_IGN);
        std::int32_t stars = 5, level = 2;
        MESSAG(6, stars, level);
        return true;
    }();
    (void)once;
    MSGCLR();
    STACLR();
    BfResetAll();
    PrTlkResetForTests();
    PrChanSetTimeout(200);
    PrChanSetCommandWait(400);
    Parent parent;
    std::thread peer([&] { parent.Serve(fuzz::Text(data, size)); });
    try {
        PrTlkSet("Parent");
        PrTlkSetInt(std::string("net-address"), parent.port);
        PrTlkSetText(std::string("parent-node"), std::string("127.0.0.1"));
        PrTlkOpen();
        for (int k = 0; k < 64 && PrTlkIsOpen(); ++k) {
            const WdText command = PrTlkReceiveCommand(std::string("> "));
            if (!command) break;
            PrTlkSendEvent(k % 2 == 0 ? PR_EV_REPLY : PR_EV_REFUSAL, k % 3 == 0 ? 1 : 0);
        }
    } catch (const fuzz::Stopped& s) {
        fuzz::Finding("the process link stopped the program", s.code);
    } catch (const fuzz::Exited& e) {
        fuzz::Finding("the process link ended the program", e.code);
    }
    PrTlkResetForTests();
    peer.join();
    MSGCLR();
    BfResetAll();
    PrChanSetCommandWait(kPrCommandWaitMs);
    return 0;
}

namespace {
// A parent's record (40 bytes, this machine's byte order).
std::string Record(std::int32_t event, std::int32_t count, const std::string& key = "") {
    PrTlkEvent r;
    r.event = event;
    r.count = count;
    key.copy(r.key, std::min<std::size_t>(key.size(), 31));
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}
}  // namespace

// Seeds: exchanges as a parent sends them (a command, values into a buffer, the end marker).
extern "C" void QuillaneFuzzSeeds(const char* dir) {
    const std::string base(dir);
    const std::string text = "FILE EXIT";
    const std::string command = Record(107, 1, "Commandtext") + Record(109, static_cast<std::int32_t>(text.size()) + 1) +
                                text + std::string(1, '\0') + Record(201, 0);
    fuzz::WriteFile(base + "/command", command);
    const float values[2] = {1.5f, -2.0f};
    fuzz::WriteFile(base + "/values", Record(102, 2, "Values") +
                                          std::string(reinterpret_cast<const char*>(values), sizeof values) +
                                          command);
    const std::string end = "%% END OF COMMAND INPUT FROM PARENT";
    fuzz::WriteFile(base + "/end", Record(107, 1, "Commandtext") + Record(109, static_cast<std::int32_t>(end.size()) + 1) +
                                       end + std::string(1, '\0') + Record(201, 0));
}
