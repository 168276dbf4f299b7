// The code library on a real SQLite file through the ODBC driver: the Code Library pane's tree (an empty
// library, one without categories, categories with uncategorised items), its insertion, and the file
// it makes or refuses.
#include "base/mdlUtil.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/FirstDrawing.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/OdbcConfig.h"
#include "support/SqliteFile.h"
#include "support/TestEnv.h"
#include "toolbox/CodeLibrary.h"
#include "toolbox/CodeLibraryReadAhead.h"
#include "toolbox/frmCode.h"
#include "writing/mdlColor.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <sqlite3.h>

using vb::Node;

namespace {

const QString kItems =
    "CREATE TABLE Items (ID INTEGER PRIMARY KEY AUTOINCREMENT, ItemName VARCHAR(50), ItemText TEXT);";
const QString kCategories =
    "CREATE TABLE Categories (CatID INTEGER PRIMARY KEY AUTOINCREMENT, catName VARCHAR(50) "
    "NOT NULL); ALTER TABLE Items ADD COLUMN CatID INTEGER NULL;";

frmCode& pane() {
    frmMain::instance();
    return frmCode::instance();
}

// A library of the test's own, the pane's tree built from it.
void library(const QString& sql) {
    QString error;
    testenv::MakeSqliteFile(CodeLibrary::Path(), sql, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    pane().LoadTree();
}

// The tree as "text" per node, children indented by two blanks, with the picture after a "/".
QStringList shape() {
    QStringList out;
    vb::TreeView& tree = *pane().tvwCode;
    for (int i = 1; i <= tree.Nodes.Count(); ++i) {
        const Node n = tree.Nodes.Item(i);
        out << (n.Parent().IsNull() ? QString() : QStringLiteral("  ")) + n.Text() + "/" + n.Image();
    }
    return out;
}

Node nodeNamed(const QString& text) {
    vb::TreeView& tree = *pane().tvwCode;
    for (int i = 1; i <= tree.Nodes.Count(); ++i)
        if (tree.Nodes.Item(i).Text() == text) return tree.Nodes.Item(i);
    return Node();
}

void doubleClick(const QString& text) {
    const Node node = nodeNamed(text);
    QVERIFY2(!node.IsNull(), qPrintable(text));
    pane().tvwCode->SetSelectedItem(node);
    pane().tvwCode_DblClick();
}

const QString kPlaceholder = "(Open Code Librarian (F6) to Create Code Categories)";

} // namespace

class TestCodeLibrary : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        testenv::Init();
        testenv::odbc::Init();
    }
    void init() {
        testenv::ResetCase();
        QFile::remove(CodeLibrary::Path());
    }
    void cleanup() {
        testenv::CloseAllEditors();
        QFile::remove(CodeLibrary::Path());
    }

    // No file: the library is made, with Items, and upgraded; the tree holds the placeholder alone.
    void aMissingLibraryIsMade() {
        pane().LoadTree();
        QCOMPARE(shape(), QStringList{kPlaceholder + "/cylinder"});
        QVERIFY(vb::Dialogs::MessageBoxes().isEmpty());
        QCOMPARE(CodeLibrary::Path(), mdlUtil::AppFolder() + "Procedures.mdb");
        QCOMPARE(testenv::QuerySqlite(CodeLibrary::Path(), "SELECT count(*) FROM sqlite_master WHERE name IN "
                                                           "('Items', 'Categories')"),
                 QString("2"));
        QCOMPARE(testenv::QuerySqlite(CodeLibrary::Path(), "SELECT count(*) FROM pragma_table_info('Items') "
                                                           "WHERE name = 'CatID'"),
                 QString("1"));
    }

    // Items without categories: the upgrade runs, the items stand in ID order, the placeholder last.
    void uncategorisedOnly() {
        library(kItems +
                "INSERT INTO Items (ID, ItemName, ItemText) VALUES (5, 'later', 'b'), (2, 'first', 'a');");
        QCOMPARE(shape(), (QStringList{"first/leaf", "later/leaf", kPlaceholder + "/cylinder"}));
        QCOMPARE(nodeNamed("first").Key(), QString("Item2"));
        QCOMPARE(testenv::QuerySqlite(CodeLibrary::Path(), "SELECT count(*) FROM Categories"), QString("0"));
        QVERIFY(vb::Dialogs::MessageBoxes().isEmpty());
    }

    // Categories by number, their items below (equal names both shown), then the placeholder and the
    // items without a category; a category without items is not shown.
    void categoriesAndUncategorised() {
        library(kItems + kCategories +
                "INSERT INTO Categories (CatID, catName) VALUES (3, 'Zeta'), (1, 'Alpha'), (2, 'Empty'), "
                "(70000, 'Big');"
                "INSERT INTO Items (ID, ItemName, ItemText, CatID) VALUES (1, 'loose', 'x', NULL), (2, 'z1', "
                "'x', 3),"
                "(3, 'a1', 'x', 1), (4, 'same', 'x', 3), (5, 'same', 'y', 3), (6, 'big', 'x', 70000),"
                "(7, 'orphan', 'x', 9);");
        QCOMPARE(shape(), (QStringList{"Alpha/closed", "  a1/leaf", "Zeta/closed", "  z1/leaf", "  same/leaf",
                                       "  same/leaf", "Big/closed", "  big/leaf", kPlaceholder + "/cylinder",
                                       "loose/leaf"}));
        QCOMPARE(nodeNamed("Big").Key(), QString("Category70000"));
        QCOMPARE(nodeNamed("Alpha").SelectedImage(), QString("open"));
        QVERIFY(vb::Dialogs::MessageBoxes().isEmpty());
    }

    // While the program starts, the pane reads the library once the frame has been drawn.
    void whileTheFrameIsFirstDrawnTheLibraryIsReadAfterTheDrawing() {
        library(kItems + "INSERT INTO Items (ID, ItemName, ItemText) VALUES (1, 'first', 'a');");
        vb::Unload(&frmCode::instance());
        struct Drawn {
            ~Drawn() { vb::FirstDrawing::SetPending(false); }
        } drawn;
        vb::FirstDrawing::SetPending(true);
        QCOMPARE(pane().tvwCode->Nodes.Count(), 0);
        vb::FirstDrawing::SetPending(false);
        QCOMPARE(shape(), (QStringList{"first/leaf", kPlaceholder + "/cylinder"}));
        QVERIFY(vb::Dialogs::MessageBoxes().isEmpty());
    }

    // The library read while the program starts (the splash shows) is what the pane shows once the frame
    // is drawn; a library that is not there yet, is no library, lacks its categories or changed since it
    // was read is read by the pane itself, as it always was.
    void aLibraryReadAheadShowsAsTheLibraryIs_data() {
        QTest::addColumn<QString>("sql"); // "" no file, "!" a file that is no library
        QTest::addColumn<QString>("between");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("boxes");
        const QString filled = kItems + kCategories +
                               "INSERT INTO Categories (CatID, catName) VALUES (3, 'Zeta'), (1, 'Alpha');"
                               "INSERT INTO Items (ID, ItemName, ItemText, CatID) VALUES (1, 'loose', 'x', "
                               "NULL), (2, 'z1', 'x', 3), (3, 'a1', 'x', 1), (4, 'it''s', 'y', 3);";
        const QStringList shown = {"Alpha/closed", "  a1/leaf",   "Zeta/closed",
                                   "  z1/leaf",    "  it's/leaf", kPlaceholder + "/cylinder",
                                   "loose/leaf"};
        QTest::newRow("as read") << filled << "" << shown << 0;
        QTest::newRow("changed since") << filled << "add an item"
                                       << QStringList{"Alpha/closed",
                                                      "  a1/leaf",
                                                      "  new/leaf",
                                                      "Zeta/closed",
                                                      "  z1/leaf",
                                                      "  it's/leaf",
                                                      kPlaceholder + "/cylinder",
                                                      "loose/leaf"}
                                       << 0;
        QTest::newRow("replaced since")
            << filled << "replace the file" << QStringList{"other/leaf", kPlaceholder + "/cylinder"} << 0;
        QTest::newRow("another file read") << filled << "read another file" << shown << 0;
        QTest::newRow("not there yet") << ""
                                       << "" << QStringList{kPlaceholder + "/cylinder"} << 0;
        QTest::newRow("no categories yet")
            << kItems + "INSERT INTO Items (ID, ItemName, ItemText) VALUES (2, 'first', 'a');"
            << "" << QStringList{"first/leaf", kPlaceholder + "/cylinder"} << 0;
        QTest::newRow("no library") << "!"
                                    << "" << QStringList{} << 1;
    }
    void aLibraryReadAheadShowsAsTheLibraryIs() {
        QFETCH(QString, sql);
        QFETCH(QString, between);
        QFETCH(QStringList, expected);
        QFETCH(int, boxes);
        pane();
        QString error;
        if (sql == "!")
            testenv::WriteFile(CodeLibrary::Path(), "Standard text, not a database.\r\n");
        else if (!sql.isEmpty())
            testenv::MakeSqliteFile(CodeLibrary::Path(), sql, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString other =
            testenv::MakeFolder("other-library-" + QString(QTest::currentDataTag()).replace(' ', '-')) +
            "/Procedures.mdb";
        testenv::MakeSqliteFile(
            other, kItems + kCategories + "INSERT INTO Items (ItemName, ItemText) VALUES ('other', 'o');",
            &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        CodeLibrary::ReadAhead(between == "read another file" ? other : CodeLibrary::Path());
        // A change "since it was read" comes after the reading: while it reads, the library is locked.
        if (between == "add an item" || between == "replace the file")
            QTRY_VERIFY(CodeLibrary::ReadAheadDone());
        if (between == "add an item")
            QCOMPARE(testenv::RunSqlite(
                         CodeLibrary::Path(),
                         "INSERT INTO Items (ID, ItemName, ItemText, CatID) VALUES (9, 'new', 'n', 1)"),
                     QString());
        if (between == "replace the file") {
            QVERIFY(QFile::remove(CodeLibrary::Path()));
            QVERIFY(QFile::copy(other, CodeLibrary::Path()));
        }
        pane().LoadTree();
        QCOMPARE(shape(), expected);
        QCOMPARE(vb::Dialogs::MessageBoxes().size(), qsizetype(boxes));
        // Taken once: nothing is left for a later read.
        QVERIFY(!CodeLibrary::TakeReadAhead(CodeLibrary::Path()));
        QVERIFY(!CodeLibrary::TakeReadAhead(other));
    }

    // A library read ahead by the time the pane is made shows in the frame's first drawing; without it
    // the pane waits for the drawing to read the library itself.
    void aLibraryReadAheadShowsInTheFirstDrawing() {
        QString error;
        testenv::MakeSqliteFile(
            CodeLibrary::Path(),
            kItems + kCategories + "INSERT INTO Items (ItemName, ItemText) VALUES ('first', 'a');", &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        pane();
        vb::Unload(&frmCode::instance());
        struct Drawn {
            ~Drawn() { vb::FirstDrawing::SetPending(false); }
        } drawn;
        vb::FirstDrawing::SetPending(true);
        CodeLibrary::ReadAhead(CodeLibrary::Path());
        QTRY_VERIFY(CodeLibrary::ReadAheadDone());
        QCOMPARE(shape(), (QStringList{"first/leaf", kPlaceholder + "/cylinder"}));
        vb::FirstDrawing::SetPending(false);
        QCOMPARE(shape(), (QStringList{"first/leaf", kPlaceholder + "/cylinder"}));
        QVERIFY(!CodeLibrary::ReadAheadDone()); // taken
        QVERIFY(vb::Dialogs::MessageBoxes().isEmpty());
    }

    // What is read ahead is the library's contents as the pane lists them.
    void theContentsReadAheadAreTheLibrarys() {
        QString error;
        testenv::MakeSqliteFile(
            CodeLibrary::Path(),
            kItems + kCategories +
                "INSERT INTO Categories (CatID, catName) VALUES (2, 'B'), (1, 'A');"
                "INSERT INTO Items (ID, ItemName, ItemText, CatID) VALUES (1, 'b1', 'x', 2), "
                "(2, 'a1', 'x', 1), (3, 'loose', 'x', NULL), (4, 'a2', 'x', 1);",
            &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        CodeLibrary::ReadAhead(CodeLibrary::Path());
        CodeLibrary::ReadAhead(CodeLibrary::Path()); // a second start while one waits: the same reading
        const std::optional<CodeLibrary::Contents> read = CodeLibrary::TakeReadAhead(CodeLibrary::Path());
        QVERIFY(read);
        QStringList categorised, loose;
        for (const CodeLibrary::CategorisedItem& c : read->categorised)
            categorised
                << QString("%1 %2 %3 %4").arg(c.categoryId).arg(c.categoryName).arg(c.itemId).arg(c.itemName);
        for (const CodeLibrary::Item& i : read->uncategorised)
            loose << QString("%1 %2").arg(i.id).arg(i.name);
        QCOMPARE(categorised, (QStringList{"1 A 2 a1", "1 A 4 a2", "2 B 1 b1"}));
        QCOMPARE(loose, QStringList{"3 loose"});
        QVERIFY(!CodeLibrary::TakeReadAhead(CodeLibrary::Path()));
    }

    // A file that is not SQLite is reported and left as it was.
    void aFileThatIsNoLibrary() {
        const QByteArray bytes = "Standard text, not a database.\r\n";
        testenv::WriteFile(CodeLibrary::Path(), bytes);
        pane().LoadTree();
        const auto boxes = vb::Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), qsizetype(1));
        QCOMPARE(boxes[0].title, QString("Application Error"));
        QVERIFY(boxes[0].prompt.contains("frmCode - LoadTree"));
        QVERIFY(boxes[0].prompt.contains(CodeLibrary::Path()));
        QCOMPARE(testenv::ReadFile(CodeLibrary::Path()), bytes);
        QCOMPARE(pane().tvwCode->Nodes.Count(), 0);
    }

    // A library another program holds locked is given up on after a moment with a message naming it,
    // not waited for; once the lock is gone the tree loads.
    void aLockedLibraryIsReportedAtOnce() {
        QString error;
        testenv::MakeSqliteFile(
            CodeLibrary::Path(),
            kItems + kCategories + "INSERT INTO Items (ItemName, ItemText) VALUES ('x', 'y');", &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(CodeLibrary::Path()).constData(), &other), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        QElapsedTimer waited;
        waited.start();
        pane().LoadTree();
        const qint64 seconds = waited.elapsed() / 1000;
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        // The lock is waited for a moment, not the driver's 100 s a statement.
        QVERIFY2(seconds < 4 * CodeLibrary::kLockWaitSeconds + 10, qPrintable(QString::number(seconds)));
        const auto boxes = vb::Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), qsizetype(1));
        QCOMPARE(boxes[0].prompt, "The code library \"" + CodeLibrary::Path() +
                                      "\" is in use by another program. Open the Code Library again when "
                                      "that program has finished with it.");
        QCOMPARE(pane().tvwCode->Nodes.Count(), 0);
        pane().LoadTree();
        QCOMPARE(shape(), (QStringList{"x/leaf", kPlaceholder + "/cylinder"}));
    }

    // The code is written as stored, quotes and apostrophes untouched, and the document recoloured.
    void doubleClickWritesVerbatim() {
        library(kItems + kCategories +
                "INSERT INTO Categories (CatID, catName) VALUES (1, 'Links');"
                "INSERT INTO Items (ItemName, ItemText, CatID) VALUES ('link', '<a href=\"\"x\"\">it''s "
                "''''q''''</a>', 1);");
        frmEdit* w = testenv::OpenEditor("ab", 1);
        doubleClick("link");
        QCOMPARE(w->txtEdit->Text(), QString("a<a href=\"\"x\"\">it's ''q''</a>b"));
        QCOMPARE(w->txtEdit->ColorAt(1), mdlColor::kLinkColor);
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(29));
    }

    void aCategoryWritesNothing() {
        library(kItems + kCategories +
                "INSERT INTO Categories (CatID, catName) VALUES (1, 'Links');"
                "INSERT INTO Items (ItemName, ItemText, CatID) VALUES ('link', 'x', 1);");
        frmEdit* w = testenv::OpenEditor("<table>x</table>", 0);
        doubleClick("Links");
        QCOMPARE(w->txtEdit->Text(), QString("<table>x</table>"));
        QCOMPARE(w->txtEdit->ColorAt(0), mdlColor::kTableColor); // recoloured all the same
        QVERIFY(vb::Dialogs::MessageBoxes().isEmpty());
    }

    void placeholderOpensTheLibrarian() {
        pane().LoadTree();
        testenv::OpenEditor("x");
        vb::ModalShowsWithoutScript().clear();
        doubleClick(kPlaceholder);
        QCOMPARE(vb::ModalShowsWithoutScript(), QStringList{"frmCodeLibrary"});
        vb::Unload(vb::FindForm("frmCodeLibrary"));
    }

    void noEditorDoesNothing() {
        library(kItems + "INSERT INTO Items (ItemName, ItemText) VALUES ('one', 'x');");
        vb::ModalShowsWithoutScript().clear();
        doubleClick(kPlaceholder);
        doubleClick("one");
        QVERIFY(vb::ModalShowsWithoutScript().isEmpty());
        QVERIFY(vb::Dialogs::MessageBoxes().isEmpty());
    }

    void resizing() {
        frmCode& p = pane();
        p.Client()->resize(vb::TwipsToPixels(3000), vb::TwipsToPixels(4500));
        p.doResize();
        QCOMPARE(p.tvwCode->Width(), 3000);
        QCOMPARE(p.tvwCode->Height(), 4500 - 180);
    }
};

QTEST_MAIN(TestCodeLibrary)
#include "test_code_library.moc"
