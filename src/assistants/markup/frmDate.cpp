/*
 * Writes one line of ASP script that formats the current date or time. Form_Load offers the format
 * names, and Line turns the chosen name into the matching constant and composes the text. The two
 * checkbox handlers keep assignment and Response.write from being ticked together. Apply copies
 * the controls into a Request, so Line needs no access to the form, and writes the result at
 * gSavedSelStart, which has to be set before the dialog opens.
 */
#include "assistants/markup/frmDate.h"

#include "assistants/Captioned.h"
#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "platform/RichTextBox.h"
#include "writing/ActiveEditor.h"
#include "writing/WriteStep.h"
#include "writing/mdlColor.h"

using Assistants::Captioned;
using Assistants::Placed;

frmDate::frmDate() : vb::Form(QStringLiteral("frmDate")) {
    SetCaption(QStringLiteral("Insert Date and/or Time"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SSFrame1 = Captioned<vb::Frame>(Client(), "SSFrame1", "Date/Time", 120, 60, 3975, 2655);
    cboDate = Placed<vb::ComboBox>(SSFrame1, "cboDate", 240, 330, 2160, 315);
    chkWrite = Captioned<vb::CheckBox>(SSFrame1, "chkWrite", "Response.Write", 240, 810, 2160, 255);
    chkVar = Captioned<vb::CheckBox>(SSFrame1, "chkVar", "Variable=", 240, 1170, 1200, 255);
    txtVar = Placed<vb::TextBox>(SSFrame1, "txtVar", 1500, 1140, 2280, 285);
    txtVar->SetText(QStringLiteral("MyVariableName"));
    // Matches the unticked chkVar; chkVar_Click switches both from then on.
    txtVar->SetEnabled(false);
    chkTags = Captioned<vb::CheckBox>(SSFrame1, "chkTags", "Surround W/Tags?", 240, 1530, 2160, 255);
    cmdApply = Captioned<vb::CommandButton>(SSFrame1, "cmdApply", "&Apply", 1440, 2040, 1095, 375);
    cmdApply->SetDefault(true);
    cmdExit = Captioned<vb::CommandButton>(SSFrame1, "cmdExit", "&Cancel", 2640, 2040, 1095, 375);
    chkVar->Click = [this] { chkVar_Click(); };
    chkWrite->Click = [this] { chkWrite_Click(); };
    cmdApply->Click = [this] { cmdApply_Click(); };
    cmdExit->Click = [this] { cmdExit_Click(); };
    setFixedSize(vb::TwipsToPixels(4215), vb::TwipsToPixels(2835));
}

// Short Date with write and tags set gives <% Response.write formatdatetime(now(),vbshortdate) %>;
// with assign set and the variable d it gives d=formatdatetime(now(),vbshortdate), inside the tags
// if asked for. If both assign and write are set, assign wins.
QString frmDate::Line(const Request& r) {
    static const std::pair<const char*, const char*> formats[] = {
        {"General Date", "vbgeneraldate"}, {"Long Date", "vblongdate"},   {"Short Date", "vbshortdate"},
        {"Long Time", "vblongtime"},       {"Short Time", "vbShorttime"},
    };
    QString constant;
    // The format names are compared letter for letter, so the list in Form_Load has to use the
    // same wording as this table.
    for (const auto& [format, name] : formats)
        if (r.format == QLatin1String(format)) constant = QLatin1String(name);
    if (constant.isEmpty()) return QString();
    // The assignment has always spelled this one in small letters.
    if (r.assign && constant == QLatin1String("vbShorttime")) constant = QStringLiteral("vbshorttime");
    const QString prefix = r.assign ? r.variable + QStringLiteral("=")
                                    : (r.write ? QStringLiteral("Response.write ") : QString());
    return (r.tags ? QStringLiteral("<% ") : QString()) + prefix + QStringLiteral("formatdatetime(now(),") +
           constant + QStringLiteral(")") + (r.tags ? QStringLiteral(" %>") : QString()) +
           QStringLiteral("\r\n");
}

void frmDate::Form_Load() {
    CenterOnScreen();
    for (const char* format : {"General Date", "Long Date", "Short Date", "Long Time", "Short Time"})
        cboDate->AddItem(QLatin1String(format));
    cboDate->SetListIndex(0);
}

void frmDate::chkVar_Click() {
    const bool on = chkVar->Value() == vb::vbChecked;
    // While the variable is ticked, Response.write cannot be, and chkWrite_Click does the same the
    // other way round. Clearing the tick makes the other choice available again.
    chkWrite->SetEnabled(!on);
    txtVar->SetEnabled(on);
    if (on) {
        txtVar->SetFocus();
        // Selects the whole name, so that typing replaces the sample text at once.
        txtVar->SetSelStart(0);
        txtVar->SetSelLength(static_cast<int>(txtVar->Text().size()));
    }
}

void frmDate::chkWrite_Click() {
    chkVar->SetEnabled(chkWrite->Value() != vb::vbChecked);
}

void frmDate::cmdApply_Click() {
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(QStringLiteral("frmDate"), QStringLiteral("cmdApply_Click")), [this] {
            Writing::WriteStep step;
            // The colour comes first, so a selection still standing in the editor takes it too; the line
            // goes in front of it, at the caret its opener kept.
            step.Color(mdlColor::kBlue);
            step.Box().SetSelStart(gSavedSelStart);
            Request r;
            r.format = cboDate->Text();
            r.variable = txtVar->Text();
            r.write = chkWrite->Value() == vb::vbChecked;
            r.assign = chkVar->Value() == vb::vbChecked;
            r.tags = chkTags->Value() == vb::vbChecked;
            const QString line = Line(r);
            // An unknown format gives an empty line: nothing is written, but the dialog still
            // closes.
            if (!line.isEmpty()) step.Write(Writing::Piece(line, mdlColor::kBlue));
            // Needed even when no line was written, because the colour was already changed to blue
            // above.
            step.Black();
            vb::Unload(this);
        });
}

void frmDate::cmdExit_Click() {
    vb::Unload(this);
    // The editor is looked up after the dialog has closed, and without one the focus step is
    // skipped.
    if (vb::RichTextBox* txt = Writing::EditorOrNull()) txt->SetFocus();
}
