// kestra/kestra.h: the display manager KESTRA: its start and end, named displays of the types
// "GRAPH", "2D" and "3D" (create, look up, initialise, select, set the viewport), the guard
// DWWCHK with its twelve named state conditions, the graph options of the selected graph, and the
// colour table with the colours of drawn objects.
//
// Every public routine first asks DWWCHK about the state conditions it needs and returns at once
// when one forbids the call (the report names the routine); a routine with a status argument sets
// the status before those checks. Failures are messages (severity 0, 1, 2 or 5) and statuses;
// nothing here stops the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillane {

// ---------------------------------------------------------------- identification

// Version record: "KESTRA", blank, "2.3-10", blank, blank, the build date ("05-DEC-2026").
void VERSION_7(std::string& name, std::string& description, std::string& version,
               std::string& impl_update, std::string& remark, std::string& build_date);

// ---------------------------------------------------------------- start and end

// Starts the library: colour set "Default", the graphics library (first call only), texts and
// defaults, and the reserved display "KESTRA RESERVED" (GRAPH slot 1). status: 0, -1 when the
// plot-file unit is outside 1..99 (the library then stays uninitialised), or DWNDIS's status.
void DWINIT(std::string_view program_name, std::string_view program_version,
            std::string_view title_options, std::int32_t plot_unit, std::int32_t& status);
// Ends the library: closes the plot files and releases every device of the device list that was
// initialised. The library still counts as initialised afterwards.
void DWEXIT();

// ---------------------------------------------------------------- displays

// The status of these routines must be 0 on entry (anything else: they return at once).
// DWNDIS creates a display: 0, 4 unknown type, 6 the name exists in that type, 1 no free slot;
// otherwise DWIDIS's status.
void DWNDIS(std::string_view type, std::string_view name, std::int32_t& status);
// Looks a display up: type number 1..3 and slot. status 4 unknown type, 2 no such name; left as
// it was when found.
void DWWFND(std::string_view type, std::string_view name, std::int32_t& type_number,
            std::int32_t& slot, std::int32_t& status);
// Gives a display its defaults (viewport, windows, transformation, colours, graph record):
// 0, 4 unknown type, 2 unknown name; refused without a status while another display is drawn.
void DWIDIS(std::string_view type, std::string_view name, std::int32_t& status);
// Selects a display: its transformation, window and viewport become current. 0, 4, 2, or 3 when
// another display is being drawn.
void DWSDIS(std::string_view type, std::string_view name, std::int32_t& status);
// Sets a display's viewport (fractions x-lo, x-hi, y-lo, y-hi of the device area): 0, 4, 2,
// 3 while the display is being drawn, 5 when x-lo >= x-hi or y-lo >= y-hi.
void DWSVPT(std::string_view type, std::string_view name, const float* viewport,
            std::int32_t& status);

// ---------------------------------------------------------------- state conditions

// Evaluates the named condition ("Initialized", "Drawing", "Drawing DIS", "Drawing 2D",
// "Drawing 3D", "Drawing GRA", "Selected DIS", "Selected 2D", "Selected 3D", "Selected GRA",
// "Device Init", "Colour Init"; any case, abbreviations that fit one name) and returns true when
// its value equals forbidden: the caller must stop. With report non-zero a true result is
// reported under the routine's name. An unknown or ambiguous name is reported and gives true.
bool DWWCHK(std::string_view condition, bool forbidden, std::int32_t report,
            std::string_view routine);

// ---------------------------------------------------------------- graph options

// Options of the selected GRAPH display (all but DWOTIT stop without one). The option's first
// letter counts, in either case: "G" get, "P" put (DWOATI also "L" lock and "U" unlock the
// title). An axis text "X" is the X axis, "Y" the Y axis, anything else Z.
void DWOGAD(std::string_view option, std::string& mode);   // "Adjust" / "Fixed"
void DWOATI(std::string_view option, std::string_view axis, std::string& title);
void DWOLTI(std::string_view option, std::string& title);
// Titles 1..8 of the library (any state); GET blanks the text first.
void DWOTIT(std::string_view option, std::int32_t number, std::string& text);
void DWOALM(std::string_view option, std::string_view axis, bool& fixed, float& minimum,
            float& maximum, float& step);
// Text lines (26 characters, at most 20) beside the graph; lines hold count texts.
void DWOPTX(std::string_view option, std::int32_t& count, std::string* lines,
            std::int32_t line_length);
// Contour levels of the graph's last curve slot.
void DWOCON(std::string_view option, float& minimum, float& maximum, float& step);
// Axis spacing: GET "LOG" or "LINEAR"; PUT second letter "I" linear, else logarithmic.
void DWOASP(std::string_view option, std::string_view axis, std::string& spacing);

// ---------------------------------------------------------------- colours

// Defines the colour table: "Default" (34 named colours), "Mono-<hue>" (count shades of Grey,
// Red, Green or Blue), "Specified" (count names and hue-lightness-saturation triplets, names and
// triplets read only for this set). Any other name changes nothing.
void DWWCDF(std::string_view set, std::int32_t count, const std::string* names,
            const float* triplets);
// Hands colour-table entries 3..count and the two logo colours to the current device.
void DWWCTB();
// The colour index an object is drawn in (object 1..8, or -k for the curve of ordinal k) for a
// colour setting (-1 DEFAULT).
std::int32_t DWWGCO(std::int32_t object, std::int32_t setting);
// DWWGCO, then that colour becomes the graphics core's drawing colour.
void DWWSCO(std::int32_t object, std::int32_t setting);

// ---------------------------------------------------------------- not yet in full

// These keep their final signatures; until their own code lands they do the least the routines
// above rely on (kestra/dwstand.cpp).
void DWKCUR(std::int32_t curve_id);                          // empties nothing yet
void DWKVEC(std::int32_t vector_id);                         // empties nothing yet
void DWOESC(std::string_view option, std::string& character);   // keeps the escape character
void DWWSWI(const float* viewport, float* window);           // leaves the window as it is
void DWSPOS(std::int32_t option, float x, float y, float z); // no view rotation yet
void DWOCOL(std::string_view option, std::string_view object, std::int32_t number,
            std::string& colour);                            // sets and reads nothing yet
void DWWCIN(std::string_view primitive, std::string_view object);   // maps nothing yet
void DWOPSC(std::string_view option, std::int32_t& plot_scale);
void DWWDEV(std::string_view option, bool& value);           // device-initialised flags
void DWWINI(std::int32_t mode, std::int32_t& status);
void DWOFIL(std::string_view option, std::int32_t& status);  // status 1: no plot file yet
void DWWCTR(std::string_view option, std::int32_t& count, float* x, float* y, float* z);
void DWDZEV(std::string_view corner, float x, float y, std::string_view size_kind, float size,
            float& box_xlo, float& box_xhi, float& box_ylo, float& box_yhi, std::int32_t& status);

// ---------------------------------------------------------------- tests

// Forgets the whole library state, as at program start.
void KestraResetForTests();

}  // namespace quillane
