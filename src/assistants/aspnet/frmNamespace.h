// NameSpace Assistant: namespaces picked from a fixed list, written one line each at the caret as Import
// Namespace directives, or as VB "Import" or C# "Using" lines in the code language of the tag tree's
// branch (gCodeLanguage).
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"
#include "writing/WriteStep.h"

#include <QList>
#include <QStringList>

class frmNamespace : public vb::Form, public vb::DefaultInstance<frmNamespace> {
    Q_OBJECT
public:
    frmNamespace();

    vb::Frame* Frame1;
    vb::ListBox* lstChoose;       // the namespaces still available, alphabetical
    vb::CommandButton* cmdAdd;    // ">>"
    vb::CommandButton* cmdRemove; // "<<", disabled until something is chosen
    vb::ListBox* lstOutput;       // the chosen namespaces, alphabetical
    vb::CommandButton* cmdCancel;
    vb::CommandButton* cmdApply; // the default button, disabled until something is chosen

    // The 78 names the dialog offers, in their stored (alphabetical) order.
    static QStringList Names();
    // The lines for the chosen names in the language ("", "VB" or "C#"; nothing for any other).
    static QList<Writing::Piece> Lines(const QStringList& names, const QString& language);

    void Additem();
    void RemoveItem();
    void checkList();

    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void cmdApply_Click();
    void cmdCancel_Click();
};
