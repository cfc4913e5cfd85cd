// x11_repaint_bench: repaints a 600 x 350 window whose output pane (a multi-line edit with a
// vertical scroll bar, Courier New 8 pt) holds 30,000 characters, and the same with 100; prints
// both times and their ratio, and the same beside 3,000 characters, which fill the pane too (goal: at most 1.5, since only the visible lines are drawn). Needs a
// display (run it under xvfb-run); without one it says so and ends with 0. The same once more
// with the pane scrolled by a line before each repaint, so that it cannot be copied from its kept
// image and every visible line is drawn again (a figure, no goal).
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/win/controls.h"
#include "platform/win/x11/x11internal.h"

using namespace quillane::win;

namespace {

double RepaintMs(std::size_t characters, int rounds, bool scrolled = false) {
    Handle top = Create({"#dialog", "Bench", kOverlappedWindow | kVisible, {0, 0, 600, 350}});
    CreateInfo ci;
    ci.class_name = "edit";
    ci.style = kChild | kVisible | kMultiLine | kReadOnly | kVScroll | kHScroll | kBorder;
    ci.rect = {0, 40, 600, 350};
    ci.parent = top;
    ci.id = 1;
    Handle pane = Create(ci);
    SetFont(pane, CreateFont({"Courier New", -11, 400, false, true}));
    std::string text;
    int line = 0;
    while (text.size() < characters) {
        std::string l = "line " + std::to_string(++line) + ": the output of a command, as the pane shows it";
        text += l.substr(0, std::min(l.size(), characters - text.size()));
        if (text.size() + 2 <= characters) text += "\r\n";
    }
    SetText(pane, text);
    Display* d = x11::Connection();
    const int screen = DefaultScreen(d);
    Pixmap pm = XCreatePixmap(d, RootWindow(d, screen), 600, 350, static_cast<unsigned>(DefaultDepth(d, screen)));
    x11::detail::XftFonts fonts(d);
    x11::detail::Painter painter(d, fonts);
    painter.PaintTop(top, pm);   // fonts and glyphs loaded
    XSync(d, False);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        if (scrolled) EditScrollLines(pane, i % 2 == 0 ? 1 : -1);
        painter.PaintTop(top, pm);
    }
    XSync(d, False);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / rounds;
    painter.Release();
    fonts.CloseAll();
    XFreePixmap(d, pm);
    Destroy(top);
    return ms;
}

}  // namespace

int main() {
    if (!x11::Open(DisplayUse::kWindowFrontEnd, nullptr)) {
        std::printf("x11_repaint_bench: no display, nothing measured\n");
        return 0;
    }
    const int rounds = 2000;   // about 0.1 to 0.5 s a figure: steadier on a busy machine
    const double small = RepaintMs(100, rounds);
    const double full = RepaintMs(3000, rounds);
    const double large = RepaintMs(30000, rounds);
    std::printf("repaint, 100 characters:    %.3f ms\n", small);
    std::printf("repaint, 3,000 characters:  %.3f ms (the pane full)\n", full);
    std::printf("repaint, 30,000 characters: %.3f ms\n", large);
    std::printf("ratio 30,000 / 100: %.2f (goal: at most 1.5)\n", large / small);
    std::printf("ratio 30,000 / 3,000: %.2f (both fill the pane: the length itself)\n", large / full);
    const double small_scrolled = RepaintMs(100, rounds, true);
    const double large_scrolled = RepaintMs(30000, rounds, true);
    std::printf("scrolled before each repaint, 100 characters:    %.3f ms\n", small_scrolled);
    std::printf("scrolled before each repaint, 30,000 characters: %.3f ms\n", large_scrolled);
    std::printf("ratio scrolled 30,000 / 100: %.2f (every visible line drawn: a figure, no goal)\n",
                large_scrolled / small_scrolled);
    return 0;
}
