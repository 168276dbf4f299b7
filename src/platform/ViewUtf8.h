// The text as the rich-text control's view holds it: UTF-8, one rule for every character both ways.
// The view counts positions in UTF-16 code units, as the control does, but counts a noncharacter
// (U+FDD0 to U+FDEF, U+FFFE and U+FFFF of every plane) one unit a byte, and a surrogate without its
// other half has no UTF-8 at all. Those characters stand in the view as U+FFFD (U+nFFFD past the first
// plane): the same bytes and the same UTF-16 units, so every position of the text is the same position
// in the view.
#pragma once

#include <QByteArray>
#include <QList>
#include <QStringView>
#include <vector>

namespace vb::ViewUtf8 {

// The stand-ins, as the view's bytes: U+FFFD, and U+nFFFD for the noncharacters of each further plane.
// The view draws every one of them as the same mark of U+FFFD: a noncharacter of any plane looks like any
// other, as a position the page cannot show.
QList<QByteArray> StandIns();
// The text the view draws for each stand-in (U+FFFD).
inline constexpr char kStandInDrawn[] = "\xEF\xBF\xBD";

// The view's bytes for text, whole characters (a surrogate at either end has no other half).
QByteArray Encode(QStringView text);
// The same, written at out (room for three bytes a UTF-16 unit); returns the end of what was written.
char* EncodeInto(QStringView text, char* out);
// The view's bytes for text[from, to) of a longer text: a surrogate pair split by from or to is counted
// whole, with its first half.
qsizetype Length(QStringView text, qsizetype from, qsizetype to);
// The view's bytes from `from` to the end of its line (before its CR or LF, or the text's end), which
// *end takes.
qsizetype LineLength(QStringView text, qsizetype from, qsizetype* end);

// A stand-in of Encode's bytes and what it stands for: a surrogate without its other half or a
// noncharacter of the first plane (one UTF-16 unit, three bytes), or a noncharacter past it (its code
// point, four bytes).
struct StandIn {
    qsizetype byte = 0; // where it starts in the bytes
    char32_t value = 0;
};
// The stand-ins Encode writes for text, in order (none for most texts, found without encoding them).
std::vector<StandIn> StandInsOf(QStringView text);
// The UTF-16 units of the view's bytes (whole characters).
qsizetype Units(QByteArrayView bytes);

// A text as the view holds it: its bytes and their stand-ins, in order.
struct Text {
    QByteArray bytes;
    std::vector<StandIn> standIns;
};
// A change of a Text: the bytes from `from` on, up to the last keptAfter of them, replaced by text (its
// stand-ins counted from `from`), in a text of `before` bytes.
struct Change {
    qsizetype from = 0;
    qsizetype keptAfter = 0;
    qsizetype before = 0;
    Text text;
};
// The change made in whole; false, whole as it was, when whole is not the text it changes (not its size).
bool Apply(Text& whole, Change change);
// The Text of the pieces laid end to end, as Encode and StandInsOf give it for the text they make, made
// without that text (a Replace All joins thousands of hits with the text between them).
Text EncodeJoined(const std::vector<QStringView>& pieces);
// The text's UTF-8 as QString::toUtf8 writes it: each stand-in gives way to what it stands for, a
// noncharacter as itself and a surrogate without its other half as '?'. Made from the view's bytes, with
// no UTF-16 text between (the bytes are reused where no half of a pair shrinks them).
QByteArray Utf8Of(Text text);

} // namespace vb::ViewUtf8
