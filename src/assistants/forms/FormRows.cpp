#include "assistants/forms/FormRows.h"

#include "platform/VbStrings.h"
#include "writing/mdlColor.h"

namespace FormRows {

namespace {

const QString q = QStringLiteral("\"");

QString element(const QString& f, const Settings& s) {
    if (!s.aspNet)
        return QStringLiteral("<input name=") + q + f + q + QStringLiteral(" type=") + q + s.itemType + q +
               s.sizeAttr + QStringLiteral(">");
    QString e = QStringLiteral("<asp:textbox id=") + q + QStringLiteral("frm") + f + q +
                QStringLiteral(" Runat=\"server\" />");
    if (s.validate)
        e += vb::vbCrLf + QStringLiteral("<asp:RequiredFieldValidator Runat=\"server\" id=") + q +
             QStringLiteral("vld") + f + q + QStringLiteral(" ControlToValidate=") + q +
             QStringLiteral("frm") + f + q + QStringLiteral(" ErrorMessage=") + q + f +
             QStringLiteral(" is required") + q + QStringLiteral(" display=\"Static\">") + vb::vbCrLf +
             QStringLiteral("The ") + f + QStringLiteral(" field is Required!") + vb::vbCrLf +
             QStringLiteral("</asp:RequiredFieldValidator>");
    return e;
}

} // namespace

QString SizeAttr(const QString& width) {
    qsizetype digits = 0;
    while (digits < width.size() && width.at(digits).isDigit())
        ++digits;
    if (digits == 0) return QString();
    QString n = width.left(digits);
    while (n.startsWith(u'0'))
        n.remove(0, 1);
    // A size of 0 would make a box nobody can type in: as good as no entry.
    if (n.isEmpty()) return QString();
    return QStringLiteral(" Size=") + q + n + q + QStringLiteral(" MaxLength=") + q + n + q;
}

Writing::Block Rows(const QStringList& fields, const Settings& s) {
    Writing::Block b;
    for (const QString& f : fields) {
        if (s.table) {
            b.Add(vb::vbCrLf + QStringLiteral("\t<tr>") + vb::vbCrLf + QStringLiteral("\t\t<td align=") + q +
                      QStringLiteral("right") + q + QStringLiteral(">"),
                  mdlColor::kTableColor);
            b.Add(f, mdlColor::kBlack);
            b.Add(QStringLiteral("</td>") + vb::vbCrLf + QStringLiteral("\t\t<td> "), mdlColor::kTableColor);
            b.Add(element(f, s), mdlColor::kFormColor);
            b.Add(QStringLiteral("</td>") + vb::vbCrLf + QStringLiteral("\t</tr>"), mdlColor::kTableColor);
        } else {
            b.Add(f + QStringLiteral(" "), mdlColor::kBlack);
            b.Add(element(f, s) + QStringLiteral("<br>") + vb::vbCrLf, mdlColor::kFormColor);
        }
    }
    return b;
}

} // namespace FormRows
