// The names a command line gives, worked out without the display: a second start that only hands its files
// to the running copy links these alone.
#include "shell/CommandLineFile.h"

#include "platform/App.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace CommandLineFile {

QString Resolve(const QString& name) {
    const QFileInfo direct(name);
    if (direct.exists()) return direct.absoluteFilePath();
    const QFileInfo inProgram(vb::App().Path() + QLatin1Char('/') + name);
    if (!QFileInfo(name).isAbsolute() && inProgram.exists()) return inProgram.absoluteFilePath();
    return direct.absoluteFilePath();
}

QStringList Decode(const QList<QByteArray>& arguments, QStringList* problems) {
    QStringList decoded;
    for (const QByteArray& a : arguments) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8(a);
        if (!utf8.hasError()) {
            decoded << text;
            continue;
        }
        QString shown;
        for (const char c : a) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x20 && byte < 0x7F)
                shown += QLatin1Char(c);
            else
                shown += QStringLiteral("\\x") +
                         QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        }
        if (!shown.startsWith(QLatin1Char('/'))) shown.prepend(QDir::currentPath() + QLatin1Char('/'));
        if (problems)
            *problems << QStringLiteral("The file ") + shown +
                             QStringLiteral(" cannot be opened: its name is not UTF-8 text.");
    }
    return decoded;
}

QStringList Names(const QStringList& arguments) {
    QStringList names;
    for (const QString& a : arguments)
        names << QString(a).remove(QLatin1Char('"'));
    const QString joined = names.join(QLatin1Char(' '));
    const auto isFile = [](const QString& name) { return QFileInfo(Resolve(name)).isFile(); };
    if (names.size() < 2 || isFile(joined) || !std::all_of(names.begin(), names.end(), isFile))
        return joined.isEmpty() ? QStringList() : QStringList{joined};
    return names;
}

} // namespace CommandLineFile
