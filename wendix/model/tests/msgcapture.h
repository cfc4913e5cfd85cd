// Collects what the framework's message output delivers, with its kind.
#pragma once

#include <string>
#include <vector>

#include "wendix/linemode/wdmsg.h"

namespace quillane::testing_support {

struct Delivered {
    int kind;
    std::string text;
    bool operator==(const Delivered&) const = default;
};

inline std::vector<Delivered>& delivered() {
    static std::vector<Delivered> list;
    return list;
}

// Routes every flushed message into delivered() instead of the console.
inline void capture_messages() {
    WdMsgResetForTests();
    delivered().clear();
    WdMsgSetDisplay([](int kind, std::intptr_t, const std::string& text) {
        delivered().push_back({kind, text});
        return true;
    });
    WdMsgStart("test", 1);
}

}  // namespace quillane::testing_support
