// Frames Assistant: the page becomes a frameset. The user describes up to four frames one after another
// and stores each in a numbered slot; Apply writes, in place of the page's "<BODY>", a FRAMESET with the
// stored' sizes and FRAME lines, deletes "</BODY>" and writes a no-frames section where it stood.
#pragma once

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"

#include <array>

class frmFrames2 : public vb::Form, public vb::DefaultInstance<frmFrames2> {
    Q_OBJECT
public:
    frmFrames2();

    // What one numbered button stored; all empty while the slot was never stored.
    struct Slot {
        QString file;
        QString name;
        QString size; // slot 1: "50%" or "50"; stored 2 to 4 with a leading comma: ",50%"
        QString line; // the finished FRAME line
    };
    // What the boxes hold when a slot is stored.
    struct FrameInput {
        QString url, dir, name, scroll, size, border;
        bool percent = true;
    };

    // The slot n (1 to 4) stored from the boxes.
    static Slot MakeSlot(int n, const FrameInput& in);
    // The joined sizes and FRAME lines of the stored stored.
    static QString SizeList(const std::array<Slot, 4>& stored);
    static QString FrameLines(const std::array<Slot, 4>& stored);
    // A fourth slot stored while the third is empty cannot be written.
    static bool FourthWithoutThird(const std::array<Slot, 4>& stored);
    // What replaces "<BODY>": the FRAMESET tag, the FRAME lines and "</FRAMESET>".
    static QString Frameset(bool cols, const QString& sizeList, const QString& borderSize,
                            vb::OleColor borderColor, const QString& frameLines);

    vb::Frame* fraFrames;
    vb::Frame* fraOrientation;
    vb::OptionButton* optCols;
    vb::OptionButton* optRows;
    vb::Frame* fraBorder;
    vb::Label* lblColor;
    vb::TextBox* txtColor; // "click here": a click opens the colour dialog
    vb::Label* lblBorderSize;
    vb::TextBox* txtBorderSize;
    vb::CheckBox* chkDelBody;  // shown, not read (the body tags are always replaced)
    vb::CheckBox* chkNoFrames; // shown, not read (the no-frames section is always written)
    vb::Label* lblURL;
    vb::TextBox* txtURL;
    vb::CommandButton* cmdBrowse1;
    vb::Label* lblDir;
    vb::TextBox* txtDir;
    vb::Label* lblName;
    vb::TextBox* txtName;
    vb::Label* lblScroll;
    vb::ComboBox* cboScroll;
    vb::Label* lblSize;
    vb::TextBox* txtPctURL;
    vb::ComboBox* cboSize;
    vb::Label* lblFrameBorder;
    vb::ComboBox* cboBorder;
    vb::Label* lblSave;
    vb::Label* lblFrames;
    vb::CommandButton* cmdFrameOne;
    vb::CommandButton* cmdFrameTwo;
    vb::CommandButton* cmdFrameThree;
    vb::CommandButton* cmdFrameFour;
    vb::CommandButton* cmdApply;
    vb::CommandButton* cmdCancel;
    vb::CommonDialog cdl1;

    const std::array<Slot, 4>& Slots() const { return m_slots; }

    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void txtColor_Click();
    void cmdBrowse1_Click();
    // Stores the described frame in slot n (1 to 4) and empties the boxes for the next one.
    void StoreSlot(int n);
    void cmdApply_Click();
    void cmdCancel_Click();

    // Empties the boxes of one frame (border value, unit, orientation, colour and size stay).
    void ClearFrames();
    // The body of Apply.
    void FindBody();

private:
    std::array<Slot, 4> m_slots;
};
