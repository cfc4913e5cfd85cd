// wendix/linemode/ttydriver.cpp: the line-mode driver: prompts, reads and executes lines; the
// token scanner and queue; a token against the current item; the item stack of the command
// being entered; the start-up dialog in line mode; command input files.
//
// States of the driver:
//   idle       the stack holds only the base item; the journal store is empty (or holds only a
//              comment that has been written).
//   in command the stack holds the base item and the items of the command being entered, the
//              current item on top; the journal store holds the nodes of the command.
//   in loop    like "in command", with at least one stack entry whose item carries a loop end
//              word; a completed command backs up to the innermost loop level, not to the base.
//   start-up   the start-up dialog is the base item (WdTtyStartupDialog); "#" and "@" refused.
// Invariants:
//   1. Once line input has started the stack is never empty: every unwinding that empties it
//      pushes the base item again (WdTtyBackUp, WdTtyResetStack).
//   2. Popping an entry removes the loop end word of its item unless the entry below holds the
//      same item, so that an item left behind is an ordinary item again.
//   3. Every token runs to its end before the next is taken from the queue; an error clears the
//      queue, so the rest of a line never runs against the wrong item.
//   4. A command input file stays open until its end, "@..", or the end of the program; the
//      this-pass flags are cleared at the end of every reading pass (WdTtyInputFile).
//   5. One reading pass runs at a time: an "@" on a line of a file being read only opens a file
//      (or halts the pass), and the running pass reads on from the innermost file; at its end
//      (or its line count) reading goes back to the file that named it. A line is read whole.
//      In line mode a line whose command cannot be read, or whose callback refuses, ends the
//      program with the input-file error naming that file and line.
//   6. An entry of the base item above the bottom of the stack is an inserted command's ("#"):
//      backing up to it ends the inserted command and removes it, so the suspended command
//      takes its input again where it stood (WdTtyBackUp).
// Transitions: idle -> in command (an item input that pushes, WdTtyExecToken); in command ->
// idle (a complete command, "..", "<<<", an error at the top, WdTtyBackUp); in command -> in
// loop (LOOP); in loop -> in command (END, WdTtyBackUp below the loop level).
#include "wendix/linemode/ttydriver.h"

#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "support/messag/messag.h"
#include "wendix/linemode/journal.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/model/conditions.h"
#include "wendix/model/protocol.h"
#include "wendix/buffers/buffers.h"
#include "wendix/model/values.h"
#include "wendix/services/cmdline.h"
#include "wendix/services/pageview.h"
#include "wendix/services/proclink.h"
#include "wendix/services/progmode.h"
#include "wendix/services/sysserv.h"
#include "wendix/services/textpath.h"

namespace quillane {
namespace {

struct InFile {
    std::FILE* stream = nullptr;
    std::string name;
    int line = 1;            // number of the next line to read
    bool this_pass = false;
    bool nested = false;     // opened by a line of another file in this pass
    int limit = 0;           // lines to read in this pass from the count on (0: no limit)
    int read = 0;            // lines read since the count was given
};

struct DriverState {
    std::vector<WdMenuItem*> stack;      // bottom first
    WdMenuItem* base = nullptr;
    std::deque<WdTtyTok> queue;
    std::vector<InFile> files;           // innermost last
    WdText pending;                      // continuation text
    int errors = 0;                      // consecutive input errors
    bool error_flag = false;
    bool reading = false;
    bool startup = false;
    bool abort = false;
    bool interrupt = false;
    bool panel = false;                  // input comes from the window front end's command panel
    int exit_code = 0;
    WdTtyReader reader = nullptr;
    WdTtyStartHook fill_lists = nullptr;
    WdTtySelectionHooks selection;       // the Selection's module, connected at start-up
    int last_status = 0;                 // of the last activation, for the parent process
    bool linked = false;                 // commands come from a parent process
    // What a running expression hands to the command, in order; queued once the run is over.
    std::vector<WdTtyInsertion> insertions;
    bool refused = false;                // a callback refused the last activation
    // The line of a command input file being executed: named by the input-file error.
    struct {
        bool valid = false;
        std::string file;
        int line = 0;
        std::string text;
        int first_line = 0;       // the line on which the command being entered began
        std::string first_text;
    } at;
};
DriverState drv;

const char* const kStars = " ***************************************************\n";

// What a parent process sends to end the command input.
const std::string kEndMarker = "%% END OF COMMAND INPUT FROM PARENT";

bool is_dialog(const WdMenuItem* item) {
    return item && (item->type == WD_IT_DIALOGBOX || item->type == WD_IT_ATTDIALOGBOX);
}
std::string label_of(const WdMenuItem* item) {
    return item && !item->label.empty() ? item->label.front() : std::string();
}
bool is_blank(std::string_view s) { return s.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// A value that must stay one literal token: always quoted, inner quotes doubled.
std::string literal_token(std::string_view value) {
    std::string q = "'";
    for (char c : value) {
        if (c == '\n' || c == '\r') continue;
        q += c;
        if (c == '\'') q += '\'';
    }
    return q + "'";
}

void quit() {
    WdProtocolHooks& h = WdGetProtocolHooks();
    if (h.quit_program) h.quit_program();
    if (h.end_program) h.end_program();
    SYEXIT(drv.exit_code);
}

void forced_exit(const char* banner, int code) {
    WdMsgQueue("\n\n");
    WdMsgQueue(kStars);
    WdMsgQueue(banner);
    WdMsgQueue(kStars);
    WdMsgFlush(kWdMsgError, 0);
    if (code > drv.exit_code) drv.exit_code = code;
    quit();
}

// ---- ending signals (SIGINT, SIGTERM, SIGHUP)
// The first one is noted and the session ends as FILE EXIT would at the next point between
// commands (before the next line is read, or at once while waiting for one). A second one ends
// the process at once: nothing is saved, the model file keeps its last save.
volatile std::sig_atomic_t pending_signal = 0;
// Set once the start is done (the model file opened and, when new, saved a first time): before,
// an interrupted session has saved nothing.
volatile std::sig_atomic_t session_started = 0;

void on_end_signal(int sig) {
    if (pending_signal != 0) {
        static const char text[] =
            "\n *** Interrupted again: the program ends at once. The model file keeps its last save.\n";
        static const char early[] =
            "\n *** Interrupted again during the start: the program ends at once. This session saved nothing.\n";
        ssize_t ignored = session_started ? ::write(2, text, sizeof text - 1) : ::write(2, early, sizeof early - 1);
        (void)ignored;
        ::_exit(128 + sig);
    }
    pending_signal = sig;
}

const char* signal_name(int sig) {
    switch (sig) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
        default: return "SIGNAL";
    }
}

// Ends the session as FILE EXIT would when an ending signal came; exit code 128 + its number.
void end_if_signalled() {
    const int sig = pending_signal;
    if (sig == 0) return;
    std::string banner = std::string(signal_name(sig)) + " RECEIVED  --  EXIT OF PROGRAM";
    const std::size_t width = 49;
    if (banner.size() < width) banner = std::string((width - banner.size()) / 2, ' ') + banner;
    banner.resize(width, ' ');
    forced_exit((" *" + banner + "*\n").c_str(), 128 + sig);
}

// Waits for console input, or for an ending signal (which ends the session). Lines already in
// the stream's buffer are taken without waiting.
void wait_for_console() {
    for (;;) {
        if (pending_signal != 0) end_if_signalled();
        if (stdin->_IO_read_ptr < stdin->_IO_read_end) return;
        pollfd p{::fileno(stdin), POLLIN, 0};
        const int r = ::poll(&p, 1, -1);
        if (r > 0 || (r < 0 && errno != EINTR)) return;
    }
}

WdText default_reader(const std::string& prompt) {
    std::fputs(prompt.c_str(), stdout);
    std::fflush(stdout);
    wait_for_console();
    std::string line;
    if (!WdReadLine(stdin, line)) return std::string();
    return line;
}

// The parent process asked for could not be linked, or the link broke: what the link put into
// the message buffer goes to the console, and the run ends with code 1, for the parent's
// commands were not done. Standard input never takes the parent's place.
[[noreturn]] void link_failed(const char* what) {
    MSGPUT(what);
    MSGUSE(4);
    drv.exit_code = 1;
    WdProtocolHooks& h = WdGetProtocolHooks();
    if (h.end_program) h.end_program();
    SYEXIT(drv.exit_code);
    std::abort();   // an exit handler that returns (tests throw)
}

// The next command line: from the parent process while the link is open, else the console.
WdText receive(const std::string& prompt) {
    PrTlkSet("Parent");
    if (drv.linked) {
        WdText line = PrTlkIsOpen() ? PrTlkReceiveCommand(prompt) : WdText();
        if (!line || !PrTlkIsOpen())
            link_failed("The link to the parent process is lost: the program ends.");
        return line;
    }
    return drv.reader ? drv.reader(prompt) : default_reader(prompt);
}

// The end of the input: no more lines, or the parent's end marker.
bool end_of_input(const std::string& line) {
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return line.empty() || text == kEndMarker;
}

bool is_whole_number(std::string_view w) {
    std::size_t i = (w.size() > 1 && (w[0] == '+' || w[0] == '-')) ? 1 : 0;
    if (i >= w.size()) return false;
    for (; i < w.size(); ++i)
        if (w[i] < '0' || w[i] > '9') return false;
    return true;
}
bool is_name(std::string_view w) {
    if (w.empty() || !std::isalnum(static_cast<unsigned char>(w[0]))) return false;
    for (char c : w)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

// Once the stack is back at the base item no command is being entered: whatever the drop rules
// left of the store (a suspended command before a "#", a LOOP and its prefix) is dropped too, so
// that the next command is journalled alone.
void drop_left_command() {
    if (drv.stack.size() > 1) return;
    while (WdJnlPending()) WdJnlDrop(-2);
}

void recursive_entrance() {
    WdMsgQueue("Recursive command entrance is not ");
    WdMsgQueue("allowed. Command aborted.\n");
    WdMsgFlush(kWdMsgError, 0);
    WdTtyClearQueue();
    WdTtyBackUp(-1);
    WdJnlDrop(-1);
    drop_left_command();
    drv.errors = 0;
    WdTtyChoosePickItem();
}

// A complete command: back to the loop level or the base, the store written.
void complete(WdMenuItem* item) {
    WdTtyBackUp(0);
    WdJnlWrite(item ? item->no_log : 0, 1);
}

// Line mode ends at the first failed command, naming the line of the command input file that
// held it when one was being read.
void input_file_error() {
    WdMsgQueue("Input file error. Please correct command.\n");
    WdMsgQueue("Forgot Exit at end of input file or\n");
    WdMsgQueue("FORCED-EXIT on command line?");
    if (drv.reading && drv.at.valid) {
        WdMsgQueue("\nFile " + drv.at.file + ", line " + std::to_string(drv.at.line) + ": " + drv.at.text);
        // A command short of its last values took the next line for them: its own line is
        // named too.
        if (drv.at.first_line != drv.at.line)
            WdMsgQueue("\nThe command began on line " + std::to_string(drv.at.first_line) + ": " +
                       drv.at.first_text);
    }
    WdMsgFlush(kWdMsgError, 0);
    forced_exit(" *     INPUT FILE ERROR -- FORCED EXIT OF PROGRAM  *\n", 1);
}

// The end of the input while a command is still being entered (a list or text left open, a
// dialog short of its last values): the command is not done, the run fails naming where the
// command began and the last line read.
bool command_open() { return drv.stack.size() > 1 || drv.pending.has_value(); }

void unfinished_command_exit(const char* ended, const char* banner) {
    WdMsgQueue(std::string("\n") + ended + " ended in the middle of a command: it is not done.");
    if (drv.at.valid) {
        WdMsgQueue("\nFile " + drv.at.file + ", line " + std::to_string(drv.at.first_line) + ": " +
                   drv.at.first_text);
        if (drv.at.first_line != drv.at.line)
            WdMsgQueue("\nThe last line read was line " + std::to_string(drv.at.line) + ": " + drv.at.text);
    }
    WdMsgFlush(kWdMsgError, 0);
    forced_exit(banner, 1);
}

void end_of_input_exit() {
    if (command_open()) unfinished_command_exit("The input", " *     END OF INPUT  --  FORCED EXIT OF PROGRAM    *\n");
    forced_exit(" *     END OF INPUT  --  FORCED EXIT OF PROGRAM    *\n", 0);
}

void input_error(WdMenuItem*) {
    ++drv.errors;
    drv.error_flag = true;
    if (!drv.panel) input_file_error();
    if (drv.errors >= 2) {
        WdMsgQueue("You may use ? or ?? or HELP to get more help");
        if (drv.errors >= 3) WdMsgQueue(", or .. to abort the command");
        WdMsgQueue(".\n");
        WdMsgFlush(kWdMsgInfo, 0);
    }
    if (drv.errors > 1000) {
        WdMsgQueue("More than 1000 consecutive errors. Aborts execution.");
        WdMsgFlush(kWdMsgError, 0);
        forced_exit(" *     TO MANY ERRORS  --  FORCED EXIT OF PROGRAM  *\n", 1);
    }
    WdTtyClearQueue();
}

bool selection_complete(WdMenuItem* selection) {
    return !drv.selection.complete || drv.selection.complete(selection);
}

// A Selection whose parentheses are still open takes the next operation: it is the current item.
bool selection_continues(WdMenuItem* selection) {
    if (WdTtyCurrentItem() != selection) WdTtyPush(selection);
    WdTtyChoosePickItem();
    return true;
}

// Moves the command on after R was accepted (statuses 2, 5, 6). True when an item was pushed and
// waits for input.
bool move_on(WdMenuItem* p, WdMenuItem* r, int status) {
    if (WdTtyActivate(r) != 0) return false;
    if (r->type == WD_IT_SELECTION && !selection_complete(r)) return selection_continues(r);
    bool passes = r->type == WD_IT_PUSHBUTTON || r->type == WD_IT_MENUBUTTON ||
                  ((r->type == WD_IT_DIALOGBOX || r->type == WD_IT_OPTIONBUTTON ||
                    r->type == WD_IT_RADIOBUTTON) && !r->select) ||
                  (r->type == WD_IT_LABEL && !r->select && WdItemGetLine(r) == 1);
    if (!passes && status != 5) {
        WdJnlNewlines(r);
        WdTtyPush(r);
        WdTtyChoosePickItem();
        return true;
    }
    if (passes && status != 5) {
        WdJnlNewlines(r);
        WdJnlReplaces(r);
    }
    if ((r != p && !WdItemDialogOrAtt(p)) || (r->type == WD_IT_PUSHBUTTON && WdItemGetLine(r) == 1))
        WdTtyPush(r);
    WdMenuItem* last = r;
    WdMenuItem* x = WdTtyNextItem(r);
    for (int guard = 0; guard < 1000; ++guard) {
        if (!x) {
            complete(last);
            return false;
        }
        if (x->type == WD_IT_SELECTION && (WdItemIsBelow(p, x) || WdItemIsBelow(r, x))) {
            // Back at the Selection from its object item: the pending operation is performed.
            if (WdTtyActivate(x) != 0) return false;
            if (!selection_complete(x)) return selection_continues(x);
            // The operation has been performed: it goes to the journal now. The items after it
            // follow on a continuation line when the command completes.
            WdJnlWrite(x->no_log, 0);
            last = x;
            x = WdTtyNextItem(x);
            continue;
        }
        if (x->type == WD_IT_PUSHBUTTON) {
            WdJnlNewlines(x);
            WdJnlReplaces(x);
            if (WdTtyActivate(x) != 0) return false;
            WdMenuItem* f = WdTtyFirstPromptable(x);
            if (!f) {
                WdTtyPush(x);
                complete(x);
                return false;
            }
            last = x;
            x = f;
            continue;
        }
        if (is_dialog(x)) {
            if (x->type == WD_IT_DIALOGBOX && WdTtyOnStack(x)) {
                recursive_entrance();
                return false;
            }
            if (WdTtyActivate(x) != 0) return false;
            WdJnlNewlines(x);
            if (x->select) {
                WdTtyPush(x);
                WdTtyChoosePickItem();
                return true;
            }
            WdJnlReplaces(x);
            WdTtyPush(x);
            last = x;
            x = WdTtyNextItem(x);
            continue;
        }
        WdJnlNewlines(x);
        WdTtyPush(x);
        WdTtyChoosePickItem();
        return true;
    }
    complete(last);
    return false;
}

// The item input of a token; true when the driver is ready for more input of the command.
bool item_input(WdTtyTok& token) {
    WdMenuItem* p = WdTtyCurrentItem();
    int status = 3;
    WdMenuItem* r = WdTtyMenuItemInput(p, token, status);
    if (status == 3) {
        // A word that matches nothing at a dialog chosen item by item hands back that dialog
        // itself: a wrong word, not a second entrance into the dialog.
        if (r && r != p && r->type == WD_IT_DIALOGBOX && WdTtyOnStack(r)) {
            recursive_entrance();
            drv.error_flag = true;
            return false;
        }
        input_error(p);
        return false;
    }
    drv.errors = 0;
    if (status == 1) {
        WdJnlDrop(0);
        WdTtyBackUp(0);
        WdMenuItem* now = WdTtyCurrentItem();
        return token.kind == WD_TT_DEFAULTS && WdTtyLoopAtEnd() == 1 && now != p;
    }
    bool is_default = token.kind == WD_TT_DEFAULT || token.kind == WD_TT_DEFAULTS;
    WdText text = token.raw;
    if (is_default && (token.raw == ":" || token.raw.empty())) text = std::nullopt;
    WdJnlAdd(token.kind, text, p);
    if (status == 4) return true;
    if (status == 6) {
        r = WdTtyFirstPromptable(p);
        if (!r) {
            WdMsgQueue("Error in " + WdMenuItemTypeName(p->type) + " item with label: ");
            WdMsgQueue(label_of(p));
            WdMsgQueue("\nCannot find a valid alternative.");
            WdMsgQueue(" The command is aborted.\n");
            WdMsgFlush(kWdMsgError, 0);
            WdTtyClearQueue();
            WdTtyBackUp(0);
            WdJnlDrop(0);
            drv.errors = 0;
            WdTtyChoosePickItem();
            return false;
        }
    }
    if (!r) r = p;
    return move_on(p, r, status);
}

// Hands ".." or "<<<" to the item's own line-mode input; the token is left as the item made it.
void hand_to_item(WdMenuItem* item, WdTtyToken& t) {
    const WdItemTypeModule* m = item ? WdItemTypeFind(item->type) : nullptr;
    if (!m || !m->input || WdTtyIsMenuItem(item)) return;
    WdMenuItem* handed = nullptr;
    m->input(item, t, handed);
    WdMsgDiscard();
}

void close_innermost(bool report) {
    InFile& f = drv.files.back();
    if (report) {
        WdMsgQueue("Closing input file: " + f.name + "\n");
        WdMsgFlush(kWdMsgInfo, 0);
    }
    if (f.stream) std::fclose(f.stream);
    drv.files.pop_back();
}

void end_of_pass() {
    drv.interrupt = false;
    for (InFile& f : drv.files) {
        f.this_pass = false;
        f.nested = false;
        f.limit = 0;
        f.read = 0;
    }
}

}  // namespace

// ---------------------------------------------------------------- stack

void WdTtyResetStack(WdMenuItem* base) {
    while (!drv.stack.empty()) WdTtyPop();
    if (base && base->type == WD_IT_MAINWINDOW) {
        // The top command level of the main item is its menu bar.
        for (WdMenuItem* c = base->child; c; c = c->next)
            if (c->type == WD_IT_MENUBAR) {
                base = c;
                break;
            }
    }
    drv.base = base;
    if (base) drv.stack.push_back(base);
}

WdMenuItem* WdTtyCurrentItem() { return drv.stack.empty() ? drv.base : drv.stack.back(); }
WdMenuItem* WdTtyBaseItem() { return drv.base; }

void WdTtySetPanelInput(bool on) { drv.panel = on; }
bool WdTtyPanelInput() { return drv.panel; }

int WdTtyPush(WdMenuItem* item) {
    if (!item) return 0;
    drv.stack.push_back(item);
    return 1;
}

WdMenuItem* WdTtyPop() {
    if (drv.stack.empty()) return nullptr;
    WdMenuItem* item = drv.stack.back();
    drv.stack.pop_back();
    if (drv.stack.empty() || drv.stack.back() != item) item->loop.reset();
    return item;
}

int WdTtyOnStack(WdMenuItem* item) {
    WdMenuItem* dialog = WdItemDialog(item);
    if (!dialog) return 0;
    for (WdMenuItem* s : drv.stack)
        if (s == dialog) return 1;
    return 0;
}

void WdTtyBackUp(int n) {
    if (n < 0) {
        while (drv.stack.size() > 1) WdTtyPop();
    } else if (n > 0) {
        for (int i = 0; i < n - 1 && drv.stack.size() > 1; ++i) WdTtyPop();
    } else {
        while (drv.stack.size() > 1 && !drv.stack.back()->loop && drv.stack.back() != drv.base)
            WdTtyPop();
        // Back at the entry that "#" pushed: the inserted command is over and the suspended one
        // takes its input again where it stood.
        if (drv.stack.size() > 1 && drv.stack.back() == drv.base) WdTtyPop();
    }
    if (drv.stack.empty() && drv.base) drv.stack.push_back(drv.base);
}

WdText WdTtyLoopWord(WdMenuItem* item) { return item ? item->loop : WdText(); }

// ---------------------------------------------------------------- queue

bool WdTtyTakeToken(WdTtyTok& token) {
    if (drv.queue.empty()) return false;
    token = std::move(drv.queue.front());
    drv.queue.pop_front();
    return true;
}
void WdTtyClearQueue() { drv.queue.clear(); }
void WdTtyAppendToken(const WdTtyTok& token) { drv.queue.push_back(token); }

// ---------------------------------------------------------------- scanner

WdTtyTok WdTtyScanToken(std::string_view text, std::size_t& cursor) {
    WdTtyTok t;
    while (cursor < text.size() && std::isspace(static_cast<unsigned char>(text[cursor]))) ++cursor;
    if (cursor >= text.size()) {
        t.kind = WD_TT_EOL;
        return t;
    }
    const std::size_t start = cursor;
    const char c = text[cursor];
    switch (c) {
        case '!': {
            std::string rest(text.substr(cursor + 1));
            if (!is_blank(rest)) WdSystemCommand(rest);
            t.kind = WD_TT_SYSTEM;
            t.raw = std::string(text.substr(start));
            cursor = text.size();
            return t;
        }
        case '$': {
            std::size_t close = text.find('$', cursor + 1);
            std::size_t end = close == std::string_view::npos ? text.size() : close;
            t.kind = WD_TT_EXPR;
            t.value = std::string(text.substr(cursor + 1, end - cursor - 1));
            cursor = close == std::string_view::npos ? text.size() : close + 1;
            t.raw = std::string(text.substr(start, cursor - start));
            return t;
        }
        case '%':
            t.kind = WD_TT_COMMENT;
            t.raw = std::string(text.substr(start));
            cursor = text.size();
            return t;
        case '\'': {
            int pos = static_cast<int>(cursor);
            WdText v = WdUnquote(text, '\'', pos);
            t.kind = WD_TT_QUOTED;
            if (!v) {
                std::string raw = std::string(text.substr(start));
                WdMsgQueue("Warning: Added missing ' at end of: ");
                WdMsgQueue(raw);
                WdMsgFlush(kWdMsgError, 0);
                std::string fixed = raw + "'";
                int p2 = 0;
                v = WdUnquote(fixed, '\'', p2);
                t.raw = fixed;
                cursor = text.size();
            } else {
                cursor = static_cast<std::size_t>(pos);
                t.raw = std::string(text.substr(start, cursor - start));
            }
            t.value = v;
            return t;
        }
        case '(':
        case ')':
            t.kind = c == '(' ? WD_TT_LPAREN : WD_TT_RPAREN;
            t.value = std::string(1, c);
            t.raw = std::string(1, c);
            ++cursor;
            return t;
        case ':':
        case ';':
            t.kind = c == ':' ? WD_TT_DEFAULT : WD_TT_DEFAULTS;
            t.raw = std::string(1, c);
            ++cursor;
            return t;
        default:
            break;
    }
    std::size_t end = cursor;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    if (end - cursor > 1 && text[end - 1] == ')') --end;
    std::string word(text.substr(cursor, end - cursor));
    cursor = end;
    t.raw = word;
    t.value = word;
    auto ends_with = [&](std::string_view s) {
        return word.size() >= s.size() && word.compare(word.size() - s.size(), s.size(), s) == 0;
    };
    if (word == "..") {
        t.kind = WD_TT_ABORT;
    } else if (word == "<<<") {
        t.kind = WD_TT_UNDO;
    } else if (WdTextEqualNoCase(word, "LOOP")) {
        t.kind = WD_TT_LOOP;
        t.raw = "LOOP";
    } else if (WdTextEqualNoCase(word, "END")) {
        t.kind = WD_TT_END;
        t.raw = "END";
    } else if (ends_with("??")) {
        t.kind = WD_TT_HELP;
        std::string v = word.substr(0, word.size() - 2);
        t.value = v.empty() ? WdText() : WdText(v);
    } else if (word == "-?") {
        t.kind = WD_TT_SHOW;
    } else if (word == "@?") {
        t.kind = WD_TT_FILES;
    } else if (word == "@..") {
        t.kind = WD_TT_CLOSEFILE;
    } else if (word.front() == '?' || word.back() == '?') {
        t.kind = WD_TT_LIST;
        std::string v = word.back() == '?' ? word.substr(0, word.size() - 1) : word.substr(1);
        t.value = v.empty() ? WdText() : WdText(v);
    } else if (word.front() == '#' || word.front() == '@') {
        t.kind = word.front() == '#' ? WD_TT_INSERT : WD_TT_FILE;
        t.raw = std::string(1, word.front());
        t.value = t.raw;
        cursor = start + 1;
    } else if (is_whole_number(word) && WdTextReadInt(word, t.ivalue)) {
        t.kind = WD_TT_INTEGER;
    } else if (WdTextReadDouble(word, t.rvalue) && word.find_first_of("0123456789") != std::string::npos) {
        t.kind = WD_TT_REAL;
    } else if (is_name(word)) {
        t.kind = WD_TT_NAME;
    } else {
        t.kind = WD_TT_WORD;
    }
    return t;
}

namespace {

// A value an expression computed, as the token it stands for.
WdTtyTok value_token(int kind, const std::string& text) {
    WdTtyTok t;
    t.raw = text;
    t.value = text;
    if (kind == 1 && WdTextReadInt(text, t.ivalue)) {
        t.kind = WD_TT_INTEGER;
    } else if (WdTextReadDouble(text, t.rvalue)) {
        t.kind = WD_TT_REAL;
    } else {
        t.kind = WD_TT_WORD;
    }
    return t;
}

// Runs one expression text; what it inserts goes to the queue after the run, in order (an
// inserted text may hold an expression of its own). False when it failed: the caller drops the
// rest of the line, the tokens the expression produced stay queued.
bool run_expression(std::string text) {
    if (text.empty()) {
        text = "\n";
    } else {
        bool had_return = false;
        for (char& c : text)
            if (c == '\r') {
                c = '\n';
                had_return = true;
            }
        if (!had_return) text += '\n';
    }
    std::vector<WdTtyInsertion> outer = std::move(drv.insertions);
    drv.insertions.clear();
    WdTtySetExpression(text);
    bool ok = WdTtyParse() == 1 && WdTtyRun() == 1;
    std::vector<WdTtyInsertion> made = std::move(drv.insertions);
    drv.insertions = std::move(outer);
    for (WdTtyInsertion& in : WdTtyTakeInsertions()) made.push_back(std::move(in));   // no hooks
    for (const WdTtyInsertion& in : made) {
        if (in.kind == 0) {
            if (!is_blank(in.text)) WdTtyQueueLine(in.text);
        } else {
            drv.queue.push_back(value_token(in.kind, in.text));
        }
    }
    return ok;
}

void insert_value(int kind, const std::string& text) { drv.insertions.push_back({kind, text}); }
void insert_text(const std::string& text) { drv.insertions.push_back({0, text}); }

}  // namespace

void WdTtyQueueLine(std::string_view text) {
    std::size_t cursor = 0;
    bool any = false;
    for (;;) {
        WdTtyTok t = WdTtyScanToken(text, cursor);
        if (t.kind == WD_TT_EOL) break;
        any = true;
        if (t.kind == WD_TT_SYSTEM) continue;
        if (t.kind == WD_TT_EXPR) {
            WdTtyTok comment;
            comment.kind = WD_TT_EXPR;
            comment.raw = "% " + t.raw;
            drv.queue.push_back(comment);
            if (!run_expression(t.value.value_or(std::string()))) break;
            continue;
        }
        drv.queue.push_back(std::move(t));
    }
    if (!any && !drv.reading) {
        WdTtyTok d;
        d.kind = WD_TT_DEFAULT;
        d.raw = ":";
        drv.queue.push_back(d);
    }
}

// ---------------------------------------------------------------- tokens

void WdTtyExecToken(WdTtyTok& token) {
    if (drv.stack.empty() && drv.base) drv.stack.push_back(drv.base);
    WdMenuItem* p = WdTtyCurrentItem();
    drv.error_flag = false;
    switch (token.kind) {
        case WD_TT_DEFAULTS: {
            for (int guard = 0; guard < 1000; ++guard) {
                if (!WdTtyDefaultText(WdTtyCurrentItem())) break;
                if (!item_input(token) || drv.error_flag) break;
            }
            return;
        }
        case WD_TT_ABORT: {
            WdTtyToken t = WdTtyModuleToken(token);
            hand_to_item(p, t);
            if (t.kind == WD_TK_BACK)
                if (WdMenuItem* s = WdItemSelection(p->parent)) hand_to_item(s, t);
            for (std::size_t i = 1; i < drv.stack.size(); ++i) {
                WdMenuItem* s = drv.stack[i];
                if (s->loop) {
                    WdJnlAdd(WD_JK_END, std::string("END"), s);
                    WdJnlWrite(0, 0);
                }
            }
            // Back past the pass, then past every closed loop's LOOP and its prefix, innermost
            // first: the next command starts afresh.
            WdJnlDrop(0);
            for (std::size_t i = drv.stack.size(); i-- > 1;)
                if (drv.stack[i]->loop) WdJnlDropLoop(drv.stack[i]);
            WdTtyBackUp(-1);
            drop_left_command();
            WdTtyChoosePickItem();
            return;
        }
        case WD_TT_UNDO: {
            // The item undoes its own last input first, then the Selection around it. An item
            // that consumed the token leaves it empty; a Selection may turn it into ")".
            WdTtyToken t = WdTtyModuleToken(token);
            auto still_undo = [&t] {
                return t.kind != WD_TK_CLOSE && !(t.text.empty() && t.raw.empty());
            };
            WdMenuItem* taker = p;
            hand_to_item(p, t);
            if (still_undo())
                if (WdMenuItem* s = WdItemSelection(p->parent)) {
                    hand_to_item(s, t);
                    taker = s;
                }
            if (!still_undo()) {
                // The Selection takes the input again, not the object item it had handed over to.
                while (taker != p && WdTtyCurrentItem() != taker && drv.stack.size() > 1) WdTtyPop();
                if (t.kind == WD_TK_CLOSE) {
                    WdTtyTok close;
                    close.kind = WD_TT_RPAREN;
                    close.value = std::string(")");
                    close.raw = ")";
                    WdTtyExecToken(close);
                }
                return;
            }
            WdTtyClearQueue();
            WdTtyBackUp(0);
            // At a loop level with nothing entered in the pass there is nothing to undo: the
            // LOOP and the prefix stay for the passes to come.
            if (WdJnlNewestLoop() != WdTtyCurrentItem()) WdJnlDrop(0);
            drv.errors = 0;
            WdTtyChoosePickItem();
            return;
        }
        case WD_TT_LIST:
            WdTtyListAlternatives(p, token.value);
            return;
        case WD_TT_INSERT:
            drv.errors = 0;
            WdTtyPush(drv.base);
            WdJnlAdd(WD_JK_INSERT, std::string("#"), drv.base);
            WdTtyChoosePickItem();
            return;
        case WD_TT_COMMENT:
        case WD_TT_EXPR:
            if (token.raw.rfind("%%", 0) == 0) return;
            WdJnlAdd(token.kind == WD_TT_COMMENT ? WD_JK_COMMENT : WD_JK_EXPR,
                     token.raw.empty() || token.raw.back() != '\n'
                         ? token.raw : token.raw.substr(0, token.raw.size() - 1) + " ",
                     nullptr);
            if (p == drv.base) {
                WdJnlWrite(0, 0);
                WdJnlDropComments();
            }
            return;
        case WD_TT_HELP:
            WdTtyHelp(p, token.value);
            return;
        case WD_TT_SHOW:
            WdJnlShowInput();
            return;
        case WD_TT_FILES:
            if (!drv.files.empty()) {
                const InFile& in = drv.files.back();
                WdMsgQueue("Reading command input from " + in.name + " at line " +
                           std::to_string(in.line) + "\n");
                for (std::size_t i = drv.files.size() - 1; i-- > 0;)
                    WdMsgQueue("Opened from " + drv.files[i].name + " at line " +
                               std::to_string(drv.files[i].line - 1) + "\n");
            } else {
                WdMsgQueue("No input file is open.\n");
            }
            WdMsgFlush(kWdMsgWarning, 0);
            return;
        case WD_TT_FILE: {
            if (WdTtyInputFile() == 3) drv.error_flag = true;
            return;
        }
        case WD_TT_LOOP:
            if (p == drv.base) {
                WdMsgQueue("It is not possible to start a LOOP at the ");
                WdMsgQueue("top command level\n");
            } else if (p->loop) {
                WdMsgQueue("Repeated use of LOOP ignored\n");
            } else if (WdItemInSelection(p)) {
                WdMsgQueue("LOOP cannot be used inside a selection.\n");
            } else {
                p->loop = "End";
                WdJnlAdd(WD_JK_LOOP, std::string("LOOP"), p);
                return;
            }
            WdMsgFlush(kWdMsgWarning, 0);
            drv.error_flag = true;
            return;
        case WD_TT_END:
            if (p->loop && p != drv.base) {
                WdJnlAdd(WD_JK_END, std::string("END"), p);
                WdJnlWrite(0, 0);
                WdJnlDrop(0);
                WdJnlDropLoop(p);   // the loop's prefix goes with it; an outer loop's stays
                p->loop.reset();
                WdTtyBackUp(0);
                return;
            }
            WdMsgQueue("No loop is in effect");
            if (!label_of(p).empty()) WdMsgQueue(" at: " + label_of(p));
            WdMsgQueue("\n");
            WdMsgFlush(kWdMsgWarning, 0);
            drv.error_flag = true;
            return;
        case WD_TT_CLOSEFILE:
            if (!drv.files.empty()) {
                WdMsgQueue("Closing input file: " + drv.files.back().name + "\n");
                WdMsgFlush(kWdMsgWarning, 0);
                close_innermost(false);
            } else {
                WdMsgQueue("Cannot close a command input file. No file is open.\n");
                WdMsgFlush(kWdMsgWarning, 0);
            }
            return;
        default:
            item_input(token);
            return;
    }
}

std::string WdTtyExecLine(std::string_view line) {
    std::string text = line.empty() ? std::string(" ") : std::string(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (drv.pending) {
        text = *drv.pending + text;
        drv.pending.reset();
    }
    if (!text.empty() && text.back() == '\\') {
        text.pop_back();
        drv.pending = text;
        return ">> ";
    }
    WdTtyQueueLine(text);
    WdTtyTok token;
    while (WdTtyTakeToken(token)) {
        if (drv.startup && (token.kind == WD_TT_INSERT || token.kind == WD_TT_FILE)) {
            WdMsgQueue(token.raw + " cannot be used at this stage\n");
            WdMsgFlush(kWdMsgError, 0);
            WdTtyClearQueue();
            break;
        }
        drv.abort = token.kind == WD_TT_ABORT;
        WdTtyExecToken(token);
        WdTtyCheckValid();
    }
    return WdTtyPrompt();
}

std::string WdTtyPrompt() {
    WdMenuItem* item = WdTtyCurrentItem();
    WdText t = WdTtyPromptText(item);
    WdText d = WdTtyDefaultText(item);
    double number = 0.0;
    if (d && WdTextReadDouble(*d, number)) WdTtySymSetVar("default", std::string("Default value"), number);
    std::string def = d ? "/" + *d + "/" : std::string();
    if (item == drv.base) return t ? *t + def : def;
    return (t ? *t : std::string()) + "? " + def;
}

void WdTtyCheckValid() {
    for (std::size_t i = drv.stack.size(); i-- > 1;) {
        if (WdItemIsActive(drv.stack[i])) continue;
        WdMsgQueue("The following command is presently not ");
        WdMsgQueue("valid and is therefore aborted:\n");
        WdMsgFlush(kWdMsgInfo, 0);
        WdJnlShowInput();
        WdTtyClearQueue();
        WdTtyBackUp(-1);
        WdJnlDrop(-2);
        drop_left_command();
        drv.errors = 0;
        WdTtyChoosePickItem();
        drv.error_flag = true;
        return;
    }
}

int WdTtyActivate(WdMenuItem* item) {
    int status = 0;
    if (item && item->type == WD_IT_SELECTION) {
        if (drv.selection.perform) status = drv.selection.perform(item);
    } else {
        status = WdItemActivate(1, item);
    }
    drv.last_status = status;
    if (status == 0) return 0;
    std::int32_t again = 0;
    if (WdAiGetInt("XS New Try", again) != 0) again = 0;
    if (again == 0 && WdTtyCurrentItem() && WdTtyCurrentItem()->loop) WdTtyPush(item);
    WdTtyClearQueue();
    WdTtyBackUp(again);
    WdJnlDrop(again);
    drop_left_command();
    drv.errors = 0;
    WdTtyChoosePickItem();
    drv.error_flag = true;
    drv.refused = true;
    return status;
}

// ---------------------------------------------------------------- command input files

int WdTtyInputFile() {
    // An "@" on a line of a file being read opens (or halts) only: the reading pass that runs
    // goes on with the innermost file, and back with the file that named it at its end.
    const bool nested = drv.reading;
    auto finish = [&]() {
        if (nested) return drv.error_flag ? 3 : 5;
        end_of_pass();
        return drv.error_flag ? 3 : 5;
    };
    WdTtyTok t;
    bool have = WdTtyTakeToken(t);
    bool named = false;
    if (have && (t.kind == WD_TT_QUOTED || t.kind == WD_TT_NAME || t.kind == WD_TT_WORD)) {
        named = true;
        std::string name = t.value.value_or(t.raw);
        if (WdExtDotPos(name) < 0) name += WdJnlExtension();
        // A file that names itself while it is read would read itself for ever: that is the
        // recursive read, as for an enclosing file.
        const bool rewind = !drv.files.empty() && drv.files.back().name == name && !nested;
        if (rewind) {
            WdMsgQueue("Reading from start of file: " + name + "\n");
            WdMsgFlush(kWdMsgInfo, 0);
            std::rewind(drv.files.back().stream);
            drv.files.back().line = 1;
            drv.files.back().this_pass = true;
            drv.files.back().limit = 0;
            drv.files.back().read = 0;
        } else {
            for (const InFile& f : drv.files) {
                if (f.name != name) continue;
                WdMsgQueue(name + "  is already in use as an input file\n");
                WdMsgQueue("It is not possible to read recursively ");
                WdMsgQueue("from the same file.\n");
                WdMsgFlush(kWdMsgWarning, 0);
                drv.error_flag = true;
                return finish();
            }
            std::FILE* stream = std::fopen(name.c_str(), "r");
            if (!stream) {
                WdMsgQueue("Cannot open file: " + name + "\n");
                WdMsgFlush(kWdMsgWarning, 0);
                drv.error_flag = true;
                return finish();
            }
            // The journal this session writes would read back only what it is writing now (at
            // the start of a session: nothing, the earlier journal under that name being kept
            // as ".bak").
            if (WdJnlIsOwnFile(stream)) {
                std::fclose(stream);
                WdMsgQueue(name + " is the journal this session writes: it cannot be read as a command file.\n");
                if (const std::string kept = WdJnlKept(); !kept.empty())
                    WdMsgQueue("The journal it replaced at the start is kept as " + kept +
                               ": read that one, or start the session with another prefix or name.\n");
                WdMsgFlush(kWdMsgError, 0);
                drv.error_flag = true;
                return finish();
            }
            WdMsgQueue("Reading from file: " + name + "\n");
            WdMsgFlush(kWdMsgInfo, 0);
            InFile f;
            f.stream = stream;
            f.name = name;
            f.this_pass = true;
            f.nested = nested;
            drv.files.push_back(std::move(f));
        }
        have = WdTtyTakeToken(t);
    }
    if (have) {
        if (t.kind == WD_TT_INTEGER && t.ivalue > 0) {
            if (!drv.files.empty()) {
                drv.files.back().limit = t.ivalue;
                drv.files.back().read = 0;
            }
        } else {
            if (t.kind == WD_TT_INTEGER) {
                WdMsgQueue("Please specify a positive number of lines ");
                WdMsgQueue("to read.\n");
            } else {
                WdMsgQueue("Cannot understand input: @ " + t.raw);
                WdMsgQueue("Please use HELP COMMAND-INPUT-FILE to get more");
                WdMsgQueue(" information.\n");
            }
            WdMsgFlush(kWdMsgWarning, 0);
            WdTtyClearQueue();
            drv.error_flag = true;
            return finish();
        }
    } else if (!named && nested) {
        // "@" alone on a line of a file halts the reading; "@" typed later goes on.
        drv.reading = false;
        return finish();
    }
    if (drv.files.empty()) {
        WdMsgQueue("No input file is open.\n");
        WdMsgFlush(kWdMsgWarning, 0);
        return finish();
    }
    if (nested) return finish();
    // The file this pass reads first belongs to the pass, also when it was opened earlier.
    drv.files.back().this_pass = true;
    drv.reading = true;
    WdCondSetReadingCommandFile(true);
    bool read_any = false;
    while (!drv.error_flag && drv.reading && !drv.interrupt && !drv.files.empty()) {
        InFile& f = drv.files.back();
        if (f.limit > 0 && f.read >= f.limit) {
            // The count of the pass's own file ends the pass and leaves the file open; a count
            // given on a line of a file reads that many lines and goes back to that file.
            if (!f.nested) break;
            close_innermost(true);
            if (drv.files.empty() || !drv.files.back().this_pass) break;
            continue;
        }
        end_if_signalled();
        std::string line;
        if (WdReadLine(f.stream, line)) {
            ++f.line;
            ++f.read;
            if (!line.empty() && line.back() == '\n') line.pop_back();
            const std::size_t nul = line.find('\0');
            if (nul != std::string::npos) line = line.substr(0, nul) + "<NUL>" + line.substr(nul + 1);
            WdMsgQueue(line + "\n");
            WdMsgFlush(kWdMsgEcho, 0);
            read_any = true;
            if (!drv.at.valid || !command_open() || drv.at.file != f.name) {
                drv.at.first_line = f.line - 1;
                drv.at.first_text = line;
            }
            drv.at.valid = true;
            drv.at.file = f.name;
            drv.at.line = f.line - 1;
            drv.at.text = line;
            drv.refused = false;
            // A NUL byte ends the line's text wherever it is passed on as a C string: the line
            // would be skipped or cut, so it is refused as unreadable.
            if (nul != std::string::npos) {
                WdMsgQueue("Line " + std::to_string(drv.at.line) + " of " + f.name + " holds a NUL byte at column " +
                           std::to_string(nul + 1) + ": it cannot be read.\n");
                WdMsgFlush(kWdMsgError, 0);
                drv.at.first_line = drv.at.line;
                drv.at.first_text = line;
                if (!drv.panel) input_file_error();
                drv.error_flag = true;
                continue;
            }
            WdTtyExecLine(line);   // may open further files: f is not used after this
            // What the line did reaches the model file (grouped); a failed save stops the file.
            if (WdCommandDone(false) != 0) drv.refused = true;
            // A command refused by its callback ends line mode as an unreadable one does: the
            // rest of the file depends on it.
            if (drv.refused && !drv.panel) input_file_error();
            continue;
        }
        // A command file read from another that ends inside a command leaves it unfinished,
        // as the end of the input does: the lines after the "@" are not taken for its values.
        if (command_open() && drv.files.size() > 1 && drv.at.valid && drv.at.file == f.name && !drv.panel)
            unfinished_command_exit("The command file", " *     INPUT FILE ERROR -- FORCED EXIT OF PROGRAM  *\n");
        close_innermost(true);
        if (drv.files.empty() || !drv.files.back().this_pass) break;
    }
    drv.reading = false;
    WdCondSetReadingCommandFile(false);
    // A pass that stopped on a failure left commands of its files undone: the run cannot end
    // as a success.
    if (drv.error_flag && read_any && drv.exit_code < 1) drv.exit_code = 1;
    return finish();
}

int WdTtyInputFileOpen() { return drv.files.empty() ? 0 : 1; }

int WdTtyLoopAtEnd() {
    WdMenuItem* item = WdTtyCurrentItem();
    if (!item || !item->loop) return 0;
    WdText d = WdTtyDefaultText(item);
    return d && WdTextEqualNoCase(*d, *item->loop) ? 1 : 0;
}

// ---------------------------------------------------------------- start-up dialog

namespace {
// True when the field kept only the beginning of the value given to it.
bool cut_by_field(WdMenuItem* field, const std::string& given) {
    if (!field || given.empty()) return false;
    WdText kept = WdItemGetTextValue(field);
    return kept && kept->size() < given.size() && WdTextEqualNNoCase(*kept, given, static_cast<int>(kept->size()));
}
}  // namespace

int WdTtyStartupDialog(WdMenuItem* startup_item) {
    if (!startup_item) return 0;
    // The dialog is offered as the one alternative of the item that holds it.
    WdMenuItem* s = is_dialog(startup_item) && startup_item->parent ? startup_item->parent
                                                                   : startup_item;
    WdMenuItem* dialog = s == startup_item ? WdTtyFirstPromptable(s) : startup_item;
    const int saved_type = s->type;
    s->type = WD_IT_MENUBAR;
    WdTtyResetStack(s);

    std::vector<std::string> arg_lines;
    std::vector<std::string> arg_values;
    const char* names[] = {"PREFIX", "NAME", "STATUS"};
    bool any = false;
    for (const char* n : names) {
        int st = 0;
        WdText v = GetArgText(n, st);
        if (st == 0 && v) {
            any = true;
            arg_lines.push_back(is_blank(*v) ? std::string(" ") : literal_token(*v));
            arg_values.push_back(is_blank(*v) ? std::string() : *v);
        } else {
            arg_lines.push_back(" ");
            arg_values.push_back(std::string());
        }
    }
    if (!any) arg_lines.clear();

    WdTtyExecLine(literal_token(label_of(dialog)));
    drv.startup = true;
    bool completed = false;
    bool abandoned = false;
    std::size_t next_arg = 0;
    int count = 0;
    for (; count < 1000 && !abandoned && !completed; ++count) {
        bool from_arg = next_arg < arg_lines.size();
        WdText line;
        if (from_arg) {
            line = arg_lines[next_arg++];
        } else {
            line = receive(WdTtyPrompt());
            if (!line) break;
            if (end_of_input(*line)) {
                WdMsgQueue("\n\n");
                WdMsgQueue(kStars);
                WdMsgQueue(" *     END OF INPUT  --  FORCED EXIT OF PROGRAM    *\n");
                WdMsgQueue(kStars);
                WdMsgFlush(kWdMsgError, 0);
                abandoned = true;
                break;
            }
        }
        WdMenuItem* before = WdTtyCurrentItem();
        WdTtyExecLine(*line);
        if (from_arg && cut_by_field(before, arg_values[next_arg - 1])) {
            // A prefix or name that its field took only in part names another file: no file is
            // opened or created under it, and the run fails.
            WdMsgQueue(std::string("The value of /") + names[next_arg - 1] + " has " +
                       std::to_string(arg_values[next_arg - 1].size()) +
                       " characters, more than the start-up dialog takes: no file is opened " +
                       "under a cut name.\n");
            WdMsgFlush(kWdMsgError, 0);
            if (drv.exit_code < 1) drv.exit_code = 1;
            abandoned = true;
            break;
        }
        if (WdTtyCurrentItem() == s) completed = true;
        else if (from_arg && WdTtyCurrentItem() == before) abandoned = true;
    }
    if (!completed && !abandoned && count >= 1000) {
        WdMsgQueue("\n\n");
        WdMsgQueue("Command line argument: Specify database/journal file");
        WdMsgQueue(" prefix, name and status");
        WdMsgQueue("\n\n");
        WdMsgQueue(" *********************************\n");
        WdMsgQueue(" *     FORCED EXIT OF PROGRAM    *\n");
        WdMsgQueue(" *********************************\n");
        WdMsgFlush(kWdMsgError, 0);
    }
    s->type = saved_type;
    drv.startup = false;
    WdTtyResetStack(WdMainItem());
    return completed ? 1 : 0;
}

int WdTtyInStartup() { return drv.startup ? 1 : 0; }

// ---------------------------------------------------------------- the driver

void WdTtyMainLoop(std::string first_prompt) {
    std::string prompt = std::move(first_prompt);
    for (;;) {
        drv.interrupt = false;
        end_if_signalled();
        // Whatever the commands did is on the model file before the prompt returns.
        WdCommandDone(true);
        WdText line = receive(prompt);
        end_if_signalled();
        if (!line) quit();
        if (end_of_input(*line)) end_of_input_exit();
        drv.last_status = 0;
        prompt = drv.interrupt ? WdTtyExecLine("..") : WdTtyExecLine(*line);
        // The answer to the parent: the prompt, and whether the command's callbacks succeeded.
        // A warning or error left in the status record by earlier work would hold the answer
        // back and leave the parent waiting, so it is cleared first.
        PrTlkSet("Parent");
        if (PrTlkIsOpen()) {
            BfPutTxt("Prompt", prompt);
            STACLR();
        }
        PrTlkSendEvent(drv.last_status != 0 ? PR_EV_REFUSAL : PR_EV_REPLY, 1);
        BfBufClear();
    }
}

void WdTtyCatchEndSignals() {
    struct sigaction a {};
    a.sa_handler = &on_end_signal;
    sigemptyset(&a.sa_mask);
    a.sa_flags = SA_RESTART;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &a, nullptr);
}

void WdTtyStart() {
    WdTtyCatchEndSignals();
    PrTlkSet("Parent");
    PrTlkOpen();
    // The start-up set a link up (a net address) that did not open.
    const PrTlkProcess* parent = PrTlkSelected();
    if (parent && parent->net_address > 0) {
        if (!PrTlkIsOpen()) link_failed("Cannot link to the parent process: the program ends.");
        drv.linked = true;
    }
    const WdJnlDbsAccess& dbs = WdJnlGetDbsAccess();
    int result = dbs.run ? dbs.run() : -1;
    if (result == 0) {
        // Abandoned: ends with 0, unless a value given for it could not be used whole.
        WdProtocolHooks& h = WdGetProtocolHooks();
        if (h.end_program) h.end_program();
        SYEXIT(drv.exit_code);
    }
    if (result == 1 && WdJnlOpen(nullptr) == 0) {
        drv.exit_code = 1;
        SYEXIT(1);
    }
    int started = WdStartApplication();
    if (started != 0) SYEXIT(1);
    session_started = 1;
    PrTlkSet("Parent");
    if (PrTlkIsOpen() && drv.last_status == 0) {
        // The parent learns that the program is ready for its first command.
        STACLR();
        PrTlkSendEvent(PR_EV_REPLY, 0);
    }
    if (drv.fill_lists) drv.fill_lists();
    WdTtyResetStack(drv.base ? drv.base : WdMainItem());
    std::string prompt = WdTtyPrompt();
    int st = 0;
    WdText file = GetArgText("COMMAND-FILE", st);
    if (st == 0 && file && !file->empty()) {
        prompt = WdTtyExecLine("@ " + literal_token(*file));
        // The command file asked for could not be read: whatever follows, the run failed.
        if (drv.error_flag && drv.exit_code < 1) drv.exit_code = 1;
    }
    WdText forced = GetArgText("FORCED-EXIT", st);
    if (st == 0 && forced && WdTextEqualNoCase(*forced, "ON")) {
        WdMsgQueue("\nProgram exit requested from command line\n");
        WdMsgFlush(kWdMsgInfo, 0);
        quit();
    }
    WdTtyMainLoop(prompt);
}

// ---------------------------------------------------------------- state

bool WdTtyInterrupted() { return drv.interrupt; }
void WdTtySetInterrupt() { drv.interrupt = true; }
void WdTtyClearInterrupt() { drv.interrupt = false; }
int WdTtyErrorCount() { return drv.errors; }
void WdTtyResetErrors() { drv.errors = 0; }
WdTtyReader WdTtySetReader(WdTtyReader reader) {
    WdTtyReader previous = drv.reader;
    drv.reader = reader;
    return previous;
}
int WdTtyExitCode() { return drv.exit_code; }
void WdTtyRaiseExitCode(int code) {
    if (code > drv.exit_code) drv.exit_code = code;
}
void WdTtySetFillLists(WdTtyStartHook hook) { drv.fill_lists = hook; }
void WdTtySetSelectionHooks(const WdTtySelectionHooks& hooks) { drv.selection = hooks; }

void WdTtyDriverResetForTests() {
    for (InFile& f : drv.files)
        if (f.stream) std::fclose(f.stream);
    WdTtyReader reader = drv.reader;
    WdTtyStartHook fill = drv.fill_lists;
    WdTtySelectionHooks selection = drv.selection;
    drv = DriverState{};
    drv.reader = reader;
    drv.fill_lists = fill;
    drv.selection = selection;
}

// ---------------------------------------------------------------- hooks

namespace {

std::string keyword_form(std::string_view text) { return WdTtyKeywordForm(true, text); }
bool promptable(WdMenuItem* item) { return WdTtyPromptable(item); }
bool on_stack(WdMenuItem* dialog) { return WdTtyOnStack(dialog) == 1; }
// Whether line mode reaches the item by itself, so that the window need not journal it. A menu
// entry outside dialogs that is a whole command (nothing is prompted after it, as the bar's Plot)
// is reached only through the journal; an entry that ends the program writes its own lines.
bool reaches(WdMenuItem* item) {
    if (!WdTtyPromptable(item)) return false;
    if (item->type == WD_IT_MENUBUTTON && !WdItemDialogOrAtt(item) && WdItemGetExit(item) == 0)
        return WdTtyNextItem(item) != nullptr;
    return true;
}
void type_in(const std::string& text) { WdTtyQueueLine(text); }
WdTextList alternatives(WdMenuItem*, const WdText& text, int count, const std::string* values) {
    std::vector<std::string> all(values, values + (values && count > 0 ? count : 0));
    return WdTtyAltList(text, all, {}, true);
}
bool jnl_pending() { return WdJnlPending() == 1; }
void jnl_write() { WdJnlWrite(0, 1); }
void jnl_insert(const std::string& text) {
    WdJnlAdd(WD_JK_INSERT, std::string("#"), nullptr);
    WdJnlAdd(WD_JK_VALUE, text, nullptr);
    WdJnlWrite(0, 1);
}
void jnl_reopen(const std::string& name, int overwrite) { WdJnlReopen(name, overwrite); }

}  // namespace

void WdTtyInstall() {
    WdSetLabelMatchHooks(&keyword_form, &promptable);
    WdProtocolHooks& h = WdGetProtocolHooks();
    h.tty_on_stack = &on_stack;
    h.tty_reaches = &reaches;
    h.tty_type_in = &type_in;
    h.alternatives = &alternatives;
    h.jnl_pending = &jnl_pending;
    h.jnl_log_command = &WdJnlLogCommand;
    h.jnl_write = &jnl_write;
    h.jnl_insert = &jnl_insert;
    h.jnl_reopen = &jnl_reopen;
    h.jnl_commit = &WdJnlCommit;
    h.jnl_record = &WdJnlRecord;
    WdTtyInsertHooks insert;
    insert.insert_value = &insert_value;
    insert.insert_text = &insert_text;
    WdTtySetInsertHooks(insert);
    WdPageSetInterruptHook(&WdTtyInterrupted);
}

}  // namespace quillane
