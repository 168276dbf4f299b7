#include "platform/LazyLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace vb {

namespace {

[[noreturn]] void cannotLoad(const char* what) {
    const char* why = dlerror();
    std::fprintf(stderr, "webrix: %s: %s\n", what, why ? why : "not found");
    std::abort();
}

} // namespace

void* LazyLibrary::Function(const char* name) {
    // Its own symbols stay its own (RTLD_LOCAL): a library loaded later finds nothing of it by name.
    std::call_once(m_loaded, [this] { m_handle = dlopen(m_soname, RTLD_NOW | RTLD_LOCAL); });
    if (!m_handle) cannotLoad(m_soname);
    void* function = dlsym(m_handle, name);
    if (!function) cannotLoad(name);
    return function;
}

} // namespace vb
