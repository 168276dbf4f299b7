#include "platform/LazyPicture.h"

#include "platform/KeptDrawings.h"
#include "platform/ThemeGaps.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QStyleOption>
#include <QSvgRenderer>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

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

// What the style's looks of a picture depend on besides the picture: the style and its palette. One
// text a mode, shared by every drawing kept with it.
QByteArray lookOf(QIcon::Mode mode, QStyle* style) {
    static const QPalette::ColorGroup groups[] = {QPalette::Active, QPalette::Disabled, QPalette::Inactive};
    static QByteArray known;
    static QByteArray looks[4]; // by mode, made from known
    static qint64 knownPalette = -1;
    static QStyle* knownStyle = nullptr;
    const QPalette palette = QGuiApplication::palette();
    if (knownPalette != palette.cacheKey() || knownStyle != style || known.isEmpty()) {
        known =
            style ? QByteArray(style->metaObject()->className()) + style->name().toUtf8() : QByteArray("-");
        for (QPalette::ColorGroup group : groups)
            for (int role = 0; role < QPalette::NColorRoles; ++role)
                known +=
                    '|' + QByteArray::number(palette.color(group, QPalette::ColorRole(role)).rgba64(), 16);
        knownPalette = palette.cacheKey();
        knownStyle = style;
        for (QByteArray& look : looks)
            look.clear();
    }
    const int m = int(mode);
    if (m < 0 || m >= int(std::size(looks))) return QByteArray::number(m) + ':' + known;
    if (looks[m].isEmpty()) looks[m] = QByteArray::number(m) + ':' + known;
    return looks[m];
}

// A picture drawn from an SVG file: the file is read when the picture is first drawn or measured, once
// for every size and state it shows in, and each size and state is drawn once. It draws as the desktop
// draws such a file (scaled to fit the size asked for, kept in proportion; the style makes the disabled
// and selected looks). What it drew is kept for the next start (KeptDrawings), which then neither reads
// the drawing instructions nor draws them for the sizes and looks it showed before.
class SvgPictureEngine final : public QIconEngine {
public:
    explicit SvgPictureEngine(QString path)
        : m_path(std::move(path)), m_drawing(std::make_shared<Drawing>()) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        QSize size = rect.size();
        if (painter->device()) size *= painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(size, mode, state));
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return fitted(size); }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        Q_UNUSED(state) // one file for both states
        const QSize fit = fitted(size);
        if (fit.isEmpty()) return QPixmap();
        const auto key = std::make_pair(fit, int(mode));
        auto made = std::find_if(m_drawing->made.cbegin(), m_drawing->made.cend(),
                                 [&](const auto& m) { return m.first == key; });
        if (made != m_drawing->made.cend()) return made->second;
        QStyle* style =
            qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::style() : nullptr;
        const QByteArray look = lookOf(mode, style);
        if (m_drawing->kept) {
            const QImage kept = m_drawing->kept->Find(fit, look);
            if (!kept.isNull()) {
                const QPixmap pm = QPixmap::fromImage(kept);
                m_drawing->made.append({key, pm});
                return pm;
            }
        }
        QSvgRenderer renderer;
        if (!read(renderer)) return QPixmap();
        QImage image(fit, QImage::Format_ARGB32_Premultiplied);
        image.fill(0);
        QPainter p(&image);
        renderer.render(&p);
        p.end();
        // A copy: the image drawn on holds its painting machinery for as long as it lives.
        QPixmap pm = QPixmap::fromImage(std::as_const(image).copy());
        if (style) {
            QStyleOption option(0);
            option.palette = QGuiApplication::palette();
            const QPixmap styled = style->generatedIconPixmap(mode, pm, &option);
            if (!styled.isNull()) pm = styled;
        }
        m_drawing->made.append({key, pm});
        if (m_drawing->kept) m_drawing->kept->Add(fit, look, pm.toImage());
        return pm;
    }
    bool isNull() override {
        // A file of the program's own resources never comes or goes: it is looked for once (lists and tab
        // bars ask at every layout).
        if (!m_path.startsWith(QLatin1Char(':'))) return !QFileInfo::exists(m_path);
        if (m_drawing->resourceFound < 0) m_drawing->resourceFound = QFileInfo::exists(m_path) ? 1 : 0;
        return m_drawing->resourceFound == 0;
    }
    QString key() const override { return QStringLiteral("webrix-svg-picture"); }
    QIconEngine* clone() const override {
        auto* copy = new SvgPictureEngine(m_path);
        copy->m_drawing = m_drawing;
        return copy;
    }

private:
    struct Drawing {
        bool looked = false;    // the file read and its kept drawings looked up
        int resourceFound = -1; // a resource file: whether it is there (-1 not looked for yet)
        bool undrawable = false;
        QByteArray source;
        QSize defaultSize; // invalid until known
        std::unique_ptr<KeptDrawings> kept;
        QList<std::pair<std::pair<QSize, int>, QPixmap>> made;
    };
    // Reads the drawing instructions from the file's bytes into renderer; false when the file cannot be
    // drawn. They are read for each drawing and let go after it: a picture is drawn once a size and look,
    // and its instructions kept, with what drawing them leaves in them, would hold several times its file.
    bool read(QSvgRenderer& renderer) {
        if (m_drawing->undrawable) return false;
        if (m_drawing->source.isEmpty())
            renderer.load(m_path);
        else
            renderer.load(m_drawing->source);
        m_drawing->undrawable = !renderer.isValid();
        return !m_drawing->undrawable;
    }
    // The size the drawing takes within size; empty when the file cannot be drawn.
    QSize fitted(const QSize& size) {
        if (!m_drawing->looked) {
            m_drawing->looked = true;
            QFile file(m_path);
            if (file.open(QIODevice::ReadOnly)) m_drawing->source = file.readAll();
            if (!m_drawing->source.isEmpty()) {
                m_drawing->kept = std::make_unique<KeptDrawings>(m_drawing->source);
                m_drawing->defaultSize = m_drawing->kept->DefaultSize();
            }
        }
        if (!m_drawing->defaultSize.isValid()) {
            QSvgRenderer renderer;
            if (!read(renderer)) return QSize();
            m_drawing->defaultSize = renderer.defaultSize();
            if (m_drawing->kept) m_drawing->kept->SetDefaultSize(m_drawing->defaultSize);
        }
        QSize fit = m_drawing->defaultSize;
        if (!fit.isNull()) fit.scale(size, Qt::KeepAspectRatio);
        return fit;
    }

    QString m_path;
    std::shared_ptr<Drawing> m_drawing;
};

} // namespace

QIcon LazyPicture(std::function<QIcon()> make) {
    return QIcon(new LazyPictureEngine(std::move(make)));
}

QIcon StandardPicture(QStyle::StandardPixmap which) {
    return LazyPicture([which] {
        // Each is made once for every list that shows it (a drive for a file and for its database): the
        // style looks it up in the icon theme's folders, which costs far more than drawing it (ThemeGaps).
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
        return *made.insert(int(which), StylePicture(style, which));
    });
}

QIcon FilePicture(const QString& path) {
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) return SvgPicture(path);
    return LazyPicture([path] { return QIcon(path); });
}

QIcon SvgPicture(const QString& path) {
    return QIcon(new SvgPictureEngine(path));
}

} // namespace vb
