// Checks of the VB.NET data code the generators write into a page: that it can run as written.
#pragma once

#include <QString>
#include <QStringList>

namespace testenv {

// The names the data code uses whose first use in page is not their declaration (a line "Dim name ..."
// or "Protected name ..."), in the order given; names the page does not use are left out.
QStringList UsedBeforeDeclared(const QString& page, const QStringList& names);

// One line for each fault that keeps page's data code from running: a name of names used before it is
// declared, a statement (each of mustHave) missing, or code outside the page's server script blocks.
// mustHave are whole lines of the code; an empty list when the code can run.
QStringList DataCodeFaults(const QString& page, const QStringList& names, const QStringList& mustHave);

// The names some procedure of the page (or the page outside its procedures) declares more than once,
// each as "name in <the procedure's first line>"; empty when each is declared once.
QStringList DeclaredTwice(const QString& page);

// The statement the server control id is bound to, followed as the page runs it: the data set or reader
// its DataSource names, the command or adapter that fills or reads it, the SQL string that command is
// made from and the literal that string is declared with. Empty when a link is missing.
QString BoundStatement(const QString& page, const QString& id);

} // namespace testenv
