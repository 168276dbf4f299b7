// The Web Page menu and the document-wide passes behind it: tag case, clean-up, word wrap, go to line,
// the tag stripper's file check, the link list and the conversion commands.
#include "commands/WebPageCommands.h"

#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "editor/frmEdit.h"
#include "editor/frmGoTo.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "platform/Screen.h"
#include "platform/VbError.h"
#include "platform/VbStrings.h"
#include "shell/frmMain.h"
#include "writing/ActiveEditor.h"
#include "writing/SpanScan.h"
#include "writing/TagSpans.h"

#include <QApplication>

namespace {

const QString kForm = QStringLiteral("frmMain");
constexpr int kNoWrapMargin = 10000000;

// Upper or lower case character by character, so that the text keeps its length.
QString caseOf(QStringView text, bool upper) {
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = upper ? text[i].toUpper() : text[i].toLower();
    return out;
}

// From each hit of the scan text through the next "=", in the given case, while the scan position is
// below the scan end; then the caret after the first character.
void caseFromScanText(frmMain& main, bool upper) {
    vb::RichTextBox& txt = Writing::Editor();
    Writing::ScanSpans(txt, gHighlightText, QLatin1Char('='), main.gScanPos, main.gScanEnd,
                       [upper](vb::RichTextBox& box) { box.SetSelText(caseOf(box.SelText(), upper)); });
    txt.SetSelStart(1);
}

} // namespace

void WebPageCommands::mnuUnderWebPage_Click(int Index) {
    HTMLModule::Trap(HTMLModule::Caller(kForm, QStringLiteral("Set Tab")), [&] {
        switch (Index) {
        case 2:
            View();
            break;
        case 4:
            Frame().RecolorDocument();
            break;
        case 5:
            TotalClean();
            break;
        case 6: {
            // The check and the stripper look at the same file: the active document's.
            frmEdit& w = ActiveForm();
            const QString file = w.txtEdit->FileName;
            if (!file.endsWith(QLatin1String("htm"), Qt::CaseInsensitive) &&
                !file.endsWith(QLatin1String("html"), Qt::CaseInsensitive)) {
                const int answer = vb::MsgBox(
                    QStringLiteral("This is meant to only work with HTML files") + vb::vbCrLf +
                        QStringLiteral("You might experience strange results with other file types") +
                        vb::vbCrLf + QStringLiteral("However, you won't loose data from the existing file") +
                        vb::vbCrLf + QStringLiteral("Would you like to continue?"),
                    vb::vbYesNoCancel | vb::vbCritical, QStringLiteral("Webrix Warning"));
                if (answer != vb::vbYes) {
                    w.txtEdit->SetFocus();
                    return;
                }
            }
            if (ShowTagStripper) ShowTagStripper(file);
            break;
        }
        case 10:
            SetTagCase(1);
            break;
        case 11:
            SetTagCase(2);
            break;
        case 13:
            DoWordWrap();
            break;
        case 15:
            GoToLineNumber();
            break;
        case 17:
            if (ShowPublishDialog) ShowPublishDialog();
            break;
        default:
            break;
        }
    });
}

void WebPageCommands::View() {
    ActiveForm().SetTab();
}

void WebPageCommands::TotalClean() {
    HTMLModule::Trap(HTMLModule::Caller(kForm, QStringLiteral("Clean UP HTML")), [this] {
        vb::RichTextBox& txt = Writing::Editor();
        {
            vb::ScopedHourglass hourglass;
            vb::RichTextBox::FreezeScope freeze(txt);
            Clean13();
            SearchTab();
        }
        QApplication::beep();
        txt.SetFocus();
        txt.SetSelStart(1);
    });
}

void WebPageCommands::Clean13() {
    ActiveForm().DoClean13();
}

void WebPageCommands::SearchTab() {
    HTMLModule::Trap(HTMLModule::Caller(kForm, QStringLiteral("SearchTab")),
                     [this] { ActiveForm().DoSearchTab(); });
}

void WebPageCommands::Search3() {
    HTMLModule::Trap(HTMLModule::Caller(kForm, QStringLiteral("Search3")),
                     [this] { ActiveForm().DoSearch3(); });
}

void WebPageCommands::DoWordWrap() {
    frmEdit* w = Frame().ActiveFormOrNull();
    if (!w) return;
    if (w->txtEdit->RightMargin() == 0) {
        w->txtEdit->SetRightMargin(kNoWrapMargin);
        Frame().ShowWordWrapState(false);
    } else {
        w->txtEdit->SetRightMargin(0);
        Frame().ShowWordWrapState(true);
    }
}

void WebPageCommands::GoToLineNumber() {
    frmEdit& w = ActiveForm();
    if (w.txtEdit->RightMargin() != kNoWrapMargin) {
        // Every line of the text is one line of the control while the dialog counts lines.
        w.txtEdit->SetRightMargin(kNoWrapMargin);
        Frame().ShowWordWrapState(false);
    }
    frmGoTo::instance().Show();
}

void WebPageCommands::SetTagCase(int mode) {
    frmEdit& w = ActiveForm();
    vb::RichTextBox& txt = *w.txtEdit;
    const qsizetype selStart = txt.SelStart(), selLength = txt.SelLength();
    QString t = txt.Text();
    const qsizetype unclosed = TagSpans::ForEach(t, [&](qsizetype a, qsizetype b) {
        const QStringView tag = QStringView(t).mid(a, b - a + 1);
        if (tag.contains(QLatin1Char('.'))) return; // addresses and file names keep their case
        t.replace(a, tag.size(), caseOf(tag, mode == 2));
    });
    // The text is changed only when every tag is closed; an open one is an error and changes nothing.
    if (unclosed >= 0)
        vb::Raise(vb::errInvalidCall,
                  QStringLiteral("A \"<\" at position %1 has no \">\" after it").arg(unclosed + 1));
    if (t == txt.Text()) return;
    txt.SetText(t);
    txt.SetSelStart(selStart);
    txt.SetSelLength(selLength);
}

void WebPageCommands::TagzLower() {
    caseFromScanText(Frame(), false);
}

void WebPageCommands::TagzUpper() {
    caseFromScanText(Frame(), true);
}

void WebPageCommands::ListLinks(vb::ListBox& List1) {
    // The candidate of each anchor starts nine characters after its "<A" (the address of an anchor
    // written "<A HREF=" and a quote) and ends before the next double quote.
    const bool completed = vb::CatchToErr([&] {
        const QString& t = Writing::Editor().Text();
        for (qsizetype from = 0;;) {
            const qsizetype a = t.indexOf(QLatin1String("<A"), from, Qt::CaseInsensitive);
            if (a < 0) break;
            const qsizetype s = a + 9;
            const qsizetype quote = s < t.size() ? t.indexOf(QLatin1Char('"'), s) : -1;
            if (quote < 0) break;
            const QString candidate = t.mid(s, quote - s);
            if (candidate.left(4).toUpper() == QLatin1String("HTTP")) List1.AddItem(candidate);
            from = quote;
        }
    });
    if (!completed) vb::Err().Clear();
}

void WebPageCommands::mnuCnvrt_Click() {
    HTMLModule::Trap(HTMLModule::Caller(kForm, QStringLiteral("mnuCnvrt_Click")),
                     [this] { ActiveForm().DoTags(); });
}

void WebPageCommands::mnuExtToHTML_Click() {
    HTMLModule::Trap(HTMLModule::Caller(kForm, QStringLiteral("mnuExtToHTML_Click")),
                     [this] { ActiveForm().ExtToHtml(); });
}

void WebPageCommands::mnuHTMLtoIntl_Click() {
    HTMLModule::Trap(HTMLModule::Caller(kForm, QStringLiteral("mnuHTMLtoIntl_Click")),
                     [this] { ActiveForm().HTMLtoExt(); });
}

void WebPageCommands::mnuTxtToHTML_Click() {
    HTMLModule::Trap(HTMLModule::Caller(kForm, QStringLiteral("mnuTxtToHTML_Click")), [this] {
        {
            frmEdit& w = ActiveForm();
            vb::ScopedHourglass hourglass;
            vb::RichTextBox::FreezeScope freeze(*w.txtEdit);
            w.ConvertText();
        }
        // The new page is saved under a name of the user's choice.
        Frame().SaveAs();
    });
}
