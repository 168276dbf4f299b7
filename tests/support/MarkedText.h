// Texts with their selection and formats marked inline, for tables of writer cases:
//   "[" and "]" around the selection, or "|" for the caret (no mark: the caret at the end);
//   "«8F8950»" the colour (OLE hexadecimal) of what follows, "«b»" and "«/b»" bold on and off.
// Without any colour or bold mark the formats are not compared. Line breaks carry no visible format
// and are never compared.
#pragma once

#include "platform/VbColor.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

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
// Fails the running test with that difference, when there is one.
void ExpectMarked(const frmEdit& window, const QString& marked);

// Tables of writer cases: the columns "start", "command" and "expected" (marked texts and a command
// name), and the row runner: opens start, runs the named command and compares the editor with expected,
// failing the test on a difference. window receives the editor window. A command "tool:NAME" clicks the
// command-bar tool NAME.
using Commands = QHash<QString, std::function<void()>>;
void AddMarkedColumns();
void MarkedRow(const char* name, const QString& start, const QString& command, const QString& expected);
void RunMarkedRow(const Commands& commands, frmEdit** window = nullptr);

} // namespace testenv
