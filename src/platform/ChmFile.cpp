#include "platform/ChmFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <chm_lib.h>

namespace vb {

namespace {

int collect(chmFile*, chmUnitInfo* ui, void* context) {
    const QString path = QString::fromUtf8(ui->path);
    // Content files only: the compiler's own records start with "#" or "$".
    if (path.startsWith(QLatin1Char('/')) && !path.startsWith(QLatin1String("/#")) &&
        !path.startsWith(QLatin1String("/$")) && !path.endsWith(QLatin1Char('/')))
        static_cast<QStringList*>(context)->append(path);
    return CHM_ENUMERATOR_CONTINUE;
}

} // namespace

ChmFile::ChmFile(const QString& path) {
    if (QFileInfo(path).isFile()) m_handle = chm_open(QFile::encodeName(path).constData());
}

ChmFile::~ChmFile() {
    if (m_handle) chm_close(m_handle);
}

QStringList ChmFile::Files() const {
    QStringList files;
    if (m_handle) chm_enumerate(m_handle, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, collect, &files);
    return files;
}

QByteArray ChmFile::Read(const QString& inner) const {
    if (!m_handle) return {};
    chmUnitInfo ui;
    if (chm_resolve_object(m_handle, inner.toUtf8().constData(), &ui) != CHM_RESOLVE_SUCCESS) return {};
    QByteArray bytes(static_cast<qsizetype>(ui.length), '\0');
    LONGINT64 got = chm_retrieve_object(m_handle, &ui, reinterpret_cast<unsigned char*>(bytes.data()), 0,
                                        static_cast<LONGINT64>(ui.length));
    bytes.truncate(static_cast<qsizetype>(std::max<LONGINT64>(0, got)));
    return bytes;
}

// The #SYSTEM file: a 32-bit version, then records of a 16-bit code, a 16-bit length and the data.
QByteArray ChmFile::systemRecord(int code) const {
    const QByteArray sys = Read(QStringLiteral("/#SYSTEM"));
    qsizetype at = 4;
    while (at + 4 <= sys.size()) {
        const int c = qFromLittleEndian<quint16>(sys.constData() + at);
        const int len = qFromLittleEndian<quint16>(sys.constData() + at + 2);
        at += 4;
        if (at + len > sys.size()) break;
        if (c == code) {
            QByteArray data = sys.mid(at, len);
            const qsizetype nul = data.indexOf('\0');
            return nul >= 0 ? data.left(nul) : data;
        }
        at += len;
    }
    return {};
}

QString ChmFile::DefaultTopic() const {
    QString topic = QString::fromUtf8(systemRecord(2));
    const QStringList files = Files();
    if (!topic.isEmpty()) {
        if (!topic.startsWith(QLatin1Char('/'))) topic.prepend(QLatin1Char('/'));
        if (files.contains(topic, Qt::CaseInsensitive)) return topic;
    }
    for (const char* candidate : {"/index.htm", "/index.html"})
        if (files.contains(QLatin1String(candidate), Qt::CaseInsensitive)) return QLatin1String(candidate);
    for (const QString& f : files)
        if (f.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) ||
            f.endsWith(QLatin1String(".html"), Qt::CaseInsensitive))
            return f;
    return {};
}

QString ChmFile::Title() const {
    return QString::fromUtf8(systemRecord(3));
}

bool ChmFile::ExtractTo(const QString& folder) const {
    if (!m_handle || !QDir().mkpath(folder)) return false;
    const QString root = QDir(folder).absolutePath();
    bool ok = true;
    for (const QString& inner : Files()) {
        const QString target = QDir::cleanPath(root + inner);
        if (!target.startsWith(root + QLatin1Char('/'))) continue;
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(Read(inner)) < 0) ok = false;
    }
    return ok;
}

} // namespace vb
