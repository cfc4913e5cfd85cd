// graphics/vecdrv/svg/svgdrv.h: the SVG driver. It turns the graphics core's command stream
// into SVG 1.1 documents, one per page. Given a descriptor (option word 1) it writes every
// document there; given none, it opens the file named by option name 1 with ".svg" appended
// and writes every later page into a file of its own (plot1.svg, plot2.svg, ...). Pictures are
// groups; lines, arcs and markers paths; filled areas paths with a solid, hatch-pattern or
// gradient fill (defined once a page); texts transformed text elements.
//
// The driver is reached only through the core's driver switch. VdInstallSvg installs its entry
// under driver number 23; the program calls it once at start-up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillane {

constexpr std::int32_t kSvgDriverNumber = 23;

// The entry: 1 prepare and 3 release do nothing, 2 executes the command in the control
// buffer, 4 acts on the control code (control word mod 64): 0 and 11 open, 1 describe, 3 report
// and clear the pending status, 7 flush, 9 end the open element and apply a device escape (2335
// line cap, 2336 line join and miter limit), 10 scale two reals by the font's width factor.
// Pending status 232: a plot file could not be opened or written (nothing more is written to
// that file).
void SVGDRV(std::int32_t& operation);

void VdInstallSvg();

// Writers, exposed for their tests: the text appended and not yet written out.
void SvgInt(std::int32_t value);
void SvgReal(float value, std::int32_t decimals);
void SvgColour(std::int32_t index);
void SvgLit(std::string_view text);   // '^' ends the line unless it is empty
// One character code of a text in character set `charset` (0-11).
void SvgCharacter(std::int32_t charset, std::int32_t code);
std::string SvgPendingForTests();
void SvgClearPendingForTests();

// A fill style number decoded: solid (1); a hatch pattern (128-1023) with its style 1-12, its
// foreground and background colours; a gradient (1024 on) with its direction 0-4 (linear) or
// 5-7 (radial), its start colour (bits 4-7), its middle or end colour (bits 0-3) and the
// three-colour flag (bit 8), which runs it back to the start colour. Anything else is no fill.
enum class SvgFillKind { None, Solid, Pattern, Linear, Radial };
struct SvgFill {
    SvgFillKind kind = SvgFillKind::None;
    std::int32_t style = 0;    // hatch style, or gradient direction
    std::int32_t first = 0;    // pattern: foreground; gradient: start colour
    std::int32_t second = 0;   // pattern: background; gradient: the other colour
    bool three = false;
    std::string id;            // "p", "lg" or "rg" followed by the number; "" for solid or none
};
SvgFill SvgDecodeFill(std::int32_t number);

// The name of the file after `name` (which ends in ".svg").
std::string SvgNextFileName(std::string_view name);

}  // namespace quillane
