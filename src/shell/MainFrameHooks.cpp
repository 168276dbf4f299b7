#include "shell/MainFrameHooks.h"

MainFrameHooks& FrameHooks() {
    static MainFrameHooks hooks;
    return hooks;
}

void RecolorActiveDocument() {
    if (FrameHooks().RecolorDocument) FrameHooks().RecolorDocument();
}
