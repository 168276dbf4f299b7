// The tag stripper's text work, apart from its window: the text file's name, the strip of an HTML file's
// bytes, and the blank-line passes over the text pane's text.
//
// Bytes in, bytes out: a strip drops bytes and never decodes, so whatever encoding the page is in, its
// text keeps it. In a file holding a carriage return (CR) a line ends at CR LF or at a lone CR (a lone LF
// is an ordinary character) and every output line ends with CR LF; a file without any CR is read in LF
// lines and its output lines end with LF.
#pragma once

#include <QByteArray>
#include <QString>

namespace TagStripper {

// The text file beside an HTML file: the file name up to and including its first ".", then "TXT" (a name
// without a dot gets ".TXT"); the folder stays.
QString TextPathOf(const QString& htmlPath);

// The page's lines without tags and character entities: "<" and "&" start skipping, ">" and ";" end it
// (all four are dropped), across line ends too. One output line for every source line.
QByteArray Strip(const QByteArray& html);

// The text's line break: CR LF when it holds a CR, else LF.
QString LineBreakOf(const QString& text);

// After a strip: every run of three line breaks becomes one, from the left without overlaps.
QString Thin(const QString& text);

// One blank-line pass: each pair of line breaks becomes one, the search going on one character after
// the break it left, so a pair right after it waits for the next pass.
QString CleanPass(const QString& text);

} // namespace TagStripper
