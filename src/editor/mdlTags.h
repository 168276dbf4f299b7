// The template sections of the templated ASP.NET data controls, written around the selection of the
// active editor: each pair of tags in a colour of its own, the selection selected again afterwards, or
// with nothing selected the caret on the empty line between the tags.
#pragma once

#include "platform/VbColor.h"

#include <QString>

namespace mdlTags {

// step: how far the caret moves back when nothing was selected.
void WrapInTemplateTags(const QString& openTag, const QString& closeTag, vb::OleColor color, qint16 step);
// The same with the colour given as text ("&H" and hexadecimal digits, as callers that hold it so pass it).
void WrapInTemplateTags(const QString& openTag, const QString& closeTag, const QString& color, qint16 step);

void WrapHeaderTemplate();
void WrapItemTemplate();
void WrapAlternatingItemTemplate();
void WrapSeparatorTemplate();
void WrapEditItemTemplate();
void WrapSelectedItemTemplate();
void WrapFooterTemplate();

} // namespace mdlTags
