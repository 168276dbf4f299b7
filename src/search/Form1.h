// The tag stripper: an HTML file shown as a page on the left and as text on the right. Strip HTML writes
// the page's text without tags and entities to a text file beside it and shows that text, thinned of
// blank lines; Clean Up Text thins it further; the text can then be saved.
#pragma once

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/RichTextBox.h"
#include "platform/WebBrowser.h"

class QAction;

class Form1 : public vb::Form, public vb::DefaultInstance<Form1> {
    Q_OBJECT
public:
    Form1();

    // The Web Page menu's Strip HTML Tags: the window, modal, starting with path ("" starts without a
    // file).
    static void ShowStripper(const QString& path);

    vb::WebBrowser* wb1;
    vb::RichTextBox* text1;
    vb::CommonDialog cdlEdit;
    QAction* mnuTextOnly;
    QAction* mnuWork;
    QAction* mnuClean;
    QAction* mnuBoth; // Get New File
    QAction* mnuStrip;
    QAction* mnuSave;
    QAction* mnuExit;

    // The pane holds changes not yet saved.
    bool mbTextChanged = false;

    // Writes the text file of the HTML file at path, loads it into the text pane and says where it went;
    // false after the strip's error message.
    bool StripText(const QString& path);
    void Clean1();
    void Clean13();
    void Save();
    void SaveAs();

    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;

    void mnuTextOnly_Click();
    void mnuWork_Click();
    void mnuClean_Click();
    void mnuBoth_Click();
    void mnuStrip_Click();
    void mnuSave_Click() { Save(); }
    void mnuExit_Click();

private:
    // The menu items' states after a command: 1 on, 0 off, -1 left as it was.
    void setMenuStates(int textOnly, int both, int clean, int strip, int save);
    void GetNewFile();
    bool loadFile(const QString& path, const QString& captionPrefix);
    void textOnlyLayout();
    static inline QString s_startPath;
    QString m_htmlFile; // the file last loaded into both panes
    QString m_textFile; // where Save writes without asking: the text of a strip or of a Save As
};
