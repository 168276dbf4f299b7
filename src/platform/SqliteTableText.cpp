#include "platform/SqliteTableText.h"

#include <QVarLengthArray>

#include <array>
#include <iterator>

namespace vb::sqlite {

namespace {

// The engine's own tokens, as far as a table's statement needs them.
enum class Kind { End, Word, Quoted, Open, Close, Comma, Dot, Other };

// The text is read by its code units: UTF-16 ones, or the bytes of UTF-8, where every byte of a character
// past ASCII is past ASCII too, so both read a name alike.
template <class Unit> struct Token {
    Kind kind = Kind::End;
    const Unit* begin = nullptr; // a word as written
    const Unit* end = nullptr;
    QString name; // a quoted name without its quotes
};

void appendText(QString& to, const char16_t* from, const char16_t* end) {
    to.append(QStringView(from, end));
}

void appendText(QString& to, const uchar* from, const uchar* end) {
    to.append(QString::fromUtf8(reinterpret_cast<const char*>(from), end - from));
}

// What each ASCII character may be; every character past ASCII is a word character.
enum Class : uchar { kSpace = 1, kDigit = 2, kWord = 4 };
constexpr std::array<uchar, 128> kClasses = [] {
    std::array<uchar, 128> c{};
    for (char u : {' ', '\t', '\n', '\f', '\r'})
        c[size_t(u)] = kSpace;
    for (int u = '0'; u <= '9'; ++u)
        c[size_t(u)] = kDigit | kWord;
    for (int u = 'a'; u <= 'z'; ++u)
        c[size_t(u)] = c[size_t(u - 'a' + 'A')] = kWord;
    c[size_t('_')] = c[size_t('$')] = kWord;
    return c;
}();

template <class Unit> bool isSpace(Unit u) {
    return u < 0x80 && (kClasses[u] & kSpace);
}

template <class Unit> bool isDigit(Unit u) {
    return u < 0x80 && (kClasses[u] & kDigit);
}

// Letters, digits, "_", "$" and every character past ASCII, as the engine reads a bare name.
template <class Unit> bool isWordChar(Unit u) {
    return u >= 0x80 || (kClasses[u] & kWord);
}

// A keyword as the engine matches one: ASCII letters, case ignored, and nothing else.
template <class Unit> bool isKeyword(const Unit* begin, const Unit* end, QLatin1StringView keyword) {
    if (end - begin != keyword.size()) return false;
    for (qsizetype i = 0; i < keyword.size(); ++i) {
        unsigned u = begin[i];
        if (u >= 'a' && u <= 'z') u = u - 'a' + 'A';
        if (u != uchar(keyword[i].toLatin1())) return false;
    }
    return true;
}

template <class Unit> class Tokens {
public:
    Tokens(const Unit* begin, const Unit* end) : m_at(begin), m_end(end) {}

    // The next token; false for a text the engine would not have kept (a quote or bracket left open).
    bool next(Token<Unit>& t) {
        skipBlanks();
        if (m_at == m_end) {
            t.kind = Kind::End;
            return true;
        }
        const Unit* start = m_at;
        const Unit c = *m_at;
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
            return quoted(t, Unit(']'));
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
            t.begin = start;
            t.end = m_at;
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
            const Unit c = *m_at;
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
                if (!skipQuoted(c == '[' ? Unit(']') : c)) return Kind::End;
                continue;
            case '-':
            case '/':
                if (m_at + 1 < m_end && m_at[1] == (c == '-' ? Unit('-') : Unit('*')))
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
                const Unit* start = m_at;
                while (m_at < m_end && isWordChar(*m_at))
                    ++m_at;
                if (depth == 0 && isKeyword(start, m_at, QLatin1StringView("AS"))) generated = true;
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
    bool quoted(Token<Unit>& t, Unit close) {
        const bool doubles = close != ']';
        t.name.clear();
        const Unit* from = ++m_at;
        for (;;) {
            while (m_at < m_end && *m_at != close)
                ++m_at;
            if (m_at == m_end) return false;
            appendText(t.name, from, m_at);
            ++m_at;
            if (doubles && m_at < m_end && *m_at == close) {
                from = m_at++; // the second of the pair is kept
                continue;
            }
            t.kind = Kind::Quoted;
            return true;
        }
    }

    bool skipQuoted(Unit close) {
        const bool doubles = close != ']';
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

    const Unit* m_at;
    const Unit* m_end;
};

// A table constraint begins with one of these, none of which can name a column unquoted.
template <class Unit> bool startsConstraint(const Token<Unit>& t) {
    static constexpr QLatin1StringView kStarts[] = {QLatin1StringView("CONSTRAINT"),
                                                    QLatin1StringView("PRIMARY"), QLatin1StringView("UNIQUE"),
                                                    QLatin1StringView("CHECK"), QLatin1StringView("FOREIGN")};
    if (t.kind != Kind::Word) return false;
    for (QLatin1StringView k : kStarts)
        if (isKeyword(t.begin, t.end, k)) return true;
    return false;
}

template <class Unit, qsizetype N> bool isWord(const Token<Unit>& t, const char (&keyword)[N]) {
    return t.kind == Kind::Word && isKeyword(t.begin, t.end, QLatin1StringView(keyword, N - 1));
}

template <class Unit> bool isName(const Token<Unit>& t) {
    return t.kind == Kind::Word || t.kind == Kind::Quoted;
}

QString wordText(const char16_t* begin, const char16_t* end, KnownNames*) {
    return QStringView(begin, end).toString();
}

QString wordText(const uchar* begin, const uchar* end, KnownNames* known) {
    const QByteArrayView utf8(begin, end - begin);
    return known ? known->Name(utf8) : QString::fromUtf8(utf8);
}

template <class Unit>
bool declaredColumns(const Unit* begin, const Unit* end, QStringList& names, KnownNames* known) {
    Tokens<Unit> tokens(begin, end);
    Token<Unit> t;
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
    // Gathered here, then handed over in a list of their exact number (the lists are kept with the tree).
    QVarLengthArray<QString, 64> found;
    bool constraints = false;
    for (;;) {
        // One column (or table constraint), up to the comma or the closing parenthesis at its level.
        if (!next()) return false;
        if (startsConstraint(t)) constraints = true;
        if (!constraints) {
            if (!isName(t)) return false;
            found.append(t.kind == Kind::Word ? wordText(t.begin, t.end, known) : t.name);
        }
        bool generated = false; // the engine lists no generated column
        const Kind end = tokens.skipDefinition(generated);
        if (end == Kind::End) return false;
        if (generated && !constraints) found.pop_back();
        if (end == Kind::Close) break;
    }
    if (found.isEmpty()) return false;
    names = QStringList(std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    return true;
}

} // namespace

bool DeclaredColumns(QStringView statement, QStringList& names) {
    return declaredColumns(statement.utf16(), statement.utf16() + statement.size(), names, nullptr);
}

bool DeclaredColumns(QByteArrayView statement, QStringList& names, KnownNames& known) {
    const auto* bytes = reinterpret_cast<const uchar*>(statement.data());
    return declaredColumns(bytes, bytes + statement.size(), names, &known);
}

QString KnownNames::Name(QByteArrayView utf8) {
    // Only a name not seen before is copied.
    const std::string_view key(utf8.data(), size_t(utf8.size()));
    const auto found = m_names.find(key);
    if (found != m_names.end()) return found->second;
    const QString name = QString::fromUtf8(utf8);
    m_names.emplace(key, name);
    return name;
}

} // namespace vb::sqlite
