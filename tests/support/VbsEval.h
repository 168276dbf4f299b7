// A small evaluator of the string expressions and assignments that generated VBScript and VB.NET code
// builds its SQL with: string literals (doubled quotes), "&", " _" line continuations, vbCrLf,
// variables and given names with members and indexes (txtName.Text, e.Item.Cells(1).Text), CLng,
// Replace, Server.HTMLEncode and the request collections (Request.form, request.querystring). Enough
// to compute the statement a page would send.
#pragma once

#include <QHash>
#include <QString>

namespace testenv::vbs {

struct State {
    QHash<QString, QString> variables; // by lower-cased name, given ones also as "txtname.text"
    QHash<QString, QString> request;   // posted and query values, by lower-cased name
    QString error;                     // the first run-time error ("Type mismatch: CLng"), empty when none
    bool unknownNamesFail = false;     // a name neither given nor assigned is an error, not empty text
};

// The value of one expression; a failure sets state.error and gives an empty text.
QString Evaluate(const QString& expression, State& state);

// Runs every assignment "name = expression" of the script (blocks' "<%" and "%>" stripped, one
// statement a line, " _" continuations joined; lines that are not assignments, "Set" lines and lines that do
// not parse are passed over) until the first run-time error. Returns the final value of variable.
QString Run(const QString& script, const QString& variable, State& state);

} // namespace testenv::vbs
