// Link Assistant: writes a link over the selection, the selection (as edited in the Text box) being the
// link's text. Four kinds of link (web, FTP, a named anchor of the page, a plain address), an optional
// frame target, a folder in front of the address (Browse makes it relative to the document) and an
// optional status-bar text while the mouse is over the link.
#pragma once

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"

#include <QStringList>

class frmLinks : public vb::Form, public vb::DefaultInstance<frmLinks> {
    Q_OBJECT
public:
    frmLinks();

    enum class Kind { Http, Ftp, NamedAnchor, None };

    vb::Label* lblURL;
    vb::ComboBox* cboURL; // the address; its list holds the document's anchor names
    vb::CommandButton* cmdBrowse;
    vb::Frame* fraKind;
    vb::OptionButton* opt1;    // "Http"
    vb::OptionButton* optFTP;  // "Ftp"
    vb::OptionButton* opt2;    // "Named A&nchor"
    vb::OptionButton* optNone; // "None", chosen at open
    vb::Label* lblText;
    vb::TextBox* txtText; // the link text
    vb::Label* lblTarget;
    vb::ComboBox* txtTarget; // the frame target
    vb::Label* lblDir;
    vb::TextBox* txtDir; // the folder written before the address (Named Anchor and None)
    vb::CheckBox* chkMouseOver;
    vb::TextBox* txtMouse; // the status-bar text
    vb::Label* lblMouse;
    vb::CommandButton* cmdCancel;
    vb::CommandButton* cmdApply; // the default button
    vb::CommonDialog cdlURL;

    // The names of the document's anchors ("<A Name=" with the name in double quotes), in document order
    // with repeats; an occurrence with no ">" after it, or too short to hold a name, is passed over.
    static QStringList AnchorNames(const QString& text);
    // The opening tag of a kind: the address (after the folder for a named anchor or a plain address),
    // then the frame target and the status-bar attributes, each left out for an empty box.
    static QString OpeningTag(Kind kind, const QString& address, const QString& folder, const QString& target,
                              const QString& statusText);

    // The kind chosen, the address and the folder as the boxes hold them now.
    Kind LinkKind() const;
    QString GetLink() const;
    QString Directory() const;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;
    void cboURL_Click();
    void TestMouseOver();
    void cmdBrowse_Click();
    void cmdApply_Click();
    void cmdCancel_Click();
};
