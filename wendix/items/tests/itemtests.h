// What the tests of the value and selection item types share: a fresh framework for each test,
// with the messages captured, and the captured texts read back.
#pragma once

#include <string>

#include "support/messag/messag.h"
#include "wendix/items/menutypes.h"
#include "wendix/items/valuetypes.h"
#include "wendix/menu/menudesc.h"
#include "wendix/model/conditions.h"
#include "wendix/model/protocol.h"
#include "wendix/model/registry.h"
#include "wendix/model/tests/msgcapture.h"
#include "wendix/model/values.h"
#include "wendix/services/cmdline.h"

namespace quillane::testing_support {

// Resets the item tree, the type modules, the menu language, the conditions, the command line
// and the protocol (messages at level 2), then reset_more (none: nothing more); captures the
// messages, registers the types through register_types and creates the root of program
// "QUILLANE" with an empty value buffer.
inline void start_item_types(void (*register_types)(), void (*reset_more)() = nullptr) {
    std::int32_t stars = 5, levels = 2;
    MESSAG(6, stars, levels);
    WdItemsResetForTests();
    WdMenuTypesResetForTests();
    WdValueTypesResetForTests();
    WdMenuResetForTests();
    WdCondResetForTests();
    WdCondInit();
    CmdLineReset();
    WdProtocolResetForTests();
    if (reset_more) reset_more();
    capture_messages();
    register_types();
    WdCreateRoot();
    WdSetProgramName(std::string("QUILLANE"));
    AICLBF();
}

// The texts delivered since the last call, joined; the list is emptied.
inline std::string delivered_texts() {
    std::string all;
    for (const Delivered& d : delivered()) all += d.text;
    delivered().clear();
    return all;
}

}  // namespace quillane::testing_support
