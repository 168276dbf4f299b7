/*
 * Shows a fixed table of shortcuts as formatted text and carries the window's placement through
 * the settings store. Form_Load reads the stored position and size, then writes the groups one
 * after another at the caret, headings in bold. Form_Resize fits the frame and the text box to the
 * window, and Form_Unload stores the placement in twips, the unit Move takes.
 */
#include "help/frmShortcut.h"

#include "platform/Registry.h"
#include "platform/VbError.h"
#include "platform/VbStrings.h"
#include "settings/Options.h"

namespace {

struct Group {
    const char* heading;
    QStringList lines;
};

// Built once, on the first call, and then shared. The order here is the order on screen, and the
// last entry is laid out differently by Form_Load, so a group added at the end takes over that
// role.
const QList<Group>& groups() {
    static const QList<Group> list = {
        {"HTML",
         {"ALIGN LEFT - ALT-O-A-L", "ALIGN RIGHT - ALT-O-A-R", "ALIGN CENTER - Shift-F2", "BOLD -CTRL + B",
          "ITALICS -CTRL + I", "SPACE (&NBSP) - SHIFT+F1", "UNDERLINE - ALT-O-U", "NO BREAKS - ALT-O-N",
          "BLOCK QUOTE - ALT-O-L", "COMMENT - ALT-O-M", "LINK - ALT-I-K-L", "IMAGE - ALT-I-I",
          "INT'L SYMBOLS - F7"}},
        {"ASP",
         {"<% - CTRL+F1", "%> - CTRL+F2", "<%  %> - CTRL+F3", "INCLUDE FILE - ALT-A-I", "ADO CONN - F2",
          "CDO CONN - F4", "REQUEST (FORM OR QUERYSTRING) - ALT-A-Q", "RESPONSE - ALT-A-R",
          "CODE LIBRARIAN - CTRL-F6"}},
        {"VIEW",
         {"VIEW WEB PAGE - F5", "LOWER CASE CODE - F8", "UPPER CASE CODE - F9", "HTML BUTTON BAR - F11",
          "ASP BUTTON BAR - F12", " WEBRIX TOOLBOX  - Ctrl-F12"}},
        {"WINDOWS System",
         {"FIND/REPLACE - F3", "Help -F1", "NEW - CTRL+N", "OPEN - CTRL+O", "CUT  - CTRL-X", "COPY - CTRL-C",
          "PASTE - CTRL-V", "Print -CTRL + P", "Save -CTRL + S", "SAVE AS - ALT-F-A", "SELECT ALL - ALT-E-A",
          "UNDO -CTRL + Z", "Toggle Webrix Toolbox - Ctrl-F12", "Toggle Data Server - Ctrl-F11",
          "Toggle Code Librarian Window - Ctrl-F10"}},
        {"Miscellaneous",
         {"PUBLISH - Shift-F9", "SQL - Alphabetic to Numeric - Shift-Ctrl-F12", "INCLUDE FILE - Ctl-Alt-I",
          "SAVE AS - Ctrl-Shift-S"}},
    };
    return list;
}

// Returns def when the key has not been stored yet, as on the first run.
QString setting(const QString& key, const QString& def) {
    return vb::GetSetting(mdlOptions::AppName(), mdlOptions::kSection, key, def);
}

} // namespace

frmShortcut::frmShortcut() : vb::Form(QStringLiteral("frmShortcut")) {
    SetCaption(QStringLiteral("Webrix Shortcuts"));
    QFont f(QStringLiteral("Times New Roman"));
    // The size is fractional, so it needs setPointSizeF; setPointSize takes whole points only.
    f.setPointSizeF(8.25);
    setFont(f);
    SSFrame1 = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("SSFrame1"), 30, 30, 3700, 6000);
    // The box is a child of the frame, so its position counts from the frame's corner and it moves
    // along with the frame.
    rtbShortcut =
        vb::MakeControl<vb::RichTextBox>(SSFrame1, QStringLiteral("rtbShortcut"), 120, 275, 3400, 5500);
}

// With nothing selected, the bold setting applies to the text inserted next, so it must be set
// before SetSelText. The caret ends up after the inserted text, which lets successive calls
// append.
void frmShortcut::write(const QString& text, bool bold) {
    rtbShortcut->SetSelBold(bold);
    rtbShortcut->SetSelText(text);
}

void frmShortcut::Form_Load() {
    // CLng raises an error on text that is not a number; ResumeNext swallows it before v is
    // assigned, so "abc" with a default of 3900 gives 3900.
    auto twips = [](const QString& text, int def) {
        int v = def;
        vb::ResumeNext([&] { v = static_cast<int>(vb::CLng(text)); });
        return v;
    };
    // Each default appears twice: the text form serves a missing key, the number a stored value
    // that cannot be read.
    Move(twips(setting(QStringLiteral("ShortLeft"), QStringLiteral("0")), 0),
         twips(setting(QStringLiteral("ShortTop"), QStringLiteral("0")), 0),
         twips(setting(QStringLiteral("shortWidth"), QStringLiteral("3900")), 3900),
         twips(setting(QStringLiteral("ShortHeight"), QStringLiteral("6500")), 6500));
    const QString crlf = QStringLiteral("\r\n");
    const QList<Group>& list = groups();
    for (qsizetype g = 0; g < list.size(); ++g) {
        write(QString::fromLatin1(list[g].heading), true);
        const bool last = g == list.size() - 1;
        // The last group puts the line break before each line, so the text ends without an empty
        // line. The other groups put it after each line and add one more, which leaves a blank
        // line before the next heading: heading, A, B, blank.
        if (last) {
            for (const QString& line : list[g].lines)
                write(crlf + line, false);
        } else {
            QString body = crlf;
            for (const QString& line : list[g].lines)
                body += line + crlf;
            write(body + crlf, false);
        }
    }
}

void frmShortcut::Form_Resize() {
    // A minimized window has no useful client area, so the layout is left as it was.
    if (WindowState() == vb::vbMinimized) return;
    // The frame keeps a margin of 30 on all sides. The box's right edge falls at ScaleWidth - 155
    // within a frame ScaleWidth - 60 wide, leaving 95 twips: at 3900 the frame is 3840 wide and
    // the box ends at 3745. The lower limit of 0 keeps very small windows from producing negative
    // sizes.
    SSFrame1->Move(30, 30, std::max(0, ScaleWidth() - 60), std::max(0, ScaleHeight() - 60));
    rtbShortcut->Move(120, 275, std::max(0, ScaleWidth() - 275), std::max(0, ScaleHeight() - 450));
}

// Cancel is left untouched, so this handler does not hold up the closing. The numbers are saved as
// plain decimal text, which CLng can read back in Form_Load.
void frmShortcut::Form_Unload(int& Cancel) {
    Q_UNUSED(Cancel)
    const QString app = mdlOptions::AppName();
    vb::SaveSetting(app, mdlOptions::kSection, QStringLiteral("shortLeft"), QString::number(Left()));
    vb::SaveSetting(app, mdlOptions::kSection, QStringLiteral("shortTop"), QString::number(Top()));
    vb::SaveSetting(app, mdlOptions::kSection, QStringLiteral("shortWidth"), QString::number(Width()));
    vb::SaveSetting(app, mdlOptions::kSection, QStringLiteral("shortHeight"), QString::number(Height()));
}
