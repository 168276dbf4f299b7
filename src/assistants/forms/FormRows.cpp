/*
 * Writes a label and an input box for each field name, either as table rows or as lines ending in
 * a break. Rows derives the control IDs for the whole list at once and pairs them with the names
 * by position, while element builds the box itself, plain HTML or ASP.NET.
 */
#include "assistants/forms/FormRows.h"

#include "platform/VbStrings.h"
#include "writing/ScriptStrings.h"
#include "writing/mdlColor.h"

namespace FormRows {

namespace {

const QString q = QStringLiteral("\"");

// The plain input uses the field name, the item type and the size; the ASP.NET box uses only the
// ID. An ID of City gives the box frmCity and the validator vldCity, whose ControlToValidate must
// repeat frmCity exactly to find its box.
QString element(const QString& f, const QString& id, const Settings& s) {
    if (!s.aspNet)
        return QStringLiteral("<input name=") + q + ScriptStrings::HtmlAttribute(f, u'"') + q +
               QStringLiteral(" type=") + q + s.itemType + q + s.sizeAttr + QStringLiteral(">");
    QString e = QStringLiteral("<asp:textbox id=") + q + QStringLiteral("frm") + id + q +
                QStringLiteral(" Runat=\"server\" />");
    if (s.validate)
        e += vb::vbCrLf + QStringLiteral("<asp:RequiredFieldValidator Runat=\"server\" id=") + q +
             QStringLiteral("vld") + id + q + QStringLiteral(" ControlToValidate=") + q +
             QStringLiteral("frm") + id + q + QStringLiteral(" ErrorMessage=") + q +
             ScriptStrings::HtmlAttribute(f, u'"') + QStringLiteral(" is required") + q +
             QStringLiteral(" display=\"Static\">") + vb::vbCrLf + QStringLiteral("The ") + f +
             QStringLiteral(" field is Required!") + vb::vbCrLf +
             QStringLiteral("</asp:RequiredFieldValidator>");
    return e;
}

} // namespace

// Reads only the leading digits and drops leading zeros: "012ab" gives a Size and MaxLength of 12,
// while "abc" and "000" give no attribute. The number stays text throughout, so a long one cannot
// overflow.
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
    // A control ID holds the name's identifier characters alone: the insert procedure reads the box so.
    const QStringList ids = ScriptStrings::IdentifierParts(fields);
    Writing::Block b;
    // Names and IDs share one index, so ids must hold an entry for each field in the same order.
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString& f = fields.at(i);
        if (s.table) {
            b.Add(vb::vbCrLf + QStringLiteral("\t<tr>") + vb::vbCrLf + QStringLiteral("\t\t<td align=") + q +
                      QStringLiteral("right") + q + QStringLiteral(">"),
                  mdlColor::kTableColor);
            b.Add(f, mdlColor::kBlack);
            b.Add(QStringLiteral("</td>") + vb::vbCrLf + QStringLiteral("\t\t<td> "), mdlColor::kTableColor);
            b.Add(element(f, ids.at(i), s), mdlColor::kFormColor);
            b.Add(QStringLiteral("</td>") + vb::vbCrLf + QStringLiteral("\t</tr>"), mdlColor::kTableColor);
        } else {
            b.Add(f + QStringLiteral(" "), mdlColor::kBlack);
            b.Add(element(f, ids.at(i), s) + QStringLiteral("<br>") + vb::vbCrLf, mdlColor::kFormColor);
        }
    }
    return b;
}

} // namespace FormRows
