// A command family of the main frame is a base class of frmMain declared in its own header, so that
// its procedures keep their names on the frame (frmMain::instance().Table() still calls the family's
// Table). Frame() is the frame the family is part of, for the family's calls to the rest of it.
#pragma once

class frmMain;

template <class Family> class FrameFamily {
protected:
    // Defined in shell/frmMain.h, where the frame is complete.
    frmMain& Frame();
    ~FrameFamily() = default;
};
