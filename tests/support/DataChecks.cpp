/*
 * Gives data-access tests plain values to compare: the number of a raised run-time error, and a
 * text of the differences between two listings of one database.
 */
#include "support/DataChecks.h"

#include "platform/ServerCatalogue.h"
#include "platform/VbError.h"

namespace testenv {

// Exceptions of other types pass through to the caller, and *text stays as it was when fn raises
// nothing.
int ErrorOf(const std::function<void()>& fn, QString* text) {
    try {
        fn();
    } catch (const vb::VbError& e) {
        if (text) *text = e.Description();
        return e.Number();
    }
    return 0;
}

QString NamesListingDiffers(const vb::dmo::Database& full, const vb::dmo::Database& names) {
    QString out;
    if (names.Tables().size() != full.Tables().size())
        out += QStringLiteral("%1 tables listed by name, %2 in full\n")
                   .arg(names.Tables().size())
                   .arg(full.Tables().size());
    for (const vb::dmo::Table& t : names.Tables()) {
        QStringList expected;
        // Looked up by name and owner, so the two listings may order their tables differently.
        for (const vb::dmo::Column& c : full.Tables(t.Name(), t.Owner()).CatalogueColumns())
            expected.append(c.Name());
        if (t.ColumnNames() != expected)
            out += QStringLiteral("%1.%2: %3 against %4\n")
                       .arg(t.Owner(), t.Name(), t.ColumnNames().join(QLatin1Char('|')),
                            expected.join(QLatin1Char('|')));
    }
    return out;
}

} // namespace testenv
