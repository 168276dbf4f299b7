// The registry access class: typed round trips, enumerations, associations and numbered errors.
#include "platform/App.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/VbError.h"
#include "settings/cRegistry.h"
#include "shell/mdlMain.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;

// Builds an object that points at one place without touching the store: KeyExists() can still be
// false afterwards. An empty value name means the key's default value, which the association tests
// read this way. The value type is left unset, so a caller that writes must set it first.
static cRegistry at(qint32 root, const QString& section, const QString& value = QString()) {
    cRegistry r;
    r.SetClassKey(root);
    r.SetSectionKey(section);
    r.SetValueKey(value);
    return r;
}

// Reads through Registry directly, so a test sees the type and bytes really stored and not what
// cRegistry makes of them. A result of 999 means that the query found no value and left the type
// alone.
static std::uint32_t storedType(qint32 root, const QString& section, const QString& name,
                                QByteArray* data = nullptr) {
    std::uint32_t type = 999;
    QByteArray d;
    Registry::QueryValue(root, section, name, type, d);
    if (data) *data = d;
    return type;
}

// Runs fn, expecting a VbError; returns it.
template <class F> static VbError expectError(F fn) {
    // Only a VbError is caught; an exception of another type goes on to the caller.
    try {
        fn();
    } catch (const VbError& e) {
        return e;
    }
    QTest::qFail("no error was raised", __FILE__, __LINE__);
    // qFail records the failure but does not normally leave this function, so something must be
    // returned. Number 0 matches none of the numbers the tests compare with.
    return VbError(0);
}

// The tests share one registry store and often the same section, so testenv::ResetCase before each
// test and distinct value names keep them apart. Writes made through cRegistry are checked with
// storedType, and values that cRegistry does not write itself are put in with Registry::SetValue
// and read back through the class.
class TestCRegistry : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }

    void newObjectReadsEmpty() {
        cRegistry r;
        // With no root, section or value name set, reading gives an invalid QVariant and raises
        // nothing.
        QVERIFY(!r.Value().isValid());
        QCOMPARE(r.ClassKey(), 0);
        QVERIFY(!r.KeyExists());
    }

    void missingValueGivesDefaultAndKeepsType() {
        cRegistry r = at(HKEY_CURRENT_USER, "Software\\T", "nope");
        r.SetDefault(QString("dflt"));
        // Set before the read so that the last check means something: a read that finds nothing
        // must leave the type as it was, while a successful read replaces it with the stored one.
        r.SetValueType(REG_SZ);
        QCOMPARE(r.Value().toString(), QString("dflt"));
        QCOMPARE(r.ValueType(), qint32(REG_SZ));
    }

    void dwordRoundTrip() {
        cRegistry r = at(HKEY_CURRENT_USER, "Software\\T\\New\\Deep", "Count");
        r.SetValueType(REG_DWORD);
        r.SetValue(QVariant::fromValue<qint16>(8)); // creates every missing key
        QByteArray data;
        QCOMPARE(storedType(HKEY_CURRENT_USER, "Software\\T\\New\\Deep", "Count", &data),
                 std::uint32_t(REG_DWORD));
        // The 16-bit 8 is widened to four bytes, lowest byte first.
        QCOMPARE(data, QByteArray("\x08\x00\x00\x00", 4));
        // Set wrong on purpose. Reading goes by the stored type, so the value still comes back as
        // an Int and ValueType() turns to REG_DWORD.
        r.SetValueType(REG_SZ);
        QVariant v = r.Value();
        QCOMPARE(v.typeId(), int(QMetaType::Int));
        QCOMPARE(v.toInt(), 8);
        QCOMPARE(r.ValueType(), qint32(REG_DWORD));
    }

    void dwordTypeIgnoresTexts() {
        cRegistry r = at(HKEY_CURRENT_USER, "Software\\T", "Text");
        r.SetValueType(REG_DWORD);
        r.SetValue(QString("12")); // writes nothing, raises nothing
        QCOMPARE(storedType(HKEY_CURRENT_USER, "Software\\T", "Text"), 999u);
    }

    void bigEndian() {
        cRegistry r = at(HKEY_CURRENT_USER, "Software\\T", "BE");
        r.SetValueType(REG_DWORD_BIG_ENDIAN);
        r.SetValue(QVariant::fromValue<qint32>(256));
        QByteArray data;
        // Writing with the big-endian type stores an ordinary REG_DWORD: 256 is 0x100, so lowest
        // byte first it is 00 01 00 00.
        QCOMPARE(storedType(HKEY_CURRENT_USER, "Software\\T", "BE", &data), std::uint32_t(REG_DWORD));
        QCOMPARE(data, QByteArray("\x00\x01\x00\x00", 4));
        // The class does not store this type, so the value goes in directly. Here the bytes 00 00
        // 01 00 are read highest first and also make 256. The explicit length of 4 is needed
        // because the literal holds null bytes.
        Registry::SetValue(HKEY_CURRENT_USER, "Software\\T", "Stored", REG_DWORD_BIG_ENDIAN,
                           QByteArray("\x00\x00\x01\x00", 4));
        r.SetValueKey("Stored");
        QCOMPARE(r.Value().toInt(), 256);
    }

    void textTypes_data() {
        QTest::addColumn<int>("asType");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stored");
        // The text decides between the two string types, not the type asked for: two percent signs
        // with something between them give REG_EXPAND_SZ, while a single sign or an adjacent pair
        // gives REG_SZ.
        QTest::newRow("percent pair") << int(REG_SZ) << "%WINDIR%\\x" << int(REG_EXPAND_SZ);
        QTest::newRow("one percent") << int(REG_EXPAND_SZ) << "100%" << int(REG_SZ);
        QTest::newRow("adjacent") << int(REG_EXPAND_SZ) << "%%" << int(REG_SZ);
        QTest::newRow("plain") << int(REG_SZ) << "/web/a.asp" << int(REG_SZ);
        QTest::newRow("empty") << int(REG_SZ) << "" << int(REG_SZ);
    }
    void textTypes() {
        QFETCH(int, asType);
        QFETCH(QString, text);
        QFETCH(int, stored);
        cRegistry r = at(HKEY_CURRENT_USER, "Software\\T", "S");
        r.SetValueType(asType);
        r.SetValue(text);
        QByteArray data;
        QCOMPARE(storedType(HKEY_CURRENT_USER, "Software\\T", "S", &data), std::uint32_t(stored));
        // The data is the UTF-8 text and one null, so the empty text still stores one byte.
        QCOMPARE(data, text.toUtf8() + QByteArray(1, '\0'));
        // Value() would expand the row with %WINDIR%, so only the unexpanded reading can be
        // compared with the text written.
        QCOMPARE(r.ValueUnexpanded().toString(), text);
    }

    void expandableTextsExpandOnRead() {
        qputenv("WEBRIX_REG_TEST", "/opt/x");
        cRegistry r = at(HKEY_CURRENT_USER, "Software\\T", "E");
        r.SetValueType(REG_SZ);
        r.SetValue(QString("%WEBRIX_REG_TEST%/bin"));
        QCOMPARE(r.Value().toString(), QString("/opt/x/bin"));
        QCOMPARE(r.ValueUnexpanded().toString(), QString("%WEBRIX_REG_TEST%/bin"));
        // The object was set to REG_SZ, but the percent pair made the stored type REG_EXPAND_SZ
        // and the read took that over.
        QCOMPARE(r.ValueType(), qint32(REG_EXPAND_SZ));
    }

    void multiStringAndBinary() {
        Registry::CreateKey(HKEY_CURRENT_USER, "Software\\T");
        Registry::SetValue(HKEY_CURRENT_USER, "Software\\T", "M", REG_MULTI_SZ, QByteArray("a\0b\0\0", 5));
        cRegistry r = at(HKEY_CURRENT_USER, "Software\\T", "M");
        // Of the five stored bytes only the last null, the one that closes the list, is dropped.
        // The null after each string stays as its separator.
        QCOMPARE(r.Value().toString(), QString("a") + QChar(0) + "b" + QChar(0));
        // A null in the middle and a byte of 0xff would be cut or changed if the data passed
        // through a text conversion.
        QByteArray bytes("\x01\x00\xff\x10", 4);
        r.SetValueKey("B");
        r.SetValueType(REG_BINARY);
        r.SetValue(bytes);
        QVariant v = r.Value();
        QCOMPARE(v.typeId(), int(QMetaType::QByteArray));
        QCOMPARE(v.toByteArray(), bytes);
        // What Value() returned must be accepted by SetValue() as it is, leaving the same bytes in
        // the store.
        r.SetValue(v);
        QByteArray data;
        storedType(HKEY_CURRENT_USER, "Software\\T", "B", &data);
        QCOMPARE(data, bytes);
    }

    void errorsCarryTheirNumbersAndTexts() {
        const QString source = "webrix.cRegistry";
        cRegistry binary = at(HKEY_CURRENT_USER, "Software\\T", "B");
        binary.SetValueType(REG_BINARY);
        // REG_BINARY takes bytes only, and a text raises an error. A text given to REG_DWORD, by
        // contrast, is ignored silently.
        VbError e = expectError([&] { binary.SetValue(QString("text")); });
        QCOMPARE(e.Number(), 26001);

        cRegistry bad = at(HKEY_CURRENT_USER, "Software\\T", "V");
        // REG_MULTI_SZ can be read but not written through SetValue, which makes it a simple way
        // to reach the numbered error.
        bad.SetValueType(REG_MULTI_SZ);
        e = expectError([&] { bad.SetValue(QString("x")); });
        QCOMPARE(e.Number(), qint32(0x800469A9u));
        // The same number in signed form: 0x469A9 is 289193, and -2147483648 + 289193 =
        // -2147194455. The root in the message is signed too, HKEY_CURRENT_USER being 0x80000001,
        // or -2147483647.
        QCOMPARE(e.Number(), -2147194455);
        QCOMPARE(e.Source(), source);
        QCOMPARE(e.Description(), QString("Failed to set registry value Key: '-2147483647',Section: "
                                          "'Software\\T',Key: 'V' to value: 'x'"));

        // With a root of 0 the write fails with 26001, yet the description is worded like that of
        // the other write failure, so the number is what tells the two apart.
        cRegistry noRoot = at(0, "Software\\T", "V");
        noRoot.SetValueType(REG_SZ);
        e = expectError([&] { noRoot.SetValue(QString("x")); });
        QCOMPARE(e.Number(), 26001);
        QCOMPARE(
            e.Description(),
            QString("Failed to set registry value Key: '0',Section: 'Software\\T',Key: 'V' to value: 'x'"));
        e = expectError([&] { noRoot.CreateKey(); });
        QCOMPARE(e.Description(), QString("Failed to create registry Key: 'Software\\T"));

        cRegistry missing = at(HKEY_CURRENT_USER, "Software\\Missing", "V");
        e = expectError([&] { missing.DeleteKey(); });
        QCOMPARE(e.Description(),
                 QString("Failed to delete registry Key: '-2147483647',Section: 'Software\\Missing"));
        e = expectError([&] { missing.DeleteValue(); });
        QCOMPARE(e.Description(),
                 QString("Failed to open key '-2147483647',Section: 'Software\\Missing' for delete access"));
        // DeleteValue has two ways to fail. With the key missing it cannot open it; once the key
        // exists, it opens but finds no value, and the message changes.
        Registry::CreateKey(HKEY_CURRENT_USER, "Software\\Missing");
        e = expectError([&] { missing.DeleteValue(); });
        QCOMPARE(
            e.Description(),
            QString("Failed to delete registry Key: '-2147483647',Section: 'Software\\Missing',Key: 'V"));
    }

    void enumerations() {
        cRegistry r = at(HKEY_CURRENT_USER, "Software\\Enum");
        // The stale name and the count of 9 show that the outputs are reset even when there is
        // nothing to list. A missing key counts as an empty one, so the call still returns true.
        QStringList names{"stale"};
        qint32 count = 9;
        QVERIFY(r.EnumerateValues(names, count)); // missing key
        QCOMPARE(count, 0);
        QVERIFY(names.isEmpty());
        r.SetValueType(REG_SZ);
        for (const char* n : {"Zeta", "Alpha", "Mid"}) {
            r.SetValueKey(n);
            r.SetValue(QString(n));
        }
        QVERIFY(r.EnumerateValues(names, count));
        QCOMPARE(count, 3);
        // Names come back in the order they were written, not sorted.
        QCOMPARE(names, (QStringList{"Zeta", "Alpha", "Mid"}));
        Registry::CreateKey(HKEY_CURRENT_USER, "Software\\Enum\\One");
        // A name of 300 characters is over the 255 limit and ends the listing there. Three is
        // short enough but comes after it, so it is not reached, and the call still returns true.
        Registry::CreateKey(HKEY_CURRENT_USER, "Software\\Enum\\" + QString(300, 'x'));
        Registry::CreateKey(HKEY_CURRENT_USER, "Software\\Enum\\Three");
        QVERIFY(r.EnumerateSections(names, count));
        QCOMPARE(count, 1); // stops at the name that does not fit 255 characters
        QCOMPARE(names, QStringList{"One"});
    }

    void exeAssociation() {
        cRegistry r;
        r.CreateEXEAssociation("/usr/bin/webrix", "Webrix.asp", "ASP page", "asp", "", false, "", false, "",
                               false, "", 0);
        // The association is written twice, directly under HKEY_CLASSES_ROOT and under
        // SOFTWARE\Classes of HKEY_LOCAL_MACHINE, so each prefix is paired with its root and both
        // copies get the same checks.
        for (const QString& prefix : {QString(), QString("SOFTWARE\\Classes\\")}) {
            qint32 root = prefix.isEmpty() ? HKEY_CLASSES_ROOT : HKEY_LOCAL_MACHINE;
            cRegistry q = at(root, prefix + ".asp");
            QCOMPARE(q.Value().toString(), QString("Webrix.asp"));
            q.SetSectionKey(prefix + "Webrix.asp");
            QCOMPARE(q.Value().toString(), QString("ASP page"));
            q.SetSectionKey(prefix + "Webrix.asp\\shell\\open");
            QCOMPARE(q.Value().toString(), QString("&Open"));
            q.SetSectionKey(prefix + "Webrix.asp\\shell\\open\\command");
            // The program path came without quotes and gets them here; the path that already has
            // quotes, further down, is not quoted again.
            QCOMPARE(q.Value().toString(), QString("\"/usr/bin/webrix\" \"%1\""));
            q.SetSectionKey(prefix + "Webrix.asp\\DefaultIcon");
            QCOMPARE(q.Value().toString(), QString("\"/usr/bin/webrix\",0"));
            QVERIFY(!at(root, prefix + "Webrix.asp\\shell\\print").KeyExists());
        }
        // The call leaves the object on the last place it wrote to, while the section key lacks
        // the SOFTWARE\Classes prefix. Code that goes on using the object must set its keys again.
        QCOMPARE(r.ClassKey(), qint32(HKEY_LOCAL_MACHINE));
        QCOMPARE(r.SectionKey(), QString("Webrix.asp\\DefaultIcon"));

        cRegistry noIcon;
        // An icon index of -1 means no DefaultIcon key at all, while 0 wrote the path followed by
        // ",0". The one true flag asks for the print command, which adds /p before the file name.
        noIcon.CreateEXEAssociation("\"/opt/w\"", "W.htm", "Page", "htm", "", true, "", false, "", false, "",
                                    -1);
        QVERIFY(!at(HKEY_CLASSES_ROOT, "W.htm\\DefaultIcon").KeyExists());
        QCOMPARE(at(HKEY_CLASSES_ROOT, "W.htm\\shell\\print\\command").Value().toString(),
                 QString("\"/opt/w\" /p \"%1\""));

        VbError e = expectError([&] {
            // Entries come in threes: the key name, the menu text and the command. Four do not
            // divide so, and this error comes first although the class is not found under the
            // current root either.
            r.CreateAdditionalEXEAssociations("Webrix.asp", {"a", "b", "c", "d"});
        });
        QCOMPARE(e.Number(), qint32(0x800469ACu));
        // Right after the association the class key is HKEY_LOCAL_MACHINE, where the class stands only below
        // SOFTWARE\Classes.
        e = expectError([&] {
            r.CreateAdditionalEXEAssociations("Webrix.asp", {"edit", "&Edit", "webrix -e"});
        });
        QCOMPARE(e.Number(), qint32(0x800469ADu));
        QCOMPARE(e.Description(),
                 QString("Error - attempt to create additional associations before class defined."));
        // With the root set back the class is found, and the new command is again written under
        // both roots.
        r.SetClassKey(HKEY_CLASSES_ROOT);
        r.CreateAdditionalEXEAssociations("Webrix.asp", {"edit", "&Edit", "webrix -e"});
        QCOMPARE(at(HKEY_CLASSES_ROOT, "Webrix.asp\\shell\\edit\\command").Value().toString(),
                 QString("webrix -e"));
        QCOMPARE(at(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\Webrix.asp\\shell\\edit").Value().toString(),
                 QString("&Edit"));
    }

    // A settings store that cannot be read is kept aside and every setting starts over: the start after it
    // says so once, naming the file kept aside; the next start, on the new store, says nothing.
    void aDamagedStoreIsToldOfOnce_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("cut short") << QByteArray("{\"format\": 1, \"roots\": {\"HKEY_CURR");
        // The length is given because the first byte is a null, which would otherwise end the
        // array at once.
        QTest::newRow("not JSON") << QByteArray("\x00\x01 garbage", 10);
        // This is valid JSON but an array, so it must be refused for its shape and not for its
        // syntax.
        QTest::newRow("not an object") << QByteArray("[1, 2]");
    }
    void aDamagedStoreIsToldOfOnce() {
        QFETCH(QByteArray, bytes);
        const QString store = Registry::StoreFile();
        // The bytes must be on disk before Reload, which makes the registry read the file again as
        // a new start would.
        testenv::WriteFile(store, bytes);
        Registry::Reload();
        QCOMPARE(GetSetting("Webrix", "Settings", "MainWidth", "none"), QString("none"));
        // This save goes to a new store under the old name. The comparison with the kept file
        // below shows that it did not overwrite the damaged bytes.
        SaveSetting("Webrix", "Settings", "MainWidth", "9000");
        mdlMain::ReportDamagedSettings();
        QCOMPARE(Dialogs::MessageBoxes().size(), 1);
        QCOMPARE(Dialogs::MessageBoxes()[0].prompt,
                 "The settings in " + store +
                     " could not be read, so every setting starts over from its default.\r\n"
                     "The damaged file is kept as " +
                     store + ".damaged.");
        QCOMPARE(Dialogs::MessageBoxes()[0].buttons, int(vbOKOnly | vbExclamation));
        QCOMPARE(testenv::ReadFile(store + ".damaged"), bytes);
        // The report is made once: the number of message boxes stays at 1 here and also after the
        // next reload.
        mdlMain::ReportDamagedSettings();
        QCOMPARE(Dialogs::MessageBoxes().size(), 1);
        // The next start.
        Registry::Reload();
        // Reload discards what was in memory, so finding 9000 shows that the save reached the new
        // file.
        QCOMPARE(GetSetting("Webrix", "Settings", "MainWidth"), QString("9000"));
        mdlMain::ReportDamagedSettings();
        QCOMPARE(Dialogs::MessageBoxes().size(), 1);
        QFile::remove(store + ".damaged");
    }

    // Settings whose file the program cannot use, and a program folder that takes no files (a read-only
    // home): one message names both and says what the program does; the program folder is then a copy in
    // the temporary folder, with the shipped files, and the settings live in memory.
    void settingsAndProgramFolderThatTakeNoFilesAreToldOfInOneMessage() {
        // These variables belong to the whole process and later tests use them, so they are put
        // back at the end.
        const QByteArray keepConfig = qgetenv("XDG_CONFIG_HOME"), keepData = qgetenv("XDG_DATA_HOME"),
                         keepHome = qgetenv("WEBRIX_HOME");
        const QString root = testenv::MakeFolder("home that takes no files");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
        // mkpath makes the last part a folder too, so a folder stands where the settings file
        // belongs.
        QVERIFY(QDir().mkpath(root + "/config/webrix/registry.json"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
        // The opposite obstacle: an ordinary file stands where the program folder belongs.
        testenv::WriteFile(root + "/data/webrix", "a file");
        // With this variable gone the program folder is looked for under XDG_DATA_HOME. ResetPath
        // and Reload must follow the changes so that both places are worked out afresh.
        qunsetenv("WEBRIX_HOME");
        App().ResetPath();
        Registry::Reload();
        const QString program = App().Path();
        SaveSetting("Webrix", "Settings", "MainWidth", "9000");
        mdlMain::ReportDamagedSettings();
        // The second call must add nothing; the list compared below holds a single prompt for both
        // troubles.
        mdlMain::ReportDamagedSettings();
        const QString store = root + "/config/webrix/registry.json";
        QStringList shown;
        for (const Dialogs::Shown& box : Dialogs::MessageBoxes())
            shown << box.prompt;
        QCOMPARE(shown,
                 QStringList{"The settings file " + store +
                             " is a folder, not a file: Webrix starts from its default settings, keeps "
                             "the settings changed now until it ends, and leaves the folder as it "
                             "is.\r\n\r\nThe program folder " +
                             root + "/data/webrix cannot take files (" + root +
                             "/data/webrix is a file, not a folder): Webrix works from a copy of it in " +
                             program +
                             " until it ends, so what it saves there now (code library entries among "
                             "them) is not kept."});
        QCOMPARE(Dialogs::MessageBoxes()[0].buttons, int(vbOKOnly | vbExclamation));
        // The fallback is a working copy in the temporary folder, and html.xml in it shows that
        // the shipped files came along.
        QCOMPARE(program, ProductTempFolder() + "/program");
        QVERIFY(QFileInfo(program + "/common/html.xml").isFile());
        // The settings path is still a folder, so this value can only have come from memory.
        QCOMPARE(GetSetting("Webrix", "Settings", "MainWidth"), QString("9000"));
        QVERIFY(QFileInfo(store).isDir());
        QCOMPARE(testenv::ReadFile(root + "/data/webrix"), QByteArray("a file"));
        qputenv("XDG_CONFIG_HOME", keepConfig);
        qputenv("XDG_DATA_HOME", keepData);
        qputenv("WEBRIX_HOME", keepHome);
        // Comes after the variables are restored, so that the next App().Path() does not return
        // the temporary copy, which is then deleted.
        App().ResetPath();
        QDir(program).removeRecursively();
    }
};

QTEST_MAIN(TestCRegistry)
#include "test_cregistry.moc"
