// platform/win/x11/clipboard.cpp: the layer's clipboard as the X CLIPBOARD selection.
//
// A cut or copy makes the program the selection's owner (on a window of its own that is never
// mapped); it answers TARGETS and the text targets from the text it keeps. A paste asks the owner
// for TARGETS, then for the best text target, and gives up when no answer came within one second
// altogether; while it waits, other events stay queued for the loops. A large text that the owner
// sends in increments (INCR) is gathered piece by piece; that paste gives up only when no piece
// came within one second.
#include <poll.h>

#include <chrono>

#include "platform/win/controls.h"
#include "platform/win/x11/x11internal.h"
#include "platform/win/x11input/x11input.h"
#include <X11/Xatom.h>

namespace quillane::win::x11::detail {

namespace {

using Clock = std::chrono::steady_clock;

struct ClipState {
    Display* display = nullptr;
    Window window = 0;           // owns the selection and receives the answers
    Atom clipboard = 0, targets = 0, incr = 0, property = 0;
    std::string text;            // what we offer while we own the selection (the layer's text)
};

ClipState& K() {
    static ClipState state;
    return state;
}

bool OwnIt() {
    return K().window && XGetSelectionOwner(K().display, K().clipboard) == K().window;
}

// Waits, at most until DEADLINE, for an event of TYPE on our window that MATCHES; false on
// time-out or a lost connection.
template <typename Matches>
bool AwaitEvent(int type, Matches matches, Clock::time_point deadline) {
    Display* d = K().display;
    XFlush(d);
    for (;;) {
        if (!IsOpen()) return false;
        XEvent ev;
        while (XCheckTypedWindowEvent(d, K().window, type, &ev))
            if (matches(ev)) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) > 0) {
            XEventsQueued(d, QueuedAfterReading);
            if (!IsOpen()) return false;
        }
    }
}

// Waits for the answer to a conversion of the clipboard, at most until DEADLINE; false on time-out
// or a lost connection. The answer's property (None: refused) goes to PROPERTY.
bool AwaitNotify(Clock::time_point deadline, Atom& property) {
    return AwaitEvent(
        SelectionNotify,
        [&](const XEvent& ev) {
            if (ev.xselection.selection != K().clipboard) return false;
            property = ev.xselection.property;
            return true;
        },
        deadline);
}

// Reads PROPERTY of our window, deleting it: its bytes to DATA and its type to TYPE.
bool ReadProperty(Atom property, std::string& data, Atom& type) {
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* bytes = nullptr;
    if (XGetWindowProperty(K().display, K().window, property, 0, 1L << 24, True, AnyPropertyType, &type, &format,
                           &items, &after, &bytes) != Success) {
        return false;
    }
    data.clear();
    if (bytes) {
        const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
        data.assign(reinterpret_cast<const char*>(bytes), items * unit);
        XFree(bytes);
    }
    return true;
}

// Waits for a new value of PROPERTY on our window, at most until DEADLINE; false on time-out or a
// lost connection.
bool AwaitNewValue(Atom property, Clock::time_point deadline) {
    return AwaitEvent(
        PropertyNotify,
        [&](const XEvent& ev) { return ev.xproperty.atom == property && ev.xproperty.state == PropertyNewValue; },
        deadline);
}

// The pieces of an increment transfer: the INCR property was deleted when read, which asks the
// owner for the first piece; each piece read (and so deleted) asks for the next, until an empty
// one ends the text. TYPE becomes the pieces' type.
bool GatherIncrements(Atom property, std::string& data, Atom& type) {
    data.clear();
    for (;;) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(x11input::kPasteTimeoutMs);
        if (!AwaitNewValue(property, deadline)) return false;
        std::string piece;
        if (!ReadProperty(property, piece, type)) return false;
        if (piece.empty()) return type != None;
        data += piece;
    }
}

// Asks the owner for TARGET; the property's bytes to DATA and its type to TYPE.
bool Convert(Atom target, Clock::time_point deadline, std::string& data, Atom& type) {
    Display* d = K().display;
    XDeleteProperty(d, K().window, K().property);
    XConvertSelection(d, K().clipboard, target, K().property, K().window, CurrentTime);
    Atom got = None;
    if (!AwaitNotify(deadline, got) || got == None) return false;
    // The notices of the answer written: the owner sends no piece before the answer is read.
    for (XEvent ev; XCheckTypedWindowEvent(d, K().window, PropertyNotify, &ev);) {
    }
    if (!ReadProperty(got, data, type)) return false;
    if (type == K().incr) return GatherIncrements(got, data, type);
    return type != None;
}

// The text target the owner offers (kNone when it offers none or does not answer).
x11input::TextTarget OfferedTarget(Clock::time_point deadline) {
    std::string data;
    Atom type = None;
    if (!Convert(K().targets, deadline, data, type) || type != XA_ATOM) return x11input::TextTarget::kNone;
    std::vector<std::string> names;
    const long* atoms = reinterpret_cast<const long*>(data.data());
    for (std::size_t i = 0; i < data.size() / sizeof(long); ++i) {
        if (char* name = XGetAtomName(K().display, static_cast<Atom>(atoms[i]))) {
            names.emplace_back(name);
            XFree(name);
        }
    }
    return x11input::ChooseTextTarget(names);
}

void Put(const std::string& text) {
    if (!K().window || !IsOpen()) return;
    K().text = text;
    XSetSelectionOwner(K().display, K().clipboard, K().window, CurrentTime);
    XFlush(K().display);
}

bool Take(std::string& text) {
    if (!K().window || !IsOpen()) return false;
    if (OwnIt()) {
        text = K().text;
        return true;
    }
    if (XGetSelectionOwner(K().display, K().clipboard) == None) return false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(x11input::kPasteTimeoutMs);
    const x11input::TextTarget target = OfferedTarget(deadline);
    if (target == x11input::TextTarget::kNone) return false;
    const Atom atom = target == x11input::TextTarget::kUtf8String ? XInternAtom(K().display, "UTF8_STRING", False)
                                                                  : XA_STRING;
    std::string data;
    Atom type = None;
    if (!Convert(atom, deadline, data, type)) return false;
    text = x11input::FromSelection(target, data);
    return true;
}

bool HoldsText() {
    if (!K().window || !IsOpen()) return false;
    if (OwnIt()) return true;
    if (XGetSelectionOwner(K().display, K().clipboard) == None) return false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(x11input::kPasteTimeoutMs);
    return OfferedTarget(deadline) != x11input::TextTarget::kNone;
}

void Answer(const XSelectionRequestEvent& r) {
    Display* d = K().display;
    XSelectionEvent n{};
    n.type = SelectionNotify;
    n.display = d;
    n.requestor = r.requestor;
    n.selection = r.selection;
    n.target = r.target;
    n.time = r.time;
    n.property = None;
    const Atom property = r.property == None ? r.target : r.property;   // an obsolete client
    if (r.selection == K().clipboard && r.owner == K().window) {
        if (r.target == K().targets) {
            long atoms[3];
            for (int i = 0; i < 3; ++i)
                atoms[i] = static_cast<long>(XInternAtom(d, x11input::kSelectionTargets[i], False));
            XChangeProperty(d, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(atoms), 3);
            n.property = property;
        } else if (char* name = XGetAtomName(d, r.target)) {
            std::string data;
            if (x11input::SelectionData(name, K().text, data)) {
                XChangeProperty(d, r.requestor, property, r.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
                n.property = property;
            }
            XFree(name);
        }
    }
    XSendEvent(d, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&n));
    XFlush(d);
}

}  // namespace

void ClipboardOpened(Display* display) {
    ClipState& k = K();
    if (k.display != display) {
        k = ClipState();
        k.display = display;
        k.window = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent,
                                 0, nullptr);
        k.clipboard = XInternAtom(display, "CLIPBOARD", False);
        k.targets = XInternAtom(display, "TARGETS", False);
        k.incr = XInternAtom(display, "INCR", False);
        k.property = XInternAtom(display, "QUILLANE_PASTE", False);
        // the pieces of an increment transfer are announced as property changes
        XSelectInput(display, k.window, PropertyChangeMask);
    }
    ClipboardBackend b;
    b.put = &Put;
    b.take = &Take;
    b.holds_text = &HoldsText;
    SetClipboardBackend(b);
}

void ClipboardClosed() { SetClipboardBackend(ClipboardBackend{}); }

void ClipboardEvent(const XEvent& e) {
    if (!K().window) return;
    if (e.type == SelectionRequest) Answer(e.xselectionrequest);
    // SelectionClear: another program took the clipboard; OwnIt() asks the server each time
}

}  // namespace quillane::win::x11::detail
