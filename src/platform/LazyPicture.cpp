#include "platform/LazyPicture.h"

#include <QApplication>
#include <QHash>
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
        // Each is made once for every list that shows it (a drive for a file and for its database): the
        // style looks it up in the icon theme's folders, which costs far more than drawing it.
        static QHash<int, QIcon> made;
        static const bool once = [] {
            qAddPostRoutine([] { made.clear(); }); // the pictures go with the application
            return true;
        }();
        Q_UNUSED(once)
        QStyle* style = QApplication::style();
        if (!style) return QIcon();
        auto known = made.constFind(int(which));
        if (known != made.constEnd()) return *known;
        return *made.insert(int(which), style->standardIcon(which));
    });
}

QIcon FilePicture(const QString& path) {
    return LazyPicture([path] { return QIcon(path); });
}

} // namespace vb
