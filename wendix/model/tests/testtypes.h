// Small stand-in type modules for the tests of the item tree and the protocol: every type they
// register creates plain items that keep a text value, accept the common attributes and a few
// of their own (Exit, Transparent, List, jump target, selected entry, PosInp).
#pragma once

#include <string>

#include "wendix/model/items.h"
#include "wendix/model/values.h"

namespace quillane::testing_support {

// Gives the item tree a minimal type whose behaviour lives entirely in this header. The registered
// module creates items through test_create, which hangs a TestData on the item and points its
// transfer hooks at the functions below. Those hooks move the text between TestData and the buffer
// Wendix under the item's first Ident, while the get and set functions answer a few attribute
// codes from TestData and pass the remaining codes to the common handlers. Tests can therefore
// inspect an item's state directly through data().
struct TestData : WdItemData {
    WdText value;                 // the item's value (text)
    std::int32_t exit = 0;
    std::int32_t transparent = 0;
    WdTextList list;
    WdMenuItem* jump = nullptr;
    WdMenuItem* selected = nullptr;
    WdPos pos_inp;
    int filled = 0;               // VecAiToItem calls
    WdTextList alternatives;
    // The member-wise copy takes jump and selected over as plain pointers, so a clone refers to
    // the same items as its source and owns neither.
    std::unique_ptr<WdItemData> Clone() const override { return std::make_unique<TestData>(*this); }
};

// Dereferences without a check, so the item must come from test_create or carry a TestData by
// other means.
inline TestData& data(WdMenuItem* item) { return *item->Data<TestData>(); }

// A null and an empty text both become the undefined mark, so an empty string is not stored as a
// value.
inline int test_item_to_ai(WdMenuItem* item) {
    const WdText& v = data(item).value;
    if (!v || v->empty()) return WdAiSetUndef(item->ident.front());
    return WdAiPutTxt(item->ident.front(), v);
}

// Status 0 takes the text over and 1 (missing or marked undefined) clears it. Other statuses, such
// as -2 for a wrong type, leave the item as it was.
inline int test_ai_to_item(WdMenuItem* item) {
    WdText v;
    int status = WdAiGetTxt(item->ident.front(), v);
    if (status == 0) {
        data(item).value = v;
        if (item->app_def && v) item->default_ = {*v};
    } else if (status == 1) {
        data(item).value.reset();
        if (item->app_def) item->default_.clear();
    }
    return status;
}

// The counter goes up and the old alternatives are dropped even when the read fails, and the
// result is 0 either way. Null texts become empty strings, which keeps the positions aligned.
inline int test_vec_ai_to_item(WdMenuItem* item) {
    TestData& d = data(item);
    ++d.filled;
    std::vector<WdText> texts;
    std::int32_t count = 0;
    d.alternatives.clear();
    if (WdAiGetTvc(item->ident.front(), texts, count) == 0)
        for (const WdText& t : texts) d.alternatives.push_back(t.value_or(""));
    return 0;
}

inline WdMenuItem* test_create(WdMenuItem* parent, int type) {
    WdMenuItem* item = WdMenuItemAlloc(parent, type);
    item->data = std::make_unique<TestData>();
    item->ops.item_to_ai = test_item_to_ai;
    item->ops.ai_to_item = test_ai_to_item;
    item->ops.vec_ai_to_item = test_vec_ai_to_item;
    return item;
}

inline int test_get(WdMenuItem* item, int code, WdAttrValue& value) {
    TestData& d = data(item);
    switch (code) {
        case WD_A_EXIT: value = WdAttrValue::Int(d.exit); return 1;
        case WD_A_TRANSPARENT: value = WdAttrValue::Int(d.transparent); return 1;
        case WD_A_LIST: value = WdAttrValue::List(d.list); return 1;
        case WD_A_JUMP: value = WdAttrValue::Item(d.jump); return 1;
        case WD_A_SELECTED: value = WdAttrValue::Item(d.selected); return 1;
        case WD_A_POSINP: value = WdAttrValue::Pos(d.pos_inp); return 1;
        default: return WdMenuItemGetCommon(item, code, value);
    }
}

// The member of value that belongs to the code is read without checking which kind the caller
// filled.
inline int test_set(WdMenuItem* item, int code, const WdAttrValue& value) {
    TestData& d = data(item);
    switch (code) {
        case WD_A_EXIT: d.exit = value.integer; return 1;
        case WD_A_TRANSPARENT: d.transparent = value.integer; return 1;
        case WD_A_LIST: d.list = value.list; return 1;
        case WD_A_JUMP: d.jump = value.item; return 1;
        case WD_A_SELECTED: d.selected = value.item; return 1;
        case WD_A_POSINP: d.pos_inp = value.pos; return 1;
        default: return WdMenuItemSetCommon(item, code, value);
    }
}

// The type is a template argument because test_create needs it while the run-time int is ignored.
template <int Type>
WdMenuItem* create_of(WdMenuItem* parent, int) { return test_create(parent, Type); }

template <int Type>
void register_test_type() {
    WdItemTypeModule m;
    m.create = create_of<Type>;
    m.copy = WdMenuItemPlainCopy;
    m.get_attrib = test_get;
    m.set_attrib = test_set;
    WdItemTypeRegister(Type, m);
}

// The types the tests build dialogs and menus of.
inline void register_test_types() {
    register_test_type<WD_IT_DIALOGBOX>();
    register_test_type<WD_IT_ATTDIALOGBOX>();
    register_test_type<WD_IT_INPUTFIELD>();
    register_test_type<WD_IT_LISTBOX>();
    register_test_type<WD_IT_LABEL>();
    register_test_type<WD_IT_PUSHBUTTON>();
    register_test_type<WD_IT_MENUBAR>();
    register_test_type<WD_IT_MENUBUTTON>();
    register_test_type<WD_IT_PULLDOWN>();
    register_test_type<WD_IT_RADIOBOX>();
    register_test_type<WD_IT_RADIOBUTTON>();
    register_test_type<WD_IT_TOOLBAR>();
}

// Makes an item of the type under the parent with a label and, when given, an Ident.
inline WdMenuItem* make(WdMenuItem* parent, int type, const char* label = nullptr,
                        const char* ident = nullptr) {
    WdMenuItem* item = WdMenuItemNew(parent, type, WD_FT_TEXT);
    if (label) item->label = {label};
    if (ident) item->ident = {ident};
    return item;
}

}  // namespace quillane::testing_support
