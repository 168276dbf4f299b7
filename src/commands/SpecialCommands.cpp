// Insert > Special Characters and Insert > HTML Section Tags: one fixed piece of HTML at the caret, in
// place of the selection.
#include "commands/SpecialCommands.h"

#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "writing/InsertMoves.h"
#include "writing/mdlColor.h"

using namespace InsertMoves;

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

// Entities: the format at the caret; four of them and the trademark are followed by a blank.
void SpecialCommands::mnuSpecialNon_Click() {
    Write(QStringLiteral("&nbsp; "));
}
void SpecialCommands::mnuSpecialAmp_Click() {
    Write(QStringLiteral("&amp; "));
}
void SpecialCommands::mnuSpecialTM_Click() {
    Write(QStringLiteral("<SUP><SMALL>TM</SMALL></SUP> "));
}
void SpecialCommands::mnuInsertSpecialReg_Click() {
    Write(QStringLiteral("&reg; "));
}
void SpecialCommands::mnuSpecialCopyright_Click() {
    Write(QStringLiteral("&copy; "));
}
void SpecialCommands::mnuSpecialRight_Click() {
    Write(QStringLiteral("&gt;"));
}
void SpecialCommands::mnuSpecialLeft_Click() {
    Write(QStringLiteral("&lt;"));
}

// Section tags: the tag marked by boldness or colour, then the line breaks plain.
void SpecialCommands::DoBreak() {
    vb::RichTextBox& txt = Editor();
    txt.SetSelBold(true);
    txt.SetSelText(QStringLiteral("<br>"));
    txt.SetSelBold(false);
    Write(QStringLiteral(" "));
    Write(kCrLf);
}
void SpecialCommands::mnuTagLine_Click() {
    DoBreak();
}
void SpecialCommands::mnuTagPara_Click() {
    WriteColored(QStringLiteral("<p>"), mdlColor::kParagraphColor);
    Write(kCrLf + kCrLf);
}
void SpecialCommands::mnuTagHR_Click() {
    WriteColored(QStringLiteral("<hr>"), mdlColor::kHeadingColor);
    Write(kCrLf);
}
