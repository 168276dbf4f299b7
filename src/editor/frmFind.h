// The Find & Replace dialog: finds and replaces text, ignoring case, in the active editor's source view.
// A small modeless window above all others; its two boxes remember what was typed while it stays loaded.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

#include <functional>

// Set when the user first searches in the dialog; the main frame's Find Next does nothing before.
extern bool gFindStarted;

class frmFind : public vb::Form, public vb::DefaultInstance<frmFind> {
    Q_OBJECT
public:
    frmFind();

    vb::TabControl* SSTab1; // "&Find" (0), "&Replace" (1)
    vb::Label* Label1[2];   // "Find What:", one on each tab
    vb::ComboBox* Combo1;   // Find What and its history
    vb::Label* Label2;
    vb::ComboBox* Combo2; // Replace With and its history
    vb::CheckBox* chkMultiple;
    vb::CommandButton* cmdNext;
    vb::CommandButton* cmdCancel;
    vb::CommandButton* cmdReplace;
    vb::CommandButton* cmdReplaceAll;

    // Selects the next hit after the caret; "Search has been completed." when there is none.
    void doFindNext();
    void OneAdd();
    void TwoAdd();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;
    void SSTab1_Click(int PreviousTab);
    void Combo1_Change();
    void cmdNext_Click();
    void cmdReplace_Click();
    void cmdReplaceAll_Click();
    void cmdCancel_Click();
    void chkMultiple_Click();

    // The multi-file search and replace window that the check box hands over to (a later subsystem).
    static inline std::function<void()> ShowMultiFileSearch;

private:
    // False, after telling the user, when there is no Find What text to look for.
    bool haveFindText();
    void showReplaceControls(bool on);
    QString m_replaceWith;
};
