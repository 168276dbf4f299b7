// The list of keyboard shortcuts, in a rich-text box; the window keeps its place and size.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

#include <QTextEdit>

class frmShortcut : public vb::Form, public vb::DefaultInstance<frmShortcut> {
public:
    frmShortcut();

    vb::Frame* SSFrame1;
    QTextEdit* rtbShortcut;

    // The list as the box holds it, lines ended by CR LF.
    QString ShortcutText() const;

    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;

private:
    // Writes at the caret of rtbShortcut, bold or not; "\n" starts a new line.
    void write(const QString& text, bool bold);
};
