#include "platform/LazyPicture.h"

#include <QApplication>
#include <QIconEngine>

namespace vb {

namespace {

// Stands for a picture and makes it at its first use.
class LazyPictureEngine final : public QIconEngine {
public:
    explicit LazyPictureEngine(std::function<QIcon()> make) : m_make(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        picture().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return picture().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return picture().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return picture().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return picture().availableSizes(mode, state);
    }
    bool isNull() override { return picture().isNull(); }
    QString key() const override { return QStringLiteral("webrix-lazy-picture"); }
    QIconEngine* clone() const override {
        auto* copy = new LazyPictureEngine(m_make);
        copy->m_picture = m_picture;
        copy->m_made = m_made;
        return copy;
    }

private:
    const QIcon& picture() {
        if (!m_made) {
            m_made = true;
            m_picture = m_make();
        }
        return m_picture;
    }

    std::function<QIcon()> m_make;
    QIcon m_picture;
    bool m_made = false;
};

} // namespace

QIcon LazyPicture(std::function<QIcon()> make) {
    return QIcon(new LazyPictureEngine(std::move(make)));
}

QIcon StandardPicture(QStyle::StandardPixmap which) {
    return LazyPicture([which] {
        QStyle* style = QApplication::style();
        return style ? style->standardIcon(which) : QIcon();
    });
}

QIcon FilePicture(const QString& path) {
    return LazyPicture([path] { return QIcon(path); });
}

} // namespace vb
