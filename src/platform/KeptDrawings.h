// What a picture file draws at each size and look it was shown in, kept between runs, so that a later
// start shows the picture without reading and drawing the file again. One file per picture under
// $XDG_CACHE_HOME/webrix/pictures, named after the picture file's bytes and the drawing library's version:
// a changed picture is drawn anew and never meets an old drawing; a kept file that cannot be read is
// passed over, and written again with the next drawing.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

namespace vb {

class KeptDrawings {
public:
    // source: the picture file's bytes. Reads what was kept for them.
    explicit KeptDrawings(const QByteArray& source);

    // The size the picture draws at by default; invalid when it was not kept.
    QSize DefaultSize() const { return m_defaultSize; }
    // Kept with the next drawing.
    void SetDefaultSize(const QSize& size) { m_defaultSize = size; }
    // The drawing kept for that size and look (the look: what else the drawing depends on); null when none.
    QImage Find(const QSize& size, const QByteArray& look) const;
    // Keeps a drawing: the file is written again at once. A write that fails is passed over (the picture is
    // drawn again at the next start).
    void Add(const QSize& size, const QByteArray& look, const QImage& image);

    // The file the drawings of source are kept in; empty when the folder cannot be had.
    static QString FileFor(const QByteArray& source);

private:
    struct Drawing {
        QSize size;
        QByteArray look;
        QImage image;
    };
    void read();
    void write() const;

    QString m_path;
    QSize m_defaultSize;
    QList<Drawing> m_drawings;
};

} // namespace vb
