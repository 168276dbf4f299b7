// The start. A second start that only hands its files to the running copy does that here, with the core
// library alone: loading the libraries of the display, the editor views and the rest is most of a start's
// time, and a hand-off needs none of them. Any other start loads the program proper (src/program.h), a
// module beside this one, and runs it.
#include "program.h"
#include "shell/mdlMain.h"

#include <QCoreApplication>

#include <climits>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

#ifndef WEBRIX_PROGRAM_LINKED
// The module's file: beside the start (the build folder), else in the installed library folder.
void* loadProgram(std::string* why) {
    char exe[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) {
        *why = "the program's own file cannot be found (/proc/self/exe)";
        return nullptr;
    }
    std::string folder(exe, size_t(n));
    folder.erase(folder.rfind('/') + 1);
    for (const std::string& path :
         {folder + "webrix-program.so", folder + "../" WEBRIX_INSTALL_LIBDIR "/webrix/webrix-program.so"}) {
        if (::access(path.c_str(), F_OK) != 0) continue;
        if (void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
        *why = ::dlerror();
        return nullptr;
    }
    *why = "webrix-program.so is not installed beside " + std::string(exe, size_t(n));
    return nullptr;
}
#endif

} // namespace

int main(int argc, char** argv) {
    qsizetype handed = 0;
    // A second start that only hands files to the running copy needs no display.
    if (argc > 1) {
        QList<QByteArray> arguments;
        for (int i = 1; i < argc; ++i)
            arguments << QByteArray(argv[i]);
        QCoreApplication handOff(argc, argv);
        if (mdlMain::HandOffEarly(arguments, &handed)) return 0;
    }
#ifdef WEBRIX_PROGRAM_LINKED
    return webrix_run(argc, argv, handed);
#else
    std::string why;
    void* program = loadProgram(&why);
    const auto run =
        program ? reinterpret_cast<decltype(&webrix_run)>(::dlsym(program, WEBRIX_RUN_ENTRY)) : nullptr;
    if (!run) {
        std::fprintf(stderr, "webrix: the program cannot be loaded: %s\n",
                     program ? ::dlerror() : why.c_str());
        return 127;
    }
    return run(argc, argv, handed);
#endif
}
