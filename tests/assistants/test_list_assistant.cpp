// The List Assistant driven as a user does: items typed and added with Enter, a style and type chosen,
// Apply, and the list written at the caret in the list colours; the no-items message, Delete and its
// pop-up menu, Escape, and Apply with no editor window.
#include "assistants/markup/frmList.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/Menus.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "support/DialogChecks.h"
#include "support/EditorFixture.h"
#include "support/MarkedText.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;

namespace {

// Opens the dialog through the menu command. It needs no open document: deleting() and
// applyWithoutAnEditor() call it without one.
frmList& openList() {
    frmMain::instance().DispatchCommandTool("miListAssistant");
    return frmList::instance();
}

// Types each item into the item box and presses Enter (Add is the default button).
void addItems(frmList& f, const QStringList& items) {
    // The keys are added to what the box already holds, so this depends on Add emptying the box
    // after each item; otherwise the second entry would read "onetwo".
    for (const QString& item : items) {
        QTest::keyClicks(f.txtList->lineEdit(), item);
        QTest::keyClick(f.txtList->lineEdit(), Qt::Key_Return);
    }
}

// Copies the list into a QStringList so that one comparison covers the number of items, their text
// and their order.
QStringList listed(const frmList& f) {
    QStringList all;
    for (int i = 0; i < f.lstList->ListCount(); ++i)
        all << f.lstList->List(i);
    return all;
}

} // namespace

class TestListAssistant : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    // The pop-up script is cleared too: a choice left in its queue would be taken by a later test,
    // and deleting() counts the log from zero.
    void init() {
        testenv::ResetCase();
        PopupScript::Clear();
    }
    // Also runs after a failure. Tests that expect the dialog to stay open rely on this to unload
    // it before the next one starts.
    void cleanup() {
        frmList::UnloadDefault();
        testenv::CloseAllEditors();
    }

    void looksAsTheProgramShowsIt() {
        frmList& f = openList();
        QCOMPARE(f.Caption(), QString("List Assistant"));
        QVERIFY(f.optOrdered->Value());
        QCOMPARE(f.optOrdered->Caption(), QString("Ordered (Numbered)"));
        QCOMPARE(f.optUnordered->Caption(), QString("Unordered (bulleted)"));
        // Ordered is the style at the start, so the number types are open to choice and the bullet
        // types are not. The indexes used in apply() count from 0 in these same lists: 1 is "i"
        // and, for bullets, 3 is "Square".
        QVERIFY(f.lstNum->Enabled() && !f.lstBullet->Enabled());
        QCOMPARE(f.lstNum->ListCount(), 5);
        QCOMPARE(f.lstNum->List(1), QString("i"));
        QCOMPARE(f.lstBullet->List(3), QString("Square"));
        QCOMPARE(f.lstNum->FontName(), QString("Times New Roman"));
        QVERIFY(f.cmdAdd->Default());
        QCOMPARE(f.cmdAdd->Caption(), QString("A&dd"));
        QCOMPARE(f.cmdApply->Caption(), QString("&Apply"));
    }

    // The style's type list: the other is disabled and loses its choice; only the enabled one counts.
    void apply_data() {
        testenv::AddMarkedColumns();
        // The list tags, the item tags and the item texts each have a colour of their own. The
        // list goes in where the caret was, between x and y, and the caret ends up behind the
        // closing tag.
        testenv::MarkedRow("ordered, type A", "«0»x|y", "ordered A",
                           "«0»x«4FFF»<ol type=\"A\">\r\n«910091»\t<li>«0»one«910091»</li>\r\n"
                           "\t<li>«0»two«910091»</li>\r\n«4FFF»</ol>|«0»y");
        testenv::MarkedRow("unordered, Square", "«0»|", "unordered Square",
                           "«4FFF»<ul type=\"Square\">\r\n«910091»\t<li>«0»one«910091»</li>\r\n"
                           "\t<li>«0»two«910091»</li>\r\n«4FFF»</ul>|");
        // With no entry chosen in the type list the tag has no type attribute at all.
        testenv::MarkedRow("ordered, no type", "«0»|", "ordered",
                           "«4FFF»<ol>\r\n«910091»\t<li>«0»one«910091»</li>\r\n"
                           "\t<li>«0»two«910091»</li>\r\n«4FFF»</ol>|");
        testenv::MarkedRow("type chosen, then the style switched: the type is dropped", "«0»|",
                           "ordered i, then unordered",
                           "«4FFF»<ul>\r\n«910091»\t<li>«0»one«910091»</li>\r\n"
                           "\t<li>«0»two«910091»</li>\r\n«4FFF»</ul>|");
        // The list replaces the selected text. The entry selected in the items list matters to
        // Delete, not to Apply, so both items are written although the second is selected.
        testenv::MarkedRow("over the selection, items in the order added", "«0»[old]",
                           "unordered, second selected",
                           "«4FFF»<ul>\r\n«910091»\t<li>«0»one«910091»</li>\r\n"
                           "\t<li>«0»two«910091»</li>\r\n«4FFF»</ul>|");
    }
    void apply() {
        QFETCH(QString, command);
        testenv::Commands commands;
        // The steps are stored under the row's own command name and handed to RunMarkedRow below.
        // The name is captured by value. A QCOMPARE or QVERIFY that fails inside returns from the
        // lambda, not from apply(), and so skips the Apply click.
        commands.insert(command, [command] {
            frmList& f = openList();
            addItems(f, {"one", "two"});
            if (command == "ordered A") f.lstNum->SetListIndex(2);
            if (command == "unordered Square") {
                f.optUnordered->SetValue(true);
                f.lstBullet->SetListIndex(3);
            }
            // Matches the row "ordered i, then unordered" but neither "ordered" nor "ordered A".
            // Type i is chosen first and the style switched afterwards, which must clear and
            // disable the number list; that is why the expected tag is a plain <ul>.
            if (command.startsWith("ordered i")) {
                f.lstNum->SetListIndex(1);
                f.optUnordered->SetValue(true);
                QCOMPARE(f.lstNum->ListIndex(), -1);
                QVERIFY(!f.lstNum->Enabled());
            }
            if (command == "unordered, second selected") {
                f.optUnordered->SetValue(true);
                f.lstList->SetListIndex(1);
            }
            f.cmdApply->DoClick();
        });
        testenv::RunMarkedRow(commands);
        // Apply unloads the dialog once the list is written; with no items or no editor it stays
        // open, as noItems() and applyWithoutAnEditor() check.
        QVERIFY(!frmList::HasInstance());
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    void markupIsWrittenUnchanged() {
        // The items go between the <li> tags without escaping, so a user can put markup into an
        // item: <b>, & and double quotes come out as typed.
        const Writing::Block b = frmList::Markup(true, "1", {"<b>a & b</b>", "\"q\""});
        QCOMPARE(b.text, QString("<ol type=\"1\">\r\n\t<li><b>a & b</b></li>\r\n\t<li>\"q\"</li>\r\n</ol>"));
    }

    void noItems() {
        frmEdit* w = testenv::OpenEditor("ab");
        frmList& f = openList();
        QTest::keyClick(f.txtList->lineEdit(), Qt::Key_Return); // an empty item is not added
        QCOMPARE(f.lstList->ListCount(), 0);
        f.cmdApply->DoClick();
        QVERIFY(testenv::ShowedOneMessageBox("You must enter list items", "Webrix", vbOKOnly));
        // The dialog stays open after the message so that items can still be entered, and the
        // document is neither changed nor marked as changed.
        QVERIFY(frmList::HasInstance() && f.Visible());
        QCOMPARE(w->txtEdit->Text(), QString("ab"));
        QVERIFY(!w->objDocument().Changed);
    }

    void deleting() {
        frmList& f = openList();
        addItems(f, {"one", "two", "three"});
        // An index of -1 means that nothing is selected. Delete then leaves the list alone and
        // shows no sign of it.
        f.lstList->SetListIndex(-1);
        f.cmdDelete->DoClick();
        QCOMPARE(listed(f), (QStringList{"one", "two", "three"}));
        f.lstList->SetListIndex(1);
        f.cmdDelete->DoClick();
        QCOMPARE(listed(f), (QStringList{"one", "three"}));
        // The items list's right-click menu deletes the selected item too.
        f.lstList->SetListIndex(0);
        // The menu choice is queued before the click, since the menu is answered while the click
        // is being handled. The click goes to the viewport, the child widget that receives the
        // mouse events of a Qt item view.
        PopupScript::Queue("mnuDeleteIt");
        QTest::mouseClick(f.lstList->viewport(), Qt::RightButton, {}, QPoint(3, 3));
        QCOMPARE(PopupScript::Log().size(), 1);
        QCOMPARE(PopupScript::Log()[0].menu, QString("mnuDelete"));
        QCOMPARE(listed(f), QStringList{"three"});
    }

    // Unlike in the Meta Tag Assistant, Escape does not close this dialog, so items already
    // entered are not lost by the key.
    void escapeDoesNothing() {
        frmEdit* w = testenv::OpenEditor("ab");
        frmList& f = openList();
        addItems(f, {"one"});
        QTest::keyClick(f.txtList->lineEdit(), Qt::Key_Escape);
        QVERIFY(frmList::HasInstance() && f.Visible());
        QCOMPARE(listed(f), QStringList{"one"});
        QCOMPARE(w->txtEdit->Text(), QString("ab"));
    }

    // With no editor window Apply reports the error and the dialog stays open with its items.
    void applyWithoutAnEditor() {
        // No editor is opened in this test at all; opening the dialog and adding an item still
        // work, and Apply is the first step to need a document.
        frmList& f = openList();
        addItems(f, {"one"});
        f.cmdApply->DoClick();
        QCOMPARE(Dialogs::MessageBoxes().size(), 1);
        QVERIFY(Dialogs::MessageBoxes()[0].prompt.contains("Form Name: frmList\r\nProc Name: cmdApply"));
        QVERIFY(frmList::HasInstance() && f.Visible());
        QCOMPARE(listed(f), QStringList{"one"});
    }
};

QTEST_MAIN(TestListAssistant)
#include "test_list_assistant.moc"
