#include "platform/CLibraryRules.h"

#include <clocale>
#include <cstring>

namespace vb {

namespace {

// The rules as fixed at the start: the names set, and the whole locale as it then stood (the user's
// messages, the fixed case and number rules) for threads to take on. Set before any other thread runs.
const char* g_ctype = nullptr;
locale_t g_fixed = nullptr;

void fixAgain(int category, const char* name) {
    const char* now = std::setlocale(category, nullptr);
    if (!now || std::strcmp(now, name) != 0) std::setlocale(category, name);
}

} // namespace

void FixCLibraryRules() {
    // C.UTF-8 keeps the multibyte conversions (file names, the translated messages) in UTF-8; a C
    // library without it falls back to plain C.
    g_ctype = std::setlocale(LC_CTYPE, "C.UTF-8") ? "C.UTF-8" : "C";
    if (g_ctype[1] == '\0') std::setlocale(LC_CTYPE, "C");
    std::setlocale(LC_NUMERIC, "C");
    if (!g_fixed) g_fixed = duplocale(LC_GLOBAL_LOCALE);
}

FixedCLibraryRules::FixedCLibraryRules() {
    if (g_fixed) m_before = uselocale(g_fixed);
}

FixedCLibraryRules::~FixedCLibraryRules() {
    if (!g_fixed) return;
    uselocale(m_before);
    fixAgain(LC_CTYPE, g_ctype);
    fixAgain(LC_NUMERIC, "C");
}

} // namespace vb
