#include "toolbox/mdlTree_AspNet.h"

#include "base/Globals.h"
#include "platform/RichTextBox.h"
#include "platform/VbStrings.h"
#include "writing/InsertMoves.h"
#include "writing/WriteStep.h"
#include "writing/mdlColor.h"
#include "writing/mdlTree.h"

QString gCodeLanguage;

namespace mdlTree {

using Writing::WriteStep;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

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
    WriteStep step;
    const QString sel = step.Box().SelText();
    step.Write(s.header + kCrLf);
    const qsizetype selAt = step.Write(sel.isEmpty() ? kCrLf.repeated(s.emptyBreaks) : sel + kCrLf);
    step.Write(s.closing);
    if (!sel.isEmpty()) {
        Writing::SelectWritten(step.Box(), selAt, sel.size());
        vb::DoEvents();
    } else {
        step.CaretBack(s.backWhenEmpty);
    }
    step.Focus();
}

QString scriptTag(const QString& language) {
    return QStringLiteral("<script language=\"%1\" Runat=\"server\">").arg(language);
}

// A snippet in the insertion blue with its placeholder (back characters from its end, length long)
// selected. finish: black and the focus to the editor, as the data-binding snippets do.
void writePlaceholderSnippet(const QString& snippet, qsizetype back, qsizetype length, bool finish) {
    WriteStep step;
    const qsizetype at = step.Write(Writing::Piece(snippet, mdlColor::kScriptColor));
    if (finish) step.Black();
    Writing::SelectWritten(step.Box(), at + snippet.size() - back, length);
    if (finish) step.Focus();
}

// The namespace block with its name selected; at the very start of the text a line break comes first.
void writeNamespace(const QString& language, const QString& open, const QString& close) {
    WriteStep step;
    gCodeLanguage = language;
    if (step.Box().SelStart() == 0) step.Write(kCrLf);
    step.Write(QStringLiteral("Namespace MyNameSpace") + open + kCrLf + kCrLf + close);
    step.SelectInWrite(QStringLiteral("MyNameSpace"));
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
    WriteStep step;
    const QString sel = step.Box().SelText();
    step.Write(QStringLiteral("void MySub(Object sender, EventArgs e){") + kCrLf);
    if (!sel.isEmpty()) {
        step.Write(sel + kCrLf + QStringLiteral("}"));
        step.CaretBack(3);
    } else {
        step.Write(kCrLf.repeated(3) + QStringLiteral("}"));
        step.CaretBack(7);
    }
    step.Write(QStringLiteral("\t"));
    step.Focus();
}

void InsertPageLoadCSharp() {
    WriteStep step;
    const QString sel = step.Box().SelText();
    const QString header = QStringLiteral("void Page_Load(Object sender, EventArgs e)");
    if (!sel.isEmpty()) {
        step.Write(header + kCrLf + QStringLiteral("\t{") + kCrLf);
        step.Write(sel + kCrLf + QStringLiteral("}"));
        step.CaretBack(2); // inside the line break after the selection: at its end
    } else {
        step.Write(QStringLiteral("\t") + header + kCrLf + QStringLiteral("\t{"));
        step.Write(kCrLf.repeated(3) + QStringLiteral("\t"));
        step.Write(QStringLiteral("}"));
        step.CaretBack(6);
        step.Write(QStringLiteral("\t"));
    }
    step.Focus();
}

void InsertScriptBlockCSharp() {
    WriteStep step;
    const QString sel = step.Box().SelText();
    step.Write({{scriptTag(QStringLiteral("C#")) + kCrLf, mdlColor::kScriptColor},
                {sel.isEmpty() ? kCrLf + kCrLf : sel + kCrLf, mdlColor::kBlack},
                {QStringLiteral("</script>"), mdlColor::kScriptColor}});
    step.Black();
    step.CaretBack(12);
    step.Focus();
}

void InsertErrorPage() {
    WriteStep step;
    vb::RichTextBox& txt = step.Box();
    const QString path = QStringLiteral("/mypath/custompage.aspx");
    txt.SetSelStart(0);
    const QString& text = txt.Text();
    const qsizetype p = vb::InStr(1, text, QStringLiteral("<%@ Page"), vb::vbTextCompare);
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
        step.Write(attr);
    } else {
        step.Write({{QStringLiteral("<%@ Page ErrorPage=\"") + path + QStringLiteral("\" %>"),
                     mdlColor::kScriptColor},
                    {kCrLf, mdlColor::kBlack}});
        step.Black();
    }
    // The path just written, not an older one elsewhere in the page.
    step.SelectInWrite(path);
    step.Focus();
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
    InsertMoves::WrapWithFinisher(step, {{openTag + kCrLf, mdlColor::kLinkColor}}, mdlColor::kBlack,
                                  {{kCrLf, mdlColor::kBlack}, {closeTag, mdlColor::kLinkColor}},
                                  WriteStep::kInsertion);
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
