// wendix/linemode/wdmsg.cpp: the message queue and its flush to every destination, the
// message level for the journal hook, the debug switches, and the entries of the
// computational code (AIMSGO, AIMSGQ, AIMSGB, AIPRTW).
#include "wendix/linemode/wdmsg.h"

#include <cstdio>
#include <new>
#include <vector>

namespace quillane {
namespace {

// Gathers pieces of text in one queue and delivers them joined as a single message. WdMsgFlush
// offers the text to the display hook when that is enabled, falls back to standard output or
// standard error, and then passes it to the log and, at a level of 0 or more, to the message hook.
// AIMSGO and AIMSGQ feed and flush this queue, while AIMSGB, AIPRTW and WdMsgConsoleLine deliver
// their line at once and leave the queue alone. The queue, level and hooks live in the shared
// state.
bool DefaultDisplay(int, std::intptr_t, const std::string&) { return false; }
void DefaultTitle(const char*, int) {}
void DefaultLog(std::string_view) {}
// The format adds no line end, because AIMSGB has already put one on the text.
void DefaultBox(int, const char* caption, const std::string& text, bool beep) {
    if (beep) std::fputc('\a', stderr);
    std::fprintf(stderr, "%s: %s", caption, text.c_str());
    std::fflush(stderr);
}
void DefaultPrintWindow(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}

struct MsgState {
    std::vector<std::string> queue;
    std::intptr_t owner = 1;
    // A negative level keeps the message hook silent, even when one is set.
    int level = -1;
    int saved_level = -1;
    WdMsgHook hook = nullptr;
    bool streams_bound = false;
    bool display_enabled = false;
    int xs_print = 0;
    int buffer_dump = 0;
    // From here on the pointers are never null: the setters put the default back for null, so
    // callers use them unchecked.
    WdMsgDisplay display = DefaultDisplay;
    WdMsgTitleHook title = DefaultTitle;
    WdMsgLogWriter log = DefaultLog;
    WdMsgBoxHook box = DefaultBox;
    WdPrintWindowHook print_window = DefaultPrintWindow;
};
MsgState state;

// The stream of a kind when the front end does not take the message; null: none.
std::FILE* StreamOf(int kind) {
    switch (kind) {
        case kWdMsgInfo:
        case kWdMsgWarning:
        case kWdMsgHelp:
        case kWdMsgEcho:
            return stdout;
        case kWdMsgError:
            return stderr;
        default:
            // A message of another kind is written to no stream but still reaches the log and the
            // hook.
            return nullptr;
    }
}

bool IsTrailingSpace(char c) {
    // The zero byte counts as blank, so buffers padded with zeros are cut like those padded with
    // blanks.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == '\0';
}

// The result is a view into the caller's text, cut to length and then stripped. A length of 8 on
// "ERROR   " gives "ERROR"; a length beyond the text leaves it whole before stripping, and a
// negative one gives nothing.
std::string_view CutTrailing(std::string_view text, std::int32_t length) {
    if (length < 0) length = 0;
    if (static_cast<std::size_t>(length) < text.size()) text = text.substr(0, length);
    while (!text.empty() && IsTrailingSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

int WdMsgQueue(const char* text) {
    // A string_view must not be built from null, so null counts as queued and adds nothing.
    if (text == nullptr) return 1;
    return WdMsgQueue(std::string_view(text));
}

int WdMsgQueue(std::string_view text) {
    try {
        state.queue.emplace_back(text);
    } catch (const std::bad_alloc&) {
        // Only running out of memory reports 0; the piece is then not in the queue.
        return 0;
    }
    return 1;
}

void WdMsgNewlines(int n) {
    // A negative count would turn into a huge size in the conversion below.
    if (n < 1) return;
    WdMsgQueue(std::string(static_cast<std::size_t>(n), '\n'));
}

void WdMsgFlush(int kind, std::intptr_t owner) {
    std::string text;
    for (const std::string& piece : state.queue) text += piece;
    // Emptied before the hooks run, so text that a hook queues stays for the next flush.
    state.queue.clear();
    if (text.empty()) return;
    bool handled = state.display_enabled && state.display(kind, owner, text);
    if (!handled) {
        if (std::FILE* stream = StreamOf(kind)) {
            std::fwrite(text.data(), 1, text.size(), stream);
            std::fflush(stream);
        }
    }
    // The log gets the text even when the display has taken it.
    state.log(text);
    if (state.level >= 0 && state.hook != nullptr) state.hook(state.level, text.c_str());
}

void WdMsgOut(int kind) {
    // The short kinds 0 to 2 flush with owner 0, the message kinds with the stored owner. An
    // unknown kind leaves the queue as it is.
    switch (kind) {
        case 0: WdMsgFlush(kWdMsgInfo, 0); break;
        case 1: WdMsgFlush(kWdMsgWarning, 0); break;
        case 2: WdMsgFlush(kWdMsgError, 0); break;
        case kWdMsgInfo:
        case kWdMsgWarning:
        case kWdMsgError:
        case kWdMsgHelp: WdMsgFlush(kind, state.owner); break;
        default: break;
    }
}

void WdMsgDiscard() { state.queue.clear(); }

void WdMsgStart(const char* title, int mode) {
    state.streams_bound = true;  // standard output and standard error serve as the streams
    // Other modes leave the display setting unchanged; they do not switch it off.
    if (mode == 1) state.display_enabled = true;
    state.title(title, mode);
}

void WdMsgSetOwner(std::intptr_t owner) { state.owner = owner; }
void WdMsgSetHook(WdMsgHook hook) { state.hook = hook; }

void WdMsgSetLevel(int level) {
    // Only one earlier level is kept. Going from -1 to 2 and then to 3, a restore gives 2, and a
    // second restore still gives 2.
    state.saved_level = state.level;
    state.level = level;
}

void WdMsgRestoreLevel() { state.level = state.saved_level; }
int WdMsgLevel() { return state.level; }

void WdMsgList(std::span<const std::string> texts) {
    for (const std::string& t : texts) {
        if (t.empty()) continue;
        WdMsgQueue("     " + t + "\n");
    }
}

void WdMsgColumns(std::span<const std::string> texts) {
    std::size_t a = 0;
    for (const std::string& t : texts) a = std::max(a, t.size());
    if (a == 0) return;
    // Five characters of indent and three between columns are allowed for. With a longest text of
    // 10 this is 71 / 13, so 5 columns.
    int columns = static_cast<int>((79 - 3 - 5) / (3 + a));
    // Texts longer than 68 characters would give 0 columns, and the row would never be counted as
    // full.
    if (columns < 1) columns = 1;
    std::string row;
    int in_row = 0;
    for (const std::string& t : texts) {
        if (in_row == 0) {
            row = "     ";
        } else {
            row += "   ";
        }
        row += t;
        row.append(a - t.size(), ' ');
        if (++in_row == columns) {
            WdMsgQueue(row + "\n");
            in_row = 0;
        }
    }
    // Writes the last row when it is not full; a full one was queued in the loop.
    if (in_row != 0) WdMsgQueue(row + "   \n");
}

int WdGetXsPrint() { return state.xs_print; }
void WdSetXsPrint(const int& value) { state.xs_print = value; }
int WdGetBufferDump() { return state.buffer_dump; }
void WdSetBufferDump(const int& value) { state.buffer_dump = value; }

// Returns the previous function so that a caller can put it back later; null selects the default.
WdMsgDisplay WdMsgSetDisplay(WdMsgDisplay display) {
    WdMsgDisplay old = state.display;
    state.display = display ? display : DefaultDisplay;
    return old;
}
WdMsgTitleHook WdMsgSetTitleHook(WdMsgTitleHook hook) {
    WdMsgTitleHook old = state.title;
    state.title = hook ? hook : DefaultTitle;
    return old;
}
WdMsgLogWriter WdMsgSetLogWriter(WdMsgLogWriter writer) {
    WdMsgLogWriter old = state.log;
    state.log = writer ? writer : DefaultLog;
    return old;
}
WdMsgBoxHook WdMsgSetBoxHook(WdMsgBoxHook hook) {
    WdMsgBoxHook old = state.box;
    state.box = hook ? hook : DefaultBox;
    return old;
}
WdPrintWindowHook WdMsgSetPrintWindowHook(WdPrintWindowHook hook) {
    WdPrintWindowHook old = state.print_window;
    state.print_window = hook ? hook : DefaultPrintWindow;
    return old;
}

void AIMSGO(std::int32_t kind, std::int32_t level, std::string_view text, std::int32_t length) {
    if (kind < -1) return;
    if (kind == -1) {
        std::string piece(CutTrailing(text, length));
        piece += '\n';
        WdMsgQueue(piece);
        return;
    }
    // The level holds just for this flush, where it is handed to the hook. The text argument is
    // not used here: what goes out was queued by earlier calls with kind -1.
    WdMsgSetLevel(level);
    WdMsgOut(kind);
    WdMsgRestoreLevel();
}

void AIMSGQ(std::int32_t kind, std::string_view text, std::int32_t length) {
    if (kind < 0) return;
    // Here 0 queues a line and a positive kind flushes as information, unlike AIMSGO, where -1
    // queues and 0 already flushes.
    if (kind == 0) {
        std::string piece(CutTrailing(text, length));
        piece += '\n';
        WdMsgQueue(piece);
        return;
    }
    WdMsgOut(0);
}

void AIMSGB(std::int32_t kind, std::string_view text, std::int32_t length) {
    std::string line(CutTrailing(text, length));
    line += "\r\n";
    const char* caption = "";
    switch (kind) {
        case kWdMsgInfo: caption = "Information"; break;
        case kWdMsgWarning: caption = "Warning"; break;
        case kWdMsgError: caption = "Error"; break;
        case kWdMsgHelp: caption = "Help"; break;
        // An unknown kind still opens the box, with an empty caption and no beep.
        default: break;
    }
    state.box(kind, caption, line, kind == kWdMsgError);
}

void AIPRTW(std::string_view text, std::int32_t length) {
    std::string line(CutTrailing(text, length));
    line += "\r\n";
    state.print_window(line);
}

void WdMsgConsoleLine(std::string_view line) {
    std::string text(line);
    text += '\n';
    // Neither the log nor the message hook sees this line, as it does not pass through WdMsgFlush.
    if (state.display_enabled && state.display(kWdMsgEcho, 0, text)) return;
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// Besides emptying the queue this puts back the default hooks, so a test has to set its own hooks
// afterwards.
void WdMsgResetForTests() { state = MsgState{}; }

}  // namespace quillane
