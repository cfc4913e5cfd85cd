// database/dalib/daio.cpp: the settings store's record-level access to the DS engine: the
// record access entries, the catalogue and the dynamic-array routines.
#include "database/dalib/daio.h"

#include <vector>

#include "database/ds/ds.h"

namespace quillane::daio {

void GetI(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, std::int32_t& value) {
    DSXI1(JGET, idtab, iarec, idfld, value);
}
void PutI(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, std::int32_t value) {
    DSXI1(JPUT, idtab, iarec, idfld, value);
}
void GetR(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, float& value) {
    DSXR1(JGET, idtab, iarec, idfld, value);
}
void PutR(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, float value) {
    DSXR1(JPUT, idtab, iarec, idfld, value);
}
void GetD(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, double& value) {
    DSXD1(JGET, idtab, iarec, idfld, value);
}
void PutD(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, double value) {
    DSXD1(JPUT, idtab, iarec, idfld, value);
}

// The size of text on entry decides how much is delivered, so a caller has to size it first, as
// TextKind::Get does with 80 blanks.
std::int32_t GetC(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, std::string& text) {
    std::int32_t count = 0;
    DSXC1(JGET, idtab, iarec, idfld, text, count);
    return count;
}
void PutC(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, std::string_view text,
          std::int32_t count) {
    // DSXC1 serves both directions through one string argument, so the put works on a copy and the
    // caller's text may be read-only.
    std::string copy(text);
    DSXC1(JPUT, idtab, iarec, idfld, copy, count);
}

// The answer depends on the directory that is current, so the store calls this only after
// switching into the settings directory.
void FieldId(std::string_view name, std::int32_t& idtab, std::int32_t& idfld, std::int32_t& kind,
             std::int32_t& status) {
    DSFLID(name, idtab, idfld, kind, status);
}

void NewRecord(std::int32_t idtab, std::int32_t& iarec, std::int32_t& status) {
    DSNEWF(idtab, iarec, status);
}

void DeleteRecord(std::int32_t idtab, std::int32_t iarec) { DSDELR(idtab, iarec); }

// The engine reports declared and used lengths together; only the used one is handed on.
std::int32_t DynLength(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld) {
    std::int32_t declared = 0, used = 0, sdeclared = 0, sused = 0;
    DSFLEN(idtab, iarec, idfld, declared, used, sdeclared, sused);
    return used;
}

void DynI(std::int32_t op, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld,
          std::int32_t ipos, std::int32_t& n, std::int32_t* values) {
    DEDYIA(op, idtab, iarec, idfld, ipos, n, values);
}
void DynR(std::int32_t op, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld,
          std::int32_t ipos, std::int32_t& n, float* values) {
    DEDYAR(op, idtab, iarec, idfld, ipos, n, values);
}
// For a get, n is the room on entry and the number delivered on return, so texts must hold n
// strings before the call. A negative n gives the engine an empty list.
void DynC(std::int32_t op, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld,
          std::int32_t ipos, std::int32_t& n, std::string* texts, std::int32_t len) {
    // The engine takes the element length from the texts themselves.
    std::vector<std::string> work(texts, texts + std::max(n, 0));
    // Every element must have the same length, so shorter ones are padded with blanks and longer
    // ones are cut to len.
    for (std::string& t : work) t.resize(static_cast<std::size_t>(len), ' ');
    DEDYAC(op, idtab, iarec, idfld, ipos, n, work.data());
    if (op == JGET) {
        // Only the part both strings have is replaced, and the caller's strings keep their sizes.
        // With len 24, a string of 30 gets its first 24 characters renewed and keeps its last 6,
        // while a string of 10 receives 10.
        for (std::int32_t i = 0; i < n; ++i) {
            const std::size_t k = std::min(texts[i].size(), work[i].size());
            texts[i].replace(0, k, work[i], 0, k);
        }
    }
}

}  // namespace quillane::daio
