// Shared fixture of the window-layer tests: a fresh layer for each test.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/testhooks.h"
#include "platform/win/win.h"

namespace quillane::win {

class WinTest : public ::testing::Test {
protected:
    void SetUp() override { ResetForTests(); }
    void TearDown() override { ResetForTests(); }

    static Handle Top(std::string text, Rect r, std::uint32_t style = kOverlappedWindow | kVisible,
                      std::string cls = "static") {
        CreateInfo ci;
        ci.class_name = cls;
        ci.text = text;
        ci.style = style;
        ci.rect = r;
        return Create(ci);
    }
    static Handle Child(Handle parent, std::string cls, int id, Rect r, std::uint32_t style = kVisible,
                        std::string text = "") {
        CreateInfo ci;
        ci.class_name = cls;
        ci.text = text;
        ci.style = style | kChild;
        ci.rect = r;
        ci.parent = parent;
        ci.id = id;
        return Create(ci);
    }
    static Handle FindChild(Handle parent, int id) { return ChildById(parent, id); }
    // Takes every queued message through the dialog (or plain dispatch) until the queue is empty.
    static void Pump(Handle dialog = 0) {
        Message m;
        while (QueueLength() > 0 && Get(m)) {
            if (!(dialog && DialogOffer(dialog, m))) {
                Translate(m);
                Dispatch(m);
            }
        }
    }
};

}  // namespace quillane::win
