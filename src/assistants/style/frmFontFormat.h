// Font Format Assistant: wraps the text selected when it opened in a font tag, either with size, colour
// and face attributes or naming a class of the page's style block. Its colour box uses the colour dialog,
// or with web-safe colours on the web-safe palette, which sends the picked colour back here.
#pragma once

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"

#include <QStringList>

class frmFontFormat : public vb::Form, public vb::DefaultInstance<frmFontFormat> {
    Q_OBJECT
public:
    frmFontFormat();

    // The choices at Apply.
    struct Choice {
        QChar quote = QLatin1Char('"');
        bool useClass = false;
        QString className;
        QString size;  // "", "1".."6", "+1".."+6", "-1".."-6"
        QString color; // RRGGBB, "" when none was chosen
        QString face;  // "" when no font was chosen
    };
    // The opening tag for the choices: "<font class=" + quote + class + quote + ">", or "<font" + the size,
    // colour and face attributes that were chosen + ">". Values typed or picked go in as attribute values.
    static QString OpeningTag(const Choice& c);
    // The class names of the page's style block: whatever follows a "." up to the next "{", blanks around
    // removed; the scan stops at a "." without a "{" after it.
    static QStringList ClassNames(const QString& page);

    vb::Frame* Frame1;
    vb::Label* lblColorCaption; // "Color"
    vb::TextBox* txtColor;
    vb::Frame* Frame2; // "Font Size"
    vb::ComboBox* cboSize;
    vb::ComboBox* cboPlus;
    vb::ComboBox* cboMinus;
    vb::Label* lblFonts;
    vb::Frame* fraQuotes;
    vb::OptionButton* optDouble;
    vb::OptionButton* optSingle;
    vb::Label* lblNotXhtml; // "(Not XHTML spec)"
    vb::CheckBox* chkClass;
    vb::ComboBox* cboClass;
    vb::CommandButton* cmdGetFont;
    vb::CommandButton* cmdCancel;
    vb::CommandButton* cmdApply;
    vb::CommonDialog cdl1;
    // The choices, outside the visible area.
    vb::Label* lblSize;
    vb::Label* lblstColor;
    vb::Label* lblHex;

    // The colour box, the size frame and the font button off (a class is used) and on again.
    void KillOthers();
    void KillCboClass();
    // The web-safe palette's colour for the colour box, RRGGBB.
    void TakePaletteColor(const QString& rrggbb);

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void txtColor_Click();
    void cmdGetFont_Click();
    void cboSize_Click();
    void cboPlus_Click();
    void cboMinus_Click();
    void chkClass_Click();
    void cmdApply_Click();
    void cmdCancel_Click();

private:
    void sizeChosen(vb::ComboBox* chosen);
    QString m_savedText;
    qsizetype m_savedStart = 0;
    QString m_colorHtml; // the chosen colour as RRGGBB
    vb::OleColor m_color = 0;
    bool m_sizing = false;
};
