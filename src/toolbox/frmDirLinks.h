// The Links tab of the docked toolbox: the web links of the active document's anchors, and the Subs
// and Functions its script defines, each with a Go button that puts the caret on the definition. A
// right-click or a double-click on a link opens the link menu (browse, select in the document, refresh,
// clear, close the toolbox).
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

#include <QList>

class QMenu;
class QAction;

class frmDirLinks : public vb::Form, public vb::DefaultInstance<frmDirLinks> {
    Q_OBJECT
public:
    frmDirLinks();

    vb::ListBox* List1; // the links, in document order
    vb::Frame* fraSubs;
    vb::ComboBox* cboSubs;
    vb::CommandButton* cmdSubGo;
    vb::Frame* fraFunctions;
    vb::ComboBox* cboFunctions;
    vb::CommandButton* cmdFuncGo;
    QMenu* mnuLink;
    QList<QAction*> mnuunderlink; // 0 Browse, 1 Browse Recursively (hidden), 2 Edit, 3 Refresh, 5 Clear,
                                  // 7 Close Toolbox; 4 and 6 separators

    // One name a scan found: where it starts (0-based, a line break counting two) and the rest of its
    // line after the keyword.
    struct NameHit {
        qsizetype start = 0;
        QString name;
    };
    // Every line's text after keyword ("Sub " or "Function "), found without regard to case or word
    // boundaries, one per line, in document order; the last line without a line break gives the rest
    // of the text.
    static QList<NameHit> ScanNames(const QString& text, const QString& keyword);

    // Rebuilds the links, Subs and Functions lists from the active editor window (all three emptied
    // when none is open); the caret is put back where it stood, nothing selected.
    void SubRefresh();
    void DoSubs();
    void DoFunctions();
    // Selects the current link's text in the active document; "Not Found" when it is not there.
    void FindLink();
    void ArrangePane();

    void Form_Resize() override;
    void cmdSubGo_Click();
    void cmdFuncGo_Click();
    void List1_MouseDown(int Button, int Shift, float X, float Y);
    void List1_DblClick();
    void mnuunderlink_Click(int Index);

private:
    void fillNames(vb::ComboBox& combo, const QString& text, const QString& keyword);
    void go(const vb::ComboBox& combo, const QString& keyword);
    void popupLinkMenu();
};
