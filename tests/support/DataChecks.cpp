#include "support/DataChecks.h"

#include "platform/VbError.h"

namespace testenv {

int ErrorOf(const std::function<void()>& fn, QString* text) {
    try {
        fn();
    } catch (const vb::VbError& e) {
        if (text) *text = e.Description();
        return e.Number();
    }
    return 0;
}

} // namespace testenv
