// The Preferences dialog: seven tabs, each with its own Apply that changes the running options and
// writes its own keys of section "Settings". Effects on the main frame go through FrameHooks().
#pragma once

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"

#include <array>

class frmOptions : public vb::Form, public vb::DefaultInstance<frmOptions> {
public:
    frmOptions();

    vb::TabControl* tabOptions;
    vb::CommandButton* cmdCancel;
    vb::CommandButton* cmdOK;
    vb::CommonDialog cdl1;       // every colour pick
    vb::CommonDialog cdlOptions; // the hidden font group

    // "&Startup - &1"
    vb::Label* lblFiles;
    vb::TextBox* txtFiles;
    vb::CommandButton* cmdBrowseSub;
    vb::Label* Label2;
    vb::TextBox* txtEmail;
    vb::Label* Label6;
    vb::CommandButton* cmdApply;

    // "Startup - &2"
    vb::OptionButton* chkASP;
    vb::OptionButton* chkHTML;
    vb::OptionButton* optViewable;
    vb::OptionButton* optNotViewable;
    vb::OptionButton* optYes;
    vb::OptionButton* optNo;
    vb::OptionButton* optWWOn;
    vb::OptionButton* optWWOff;
    vb::OptionButton* optOn;
    vb::OptionButton* optOff;
    vb::CommandButton* cmdEdit;
    vb::CommandButton* cmdStartupApply;

    // "File Types": 0 asp, 1 htm, 2 css, 3 txt, 4 inc, 5 map, 6 asa, 7 html, 8 all file types
    std::array<vb::CheckBox*, 9> chkFileType{};
    vb::Label* Label10;
    vb::CommandButton* cmdFileTypesApply;

    // " Object Variables"
    vb::TextBox* txtConn;
    vb::TextBox* txtSQL;
    vb::TextBox* txtCDO;
    vb::TextBox* txtRS;
    vb::TextBox* txtFSO;
    vb::TextBox* txtDSN;
    vb::TextBox* txtDataReader;
    vb::TextBox* txtDataSet;
    vb::CommandButton* cmdVar;

    // "Default Table"
    vb::Label* Label21;
    vb::TextBox* txtColorHeader;
    vb::TextBox* txtColorFont;
    vb::TextBox* txtBodyColor;
    vb::TextBox* txtFontColor;
    vb::TextBox* txtBorderWidth;
    vb::UpDown* UpDown1;
    vb::CommandButton* cmdTableApply;

    // "Code Completion"
    vb::Label* Label23;
    vb::OptionButton* optWebrixOn;
    vb::OptionButton* optWebrixOff;
    vb::Label* lblBGColor;
    vb::TextBox* lblActualColor;
    vb::CommandButton* cmdGetColor;
    vb::CommandButton* cmdReset;
    vb::CheckBox* chkrecolor;
    vb::CommandButton* cmdCCApply;

    // "ToolBoxes"
    vb::ComboBox* cboETools;
    vb::OptionButton* optFMYes;
    vb::OptionButton* optFMNo;
    vb::OptionButton* optBoth;
    vb::OptionButton* optImage;
    vb::CheckBox* chkAutoConnect; // never shown
    vb::CommandButton* cmdToolboxApply;

    // Never shown: the graphics folder row and the font group.
    vb::Label* Label1;
    vb::TextBox* txtPath;
    vb::CommandButton* cmdBrowseGrph;
    vb::TextBox* txtFont;
    vb::TextBox* txtSize;
    vb::CommandButton* cmdGetFont;
    vb::CommandButton* cmdFont;
    vb::CheckBox* chkFont;

    // The style value (3..7) of a tab-style item's text, or -1 for a text that is none of them.
    static qint32 TabStyleOf(const QString& item);
    // Whether a name can stand as a variable in generated script: a letter, then letters, digits or "_".
    static bool IsValidVariableName(const QString& name);

    // The colour each table colour box stands for.
    double HeaderColor() const { return m_headerColor; }
    double HeaderFontColor() const { return m_headerFontColor; }
    double CellColor() const { return m_cellColor; }
    double CellFontColor() const { return m_cellFontColor; }

    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void cmdApply_Click();
    void cmdStartupApply_Click();
    void cmdFileTypesApply_Click();
    void chkFileType_Click(int Index);
    void cmdVar_Click();
    void cmdTableApply_Click();
    void txtColorHeader_Click();
    void txtColorFont_Click();
    void txtBodyColor_Click();
    void txtFontColor_Click();
    void cmdGetColor_Click();
    void cmdReset_Click();
    void cmdCCApply_Click();
    void cmdToolboxApply_Click();
    void cmdEdit_Click();
    void cmdBrowseSub_Click();
    void cmdBrowseGrph_Click();
    void cmdGetFont_Click();
    void cmdFont_Click();
    void cmdCancel_Click();
    void cmdOK_Click();

private:
    void buildStartup1(QWidget* page);
    void buildStartup2(QWidget* page);
    void buildFileTypes(QWidget* page);
    void buildObjectVariables(QWidget* page);
    void buildDefaultTable(QWidget* page);
    void buildCodeCompletion(QWidget* page);
    void buildToolBoxes(QWidget* page);
    void buildHidden();
    void loadColorBoxes();
    // Opens the colour dialog for a table colour box; a choice becomes the box's colour.
    void pickBoxColor(vb::TextBox* box, double& color);
    void showFontBoxRule(vb::TextBox* box, double color);
    // Marks a refused box red and gives it the focus.
    void refuse(vb::TextBox* box);
    void accept(vb::TextBox* box);

    QString m_graphicsDir;
    QString m_graphicsDir2;
    double m_headerColor = 0, m_headerFontColor = 0, m_cellColor = 0, m_cellFontColor = 0;
};
