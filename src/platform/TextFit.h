// Controls placed in twips for the designer's 8-point font show their whole text in the desktop's font.
// A label, button, check box or option button whose caption does not fit the room its twips give it, and a
// text box whose number or line does not fit, first grows into the free room beside it (never over a
// neighbour, never past what holds it); what still does not fit gets a smaller font, down to a floor.
// A button whose height holds more lines than one breaks its caption into lines, as the designer's did.
// A label, check box or option button whose text fits in no size as high as it is grows down into the
// free room under it, if that lets its text show whole in more lines.
// The controls fit themselves as they show and as code changes their text or font.
#pragma once

#include <QFont>

class QAbstractButton;
class QWidget;

namespace vb {

// Fits control's text as above; controls with no text to fit are left alone.
void FitText(QWidget& control);

// A button's caption as code gave it (it may show broken into lines), and setting it.
QString ButtonCaption(const QAbstractButton& button);
void SetButtonCaption(QAbstractButton& button, const QString& caption);

// The font code gave the control (the fitted font may be smaller).
QFont DesignFont(const QWidget& control);
// Gives the control a font of its own and fits its text in it when it shows.
void SetDesignFont(QWidget& control, const QFont& font);

} // namespace vb
