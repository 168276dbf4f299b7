// The Format menu: tag pairs around the selection (re-selected afterwards, or the caret between the
// tags when nothing was selected), and a few plain writes.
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

void frmMain::Bold() {
    // No colour: the tags and the text take the colour at the caret; only the tags are bold.
    WrapWithFinisher(3, {{QStringLiteral("<b>"), kKeepColor, true}}, kKeepColor,
                     {{QStringLiteral("</b>"), kKeepColor, true}}, Writing::WriteStep::kInsertion);
}

void frmMain::Italics() {
    WrapAndReselect(QStringLiteral("<i>"), QStringLiteral("</i>"), mdlColor::kItalicColor);
}

void frmMain::AlignLeft() {
    WrapAndReselect(QStringLiteral("<p align=left>"), QStringLiteral("</p>") + kCrLf,
                    mdlColor::kParagraphColor);
}

void frmMain::AlignRight() {
    WrapAndReselect(QStringLiteral("<p align=\"right\">"), QStringLiteral("</p>") + kCrLf,
                    mdlColor::kParagraphColor);
}

void frmMain::Center() {
    HTMLModule::Trap(HTMLModule::Caller(QStringLiteral("frmMain"), QStringLiteral("Center")), [] {
        WrapAndReselect(QStringLiteral("<div align=\"center\">"), QStringLiteral("</div>") + kCrLf,
                        mdlColor::kRedColor);
    });
}

void frmMain::Full() {
    WrapAndReselect(QStringLiteral("<p align=justify>"), QStringLiteral("</p>") + kCrLf,
                    mdlColor::kParagraphColor);
}

void frmMain::mnuFontBold_Click() {
    Bold();
}
void frmMain::mnuFontItalics_Click() {
    Italics();
}
void frmMain::mnuFormatUnderline_Click() {
    Underline();
}
void frmMain::mnuTextAlignLeft_Click() {
    AlignLeft();
}
void frmMain::mnuTextAlignCenter_Click() {
    Center();
}
void frmMain::mnuTextAlignRight_Click() {
    AlignRight();
}
void frmMain::mnuFull_Click() {
    Full();
}

void frmMain::mnuHeaderUnder_Click(int Index) {
    if (Index < 0 || Index > 5) return;
    const QString n = QString::number(Index + 1);
    WrapAndReselect(QStringLiteral("<h%1>").arg(n), QStringLiteral("</h%1>").arg(n), mdlColor::kHeadingColor);
}

void frmMain::mnuFontSizeUnder_Click(int Index) {
    if (Index < 0 || Index > 5) return;
    WrapAndReselect(QStringLiteral("<font Size=\"%1\">").arg(Index + 1), QStringLiteral("</font>"),
                    mdlColor::kFontColor);
}

void frmMain::mnuTextLine_Click() {
    writeAround(QStringLiteral("<nobr>"), QStringLiteral("</nobr>") + kCrLf);
}

void frmMain::mnuTextFull_Click() {
    Write(QStringLiteral("<br clear=ALL>") + kCrLf);
}

void frmMain::mnuTextPre_Click() {
    mdlTree::WrapPre();
}

// The pop-up menu's Block Quote does what the command bar's does.
void frmMain::mnuTextBlock_Click() {
    mdlTree::WrapBlockquote();
}

void frmMain::mnuDIRBreak_Click() {
    WrapAndReselect(QStringLiteral("<dir>"), QStringLiteral("</dir>"), mdlColor::kListItemColor);
}

void frmMain::mnuFPChange_Click() {
    // With nothing selected the caret goes back onto the empty line between the two comments.
    WrapWholeAndReselect(QStringLiteral("<!--VERMEER BOT=HTMLMarkup StartSpan -->") + kCrLf,
                         kCrLf + QStringLiteral("<!--VERMEER BOT=HTMLMarkup EndSpan -->") + kCrLf);
}

void frmMain::mnuTextSup_Click() {
    writeAround(QStringLiteral("<sup>"), QStringLiteral("</sup>"));
}

void frmMain::mnuTextSub_Click() {
    writeAround(QStringLiteral("<sub>"), QStringLiteral("</sub>"));
}

void frmMain::mnuTextComment_Click() {
    writeAround(QStringLiteral("<!-- "), QStringLiteral(" -->") + kCrLf);
}
