// Texts with their selection and formats marked inline, for tables of writer cases:
//   "[" and "]" around the selection, or "|" for the caret (no mark: the caret at the end);
//   "«8F8950»" the colour (OLE hexadecimal) of what follows, "«b»" and "«/b»" bold on and off.
// Without any colour or bold mark the formats are not compared. Line breaks carry no visible format
// and are never compared.
#pragma once

#include "platform/VbColor.h"

#include <QList>
#include <QString>

class frmEdit;

namespace testenv {

struct MarkedText {
    QString text;
    qsizetype selStart = 0;
    qsizetype selLength = 0;
    bool hasFormats = false;
    QList<vb::OleColor> colors; // one per character of text
    QList<bool> bold;
};

MarkedText ParseMarked(const QString& marked);
// A new editor window holding the marked text with its formats and selection.
frmEdit* OpenMarked(const QString& marked);
// The first difference between the editor and the marked text (text, selection, formats); empty when
// they agree.
QString CompareMarked(const frmEdit& window, const QString& marked);

} // namespace testenv
