#include "assistants/forms/FormMarkup.h"

#include "editor/HTMLModule_Templates.h"
#include "platform/VbStrings.h"
#include "writing/mdlColor.h"

namespace FormMarkup {

namespace {

const QString q = QStringLiteral("\"");

// The form-layout table pieces, in the table colour, only in table layout.
void tablePiece(Writing::Block& b, bool table, const QString& text) {
    if (table) b.Add(text, mdlColor::kTableColor);
}

} // namespace

QString NameAttr(const QString& name) {
    return name.isEmpty() ? QString() : QStringLiteral(" Name=") + q + name + q;
}

QString TargetAttr(const QString& target) {
    return target.isEmpty() ? QString() : QStringLiteral(" target=") + q + target + q;
}

QString RunatAttr(bool aspNet) {
    return aspNet ? QStringLiteral(" Runat=\"server\"") : QString();
}

Result Compose(const Settings& s) {
    using namespace HTMLModule;
    Result r;
    Writing::Block& b = r.block;
    const QString attrs = NameAttr(s.name) + TargetAttr(s.target) + RunatAttr(s.aspNet);
    const QString closeTag = vb::vbCrLf + QStringLiteral("</form>");
    const QString method = s.post ? QStringLiteral("post") : QStringLiteral("get");
    const bool aspPost = s.post && s.aspNet;
    if (!aspPost)
        b.Add(QStringLiteral("<form action=") + q + s.action + q + QStringLiteral(" method=") + q + method +
                  q + attrs + QStringLiteral(">") + vb::vbCrLf,
              mdlColor::kFormColor);
    else if (!s.hasForm)
        b.Add(QStringLiteral("<form") + NameAttr(s.name) + RunatAttr(true) + QStringLiteral(">") + vb::vbCrLf,
              mdlColor::kFormColor);
    const qsizetype afterOpening = b.text.size();
    tablePiece(b, s.table, TableStartText());
    if (s.post)
        b.Add(s.selection + vb::vbCrLf, mdlColor::kBlack);
    else
        b.Add(vb::vbCrLf + s.selection + vb::vbCrLf.repeated(5), mdlColor::kBlack);
    tablePiece(b, s.table, RowStartText());
    if (aspPost) {
        b.Add(QStringLiteral("<asp:button id=\"button1\" Text=\"Submit\" Runat=\"server\" />"),
              mdlColor::kFormColor);
        tablePiece(b, s.table, CellText());
    } else {
        b.Add(s.post ? QStringLiteral("<input name=\"Submit\" type=submit value=\"Submit\">")
                     : QStringLiteral("<input name=\"submit\" type=submit Value=\"Submit\">"),
              mdlColor::kFormColor);
        tablePiece(b, s.table, CellText());
        b.Add(s.post ? QStringLiteral("<input name=\"reset\" type=reset value=\"Reset\">")
                     : QStringLiteral("<input name=\"reset\" type=Reset Value=\"Reset\">"),
              mdlColor::kFormColor);
    }
    tablePiece(b, s.table, RowEndText());
    tablePiece(b, s.table, TableEndText());
    const bool writeClose = !s.post || !s.hasFormEnd;
    if (writeClose) b.Add(closeTag, mdlColor::kFormColor);

    // The fixed caret steps back from the end of the whole form, counted as if its closing tag were
    // written; so a missing closing tag or a selection never moves the place outside the form.
    const qsizetype fullEnd = b.text.size() + (writeClose ? 0 : closeTag.size());
    if (aspPost && s.table) {
        // Twelve on from the opening tag with an empty selection: past the table start, the line break
        // after the selection and the row's first tab.
        r.caret = afterOpening + TableStartText().size() + s.selection.size() + 3;
    } else {
        qsizetype back = 0;
        if (s.post)
            back = s.table ? 167 : (s.aspNet ? 67 : 103);
        else
            back = s.table ? 171 : 106;
        r.caret = fullEnd - back;
    }
    // A caret never splits a line break.
    if (r.caret > 0 && r.caret < b.text.size() && b.text.at(r.caret - 1) == u'\r' &&
        b.text.at(r.caret) == u'\n')
        ++r.caret;
    return r;
}

} // namespace FormMarkup
