// Form field validation: an onsubmit attribute on the selected form and, before the end of the head, a
// JavaScript block that checks every form field of the document before the form is sent.
#include "commands/ValidationCommands.h"

#include "base/Globals.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "platform/VbStrings.h"
#include "shell/frmMain.h"
#include "writing/InsertMoves.h"
#include "writing/ScriptStrings.h"

#include <QRegularExpression>
#include <QSet>

namespace {

const QString kScriptHead =
    QStringLiteral("\r\n"
                   "<SCRIPT LANGUAGE=\"Javascript\">\r\n"
                   "<!-- Beginning of JavaScript -\r\n"
                   "function emailvalidation(entered, alertbox)\r\n"
                   "{\r\n"
                   "with (entered)\r\n"
                   "{\r\n"
                   "apos=value.indexOf(\"@\");\r\n"
                   "dotpos=value.lastIndexOf(\".\");\r\n"
                   "lastpos=value.length-1;\r\n"
                   "if (apos<1 || dotpos-apos<2 || lastpos-dotpos>3 || lastpos-dotpos<2)\r\n"
                   "{if (alertbox) {alert(alertbox);} return false;}\r\n"
                   "else {return true;}\r\n"
                   "}\r\n"
                   "}\r\n"
                   "\r\n"
                   "function emptyvalidation(entered, alertbox)\r\n"
                   "{\r\n"
                   "with (entered)\r\n"
                   "{\r\n"
                   "if (value==null || value==\"\")\r\n"
                   "{if (alertbox!=\"\") {alert(alertbox);} return false;}\r\n"
                   "else {return true;}\r\n"
                   "}\r\n"
                   "}\r\n"
                   "\r\n"
                   "function formvalidation(thisform)\r\n"
                   "{\r\n"
                   "with (thisform)\r\n"
                   "{\r\n");

// The function ends without returning a value when every check passes; the form is still sent,
// because only a returned false cancels onsubmit. The script comment marks before the closing HTML
// comment keep that line from being read as code.
const QString kScriptTail = QStringLiteral("}\r\n"
                                           "}\r\n"
                                           "\r\n"
                                           "// - End of JavaScript - -->\r\n"
                                           "</SCRIPT>\r\n");

// Tells whether a field name can stand bare in the script. Only ASCII letters, digits, _ and $
// count, with no digit first, so zip-code and 2nd fail. Reserved words are compared with their
// case: class fails, Class passes.
bool isJsIdentifier(const QString& name) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$]*$"));
    static const QSet<QString> reserved = {
        QStringLiteral("break"),      QStringLiteral("case"),      QStringLiteral("catch"),
        QStringLiteral("class"),      QStringLiteral("const"),     QStringLiteral("continue"),
        QStringLiteral("debugger"),   QStringLiteral("default"),   QStringLiteral("delete"),
        QStringLiteral("do"),         QStringLiteral("else"),      QStringLiteral("enum"),
        QStringLiteral("export"),     QStringLiteral("extends"),   QStringLiteral("false"),
        QStringLiteral("finally"),    QStringLiteral("for"),       QStringLiteral("function"),
        QStringLiteral("if"),         QStringLiteral("import"),    QStringLiteral("in"),
        QStringLiteral("instanceof"), QStringLiteral("new"),       QStringLiteral("null"),
        QStringLiteral("return"),     QStringLiteral("super"),     QStringLiteral("switch"),
        QStringLiteral("this"),       QStringLiteral("throw"),     QStringLiteral("true"),
        QStringLiteral("try"),        QStringLiteral("typeof"),    QStringLiteral("var"),
        QStringLiteral("void"),       QStringLiteral("while"),     QStringLiteral("with"),
        QStringLiteral("yield"),      QStringLiteral("let"),       QStringLiteral("static"),
        QStringLiteral("implements"), QStringLiteral("interface"), QStringLiteral("package"),
        QStringLiteral("private"),    QStringLiteral("protected"), QStringLiteral("public"),
    };
    return identifier.match(name).hasMatch() && !reserved.contains(name);
}

// The line that checks one field: an e-mail check when its name mentions email, else a check that it
// is not empty. A name that is no plain identifier is reached through the form's elements.
QString fieldLine(const QString& name) {
    // EmailAddress gets the address check, but e-mail gets the check for emptiness, because the
    // hyphen breaks the match.
    const bool email = name.contains(QLatin1String("email"), Qt::CaseInsensitive);
    // Written bare, zip-code would be read as a subtraction. As a quoted key it has to go through
    // JsContents, like the name inside the message below.
    const QString field = isJsIdentifier(name)
                              ? name
                              : QStringLiteral("thisform.elements[\"") +
                                    ScriptStrings::JsContents(name, u'"') + QStringLiteral("\"]");
    // Each line returns false at the first field that fails, after the message and with the focus
    // on that field, so the user sees one problem at a time, in the order of the list.
    return (email ? QStringLiteral("if (emailvalidation(") : QStringLiteral("if (emptyvalidation(")) + field +
           QStringLiteral(",\"The ") + ScriptStrings::JsContents(name, u'"') +
           (email ? QStringLiteral(" field must have a valid email address.\")==false) {")
                  : QStringLiteral(" field is empty.\")==false) {")) +
           field + QStringLiteral(".focus(); return false;};\r\n");
}

} // namespace

void ValidationCommands::AddValidation() {
    vb::RichTextBox& txt = InsertMoves::Editor();
    qsizetype tagEnd = 0; // the caret after the written attribute, 0 when none was written
    // The returns inside this lambda leave only the insertion; placing the caret and recolouring
    // the document below still run after each of them.
    [&] {
        if (vb::Trim(txt.SelText()).toUpper() != QLatin1String("FORM")) {
            vb::MsgBox(QStringLiteral("Double Click on 'FORM' inside the form tag"), vb::vbOKOnly);
            txt.SetFocus();
            return;
        }
        txt.SetSelLength(0);
        // SelStart counts from 0 and InStr from 1, hence the added 1.
        gSavedSelStart = static_cast<qint32>(txt.SelStart() + 1);
        // The names are collected before the first edit, so the scan sees the document as the user
        // left it. The caret is set again afterwards, so nothing here depends on where the scan
        // leaves it.
        const QStringList fields = ScanFormFieldNames ? ScanFormFieldNames() : QStringList();
        txt.SetSelStart(gSavedSelStart);
        const qsizetype close = vb::InStr(gSavedSelStart, txt.Text(), QStringLiteral(">"));
        if (close == 0) {
            vb::MsgBox(QStringLiteral("not found"), vb::vbOKOnly);
            return;
        }
        txt.SetFocus();
        // Just before the closing bracket, so the attribute lands inside the tag. If the document
        // starts with a form tag without attributes, the bracket is character 6 and the caret goes
        // to 5.
        txt.SetSelStart(close - 1);
        txt.SetSelText(QStringLiteral(" onsubmit=\"return formvalidation(this)\""));
        tagEnd = txt.SelStart();
        txt.SetSelStart(1);
        const qsizetype head = vb::InStr(1, txt.Text(), QStringLiteral("</HEAD>"), vb::vbTextCompare);
        if (head == 0) {
            txt.SetSelStart(0);
            return;
        }
        txt.SetSelStart(head - 1);
        QString script = kScriptHead;
        for (const QString& name : fields)
            script += fieldLine(name);
        script += kScriptTail;
        txt.SetSelText(script);
    }();
    // After the start tag of the form: the script went in above it, so the search from the stale tag
    // position finds the edited form again.
    const QString& text = txt.Text();
    // The fixed script text holds no form tag of its own, so a search that starts within it runs
    // on to one in the page.
    const qsizetype form = vb::InStr(tagEnd + 2, text, QStringLiteral("<form"), vb::vbTextCompare);
    const qsizetype close = vb::InStr(form + 1, text, QStringLiteral(">"));
    // The position counted from 1 serves unchanged as a caret counted from 0, which puts the caret
    // right behind the bracket.
    txt.SetSelStart(close);
    Frame().RecolorDocument();
}
