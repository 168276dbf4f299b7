#include "support/DesktopProgram.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtEndian>
#include <QtTest>

#include <algorithm>

namespace testenv {

namespace {

bool sameShade(QRgb p, QRgb q, int shade) {
    return qAbs(qRed(p) - qRed(q)) <= shade && qAbs(qGreen(p) - qGreen(q)) <= shade &&
           qAbs(qBlue(p) - qBlue(q)) <= shade;
}

} // namespace

DesktopProgram::~DesktopProgram() {
    Stop();
}

QStringList DesktopProgram::MissingTools() {
    QStringList missing = XDesktop::MissingTools();
    if (QStandardPaths::findExecutable(QStringLiteral("xwd")).isEmpty()) missing << QStringLiteral("xwd");
    return missing;
}

bool DesktopProgram::Start(const QString& root, QString* why) {
    m_root = root;
    for (const char* sub : {"/config", "/data", "/temp", "/runtime"})
        QDir().mkpath(m_root + QLatin1String(sub));
    QFile::setPermissions(m_root + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return m_desktop.Start(why);
}

void DesktopProgram::Stop() {
    m_desktop.Stop();
}

QString DesktopProgram::Binary() {
    const QString other = qEnvironmentVariable("WEBRIX_TEST_BINARY");
    return other.isEmpty() ? QStringLiteral(WEBRIX_BINARY_DIR "/webrix") : other;
}

QProcessEnvironment DesktopProgram::Environment() const {
    QProcessEnvironment env = m_desktop.Environment();
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_root + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), m_root + QStringLiteral("/state"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_root + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("TEMP"), m_root + QStringLiteral("/temp"));
    env.remove(QStringLiteral("WEBRIX_HOME"));
    env.remove(QStringLiteral("TMPDIR"));
    return env;
}

QString DesktopProgram::FrameWindow(int ms) {
    QString id;
    // The frame is up once its hand-off channel listens and its window is mapped (its title is the
    // product's name, with a document's after it).
    (void)QTest::qWaitFor(
        [&] {
            const QStringList names =
                QDir(m_root + QStringLiteral("/runtime/webrix")).entryList(QDir::System | QDir::Files);
            return std::any_of(names.begin(), names.end(),
                               [](const QString& n) { return !n.endsWith(QLatin1String(".lock")); });
        },
        ms);
    (void)QTest::qWaitFor(
        [&] {
            const QStringList ids = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                             QStringLiteral("--name"), QStringLiteral("^Webrix")})
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            id = ids.isEmpty() ? QString() : ids.last();
            return !id.isEmpty();
        },
        ms);
    return id;
}

bool DesktopProgram::Launch(QProcess& program, const QStringList& args) {
    program.setProcessEnvironment(Environment());
    program.start(Binary(), args);
    if (!program.waitForStarted(10000)) return false;
    const QString id = FrameWindow();
    if (id.isEmpty()) return false;
    QTest::qWait(1500); // the frame finishes its start-up and the window manager frames it
    Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), id});
    return true;
}

int DesktopProgram::LaunchAgain(const QStringList& args) {
    QProcess more;
    more.setProcessEnvironment(Environment());
    more.start(Binary(), args);
    if (!more.waitForFinished(30000)) return -1;
    return more.exitCode();
}

bool DesktopProgram::Ends(QProcess& program, int ms) {
    return QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, ms);
}

QString DesktopProgram::FrameTitle() {
    const QString id = FrameWindow(5000);
    return id.isEmpty() ? QString() : Xdotool({QStringLiteral("getwindowname"), id});
}

bool DesktopProgram::WaitForTitle(const QString& text, int ms) {
    return QTest::qWaitFor([&] { return FrameTitle().contains(text); }, ms);
}

QString DesktopProgram::ActiveWindow() const {
    return Xdotool({QStringLiteral("getactivewindow")});
}

bool DesktopProgram::WaitForActiveTitle(const QString& text, int ms) {
    return QTest::qWaitFor(
        [&] {
            const QString id = ActiveWindow();
            return !id.isEmpty() && Xdotool({QStringLiteral("getwindowname"), id}).contains(text);
        },
        ms);
}

void DesktopProgram::ActivateFrame() {
    const QString id = FrameWindow(5000);
    if (!id.isEmpty()) Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), id});
}

void DesktopProgram::Key(const QString& keys, int delayMs) {
    QStringList args = {QStringLiteral("key"), QStringLiteral("--delay"), QString::number(delayMs)};
    args << keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Xdotool(args);
}

void DesktopProgram::Type(const QString& text, int delayMs) {
    Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs),
             QStringLiteral("--"), text});
}

void DesktopProgram::TypeKeys(const QString& keys, int delayMs) {
    static const QRegularExpression token(QStringLiteral("\\{([\\w+]+)\\}"));
    qsizetype at = 0;
    auto typeUpTo = [&](qsizetype end) {
        if (end > at) Type(keys.mid(at, end - at), delayMs);
    };
    for (const QRegularExpressionMatch& m : token.globalMatch(keys)) {
        typeUpTo(m.capturedStart());
        if (m.captured(1) == QLatin1String("pause"))
            QTest::qWait(800);
        else
            Key(m.captured(1));
        at = m.capturedEnd();
    }
    typeUpTo(keys.size());
}

void DesktopProgram::Click(const QString& window, int x, int y) {
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(x),
             QString::number(y), QStringLiteral("click"), QStringLiteral("1")});
}

QImage DesktopProgram::Grab(const QString& window) const {
    QProcess xwd;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_desktop.Display());
    xwd.setProcessEnvironment(env);
    xwd.start(QStringLiteral("xwd"), {QStringLiteral("-silent"), QStringLiteral("-id"), window});
    if (!xwd.waitForFinished(10000) || xwd.exitCode() != 0) return {};
    return ReadXwd(xwd.readAllStandardOutput());
}

QImage DesktopProgram::GrabSettled(const QString& window, int ms, int timeoutMs) const {
    QImage last = Grab(window);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        QTest::qWait(ms);
        QImage now = Grab(window);
        if (!now.isNull() && now == last) return now;
        last = std::move(now);
    }
    return last;
}

double DifferingShare(const QImage& a, const QImage& b, const QRect& area, int shade) {
    if (a.size() != b.size() || a.isNull()) return 1.0;
    const QRect r = area.isNull() ? a.rect() : area.intersected(a.rect());
    if (r.isEmpty()) return 0.0;
    qint64 differing = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (!sameShade(a.pixel(x, y), b.pixel(x, y), shade)) ++differing;
    return double(differing) / (double(r.width()) * r.height());
}

QRect DifferingArea(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.rect().united(b.rect());
    QRect area;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) area |= QRect(x, y, 1, 1);
    return area;
}

QImage ReadXwd(const QByteArray& data) {
    // The header is 25 big-endian 32-bit fields; the window's name follows up to header_size, then the
    // colour table (12 bytes an entry), then the pixels, rows bytes_per_line apart.
    constexpr int kFields = 25;
    if (data.size() < kFields * 4) return {};
    auto field = [&](int i) { return qFromBigEndian<quint32>(data.constData() + 4 * i); };
    const quint32 headerSize = field(0), version = field(1), format = field(2), width = field(4),
                  height = field(5), byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12),
                  redMask = field(14), greenMask = field(15), blueMask = field(16), colours = field(19);
    constexpr quint32 kZPixmap = 2;
    if (version != 7 || format != kZPixmap || (bitsPerPixel != 32 && bitsPerPixel != 24)) return {};
    const qint64 start = qint64(headerSize) + qint64(colours) * 12;
    if (start + qint64(bytesPerLine) * height > data.size() || width == 0 || height == 0) return {};
    auto shiftOf = [](quint32 mask) {
        int s = 0;
        while (mask && !(mask & 1u)) {
            mask >>= 1;
            ++s;
        }
        return s;
    };
    const int rs = shiftOf(redMask), gs = shiftOf(greenMask), bs = shiftOf(blueMask);
    const int bytes = int(bitsPerPixel / 8);
    QImage image(int(width), int(height), QImage::Format_RGB32);
    const auto* pixels = reinterpret_cast<const uchar*>(data.constData() + start);
    for (quint32 y = 0; y < height; ++y) {
        const uchar* row = pixels + qint64(y) * bytesPerLine;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (quint32 x = 0; x < width; ++x) {
            const uchar* p = row + qint64(x) * bytes;
            quint32 v = 0;
            for (int i = 0; i < bytes; ++i)
                v |= quint32(p[i]) << (byteOrder == 0 ? 8 * i : 8 * (bytes - 1 - i));
            out[x] = qRgb(int((v & redMask) >> rs), int((v & greenMask) >> gs), int((v & blueMask) >> bs));
        }
    }
    return image;
}

} // namespace testenv
