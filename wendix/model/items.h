// wendix/model/items.h: the item tree. Every menu, entry, dialog and field is a WdMenuItem; this
// header gives the item record, the attribute codes, the item-type interface (type codes, the
// operations table of a type module and its registration), the generic operations that dispatch
// by type, the common attribute store, and the walks and searches over the tree.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "wendix/menu/textlist.h"
#include "wendix/model/values.h"

namespace quillane {

// ---------------------------------------------------------------- codes

// Item type codes; a code outside 0-29 is named "??????".
enum WdItemType : std::int32_t {
    WD_IT_ATTDIALOGBOX = 0, WD_IT_DEFINELIST = 1, WD_IT_DIALOGBOX = 2, WD_IT_FINALBUTTONS = 3,
    WD_IT_FIXEDMENU = 4, WD_IT_GRAPHICSTYPE = 5, WD_IT_INPUTFIELD = 6, WD_IT_LABEL = 7,
    WD_IT_LISTBOX = 8, WD_IT_MAINWINDOW = 9, WD_IT_MATRIX = 10, WD_IT_MENUBAR = 11,
    WD_IT_MENUBUTTON = 12, WD_IT_MLISTBOX = 13, WD_IT_OPTIONBUTTON = 14, WD_IT_OPTIONMENU = 15,
    WD_IT_PFLISTBOX = 16, WD_IT_PULLDOWN = 17, WD_IT_PUSHBUTTON = 18, WD_IT_RADIOBOX = 19,
    WD_IT_RADIOBUTTON = 20, WD_IT_ROOT = 21, WD_IT_SELECTION = 22, WD_IT_SEPARATOR = 23,
    WD_IT_TARVODBS = 24, WD_IT_TARVOJNL = 25, WD_IT_SLIDER = 26, WD_IT_TEXTEDIT = 27,
    WD_IT_TOGGLEBUTTON = 28, WD_IT_TOOLBAR = 29,
    WD_IT_COUNT = 30,
};

// Attribute codes 0-55 (the names are the attribute keywords of the menu description).
enum WdAttrCode : std::int32_t {
    WD_A_ACCEL = 0, WD_A_ACTION = 1, WD_A_ACTTXT = 2, WD_A_APPDEF = 3, WD_A_BITMAP = 4,
    WD_A_BOUNDS = 5, WD_A_CBKACC = 6, WD_A_CBKECH = 7, WD_A_CBKFIL = 8, WD_A_CBKHLP = 9,
    WD_A_CBKPCK = 10, WD_A_CBKUPD = 11, WD_A_DEFAULT = 12, WD_A_DELETE = 13, WD_A_EXIT = 14,
    WD_A_FILTER = 15, WD_A_GRAPHICS = 16, WD_A_HEIGHT = 17, WD_A_HELPKEY = 18, WD_A_IDENT = 19,
    WD_A_IFAPPSTATE = 20, WD_A_IFFLAG = 21, WD_A_IFSTATE = 22, WD_A_INIT = 23,
    WD_A_INTERRUPT = 24, WD_A_JNLNEWLINE = 25, WD_A_JNLREPLACE = 26, WD_A_JUMP = 27,
    WD_A_LASTASDEF = 28, WD_A_LENGTH = 29, WD_A_LIST = 30, WD_A_LINE = 31, WD_A_LOOP = 32,
    WD_A_NOLABEL = 33, WD_A_NOLOG = 34, WD_A_NOTFROMLIST = 35, WD_A_OBSOLETE = 36,
    WD_A_POSGLOB = 37, WD_A_POSINP = 38, WD_A_POSLAB = 39, WD_A_PROMPT = 40, WD_A_RETURN = 41,
    WD_A_SELECT = 42, WD_A_SETSTATE = 43, WD_A_SELECTED = 44, WD_A_TIP = 45, WD_A_TOPLABEL = 46,
    WD_A_TRANSIENT = 47, WD_A_TRANSPARENT = 48, WD_A_TYPE = 49, WD_A_UPDATELIST = 50,
    WD_A_UPPERCASE = 51, WD_A_VALIDATE = 52, WD_A_VALIDATION = 53, WD_A_TEXTVALUE = 54,
    WD_A_WIDTH = 55,
    WD_A_COUNT = 56,
};

// The attribute's name as the menu description spells it; "??????" for codes without a name
// (18, 24, 27, 44, 51, 53, 54) and outside 0-55.
std::string WdAttrName(int code);

// ---------------------------------------------------------------- values

using WdTextList = std::vector<std::string>;   // in the order of the menu description

// A layout position: column and row in character widths and line heights.
struct WdPos {
    float x = 0.0F;
    float y = 0.0F;
};

struct WdMenuItem;

// An attribute value as the setters take it and the getters give it.
struct WdAttrValue {
    enum Kind : int { kNone, kText, kTextList, kInt, kPos, kBounds, kItem };
    Kind kind = kNone;
    WdText text;                     // kText (none clears)
    WdTextList list;                 // kTextList
    std::int32_t integer = 0;        // kInt (also the field type of `Type`)
    WdPos pos;                       // kPos
    WdBounds bounds;                 // kBounds: the first interval
    std::vector<WdBounds> intervals; // kBounds: every interval, in order (first == bounds)
    WdMenuItem* item = nullptr;      // kItem

    static WdAttrValue Text(WdText t) { WdAttrValue v; v.kind = kText; v.text = std::move(t); return v; }
    static WdAttrValue List(WdTextList l) { WdAttrValue v; v.kind = kTextList; v.list = std::move(l); return v; }
    static WdAttrValue Int(std::int32_t i) { WdAttrValue v; v.kind = kInt; v.integer = i; return v; }
    static WdAttrValue Pos(WdPos p) { WdAttrValue v; v.kind = kPos; v.pos = p; return v; }
    static WdAttrValue Bnds(WdBounds b) { return BndsList({b}); }
    // A list of intervals (the menu description's "Bounds (i1, i2, ...)"); must not be empty.
    static WdAttrValue BndsList(std::vector<WdBounds> l) {
        WdAttrValue v;
        v.kind = kBounds;
        v.bounds = l.front();
        v.intervals = std::move(l);
        return v;
    }
    // Every interval of a kBounds value (the single one when the list was left empty).
    std::vector<WdBounds> Intervals() const {
        return intervals.empty() ? std::vector<WdBounds>{bounds} : intervals;
    }
    static WdAttrValue Item(WdMenuItem* i) { WdAttrValue v; v.kind = kItem; v.item = i; return v; }
};

// ---------------------------------------------------------------- the item record

// One operation of an item (read value, ItemToAi, ...). Returns a bridge status or 0.
using WdItemOp = int (*)(WdMenuItem* item);

// The per-item operations, filled by the type's create operation and by the window front end;
// any may be empty.
struct WdItemOps {
    WdItemOp read_value = nullptr;      // control to item
    WdItemOp item_to_ai = nullptr;      // item value into the buffer Wendix
    WdItemOp ai_to_item = nullptr;      // value back from the buffer
    WdItemOp vec_ai_to_item = nullptr;  // list of alternatives from the buffer after a fill
    WdItemOp show_value = nullptr;      // display update
    WdItemOp show_list = nullptr;
    WdItemOp create = nullptr;          // window operations
    WdItemOp refresh = nullptr;
    WdItemOp hide = nullptr;
    WdItemOp list_changed = nullptr;    // a named list the item uses has changed
    // The rows or selection dropped, for an item without AppDef that a callback marked undefined
    // (set by the matrix and the multiple list).
    WdItemOp forget_value = nullptr;
};

// A type module's own data of an item; copied by the module's copy operation through Clone.
struct WdItemData {
    virtual ~WdItemData() = default;
    virtual std::unique_ptr<WdItemData> Clone() const = 0;
};

struct WdMenuItem {
    WdMenuItem* parent = nullptr;
    WdMenuItem* next = nullptr;          // next sibling
    WdMenuItem* child = nullptr;         // first child
    std::intptr_t window = 0;            // primary window (control, dialog window, menu number)
    std::intptr_t window2 = 0;           // second window (the label beside a control)
    std::int32_t type = 0;
    WdTextList label;
    WdTextList bitmap;
    WdTextList ident;
    WdTextList help_key;
    WdTextList prompt;
    WdTextList default_;
    std::int32_t app_def = 0;
    std::int32_t last_as_def = 0;
    WdText tip;
    WdText loop;
    std::int32_t select = 0;
    std::int32_t no_log = 0;
    std::unique_ptr<WdPos> pos_lab;      // none until set
    WdText act_txt;
    std::int32_t init = 0;
    WdText cbk_acc, cbk_fil, cbk_upd, cbk_hlp, cbk_pck, cbk_ech;
    WdItemOps ops;
    WdTextList update_list;
    WdText interrupt;
    WdText set_state;
    WdTextList if_state, if_app_state, if_flag;
    std::int32_t validate = 0;
    std::int32_t disabled = 0;
    std::int32_t validation = -1;
    std::int32_t graphics = 0;
    std::int32_t line = 0;
    std::int32_t obsolete = 0;
    WdTextList jnl_replace;
    std::int32_t jnl_newline = 0;
    std::unique_ptr<WdItemData> data;    // the type's own fields

    // First label, first Ident: none when the list is empty.
    WdText Label() const { return label.empty() ? WdText() : WdText(label.front()); }
    WdText Ident() const { return ident.empty() ? WdText() : WdText(ident.front()); }
    template <class T> T* Data() const { return dynamic_cast<T*>(data.get()); }
};
using WdItem = WdMenuItem;

// ---------------------------------------------------------------- the item-type interface

// Token kinds of the line-mode command language, as the input operations see them.
enum WdTokenKind : int {
    WD_TK_INTEGER = 1, WD_TK_REAL, WD_TK_QUOTED, WD_TK_NAME, WD_TK_WORD,
    WD_TK_DEFAULT,     // ":" or ";"
    WD_TK_HELP,        // "?" requests
    WD_TK_OPEN,        // "("
    WD_TK_CLOSE,       // ")"
    WD_TK_BACK,        // ".."
    WD_TK_UNDO,        // "<<<"
};
struct WdTtyToken {
    int kind = 0;
    std::string text;   // the value text (a quoted text without its quotes)
    std::string raw;    // the text as typed; an input operation may rewrite it (the echo that
                        // the journal records)
};

// Line-mode input results.
enum WdTtyResult : int { WD_TTY_REJECTED = 3, WD_TTY_MORE = 4, WD_TTY_COMPLETE = 5 };

// The operations of one item type. Only create, copy, get and set are dispatched by the
// generic operations below; any may be empty.
struct WdItemTypeModule {
    // Allocates the item as the last child of the parent (WdMenuItemAlloc), fills the
    // value-exchange slots and the type's defaults; none when memory is short.
    WdMenuItem* (*create)(WdMenuItem* parent, int field_type) = nullptr;
    WdMenuItem* (*copy)(const WdMenuItem* source, WdMenuItem* new_parent) = nullptr;
    // 1 answered / accepted, 0 the attribute does not apply to the type.
    int (*get_attrib)(WdMenuItem* item, int code, WdAttrValue& value) = nullptr;
    int (*set_attrib)(WdMenuItem* item, int code, const WdAttrValue& value) = nullptr;
    // Optional operations of some types (see the module of each type).
    int (*pick)(WdMenuItem* item, std::string_view text) = nullptr;
    WdTextList (*current_values)(WdMenuItem* item) = nullptr;
    WdText (*default_text)(WdMenuItem* item) = nullptr;
    void (*help)(WdMenuItem* item, const WdText& text) = nullptr;
    // WD_TTY_REJECTED, WD_TTY_MORE or WD_TTY_COMPLETE; a Selection may set handed_to to the
    // child that takes the token.
    int (*input)(WdMenuItem* item, WdTtyToken& token, WdMenuItem*& handed_to) = nullptr;
    void (*prompt)(WdMenuItem* item, const WdText& text) = nullptr;
    void (*journal)(WdMenuItem* item) = nullptr;
};

// Registers the module of a type (replacing an earlier one). 0 done, 1 code outside 0-29.
int WdItemTypeRegister(int type, const WdItemTypeModule& module);
// The module of a type; nullptr when none is registered or the code is outside 0-29.
const WdItemTypeModule* WdItemTypeFind(int type);

// The names of item types and field types ("??????" outside 0-29 and 1-7).
std::string WdMenuItemTypeName(int type);
std::string WdFieldTypeName(int field_type);
// The field type of a `Type` keyword (without letter case); 0 when it is none of them.
int WdFieldTypeCode(std::string_view keyword);

// Hook of the window front end: installs its window operations into a new item.
using WdItemWindowHook = void (*)(WdMenuItem* item);
void WdSetItemWindowHook(WdItemWindowHook hook);

// For type modules: allocates an item of the type, initialised (WdMenuItemInit), the window
// front end's operations installed, appended as the parent's last child (when a parent is
// given). The item belongs to the tree's store; none when memory is short.
WdMenuItem* WdMenuItemAlloc(WdMenuItem* parent, int type);
// For copy operations: allocates an item under the new parent and copies the common part of
// the source into it (WdMenuItemCopyCommon); the module copies its own data after it.
WdMenuItem* WdMenuItemAllocCopy(const WdMenuItem* source, WdMenuItem* new_parent);
// The plain copy that MenuBar, Separator, ToggleButton and ToolBar share (the type's own
// data is cloned too).
WdMenuItem* WdMenuItemPlainCopy(const WdMenuItem* source, WdMenuItem* new_parent);

// ---------------------------------------------------------------- generic operations

WdMenuItem* WdMenuItemNew(WdMenuItem* parent, int type, int field_type);
WdMenuItem* WdMenuItemCopy(const WdMenuItem* source, WdMenuItem* new_parent);
void WdMenuItemCopyChildren(const WdMenuItem* source, WdMenuItem* new_parent);
int WdMenuItemGetAttrib(WdMenuItem* item, int code, WdAttrValue& value);
int WdMenuItemSetAttrib(WdMenuItem* item, int code, const WdAttrValue& value);

// Common attribute store: 1 stored / answered, 0 not a common attribute.
int WdMenuItemSetCommon(WdMenuItem* item, int code, const WdAttrValue& value);
int WdMenuItemGetCommon(WdMenuItem* item, int code, WdAttrValue& value);
bool WdIsCommonAttr(int code);
// The IfFlag names of every item, in exact letter case, without duplicates, in order of first use.
const WdTextList& WdAllFlagNames();

// Shorthand accessors through WdMenuItemGetAttrib / WdMenuItemSetAttrib (0 or none when the
// type does not answer).
std::int32_t WdItemGetExit(WdMenuItem* item);
std::int32_t WdItemGetGraphics(WdMenuItem* item);
std::int32_t WdItemGetLine(WdMenuItem* item);
std::int32_t WdItemGetReturn(WdMenuItem* item);
std::int32_t WdItemGetTransparent(WdMenuItem* item);
WdTextList WdItemGetList(WdMenuItem* item);
WdTextList WdItemGetNotFromList(WdMenuItem* item);
WdMenuItem* WdItemGetJump(WdMenuItem* item);
WdMenuItem* WdItemGetSelected(WdMenuItem* item);
WdText WdItemGetTextValue(WdMenuItem* item);
int WdItemSetAction(WdMenuItem* item, const WdTextList& action);
int WdItemSetBounds(WdMenuItem* item, const WdBounds& bounds);
int WdItemSetDelete(WdMenuItem* item, std::int32_t value);
int WdItemSetLength(WdMenuItem* item, std::int32_t value);
int WdItemSetWidth(WdMenuItem* item, std::int32_t value);
int WdItemSetReturn(WdMenuItem* item, std::int32_t value);
int WdItemSetJump(WdMenuItem* item, WdMenuItem* target);
int WdItemSetSelected(WdMenuItem* item, WdMenuItem* entry);
int WdItemSetTextValue(WdMenuItem* item, const WdText& text);
int WdItemSetPos(WdMenuItem* item, int code, float x, float y);

// ---------------------------------------------------------------- tree structure

void WdMenuItemInit(WdMenuItem* item, int type);
void WdMenuItemAddChild(WdMenuItem* parent, WdMenuItem* item);
void WdMenuItemUnlink(WdMenuItem* item);
WdMenuItem* WdMenuItemNewDetached(WdMenuItem* parent, int type, int field_type);
void WdMenuItemCopyCommon(const WdMenuItem* source, WdMenuItem* target);
void WdMenuItemCopyConds(const WdMenuItem* source, WdMenuItem* target);
// Window operations on every child: create on all; refresh and hide on all but dialogs.
void WdMenuItemCreateChildren(WdMenuItem* item);
void WdMenuItemRefreshChildren(WdMenuItem* item);
void WdMenuItemHideChildren(WdMenuItem* item);
void WdMenuItemTakeState(WdMenuItem* item, const WdMenuItem* templ);

// The root item (type Root) and the main item (type MainWindow, its only child); created by
// WdCreateRoot at start-up, none before. The root keeps the declared program name.
WdMenuItem* WdCreateRoot();
WdMenuItem* WdRootItem();
WdMenuItem* WdMainItem();
void WdSetProgramName(const WdText& name);
WdText WdProgramName();

// ---------------------------------------------------------------- searches and walks

WdMenuItem* WdItemDialog(WdMenuItem* item);
WdMenuItem* WdItemDialogOrAtt(WdMenuItem* item);
WdMenuItem* WdItemSelection(WdMenuItem* item);
bool WdItemInSelection(WdMenuItem* item);
bool WdItemIsBelow(const WdMenuItem* item, const WdMenuItem* other);
WdMenuItem* WdItemTop(WdMenuItem* item);
WdMenuItem* WdItemNextInDialog(WdMenuItem* item);
WdMenuItem* WdItemNextInMenu(WdMenuItem* item);
WdMenuItem* WdItemFirstActive(WdMenuItem* item);
WdMenuItem* WdItemNextActiveSibling(WdMenuItem* item);
WdMenuItem* WdItemNextActive(WdMenuItem* item);
WdMenuItem* WdItemNextFocus(WdMenuItem* item);
using WdItemTest = bool (*)(WdMenuItem* item);
using WdItemStep = WdMenuItem* (*)(WdMenuItem* item);
WdMenuItem* WdItemFindFrom(WdMenuItem* start, WdItemTest test, WdItemStep step);
WdMenuItem* WdMenuItemFindIdent(WdMenuItem* item, std::string_view text);
WdMenuItem* WdItemPickItem(WdMenuItem* item);
bool WdItemInDialogPath(WdMenuItem* item);
WdMenuItem* WdItemTransparentRadio(WdMenuItem* item);
// Line mode's word matching against the children; installed by line mode (keyword form and
// promptable test); without it nothing is found.
using WdKeywordFormFn = std::string (*)(std::string_view text);
using WdPromptableFn = bool (*)(WdMenuItem* item);
void WdSetLabelMatchHooks(WdKeywordFormFn keyword_form, WdPromptableFn promptable);
WdMenuItem* WdMenuItemFindLabel(WdMenuItem* item, std::string_view text, bool include_radio);

// ---------------------------------------------------------------- display

WdText WdMenuItemLabel(WdMenuItem* item);
int WdItemLabelPos(WdMenuItem* item);
std::unique_ptr<WdPos> WdPosCopy(const WdPos* pos);
std::unique_ptr<WdPos> WdPosNew(float x, float y);
// Pixels: column times the character width (row times the line height), truncated; at least 1.
int WdPosX(const WdPos& pos, int char_width);
int WdPosY(const WdPos& pos, int line_height);

// Issues the text as an error (kind 102) owned by the item's window (tests and modules).
void WdItemError(const WdMenuItem* item, std::string_view text);

// Frees every item and forgets the root, the type modules' registrations stay (tests).
void WdItemsResetForTests();

}  // namespace quillane
