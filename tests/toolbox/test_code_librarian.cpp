// The Code Librarian on a real SQLite library: listing, writing a snippet, adding, editing, moving,
// deleting and removing snippets by their ID, adding categories, Insert Code into Library from the
// editor's selection, an unopenable library and the help file. Every change rebuilds the pane.
#include "base/mdlUtil.h"
#include "editor/frmEdit.h"
#include "help/HTMLHelp.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/OdbcConfig.h"
#include "support/SqliteFile.h"
#include "support/TestEnv.h"
#include "toolbox/CodeLibrary.h"
#include "toolbox/frmCode.h"
#include "toolbox/frmCodeLibrary.h"

#include <QFile>
#include <QMenu>
#include <QtTest>

namespace {

// Items starts without a CatID column, and kCategories adds it by ALTER TABLE. A library built
// from kItems alone therefore has no categories at all, while any SQL that joins the two strings
// must put kItems first.
const QString kItems =
    "CREATE TABLE Items (ID INTEGER PRIMARY KEY AUTOINCREMENT, ItemName VARCHAR(50), ItemText TEXT);";
const QString kCategories =
    "CREATE TABLE Categories (CatID INTEGER PRIMARY KEY AUTOINCREMENT, catName VARCHAR(50) "
    "NOT NULL); ALTER TABLE Items ADD COLUMN CatID INTEGER NULL;";
// Two categories; "Snips" holds two items of one name.
const QString kLibrary = kItems + kCategories +
                         "INSERT INTO Categories (CatID, catName) VALUES (1, 'Snips'), (2, 'Other');"
                         "INSERT INTO Items (ID, ItemName, ItemText, CatID) VALUES "
                         "(1, 'loose', 'plain', NULL), (2, 'same', 'first', 1), (3, 'same', 'second', 1),"
                         "(4, 'quoted', '<a href=\"\"x\"\">it''s ''''q''''</a>', NULL);";

// The lines are broken with CRLF, and the prompt is compared as a whole, so a plain newline would
// fail the test.
const QString kCannotOpen = "Make sure the file 'Procedures.mdb' is located\r\nin your Webrix directory\r\n"
                            "Make sure properties are not set to 'Read-Only'";

// Writes the file at the path the dialog itself opens. A test may call it again after init(): the
// CREATE TABLE statements have no IF NOT EXISTS, so this relies on a fresh file each time. A
// failed QVERIFY2 returns from this helper but not from the test that called it.
void library(const QString& sql) {
    QString error;
    testenv::MakeSqliteFile(CodeLibrary::Path(), sql, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

// Reads the file directly, past the dialog, so the tests check what was stored and not what the
// controls show. The result is text, which is why counts are compared with strings such as "4".
QString query(const QString& sql) {
    return testenv::QuerySqlite(CodeLibrary::Path(), sql);
}

// The main form is created before the dialog. Once the dialog has closed, an earlier reference
// must not be used; another call here yields a new dialog.
frmCodeLibrary& librarian() {
    frmMain::instance();
    return frmCodeLibrary::instance();
}

QStringList listed(const frmCodeLibrary& f) {
    QStringList names;
    for (int i = 0; i < f.List1->ListCount(); ++i)
        names << f.List1->List(i);
    return names;
}

// Selects by text, since the combo is sorted by name and positions shift as categories are added.
// The closing comparison reports a name that is not in the combo. Setting the index also runs the
// dialog's reaction to a pick, such as turning the combo white or emptying a typed name.
void choose(frmCodeLibrary& f, const QString& category) {
    for (int i = 0; i < f.cboCat->ListCount(); ++i)
        if (f.cboCat->List(i) == category) f.cboCat->SetListIndex(i);
    QCOMPARE(f.cboCat->Text(), category);
}

// nth counts matches from 0 and drops only when the name fits, because && skips the decrement
// otherwise. With "same" and nth 1, the first match compares 1 with 0 and moves on, and the second
// compares 0 with 0 and is selected.
void pick(frmCodeLibrary& f, const QString& name, int nth = 0) {
    for (int i = 0; i < f.List1->ListCount(); ++i)
        if (f.List1->List(i) == name && nth-- == 0) return f.List1->SetListIndex(i);
    QFAIL(qPrintable("no list entry " + name));
}

// The pane's nodes as "text" or "  text" for a child.
QStringList paneShape() {
    QStringList out;
    // Nodes counts from 1, unlike the list and combo, which count from 0.
    vb::TreeView& tree = *frmCode::instance().tvwCode;
    for (int i = 1; i <= tree.Nodes.Count(); ++i)
        out << (tree.Nodes.Item(i).Parent().IsNull() ? "" : "  ") + tree.Nodes.Item(i).Text();
    return out;
}

// This node stands at the top level after the categories and before the items that have none, and
// it stays there even when categories exist.
const QString kPlaceholder = "(Open Code Librarian (F6) to Create Code Categories)";

// The dialog's layout: 1 tall (Help, Exit and Apply moved down below the item and category frames),
// 0 short, -1 neither.
int layout(const frmCodeLibrary& f) {
    // The Top of Exit decides which layout is meant, and Help and Apply must share it. The height
    // belongs to the pair, 4950 with 5760 or 3960 with 4845, but is compared only while the form
    // is hidden. A mixture gives -1, which fails a comparison with either 0 or 1.
    const int top = f.cmdClose->Top();
    const bool down = top == 4950;
    if (f.cmdHelp->Top() != top || f.cmdApply->Top() != top || (!down && top != 3960)) return -1;
    if (!f.Visible() && f.Height() != (down ? 5760 : 4845)) return -1;
    return down ? 1 : 0;
}

} // namespace

// Qt Test runs the private slots, with init() before and cleanup() after each test function, and
// for each data row too. Tests can therefore rely on four items with IDs 1 to 4, two categories
// and no open dialog, and may change the library freely.
class TestCodeLibrarian : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        testenv::Init();
        testenv::odbc::Init();
    }
    void init() {
        testenv::ResetCase();
        library(kLibrary);
        frmMain::instance();
        // The tree is loaded after the library is written, so that the pane starts from this
        // test's items and not from those of the test before.
        frmCode::instance().LoadTree();
    }
    void cleanup() {
        // The dialog goes before its file, and the next test gets a new one that reads its own
        // library.
        frmCodeLibrary::UnloadDefault();
        testenv::CloseAllEditors();
        QFile::remove(CodeLibrary::Path());
    }

    // Without categories the library is upgraded: the combo holds only its first entry and the list
    // every item, the first chosen.
    void aLibraryWithoutCategories() {
        // Replaces the library from init() with one that lacks both the Categories table and the
        // CatID column.
        library(kItems +
                "INSERT INTO Items (ItemName, ItemText) VALUES ('b', 'bee'), ('a', 'ay'), ('c', 'see');");
        frmCodeLibrary& f = librarian();
        QCOMPARE(f.cboCat->ListCount(), 1);
        QCOMPARE(f.cboCat->Text(), frmCodeLibrary::kChooseCategory);
        // The rows went in as b, a, c, so this order shows sorting by name. The first entry is
        // then "a" with the text "ay", although its ID is 2.
        QCOMPARE(listed(f), (QStringList{"a", "b", "c"}));
        QCOMPARE(f.List1->ListIndex(), 0);
        QCOMPARE(f.Text1->Text(), QString("ay"));
        // The SQL above did not create this table, so a count of 0, and not an empty result, shows
        // that opening the dialog added it.
        QCOMPARE(query("SELECT count(*) FROM Categories"), QString("0"));
        QCOMPARE(layout(f), 0);
        QVERIFY(!f.fraItem->Visible());
    }

    void selectListsACategory() {
        frmCodeLibrary& f = librarian();
        // With no category chosen, the list holds the items whose CatID is NULL.
        QCOMPARE(listed(f), (QStringList{"loose", "quoted"}));
        // Entry 0 is the prompt to choose. "Other" comes next although its CatID is 2 and that of
        // "Snips" is 1.
        QCOMPARE(f.cboCat->List(1), QString("Other")); // by name
        choose(f, "Snips");
        QCOMPARE(listed(f), (QStringList{"loose", "quoted"})); // a pick alone does not list
        f.cmdSelect->DoClick();
        QCOMPARE(listed(f), (QStringList{"same", "same"}));
        // Both entries read "same", so only the code and the ID tell which item was chosen.
        pick(f, "same", 1);
        QCOMPARE(f.Text1->Text(), QString("second"));
        QCOMPARE(f.CurrentItemId(), qint64(3));
    }

    // A list double-click writes the code as stored and the dialog stays; Apply writes and closes.
    void writingASnippet() {
        // The caret stands after "a", so the snippet must land between the two letters.
        frmEdit* w = testenv::OpenEditor("ab", 1);
        frmCodeLibrary& f = librarian();
        pick(f, "quoted");
        // The SQL literal in kLibrary halves its single quotes on the way in, so ''''q'''' is
        // stored as ''q''. Double quotes have no such meaning there and stay doubled. The editor
        // must receive exactly this text, with no further halving.
        const QString code = "<a href=\"\"x\"\">it's ''q''</a>";
        QCOMPARE(f.Text1->Text(), code);
        f.List1_DblClick();
        QCOMPARE(w->txtEdit->Text(), "a" + code + "b");
        QVERIFY(frmCodeLibrary::HasInstance());
        QCOMPARE(f.Text1->Text(), code);
        pick(f, "loose");
        f.cmdApply->DoClick();
        // The caret has moved behind the first snippet, so "plain" follows it and "b" stays last.
        QCOMPARE(w->txtEdit->Text(), "a" + code + "plainb");
        // Apply has closed the dialog, so f is no longer used and the static HasInstance() is
        // asked instead.
        QVERIFY(!frmCodeLibrary::HasInstance());
    }

    void insertIsRefused() {
        frmCodeLibrary& f = librarian();
        f.chkItem->SetValue(vb::vbChecked);
        QCOMPARE(layout(f), 1);
        QVERIFY(f.fraItem->Visible() && f.txtItemName->Visible());
        QCOMPARE(f.fraItem->Caption(), QString("Insert New Item"));
        QCOMPARE(f.cmdUpdate->Caption(), QString("Insert"));
        QCOMPARE(f.cmdUpdate->BackColor(), frmCodeLibrary::kAddColor);
        QVERIFY(!f.cmdDelete->isEnabled());
        // Ticking the box empties the list, which held two items before.
        QCOMPARE(f.List1->ListCount(), 0);
        f.txtItemName->SetText("new");
        f.Text1->SetText("code");
        // Name and code are both filled in, so the missing category is the one reason for this
        // refusal.
        f.cmdUpdate->DoClick(); // no category chosen
        QCOMPARE(f.cboCat->BackColor(), vb::vbRed);
        choose(f, "Snips");
        QCOMPARE(f.cboCat->BackColor(), vb::vbWhite);
        QCOMPARE(f.txtItemName->Text(), QString()); // a pick empties a typed name
        // Now the category is set and the name is empty, which tests the other refusal.
        f.cmdUpdate->DoClick();
        QCOMPARE(f.txtItemName->BackColor(), vb::vbRed);
        QCOMPARE(query("SELECT count(*) FROM Items"), QString("4"));
        // SQLite does not enforce the 50 in VARCHAR(50), so the limit has to come from the text
        // box.
        QCOMPARE(f.txtItemName->MaxLength(), 50);
    }

    // Names and code reach the library as typed; the pane shows the new item at once.
    void insertStoresVerbatim() {
        frmCodeLibrary& f = librarian();
        f.chkItem->SetValue(vb::vbChecked);
        // The category is picked before the name is typed, because a pick empties a typed name.
        choose(f, "Other");
        f.txtItemName->SetText("it's");
        // Holds single, doubled and tripled quotes of both kinds, so any doubling or halving on
        // the way to the library would change the text.
        const QString code = "x = \"\" & 'a' & \"\"\"b\"\"\" ' it''s";
        f.Text1->SetText(code);
        f.cmdUpdate->DoClick();
        QCOMPARE(query("SELECT ItemText FROM Items WHERE ItemName = 'it''s' AND CatID = 2"), code);
        QCOMPARE(f.chkItem->Value(), int(vb::vbUnchecked));
        QCOMPARE(layout(f), 0);
        QCOMPARE(listed(f), QStringList{"it's"}); // the chosen category's items
        // The pane puts "Snips" before "Other", unlike the combo, which sorts by name.
        QCOMPARE(paneShape(), (QStringList{"Snips", "  same", "  same", "Other", "  it's", kPlaceholder,
                                           "loose", "quoted"}));
    }

    // Editing acts on the chosen item alone, also when another has its name.
    void editUpdatesTheChosenItem() {
        frmCodeLibrary& f = librarian();
        choose(f, "Snips");
        f.cmdSelect->DoClick();
        pick(f, "same", 1);
        f.chkEdit->SetValue(vb::vbChecked);
        QCOMPARE(f.fraItem->Caption(), QString("Edit Item"));
        QCOMPARE(f.cmdUpdate->Caption(), QString("Update"));
        QCOMPARE(layout(f), 1);
        f.Text1->SetText("it's \"\"new\"\" ''x''");
        f.cmdUpdate->DoClick();
        QCOMPARE(query("SELECT ItemText FROM Items WHERE ID = 3"), QString("it's \"\"new\"\" ''x''"));
        // Item 2 has the same name and category, so an update that matched on those would have
        // changed it too.
        QCOMPARE(query("SELECT ItemText FROM Items WHERE ID = 2"), QString("first"));
        QCOMPARE(f.chkEdit->Value(), int(vb::vbUnchecked));
        QCOMPARE(layout(f), 0);
    }

    void editWithoutACategoryIsRefused() {
        frmCodeLibrary& f = librarian();
        pick(f, "loose");
        f.chkEdit->SetValue(vb::vbChecked);
        // "loose" has no category, so the combo turns red as soon as editing starts, before Update
        // is pressed.
        QCOMPARE(f.cboCat->BackColor(), vb::vbRed);
        f.Text1->SetText("changed");
        f.cmdUpdate->DoClick();
        QCOMPARE(f.cboCat->BackColor(), vb::vbRed);
        QCOMPARE(query("SELECT ItemText FROM Items WHERE ID = 1"), QString("plain"));
    }

    void deleteRemovesOnlyTheChosenItem() {
        frmCodeLibrary& f = librarian();
        choose(f, "Snips");
        f.cmdSelect->DoClick();
        pick(f, "same", 0);
        // The ID is taken before the deletion, since the list is rebuilt afterwards and the
        // selection no longer points to this item.
        const qint64 id = f.CurrentItemId();
        f.cmdDelete->DoClick();
        // Deleting asks for no confirmation.
        QVERIFY(vb::Dialogs::MessageBoxes().isEmpty());
        QCOMPARE(query("SELECT count(*) FROM Items WHERE ItemName = 'same'"), QString("1"));
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM Items WHERE ID = %1").arg(id)), QString("0"));
        QCOMPARE(listed(f), QStringList{"same"});
        // "Other" has no items and so does not appear in the pane.
        QCOMPARE(paneShape(), (QStringList{"Snips", "  same", kPlaceholder, "loose", "quoted"}));
    }

    void assignMovesTheChosenItem() {
        frmCodeLibrary& f = librarian();
        pick(f, "quoted");
        // A pick does not rebuild the list, so "quoted" stays selected while its new category is
        // chosen. After the move the list shows the items of "Other".
        choose(f, "Other");
        f.cmdChange->DoClick();
        QCOMPARE(query("SELECT CatID FROM Items WHERE ID = 4"), QString("2"));
        QCOMPARE(listed(f), QStringList{"quoted"});
        QCOMPARE(paneShape(),
                 (QStringList{"Snips", "  same", "  same", "Other", "  quoted", kPlaceholder, "loose"}));
    }

    void addingACategory() {
        frmCodeLibrary& f = librarian();
        f.Check1->SetValue(vb::vbChecked);
        QVERIFY(f.fraNewCat->Visible() && f.txtCat->Visible());
        QCOMPARE(layout(f), 1);
        QCOMPARE(f.txtCat->MaxLength(), 50);
        f.cmdAddCat->DoClick(); // an empty name is refused
        QCOMPARE(f.txtCat->BackColor(), vb::vbRed);
        QCOMPARE(query("SELECT count(*) FROM Categories"), QString("2"));
        f.txtCat->SetText("Ann's");
        f.cmdAddCat->DoClick();
        QCOMPARE(query("SELECT count(*) FROM Categories WHERE catName = 'Ann''s'"), QString("1"));
        // The prompt, "Ann's", "Other" and "Snips" make four. The combo goes back to the prompt
        // and does not select the new category.
        QCOMPARE(f.cboCat->ListCount(), 4);
        QCOMPARE(f.cboCat->List(1), QString("Ann's"));
        QCOMPARE(f.cboCat->ListIndex(), 0);
        QCOMPARE(f.txtCat->Text(), QString());
    }

    void removeFromTheListMenu() {
        frmCodeLibrary& f = librarian();
        // Opening the dialog selects the first item, so the selection has to be cleared to reach
        // the message.
        f.List1->setCurrentRow(-1);
        QCOMPARE(f.List1->ListIndex(), -1);
        f.mnuRemove->trigger();
        const auto boxes = vb::Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), qsizetype(1));
        QCOMPARE(boxes[0].prompt, QString("First, Right Click to select item"));
        QCOMPARE(query("SELECT count(*) FROM Items"), QString("4"));
        pick(f, "quoted");
        f.mnuRemove->trigger();
        QCOMPARE(query("SELECT count(*) FROM Items WHERE ID = 4"), QString("0"));
        QCOMPARE(listed(f), QStringList{"loose"});
        QCOMPARE(f.Text1->Text(), QString());
        QCOMPARE(paneShape(), (QStringList{"Snips", "  same", "  same", kPlaceholder, "loose"}));
    }

    // The selection goes to the code box; the clipboard keeps what it held.
    void insertCodeIntoLibrary_data() {
        // The value also decides the route: names that begin with "mi" are dispatched as commands,
        // the others are object names of menu actions on the main form.
        QTest::addColumn<QString>("how");
        QTest::newRow("the Insert menu's item") << "miInsertCodeintoLibrary";
        QTest::newRow("the editor's selection menu") << "mnuFormatInsert";
        QTest::newRow("the hidden Insert menu") << "mnuCodeBank(1)";
    }
    void insertCodeIntoLibrary() {
        QFETCH(QString, how);
        frmEdit* w = testenv::OpenEditor("one <b>two</b> three");
        // The arguments are start and length: "one " takes positions 0 to 3, and "<b>two</b>" is
        // 10 characters long.
        w->txtEdit->Select(4, 10);
        vb::Clipboard::SetText("keep");
        bool shown = false;
        // The script must be queued before the command, since the dialog is modal and the checks
        // run while it is open. A failed QCOMPARE leaves just the lambda, skipping the steps after
        // it, including the click on Exit.
        vb::QueueModalScript("frmCodeLibrary", [&](vb::Form& form) {
            auto& f = static_cast<frmCodeLibrary&>(form);
            shown = true;
            QCOMPARE(layout(f), 1);
            QCOMPARE(f.chkItem->Value(), int(vb::vbChecked));
            QCOMPARE(f.Text1->Text(), QString("<b>two</b>"));
            QCOMPARE(f.txtItemName->Text(), QString("NewCode"));
            QCOMPARE(f.txtItemName->SelText(), QString("NewCode"));
            QCOMPARE(f.txtItemName->BackColor(), frmCodeLibrary::kAddColor);
            QCOMPARE(f.cboCat->BackColor(), vb::vbRed);
            QCOMPARE(f.cmdUpdate->Caption(), QString("Insert"));
            // The proposed name survives a pick, whereas a name typed by the user is emptied.
            choose(f, "Other"); // keeps "NewCode"
            QCOMPARE(f.txtItemName->Text(), QString("NewCode"));
            f.cmdUpdate->DoClick();
            f.cmdClose->DoClick();
        });
        if (how.startsWith("mi")) {
            frmMain::instance().DispatchCommandTool(how);
        } else {
            QAction* item = frmMain::instance().findChild<QAction*>(how);
            QVERIFY(item);
            item->trigger();
        }
        // Without this flag, a dialog that did not open would leave the checks in the script unrun
        // and unnoticed.
        QVERIFY(shown);
        QCOMPARE(query("SELECT ItemText FROM Items WHERE ItemName = 'NewCode' AND CatID = 2"),
                 QString("<b>two</b>"));
        QCOMPARE(vb::Clipboard::GetText(), QString("keep"));
        QVERIFY(vb::Dialogs::MessageBoxes().isEmpty());
    }

    void insertCodeWithoutASelectionDoesNothing() {
        testenv::OpenEditor("one", 1);
        // This list records modal forms shown with no script queued. Once cleared, it stays empty
        // only if the command opens no dialog.
        vb::ModalShowsWithoutScript().clear();
        frmMain::instance().DispatchCommandTool("miInsertCodeintoLibrary");
        QVERIFY(vb::ModalShowsWithoutScript().isEmpty());
        testenv::CloseAllEditors();
        frmMain::instance().DispatchCommandTool("miInsertCodeintoLibrary"); // no editor: nothing, no report
        QVERIFY(vb::Dialogs::MessageBoxes().isEmpty());
    }

    void theCodeLibrarianCommand() {
        testenv::OpenEditor("x");
        vb::ModalShowsWithoutScript().clear();
        frmMain::instance().DispatchCommandTool("miCodeLibrarian");
        QCOMPARE(vb::ModalShowsWithoutScript(), QStringList{"frmCodeLibrary"});
        QCOMPARE(frmMain::instance().ToolCaption("miCodeLibrary", "miCodeLibrarian"),
                 QString("&Code Librarian"));
    }

    // A file that is no library: the message, and the dialog does not open.
    void anUnopenableLibrary() {
        const QByteArray bytes = "not a database";
        // Overwrites the library from init() with bytes that are no SQLite database.
        testenv::WriteFile(CodeLibrary::Path(), bytes);
        frmEdit* w = testenv::OpenEditor("x");
        vb::ModalShowsWithoutScript().clear();
        frmMain::instance().DispatchCommandTool("miCodeLibrarian");
        const auto boxes = vb::Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), qsizetype(1));
        QCOMPARE(boxes[0].prompt, kCannotOpen);
        QCOMPARE(boxes[0].title, QString("Webrix"));
        QVERIFY(vb::ModalShowsWithoutScript().isEmpty());
        QVERIFY(!frmCodeLibrary::HasInstance());
        // The failed attempt must leave the file as it was, neither recreated nor upgraded.
        QCOMPARE(testenv::ReadFile(CodeLibrary::Path()), bytes);
        Q_UNUSED(w)
    }

    void help() {
        const QString chm = mdlUtil::AppFolder() + "codelibrarian.chm";
        // QFile::copy does not overwrite, so a copy left by an earlier run has to go first.
        QFile::remove(chm);
        QVERIFY(QFile::copy(QStringLiteral(WEBRIX_BINARY_DIR) + "/codelibrarian.chm", chm));
        HTMLHelp::Reset();
        librarian().cmdHelp->DoClick();
        const auto calls = HTMLHelp::ViewerCalls();
        QCOMPARE(calls.size(), qsizetype(1));
        QCOMPARE(calls[0].file, chm);
        QCOMPARE(calls[0].command, qint32(HTMLHelp::HH_DISPLAY_INDEX));
    }

    void exitAndEscapeClose() {
        librarian().cmdClose->DoClick();
        QVERIFY(!frmCodeLibrary::HasInstance());
        // This call to librarian() opens a second dialog, as Exit closed the first. The key goes
        // to the list, so Escape has to work from a control inside the dialog.
        QTest::keyClick(librarian().List1, Qt::Key_Escape);
        QVERIFY(!frmCodeLibrary::HasInstance());
    }
};

// Supplies main() with the Qt application that the forms need. The .moc include after it is
// required because a class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestCodeLibrarian)
#include "test_code_librarian.moc"
