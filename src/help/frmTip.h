// The tip of the day: one line of TIPOFDAY.TXT in the program folder, picked at random.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

#include <QRandomGenerator>
#include <QStringList>

class frmTip : public vb::Form, public vb::DefaultInstance<frmTip> {
public:
    frmTip();

    vb::PictureBox* Image1;
    vb::PictureBox* Picture1;
    vb::Label* Label1;
    vb::Label* lblTipText;
    vb::CommandButton* cmdOK;
    vb::CommandButton* cmdNextTip;
    vb::CheckBox* chkLoadTipsAtStartup;

    static const QString kTipFile; // "TIPOFDAY.TXT"

    // False for an empty path or one that names no file; otherwise reads every line (empty lines
    // included) as a tip, shows one at random and returns True.
    bool LoadTips(const QString& path);
    void DisplayCurrentTip();
    void ShowRandomTip();
    const QStringList& Tips() const { return m_tips; }
    int CurrentTip() const { return m_currentTip; }

    void Form_Load() override;
    void Form_Resize() override;
    void cmdOK_Click();
    void cmdNextTip_Click();
    void chkLoadTipsAtStartup_Click();

private:
    QStringList m_tips;
    int m_currentTip = 0;
    QRandomGenerator m_random;
};
