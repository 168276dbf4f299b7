// The number of the run-time error a step raises; 0 when it raises none.
#pragma once

#include "platform/VbError.h"

#include <functional>

inline int ErrorNumberOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const vb::VbError& e) {
        return e.Number();
    }
    return 0;
}
