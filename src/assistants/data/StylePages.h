// The style pages of the DataGrid and DataList assistants: for the header, item and alternating item
// styles (s = 0, 1, 2) the colour boxes with their pickers, the font sample with its picker, the BOLD and
// ITALICS switches and the size list, and on every page a preview of all three styles.
#pragma once

#include "assistants/data/DataGridMarkup.h"
#include "platform/ControlArray.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"

#include <functional>

class StylePages {
public:
    // Places the controls of style s on pages[s].
    StylePages(QWidget* const pages[3], vb::CommonDialog& dialog, QWidget* owner);

    vb::ControlArray<vb::TextBox> txtHdrBack{"txtHdrBack"}, txtHdrFore{"txtHdrFore"},
        txtHdrBrdr{"txtHdrBrdr"};
    vb::ControlArray<vb::CommandButton> cdGetHdrColor{"cdGetHdrColor"}, Command1{"Command1"},
        Command2{"Command2"}, cmdGetFont{"cmdGetFont"};
    vb::ControlArray<vb::TextBox> txtFont{"txtFont"};
    vb::ControlArray<vb::Label> Label6{"Label6"}, Label9{"Label9"};
    vb::ControlArray<vb::ComboBox> cboSize{"cboSize"};
    vb::ControlArray<vb::Label> lblHeader{"lblHeader"}, lblBody{"lblBody"}, lblAlt{"lblAlt"};

    // After the font picker: who takes the focus (the form's Apply).
    std::function<void()> FontChosen;

    // The option colours into the header and item boxes and previews.
    void LoadOptionColours();
    // The size lists and "Arial" 12 in every empty sample box.
    void LoadFonts();
    // BOLD and ITALICS captions in grey (the switches stay as they are).
    void ResetSwitchCaptions();
    // Style s's bold and italic off, the markers captioned "BOLD" and "ITALICS" in grey.
    void MarkersOff(int s);
    void ShowAltPreviews(bool on);

    void cdGetHdrColor_Click(int s);
    void Command1_Click(int s);
    void Command2_Click(int s);
    void cmdGetFont_Click(int s);
    void Label6_Click(int s);
    void Label9_Click(int s);

    bool Bold(int s) const { return txtFont(s)->FontBold(); }
    bool Italic(int s) const { return txtFont(s)->FontItalic(); }
    // What style s writes.
    DataGridMarkup::Style Style(int s) const;

private:
    vb::ControlArray<vb::Label>& previews(int s);
    void setBold(int s, bool on, const QString& caption);
    void setItalic(int s, bool on, const QString& caption);
    // A colour box shows the colour's digits in that colour (white digits in black when readable asks).
    void showColour(vb::TextBox& box, vb::OleColor colour, bool whiteInBlack);
    vb::CommonDialog& m_dialog;
    QWidget* m_owner;
};
