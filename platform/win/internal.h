// platform/win/internal.h: the layer's own state, shared by its source files (and by the controls
// that a later layer adds here). Nothing outside platform/win includes it.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/draw.h"
#include "platform/win/raster.h"
#include "platform/win/testhooks.h"
#include "platform/win/win.h"

namespace quillane::win::detail {

struct ClassRec {
    ClassInfo info;
    bool builtin = false;
};

struct WindowRec {
    Handle handle = 0;
    std::string class_key;     // lower-case class name
    std::string text;
    std::uint32_t style = 0;
    ShowState show_state = kShowNormal;
    Rect normal_rect;          // the rectangle to restore from maximised
    Rect rect;                 // placement (parent client coordinates for a child, screen otherwise)
    Handle parent = 0;
    Handle owner = 0;
    int id = 0;
    bool menu_bar = false;
    std::intptr_t user_data = 0;
    Proc proc;
    Proc dialog_proc;          // dialogs only
    FontId font = 0;
    int cursor = -2;           // -2: the class cursor
    std::vector<Handle> children;
    unsigned z = 0;
    bool invalid = false;
    bool raster_changed = false;
    bool destroying = false;
    // dialog state
    int default_id = 0;
    bool modal_ended = false;
    std::intptr_t modal_result = 0;
    Handle last_focus = 0;
    // control state kept for the controls' layer and the dump
    ListState list;
    bool has_list = false;
    int check = 0;
    bool pressed = false;
    // edit state: selection [sel_start, sel_end) with the caret at sel_end; limit 0 = none
    int sel_start = 0, sel_end = 0;
    int limit = 0;
    int first_line = 0;
    int first_x = 0;           // pixels of an edit's text scrolled out on the left
    // a multi-line edit's widest line in pixels (-1: not measured since the text or font changed);
    // the lines before widest_from are measured and their widest is widest_before
    int widest = -1;
    int widest_before = 0;
    std::size_t widest_from = 0;
    FontId widest_font = 0;
    const void* widest_provider = nullptr;
    int newlines = -1;         // line feeds in text, -1 when not counted since the text last changed
    bool dropped = false;      // a drop-down combo box shows its list
    unsigned menu = 0;         // the menu bar attached to a top-level window
    // tool tips: the tools of a tool-tip window and the tip shown
    struct Tool {
        Handle control = 0;
        std::string text;
        bool ask_owner = false;
        bool centred = false;
    };
    std::vector<Tool> tools;
};

// What a device context draws with (draw.h).
struct DcDraw {
    Pen pen;
    Brush brush;
    std::uint32_t text_colour = 0;
    DrawMode mode = DrawMode::kNormal;
    Point position;
    GraphicsFont font;
};

struct DcRec {
    Handle window = 0;
    FontId font = 0;
    bool memory = false;       // a memory device context: draws into its bitmap
    std::uint32_t bitmap = 0;
    DcDraw draw;
};

struct State {
    std::map<std::string, ClassRec> classes;   // by lower-case name
    std::map<Handle, std::unique_ptr<WindowRec>> windows;
    // The windows Find found last, the latest first: the routines of one call ask for the same few
    // windows (a control, its parent, a button beside it) again and again. A record leaves when its
    // window goes.
    static constexpr int kFound = 4;
    Handle found_handle[kFound] = {};
    WindowRec* found[kFound] = {};
    std::vector<Handle> top_levels;            // creation order
    std::map<FontId, FontSpec> fonts;
    FontId next_font = 100;
    std::map<DcId, DcRec> dcs;
    DcId next_dc = 1;
    std::deque<Message> queue;
    bool quit_posted = false;
    int quit_code = 0;
    Handle focus = 0, active = 0, capture = 0;
    unsigned z_counter = 0;
    unsigned mods = 0;                         // Shift, Caps Lock, Ctrl, Alt as of the last message taken
    std::vector<bool> keys = std::vector<bool>(256, false);
    int cursor = 0;
    Handle hot_key_window = 0;
    int hot_key_id = 0;
    Screen screen;
    EventSource* events = nullptr;
    FontProvider* fonts_provider = nullptr;
    bool frames_outside = false;               // top-level frames drawn by the window manager
    bool line_mode_display_asked = false;
    std::string last_error;
    std::vector<std::string> loop_reports;
};

// The layer's state, made (with the built-in classes) at the first call. Inline, as nearly every
// routine of the layer asks for it, most several times a call.
extern State* g_state;
State& StartState();
inline State& S() { return g_state ? *g_state : StartState(); }
extern Handle g_next_handle;   // survives resets: handles are never handed out twice in a run

WindowRec* Find(Handle h);                      // nullptr for a bad or destroyed handle
WindowRec* Need(Handle h, const char* routine); // as Find, and records the failure
void Fail(std::string text);
// FontSpecOf without the copy: valid until the font is deleted.
const FontSpec& FontSpecRef(FontId font);
std::string Lower(std::string_view s);
void RegisterBuiltins();
// Client-area offset inside the window and the client size.
Rect ClientInWindow(const WindowRec& w);
// The height of the rows of menu bar BAR laid out in WIDTH pixels (one row at least).
int MenuBarRowsHeight(std::uint32_t bar, int width);
// A report of a message loop that ended for want of input; also written to standard error.
void LoopReport(const std::string& text);
// Test-hook state reset (answers, boxes, script).
void ResetHooks();
// The next message of a loop named LOOP (its report names it when nothing is left).
bool GetNext(Message& msg, const std::string& loop);
// Runs the next script line when one is left (false otherwise).
bool ScriptStep();
// The built-in procedures.
std::intptr_t ButtonProc(Handle, int, std::uintptr_t, std::intptr_t);
std::intptr_t ListProc(Handle, int, std::uintptr_t, std::intptr_t);
std::intptr_t DialogClassProc(Handle, int, std::uintptr_t, std::intptr_t);
std::intptr_t EditProc(Handle, int, std::uintptr_t, std::intptr_t);
Handle FindById(Handle root, int id);   // depth first among the descendants
std::intptr_t ComboProc(Handle, int, std::uintptr_t, std::intptr_t);
std::intptr_t TipProc(Handle, int, std::uintptr_t, std::intptr_t);
void NotifyParent(Handle control, int notification);
// The radio buttons of H's group: its radio siblings in line with it (the same left edge) from the
// one with the group style at or before it up to the next one with that style; the controls
// between them (an option's own, an indented group within it) do not end it.
std::vector<Handle> RadioGroupOf(Handle h);
bool ChainEnabledRec(Handle h);
// Menu lines of a window for the dump; menus and rasters reset with the layer.
std::string MenuDump(Handle window, int indent);
void ResetMenus();
void ResetControls();
void ResetGraphics();
// Drawing (draw.cpp, drawtext.cpp): a device context's record and raster, nullptr for a bad one;
// FinishDrawing marks a window's raster changed. ResetDrawing forgets the font folders set.
DcRec* DrawDc(DcId dc, Raster*& raster);
// The raster a device context draws into (DcRaster for a context already found).
Raster* RasterOfDc(const DcRec& rec);
void FinishDrawing(const DcRec& dc);
void ResetDrawing();
// The raster of a window that was drawn on (nullptr when none was ever made): the renderer shows it.
const Raster* DrawnRaster(Handle window);

}  // namespace quillane::win::detail
