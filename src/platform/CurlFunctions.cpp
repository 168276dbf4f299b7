// The libcurl functions the FTP control calls, loaded with the library on the first transfer: libcurl
// and the libraries it brings (TLS, LDAP, SSH, IDN and others, nineteen in all) are not mapped at start.
// The two variadic functions hand on their one value as libcurl itself reads it, by the option's type.
#define CURL_DISABLE_TYPECHECK // the definitions below, not calls through the checking macros
#include "platform/LazyLibrary.h"

#include <curl/curl.h>

#include <cstdarg>

namespace {

vb::LazyLibrary& curl() {
    static vb::LazyLibrary library(WEBRIX_LIBCURL_SONAME);
    return library;
}

template <typename F> F libraryFunction(const char* name) {
    return reinterpret_cast<F>(curl().Function(name));
}

} // namespace

VB_LAZY_FUNCTION(curl(), CURLcode, curl_global_init, (long flags), (flags))
VB_LAZY_FUNCTION(curl(), CURL*, curl_easy_init, (void), ())
VB_LAZY_FUNCTION(curl(), void, curl_easy_cleanup, (CURL * handle), (handle))
VB_LAZY_FUNCTION(curl(), void, curl_easy_reset, (CURL * handle), (handle))
VB_LAZY_FUNCTION(curl(), const char*, curl_easy_strerror, (CURLcode code), (code))
VB_LAZY_FUNCTION(curl(), curl_slist*, curl_slist_append, (curl_slist * list, const char* text), (list, text))
VB_LAZY_FUNCTION(curl(), void, curl_slist_free_all, (curl_slist * list), (list))
VB_LAZY_FUNCTION(curl(), CURLM*, curl_multi_init, (void), ())
VB_LAZY_FUNCTION(curl(), CURLMcode, curl_multi_cleanup, (CURLM * multi), (multi))
VB_LAZY_FUNCTION(curl(), CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL* handle), (multi, handle))
VB_LAZY_FUNCTION(curl(), CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL* handle), (multi, handle))
VB_LAZY_FUNCTION(curl(), CURLMcode, curl_multi_perform, (CURLM * multi, int* running), (multi, running))
VB_LAZY_FUNCTION(curl(), CURLMcode, curl_multi_wakeup, (CURLM * multi), (multi))
VB_LAZY_FUNCTION(curl(), CURLMcode, curl_multi_timeout, (CURLM * multi, long* ms), (multi, ms))
VB_LAZY_FUNCTION(curl(), CURLMsg*, curl_multi_info_read, (CURLM * multi, int* left), (multi, left))
VB_LAZY_FUNCTION(curl(), CURLMcode, curl_multi_fdset,
                 (CURLM * multi, fd_set* read, fd_set* write, fd_set* error, int* highest),
                 (multi, read, write, error, highest))
VB_LAZY_FUNCTION(curl(), CURLMcode, curl_multi_poll,
                 (CURLM * multi, curl_waitfd* extra, unsigned int count, int timeoutMs, int* ready),
                 (multi, extra, count, timeoutMs, ready))

extern "C" CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    static const auto set = libraryFunction<decltype(&curl_easy_setopt)>("curl_easy_setopt");
    va_list values;
    va_start(values, option);
    CURLcode rc;
    // The option's number says the type of its value.
    if (option < CURLOPTTYPE_OBJECTPOINT)
        rc = set(handle, option, va_arg(values, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        rc = set(handle, option, va_arg(values, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        rc = set(handle, option, va_arg(values, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        rc = set(handle, option, va_arg(values, curl_off_t));
    else
        rc = set(handle, option, va_arg(values, void*));
    va_end(values);
    return rc;
}

extern "C" CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
    static const auto get = libraryFunction<decltype(&curl_easy_getinfo)>("curl_easy_getinfo");
    va_list values;
    va_start(values, info);
    // Every kind of information is written through a pointer.
    const CURLcode rc = get(handle, info, va_arg(values, void*));
    va_end(values);
    return rc;
}
