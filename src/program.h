// The program proper: the application, its windows and everything they use, for a start that did not hand
// its files to a running copy (src/main.cpp). Built as a module beside the start and loaded only then.
#pragma once

// The program's name for its entry point, as the start looks it up.
#define WEBRIX_RUN_ENTRY "webrix_run"

// Runs the program on the command line; handedEarly of the files it names were handed over already.
extern "C" int webrix_run(int argc, char** argv, long long handedEarly);
