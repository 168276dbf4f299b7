// An Access (.mdb) file, read-only, through unixODBC and the mdbtools driver: the one real .mdb file a
// Debian system carries (testodbc.mdb of the package fp-units-db-3.2.2), unpacked into this run's
// folder. Tables (the file's own "MSys" ones included), fields in order, rows, and the refusal to
// change anything.
#include "platform/AdoConnection.h"
#include "platform/AdoRecordset.h"
#include "platform/DaoDatabase.h"
#include "platform/DataErrors.h"
#include "platform/OdbcLink.h"
#include "platform/VbError.h"
#include "support/DataChecks.h"
#include "support/OdbcConfig.h"
#include "support/TestEnv.h"

#include <QFileInfo>
#include <QProcess>
#include <QtTest>

using namespace vb;

namespace {

const char* kPacked = "/usr/share/doc/fp-units-db/3.2.2/examples/odbc/testodbc.mdb.gz";

} // namespace

class TestDataAccessMdb : public QObject {
    Q_OBJECT

    QString m_path;

private slots:
    void initTestCase() {
        testenv::Init();
        testenv::odbc::Init();
        if (!QFileInfo::exists(QLatin1String(kPacked)))
            QSKIP("The sample Access file is missing: install the package fp-units-db-3.2.2 "
                  "(scripts/install-deps).");
        if (testenv::odbc::DriverLibrary(QStringLiteral("MDBTools")).isEmpty())
            QSKIP("The mdbtools ODBC driver is missing: install odbc-mdbtools (scripts/install-deps).");
        const QString folder = testenv::MakeFolder(QStringLiteral("mdb"));
        m_path = folder + QStringLiteral("/testodbc.mdb");
        QProcess gzip;
        gzip.setStandardOutputFile(m_path);
        gzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), QLatin1String(kPacked)});
        QVERIFY(gzip.waitForFinished(30000));
        QCOMPARE(gzip.exitCode(), 0);
        QVERIFY(QFileInfo(m_path).size() > 0);
    }
    void init() { testenv::ResetCase(); }

    void catalogue() {
        dao::Database db = dao::DBEngine::OpenDatabase(m_path, false, false, QStringLiteral(";pwd="));
        QVERIFY(db.ReadOnly());
        QStringList names;
        for (const dao::TableDef& t : db.TableDefs())
            names.append(t.Name());
        QVERIFY2(names.contains(QLatin1String("FPdev")), qPrintable(names.join(QLatin1Char(','))));
        QVERIFY2(names.contains(QLatin1String("MSysObjects")), qPrintable(names.join(QLatin1Char(','))));
        dao::TableDef dev = db.TableDefs(QStringLiteral("FPdev"));
        QStringList fields;
        QList<int> attributes;
        for (const dao::Field& f : dev.Fields()) {
            fields.append(f.Name());
            attributes.append(f.Attributes());
        }
        QCOMPARE(fields, (QStringList{"id", "UserName", "InstEmail"}));
        // The driver tells no keys: nothing is marked, no index.
        QCOMPARE(attributes, (QList<int>{1, 2, 2}));
        QVERIFY(dev.Indexes().isEmpty());
        QCOMPARE(testenv::ErrorOf([&] { dev.Indexes(QStringLiteral("PrimaryKey")); }),
                 int(data::daoErrItemNotFound));
        // The field names of some tables alone, as a listing part by part reads them, in a file opened
        // anew; a name the file lacks gives nothing.
        dao::Database again = dao::DBEngine::OpenDatabase(m_path, false, false, QStringLiteral(";pwd="));
        const QHash<QString, QStringList> some = again.FieldNames({"FPdev", "no such table"});
        QCOMPARE(some.keys(), QStringList{"FPdev"});
        QCOMPARE(some.value("FPdev"), fields);
    }

    void rows() {
        dao::Database db = dao::DBEngine::OpenDatabase(m_path);
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("FPdev"));
        QCOMPARE(rs.FieldNames(), (QStringList{"id", "UserName", "InstEmail"}));
        QStringList users;
        while (!rs.Eof()) {
            users.append(rs.Fields(QStringLiteral("id")).Value().toString() + QLatin1Char(' ') +
                         rs.Fields(QStringLiteral("UserName")).Value().toString());
            rs.MoveNext();
        }
        QCOMPARE(users.size(), 8);
        QCOMPARE(users.first(), QStringLiteral("1 Michael Van Canneyt"));
        QCOMPARE(testenv::ErrorOf([&] { db.OpenRecordset(QStringLiteral("Nothing")); }),
                 int(data::daoErrNoInputTable));
    }

    void pageConnectionStringsOpenReadOnly_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("Jet OLE DB") << "PROVIDER=Microsoft.Jet.OLEDB.4.0;DATA SOURCE=testodbc.mdb;";
        QTest::newRow("Access ODBC")
            << "PROVIDER=MSDASQL;DRIVER={Microsoft Access Driver (*.mdb)}; DBQ=testodbc.mdb;";
    }
    void pageConnectionStringsOpenReadOnly() {
        QFETCH(QString, text);
        ado::Connection c;
        c.SetBaseFolder(QFileInfo(m_path).absolutePath());
        c.Open(text);
        QVERIFY(c.ReadOnly());
        QCOMPARE(c.LocalConnectionString(), QStringLiteral("Driver=MDBTools;DBQ=%1;").arg(m_path));
        ado::Recordset rs = c.Execute(QStringLiteral("Select UserName from FPdev"));
        QCOMPARE(rs.Fields(0).Value().toString(), QStringLiteral("Michael Van Canneyt"));

        QString error;
        QVERIFY(testenv::ErrorOf([&] { c.Execute(QStringLiteral("Insert into FPdev (id) values (99)")); },
                                 &error) != 0);
        QVERIFY2(error.contains(m_path) && error.contains(QLatin1String("read-only")), qPrintable(error));
        ado::Recordset table;
        table.Open(QStringLiteral("Select * from FPdev"), c, ado::adOpenKeyset, ado::adLockOptimistic);
        QCOMPARE(testenv::ErrorOf([&] { table.AddNew(); }, &error), int(data::adErrFeatureNotAvailable));
        QVERIFY2(error.contains(m_path), qPrintable(error));
    }

    // The driver manager converts what it hands back for an ANSI driver such as this one: the link asks
    // for nothing back, so nothing of the driver's is read past its end (AddressSanitizer reported it).
    void driverConnectsAskingNothingBack() {
        QList<odbc::Diagnostic> failure;
        auto link =
            odbc::Link::Connect(odbc::OdbcAttribute(QStringLiteral("Driver"), QStringLiteral("MDBTools")) +
                                    odbc::OdbcAttribute(QStringLiteral("DBQ"), m_path),
                                5, failure);
        QVERIFY2(link, failure.isEmpty() ? "" : qPrintable(failure.first().text));
        odbc::Statement s(link);
        QVERIFY(s.Tables(QString(), QString(), QStringLiteral("FPdev"), QString()));
        QStringList names;
        while (s.Fetch())
            names.append(s.Text(3));
        QVERIFY2(names.contains(QLatin1String("FPdev")), qPrintable(names.join(QLatin1Char(','))));
    }
};

QTEST_MAIN(TestDataAccessMdb)
#include "test_data_access_mdb.moc"
