// The Format menu: tag pairs around the selection (re-selected afterwards, or the caret between the
// tags when nothing was selected), and a few plain writes.
#include "commands/FormatCommands.h"

#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "editor/frmEdit.h"
#include "shell/frmMain.h"
#include "writing/InsertMoves.h"
#include "writing/mdlColor.h"
#include "writing/mdlTree.h"

using namespace InsertMoves;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Opening text, selection, closing text in one uncoloured write over the selection; the caret ends after
// it.
void writeAround(const QString& open, const QString& close) {
    Write(open + Editor().SelText() + close);
}

} // namespace

void FormatCommands::Bold() {
    // No colour: the tags and the text take the colour at the caret; only the tags are bold.
    WrapWithFinisher(3, {{QStringLiteral("<b>"), kKeepColor, true}}, kKeepColor,
                     {{QStringLiteral("</b>"), kKeepColor, true}}, Writing::WriteStep::kInsertion);
}

void FormatCommands::Italics() {
    WrapAndReselect(QStringLiteral("<i>"), QStringLiteral("</i>"), mdlColor::kItalicColor);
}

void FormatCommands::AlignLeft() {
    WrapAndReselect(QStringLiteral("<p align=left>"), QStringLiteral("</p>") + kCrLf,
                    mdlColor::kParagraphColor);
}

void FormatCommands::AlignRight() {
    WrapAndReselect(QStringLiteral("<p align=\"right\">"), QStringLiteral("</p>") + kCrLf,
                    mdlColor::kParagraphColor);
}

void FormatCommands::Center() {
    HTMLModule::Trap(HTMLModule::Caller(QStringLiteral("frmMain"), QStringLiteral("Center")), [] {
        WrapAndReselect(QStringLiteral("<div align=\"center\">"), QStringLiteral("</div>") + kCrLf,
                        mdlColor::kRedColor);
    });
}

void FormatCommands::Full() {
    WrapAndReselect(QStringLiteral("<p align=justify>"), QStringLiteral("</p>") + kCrLf,
                    mdlColor::kParagraphColor);
}

void FormatCommands::mnuFontBold_Click() {
    Bold();
}
void FormatCommands::mnuFontItalics_Click() {
    Italics();
}
void FormatCommands::mnuFormatUnderline_Click() {
    Frame().Underline();
}
void FormatCommands::mnuTextAlignLeft_Click() {
    AlignLeft();
}
void FormatCommands::mnuTextAlignCenter_Click() {
    Center();
}
void FormatCommands::mnuTextAlignRight_Click() {
    AlignRight();
}
void FormatCommands::mnuFull_Click() {
    Full();
}

void FormatCommands::mnuHeaderUnder_Click(int Index) {
    if (Index < 0 || Index > 5) return;
    const QString n = QString::number(Index + 1);
    WrapAndReselect(QStringLiteral("<h%1>").arg(n), QStringLiteral("</h%1>").arg(n), mdlColor::kHeadingColor);
}

void FormatCommands::mnuFontSizeUnder_Click(int Index) {
    if (Index < 0 || Index > 5) return;
    WrapAndReselect(QStringLiteral("<font Size=\"%1\">").arg(Index + 1), QStringLiteral("</font>"),
                    mdlColor::kFontColor);
}

void FormatCommands::mnuTextLine_Click() {
    writeAround(QStringLiteral("<nobr>"), QStringLiteral("</nobr>") + kCrLf);
}

void FormatCommands::mnuTextFull_Click() {
    Write(QStringLiteral("<br clear=ALL>") + kCrLf);
}

void FormatCommands::mnuTextPre_Click() {
    mdlTree::WrapPre();
}

// The pop-up menu's Block Quote does what the command bar's does.
void FormatCommands::mnuTextBlock_Click() {
    mdlTree::WrapBlockquote();
}

void FormatCommands::mnuDIRBreak_Click() {
    WrapAndReselect(QStringLiteral("<dir>"), QStringLiteral("</dir>"), mdlColor::kListItemColor);
}

void FormatCommands::mnuFPChange_Click() {
    // With nothing selected the caret goes back onto the empty line between the two comments.
    WrapWholeAndReselect(QStringLiteral("<!--VERMEER BOT=HTMLMarkup StartSpan -->") + kCrLf,
                         kCrLf + QStringLiteral("<!--VERMEER BOT=HTMLMarkup EndSpan -->") + kCrLf);
}

void FormatCommands::mnuTextSup_Click() {
    writeAround(QStringLiteral("<sup>"), QStringLiteral("</sup>"));
}

void FormatCommands::mnuTextSub_Click() {
    writeAround(QStringLiteral("<sub>"), QStringLiteral("</sub>"));
}

void FormatCommands::mnuTextComment_Click() {
    writeAround(QStringLiteral("<!-- "), QStringLiteral(" -->") + kCrLf);
}
