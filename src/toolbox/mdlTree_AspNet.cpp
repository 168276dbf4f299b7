#include "toolbox/mdlTree_AspNet.h"

#include "base/Globals.h"
#include "platform/RichTextBox.h"
#include "platform/VbStrings.h"
#include "writing/InsertMoves.h"
#include "writing/mdlColor.h"
#include "writing/mdlTree.h"

QString gCodeLanguage;

namespace mdlTree {

using InsertMoves::Editor;
using InsertMoves::Write;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr vb::OleColor kControlColor = mdlColor::kMarkupColors[15];

// A VB-style skeleton: the header and a line break, the selection and a line break (or the empty body),
// the closing line. The selection is selected again where it now stands; with none the caret moves back
// onto the body's line.
struct Skeleton {
    QString header;
    QString closing;
    int emptyBreaks;
    qsizetype backWhenEmpty;
};

void writeSkeleton(const Skeleton& s) {
    vb::RichTextBox& txt = Editor();
    gSavedSelStart = static_cast<qint32>(txt.SelStart());
    const QString sel = txt.SelText();
    Write(s.header + kCrLf);
    Write(sel.isEmpty() ? kCrLf.repeated(s.emptyBreaks) : sel + kCrLf);
    Write(s.closing);
    if (!sel.isEmpty()) {
        txt.Select(gSavedSelStart + s.header.size() + 2, sel.size());
        vb::DoEvents();
    } else {
        MoveCaretBack(s.backWhenEmpty);
    }
    txt.SetFocus();
}

QString scriptTag(const QString& language) {
    return QStringLiteral("<script language=\"%1\" Runat=\"server\">").arg(language);
}

// A snippet in the insertion blue with its placeholder (back characters from its end, length long)
// selected. finish: black and the focus to the editor, as the data-binding snippets do.
void writePlaceholderSnippet(const QString& snippet, qsizetype back, qsizetype length, bool finish) {
    vb::RichTextBox& txt = Editor();
    SetInsertColor();
    Write(snippet);
    if (finish) ResetInsertColor();
    MoveCaretBack(back);
    txt.SetSelLength(length);
    if (finish) txt.SetFocus();
}

// The namespace block with its name selected; at the very start of the text a line break comes first.
void writeNamespace(const QString& language, const QString& open, const QString& close) {
    vb::RichTextBox& txt = Editor();
    gCodeLanguage = language;
    if (txt.SelStart() == 0) Write(kCrLf);
    gSavedSelStart = static_cast<qint32>(txt.SelStart());
    Write(QStringLiteral("Namespace MyNameSpace") + open + kCrLf + kCrLf + close);
    // Where it was just written ("Namespace " is ten characters).
    txt.Select(gSavedSelStart + 10, 11);
}

} // namespace

void InsertGenericSubVB() {
    writeSkeleton({QStringLiteral("Sub MySubName(Source as Object, E as EventArgs)"),
                   QStringLiteral("End Sub"), 3, 13});
}

void InsertPageLoadVB() {
    writeSkeleton(
        {QStringLiteral("Sub Page_Load(Source as Object, E as EventArgs)"), QStringLiteral("End Sub"), 1, 8});
}

void InsertScriptBlockVB() {
    writeSkeleton({scriptTag(QStringLiteral("VB")), QStringLiteral("</script>"), 2, 13});
}

void InsertIsPostBack() {
    writeSkeleton({QStringLiteral("if not Page.IsPostBack then"), QStringLiteral("end if"), 2, 8});
}

void InsertGenericMethodCSharp() {
    vb::RichTextBox& txt = Editor();
    const QString sel = txt.SelText();
    Write(QStringLiteral("void MySub(Object sender, EventArgs e){") + kCrLf);
    if (!sel.isEmpty()) {
        Write(sel + kCrLf + QStringLiteral("}"));
        MoveCaretBack(3);
    } else {
        Write(kCrLf.repeated(3) + QStringLiteral("}"));
        MoveCaretBack(7);
    }
    Write(QStringLiteral("\t"));
    txt.SetFocus();
}

void InsertPageLoadCSharp() {
    vb::RichTextBox& txt = Editor();
    const QString sel = txt.SelText();
    const QString header = QStringLiteral("void Page_Load(Object sender, EventArgs e)");
    if (!sel.isEmpty()) {
        Write(header + kCrLf + QStringLiteral("\t{") + kCrLf);
        Write(sel + kCrLf + QStringLiteral("}"));
        MoveCaretBack(2); // inside the line break after the selection: at its end
    } else {
        Write(QStringLiteral("\t") + header + kCrLf + QStringLiteral("\t{"));
        Write(kCrLf.repeated(3) + QStringLiteral("\t"));
        Write(QStringLiteral("}"));
        MoveCaretBack(6);
        Write(QStringLiteral("\t"));
    }
    txt.SetFocus();
}

void InsertScriptBlockCSharp() {
    vb::RichTextBox& txt = Editor();
    const QString sel = txt.SelText();
    InsertMoves::WritePieces({{scriptTag(QStringLiteral("C#")) + kCrLf, kInsertColor},
                              {sel.isEmpty() ? kCrLf + kCrLf : sel + kCrLf, 0},
                              {QStringLiteral("</script>"), kInsertColor}});
    MoveCaretBack(12);
    txt.SetFocus();
}

void InsertErrorPage() {
    vb::RichTextBox& txt = Editor();
    const QString path = QStringLiteral("/mypath/custompage.aspx");
    txt.SetSelStart(0);
    const QString& text = txt.Text();
    const qsizetype p = vb::InStr(1, text, QStringLiteral("<%@ Page"), vb::vbTextCompare);
    qsizetype pathAt;
    if (p > 0) {
        QString attr = QStringLiteral("ErrorPage=\"") + path + QStringLiteral("\" ");
        const qsizetype after = p - 1 + 8; // just after "<%@ Page"
        if (after < text.size() && (text[after] == u' ' || text[after] == u'\t')) {
            txt.SetSelStart(after + 1);
        } else {
            // No blank after the directive's name ("<%@ Page%>", a line break): one goes in front, so
            // the attribute never runs into the name or splits the closing "%>".
            txt.SetSelStart(after);
            attr.prepend(u' ');
        }
        pathAt = txt.SelStart() + attr.indexOf(path);
        Write(attr);
    } else {
        const QString open = QStringLiteral("<%@ Page ErrorPage=\"");
        InsertMoves::WritePieces({{open + path + QStringLiteral("\" %>"), kInsertColor}, {kCrLf, 0}});
        pathAt = open.size();
    }
    // The path just written, not an older one elsewhere in the page.
    txt.Select(pathAt, path.size());
    txt.SetFocus();
}

void InsertDataBinderEval() {
    writePlaceholderSnippet(QStringLiteral("<%# DataBinder.Eval(Container.DataItem, \"PutItemHere\") %>"), 16,
                            11, true);
}

void InsertContainerDataItem() {
    writePlaceholderSnippet(QStringLiteral("<%# Container.DataItem(\"PutDataItemHere\") %>"), 20, 15, true);
}

void InsertOnClick() {
    writePlaceholderSnippet(QStringLiteral("onclick=\"PutSubNameHere\""), 15, 14, false);
}

void InsertOnServerClick() {
    writePlaceholderSnippet(QStringLiteral("onserverclick=\"PutSubNameHere\""), 15, 14, false);
}

void InsertNamespaceVB() {
    writeNamespace(QStringLiteral("VB"), QString(), QStringLiteral("End Namespace"));
}

void InsertNamespaceCSharp() {
    writeNamespace(QStringLiteral("C#"), QStringLiteral(" {"), QStringLiteral("}"));
}

void WrapSelectionBlock(qint16 step, const QString& openTag, const QString& closeTag) {
    InsertGuard guard;
    vb::RichTextBox& txt = Editor();
    gSavedSelStart = static_cast<qint32>(txt.SelStart());
    gSavedSelText = txt.SelText();
    InsertMoves::WrapWithFinisher(step, {{openTag + kCrLf, kControlColor}}, 0,
                                  {{kCrLf, 0}, {closeTag, kControlColor}});
}

void WrapServerComment() {
    WrapSelectionBlock(5, QStringLiteral("<%--- "), QStringLiteral(" ---%>"));
}

void WrapLiteral() {
    WrapSelectionBlock(14, QStringLiteral("<asp:Literal ID=\"Literal1\" Runat=\"server\">"),
                       QStringLiteral("</asp:literal>"));
}

void WrapPanel() {
    WrapSelectionBlock(12, QStringLiteral("<asp:panel ID=\"pnl1\" Runat=\"server\">"),
                       QStringLiteral("</asp:panel>"));
}

void WrapPlaceholder() {
    WrapSelectionBlock(18, QStringLiteral("<asp:placeholder ID=\"ph1\" Runat=\"server\">"),
                       QStringLiteral("</asp:placeholder>"));
}

} // namespace mdlTree
