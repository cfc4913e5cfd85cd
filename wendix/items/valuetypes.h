// wendix/items/valuetypes.h: the item types that hold a value: named lists (DefineList) and the
// list part of list items, single-choice list boxes, input fields, option menus, radio boxes,
// toggle buttons and text edits: their own data, their value exchange with the buffer Wendix,
// the named-list fills that drive application flags, and their line-mode operations.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "wendix/model/items.h"
#include "wendix/model/protocol.h"

namespace quillane {

// Registers the modules of DefineList, InputField, ListBox, OptionMenu, RadioBox, TextEdit and
// ToggleButton (and those of wendix/items/menutypes.h), the list hooks of the callback protocol
// and the start-up file dialog of the menu loader. Call before the menu description is loaded;
// calling it again does nothing.
void WdValueTypesRegister();

// ---------------------------------------------------------------- what line mode lends

// The line-mode services the value types call; installed by line mode. Empty hooks: journal
// entries are dropped, quoting is done here, the selection help prints nothing.
struct WdValueLineHooks {
    void (*jnl_add)(int kind, const WdText& text, WdMenuItem* item) = nullptr;  // a journal node
    void (*jnl_value)(const WdText& text, WdMenuItem* item) = nullptr;          // a value node
    std::string (*jnl_quote)(std::string_view text) = nullptr;                  // journal quoting
    void (*selection_help)(int with_wildcards) = nullptr;  // general line-mode selection help
    int (*startup_dialog)(WdMenuItem* dialog) = nullptr; // line-mode start-up dialog: 1 done
};
void WdSetValueLineHooks(const WdValueLineHooks& hooks);
WdValueLineHooks& WdGetValueLineHooks();

// Journal node kinds the value types store.
enum WdJnlNodeKind : int { WD_JNL_VALUE = 3, WD_JNL_OPEN = 21, WD_JNL_CLOSE = 22, WD_JNL_NEWLINE = 25 };

// The journal quoting of a value: quoted ("'", inner quotes doubled) when it holds one of
// ( ) ? # $ ! ; : % @ \ or "..", or a blank; "' '" for the empty value; a value that already is
// exactly one well-formed quoted token stays as it is.
std::string WdValueQuote(std::string_view text);

// The alternatives list: every alternative that matches the text (all without one; wildcard
// match when the text holds "*" or "&", else abbreviation, case ignored); a marked one as
// "(%s)". Without keep_form an alternative is trimmed and its inner blanks become "-".
WdTextList WdAltList(const WdText& text, std::span<const std::string> values,
                     const std::vector<int>* marks, bool keep_form);
// Queues the list in columns; an empty list with a text gives the help line
// "There is no item matching or starting with: %s".
void WdAltPrint(const WdTextList& list, const WdText& text);

// ---------------------------------------------------------------- named lists and the list part

struct WdDefineListData : WdItemData {
    std::int32_t field_type = 7;
    WdTextList values;
    std::vector<WdMenuItem*> users;        // most recent first (list items, NotFromList fields)
    std::int32_t filled = 0;               // 1 once filled by its callback
    std::int32_t stale = 0;                // 1 when a callback touched it since its last fill
    WdListSourceMark source;               // what its last fill read (list_fill_end)
    bool sorted = false;                   // values in name order, as a fill of names leaves them
    WdTextList given;                      // a sorted list's values as its fill gave them
    std::unique_ptr<WdItemData> Clone() const override;
};

struct WdListPart {
    std::int32_t prepared = 0;
    std::int32_t no_label = 0;
    std::unique_ptr<WdPos> pos_inp;
    std::int32_t field_type = 7;
    std::int32_t height = 6;
    std::int32_t width = 0;
    WdTextList lists;                      // List: Idents of named lists (empty: none)
    WdTextList alternatives;
    WdMenuItem* filter = nullptr;          // attached InputField "Mask:", or none
    WdText mask;
    WdListPart() = default;
    WdListPart(const WdListPart& other);   // copies all but filter (none) and prepared (0)
    WdListPart& operator=(const WdListPart& other);
};

// ListNew: a named list under the root (the first call fixes the list root).
WdMenuItem* ListNew(WdMenuItem* root);
// The named list whose Ident equals the text exactly, or none.
WdMenuItem* WdNamedListFind(std::string_view ident);
WdTextList WdNamedListValues(WdMenuItem* list);
int WdNamedListCount(WdMenuItem* list);
void WdNamedListRegisterUser(WdMenuItem* item, const WdTextList& idents);
int WdNamedListTotal(const WdTextList& idents);
// The values of the lists found in the order of the names; field_type receives the shared
// value type (Text when they differ); Name values are sorted naturally.
WdTextList WdNamedListConcat(const WdTextList& idents, int& field_type);
// A list is stale too when what its last fill read moved since (list_source_moved).
// Fills the lists not filled yet or stale; a current list with kind 0 and an item calls the
// item's list-changed slot. Then publishes the pending flag changes.
void WdNamedListFill(int kind, WdMenuItem* item, const WdTextList& idents);
// True when the list was filled and no callback touched it since.
bool WdNamedListCurrent(WdMenuItem* list);
// Fills every named list whose Ident is an IfFlag condition and that is not filled yet.
void WdFillFlagLists();
// After an item's callback: the item's UpdateList, every list whose Ident holds INT 1 in the
// buffer and every filled list whose source moved since its fill become stale; of those, the lists that drive an application flag and the lists
// used by an item of a dialog on the screen are filled again at once, the others when they are
// next shown or consulted. Then publishes the pending flag changes.
void WdUpdateLists(int kind, WdMenuItem* item);
void WdPublishListFlags();
int ListVecAiToItem(WdMenuItem* list);

// The list part of a list item, or none.
WdListPart* WdItemListPart(WdMenuItem* item);
void WdListPartPrepare(int kind, WdMenuItem* item);
int WdListPartReadAlternatives(WdMenuItem* item);
// True when there is no mask or the alternative passes it.
bool WdListPartMaskTest(const WdListPart& part, std::string_view alternative);

// ---------------------------------------------------------------- ListBox

struct WdListBoxData : WdItemData {
    WdListPart list;
    WdText value;
    std::int32_t ret = 0;
    std::unique_ptr<WdItemData> Clone() const override;
};
int ListBoxItemToAi(WdMenuItem* item);
int ListBoxAiToItem(WdMenuItem* item);
int ListBoxVecAiToItem(WdMenuItem* item);

// ---------------------------------------------------------------- InputField

struct WdInputFieldData : WdItemData {
    std::int32_t field_type = 7;
    std::unique_ptr<WdPos> pos_inp;
    std::int32_t length = 80;
    std::int32_t width = 20;
    WdText value;
    std::int32_t upper_case = 0;
    std::unique_ptr<WdBounds> bounds;
    std::int32_t lists_resolved = 0;
    WdTextList not_from_list;
    WdTextList file_types;
    WdText top_label;
    WdInputFieldData() = default;
    WdInputFieldData(const WdInputFieldData& other);   // without the top label
    std::unique_ptr<WdItemData> Clone() const override;
};

// Validation codes: 1 valid, 0 not of the field type, -1 below, -2 above the bounds, -3 longer
// than the limit (name, file and directory names), -9 text too long or illegal field type,
// -101 - k equal to a value of the k-th not-from-list list.
int WdFieldValidate(WdMenuItem* item, const WdText& text);
// Queues the message of a validation code for the text.
void WdFieldReport(WdMenuItem* item, const WdText& text, int code);
// The bounds text (" >= 0 and < 10"); empty without bounds.
std::string WdFieldBoundsText(const WdBounds* bounds);
// The prompt form: "<WHOLE NUMBER>", "<NAME> not longer than 8 characters", ...
std::string WdFieldPromptForm(WdMenuItem* item);
void WdFieldHelp(WdMenuItem* item, bool title, bool closing);
void WdFieldPrompt(WdMenuItem* item);
int WdFieldPick(WdMenuItem* item, std::string_view text);
int FieldItemtoAi(WdMenuItem* item);
int FieldAiToItem(WdMenuItem* item);

// ---------------------------------------------------------------- OptionMenu, RadioBox, ToggleButton

struct WdOptionMenuData : WdItemData {
    WdMenuItem* selected = nullptr;
    std::unique_ptr<WdPos> pos_inp;
    WdOptionMenuData() = default;
    WdOptionMenuData(const WdOptionMenuData& other);
    std::unique_ptr<WdItemData> Clone() const override;
};
struct WdRadioBoxData : WdOptionMenuData {
    using WdOptionMenuData::WdOptionMenuData;
    std::unique_ptr<WdItemData> Clone() const override;
};
struct WdToggleButtonData : WdItemData {
    std::int32_t state = 0;
    std::unique_ptr<WdItemData> Clone() const override;
};

// The active child whose label matches the text (trimmed, upper case, inner blanks as "-"),
// or none.
WdMenuItem* WdChoiceMatchChild(WdMenuItem* item, std::string_view text);
WdMenuItem* WdChoiceFirstActive(WdMenuItem* item);
int OptionMenuItemtoAi(WdMenuItem* item);
int OptionMenuAiToItem(WdMenuItem* item);
int RadioBoxItemtoAi(WdMenuItem* item);
int RadioBoxAiToItem(WdMenuItem* item);
// ON/OFF read from a text: 1 on, 0 off, -1 ambiguous, -2 no match.
int WdReadOnOff(std::string_view text);
bool WdToggleIsOn(const WdMenuItem* item);
int ToggleBtnItemtoAi(WdMenuItem* item);
int ToggleBtnAiToItem(WdMenuItem* item);

// ---------------------------------------------------------------- TextEdit

struct WdTextEditData : WdItemData {
    std::unique_ptr<WdPos> pos_inp;
    std::int32_t height = 5;
    std::int32_t length = 132;
    std::int32_t width = 40;
    std::int32_t upper_case = 0;
    std::int32_t help_shown = 0;
    std::int32_t closed = 1;
    std::int32_t current = 0;
    WdTextList lines;
    WdTextEditData() = default;
    WdTextEditData(const WdTextEditData& other);   // closed at line 0
    std::unique_ptr<WdItemData> Clone() const override;
};
int TextEditItemtoAi(WdMenuItem* item);
int TextEditAiToItem(WdMenuItem* item);

// Forgets the named lists' root, pending flags and hooks (tests); registrations stay.
void WdValueTypesResetForTests();

}  // namespace quillane
