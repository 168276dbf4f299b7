// The internal browser: shows the file the user is working with (gCurrentFile), help and reference
// pages and links; its caption says "Working..." while a page it asked for loads. frmCObj is the
// "Object Count" list whose addresses Recurse browses one after the other.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/WebBrowser.h"

#include <QMenu>
#include <QToolBar>

class frmBrowser : public vb::Form, public vb::DefaultInstance<frmBrowser> {
public:
    frmBrowser();

    QToolBar* tbToolBar;
    QWidget* picAddress;
    vb::Label* lblAddress;
    vb::ComboBox* cboAddress;
    vb::WebBrowser* brwWebBrowser;
    vb::Timer* timTimer;

    // An address to open first; empty unless a caller sets it before the window loads.
    QString StartingAddress;

    // Browses every address of frmCObj.List1 in turn.
    void Recurse();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;
    void brwWebBrowser_DownloadComplete();
    void brwWebBrowser_NavigateComplete2(const QString& URL);
    void timTimer_Timer();
    void cboAddress_Click();
    void cboAddress_KeyPress(int& KeyAscii);
    // key: "Back", "Forward", "Stop", "Refresh", "Home" or "Search"
    void tbToolBar_ButtonClick(const QString& key);

private:
    bool m_holdOff = false;
};

class frmCObj : public vb::Form, public vb::DefaultInstance<frmCObj> {
public:
    frmCObj();

    vb::ListBox* List1;
    QMenu* mnuLink;

    // 0 "Browse", 1 "Browse &All Recursively", 2 "&Edit", 4 "E&xit"
    void mnuUnderLink_Click(int Index);
    void List1_DblClick();
    void Form_Resize() override;
};
