// eflib/efprtab.h: the frame the library's print tables share over the table writer: opening a
// table by name (a definition still there is deleted first), titles and columns, the start of
// the print, free lines, rows, page checks and the user's stop, and text placed at columns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "eflib/efint.h"
#include "print_table/orvelt.h"
#include "support/txtlib/txtlib.h"

namespace quillane::ef {

struct PrintTable {
    std::string name;
    std::int32_t handle = 0;
    int ps = 0;   // the writer's status of the last call

    // PTPWMD and the definition opened anew.
    void open(std::string_view table) {
        name = std::string(table);
        PTPWMD();
        bool exists = false;
        PTOTAB(name, 3, handle, exists, ps);
        for (int guard = 0; exists && guard < 2; ++guard) {
            PTCTAB(name, ps);
            PTOTAB(name, 3, handle, exists, ps);
        }
        PTBCOL(handle, ps);
    }
    void title(std::string_view text) { PTTITL(handle, text, ps); }
    void column(std::int32_t col, std::string_view heading, std::string_view description,
                std::string_view format, std::int32_t width, std::int32_t decimals) {
        PTDCOL(handle, 1, col, heading, description, format, ps);
        PTCWID(handle, 1, col, width, decimals, ps);
    }
    // Lay out, end the definition and start the print.
    void start() {
        PTLAYT(handle, ps);
        PTETAB(handle, ps);
        PTSPRT(name, handle, ps);
    }
    void nomenclature() { PTNOME(handle, ps); }
    // A free line; false when the user stopped the print.
    bool text(std::string_view line) {
        PTTEXT(handle, line.empty() ? std::string_view(" ") : line, ps);
        return !PTSTOP();
    }
    // A new page when the heading block no longer fits; false when stopped.
    bool page() {
        std::int32_t mode = 2;
        PTPAGE(handle, mode, ps);
        return !PTSTOP();
    }
    void skip(std::int32_t lines, std::int32_t mode = 1) { PTSKIP(handle, lines, mode, ps); }
    void real(std::int32_t col, float v) { PTPREA(handle, 1, col, v, ps); }
    void integer(std::int32_t col, std::int32_t v) { PTPINT(handle, 1, col, v, ps); }
    void put(std::int32_t col, std::string_view v) { PTPTXT(handle, 1, col, v, ps); }
    // A text in place of a number (alignment code 1 within the field, 2 to the line's end).
    void note(std::int32_t col, std::string_view v, std::int32_t code) {
        PTPNTX(handle, 1, col, v, code, ps);
    }
    // Ends the row; false when stopped.
    bool row() {
        PTEROW(handle, ps);
        return !PTSTOP();
    }
    void remove() {
        int st = 0;
        PTCTAB(name, st);
    }
};

// The line with the text written from the (1-based) column on: blanks fill up to it, anything
// there is replaced.
inline void PlaceAt(std::string& line, std::size_t column, std::string_view text) {
    if (line.size() < column - 1 + text.size()) line.resize(column - 1 + text.size(), ' ');
    line.replace(column - 1, text.size(), text);
}
// A real in a run-time format ("(F7.3)") or "Pretty" with digits, justified in the width.
inline std::string RealText(float v, std::string_view form, std::int32_t width,
                            std::string_view justify = "Right", std::int32_t digits = 0) {
    std::string text(static_cast<std::size_t>(width), ' ');
    std::int32_t len = 0;
    RTOTXT(v, justify, form, digits, text, width, len);
    return text;
}
inline std::string IntText(std::int32_t v, std::string_view justify, std::int32_t width) {
    std::string text(static_cast<std::size_t>(width), ' ');
    std::int32_t len = 0;
    ITOTXT(v, justify, text, width, len);
    return text;
}

}  // namespace quillane::ef
