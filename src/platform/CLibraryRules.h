// The C library's case and number rules, fixed for the whole process whatever the user's locale says.
// The ODBC driver manager and the drivers match connection-string keywords with strcasecmp and read and
// write numbers with strtod and printf: under a Turkish locale "DRIVER" and "Driver" are not one word,
// and under a German one "1.5" is read as 1. The program's own text rules (QLocale) and the system's
// translated messages (LC_MESSAGES) stay as the user set them; only LC_CTYPE (C.UTF-8, so text stays
// UTF-8) and LC_NUMERIC (C) are fixed. Done once as the application object starts, before any other
// thread runs, so the worker threads have the same rules.
#pragma once

#include <locale.h>

namespace vb {

// Fixes LC_CTYPE and LC_NUMERIC for the process (run by itself at the application object's start).
void FixCLibraryRules();

// Around a call into a library that sets the process's locale from the user's as it works (the
// PostgreSQL driver does, as it connects): the calling thread keeps the fixed rules throughout, and the
// process's are fixed again afterwards.
class FixedCLibraryRules {
public:
    FixedCLibraryRules();
    ~FixedCLibraryRules();
    FixedCLibraryRules(const FixedCLibraryRules&) = delete;
    FixedCLibraryRules& operator=(const FixedCLibraryRules&) = delete;

private:
    locale_t m_before = nullptr;
};

} // namespace vb
