// The list of keyboard shortcuts, in a rich-text box; the window keeps its place and size.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/RichTextBox.h"

class frmShortcut : public vb::Form, public vb::DefaultInstance<frmShortcut> {
public:
    frmShortcut();

    vb::Frame* SSFrame1;
    vb::RichTextBox* rtbShortcut;

    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;

private:
    // Writes at the caret of rtbShortcut, bold or not.
    void write(const QString& text, bool bold);
};
