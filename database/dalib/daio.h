// database/dalib/daio.h: the settings store's one road to the DS engine's record level: field
// values of one RECORD, names resolved through the catalogue, RECORDs created and deleted with
// their dynamic arrays, and dynamic-array transfers. Private to database/dalib.
//
// Every routine here forwards to the engine with its own semantics (see ds.h); the store
// never touches DS memory itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillane::daio {

// One value of a scalar field: integer (also JIKEY), real, double.
void GetI(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, std::int32_t& value);
void PutI(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, std::int32_t value);
void GetR(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, float& value);
void PutR(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, float value);
void GetD(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, double& value);
void PutD(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, double value);
// A text field (JCVAF, JCKEY): the get fills text blank-padded to its size on entry and returns
// the stored length; the put stores the first count characters of text (blanks past its end).
std::int32_t GetC(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, std::string& text);
void PutC(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, std::string_view text,
          std::int32_t count);

// "TAB.FLD" (or "TAB") through the current directory's catalogue: status 0, or -1 unknown.
void FieldId(std::string_view name, std::int32_t& idtab, std::int32_t& idfld, std::int32_t& kind,
             std::int32_t& status);
// A new RECORD with its dynamic arrays prepared; status of the creation.
void NewRecord(std::int32_t idtab, std::int32_t& iarec, std::int32_t& status);
// Deletes the RECORD together with its dynamic arrays.
void DeleteRecord(std::int32_t idtab, std::int32_t iarec);
// Number of values of a dynamic-array field: -1 when it never received one.
std::int32_t DynLength(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld);
// Dynamic-array transfers (op JPUT, JGET, JAPP): n values from position ipos; n returns the
// number delivered by a get. Texts are n strings, each of length len.
void DynI(std::int32_t op, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld,
          std::int32_t ipos, std::int32_t& n, std::int32_t* values);
void DynR(std::int32_t op, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld,
          std::int32_t ipos, std::int32_t& n, float* values);
void DynC(std::int32_t op, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld,
          std::int32_t ipos, std::int32_t& n, std::string* texts, std::int32_t len);

}  // namespace quillane::daio
