// wendix/services/proclink.h: the process link: line mode under a parent process that sends it
// commands and receives its results as 40-byte event records and typed blocks of values, over a
// TCP connection to the parent on this computer (loopback only). Without a link, commands come
// from standard input through the same entry point.
// Refusals put their message into the message buffer and set the status record under the module
// "DATABUF PROCESS"; the caller issues the messages.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "wendix/menu/textlist.h"

namespace quillane {

// The 40-byte event record, in the machine's byte order.
struct PrTlkEvent {
    std::int32_t event = 0;
    std::int32_t count = 0;
    char key[32] = {};
};
static_assert(sizeof(PrTlkEvent) == 40);

enum PrEventNumber : std::int32_t {
    PR_EV_REPLY = 0, PR_EV_REFUSAL = 1, PR_EV_END = -1,
    PR_EV_DATA_FIRST = 101, PR_EV_DATA_LAST = 108, PR_EV_TEXT = 109, PR_EV_COMMAND = 201,
    PR_EV_NONE = 999,
};

// One partner process.
struct PrTlkProcess {
    std::string name;
    WdText program;
    std::vector<std::string> arguments;   // the first element is the program text
    WdText node, parent_node, user, password, model_prefix, model_name, model_status;
    std::int32_t net_address = 0;
    std::int32_t attention_ident = 0;
    std::int32_t open = 0;
    std::int32_t process_ident = 0;
    std::int32_t call_ident = 0;          // the channel; positive while open
    WdText debug_file;
    std::FILE* debug = nullptr;
    WdText command_input_file;
};

void PrTlkSet(std::string_view name);
void PrTlkSetInt(const WdText& attribute, std::int32_t value);
void PrTlkSetText(const WdText& attribute, const WdText& text);
void PrTlkOpen();
int PrTlkIsOpen();
void PrTlkClose();
void PrTlkDelete(std::string_view name);
// The next command: from the parent when the link is open (none when it fails), else the prompt
// on standard output and one line of standard input (with its line feed; "" at the end).
WdText PrTlkReceiveCommand(const WdText& prompt);
// The event received (999 when the link is not open or nothing could be received).
int PrTlkReceiveEvent(int wanted);
// 1 sent, 0 not.
int PrTlkSendEvent(int event, int with_data);
void PrBufSendData(std::string_view key, int type_event);
void PrBufReceiveData(std::string_view key, int type_event, int count);
// The selected record (none when no record is selected).
const PrTlkProcess* PrTlkSelected();

// ---------------------------------------------------------------- the channel

// Connects to the node (which must name this computer: "localhost", 127.x.x.x or ::1) on the
// port; call_ident is the channel, 0 when it did not open (refusals are reported).
void PrChanOpen(std::string_view node, std::int32_t port, std::int32_t& call_ident);
// Closes the channel; call_ident becomes 0.
void PrChanClose(std::int32_t& call_ident);
// Moves count units of the kind ('i', 'r': 4 bytes, 'd': 8, 'b': 1) out (direction 0) or in
// (direction 1); moved is the number of whole units moved.
void PrChanTransfer(int direction, char kind, std::int32_t call_ident, void* buffer,
                    std::int32_t count, std::int32_t& moved);
// How long a started exchange may wait for the parent, in milliseconds (default 30000).
void PrChanSetTimeout(int milliseconds);
// How long the program waits for the parent's next command, in milliseconds (default 600000,
// ten minutes); a parent silent for longer is given up: "Process %s sent no command for %d
// seconds: the link is given up", then "Failed to receive event from %s".
constexpr int kPrCommandWaitMs = 600000;
void PrChanSetCommandWait(int milliseconds);

// Console streams of the unlinked path (standard input and output when none; tests).
void PrTlkSetConsole(std::FILE* in, std::FILE* out);
// Forgets every record (closing links and debug files) and restores the defaults (tests).
void PrTlkResetForTests();

}  // namespace quillane
