// Page Directives: the ASP.NET page directive written as the first line of the page, over the one that
// stands there; its Inherits attribute from the classes and namespaces of the page's code file.
#pragma once

#include "assistants/aspnet/PageDirective.h"
#include "platform/ControlArray.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"

#include <QList>
#include <optional>
#include <utility>

namespace vb {
class RichTextBox;
}

class frmPage : public vb::Form, public vb::DefaultInstance<frmPage> {
    Q_OBJECT
public:
    frmPage();

    vb::Frame* fraDirective; // "Page Directive"
    vb::ComboBox* cboLanguage;
    vb::ComboBox* cboBuffering;
    vb::ComboBox* cboDebug;
    vb::ComboBox* cboTrace;
    vb::Label* lblTracemode;
    vb::ComboBox* cboTraceMode; // shown once Trace is chosen "True"
    vb::ComboBox* cboStrict;
    vb::ComboBox* cboEnableSessionState;
    vb::ComboBox* cboEnableViewState;
    vb::TextBox* txtErrorPage;
    vb::CheckBox* chkASPCompat;
    vb::Frame* fraInherits; // "Inherits"
    vb::ComboBox* cboNamespace;
    vb::ComboBox* cboInherits;                                                  // the class
    vb::TextBox* txtSrc;                                                        // the code file's name
    vb::CheckBox* chkFile;                                                      // "Include Src File Name?"
    vb::ControlArray<vb::CommandButton> cmdBrowse{QStringLiteral("cmdBrowse")}; // 0: code file, 1: error page
    vb::CommandButton* cmdCancel;
    vb::CommandButton* cmdApply; // the default button
    vb::RichTextBox* rtbPage;    // the code file's text, not shown
    vb::CommonDialog cdlEdit;

    // What Apply writes, in order.
    struct Values {
        QList<std::pair<QString, QString>> attributes; // name and text of the eight value boxes
        QString inherits;                              // empty: none
        QString src, errorPage;                        // empty: none
        bool aspCompat = false;
        QStringList kept; // attributes of the old directive that the dialog does not manage, as they stood
    };
    static QString Directive(const Values& v);
    Values CurrentValues() const;

    void searchClass();
    void SearchNamespace();
    // The Inherits value: "Namespace.Class", or the class alone; empty without a code file or a class.
    QString DoClass() const;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;
    void cboTrace_Click();
    void cmdBrowse_Click(int Index);
    void cmdApply_Click();
    void cmdCancel_Click();

private:
    QList<vb::ComboBox*> valueBoxes() const;
    void startFrom(const PageDirective::Found& directive);
    // The list cleared and filled with the code file's declarations after keyword; the first one
    // chosen, or the message when there is none.
    void fillDeclarations(vb::ComboBox* list, const QString& keyword, const QString& noneMessage);
    std::optional<PageDirective::Found> m_directive; // the directive selected when the dialog opened
    QString m_keptInherits;                          // its Inherits, written unless a code file is chosen
    bool m_codeFileChosen = false;
    bool m_applied = false;
    qsizetype m_caret = -1, m_selLength = 0; // the editor's selection when the dialog opened
};
