// The property lines the style-sheet builder's tabs and the web-safe palette write into a rule, each
// exactly as the builder writes it: the Font, Align and Colour lines begin with a TAB and end with CRLF,
// the Background lines begin with CRLF (the first of them with nothing). Each is empty when its
// property is not set.
#pragma once

#include <QString>

namespace StyleLines {

// TAB + name + " : " + value + ";" + CRLF ("font-size", "vertical-align", "text-align", ...).
QString Property(const QString& name, const QString& value);
// The font family (CssFamily); "Arial" (exactly) gets its fallback list ", Helvetica, sans-serif".
QString FontFamily(const QString& font);
// A family name as a CSS font-family value: bare when it reads as a run of identifiers separated by single
// blanks (Times New Roman, a generic family such as serif), else in double quotes, a quote or backslash
// in it escaped ("C059", "Font 3D"); a CSS-wide keyword (inherit, initial, ...) is quoted too, so that it
// names the family.
QString CssFamily(const QString& family);
// TAB + name + " : " + value + "pt;" + CRLF (the spacing lines of the Align tab).
QString PointProperty(const QString& name, const QString& value);

// TAB + "background : #" + hex + CRLF and TAB + "color : #" + hex + CRLF, without a semicolon; empty for
// an empty hex.
QString BackgroundColor(const QString& hex);
QString TextColor(const QString& hex);

// "background: " + colour + " " (with a colour) + "url(" + image + ");" (with an image); empty with
// neither.
QString Background(const QString& colour, const QString& image);
// CRLF + "background-repeat: " + value + ";", CRLF + "background-attachment: " + value + ";".
QString Repeat(const QString& value);
QString Attachment(const QString& value);
// CRLF + "background-position: " + horizontal + " " + vertical + "; " when either is set.
QString Position(const QString& horizontal, const QString& vertical);

} // namespace StyleLines
