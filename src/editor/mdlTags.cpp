#include "editor/mdlTags.h"

#include "writing/InsertMoves.h"
#include "writing/mdlColor.h"

namespace mdlTags {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The tag name, its colour; the caret step is the closing tag's length plus 3 (it ends inside the line
// break before the closing tag, which addresses the end of the empty line).
void wrapTemplate(const QString& name, vb::OleColor color) {
    const QString close = QStringLiteral("</%1>").arg(name);
    WrapInTemplateTags(QStringLiteral("<%1>").arg(name), close, color, static_cast<qint16>(close.size() + 3));
}

} // namespace

void WrapInTemplateTags(const QString& openTag, const QString& closeTag, vb::OleColor color, qint16 step) {
    InsertMoves::WrapAndReselect(openTag + kCrLf, kCrLf + closeTag + kCrLf, color, step);
}

void WrapInTemplateTags(const QString& openTag, const QString& closeTag, const QString& color, qint16 step) {
    WrapInTemplateTags(openTag, closeTag, vb::ParseColor(color), step);
}

void WrapHeaderTemplate() {
    wrapTemplate(QStringLiteral("HeaderTemplate"), mdlColor::kHeadingColor);
}
void WrapItemTemplate() {
    wrapTemplate(QStringLiteral("ItemTemplate"), mdlColor::kItalicColor);
}
void WrapAlternatingItemTemplate() {
    wrapTemplate(QStringLiteral("AlternatingItemTemplate"), mdlColor::kLinkColor);
}
void WrapSeparatorTemplate() {
    wrapTemplate(QStringLiteral("SeparatorTemplate"), mdlColor::kStyleColor);
}
void WrapEditItemTemplate() {
    wrapTemplate(QStringLiteral("EditItemTemplate"), mdlColor::kStyleColor);
}
void WrapSelectedItemTemplate() {
    wrapTemplate(QStringLiteral("SelectedItemTemplate"), mdlColor::kStyleColor);
}
void WrapFooterTemplate() {
    wrapTemplate(QStringLiteral("FooterTemplate"), mdlColor::kStyleColor);
}

} // namespace mdlTags
