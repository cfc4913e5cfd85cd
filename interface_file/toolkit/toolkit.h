// interface_file/toolkit/toolkit.h: the interface-file toolkit: its start (VESKOL), the area
// table of the storage system's common-data areas, the start counter and restart flag, its
// version record and the numeric-model report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillane {

// Starts the toolkit and the storage system. print_unit becomes the library's print unit;
// message_unit -1 silences the storage traces; area_count 10 is replaced by 30 (returned);
// cd_units two units; nmd MD-files on md_units. error: 0, -1 (NMD above 99) or IERR.
void VESKOL(std::int32_t print_unit, std::int32_t message_unit, std::int32_t& area_count,
            const std::int32_t* cd_units, std::int32_t nmd, std::int32_t* md_units,
            std::int32_t& error);
// Takes the lowest free area: status 0, or -1 when none is free (area unchanged).
void AREGET(std::string_view tag, std::string_view description, std::int32_t& area,
            std::int32_t& status);
// Returns an area (-1: every used area): 0 returned, 1 was not in use, -1 bad number, -2 internal.
void AREREL(std::int32_t area, std::int32_t& status);
// Finds a used area by tag and description prefix: status 0 found, 1 not found. The
// description receives the full 50 characters found.
void AREFND(std::string_view tag, std::string& description, std::int32_t& area,
            std::int32_t& status);
// One area-table entry: status (-2 not opened, 0 free, 1 used, 2 internal), tag, description.
void AREINF(std::int32_t area, std::int32_t& status, std::string& tag, std::string& description);
void VESINC();
std::int32_t VESCNT();
void VESRST(bool flag);
bool VESRSQ();
// The MD-file units recorded at the start (1-based; 0 outside 1..NMD).
std::int32_t VESMDU(std::int32_t file);
// The toolkit's version record (texts as the support libraries' version routines fill them).
void VERSION_3(std::string& name, std::string& description, std::string& version,
               std::string& impl_update, std::string& remark, std::string& build_date);
// The interface-file library's version record (the precision tag of the storage system is
// built from it).
void VERSION_4(std::string& name, std::string& description, std::string& version,
               std::string& impl_update, std::string& remark, std::string& build_date);
// Writes the numeric-model report to the unit.
void NUMRPT(std::int32_t unit);
// Back to the state of program start; for tests.
void ToolkitResetForTests();

}  // namespace quillane
