// platform/win/x11/x11internal.h: what the renderer's files share (nothing else includes it).
#pragma once
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/win/internal.h"
#include "platform/win/menus.h"
#include "platform/win/x11/x11.h"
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
    void SetClip(const Clip& c);
    void Fill(int x, int y, int w, int h, std::uint32_t rgb);
    void Line(int x0, int y0, int x1, int y1, std::uint32_t rgb);
    void Frame3d(int x, int y, int w, int h, bool raised, bool deep);
    void Text(XftFont* font, int x, int baseline, const std::string& utf8, std::uint32_t rgb);
    void TextIn(const quillane::win::detail::WindowRec& w, int x, int y, int width, int height,
                std::string_view text, std::uint32_t rgb, int align);   // align: 0 left, 1 centre
    void ScrollBar(int x, int y, int w, int h, bool vertical, int pos, int range, int page);
    void Arrow(int cx, int cy, int dir, std::uint32_t rgb);   // dir 0 up, 1 down, 2 left, 3 right
    void Focus(int x, int y, int w, int h);
    void Raster(const quillane::win::Raster& r, int x, int y, int w, int h);
    void MenuBar(const quillane::win::detail::WindowRec& w, int x, int y, int width);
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
        int first_line = 0, sel_start = 0, sel_end = 0;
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

// Pixels of a drawable (the server's 24-bit TrueColor visual) as a raster.
bool ReadImage(Display* display, Drawable d, int width, int height, quillane::win::Raster& out);

}  // namespace quillane::win::x11::detail
