// The string expressions that generated VB.NET and VBScript code builds (string literals with "" for a
// quote, "&", " _" line continuations, Replace, CLng and names such as txtName.Text or
// e.Item.Cells(1).Text), evaluated for the values a test gives each name. Tests run what the generators
// write (an UPDATE statement) on a real database with chosen values. The evaluator is testenv::vbs's,
// strict about names: one that is not given is an error.
#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace testenv {

// The value of expr, or none when it holds anything else (error names what).
std::optional<QString> EvaluateStringExpression(const QString& expr, const QHash<QString, QString>& names,
                                                QString* error = nullptr);

// The value of the first "Dim name as String = expression" of VB.NET code, for the given names; a text
// in parentheses saying what went wrong when there is none or it cannot be evaluated.
QString DimValue(const QString& code, const QString& name, const QHash<QString, QString>& names = {});

} // namespace testenv
