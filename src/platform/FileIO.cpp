#include "platform/FileIO.h"

#include "platform/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vb::FileIO {

static QString g_failFolder;

void SetFailWritesUnder(const QString& folder) {
    g_failFolder = folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

bool WriteFailsFor(const QString& path) {
    if (g_failFolder.isEmpty()) return false;
    QString abs = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return abs == g_failFolder || abs.startsWith(g_failFolder + QLatin1Char('/'));
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    if (!f.exists()) Raise(errFileNotFound, QStringLiteral("File not found: %1").arg(path));
    if (!f.open(QIODevice::ReadOnly))
        Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(path, f.errorString()));
    return f.readAll();
}

void WriteAtomic(const QString& path, const QByteArray& bytes, bool userOnly) {
    QFileInfo fi(path);
    if (!fi.absoluteDir().exists())
        Raise(errPathNotFound, QStringLiteral("%1: the folder does not exist").arg(path));
    if (WriteFailsFor(path)) Raise(errPathFileAccess, QStringLiteral("%1: Permission denied").arg(path));
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(path, out.errorString()));
    if (userOnly)
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    else if (fi.exists())
        out.setPermissions(fi.permissions());
    if (out.write(bytes) != bytes.size()) {
        QString why = out.errorString();
        out.cancelWriting();
        Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(path, why));
    }
    if (!out.commit()) Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(path, out.errorString()));
}

void WriteScratch(const QString& path, const QByteArray& bytes) {
    QFileInfo fi(path);
    if (!fi.absoluteDir().exists())
        Raise(errPathNotFound, QStringLiteral("%1: the folder does not exist").arg(path));
    if (WriteFailsFor(path)) Raise(errPathFileAccess, QStringLiteral("%1: Permission denied").arg(path));
    QTemporaryFile out(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".XXXXXX"));
    if (!out.open()) Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(path, out.errorString()));
    if (out.write(bytes) != bytes.size() || !out.flush())
        Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(path, out.errorString()));
    // The system's rename replaces the target in one step (the runtime's refuses an existing target).
    if (std::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        Raise(errPathFileAccess,
              QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    out.setAutoRemove(false); // it is the target now
}

// Windows-1252 bytes 0x80..0x9F; the five undefined ones map to the C1 control of the same value,
// so any byte sequence survives a load and a save.
static const char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString FromWindows1252(const QByteArray& bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

QByteArray ToWindows1252(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    char* to = out.data(); // written through once: a page of megabytes goes in one pass
    const QChar* from = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = from[i].unicode();
        char b = '?';
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            b = static_cast<char>(c);
        } else {
            for (int k = 0; k < 32; ++k)
                if (kHigh[k] == c) {
                    b = static_cast<char>(0x80 + k);
                    break;
                }
        }
        to[i] = b;
    }
    return out;
}

DecodedText Decode(const QByteArray& bytes) {
    DecodedText result;
    QByteArrayView view(bytes);
    bool bom = bytes.startsWith("\xEF\xBB\xBF");
    if (bom) view = view.sliced(3);
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = dec(view);
    if (!dec.hasError()) {
        result.text = text;
        result.encoding = bom ? Encoding::Utf8Bom : Encoding::Utf8;
        return result;
    }
    result.text = FromWindows1252(bytes);
    result.encoding = Encoding::Windows1252;
    return result;
}

QByteArray Encode(const QString& text, Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case Encoding::Windows1252:
        return ToWindows1252(text);
    case Encoding::Utf8:
        break;
    }
    return text.toUtf8();
}

} // namespace vb::FileIO
