// database/ds/dsdump.cpp: the DS dump. For now it writes nothing: the fatal path and the frame
// search call it at the points where the dump belongs, and the full picture of the block
// replaces this body.

#include "database/ds/ds.h"

namespace quillane {

void DSDUMP(std::int32_t& /*iduni*/, std::int32_t& /*isect*/) {}

}  // namespace quillane
