// A command family of the main frame is a base class of frmMain declared in its own header, so that
// its procedures keep their names on the frame (frmMain::instance().Table() still calls the family's
// Table). Frame() is the frame the family is part of, for the family's calls to the rest of it; the
// calls every family makes are at hand under the frame's names.
#pragma once

class QString;
class frmEdit;
class frmMain;
namespace Assistants {
enum class Opens : int;
}

template <class Family> class FrameFamily {
protected:
    // Defined in shell/frmMain.h, where the frame is complete.
    frmMain& Frame();
    // frmMain::OpenAssistant and frmMain::ActiveForm.
    void OpenAssistant(const QString& name);
    void OpenAssistant(const QString& name, Assistants::Opens how);
    frmEdit& ActiveForm();
    ~FrameFamily() = default;
};
