// A call through a member pointer of the main frame or an editor window.
#pragma once

// The frame's handlers are mostly members of its command families (its base classes), so a call
// through a member pointer first moves the object to that base. GCC's vptr check (the sanitizer build)
// then takes the base for the whole object and reports an object that is whole; the check is left out
// of this call alone.
template <class T, class... Args>
__attribute__((no_sanitize("vptr"))) inline void CallMember(T& object, void (T::*member)(Args...),
                                                            Args... args) {
    (object.*member)(args...);
}
