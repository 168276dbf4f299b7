// The advertisement file of the AdRotator control: the entries the Ad Rotator assistant composes, the
// wrapper its Save puts around the editing box's text, and the wrapper its Load takes off again.
#pragma once

#include <QString>

namespace AdFile {

struct Ad {
    QString campaign, image, navigate, alternate, keyword, impressions;
};

// Element text: "&", "<" and ">" as entities, so that any typed value keeps the file well formed.
QString ElementText(const QString& value);
// One advertisement, "<Ad>" through "</Ad>", each line ending in CR LF; the AlternateText and Keyword
// lines only when they hold text.
QString Entry(const Ad& ad);
// The whole file for the entries (the editing box's text).
QString Wrap(const QString& entries);

// The editing box's text after a Load: the opening tag taken off with everything before it and the line
// break after it (CR LF or LF), then the closing tag with the line break after it.
struct Unwrapped {
    QString text;
    bool opening = false; // "<Advertisements>" was found (and taken off)
    bool closing = false; // "</Advertisements>" was found after it (and taken off)
};
Unwrapped Unwrap(const QString& fileText);

} // namespace AdFile
