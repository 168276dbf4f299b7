// Finds and loads the web engine module: beside the program (the build folder), one folder up (the
// tests' and benchmarks' programs in the build folder), or in the installed library folder.
#include "platform/WebEngineView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <cstdio>

// Qt's GUI library keeps the OpenGL context that the web engine's views share their pictures through. The
// engine makes it when it is linked into a program; loaded later, it finds it made by the loader.
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace vb {

namespace {

constexpr const char* kModuleFile = "webrix-webengine.so";

QStringList moduleCandidates() {
    const QString here = QCoreApplication::applicationDirPath();
    return {here + QLatin1Char('/') + QLatin1String(kModuleFile),
            here + QStringLiteral("/../") + QLatin1String(kModuleFile),
            here + QStringLiteral("/../" WEBRIX_INSTALL_LIBDIR "/webrix/") + QLatin1String(kModuleFile)};
}

// The engine reports on the terminal what it does without on a machine without a graphics card or
// sandbox, though it works; a user sees none of that. Its own failures still show.
const char* const kEngineChatter[] = {
    "Sandboxing disabled by user",
    "No suitable graphics backend found",
    "WebEngineContext used before QtWebEngineCore::initialize() or OpenGL context creation failed",
    "Qt WebEngine seems to be initialized from a plugin",
};
QtMessageHandler g_nextHandler = nullptr;

void dropEngineChatter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtCriticalMsg && type != QtFatalMsg)
        for (const char* chatter : kEngineChatter)
            if (message.startsWith(QLatin1String(chatter))) return;
    if (g_nextHandler)
        g_nextHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

void quietEngine() {
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--log-level")) {
        if (!flags.isEmpty()) flags += ' ';
        flags += "--log-level=3"; // the engine's own log: fatal errors only
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
    g_nextHandler = qInstallMessageHandler(dropEngineChatter);
    // The engine's start-up report (its graphics set-up, line by line) is information for its developers;
    // its warnings still show. Rules the user set in the environment decide instead.
    if (!qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(
            QStringLiteral("qt.webengine*.debug=false\nqt.webengine*.info=false"));
}

// Made before the engine loads (a program that makes it at start-up maps the graphics stack at once); the
// engine draws without OpenGL when it cannot be made.
void shareContextForEngine() {
    if (QOpenGLContext::globalShareContext()) return;
    static QOpenGLContext* context = nullptr;
    context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (!context->create()) {
        delete context;
        context = nullptr;
        return;
    }
    qt_gl_set_global_share_context(context);
    qAddPostRoutine([] {
        qt_gl_set_global_share_context(nullptr);
        delete context;
        context = nullptr;
    });
}

MakeWebEngineViewFn resolveModule() {
    QStringList errors;
    for (const QString& path : moduleCandidates()) {
        if (!QFileInfo::exists(path)) continue;
        QLibrary module(QDir::cleanPath(path));
        if (auto make = reinterpret_cast<MakeWebEngineViewFn>(module.resolve(kMakeWebEngineViewSymbol)))
            return make;
        errors << module.errorString();
    }
    if (errors.isEmpty()) errors << QStringLiteral("%1 not found").arg(QLatin1String(kModuleFile));
    std::fprintf(stderr, "Webrix: the web view cannot start: %s\n",
                 qPrintable(errors.join(QStringLiteral("; "))));
    return nullptr;
}

} // namespace

WebEngineView* MakeWebEngineView(QWidget* parent) {
    static const MakeWebEngineViewFn make = [] {
        quietEngine();
        shareContextForEngine();
        return resolveModule();
    }();
    return make ? make(parent) : nullptr;
}

} // namespace vb
