#include "support/VbsEval.h"

#include <QRegularExpression>
#include <QStringList>

namespace testenv::vbs {

namespace {

struct Parser {
    const QString& s;
    qsizetype i = 0;
    State& state;
    bool failed = false; // the text does not parse

    void blanks() {
        while (i < s.size() && (s.at(i) == u' ' || s.at(i) == u'\t'))
            ++i;
    }
    bool take(QChar c) {
        blanks();
        if (i < s.size() && s.at(i) == c) {
            ++i;
            return true;
        }
        return false;
    }
    QString name() {
        blanks();
        const qsizetype start = i;
        while (i < s.size() && (s.at(i).isLetterOrNumber() || s.at(i) == u'_' || s.at(i) == u'.'))
            ++i;
        return s.mid(start, i - start);
    }
    QString literal() {
        ++i; // the opening quote
        QString out;
        while (i < s.size()) {
            if (s.at(i) == u'"') {
                if (i + 1 < s.size() && s.at(i + 1) == u'"') {
                    out += u'"';
                    i += 2;
                    continue;
                }
                ++i;
                return out;
            }
            out += s.at(i++);
        }
        failed = true;
        return out;
    }
    QStringList arguments() {
        QStringList args;
        if (!take(u'(')) {
            failed = true;
            return args;
        }
        do
            args.append(expression());
        while (!failed && take(u','));
        if (!take(u')')) failed = true;
        return args;
    }
    QString term() {
        blanks();
        if (i >= s.size()) {
            failed = true;
            return {};
        }
        if (s.at(i) == u'"') return literal();
        const QString n = name().toLower();
        if (n.isEmpty()) {
            failed = true;
            return {};
        }
        if (n == QLatin1String("vbcrlf")) return QStringLiteral("\r\n");
        if (n == QLatin1String("clng")) {
            const QStringList a = arguments();
            if (failed || a.size() != 1) return failed = true, QString();
            static const QRegularExpression number(QStringLiteral("^\\s*[-+]?\\d+\\s*$"));
            if (!number.match(a.at(0)).hasMatch()) {
                if (state.error.isEmpty()) state.error = QStringLiteral("Type mismatch: CLng");
                return {};
            }
            return QString::number(a.at(0).trimmed().toLongLong());
        }
        if (n == QLatin1String("replace")) {
            const QStringList a = arguments();
            if (failed || a.size() != 3) return failed = true, QString();
            return QString(a.at(0)).replace(a.at(1), a.at(2));
        }
        if (n == QLatin1String("server.htmlencode")) {
            const QStringList a = arguments();
            if (failed || a.size() != 1) return failed = true, QString();
            return a.at(0).toHtmlEscaped();
        }
        if (n == QLatin1String("request.form") || n == QLatin1String("request.querystring")) {
            const QStringList a = arguments();
            if (failed || a.size() != 1) return failed = true, QString();
            return state.request.value(a.at(0).toLower());
        }
        if (n.contains(u'.')) return failed = true, QString();
        return state.variables.value(n);
    }
    QString expression() {
        QString value = term();
        while (!failed && take(u'&'))
            value += term();
        return value;
    }
};

} // namespace

QString Evaluate(const QString& expression, State& state) {
    Parser p{expression, 0, state};
    QString value = p.expression();
    p.blanks();
    if (p.failed || p.i != expression.size()) {
        if (state.error.isEmpty()) state.error = QStringLiteral("Syntax error: ") + expression;
        return {};
    }
    return value;
}

QString Run(const QString& script, const QString& variable, State& state) {
    static const QRegularExpression assignment(QStringLiteral("^\\s*([A-Za-z_]\\w*)\\s*=(.*)$"));
    for (QString line : script.split(QRegularExpression(QStringLiteral("\r\n|\n")))) {
        line.replace(QStringLiteral("<%"), QString()).replace(QStringLiteral("%>"), QString());
        const QRegularExpressionMatch m = assignment.match(line);
        if (!m.hasMatch()) continue;
        State trial = state;
        trial.error.clear();
        const QString value = Evaluate(m.captured(2).trimmed(), trial);
        if (trial.error.startsWith(QLatin1String("Syntax error"))) continue;
        if (!trial.error.isEmpty()) {
            state.error = trial.error;
            break;
        }
        state.variables.insert(m.captured(1).toLower(), value);
    }
    return state.variables.value(variable.toLower());
}

} // namespace testenv::vbs
