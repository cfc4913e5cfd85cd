// database/dalib/dastore.h: what the settings store's source files share: the tables and their
// resolved identifiers, key preparation, the find by key and the directory bracket. Private to
// database/dalib.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillane::da {

// The eight tables, in their order of definition.
enum class Table { DIC, DRC, DDC, DCC, DIA, DRA, DDA, DCA };

// A table's id and its fields' ids (def, cur, res for single settings; arr for arrays).
struct TableIds {
    std::int32_t table = 0, nfl = 0, key = 0, def = 0, cur = 0, res = 0, arr = 0;
};

// The engine's symbolic codes the store uses, fetched by name once.
struct Codes {
    std::int32_t jget = 0, jput = 0, jnoadr = 0, jnone = 0, jallnx = 0, jallpv = 0, japp = 0;
};
const Codes& ResolvedCodes();

// Identifiers of a table, looked up by name at the first use and kept for the run; call inside
// the bracket (the settings directory current).
const TableIds& Ids(Table t);

// The key cut or blank-padded to width and upper-cased.
std::string Key(std::string_view key, std::size_t width);

// RECORD of the entry with the prepared key, or -1.
std::int32_t Find(Table t, const std::string& key);

// Switches into the settings directory; false (reported under routine, nothing switched) when
// that cannot be done. Leave switches back.
bool Enter(std::string_view routine);
void Leave();

}  // namespace quillane::da
