// The classic-ASP code of the ADO connection assistant, composed in memory from its choices: the
// connection block, the three outputs (closing code, a select list, an HTML table) and the pages behind
// the table's Delete and Edit links. Pure functions: the form writes what they return.
#pragma once

#include "database/SqlNames.h"
#include "platform/VbColor.h"
#include "writing/Block.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace AdoCode {

// The variable names of the code being written: connection, recordset, SQL string.
struct Names {
    QString conn;
    QString rs;
    QString sql;
};

// One written piece with its colour and whether it is italic (the select list's comments).
struct Part {
    QString text;
    vb::OleColor color = 0;
    bool italic = false;
};

// Whether the statement reads as a SELECT: "Select" at its start, letters in any case, after any blanks.
bool BeginsWithSelect(const QString& statement);

// The statement as the inside of the SQL string literal: its line breaks become " & vbCrLf & " and each
// "%>" is split; its own quotes are a builder's code (the INSERT builder joins script variables in) and
// stay as they are.
QString SqlLiteral(const QString& statement);

// "Select * from " and the table, as a statement the connection block takes: the inside of the
// literal, the table quoted for SQL where its name needs it and the quotes of both doubled.
QString SelectAll(const QString& table, const SqlNames::Quoting& quoting);

// The five lines that create and open the connection and execute the statement into the recordset,
// ending with "%>" and no line break.
QString ConnectionBlock(const Names& n, const QString& openArgument, const QString& statement);

// The "None" output after the block: three line breaks (black), then the closing code (script colour).
QList<Part> NoneOutput(const Names& n, bool select);

// The "Form-Select List" output after the block.
QList<Part> SelectListOutput(const Names& n);

// The recordset and connection closed and released (CloseIt), in the script colour.
QString CloseCode(const Names& n);

// What the HTML table is written with.
struct TableChoices {
    Names names;
    bool select = true; // the statement begins with "Select"
    bool deleteLinks = false;
    bool editLinks = false;
    QString key; // the key field the links name
    int borderWidth = 1;
    QString headerBack, headerFont, cellBack, cellFont; // the table colour options as saved
};
Writing::Block Table(const TableChoices& c);

// Where the caret goes in a written table (an offset into its text): right after the key of its first
// link (Delete, else Edit), before that link's "%>"; in a table without links, its end, where a key
// typed next breaks nothing.
qsizetype CaretInTable(const QString& table);

// What the delete and edit pages are made from.
struct PageSet {
    Names names;
    QString open; // what follows ".Open "
    QString table;
    QString key;
    int keyCount = 0;   // entries of the key list: exactly one compares the key as a number
    QStringList fields; // the table's fields, in order
    SqlNames::Quoting quoting = SqlNames::Quoting::Brackets; // how the database's SQL quotes names
    bool server = false; // a server data source's table: standard SQL, not an Access-role file's Jet SQL
};
// "DelRespond.asp" between its skeleton's "<body>" line and the rest of the skeleton.
Writing::Block DeletePage(const PageSet& p);
// "Edit1.asp" likewise: the form of one record, then the closing code.
Writing::Block EditPage1(const PageSet& p);
// "Edit2.asp" likewise, for the names posted from "Edit1.asp" (the grabbed form fields).
Writing::Block EditPage2(const PageSet& p, const QStringList& posted);

} // namespace AdoCode
