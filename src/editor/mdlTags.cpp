#include "editor/mdlTags.h"

#include "platform/VbColor.h"
#include "writing/InsertMoves.h"

namespace mdlTags {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The tag name, its colour; the caret step is the closing tag's length plus 3 (it ends inside the line
// break before the closing tag, which addresses the end of the empty line).
void wrapTemplate(const QString& name, const QString& color) {
    const QString close = QStringLiteral("</%1>").arg(name);
    WrapInTemplateTags(QStringLiteral("<%1>").arg(name), close, color, static_cast<qint16>(close.size() + 3));
}

} // namespace

void WrapInTemplateTags(const QString& openTag, const QString& closeTag, const QString& color, qint16 step) {
    InsertMoves::WrapAndReselect(openTag + kCrLf, kCrLf + closeTag + kCrLf, vb::ParseColor(color), step);
}

void WrapHeaderTemplate() {
    wrapTemplate(QStringLiteral("HeaderTemplate"), QStringLiteral("&H8F8950"));
}
void WrapItemTemplate() {
    wrapTemplate(QStringLiteral("ItemTemplate"), QStringLiteral("&HB20000"));
}
void WrapAlternatingItemTemplate() {
    wrapTemplate(QStringLiteral("AlternatingItemTemplate"), QStringLiteral("&HF400FF"));
}
void WrapSeparatorTemplate() {
    wrapTemplate(QStringLiteral("SeparatorTemplate"), QStringLiteral("&H293778"));
}
void WrapEditItemTemplate() {
    wrapTemplate(QStringLiteral("EditItemTemplate"), QStringLiteral("&H293778"));
}
void WrapSelectedItemTemplate() {
    wrapTemplate(QStringLiteral("SelectedItemTemplate"), QStringLiteral("&H293778"));
}
void WrapFooterTemplate() {
    wrapTemplate(QStringLiteral("FooterTemplate"), QStringLiteral("&H293778"));
}

} // namespace mdlTags
