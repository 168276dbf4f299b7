// The settings store: case-insensitive names, typed values, atomic persistence, damaged files.
#include "platform/Registry.h"
#include "platform/VbError.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace vb;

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
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{ this is not json");
        f.close();
        Registry::Reload();
        QCOMPARE(GetSetting("Webrix", "Settings", "A", "none"), QString("none"));
        QVERIFY(QFileInfo::exists(Registry::StoreFile() + ".damaged"));
        SaveSetting("Webrix", "Settings", "B", "2");
        Registry::Reload();
        QCOMPARE(GetSetting("Webrix", "Settings", "B"), QString("2"));
    }

    void aFailedWriteLeavesTheOldFileWhole() {
        SaveSetting("Webrix", "Settings", "Keep", "old");
        QByteArray before = testenv::ReadFile(Registry::StoreFile());
        Registry::SetWriteFailure(true);
        bool raised = false;
        try {
            SaveSetting("Webrix", "Settings", "Keep", "new");
        } catch (const VbError&) {
            raised = true;
        }
        Registry::SetWriteFailure(false);
        QVERIFY(raised);
        QCOMPARE(testenv::ReadFile(Registry::StoreFile()), before);
    }

    void keysAndSubkeys() {
        QVERIFY(Registry::CreateKey(HKEY_CURRENT_USER, "Software\\A\\B\\C"));
        QVERIFY(Registry::KeyExists(HKEY_CURRENT_USER, "software\\a\\b"));
        QVERIFY(!Registry::DeleteKey(HKEY_CURRENT_USER, "Software\\A\\B")); // has a subkey
        QVERIFY(Registry::DeleteKey(HKEY_CURRENT_USER, "Software\\A\\B\\C"));
        QVERIFY(!Registry::KeyExists(HKEY_CURRENT_USER, "Software\\A\\B\\C"));
        QVERIFY(!Registry::CreateKey(0, "Software\\X")); // no root
        QVERIFY(!Registry::KeyExists(HKEY_LOCAL_MACHINE, "Software\\A"));
    }
};

QTEST_MAIN(TestSettingsStore)
#include "test_settings_store.moc"
