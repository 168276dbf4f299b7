// The SQL syntax help ("SQL Syntax Help"): the basic SQL statements and clauses, each with a line of
// description and an example, in formatted text built afresh each time the window loads. The Help menu
// shows it modeless, the SELECT builder modal. It writes nothing into documents; the reader may type
// into its box.
#pragma once

#include "platform/Form.h"
#include "platform/RichTextBox.h"

#include <QList>

class frmSyntax : public vb::Form, public vb::DefaultInstance<frmSyntax> {
    Q_OBJECT
public:
    frmSyntax();

    vb::RichTextBox* rtbSyntax;

    struct Entry {
        QString heading;
        QString description;
        QString example; // empty for the last entry
    };
    // The entries, in the order they are shown.
    static const QList<Entry>& Entries();

    // The example style (Times New Roman, 12 points, italic), and back to the description style
    // (Arial, 12 points, regular).
    void DoStatement();
    void EndStatement();
    void SetStyle(const QString& font, double size, bool bold, bool italic);

    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyPress(int& KeyAscii) override;
};
