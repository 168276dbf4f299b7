// The splash window: shown by the start routine, it loads and shows the main frame after one second.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

class frmSplash : public vb::Form, public vb::DefaultInstance<frmSplash> {
public:
    frmSplash();
    vb::PictureBox* Image1;
    vb::Label* Label1; // version
    vb::Label* Label2;
    vb::Label* Label3;
    vb::Timer* Timer1;

    void Form_Load() override;
    void Timer1_Timer();
    void ShowMainAndClose();
    void CloseSplash();
    // " Version 1.0", with ".revision" when the revision is not 0.
    static QString VersionText();
    // Starts drawing the splash's banner on a thread of its own; the splash takes it when it is made.
    static void DrawBannerAhead();
    // Draws the main frame once its start-up is over, as the screen's request to draw it would; the work
    // that waited for the first drawing (vb::FirstDrawing) runs after it.
    static void DrawWhenShown(QWidget& frame);
};
