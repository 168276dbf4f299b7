#include "assistants/style/StyleLines.h"

namespace StyleLines {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString colourLine(const QString& name, const QString& hex) {
    if (hex.isEmpty()) return QString();
    return QLatin1Char('\t') + name + QStringLiteral(" : #") + hex + kCrLf;
}

QString backgroundProperty(const QString& name, const QString& value) {
    if (value.isEmpty()) return QString();
    return kCrLf + name + QStringLiteral(": ") + value + QLatin1Char(';');
}

} // namespace

QString Property(const QString& name, const QString& value) {
    return QLatin1Char('\t') + name + QStringLiteral(" : ") + value + QLatin1Char(';') + kCrLf;
}

QString FontFamily(const QString& font) {
    if (font == QLatin1String("Arial"))
        return Property(QStringLiteral("font-family"), font + QStringLiteral(", Helvetica, sans-serif"));
    return Property(QStringLiteral("font-family"), font);
}

QString PointProperty(const QString& name, const QString& value) {
    return Property(name, value + QStringLiteral("pt"));
}

QString BackgroundColor(const QString& hex) {
    return colourLine(QStringLiteral("background"), hex);
}

QString TextColor(const QString& hex) {
    return colourLine(QStringLiteral("color"), hex);
}

QString Background(const QString& colour, const QString& image) {
    if (colour.isEmpty() && image.isEmpty()) return QString();
    QString line = QStringLiteral("background: ");
    if (!colour.isEmpty()) line += colour + QLatin1Char(' ');
    if (!image.isEmpty()) line += QStringLiteral("url(") + image + QStringLiteral(");");
    return line;
}

QString Repeat(const QString& value) {
    return backgroundProperty(QStringLiteral("background-repeat"), value);
}

QString Attachment(const QString& value) {
    return backgroundProperty(QStringLiteral("background-attachment"), value);
}

QString Position(const QString& horizontal, const QString& vertical) {
    if (horizontal.isEmpty() && vertical.isEmpty()) return QString();
    return kCrLf + QStringLiteral("background-position: ") + horizontal + QLatin1Char(' ') + vertical +
           QStringLiteral("; ");
}

} // namespace StyleLines
