// wendix/services/proclink.cpp: the process link: process records, the event protocol, data
// buffer entries across the link, and the loopback TCP channel under it.
//
// A record is closed (call identifier 0) until PrTlkOpen connects its channel; it is open while
// the call identifier is positive. Every exchange is a record of 40 bytes answered by a reply
// record, or a block of values answered by an acknowledgement. A peer that sends fewer bytes than
// a record or a block, or a record that breaks the protocol, ends the link: the stream cannot be
// trusted after it, and the line mode then sees no more commands.
#include "wendix/services/proclink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <memory>

#include "support/messag/messag.h"
#include "wendix/buffers/buffers.h"
#include "wendix/services/textpath.h"

namespace quillane {
namespace {

// Links this program to a parent process on the same computer, which sends it commands and data
// and receives events and data back. PrTlkSet selects a process record together with the data
// buffer of the same name, and the other calls work on that selection; its address has to be set
// before PrTlkOpen. Sender and receiver move in lockstep, since an announcing record must be
// answered before its values follow, and the values before the next record. PrTlkReceiveCommand
// stores data events in the buffer until a command event comes, then takes the command text from
// there.
constexpr const char* kModule = "DATABUF PROCESS";
// The largest count a record may announce: values of one entry, or bytes of one text.
constexpr std::int32_t kMaxCount = 1 << 24;

// The state shared by the whole link. The records are held by pointer, so selected stays valid
// when the vector grows.
struct LinkState {
    std::vector<std::unique_ptr<PrTlkProcess>> records;
    PrTlkProcess* selected = nullptr;
    // Limits each single wait for bytes, 30 seconds at the start, not a whole block: a slow peer
    // that keeps sending is not cut off.
    int timeout_ms = 30000;
    int command_wait_ms = kPrCommandWaitMs;
    // Null means the standard streams; PrTlkReceiveCommand falls back to them when it reads from
    // the console.
    std::FILE* console_in = nullptr;
    std::FILE* console_out = nullptr;
};
LinkState state;

std::string format(const char* fmt, ...) {
    char buffer[512];
    // Results longer than 511 characters are cut, as vsnprintf never writes past the size it is
    // given.
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return buffer;
}

// Lets messages be built when no record is selected, as a null pointer must not reach a %s.
const char* name_of(const PrTlkProcess* p) { return p ? p->name.c_str() : ""; }

// Reports a failure as a message and as status kind 2, the kind on which PrTlkSendEvent stops its
// data loop. It does not throw, so the caller must still return by itself.
void refuse(const char* operation, const std::string& message, int code) {
    MSGPUT(message);
    if (code == -99) {
        MSGPUT("Out of memory in:");
        MSGATX(1, operation);
    }
    STASET(kModule, operation, code, 2);
}

// ---------------------------------------------------------------- debug trace

void trace(const std::string& line) {
    PrTlkProcess* p = state.selected;
    // Tracing is on just while the selected record has a debug file open.
    if (!p || !p->debug) return;
    std::fputs(line.c_str(), p->debug);
    std::fputc('\n', p->debug);
    // Flushed line by line, so that the trace is complete up to the last step even if the program
    // ends abruptly.
    std::fflush(p->debug);
}

void trace_record(bool sending, const PrTlkEvent& r) {
    PrTlkProcess* p = state.selected;
    if (!p || !p->debug) return;
    // One byte more than the 32 of the key, and zeroed: a received record is traced before it is
    // checked, so its key may lack a terminator.
    char key[33] = {};
    std::memcpy(key, r.key, 32);
    std::fprintf(p->debug, "%10d %s%8d with %8d values and key \"%s\"\n",
                 static_cast<int>(std::time(nullptr)), sending ? "Sending:  " : "Received: ",
                 r.event, r.count, key);
    std::fflush(p->debug);
}

void trace_block(bool sending, std::int32_t count, char kind) {
    PrTlkProcess* p = state.selected;
    if (!p || !p->debug) return;
    std::fprintf(p->debug, "%10d %s%8d values of type %c\n", static_cast<int>(std::time(nullptr)),
                 sending ? "Sending:  " : "Received: ", count, kind);
    std::fflush(p->debug);
}

// ---------------------------------------------------------------- channel helpers

int unit_size(char kind) {
    // The kinds i and r both take the default of 4 bytes, so a block of 3 values is 12 bytes for
    // them, 24 for d and 3 for b.
    switch (kind) {
        case 'd': return 8;
        case 'b': return 1;
        default: return 4;
    }
}

bool is_loopback(const sockaddr_storage& a) {
    if (a.ss_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&a);
        return (ntohl(in->sin_addr.s_addr) >> 24) == 127;
    }
    if (a.ss_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&a);
        // Just ::1 passes; an IPv4 address wrapped in IPv6 form does not count as loopback.
        return IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr);
    }
    return false;
}

// Waits until the channel has something to read; false on time-out (-1 waits for ever).
bool wait_readable(int fd, int timeout_ms) {
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        int r = ::poll(&p, 1, timeout_ms);
        // A signal that interrupts the wait is not a time-out, so the wait starts again.
        if (r < 0 && errno == EINTR) continue;
        // This is also true when the peer has hung up; the recv that follows then reports the end.
        return r > 0;
    }
}

// Ends the link of the selected record after a broken exchange.
void drop_link(PrTlkProcess* p) {
    if (!p || p->call_ident <= 0) return;
    // PrChanClose sets the identifier to 0 through its reference. PrTlkIsOpen is false from then
    // on, and a second drop_link returns at the test above.
    PrChanClose(p->call_ident);
    p->open = 0;
}

// ---------------------------------------------------------------- record exchange

bool transfer_record(int direction, PrTlkEvent& r) {
    std::int32_t moved = 0;
    // The record goes out as it lies in memory, so its layout is the format on the link and both
    // ends must agree on it. Fewer than 40 bytes count as a failure.
    PrChanTransfer(direction, 'b', state.selected->call_ident, &r, 40, moved);
    return moved == 40;
}

bool send_record(std::int32_t event, std::int32_t count, std::string_view key) {
    PrTlkEvent r;
    r.event = event;
    r.count = count;
    // At most 31 characters are copied, which leaves the last byte for the terminator that
    // record_follows_protocol demands; a key of 40 characters arrives cut to 31.
    std::size_t n = std::min<std::size_t>(key.size(), 31);
    std::memcpy(r.key, key.data(), n);
    trace_record(true, r);
    return transfer_record(0, r);
}

bool receive_record(PrTlkEvent& r) {
    // Cleared first, so that a short read leaves no values of an earlier record behind.
    r = PrTlkEvent{};
    bool ok = transfer_record(1, r);
    trace_record(false, r);
    return ok;
}

// Announces an event and waits for the go-ahead. The answer must be a reply with count 0, as
// get_event sends it on the other side; a refusal or any other record makes this false.
bool put_event(std::int32_t event, std::int32_t count, std::string_view key) {
    if (!send_record(event, count, key)) return false;
    PrTlkEvent reply;
    return receive_record(reply) && reply.event == PR_EV_REPLY && reply.count == 0;
}

bool ack(std::int32_t event, std::int32_t count) { return send_record(event, count, ""); }

bool wait_reply(std::int32_t n) {
    PrTlkEvent reply;
    // After a block the receiver repeats the number of values it got, so a differing count shows
    // that the two sides no longer agree.
    return receive_record(reply) && reply.event == PR_EV_REPLY && reply.count == n;
}

bool record_follows_protocol(const PrTlkEvent& r) {
    // The key is used as a C string afterwards, so a terminator must lie within the field.
    if (std::memchr(r.key, '\0', sizeof r.key) == nullptr) return false;
    const bool known = r.event == PR_EV_REPLY || r.event == PR_EV_REFUSAL || r.event == PR_EV_END ||
                       (r.event >= PR_EV_DATA_FIRST && r.event <= PR_EV_TEXT) ||
                       r.event == PR_EV_COMMAND;
    // The upper bound is 16777216 values, and a negative count is refused before it can be used as
    // a size.
    return known && r.count >= 0 && r.count <= kMaxCount;
}

// Receives a record and answers it; false (the link ended) when it did not come whole or breaks
// the protocol.
bool get_event(PrTlkEvent& r, bool waiting_for_command) {
    PrTlkProcess* p = state.selected;
    // Between commands the peer may be silent for long, so this wait has its own limit; a record
    // within an exchange is covered by the channel time-out.
    if (waiting_for_command && !wait_readable(p->call_ident, state.command_wait_ms)) {
        // The seconds are rounded up, so a wait of 1500 ms is reported as 2 seconds and one of 200
        // ms as 1, not 0.
        MSGPUT(format("Process %s sent no command for %d seconds: the link is given up", name_of(p),
                      (state.command_wait_ms + 999) / 1000));
        drop_link(p);
        return false;
    }
    if (!receive_record(r)) {
        // The refusal has to go out before drop_link, which closes the channel it is sent on.
        ack(PR_EV_REFUSAL, 0);
        drop_link(p);
        return false;
    }
    if (!record_follows_protocol(r)) {
        ack(PR_EV_REFUSAL, 0);
        MSGPUT(format("Process %s broke the event protocol: event %d with %d values",
                      name_of(p), r.event, r.count));
        drop_link(p);
        return false;
    }
    // This answer releases the sender's put_event, so a block of values arrives after it, not
    // before.
    return ack(PR_EV_REPLY, 0);
}

// Turns a status left by the buffer routines into one of this module by taking off 200: 197
// becomes -3, and 101 becomes -99, the code for lack of memory. Kind 0 and value 200 are left as
// they are.
void check_status(const char* operation) {
    std::int32_t value = 0, kind = 0;
    STAGET(value, kind);
    if (kind == 0 || value == 200) return;
    if (value == -99) {
        MSGPUT("Out of memory in:");
        MSGATX(1, operation);
        STASET(kModule, operation, -99, kind);
        return;
    }
    if (value == 101) {
        MSGPUT("Out of memory in:");
        MSGATX(1, operation);
    }
    STASET(kModule, operation, value - 200, kind);
}

// Names are compared without regard to letter case, so PrTlkSet with a differently written name
// selects the old record instead of making a new one.
PrTlkProcess* find(std::string_view name) {
    for (auto& r : state.records)
        if (WdTextEqualNoCase(r->name, name)) return r.get();
    return nullptr;
}

std::string trim(std::string_view text) {
    const char* ws = " \t\r\n\f\v";
    std::size_t b = text.find_first_not_of(ws);
    if (b == std::string_view::npos) return std::string();
    std::size_t e = text.find_last_not_of(ws);
    return std::string(text.substr(b, e - b + 1));
}

const char* type_name(int type_event) {
    static const char* const kNames[] = {"INT", "IVC", "REA", "RVC", "DBL", "DVC", "TXT", "TVC"};
    int i = type_event - PR_EV_DATA_FIRST;
    return i >= 0 && i < 8 ? kNames[i] : "???";
}

// Sends one text as a record (109, length with terminator; 0 for none) and its bytes.
bool send_text(const WdText& text) {
    // Counting the terminator keeps an empty text apart from none: "abc" gives 4, an empty text 1
    // and no text 0.
    const std::int32_t n = text ? static_cast<std::int32_t>(text->size()) + 1 : 0;
    if (!put_event(PR_EV_TEXT, n, "")) return false;
    // For no text the record says it all, and no block or second reply follows.
    if (n <= 0) return true;
    std::int32_t moved = 0;
    trace_block(true, n, 'b');
    // PrChanTransfer takes one buffer type for both directions; with direction 0 it just reads the
    // bytes, so the cast does not lead to a change of the text.
    PrChanTransfer(0, 'b', state.selected->call_ident, const_cast<char*>(text->c_str()), n, moved);
    return moved == n && wait_reply(n);
}

// Receives a block of count values of the kind into v; the number of whole values that came.
// The count is the parent's word: v grows by what actually arrives, a piece at a time, so a
// record that claims millions of values and sends none costs no more than it sent.
template <typename Buffer>
std::int32_t receive_growing(char kind, std::int32_t count, Buffer& v) {
    // Counted in values, not bytes. A count of 100000 is taken as pieces of 65536 and 34464.
    constexpr std::int32_t kPiece = 65536;
    std::int32_t moved = 0;
    v.clear();
    while (moved < count) {
        const std::int32_t want = std::min(kPiece, count - moved);
        v.resize(static_cast<std::size_t>(moved + want));
        std::int32_t got = 0;
        PrChanTransfer(1, kind, state.selected->call_ident, v.data() + moved, want, got);
        moved += got;
        // A short piece means time-out, error or end. The buffer then keeps the size of the full
        // piece, so callers must go by the returned number and not by its size.
        if (got < want) break;
    }
    return moved;
}

// Receives one text announced by a record 109; false on any failure.
bool receive_text(WdText& text) {
    PrTlkEvent r;
    if (!get_event(r, false) || r.event != PR_EV_TEXT) return false;
    // get_event has already answered the record, so no text needs no further exchange.
    if (r.count <= 0) {
        text = std::nullopt;
        return true;
    }
    std::string bytes;
    const std::int32_t moved = receive_growing('b', r.count, bytes);
    trace_block(false, moved, 'b');
    if (moved < r.count) {
        // Tells the sender how much came before the link is closed; its wait_reply fails on the
        // refusal.
        ack(PR_EV_REFUSAL, moved);
        drop_link(state.selected);
        return false;
    }
    if (!ack(PR_EV_REPLY, r.count)) return false;
    // Cuts off the terminator that was sent along, and whatever follows the first zero byte.
    std::size_t end = bytes.find('\0');
    if (end != std::string::npos) bytes.resize(end);
    text = std::move(bytes);
    return true;
}

}  // namespace

// ---------------------------------------------------------------- records

void PrTlkSet(std::string_view name) {
    // Selects the named record and makes it when it is new. The record selected before keeps its
    // connection, so several links can be open and used in turn.
    PrTlkProcess* p = find(name);
    if (!p) {
        auto record = std::make_unique<PrTlkProcess>();
        record->name = std::string(name);
        // The plain pointer is taken before the move, after which record is empty.
        p = record.get();
        state.records.push_back(std::move(record));
    }
    state.selected = p;
    // The process and its buffer share the name, so that data received on this link lands in its
    // own buffer.
    BfSelectBuffer(name);
    check_status("PrTlkSelect");
}

const PrTlkProcess* PrTlkSelected() { return state.selected; }

void PrTlkSetInt(const WdText& attribute, std::int32_t value) {
    if (!attribute) {
        refuse("PrTlkSetInt", "Illegal attribute type: NULL", -11);
        return;
    }
    if (!state.selected) {
        refuse("PrTlkSetInt",
               format("Cannot get integer attribute: %s, no process is selected", attribute->c_str()),
               -4);
        return;
    }
    PrTlkProcess& p = *state.selected;
    // Pairs an attribute name with the field it sets, so a further attribute needs just another
    // row.
    struct Slot {
        const char* name;
        std::int32_t PrTlkProcess::*field;
    };
    static const Slot kSlots[] = {
        {"NET-ADDRESS", &PrTlkProcess::net_address},
        {"ATTENTION-IDENT", &PrTlkProcess::attention_ident},
        {"PROCESS-IDENT", &PrTlkProcess::process_ident},
        {"CALL-IDENT", &PrTlkProcess::call_ident},
    };
    for (const Slot& s : kSlots) {
        // The first name that matches wins, so the order of the rows decides when an abbreviation
        // fits several.
        if (WdAbbrevMatch(s.name, *attribute) != 0) {
            p.*s.field = value;
            return;
        }
    }
    refuse("PrTlkSetInt", format("There is no integer attribute named: %s", attribute->c_str()), -11);
}

void PrTlkSetText(const WdText& attribute, const WdText& text) {
    if (!attribute) {
        refuse("PrTlkSetText", "Illegal attribute type: NULL", -11);
        return;
    }
    if (!state.selected) {
        refuse("PrTlkSetText",
               format("Cannot set text attribute: %s, no process is selected", attribute->c_str()),
               -4);
        return;
    }
    PrTlkProcess& p = *state.selected;
    // Blanks around the value are dropped, while no text stays no text and clears the attribute in
    // the plain cases below.
    const WdText value = text ? WdText(trim(*text)) : WdText();
    // The position in this list is the case number of the switch below, and the loop's limit of 12
    // is its length; the three have to change together.
    static const char* const kNames[] = {"PROGRAM", "NODE", "PARENT-NODE", "USER", "PASSWORD",
                                         "MODEL-PREFIX", "MODEL-NAME", "MODEL-STATUS",
                                         "COMMAND-INPUT-FILE", "DEBUG-FILE", "ARG-ADD",
                                         "ARG-DELETE"};
    int which = -1;
    for (int i = 0; i < 12 && which < 0; ++i)
        if (WdAbbrevMatch(kNames[i], *attribute) != 0) which = i;
    switch (which) {
        case 0:
            p.program = value;
            // The program is also the first argument, as in a command line: it replaces the front
            // one or starts the list.
            if (p.arguments.empty()) {
                p.arguments.push_back(value.value_or(std::string()));
            } else {
                p.arguments.front() = value.value_or(std::string());
            }
            return;
        case 1: p.node = value; return;
        case 2: p.parent_node = value; return;
        case 3: p.user = value; return;
        case 4: p.password = value; return;
        case 5: p.model_prefix = value; return;
        case 6: p.model_name = value; return;
        case 7: p.model_status = value; return;
        case 8: p.command_input_file = value; return;
        case 9:
            // The old trace file is closed before its pointer is lost. Mode "w" empties the new
            // one, and no name, an empty name or a failed open leaves tracing off.
            if (p.debug) std::fclose(p.debug);
            p.debug = nullptr;
            p.debug_file = value;
            if (value && !value->empty()) p.debug = std::fopen(value->c_str(), "w");
            return;
        case 10:
            // An argument already in the list is not added a second time.
            if (value && std::find(p.arguments.begin(), p.arguments.end(), *value) == p.arguments.end())
                p.arguments.push_back(*value);
            return;
        case 11:
            if (value) {
                auto at = std::find(p.arguments.begin(), p.arguments.end(), *value);
                if (at != p.arguments.end()) p.arguments.erase(at);
            }
            return;
        default:
            refuse("PrTlkSetText", format("There is no text attribute named: %s", attribute->c_str()),
                   -11);
    }
}

void PrTlkOpen() {
    PrTlkProcess* p = state.selected;
    // Without a selected record or an address nothing happens and no status is set; callers learn
    // the outcome from PrTlkIsOpen.
    if (!p || p->net_address <= 0) return;
    // A record without a parent node passes an empty text, which is no numeric address, so
    // PrChanOpen refuses it.
    PrChanOpen(p->parent_node.value_or(std::string()), p->net_address, p->call_ident);
    if (p->call_ident > 0) p->open = 1;
}

int PrTlkIsOpen() { return state.selected && state.selected->call_ident > 0 ? 1 : 0; }

void PrTlkClose() {
    PrTlkProcess* p = state.selected;
    if (!p) {
        refuse("PrTlkClose", "Cannot close process, no process is selected", -4);
        return;
    }
    if (p->call_ident <= 0) {
        refuse("PrTlkClose", format("Cannot close %s, process is not open", p->name.c_str()), -3);
        return;
    }
    PrChanClose(p->call_ident);
    if (p->call_ident > 0) {
        refuse("PrTlkClose",
               format("Cannot close %s, connection to %s will not close", p->name.c_str(),
                      p->program.value_or(std::string()).c_str()),
               -8);
        return;
    }
    // The identifiers of the ended connection go, but the address and the texts stay, so PrTlkOpen
    // can connect the same record again.
    p->attention_ident = 0;
    p->process_ident = 0;
    p->open = 0;
}

void PrTlkDelete(std::string_view name) {
    PrTlkProcess* p = find(name);
    // A string_view need not end in a terminator, so the %s in the messages gets a copy.
    const std::string text(name);
    if (!p) {
        refuse("PrTlkDelete", format("Cannot delete process %s, it does not exist", text.c_str()), -1);
        return;
    }
    // The caller must close the link first; erasing the record now would lose the identifier
    // needed to close it.
    if (p->call_ident > 0) {
        refuse("PrTlkDelete", format("Cannot delete process %s, it has an open connection", text.c_str()),
               -2);
        return;
    }
    // The selection would otherwise point to a record that no longer exists.
    if (state.selected == p) state.selected = nullptr;
    if (p->debug) std::fclose(p->debug);
    for (auto it = state.records.begin(); it != state.records.end(); ++it) {
        if (it->get() == p) {
            state.records.erase(it);
            // Erasing invalidates the iterator, so the loop must not advance it.
            break;
        }
    }
}

// ---------------------------------------------------------------- events

WdText PrTlkReceiveCommand(const WdText& prompt) {
    // The next command comes from the parent while the link is open, and from the console
    // otherwise. No text at all means that the link failed to deliver.
    if (PrTlkIsOpen()) {
        trace("PrTlkReceiveCommand start");
        if (PrTlkReceiveEvent(PR_EV_COMMAND) == PR_EV_NONE) return std::nullopt;
        WdText text;
        // The command event brings no text itself: the parent sends it earlier as a data entry,
        // which PrTlkReceiveEvent has stored by now.
        if (BfFindEntry("Commandtext")) BfGetTxt("Commandtext", text);
        if (!text) {
            refuse("PrTlkReceiveCommand",
                   format("Failed to receive command text from %s", name_of(state.selected)), -10);
            return std::nullopt;
        }
        trace("PrTlkReceiveCommand cmd: " + *text);
        trace("PrTlkReceiveCommand exit");
        return text;
    }
    std::FILE* out = state.console_out ? state.console_out : stdout;
    std::FILE* in = state.console_in ? state.console_in : stdin;
    if (prompt) std::fputs(prompt->c_str(), out);
    // A prompt without a line feed could otherwise stay in the buffer while the program waits for
    // input.
    std::fflush(out);
    std::string line;
    // The end of input gives an empty line rather than no text.
    if (!WdReadLine(in, line)) return std::string();
    return line;
}

int PrTlkReceiveEvent(int wanted) {
    trace("PrTlkReceiveEvent start");
    if (!PrTlkIsOpen()) {
        trace("PrTlkReceiveEvent exit, process not opened");
        return PR_EV_NONE;
    }
    PrTlkProcess* p = state.selected;
    int event = PR_EV_NONE;
    for (;;) {
        PrTlkEvent r;
        if (!get_event(r, true)) {
            refuse("PrTlkReceiveEvent", format("Failed to receive event from %s", name_of(p)), -10);
            return PR_EV_NONE;
        }
        // Data is stored whatever event is being waited for, and the wait then goes on with the
        // next record.
        if (r.event >= PR_EV_DATA_FIRST && r.event <= PR_EV_DATA_LAST) {
            PrBufReceiveData(r.key, r.event, r.count);
            // PrBufReceiveData returns nothing; a failure shows in that it closed the link.
            if (!PrTlkIsOpen()) {
                refuse("PrTlkReceiveEvent", format("Failed to receive event from %s", name_of(p)), -10);
                return PR_EV_NONE;
            }
            continue;
        }
        // Other events are passed over, though get_event has answered them already. PR_EV_NONE as
        // the wanted event accepts the first one that is no data.
        if (r.event == wanted || wanted == PR_EV_NONE) {
            event = r.event;
            break;
        }
    }
    check_status("PrTlkReceiveEvent");
    trace("PrTlkReceiveEvent exit");
    return event;
}

// Sends an event, if asked after the entries of the current buffer, so that the peer has the data
// when the event arrives. Returns 1 when the peer has answered the event and 0 otherwise.
int PrTlkSendEvent(int event, int with_data) {
    PrTlkProcess* p = state.selected;
    if (!p) {
        refuse("PrTlkSendEvent", format("Cannot send event: %d, no process is selected", event), -9);
        return 0;
    }
    trace("PrTlkSendEvent start");
    if (with_data) {
        if (PrTlkIsOpen()) {
            // Every entry of the current buffer, in its order, until one fails.
            std::vector<std::pair<std::string, std::uint32_t>> entries;
            std::string key;
            std::uint32_t type = 0;
            // The keys are collected before the first is sent, so the walk through the buffer is
            // not mixed with the lookups that PrBufSendData makes.
            for (bool more = BfFirstEntry(key, type); more; more = BfNextEntry(key, type))
                entries.emplace_back(key, type);
            for (const auto& [k, t] : entries) {
                // Data events are the buffer's type numbers plus 100; PrBufSendData takes the 100
                // off again.
                PrBufSendData(k, static_cast<int>(t) + 100);
                std::int32_t value = 0, kind = 0;
                STAGET(value, kind);
                if (kind == 2) break;
            }
        } else {
            std::string k;
            std::uint32_t t = 0;
            // Without a link the data is written out by BfBufDump instead, if the buffer has an
            // entry.
            if (BfFirstEntry(k, t)) BfBufDump(std::nullopt, 0);
            check_status("PrTlkSendEvent");
        }
    }
    std::int32_t value = 0, kind = 0;
    STAGET(value, kind);
    // A status set before this call also holds the event back, not just a failure in the data
    // above.
    if (kind != 0) {
        trace("PrTlkSendEvent error exit");
        return 0;
    }
    if (!PrTlkIsOpen()) {
        trace("PrTlkSendEvent exit, process not opened");
        return 0;
    }
    trace("PrTlkSendEvent continued");
    if (put_event(event, 0, "")) {
        trace("PrTlkSendEvent exit");
        return 1;
    }
    drop_link(p);
    refuse("PrTlkSendEvent", format("Failed to send event: %d to %s", event, name_of(p)), -9);
    trace("PrTlkSendEvent error exit");
    return 0;
}

void PrBufSendData(std::string_view key, int type_event) {
    // No link, no such entry or no values is no error here: nothing is sent and no status is set.
    if (!PrTlkIsOpen() || !BfFindEntry(key)) return;
    const std::int32_t n = BfGetNval(key);
    if (n <= 0) return;
    const std::string k(key);
    trace("PrBufSendData start");
    auto fail = [&] {
        // The link is closed first because the peer still waits for the rest of this exchange, and
        // a new record would be read in its place.
        drop_link(state.selected);
        refuse("PrBufSendData",
               format("Failed to send %s data with key: %s to %s", type_name(type_event), k.c_str(),
                      name_of(state.selected)),
               -9);
    };
    // The count is announced here and must be accepted before the values follow.
    if (!put_event(type_event, n, key)) {
        fail();
        trace("PrBufSendData error exit");
        return;
    }
    const int call = state.selected->call_ident;
    std::int32_t count = 0, moved = 0;
    bool ok = true;
    switch (type_event - 100) {
        case BF_INT: case BF_IVC: {
            std::vector<std::int32_t> v;
            if (type_event - 100 == BF_INT) { v.resize(1); BfGetInt(key, v[0]); count = 1; }
            else BfGetIvc(key, 0, 0, count, v);
            trace_block(true, count, 'i');
            PrChanTransfer(0, 'i', call, v.data(), count, moved);
            // The reply is awaited just when the whole block went out; after a short one no
            // fitting reply can come.
            ok = moved == count && wait_reply(count);
            break;
        }
        case BF_REA: case BF_RVC: {
            std::vector<float> v;
            if (type_event - 100 == BF_REA) { v.resize(1); BfGetRea(key, v[0]); count = 1; }
            else BfGetRvc(key, 0, 0, count, v);
            trace_block(true, count, 'r');
            PrChanTransfer(0, 'r', call, v.data(), count, moved);
            ok = moved == count && wait_reply(count);
            break;
        }
        case BF_DBL: case BF_DVC: {
            std::vector<double> v;
            if (type_event - 100 == BF_DBL) { v.resize(1); BfGetDbl(key, v[0]); count = 1; }
            else BfGetDvc(key, 0, 0, count, v);
            trace_block(true, count, 'd');
            PrChanTransfer(0, 'd', call, v.data(), count, moved);
            ok = moved == count && wait_reply(count);
            break;
        }
        case BF_TXT: {
            WdText t;
            BfGetTxt(key, t);
            // A single text without value is sent as an empty one, so it arrives as 1 byte, the
            // terminator.
            ok = send_text(t ? t : WdText(std::string()));
            break;
        }
        case BF_TVC: {
            std::vector<WdText> texts;
            BfGetTvc(key, 0, 0, count, texts);
            // The texts differ in length, so each travels as a record and block of its own: three
            // texts take the data record and three text records. An element without value stays
            // so.
            for (const WdText& t : texts)
                if (!(ok = send_text(t))) break;
            break;
        }
        default: ok = false;
    }
    if (!ok) fail();
    trace("PrBufSendData exit");
}

void PrBufReceiveData(std::string_view key, int type_event, int count) {
    // A count of 0 announces no block, so returning leaves the link in step.
    if (!state.selected || key.empty() || count <= 0) return;
    trace("PrBufReceiveData start");
    const std::string k(key);
    auto fail = [&] {
        drop_link(state.selected);
        refuse("PrBufReceiveData",
               format("Failed to receive %s data with key: %s to %s", type_name(type_event),
                      k.c_str(), name_of(state.selected)),
               -10);
    };
    // Shared by the numeric types. The block is answered before the entry is stored: in full with
    // the count, or as a refusal with the number that came, after which fail closes the link.
    auto receive_block = [&](char kind, auto& v) {
        const std::int32_t moved = receive_growing(kind, count, v);
        trace_block(false, moved, kind);
        if (moved < count) {
            ack(PR_EV_REFUSAL, moved);
            return false;
        }
        return ack(PR_EV_REPLY, count);
    };
    const int type = type_event - 100;
    bool ok = true;
    switch (type) {
        case BF_INT: case BF_IVC: {
            std::vector<std::int32_t> v;
            if ((ok = receive_block('i', v))) {
                // The value at 0 exists, because the count was at least 1 and the block came
                // whole.
                if (type == BF_INT) BfPutInt(key, v[0]); else BfPutIvc(key, count, v.data());
            }
            break;
        }
        case BF_REA: case BF_RVC: {
            std::vector<float> v;
            if ((ok = receive_block('r', v))) {
                if (type == BF_REA) BfPutRea(key, v[0]); else BfPutRvc(key, count, v.data());
            }
            break;
        }
        case BF_DBL: case BF_DVC: {
            std::vector<double> v;
            if ((ok = receive_block('d', v))) {
                if (type == BF_DBL) BfPutDbl(key, v[0]); else BfPutDvc(key, count, v.data());
            }
            break;
        }
        case BF_TXT: {
            WdText t;
            if ((ok = receive_text(t))) BfPutTxt(key, t ? t : WdText(std::string()));
            break;
        }
        case BF_TVC: {
            std::vector<WdText> texts;
            // The count is the sender's claim and may reach 16777216, so no more than 1024 places
            // are set aside beforehand.
            texts.reserve(static_cast<std::size_t>(std::min(count, 1024)));
            for (std::int32_t i = 0; i < count && ok; ++i) {
                WdText t;
                if ((ok = receive_text(t))) texts.push_back(std::move(t));
            }
            // Stored just when the last text has come, so a broken exchange leaves no partly
            // filled entry.
            if (ok) BfPutTvc(key, count, texts.data());
            break;
        }
        default: ok = false;
    }
    if (!ok) fail();
    trace("PrBufReceiveData exit");
}

// ---------------------------------------------------------------- channel

void PrChanOpen(std::string_view node, std::int32_t port, std::int32_t& call_ident) {
    call_ident = 0;
    // No name lookup takes place: localhost is translated here, and another host must be given as
    // a numeric address.
    const std::string host = node == "localhost" ? std::string("127.0.0.1") : std::string(node);
    sockaddr_storage address{};
    socklen_t length = 0;
    auto* in4 = reinterpret_cast<sockaddr_in*>(&address);
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&address);
    // Both pointers look at the same storage; the form that parses fills it and sets the family,
    // and length stays 0 when neither does.
    if (::inet_pton(AF_INET, host.c_str(), &in4->sin_addr) == 1) {
        in4->sin_family = AF_INET;
        in4->sin_port = htons(static_cast<std::uint16_t>(port));
        length = sizeof(sockaddr_in);
    } else if (::inet_pton(AF_INET6, host.c_str(), &in6->sin6_addr) == 1) {
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(static_cast<std::uint16_t>(port));
        length = sizeof(sockaddr_in6);
    }
    // The port is judged here in full size, since the cast above cuts it: 70000 would have become
    // 4464.
    if (length == 0 || !is_loopback(address) || port <= 0 || port > 65535) {
        refuse("PrChanOpen",
               format("Cannot link to %s: the parent must run on this computer",
                      std::string(node).c_str()),
               -12);
        return;
    }
    // Close-on-exec keeps programs started from this one from inheriting the link.
    int fd = ::socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        refuse("PrChanOpen", format("Cannot create a connection: %s", std::strerror(errno)), -12);
        return;
    }
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        // The message is built before the close, which could change errno.
        refuse("PrChanOpen",
               format("Cannot connect to %s port %d: %s", host.c_str(), port, std::strerror(errno)),
               -12);
        ::close(fd);
        return;
    }
    sockaddr_storage peer{};
    socklen_t peer_length = sizeof peer;
    // Checks the address actually connected to as well, not just the one asked for.
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_length) != 0 || !is_loopback(peer)) {
        refuse("PrChanOpen", "The parent process is not on this computer", -12);
        ::close(fd);
        return;
    }
    // Set last, so that the failures above leave the 0 that means closed.
    call_ident = fd;
}

void PrChanClose(std::int32_t& call_ident) {
    if (call_ident > 0) ::close(call_ident);
    call_ident = 0;
}

// Moves count values, direction 0 sending and any other receiving. There is no error code: moved
// tells how many whole values got through, and the caller compares it with count.
void PrChanTransfer(int direction, char kind, std::int32_t call_ident, void* buffer,
                    std::int32_t count, std::int32_t& moved) {
    moved = 0;
    if (call_ident <= 0 || count <= 0 || !buffer) return;
    const std::size_t unit = static_cast<std::size_t>(unit_size(kind));
    const std::size_t total = unit * static_cast<std::size_t>(count);
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    // A stream may take or give fewer bytes than asked for, so the loop goes on from where the
    // last call ended.
    while (done < total) {
        ssize_t n = 0;
        if (direction == 0) {
            // Without this flag, sending to a peer that has gone would raise SIGPIPE and by
            // default end the program.
            n = ::send(call_ident, bytes + done, total - done, MSG_NOSIGNAL);
        } else {
            if (!wait_readable(call_ident, state.timeout_ms)) break;
            n = ::recv(call_ident, bytes + done, total - done, 0);
        }
        if (n < 0 && errno == EINTR) continue;
        // Zero from recv means that the peer has closed its side.
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // A value that came in part is not counted: 20 bytes of kind d make 2 values, and the last 4
    // bytes are left out.
    moved = static_cast<std::int32_t>(done / unit);
}

// Both limits go to poll unchanged, so a negative number waits without end.
void PrChanSetTimeout(int milliseconds) { state.timeout_ms = milliseconds; }
void PrChanSetCommandWait(int milliseconds) { state.command_wait_ms = milliseconds; }

// The streams stay the caller's: they are not closed here, and null brings back the standard ones.
void PrTlkSetConsole(std::FILE* in, std::FILE* out) {
    state.console_in = in;
    state.console_out = out;
}

void PrTlkResetForTests() {
    // Channels and trace files are closed by hand, since a record holds them as a plain number and
    // pointer that the assignment below would just forget.
    for (auto& r : state.records) {
        if (r->call_ident > 0) PrChanClose(r->call_ident);
        if (r->debug) std::fclose(r->debug);
    }
    state = LinkState{};
}

}  // namespace quillane
