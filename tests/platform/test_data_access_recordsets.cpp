// Connections, recordsets and commands over real SQLite files through unixODBC and the SQLite3 driver:
// Null against empty text, moving past the ends, counts, fields by position and name, bound
// parameters that keep text verbatim, AddNew/Update, the missing-table number, and the connection
// strings generated pages carry.
#include "platform/AdoCommand.h"
#include "platform/AdoConnection.h"
#include "platform/AdoRecordset.h"
#include "platform/DataErrors.h"
#include "platform/VbError.h"
#include "support/DataChecks.h"
#include "support/OdbcConfig.h"
#include "support/SqliteFile.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;

namespace {

// Every row of a recordset, fields joined by "|", Null as "<null>".
QStringList rowsOf(ado::Recordset rs) {
    // Reading starts at the record the recordset stands on, not at the first one, so a caller that
    // has already moved gets only the rest.
    QStringList rows;
    while (!rs.Eof()) {
        QStringList fields;
        for (int i = 0; i < rs.Fields().Count(); ++i) {
            // An invalid QVariant is how a Null arrives. Empty text is a valid variant and comes
            // out as nothing between two bars, so the two stay distinct in the joined row.
            QVariant v = rs.Fields(i).Value();
            fields.append(v.isValid() ? v.toString() : QStringLiteral("<null>"));
        }
        rows.append(fields.join(QLatin1Char('|')));
        rs.MoveNext();
    }
    return rows;
}

} // namespace

// QtTest runs init() before each case and each data row, so the cases share no records: what one
// inserts or updates is gone when the next begins. A case usually opens its connection with
// open(), works through recordsets or commands, and sometimes reads the file again through
// testenv::QuerySqlite, which checks the stored data without going through the classes under test.
class TestDataAccessRecordsets : public QObject {
    Q_OBJECT

    QString m_folder;
    // Set by init() for the current case. open() connects to this path, and the checks that go
    // round ODBC read the same file.
    QString m_path;

    // Names the driver outright, so no provider string has to be translated;
    // connectionStringsOfPages covers that path. The connection takes its defaults, and a case
    // that needs another cursor location sets it afterwards.
    ado::Connection open() {
        ado::Connection c;
        c.Open(QStringLiteral("Driver=SQLite3;Database=") + m_path);
        return c;
    }

private slots:
    void initTestCase() {
        testenv::Init();
        testenv::odbc::Init();
    }
    void init() {
        testenv::ResetCase();
        m_folder = testenv::MakeFolder(QStringLiteral("rs"));
        QString error;
        // The name ends in .mdb but the content is SQLite, which the connection string cases rely
        // on. The three Items records differ on purpose: the first has Null text, the second has
        // empty text and Null in the other optional columns, the third is filled throughout.
        // Several cases count on these rows and their order by ID.
        m_path = testenv::MakeSqliteFile(
            m_folder + QStringLiteral("/Procedures.mdb"),
            QStringLiteral(
                "CREATE TABLE Categories (CatID INTEGER PRIMARY KEY AUTOINCREMENT, catName varchar(50) NOT "
                "NULL);"
                "CREATE TABLE Items (ID INTEGER PRIMARY KEY AUTOINCREMENT, ItemName TEXT, ItemText TEXT,"
                " CatID INTEGER, Price NUMERIC(10,2), Added DATE);"
                "INSERT INTO Categories (catName) VALUES ('Forms'), ('Tables');"
                "INSERT INTO Items (ItemName, ItemText, CatID, Price, Added) VALUES"
                " ('Null text', NULL, 1, 10.5, '2024-03-01'),"
                " ('Empty text', '', NULL, NULL, NULL),"
                " ('Plain', 'x', 2, 3, '2023-12-31');"),
            &error);
        // A failed check here makes QtTest skip the body of the case, so no case runs against a
        // half-made file.
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void nullIsNotEmptyText() {
        ado::Connection c = open();
        ado::Recordset rs = c.Execute(
            QStringLiteral("SELECT ItemName, ItemText, CatID, Price, Added FROM Items ORDER BY ID"));
        QVERIFY(rs.Fields(1).IsNull());
        QVERIFY(!rs.Fields(0).IsNull());
        // The column is selected as CatID, so finding it as CATID shows that lookup by name
        // ignores case.
        QCOMPARE(rs.Fields(QStringLiteral("CATID")).Value(), QVariant(qlonglong(1)));
        QCOMPARE(rs.Fields(QStringLiteral("Price")).Value().toDouble(), 10.5);
        // The value was inserted as the text '2024-03-01'; the declared column type DATE is what
        // turns it into a QDate.
        QCOMPARE(rs.Fields(QStringLiteral("Added")).Value(), QVariant(QDate(2024, 3, 1)));
        rs.MoveNext();
        QVERIFY(!rs.Fields(1).IsNull());
        // The type has to be checked as well as the text, because an invalid variant also converts
        // to an empty string and would pass the next comparison.
        QCOMPARE(rs.Fields(1).Value().typeId(), int(QMetaType::QString));
        QCOMPARE(rs.Fields(1).Value().toString(), QString());
        QVERIFY(rs.Fields(2).IsNull());
        QVERIFY(rs.Fields(3).IsNull());
        rs.MoveNext();
        // Two moves have been made, so the helper returns the third record alone.
        QCOMPARE(rowsOf(rs), QStringList{QStringLiteral("Plain|x|2|3|2023-12-31")});
    }

    void movingPastTheEnds() {
        ado::Connection c = open();
        // A condition that is never true still yields the columns, so the field count is 6 while
        // both end marks are set at once.
        ado::Recordset none = c.Execute(QStringLiteral("SELECT * FROM Items WHERE 1=0"));
        QVERIFY(none.Eof());
        QVERIFY(none.Bof());
        QCOMPARE(none.Fields().Count(), 6);
        QCOMPARE(testenv::ErrorOf([&] { none.Fields(0).Value(); }), int(data::adErrNoCurrentRecord));
        QCOMPARE(testenv::ErrorOf([&] { none.MoveNext(); }), int(data::adErrNoCurrentRecord));

        ado::Recordset rs = c.Execute(QStringLiteral("SELECT ItemName FROM Items ORDER BY ID"));
        QVERIFY(!rs.Bof());
        rs.MoveLast();
        QCOMPARE(rs.Fields(0).Value().toString(), QStringLiteral("Plain"));
        // The first step past the last record is allowed and only sets Eof; it is the next step
        // from there that raises the error. MovePrevious behaves the same way at the front with
        // Bof.
        rs.MoveNext();
        QVERIFY(rs.Eof());
        QCOMPARE(testenv::ErrorOf([&] { rs.MoveNext(); }), int(data::adErrNoCurrentRecord));
        rs.MoveFirst();
        QCOMPARE(rs.Fields(0).Value().toString(), QStringLiteral("Null text"));
        rs.MovePrevious();
        QVERIFY(rs.Bof());
        QCOMPARE(testenv::ErrorOf([&] { rs.MovePrevious(); }), int(data::adErrNoCurrentRecord));
        rs.Close();
        QCOMPARE(rs.State(), int(ado::adStateClosed));
        // On a closed recordset even asking for the end is an error, so a loop on Eof cannot
        // mistake a closed recordset for an empty one.
        QCOMPARE(testenv::ErrorOf([&] { rs.Eof(); }), int(data::adErrObjectClosed));
    }

    void recordCountByCursor_data() {
        QTest::addColumn<int>("cursorType");
        QTest::addColumn<int>("location");
        QTest::addColumn<qint64>("count");
        // A count of -1 means the number of records is not known, which is what a forward-only
        // server cursor reports. The last row leaves the cursor type unspecified, so there the
        // client location alone makes the count available.
        QTest::newRow("forward-only") << int(ado::adOpenForwardOnly) << int(ado::adUseServer) << qint64(-1);
        QTest::newRow("keyset") << int(ado::adOpenKeyset) << int(ado::adUseServer) << qint64(3);
        QTest::newRow("static") << int(ado::adOpenStatic) << int(ado::adUseServer) << qint64(3);
        QTest::newRow("client cursor") << int(ado::adOpenUnspecified) << int(ado::adUseClient) << qint64(3);
    }
    void recordCountByCursor() {
        QFETCH(int, cursorType);
        QFETCH(int, location);
        QFETCH(qint64, count);
        ado::Connection c = open();
        // The location is set on the connection before the recordset opens, and the recordset is
        // never told it directly; it has to pick it up from the connection.
        c.SetCursorLocation(location);
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM Items"), c, cursorType, ado::adLockReadOnly);
        QCOMPARE(rs.RecordCount(), count);
        // Counting leaves the recordset where it was.
        QCOMPARE(rs.Fields(QStringLiteral("ItemName")).Value().toString(), QStringLiteral("Null text"));
    }

    void fieldsByPositionAndName() {
        ado::Connection c = open();
        ado::Recordset rs;
        // With adCmdTable the source is a bare table name and not an SQL statement.
        rs.Open(QStringLiteral("Categories"), c, ado::adOpenKeyset, ado::adLockOptimistic, ado::adCmdTable);
        QCOMPARE(rs.FieldNames(), (QStringList{"CatID", "catName"}));
        // The lookup takes any case, but Name() gives back the spelling of the table's definition.
        QCOMPARE(rs.Fields(QStringLiteral("catname")).Name(), QStringLiteral("catName"));
        QCOMPARE(rs.Fields(0).Type(), int(ado::adInteger));
        QCOMPARE(rs.Fields(0).DefinedSize(), qint64(4));
        // The 50 comes from the declared varchar(50), not from the length of the stored text,
        // which is 5 for "Forms".
        QCOMPARE(rs.Fields(1).DefinedSize(), qint64(50));
        QString text;
        // The error comes from the lookup itself, before any value is read, and its text has to
        // carry the name that was asked for.
        QCOMPARE(testenv::ErrorOf([&] { rs.Fields(QStringLiteral("CatNames")); }, &text),
                 int(data::adErrItemNotFound));
        QVERIFY2(text.contains(QLatin1String("CatNames")), qPrintable(text));
        // Positions count from 0, so with two fields 2 is the first one out of range.
        QCOMPARE(testenv::ErrorOf([&] { rs.Fields(2); }), int(data::adErrItemNotFound));
    }

    void parametersKeepTextVerbatim_data() {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("two apostrophes") << QVariant(QStringLiteral("''"));
        QTest::newRow("two quotes") << QVariant(QStringLiteral("\"\""));
        QTest::newRow("mixed") << QVariant(QStringLiteral("Response.Write \"it's\" & '' & \"\"\"\""));
        QTest::newRow("line breaks and tabs") << QVariant(QStringLiteral("<%\r\n\tx = 1\r\n%>"));
        QTest::newRow("wide characters") << QVariant(QStringLiteral("Grüße – 日本語 – \U0001F600"));
        // A valid variant holding a QString of no characters, as against the invalid variant of
        // the next row, which is Null. The two must come back as different values.
        QTest::newRow("empty") << QVariant(QString(QLatin1String("")));
        QTest::newRow("null") << QVariant();
        // 20005 characters in all. The quotes sit at the very end, so a value cut short anywhere
        // fails the comparison.
        QTest::newRow("long") << QVariant(QString(20000, QLatin1Char('q')) + QStringLiteral("'end\""));
    }
    void parametersKeepTextVerbatim() {
        QFETCH(QVariant, value);
        ado::Connection c = open();
        ado::Command cmd;
        cmd.SetActiveConnection(c);
        cmd.SetCommandText(QStringLiteral("INSERT INTO Items (ItemName, ItemText, CatID) VALUES (?, ?, ?)"));
        // The statement has only question marks, so parameters are matched by the order in which
        // they are appended: ItemName, ItemText, CatID. The names given here are not the column
        // names and do not reorder anything.
        cmd.Parameters().Append(cmd.CreateParameter(QStringLiteral("name"), ado::adVarWChar,
                                                    ado::adParamInput, 50,
                                                    QStringLiteral("O'Brien \"snippet\"")));
        // The size is 0 for this long text type, yet the whole value must be stored, including the
        // row of 20005 characters.
        cmd.Parameters().Append(
            cmd.CreateParameter(QStringLiteral("text"), ado::adLongVarWChar, ado::adParamInput, 0, value));
        cmd.Parameters().Append(
            cmd.CreateParameter(QStringLiteral("cat"), ado::adInteger, ado::adParamInput, 0, 2));
        long long affected = 0;
        cmd.Execute(&affected);
        QCOMPARE(affected, 1LL);

        ado::Command read;
        read.SetActiveConnection(c);
        read.SetCommandText(QStringLiteral("SELECT ItemText, CatID FROM Items WHERE ItemName = ?"));
        // Values can also be handed straight to Execute without appending parameters; the null
        // pointer says that the affected count is not wanted.
        ado::Recordset rs = read.Execute(nullptr, {QStringLiteral("O'Brien \"snippet\"")});
        QVERIFY(!rs.Eof());
        // Compared as variants and not as strings, since toString() would make Null and empty text
        // look equal.
        QCOMPARE(rs.Fields(0).Value(), value);
        QCOMPARE(rs.Fields(1).Value(), QVariant(qlonglong(2)));
        // Stored exactly so, as the SQLite library itself reads it.
        if (value.isValid())
            QCOMPARE(testenv::QuerySqlite(
                         m_path, QStringLiteral("SELECT ItemText FROM Items ORDER BY ID DESC LIMIT 1")),
                     value.toString());
    }

    void addNewAndUpdate() {
        ado::Connection c = open();
        ado::Recordset rs;
        rs.Open(QStringLiteral("Select * from categories"), c, ado::adOpenDynamic, ado::adLockOptimistic);
        // AddNew opens a blank record that lives only in the recordset: its fields read as Null
        // until set, and nothing reaches the table before Update.
        rs.AddNew();
        QVERIFY(rs.EditingNew());
        QVERIFY(rs.Fields(QStringLiteral("catname")).IsNull());
        rs.Fields(QStringLiteral("catname")).SetValue(QStringLiteral("O'Neil \"quoted\" ''"));
        rs.Update();
        QVERIFY(!rs.EditingNew());
        // After Update the recordset stands on the record just added, so its fields can be read
        // without moving.
        QCOMPARE(rs.Fields(QStringLiteral("catname")).Value().toString(),
                 QStringLiteral("O'Neil \"quoted\" ''"));
        rs.Close();
        // Only catname was set; the 3 is the key that AUTOINCREMENT gave after the two records of
        // init().
        QCOMPARE(rowsOf(c.Execute(QStringLiteral("Select CatID, catName from categories order by CatID"))),
                 (QStringList{"1|Forms", "2|Tables", "3|O'Neil \"quoted\" ''"}));

        // A refused record (NOT NULL) is reported with the table's name; nothing is added.
        ado::Recordset again;
        again.Open(QStringLiteral("Select * from Categories"), c, ado::adOpenKeyset, ado::adLockOptimistic);
        // catName is left unset, and this is still accepted here; the NOT NULL rule is applied
        // only when Update sends the record.
        again.AddNew();
        QString text;
        QCOMPARE(testenv::ErrorOf([&] { again.Update(); }, &text), int(data::adErrIntegrity));
        QVERIFY2(text.contains(QLatin1String("Categories")), qPrintable(text));
        QCOMPARE(testenv::QuerySqlite(m_path, QStringLiteral("SELECT count(*) FROM Categories")),
                 QStringLiteral("3"));
    }

    void addNewRefused_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("lockType");
        // The first two rows are refused for their lock type, an unspecified one counting as
        // read-only. The join has an updatable lock type and is refused for its source, which is
        // more than one table.
        QTest::newRow("read-only") << "Select * from Categories" << int(ado::adLockReadOnly);
        QTest::newRow("provider's default") << "Select * from Categories" << int(ado::adLockUnspecified);
        QTest::newRow("a join")
            << "Select * from Items inner join Categories on Items.CatID = Categories.CatID"
            << int(ado::adLockOptimistic);
    }
    void addNewRefused() {
        QFETCH(QString, source);
        QFETCH(int, lockType);
        ado::Connection c = open();
        ado::Recordset rs;
        // Opening succeeds in all three rows; the refusal comes at the first attempt to write,
        // whether by AddNew or by setting a field of an existing record.
        rs.Open(source, c, ado::adOpenKeyset, lockType);
        QCOMPARE(testenv::ErrorOf([&] { rs.AddNew(); }), int(data::adErrFeatureNotAvailable));
        QCOMPARE(testenv::ErrorOf([&] { rs.Fields(0).SetValue(1); }), int(data::adErrFeatureNotAvailable));
    }

    void missingTableNumber() {
        ado::Connection c = open();
        QString text;
        int n = testenv::ErrorOf(
            [&] { c.Execute(QStringLiteral("Select CatName from Missing order by catname")); }, &text);
        QCOMPARE(n, int(data::adErrNoSuchTable));
        QVERIFY2(text.contains(QLatin1String("no such table")), qPrintable(text));
        // The failure is also kept in the connection's Errors(), and stays there until a later
        // statement succeeds, as the end of this case checks.
        QVERIFY(!c.Errors().isEmpty());
        ado::Recordset rs;
        QCOMPARE(testenv::ErrorOf([&] {
                     rs.Open(QStringLiteral("Select * from Missing"), c, ado::adOpenKeyset,
                             ado::adLockOptimistic);
                 }),
                 int(data::adErrNoSuchTable));
        // A failed Open leaves the recordset closed and not half open.
        QCOMPARE(rs.State(), int(ado::adStateClosed));
        c.Execute(QStringLiteral("Select * from Items"));
        QVERIFY(c.Errors().isEmpty());
    }

    void statementsWithoutRows() {
        ado::Connection c = open();
        // Starts at a value no statement can report, so the check proves that Execute wrote it.
        // The update reaches the records with CatID 1 and 2 and passes over the Null one, giving
        // 2.
        long long affected = -5;
        ado::Recordset rs =
            c.Execute(QStringLiteral("UPDATE Items SET CatID = 9 WHERE CatID IS NOT NULL"), &affected);
        QCOMPARE(affected, 2LL);
        // A statement that returns no rows still hands back a recordset, but a closed one, so
        // callers must look at State() before reading it.
        QCOMPARE(rs.State(), int(ado::adStateClosed));
        c.Execute(QStringLiteral("DELETE FROM Items WHERE ID = 99"), &affected);
        QCOMPARE(affected, 0LL);
    }

    void closedConnection() {
        ado::Connection c;
        QCOMPARE(c.State(), int(ado::adStateClosed));
        QCOMPARE(testenv::ErrorOf([&] { c.Execute(QStringLiteral("select 1")); }),
                 int(data::adErrInvalidConnection));
        QCOMPARE(testenv::ErrorOf([&] { c.Close(); }), int(data::adErrObjectClosed));
        ado::Command cmd;
        cmd.SetCommandText(QStringLiteral("select 1"));
        QCOMPARE(testenv::ErrorOf([&] { cmd.Execute(); }), int(data::adErrInvalidConnection));
        c = open();
        ado::Recordset rs = c.Execute(QStringLiteral("select ItemName from Items"));
        QCOMPARE(rs.Fields(0).Value().toString(), QStringLiteral("Null text"));
        c.Close();
        // What was read stays; reading on is refused, not taken for the end of the records.
        QCOMPARE(rs.Fields(0).Value().toString(), QStringLiteral("Null text"));
        QString text;
        QCOMPARE(testenv::ErrorOf(
                     [&] {
                         // Both calls stand in one lambda because the refusal may come from either
                         // of them; what matters is that Eof never quietly answers true.
                         rs.MoveNext();
                         rs.Eof();
                     },
                     &text),
                 int(data::adErrUnspecified));
        QVERIFY2(text.contains(QLatin1String("The connection is closed.")), qPrintable(text));
        // The closed connection runs nothing; it opens again with the string it had.
        QCOMPARE(testenv::ErrorOf([&] { c.Execute(QStringLiteral("select 1")); }),
                 int(data::adErrInvalidConnection));
        QCOMPARE(testenv::ErrorOf([&] { c.Open(); }), 0);
        QCOMPARE(testenv::ErrorOf([&] { c.Open(); }), int(data::adErrObjectOpen));
    }

    void connectionStringsOfPages_data() {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("text");
        QTest::newRow("Jet OLE DB") << ""
                                    << "PROVIDER=Microsoft.Jet.OLEDB.4.0;DATA SOURCE=data/Procedures.mdb;";
        QTest::newRow("Jet 3.51") << ""
                                  << "PROVIDER=Microsoft.Jet.OLEDB.3.51;Data Source=data/Procedures.mdb";
        // Here the provider is set as a property and the text names only the file; in the other
        // rows the text carries its own provider.
        QTest::newRow("provider property") << "Microsoft.Jet.OLEDB.4.0"
                                           << "Data Source=data/Procedures.mdb";
        QTest::newRow("Access ODBC")
            << ""
            << "PROVIDER=MSDASQL;DRIVER={Microsoft Access Driver (*.mdb)}; DBQ=data/Procedures.mdb;";
        // The path must lose its quotes before it is joined to the folder. The last value contains
        // a bare semicolon, which leaves a piece without an equals sign, and the file must open
        // all the same.
        QTest::newRow("quoted path")
            << ""
            << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"data/Procedures.mdb\";"
               "Jet OLEDB:Database Password=se;cret";
    }
    void connectionStringsOfPages() {
        QFETCH(QString, provider);
        QFETCH(QString, text);
        const QString site = testenv::MakeFolder(QStringLiteral("site"));
        QVERIFY(QDir().mkpath(site + QStringLiteral("/data")));
        QVERIFY(QFile::copy(m_path, site + QStringLiteral("/data/Procedures.mdb")));
        ado::Connection c;
        // Provider and base folder have to be set before Open, which uses them to read the string
        // and to resolve the relative path.
        c.SetProvider(provider);
        c.SetBaseFolder(site);
        c.Open(text);
        QCOMPARE(c.FilePath(), site + QStringLiteral("/data/Procedures.mdb"));
        // The string asks for Jet or Access, but the file holds SQLite data, so the SQLite3 driver
        // is chosen. A real Access file leads to MDBTools instead.
        QVERIFY2(c.LocalConnectionString().startsWith(QLatin1String("Driver=SQLite3;")),
                 qPrintable(c.LocalConnectionString()));
        // NoCreat=1 keeps the SQLite driver from creating an empty database when the file does not
        // exist.
        QVERIFY(c.LocalConnectionString().contains(QLatin1String("NoCreat=1")));
        QCOMPARE(rowsOf(c.Execute(QStringLiteral("Select catName from Categories order by catname"))),
                 (QStringList{"Forms", "Tables"}));

        // The same string against a folder without the file: the provider's message with the full path.
        ado::Connection missing;
        missing.SetProvider(provider);
        // This folder is never made, so the file cannot be there; the expected message shows the
        // relative path already joined to it.
        missing.SetBaseFolder(m_folder + QStringLiteral("/elsewhere"));
        QString error;
        QCOMPARE(testenv::ErrorOf([&] { missing.Open(text); }, &error), int(data::adErrUnspecified));
        QCOMPARE(error, QStringLiteral("Could not find file '%1'.")
                            .arg(m_folder + QStringLiteral("/elsewhere/data/Procedures.mdb")));
    }

    void fileThatIsNoDatabase() {
        // The file exists but is no database, so the message differs from that of a missing file.
        // The path is absolute, and no base folder is needed.
        QString path = testenv::WriteFile(m_folder + QStringLiteral("/page.mdb"), "<html></html>");
        ado::Connection c;
        QString error;
        QCOMPARE(testenv::ErrorOf(
                     [&] { c.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path); },
                     &error),
                 int(data::adErrUnspecified));
        QCOMPARE(error, QStringLiteral("Unrecognized database format '%1'.").arg(path));
        // The failed open must leave the file byte for byte as it was.
        QCOMPARE(testenv::ReadFile(path), QByteArray("<html></html>"));
    }

    void wideNames() {
        ado::Connection c = open();
        // The name is wrapped in double quotes and a quote inside it is doubled, so Bü"cher
        // becomes "Bü""cher".
        QCOMPARE(c.QuoteIdentifier(QStringLiteral("Bü\"cher")), QStringLiteral("\"Bü\"\"cher\""));
        c.Execute(QStringLiteral("CREATE TABLE %1 (\"Titel – Ω\" TEXT)")
                      .arg(c.QuoteIdentifier(QStringLiteral("Bücher"))));
        ado::Command cmd;
        cmd.SetActiveConnection(c);
        cmd.SetCommandText(QStringLiteral("INSERT INTO \"Bücher\" VALUES (?)"));
        cmd.Execute(nullptr, {QStringLiteral("Straße")});
        ado::Recordset rs;
        rs.Open(QStringLiteral("Select * from \"Bücher\""), c, ado::adOpenKeyset, ado::adLockOptimistic);
        QCOMPARE(rs.FieldNames(), QStringList{QStringLiteral("Titel – Ω")});
        // The column is declared with a capital omega and asked for with a small one, so ignoring
        // case has to work beyond ASCII.
        QCOMPARE(rs.Fields(QStringLiteral("titel – ω")).Value().toString(), QStringLiteral("Straße"));
        rs.AddNew();
        rs.Fields(0).SetValue(QStringLiteral("Ärger"));
        rs.Update();
        // The first value came in as a bound parameter and the second through AddNew and Update;
        // the SQLite library must read both back as the same wide text.
        QCOMPARE(testenv::QuerySqlite(
                     m_path, QStringLiteral("SELECT group_concat(\"Titel – Ω\", ',') FROM \"Bücher\"")),
                 QStringLiteral("Straße,Ärger"));
    }
};

// Supplies main(). The .moc include after it has to stay, because the Q_OBJECT class is defined in
// a .cpp file.
QTEST_MAIN(TestDataAccessRecordsets)
#include "test_data_access_recordsets.moc"
