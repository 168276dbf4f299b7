// Select an Image File: writes an IMG tag over the selection. The user picks a GIF or JPEG file, sees it
// under the attribute boxes, adjusts the alternate text, alignment, border, width and height (filled in
// from the picture) and optionally makes it a server-side image map. The picture's address is relative
// to the document's folder.
#pragma once

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"

#include <QSize>

class QAction;

class frmSelect : public vb::Form, public vb::DefaultInstance<frmSelect> {
    Q_OBJECT
public:
    frmSelect();

    vb::Frame* fraPic; // "Atrributes": every control but the preview and the menu
    vb::Label* lblWidth;
    vb::TextBox* txtWidth;
    vb::Label* lblHeight;
    vb::TextBox* txtHeight;
    vb::Label* lblBorder;
    vb::TextBox* txtBorder;
    vb::Label* lblAlign;
    vb::ComboBox* cboAlign; // nothing chosen at open
    vb::Label* lblAlt;
    vb::TextBox* txtAlt;
    vb::Label* lblDir;
    vb::TextBox* txtDir; // "Graphics Directory": shown only, not written
    vb::Frame* fraMap;   // "Image Map"
    vb::CheckBox* chkISMAP;
    vb::Label* lblMapURL;
    vb::TextBox* txtMapURL;
    vb::CommandButton* cmdSelect; // "&Select Picture"
    vb::CommandButton* cmdEnter;  // "&Apply", the default button
    vb::CommandButton* cmdCancel;
    vb::PictureBox* Picture1; // the preview, under the frame
    vb::CommonDialog cdl1;    // its file name is the picture Apply writes
    QAction* mnuFileExit;

    // What Apply writes for the boxes' texts (the numbers as typed; alignment "" when none is chosen).
    struct Attributes {
        QString address, alt, align, border, width, height;
        bool isMap = false;
        QString mapAddress;
    };
    static QString Tag(const Attributes& a);
    // A number box read as the runtime reads a leading number: "12px" is 12, "abc" and "" are 0, a
    // fraction goes to the nearest whole number (a half to the even one); no upper limit.
    static QString Number(const QString& boxText);
    // The alternate text and alignment pieces of the tag (empty for an empty box or no choice).
    static QString AltPiece(const QString& alt);
    static QString AlignPiece(const QString& align);
    // The chosen picture's folder as the Graphics Directory box shows it: the part below gCurrentDir,
    // with a trailing "/" ("img/"), else the whole folder.
    static QString GetGrphDir(const QString& picturePath);

    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void cmdSelect_Click();
    void cmdEnter_Click();
    void cmdCancel_Click();
    void mnuFileExit_Click();

private:
    void fitToPicture();
    QSize m_baseSize; // the designed size, in pixels, which every choice starts from
};
