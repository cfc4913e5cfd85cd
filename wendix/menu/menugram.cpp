// wendix/menu/menugram.cpp: the grammar of the menu description and what its constructs build:
// the program name, the start-up dialog, named lists, the menu bar and its merged pull-down
// menus, tool bars, items with their attributes, layout variables, and the labelled blocks that
// copy and jump references lead to. A recursive-descent parser over Wdzlook; every construct
// builds when it has been read, so items are created in the order of the text.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/auxlib/auxlib.h"
#include "wendix/items/menutypes.h"
#include "wendix/menu/menudesc.h"
#include "wendix/menu/menuint.h"
#include "wendix/model/items.h"
#include "wendix/services/cmdline.h"

namespace quillane {
namespace {

constexpr int kRefType = -99;          // current item type while a reference takes attributes
// The limit counts the attributes of one reference: WdAttrSet stores the 20th and refuses the
// 21st, which ends the load.
constexpr int kMaxRefAttrs = 20;
constexpr int kMaxDepth = 500;         // nesting the parser allows

// A reference that waits for its labelled block. gs.refs owns it; the item pointers only point
// into the menu tree. parse_reference makes it, WdRefCopyForItem repeats it when the item holding
// it is copied, and parse_labelled_block resolves it and drops it from the list.
struct MenuRef {
    int kind = 0;                      // 0 copy, 1 jump
    std::string label;
    WdMenuItem* parent = nullptr;
    WdMenuItem* placeholder = nullptr; // copy references: holds the place among the children
    int line = 0;
    // Attributes written after a RefCopy. They are kept unchecked until the block has been built,
    // because the item they belong to does not exist before that.
    std::vector<WdParsedAttr> attrs;
    bool resolved = false;
    std::string loop;                  // copy references inside the block they name: the chain
};

// A labelled block that has been built: its label's first block, for the messages.
struct BuiltBlock {
    int line = 0;                      // where the block began
    // reference_loop looks for these items among the ancestors of a new RefCopy, so the copies
    // have to be listed here as well as the first item.
    std::vector<WdMenuItem*> items;    // the block's first item and its copies
};

// The state shared by all parse functions of one load. parse_block saves and restores the parent,
// while item and item_type simply follow the last thing declared. A new load or a test reset
// replaces the whole struct except the dialog hooks, which both carry over.
struct GrammarState {
    WdMenuToken tok;                   // the token being looked at
    WdMenuItem* root = nullptr;
    WdMenuItem* main = nullptr;
    WdMenuItem* menubar = nullptr;
    WdMenuItem* parent = nullptr;      // where new items go
    WdMenuItem* item = nullptr;        // where attributes go
    int item_type = -1;
    bool in_labelled = false;
    WdMenuItem* block_first = nullptr; // first item created in the current labelled block
    // Held by pointer because parse_labelled_block keeps raw MenuRef pointers while the block it
    // reads appends further references; the entries must not move when the vector grows.
    std::vector<std::unique_ptr<MenuRef>> refs;
    int depth = 0;
    WdJnlDbsHooks jnl_hooks;
    WdMenuItem* jnl_dialog = nullptr;
    std::vector<std::string> building;          // labels of the blocks being built, outermost first
    std::map<std::string, BuiltBlock> built;    // labels whose block has been built
};
GrammarState gs;

// ---------------------------------------------------------------- helpers

const WdMenuKeyword& kw_of(const WdMenuToken& t) {
    // Only valid for a WD_MT_KEYWORD token, whose integer is an index into the keyword table; the
    // callers test the kind first.
    return WdMenuKeywords()[static_cast<std::size_t>(t.integer)];
}
bool is_kw(const WdMenuToken& t, const char* word) {
    return t.kind == WD_MT_KEYWORD && std::string_view(kw_of(t).word) == word;
}
bool is_item_kw(const WdMenuToken& t) { return t.kind == WD_MT_KEYWORD && kw_of(t).klass == WD_KW_ITEM; }
bool is_attr_kw(const WdMenuToken& t) {
    // Relies on the order of WdMenuKwClass, where the attribute classes start at WD_KW_A_TEXT and
    // run to the end. A new class that is no attribute has to be placed before it.
    return t.kind == WD_MT_KEYWORD && kw_of(t).klass >= WD_KW_A_TEXT;
}

// The parser looks one token ahead, and this overwrites that token. Any text still needed from
// gs.tok, such as a name before "=" or ":", must be copied before the call.
void advance() { gs.tok = Wdzlook(); }
[[noreturn]] void syntax_error() { WdMenuError("syntax error"); }
// Checks the current token without moving past it, so the caller can still read its text or value.
void expect(int kind) {
    if (gs.tok.kind != kind) syntax_error();
}
void deeper() {
    // One counter serves nested blocks, parentheses and signs, which all use up the stack through
    // recursion. Each caller lowers it again when its construct ends; depth 500 is accepted and
    // 501 stops the load.
    if (++gs.depth > kMaxDepth) WdMenuError("yacc stack overflow");
}

bool equal_no_case(std::string_view a, std::string_view b) { return WdTextEqualNoCase(a, b); }

// The name of an item in messages: the field type's for an InputField, else the type's.
std::string item_name(WdMenuItem* item, int type) {
    if (type == WD_IT_INPUTFIELD && item) {
        WdAttrValue v;
        if (WdMenuItemGetAttrib(item, WD_A_TYPE, v) && v.integer >= 1) return WdFieldTypeName(v.integer);
    }
    return WdMenuItemTypeName(type);
}

void note_created(WdMenuItem* item) {
    // Only the first item made inside a labelled block is remembered. Placeholders of copy
    // references come straight from WdMenuItemAlloc and do not count.
    if (gs.in_labelled && !gs.block_first) gs.block_first = item;
}

WdMenuItem* new_item(WdMenuItem* parent, int type, int field) {
    WdMenuItem* item = WdMenuItemNew(parent, type, field);
    // Callers need not test for null, as a refused item ends the load here.
    if (!item) WdMenuError(nullptr);   // the refusal has been issued
    note_created(item);
    return item;
}

// The button that carries a dialog under the parent: a MenuButton in the menu bar, an
// OptionButton in an option menu, the parent itself when it is a button, else a PushButton.
WdMenuItem* dialog_holder(WdMenuItem* parent) {
    switch (parent->type) {
        case WD_IT_MENUBAR: return new_item(parent, WD_IT_MENUBUTTON, 0);
        case WD_IT_OPTIONMENU: return new_item(parent, WD_IT_OPTIONBUTTON, 0);
        case WD_IT_MENUBUTTON:
        case WD_IT_OPTIONBUTTON:
        case WD_IT_PUSHBUTTON:
        case WD_IT_RADIOBUTTON: return parent;
        default: return new_item(parent, WD_IT_PUSHBUTTON, 0);
    }
}

// Puts the item where the placeholder is and takes the placeholder out of the tree.
void take_place(WdMenuItem* placeholder, WdMenuItem* item) {
    // The item must leave its present list before it is linked in again, since it is often a
    // sibling of the placeholder. With children A, P, B, X, placing X at P gives A, P, B, then A,
    // X, P, B, and finally A, X, B.
    WdMenuItemUnlink(item);
    WdMenuItem* parent = placeholder->parent;
    item->parent = parent;
    item->next = placeholder;
    if (parent->child == placeholder) {
        parent->child = item;
    } else {
        // The walk has no end test: the placeholder has to be among its parent's children, or it
        // would run off the list.
        WdMenuItem* c = parent->child;
        while (c->next != placeholder) c = c->next;
        c->next = item;
    }
    WdMenuItemUnlink(placeholder);
}

bool is_pending_placeholder(const WdMenuItem* item) {
    // Compares pointers because a placeholder has the type of an ordinary Separator, so its type
    // cannot tell it from a separator the description asked for.
    for (const auto& r : gs.refs) {
        if (!r->resolved && r->placeholder == item) return true;
    }
    return false;
}

// Copies the item and its subtree; the places of pending references are not copied (the copy
// operations register those references again for the copies).
WdMenuItem* copy_subtree(const WdMenuItem* source, WdMenuItem* new_parent) {
    WdMenuItem* copy = WdMenuItemCopy(source, new_parent);
    if (!copy) return nullptr;
    for (const WdMenuItem* c = source->child; c; c = c->next) {
        // A copied placeholder would turn up as a real separator, with no reference that would
        // later take it out.
        if (is_pending_placeholder(c)) continue;
        copy_subtree(c, copy);
    }
    return copy;
}

// ---------------------------------------------------------------- the start-up dialog by default

WdMenuItem* bare_jnl_dialog(WdMenuItem* root, int) {
    WdMenuItem* dialog = WdMenuItemNew(root, WD_IT_DIALOGBOX, 0);
    if (dialog) dialog->label = {"JnlDbs"};
    return dialog;
}

// Returns nonzero when the attribute is taken. It needs gs.jnl_dialog, which parse_description
// sets before it reads the dialog's attributes. UpperCase is accepted without storing anything.
int bare_jnl_attrib(int code, const WdAttrValue& value) {
    if (!gs.jnl_dialog) return 0;
    switch (code) {
        case WD_A_ACTTXT:
        case WD_A_CBKUPD:
        case WD_A_CBKACC: return WdMenuItemSetCommon(gs.jnl_dialog, code, value);
        case WD_A_UPPERCASE: return 1;
        default: return 0;
    }
}

// ---------------------------------------------------------------- attributes

bool apply(const WdParsedAttr& attr) { return WdAttrSet(attr, gs.item_type, gs.item); }

// Accepts "a" or ("a", "b") and returns at least one text, since "()" is a syntax error.
// parse_item can therefore call front() on a label it has read.
WdTextList parse_label_list() {
    WdTextList list;
    if (gs.tok.kind == WD_MT_STRING) {
        list.push_back(gs.tok.text);
        return list;
    }
    expect(WD_MT_LPAREN);
    advance();
    expect(WD_MT_STRING);
    list.push_back(gs.tok.text);
    advance();
    while (gs.tok.kind == WD_MT_COMMA) {
        advance();
        expect(WD_MT_STRING);
        list.push_back(gs.tok.text);
        advance();
    }
    expect(WD_MT_RPAREN);
    return list;   // the closing token is still current
}

double parse_expr();

double parse_primary() {
    double v = 0.0;
    switch (gs.tok.kind) {
        case WD_MT_INTEGER:
        // Integers are read through the real member too, so the scanner has to fill it for
        // WD_MT_INTEGER as well as for WD_MT_REAL.
        case WD_MT_REAL: v = gs.tok.real; advance(); return v;
        case WD_MT_VARIABLE: v = WdMenuVarValue(static_cast<int>(gs.tok.integer)); advance(); return v;
        case WD_MT_LPAREN:
            deeper();
            advance();
            v = parse_expr();
            expect(WD_MT_RPAREN);
            --gs.depth;
            advance();
            return v;
        case WD_MT_PLUS:
        case WD_MT_MINUS: {
            bool minus = gs.tok.kind == WD_MT_MINUS;
            deeper();
            advance();
            // A sign takes just the next primary, not the rest of the sum: "-2 + 3" is (-2) + 3 =
            // 1, not -(2 + 3) = -5.
            v = parse_primary();
            --gs.depth;
            return minus ? -v : v;
        }
        default: syntax_error();
    }
}

// Sums are worked out from left to right: 10 - 3 - 2 gives 7, then 5. Plus and minus are the only
// operators, and the token after the expression is left as the current one.
double parse_expr() {
    double v = parse_primary();
    while (gs.tok.kind == WD_MT_PLUS || gs.tok.kind == WD_MT_MINUS) {
        bool minus = gs.tok.kind == WD_MT_MINUS;
        advance();
        double w = parse_primary();
        v = minus ? v - w : v + w;
    }
    return v;
}

// An expression whose value must be a finite number (in single precision when single).
double finite_expr(bool single) {
    const double v = parse_expr();
    // The single-precision test matters for positions, which are stored as float: 1e39 is finite
    // as a double but becomes infinite as a float.
    if (!std::isfinite(v) || (single && !std::isfinite(static_cast<float>(v)))) {
        WdMenuError("Number out of range: the value of the expression cannot be held");
    }
    return v;
}

// Codes the two ends separately: lower_kind is 2 for "[", 1 for "<" and 0 for "*"; upper_kind is 4
// for "]", 3 for ">" and 0 for "*". So "[0:10>" gives lower 0 with kind 2 and upper 10 with kind
// 3, and "*:5]" gives kinds 0 and 4 with upper 5.
WdBounds parse_interval() {
    WdBounds b;
    switch (gs.tok.kind) {
        case WD_MT_IV_OPEN_INCL: b.lower_kind = 2; advance(); b.lower = finite_expr(false); break;
        case WD_MT_IV_OPEN_EXCL: b.lower_kind = 1; advance(); b.lower = finite_expr(false); break;
        case WD_MT_IV_OPEN_NONE: b.lower_kind = 0; advance(); break;
        default: syntax_error();
    }
    expect(WD_MT_COLON);
    advance();
    // An open upper end has no number, so it must be recognised before finite_expr, which would
    // reject the "*" as a syntax error.
    if (gs.tok.kind == WD_MT_IV_CLOSE_NONE) {
        b.upper_kind = 0;
    } else {
        b.upper = finite_expr(false);
        if (gs.tok.kind == WD_MT_IV_CLOSE_INCL) b.upper_kind = 4;
        else if (gs.tok.kind == WD_MT_IV_CLOSE_EXCL) b.upper_kind = 3;
        else syntax_error();
    }
    return b;   // the closing token is still current
}

// One attribute: reads it, applies it to the current item (or reference), moves past it.
void parse_attribute() {
    // The reference points into the keyword table and not into the token, so it stays valid after
    // advance() replaces gs.tok.
    const WdMenuKeyword& kw = kw_of(gs.tok);
    WdParsedAttr attr;
    attr.code = kw.code;
    advance();
    switch (kw.klass) {
        case WD_KW_A_TEXT:
            expect(WD_MT_STRING);
            attr.value = WdAttrValue::Text(gs.tok.text);
            break;
        case WD_KW_A_NAME:
            expect(WD_MT_NAME);
            attr.value = WdAttrValue::Text(gs.tok.text);
            break;
        case WD_KW_A_LIST: attr.value = WdAttrValue::List(parse_label_list()); break;
        case WD_KW_A_INT:
            // Just an integer token is accepted here: a layout variable or an expression is a
            // syntax error, unlike in positions and bounds.
            expect(WD_MT_INTEGER);
            attr.value = WdAttrValue::Int(static_cast<std::int32_t>(gs.tok.integer));
            break;
        case WD_KW_A_FLAG: attr.value = WdAttrValue::Int(1); break;
        case WD_KW_A_POS: {
            expect(WD_MT_LPAREN);
            advance();
            double x = finite_expr(true);
            expect(WD_MT_COMMA);
            advance();
            double y = finite_expr(true);
            expect(WD_MT_RPAREN);
            attr.value = WdAttrValue::Pos({static_cast<float>(x), static_cast<float>(y)});
            break;
        }
        case WD_KW_A_BOUNDS:
            // Takes either one interval or a parenthesised list such as ([0:1], [5:9]). Both ways
            // end with the closing token still current, the interval's own or the ")", which the
            // advance() at the end of the function passes.
            if (gs.tok.kind == WD_MT_LPAREN) {
                advance();
                attr.intervals.push_back(parse_interval());
                advance();
                while (gs.tok.kind == WD_MT_COMMA) {
                    advance();
                    attr.intervals.push_back(parse_interval());
                    advance();
                }
                expect(WD_MT_RPAREN);
            } else {
                attr.intervals.push_back(parse_interval());
            }
            attr.value = WdAttrValue::BndsList(attr.intervals);
            break;
        default: syntax_error();
    }
    if (kw.klass == WD_KW_A_FLAG) {
        // a flag has no argument: the current token belongs to what follows
        if (!apply(attr)) WdMenuError(nullptr);
        return;
    }
    // Applied before the scanner reads on, so a refused attribute is reported while its last token
    // is still the current one.
    if (!apply(attr)) WdMenuError(nullptr);
    advance();
}

void parse_attributes() {
    while (is_attr_kw(gs.tok)) parse_attribute();
}

// ---------------------------------------------------------------- constructs

void parse_element();

// "{" elements "}" with the given parent; the closing brace stays current when keep_close.
void parse_block(WdMenuItem* block_parent, bool keep_close = false) {
    expect(WD_MT_LBRACE);
    deeper();
    // Saved on the C++ stack, so nested blocks return to their own parents. gs.item is not
    // restored: after the block it is still whatever was declared last.
    WdMenuItem* saved = gs.parent;
    gs.parent = block_parent;
    advance();
    // An empty block is refused. A missing closing brace needs no test of its own, because
    // parse_element reports the end of the text as a syntax error.
    if (gs.tok.kind == WD_MT_RBRACE) syntax_error();
    while (gs.tok.kind != WD_MT_RBRACE) parse_element();
    gs.parent = saved;
    --gs.depth;
    // With keep_close the next token stays unread, so that parse_labelled_block can place the
    // items and settle the references first.
    if (!keep_close) advance();
}

void parse_include() {
    advance();
    expect(WD_MT_STRING);
    // The file is opened while its name is still the current token, so the following advance()
    // delivers the first token of the new file. Reading one token earlier would put a token of the
    // outer file in front of the included text.
    WdMenuInclude(gs.tok.text);
    advance();
}

void parse_assignment() {
    // The text is used for a new name and for an existing variable alike, so the scanner has to
    // supply it for both token kinds.
    std::string name = gs.tok.text;
    advance();
    expect(WD_MT_EQUAL);
    advance();
    // The expression is read completely before the variable is set, so with X at 2, "X = X + 1"
    // uses the old value and stores 3.
    double v = finite_expr(false);
    WdMenuVarSet(name, v);
}

void parse_item() {
    const WdMenuKeyword& kw = kw_of(gs.tok);
    int type = kw.code;
    advance();
    bool has_label = gs.tok.kind == WD_MT_STRING || gs.tok.kind == WD_MT_LPAREN;
    WdTextList label;
    if (has_label) {
        label = parse_label_list();
        advance();
    }
    // These two keywords are known to the scanner but stop the load here, before their labels are
    // checked or an item is made.
    if (type == WD_IT_FIXEDMENU || type == WD_IT_SLIDER) {
        std::string m = std::string("The menu item ") + kw.word + " is not yet implemented";
        WdMenuError(m.c_str());
    }
    std::string name = type == WD_IT_INPUTFIELD ? WdFieldTypeName(kw.field) : WdMenuItemTypeName(type);
    bool no_label_type =
        type == WD_IT_ATTDIALOGBOX || type == WD_IT_FINALBUTTONS || type == WD_IT_SEPARATOR;
    if (no_label_type && has_label) WdMenuError((name + " cannot have a label.\n").c_str());
    // Stopping here also protects the merge below, which takes label.front() for a PullDown.
    if (!no_label_type && !has_label) WdMenuError((name + " must have a label.\n").c_str());

    WdMenuItem* item = nullptr;
    if (type == WD_IT_PULLDOWN) {
        // menus of the same title merge
        for (WdMenuItem* c = gs.parent->child; c; c = c->next) {
            // Letter case is ignored, so "File" and "FILE" under the same parent are one menu. The
            // existing item keeps its label, and the attributes and block that follow are added to
            // it.
            if (c->type == WD_IT_PULLDOWN && c->Label() && equal_no_case(*c->Label(), label.front())) {
                item = c;
                break;
            }
        }
    }
    if (!item) {
        // The pair is checked with the parent as written, before dialog_holder puts a button in
        // between. A DialogBox in the menu bar is thus judged as a child of the MenuBar and not of
        // the MenuButton made for it.
        if (!LegalMenuChild(gs.parent->type, type)) WdMenuError(nullptr);
        WdMenuItem* under = type == WD_IT_DIALOGBOX ? dialog_holder(gs.parent) : gs.parent;
        item = new_item(under, type, kw.field);
        item->label = label;
    }
    // Makes this the item that a following "{" belongs to; parse_element opens the block under
    // gs.item.
    gs.item = item;
    gs.item_type = type;
    parse_attributes();
}

// A copy of a block placed inside that same block would hold itself without end. For a RefCopy
// inside the block it names, or inside a block built (or copied) from it, the chain of blocks
// from the one named to the reference ("X -> Y -> X"); empty otherwise.
std::string reference_loop(const std::string& label) {
    std::vector<std::string> chain;
    // The direct case: while X is being built, a RefCopy to X gives "X -> X".
    auto open = std::find(gs.building.begin(), gs.building.end(), label);
    if (open != gs.building.end()) {
        chain.assign(open, gs.building.end());
    } else if (auto b = gs.built.find(label); b != gs.built.end()) {
        // The indirect case: block X holds a RefCopy to Y, and Y is now being built at that place.
        // Walking up from the current parent meets an item of X, so a RefCopy to X in Y gives "X
        // -> Y -> X".
        for (const WdMenuItem* p = gs.parent; p && chain.empty(); p = p->parent) {
            if (std::find(b->second.items.begin(), b->second.items.end(), p) != b->second.items.end()) {
                chain.push_back(label);
                chain.insert(chain.end(), gs.building.begin(), gs.building.end());
            }
        }
    }
    if (chain.empty()) return {};
    std::string path;
    for (const std::string& l : chain) path += l + " -> ";
    return path + label;
}

void parse_reference() {
    bool copy = is_kw(gs.tok, "RefCopy");
    advance();
    if (!is_item_kw(gs.tok)) syntax_error();
    int type = kw_of(gs.tok).code;
    advance();
    expect(WD_MT_NAME);
    auto ref = std::make_unique<MenuRef>();
    // Worked out now because it depends on the current parent and on the blocks being built. It is
    // only stored: the text is used if the reference is still unresolved at the end of the load.
    if (copy) ref->loop = reference_loop(gs.tok.text);
    ref->kind = copy ? 0 : 1;
    ref->label = gs.tok.text;
    ref->line = WdMenuLine();
    if (copy) {
        ref->parent = type == WD_IT_DIALOGBOX ? dialog_holder(gs.parent) : gs.parent;
        // Keeps the reference's position among its siblings. Items read later are added behind it,
        // and take_place puts the finished block exactly here.
        ref->placeholder = WdMenuItemAlloc(ref->parent, WD_IT_SEPARATOR);
        if (!ref->placeholder) WdMenuError(nullptr);
    } else {
        int pt = gs.parent->type;
        if (pt != WD_IT_OPTIONBUTTON && pt != WD_IT_PUSHBUTTON && pt != WD_IT_RADIOBUTTON) {
            std::printf("Cannot set a RefJump on a menuitem of type: %s\n",
                        WdMenuItemTypeName(pt).c_str());
            std::fflush(stdout);
            WdMenuError(nullptr);
        }
        ref->parent = gs.parent;
    }
    // The reference must be in the list before its attributes are read, since WdAttrSet stores
    // them in gs.refs.back().
    gs.refs.push_back(std::move(ref));
    advance();
    // A RefJump takes no attributes; an attribute keyword after it reaches parse_element and is a
    // syntax error.
    if (copy) {
        gs.item_type = kRefType;
        parse_attributes();
    }
}

// Sets the stored attributes on the finished item, checked against the item's real type. This is
// where an attribute unsuitable for the block's item is refused, so the message names the
// reference and its line.
void apply_ref_attrs(const MenuRef& ref, WdMenuItem* item) {
    for (const WdParsedAttr& a : ref.attrs) {
        if (!WdAttrSet(a, item->type, item)) {
            std::fprintf(stderr, "Cannot set attribute from Ref: %s at approx. line number %d\n",
                         ref.label.c_str(), ref.line);
            std::fflush(stderr);
            WdMenuError(nullptr);
        }
    }
}

void parse_labelled_block(const std::string& label) {
    // Collects the copy references that precede the block in the text. The block is read once, for
    // the first of them, and the others receive copies of the result: three references mean one
    // reading and two copies.
    std::vector<MenuRef*> copies;
    for (const auto& r : gs.refs) {
        if (!r->resolved && r->kind == 0 && r->label == label) copies.push_back(r.get());
    }
    // A label may be used for a second block if new copy references to it are waiting by then.
    // Only without any does the load stop, with the message depending on whether the label was
    // built before.
    if (copies.empty()) {
        auto b = gs.built.find(label);
        if (b != gs.built.end()) {
            WdMenuError(("Duplicate label: " + label + " (a block with this label begins at line " +
                         std::to_string(b->second.line) + ")")
                            .c_str());
        }
        WdMenuError(("There is no RefCopy to: " + label).c_str());
    }
    // The set is fixed before the block is read. A RefCopy to the same label inside the block
    // becomes a new pending entry, and that is how a loop stays visible until the end of the load.
    for (MenuRef* r : copies) r->resolved = true;

    const int line = WdMenuLine();
    bool saved_in = gs.in_labelled;
    WdMenuItem* saved_first = gs.block_first;
    gs.in_labelled = true;
    gs.block_first = nullptr;
    gs.building.push_back(label);
    // Items are created under the first reference's parent, behind its existing children;
    // take_place moves the first item to the right position afterwards.
    parse_block(copies.front()->parent, true);
    gs.building.pop_back();
    WdMenuItem* first = gs.block_first;
    gs.in_labelled = saved_in;
    gs.block_first = saved_first;
    // Reached, for example, when the block holds nothing but assignments.
    if (!first) WdMenuError(("There is no menu item in the block: " + label).c_str());

    std::vector<WdMenuItem*> made;
    for (std::size_t i = 1; i < copies.size(); ++i) {
        MenuRef* r = copies[i];
        WdMenuItem* under = first->type == WD_IT_DIALOGBOX ? dialog_holder(r->parent) : r->parent;
        WdMenuItem* copy = copy_subtree(first, under);
        if (!copy) WdMenuError(nullptr);
        apply_ref_attrs(*r, copy);
        take_place(r->placeholder, copy);
        made.push_back(copy);
    }
    take_place(copies.front()->placeholder, first);
    // The first reference's attributes are set last on purpose. Before the loop they would already
    // be on the item from which the copies are made, and so would reach the other references.
    apply_ref_attrs(*copies.front(), first);
    // try_emplace keeps the entry of an earlier block with this label, so the line stays that of
    // the first block while the items of later ones are added.
    BuiltBlock& built = gs.built.try_emplace(label, BuiltBlock{line, {}}).first->second;
    built.items.push_back(first);
    built.items.insert(built.items.end(), made.begin(), made.end());
    if (first->type == WD_IT_DIALOGBOX) {
        WdDialogRegister(label, first);
        for (WdMenuItem* c : made) WdDialogRegister(label, c);
    }
    // Jumps share the one first dialog and get no copy. They have to come before the block, and at
    // least one RefCopy to the label must exist too, since without one the function has already
    // stopped.
    for (const auto& r : gs.refs) {
        if (r->resolved || r->kind != 1 || r->label != label) continue;
        if (first->type != WD_IT_DIALOGBOX) WdMenuError("RefJump can only refer to a DialogBox");
        WdItemSetJump(r->parent, first);
        r->resolved = true;
    }
    // Drops the settled references, whose placeholders are no longer in the tree. The pointers in
    // copies are invalid from here on.
    std::erase_if(gs.refs, [](const std::unique_ptr<MenuRef>& r) { return r->resolved; });
    // With no current item, a "{" that opens the contents of the next labelled block is a syntax
    // error instead of attaching to an item of this one.
    gs.item = nullptr;
    gs.item_type = -1;
    advance();
}

void parse_element() {
    // A reference to the current token, not a copy: it changes with each advance(), so it is only
    // used to choose the branch.
    const WdMenuToken& t = gs.tok;
    if (t.kind == WD_MT_LBRACE) {
        // A bare block belongs to the item declared last, whose label and attributes have just
        // been read.
        if (!gs.item) syntax_error();
        parse_block(gs.item);
    } else if (is_item_kw(t)) {
        parse_item();
    } else if (is_kw(t, "RefCopy") || is_kw(t, "RefJump")) {
        parse_reference();
    } else if (t.kind == WD_MT_INCLUDE) {
        parse_include();
    } else if (t.kind == WD_MT_NAME || t.kind == WD_MT_VARIABLE) {
        parse_assignment();
    } else {
        syntax_error();
    }
}

void parse_menubar() {
    if (is_kw(gs.tok, "PopUp")) WdMenuError("The menu item PopUp is not yet implemented");
    if (gs.parent->type != WD_IT_MAINWINDOW) {
        WdMenuErrorBox("MenuBar cannot be a child of: " + WdMenuItemTypeName(gs.parent->type) + "\n");
        WdMenuError(nullptr);
    }
    // Further MenuBar sections add to the same bar. A text given later replaces the label, while
    // the prompt "# " is set only when the bar has none.
    if (!gs.menubar) gs.menubar = new_item(gs.main, WD_IT_MENUBAR, 0);
    advance();
    if (gs.tok.kind == WD_MT_STRING) {
        gs.menubar->label = {gs.tok.text};
        if (gs.menubar->prompt.empty()) gs.menubar->prompt = {"# "};
        advance();
    }
    gs.item = gs.menubar;
    gs.item_type = WD_IT_MENUBAR;
    parse_attributes();
    parse_block(gs.menubar);
}

void parse_toolbar() {
    advance();
    expect(WD_MT_STRING);
    WdMenuItem* bar = nullptr;
    // Like pull-down menus, tool bars with the same title merge, whatever the letter case.
    for (WdMenuItem* c = gs.main->child; c; c = c->next) {
        if (c->type == WD_IT_TOOLBAR && c->Label() && equal_no_case(*c->Label(), gs.tok.text)) {
            bar = c;
            break;
        }
    }
    if (!bar) {
        bar = new_item(gs.main, WD_IT_TOOLBAR, 0);
        bar->label = {gs.tok.text};
    }
    advance();
    gs.item = bar;
    gs.item_type = WD_IT_TOOLBAR;
    parse_attributes();
    parse_block(bar);
}

void parse_definelist() {
    advance();
    expect(WD_MT_STRING);
    // Lists are placed under the Root item because WdAttrSet searches there for the Ident that a
    // List attribute names. That check runs during reading, so a list must be defined before it is
    // used.
    WdMenuItem* list = new_item(gs.root, WD_IT_DEFINELIST, 0);
    list->label = {gs.tok.text};
    advance();
    gs.item = list;
    gs.item_type = WD_IT_DEFINELIST;
    // At least one attribute is required, and unlike menu and tool bars a list has no block.
    if (!is_attr_kw(gs.tok)) syntax_error();
    parse_attributes();
}

void parse_definition() {
    const WdMenuToken& t = gs.tok;
    if (is_kw(t, "MenuBar") || is_kw(t, "PopUp")) {
        parse_menubar();
    } else if (is_kw(t, "ToolBar")) {
        parse_toolbar();
    } else if (is_kw(t, "DefineList")) {
        parse_definelist();
    } else if (t.kind == WD_MT_INCLUDE) {
        parse_include();
    } else if (t.kind == WD_MT_VARIABLE) {
        parse_assignment();
    } else if (t.kind == WD_MT_NAME) {
        // One more token decides between a label (":") and a new variable ("="). A word that is
        // already a layout variable arrives as WD_MT_VARIABLE and can only be assigned, so it
        // cannot serve as a label as well.
        std::string name = t.text;
        advance();
        if (gs.tok.kind == WD_MT_COLON) {
            advance();
            parse_labelled_block(name);
        } else if (gs.tok.kind == WD_MT_EQUAL) {
            advance();
            WdMenuVarSet(name, finite_expr(false));
        } else {
            syntax_error();
        }
    } else {
        syntax_error();
    }
}

void parse_description() {
    advance();
    expect(WD_MT_NAME);
    WdSetProgramName(gs.tok.text);
    advance();
    expect(WD_MT_COLON);
    advance();
    if (is_kw(gs.tok, "TarvoDbs") || is_kw(gs.tok, "TarvoJnl")) {
        int kind = is_kw(gs.tok, "TarvoDbs") ? WD_IT_TARVODBS : WD_IT_TARVOJNL;
        auto build = gs.jnl_hooks.build ? gs.jnl_hooks.build : &bare_jnl_dialog;
        // Has to be stored before parse_attributes, because the default attribute setter works on
        // gs.jnl_dialog.
        gs.jnl_dialog = build(gs.root, kind);
        if (!gs.jnl_dialog) WdMenuError(nullptr);
        gs.item = gs.jnl_dialog;
        gs.item_type = kind;
        advance();
        parse_attributes();
    }
    // A description with no definition after the program name and optional dialog is a syntax
    // error.
    if (gs.tok.kind == WD_MT_END) syntax_error();
    while (gs.tok.kind != WD_MT_END) parse_definition();
}

// The name of the first reference that never met its labelled block, or none.
const MenuRef* unresolved_ref() {
    for (const auto& r : gs.refs) {
        if (!r->resolved) return r.get();
    }
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- interfaces

bool LegalMenuChild(int parent_type, int child_type) {
    auto in = [parent_type](std::initializer_list<int> allowed) {
        for (int a : allowed) {
            if (a == parent_type) return true;
        }
        return false;
    };
    bool ok = false;
    std::string text;
    switch (child_type) {
        case WD_IT_ATTDIALOGBOX: ok = in({WD_IT_OPTIONBUTTON, WD_IT_PUSHBUTTON}); break;
        case WD_IT_DIALOGBOX:
            // MenuBar and PullDown are allowed because parse_item then has dialog_holder create a
            // button to carry the dialog.
            ok = in({WD_IT_FIXEDMENU, WD_IT_MENUBAR, WD_IT_MENUBUTTON, WD_IT_OPTIONBUTTON,
                     WD_IT_PULLDOWN, WD_IT_PUSHBUTTON});
            break;
        case WD_IT_FIXEDMENU:
        case WD_IT_MENUBUTTON:
        case WD_IT_PULLDOWN: ok = in({WD_IT_FIXEDMENU, WD_IT_MENUBAR, WD_IT_PULLDOWN}); break;
        case WD_IT_MENUBAR:
        case WD_IT_TOOLBAR: ok = in({WD_IT_MAINWINDOW}); break;
        case WD_IT_OPTIONBUTTON: ok = in({WD_IT_OPTIONMENU}); break;
        case WD_IT_PUSHBUTTON:
            ok = in({WD_IT_ATTDIALOGBOX, WD_IT_DIALOGBOX, WD_IT_LABEL, WD_IT_OPTIONBUTTON,
                     WD_IT_PULLDOWN, WD_IT_RADIOBUTTON, WD_IT_SELECTION, WD_IT_TOOLBAR});
            break;
        case WD_IT_RADIOBUTTON: ok = in({WD_IT_RADIOBOX}); break;
        case WD_IT_SEPARATOR:
            ok = in({WD_IT_ATTDIALOGBOX, WD_IT_DIALOGBOX, WD_IT_FIXEDMENU, WD_IT_LABEL,
                     WD_IT_OPTIONBUTTON, WD_IT_PULLDOWN, WD_IT_RADIOBUTTON, WD_IT_SELECTION});
            break;
        case WD_IT_TARVODBS:
        case WD_IT_TARVOJNL: ok = in({WD_IT_ROOT}); break;
        case WD_IT_FINALBUTTONS: case WD_IT_INPUTFIELD: case WD_IT_LABEL: case WD_IT_LISTBOX:
        case WD_IT_MATRIX: case WD_IT_MLISTBOX: case WD_IT_OPTIONMENU: case WD_IT_PFLISTBOX:
        case WD_IT_RADIOBOX: case WD_IT_SELECTION: case WD_IT_SLIDER: case WD_IT_TEXTEDIT:
        case WD_IT_TOGGLEBUTTON:
            ok = in({WD_IT_ATTDIALOGBOX, WD_IT_DIALOGBOX, WD_IT_LABEL, WD_IT_OPTIONBUTTON,
                     WD_IT_RADIOBUTTON, WD_IT_SELECTION});
            break;
        default:
            text = "Unknown menuitem: " + WdMenuItemTypeName(child_type) + "  Number: " +
                   std::to_string(child_type) + "\nidentified in routine: LegalMenuChild\n";
            break;
    }
    if (ok) return true;
    // Added to the text so far, so an unknown child type shows both messages in one box.
    text += WdMenuItemTypeName(child_type) + " cannot be a child of: " +
            WdMenuItemTypeName(parent_type) + "\n";
    WdMenuErrorBox(text);
    return false;
}

bool WdAttrSet(const WdParsedAttr& attr, int current_type, WdMenuItem* item) {
    // Nothing is checked in this mode and the item argument is ignored; the attribute goes to the
    // newest reference and is tried out later by apply_ref_attrs.
    if (current_type == kRefType) {
        if (gs.refs.empty()) return false;
        MenuRef& ref = *gs.refs.back();
        if (static_cast<int>(ref.attrs.size()) >= kMaxRefAttrs) {
            std::fprintf(stderr, "Too many attributes on Ref: %s\n", ref.label.c_str());
            std::fprintf(stderr, "Only %d attributes allowed.\n", kMaxRefAttrs);
            std::fflush(stderr);
            return false;
        }
        ref.attrs.push_back(attr);
        return true;
    }
    if (!item) return false;
    const std::string attr_name = WdAttrName(attr.code);
    std::string name = item_name(item, current_type);
    if (current_type == WD_IT_TARVODBS || current_type == WD_IT_TARVOJNL) {
        auto set = gs.jnl_hooks.set_attrib ? gs.jnl_hooks.set_attrib : &bare_jnl_attrib;
        if (set(attr.code, attr.value)) return true;
        WdMenuErrorBox("The " + attr_name + " attribute cannot be used with " + name + "\n");
        return false;
    }

    WdAttrValue value = attr.value;
    std::string error;
    if (attr.code == WD_A_LIST || attr.code == WD_A_NOTFROMLIST || attr.code == WD_A_UPDATELIST) {
        // Every name is looked up, with letter case significant, so one box can report all the
        // missing lists together.
        for (const std::string& t : value.list) {
            bool found = false;
            for (WdMenuItem* c = gs.root ? gs.root->child : nullptr; c && !found; c = c->next) {
                found = c->type == WD_IT_DEFINELIST && c->Ident() && *c->Ident() == t;
            }
            if (!found) error += "There is no List with Ident: " + t + "\n";
        }
    } else if (attr.code == WD_A_TYPE) {
        WdAttrValue ft;
        // An InputField whose type code is 5 keeps the texts as given; for other items they are
        // turned into field type codes.
        bool file_field = current_type == WD_IT_INPUTFIELD &&
                          WdMenuItemGetAttrib(item, WD_A_TYPE, ft) && ft.integer == 5;
        if (!file_field) {
            // Field types: the first in .integer, all ten as decimal texts in .list.
            constexpr int kMaxTypes = 10;
            if (static_cast<int>(value.list.size()) > kMaxTypes) {
                error += "Too many arguments to Type attribute. Max allowed: " +
                         std::to_string(kMaxTypes) + "\n";
            }
            WdTextList codes;
            for (const std::string& t : value.list) {
                int code = WdFieldTypeCode(t);
                if (code == 0) error += "Illegal type specification: " + t + "\n";
                codes.push_back(std::to_string(code));
            }
            while (static_cast<int>(codes.size()) < kMaxTypes) codes.push_back("7");
            // Brings the list to exactly ten entries. Texts with the codes 2 and 4 give "2", "4"
            // and eight times "7", with 2 in integer. Cutting only happens after too many
            // arguments, when the error below refuses the attribute anyway; the padding ensures
            // that front() exists.
            codes.resize(kMaxTypes);
            value = WdAttrValue::List(codes);
            value.integer = std::stoi(codes.front());
        }
    }
    if (!error.empty()) {
        WdMenuErrorBox(error + "Error in the argument for the " + attr_name + " attribute in " +
                       name + " declaration\n");
        return false;
    }
    if (!WdMenuItemSetAttrib(item, attr.code, value)) {
        WdMenuErrorBox("The " + attr_name + " attribute cannot be used with " + name + "\n");
        return false;
    }
    // The result of this second setting is not tested, so it does not affect the value returned.
    if (attr.code == WD_A_VALIDATE) WdMenuItemSetAttrib(item, WD_A_VALIDATION, WdAttrValue::Int(-1));
    return true;
}

void WdRefCopyForItem(const WdMenuItem* source, WdMenuItem* copy) {
    if (!source || !copy) return;
    for (const auto& r : gs.refs) {
        // Only the source's own references match, not those of its children, for which the hook
        // has to run when they are copied themselves.
        if (r->resolved || r->parent != source) continue;
        if (r->kind == 1 && copy->type != WD_IT_OPTIONBUTTON && copy->type != WD_IT_PUSHBUTTON &&
            copy->type != WD_IT_RADIOBUTTON) {
            std::printf("Cannot set a RefJump on a menuitem of type: %s\n",
                        WdMenuItemTypeName(copy->type).c_str());
            std::fflush(stdout);
            return;
        }
        // The new entry waits for the same label with the same attributes, line and loop text. If
        // a button with a RefCopy to D is copied twice, three references are pending, and the one
        // block D later serves them all.
        auto again = std::make_unique<MenuRef>();
        again->kind = r->kind;
        again->label = r->label;
        again->line = r->line;
        again->attrs = r->attrs;
        again->loop = r->loop;
        again->parent = copy;
        if (r->kind == 0) {
            again->placeholder = WdMenuItemAlloc(copy, WD_IT_SEPARATOR);
            if (!again->placeholder) return;
        }
        gs.refs.push_back(std::move(again));
        // The loop must end here, since push_back may have moved the vector's storage and left its
        // iterators invalid.
        return;
    }
}

void WdSetJnlDbsHooks(const WdJnlDbsHooks& hooks) { gs.jnl_hooks = hooks; }

WdMenuItem* WdLoadMenuDescription(WdMenuItem* main_item) {
    WdMenuTypesRegister();
    // The hooks are installed from outside before the load, so they are carried across the reset
    // of the grammar state.
    WdJnlDbsHooks hooks = gs.jnl_hooks;
    gs = GrammarState{};
    gs.jnl_hooks = hooks;
    gs.main = main_item;
    gs.root = main_item ? main_item->parent : nullptr;
    gs.parent = main_item;
    // Needed while the tree is built: copying an item with pending references has to register them
    // for the copy. It is removed at the end of the load, when no references are kept any more.
    WdSetRefCopyHook(&WdRefCopyForItem);

    int status = 0;
    WdText file = GetArgText("MENUFILE", status);
    // The scanner is given a view into file, which stays alive until the load returns. Without a
    // usable MENUFILE argument it gets an empty name.
    WdMenuScanBegin(status == 0 && file ? std::string_view(*file) : std::string_view());
    parse_description();
    if (const MenuRef* r = unresolved_ref()) {
        const char* kind = r->kind == 0 ? "RefCopy" : "RefJump";
        auto b = gs.built.find(r->label);
        const std::string at = " (line " + std::to_string(r->line) + ")";
        std::string m;
        // The loop has to be tested first. Its block is often in gs.built by now, and the next
        // branch would then report the reference as merely coming too late.
        if (!r->loop.empty()) {
            m = "A loop of references: the RefCopy to " + r->label + at + " lies inside the block " +
                r->label + " (" + r->loop + ")";
        } else if (b != gs.built.end()) {
            m = std::string("The ") + kind + " to: " + r->label + at +
                " comes after its labelled block (line " + std::to_string(b->second.line) +
                "); a reference must come before its block";
        } else {
            m = std::string("There is no labelled block for the ") + kind + " to: " + r->label + at;
        }
        WdMenuError(m.c_str());
    }
    WdMenuItem* menubar = gs.menubar;
    gs.refs.clear();
    WdMenuScanEnd();
    WdSetRefCopyHook(nullptr);
    if (!menubar) PRSTOP(1);
    return menubar;
}

void WdMenuResetForTests() {
    WdMenuScanEnd();
    // Keeps the dialog hooks, as the load does; everything else in the grammar state goes back to
    // its initial value.
    WdJnlDbsHooks hooks = gs.jnl_hooks;
    gs = GrammarState{};
    gs.jnl_hooks = hooks;
    WdSetRefCopyHook(nullptr);
}

}  // namespace quillane
