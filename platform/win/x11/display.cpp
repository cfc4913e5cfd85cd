// platform/win/x11/display.cpp: the connection, the X windows of the layer's top-level windows,
// the event source of the layer's loops, and the repaint of what changed.
//
// Each visible top-level window has one X window and one pixmap of its size; the pixmap is the
// window's background, so the server restores exposed parts itself, even while a long callback
// keeps the loops from running. A window is painted again when a signature of what it shows (the
// state of it and its descendants in the layer) changed or one of their rasters was marked
// changed. Get and Peek read the waiting events first; Peek repaints at most every 50 ms, a loop
// that is about to wait repaints always, then waits on the connection's descriptor.
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include "platform/win/x11/x11internal.h"
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace quillane::win::x11 {

const char* const kSnapshotEnvironment = "QUILLANE_X11_SNAPSHOT";

namespace {

using quillane::win::detail::Find;
using quillane::win::detail::S;
using quillane::win::detail::WindowRec;
using Clock = std::chrono::steady_clock;

struct TopWindow {
    Window xwin = 0;
    Pixmap pixmap = 0;
    int width = 0, height = 0;
    Rect placed;               // the rectangle last given to the server
    std::string title;
    Handle owner = 0;
    bool modal = false;
    bool mapped = false;
    unsigned z = 0;            // the layer's stacking stamp when last raised or mapped
    std::size_t signature = 0;
    bool painted = false;
};

class Renderer;
Renderer* g_renderer = nullptr;
InputHandler g_input = nullptr;
bool g_lost = false;   // set by Xlib's I/O error exit handler

class Renderer final : public EventSource {
public:
    Renderer(Display* d, DisplayUse use, void (*on_lost)())
        : display_(d), use_(use), on_lost_(on_lost), fonts_(d), painter_(d, fonts_) {
        wm_delete_ = XInternAtom(d, "WM_DELETE_WINDOW", False);
        wm_protocols_ = XInternAtom(d, "WM_PROTOCOLS", False);
        net_wm_name_ = XInternAtom(d, "_NET_WM_NAME", False);
        utf8_ = XInternAtom(d, "UTF8_STRING", False);
        net_wm_state_ = XInternAtom(d, "_NET_WM_STATE", False);
        net_wm_modal_ = XInternAtom(d, "_NET_WM_STATE_MODAL", False);
        if (const char* dir = std::getenv(kSnapshotEnvironment); dir && *dir) snapshot_ = dir;
    }
    ~Renderer() override = default;   // lives as long as the program; the server closes the connection

    // Closing for tests: the windows go, the connection stays for the next Open.
    void Detach() {
        for (auto& [h, t] : tops_) Forget(t);
        tops_.clear();
        XSync(display_, False);
    }
    void Reattach(DisplayUse use, void (*on_lost)()) {
        use_ = use;
        on_lost_ = on_lost;
        gone_ = false;
    }

    Display* display() const { return display_; }
    detail::XftFonts& fonts() { return fonts_; }
    detail::Painter& painter() { return painter_; }
    const std::map<Handle, TopWindow>& tops() const { return tops_; }

    bool WaitForEvents() override {
        if (Lost()) return true;
        Refresh();
        if (Lost()) return true;
        for (;;) {
            if (XPending(display_) > 0) {
                ReadEvents();
                return !Lost() || true;
            }
            if (Lost()) return true;
            pollfd p{ConnectionNumber(display_), POLLIN, 0};
            int r = ::poll(&p, 1, detail::NextTimerMs());
            if (r < 0 && errno != EINTR) return false;
            if (r == 0) {   // a timer is due (a tool tip)
                Refresh();
                return true;
            }
            if (r > 0 && XPending(display_) == 0 && !Lost()) {
                // readable but no whole event: let Xlib read, which also notices a closed socket
                XEventsQueued(display_, QueuedAfterReading);
                if (Lost()) return true;
            }
        }
    }

    void Poll() override {
        if (Lost()) return;
        if (XEventsQueued(display_, QueuedAfterReading) > 0) ReadEvents();
        if (Lost()) return;
        const auto now = Clock::now();
        if (now - last_refresh_ >= std::chrono::milliseconds(50)) Refresh();
        Lost();
    }

    void Pump() {
        if (Lost()) return;
        if (XEventsQueued(display_, QueuedAfterReading) > 0) ReadEvents();
        if (Lost()) return;
        Refresh();
        Lost();
    }

    void Refresh() {
        last_refresh_ = Clock::now();
        // a drop-down list opened since the last pass gets its pop-up first, so that this pass
        // maps it (and the screen shows the list the box claims to show)
        detail::SyncDropList();
        std::set<Handle> seen;
        for (Handle h : S().top_levels) {
            WindowRec* w = Find(h);
            if (!w) continue;
            seen.insert(h);
            TopWindow& t = tops_[h];
            const bool visible = (w->style & kVisible) != 0;
            if (!visible) {
                if (t.mapped) {
                    XUnmapWindow(display_, t.xwin);
                    t.mapped = false;
                    if (!snapshot_.empty()) WriteRecord();   // a hidden window leaves the record
                }
                continue;
            }
            Sync(*w, t);
        }
        for (auto it = tops_.begin(); it != tops_.end();) {
            if (seen.count(it->first)) {
                ++it;
                continue;
            }
            Forget(it->second);
            it = tops_.erase(it);
            if (!snapshot_.empty()) WriteRecord();   // a window gone (a closed pop-up) leaves the record
        }
        detail::AfterRefresh();
        XFlush(display_);
    }

    Window XWindowOf(Handle h) const {
        auto it = tops_.find(h);
        return it == tops_.end() || !it->second.mapped ? 0 : it->second.xwin;
    }

    // True once the server is gone: then the layer is headless again (done once).
    bool Lost() {
        if (!g_lost || gone_) return gone_;
        gone_ = true;
        detail::InputClosed();
        SetEventSource(nullptr);
        SetFontProvider(nullptr);
        // said in both front ends, so that a program that ends then does not end without a word
        std::fputs("The display is gone: windows are no longer shown.\n", stderr);
        if (on_lost_) on_lost_();
        return true;
    }

private:
    void Forget(TopWindow& t) {
        if (t.pixmap) XFreePixmap(display_, t.pixmap);
        if (t.xwin) XDestroyWindow(display_, t.xwin);
        t = TopWindow{};
    }

    // What the window shows, in one number: the state of it and its descendants.
    std::size_t Signature(const WindowRec& w, bool& raster_changed) const {
        std::size_t s = std::hash<std::string>{}(w.text);
        auto mix = [&s](std::size_t v) { s ^= v + 0x9e3779b97f4a7c15ull + (s << 6) + (s >> 2); };
        mix(w.style);
        mix(static_cast<std::size_t>(w.rect.left) * 31 + static_cast<std::size_t>(w.rect.top));
        mix(static_cast<std::size_t>(w.rect.right) * 31 + static_cast<std::size_t>(w.rect.bottom));
        mix(static_cast<std::size_t>(w.check) * 7 + (w.pressed ? 1 : 0) + (w.dropped ? 2 : 0) + (w.menu_bar ? 4 : 0));
        mix(static_cast<std::size_t>(w.sel_start) * 131 + static_cast<std::size_t>(w.sel_end));
        mix(static_cast<std::size_t>(w.first_line) * 131 + static_cast<std::size_t>(w.first_x));
        mix(w.font);
        mix(w.z);
        mix(S().focus == w.handle ? 1 : 0);
        mix(S().active == w.handle ? 1 : 0);
        if (w.has_list) {
            mix(static_cast<std::size_t>(w.list.top) * 131 + static_cast<std::size_t>(w.list.current));
            for (std::size_t i = 0; i < w.list.lines.size(); ++i) {
                mix(std::hash<std::string>{}(w.list.lines[i]));
                mix(i < w.list.selected.size() && w.list.selected[i]);
            }
        }
        if (w.menu) {
            MenuId bar = MenuOf(w.handle);
            const int n = MenuEntryCount(bar);
            for (int i = 0; i < n; ++i) {
                mix(std::hash<std::string>{}(MenuEntryText(bar, i)));
                mix(MenuEntryFlags(bar, i));
            }
            mix(static_cast<std::size_t>(detail::OpenBarPosition(w.handle) + 1));   // the marked entry
        }
        for (const auto& t : w.tools) mix(std::hash<std::string>{}(t.text));
        if (w.raster_changed) raster_changed = true;
        for (Handle k : w.children)
            if (const WindowRec* kr = Find(k)) mix(Signature(*kr, raster_changed));
        return s;
    }

    void TakeRasterMarks(const WindowRec& w) {
        TakeRasterChanged(w.handle);
        for (Handle k : w.children)
            if (const WindowRec* kr = Find(k)) TakeRasterMarks(*kr);
    }

    void SetTitle(Window xw, const std::string& title) {
        std::string utf8 = DisplayText(title);
        const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
        XChangeProperty(display_, xw, XA_WM_NAME, utf8_, 8, PropModeReplace, bytes, static_cast<int>(utf8.size()));
        XChangeProperty(display_, xw, net_wm_name_, utf8_, 8, PropModeReplace, bytes, static_cast<int>(utf8.size()));
    }

    void SetHints(Window xw, const Rect& r) {
        XSizeHints hints{};
        hints.flags = PPosition | PSize;
        hints.x = r.left;
        hints.y = r.top;
        hints.width = std::max(1, r.Width());
        hints.height = std::max(1, r.Height());
        XSetWMNormalHints(display_, xw, &hints);
    }

    void Sync(WindowRec& w, TopWindow& t) {
        const Rect r = w.rect;
        const int width = std::max(1, r.Width()), height = std::max(1, r.Height());
        const bool tip = !(w.style & (kCaption | kOverlapped));
        if (!t.xwin) {
            const int screen = DefaultScreen(display_);
            XSetWindowAttributes a{};
            a.override_redirect = tip ? True : False;
            a.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                           ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask | FocusChangeMask;
            a.background_pixel = 0xc0c0c0;
            t.xwin = XCreateWindow(display_, RootWindow(display_, screen), r.left, r.top, static_cast<unsigned>(width),
                                   static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                   CWOverrideRedirect | CWEventMask | CWBackPixel, &a);
            XSetWMProtocols(display_, t.xwin, &wm_delete_, 1);
            XClassHint cls{const_cast<char*>("quillane"), const_cast<char*>("Quillane")};
            XSetClassHint(display_, t.xwin, &cls);
            SetHints(t.xwin, r);
            t.placed = r;
            t.title.clear();
            t.title += '\x01';   // forces the first title
        }
        if (t.title != w.text) {
            SetTitle(t.xwin, w.text);
            t.title = w.text;
        }
        if (t.owner != w.owner) {
            t.owner = w.owner;
            Window ow = XWindowOf(w.owner);
            if (auto it = tops_.find(w.owner); it != tops_.end()) ow = it->second.xwin;
            if (ow) XSetTransientForHint(display_, t.xwin, ow);
        }
        // modal: a dialog whose owner it disables, or a dialog without owner
        const bool modal = IsDialog(w.handle) && (w.owner == 0 || !IsEnabled(w.owner));
        if (!t.mapped && modal != t.modal) {
            t.modal = modal;
            if (modal) {
                XChangeProperty(display_, t.xwin, net_wm_state_, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&net_wm_modal_), 1);
            } else {
                XDeleteProperty(display_, t.xwin, net_wm_state_);
            }
        }
        if (!(t.placed == r)) {
            SetHints(t.xwin, r);
            XMoveResizeWindow(display_, t.xwin, r.left, r.top, static_cast<unsigned>(width), static_cast<unsigned>(height));
            t.placed = r;
        }
        bool raster_changed = false;
        const std::size_t sig = Signature(w, raster_changed);
        if (!t.painted || sig != t.signature || raster_changed || t.width != width || t.height != height) {
            if (t.pixmap && (t.width != width || t.height != height)) {
                XFreePixmap(display_, t.pixmap);
                t.pixmap = 0;
            }
            if (!t.pixmap) {
                const int screen = DefaultScreen(display_);
                t.pixmap = XCreatePixmap(display_, t.xwin, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                         static_cast<unsigned>(DefaultDepth(display_, screen)));
                t.width = width;
                t.height = height;
            }
            TakeRasterMarks(w);
            painter_.PaintTop(w.handle, t.pixmap);
            XSetWindowBackgroundPixmap(display_, t.xwin, t.pixmap);
            XClearWindow(display_, t.xwin);
            t.signature = sig;
            t.painted = true;
            if (!snapshot_.empty()) Snapshot(w.handle, t);
        }
        if (!t.mapped) {
            XMapRaised(display_, t.xwin);
            t.mapped = true;
            t.z = w.z;
        } else if (w.z != t.z) {
            // brought to the top by the layer (a window a command writes to): raised on the
            // screen too
            t.z = w.z;
            XRaiseWindow(display_, t.xwin);
        }
    }

    // The test environment's record: each top-level window's image, and the list of windows and
    // controls with their screen rectangles.
    void Snapshot(Handle h, const TopWindow& t) {
        quillane::win::Raster img;
        if (detail::ReadImage(display_, t.pixmap, t.width, t.height, img))
            SavePng(img, snapshot_ + "/window-" + std::to_string(h) + ".png");
        WriteRecord();
    }

    // a text of the record: its line breaks and tabs as blanks
    static std::string RecordText(std::string text) {
        for (char& ch : text)
            if (ch == '\t' || ch == '\n' || ch == '\r') ch = ' ';
        return text;
    }

    // A list box's lines in view, as the painter places them: "line  control  index  left  top
    // width  height  selected  text" (screen rectangles), so that a script can click a line.
    void ListLines(std::ofstream& out, const WindowRec& w, const Rect& screen) {
        XftFont* font = fonts_.Open(FontSpecOf(w.font));
        const int line_h = font ? std::max(1, font->ascent + font->descent) : 13;
        const Rect client = ClientInWindow(w);
        const int total = static_cast<int>(w.list.lines.size());
        const int cy = screen.top + client.top;
        int ly = cy;
        for (int i = std::clamp(w.list.top, 0, std::max(0, total - 1)); i < total && ly < cy + client.Height();
             ++i, ly += line_h) {
            const auto at = static_cast<std::size_t>(i);
            const bool selected = at < w.list.selected.size() && w.list.selected[at];
            out << "line\t" << w.handle << '\t' << i << '\t' << screen.left + client.left << '\t' << ly << '\t'
                << client.Width() << '\t' << std::min(line_h, cy + client.Height() - ly) << '\t' << (selected ? 1 : 0)
                << '\t' << RecordText(w.list.lines[at]) << '\n';
        }
    }

    // A dropped combo box's lines in its open list below it, in the same form.
    void DropLines(std::ofstream& out, const WindowRec& w, const Rect& screen) {
        const detail::DropLayout l = detail::LayoutDrop(w.handle);
        for (int r = 0; r < l.rows; ++r) {
            const int i = l.first + r;
            out << "line\t" << w.handle << '\t' << i << '\t' << screen.left + 1 << '\t' << screen.bottom + 1 + r * l.line
                << '\t' << screen.Width() - 2 << '\t' << l.line << '\t' << (i == w.list.current ? 1 : 0) << '\t'
                << RecordText(w.list.lines[static_cast<std::size_t>(i)]) << '\n';
        }
    }

    void WriteRecord() {
        std::ofstream out(snapshot_ + "/windows.txt.new");
        auto top_of = [](Handle k) { return TopLevelOf(k); };
        std::function<void(Handle, int)> controls = [&](Handle p, int depth) {
            for (Handle k : Children(p)) {
                const WindowRec* kr = Find(k);
                if (!kr || !(kr->style & kVisible)) continue;
                const Rect wr = WindowRect(k);
                const FontSpec f = FontSpecOf(kr->font);
                // tab-separated; the text last, its line breaks and tabs as blanks
                out << "control\t" << k << '\t' << top_of(k) << '\t' << kr->class_key << '\t' << kr->id << '\t'
                    << kr->style << '\t' << wr.left << '\t' << wr.top << '\t' << wr.Width() << '\t' << wr.Height()
                    << '\t' << f.face << '\t' << f.height << '\t' << f.weight << '\t' << (f.fixed_pitch ? 1 : 0) << '\t'
                    << kr->check << '\t' << (S().focus == k ? 1 : 0) << '\t' << depth << '\t' << RecordText(kr->text) << '\n';
                if (kr->class_key == "listbox") ListLines(out, *kr, wr);
                if (kr->class_key == "combobox" && kr->dropped) DropLines(out, *kr, wr);
                controls(k, depth + 1);
            }
        };
        for (const auto& [top, tw] : tops_) {
            const WindowRec* w = Find(top);
            if (!w || !tw.painted || !(w->style & kVisible)) continue;
            out << "window\t" << top << '\t' << tw.xwin << '\t' << w->rect.left << '\t' << w->rect.top << '\t'
                << w->rect.Width() << '\t' << w->rect.Height() << '\t' << w->text << '\n';
            controls(top, 1);
            out << detail::MenuRecord(top);
        }
        out.close();
        std::rename((snapshot_ + "/windows.txt.new").c_str(), (snapshot_ + "/windows.txt").c_str());
    }

public:
    Handle HandleOf(Window xw) const {
        for (const auto& [h, t] : tops_)
            if (t.xwin == xw) return h;
        return 0;
    }

private:
    void ReadEvents() {
        while (!g_lost && XPending(display_) > 0) {
            XEvent e;
            XNextEvent(display_, &e);
            if (g_lost) return;
            switch (e.type) {
            case Expose: break;   // the background pixmap shows what is painted
            case ConfigureNotify: Configured(e.xconfigure); break;
            case ClientMessage:
                if (e.xclient.message_type == wm_protocols_ && static_cast<Atom>(e.xclient.data.l[0]) == wm_delete_) {
                    if (Handle h = HandleOf(e.xclient.window)) Post(h, kClose);
                }
                break;
            case MapNotify:
            case UnmapNotify:
            case ReparentNotify:
            case DestroyNotify: break;
            default:
                if (g_input) g_input(e);
                break;
            }
        }
    }

    void Configured(const XConfigureEvent& c) {
        Handle h = HandleOf(c.window);
        WindowRec* w = Find(h);
        if (!w) return;
        int x = c.x, y = c.y;
        if (!c.send_event) {
            // a real event names the position in the parent (a window manager's frame): ask the root
            Window child = 0;
            XTranslateCoordinates(display_, c.window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
        }
        Rect r{x, y, x + c.width, y + c.height};
        TopWindow& t = tops_[h];
        if (r == w->rect) return;
        t.placed = r;
        Move(h, r);
    }

    Display* display_;
    DisplayUse use_;
    void (*on_lost_)();
    detail::XftFonts fonts_;
    detail::Painter painter_;
    std::map<Handle, TopWindow> tops_;
    Atom wm_delete_ = 0, wm_protocols_ = 0, net_wm_name_ = 0, utf8_ = 0, net_wm_state_ = 0, net_wm_modal_ = 0;
    Clock::time_point last_refresh_{};
    std::string snapshot_;
    bool gone_ = false;
};

std::unique_ptr<Renderer> g_owned;
std::string g_display_name;

int IoErrorHandler(Display*) { return 0; }
void IoErrorExit(Display*, void*) { g_lost = true; }

bool Opener(DisplayUse use, void (*on_lost)()) { return Open(use, on_lost); }

}  // namespace

void Install() { SetDisplayOpener(&Opener); }

bool Open(DisplayUse use, void (*on_lost)()) {
    if (g_renderer) return true;
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return false;
    // The program keeps one connection for its life: one that was closed (tests) is taken up
    // again when it goes to the same server.
    Display* d = nullptr;
    if (g_owned && !g_lost && g_display_name == name) {
        d = g_owned->display();
        g_owned->Reattach(use, on_lost);
    } else {
        if (g_owned) (void)g_owned.release();   // another server, or a dead one: never touched again
        d = XOpenDisplay(name);
        if (!d) return false;
        g_lost = false;
        g_display_name = name;
        XSetIOErrorHandler(&IoErrorHandler);
        XSetIOErrorExitHandler(d, &IoErrorExit, nullptr);
        g_owned = std::make_unique<Renderer>(d, use, on_lost);
    }
    const int screen = DefaultScreen(d);
    Screen sc;
    sc.width = DisplayWidth(d, screen);
    sc.height = DisplayHeight(d, screen);
    sc.width_mm = DisplayWidthMM(d, screen);
    sc.height_mm = DisplayHeightMM(d, screen);
    sc.bits_per_pixel = DefaultDepth(d, screen);
    g_renderer = g_owned.get();
    if (!g_input) g_input = &detail::HandleInput;
    detail::InputOpened(d);
    SetScreen(sc);
    SetFontProvider(&g_renderer->fonts());
    SetFramesOutside(true);
    SetEventSource(g_renderer);
    return true;
}

bool IsOpen() { return g_renderer && !g_renderer->Lost(); }

void Close() {
    if (!g_renderer) return;
    if (S().events == g_renderer) SetEventSource(nullptr);
    if (S().fonts_provider == &g_renderer->fonts()) SetFontProvider(nullptr);
    SetFramesOutside(false);
    detail::InputClosed();
    if (!g_lost) g_renderer->Detach();
    g_renderer = nullptr;
}

Display* Connection() { return IsOpen() ? g_renderer->display() : nullptr; }

int Descriptor() { return IsOpen() ? ConnectionNumber(g_renderer->display()) : -1; }

void Pump() {
    if (g_renderer) g_renderer->Pump();
}

void Refresh() {
    if (IsOpen()) g_renderer->Refresh();
}

Window XWindowOf(Handle top) { return IsOpen() ? g_renderer->XWindowOf(top) : 0; }

namespace detail {
Handle TopOfXWindow(Window xw) { return IsOpen() && xw ? g_renderer->HandleOf(xw) : 0; }
void ForEachShownTop(const std::function<void(Handle, Window)>& visit) {
    if (!IsOpen()) return;
    for (const auto& [h, t] : g_renderer->tops())
        if (t.mapped) visit(h, t.xwin);
}
}  // namespace detail

InputHandler SetInputHandler(InputHandler handler) {
    InputHandler old = g_input;
    g_input = handler;
    return old;
}

bool PaintWindowImage(Handle top, Raster& image) {
    if (!IsOpen()) return false;
    const WindowRec* w = Find(top);
    if (!w || w->parent) return false;
    Display* d = g_renderer->display();
    const int width = std::max(1, w->rect.Width()), height = std::max(1, w->rect.Height());
    const int screen = DefaultScreen(d);
    Pixmap pm = XCreatePixmap(d, RootWindow(d, screen), static_cast<unsigned>(width), static_cast<unsigned>(height),
                              static_cast<unsigned>(DefaultDepth(d, screen)));
    g_renderer->painter().PaintTop(top, pm);
    const bool ok = detail::ReadImage(d, pm, width, height, image);
    XFreePixmap(d, pm);
    return ok;
}

bool PaintControlImage(Handle control, Raster& image) {
    if (!IsOpen()) return false;
    const WindowRec* w = Find(control);
    if (!w || !w->parent) return false;
    Display* d = g_renderer->display();
    const int width = std::max(1, w->rect.Width()), height = std::max(1, w->rect.Height());
    const int screen = DefaultScreen(d);
    Pixmap pm = XCreatePixmap(d, RootWindow(d, screen), static_cast<unsigned>(width), static_cast<unsigned>(height),
                              static_cast<unsigned>(DefaultDepth(d, screen)));
    g_renderer->painter().PaintAlone(control, pm);
    const bool ok = detail::ReadImage(d, pm, width, height, image);
    XFreePixmap(d, pm);
    return ok;
}

}  // namespace quillane::win::x11
