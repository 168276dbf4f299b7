/*
 * Builds a new content for the page's head from a form and puts it in place of the old one.
 * Form_Load prepares the form with the page's title, the default email address and a style block
 * handed over by the main window. On Apply, cmdApply_Click finds the head tags, fills a Request
 * from the controls and passes it to Compose, which returns the coloured pieces and the place to
 * select afterwards. The positions found are also kept in the shared gSavedSelStart and
 * gSavedSelEnd.
 */
#include "assistants/markup/frmMeta.h"

#include "assistants/Captioned.h"
#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "platform/Dialogs.h"
#include "platform/Keys.h"
#include "platform/RichTextBox.h"
#include "platform/VbStrings.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "writing/ActiveEditor.h"
#include "writing/ScriptStrings.h"
#include "writing/mdlColor.h"

namespace {

// Layout, enabling and collecting all loop up to this count; the layout puts six boxes in a row.
const int kKeywordBoxes = 12;
// Every generated line begins with this break and tab, so the first one separates itself from the
// opening head tag. Its three characters count in the offsets Compose works out.
const QString kLine = QStringLiteral("\r\n\t");
const QString kPlaceholder = QStringLiteral("TitleGoesHere");

// User text between the double quotes or the apostrophes of an attribute.
QString inQuotes(const QString& text) {
    return QLatin1Char('"') + ScriptStrings::HtmlAttribute(text, u'"') + QLatin1Char('"');
}
// The quote passed to HtmlAttribute must match the one written around the text, or the user's text
// could end the attribute early.
QString inApostrophes(const QString& text) {
    return QLatin1Char('\'') + ScriptStrings::HtmlAttribute(text, u'\'') + QLatin1Char('\'');
}

// The content must come with its quotes already on, which lets callers choose the kind. The name
// is not escaped, so it has to be a fixed text, as it is in the calls below.
QString metaName(const QString& name, const QString& content) {
    return kLine + QStringLiteral("<META NAME=\"") + name + QStringLiteral("\" CONTENT=") + content +
           QLatin1Char('>');
}

} // namespace

using Assistants::Captioned;
using Assistants::Placed;

frmMeta::frmMeta() : vb::Form(QStringLiteral("frmMeta")) {
    SetCaption(QStringLiteral("Meta Tag Assistant"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    fraKeywords = Captioned<vb::Frame>(Client(), "fraKeywords", "Keywords", 120, 60, 7665, 1080);
    // The remainder gives the column and the quotient the row: box 7 is in column 1 of row 1, at
    // left 120 + 1245 = 1365 and top 300 + 375 = 675.
    for (int i = 0; i < kKeywordBoxes; ++i)
        txtKey.Load(i, fraKeywords, 120 + 1245 * (i % 6), 300 + 375 * (i / 6), 1155, 285);
    txtKey.Change = [this](int index) { txtKey_Change(index); };
    lblKeywords = Captioned<vb::Label>(
        Client(), "lblKeywords",
        "Use these boxes to insert the very best single words or phrases that describe the "
        "content on this web page.",
        120, 1200, 7665, 420);
    lblDesc = Captioned<vb::Label>(Client(), "lblDesc", "Description:", 120, 1740, 1560, 255);
    txtDesc = Placed<vb::TextBox>(Client(), "txtDesc", 1740, 1710, 6045, 285);
    lblCopy = Captioned<vb::Label>(Client(), "lblCopy", "Copyright:", 120, 2130, 1560, 255);
    txtCopy = Placed<vb::TextBox>(Client(), "txtCopy", 1740, 2100, 6045, 285);
    lblAuth = Captioned<vb::Label>(Client(), "lblAuth", "Author:", 120, 2520, 1560, 255);
    txtAuth = Placed<vb::TextBox>(Client(), "txtAuth", 1740, 2490, 3600, 285);
    lblRevisit = Captioned<vb::Label>(Client(), "lblRevisit", "Revisit:", 5460, 2520, 900, 255);
    txtRevisit = Placed<vb::TextBox>(Client(), "txtRevisit", 6420, 2490, 1365, 285);
    lblEmail = Captioned<vb::Label>(Client(), "lblEmail", "Your Email Address:", 120, 2910, 1560, 255);
    txtEmail = Placed<vb::TextBox>(Client(), "txtEmail", 1740, 2880, 6045, 285);
    chkNoCache = Captioned<vb::CheckBox>(Client(), "chkNoCache", "No Cache?", 120, 3330, 1980, 255);
    chkRefresh = Captioned<vb::CheckBox>(Client(), "chkRefresh", "Refresh/Redirect?", 120, 3690, 1980, 255);
    lblTime = Captioned<vb::Label>(Client(), "lblTime", "Refresh Time (Seconds):", 2220, 3720, 2040, 255);
    txtTime = Placed<vb::TextBox>(Client(), "txtTime", 4320, 3690, 735, 285);
    lblURL = Captioned<vb::Label>(Client(), "lblURL", "Refresh URL:", 2220, 4110, 2040, 255);
    txtURL = Placed<vb::TextBox>(Client(), "txtURL", 4320, 4080, 3465, 285);
    chkRating = Captioned<vb::CheckBox>(Client(), "chkRating", "Site Rating", 120, 4530, 1980, 255);
    cboRating = Placed<vb::ComboBox>(Client(), "cboRating", 2220, 4500, 2040, 315);
    lblTitle = Captioned<vb::Label>(Client(), "lblTitle", "Page Title:", 120, 4980, 1560, 255);
    txtTitle = Placed<vb::TextBox>(Client(), "txtTitle", 1740, 4950, 6045, 285);
    lblInfo = Captioned<vb::Label>(
        Client(), "lblInfo",
        "The Meta Tag Assistant replaces everything between <HEAD> tags, replacing with this "
        "form's content",
        120, 5430, 6120, 420);
    // The caption contains "<HEAD>", which Qt could take for rich text and hide; plain text shows
    // it literally.
    lblInfo->setTextFormat(Qt::PlainText);
    lblKeywords->setWordWrap(true);
    lblInfo->setWordWrap(true);
    cmdApply = Captioned<vb::CommandButton>(Client(), "cmdApply", "&Apply", 6600, 5430, 1185, 375);
    cmdApply->SetDefault(true);
    // These match the unticked check boxes at the start; chkRating_Click and chkRefresh_Click
    // switch them from then on.
    for (QWidget* w : std::initializer_list<QWidget*>{lblTime, txtTime, lblURL, txtURL, cboRating})
        w->setEnabled(false);
    chkRating->Click = [this] { chkRating_Click(); };
    chkRefresh->Click = [this] { chkRefresh_Click(); };
    cmdApply->Click = [this] { cmdApply_Click(); };
    SetKeyPreview(true);
    setFixedSize(vb::TwipsToPixels(7905), vb::TwipsToPixels(5940));
}

// Puts a separator only before a keyword that is not empty, so gaps close up: "a", "", "c" gives
// "a, c", and "a", "b", "" gives "a, b". An empty first keyword would leave a separator in front,
// so Compose calls this only when the first one is filled.
QString frmMeta::KeywordList(const QStringList& keywords) {
    QString list;
    for (qsizetype i = 0; i < keywords.size(); ++i) {
        list += keywords[i];
        if (i + 1 < keywords.size() && !keywords[i + 1].isEmpty()) list += QStringLiteral(", ");
    }
    return list;
}

// Works from the request alone, without the form or the editor. The meta lines form one single
// piece, and its length is the base for the offset of the title.
frmMeta::Head frmMeta::Compose(const Request& r) {
    QString lines;
    if (!r.email.isEmpty())
        lines += kLine + QStringLiteral("<LINK REV=\"MADE\" HREF=") +
                 inQuotes(QStringLiteral("Mailto:") + r.email) + QLatin1Char('>');
    lines += kLine + QStringLiteral("<META NAME=\"GENERATOR\" Content=\"Webrix\">");
    // The first keyword decides whether the line is written at all. value(0) gives an empty string
    // for an empty list, where plain indexing would go out of range.
    if (!r.keywords.value(0).isEmpty()) {
        QStringList escaped;
        for (const QString& k : r.keywords)
            escaped << ScriptStrings::HtmlAttribute(k, u'"');
        // A list that ends in a separator loses it before the closing quote.
        QString line =
            metaName(QStringLiteral("KEYWORDS"), QLatin1Char('"') + KeywordList(escaped) + QLatin1Char('"'));
        // KeywordList leaves no trailing separator of its own, so this catches one typed into the
        // last keyword: "a" and "b, " end up as "a, b". Quotes inside keywords are already
        // escaped, so the closing quote is the one that matches.
        lines += line.replace(QStringLiteral(", \""), QStringLiteral("\""));
    }
    if (!r.description.isEmpty()) lines += metaName(QStringLiteral("DESCRIPTION"), inQuotes(r.description));
    if (!r.copyright.isEmpty()) lines += metaName(QStringLiteral("COPYRIGHT"), inApostrophes(r.copyright));
    if (!r.author.isEmpty()) lines += metaName(QStringLiteral("AUTHOR"), inApostrophes(r.author));
    // The unit is fixed, so the box takes a bare number: "2" becomes "2 Weeks". The robots line
    // depends on this box too and is left out with it.
    if (!r.revisit.isEmpty())
        lines +=
            metaName(QStringLiteral("REVISIT-AFTER"), inApostrophes(r.revisit + QStringLiteral(" Weeks"))) +
            metaName(QStringLiteral("Robot"), QStringLiteral("\"ALL\""));
    if (r.noCache) lines += metaName(QStringLiteral("pragma"), QStringLiteral("\"no-cache\""));
    // Time and address share one attribute value, such as "5; URL=next.htm", so they are joined
    // first and escaped together.
    if (r.refresh)
        lines += kLine + QStringLiteral("<META HTTP-Equiv=\"Refresh\" CONTENT=") +
                 inQuotes(r.refreshTime + QStringLiteral("; URL=") + r.refreshUrl) + QLatin1Char('>');
    if (r.rating) lines += metaName(QStringLiteral("rating"), inQuotes(r.ratingText));

    Head head;
    head.pieces << Writing::Piece(lines, mdlColor::kHeadColor);
    // With a title given, selectAt is left at its default and cmdApply_Click selects nothing
    // afterwards.
    if (!r.title.isEmpty()) {
        head.pieces << Writing::Piece(kLine + QStringLiteral("<TITLE>"), mdlColor::kScriptColor)
                    << Writing::Piece(r.title, mdlColor::kBlack)
                    << Writing::Piece(QStringLiteral("</TITLE>"), mdlColor::kScriptColor);
    } else if (r.style.isEmpty()) {
        // No title and nothing after it: the caret waits between the title tags.
        head.pieces << Writing::Piece(kLine + QStringLiteral("<TITLE></TITLE>"), mdlColor::kHeadColor);
        // Skips the meta lines, the three characters of kLine and the seven of the opening title
        // tag: with 100 characters of meta lines the caret lands at offset 110.
        head.selectAt = lines.size() + kLine.size() + 7;
    } else {
        // The style block goes after the title, whose placeholder stays selected for the user to type over.
        head.pieces << Writing::Piece(kLine + QStringLiteral("<TITLE>") + kPlaceholder +
                                          QStringLiteral("</TITLE>"),
                                      mdlColor::kHeadColor);
        // The same offset as for the empty title, but the selection covers the placeholder's 13
        // characters.
        head.selectAt = lines.size() + kLine.size() + 7;
        head.selectLength = kPlaceholder.size();
    }
    // Added last so that the offsets above, counted from the start of the block, hold with or
    // without a style block.
    if (!r.style.isEmpty()) head.pieces << Writing::Piece(r.style, mdlColor::kBlack);
    return head;
}

void frmMeta::Form_Load() {
    CenterOnScreen();
    // The page's style block comes from the command that opened the dialog, never from the clipboard.
    const QString block = frmMain::instance().TakeStyleBlock();
    // Text that does not start with a style tag, in either case, is ignored, and so is an empty
    // string.
    if (block.left(6).compare(QLatin1String("<STYLE"), Qt::CaseInsensitive) == 0) rtbStyle = block;
    // Starts at 1 because the first box stays open; txtKey_Change then opens the others one after
    // the other.
    for (int i = 1; i < kKeywordBoxes; ++i)
        txtKey(i)->SetEnabled(false);
    // The page's title into the title box, selected in the editor; a page without a whole title (or no
    // editor window) leaves the box empty and the rest of the dialog as usual.
    if (vb::RichTextBox* txt = Writing::EditorOrNull()) {
        const QString text = txt->Text();
        gSearchText = QStringLiteral("<TITLE>");
        const qsizetype p = vb::InStr(1, text, gSearchText, vb::vbTextCompare);
        gSearchText = QStringLiteral("</TITLE>");
        // Looks for the closing tag from just behind the seven characters of the opening one.
        // InStr counts from 1 and returns 0 for no match, so q stays 0 when either tag is missing.
        const qsizetype q = p == 0 ? 0 : vb::InStr(p + 7, text, gSearchText, vb::vbTextCompare);
        if (q > 0) {
            // Turns positions counted from 1 into a start counted from 0 and a length. For a page
            // starting with <TITLE>Hi</TITLE>, p is 1 and q is 10, so the selection starts at 7
            // and is 10 - 1 - 7 = 2 long.
            txt->Select(p + 6, q - 1 - (p + 6));
            txtTitle->SetText(txt->SelText());
        }
    }
    for (const char* rating : {"General", "Mature", "Restricted", "14 Years"})
        cboRating->AddItem(QLatin1String(rating));
    cboRating->SetListIndex(0);
    // Clears the shared range; cmdApply_Click sets it again once it has found the head.
    gSavedSelStart = 0;
    gSavedSelEnd = 0;
    txtEmail->SetText(gDefaultEmail);
}

void frmMeta::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    KeyAscii = 0;
    vb::Unload(this);
}

void frmMeta::txtKey_Change(int Index) {
    // The last box has no successor, hence the bound. Emptying a box again does not disable the
    // next one, so later keywords stay editable.
    if (Index + 1 < kKeywordBoxes) txtKey(Index + 1)->SetEnabled(true);
}

void frmMeta::chkRating_Click() {
    // Affects the list alone; whether the rating is written depends on the check box, which
    // cmdApply_Click reads itself.
    cboRating->SetEnabled(chkRating->Value() == vb::vbChecked);
}

void frmMeta::chkRefresh_Click() {
    const bool on = chkRefresh->Value() == vb::vbChecked;
    for (QWidget* w : std::initializer_list<QWidget*>{lblTime, txtTime, lblURL, txtURL})
        w->setEnabled(on);
}

void frmMeta::cmdApply_Click() {
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(QStringLiteral("Meta"), QStringLiteral("cmdApply_Click")), [this] {
            vb::RichTextBox& txt = Writing::Editor();
            const QString text = txt.Text();
            gSearchText = QStringLiteral("<HEAD>");
            const qsizetype p = vb::InStr(1, text, gSearchText, vb::vbTextCompare);
            gSearchText = QStringLiteral("</HEAD>");
            // The search starts behind the six characters of the opening tag. A missing opening
            // tag also gives 0, so the one test below covers both cases.
            const qsizetype q = p == 0 ? 0 : vb::InStr(p + 6, text, gSearchText, vb::vbTextCompare);
            if (q == 0) {
                vb::MsgBox(QStringLiteral("There must be Opening & Closing HEAD tags"), vb::vbOKOnly);
                return;
            }
            // Start and end of the content between the tags, counted from 0. For <HEAD>abc</HEAD>
            // at the start of the page, p is 1 and q is 10, which gives 6 and 9.
            gSavedSelStart = static_cast<qint32>(p + 5);
            gSavedSelEnd = static_cast<qint32>(q - 1);

            Request r;
            r.email = txtEmail->Text();
            // Takes all the boxes, the empty and disabled ones included; KeywordList passes over
            // the gaps.
            for (int i = 0; i < kKeywordBoxes; ++i)
                r.keywords << txtKey(i)->Text();
            r.description = txtDesc->Text();
            r.copyright = txtCopy->Text();
            r.author = txtAuth->Text();
            r.revisit = txtRevisit->Text();
            r.noCache = chkNoCache->Value() == vb::vbChecked;
            r.refresh = chkRefresh->Value() == vb::vbChecked;
            r.refreshTime = txtTime->Text();
            r.refreshUrl = txtURL->Text();
            r.rating = chkRating->Value() == vb::vbChecked;
            r.ratingText = cboRating->Text();
            r.title = txtTitle->Text();
            // Applying replaces the whole content of the head, so the style block has to be
            // written back with the rest.
            r.style = rtbStyle;
            // The complete text is composed before the editor's selection is touched.
            const Head head = Compose(r);

            Writing::WriteStep step;
            // Selects what stands between the tags, so the block replaces it and the tags
            // themselves stay. In an empty head the length is 0 and the block is simply inserted.
            txt.Select(p + 5, q - 1 - (p + 5));
            const qsizetype at = step.WriteBlock(head.pieces);
            // Compose counts from the start of its own text, so the position of the written block
            // is added. A negative selectAt means there is nothing to select.
            if (head.selectAt >= 0) Writing::SelectWritten(txt, at + head.selectAt, head.selectLength);
            // Skipped while the placeholder is selected; a given title and the empty title tags
            // both have length 0 and get it.
            if (head.selectLength == 0) step.Black();
            step.Focus();
            vb::Unload(this);
        });
}
