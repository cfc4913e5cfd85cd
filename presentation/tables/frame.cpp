// presentation/tables/frame.cpp: the print-table frame every PRINT table kind follows: the
// declaration of a table with its titles and columns, the start of its print, NOMENCLATURE,
// free text, headings, rows with the user's stop tested after each, and the deletion.
//
// The table kinds react to one thing, the writer's stop (PTSTOP), tested by every call below
// that returns a bool; it covers each way a print ends early. The user's stop; a line a print
// file did not take (status 122); and a start PTSPRT refused (status 90 a column wider than the
// destination's line, 91 a row folding past the row buffers, 120 a print file that cannot be
// opened), which the writer reports as it refuses it, so the first call after PtStart answers
// false and the kind returns before it writes a line. The print command then fails through
// PtWriteFailed. The other statuses are misuse that the writer refuses with its own status.
#include <string>
#include <vector>

#include "presentation/tables/tables.h"
#include "presentation/tables/tabint.h"
#include "print_table/orvane.h"
#include "print_table/orvelt.h"
#include "shell/results/results.h"
#include "support/messag/messag.h"

namespace quillane {
namespace {

constexpr std::size_t kLine = 72;   // a title, description or free text line
constexpr std::int32_t kGroup = 1;  // every column and row call of the table kinds
constexpr std::int32_t kKind = 3;   // the table kind of every PRINT table

std::string Line(std::string_view text) {
    std::string line(text.substr(0, std::min(text.size(), kLine)));
    line.resize(kLine, ' ');
    return line;
}

}  // namespace

void PtPageWidth() { PTPWMD(); }

std::int32_t PtStart(const PtDefinition& table, bool page_width) {
    if (page_width) PtPageWidth();
    int st = 0;
    std::int32_t handle = 0;
    bool exists = false;
    PTOTAB(table.name, kKind, handle, exists, st);
    // A table of that name left by an earlier command: delete it and declare again. The writer
    // holds at most a few tables, so this ends after one deletion.
    while (exists) {
        PTCTAB(table.name, st);
        PTOTAB(table.name, kKind, handle, exists, st);
    }
    for (std::string_view title : table.titles) PTTITL(handle, Line(title), st);
    PTBCOL(handle, st);
    std::int32_t number = 0;
    for (const PtColumn& c : table.columns) {
        ++number;
        // A description longer than a line is given whole: the NOMENCLATURE wraps it.
        std::string description(c.description);
        if (description.size() < kLine) description.resize(kLine, ' ');
        PTDCOL(handle, kGroup, number, c.heading, description, c.format, st);
        PTCWID(handle, kGroup, number, c.width, c.decimals, st);
    }
    PTLAYT(handle, st);
    PTETAB(handle, st);
    PTSPRT(table.name, handle, st);
    return handle;
}

bool PtNomenclature(std::int32_t handle) {
    int st = 0;
    PTNOME(handle, st);
    return !PTSTOP();
}

bool PtText(std::int32_t handle, std::span<const std::string> lines) {
    int st = 0;
    for (const std::string& l : lines) PTTEXT(handle, Line(l.empty() ? " " : l), st);
    return !PTSTOP();
}

bool PtText(std::int32_t handle, std::string_view line) {
    const std::string one(line);
    return PtText(handle, std::span<const std::string>(&one, 1));
}

bool PtHeadings(std::int32_t handle) {
    int st = 0;
    std::int32_t mode = 2;
    PTPAGE(handle, mode, st);
    return !PTSTOP();
}

void PtNoPageHeadings() {
    const std::vector<std::string> none;
    MAIHDG(none, 0, false, 0);
    SUBHDG(none, 0, false, 0);
    TABHDG(none, 0, 0);
}

void PtPut(std::int32_t handle, std::int32_t column, float value) {
    int st = 0;
    PTPREA(handle, kGroup, column, value, st);
}
void PtPut(std::int32_t handle, std::int32_t column, std::int32_t value) {
    int st = 0;
    PTPINT(handle, kGroup, column, value, st);
}
void PtPut(std::int32_t handle, std::int32_t column, std::string_view text) {
    int st = 0;
    PTPTXT(handle, kGroup, column, text, st);
}

bool PtRow(std::int32_t handle) {
    int st = 0;
    PTEROW(handle, st);
    return !PTSTOP();
}

void PtDelete(std::string_view name) {
    int st = 0;
    PTCTAB(name, st);
}

namespace pt {

std::string VariableNote(std::string_view variable, std::string_view then, std::string_view result,
                         std::string_view values, std::string_view command) {
    if (then.empty()) return {};
    const std::string now = RsTransferStamp(variable), name = Trimmed(variable);
    if (now == Trimmed(then)) return {};
    RsStaleWarning({"Response variable", "variable", name, now.empty()}, result, values, "CHANGE", command);
    return now.empty() ? " (variable deleted since)" : " (variable changed since)";
}

std::vector<std::string> Wrapped(std::string_view text, std::string_view indent) {
    constexpr std::size_t kWidth = 72;
    std::vector<std::string> lines(1);
    std::size_t at = 0;
    while (at < text.size()) {
        // The next word with the blanks before it; the first line keeps its own leading blanks.
        std::size_t end = text.find_first_not_of(' ', at);
        if (end == std::string_view::npos) break;
        end = std::min(text.find(' ', end), text.size());
        std::string_view word = text.substr(at, end - at);
        if (lines.back().size() + word.size() > kWidth && !Trimmed(lines.back()).empty()) {
            lines.emplace_back(indent);
            word = Trimmed(word);
        }
        lines.back() += word;
        at = end;
    }
    return lines;
}

}  // namespace pt
}  // namespace quillane
