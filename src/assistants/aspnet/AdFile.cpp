/*
 * Builds the ad file as plain text and takes its wrapper off again by text search, without an XML
 * parser. Entry passes each value through line(), which escapes it, while Wrap and Unwrap handle
 * the entries as they stand, so a value is escaped once, when its entry is made.
 */
#include "assistants/aspnet/AdFile.h"

namespace AdFile {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString line(const char* element, const QString& value) {
    const QString name = QLatin1String(element);
    return QStringLiteral("\t<") + name + u'>' + ElementText(value) + QStringLiteral("</") + name + u'>' +
           kCrLf;
}

// The length of the line break at pos (CR LF or LF), 0 when none stands there.
qsizetype breakAt(const QString& text, qsizetype pos) {
    // CR LF is tried first so that the pair counts as one break; mid() near the end just gives a
    // shorter string, so pos may equal the text's size.
    if (text.mid(pos, 2) == kCrLf) return 2;
    if (pos < text.size() && text[pos] == u'\n') return 1;
    return 0;
}

} // namespace

QString ElementText(const QString& value) {
    QString out;
    out.reserve(value.size());
    // Each character is looked at once, so the ampersand of an entity just added is not escaped a
    // second time.
    for (QChar c : value) {
        if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'>')
            out += QStringLiteral("&gt;");
        else
            out += c;
    }
    return out;
}

QString Entry(const Ad& ad) {
    QString out = QStringLiteral("<Ad>") + kCrLf + line("Campaign", ad.campaign) +
                  line("ImageURL", ad.image) + line("NavigateUrl", ad.navigate);
    if (!ad.alternate.isEmpty()) out += line("AlternateText", ad.alternate);
    if (!ad.keyword.isEmpty()) out += line("Keyword", ad.keyword);
    return out + line("Impressions", ad.impressions) + QStringLiteral("</Ad>") + kCrLf;
}

QString Wrap(const QString& entries) {
    return QStringLiteral("<Advertisements>") + kCrLf + entries + QStringLiteral("</Advertisements>") + kCrLf;
}

Unwrapped Unwrap(const QString& fileText) {
    Unwrapped out{fileText};
    const QString opening = QStringLiteral("<Advertisements>");
    const qsizetype open = out.text.indexOf(opening, 0, Qt::CaseInsensitive);
    // Without the opening tag the closing one is not looked for: the text comes back unchanged
    // with both flags false.
    if (open < 0) return out;
    const qsizetype openEnd = open + opening.size();
    // An opening tag at position 0 followed by CR LF takes 16 + 2 = 18 characters off. The closing
    // tag is searched for only after this, because the removal shifts every later position.
    out.text.remove(0, openEnd + breakAt(out.text, openEnd));
    out.opening = true;
    const QString closing = QStringLiteral("</Advertisements>");
    const qsizetype close = out.text.indexOf(closing, 0, Qt::CaseInsensitive);
    if (close < 0) return out;
    const qsizetype closeEnd = close + closing.size();
    // Text after the closing tag's line break is kept.
    out.text.remove(close, closing.size() + breakAt(out.text, closeEnd));
    out.closing = true;
    return out;
}

} // namespace AdFile
