// The template sections of the templated ASP.NET data controls, written around the selection of the
// active editor: each pair of tags in a colour of its own, the selection selected again afterwards, or
// with nothing selected the caret on the empty line between the tags.
#pragma once

#include <QString>

namespace mdlTags {

// color: "&H" and hexadecimal digits; step: how far the caret moves back when nothing was selected.
void WrapInTemplateTags(const QString& openTag, const QString& closeTag, const QString& color, qint16 step);

void WrapHeaderTemplate();
void WrapItemTemplate();
void WrapAlternatingItemTemplate();
void WrapSeparatorTemplate();
void WrapEditItemTemplate();
void WrapSelectedItemTemplate();
void WrapFooterTemplate();

} // namespace mdlTags
