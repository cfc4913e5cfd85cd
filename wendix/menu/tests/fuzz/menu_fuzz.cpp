// Fuzz harness: a menu description from outside, loaded into a fresh item tree with every item
// type registered. Include files are searched only inside the scratch folder, which holds two
// small ones; an include name that climbs out of it ("..") is not tried. A load error stops the
// load through the stop handler, as the menu language asks: the harness catches it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cmake/fuzz/harness.h"
#include "support/messag/messag.h"
#include "wendix/items/menutypes.h"
#include "wendix/items/seltypes.h"
#include "wendix/items/valuetypes.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/menu/menudesc.h"
#include "wendix/model/conditions.h"
#include "wendix/model/items.h"
#include "wendix/model/protocol.h"
#include "wendix/services/cmdline.h"

using namespace quillane;

namespace {

void Prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    const auto inc = fuzz::Scratch() / "inc";
    std::filesystem::create_directories(inc);
    fuzz::WriteFile(inc / "items.men", "{ PushButton \"Included\" ActTxt \"Inc\" CbkAcc TSTREC }\n");
    fuzz::WriteFile(fuzz::Scratch() / "lists.men", "DefineList \"Sizes\" Ident \"SizeList\" Type \"Name\"\n");
    const std::string dir = fuzz::Scratch().string();
    setenv("TARVO_WRK", dir.c_str(), 1);
    setenv("TARVO_MAIN", dir.c_str(), 1);
    setenv("TARVO_OFF", dir.c_str(), 1);
    std::int32_t stars = 5, level = 2;
    MESSAG(6, stars, level);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Start("menu_description");
    Prepare();
    const std::string_view text = fuzz::Text(data, size);
    if (size > 16384 || text.find("..") != std::string_view::npos) return 0;
    const std::string path = fuzz::WriteScratch("main.men", text);

    WdItemsResetForTests();
    WdMenuTypesResetForTests();
    WdValueTypesResetForTests();
    WdMenuResetForTests();
    WdCondResetForTests();
    CmdLineReset();
    WdProtocolResetForTests();
    WdMsgResetForTests();
    WdMsgSetDisplay([](int, std::intptr_t, const std::string&) { return true; });
    static const bool verbose = std::getenv("QUILLANE_FUZZ_VERBOSE") != nullptr;
    if (verbose) WdMsgSetBoxHook([](int, const char*, const std::string& text, bool) {
        std::fprintf(stderr, "box: %s\n", text.c_str());
    });
    else WdMsgSetBoxHook([](int, const char*, const std::string&, bool) {});
    WdCondInit();
    WdCreateRoot();
    WdValueTypesRegister();
    WdSelTypesRegister();
    SetKnownArg("MENUFILE", path);
    try {
        if (WdLoadMenuDescription(WdMainItem())) WdCollectCondNames(WdMainItem());
    } catch (const fuzz::Stopped&) {
        // a load error: reported, and the program stops there
    }
    WdMenuResetForTests();
    return 0;
}
