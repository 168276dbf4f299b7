// Meta tags and style sheets in the page head: the meta commands write themselves after the head tag,
// the style-sheet link after the title's closing tag, the embedded style block at the caret.
#include "commands/HeadCommands.h"

#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "platform/Screen.h"
#include "platform/VbError.h"
#include "platform/VbStrings.h"
#include "shell/frmMain.h"
#include "writing/InsertMoves.h"
#include "writing/mdlColor.h"

using namespace InsertMoves;

namespace {

const QString kQuote = QStringLiteral("\"");
const QString kCrLf = QStringLiteral("\r\n");
const QString kNoHead = QStringLiteral("Meta tags require a 'Head' tag.");
const QString kMetaTitle = QStringLiteral("Markbrook");

// The meta tag is written after the anchor; then its placeholder is selected for the user to type over.
// The five-character anchor "<HEAD" must be a real head tag ("<header" is another element); the whole
// "<HEAD>" cannot be mistaken for one.
void writeMeta(const QString& anchor, const QString& text, const QString& placeholder) {
    if (anchor.size() == 5)
        ReplaceTagAnchor(anchor, text, kNoHead, kMetaTitle, placeholder);
    else
        ReplaceAnchor(anchor, text, kNoHead, kMetaTitle, vb::vbTextCompare, placeholder);
}

QString metaName(const QString& name, const QString& content) {
    return QStringLiteral("<HEAD>") + kCrLf + QStringLiteral("\t<META NAME=") + kQuote + name + kQuote +
           QStringLiteral(" CONTENT=") + kQuote + content + kQuote;
}

// Selects the page's style block (its opening tag found by openTag, up to and including the first
// "</style>" after it) and hands it to the assistant that opens next. A page without a whole block hands
// over nothing and the assistant starts afresh.
void handOverStyleBlock(frmMain& main, const QString& openTag, const QString& assistant) {
    vb::RichTextBox& txt = Editor();
    gHighlightText = openTag;
    const qsizetype p = vb::InStr(1, txt.Text(), openTag, vb::vbTextCompare);
    const qsizetype q =
        p == 0 ? 0 : vb::InStr(p + 15, txt.Text(), QStringLiteral("</style>"), vb::vbTextCompare);
    main.StyleBlockHandOver.clear();
    if (q == 0) {
        vb::ScopedHourglass hourglass;
        main.OpenAssistant(assistant);
        return;
    }
    gSavedSelStart = static_cast<qint32>(p - 1);
    gHighlightText = QStringLiteral("</style>");
    gSavedSelEnd = static_cast<qint32>(q + 7);
    txt.Select(p - 1, gSavedSelEnd - (p - 1));
    main.StyleBlockHandOver = txt.SelText();
    main.OpenAssistant(assistant);
}

} // namespace

void HeadCommands::DoKeywords() {
    writeMeta(QStringLiteral("<HEAD"),
              metaName(QStringLiteral("KEYWORDS"), QStringLiteral("Keywords go here")),
              QStringLiteral("Keywords go here"));
}

void HeadCommands::DoDescription() {
    writeMeta(QStringLiteral("<HEAD>"),
              metaName(QStringLiteral("DESCRIPTION"), QStringLiteral("Enter_descriptive_text_here")) +
                  QStringLiteral(">"),
              QStringLiteral("Enter_descriptive_text_here"));
}

void HeadCommands::DoAuthor() {
    writeMeta(QStringLiteral("<HEAD>"),
              metaName(QStringLiteral("AUTHOR"), QStringLiteral("Author Goes Here")) + QStringLiteral(">"),
              QStringLiteral("Author Goes Here"));
}

void HeadCommands::DoRefresh() {
    writeMeta(QStringLiteral("<HEAD>"),
              QStringLiteral("<HEAD>") + kCrLf + QStringLiteral("\t<META HTTP-Equiv=") + kQuote +
                  QStringLiteral("Refresh") + kQuote + QStringLiteral(" CONTENT=") + kQuote +
                  QStringLiteral("Time in Seconds Goes Here; URL=URL_goes_Here") + kQuote +
                  QStringLiteral(">"),
              QStringLiteral("Time in Seconds Goes Here"));
}

void HeadCommands::mnuNoCache_Click() {
    ReplaceTagAnchor(QStringLiteral("<head"),
                     QStringLiteral("<head>") + kCrLf + QStringLiteral("\t<meta name=") + kQuote +
                         QStringLiteral("pragma") + kQuote + QStringLiteral(" CONTENT=") + kQuote +
                         QStringLiteral("no-cache") + kQuote,
                     kNoHead, QStringLiteral("Webrix"));
}

void HeadCommands::mnuInsertStyleEmbed_Click() {
    WriteColored(QStringLiteral("<STYLE TYPE=") + kQuote + QStringLiteral("text/css") + kQuote +
                     QStringLiteral(">") + kCrLf + QStringLiteral("<!-- ") + kCrLf + kCrLf + kCrLf + kCrLf +
                     QStringLiteral("-->") + kCrLf + QStringLiteral("</STYLE>") + kCrLf,
                 mdlColor::kStyleColor);
    // Onto the first of the three empty lines inside the comment.
    CaretBack(21);
}

void HeadCommands::InsertLink() {
    // A cancelled file dialog, like any failure, ends the command with nothing written.
    vb::CatchToErr([this] {
        frmMain& f = Frame();
        f.cdlEdit.Filter = QStringLiteral("CSS Files (*.css)|*.css");
        f.cdlEdit.CancelError = true;
        f.cdlEdit.Flags = 0x381004;
        f.cdlEdit.FileName.clear();
        f.cdlEdit.ShowOpen(&f);
        gStyleSheetFile = f.cdlEdit.FileTitle;
        InsertStyle();
    });
    vb::Err().Clear();
}

void HeadCommands::InsertStyle() {
    ReplaceAnchor(QStringLiteral("</TITLE>"),
                  QStringLiteral("</TITLE>") + kCrLf + QStringLiteral("\t<Link REL=STYLESHEET HREF=") +
                      kQuote + gStyleSheetFile + kQuote + QStringLiteral(" TYPE=") + kQuote +
                      QStringLiteral("text/css") + kQuote + QStringLiteral(">") + kCrLf,
                  QStringLiteral("This action requires a 'Title' tag."), QStringLiteral("Webrix"));
}

void HeadCommands::mnuCreate_Click() {
    handOverStyleBlock(Frame(), QStringLiteral("<style TYPE"), QStringLiteral("frmStyleSheet"));
}

void HeadCommands::mnuMetaTagAssistant_Click() {
    handOverStyleBlock(Frame(), QStringLiteral("<style type"), QStringLiteral("frmMeta"));
}
