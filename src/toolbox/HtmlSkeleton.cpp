/*
 * Actions here search the page without regard to case, then either select what they find or write
 * around it. DoHtml, DoHead, DoBody and DoTitle try their own tag first and stop when it is there;
 * the neighbouring tags needed as anchors are tested before the first write, so a refusal leaves
 * the page as it was. find gives 1-based positions with 0 for nothing, while the box takes 0-based
 * ones, so offsets are converted on the way.
 */
#include "toolbox/HtmlSkeleton.h"

#include "base/Globals.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "platform/VbStrings.h"
#include "writing/WriteStep.h"

namespace HtmlSkeleton {

using Writing::WriteStep;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// 1-based position of the first occurrence of what in the page, case ignored; 0 when there is none.
qsizetype find(const WriteStep& step, const QString& what) {
    // The searched text is left in the shared gSearchText, even when the lookup only tests for a
    // tag.
    gSearchText = what;
    return vb::InStr(1, step.Box().Text(), what, vb::vbTextCompare);
}

// Selects length characters where what stands, when the page has it.
bool selectFound(WriteStep& step, const QString& what, qsizetype length) {
    const qsizetype p = find(step, what);
    if (p == 0) return false;
    Writing::SelectWritten(step.Box(), p - 1, length);
    step.Focus();
    return true;
}

// The page lacks the tag a part is written beside: say so, write nothing.
bool lacks(const WriteStep& step, const QString& anchor, const QString& part) {
    if (find(step, anchor) > 0) return false;
    vb::MsgBox(QStringLiteral("The page has no %1 tag, so %2 cannot be placed. Nothing was written.")
                   .arg(anchor, part),
               vb::vbInformation | vb::vbOKOnly, QString());
    return true;
}

// Just after the tag found at the 1-based position p.
qsizetype after(qsizetype p, const QString& tag) {
    // A 6-character tag found at 10 gives 10 - 1 + 6 = 15, the 0-based spot behind its last
    // character; p must not be 0.
    return p - 1 + tag.size();
}

// Writes text at the 0-based position pos.
void writeAt(WriteStep& step, qsizetype pos, const QString& text) {
    step.Box().SetSelStart(pos);
    step.Write(text);
}

} // namespace

void DoHtml() {
    WriteStep step;
    if (selectFound(step, QStringLiteral("<HTML>"), 6)) return;
    const bool closed = find(step, QStringLiteral("</html>")) > 0;
    // The body's closing tag is needed as an anchor only when the page has no closing html tag to
    // select.
    if (!closed && lacks(step, QStringLiteral("</BODY>"), QStringLiteral("</html>"))) return;
    writeAt(step, 0, QStringLiteral("<html>") + kCrLf);
    if (selectFound(step, QStringLiteral("</html>"), 7)) return;
    const QString body = QStringLiteral("</BODY>");
    // The body tag is searched afresh because the opening tag just written has moved it.
    writeAt(step, after(find(step, body), body), kCrLf + QStringLiteral("</html>") + kCrLf);
}

void DoHead() {
    WriteStep step;
    if (selectFound(step, QStringLiteral("<HEAD>"), 6)) return;
    const QString html = QStringLiteral("<HTML>");
    if (lacks(step, html, QStringLiteral("<head>"))) return;
    const bool closed = find(step, QStringLiteral("</HEAD>")) > 0;
    if (!closed && lacks(step, QStringLiteral("<BODY>"), QStringLiteral("</head>"))) return;
    qsizetype at = after(find(step, html), html);
    // A line break right behind the html tag is stepped over, so the head tag starts on the next
    // line rather than ahead of that break.
    if (QStringView(step.Box().Text()).mid(at, 2) == kCrLf) at += 2;
    writeAt(step, at, QStringLiteral("<head>") + kCrLf);
    if (selectFound(step, QStringLiteral("</HEAD>"), 7)) return;
    // Subtracting 1 gives the 0-based position of the tag's first character, so the text lands in
    // front of it.
    writeAt(step, find(step, QStringLiteral("<BODY>")) - 1, kCrLf + QStringLiteral("</head>") + kCrLf);
}

void DoBody() {
    WriteStep step;
    // The tag is sought without its closing bracket so that a body tag with attributes is found
    // too; the 6 selected characters then include the one that follows.
    if (selectFound(step, QStringLiteral("<BODY"), 6)) return;
    const QString headEnd = QStringLiteral("</HEAD>");
    if (lacks(step, headEnd, QStringLiteral("<body>"))) return;
    const bool closed = find(step, QStringLiteral("</BODY>")) > 0;
    if (!closed && lacks(step, QStringLiteral("</HTML>"), QStringLiteral("</body>"))) return;
    writeAt(step, after(find(step, headEnd), headEnd), kCrLf + QStringLiteral("<body>") + kCrLf);
    if (selectFound(step, QStringLiteral("</BODY>"), 7)) return;
    writeAt(step, find(step, QStringLiteral("</HTML>")) - 1, kCrLf + QStringLiteral("</body>") + kCrLf);
}

void DoTitle() {
    WriteStep step;
    if (selectFound(step, QStringLiteral("<TITLE>"), 7)) return;
    const QString headEnd = QStringLiteral("</HEAD>");
    if (lacks(step, headEnd, QStringLiteral("<title>"))) return;
    writeAt(step, find(step, headEnd) - 1, kCrLf + QStringLiteral("<title>Put Title Here</title>") + kCrLf);
    step.Focus();
    step.SelectInWrite(QStringLiteral("Put Title Here"));
}

namespace {

// A line written just after "<HEAD>".
bool writeAfterHead(WriteStep& step, const QString& part, const QString& text) {
    const QString head = QStringLiteral("<HEAD>");
    // False tells the caller that nothing was written, so DoBase does not go on to select a host.
    if (lacks(step, head, part)) return false;
    writeAt(step, after(find(step, head), head), text);
    return true;
}

} // namespace

void DoBase() {
    WriteStep step;
    const QString host = QStringLiteral("www.example.com");
    if (!writeAfterHead(step, QStringLiteral("<base>"),
                        kCrLf + QStringLiteral("<base href=http://") + host + QStringLiteral(">")))
        return;
    step.SelectInWrite(host);
}

void DoBaseFont() {
    WriteStep step;
    writeAfterHead(step, QStringLiteral("<basefont>"),
                   kCrLf + QStringLiteral("<basefont size=3 face=\"Times New Roman\">") + kCrLf);
}

} // namespace HtmlSkeleton
