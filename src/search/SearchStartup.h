// The search window's own keys in the settings store (application "ZUV", section "Startup"): its place
// in twips and whether its folder browser was folded out.
#pragma once

namespace SearchStartup {

struct Placement {
    int top = 100;
    int left = 100;
    bool browseOut = false;
    bool stored = false; // "Top" or "Left" is in the store: without either the window has no place yet
};

// Stored "Top" and "Left" that are missing or not whole numbers give 100.
Placement Load();
void Save(const Placement& placement);

} // namespace SearchStartup
