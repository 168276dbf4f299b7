// The code library: the user's snippets in "Procedures.mdb" in the program folder, a SQLite file with
// the tables Items (ID, ItemName, ItemText, CatID) and Categories (CatID, catName). The pane and the
// Code Librarian reach it only through here. Every value goes to the database as a bound parameter, so
// names and snippet texts are stored and read verbatim (quotes and apostrophes included), and items are
// found by their ID, never by name.
#pragma once

#include "platform/AdoConnection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace CodeLibrary {

// The library file: the program folder + "Procedures.mdb".
QString Path();
// The connection string the library (or the library at path) is opened with.
QString ConnectionString();
QString ConnectionString(const QString& path);

// A connection to the library (or the library at path). A missing (or empty) file is created with the
// table Items (unless mayMake is false: then it fails as a missing file does); any other file is opened as
// it is, and one that is no SQLite database raises -2147467259 naming it. A statement on a library that
// another program holds locked fails after kLockWaitSeconds with -2147217871.
vb::ado::Connection Open();
vb::ado::Connection Open(const QString& path, bool mayMake);
inline constexpr int kLockWaitSeconds = 2;

// Adds the table Categories and the column Items.CatID. An error ends it silently (a column that is
// there already, a read-only file).
void Upgrade(const vb::ado::Connection& conn);

struct Item {
    qint64 id = 0;
    QString name;
    QString text;
};

// The category names in the order of their names; -2147217865 when the library has no Categories.
QStringList CategoryNames(const vb::ado::Connection& conn);
// Adds a category (a new record of Categories).
void AddCategory(const vb::ado::Connection& conn, const QString& name);
// The items (ID and name) of the category of that name, or those without a category.
QList<Item> ItemsOfCategory(const vb::ado::Connection& conn, const QString& categoryName);
QList<Item> UncategorisedItems(const vb::ado::Connection& conn); // in ID order
// One item with its text; none when no row has the ID.
std::optional<Item> ItemById(const vb::ado::Connection& conn, qint64 id);
// The number of the category of that name; 0 when none has it.
qint32 CategoryId(const vb::ado::Connection& conn, const QString& name);
void InsertItem(const vb::ado::Connection& conn, const QString& name, const QString& text, qint32 categoryId);
void UpdateItem(const vb::ado::Connection& conn, qint64 id, const QString& name, const QString& text,
                qint32 categoryId);
void MoveItem(const vb::ado::Connection& conn, qint64 id, qint32 categoryId);
void DeleteItem(const vb::ado::Connection& conn, qint64 id);

// The items that have a category, with it, in ascending category number (items of one category in ID
// order); -2147217865 when the library has no Categories.
struct CategorisedItem {
    qint32 categoryId = 0;
    QString categoryName;
    qint64 itemId = 0;
    QString itemName;
};
QList<CategorisedItem> CategorisedItems(const vb::ado::Connection& conn);

} // namespace CodeLibrary
