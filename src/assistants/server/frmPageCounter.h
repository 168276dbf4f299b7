// The page counter assistant: creates the counter file (a text file holding 1, made in a new editor
// window and saved with the extension .cnt) and writes the VBScript hit counter that reads, increments
// and rewrites it, counting every request or once per session, showing the count or hiding it in an
// HTML comment. The dialog keeps the page and the caret position it was opened on: the code goes there
// whatever other commands do meanwhile.
#pragma once

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/RichTextBox.h"

#include <QPointer>

class frmEdit;

class frmPageCounter : public vb::Form, public vb::DefaultInstance<frmPageCounter> {
    Q_OBJECT
public:
    frmPageCounter();

    vb::Frame* SSFrame1;
    vb::TextBox* txtCreate; // the name of the counter file to create
    vb::CommandButton* cmdCreate;
    vb::CheckBox* chkSession; // "Session Sensitive"
    vb::CheckBox* chkVisible; // "Visible"
    vb::Label* Label1;
    vb::TextBox* txtPath; // the counter file's path as the page names it
    vb::Label* Label3;    // the instruction shown after the file is saved
    vb::CommandButton* cmdHelp;
    vb::CommandButton* cmdExit;
    vb::CommandButton* cmdApply;
    vb::RichTextBox* Text1; // the help text
    vb::CommonDialog cdlCounter;
    vb::Frame* SSFrame2; // a panel that is never shown: the save step runs from Create File
    vb::CommandButton* cmdSave;
    vb::CommandButton* cmdReset;

    QString strVis;     // the output piece of the code
    QString strSession; // the counting piece, output included

    // The counter file proposed for a page captioned caption: up to its first "." and then "cnt".
    static QString ProposedName(const QString& caption);
    // The name of the session variable's stem: the path's last part (backslashes taken as "/") without
    // its last four characters. Error 5, naming the path, when that part is shorter than four.
    static QString SessionStem(const QString& path);
    // The first lines of the counter code, which open the file at path (backslashes already "/").
    static QString Head(const QString& path);
    // The whole counter code for a path (backslashes already turned into "/").
    static QString Code(const QString& path, bool session, bool visible);

    void CreateDisable();
    void SaveEnable();
    void CreateEnable();
    void SaveDisable();
    void HighlightBox();
    void MakeNormal();
    void ExposeHelp();
    void VisibleCounter();
    void InvisibleCounter();
    void MakeSession();
    void NoSession();

    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void cmdCreate_Click();
    void cmdSave_Click();
    void cmdApply_Click();
    void cmdHelp_Click();
    void cmdExit_Click();

private:
    void focusTarget();
    QPointer<frmEdit> m_target;        // the page the code goes into
    qsizetype m_insertAt = 0;          // where in it
    QPointer<frmEdit> m_counterWindow; // the counter file's window until it is saved
};
