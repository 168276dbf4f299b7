// The About box: banner, slogan, the program's version and two links (support e-mail, web page).
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

class frmAbout : public vb::Form, public vb::DefaultInstance<frmAbout> {
public:
    frmAbout();

    vb::PictureBox* Image1;
    vb::Label* Label9; // slogan
    vb::Label* Label4;
    vb::Label* Label1; // support e-mail link
    vb::Label* Label6;
    vb::Label* Label7; // web link
    vb::Label* Label5;
    vb::Label* Label3; // version

    // "Version " + major + "." + minor, and "." + revision when the revision is not 0.
    static QString VersionText(int major, int minor, int revision);
    static const QString kThanked;

    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    // The link labels: hovering shows them blue and underlined with the link pointer; leaving puts
    // them back to grey; a click (or releasing the button over them) opens their link.
    void LinkLabel_MouseMove(vb::Label* link);
    void LinkLabel_Leave(vb::Label* link);
    void LinkLabel_Click(vb::Label* link);
    QString LinkOf(const vb::Label* link) const;
};
