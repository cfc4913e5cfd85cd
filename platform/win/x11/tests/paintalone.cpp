// winx11_paintalone: paints controls alone, offscreen, on the server named by DISPLAY. It reads the
// renderer's windows.txt (QUILLANE_X11_SNAPSHOT) and, for each label ("static") and push button of
// it that has not the focus, makes the same control (class, style, text, font, size, check state)
// in a window of its own and writes its image as "<folder>/control-<handle>.png".
// Usage: winx11_paintalone <snapshot folder>. Exit 0 when every image was written.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win/testhooks.h"
#include "platform/win/x11/x11.h"

using namespace quillane::win;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: winx11_paintalone <snapshot folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (!x11::Open(DisplayUse::kWindowFrontEnd, nullptr)) {
        std::fprintf(stderr, "winx11_paintalone: no display\n");
        return 2;
    }
    std::ifstream in(folder + "/windows.txt");
    std::string line;
    int written = 0, failed = 0;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream ss(line);
        std::string field;
        while (std::getline(ss, field, '\t')) f.push_back(field);
        if (f.size() < 17 || f[0] != "control") continue;
        const std::string& cls = f[3];
        const std::uint32_t style = static_cast<std::uint32_t>(std::stoul(f[5]));
        const bool push = cls == "button" && !(style & (kCheckBox | kRadioButton | kOwnerDraw));
        if (!(cls == "static" || push) || f[15] == "1") continue;
        const int width = std::stoi(f[8]), height = std::stoi(f[9]);
        Handle top = Create({"#dialog", "alone", kPopup, {0, 0, width + 10, height + 10}});
        FontSpec spec{f[10], std::stoi(f[11]), std::stoi(f[12]), false, f[13] == "1"};
        CreateInfo ci;
        ci.class_name = cls;
        ci.text = f.size() > 17 ? f[17] : "";
        ci.style = style;
        ci.rect = {0, 0, width, height};
        ci.parent = top;
        ci.id = std::stoi(f[4]);
        Handle control = Create(ci);
        SetFont(control, CreateFont(spec));
        SetCheck(control, std::stoi(f[14]));
        Raster image;
        if (control && x11::PaintControlImage(control, image) &&
            SavePng(image, folder + "/control-" + f[1] + ".png")) {
            ++written;
        } else {
            ++failed;
        }
        Destroy(top);
    }
    std::printf("%d painted, %d failed\n", written, failed);
    return failed == 0 && written > 0 ? 0 : 1;
}
