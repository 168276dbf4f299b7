// Whether a window shows all of its text and its controls whole: each caption, label, button, check box,
// option button, frame title, text box and combo box measured with its own font against the room its style
// leaves it.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace testenv {

// The text a caption shows: "&x" shows x (underlined), "&&" shows "&".
QString ShownCaption(const QString& caption);

// One line for each thing of window that a user cannot read whole: a control whose text is cut (by its
// own size or by what holds it), a combo box that shows the name of a control, and the window when it
// leaves its screen. Controls hidden from view (a closed tab, a folded-in part) are not looked at.
// unseenBelow pixels at the bottom of window count as out of view: the part of the client that a desktop
// gives to a title bar the platform under test does not draw.
QStringList UnreadableTexts(QWidget& window, int unseenBelow = 0);

// UnreadableTexts with every tab of every tab control shown in turn (the shown tab is restored).
QStringList UnreadableTextsOnEveryTab(QWidget& window, int unseenBelow = 0);

} // namespace testenv
