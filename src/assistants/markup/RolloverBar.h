// The text of a rollover navigation bar: per button, a line of the script's button array, its preload
// paths, its name and its link with the image inside; for the whole bar, the markup written at the caret
// and the script block written after "<head>". Pure text, composed without an editor.
#pragma once

#include <QString>

namespace RolloverBar {

// One placed button.
struct Button {
    int number = 0; // the number button's caption less one: it names the image ("button" + number)
    int place = 0;  // its place among the placed buttons (0 for the first placed): its element of buttons
    QString primary, over, down, link; // the paths as the page names them (WebPath)
    QString status;                    // the status bar message, as typed
};

// The part of path below the web folder, compared by whole folder names; the full path when path lies
// outside it or there is no web folder.
QString BelowFolder(const QString& webFolder, const QString& path);
// A path as the page names it: "/" and the box's text, which keeps its own leading "/" (a full path).
QString WebPath(const QString& boxText);

// "var buttonN=new Array(...);" and a line break: the button's images, status and image name.
QString ArrayLine(const Button& b);
// 'over','down', for the preload call.
QString PreloadPiece(const Button& b);
// "buttonN," for the array of buttons.
QString NamePiece(const Button& b);
// The link with its mouse handlers and the image inside it, with the ASP test and the layout's breaks.
QString Markup(const Button& b, bool vertical, bool asp);

// What is written at the caret: a line break, and the markup, in a one-cell table when asked.
QString Bar(const QString& markup, bool table);
// Where the markup begins inside Bar's text.
qsizetype MarkupOffset(bool table);
// What is written after "<head>": a line break, the script block, and with the ASP test the line that
// takes the page's script name.
QString Script(const QString& arrayText, const QString& nameText, const QString& preloadText, bool asp);

} // namespace RolloverBar
