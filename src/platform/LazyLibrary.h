// A shared library the program loads when one of its functions is first called, not at start: every
// library the program links is mapped and relocated before its first window can show, and some bring a
// long chain of their own. The functions the program calls are defined here by name, as the library's
// header declares them (VB_LAZY_FUNCTION), each calling the library's own once it is loaded; the program
// does not link the library, and it does not export these names, so the library never meets them.
#pragma once

#include <mutex>

namespace vb {

class LazyLibrary {
public:
    // soname: the name the dynamic loader finds the library by ("libcurl.so.4").
    explicit LazyLibrary(const char* soname) : m_soname(soname) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // The address of the function of that name, the library loaded on the first call (from any thread).
    // A library or a function that cannot be had ends the program with the loader's message, as the
    // missing library would have kept it from starting.
    void* Function(const char* name);

private:
    const char* m_soname;
    std::once_flag m_loaded;
    void* m_handle = nullptr;
};

} // namespace vb

// Defines the C function `name` with its header's parameters, calling the library's function of that
// name: VB_LAZY_FUNCTION(lib, void, curl_easy_cleanup, (CURL * h), (h))
#define VB_LAZY_FUNCTION(library, result, name, parameters, arguments)                                       \
    extern "C" result name parameters {                                                                      \
        static const auto real = reinterpret_cast<decltype(&name)>((library).Function(#name));               \
        return real arguments;                                                                               \
    }
