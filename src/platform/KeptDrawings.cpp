/*
 * Keeps the images drawn from one source in a cache file, so that a later run can find them
 * instead of drawing them again. The constructor derives the path from a hash of the source and
 * loads the file. Find then searches memory alone, while Add changes the list in memory and
 * rewrites the whole file. With no cache folder the path is empty, reading and writing do nothing,
 * and the drawings last only as long as the object.
 */
#include "platform/KeptDrawings.h"

#include "platform/FileIO.h"
#include "platform/StateFolder.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <exception>

namespace vb {

namespace {

constexpr quint32 kMagic = 0x57584B44; // "WXKD"
constexpr quint32 kFormat = 1;
// Bounds a kept file must keep to be read: anything beyond them is a damaged file.
constexpr qsizetype kMostDrawings = 256;
constexpr int kLargestSide = 4096;

// Empty when it cannot be had.
QString folder() {
    // Made once for every picture of a run (while the variable says the same).
    static bool known = false;
    static QByteArray knownFor;
    static QString made;
    const QByteArray now = qgetenv("XDG_CACHE_HOME");
    // A failure is remembered too: the empty result stands until XDG_CACHE_HOME changes.
    if (!known || now != knownFor) {
        known = true;
        knownFor = now;
        made = ProductCacheFolder(QStringLiteral("pictures"));
        if (!QFileInfo(made).isDir()) made.clear();
    }
    return made;
}

} // namespace

QString KeptDrawings::FileFor(const QByteArray& source) {
    const QString in = folder();
    if (in.isEmpty()) return QString();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(source);
    // The Qt version and kFormat are part of the name, so a build that differs in either looks for
    // another file and draws afresh.
    hash.addData(QByteArrayView("\n" QT_VERSION_STR "\n"));
    hash.addData(QByteArray::number(kFormat));
    return in + QLatin1Char('/') + QString::fromLatin1(hash.result().toHex()) + QStringLiteral(".drawings");
}

KeptDrawings::KeptDrawings(const QByteArray& source) : m_path(FileFor(source)) {
    read();
}

QImage KeptDrawings::Find(const QSize& size, const QByteArray& look) const {
    for (const Drawing& d : m_drawings)
        if (d.size == size && d.look == look) return d.image;
    return QImage();
}

void KeptDrawings::Add(const QSize& size, const QByteArray& look, const QImage& image) {
    // The same side limit as in read, which would reject the whole file for one larger image.
    if (image.isNull() || image.width() > kLargestSide || image.height() > kLargestSide) return;
    for (Drawing& d : m_drawings)
        if (d.size == size && d.look == look) {
            d.image = image;
            write();
            return;
        }
    // A full list takes no new drawing, but one with the same size and look has already been
    // replaced above.
    if (m_drawings.size() >= kMostDrawings) return;
    m_drawings.append({size, look, image});
    write();
}

void KeptDrawings::read() {
    if (m_path.isEmpty()) return;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) return;
    QDataStream in(&file);
    // Must match the version set in write, or the sizes and byte arrays could be laid out
    // differently.
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, format = 0, count = 0;
    QSize defaultSize;
    in >> magic >> format >> defaultSize >> count;
    if (in.status() != QDataStream::Ok || magic != kMagic || format != kFormat || count > kMostDrawings)
        return;
    QList<Drawing> drawings;
    for (quint32 i = 0; i < count; ++i) {
        Drawing d;
        qint32 imageFormat = 0, width = 0, height = 0;
        QByteArray pixels;
        in >> d.size >> d.look >> imageFormat >> width >> height >> pixels;
        if (in.status() != QDataStream::Ok || width <= 0 || height <= 0 || width > kLargestSide ||
            height > kLargestSide || imageFormat <= QImage::Format_Invalid ||
            imageFormat >= QImage::NImageFormats)
            return;
        QImage image(width, height, QImage::Format(imageFormat));
        if (image.isNull()) return;
        // Rows are stored without the padding QImage adds to align each scan line to 4 bytes: 3
        // pixels of 24 bits take 9 bytes here but 12 in the image. Hence the copy row by row.
        const qsizetype row = qsizetype(image.width()) * image.depth() / 8;
        // The exact length is required before copying, so that no row is read past the end of
        // pixels.
        if (image.depth() % 8 != 0 || pixels.size() != row * height) return;
        for (int y = 0; y < height; ++y)
            memcpy(image.scanLine(y), pixels.constData() + row * y, size_t(row));
        d.image = image;
        drawings.append(d);
    }
    // Set only once every entry has been read, so a damaged file leaves the object empty rather
    // than half filled.
    m_defaultSize = defaultSize;
    m_drawings = drawings;
}

void KeptDrawings::write() const {
    if (m_path.isEmpty()) return;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << kFormat << m_defaultSize << quint32(m_drawings.size());
    for (const Drawing& d : m_drawings) {
        const QImage& image = d.image;
        const qsizetype row = qsizetype(image.width()) * image.depth() / 8;
        if (image.depth() % 8 != 0) return;
        QByteArray pixels(row * image.height(), Qt::Uninitialized);
        for (int y = 0; y < image.height(); ++y)
            memcpy(pixels.data() + row * y, image.constScanLine(y), size_t(row));
        out << d.size << d.look << qint32(image.format()) << qint32(image.width()) << qint32(image.height())
            << pixels;
    }
    try {
        FileIO::WriteScratch(m_path, bytes);
    } catch (const std::exception&) {
        // Not kept: the picture is drawn again next time.
    }
}

} // namespace vb
