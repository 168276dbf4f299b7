// The page directive at the top of an ASP.NET page ("<%@", optional blanks, the word Page, attributes,
// "%>") and the class and namespace declarations of a code file that its Inherits attribute names.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace PageDirective {

struct Attribute {
    QString name;
    QString value; // without its quotes
    QString raw;   // as it stands in the directive: name, "=" and the value with its quotes
};

struct Found {
    qsizetype start = 0;  // position of its "<"
    qsizetype length = 0; // through its "%>"
    QList<Attribute> attributes;
};

// The directive, when the text's first "<" begins one; none otherwise.
std::optional<Found> Find(const QString& text);

// The rest of each line after every occurrence of keyword ("Class " or "Namespace ", any letter case,
// also inside longer words), blanks trimmed, in the order found.
QStringList Declarations(const QString& code, const QString& keyword);

} // namespace PageDirective
