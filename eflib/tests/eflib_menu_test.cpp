// eflib/tests/eflib_menu_test.cpp: the library's part of the built-in menu description: its
// named lists and the rainflow dialog load with the rest.
#include <gtest/gtest.h>

#include "support/auxlib/auxlib.h"
#include "wendix/items/menutypes.h"
#include "wendix/items/seltypes.h"
#include "wendix/items/valuetypes.h"
#include "wendix/menu/menudesc.h"
#include "wendix/items/tests/itemtests.h"
#include "wendix/model/items.h"
#include "support/auxlib/tests/stopped.h"

namespace quillane {
namespace {

using testsupport::Stopped;

TEST(EflibMenu, ListsAndRainflowDialogLoad) {
    // The whole description loads: the other folders' fragments use the list and matrix items too.
    testing_support::start_item_types([] {
        WdValueTypesRegister();
        WdSelTypesRegister();
    });
    SetStopHandler([](int code) { throw Stopped{code}; });
    testing::internal::CaptureStdout();
    WdMenuItem* menubar = nullptr;
    try {
        menubar = WdLoadMenuDescription(WdMainItem());
    } catch (const Stopped&) {
    }
    testing::internal::GetCapturedStdout();
    SetStopHandler(nullptr);
    ASSERT_NE(menubar, nullptr);
    for (const char* list :
         {"WaveSpec", "WaveStat", "WaveScat", "WaveSpr", "WaveSprN", "WaveDirec", "WaveDirD", "SNCurve",
          "SNCuser", "SNCrvABS", "SNCrvAPI", "SNCrvZEVOld", "SNCrvZEV2010F118", "SNCrvZEV2010N124",
          "SNCrvDOE", "SNCrvHSE", "SNCrvISO", "SNCrvNO", "SNCrvNS", "SNCrvAll", "SNCurveNew"})
        EXPECT_NE(WdNamedListFind(list), nullptr) << list;
    WdMenuItem* dialog = WdDialogFind("EFRainflow");
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> idents;
    for (WdMenuItem* c = dialog->child; c; c = c->next) {
        const WdText ident = c->Ident();
        if (ident) idents.push_back(*ident);
    }
    EXPECT_EQ(idents, (std::vector<std::string>{"RFOpt", "TimStp", "StpNum", "Seed"}));
    // The wave-statistics dialogs and the four assign dialogs of sea-state attributes.
    for (const char* d : {"EFCreWSt", "EFChaWSt", "EFAssWDP", "EFAssWSt", "EFAssWSS", "EFAssWSF"})
        EXPECT_NE(WdDialogFind(d), nullptr) << d;
    // The object dialogs of SN curves, spreading functions, individual waves and deletion.
    for (const char* label : {"EFCreSNCurve", "EFChaSNCurve", "EFCreSpreading", "EFChaSpreading",
                              "EFAssThickness", "EFAssIndivWave", "EFDelWaveStat", "EFDelSpreading",
                              "EFDelSNCurve"})
        EXPECT_NE(WdDialogFind(label), nullptr) << label;
    // The graphs of the Display menu and the print tables of the Print menu.
    for (const char* label : {"EFDisWaveSpec", "EFDisEqSpec", "EFDisSpreading", "EFDisWaveStat",
                              "EFDisSNCurve", "EFDisSNSorted", "EFPriWaveSpec", "EFPriSpreading",
                              "EFPriEqSpec", "EFPriEqDamp", "EFPriWaveStat", "EFPriSNCurve", "EFPriSNSorted"})
        EXPECT_NE(WdDialogFind(label), nullptr) << label;
}

}  // namespace
}  // namespace quillane
