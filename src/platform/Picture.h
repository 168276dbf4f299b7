// Pictures read from files by their content: GIF, JPEG, PNG, BMP and the other formats Qt reads, with
// their size in pixels. LoadPicture raises 53 for a file that is not there, 75 for a folder and 481
// ("Invalid picture") for a file that holds no readable picture; an empty path gives no picture.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

namespace vb {

class Picture {
public:
    Picture() = default;
    explicit Picture(QImage image) : m_image(std::move(image)) {}
    bool IsNull() const { return m_image.isNull(); }
    // The picture's size in pixels (0 for no picture).
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    const QImage& Image() const { return m_image; }
    QPixmap Pixmap() const { return QPixmap::fromImage(m_image); }

private:
    QImage m_image;
};

Picture LoadPicture(const QString& path = {});

} // namespace vb
