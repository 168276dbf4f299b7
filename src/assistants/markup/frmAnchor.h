// Anchor Page: makes the selection a named anchor, shown as it stands or with its text hidden in a
// comment. The link assistant lists the anchors written here.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

class frmAnchor : public vb::Form, public vb::DefaultInstance<frmAnchor> {
    Q_OBJECT
public:
    frmAnchor();

    vb::Label* lblAnchor;
    vb::TextBox* txtAnchor;       // the anchor's name
    vb::CheckBox* Check1;         // "Visible?": the selection stays visible
    vb::CommandButton* cmdOK;     // "&Apply", the default button
    vb::CommandButton* cmdCancel; // "&Cancel"

    // The text written over the selection: the anchor with the selection, shown or in a comment.
    static QString Markup(const QString& name, const QString& selection, bool visible);

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;
    void cmdOK_Click();
    void cmdCancel_Click();
};
