#include "support/StringExpression.h"

#include "support/VbsEval.h"

namespace testenv {

std::optional<QString> EvaluateStringExpression(const QString& expr, const QHash<QString, QString>& names,
                                                QString* error) {
    vbs::State state;
    state.unknownNamesFail = true;
    for (auto it = names.constBegin(); it != names.constEnd(); ++it)
        state.variables.insert(it.key().toLower(), it.value());
    const QString value = vbs::Evaluate(expr, state);
    if (error) *error = state.error;
    if (!state.error.isEmpty()) return std::nullopt;
    return value;
}

} // namespace testenv
