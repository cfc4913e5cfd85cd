// wendix/services/progmode.h: programming mode of line mode: the symbol table (keyword,
// constants, variables, built-in functions and procedures), the scanner and parser of expression
// texts, the code of the stack machine and its evaluator, the random-number generator, and the
// listings of the Help menu's programming-mode entries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "wendix/menu/textlist.h"

namespace quillane {

// Symbol types (also the scanner's tokens for names).
enum WdTtySymType : int {
    WD_SYM_KEYWORD = 257,
    WD_SYM_CONSTANT = 258,
    WD_SYM_VARIABLE = 259,
    WD_SYM_PROCEDURE = 260,
    WD_SYM_FUNCTION = 261,
    WD_SYM_UNDEFINED = 262,
};
// Further tokens of the scanner; any other character is its own token, 0 the end of the text.
enum WdTtyLexToken : int { WD_TOK_NUMBER = 263, WD_TOK_STRING = 264, WD_TOK_POW = 265 };

// Status of a built-in routine.
enum WdTtyFnStatus : int {
    WD_FN_DONE = 0, WD_FN_ARGCOUNT = 1000, WD_FN_ARGVALUE = 1001, WD_FN_CANNOT = 1002,
};
// A built-in function: the argument values in source order; sets status (WdTtyFnStatus).
using WdTtyFunction = double (*)(const double* args, int count, int& status);
// A built-in procedure.
using WdTtyProcedure = int (*)(const double* args, int count, int& status);

struct WdTtySymbol {
    std::string name;
    WdText description;
    int type = WD_SYM_UNDEFINED;
    double value = 0.0;                   // constants and variables
    WdTtyFunction function = nullptr;     // functions
    WdTtyProcedure procedure = nullptr;   // procedures
};

// Fixed sizes.
inline constexpr int kWdTtyMaxSymbols = 1000;
inline constexpr int kWdTtyMaxCode = 1000;
inline constexpr int kWdTtyMaxStack = 1000;
inline constexpr int kWdTtyMaxStates = 150;
inline constexpr int kWdTtyMaxArgs = 99;

// Installs the keyword, constants, functions and procedure once (later calls do nothing) and
// seeds the random generator from the clock.
void WdTtySymInit();
// Appends a symbol; its number, or -1 when the table is full (reported as an error).
int WdTtySymInstall(std::string_view name, const WdText& description, int type, double value,
                    WdTtyFunction function = nullptr, WdTtyProcedure procedure = nullptr);
// The number of the last symbol of the name (letter case ignored), or -1.
int WdTtySymFind(std::string_view name);
// The symbol of the number; none (reported as an error) for an illegal number.
WdTtySymbol* WdTtySymGet(int number);
// Queues the symbol's description line and flushes it as information.
void WdTtySymShow(const WdTtySymbol* symbol);
// 1 set, 0 table full (no message), -1 the name exists and is no variable.
int WdTtySymSetVar(std::string_view name, const WdText& description, double value);
// The Help menu's listings, queued (the caller flushes): 0 constants, 1 functions,
// 2 procedures, 3 variables.
void WdTtySymHelp(int kind);

// ---------------------------------------------------------------- one expression text

// Sets the text (ending in a newline) that the scanner reads next.
void WdTtySetExpression(std::string_view text);
// Empties the code and the value stack.
void WdTtyCodeReset();
// Reads the text up to the first newline and compiles it: 1 success, 0 failure (reported).
int WdTtyParse();
// Runs the compiled code: 1 completed, 0 stopped by an error (reported).
int WdTtyRun();
// The scanner: the next token (a WdTtySymType, a WdTtyLexToken, a character, 0 at the end).
int WdYylook();

// What an expression hands to the command being typed: a value token (kind 1 whole number,
// kind 2 real) or a text to be scanned as line input (kind 0).
struct WdTtyInsertion {
    int kind = 0;
    std::string text;
    bool operator==(const WdTtyInsertion&) const = default;
};
// Line mode installs these to append to its token queue. Without hooks the insertions are
// collected and WdTtyTakeInsertions hands them over.
struct WdTtyInsertHooks {
    void (*insert_value)(int kind, const std::string& text) = nullptr;
    void (*insert_text)(const std::string& text) = nullptr;
};
void WdTtySetInsertHooks(const WdTtyInsertHooks& hooks);
std::vector<WdTtyInsertion> WdTtyTakeInsertions();

// Sets, parses and runs one expression text (a newline is appended when it has none); the
// insertions it made go to the hooks, or into out. 1 success, 0 failure.
int WdTtyEvaluate(std::string_view expression, std::vector<WdTtyInsertion>& out);
// Replaces every "$...$" expression of a command line (a "$" at the start or after a blank or
// tab opens one; the next "$" or the end of the line closes it) by what it inserts, blank
// separated. On a failing expression the rest of the line is dropped and the result is 0; out
// holds the line up to that point.
int WdTtyExpandLine(std::string_view line, std::string& out);

// Restores the start state: empty symbol table, no hooks (tests).
void WdTtyResetForTests();
// Seeds the random generator as setseed(n) does (tests).
void WdTtySeed(std::int32_t n);

}  // namespace quillane
