// One form field as the form contents assistant writes it, composed in memory: the optional table row
// start, the label, the element of its item type in the form colour, the row end and the line break.
#pragma once

#include "writing/Block.h"

#include <QString>
#include <QStringList>

namespace ContentsMarkup {

// The thirteen item types, in the order of the dialog's list.
const QStringList& ItemTypes();

struct Field {
    QString type;              // one of ItemTypes()
    QString label;             // "Label:"
    QString name;              // "Name:" (an option's text)
    QString value;             // "Default Value (Optional):" / button title / text area content
    QString length;            // "Length of Field:" / rows
    QString max;               // "Max Length" / columns
    QString maxAttr;           // the max-length attribute as the dialog holds it (kept between Applies)
    bool readOnly = false;     // "ReadOnly"
    bool checked = false;      // "Checked By Default" / "Multiple selection"
    bool labelOnRight = false; // "Label On the Right?"
    bool colon = false;        // "Add Colon (:) and space after Label?"
    bool lineBreak = false;    // "Add a Line Break after Form Field?"
    bool table = false;        // the form is laid out as a table
};

// ` MaxLength="n"`, empty for an empty box.
QString MaxAttr(const QString& max);
// The element of the item type alone, as pieces in the form colour (bold where the type asks).
void AddElement(Writing::Block& b, const Field& f);
// Everything one Apply writes for the field. An upload field ends with its element: the encoding
// attribute and its line break are the dialog's.
Writing::Block Compose(const Field& f);

} // namespace ContentsMarkup
