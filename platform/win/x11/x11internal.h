// platform/win/x11/x11internal.h: what the renderer's files share (nothing else includes it).
#pragma once
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/win/internal.h"
#include "platform/win/menus.h"
#include "platform/win/x11/x11.h"
#include "platform/win/x11input/x11input.h"
#include <X11/Xft/Xft.h>

namespace quillane::win::x11::detail {

// Fonts through Xft, one family for the whole program: Liberation Sans for the proportional
// faces, Liberation Mono for the fixed ones. Also the layer's font provider while open.
class XftFonts final : public FontProvider {
public:
    explicit XftFonts(Display* display) : display_(display) {}
    ~XftFonts() override;
    void CloseAll();   // before the connection closes
    XftFont* Open(const FontSpec& spec);
    TextMetrics Metrics(const FontSpec& font) override;
    int TextWidth(const FontSpec& font, std::string_view text) override;
    int Utf8Width(XftFont* font, const std::string& utf8);

private:
    Display* display_;
    std::map<std::tuple<std::string, int, bool, bool>, XftFont*> cache_;
};
// The family and pixel size a FontSpec maps to (server-free).
std::string FamilyOf(const FontSpec& spec);
int PixelSizeOf(const FontSpec& spec);

// A line of a text, split at line breaks (CR LF, LF or CR alone): its byte offset and length
// without the break.
struct TextLine {
    std::size_t start, length;
};
// The lines of TEXT from byte FROM on (a line start) appended to LINES.
void AppendLines(const std::string& text, std::size_t from, std::vector<TextLine>& lines);

// Paints top-level windows and controls into pixmaps.
class Painter {
public:
    Painter(Display* display, XftFonts& fonts);
    ~Painter();
    void Release();   // before the connection closes
    // The whole top-level window TOP (width by height of its rectangle) into PIXMAP.
    void PaintTop(Handle top, Pixmap pixmap);
    // One control alone at the pixmap's origin, as it is painted inside its window.
    void PaintAlone(Handle control, Pixmap pixmap);

private:
    struct Clip {
        int left, top, right, bottom;
    };
    void PaintWindow(const quillane::win::detail::WindowRec& w, int x, int y, Clip clip);
    void PaintControl(const quillane::win::detail::WindowRec& w, int x, int y, int cw, int ch);
    // What the painting of every control shares: whether it is enabled and has the focus, its
    // text's colour, its font and the font's line height.
    struct Look {
        bool enabled, focused;
        std::uint32_t text_rgb;
        XftFont* font;
        int line_h;
    };
    void PaintButton(const quillane::win::detail::WindowRec& w, const Look& k, int x, int y, int cw, int ch);
    void PaintStatic(const quillane::win::detail::WindowRec& w, const Look& k, int x, int y, int ch);
    void PaintEditOrList(const quillane::win::detail::WindowRec& w, const Look& k, int x, int y, int cw, int ch);
    // The lines of an edit or a list box in view, within the client area at cx, cy (cwid by chei,
    // rows lines); what they scroll over (total lines from first, wide pixels from shift).
    void EditLines(const quillane::win::detail::WindowRec& w, const Look& k, int cx, int cy, int cwid, int chei,
                   int rows, int& total, int& first, int& wide, int& shift);
    void ListLines(const quillane::win::detail::WindowRec& w, const Look& k, int cx, int cy, int cwid, int chei,
                   int& total, int& first);
    void PaintComboBox(const quillane::win::detail::WindowRec& w, const Look& k, int x, int y, int cw, int ch);
    void SetClip(const Clip& c);
    void Fill(int x, int y, int w, int h, std::uint32_t rgb);
    void Line(int x0, int y0, int x1, int y1, std::uint32_t rgb);
    void Frame3d(int x, int y, int w, int h, bool raised, bool deep);
    void Text(XftFont* font, int x, int baseline, const std::string& utf8, std::uint32_t rgb);
    void BoxIcon(const std::string& name, int x, int y, int size);
    void TextIn(const quillane::win::detail::WindowRec& w, int x, int y, int width, int height,
                std::string_view text, std::uint32_t rgb, int align);   // align: 0 left, 1 centre
    void ScrollBar(int x, int y, int w, int h, bool vertical, int pos, int range, int page);
    void Arrow(int cx, int cy, int dir, std::uint32_t rgb);   // dir 0 up, 1 down, 2 left, 3 right
    void Focus(int x, int y, int w, int h);
    void Raster(const quillane::win::Raster& r, int x, int y, int w, int h);
    void MenuBar(const quillane::win::detail::WindowRec& w, int x, int y, int width);
    void MenuPopup(const quillane::win::detail::WindowRec& w, int x, int y);   // an open pop-up menu
    void DropList(const quillane::win::detail::WindowRec& w, int x, int y);    // a combo box's open list
    bool PaintPane(const quillane::win::detail::WindowRec& w, int x, int y, int cw, int ch, bool focused);
    void ForgetPanes(bool all);

    // What a multi-line edit (such as the main window's output pane) last showed, the line index
    // of its text (a scroll or an appended text does not split the whole text again) and its image,
    // which repaints without a change copy.
    struct PaneImage {
        Pixmap pixmap = 0;
        XftDraw* draw = nullptr;   // the pixmap's, kept with it
        int width = 0, height = 0;
        std::string text;
        std::vector<TextLine> lines;
        std::uint32_t style = 0;
        FontSpec font;
        int first_line = 0, first_x = 0, sel_start = 0, sel_end = 0;
        bool focused = false;
        bool current = false;   // the pixmap shows the state above
        unsigned long last_use = 0;
    };
    void FreeImage(PaneImage& p);
    std::map<Handle, PaneImage> panes_;
    const std::vector<TextLine>* pane_lines_ = nullptr;   // while an edit paints into its image
    unsigned long paints_ = 0;

    Display* display_;
    XftFonts& fonts_;
    Drawable target_ = 0;
    GC gc_ = nullptr;
    XftDraw* draw_ = nullptr;
    Clip clip_{};
};

// ----- display.cpp: the X windows shown -----
Handle TopOfXWindow(Window xw);   // the layer's top-level window shown in XW; 0 for any other
void ForEachShownTop(const std::function<void(Handle top, Window xw)>& visit);

// ----- input.cpp: keyboard and pointer, bell, cursors -----
void HandleInput(const XEvent& event);   // the input handler Open installs
void InputOpened(Display* display);      // hooks into the layer (bell, clipboard, tips)
void InputClosed();
void AfterRefresh();                     // after each repaint: the X focus, cursors, tips
int CursorShownOn(Handle top);           // the shape defined on TOP's X window, -1 none yet

// ----- clipboard.cpp: the CLIPBOARD selection -----
void ClipboardOpened(Display* display);
void ClipboardClosed();
void ClipboardEvent(const XEvent& event);

// ----- popup.cpp: pull-down menus and tool tips -----
extern const char* const kMenuPopupClass;   // the layer class of an open pop-up menu
extern const char* const kDropListClass;    // the layer class of a combo box's open list
// An open menu takes pointer events and keys first (true: taken).
bool PopupOpen();
bool PopupPointer(x11input::PointerKind kind, unsigned button, Point screen);
bool PopupKey(bool press, std::uint32_t keysym, unsigned mods);
// F10 opens the first entry of TOP's menu bar, Alt+letter the entry with that mnemonic (else
// that first letter); false when the key does neither.
bool BarKey(Handle top, bool press, std::uint32_t keysym, unsigned mods);
bool PopupKeyOpens(std::uint32_t keysym, unsigned mods);
int OpenBarPosition(Handle top);   // the bar entry of TOP whose pull-down is open; -1 none
void PopupOpened();
void PopupClosed();
// The bar entries of a top-level window (window coordinates) and an open pop-up's entry rows
// (window coordinates of the pop-up), as they are painted and hit.
using MenuBox = MenuBarBox;
std::vector<MenuBox> MenuBarLayout(Handle top);
struct PopupLayout {
    int width = 0, height = 0;
    std::vector<Rect> rows;   // one an entry, separators included
};
PopupLayout LayoutPopup(MenuId menu);
// The open list of a drop-down combo box: a pop-up window below the box (its user data the combo
// box, its marked line in sel_start) while the box is dropped and has the focus.
void SyncDropList();
struct DropLayout {
    int line = 1, first = 0, rows = 0, height = 0;
};
DropLayout LayoutDrop(Handle combo);
// The test record's lines of a top-level window's menu bar entries and an open pop-up's entries.
std::string MenuRecord(Handle top);
// Tool tips: the pointer moved or pressed at a screen point; the wait's end; how long the loops may
// wait for events before the next tip is due (-1: no tip waiting).
void TipPointer(x11input::PointerKind kind, Point screen);
void TipTick();
int NextTimerMs();

// Pixels of a drawable (the server's 24-bit TrueColor visual) as a raster.
bool ReadImage(Display* display, Drawable d, int width, int height, quillane::win::Raster& out);

}  // namespace quillane::win::x11::detail
