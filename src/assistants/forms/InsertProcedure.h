// The ASP.NET insert procedure of a database form: a VB "doInsert" handler that inserts the values of the
// form's text boxes into the table with a parameterised INSERT, and where it goes in the page (into the
// first script block, else a new server script block after "<head>", else at the caret), the button's
// onclick and the namespace imports the page lacks. Composed from the page's text alone.
#pragma once

#include "database/SqlNames.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace InsertProcedure {

struct Source {
    bool sqlServer = false; // SqlClient classes, else OleDb with the Jet provider
    QString server;         // server login: the server, database, user ("Trusted": a trusted login)
    QString database;
    QString user;
    QString password;
    QString accessDb; // Access: the file's full path, or its title for server.mappath
    bool accessFullPath = false;
    QString connName; // the connection variable
    QString table;
    QStringList fields; // each read from the text box "frm" + field (its identifier characters)
    SqlNames::Quoting quoting = SqlNames::Quoting::Brackets; // how the database's SQL quotes names
};

// The procedure's body, one line after another, each ended by a line break.
QString Body(const Source& s);

// The whole "Sub doInsert ... End Sub" with its body.
QString Procedure(const Source& s);

// One insertion into the page's text.
struct Edit {
    qsizetype at = 0;
    QString text;
};

struct Plan {
    QList<Edit> edits;         // in descending order of place: made one after another, none moves the next
    qsizetype placeholder = 0; // where "'Put your Success statement Here" stands once all are made
};

// The insertions that put the procedure into the page, caret being where the rows ended.
Plan Place(const QString& page, qsizetype caret, const Source& s);

// The success placeholder the user types over.
QString Placeholder();

} // namespace InsertProcedure
