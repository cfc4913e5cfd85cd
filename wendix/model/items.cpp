// wendix/model/items.cpp: the item tree: the store of items, the registered type modules, the
// generic operations that dispatch by type, the common attribute store, the walks and searches,
// and the built-in modules of the Root and MainWindow items.
#include "wendix/model/items.h"

#include <array>
#include <deque>

#include "wendix/linemode/wdmsg.h"
#include "wendix/model/conditions.h"

namespace quillane {
namespace {

// Owns the program's menu items and links them into a tree through parent, child and next
// pointers. WdCreateRoot starts the tree; making, copying and asking items then goes through the
// module registered for the item's type, so a module has to be registered before items of its type
// are made. The common attribute functions map attribute codes to fields of the item itself. The
// walks and searches follow the same links and ask the condition tests which items count. Items
// stay allocated until WdItemsResetForTests, even when they are taken out of the tree.
struct RootData : WdItemData {
    WdText program_name;
    std::unique_ptr<WdItemData> Clone() const override { return std::make_unique<RootData>(*this); }
};

int root_get(WdMenuItem* item, int code, WdAttrValue& value) {
    return WdMenuItemGetCommon(item, code, value);
}
int root_set(WdMenuItem* item, int code, const WdAttrValue& value) {
    return WdMenuItemSetCommon(item, code, value);
}

struct ItemsState {
    // Each item is a separate heap object, so its address stays valid while the store grows, and
    // the plain pointers in parent, child and next can rely on it.
    std::deque<std::unique_ptr<WdMenuItem>> store;   // every item ever made; never freed in a run
    std::array<WdItemTypeModule, WD_IT_COUNT> modules{};
    std::array<bool, WD_IT_COUNT> registered{};
    WdItemWindowHook window_hook = nullptr;
    WdMenuItem* root = nullptr;
    WdMenuItem* main = nullptr;
    WdTextList flag_names;                  // IfFlag names of all items, exact case
    WdKeywordFormFn keyword_form = nullptr;
    WdPromptableFn promptable = nullptr;

    ItemsState() {
        // Root and MainWindow are made by the start-up, never by WdMenuItemNew; they hold
        // common attributes only.
        WdItemTypeModule builtin;
        builtin.get_attrib = root_get;
        builtin.set_attrib = root_set;
        modules[WD_IT_ROOT] = builtin;
        modules[WD_IT_MAINWINDOW] = builtin;
        registered[WD_IT_ROOT] = registered[WD_IT_MAINWINDOW] = true;
    }
};
ItemsState state;

// The position is the type code, so a new type needs its name at exactly the place its WD_IT code
// gives. WdMenuItemTypeName checks the range of the code, not the entry.
constexpr std::array<const char*, WD_IT_COUNT> kTypeNames = {
    "AttDialogBox", "DefineList", "DialogBox", "FinalButtons", "Fixedmenu", "GraphicsType",
    "InputField", "Label", "ListBox", "MainWindow", "Matrix", "MenuBar", "MenuButton", "MListBox",
    "OptionButton", "OptionMenu", "PFListBox", "PullDown", "PushButton", "RadioBox",
    "RadioButton", "Root", "Selection", "Separator", "TarvoDbs", "TarvoJnl", "Slider",
    "TextEdit", "ToggleButton", "ToolBar"};

// Field types count from 1: Integer is 1 and Text is 7, which leaves 0 free as the answer of
// WdFieldTypeCode for an unknown keyword.
constexpr std::array<const char*, 7> kFieldNames = {"Integer", "Real",    "Double", "Name",
                                                    "Filename", "Dirname", "Text"};

// Indexed by attribute code. The null entries hold the place of codes without a name, for which
// WdAttrName answers with question marks; dropping one would shift the names after it.
constexpr std::array<const char*, WD_A_COUNT> kAttrNames = {
    "Accel", "Action", "ActTxt", "AppDef", "Bitmap", "Bounds", "CbkAcc", "CbkEch", "CbkFil",
    "CbkHlp", "CbkPck", "CbkUpd", "Default", "Delete", "Exit", "Filter", "Graphics", "Height",
    nullptr, "Ident", "IfAppState", "IfFlag", "IfState", "Init", nullptr, "JnlNewline",
    "JnlReplace", nullptr, "LastAsDef", "Length", "List", "Line", "Loop", "NoLabel", "NoLog",
    "NotFromList", "Obsolete", "PosGlob", "PosInp", "PosLab", "Prompt", "Return", "Select",
    "SetState", nullptr, "Tip", "TopLabel", "Transient", "Transparent", "Type", "UpdateList",
    nullptr, "Validate", nullptr, nullptr, "Width"};

bool is_dialog(const WdMenuItem* item) {
    return item && (item->type == WD_IT_DIALOGBOX || item->type == WD_IT_ATTDIALOGBOX);
}
bool is_choice_box(const WdMenuItem* item) {
    return item && (item->type == WD_IT_OPTIONMENU || item->type == WD_IT_RADIOBOX);
}

// Builds a two-line message, for example "WdMenuItemNew called with illegal menuitem type: Slider"
// and then "Parent is: DialogBox: Print". The label part is left off when the parent has none, and
// a missing parent shows as question marks through the type code -1.
void refuse(const char* what, const WdMenuItem* owner, int type, const WdMenuItem* parent) {
    std::string text = std::string(what) + WdMenuItemTypeName(type) + "\n" + "Parent is: ";
    if (parent) {
        text += WdMenuItemTypeName(parent->type);
        if (!parent->label.empty()) text += ": " + parent->label.front();
    } else {
        text += WdMenuItemTypeName(-1);
    }
    WdItemError(owner, text);
}

// Texts of the common store: pointer to the field by code, or nullptr.
WdText* text_field(WdMenuItem* item, int code) {
    switch (code) {
        case WD_A_ACTTXT: return &item->act_txt;
        case WD_A_CBKACC: return &item->cbk_acc;
        case WD_A_CBKECH: return &item->cbk_ech;
        case WD_A_CBKFIL: return &item->cbk_fil;
        case WD_A_CBKHLP: return &item->cbk_hlp;
        case WD_A_CBKPCK: return &item->cbk_pck;
        case WD_A_CBKUPD: return &item->cbk_upd;
        case WD_A_INTERRUPT: return &item->interrupt;
        case WD_A_LOOP: return &item->loop;
        case WD_A_SETSTATE: return &item->set_state;
        case WD_A_TIP: return &item->tip;
        default: return nullptr;
    }
}
// The three field functions return an address, so that reading and writing share one table. A new
// common attribute of these kinds needs its case in one of them and in WdIsCommonAttr.
WdTextList* list_field(WdMenuItem* item, int code) {
    switch (code) {
        case WD_A_BITMAP: return &item->bitmap;
        case WD_A_DEFAULT: return &item->default_;
        case WD_A_HELPKEY: return &item->help_key;
        case WD_A_IDENT: return &item->ident;
        case WD_A_IFAPPSTATE: return &item->if_app_state;
        case WD_A_IFFLAG: return &item->if_flag;
        case WD_A_IFSTATE: return &item->if_state;
        case WD_A_JNLREPLACE: return &item->jnl_replace;
        case WD_A_PROMPT: return &item->prompt;
        case WD_A_UPDATELIST: return &item->update_list;
        default: return nullptr;
    }
}
std::int32_t* int_field(WdMenuItem* item, int code) {
    switch (code) {
        case WD_A_APPDEF: return &item->app_def;
        case WD_A_GRAPHICS: return &item->graphics;
        case WD_A_INIT: return &item->init;
        case WD_A_LASTASDEF: return &item->last_as_def;
        case WD_A_LINE: return &item->line;
        case WD_A_NOLOG: return &item->no_log;
        case WD_A_OBSOLETE: return &item->obsolete;
        case WD_A_SELECT: return &item->select;
        case WD_A_VALIDATE: return &item->validate;
        case WD_A_VALIDATION: return &item->validation;
        case WD_A_JNLNEWLINE: return &item->jnl_newline;
        default: return nullptr;
    }
}

// The plain active sibling scan of the walks (dialogs are never stepped into).
WdMenuItem* next_active_sibling_plain(WdMenuItem* item) {
    for (WdMenuItem* s = item->next; s; s = s->next)
        if (!is_dialog(s) && WdItemIsActive(s)) return s;
    return nullptr;
}

std::string label_text(const WdMenuItem* item) {
    return item->label.empty() ? std::string() : item->label.front();
}

}  // namespace

// ---------------------------------------------------------------- names

std::string WdAttrName(int code) {
    if (code < 0 || code >= WD_A_COUNT || !kAttrNames[code]) return "??????";
    return kAttrNames[code];
}

std::string WdMenuItemTypeName(int type) {
    if (type < 0 || type >= WD_IT_COUNT) return "??????";
    return kTypeNames[type];
}

std::string WdFieldTypeName(int field_type) {
    if (field_type < 1 || field_type > 7) return "??????";
    return kFieldNames[field_type - 1];
}

int WdFieldTypeCode(std::string_view keyword) {
    for (int i = 0; i < 7; ++i)
        if (WdTextEqualNoCase(keyword, kFieldNames[i])) return i + 1;
    return 0;
}

// ---------------------------------------------------------------- type modules

int WdItemTypeRegister(int type, const WdItemTypeModule& module) {
    if (type < 0 || type >= WD_IT_COUNT) return 1;
    // A second registration for a type replaces the first, including that of the built-in Root and
    // MainWindow.
    state.modules[type] = module;
    state.registered[type] = true;
    return 0;
}

const WdItemTypeModule* WdItemTypeFind(int type) {
    if (type < 0 || type >= WD_IT_COUNT || !state.registered[type]) return nullptr;
    return &state.modules[type];
}

void WdSetItemWindowHook(WdItemWindowHook hook) { state.window_hook = hook; }

void WdItemError(const WdMenuItem* item, std::string_view text) {
    WdMsgQueue(text);
    WdMsgFlush(kWdMsgError, item ? item->window : 0);
}

// ---------------------------------------------------------------- allocation

WdMenuItem* WdMenuItemAlloc(WdMenuItem* parent, int type) {
    state.store.push_back(std::make_unique<WdMenuItem>());
    WdMenuItem* item = state.store.back().get();
    WdMenuItemInit(item, type);
    // The hook sees the item with its type set but not yet linked into the tree.
    if (state.window_hook) state.window_hook(item);
    if (parent) WdMenuItemAddChild(parent, item);
    return item;
}

WdMenuItem* WdMenuItemAllocCopy(const WdMenuItem* source, WdMenuItem* new_parent) {
    if (!source) return nullptr;
    // Allocated without a parent and linked at the end, when the fields are in. The children and
    // the type's own data stay behind; WdMenuItemPlainCopy adds the data.
    WdMenuItem* item = WdMenuItemAlloc(nullptr, source->type);
    WdMenuItemCopyCommon(source, item);
    if (new_parent) WdMenuItemAddChild(new_parent, item);
    return item;
}

WdMenuItem* WdMenuItemPlainCopy(const WdMenuItem* source, WdMenuItem* new_parent) {
    WdMenuItem* item = WdMenuItemAllocCopy(source, new_parent);
    if (item && source->data) item->data = source->data->Clone();
    return item;
}

// ---------------------------------------------------------------- generic operations

WdMenuItem* WdMenuItemNew(WdMenuItem* parent, int type, int field_type) {
    if (!parent) return nullptr;
    const WdItemTypeModule* m = WdItemTypeFind(type);
    if (!m || !m->create) {
        refuse("WdMenuItemNew called with illegal menuitem type: ", parent, type, parent);
        return nullptr;
    }
    return m->create(parent, field_type);
}

WdMenuItem* WdMenuItemCopy(const WdMenuItem* source, WdMenuItem* new_parent) {
    if (!source) return nullptr;
    const WdItemTypeModule* m = WdItemTypeFind(source->type);
    if (!m || !m->copy) {
        refuse("WdMenuItemCopy called with illegal menuitem: ", new_parent, source->type,
               new_parent);
        return nullptr;
    }
    return m->copy(source, new_parent);
}

void WdMenuItemCopyChildren(const WdMenuItem* source, WdMenuItem* new_parent) {
    if (!source || !new_parent) return;
    for (const WdMenuItem* c = source->child; c; c = c->next) {
        // When a child's copy is refused, copy is null and the recursive call returns at once, so
        // the whole branch below that child is left out and the loop goes on with the next one.
        WdMenuItem* copy = WdMenuItemCopy(c, new_parent);
        if (c->child) WdMenuItemCopyChildren(c, copy);
    }
}

int WdMenuItemGetAttrib(WdMenuItem* item, int code, WdAttrValue& value) {
    if (!item) return 0;
    const WdItemTypeModule* m = WdItemTypeFind(item->type);
    // A type without a module is reported here each time it is asked, which is why the shorthand
    // getters check answers first.
    if (!m || !m->get_attrib) {
        refuse("WdMenuItemGetAttrib called with illegal menuitem: ", item, item->type,
               item->parent);
        return 0;
    }
    return m->get_attrib(item, code, value);
}

int WdMenuItemSetAttrib(WdMenuItem* item, int code, const WdAttrValue& value) {
    if (!item) return 0;
    const WdItemTypeModule* m = WdItemTypeFind(item->type);
    if (!m || !m->set_attrib) {
        refuse("WdMenuItemSetAttrib called with illegal menuitem: ", item, item->type,
               item->parent);
        return 0;
    }
    return m->set_attrib(item, code, value);
}

// ---------------------------------------------------------------- common attribute store

bool WdIsCommonAttr(int code) {
    // This list is the gate to the common store: a code that has a field but is not named here is
    // refused by both the set and the get function.
    switch (code) {
        case WD_A_ACTTXT: case WD_A_APPDEF: case WD_A_BITMAP: case WD_A_CBKACC: case WD_A_CBKECH:
        case WD_A_CBKFIL: case WD_A_CBKHLP: case WD_A_CBKPCK: case WD_A_CBKUPD: case WD_A_DEFAULT:
        case WD_A_GRAPHICS: case WD_A_HELPKEY: case WD_A_IDENT: case WD_A_IFAPPSTATE:
        case WD_A_IFFLAG: case WD_A_IFSTATE: case WD_A_INIT: case WD_A_INTERRUPT:
        case WD_A_JNLNEWLINE: case WD_A_JNLREPLACE: case WD_A_LASTASDEF: case WD_A_LINE:
        case WD_A_LOOP: case WD_A_NOLOG: case WD_A_OBSOLETE: case WD_A_POSLAB: case WD_A_PROMPT:
        case WD_A_SELECT: case WD_A_SETSTATE: case WD_A_TIP: case WD_A_UPDATELIST:
        case WD_A_VALIDATE: case WD_A_VALIDATION:
            return true;
        default:
            return false;
    }
}

int WdMenuItemSetCommon(WdMenuItem* item, int code, const WdAttrValue& value) {
    if (!item || !WdIsCommonAttr(code)) return 0;
    // Any value, even 0, switches this attribute on. The case has to stand before the integer
    // fields, which know the same code and would store the value given.
    if (code == WD_A_JNLNEWLINE) {
        item->jnl_newline = 1;
        return 1;
    }
    if (code == WD_A_POSLAB) {
        if (value.kind != WdAttrValue::kPos) return 0;
        if (item->pos_lab) *item->pos_lab = value.pos;
        else item->pos_lab = WdPosNew(value.pos.x, value.pos.y);
        return 1;
    }
    // A list given for a text attribute is cut to its first entry, so A, B stores A, and an empty
    // list clears the text. The list attributes below do the reverse: a text A becomes a list of
    // one, and an absent text an empty list.
    if (WdText* t = text_field(item, code)) {
        if (value.kind == WdAttrValue::kText) *t = value.text;
        else if (value.kind == WdAttrValue::kTextList)
            *t = value.list.empty() ? WdText() : WdText(value.list.front());
        else return 0;
        return 1;
    }
    if (WdTextList* l = list_field(item, code)) {
        if (value.kind == WdAttrValue::kTextList) *l = value.list;
        else if (value.kind == WdAttrValue::kText)
            *l = value.text ? WdTextList{*value.text} : WdTextList{};
        else return 0;
        // The names are gathered over all items in exact letter case, so Edit and EDIT are two
        // entries here although the condition tests treat them as one. A name stays known when the
        // item's flags change later.
        if (code == WD_A_IFFLAG) {
            for (const std::string& name : *l) {
                bool known = false;
                for (const std::string& f : state.flag_names) known = known || f == name;
                if (!known) state.flag_names.push_back(name);
            }
        }
        return 1;
    }
    if (std::int32_t* i = int_field(item, code)) {
        if (value.kind != WdAttrValue::kInt) return 0;
        *i = value.integer;
        return 1;
    }
    return 0;
}

int WdMenuItemGetCommon(WdMenuItem* item, int code, WdAttrValue& value) {
    if (!item || !WdIsCommonAttr(code) || code == WD_A_BITMAP) return 0;
    if (code == WD_A_POSLAB) {
        // Without a stored position the result is still 1, with a default value, so the caller has
        // to look at the kind as well.
        value = item->pos_lab ? WdAttrValue::Pos(*item->pos_lab) : WdAttrValue{};
        return 1;
    }
    if (WdText* t = text_field(item, code)) {
        value = WdAttrValue::Text(*t);
        return 1;
    }
    if (WdTextList* l = list_field(item, code)) {
        value = WdAttrValue::List(*l);
        return 1;
    }
    if (std::int32_t* i = int_field(item, code)) {
        value = WdAttrValue::Int(*i);
        return 1;
    }
    return 0;
}

const WdTextList& WdAllFlagNames() { return state.flag_names; }

// ---------------------------------------------------------------- shorthand accessors

namespace {
// The walks ask every item they pass; a type whose module has not joined the program yet
// answers nothing here rather than a refusal message for each item.
bool answers(const WdMenuItem* item) {
    const WdItemTypeModule* m = item ? WdItemTypeFind(item->type) : nullptr;
    return m && m->get_attrib;
}
// The answer 0 covers a stored 0 as well as a missing module, an attribute the type does not
// answer and a value of another kind; the caller cannot tell them apart.
std::int32_t get_int(WdMenuItem* item, int code) {
    WdAttrValue v;
    if (!answers(item) || WdMenuItemGetAttrib(item, code, v) != 1 || v.kind != WdAttrValue::kInt)
        return 0;
    return v.integer;
}
WdTextList get_list(WdMenuItem* item, int code) {
    WdAttrValue v;
    if (!answers(item) || WdMenuItemGetAttrib(item, code, v) != 1) return {};
    if (v.kind == WdAttrValue::kTextList) return v.list;
    if (v.kind == WdAttrValue::kText && v.text) return {*v.text};
    return {};
}
WdMenuItem* get_item(WdMenuItem* item, int code) {
    WdAttrValue v;
    if (!answers(item) || WdMenuItemGetAttrib(item, code, v) != 1 || v.kind != WdAttrValue::kItem)
        return nullptr;
    return v.item;
}
}  // namespace

std::int32_t WdItemGetExit(WdMenuItem* item) { return get_int(item, WD_A_EXIT); }
std::int32_t WdItemGetGraphics(WdMenuItem* item) { return get_int(item, WD_A_GRAPHICS); }
std::int32_t WdItemGetLine(WdMenuItem* item) { return get_int(item, WD_A_LINE); }
std::int32_t WdItemGetReturn(WdMenuItem* item) { return get_int(item, WD_A_RETURN); }
std::int32_t WdItemGetTransparent(WdMenuItem* item) { return get_int(item, WD_A_TRANSPARENT); }
WdTextList WdItemGetList(WdMenuItem* item) { return get_list(item, WD_A_LIST); }
WdTextList WdItemGetNotFromList(WdMenuItem* item) { return get_list(item, WD_A_NOTFROMLIST); }
WdMenuItem* WdItemGetJump(WdMenuItem* item) { return get_item(item, WD_A_JUMP); }
WdMenuItem* WdItemGetSelected(WdMenuItem* item) { return get_item(item, WD_A_SELECTED); }
WdText WdItemGetTextValue(WdMenuItem* item) {
    WdAttrValue v;
    if (!answers(item) || WdMenuItemGetAttrib(item, WD_A_TEXTVALUE, v) != 1 ||
        v.kind != WdAttrValue::kText)
        return std::nullopt;
    return v.text;
}
// This setter and those below go straight to the type's module without the quiet check of the
// getters, so an unregistered type produces a message here.
int WdItemSetAction(WdMenuItem* item, const WdTextList& action) {
    return WdMenuItemSetAttrib(item, WD_A_ACTION, WdAttrValue::List(action));
}
int WdItemSetBounds(WdMenuItem* item, const WdBounds& bounds) {
    return WdMenuItemSetAttrib(item, WD_A_BOUNDS, WdAttrValue::Bnds(bounds));
}
int WdItemSetDelete(WdMenuItem* item, std::int32_t value) {
    return WdMenuItemSetAttrib(item, WD_A_DELETE, WdAttrValue::Int(value));
}
int WdItemSetLength(WdMenuItem* item, std::int32_t value) {
    return WdMenuItemSetAttrib(item, WD_A_LENGTH, WdAttrValue::Int(value));
}
int WdItemSetWidth(WdMenuItem* item, std::int32_t value) {
    return WdMenuItemSetAttrib(item, WD_A_WIDTH, WdAttrValue::Int(value));
}
int WdItemSetReturn(WdMenuItem* item, std::int32_t value) {
    return WdMenuItemSetAttrib(item, WD_A_RETURN, WdAttrValue::Int(value));
}
int WdItemSetJump(WdMenuItem* item, WdMenuItem* target) {
    return WdMenuItemSetAttrib(item, WD_A_JUMP, WdAttrValue::Item(target));
}
int WdItemSetSelected(WdMenuItem* item, WdMenuItem* entry) {
    return WdMenuItemSetAttrib(item, WD_A_SELECTED, WdAttrValue::Item(entry));
}
int WdItemSetTextValue(WdMenuItem* item, const WdText& text) {
    return WdMenuItemSetAttrib(item, WD_A_TEXTVALUE, WdAttrValue::Text(text));
}
int WdItemSetPos(WdMenuItem* item, int code, float x, float y) {
    return WdMenuItemSetAttrib(item, code, WdAttrValue::Pos(WdPos{x, y}));
}

// ---------------------------------------------------------------- tree structure

void WdMenuItemInit(WdMenuItem* item, int type) {
    if (!item) return;
    // The links, the operations and the data are saved because the assignment of a blank item
    // would wipe them; the data is moved, not copied, since the item owns it. The other fields,
    // the window handles included, fall back to their defaults.
    WdMenuItem* parent = item->parent;
    WdMenuItem* next = item->next;
    WdMenuItem* child = item->child;
    WdItemOps ops = item->ops;
    std::unique_ptr<WdItemData> data = std::move(item->data);
    *item = WdMenuItem{};
    item->parent = parent;
    item->next = next;
    item->child = child;
    item->ops = ops;
    item->data = std::move(data);
    item->type = type;
    // A validation of -1 means passed, so an item with validate set does not fail that test until
    // a validation says otherwise.
    item->validation = -1;
}

void WdMenuItemAddChild(WdMenuItem* parent, WdMenuItem* item) {
    if (!parent || !item) return;
    item->parent = parent;
    item->next = nullptr;
    // The item arrives as a leaf: children it already has lose their link from it. A subtree is
    // therefore built from the top down, and an item moved from elsewhere is unlinked first,
    // because clearing next cuts the old sibling list.
    item->child = nullptr;
    if (!parent->child) {
        parent->child = item;
        return;
    }
    // Appending keeps the children in the order in which they were added, which the walks and the
    // counting in WdItemLabelPos follow.
    WdMenuItem* last = parent->child;
    while (last->next) last = last->next;
    last->next = item;
}

void WdMenuItemUnlink(WdMenuItem* item) {
    if (!item || !item->parent) return;
    WdMenuItem* parent = item->parent;
    if (parent->child == item) {
        parent->child = item->next;
    } else {
        for (WdMenuItem* c = parent->child; c; c = c->next) {
            if (c->next == item) {
                c->next = item->next;
                break;
            }
        }
    }
    // The next link is cleared so that a walk from the item does not run on into its old siblings.
    // The parent pointer stays, so upward searches such as WdItemDialog still work for a detached
    // item.
    item->next = nullptr;
}

WdMenuItem* WdMenuItemNewDetached(WdMenuItem* parent, int type, int field_type) {
    WdMenuItem* item = WdMenuItemNew(parent, type, field_type);
    if (!item) return nullptr;
    // The item is made under the parent, since WdMenuItemNew gives nothing without one, and is
    // then taken out of the child list. The parent's three conditions replace any the module gave
    // it.
    WdMenuItemUnlink(item);
    WdMenuItemCopyConds(parent, item);
    return item;
}

// Links, children and type data are not carried over; the caller sees to them. Any field added to
// the common attributes has to be added here too, or copies lose it without notice.
void WdMenuItemCopyCommon(const WdMenuItem* source, WdMenuItem* target) {
    if (!source || !target) return;
    target->type = source->type;
    target->label = source->label;
    target->bitmap = source->bitmap;
    target->ident = source->ident;
    target->help_key = source->help_key;
    target->prompt = source->prompt;
    target->default_ = source->default_;
    target->app_def = source->app_def;
    target->last_as_def = source->last_as_def;
    target->tip = source->tip;
    target->loop = source->loop;
    target->select = source->select;
    target->no_log = source->no_log;
    target->pos_lab = WdPosCopy(source->pos_lab.get());
    target->act_txt = source->act_txt;
    target->init = source->init;
    target->cbk_acc = source->cbk_acc;
    target->cbk_fil = source->cbk_fil;
    target->cbk_upd = source->cbk_upd;
    target->cbk_hlp = source->cbk_hlp;
    target->cbk_pck = source->cbk_pck;
    target->cbk_ech = source->cbk_ech;
    target->ops = source->ops;
    target->update_list = source->update_list;
    target->interrupt = source->interrupt;
    target->set_state = source->set_state;
    target->if_state = source->if_state;
    target->if_app_state = source->if_app_state;
    target->if_flag = source->if_flag;
    target->validate = source->validate;
    target->disabled = source->disabled;
    target->validation = source->validation;
    target->graphics = source->graphics;
    target->line = source->line;
    target->obsolete = source->obsolete;
    target->jnl_replace = source->jnl_replace;
    target->jnl_newline = source->jnl_newline;
    // The window handles belong to the source's windows, so the copy starts with none.
    target->window = 0;
    target->window2 = 0;
}

void WdMenuItemCopyConds(const WdMenuItem* source, WdMenuItem* target) {
    if (!source || !target) return;
    target->if_state = source->if_state;
    target->if_app_state = source->if_app_state;
    target->if_flag = source->if_flag;
}

void WdMenuItemCreateChildren(WdMenuItem* item) {
    if (!item) return;
    for (WdMenuItem* c = item->child; c; c = c->next)
        if (c->ops.create) c->ops.create(c);
}

void WdMenuItemRefreshChildren(WdMenuItem* item) {
    if (!item) return;
    // A DialogBox below is passed over, but an AttDialogBox is not and is refreshed like other
    // children. Hiding follows the same rule, while WdMenuItemCreateChildren above reaches both
    // kinds.
    for (WdMenuItem* c = item->child; c; c = c->next)
        if (c->type != WD_IT_DIALOGBOX && c->ops.refresh) c->ops.refresh(c);
}

void WdMenuItemHideChildren(WdMenuItem* item) {
    if (!item) return;
    for (WdMenuItem* c = item->child; c; c = c->next)
        if (c->type != WD_IT_DIALOGBOX && c->ops.hide) c->ops.hide(c);
}

void WdMenuItemTakeState(WdMenuItem* item, const WdMenuItem* templ) {
    if (!item || !templ) return;
    item->validate = templ->validate;
    item->validation = templ->validation;
    item->disabled = templ->disabled;
    if (item->ops.refresh) item->ops.refresh(item);
}

// ---------------------------------------------------------------- root

WdMenuItem* WdCreateRoot() {
    state.root = WdMenuItemAlloc(nullptr, WD_IT_ROOT);
    state.root->data = std::make_unique<RootData>();
    state.main = WdMenuItemAlloc(state.root, WD_IT_MAINWINDOW);
    return state.root;
}
WdMenuItem* WdRootItem() { return state.root; }
WdMenuItem* WdMainItem() { return state.main; }

void WdSetProgramName(const WdText& name) {
    if (!state.root) return;
    if (auto* d = state.root->Data<RootData>()) d->program_name = name;
}
WdText WdProgramName() {
    if (!state.root) return std::nullopt;
    auto* d = state.root->Data<RootData>();
    return d ? d->program_name : WdText();
}

// ---------------------------------------------------------------- searches and walks

WdMenuItem* WdItemDialog(WdMenuItem* item) {
    while (item && item->type != WD_IT_DIALOGBOX) item = item->parent;
    return item;
}

// Either kind of dialog ends the climb here, whereas WdItemDialog passes an AttDialogBox and goes
// on to the next DialogBox above it. In both, the item itself can be the answer.
WdMenuItem* WdItemDialogOrAtt(WdMenuItem* item) {
    while (item && !is_dialog(item)) item = item->parent;
    return item;
}

WdMenuItem* WdItemSelection(WdMenuItem* item) {
    while (item && item->type != WD_IT_SELECTION) item = item->parent;
    return item;
}

bool WdItemInSelection(WdMenuItem* item) { return WdItemSelection(item) != nullptr; }

bool WdItemIsBelow(const WdMenuItem* item, const WdMenuItem* other) {
    if (!item || !other) return false;
    for (const WdMenuItem* p = item->parent; p; p = p->parent)
        if (p == other) return true;
    return false;
}

WdMenuItem* WdItemTop(WdMenuItem* item) {
    while (item && item->parent) item = item->parent;
    return item;
}

// Gives the depth-first order within one dialog. With a dialog D holding A and B, and A1 below A,
// the steps from D are A, A1, B and then null. The climb ends at the dialog, so the walk does not
// leave it.
WdMenuItem* WdItemNextInDialog(WdMenuItem* item) {
    if (!item) return nullptr;
    // Just the first child is looked at: when it is a dialog, the walk continues with the item's
    // siblings.
    if (item->child && !is_dialog(item->child)) return item->child;
    for (WdMenuItem* p = item; p && !is_dialog(p); p = p->parent) {
        // A nested dialog among the siblings is passed over, never entered.
        for (WdMenuItem* s = p->next; s; s = s->next)
            if (!is_dialog(s)) return s;
    }
    return nullptr;
}

// Walks the tree below a menu bar depth first. Unlike the dialog walk it does enter dialogs
// hanging under an entry, and the climb ends at the bar so that the bar's siblings are not
// reached.
WdMenuItem* WdItemNextInMenu(WdMenuItem* item) {
    if (!item) return nullptr;
    if (item->child) return item->child;
    if (item->type == WD_IT_MENUBAR) return nullptr;
    if (item->next) return item->next;
    for (WdMenuItem* p = item->parent; p && p->type != WD_IT_MENUBAR; p = p->parent)
        if (p->next) return p->next;
    return nullptr;
}

WdMenuItem* WdItemFirstActive(WdMenuItem* item) {
    if (!item) return nullptr;
    for (WdMenuItem* c = item->child; c; c = c->next)
        if (WdItemIsActive(c)) return c;
    return nullptr;
}

WdMenuItem* WdItemNextActiveSibling(WdMenuItem* item) {
    // The entries of an option menu or radio box are alternatives, so none of them has a next one.
    if (!item || is_choice_box(item->parent)) return nullptr;
    for (WdMenuItem* s = item->next; s; s = s->next)
        if (WdItemIsActive(s)) return s;
    return nullptr;
}

WdMenuItem* WdItemNextActive(WdMenuItem* item) {
    if (!item) return nullptr;
    WdMenuItem* first = WdItemFirstActive(item);
    // A first active child that is a dialog is not entered; the search then goes on behind the
    // item and, level by level, behind its parents up to the dialog.
    if (first && !is_dialog(first)) return first;
    for (WdMenuItem* p = item; p && !is_dialog(p); p = p->parent)
        if (WdMenuItem* s = next_active_sibling_plain(p)) return s;
    return nullptr;
}

WdMenuItem* WdItemNextFocus(WdMenuItem* item) {
    if (!item) return nullptr;
    if (!is_choice_box(item)) {
        WdMenuItem* first = WdItemFirstActive(item);
        if (first && !is_dialog(first)) return first;
    } else if (WdMenuItem* selected = WdItemGetSelected(item)) {
        // In a choice box the focus goes to the selected entry instead of the first active one,
        // and the entry is not tested for being active. With nothing selected the search moves on
        // past the box.
        return selected;
    }
    for (WdMenuItem* p = item; p && !is_dialog(p); p = p->parent)
        if (WdMenuItem* s = next_active_sibling_plain(p)) return s;
    return nullptr;
}

WdMenuItem* WdItemFindFrom(WdMenuItem* start, WdItemTest test, WdItemStep step) {
    if (!test || !step) return nullptr;
    // The start item itself is tested first. The step has to reach null at some point, or a search
    // without a match would not end.
    for (WdMenuItem* p = start; p; p = step(p))
        if (test(p)) return p;
    return nullptr;
}

WdMenuItem* WdMenuItemFindIdent(WdMenuItem* item, std::string_view text) {
    if (!item) return nullptr;
    // The item's own identifiers are not searched. If item is no dialog, the walk goes on behind
    // its subtree to the end of the surrounding dialog, so a match may lie outside the item.
    for (WdMenuItem* p = item->child; p; p = WdItemNextInDialog(p)) {
        if (p->ident.empty()) continue;
        // An input field has to match its first identifier exactly; for other types the text may
        // be any part of any identifier, so WIDTH also finds MAXWIDTH.
        if (p->type == WD_IT_INPUTFIELD) {
            if (p->ident.front() == text) return p;
        } else {
            for (const std::string& id : p->ident)
                if (id.find(text) != std::string::npos) return p;
        }
    }
    return nullptr;
}

WdMenuItem* WdItemPickItem(WdMenuItem* item) {
    WdMenuItem* dialog = WdItemDialogOrAtt(item);
    if (!dialog) return nullptr;
    // Looks behind the item first and then starts again at the dialog. With pickable A and C
    // around item B the answer is C; with A alone it is A.
    for (WdMenuItem* p = WdItemNextInDialog(item); p; p = WdItemNextInDialog(p))
        if (WdItemIsPickable(p)) return p;
    for (WdMenuItem* p = dialog; p; p = WdItemNextInDialog(p))
        if (WdItemIsPickable(p)) return p;
    return nullptr;
}

bool WdItemInDialogPath(WdMenuItem* item) {
    if (!item || !WdItemIsActive(item)) return false;
    WdMenuItem* dialog = WdItemDialogOrAtt(item);
    if (!dialog) return false;
    // Each choice box on the way up must have the item's branch selected. The loop cannot run past
    // the top, because dialog was found by the same climb. Being active is asked of the item
    // alone, not of its parents.
    for (WdMenuItem* p = item; p != dialog; p = p->parent)
        if (is_choice_box(p->parent) && WdItemGetSelected(p->parent) != p) return false;
    return true;
}

WdMenuItem* WdItemTransparentRadio(WdMenuItem* item) {
    if (!item) return nullptr;
    for (WdMenuItem* p = item->parent; p && !is_dialog(p); p = p->parent)
        if (p->type == WD_IT_RADIOBUTTON && WdItemGetTransparent(p) == 1) return p;
    return nullptr;
}

void WdSetLabelMatchHooks(WdKeywordFormFn keyword_form, WdPromptableFn promptable) {
    state.keyword_form = keyword_form;
    state.promptable = promptable;
}

WdMenuItem* WdMenuItemFindLabel(WdMenuItem* item, std::string_view text, bool include_radio) {
    // Both hooks must be installed through WdSetLabelMatchHooks before this search finds anything.
    if (!item || !state.keyword_form || !state.promptable) return nullptr;
    const std::string wanted = state.keyword_form(text);
    const bool in_dialog = WdItemDialogOrAtt(item) != nullptr;
    for (WdMenuItem* c = item->child; c; c = c->next) {
        WdMenuItem* rep = c;
        // Outside dialogs a push or menu button with a child is stood for by that child: the
        // child's label is compared and the child is returned, not the button.
        if (!in_dialog && c->child &&
            (c->type == WD_IT_PUSHBUTTON || c->type == WD_IT_MENUBUTTON))
            rep = c->child;
        if (!state.promptable(rep)) continue;
        if (rep->type == WD_IT_RADIOBUTTON && WdItemGetTransparent(rep) && !include_radio)
            continue;
        if (state.keyword_form(label_text(rep)) == wanted) return rep;
    }
    return nullptr;
}

// ---------------------------------------------------------------- display

WdText WdMenuItemLabel(WdMenuItem* item) {
    if (!item) return std::nullopt;
    WdText text;
    bool dots;
    if (item->child && item->child->type == WD_IT_DIALOGBOX) {
        text = item->Label();
        if (!text) text = item->child->Label();
        dots = true;
    } else {
        text = item->Label();
        dots = WdItemGetJump(item) != nullptr;
    }
    if (!text || !dots || text->find("...") != std::string::npos) return text;
    // The dots go before trailing blanks, so "Open" padded with two blanks becomes "Open..." with
    // the two blanks behind it. A label that holds three dots anywhere has been returned unchanged
    // above.
    std::size_t end = text->find_last_not_of(' ');
    std::size_t at = end == std::string::npos ? 0 : end + 1;
    text->insert(at, "...");
    return text;
}

int WdItemLabelPos(WdMenuItem* item) {
    if (!item || !WdItemDialog(item)) return 0;
    // A missing position is worked out once and stored in the item, so later calls use the stored
    // one.
    if (!item->pos_lab) {
        WdMenuItem* radio = item->parent;
        if (radio && radio->type == WD_IT_RADIOBUTTON && WdItemGetTransparent(radio) == 1) {
            WdAttrValue v;
            WdPos pos;
            if (radio->parent && WdMenuItemGetAttrib(radio->parent, WD_A_POSINP, v) == 1 &&
                v.kind == WdAttrValue::kPos)
                pos = v.pos;
            // The radio button's place in its box gives the line: with the box's input position at
            // 10, 4 and two entries before this one, the label goes to 12, 6.
            int before = 0;
            for (WdMenuItem* s = radio->parent ? radio->parent->child : nullptr; s && s != radio;
                 s = s->next)
                ++before;
            item->pos_lab = WdPosNew(pos.x + 2.0F, pos.y + static_cast<float>(before));
            return 0;
        }
        item->pos_lab = WdPosNew(1.0F, 1.0F);
    }
    return item->label.empty() ? 0 : 1;
}

std::unique_ptr<WdPos> WdPosCopy(const WdPos* pos) {
    return pos ? std::make_unique<WdPos>(*pos) : nullptr;
}
std::unique_ptr<WdPos> WdPosNew(float x, float y) { return std::make_unique<WdPos>(WdPos{x, y}); }

int WdPosX(const WdPos& pos, int char_width) {
    int v = static_cast<int>(pos.x * static_cast<float>(char_width));
    return v < 1 ? 1 : v;
}
int WdPosY(const WdPos& pos, int line_height) {
    int v = static_cast<int>(pos.y * static_cast<float>(line_height));
    return v < 1 ? 1 : v;
}

// The registered modules and the hooks survive. Clearing the store frees every item, so pointers
// kept elsewhere, such as the Debug menu in the framework menus' record, are dead afterwards and
// need their own reset.
void WdItemsResetForTests() {
    state.root = nullptr;
    state.main = nullptr;
    state.flag_names.clear();
    state.store.clear();
}

}  // namespace quillane
