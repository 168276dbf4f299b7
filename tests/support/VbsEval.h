// A small evaluator of the VBScript string assignments generated pages build their SQL with: string
// literals (doubled quotes), "&", vbCrLf, variables, CLng, Replace, Server.HTMLEncode and the request
// collections (Request.form, request.querystring). Enough to compute the statement a page would send.
#pragma once

#include <QHash>
#include <QString>

namespace testenv::vbs {

struct State {
    QHash<QString, QString> variables; // by lower-cased name
    QHash<QString, QString> request;   // posted and query values, by lower-cased name
    QString error;                     // the first run-time error ("Type mismatch: CLng"), empty when none
};

// The value of one expression; a failure sets state.error and gives an empty text.
QString Evaluate(const QString& expression, State& state);

// Runs every assignment "name = expression" of the script (blocks' "<%" and "%>" stripped, one
// statement a line; lines that are not assignments, "Set" lines and lines that do not parse are passed
// over) until the first run-time error. Returns the final value of variable.
QString Run(const QString& script, const QString& variable, State& state);

} // namespace testenv::vbs
