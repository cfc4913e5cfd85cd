// clipowner <text> [seconds]: puts TEXT on the CLIPBOARD as another program would and answers
// requests for TARGETS, UTF8_STRING and STRING for a while (10 s unless given); exits then, or
// when it loses the selection.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

// Takes the CLIPBOARD selection with a small window that is not mapped and, once the server
// confirms it, prints "owner", so a caller can wait for that line before asking for the text. The
// loop then drains the queued events. For a SelectionRequest it first writes the data to a
// property on the requestor's window and then sends a SelectionNotify naming that property. Exit
// code 2 means wrong usage, 1 no display or no ownership, 0 a normal end.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: clipowner <text> [seconds]\n");
        return 2;
    }
    const std::string text = argv[1];
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "clipowner: no display\n");
        return 1;
    }
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const Atom clip = XInternAtom(d, "CLIPBOARD", False), targets = XInternAtom(d, "TARGETS", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    XSetSelectionOwner(d, clip, w, CurrentTime);
    XSync(d, False);
    if (XGetSelectionOwner(d, clip) != w) return 1;
    std::printf("owner\n");
    std::fflush(stdout);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == SelectionClear) return 0;
            if (e.type != SelectionRequest) continue;
            const XSelectionRequestEvent& r = e.xselectionrequest;
            XSelectionEvent n{};
            n.type = SelectionNotify;
            n.requestor = r.requestor;
            n.selection = r.selection;
            n.target = r.target;
            n.time = r.time;
            // A requestor following the oldest convention names no property; the target's own name
            // then serves as the property.
            n.property = r.property == None ? r.target : r.property;
            if (r.target == targets) {
                // Xlib takes format 32 data as an array of long, even where a long has 64 bits.
                const long list[3] = {static_cast<long>(targets), static_cast<long>(utf8), static_cast<long>(XA_STRING)};
                XChangeProperty(d, r.requestor, n.property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(list), 3);
            } else if (r.target == utf8 || r.target == XA_STRING) {
                XChangeProperty(d, r.requestor, n.property, r.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
            } else {
                // A notify with property None tells the requestor that the conversion was refused.
                n.property = None;
            }
            XSendEvent(d, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&n));
            XFlush(d);
        }
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        // The wait is cut at 50 ms so that the deadline is checked even when no event comes.
        poll(&p, 1, 50);
    }
    return 0;
}
