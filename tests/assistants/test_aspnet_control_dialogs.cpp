// The ASP.NET text-box, list-box and repeater dialogs, opened as the tag tree opens them: the tag for
// each mode with its ID in the insertion blue, nothing for a mode outside the list, the repeater's
// template layouts in their colours, its empty ID refused (and not made the binding target).
#include "assistants/aspnet/frmListBox.h"
#include "assistants/aspnet/frmRepeater.h"
#include "assistants/aspnet/frmTextBox.h"
#include "database/mdlConnection.h"
#include "editor/frmEdit.h"
#include "platform/RichTextBox.h"
#include "support/EditorFixture.h"
#include "support/MarkedText.h"
#include "support/ModalAssistant.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;

namespace {

// "TextBox|id|mode" or "ListBox|id|mode": the dialog opened, the boxes set (the mode typed), Apply.
void writeTag(const QString& command) {
    // Empty fields survive the split, so "TextBox||Single Line" gives three parts with an empty ID
    // at index 1. A command needs both bars, because at(2) is read without a check.
    const QStringList parts = command.split(u'|');
    // Taking the dialog as AspNetTagDialog lets one set of steps drive either form.
    const auto steps = [&](AspNetTagDialog& d) {
        d.txtID->SetText(parts.at(1));
        d.cboDotNetText->SetText(parts.at(2));
        d.cmdApply->DoClick();
    };
    if (parts.at(0) == "TextBox")
        QVERIFY(testenv::OpenModal<frmTextBox>("frmTextBox", steps));
    else
        QVERIFY(testenv::OpenModal<frmListBox>("frmListBox", steps));
    // Apply has to close the dialog even when it writes nothing, as for a mode outside the list.
    QVERIFY(!frmTextBox::HasInstance());
    QVERIFY(!frmListBox::HasInstance());
}

// "HASF|id": the templates ticked by their letters (Header, Alternating, Separator, Footer), Apply.
void writeRepeater(const QString& command) {
    // The part before the first bar holds the letters, matched in upper case and in any order;
    // "|Rep1" gives none, so all four boxes are cleared.
    const QString ticks = command.section(u'|', 0, 0);
    QVERIFY(testenv::OpenModal<frmRepeater>("frmRepeater", [&](frmRepeater& d) {
        // Each box is set either way, so the layout does not depend on how the dialog starts.
        d.chkHeader->SetValue(ticks.contains('H') ? vbChecked : vbUnchecked);
        d.chkAlternatingItem->SetValue(ticks.contains('A') ? vbChecked : vbUnchecked);
        d.chkSeparator->SetValue(ticks.contains('S') ? vbChecked : vbUnchecked);
        d.chkFooter->SetValue(ticks.contains('F') ? vbChecked : vbUnchecked);
        d.txtID->SetText(command.section(u'|', 1));
        d.cmdApply->DoClick();
    }));
    QVERIFY(!frmRepeater::HasInstance());
}

// Pieces shared by the expected layouts. kItem ends with a line break and kClose begins with one,
// so the two side by side leave an empty line, while a block that ends without a break before
// kClose leaves none.
const QString kOpen = "«F400FF»<asp:Repeater id=\"Rep1\" Runat=\"server\">\r\n";
const QString kItem = "«B20000»\t<ItemTemplate>«0»\r\n\r\n«B20000»\t</ItemTemplate>\r\n";
const QString kClose = "«F400FF»\r\n</asp:Repeater>«0»|";

} // namespace

// QtTest runs init and cleanup around every data row, so each row opens its dialogs from a fresh
// state.
class TestAspNetControlDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() {
        testenv::ResetCase();
        mdlConnection::Reset();
    }
    // Runs after a failed check too, so a dialog left loaded by one row cannot satisfy or upset
    // the HasInstance checks of the next.
    void cleanup() {
        frmTextBox::UnloadDefault();
        frmListBox::UnloadDefault();
        frmRepeater::UnloadDefault();
        testenv::CloseAllEditors();
    }

    void tags_data() {
        testenv::AddMarkedColumns();
        testenv::MarkedRow(
            "password text box in blue, black after", "«0»a|b", "TextBox|txtName|Password",
            "«0»a«FF3838»<asp:TextBox id=\"txtName\" TextMode=\"Password\" Runat=\"server\" />«0»|b");
        // The single-line mode adds no TextMode attribute; the other two modes are written out by
        // name.
        testenv::MarkedRow("single-line text box", "|", "TextBox|t1|Single Line",
                           "<asp:TextBox id=\"t1\" Runat=\"server\" />|");
        // The tag replaces the selected text instead of wrapping it, so "sel" is gone.
        testenv::MarkedRow("multi-line text box over the selection", "a[sel]b", "TextBox|t2|MultiLine",
                           "a<asp:TextBox id=\"t2\" TextMode=\"MultiLine\" Runat=\"server\" />|b");
        // Unlike the repeater, this dialog accepts an empty ID.
        testenv::MarkedRow("an empty ID is written", "|", "TextBox||Single Line",
                           "<asp:TextBox id=\"\" Runat=\"server\" />|");
        // The typed mode must match exactly: "single line" is not "Single Line", so the document
        // stays "a|b".
        testenv::MarkedRow("a mode differing in case writes nothing", "a|b", "TextBox|t|single line", "a|b");
        testenv::MarkedRow("single list box", "«0»|", "ListBox|lb|Single",
                           "«FF3838»<asp:ListBox id=\"lb\" Runat=\"server\" />«0»|");
        testenv::MarkedRow("multiple list box", "|", "ListBox|lb|Multiple",
                           "<asp:ListBox id=\"lb\" SelectionMode=\"Multiple\" Runat=\"server\" />|");
        testenv::MarkedRow("a text-box mode in the list box writes nothing", "x|", "ListBox|lb|Password",
                           "x|");
    }
    void tags() {
        QFETCH(QString, command);
        testenv::Commands commands;
        // The row's command string is its own key, and the inner lambda copies it so that it does
        // not depend on this function's local.
        commands.insert(command, [command] { writeTag(command); });
        testenv::RunMarkedRow(commands);
    }

    // Each opening starts from the dialog's first mode; the text box's Escape closes it, the list box
    // ignores Escape.
    void startStateAndEscape() {
        testenv::OpenEditor("x");
        QVERIFY(testenv::OpenModal<frmTextBox>("frmTextBox", [](frmTextBox& d) {
            QCOMPARE(d.Caption(), QString("ASP.Net Text Box"));
            QCOMPARE(d.cboDotNetText->Text(), QString("Single Line"));
            QCOMPARE(d.cboDotNetText->ListCount(), 3);
            QTest::keyClick(d.txtID, Qt::Key_Escape);
            // Checked inside the steps, so it is the key press that unloads the form; d must not
            // be used after this point.
            QVERIFY(!frmTextBox::HasInstance());
        }));
        QVERIFY(testenv::OpenModal<frmListBox>("frmListBox", [](frmListBox& d) {
            QCOMPARE(d.Caption(), QString("ASP.Net ListBox"));
            QCOMPARE(d.cboDotNetText->Text(), QString("Single"));
            QTest::keyClick(d.txtID, Qt::Key_Escape);
            QVERIFY(frmListBox::HasInstance());
            // Escape left this dialog open, so Cancel has to close it before the check that
            // follows the modal call.
            d.cmdCancel->DoClick();
        }));
        QVERIFY(!frmListBox::HasInstance());
    }

    void repeaterLayouts_data() {
        testenv::AddMarkedColumns();
        testenv::MarkedRow("item template alone: an empty line before the end", "«0»|", "|Rep1",
                           kOpen + kItem + kClose);
        // The header block has no break of its own at the end; the one at the start of kClose ends
        // its line.
        testenv::MarkedRow("header only: no empty line between the blocks", "«0»|", "H|Rep1",
                           kOpen + kItem +
                               "«F400FF»\t<HeaderTemplate>«0»\r\n\r\n«F400FF»\t</HeaderTemplate>" + kClose);
        // This block begins with a break, which follows the one ending kItem and so makes the
        // empty line.
        testenv::MarkedRow(
            "alternating only: empty line before it, none before the end", "«0»|", "A|Rep1",
            kOpen + kItem +
                "«F400FF»\r\n\t<AlternatingItemTemplate>«0»\r\n\r\n«F400FF»\t</AlternatingItemTemplate>" +
                kClose);
        // The item template comes first, then the ticked ones. With the header present, only one
        // break stands before the alternating block, so the empty line of the previous row does
        // not appear.
        testenv::MarkedRow(
            "all four, in their order", "|", "HASF|Rep1",
            "<asp:Repeater id=\"Rep1\" Runat=\"server\">\r\n\t<ItemTemplate>\r\n\r\n\t</ItemTemplate>\r\n"
            "\t<HeaderTemplate>\r\n\r\n\t</HeaderTemplate>\r\n"
            "\t<AlternatingItemTemplate>\r\n\r\n\t</AlternatingItemTemplate>\r\n"
            "\t<SeparatorTemplate>\r\n\r\n\t</SeparatorTemplate>\r\n"
            "\t<FooterTemplate>\r\n\r\n\t</FooterTemplate>\r\n</asp:Repeater>|");
    }
    void repeaterLayouts() {
        QFETCH(QString, command);
        testenv::Commands commands;
        commands.insert(command, [command] { writeRepeater(command); });
        testenv::RunMarkedRow(commands);
        // Applying also records the ID as the binding target, whichever templates were ticked.
        QCOMPARE(gDataControlId, QString("Rep1"));
    }

    // An empty ID turns the box red and writes nothing; the earlier binding target stays. Typing turns
    // the box white, and the accepted ID becomes the target.
    void repeaterRefusesAnEmptyId() {
        frmEdit* w = testenv::OpenEditor("x");
        // A target different from anything typed below, so an overwrite would show.
        gDataControlId = "Grid1";
        QVERIFY(testenv::OpenModal<frmRepeater>("frmRepeater", [&](frmRepeater& d) {
            QCOMPARE(d.Caption(), QString("ASP.Net Repeater"));
            // The ID box has not been filled in yet, so this Apply is the refused one.
            d.cmdApply->DoClick();
            QCOMPARE(d.txtID->BackColor(), OleColor(vbRed));
            QVERIFY(frmRepeater::HasInstance());
            QCOMPARE(gDataControlId, QString("Grid1"));
            QCOMPARE(w->txtEdit->Text(), QString("x"));
            // The change of text alone resets the colour, without another Apply.
            d.txtID->SetText("R");
            QCOMPARE(d.txtID->BackColor(), OleColor(vbWhite));
            // "R" is in the box but was never applied, so after Cancel the target must still be
            // "Grid1" and the text "x".
            d.cmdCancel->DoClick();
        }));
        QVERIFY(!frmRepeater::HasInstance());
        QCOMPARE(gDataControlId, QString("Grid1"));
        QCOMPARE(w->txtEdit->Text(), QString("x"));
    }
};

// The class is declared in this source file, so its generated moc code is included after it.
QTEST_MAIN(TestAspNetControlDialogs)
#include "test_aspnet_control_dialogs.moc"
