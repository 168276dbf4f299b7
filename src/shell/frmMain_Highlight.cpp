// Saving the selection before a wrap and selecting it again afterwards, placeholders, fixed colours and
// the small colouring scans.
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/VbError.h"
#include "platform/VbStrings.h"
#include "shell/frmMain.h"
#include "writing/InsertMoves.h"

namespace {

// Selects text found from 1-based position start (0: from the first character), ignoring case; a
// missing text is an error of the selection (error 5) and leaves the selection as it was.
void selectFound(vb::RichTextBox& txt, const QString& text, qint32 start) {
    qsizetype hit = vb::InStr(start < 1 ? 1 : start, txt.Text(), text, vb::vbTextCompare);
    if (hit == 0)
        vb::Raise(vb::errInvalidCall, QStringLiteral("\"%1\" was not found in the document").arg(text));
    txt.SetSelStart(hit - 1);
    txt.SetSelLength(text.size());
    gFoundPos = static_cast<qint32>(hit);
}

} // namespace

void frmMain::PreHighlight() {
    vb::RichTextBox& txt = *ActiveForm().txtEdit;
    m_highlightPos = -1;
    gSavedSelStart = static_cast<qint32>(txt.SelStart());
    gSavedSelText = txt.SelText();
    if (gSavedSelStart == 0) {
        // The saved caret must be at least 1: a blank takes the place of the selection, which the wrap
        // writes back after it.
        txt.SetSelText(QStringLiteral(" "));
        gSavedSelStart = static_cast<qint32>(txt.SelStart());
    }
}

void frmMain::WriteSavedSelection() {
    vb::RichTextBox& txt = *ActiveForm().txtEdit;
    m_highlightPos = txt.SelStart();
    txt.SetSelText(gSavedSelText);
}

void frmMain::Highlight() {
    vb::RichTextBox& txt = *ActiveForm().txtEdit;
    gHighlightText = gSavedSelText;
    if (m_highlightPos >= 0) {
        // Where the wrap wrote it: a search could land inside the tag just written.
        txt.SetSelStart(m_highlightPos);
        txt.SetSelLength(gHighlightText.size());
        gFoundPos = static_cast<qint32>(m_highlightPos + 1);
        m_highlightPos = -1;
        return;
    }
    if (gSavedSelStart < 1) vb::Raise(vb::errInvalidCall);
    selectFound(txt, gHighlightText, gSavedSelStart);
}

void frmMain::FindAndHighlight() {
    selectFound(*ActiveForm().txtEdit, gHighlightText, gSavedSelStart);
}

void frmMain::ColorBlack() {
    ActiveForm().txtEdit->SetSelColor(QStringLiteral("&H000000"));
}

void frmMain::ColorTable() {
    ActiveForm().txtEdit->SetSelColor(QStringLiteral("&HBB00BB"));
}

void frmMain::Underline() {
    InsertMoves::WrapWholeAndReselect(QStringLiteral("<U>"), QStringLiteral("</U>"), true);
}

// ---------------------------------------------------------------- scans

// Walks the text from gScanPos to gScanEnd: every span from a hit of gHighlightText (any case) to the
// next ">" is selected and handed to mark; the last span stays selected.
static void scanSpans(frmMain& main, const std::function<void(vb::RichTextBox&)>& mark) {
    vb::RichTextBox& txt = *main.ActiveForm().txtEdit;
    while (main.gScanPos < main.gScanEnd) {
        qsizetype a =
            vb::InStr(std::max<qint32>(main.gScanPos, 1), txt.Text(), gHighlightText, vb::vbTextCompare);
        if (a == 0) break;
        qsizetype b = vb::InStr(a, txt.Text(), QStringLiteral(">"));
        if (b == 0) break;
        txt.Select(a - 1, b - a + 1);
        mark(txt);
        main.gScanPos = static_cast<qint32>(b + 1);
    }
}

void frmMain::SubColor() {
    scanSpans(*this, [this](vb::RichTextBox& txt) { txt.SetSelColor(gScanColor); });
}

void frmMain::SubBold() {
    scanSpans(*this, [](vb::RichTextBox& txt) { txt.SetSelBold(true); });
}

void frmMain::TableStart() {
    gScanEnd = static_cast<qint32>(ActiveForm().txtEdit->Text().size());
    gScanPos = 1;
    gScanColor = 0xFFAE53;
    gHighlightText = QStringLiteral("<T");
    SubColor();
}

void frmMain::TableEnd() {
    gScanEnd = static_cast<qint32>(ActiveForm().txtEdit->Text().size());
    gScanPos = 1;
    gScanColor = 0xFFAE53;
    gHighlightText = QStringLiteral("</T");
    SubColor();
}

void frmMain::CenterStart() {
    gScanColor = 0xFF;
    gHighlightText = QStringLiteral("<CENTER");
    SubColor();
}

void frmMain::CenterEnd() {
    gScanColor = 0xFF;
    gHighlightText = QStringLiteral("</CENTER");
    SubColor();
}

void frmMain::Unorder() {
    gScanColor = 0x800080;
    gHighlightText = QStringLiteral("<ul");
    SubColor();
    gHighlightText = QStringLiteral("</ul");
    SubColor();
}

void frmMain::Order() {
    gScanColor = 0x800080;
    gHighlightText = QStringLiteral("<ol");
    SubColor();
    gHighlightText = QStringLiteral("</ol");
    SubColor();
}

void frmMain::BoldStart() {
    gScanPos = 1;
    gHighlightText = QStringLiteral("<B");
    SubBold();
}

void frmMain::EndBold() {
    gScanPos = 1;
    gHighlightText = QStringLiteral("</B");
    SubBold();
}

void frmMain::colorBold() {
    BoldStart();
    EndBold();
}

void frmMain::ColorForms() {
    for (const char* scan : {"<F", "<SELECT", "<OPTION", "</SELECT"}) {
        gScanPos = 1;
        gHighlightText = QLatin1String(scan);
        SubBold();
    }
}
