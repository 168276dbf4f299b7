#include "support/XDesktop.h"

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>
#include <unistd.h>

namespace testenv {

XConnection::XConnection(const QString& display)
    : c(xcb_connect(display.toLocal8Bit().constData(), nullptr)) {}

xcb_atom_t XConnection::atom(const char* name) const {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_NONE);
    free(r);
    return a;
}

xcb_window_t XConnection::root() const {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

QList<quint32> XConnection::values(xcb_window_t window, const char* property) const {
    QList<quint32> out;
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    if (r && r->format == 32) {
        const auto* v = static_cast<const quint32*>(xcb_get_property_value(r));
        for (int i = 0; i < xcb_get_property_value_length(r) / 4; ++i)
            out << v[i];
    }
    free(r);
    return out;
}

void EndsWithTestProgram(QProcess& process, int signal) {
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent, signal] {
        // The kernel sends the signal when the thread that started it ends: the test program's own.
        ::prctl(PR_SET_PDEATHSIG, signal);
        // The test program ended before the line above took effect.
        if (::getppid() != parent) ::_exit(1);
    });
}

QStringList XDesktop::MissingTools() {
    QStringList missing;
    for (const char* tool : {"Xvfb", "openbox", "xdotool"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) missing << QLatin1String(tool);
    return missing;
}

bool XDesktop::Start(QString* why) {
    auto fail = [&](const QString& text) {
        if (why) *why = text;
        Stop();
        return false;
    };
    // A display number of its own: the server picks a free one and writes it on its output. It never
    // starts over when its last client leaves: one that connects meanwhile (the window manager, a key
    // of xdotool's) would be turned away. Ended as the test program ends (SIGTERM: it removes its lock).
    EndsWithTestProgram(m_server, SIGTERM);
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!m_server.waitForStarted(10000)) return fail(QStringLiteral("Xvfb did not start"));
    QByteArray number;
    const bool told = QTest::qWaitFor(
        [&] {
            number += m_server.readAllStandardOutput();
            return number.contains('\n');
        },
        20000);
    if (!told) return fail(QStringLiteral("Xvfb named no display"));
    m_display = QLatin1Char(':') + QString::fromLatin1(number).trimmed();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    WithMachineFolders(env); // the window manager finds its themes where the machine keeps them
    m_windowManager.setProcessEnvironment(env);
    EndsWithTestProgram(m_windowManager, SIGTERM);
    // The window manager runs its start-up command once it has set itself up and taken the windows already
    // there: only from then on does it take each window mapped. (It names itself on the root window
    // before, and a window mapped between the two is lost to it: never framed, never shown.)
    const QByteArray running = "window manager running";
    m_windowManager.start(
        QStringLiteral("openbox"),
        {QStringLiteral("--startup"), QStringLiteral("echo ") + QString::fromLatin1(running)});
    if (!m_windowManager.waitForStarted(10000)) return fail(QStringLiteral("openbox did not start"));
    QByteArray said;
    const bool managing = QTest::qWaitFor(
        [&] {
            said += m_windowManager.readAllStandardOutput();
            return m_windowManager.state() == QProcess::NotRunning || said.split('\n').contains(running);
        },
        60000);
    if (!managing || m_windowManager.state() == QProcess::NotRunning)
        return fail(QStringLiteral("openbox did not take the screen of %1: %2%3")
                        .arg(m_display, QString::fromLocal8Bit(said),
                             QString::fromLocal8Bit(m_windowManager.readAllStandardError())));
    return true;
}

void XDesktop::Stop() {
    for (QProcess* p : {&m_windowManager, &m_server}) {
        if (p->state() == QProcess::NotRunning) continue;
        p->terminate();
        if (!p->waitForFinished(5000)) p->kill();
        p->waitForFinished(5000);
    }
}

QProcessEnvironment XDesktop::Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

QString XDesktop::Xdotool(const QStringList& args) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

bool XDesktop::Framed(const QString& window) const {
    XConnection x(m_display);
    bool isNumber = false;
    const xcb_window_t id = window.toUInt(&isNumber);
    return x.ok() && isNumber && x.values(id, "_NET_FRAME_EXTENTS").size() == 4;
}

QList<qint64> XDesktop::Processes() const {
    return {m_server.processId(), m_windowManager.processId()};
}

bool Asleep(const QList<qint64>& processes) {
    for (const qint64 pid : processes) {
        if (pid <= 0) continue;
        const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
        for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat(tasks + QLatin1Char('/') + task + QStringLiteral("/stat"));
            if (!stat.open(QIODevice::ReadOnly)) continue; // the thread has ended
            // "tid (name) state ...": the name may hold anything, the state follows its last ")".
            const QByteArray line = stat.readAll();
            const qsizetype close = line.lastIndexOf(')');
            const char state = close >= 0 && close + 2 < line.size() ? line[close + 2] : 'S';
            // Running, ready to run, or in the middle of a read or write of the disk.
            if (state == 'R' || state == 'D') return false;
        }
    }
    return true;
}

bool XDesktop::MapCharacters(const QString& text) {
    XConnection x(m_display);
    if (!x.ok()) return false;
    const xcb_setup_t* setup = xcb_get_setup(x.c);
    const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        x.c, xcb_get_keyboard_mapping(x.c, setup->min_keycode, quint8(count)), nullptr);
    if (!map) return false;
    const int perKey = map->keysyms_per_keycode;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(map);
    QSet<xcb_keysym_t> mapped;
    QList<int> spare; // keys without a character, the highest first
    for (int k = count - 1; k >= 0; --k) {
        bool none = true;
        for (int i = 0; i < perKey; ++i) {
            if (keysyms[k * perKey + i] == XCB_NO_SYMBOL) continue;
            mapped.insert(keysyms[k * perKey + i]);
            none = false;
        }
        if (none) spare << first + k;
    }
    free(map);
    bool added = false;
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x20 || c == 0x7f) continue; // Return, Tab: keys of the map by name
        // Latin-1 characters are their own keysyms; the others are Unicode's keysyms.
        const xcb_keysym_t keysym = (c < 0x100) ? xcb_keysym_t(c) : xcb_keysym_t(0x1000000 + c);
        if (mapped.contains(keysym) || spare.isEmpty()) continue;
        const QList<xcb_keysym_t> same(perKey, keysym);
        xcb_generic_error_t* e = xcb_request_check(
            x.c, xcb_change_keyboard_mapping_checked(x.c, 1, xcb_keycode_t(spare.takeFirst()), quint8(perKey),
                                                     same.constData()));
        added = added || !e;
        free(e);
        mapped.insert(keysym);
    }
    return added;
}

int XDesktop::OpenMenus() const {
    XConnection x(m_display);
    if (!x.ok()) return 0;
    const QList<quint32> menus = {x.atom("_NET_WM_WINDOW_TYPE_DROPDOWN_MENU"),
                                  x.atom("_NET_WM_WINDOW_TYPE_POPUP_MENU")};
    // A menu is a window of its own straight on the root, shown over the others without a frame.
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x.c, xcb_query_tree(x.c, x.root()), nullptr);
    int open = 0;
    const xcb_window_t* children = tree ? xcb_query_tree_children(tree) : nullptr;
    for (int i = 0; tree && i < xcb_query_tree_children_length(tree); ++i) {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(x.c, xcb_get_window_attributes(x.c, children[i]), nullptr);
        const bool shown = a && a->map_state == XCB_MAP_STATE_VIEWABLE && a->override_redirect;
        free(a);
        if (!shown) continue;
        const QList<quint32> types = x.values(children[i], "_NET_WM_WINDOW_TYPE");
        if (std::any_of(types.begin(), types.end(), [&](quint32 t) { return menus.contains(t); })) ++open;
    }
    free(tree);
    return open;
}

} // namespace testenv
