// The editor window's text transforms: fixed replacements over the whole text or the selection, the
// Latin-1 letter conversions and Go To line. Every transform computes its result in memory and writes it
// to the control once, so a large page is rewritten once, not once per pass.
#include "base/Globals.h"
#include "base/ReplacePasses.h"
#include "editor/frmEdit.h"
#include "editor/frmGoTo.h"
#include "platform/Desktop.h"
#include "platform/RichTextBox.h"
#include "platform/Screen.h"
#include "platform/TextPieces.h"
#include "platform/VbStrings.h"
#include "platform/ViewUtf8Units.h"
#include "settings/Options.h"
#include "shell/MainFrameHooks.h"

#include <QDate>
#include <QLocale>

using vb::vbCrLf;

namespace {

// Writes converted over the selection when it differs from it; otherwise only moves the caret to the
// selection's end, where the write would have left it.
void writeSelection(vb::RichTextBox& txt, const QString& selected, const QString& converted) {
    if (converted != selected)
        txt.SetSelText(converted);
    else
        txt.SetSelStart(txt.SelStart() + selected.size());
}

// Replacement passes over the selection, one after the other, written back once; nothing happens with
// nothing selected. The caret ends after the converted text.
void replaceInSelection(vb::RichTextBox& txt, std::initializer_list<std::pair<QString, QString>> passes) {
    if (txt.SelLength() == 0) return;
    gSavedSelStart = static_cast<qint32>(txt.SelStart());
    const QString sel = txt.SelText();
    QString converted = sel;
    for (const auto& [from, to] : passes)
        converted.replace(from, to);
    writeSelection(txt, sel, converted);
}

// Replaces text with replaced when they differ; false when there was nothing to replace. Taken by value
// and handed over: on a large page a second copy beside it would stand until the write is done.
bool writeWholeText(vb::RichTextBox& txt, QString replaced) {
    if (replaced == txt.Text()) return false;
    txt.SetText(std::move(replaced));
    return true;
}

// The accented Latin-1 letters that have a numeric reference: 192 to 255 but the multiplication and
// division signs.
bool isConvertedLetter(char16_t c) {
    return c >= 192 && c <= 255 && c != 215 && c != 247;
}

QString lettersToReferences(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (QChar c : text) {
        if (isConvertedLetter(c.unicode()))
            out += QStringLiteral("&#") + QString::number(c.unicode()) + QLatin1Char(';');
        else
            out += c;
    }
    return out;
}

QString referencesToLetters(const QString& text) {
    // Only "&#" with exactly three decimal digits and ";": named, hexadecimal and zero-padded references
    // stay as they are.
    auto digit = [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : -1;
    };
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == QLatin1Char('&') && i + 5 < n && text[i + 1] == QLatin1Char('#') &&
            text[i + 5] == QLatin1Char(';')) {
            const int d0 = digit(text[i + 2]), d1 = digit(text[i + 3]), d2 = digit(text[i + 4]);
            const int code = d0 * 100 + d1 * 10 + d2;
            if (d0 > 0 && d1 >= 0 && d2 >= 0 && isConvertedLetter(static_cast<char16_t>(code))) {
                out += QChar(code);
                i += 5;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace

void frmEdit::ConvertText() {
    vb::RichTextBox& txt = *txtEdit;
    QString t = txt.Text();
    t.replace(vbCrLf + vbCrLf + vbCrLf, QStringLiteral("<p>") + vbCrLf + vbCrLf);
    t.replace(vbCrLf + vbCrLf, QStringLiteral("<p>") + vbCrLf + vbCrLf);
    t.replace(vbCrLf, QStringLiteral("<br>") + vbCrLf);
    t.replace(QStringLiteral("<P>"), QStringLiteral("<p>") + vbCrLf + vbCrLf);
    t.replace(QStringLiteral("<BR>"), QStringLiteral("<br>") + vbCrLf);
    txt.SetText(t);
    txt.SetSelStart(0);
    if (!gEditorFontName.isEmpty()) txt.SetSelFontName(gEditorFontName);
    if (gEditorFontSize > 0) txt.SetSelFontSize(gEditorFontSize);
    const QString q = QStringLiteral("\"");
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    txt.SetSelText(
        vb::vbTab + QStringLiteral("<!-- Created: ") + date + QStringLiteral(" -->") + vbCrLf + vb::vbTab +
        QStringLiteral("<!DOCTYPE HTML PUBLIC ") + q + QStringLiteral("-//W3C//DTD HTML 3.2//EN") + q +
        QStringLiteral(">") + vbCrLf + QStringLiteral("<HTML>") + vbCrLf + QStringLiteral("<HEAD>") + vbCrLf +
        vb::vbTab + QStringLiteral("<META NAME=") + q + QStringLiteral("GENERATOR") + q +
        QStringLiteral(" Content=") + q + QStringLiteral("Webrix") + q + QStringLiteral(">") + vbCrLf +
        vb::vbTab + QStringLiteral("<META HTTP-EQUIV=") + q + QStringLiteral("Content-Type") + q +
        QStringLiteral(" CONTENT=") + q + QStringLiteral("text/html;CHARSET=iso-8859-1") + q +
        QStringLiteral(">") + vbCrLf + vb::vbTab + QStringLiteral("<TITLE>Untitled</TITLE>") + vbCrLf +
        QStringLiteral("</HEAD>") + vbCrLf + QStringLiteral("<BODY>") + vbCrLf + vbCrLf);
    txt.SetSelStart(txt.Text().size());
    txt.SetSelText(vbCrLf + vbCrLf + QStringLiteral("</BODY>") + vbCrLf + QStringLiteral("</HTML>"));
    RecolorActiveDocument();
    txt.SetSelStart(0);
}

void frmEdit::DoTags() {
    replaceInSelection(*txtEdit, {{QStringLiteral("<"), QStringLiteral("&lt;")},
                                  {QStringLiteral(">"), QStringLiteral("&gt;")}});
}

void frmEdit::DoClean13() {
    // A carriage return that already has its line feed keeps it: only a lone one gets one.
    const QString& t = txtEdit->Text();
    QString out;
    out.reserve(t.size() + 16);
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        out += t[i];
        if (t[i] == QLatin1Char('\r') && (i + 1 >= n || t[i + 1] != QLatin1Char('\n')))
            out += QLatin1Char('\n');
    }
    writeWholeText(*txtEdit, std::move(out));
}

void frmEdit::DoSearchTab() {
    writeWholeText(*txtEdit, QString(txtEdit->Text()).replace(QStringLiteral("\r\t"), vbCrLf));
}

void frmEdit::DoSearch3() {
    writeWholeText(*txtEdit, QString(txtEdit->Text()).replace(QStringLiteral("\r<"), QStringLiteral("<")));
}

void frmEdit::AlphaToNum() {
    replaceInSelection(*txtEdit, {{QStringLiteral("'\""), QStringLiteral("\"")},
                                  {QStringLiteral("\"'"), QStringLiteral("\"")}});
}

namespace {

// Cleanup's passes, in a text with the line breaks br.
std::vector<ReplacePasses::Pass> cleanupPasses(const QString& br) {
    return {
        {QStringLiteral("<UL>"), br + QStringLiteral("<ul>") + br},
        {QStringLiteral("<OL>"), br + QStringLiteral("<ol>") + br},
        {QStringLiteral("</UL>"), br + QStringLiteral("</ul>") + br},
        {QStringLiteral("</OL>"), br + QStringLiteral("</ol>") + br},
        {QStringLiteral("</li><li>"), QStringLiteral("</li>") + br + vb::vbTab + QStringLiteral("<li>")},
    };
}

} // namespace

void frmEdit::Cleanup() {
    // Run before every whole-document colouring: a page without these tags is only read, once, and one
    // with them is written once, where it changes (the view is not loaded again). The line breaks it
    // adds are the page's own, so an LF file stays LF.
    vb::RichTextBox& txt = *txtEdit;
    const std::vector<ReplacePasses::Pass> passes = cleanupPasses(txt.LineBreak());
    std::vector<vb::RichTextBox::Replacement> replacements;
    // The changes are found in the view's own bytes, no whole text made (most pages hold none of the
    // tags); their places are counted in UTF-16 after.
    const QByteArrayView bytes = txt.ViewBytes();
    if (const std::optional<std::vector<ReplacePasses::Change>> changes =
            ReplacePasses::ChangesInUtf8(bytes, passes)) {
        vb::ViewUtf8::UnitsOfBytes units(bytes);
        for (const ReplacePasses::Change& c : *changes)
            if (QLatin1String(bytes.sliced(c.start, c.length)) != c.with)
                replacements.push_back({units(c.start), c.length, c.with});
    } else {
        const std::optional<std::vector<ReplacePasses::Change>> inText =
            ReplacePasses::Changes(txt.Text(), passes);
        if (!inText) return;
        for (const ReplacePasses::Change& c : *inText)
            if (QStringView(txt.Text()).sliced(c.start, c.length) != c.with)
                replacements.push_back({c.start, c.length, c.with});
    }
    if (!replacements.empty()) txt.SetTextReplacing(replacements);
}

bool frmEdit::CleanupFinds(qsizetype from, qsizetype to) const {
    return CleanupFinds(std::vector<vb::RichTextBox::Stretch>{{from, to - from}});
}

bool frmEdit::CleanupFinds(const std::vector<vb::RichTextBox::Stretch>& stretches) const {
    // A pattern that reaches into a stretch begins at most its length less one before it.
    qsizetype longest = 0;
    const std::vector<ReplacePasses::Pass> passes = cleanupPasses(txtEdit->LineBreak());
    for (const ReplacePasses::Pass& p : passes)
        longest = std::max(longest, p.pattern.size());
    const ReplacePasses::Finder finder(passes);
    const vb::TextPieces text(*txtEdit); // only around the stretches: a key's check makes no whole text
    for (const vb::RichTextBox::Stretch& s : stretches) {
        const qsizetype a = std::max<qsizetype>(0, s.start - longest + 1);
        const qsizetype b = std::min(text.size(), s.start + s.length + longest - 1);
        if (a < b && finder.AnyIn(text.Piece(a, b))) return true;
    }
    return false;
}

void frmEdit::ConvertList() {
    // Each "1.&#9;" item up to the next "<P>" (either case) becomes a one-item ordered list.
    gSearchText = QStringLiteral("1.&#9;");
    QString t = txtEdit->Text();
    for (;;) {
        const qsizetype marker = t.indexOf(gSearchText);
        if (marker < 0) break;
        const qsizetype end =
            t.indexOf(QStringLiteral("<P>"), marker + gSearchText.size(), Qt::CaseInsensitive);
        if (end < 0) break;
        t.replace(end, 3, QStringLiteral("</li>") + vbCrLf + vbCrLf + QStringLiteral("</ol>") + vbCrLf);
        t.replace(marker, gSearchText.size(),
                  vbCrLf + QStringLiteral("<ol>") + vbCrLf + vb::vbTab + QStringLiteral("<li>"));
    }
    writeWholeText(*txtEdit, std::move(t));
}

void frmEdit::ShellOpen(const QString& target) {
    vb::Desktop::Open(target);
}

void frmEdit::ReHighlight() {
    vb::RichTextBox& txt = *txtEdit;
    gSavedSelEnd = static_cast<qint32>(txt.SelStart());
    txt.SetSelStart(gSavedSelStart);
    txt.SetSelLength(std::max<qint32>(0, gSavedSelEnd - gSavedSelStart));
}

namespace {

// The two Latin-1 conversions: on the selection (the caret ends after the converted text) or, with
// nothing selected, on the whole text (the caret ends at the top); then the page is coloured again.
void convertLetters(frmEdit& w, QString (*convert)(const QString&)) {
    vb::RichTextBox& txt = *w.txtEdit;
    vb::RichTextBox::FreezeScope freeze(txt);
    if (txt.SelLength() > 0) {
        gSavedSelStart = static_cast<qint32>(txt.SelStart());
        const QString sel = txt.SelText();
        writeSelection(txt, sel, convert(sel));
        gSavedSelEnd = static_cast<qint32>(txt.SelStart());
    } else {
        if (!writeWholeText(txt, convert(txt.Text()))) txt.SetSelStart(0);
    }
    RecolorActiveDocument();
    txt.SetFocus();
}

} // namespace

void frmEdit::ExtToHtml() {
    convertLetters(*this, lettersToReferences);
}

void frmEdit::HTMLtoExt() {
    convertLetters(*this, referencesToLetters);
}

void frmEdit::GoToLineNumber() {
    vb::RichTextBox& txt = *txtEdit;
    {
        vb::ScopedHourglass hourglass;
        // Line numbers count from 1; 0, a number past the last line or one too large for any line all
        // put the caret at the end of the text.
        const double wanted = vb::Val(frmGoTo::instance().txtLineNumber->Text());
        qsizetype pos = -1;
        if (wanted >= 1 && wanted <= static_cast<double>(txt.LineCount()))
            pos = txt.LineIndex(static_cast<qsizetype>(wanted) - 1);
        if (pos < 0) pos = txt.Text().size();
        txt.SetSelStart(pos);
        vb::Unload(&frmGoTo::instance());
    }
    txt.SetFocus();
    txt.ScrollToCaret();
}
