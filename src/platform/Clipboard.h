// The clipboard's text, with an in-process fallback where the platform has no clipboard.
#pragma once

#include <QString>

namespace vb::Clipboard {

QString GetText();
void SetText(const QString& text);
void Clear();
bool HasText(); // the clipboard holds text (vbCFText)

} // namespace vb::Clipboard
