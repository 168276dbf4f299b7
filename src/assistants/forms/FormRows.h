// The database rows of the form assistant, composed in memory: one labelled input row for each field of
// a table, as a plain input of the chosen item type or as an ASP.NET text box with an optional
// required-field validator, laid out as table rows or as lines.
#pragma once

#include "writing/Block.h"

#include <QString>
#include <QStringList>

namespace FormRows {

struct Settings {
    bool table = false;    // "Output in Table?"
    bool aspNet = false;   // "ASP.Net"
    bool validate = false; // "Validate Req'd?"
    QString itemType;      // "text", "checkbox" or "radio"
    QString sizeAttr;      // SizeAttr of the width box, for text inputs
};

// ` Size="n" MaxLength="n"` for the whole number in the width box (leading zeros dropped); empty when the
// box holds no number, or 0.
QString SizeAttr(const QString& width);

// The rows for the fields, in order; empty for no fields.
Writing::Block Rows(const QStringList& fields, const Settings& s);

} // namespace FormRows
