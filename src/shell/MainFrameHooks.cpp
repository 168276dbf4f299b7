#include "shell/MainFrameHooks.h"

MainFrameHooks& FrameHooks() {
    static MainFrameHooks hooks;
    return hooks;
}
