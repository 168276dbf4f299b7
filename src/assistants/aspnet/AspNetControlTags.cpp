/*
 * Composes the markup for three ASP.NET controls from dialog values. The text-box and list-box
 * functions pick the attributes that follow the id and leave the shared start to Tag, while
 * RepeaterBlock gathers coloured pieces in reading order, so the order of its Add calls is the
 * order of the text.
 */
#include "assistants/aspnet/AspNetControlTags.h"

#include "writing/mdlColor.h"

namespace AspNetControlTags {

namespace {
std::optional<QString> Tag(const char* control, const QString& id, const QString& ending) {
    // The id is joined on after arg() has filled in the control name, so a "%1" typed as part of
    // an id stays as typed.
    return QStringLiteral("<asp:%1 id=\"").arg(QLatin1String(control)) + id + u'"' + ending;
}
} // namespace

std::optional<QString> TextBoxTag(const QString& id, const QString& mode) {
    // The comparison is case-sensitive and "Single Line" has a blank where "MultiLine" has none.
    // Single line is the control's own default, so its tag needs no TextMode attribute.
    if (mode == QLatin1String("Single Line"))
        return Tag("TextBox", id, QStringLiteral(" Runat=\"server\" />"));
    if (mode == QLatin1String("MultiLine"))
        return Tag("TextBox", id, QStringLiteral(" TextMode=\"MultiLine\" Runat=\"server\" />"));
    if (mode == QLatin1String("Password"))
        return Tag("TextBox", id, QStringLiteral(" TextMode=\"Password\" Runat=\"server\" />"));
    return std::nullopt;
}

std::optional<QString> ListBoxTag(const QString& id, const QString& mode) {
    // Single selection is the control's default, so only "Multiple" needs a SelectionMode
    // attribute.
    if (mode == QLatin1String("Single")) return Tag("ListBox", id, QStringLiteral(" Runat=\"server\" />"));
    if (mode == QLatin1String("Multiple"))
        return Tag("ListBox", id, QStringLiteral(" SelectionMode=\"Multiple\" Runat=\"server\" />"));
    return std::nullopt;
}

Writing::Block RepeaterBlock(const QString& id, const Templates& t) {
    const vb::OleColor tag = mdlColor::kLinkColor, item = mdlColor::kItalicColor, black = mdlColor::kBlack;
    const QString crlf = QStringLiteral("\r\n"), tab = QStringLiteral("\t");
    Writing::Block b;
    b.Add(QStringLiteral("<asp:Repeater id=\"") + id + QStringLiteral("\" Runat=\"server\">") + crlf, tag);
    // The item template is written whatever t holds, and it alone takes the item colour; the
    // optional templates take the tag colour.
    b.Add(tab + QStringLiteral("<ItemTemplate>"), item);
    b.Add(crlf + crlf, black);
    b.Add(tab + QStringLiteral("</ItemTemplate>") + crlf, item);
    if (t.header) {
        b.Add(tab + QStringLiteral("<HeaderTemplate>"), tag);
        b.Add(crlf + crlf, black);
        b.Add(tab + QStringLiteral("</HeaderTemplate>"), tag);
    }
    // The later templates start with their own line break: the header's block ends without one.
    const auto block = [&](const char* name) {
        // Without a header, the break that ends the item template and this leading one together
        // leave an empty line between the two templates.
        b.Add(crlf + tab + QStringLiteral("<%1>").arg(QLatin1String(name)), tag);
        b.Add(crlf + crlf, black);
        b.Add(tab + QStringLiteral("</%1>").arg(QLatin1String(name)), tag);
    };
    if (t.alternatingItem) block("AlternatingItemTemplate");
    if (t.separator) block("SeparatorTemplate");
    if (t.footer) block("FooterTemplate");
    b.Add(crlf + QStringLiteral("</asp:Repeater>"), tag);
    return b;
}

} // namespace AspNetControlTags
