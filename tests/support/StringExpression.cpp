#include "support/StringExpression.h"

#include <QStringList>

namespace testenv {

namespace {

class Parser {
public:
    Parser(const QString& text, const QHash<QString, QString>& names) : m_text(text), m_names(names) {}

    std::optional<QString> Expression() {
        std::optional<QString> value = Term();
        while (value) {
            skip();
            if (peek() != u'&') break;
            ++m_pos;
            const std::optional<QString> next = Term();
            if (!next) return std::nullopt;
            *value += *next;
        }
        return value;
    }
    bool AtEnd() {
        skip();
        return m_pos >= m_text.size();
    }
    QString error;

private:
    QChar peek() const { return m_pos < m_text.size() ? m_text.at(m_pos) : QChar(); }
    // Blanks, and a " _" continuation with its line break.
    void skip() {
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n')
                ++m_pos;
            else if (c == u'_' && (m_pos + 1 >= m_text.size() || m_text.at(m_pos + 1).isSpace()))
                ++m_pos;
            else
                break;
        }
    }
    std::optional<QString> fail(const QString& what) {
        if (error.isEmpty()) error = what + QStringLiteral(" at ") + QString::number(m_pos);
        return std::nullopt;
    }
    std::optional<QString> Term() {
        skip();
        if (peek() == u'"') {
            QString s;
            ++m_pos;
            while (m_pos < m_text.size()) {
                if (m_text.at(m_pos) == u'"') {
                    if (m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == u'"') {
                        s += u'"';
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    return s;
                }
                s += m_text.at(m_pos++);
            }
            return fail(QStringLiteral("unterminated string"));
        }
        QString name;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c.isLetterOrNumber() || c == u'.' || c == u'_') {
                name += c;
                ++m_pos;
            } else if (c == u'(' && !name.isEmpty()) {
                if (name.compare(QLatin1String("Replace"), Qt::CaseInsensitive) == 0 ||
                    name.compare(QLatin1String("CLng"), Qt::CaseInsensitive) == 0)
                    return call(name);
                const qsizetype close = m_text.indexOf(u')', m_pos);
                if (close < 0) return fail(QStringLiteral("unclosed index"));
                name += m_text.mid(m_pos, close - m_pos + 1);
                m_pos = close + 1;
            } else {
                break;
            }
        }
        if (name.isEmpty()) return fail(QStringLiteral("a value expected"));
        if (!m_names.contains(name)) return fail(QStringLiteral("unknown name ") + name);
        return m_names.value(name);
    }
    std::optional<QString> call(const QString& name) {
        ++m_pos; // (
        QStringList args;
        for (;;) {
            const std::optional<QString> arg = Expression();
            if (!arg) return std::nullopt;
            args << *arg;
            skip();
            if (peek() == u',') {
                ++m_pos;
                continue;
            }
            if (peek() == u')') {
                ++m_pos;
                break;
            }
            return fail(QStringLiteral("',' or ')' expected"));
        }
        if (name.compare(QLatin1String("CLng"), Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const qlonglong n = args.value(0).trimmed().toLongLong(&ok);
            if (args.size() != 1 || !ok) return fail(QStringLiteral("CLng of a text that is no number"));
            return QString::number(n);
        }
        if (args.size() != 3) return fail(QStringLiteral("Replace takes three arguments"));
        return QString(args.at(0)).replace(args.at(1), args.at(2));
    }

    const QString& m_text;
    const QHash<QString, QString>& m_names;
    qsizetype m_pos = 0;
};

} // namespace

std::optional<QString> EvaluateStringExpression(const QString& expr, const QHash<QString, QString>& names,
                                                QString* error) {
    Parser parser(expr, names);
    std::optional<QString> value = parser.Expression();
    if (value && !parser.AtEnd()) {
        value.reset();
        parser.error = QStringLiteral("text after the expression");
    }
    if (error) *error = parser.error;
    return value;
}

} // namespace testenv
