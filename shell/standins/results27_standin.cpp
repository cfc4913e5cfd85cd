// shell/standins/results27_standin.cpp: STAND-IN for the result data model's name list until
// its data-set routines land; delete this file then. It lists the names of the field whose
// type begins with the type (all for a blank type), without the fixed type groups and the
// natural order of points.
#include "eflib/eflib.h"
#include "shell/standins/standins.h"

namespace quillane {

void RSNAML(std::string_view field, std::string_view type, std::int32_t capacity, std::int32_t& count,
            std::string* names) {
    count = 0;
    EFFLNA(field, type, capacity, count, names, 0);
}

}  // namespace quillane
