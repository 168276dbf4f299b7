// `make install` as the README gives it: the install step it runs puts an optimised editor without its
// debugging information (a small file, not the build's 150 MB) under the prefix, with its shipped data,
// launcher and icon. The editor names the libraries it runs on, as packaging tools read them.
#include "support/TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <algorithm>
#include <utility>

class TestInstall : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }

    void installsAStrippedEditorWithItsFiles() {
        const QString source = QFileInfo(QStringLiteral(WEBRIX_TESTS_DIR "/..")).canonicalFilePath();
        const QString prefix = testenv::MakeFolder("prefix");
        // The commands the install target runs, from this test's own build folder (already built).
        QProcess plan;
        plan.setWorkingDirectory(source);
        plan.start("make",
                   {"-n", "install", "BUILD=" + QStringLiteral(WEBRIX_BINARY_DIR), "PREFIX=" + prefix});
        QVERIFY(plan.waitForFinished(60000));
        QCOMPARE(plan.exitCode(), 0);
        QStringList installs;
        for (const QString& line : QString::fromLocal8Bit(plan.readAllStandardOutput()).split('\n'))
            if (line.trimmed().startsWith("cmake --install")) installs << line.trimmed();
        QCOMPARE(installs.size(), 1);
        QProcess install;
        install.setWorkingDirectory(source);
        install.start("sh", {"-c", installs[0]});
        QVERIFY(install.waitForFinished(120000));
        QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());

        // The start and the program module it loads, each stripped.
        const QString editor = prefix + "/bin/webrix";
        QVERIFY(QFileInfo(editor).isExecutable());
        QList<std::pair<QString, QString>> installedAndBuilt = {{editor, WEBRIX_BINARY_DIR "/webrix"}};
#ifndef WEBRIX_PROGRAM_LINKED
        QDirIterator modules(prefix, {"webrix-program.so"}, QDir::Files, QDirIterator::Subdirectories);
        QVERIFY2(modules.hasNext(), "no program module installed");
        const QString module = modules.next();
        QVERIFY2(module.endsWith("/webrix/webrix-program.so"), qPrintable(module));
        installedAndBuilt.append({module, WEBRIX_BINARY_DIR "/webrix-program.so"});
#endif
        for (const auto& [installed, built] : installedAndBuilt) {
            QFile f(installed);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            QVERIFY2(!bytes.contains(".debug_info"),
                     qPrintable(installed + " keeps its debugging information"));
            QVERIFY(QFileInfo(built).size() > bytes.size());
        }
        for (const char* file :
             {"/share/webrix/TIPOFDAY.TXT", "/share/webrix/Webrix.chm", "/share/applications/webrix.desktop",
              "/share/icons/hicolor/scalable/apps/webrix.svg"})
            QVERIFY2(QFileInfo::exists(prefix + file), file);
    }

    // The libraries the editor needs are named in the program (what a package's dependencies are worked out
    // from, and what the loader checks before the first window): the FTP transfers' libcurl among them, so
    // a machine without it is told at start, not at the first transfer with the edits since the last copy.
    // The start that hands files to a running copy names none of the display's.
    void theEditorNamesTheLibrariesItNeeds_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("library");
        QTest::addColumn<bool>("named");
#ifdef WEBRIX_PROGRAM_LINKED
        const QString program = QStringLiteral(WEBRIX_BINARY_DIR "/webrix");
#else
        const QString program = QStringLiteral(WEBRIX_BINARY_DIR "/webrix-program.so");
        const QString start = QStringLiteral(WEBRIX_BINARY_DIR "/webrix");
        QTest::newRow("start: the core library") << start << "libQt6Core.so" << true;
        QTest::newRow("start: no display") << start << "libQt6Gui.so" << false;
        QTest::newRow("start: no widgets") << start << "libQt6Widgets.so" << false;
        QTest::newRow("start: no editor views") << start << "libqscintilla2" << false;
        QTest::newRow("start: no transfers") << start << "libcurl.so" << false;
#endif
        QTest::newRow("FTP transfers") << program << "libcurl.so" << true;
        QTest::newRow("data access") << program << "libodbc.so" << true;
        QTest::newRow("schemas") << program << "libxml2.so" << true;
        QTest::newRow("windows") << program << "libQt6Widgets.so" << true;
    }
    void theEditorNamesTheLibrariesItNeeds() {
        QFETCH(QString, file);
        QFETCH(QString, library);
        QFETCH(bool, named);
        QProcess objdump;
        objdump.start("objdump", {"-p", file});
        QVERIFY(objdump.waitForFinished(60000));
        QCOMPARE(objdump.exitCode(), 0);
        QStringList needed;
        for (const QString& line : QString::fromLocal8Bit(objdump.readAllStandardOutput()).split('\n'))
            if (line.trimmed().startsWith("NEEDED")) needed << line.trimmed().section(' ', -1);
        QVERIFY2(named == std::any_of(needed.begin(), needed.end(),
                                      [&](const QString& n) { return n.startsWith(library); }),
                 qPrintable(needed.join(", ")));
    }

#ifndef WEBRIX_PROGRAM_LINKED
    // A start whose program module is missing says so and ends, instead of a loader's failure.
    void aStartWithoutItsProgramSaysSo() {
        const QString folder = testenv::MakeFolder("lone");
        QVERIFY(QFile::copy(QStringLiteral(WEBRIX_BINARY_DIR "/webrix"), folder + "/webrix"));
        QProcess start;
        start.start(folder + "/webrix");
        QVERIFY(start.waitForFinished(60000));
        QCOMPARE(start.exitCode(), 127);
        QCOMPARE(QString::fromLocal8Bit(start.readAllStandardError()),
                 "webrix: the program cannot be loaded: webrix-program.so is not installed beside " + folder +
                     "/webrix\n");
    }
#endif
};

QTEST_MAIN(TestInstall)
#include "test_install.moc"
