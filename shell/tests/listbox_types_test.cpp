// Every list filled by a callback gets values of the kind its item declares: the program is
// started in this process on the built-in menu (every fragment) with a model that holds one
// object of each kind, each list's fill callback is run, and the kind of what it put into the
// data buffer is compared with the item's declared type.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/shell.h"
#include "support/auxlib/auxlib.h"
#include "wendix/buffers/buffers.h"
#include "wendix/linemode/journal.h"
#include "wendix/linemode/ttydriver.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/model/items.h"
#include "wendix/model/protocol.h"
#include "wendix/model/registry.h"
#include "wendix/model/startup.h"
#include "wendix/model/values.h"
#include "wendix/services/cmdline.h"
#include "wendix/services/sysserv.h"

namespace {

namespace fs = std::filesystem;
using namespace quillane;

struct Exited {
    int code;
};

std::string& Console() {
    static std::string text;
    return text;
}

// The buffer kinds that hold values of a declared field type.
bool KindFits(int field_type, const std::string& kind) {
    switch (field_type) {
        case WD_FT_INTEGER: return kind == "IVC" || kind == "INT";
        case WD_FT_REAL: return kind == "RVC" || kind == "REA";
        case WD_FT_DOUBLE: return kind == "DVC" || kind == "DBL";
        default: return kind == "TVC" || kind == "TXT";
    }
}

bool IsList(const WdMenuItem* item) {
    return item->type == WD_IT_LISTBOX || item->type == WD_IT_MLISTBOX || item->type == WD_IT_PFLISTBOX ||
           item->type == WD_IT_DEFINELIST;
}

// The next item of the tree in pre-order.
WdMenuItem* Next(WdMenuItem* item) {
    if (item->child) return item->child;
    while (item && !item->next) item = item->parent;
    return item ? item->next : nullptr;
}

// The commands that put one object of each kind into a new model.
const char* const kObjects[] = {
    "FILE READ WAMIT-RESULTS cyl/ cylinder",
    "SELECT DATA-SET COMMON",
    "CREATE WAVE-SPECTRUM SEA 'North Sea' PIERSON-MOSKOWITZ FULL-RANGE 6 10 2",
    "CREATE WAVE-SPECTRUM UD 'table' USER-SPECIFIED ( 0.5 1.0 1.0 2.0 )",
    "CREATE WAVE-SPREADING-FUNCTION SP1 'Cosine' COSINE-POWER 4",
    "CREATE SN-CURVE C1 USER 'My curve' 3 50 7 DEFAULT-TAIL",
    "CREATE WAVE-STATISTICS S1 'first' SCATTER-DIAGRAM OCCURENCE ( 1 5 1 2 6 3 )",
    "CREATE SPECIFIC-POINT P1 'first' 1 2 3",
    "SELECT DATA-SET BODY1",
};

TEST(ListBoxTypes, EveryFillPutsTheDeclaredKind) {
    const fs::path dir = fs::temp_directory_path() / ("shell_listbox_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "cyl");
    for (const auto& e : fs::directory_iterator(fs::path(QUILLANE_SOURCE_DIR) / "examples/data/wamit/cylinder"))
        fs::copy_file(e.path(), dir / "cyl" / e.path().filename());
    const fs::path home = fs::current_path();
    fs::current_path(dir);

    static SyFixedFacts facts;
    facts.now = 1700000000;
    facts.user = "tester";
    facts.computer = "testhost";
    SySetFixedFacts(&facts);
    SySetExitHandler([](std::int32_t code) { throw Exited{code}; });
    WdMsgSetDisplay([](int, std::intptr_t, const std::string& text) {
        Console() += text;
        return true;
    });
    PCREGI();
    const char* argv[] = {"quillane", "-L", "/PREFIX=./", "/NAME=model", "/STATUS=New"};
    ParseCmdArgv(5, argv, "QUILLANE");
    std::vector<std::string> args{"QUILLANE"};
    WdInit(1, args);
    WdTtySetReader([](const std::string&) -> WdText { return std::nullopt; });
    ASSERT_EQ(WdJnlGetDbsAccess().run(), 1) << Console();
    ASSERT_EQ(WdJnlOpen(nullptr), 1) << Console();
    ASSERT_EQ(WdStartApplication(), 0) << Console();
    {
        std::ofstream file("objects.cmd");
        for (const char* command : kObjects) file << command << "\n";
    }
    try {
        WdTtyExecLine("@ objects.cmd");
    } catch (const Exited& e) {
        FAIL() << "the objects were not all made (exit " << e.code << ")\n" << Console();
    }

    // Each list with a fill callback, run as the framework runs it in line mode.
    std::vector<std::string> mismatches, filled;
    for (WdMenuItem* item = WdRootItem(); item; item = Next(item)) {
        if (!IsList(item) || !item->cbk_fil || !item->Ident()) continue;
        WdAttrValue type;
        const int field_type =
            WdMenuItemGetAttrib(item, WD_A_TYPE, type) == 1 && type.integer > 0 ? type.integer : WD_FT_TEXT;
        const std::string ident = *item->Ident();
        const std::string code = WdCbkActionTxt(item, WD_EV_FILL);
        AICLBF();
        WdCbkSetKeys(item);
        if (WdCallCbk(item->cbk_fil, code) != 0) continue;   // nothing to list in this model
        const WdText kind = BfGetTypeName(ident);
        if (!kind) continue;
        filled.push_back(code);
        if (!KindFits(field_type, *kind))
            mismatches.push_back(code + " " + ident + ": declared " + WdFieldTypeName(field_type) + ", filled " + *kind);
    }
    EXPECT_EQ(mismatches, std::vector<std::string>{});
    // The model lists something in the lists of every object kind it holds.
    for (const char* code : {"Ass+WDP+Dir+Fil", "Cre+RVa+PNm+Fil", "Run+Equ+Dir+Fil"})
        EXPECT_NE(std::find(filled.begin(), filled.end(), code), filled.end()) << code;
    EXPECT_GT(filled.size(), 15U);

    WdJnlResetForTests();
    SySetExitHandler(nullptr);
    SySetFixedFacts(nullptr);
    fs::current_path(home);
    fs::remove_all(dir);
}

}  // namespace
