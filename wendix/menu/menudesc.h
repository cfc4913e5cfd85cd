// wendix/menu/menudesc.h: the menu description: where its text comes from (the built-in text or
// the file of MENUFILE, with include files), the scanner, layout variables, the load-error
// report, and the grammar that builds the item tree while the text is read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "wendix/model/items.h"

namespace quillane {

// ---------------------------------------------------------------- loading

// Loads the whole description into the main item (its parent, the Root item, receives the
// declared program name, the start-up dialog and the named lists). Returns the MenuBar item the
// description created; without one the program stops with exit code 1 and no message.
// Every load error stops the program (PRSTOP(1)) after its report.
WdMenuItem* WdLoadMenuDescription(WdMenuItem* main_item);

// The built-in description: its lines in order, ended by a null entry.
const char* const* WdBuiltinMenuLines();

// ---------------------------------------------------------------- scanner

// Token kinds of the scanner.
enum WdMenuTok : int {
    WD_MT_END = 0,
    WD_MT_NAME,       // a word that is no keyword and no layout variable (text)
    WD_MT_STRING,     // a quoted text (text)
    WD_MT_VARIABLE,   // a layout variable (integer: its index)
    WD_MT_INTEGER,    // integer
    WD_MT_REAL,       // real (the double)
    WD_MT_KEYWORD,    // integer: the keyword's index in WdMenuKeywords()
    WD_MT_INCLUDE,    // "#include" or "#INCLUDE"
    WD_MT_COLON, WD_MT_LBRACE, WD_MT_RBRACE, WD_MT_LPAREN, WD_MT_RPAREN, WD_MT_COMMA,
    WD_MT_EQUAL, WD_MT_PLUS, WD_MT_MINUS,
    // Interval tokens: the openers switch the scanner into interval mode, the closers back.
    WD_MT_IV_OPEN_INCL,   // "["
    WD_MT_IV_OPEN_EXCL,   // "<"
    WD_MT_IV_OPEN_NONE,   // "*" in normal mode
    WD_MT_IV_CLOSE_INCL,  // "]"
    WD_MT_IV_CLOSE_EXCL,  // ">"
    WD_MT_IV_CLOSE_NONE,  // "*" in interval mode
};

struct WdMenuToken {
    int kind = WD_MT_END;
    std::string text;
    std::int64_t integer = 0;
    double real = 0.0;
};

// Keyword classes: what a keyword builds or how its argument is written.
enum WdMenuKwClass : int {
    WD_KW_ITEM,       // item keyword (code: item type; field: field type of an InputField)
    WD_KW_OTHER,      // MenuBar, PopUp, ToolBar, DefineList, RefCopy, RefJump, TarvoDbs, TarvoJnl
    WD_KW_A_TEXT,     // attribute with a quoted text (code: attribute code)
    WD_KW_A_LIST,     // attribute with one text or a parenthesised list of texts
    WD_KW_A_INT,      // attribute with an integer literal
    WD_KW_A_POS,      // attribute with a position "(x, y)"
    WD_KW_A_BOUNDS,   // Bounds with intervals
    WD_KW_A_NAME,     // attribute with a callback name
    WD_KW_A_FLAG,     // attribute without argument
};
struct WdMenuKeyword {
    const char* word;
    int klass;
    int code;         // item type or attribute code; -1 for the "other" keywords
    int field;        // field type of an InputField keyword, else 0
};
// The 88 keywords, sorted by their character codes.
const std::vector<WdMenuKeyword>& WdMenuKeywords();

// The next character of the file (none: of the built-in text); EOF at the end. CR LF, a lone CR
// and LF each come as one newline; a NUL character or a read error stops the load.
int WdMenuReadChar(std::FILE* file);
// The next token.
WdMenuToken Wdzlook();
// Opens an include file through TARVO_WRK, TARVO_MAIN and TARVO_OFF and reads on from it (a
// directory on the way is passed over); a file found nowhere stops the load with "Cannot open
// menu file: " and the name, or, when only directories were found, with "... is a directory:
// cannot read it".
void WdMenuInclude(std::string_view name);
// The line number of the file being read.
int WdMenuLine();

// ---------------------------------------------------------------- layout variables

// Index of the variable (letter case ignored), or -1.
int WdMenuVarFind(std::string_view name);
// Creates the variable or sets it; returns its index. The 201st variable stops the load.
int WdMenuVarSet(std::string_view name, double value);
double WdMenuVarValue(int index);

// ---------------------------------------------------------------- load errors

// Composes the load-error report (pending case note, the message and a newline when given, the
// location), shows it in the "Error in menu file" box with a beep and stops with exit code 1.
[[noreturn]] void WdMenuError(const char* message);
// Shows one text at once in the "Error in menu file" box (beep, error icon).
void WdMenuErrorBox(const std::string& text);

// ---------------------------------------------------------------- grammar

// A parsed attribute as the grammar hands it on: the attribute code and its value (kText for
// texts and callback names, kTextList for lists, kInt for integers and flags, kPos, kBounds).
struct WdParsedAttr {
    int code = 0;
    WdAttrValue value;
    std::vector<WdBounds> intervals;   // Bounds: every interval given (value.bounds is the first)
};

// Applies one attribute to the item as the current item type (-99: to the last reference).
// True when it was set; on false the error text has been shown and the load must fail.
bool WdAttrSet(const WdParsedAttr& attr, int current_type, WdMenuItem* item);
// Whether the child type may be created under the parent type; a refused pair is shown in the
// "Error in menu file" box.
bool LegalMenuChild(int parent_type, int child_type);
// Called by the copy operations of PushButton, OptionButton and RadioButton: registers the first
// pending reference of the source item again for the copy.
void WdRefCopyForItem(const WdMenuItem* source, WdMenuItem* copy);

// The start-up file dialog (TarvoDbs / TarvoJnl): built under the Root item and served by its
// own attribute setter. Without hooks the loader makes a bare dialog "JnlDbs" that takes
// ActTxt, CbkUpd, CbkAcc and UpperCase.
struct WdJnlDbsHooks {
    WdMenuItem* (*build)(WdMenuItem* root, int kind) = nullptr;   // kind: WD_IT_TARVODBS/JNL
    int (*set_attrib)(int code, const WdAttrValue& value) = nullptr;
};
void WdSetJnlDbsHooks(const WdJnlDbsHooks& hooks);

// Forgets everything a load left behind (tests): references, variables, include files.
void WdMenuResetForTests();

}  // namespace quillane
