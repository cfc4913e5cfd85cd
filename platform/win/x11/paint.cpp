// platform/win/x11/paint.cpp: painting the layer's windows into pixmaps: light grey faces, plain
// raised and sunken frames, the built-in controls drawn from their state in the layer, and the
// rasters of owner-drawn buttons and self-painting windows.

#include <algorithm>

#include "platform/win/controls.h"
#include "platform/win/x11/x11internal.h"
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace quillane::win::x11::detail {

using quillane::win::detail::ClientInWindow;
using quillane::win::detail::DrawnRaster;
using quillane::win::detail::Find;
using quillane::win::detail::S;
using quillane::win::detail::WindowRec;

namespace {

// Colours are 0xRRGGBB. kLight, kShadow, kDark and kFace make up the edges of frames, while kWhite
// and kGreyText serve fields and text. They share values with kLight and kShadow today, but stay
// apart so that one group can change without the other.
constexpr std::uint32_t kFace = 0xc0c0c0, kShadow = 0x808080, kLight = 0xffffff, kDark = 0x000000;
constexpr std::uint32_t kWhite = 0xffffff, kSelection = 0x000080, kGreyText = 0x808080, kTipFace = 0xffffe1;
constexpr std::uint32_t kTrack = 0xe0e0e0;

unsigned long PixelOf(std::uint32_t rgb) { return rgb & 0xffffff; }   // 24-bit TrueColor

// The match is on the exact class key, in lower case. PaintWindow asks this to choose between
// drawing a control from its state and copying the raster its owner drew, so a class added here
// also needs a branch in PaintControl.
bool IsBuiltin(const std::string& key) {
    return key == "static" || key == "button" || key == "edit" || key == "listbox" || key == "combobox" ||
           key == "scrollbar" || key == "#dialog" || key == "tooltips";
}

// A control draws itself disabled by its own state (a modal dialog disables only top-level windows).
bool Enabled(const WindowRec& w) { return !(w.style & kDisabled); }

// Calls F(start, length) for each line of TEXT from byte FROM on (a line start).
template <class F>
void ForEachLine(const std::string& text, std::size_t from, F f) {
    // FROM must not lie beyond the end of TEXT, or the last length would wrap round. A CR, an LF
    // and a CR LF pair each end one line: "a\r\nb" gives (0, 1) and (3, 1).
    std::size_t start = from;
    const char* p = text.data();
    const std::size_t n = text.size();
    for (std::size_t i = from; i < n; ++i) {
        if (p[i] != '\r' && p[i] != '\n') continue;
        f(start, i - start);
        if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // The rest after the last break is a line too, even an empty one: "a\n" gives (0, 1) and (2,
    // 0), and an empty text gives one call with (0, 0).
    f(start, n - start);
}

// Lines FIRST to FIRST + COUNT - 1 of TEXT (fewer at the end); TOTAL gets the number of lines.
std::vector<TextLine> SplitLines(const std::string& text, int first, int count, int& total) {
    std::vector<TextLine> lines;
    int index = 0;
    ForEachLine(text, 0, [&](std::size_t start, std::size_t length) {
        if (index >= first && index < first + count) lines.push_back({start, length});
        ++index;
    });
    total = index;
    return lines;
}
std::vector<TextLine> SplitLines(const std::string& text) {
    int total = 0;
    // The count is larger than any line number expected here and, added to a FIRST of 0, still
    // fits an int.
    return SplitLines(text, 0, 1 << 30, total);
}

// A marker "&" is dropped and the character after it is kept unread, so a doubled one leaves one:
// "&File" becomes "File" and "A&&B" becomes "A&B". An "&" at the very end has nothing to mark and
// stays.
std::string WithoutMnemonic(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// At most this many edits keep their last image.
constexpr std::size_t kPaneImages = 16;

}  // namespace

// The offsets count from the start of TEXT, not from FROM, and LINES is added to without being
// cleared. PaintPane relies on both when it splits only the tail of a grown text again.
void AppendLines(const std::string& text, std::size_t from, std::vector<TextLine>& lines) {
    ForEachLine(text, from, [&](std::size_t start, std::size_t length) { lines.push_back({start, length}); });
}

// OUT is left as it was when the size is empty or the server gives no image. For a pixmap the
// asked rectangle must lie wholly inside it, or XGetImage fails.
bool ReadImage(Display* display, Drawable d, int width, int height, quillane::win::Raster& out) {
    if (width <= 0 || height <= 0) return false;
    XImage* img = XGetImage(display, d, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                            ZPixmap);
    if (!img) return false;
    out.width = width;
    out.height = height;
    // Pixels are stored row by row from the top, so (x, y) is at y * width + x. The mask below
    // keeps the 24 colour bits and clears whatever the server has in the upper byte.
    out.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.pixels[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint32_t>(XGetPixel(img, x, y)) & 0xffffff;
    XDestroyImage(img);
    return true;
}

Painter::Painter(Display* display, XftFonts& fonts) : display_(display), fonts_(fonts) {}
Painter::~Painter() { Release(); }

// The display must still be open, as each of these frees something through it. The pointers are
// cleared afterwards, so the destructor can run this again after an explicit call, and the next
// Prepare creates a new context.
void Painter::Release() {
    ForgetPanes(true);
    if (draw_) XftDrawDestroy(draw_);
    if (gc_) XFreeGC(display_, gc_);
    draw_ = nullptr;
    gc_ = nullptr;
}

// Core X drawing is clipped by the graphics context and text by the Xft drawing, which know
// nothing of each other, so both get the rectangle. clip_ keeps it for Raster and for callers that
// narrow the clip and put it back.
void Painter::SetClip(const Clip& c) {
    clip_ = c;
    // The sizes are unsigned in X, so an inside-out clip must become 0 wide or high. Such a
    // rectangle lets nothing through, whereas a negative number would wrap to a huge size.
    XRectangle r{static_cast<short>(c.left), static_cast<short>(c.top),
                 static_cast<unsigned short>(std::max(0, c.right - c.left)),
                 static_cast<unsigned short>(std::max(0, c.bottom - c.top))};
    XSetClipRectangles(display_, gc_, 0, 0, &r, 1, Unsorted);
    XftDrawSetClipRectangles(draw_, 0, 0, &r, 1);
}

void Painter::Fill(int x, int y, int w, int h, std::uint32_t rgb) {
    // Callers subtract margins freely and may arrive at a negative size, which the unsigned casts
    // below would turn into an enormous rectangle.
    if (w <= 0 || h <= 0) return;
    XSetForeground(display_, gc_, PixelOf(rgb));
    XFillRectangle(display_, target_, gc_, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
}

void Painter::Line(int x0, int y0, int x1, int y1, std::uint32_t rgb) {
    XSetForeground(display_, gc_, PixelOf(rgb));
    XDrawLine(display_, target_, gc_, x0, y0, x1, y1);
}

// A raised frame: light top and left, dark bottom and right; DEEP adds the inner shadow line.
// Sunken: the other way round.
void Painter::Frame3d(int x, int y, int w, int h, bool raised, bool deep) {
    // The right and bottom edges are the last pixels inside the box: x 0 and w 10 give r 9. The
    // light lines stop one short of them, so the top right and bottom left corners belong to the
    // lines drawn last.
    if (w < 2 || h < 2) return;
    const int r = x + w - 1, b = y + h - 1;
    if (raised) {
        Line(x, y, r - 1, y, kLight);
        Line(x, y, x, b - 1, kLight);
        Line(x, b, r, b, kDark);
        Line(r, y, r, b, kDark);
        if (deep && w > 4 && h > 4) {
            Line(x + 1, b - 1, r - 1, b - 1, kShadow);
            Line(r - 1, y + 1, r - 1, b - 1, kShadow);
        }
    } else {
        Line(x, y, r - 1, y, kShadow);
        Line(x, y, x, b - 1, kShadow);
        Line(x, b, r, b, kLight);
        Line(r, y, r, b, kLight);
        // The inner lines lie one pixel further in and need a box more than 4 pixels wide and
        // high, or the opposite edges would run into each other.
        if (deep && w > 4 && h > 4) {
            Line(x + 1, y + 1, r - 2, y + 1, kDark);
            Line(x + 1, y + 1, x + 1, b - 2, kDark);
            Line(x + 1, b - 1, r - 1, b - 1, kFace);
            Line(r - 1, y + 1, r - 1, b - 1, kFace);
        }
    }
}

// A message box's icon in a square of SIZE at (x, y): a red disc with a white cross for an error, a
// yellow triangle with a black "!" for a warning, a blue disc with a white "i" or "?".
void Painter::BoxIcon(const std::string& name, int x, int y, int size) {
    // This leaves before the line attributes are changed, so the thin lines the other methods
    // count on need no restoring here.
    if (size < 8) return;
    const unsigned d = static_cast<unsigned>(size - 1);
    // Strokes grow with the icon: a size of 32 gives a width of 3, and small icons keep at least
    // 2. The context is shared with all other drawing.
    XSetLineAttributes(display_, gc_, std::max(2, size / 10), LineSolid, CapRound, JoinRound);
    if (name == "warning") {
        XPoint tri[3] = {{static_cast<short>(x + size / 2), static_cast<short>(y)},
                         {static_cast<short>(x + size - 1), static_cast<short>(y + size - 1)},
                         {static_cast<short>(x), static_cast<short>(y + size - 1)}};
        XSetForeground(display_, gc_, PixelOf(0xffd800));
        XFillPolygon(display_, target_, gc_, tri, 3, Convex, CoordModeOrigin);
        XSetForeground(display_, gc_, PixelOf(kDark));
        XDrawLines(display_, target_, gc_, tri, 3, CoordModeOrigin);
        // XDrawLines joins the three points with two sides only, so the third side is drawn by
        // itself.
        XDrawLine(display_, target_, gc_, tri[2].x, tri[2].y, tri[0].x, tri[0].y);
        const int cx = x + size / 2;
        XDrawLine(display_, target_, gc_, cx, y + size * 3 / 8, cx, y + size * 11 / 16);
        XFillRectangle(display_, target_, gc_, cx - 1, y + size * 13 / 16, 3, 3);
    } else if (name == "error" || name == "information" || name == "question") {
        XSetForeground(display_, gc_, PixelOf(name == "error" ? 0xd01010 : 0x1050c0));
        XFillArc(display_, target_, gc_, x, y, d, d, 0, 360 * 64);
        XSetForeground(display_, gc_, PixelOf(kWhite));
        // The ends of the cross lie equally far from both sides: with size 32, a is 10 and b is 21
        // of the pixels 0 to 31.
        const int a = size * 5 / 16, b = size - 1 - a;
        if (name == "error") {
            XDrawLine(display_, target_, gc_, x + a, y + a, x + b, y + b);
            XDrawLine(display_, target_, gc_, x + b, y + a, x + a, y + b);
        } else if (name == "information") {
            const int cx = x + size / 2;
            XFillRectangle(display_, target_, gc_, cx - 1, y + size / 4 - 1, 3, 3);
            XDrawLine(display_, target_, gc_, cx, y + size * 7 / 16, cx, y + size * 3 / 4);
        } else {
            const int cx = x + size / 2;
            // X measures angles in 64ths of a degree, counterclockwise from three o'clock. The
            // hook starts at nine o'clock and runs 270 degrees clockwise to six o'clock, the
            // lowest point of the arc, where the stem below takes over.
            XDrawArc(display_, target_, gc_, cx - size / 8, y + size / 5, static_cast<unsigned>(size / 4),
                     static_cast<unsigned>(size / 4), 180 * 64, -270 * 64);
            XDrawLine(display_, target_, gc_, cx, y + size / 5 + size / 4, cx, y + size * 5 / 8);
            XFillRectangle(display_, target_, gc_, cx - 1, y + size * 3 / 4, 3, 3);
        }
    }
    // Width 0 is the thin line that Line, the frames and the arrows expect. Without this reset
    // everything drawn after an icon would get thick, rounded strokes. An unknown icon name draws
    // nothing but comes through here as well.
    XSetLineAttributes(display_, gc_, 0, LineSolid, CapButt, JoinMiter);
}

void Painter::Text(XftFont* font, int x, int baseline, const std::string& utf8, std::uint32_t rgb) {
    // Y is given as the baseline, not the top, so callers add the font's ascent. A font that could
    // not be opened simply leaves the text out.
    if (!font || utf8.empty()) return;
    // Xft wants 16 bits for each colour part. Multiplying by 257 repeats the byte, so 0xff becomes
    // 0xffff and 0xc0 becomes 0xc0c0, and full white stays full white.
    XRenderColor rc{static_cast<unsigned short>(((rgb >> 16) & 0xff) * 257),
                    static_cast<unsigned short>(((rgb >> 8) & 0xff) * 257), static_cast<unsigned short>((rgb & 0xff) * 257),
                    0xffff};
    XftColor colour;   // the 24-bit TrueColor visual: the pixel is the colour itself
    colour.pixel = PixelOf(rgb);
    colour.color = rc;
    XftDrawStringUtf8(draw_, &colour, font, x, baseline, reinterpret_cast<const FcChar8*>(utf8.data()),
                      static_cast<int>(utf8.size()));
}

void Painter::TextIn(const WindowRec& w, int x, int y, int width, int height, std::string_view text,
                     std::uint32_t rgb, int align) {
    XftFont* font = fonts_.Open(FontSpecOf(w.font));
    if (!font) return;
    std::string utf8 = DisplayText(text);
    int tx = x;
    // Only ALIGN 1 centres; other values start at X. A text wider than the box gets a negative
    // offset and sticks out equally on both sides, where the clip cuts it.
    if (align == 1) tx = x + (width - fonts_.Utf8Width(font, utf8)) / 2;
    // The line is centred by ascent plus descent, then moved down to its baseline. In a box 20
    // high with ascent 11 and descent 3 this is y + 3 + 11, so y + 14.
    const int base = y + (height - (font->ascent + font->descent)) / 2 + font->ascent;
    Text(font, tx, base, utf8, rgb);
}

void Painter::Arrow(int cx, int cy, int dir, std::uint32_t rgb) {
    // DIR is 0 for up, 1 for down, 2 for left and anything else for right. The triangle is built
    // from four lines whose lengths go 2, 4, 6, 8 pixels away from the tip.
    for (int i = 0; i < 4; ++i) {
        switch (dir) {
        case 0: Line(cx - i, cy - 2 + i, cx + i + 1, cy - 2 + i, rgb); break;
        case 1: Line(cx - 3 + i, cy - 1 + i, cx + 4 - i, cy - 1 + i, rgb); break;
        case 2: Line(cx - 2 + i, cy - i, cx - 2 + i, cy + i + 1, rgb); break;
        default: Line(cx - 1 + i, cy - 3 + i, cx - 1 + i, cy + 4 - i, rgb); break;
        }
    }
}

void Painter::ScrollBar(int x, int y, int w, int h, bool vertical, int pos, int range, int page) {
    Fill(x, y, w, h, kTrack);
    const int a = kScrollBarSize;
    if (vertical) {
        Fill(x, y, w, a, kFace);
        Frame3d(x, y, w, a, true, true);
        Arrow(x + w / 2, y + a / 2, 0, kDark);
        Fill(x, y + h - a, w, a, kFace);
        Frame3d(x, y + h - a, w, a, true, true);
        Arrow(x + w / 2, y + h - a / 2 - 1, 1, kDark);
    } else {
        Fill(x, y, a, h, kFace);
        Frame3d(x, y, a, h, true, true);
        Arrow(x + a / 2, y + h / 2, 2, kDark);
        Fill(x + w - a, y, a, h, kFace);
        Frame3d(x + w - a, y, a, h, true, true);
        Arrow(x + w - a / 2 - 1, y + h / 2, 3, kDark);
    }
    // What is left between the two arrow buttons. ThumbOf in input.cpp works out the same track,
    // thumb and offset for presses and drags, so a change to these formulas has to be made there
    // too.
    const int track = (vertical ? h : w) - 2 * a;
    // When everything fits, or the track is shorter than the smallest thumb, only the arrows and
    // the track are shown. PaintControl's call with zeros for a plain scroll bar control ends
    // here.
    if (range <= page || track < 8) return;
    // The thumb's share of the track is the page's share of the range, and the offset spreads the
    // possible positions over the rest. A track of 100, range 50, page 10 and pos 20 give a thumb
    // of 20 at 80 * 20 / 40 = 40; at the last position, 40, it ends exactly at 100.
    int thumb = std::max(8, track * page / range);
    int at = (track - thumb) * std::clamp(pos, 0, range - page) / std::max(1, range - page);
    if (vertical) {
        Fill(x, y + a + at, w, thumb, kFace);
        Frame3d(x, y + a + at, w, thumb, true, true);
    } else {
        Fill(x + a + at, y, thumb, h, kFace);
        Frame3d(x + a + at, y, thumb, h, true, true);
    }
}

// The dotted focus frame: every other pixel of the outline.
void Painter::Focus(int x, int y, int w, int h) {
    if (w < 2 || h < 2) return;
    XSetForeground(display_, gc_, PixelOf(kDark));
    std::vector<XPoint> pts;
    for (int i = x; i < x + w; ++i) {
        // The test is on the sum of both coordinates, so the dots alternate along each side and
        // keep the same pattern round the corners.
        if (((i + y) & 1) == 0) pts.push_back({static_cast<short>(i), static_cast<short>(y)});
        if (((i + y + h - 1) & 1) == 0) pts.push_back({static_cast<short>(i), static_cast<short>(y + h - 1)});
    }
    // The corner rows were covered by the loop above and are left out here.
    for (int j = y + 1; j < y + h - 1; ++j) {
        if (((x + j) & 1) == 0) pts.push_back({static_cast<short>(x), static_cast<short>(j)});
        if (((x + w - 1 + j) & 1) == 0) pts.push_back({static_cast<short>(x + w - 1), static_cast<short>(j)});
    }
    if (!pts.empty()) XDrawPoints(display_, target_, gc_, pts.data(), static_cast<int>(pts.size()), CoordModeOrigin);
}

// A raster at (x, y), clipped to W by H and to the clip rectangle.
void Painter::Raster(const quillane::win::Raster& r, int x, int y, int w, int h) {
    // The source is limited to its own size first, so a raster smaller than the window leaves the
    // rest of the area as it was painted before.
    const int cw = std::min(w, r.width), chh = std::min(h, r.height);
    if (cw <= 0 || chh <= 0) return;
    // The clip is applied here as well as by the server, so only the visible part is converted and
    // sent. A raster at x 10 under a clip that starts at 30 begins with its column 20.
    const int x0 = std::max(x, clip_.left), y0 = std::max(y, clip_.top);
    const int x1 = std::min(x + cw, clip_.right), y1 = std::min(y + chh, clip_.bottom);
    if (x1 <= x0 || y1 <= y0) return;
    const int screen = DefaultScreen(display_);
    XImage* img = XCreateImage(display_, DefaultVisual(display_, screen), static_cast<unsigned>(DefaultDepth(display_, screen)),
                               ZPixmap, 0, nullptr, static_cast<unsigned>(x1 - x0), static_cast<unsigned>(y1 - y0), 32, 0);
    if (!img) return;
    // The buffer must come from malloc, since XDestroyImage releases it with the image. The image
    // works out bytes_per_line itself, as it was created with 0 for it, and so it has to exist
    // before the buffer.
    img->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(img->bytes_per_line) * img->height));
    if (!img->data) {
        XDestroyImage(img);
        return;
    }
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) XPutPixel(img, xx - x0, yy - y0, PixelOf(r.At(xx - x, yy - y)));
    XPutImage(display_, target_, gc_, img, 0, 0, x0, y0, static_cast<unsigned>(x1 - x0), static_cast<unsigned>(y1 - y0));
    XDestroyImage(img);   // frees the data too
}

void Painter::MenuBar(const WindowRec& w, int x, int y, int width) {
    // The bar may take several rows, so its background covers the height of the whole layout, and
    // one row at least.
    Fill(x, y, width, std::max(kMenuBarHeight, MenuBarHeight(w.handle)), kFace);
    MenuId bar = MenuOf(w.handle);
    if (!bar) return;
    XftFont* font = fonts_.Open(FontSpecOf(kAnsiVarFont));
    if (!font) return;
    for (const MenuBox& b : MenuBarLayout(w.handle)) {   // in rows, as they are hit
        const unsigned flags = MenuEntryFlags(bar, b.position);
        const std::string raw = MenuEntryText(bar, b.position);
        std::string text = DisplayText(WithoutMnemonic(raw));
        const int top = y + b.rect.top;
        // Each entry is centred in its own row, which starts at the box's top from MenuBarLayout.
        const int base = top + (kMenuBarHeight - (font->ascent + font->descent)) / 2 + font->ascent;
        const bool open = OpenBarPosition(w.handle) == b.position;   // its pull-down open: marked
        if (open) Fill(x + b.rect.left, top + 1, b.rect.Width(), kMenuBarHeight - 2, kSelection);
        const std::uint32_t rgb = open ? kWhite : (flags & kMenuGrayed) ? kGreyText : kDark;
        Text(font, x + b.rect.left + 6, base, text, rgb);
        // the letter Alt opens it with, underlined
        if (const std::size_t amp = raw.find('&'); amp != std::string::npos && amp + 1 < raw.size()) {
            // The underline is placed by measuring the text before the marker. For "E&xit" that is
            // the width of "E", and the line is as wide as "x".
            const std::string before = DisplayText(WithoutMnemonic(raw.substr(0, amp)));
            const int lx = x + b.rect.left + 6 + fonts_.Utf8Width(font, before);
            const int lw = fonts_.Utf8Width(font, DisplayText(raw.substr(amp + 1, 1)));
            Line(lx, base + 2, lx + lw - 1, base + 2, rgb);
        }
    }
}

// An open pop-up menu: raised, its entries as LayoutPopup places them, the marked one (the
// window's sel_start) in the selection colour, check marks, grayed text and separators.
void Painter::MenuPopup(const WindowRec& w, int x, int y) {
    const auto menu = static_cast<MenuId>(w.user_data);
    const PopupLayout l = LayoutPopup(menu);
    Fill(x, y, l.width, l.height, kFace);
    Frame3d(x, y, l.width, l.height, true, true);
    XftFont* font = fonts_.Open(FontSpecOf(kAnsiVarFont));
    if (!font) return;
    for (std::size_t i = 0; i < l.rows.size(); ++i) {
        const Rect& r = l.rows[i];
        const unsigned flags = MenuEntryFlags(menu, static_cast<int>(i));
        // A separator is a dark line with a light one below it, which looks engraved. It has no
        // text, so the rest of the row's work is skipped.
        if (flags & kMenuSeparator) {
            const int my = y + (r.top + r.bottom) / 2 - 1;
            Line(x + r.left + 1, my, x + r.right - 2, my, kShadow);
            Line(x + r.left + 1, my + 1, x + r.right - 2, my + 1, kLight);
            continue;
        }
        const bool hot = static_cast<int>(i) == w.sel_start;
        const bool grey = (flags & kMenuGrayed) != 0;
        if (hot) Fill(x + r.left, y + r.top, r.Width(), r.Height(), kSelection);
        // Grey wins over the mark: a grayed entry under the selection gets the selection
        // background but keeps its grey text.
        const std::uint32_t rgb = grey ? kGreyText : (hot ? kWhite : kDark);
        std::string text = MenuEntryText(menu, static_cast<int>(i));
        std::string shortcut;
        // A tab parts the label from its shortcut: "Open\tCtrl+O" shows "Open" at the left and
        // "Ctrl+O" ending 8 pixels before the right edge.
        if (auto tab = text.find('\t'); tab != std::string::npos) {
            shortcut = text.substr(tab + 1);
            text.resize(tab);
        }
        const int base = y + r.top + (r.Height() - (font->ascent + font->descent)) / 2 + font->ascent;
        Text(font, x + r.left + 20, base, DisplayText(WithoutMnemonic(text)), rgb);
        if (!shortcut.empty()) {
            const std::string sc = DisplayText(WithoutMnemonic(shortcut));
            Text(font, x + r.right - 8 - fonts_.Utf8Width(font, sc), base, sc, rgb);
        }
        if (flags & kMenuChecked) {
            const int cx = x + r.left + 6, cy = y + (r.top + r.bottom) / 2;
            // The tick's two strokes are drawn twice, one pixel apart vertically, to make them
            // thicker.
            for (int k = 0; k < 2; ++k) {
                Line(cx, cy + k - 1, cx + 3, cy + k + 2, rgb);
                Line(cx + 3, cy + k + 2, cx + 9, cy + k - 4, rgb);
            }
        }
        if (flags & kMenuPopup) Arrow(x + r.right - 8, y + (r.top + r.bottom) / 2, 3, rgb);
    }
}

// A combo box's open list: white, a dark line round it, the lines from the list's top, the marked
// one (the window's sel_start) in the selection colour.
void Painter::DropList(const WindowRec& w, int x, int y) {
    const WindowRec* combo = Find(static_cast<Handle>(w.user_data));
    const int ww = w.rect.Width(), wh = w.rect.Height();
    Fill(x, y, ww, wh, kWhite);
    XSetForeground(display_, gc_, PixelOf(kDark));
    XDrawRectangle(display_, target_, gc_, x, y, static_cast<unsigned>(std::max(0, ww - 1)),
                   static_cast<unsigned>(std::max(0, wh - 1)));
    // The combo box supplies both font and lines. If it is gone the font stays null, and the
    // return below also protects the uses of combo after it.
    XftFont* font = combo ? fonts_.Open(FontSpecOf(combo->font)) : nullptr;
    if (!font) return;
    const DropLayout l = LayoutDrop(combo->handle);
    for (int i = 0; i < l.rows; ++i) {
        // LayoutDrop's rows must lie within the combo box's lines, as idx is used on them
        // directly. The extra pixel in ly is the frame's.
        const int idx = l.first + i, ly = y + 1 + i * l.line;
        const bool hot = idx == w.sel_start;
        if (hot) Fill(x + 1, ly, ww - 2, l.line, kSelection);
        Text(font, x + 3, ly + font->ascent, DisplayText(combo->list.lines[static_cast<std::size_t>(idx)]),
             hot ? kWhite : kDark);
    }
}

void Painter::PaintControl(const WindowRec& w, int x, int y, int cw, int ch) {
    const std::string& key = w.class_key;
    XftFont* font = fonts_.Open(FontSpecOf(w.font));
    const bool enabled = Enabled(w);
    // Look gathers what the part painters share, so they don't open the font again. Its font may
    // be null and they test for that. The line height is then 13 and otherwise at least 1, so
    // dividing by it is possible in either case.
    const Look k{enabled, S().focus == w.handle, enabled ? kDark : kGreyText, font,
                 font ? std::max(1, font->ascent + font->descent) : 13};
    if (key == "button") return PaintButton(w, k, x, y, cw, ch);
    // For an icon the control's text is the name of the picture, not something to show, so this
    // test has to come before the one for ordinary static text.
    if (key == "static" && (w.style & kIcon)) return BoxIcon(w.text, x, y, std::min(cw, ch));
    if (key == "static") return PaintStatic(w, k, x, y, ch);
    if (key == "#dialog" || key == "tooltips") return;   // the face or tip colour is the background
    // Controls with a sunken white field: edit, list box, combo box.
    if (key == "edit" || key == "listbox") return PaintEditOrList(w, k, x, y, cw, ch);
    if (key == "combobox") return PaintComboBox(w, k, x, y, cw, ch);
    if (key == "scrollbar") {
        // A scroll bar control has no style for its direction here; the longer side decides, and a
        // square one counts as vertical.
        const bool vertical = ch >= cw;
        ScrollBar(x, y, cw, ch, vertical, 0, 0, 0);
    }
}

void Painter::PaintButton(const WindowRec& w, const Look& k, int x, int y, int cw, int ch) {
    if (w.style & kGroupBox) {
        // an etched outline; the top line leaves room for the title the dialog shows there
        const int gap0 = x + 6, gap1 = k.font ? x + 10 + fonts_.Utf8Width(k.font, DisplayText(w.text)) : gap0;
        // The outline is drawn twice, first in shadow and then in light one pixel down and to the
        // right, which gives the etched look.
        for (int e = 0; e < 2; ++e) {
            const std::uint32_t rgb = e == 0 ? kShadow : kLight;
            const int l = x + e, t = y + e, r = x + cw - 2 + e, b = y + ch - 2 + e;
            Line(l, t, gap0, t, rgb);
            // A title that reaches the right side leaves nothing to draw after the gap.
            if (gap1 < r) Line(gap1, t, r, t, rgb);
            Line(l, t, l, b, rgb);
            Line(l, b, r + 1, b, rgb);
            Line(r, t, r, b, rgb);
        }
        return;
    }
    if (w.style & (kCheckBox | kRadioButton)) {
        // The box is 13 pixels square and centred in the height: in a control 21 high it starts 4
        // down.
        const int box = 13, by = y + (ch - box) / 2;
        if (w.style & kRadioButton) {
            XSetForeground(display_, gc_, PixelOf(kWhite));
            XFillArc(display_, target_, gc_, x, by, box - 1, box - 1, 0, 360 * 64);
            XSetForeground(display_, gc_, PixelOf(kShadow));
            // Two half circles give the sunken ring: the shadow goes from 45 to 225 degrees, over
            // the upper left, and the light takes the other half.
            XDrawArc(display_, target_, gc_, x, by, box - 1, box - 1, 45 * 64, 180 * 64);
            XSetForeground(display_, gc_, PixelOf(kLight));
            XDrawArc(display_, target_, gc_, x, by, box - 1, box - 1, 225 * 64, 180 * 64);
            if (w.check) {
                XSetForeground(display_, gc_, PixelOf(k.text_rgb));
                XFillArc(display_, target_, gc_, x + 4, by + 4, 5, 5, 0, 360 * 64);
            }
        } else {
            Fill(x, by, box, box, k.enabled ? kWhite : kFace);
            Frame3d(x, by, box, box, false, true);
            if (w.check)
                for (int i = 0; i < 3; ++i) {
                    // The tick is three copies of one short and one long stroke, each a pixel
                    // lower than the last.
                    Line(x + 3, by + 5 + i, x + 5, by + 7 + i, k.text_rgb);
                    Line(x + 5, by + 7 + i, x + 10, by + 2 + i, k.text_rgb);
                }
        }
        TextIn(w, x + box + 4, y, cw - box - 4, ch, w.text, k.text_rgb, 0);
        if (k.focused && k.font) {
            const int tw = fonts_.Utf8Width(k.font, DisplayText(w.text));
            Focus(x + box + 3, y + (ch - k.line_h) / 2 - 1, tw + 2, k.line_h + 2);
        }
        return;
    }
    // a push button; the dialog's default button has a dark outer line
    Fill(x, y, cw, ch, kFace);
    int fx = x, fy = y, fw = cw, fh = ch;
    const bool is_default = (w.style & kDefPushButton) != 0;
    if (is_default) {
        XSetForeground(display_, gc_, PixelOf(kDark));
        XDrawRectangle(display_, target_, gc_, x, y, static_cast<unsigned>(std::max(0, cw - 1)),
                       static_cast<unsigned>(std::max(0, ch - 1)));
        // The dark outline takes one pixel on each side, so the frame, the caption and the focus
        // dots below all work on the smaller rectangle.
        fx += 1, fy += 1, fw -= 2, fh -= 2;
    }
    if (w.pressed) {
        XSetForeground(display_, gc_, PixelOf(kShadow));
        XDrawRectangle(display_, target_, gc_, fx, fy, static_cast<unsigned>(std::max(0, fw - 1)),
                       static_cast<unsigned>(std::max(0, fh - 1)));
    } else {
        Frame3d(fx, fy, fw, fh, true, true);
    }
    // A pressed button gets a flat outline in place of the raised frame, and its caption moves one
    // pixel right and down with it.
    const int shift = w.pressed ? 1 : 0;
    TextIn(w, fx + shift, fy + shift, fw, fh, WithoutMnemonic(w.text), k.text_rgb, 1);
    if (k.focused) Focus(fx + 3, fy + 3, fw - 6, fh - 6);
}

void Painter::PaintStatic(const WindowRec& w, const Look& k, int x, int y, int ch) {
    if (!w.text.empty() && k.font) {
        // lines from the top, as many as fit
        auto lines = SplitLines(w.text);
        int ly = y;
        for (const TextLine& l : lines) {
            // A line is drawn as soon as its top lies inside the control, so the last one may be
            // cut by the clip.
            if (ly >= y + ch) break;
            Text(k.font, x, ly + k.font->ascent, DisplayText(std::string_view(w.text).substr(l.start, l.length)),
                 k.text_rgb);
            ly += k.line_h;
        }
    }
}

void Painter::PaintEditOrList(const WindowRec& w, const Look& k, int x, int y, int cw, int ch) {
    const Rect client = ClientInWindow(w);   // inside the frame, less the scroll bars
    // a multi-line edit goes through PaintPane (its kept image), which comes back here
    if (w.class_key == "edit" && (w.style & kMultiLine) && !pane_lines_ && PaintPane(w, x, y, cw, ch, k.focused)) return;
    Fill(x, y, cw, ch, k.enabled || w.class_key == "listbox" ? kWhite : kFace);
    if (w.style & (kBorder | kCaption)) Frame3d(x, y, cw, ch, false, true);
    const int cx = x + client.left, cy = y + client.top, cwid = client.Width(), chei = client.Height();
    Clip saved = clip_;
    // The text is kept to the client area so that long lines cannot run over the frame or the
    // scroll bars. The old clip is cut, never widened, so a partly covered control stays inside
    // what its parent allowed.
    Clip inner{std::max(saved.left, cx), std::max(saved.top, cy), std::min(saved.right, cx + cwid),
               std::min(saved.bottom, cy + chei)};
    // Whole lines that fit, and at least one. This is also the page of the vertical scroll bar.
    const int rows = std::max(1, chei / k.line_h);
    int total = 0, first = 0;
    int wide = 0, shift = 0;   // a multi-line edit's widest line and its text scrolled out on the left
    SetClip(inner);
    if (w.class_key == "edit") {
        EditLines(w, k, cx, cy, cwid, chei, rows, total, first, wide, shift);
    } else {
        ListLines(w, k, cx, cy, cwid, chei, total, first);
    }
    // The scroll bars lie outside the client area, so the wider clip must be back before they are
    // drawn. They also need the totals that EditLines or ListLines has just filled in, which fixes
    // this order.
    SetClip(saved);
    if (w.style & kVScroll)
        ScrollBar(x + client.right, y + client.top, kScrollBarSize, client.Height(), true, first, total, rows);
    if (w.style & kHScroll)
        ScrollBar(x + client.left, y + client.bottom, client.Width(), kScrollBarSize, false, shift, wide, cwid);
}

void Painter::EditLines(const WindowRec& w, const Look& k, int cx, int cy, int cwid, int chei, int rows, int& total,
                        int& first, int& wide, int& shift) {
    const bool multi = (w.style & kMultiLine) != 0;
    if (multi && (w.first_x > 0 || (w.style & kHScroll))) {
        // Measuring the widest line is done only when the edit is scrolled sideways or shows a
        // bar. The 4 pixels are room at the sides, and BarOf in input.cpp adds the same. With a
        // widest line of 300 in a client area of 200, wide is 304 and shift ends at 104.
        wide = EditWidestLine(w.handle) + 4;
        shift = std::clamp(w.first_x, 0, std::max(0, wide - cwid));
    }
    // only the visible lines are split out (or taken from the image's line index) and drawn
    first = multi ? std::max(0, w.first_line) : 0;
    std::vector<TextLine> lines;
    if (pane_lines_) {
        // The index holds offsets into this same text, so the text need not be searched for line
        // breaks again.
        total = static_cast<int>(pane_lines_->size());
        // A text that became shorter can leave first_line beyond its end; the last line is shown
        // then.
        if (first >= total) first = std::max(0, total - 1);
        const auto from = pane_lines_->begin() + first;
        // One line more than fits is taken, for the partly visible one at the bottom.
        lines.assign(from, from + std::min(total - first, rows + 1));
    } else {
        lines = SplitLines(w.text, first, multi ? rows + 1 : 1, total);
        if (first >= total) {
            first = std::max(0, total - 1);
            lines = SplitLines(w.text, first, rows + 1, total);
        }
    }
    // A selection can be made backwards, so its ends are put in order for the drawing. sel_end by
    // itself remains the side where the caret stands.
    const int s0 = std::min(w.sel_start, w.sel_end), s1 = std::max(w.sel_start, w.sel_end);
    // A single line is centred in the height and multiple lines start 1 pixel down, with text 2
    // pixels in. EditOffsetAt in input.cpp turns a press into an offset by the same layout, so the
    // two must be changed together.
    int ly = multi ? cy + 1 : cy + (chei - k.line_h) / 2;
    XftFont* font = k.font;
    for (std::size_t i = 0; i < lines.size() && ly < cy + chei && font; ++i, ly += k.line_h) {
        const TextLine& l = lines[i];
        std::string_view line = std::string_view(w.text).substr(l.start, l.length);
        // The selection is cut to this line, in bytes from its start. A line starting at 10 with 5
        // bytes and a selection of 12 to 30 give lo 2 and hi 5; a line outside the selection gets
        // lo equal to hi.
        const int lo = std::clamp(s0 - static_cast<int>(l.start), 0, static_cast<int>(l.length));
        const int hi = std::clamp(s1 - static_cast<int>(l.start), 0, static_cast<int>(l.length));
        const int tx0 = cx + 2 - (multi ? shift : w.first_x);
        int tx = tx0;
        if (lo == hi && !k.focused) {   // no selection shown, no caret: the whole line at once
            Text(font, tx, ly + font->ascent, DisplayText(line), k.text_rgb);
            continue;
        }
        // The line is drawn in three pieces, each placed after the measured width of those before
        // it, so the selected piece can have its own background.
        std::string before = DisplayText(line.substr(0, static_cast<std::size_t>(lo)));
        std::string sel = DisplayText(line.substr(static_cast<std::size_t>(lo), static_cast<std::size_t>(hi - lo)));
        std::string after = DisplayText(line.substr(static_cast<std::size_t>(hi)));
        Text(font, tx, ly + font->ascent, before, k.text_rgb);
        tx += fonts_.Utf8Width(font, before);
        // Without the focus the selection is kept but not shown: the piece is drawn like the rest
        // of the line.
        if (!sel.empty() && k.focused) {
            const int sw = fonts_.Utf8Width(font, sel);
            Fill(tx, ly, sw, k.line_h, kSelection);
            Text(font, tx, ly + font->ascent, sel, kWhite);
            tx += sw;
        } else {
            Text(font, tx, ly + font->ascent, sel, k.text_rgb);
            tx += fonts_.Utf8Width(font, sel);
        }
        Text(font, tx, ly + font->ascent, after, k.text_rgb);
        // the caret, in the focus edit without a selection
        const int caret = w.sel_end - static_cast<int>(l.start);
        // Both ends of the line count, so the caret can stand after the last character. The line
        // break lies between one line's end and the next one's start, so no position draws two
        // carets.
        if (k.focused && s0 == s1 && caret >= 0 && caret <= static_cast<int>(l.length)) {
            const int at = tx0 + fonts_.Utf8Width(font, DisplayText(line.substr(0, static_cast<std::size_t>(caret))));
            Line(at, ly, at, ly + k.line_h - 1, kDark);
        }
    }
}

void Painter::ListLines(const WindowRec& w, const Look& k, int cx, int cy, int cwid, int chei, int& total,
                        int& first) {
    const ListState& list = w.list;
    total = static_cast<int>(list.lines.size());
    // A top line beyond the end, as after lines were removed, falls back to the last line. An
    // empty list gives 0 and the loop does not run.
    first = std::clamp(list.top, 0, std::max(0, total - 1));
    int ly = cy;
    for (int i = first; i < total && ly < cy + chei && k.font; ++i, ly += k.line_h) {
        // The selection flags may be fewer than the lines; a line without a flag counts as not
        // selected.
        const bool selected = static_cast<std::size_t>(i) < list.selected.size() && list.selected[static_cast<std::size_t>(i)];
        if (selected) Fill(cx, ly, cwid, k.line_h, kSelection);
        Text(k.font, cx + 2, ly + k.font->ascent, DisplayText(list.lines[static_cast<std::size_t>(i)]),
             selected ? kWhite : k.text_rgb);
        if (k.focused && i == list.current) Focus(cx, ly, cwid, k.line_h);
    }
    // a list with the focus and no marked line: the mark on its first line in view
    if (k.focused && (list.current < 0 || list.current >= total)) Focus(cx, cy, cwid, total > 0 ? k.line_h : chei);
}

void Painter::PaintComboBox(const WindowRec& w, const Look& k, int x, int y, int cw, int ch) {
    const ListState& list = w.list;
    Fill(x, y, cw, ch, k.enabled ? kWhite : kFace);
    Frame3d(x, y, cw, ch, false, true);
    // The button stands inside the 2 pixel sunken frame at the right. The field computed below
    // ends one pixel before it, as fx + fw comes to bx - 1.
    const int bw = kScrollBarSize, bx = x + cw - 2 - bw;
    Fill(bx, y + 2, bw, ch - 4, kFace);
    Frame3d(bx, y + 2, bw, ch - 4, true, true);
    Arrow(bx + bw / 2, y + ch / 2, 1, k.enabled ? kDark : kGreyText);
    // The marked list line is shown when there is one; otherwise, or when the index is out of
    // range, the window's own text is.
    std::string current = list.current >= 0 && static_cast<std::size_t>(list.current) < list.lines.size()
                              ? list.lines[static_cast<std::size_t>(list.current)]
                              : w.text;
    const int fx = x + 3, fy = y + 3, fw = bx - x - 4, fh = ch - 6;
    if (k.focused) {
        Fill(fx, fy, fw, fh, kSelection);
        TextIn(w, fx + 1, fy, fw - 1, fh, current, kWhite, 0);
        Focus(fx, fy, fw, fh);
    } else {
        TextIn(w, fx + 1, fy, fw - 1, fh, current, k.text_rgb, 0);
    }
    if (w.dropped && k.font) {
        // the open list below the box, inside the window
        const int n = std::min<int>(8, static_cast<int>(list.lines.size()));
        const int ly0 = y + ch, lh = n * k.line_h + 2;
        Fill(x, ly0, cw, lh, kWhite);
        XSetForeground(display_, gc_, PixelOf(kDark));
        XDrawRectangle(display_, target_, gc_, x, ly0, static_cast<unsigned>(cw - 1), static_cast<unsigned>(lh - 1));
        const int top = std::clamp(list.top, 0, std::max(0, static_cast<int>(list.lines.size()) - n));
        for (int i = 0; i < n; ++i) {
            const int idx = top + i, ly = ly0 + 1 + i * k.line_h;
            const bool hot = idx == list.current;
            if (hot) Fill(x + 1, ly, cw - 2, k.line_h, kSelection);
            Text(k.font, x + 3, ly + k.font->ascent, DisplayText(list.lines[static_cast<std::size_t>(idx)]),
                 hot ? kWhite : kDark);
        }
    }
}

void Painter::PaintWindow(const WindowRec& w, int x, int y, Clip clip) {
    const int ww = w.rect.Width(), wh = w.rect.Height();
    // X and Y are the window's corner in the pixmap. Intersecting with the parent's clip keeps a
    // child inside all of its ancestors, and a window with nothing left visible ends here with its
    // children.
    Clip own{std::max(clip.left, x), std::max(clip.top, y), std::min(clip.right, x + ww), std::min(clip.bottom, y + wh)};
    if (own.right <= own.left || own.bottom <= own.top) return;
    SetClip(own);
    const Rect c = ClientInWindow(w);
    const bool owner_draw = w.class_key == "button" && (w.style & kOwnerDraw);
    // Only a top-level window fills its background. A child that draws nothing therefore shows
    // what its parent painted under it.
    if (!w.parent) {
        std::uint32_t bg = kFace;
        // A registered class's own background counts only for classes that are not built in;
        // without one, the grey face stays.
        auto cls = S().classes.find(w.class_key);
        if (w.class_key == "tooltips") {
            bg = kTipFace;
        } else if (cls != S().classes.end() && cls->second.info.background != kNoBackground &&
                   !IsBuiltin(w.class_key)) {
            bg = cls->second.info.background;
        }
        Fill(x, y, ww, wh, bg);
        if (w.menu_bar) MenuBar(w, x, y, ww);
        if (w.class_key == kMenuPopupClass) MenuPopup(w, x, y);
        if (w.class_key == kDropListClass) DropList(w, x, y);
        if (w.class_key == "tooltips") {
            XSetForeground(display_, gc_, PixelOf(kDark));
            XDrawRectangle(display_, target_, gc_, x, y, static_cast<unsigned>(std::max(0, ww - 1)),
                           static_cast<unsigned>(std::max(0, wh - 1)));
            std::string tip = w.text;
            // When the tip window has no text of its own, the first of its tools that has one
            // supplies it.
            for (const auto& t : w.tools)
                if (!t.text.empty() && tip.empty()) tip = t.text;
            TextIn(w, x + 3, y, ww - 4, wh, tip, kDark, 0);
        }
    }
    if (owner_draw || !IsBuiltin(w.class_key)) {
        // An owner that has not drawn yet has no raster, and then nothing is painted here. An
        // owner-drawn button never gets the look of PaintButton.
        if (const quillane::win::Raster* r = DrawnRaster(w.handle)) {
            Clip inner{std::max(own.left, x + c.left), std::max(own.top, y + c.top),
                       std::min(own.right, x + c.right), std::min(own.bottom, y + c.bottom)};
            SetClip(inner);
            Raster(*r, x + c.left, y + c.top, c.Width(), c.Height());
            SetClip(own);
        }
    } else if (w.parent) {
        PaintControl(w, x, y, ww, wh);
    }
    // children, lowest first, clipped to the client area
    std::vector<const WindowRec*> kids;
    for (Handle k : w.children)
        if (const WindowRec* kr = Find(k); kr && (kr->style & kVisible)) kids.push_back(kr);
    // The sort is stable, so windows with the same z keep their order in the parent's list and
    // don't change places from one paint to the next. Later ones cover earlier ones.
    std::stable_sort(kids.begin(), kids.end(), [](const WindowRec* a, const WindowRec* b) { return a->z < b->z; });
    Clip inner{std::max(own.left, x + c.left), std::max(own.top, y + c.top), std::min(own.right, x + c.right),
               std::min(own.bottom, y + c.bottom)};
    // Positions of children count from the client area, so its offset is added to each. Every call
    // sets its own clip, and nothing of this window is drawn after them, so the clip needs no
    // restoring.
    for (const WindowRec* k : kids) PaintWindow(*k, x + c.left + k->rect.left, y + c.top + k->rect.top, inner);
}

// The multi-line edit W at (x, y), CW by CH, with its line index. An edit that changed since its
// last paint is painted in place (a run of changes, such as output scrolling by, costs no more
// than without an image); the first repaint without a change paints its image, and later ones
// copy it. False for an edit without area (nothing to paint).
bool Painter::PaintPane(const WindowRec& w, int x, int y, int cw, int ch, bool focused) {
    if (cw <= 0 || ch <= 0) return false;
    // The first paint of an edit creates its entry here. The reference stays good through the
    // nested paint, because ForgetPanes runs only before a top-level paint or on release.
    PaneImage& p = panes_[w.handle];
    p.last_use = ++paints_;
    bool changed = false;
    if (p.text != w.text) {
        // an appended text is split again from the old text's last line but one (a CR at the
        // old end may meet an LF), the lines before that stay
        if (p.lines.size() >= 2 && w.text.size() >= p.text.size() && w.text.compare(0, p.text.size(), p.text) == 0) {
            // Two lines are taken off and the split starts at the second of them. For "a\nb\r" the
            // lines start at 0, 2 and 4; when "\nc" is appended, splitting from 2 gives "b" at 2
            // and "c" at 5, with the CR LF now one break.
            p.lines.resize(p.lines.size() - 1);
            const std::size_t from = p.lines.back().start;
            p.lines.pop_back();
            AppendLines(w.text, from, p.lines);
        } else {
            p.lines.clear();
            AppendLines(w.text, 0, p.lines);
        }
        p.text = w.text;
        changed = true;
    }
    const FontSpec font = FontSpecOf(w.font);
    // Everything the picture depends on has to be compared here and stored below. A new property
    // that the painter reads but this test leaves out would keep showing an old image. Enabling
    // and disabling come in through the style.
    if (changed || p.width != cw || p.height != ch || p.style != w.style || !(p.font == font) ||
        p.first_line != w.first_line || p.first_x != w.first_x || p.sel_start != w.sel_start || p.sel_end != w.sel_end ||
        p.focused != focused) {
        p.first_x = w.first_x;
        p.style = w.style;
        p.font = font;
        p.first_line = w.first_line;
        p.sel_start = w.sel_start;
        p.sel_end = w.sel_end;
        p.focused = focused;
        // An image of another size cannot be reused. This has to happen before the new size is
        // stored, while the old one can still be compared.
        if (p.pixmap && (p.width != cw || p.height != ch)) FreeImage(p);
        p.width = cw;
        p.height = ch;
        p.current = false;
        // Setting pane_lines_ hands the index to EditLines and keeps PaintEditOrList from coming
        // back here. It must be cleared right after, or the next edit would be drawn with this
        // one's line offsets.
        pane_lines_ = &p.lines;
        PaintControl(w, x, y, cw, ch);
        pane_lines_ = nullptr;
        return true;
    }
    if (!p.current) {
        const int screen = DefaultScreen(display_);
        if (!p.pixmap) {
            p.pixmap = XCreatePixmap(display_, target_, static_cast<unsigned>(cw), static_cast<unsigned>(ch),
                                     static_cast<unsigned>(DefaultDepth(display_, screen)));
            p.draw = XftDrawCreate(display_, p.pixmap, DefaultVisual(display_, screen), DefaultColormap(display_, screen));
        }
        // The painter is turned to the image for one paint at (0, 0) and then back. The clip
        // becomes the full size, because the caller's may show only a part while the image must be
        // complete for later copies.
        const Drawable target = target_;
        XftDraw* draw = draw_;
        const Clip clip = clip_;
        target_ = p.pixmap;
        draw_ = p.draw;
        SetClip(Clip{0, 0, cw, ch});
        pane_lines_ = &p.lines;
        PaintControl(w, 0, 0, cw, ch);
        pane_lines_ = nullptr;
        // The target and drawing go back first, since SetClip acts on the current draw_. The
        // graphics context is shared by both targets and would otherwise keep the image's clip.
        target_ = target;
        draw_ = draw;
        SetClip(clip);
        p.current = true;
    }
    // Without this, each copy would have the server send an exposure event or a notice that there
    // was none. The copy itself obeys the caller's clip.
    XSetGraphicsExposures(display_, gc_, False);
    XCopyArea(display_, p.pixmap, target_, gc_, 0, 0, static_cast<unsigned>(cw), static_cast<unsigned>(ch), x, y);
    return true;
}

void Painter::FreeImage(PaneImage& p) {
    // The Xft drawing refers to the pixmap, so it goes first. The text and line index of the entry
    // stay valid, and the cleared fields let PaintPane create a new image.
    if (p.draw) XftDrawDestroy(p.draw);
    if (p.pixmap) XFreePixmap(display_, p.pixmap);
    p.draw = nullptr;
    p.pixmap = 0;
}

// Drops the images of edits that are gone or are no multi-line edits any more, then the least
// recently used beyond the limit; ALL: every image.
void Painter::ForgetPanes(bool all) {
    auto drop = [&](std::map<Handle, PaneImage>::iterator it) {
        FreeImage(it->second);
        // Erasing returns the next entry, which lets the loop below remove while it walks.
        return panes_.erase(it);
    };
    for (auto it = panes_.begin(); it != panes_.end();) {
        // With ALL the window is not even looked up, so each entry fails the test and is dropped.
        const WindowRec* w = all ? nullptr : Find(it->first);
        it = w && w->class_key == "edit" && (w->style & kMultiLine) ? std::next(it) : drop(it);
    }
    // The limit counts entries, with or without an image. It is applied between paints, so a
    // single paint with many edits may go beyond it until the next.
    while (panes_.size() > kPaneImages)
        drop(std::min_element(panes_.begin(), panes_.end(), [](const auto& a, const auto& b) {
            return a.second.last_use < b.second.last_use;
        }));
}

namespace {
void Prepare(Display* d, Drawable target, GC& gc, XftDraw*& draw) {
    const int screen = DefaultScreen(d);
    // An Xft drawing belongs to one drawable, so it is made anew for each pixmap. The graphics
    // context fits any drawable of the same screen and depth and is created only once.
    if (draw) XftDrawDestroy(draw);
    if (!gc) gc = XCreateGC(d, target, 0, nullptr);
    draw = XftDrawCreate(d, target, DefaultVisual(d, screen), DefaultColormap(d, screen));
}
}  // namespace

void Painter::PaintTop(Handle top, Pixmap pixmap) {
    const WindowRec* w = Find(top);
    if (!w) return;
    // The target, context and drawing must be in place before PaintWindow, whose first step sets
    // the clip on them.
    target_ = pixmap;
    Prepare(display_, pixmap, gc_, draw_);
    ForgetPanes(false);
    PaintWindow(*w, 0, 0, Clip{0, 0, w->rect.Width(), w->rect.Height()});
}

void Painter::PaintAlone(Handle control, Pixmap pixmap) {
    const WindowRec* w = Find(control);
    if (!w) return;
    target_ = pixmap;
    Prepare(display_, pixmap, gc_, draw_);
    const Clip all{0, 0, w->rect.Width(), w->rect.Height()};
    // The context still has the clip of whatever was painted last, so it must be set before the
    // background is filled.
    SetClip(all);
    // what lies behind a control: its parent's face
    Fill(0, 0, all.right, all.bottom, w->class_key == "tooltips" ? kTipFace : kFace);
    PaintWindow(*w, 0, 0, all);
}

}  // namespace quillane::win::x11::detail
