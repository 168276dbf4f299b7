// The table assistant's texts, composed in memory from its working values with no window involved: the
// table Apply writes (text and colours, one edit) and the preview page.
#pragma once

#include "platform/VbColor.h"
#include "writing/Block.h"

#include <QString>
#include <optional>

namespace TableMarkup {

// The assistant's working values, as its boxes give them.
struct Values {
    int rows = 1;
    int cols = 1;
    bool border = false;
    QString borderNumber = QStringLiteral("0"); // written when border is on
    QString pad = QStringLiteral("2");          // the cellpadding box's text
    QString space = QStringLiteral("2");        // the cellspacing box's text
    QString align = QStringLiteral("left");
    QString valign = QStringLiteral("top");
    bool aspNet = false; // an ASP.NET table server control with its run-at attribute
    QString id;          // the ASP.NET table's id, as typed
    QString filler;      // what each cell holds: a tab, a blank, "&nbsp;" or nothing
};

// A count box's number: the text converted to a whole number as the runtime converts to 16 bits
// (nearest, halves to even); none when it is not a number or the number does not fit.
std::optional<int> Count(const QString& boxText);
// The border box's number: the number its text begins with (0 when none), to the nearest whole number,
// halves to even, written in decimal at any size.
QString BorderNumber(const QString& boxText);

// The table as Apply writes it: tags in tagColor, the cell fillers and the final line break in black.
Writing::Block Table(const Values& v, vb::OleColor tagColor);
// The preview page: an HTML table (whatever the mode) with a sample text in every cell.
QString PreviewPage(const Values& v);

// Characters of what Table and PreviewPage would compose, counted before composing (a count box accepts
// any whole number, and the product of two large ones would not fit in memory).
qint64 TableLength(const Values& v);
qint64 PreviewLength(const Values& v);
// The most characters a composed table may have.
inline constexpr qint64 kMaxCharacters = 32 * 1024 * 1024;

} // namespace TableMarkup
