// wendix/windows/wiroutines.h: the small window routines of the window front end: fonts and
// measures, desktop and rectangles, edit helpers, and thin wrappers of list, combo-box, button and
// tool-tip operations of the window layer. A missing window or text does nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/raster.h"
#include "platform/win/win.h"
#include "wendix/menu/textlist.h"

namespace quillane {

using WiWindow = win::Handle;
using WiTextIn = std::optional<std::string_view>;   // a text that may be missing

// ----- fonts and measures -----
// 'C' "Courier New" 8 points (7 on a tall desktop at 120 dots per inch), 'S' the system fixed
// font, 'A' the ANSI fixed font.
void WiSetFixedFont(WiWindow control, char letter);
// 'V' "MS Sans Serif" 8 points (9 on a desktop over 1024 pixels tall), 'S' the system font, 'A'
// the ANSI variable font.
void WiSetVarFont(WiWindow control, char letter);
// The proportional font of the dialogs ('V'), which the file and folder choosers use too.
win::FontId WiDialogFont();
void WiCharSize(WiWindow window, int& width, int& height);
int WiTextWidth(WiWindow window, WiTextIn text);

// ----- rectangles and desktop -----
win::Rect WiDesktopRect();
void WiKeepOnDesktop(win::Rect& rect);
void WiMoveRect(win::Rect& rect, int x, int y);
void WiCenterRect(win::Rect& rect, const win::Rect& outer);
bool WiButtonPressed(WiWindow window);

// ----- choosers -----
// FILTER alternates descriptions and patterns separated by "|" (a description without pattern is
// dropped). The chosen path comes whole, whatever its length; NAME_POS is the position of the "/"
// before the name, EXT_POS that of the dot before the extension (0 when none); none and both 0
// when cancelled.
WdText WiChooseFile(WiWindow owner, WiTextIn title, WiTextIn filter, WiTextIn directory, WiTextIn name,
                    WiTextIn default_extension, int file_must_exist, int path_must_exist, int& name_pos,
                    int& ext_pos);
// The chosen folder ending with "/", or "" when cancelled.
std::string WiChooseFolder(WiWindow owner, WiTextIn title, WiTextIn start);

// ----- edit controls -----
// Appends TEXT (line feeds get a carriage return before them). LIMIT > 0 keeps the whole text
// within it: the old text is cut at the first line feed at or after its middle (or at the middle
// when there is none), again as often as needed, so that the new text always fits whole.
void WiEditAppend(WiWindow edit, WiTextIn text, int limit);
WdText WiEditGetText(WiWindow edit);   // none when empty
WdText WiEditGetSel(WiWindow edit);    // none when nothing is selected
int WiEditLineCount(WiWindow edit);

// ----- list boxes -----
void WiLbAdd(WiWindow list, WiTextIn text);
void WiLbReset(WiWindow list);
int WiLbDelete(WiWindow list, int index);            // lines left, -1 on failure
WdText WiLbGetText(WiWindow list, int index);        // none for a bad index or an empty line
void WiLbInsert(WiWindow list, int index, WiTextIn text);
int WiLbNextSel(WiWindow list, int from);
std::vector<std::string> WiLbGetSelTexts(WiWindow list, int& count);
int WiLbIsSel(WiWindow list, int index);
int WiLbSelCount(WiWindow list);
int WiLbCount(WiWindow list);
void WiLbSetSel(WiWindow list, int flag, int index);
void WiLbShowRange(WiWindow list, int count, int index);
void WiLbReplace(WiWindow list, int index, WiTextIn text);
void WiLbSetCur(WiWindow list, int index);
int WiLbGetCur(WiWindow list);
void WiLbSelectText(WiWindow list, WiTextIn text);

// ----- combo boxes (drop-down lists) -----
void WiCbAdd(WiWindow combo, WiTextIn text);
void WiCbReset(WiWindow combo);
int WiCbGetCur(WiWindow combo);
int WiCbCount(WiWindow combo);
void WiCbSetCur(WiWindow combo, int index);

// ----- buttons, dialogs, tool tips -----
int WiBtnGetCheck(WiWindow button);
void WiBtnSetCheck(WiWindow button, int flag);
int WiGetDefButton(WiWindow dialog);
void WiSetDefButton(WiWindow dialog, WiWindow control);
WiWindow WiTipCreate(std::intptr_t instance, WiWindow owner, int always, int no_prefix_off);
// A missing text makes the tip ask the control's parent (kTipText) each time it is shown.
void WiTipAdd(WiWindow tooltip, WiWindow parent, WiWindow control, WiTextIn text, int centre);
// ----- bitmaps -----
void WiBlit(win::DcId dc, int x, int y, int width, int height, win::BitmapId bitmap, win::RasterOp op);
void WiBitmapSize(win::BitmapId bitmap, int& width, int& height);   // 0, 0 when it is no bitmap
// Draw-entire or select: the down bitmap when the button is selected and has one, else the up
// bitmap, at the item's top-left corner (1). A focus action is accepted without drawing (1);
// other actions are refused (0).
int WiDrawButtonBitmap(const win::DrawItem& item, int width, int height, win::BitmapId up, win::BitmapId down);

void WiSetInstance(std::intptr_t instance);
std::intptr_t WiInstance();

}  // namespace quillane
