// The settings store: case-insensitive names, typed values, atomic persistence, damaged files.
#include "platform/Registry.h"
#include "platform/VbError.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

using namespace vb;

// Cases write through SaveSetting or Registry and then call Registry::Reload, so that the next
// GetSetting has to answer from the file and not from memory. Others change the file or its folder
// behind the store's back and check three things: what can still be read, what the store reports
// through TakeSetAside and TakeMemoryOnly, and what is left on disk.
class TestSettingsStore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }

    void missingKeyGivesDefault() {
        QCOMPARE(GetSetting("Webrix", "Settings", "Nothing", "dflt"), QString("dflt"));
        QCOMPARE(GetSetting("Webrix", "Settings", "Nothing"), QString());
    }

    void namesMatchWithoutCase() {
        SaveSetting("Webrix", "Settings", "OptionsFont", "Courier New");
        QCOMPARE(GetSetting("Webrix", "settings", "optionsFont"), QString("Courier New"));
        // All three names differ in case from the first call, and the value is still replaced, not
        // added beside the old one.
        SaveSetting("webrix", "SETTINGS", "OPTIONSFONT", "Consolas");
        QCOMPARE(GetSetting("Webrix", "Settings", "OptionsFont"), QString("Consolas"));
        // One value, keeping the case it was created with.
        QStringList names;
        QVERIFY(Registry::ValueNames(HKEY_CURRENT_USER, SettingsKeyPath("Webrix", "Settings"), names));
        QCOMPARE(names, QStringList{"OptionsFont"});
    }

    void everyWriteReachesTheDiskAndSurvivesAReload() {
        SaveSetting("Webrix", "Settings", "MainLeft", "1234");
        QVERIFY(QFileInfo::exists(Registry::StoreFile()));
        // The file must give users outside its group neither read nor write access.
        QCOMPARE(QFileInfo(Registry::StoreFile()).permissions() & (QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        Registry::Reload();
        QCOMPARE(GetSetting("Webrix", "Settings", "MainLeft"), QString("1234"));
    }

    void textsKeepEveryCharacter() {
        const QString text = QString::fromUtf8("C:/Web Seiten/ä€\u00a0x & y");
        SaveSetting("Webrix", "Settings", "Path", text);
        Registry::Reload();
        QCOMPARE(GetSetting("Webrix", "Settings", "Path"), text);
    }

    void aDamagedStoreIsSetAsideAndStartsEmpty() {
        SaveSetting("Webrix", "Settings", "A", "1");
        QFile f(Registry::StoreFile());
        // Opening with WriteOnly empties the file first, so nothing of the valid store remains
        // behind the broken text.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{ this is not json");
        f.close();
        Registry::Reload();
        QCOMPARE(GetSetting("Webrix", "Settings", "A", "none"), QString("none"));
        QVERIFY(QFileInfo::exists(Registry::StoreFile() + ".damaged"));
        // Setting the damaged file aside leaves its place free, so the store saves to disk again
        // at once.
        SaveSetting("Webrix", "Settings", "B", "2");
        Registry::Reload();
        QCOMPARE(GetSetting("Webrix", "Settings", "B"), QString("2"));
    }

    // A store that goes bad again while earlier damaged copies are kept: each copy stays as it was and the
    // new one gets the next number. JSON of another shape than the store's is damaged too.
    void everyDamagedCopyIsKept_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("earlier"); // damaged copies already kept
        QTest::addColumn<QString>("keptAs");
        // One kept copy already holds the plain name ".damaged", so the next one is ".damaged.2";
        // the first copy carries no number.
        QTest::newRow("damaged a second time") << QByteArray("{ cut sh") << 1 << ".damaged.2";
        QTest::newRow("damaged a third time") << QByteArray("\x01\x02") << 2 << ".damaged.3";
        QTest::newRow("an array") << QByteArray("[1, 2]") << 0 << ".damaged";
        // Valid JSON, but without the "format" and "roots" entries, so parsing alone is not enough
        // to accept a file.
        QTest::newRow("another program's settings")
            << QByteArray("{\"editor\": {\"font\": \"Courier\"}}") << 1 << ".damaged.2";
        QTest::newRow("another format") << QByteArray("{\"format\": 2, \"roots\": {}}") << 0 << ".damaged";
        // The root has a name but neither "keys" nor "values".
        QTest::newRow("a key without its lists")
            << QByteArray("{\"format\": 1, \"roots\": {\"HKEY_CURRENT_USER\": {\"name\": \"x\"}}}") << 0
            << ".damaged";
        // Both lists are there, but the value A has a name and a type only. One incomplete value
        // makes the whole file count as damaged.
        QTest::newRow("a value without its data")
            << QByteArray("{\"format\": 1, \"roots\": {\"HKEY_CURRENT_USER\": {\"name\": \"x\", \"keys\": "
                          "[], \"values\": [{\"name\": \"A\", \"type\": 1}]}}}")
            << 0 << ".damaged";
    }
    void everyDamagedCopyIsKept() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, earlier);
        QFETCH(QString, keptAs);
        const QString file = Registry::StoreFile();
        QStringList copies;
        // With two earlier copies this makes ".damaged" and ".damaged.2", each with its own text,
        // so that an overwritten or swapped copy shows below.
        for (int n = 1; n <= earlier; ++n)
            copies << testenv::WriteFile(file + ".damaged" + (n == 1 ? QString() : "." + QString::number(n)),
                                         "the user's settings " + QByteArray::number(n));
        testenv::WriteFile(file, bytes);
        Registry::Reload();
        QCOMPARE(GetSetting("Webrix", "Settings", "A", "none"), QString("none"));
        // TakeSetAside names the new copy. TakeMemoryOnly stays empty, because a store that was
        // set aside can be written again.
        QCOMPARE(Registry::TakeSetAside(), file + keptAs);
        QCOMPARE(Registry::TakeMemoryOnly(), QString());
        QCOMPARE(testenv::ReadFile(file + keptAs), bytes);
        for (int n = 1; n <= earlier; ++n)
            QCOMPARE(testenv::ReadFile(copies[n - 1]), "the user's settings " + QByteArray::number(n));
        SaveSetting("Webrix", "Settings", "B", "2");
        Registry::Reload();
        QCOMPARE(GetSetting("Webrix", "Settings", "B"), QString("2"));
        // The path was handed out once already and the reload found a good file, so there is
        // nothing left to tell.
        QCOMPARE(Registry::TakeSetAside(), QString());
        // Removes the store with all its copies, so the number expected in the next row rests on
        // that row's own copies.
        QDir(QFileInfo(file).absolutePath()).removeRecursively();
    }

    // A store the program cannot use at all: the session works from the settings it could read (the
    // defaults when none), keeps changes in memory until it ends, writes nothing and leaves what is there as
    // it is; one sentence names the file or folder and says so. Where only a file's mode stands in the way,
    // root is not stopped by it and works with the file as usual.
    void aStoreThatCannotBeUsedIsLeftAsItIs_data() {
        // The kind selects how the store is spoilt and also which checks run at the end, so a new
        // row needs a branch in both places.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("modeOnly"); // only the mode stands in the way (not for root)
        // %1 the store file, %2 its folder, %3 the system's reason, %4 the folder that holds the folder
        QTest::addColumn<QString>("sentence");
        // Ends in "leaves " so that each row can add whether a file or a folder stays as it is.
        const QString defaults = ": Webrix starts from its default settings, keeps the settings changed now "
                                 "until it ends, and leaves ";
        QTest::newRow("unreadable file")
            << "unreadable" << true
            << "The settings file %1 cannot be read (%3)" + defaults + "the file as it is.";
        // Following the link never reaches a file, whatever the user's rights, so root is stopped
        // here too.
        QTest::newRow("a link to itself")
            << "loop" << false
            << "The settings file %1 cannot be read (%3)" + defaults + "the file as it is.";
        QTest::newRow("a folder in its place")
            << "folder" << false
            << "The settings file %1 is a folder, not a file" + defaults + "the folder as it is.";
        // This sentence says nothing of default settings: the file in the folder can still be
        // read, only saving fails.
        QTest::newRow("read-only folder")
            << "read-only folder" << true
            << "Settings cannot be saved in %2 (%3): Webrix keeps the settings changed now until it ends.";
        QTest::newRow("read-only home, no folder yet") << "read-only home" << true
                                                       << "Settings cannot be saved in %2 (%4: %3): Webrix "
                                                          "starts from its default settings and keeps the "
                                                          "settings changed now until it ends.";
        QTest::newRow("a file in the folder's place")
            << "no folder" << false
            << "Settings cannot be saved in %2 (%2 is a file, not a folder): Webrix starts from its default "
               "settings and keeps the settings changed now until it ends.";
    }
    void aStoreThatCannotBeUsedIsLeftAsItIs() {
        QFETCH(QString, kind);
        QFETCH(bool, modeOnly);
        QFETCH(QString, sentence);
        const QByteArray keep = qgetenv("XDG_CONFIG_HOME");
        // StoreFile is asked after the variable is set, so that its path lies in a folder made for
        // this kind. The old value is put back in the last line.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(testenv::MakeFolder("config " + kind)));
        const QString file = Registry::StoreFile(), folder = QFileInfo(file).absolutePath(),
                      home = QFileInfo(folder).absolutePath();
        // A good store is saved first, so each kind has a real file to spoil or remove. Its bytes
        // are kept to show later that nothing was written.
        SaveSetting("Webrix", "Settings", "MainWidth", "9000");
        const QByteArray stored = testenv::ReadFile(file);
        QString reason;
        if (kind == "unreadable") {
            // An empty permission set takes every mode bit away, the owner's too.
            QVERIFY(QFile::setPermissions(file, QFileDevice::Permissions()));
            reason = QString::fromLocal8Bit(std::strerror(EACCES));
        } else if (kind == "loop") {
            QVERIFY(QFile::remove(file));
            QVERIFY(QFile::link(file, file));
            reason = QString::fromLocal8Bit(std::strerror(ELOOP));
        } else if (kind == "folder") {
            QVERIFY(QFile::remove(file));
            // The inner folder gives the final check something to find: it must still be there
            // after the save.
            QVERIFY(QDir().mkpath(file + "/inside"));
        } else if (kind == "read-only folder") {
            // Without the write bit no file can be made or replaced in the folder, while read and
            // execute still let the store be read.
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            reason = QString::fromLocal8Bit(std::strerror(EACCES));
        } else if (kind == "read-only home") {
            // The folder has to go before its parent loses the write bit; afterwards neither
            // removing nor making it would work.
            QVERIFY(QDir(folder).removeRecursively());
            QVERIFY(QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            reason = QString::fromLocal8Bit(std::strerror(EACCES));
        } else if (kind == "no folder") {
            QVERIFY(QDir(folder).removeRecursively());
            testenv::WriteFile(folder, "a file");
        }
        // Root passes over file modes. As root, "unreadable" gives false and the store works as
        // usual, while "loop" gives true for every user.
        const bool stopped = !(modeOnly && ::geteuid() == 0);
        // A read-only folder still lets 9000 be read, and root also reads the file without mode
        // bits. With "read-only home" the file was deleted, so even root finds nothing.
        const bool readable = kind == "read-only folder" || (!stopped && kind != "read-only home");
        Registry::Reload();
        QCOMPARE(GetSetting("Webrix", "Settings", "MainWidth", "none"), readable ? "9000" : "none");
        SaveSetting("Webrix", "Settings", "MainWidth", "7000"); // nothing raised
        QCOMPARE(GetSetting("Webrix", "Settings", "MainWidth"), QString("7000"));
        // The markers are replaced by name because arg() fills the lowest number present: in a row
        // without %1 the file's path would land in %2.
        const QString told = QString(sentence)
                                 .replace("%1", file)
                                 .replace("%2", folder)
                                 .replace("%3", reason)
                                 .replace("%4", home);
        QCOMPARE(Registry::TakeMemoryOnly(), stopped ? told : QString());
        // Taking the sentence clears it, so the user is told once, and the save in between has not
        // added another.
        QCOMPARE(Registry::TakeMemoryOnly(), QString());
        // A store that cannot be used is not a damaged one: no copy is made of it.
        QCOMPARE(Registry::TakeSetAside(), QString());
        // What stands there is as it was.
        for (const QString& made : {home, folder})
            if (QFileInfo(made).isDir())
                QFile::setPermissions(made, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner);
        if (kind == "unreadable")
            QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (kind == "folder")
            QVERIFY(QFileInfo(file + "/inside").isDir());
        else if (kind == "loop")
            QCOMPARE(QFileInfo(file).symLinkTarget(), file);
        else if (kind == "no folder")
            QCOMPARE(testenv::ReadFile(folder), QByteArray("a file"));
        else if (kind == "read-only home" && stopped)
            QVERIFY(!QFileInfo::exists(folder));
        else if (stopped)
            QCOMPARE(testenv::ReadFile(file), stored);
        // Nothing but the store's own name may be there, so neither a damaged copy nor a temporary
        // file. QDir::System is needed for "loop", since Qt lists a broken link only with it. The
        // check is left out where the folder is a file or was never made.
        if (kind != "no folder" && (kind != "read-only home" || !stopped))
            QCOMPARE(
                QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                QStringList{"registry.json"});
        // Where root was not stopped, the 7000 went to disk as usual and outlives the reload.
        if (!stopped) {
            Registry::Reload();
            QCOMPARE(GetSetting("Webrix", "Settings", "MainWidth"), QString("7000"));
        }
        qputenv("XDG_CONFIG_HOME", keep);
    }

    void aFailedWriteLeavesTheOldFileWhole() {
        SaveSetting("Webrix", "Settings", "Keep", "old");
        QByteArray before = testenv::ReadFile(Registry::StoreFile());
        // The failure is switched off again before any check runs: a failed check returns from the
        // case at once, and later writes would go on failing. The result is therefore kept in a
        // flag.
        Registry::SetWriteFailure(true);
        bool raised = false;
        try {
            SaveSetting("Webrix", "Settings", "Keep", "new");
        } catch (const VbError&) {
            raised = true;
        }
        Registry::SetWriteFailure(false);
        QVERIFY(raised);
        // Compared byte for byte, so a file cut short or partly rewritten would show as well.
        QCOMPARE(testenv::ReadFile(Registry::StoreFile()), before);
    }

    void aValueSetAgainAsItIsWritesTheFileOnlyWhenTheFileLacksIt() {
        // The file is written anew (a new file put in place) for every change, and only for a change.
        const auto fileId = [] {
            struct stat st = {};
            return ::stat(QFile::encodeName(Registry::StoreFile()).constData(), &st) == 0 ? st.st_ino
                                                                                          : ino_t(0);
        };
        SaveSetting("Webrix", "Settings", "Count", "4");
        const ino_t written = fileId();
        QVERIFY(written != 0);
        // Another case of the name with the same value is no change, so the file is not replaced.
        SaveSetting("Webrix", "Settings", "count", "4");
        QCOMPARE(fileId(), written);
        SaveSetting("Webrix", "Settings", "Count", "5");
        QVERIFY(fileId() != written);
        Registry::Reload();
        QCOMPARE(GetSetting("Webrix", "Settings", "Count"), QString("5"));

        // A write that fails leaves the file without the value: the same value set again is written then.
        const QString file = Registry::StoreFile();
        // The file has to go first, as a folder cannot be made under a name in use. Unlike a store
        // found unusable when it is loaded, which keeps changes in memory silently, a write that
        // fails later raises an error.
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkdir(file)); // a folder in the file's place: every write fails, as root too
        bool raised = false;
        try {
            SaveSetting("Webrix", "Settings", "Count", "6");
        } catch (const VbError&) {
            raised = true;
        }
        QVERIFY(raised);
        // The new value holds in memory although the error was raised; only the file lacks it.
        QCOMPARE(GetSetting("Webrix", "Settings", "Count"), QString("6"));
        // Only an empty folder can be removed this way, so this also shows that the failed write
        // left nothing inside.
        QVERIFY(QDir().rmdir(file));
        // Memory already holds 6, so comparing with memory alone would skip this write and the
        // value would be lost at the reload. The store has to remember that the last write failed.
        SaveSetting("Webrix", "Settings", "Count", "6");
        QVERIFY(QFileInfo(file).isFile());
        Registry::Reload();
        QCOMPARE(GetSetting("Webrix", "Settings", "Count"), QString("6"));
    }

    void keysAndSubkeys() {
        // One call makes the parents too: the next line finds A\B, which was never created by
        // itself, and finds it in lower case.
        QVERIFY(Registry::CreateKey(HKEY_CURRENT_USER, "Software\\A\\B\\C"));
        QVERIFY(Registry::KeyExists(HKEY_CURRENT_USER, "software\\a\\b"));
        // A key with subkeys is refused and stays, so a branch is deleted from its innermost key
        // outwards.
        QVERIFY(!Registry::DeleteKey(HKEY_CURRENT_USER, "Software\\A\\B")); // has a subkey
        QVERIFY(Registry::DeleteKey(HKEY_CURRENT_USER, "Software\\A\\B\\C"));
        QVERIFY(!Registry::KeyExists(HKEY_CURRENT_USER, "Software\\A\\B\\C"));
        // A root of 0 gives false and raises no error.
        QVERIFY(!Registry::CreateKey(0, "Software\\X")); // no root
        // The roots are separate: A was made under HKEY_CURRENT_USER and is not seen under
        // HKEY_LOCAL_MACHINE.
        QVERIFY(!Registry::KeyExists(HKEY_LOCAL_MACHINE, "Software\\A"));
    }
};

QTEST_MAIN(TestSettingsStore)
#include "test_settings_store.moc"
