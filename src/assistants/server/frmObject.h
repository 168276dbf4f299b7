// The server object assistant: the lines that declare a variable and create a server component into it
// with Server.CreateObject, and separately the lines that close such an object and release it. It stays
// open so that several objects can be written in one visit.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

class frmObject : public vb::Form, public vb::DefaultInstance<frmObject> {
    Q_OBJECT
public:
    frmObject();

    vb::Frame* fraInsert;
    vb::Label* lblObject;
    vb::ComboBox* cboObject; // the six components
    vb::CommandButton* cmdApply;
    vb::Frame* fraClose;
    vb::Label* lblClose;
    vb::ComboBox* cboClose; // "Connection", "Recordset", "CDO"
    vb::CommandButton* cmdCloseApply;
    vb::Label* lblVar;
    vb::TextBox* txtVar; // V
    vb::CommandButton* cmdExit;

    // One component of the list: its name, the variable name choosing it proposes, the programmatic
    // identifier written and the text between the variable and the identifier.
    struct Component {
        QString name;
        QString variable;
        QString identifier;
        QString assignment;
    };
    // The six components in list order (the variable names as the options hold them now).
    static QList<Component> Components();
    static QString CreationLines(const Component& component, const QString& variable);
    // The closing lines for a kind of the Close list: ".Close" and the release, only the release for "CDO".
    static QString ClosingLines(const QString& kind, const QString& variable);

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;
    void cboObject_Click();
    void cboClose_Click();
    void cmdApply_Click();
    void cmdCloseApply_Click();
    void cmdExit_Click();

private:
    bool m_syncing = false; // one list's choice is being mirrored in the other
};
