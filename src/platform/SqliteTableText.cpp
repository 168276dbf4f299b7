#include "platform/SqliteTableText.h"

namespace vb::sqlite {

namespace {

// The engine's own tokens, as far as a table's statement needs them.
enum class Kind { End, Word, Quoted, Open, Close, Comma, Dot, Other };

struct Token {
    Kind kind = Kind::End;
    QStringView text; // a word as written
    QString name;     // a quoted name without its quotes
};

bool isSpace(char16_t u) {
    return u == ' ' || u == '\t' || u == '\n' || u == '\f' || u == '\r';
}

bool isDigit(char16_t u) {
    return u >= '0' && u <= '9';
}

// Letters, digits, "_", "$" and every character past ASCII, as the engine reads a bare name.
bool isWordChar(char16_t u) {
    return u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
           u == '_' || u == '$';
}

// A keyword as the engine matches one: ASCII letters, case ignored, and nothing else.
bool isKeyword(QStringView word, QLatin1StringView keyword) {
    if (word.size() != keyword.size()) return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        char16_t u = word[i].unicode();
        if (u >= 'a' && u <= 'z') u = char16_t(u - 'a' + 'A');
        if (u != keyword[i].unicode()) return false;
    }
    return true;
}

class Tokens {
public:
    explicit Tokens(QStringView text) : m_at(text.utf16()), m_end(text.utf16() + text.size()) {}

    // The next token; false for a text the engine would not have kept (a quote or bracket left open).
    bool next(Token& t) {
        skipBlanks();
        if (m_at == m_end) {
            t.kind = Kind::End;
            return true;
        }
        const char16_t* start = m_at;
        const char16_t c = *m_at;
        switch (c) {
        case '(':
            ++m_at;
            t.kind = Kind::Open;
            return true;
        case ')':
            ++m_at;
            t.kind = Kind::Close;
            return true;
        case ',':
            ++m_at;
            t.kind = Kind::Comma;
            return true;
        case '"':
        case '\'':
        case '`':
            return quoted(t, c);
        case '[':
            return quoted(t, u']');
        default:
            break;
        }
        const bool number = isDigit(c) || (c == '.' && m_at + 1 < m_end && isDigit(m_at[1]));
        if (c == '.' && !number) {
            ++m_at;
            t.kind = Kind::Dot;
            return true;
        }
        if (number || (isWordChar(c) && c != '$')) {
            // A name, a keyword or a number: the run of characters that may follow each other in one.
            while (m_at < m_end && (isWordChar(*m_at) || (number && *m_at == '.')))
                ++m_at;
            t.kind = number ? Kind::Other : Kind::Word;
            t.text = QStringView(start, m_at);
            return true;
        }
        ++m_at;
        t.kind = Kind::Other;
        return true;
    }

    // The rest of a column's definition or of a table constraint, up to the comma or the closing
    // parenthesis at its own level, which it gives (End for a text left open); generated tells whether a
    // bare AS stands at that level ("GENERATED ALWAYS AS (...)" or "AS (...)"). Names, strings and
    // comments are passed over whole; the rest is not looked at more than that asks.
    Kind skipDefinition(bool& generated) {
        int depth = 0;
        while (m_at < m_end) {
            const char16_t c = *m_at;
            switch (c) {
            case '(':
                ++depth;
                ++m_at;
                continue;
            case ')':
                ++m_at;
                if (depth == 0) return Kind::Close;
                --depth;
                continue;
            case ',':
                ++m_at;
                if (depth == 0) return Kind::Comma;
                continue;
            case '"':
            case '\'':
            case '`':
            case '[':
                if (!skipQuoted(c == '[' ? u']' : c)) return Kind::End;
                continue;
            case '-':
            case '/':
                if (m_at + 1 < m_end && m_at[1] == (c == '-' ? u'-' : u'*'))
                    skipBlanks();
                else
                    ++m_at;
                continue;
            default:
                break;
            }
            if (isDigit(c)) {
                while (m_at < m_end && (isWordChar(*m_at) || *m_at == '.'))
                    ++m_at;
            } else if (isWordChar(c) && c != '$') {
                const char16_t* start = m_at;
                while (m_at < m_end && isWordChar(*m_at))
                    ++m_at;
                if (depth == 0 && isKeyword(QStringView(start, m_at), QLatin1StringView("AS")))
                    generated = true;
            } else {
                ++m_at;
            }
        }
        return Kind::End;
    }

private:
    void skipBlanks() {
        while (m_at < m_end) {
            if (isSpace(*m_at)) {
                ++m_at;
            } else if (*m_at == '-' && m_at + 1 < m_end && m_at[1] == '-') {
                while (m_at < m_end && *m_at != '\n')
                    ++m_at;
            } else if (*m_at == '/' && m_at + 1 < m_end && m_at[1] == '*') {
                m_at += 2;
                while (m_at < m_end && !(*m_at == '*' && m_at + 1 < m_end && m_at[1] == '/'))
                    ++m_at;
                m_at = m_at < m_end ? m_at + 2 : m_end;
            } else {
                return;
            }
        }
    }

    // A name in quotes, backquotes or brackets, or a string, up to its closing character; a doubled closing
    // quote inside stands for one (brackets take none).
    bool quoted(Token& t, char16_t close) {
        const bool doubles = close != u']';
        t.name.clear();
        const char16_t* from = ++m_at;
        for (;;) {
            while (m_at < m_end && *m_at != close)
                ++m_at;
            if (m_at == m_end) return false;
            t.name.append(QStringView(from, m_at));
            ++m_at;
            if (doubles && m_at < m_end && *m_at == close) {
                from = m_at++; // the second of the pair is kept
                continue;
            }
            t.kind = Kind::Quoted;
            return true;
        }
    }

    bool skipQuoted(char16_t close) {
        const bool doubles = close != u']';
        ++m_at;
        for (;;) {
            while (m_at < m_end && *m_at != close)
                ++m_at;
            if (m_at == m_end) return false;
            ++m_at;
            if (!doubles || m_at == m_end || *m_at != close) return true;
            ++m_at;
        }
    }

    const char16_t* m_at;
    const char16_t* m_end;
};

// A table constraint begins with one of these, none of which can name a column unquoted.
bool startsConstraint(const Token& t) {
    static constexpr QLatin1StringView kStarts[] = {QLatin1StringView("CONSTRAINT"),
                                                    QLatin1StringView("PRIMARY"), QLatin1StringView("UNIQUE"),
                                                    QLatin1StringView("CHECK"), QLatin1StringView("FOREIGN")};
    if (t.kind != Kind::Word) return false;
    for (QLatin1StringView k : kStarts)
        if (isKeyword(t.text, k)) return true;
    return false;
}

template <qsizetype N> bool isWord(const Token& t, const char (&keyword)[N]) {
    return t.kind == Kind::Word && isKeyword(t.text, QLatin1StringView(keyword, N - 1));
}

bool isName(const Token& t) {
    return t.kind == Kind::Word || t.kind == Kind::Quoted;
}

} // namespace

bool DeclaredColumns(QStringView statement, QStringList& names) {
    Tokens tokens(statement);
    Token t;
    auto next = [&] { return tokens.next(t); };
    if (!next() || !isWord(t, "CREATE") || !next()) return false;
    if (isWord(t, "TEMP") || isWord(t, "TEMPORARY"))
        if (!next()) return false;
    if (!isWord(t, "TABLE") || !next()) return false; // a virtual table's columns are its module's
    if (isWord(t, "IF")) {
        if (!next() || !isWord(t, "NOT") || !next() || !isWord(t, "EXISTS") || !next()) return false;
    }
    // The table's name, perhaps after its schema's.
    if (!isName(t) || !next()) return false;
    if (t.kind == Kind::Dot) {
        if (!next() || !isName(t) || !next()) return false;
    }
    if (t.kind != Kind::Open) return false; // "AS SELECT ..." or anything else: the engine tells
    QStringList found;
    found.reserve(16);
    bool constraints = false;
    for (;;) {
        // One column (or table constraint), up to the comma or the closing parenthesis at its level.
        if (!next()) return false;
        if (startsConstraint(t)) constraints = true;
        if (!constraints) {
            if (!isName(t)) return false;
            found.append(t.kind == Kind::Word ? t.text.toString() : t.name);
        }
        bool generated = false; // the engine lists no generated column
        const Kind end = tokens.skipDefinition(generated);
        if (end == Kind::End) return false;
        if (generated && !constraints) found.removeLast();
        if (end == Kind::Close) break;
    }
    if (found.isEmpty()) return false;
    names = std::move(found);
    return true;
}

} // namespace vb::sqlite
