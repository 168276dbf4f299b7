// The assistants' dialogs are mostly captioned controls placed in twips: one call makes, names, places
// and captions one (a label, check box, option button, frame or button).
#pragma once

#include "platform/Controls.h"

namespace Assistants {

template <class C>
C* Captioned(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height) {
    C* c = vb::MakeControl<C>(parent, QLatin1String(name), left, top, width, height);
    c->SetCaption(QString::fromUtf8(caption));
    return c;
}

// An uncaptioned control (a text or combo box), named and placed in twips.
template <class C> C* Placed(QWidget* parent, const char* name, int left, int top, int width, int height) {
    return vb::MakeControl<C>(parent, QLatin1String(name), left, top, width, height);
}

} // namespace Assistants
