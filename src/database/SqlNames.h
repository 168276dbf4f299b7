// Table and column names as the generated SQL writes them. A plain name (ASCII letters, digits and "_",
// not beginning with a digit, and no word the engine reserves) is written as the writers always wrote
// it; any other name is quoted the way the engine's SQL quotes names, so that a blank, a quote or a
// bracket in it stays part of the name. How an engine quotes is what its driver says once the program
// has logged in to it. Putting the SQL into a script's string literal is ScriptStrings' part, not this one.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace SqlNames {

class Quoting {
public:
    enum class Marks {
        // [name], or "name" (its quotes doubled) when the name holds a "]": the Access-role files (whose
        // SQLite files refuse a doubled "]" in brackets) and SQL Server, the engines that read brackets.
        Brackets,
        // "name", its quotes doubled: the SQL standard's (PostgreSQL, SQLite).
        DoubleQuotes,
        // `name`, its backticks doubled: MariaDB and MySQL.
        Backticks,
    };
    static const Quoting Brackets;
    static const Quoting DoubleQuotes;
    static const Quoting Backticks;

    explicit Quoting(Marks marks, const QStringList& keywords = {}, bool foldsToLower = false);
    // From what a driver says: its engine's name, its quote character and its own keywords.
    static Quoting FromDriver(const QString& dbms, const QString& quote, const QStringList& keywords);

    Marks GetMarks() const { return m_marks; }
    bool ReadsBrackets() const { return m_marks == Marks::Brackets; }
    // The engine reads a bare name in lower case (PostgreSQL): a name with a capital must be quoted.
    bool FoldsToLower() const { return m_fold; }
    // A word the SQL standard or this engine reserves, in any case.
    bool Reserves(const QString& name) const;

    bool operator==(const Quoting& other) const;

private:
    Marks m_marks;
    std::shared_ptr<const QSet<QString>> m_keywords; // upper case; null when the driver lists none
    bool m_fold = false;
};

// A server as the connection layer reaches it: as its driver said when the program logged in to it;
// before that, as the driver registered for that data source quotes (a name that is no data source is
// a host, which the PostgreSQL driver serves).
Quoting OfServer(const QString& server);
// The connection kind as gConnKind holds it: "sql" is the server, any other kind an Access-role file.
Quoting Of(const QString& kind, const QString& server);

bool IsPlain(const QString& name);
// The name quoted, plain or not.
QString Quoted(const QString& name, const Quoting& quoting);
// A name that the engine reads bare as it is, else quoted (an empty name stays empty).
QString Name(const QString& name, const Quoting& quoting);
// A plain name in square brackets where the engine reads them (as the builders' field lists write every
// field there), else as Name writes it.
QString Bracketed(const QString& name, const Quoting& quoting);

} // namespace SqlNames
