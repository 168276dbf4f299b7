// What the one-line cell and table attribute dialogs share: the number their box holds and the text
// written over the tag name the command selected.
#pragma once

#include <QString>
#include <optional>

namespace CellAttribute {

// The number of a dialog's box: its leading digits, 0 when it has none (an empty box); none when the
// number does not fit the dialog's 16-bit value (above 32767).
std::optional<int> Number(const QString& boxText);

// The tag name, a blank, the attribute, "=" and the value between double quotes: TD Height="40".
QString Markup(const QString& tagName, const QString& attribute, const QString& value);

} // namespace CellAttribute
