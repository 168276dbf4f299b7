#include "assistants/markup/frmDate.h"

#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "platform/RichTextBox.h"
#include "writing/ActiveEditor.h"
#include "writing/WriteStep.h"
#include "writing/mdlColor.h"

frmDate::frmDate() : vb::Form(QStringLiteral("frmDate")) {
    SetCaption(QStringLiteral("Insert Date and/or Time"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SSFrame1 = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("SSFrame1"), 120, 60, 3975, 2655);
    SSFrame1->SetCaption(QStringLiteral("Date/Time"));
    cboDate = vb::MakeControl<vb::ComboBox>(SSFrame1, QStringLiteral("cboDate"), 240, 330, 2160, 315);
    chkWrite = vb::MakeControl<vb::CheckBox>(SSFrame1, QStringLiteral("chkWrite"), 240, 810, 2160, 255);
    chkWrite->SetCaption(QStringLiteral("Response.Write"));
    chkVar = vb::MakeControl<vb::CheckBox>(SSFrame1, QStringLiteral("chkVar"), 240, 1170, 1200, 255);
    chkVar->SetCaption(QStringLiteral("Variable="));
    txtVar = vb::MakeControl<vb::TextBox>(SSFrame1, QStringLiteral("txtVar"), 1500, 1140, 2280, 285);
    txtVar->SetText(QStringLiteral("MyVariableName"));
    txtVar->SetEnabled(false);
    chkTags = vb::MakeControl<vb::CheckBox>(SSFrame1, QStringLiteral("chkTags"), 240, 1530, 2160, 255);
    chkTags->SetCaption(QStringLiteral("Surround W/Tags?"));
    cmdApply =
        vb::MakeControl<vb::CommandButton>(SSFrame1, QStringLiteral("cmdApply"), 1440, 2040, 1095, 375);
    cmdApply->SetCaption(QStringLiteral("&Apply"));
    cmdApply->SetDefault(true);
    cmdExit = vb::MakeControl<vb::CommandButton>(SSFrame1, QStringLiteral("cmdExit"), 2640, 2040, 1095, 375);
    cmdExit->SetCaption(QStringLiteral("&Cancel"));
    chkVar->Click = [this] { chkVar_Click(); };
    chkWrite->Click = [this] { chkWrite_Click(); };
    cmdApply->Click = [this] { cmdApply_Click(); };
    cmdExit->Click = [this] { cmdExit_Click(); };
    setFixedSize(vb::TwipsToPixels(4215), vb::TwipsToPixels(2835));
}

QString frmDate::Line(const Request& r) {
    static const std::pair<const char*, const char*> formats[] = {
        {"General Date", "vbgeneraldate"}, {"Long Date", "vblongdate"},   {"Short Date", "vbshortdate"},
        {"Long Time", "vblongtime"},       {"Short Time", "vbShorttime"},
    };
    QString constant;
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
    chkWrite->SetEnabled(!on);
    txtVar->SetEnabled(on);
    if (on) {
        txtVar->SetFocus();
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
            if (!line.isEmpty()) step.Write(Writing::Piece(line, mdlColor::kBlue));
            step.Black();
            vb::Unload(this);
        });
}

void frmDate::cmdExit_Click() {
    vb::Unload(this);
    if (vb::RichTextBox* txt = Writing::EditorOrNull()) txt->SetFocus();
}
