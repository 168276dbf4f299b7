/*
 * Turns one form field into coloured HTML pieces. Compose writes what surrounds the element (row
 * start, label, row end, line break) and calls AddElement in the middle, which chooses the markup
 * by comparing the field's type with fixed strings. Both append to the same block, so the order of
 * the calls is the order of the text. Some members of the field change meaning with the type, so a
 * change to one branch should be checked against what the dialog puts there.
 */
#include "assistants/forms/ContentsMarkup.h"

#include "assistants/markup/CellAttribute.h"
#include "platform/VbStrings.h"
#include "writing/mdlColor.h"

namespace ContentsMarkup {

namespace {
const QString q = QStringLiteral("\"");
using vb::vbCrLf;
using vb::vbTab;

// Brings its own leading space, so callers can append it straight after another attribute: Go
// gives ` Value="Go"`, and an empty value gives nothing at all.
QString optionalValue(const QString& value) {
    return value.isEmpty() ? QString() : QStringLiteral(" Value=") + q + value + q;
}
} // namespace

// AddElement tests for these exact spellings, so a wording changed here has to change there too.
const QStringList& ItemTypes() {
    static const QStringList types = {QStringLiteral("Text Field"),
                                      QStringLiteral("Password Field"),
                                      QStringLiteral("Radio Button"),
                                      QStringLiteral("Check Box"),
                                      QStringLiteral("Text Box"),
                                      QStringLiteral("Option Item"),
                                      QStringLiteral("Option Item (selected)"),
                                      QStringLiteral("Pop Up Menu"),
                                      QStringLiteral("Select List"),
                                      QStringLiteral("Hidden Text"),
                                      QStringLiteral("Upload File"),
                                      QStringLiteral("Submit Form Button"),
                                      QStringLiteral("Reset Form Button")};
    return types;
}

QString MaxAttr(const QString& max) {
    return max.isEmpty() ? QString() : QStringLiteral(" MaxLength=") + q + max + q;
}

// The size attribute is built up front from the length, but only the text, password, hidden and
// upload branches use it. A text box reads the same length as its rows and takes max, not maxAttr,
// as its columns.
void AddElement(Writing::Block& b, const Field& f) {
    const vb::OleColor form = mdlColor::kFormColor;
    const QString nameAttr = QStringLiteral("<input name=") + q + f.name + q;
    const QString size = QStringLiteral(" size=") + q + f.length + q;
    if (f.type == QLatin1String("Text Field")) {
        b.Add(nameAttr + QStringLiteral(" type=\"Text\"") + size + optionalValue(f.value) + f.maxAttr +
                  (f.readOnly ? QStringLiteral(" ReadOnly") : QString()) + QStringLiteral(">") + vbCrLf,
              form);
    } else if (f.type == QLatin1String("Password Field")) {
        // Unlike the text field, the password field writes its Value attribute even when the value
        // is empty.
        b.Add(nameAttr + QStringLiteral(" type=\"Password\" Value=") + q + f.value + q + size + f.maxAttr +
                  QStringLiteral(">") + vbCrLf,
              form);
    } else if (f.type == QLatin1String("Hidden Text")) {
        b.Add(nameAttr + QStringLiteral(" type=Hidden") + optionalValue(f.value) + size + f.maxAttr +
                  QStringLiteral(">") + vbCrLf,
              form, true);
    } else if (f.type == QLatin1String("Text Box")) {
        b.Add(QStringLiteral("<textarea name=") + q + f.name + q + QStringLiteral(" ROWS=") +
                  CellAttribute::Number(f.length) + QStringLiteral(" COLS=") + CellAttribute::Number(f.max) +
                  QStringLiteral(">"),
              form, true);
        // The content is a piece of its own, so the tags around it can be bold while it stays
        // plain. No line breaks are added around it, since text between the tags is part of the
        // field's value.
        b.Add(f.value, form);
        b.Add(QStringLiteral("</textarea>"), form, true);
    } else if (f.type == QLatin1String("Radio Button") || f.type == QLatin1String("Check Box")) {
        const QString kind =
            f.type == QLatin1String("Radio Button") ? QStringLiteral("Radio") : QStringLiteral("Checkbox");
        QString element = nameAttr + QStringLiteral(" type=") + q + kind + q + QStringLiteral(" Value=") + q +
                          f.value + q + (f.checked ? QStringLiteral(" CHECKED>") : QStringLiteral(">"));
        // Compose leaves out its own label when the label goes on the right, so the check box adds
        // it here, directly after the tag and in the form colour.
        if (f.type == QLatin1String("Check Box") && f.labelOnRight) element += f.label;
        b.Add(element, form);
    } else if (f.type == QLatin1String("Pop Up Menu")) {
        // Here checked means multiple selection. The line breaks between the tags leave empty
        // lines where option items can go.
        b.Add(QStringLiteral("<select name=") + q + f.name + q + QStringLiteral(" size=1") +
                  (f.checked ? QStringLiteral(" multiple>") : QStringLiteral(">")) + vbCrLf + vbCrLf +
                  vbCrLf + QStringLiteral("</select>"),
              form);
    } else if (f.type == QLatin1String("Submit Form Button") ||
               f.type == QLatin1String("Reset Form Button")) {
        const QString kind = f.type == QLatin1String("Submit Form Button") ? QStringLiteral("Submit")
                                                                           : QStringLiteral("reset");
        // With an empty title no Value is written, and the browser shows its own default caption
        // on the button.
        b.Add(nameAttr + QStringLiteral(" type=") + q + kind + q + optionalValue(f.value) +
                  QStringLiteral(">"),
              form);
    } else if (f.type == QLatin1String("Option Item") || f.type == QLatin1String("Option Item (selected)")) {
        const QString open = f.type == QLatin1String("Option Item") ? QStringLiteral("<OPTION")
                                                                    : QStringLiteral("<OPTION selectED");
        // The name is the text the reader sees and the value is what gets submitted: name Red with
        // value r gives `<OPTION Value="r">Red</OPTION>`.
        b.Add(open + optionalValue(f.value) + QStringLiteral(">") + f.name + QStringLiteral("</OPTION>") +
                  vbCrLf,
              form);
    } else if (f.type == QLatin1String("Upload File")) {
        b.Add(QStringLiteral("<input  type=\"File\"") + size + QStringLiteral(">"), form);
    }
}

Writing::Block Compose(const Field& f) {
    Writing::Block b;
    if (f.table)
        b.Add(vbTab + QStringLiteral("<tr>") + vbCrLf + vbTab + vbTab +
                  QStringLiteral("<td align=\"right\">"),
              mdlColor::kTableColor);
    // With the label on the left, a table row gets two cells, label then element. With it on the
    // right, this block is skipped and the row has one cell: the right-aligned one opened above
    // holds the element, and the row end closes it.
    if (!f.labelOnRight) {
        // The label Name becomes "Name: " with the colon and "Name " without it, so a space parts
        // it from the element either way.
        b.Add(f.label + (f.colon ? QStringLiteral(": ") : QStringLiteral(" ")),
              f.table ? mdlColor::kBlack : Writing::kKeepColor);
        if (f.table)
            b.Add(QStringLiteral("</td>") + vbCrLf + vbTab + vbTab + QStringLiteral("<td>"),
                  mdlColor::kTableColor);
    }
    AddElement(b, f);
    // Leaves before the row end and the line break, so neither is part of an upload field's block.
    if (f.type == QLatin1String("Upload File")) return b;
    if (f.table)
        b.Add(vbTab + vbTab + QStringLiteral("</td>") + vbCrLf + vbTab + QStringLiteral("</tr>") + vbCrLf,
              mdlColor::kTableColor);
    if (f.lineBreak)
        b.Add(QStringLiteral("<br>") + vbCrLf, f.table ? mdlColor::kTableColor : mdlColor::kFormColor);
    return b;
}

} // namespace ContentsMarkup
