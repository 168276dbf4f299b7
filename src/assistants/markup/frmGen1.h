// JavaScript Wizard: how many buttons the rollover navigation bar has (1 to 10); Create hands over to
// the generator with that many number buttons.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

class frmGen1 : public vb::Form, public vb::DefaultInstance<frmGen1> {
    Q_OBJECT
public:
    frmGen1();

    vb::Frame* Frame1; // "Create Image Form"
    vb::Label* Label1;
    vb::TextBox* txtNumber;
    vb::UpDown* ud1;
    vb::CommandButton* cmdCreate; // the default button

    // The count for the box's text, held to 1 to 10; 0 for an empty box.
    static int Count(const QString& boxText);

    void Form_Load() override;
    void cmdCreate_Click();
};
