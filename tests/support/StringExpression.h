// A small evaluator for the string expressions that generated VB.NET and VBScript code builds: string
// literals (with "" for a quote), "&", " _" line continuations, Replace(text, find, with), CLng(text) and
// names such as txtName.Text or e.Item.Cells(1).Text, whose values the test gives. Tests run what the
// generators write (an UPDATE statement) on a real database with chosen values.
#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace testenv {

// The value of expr, or none when it holds anything else (error names what and where).
std::optional<QString> EvaluateStringExpression(const QString& expr, const QHash<QString, QString>& names,
                                                QString* error = nullptr);

} // namespace testenv
