#include "platform/ChmFile.h"

#include "platform/ChmCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <chm_lib.h>

namespace vb {

namespace {

// The compressed section's records, read by chmlib as they stand: a damaged one makes it divide by
// zero, decompress with no decompressor, or read a block into a buffer too small for it.
const char* kControlData = "::DataSpace/Storage/MSCompressed/ControlData";
const char* kResetTable = "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/"
                          "InstanceData/ResetTable";
const char* kContent = "::DataSpace/Storage/MSCompressed/Content";
constexpr quint64 kBlockLength = 0x8000; // the LZX frame every compiled help file uses
constexpr quint64 kBlockSlack = 6144;    // what chmlib allows a compressed block beyond it
constexpr LONGINT64 kMaxRecord = 64 << 20;

QByteArray readUncompressed(chmFile* h, const char* inner, bool* found) {
    chmUnitInfo ui;
    *found = chm_resolve_object(h, inner, &ui) == CHM_RESOLVE_SUCCESS;
    if (!*found || ui.space != CHM_UNCOMPRESSED || ui.length > kMaxRecord) return {};
    QByteArray bytes(qsizetype(ui.length), '\0');
    const LONGINT64 got =
        chm_retrieve_object(h, &ui, reinterpret_cast<unsigned char*>(bytes.data()), 0, LONGINT64(ui.length));
    return got == LONGINT64(ui.length) ? bytes : QByteArray();
}

} // namespace

// The compressed section as chmlib will use it: its control data names a window the decompressor
// takes and a reset interval of whole blocks; its reset table has blocks of the usual length, each
// compressed to no more than chmlib's buffer, inside the section's content. A file without the section
// is fine (chmlib then reads only uncompressed objects).
bool ChmFile::compressionSound() {
    bool controlFound = false, tableFound = false, contentFound = false;
    const QByteArray control = readUncompressed(m_handle, kControlData, &controlFound);
    const QByteArray table = readUncompressed(m_handle, kResetTable, &tableFound);
    chmUnitInfo content;
    contentFound = chm_resolve_object(m_handle, kContent, &content) == CHM_RESOLVE_SUCCESS;
    if (!controlFound && !tableFound) return true;
    if (!controlFound || !tableFound || !contentFound || content.space != CHM_UNCOMPRESSED) return false;
    // Control data: size, "LZXC", version, reset interval, window size, windows per reset.
    if ((control.size() != 24 && control.size() != 28) || control.mid(4, 4) != "LZXC") return false;
    const auto u32 = [](const QByteArray& b, qsizetype at) {
        return qFromLittleEndian<quint32>(b.constData() + at);
    };
    const auto u64 = [](const QByteArray& b, qsizetype at) {
        return qFromLittleEndian<quint64>(b.constData() + at);
    };
    quint64 resetInterval = u32(control, 12), window = u32(control, 16);
    const quint64 windowsPerReset = u32(control, 20);
    if (u32(control, 8) == 2) {
        resetInterval *= 0x8000;
        window *= 0x8000;
    }
    if (window < (1u << 15) || window > (1u << 21) || (window & (window - 1)) != 0) return false;
    if (resetInterval == 0 || resetInterval > 0xFFFFFFFFu || resetInterval % (window / 2) != 0 ||
        windowsPerReset == 0 || resetInterval / (window / 2) * windowsPerReset > 0xFFFFFFFFu)
        return false;
    // Reset table: version 2, block count, -, table offset, uncompressed and compressed lengths, block
    // length, then one 64-bit start a block.
    if (table.size() < 40 || u32(table, 0) != 2 || u64(table, 32) != kBlockLength) return false;
    const quint64 blocks = u32(table, 4), offset = u32(table, 12);
    const quint64 uncompressed = u64(table, 16), compressed = u64(table, 24);
    if (offset > quint64(table.size()) || blocks > (quint64(table.size()) - offset) / 8) return false;
    if (compressed > content.length || uncompressed > blocks * kBlockLength) return false;
    for (quint64 i = 0; i < blocks; ++i) {
        const quint64 start = u64(table, qsizetype(offset + 8 * i));
        const quint64 end = i + 1 < blocks ? u64(table, qsizetype(offset + 8 * (i + 1))) : compressed;
        if (start > end || end - start > kBlockLength + kBlockSlack) return false;
    }
    m_uncompressedLength = uncompressed;
    return true;
}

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
    const QFileInfo file(path);
    // chmlib trusts the file's own sizes: a damaged one is refused before chmlib reads it.
    if (file.isFile() && ChmCheck::Sound(path)) m_handle = chm_open(QFile::encodeName(path).constData());
    m_fileSize = file.size();
    if (m_handle && !compressionSound()) {
        chm_close(m_handle);
        m_handle = nullptr;
    }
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
    // An object beyond its section is damage: chmlib would read past what the section holds.
    const quint64 limit = ui.space == CHM_COMPRESSED ? m_uncompressedLength : quint64(m_fileSize);
    if (ui.start > limit || ui.length > limit - ui.start || ui.length > quint64(kMaxRecord)) return {};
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
