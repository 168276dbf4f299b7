// The commands that open the table, cell, cell attribute and list assistants, from the command bars' tools
// and toolbar buttons and from the hidden menu items: each opens its dialog, modal or modeless as the
// dialog is shown.
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/MainMenus.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;

// One table-driven test covers both kinds of opening. A modal dialog with no script queued is
// recorded by name in ModalShowsWithoutScript, while a modeless one is looked for among the loaded
// forms.
class TestAssistantLaunchers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() {
        testenv::ResetCase();
        // The list outlives a row, and a name left from an earlier one would break the exact
        // comparison in opens().
        ModalShowsWithoutScript().clear();
    }
    void cleanup() {
        // These are the forms named in the rows of opens_data; a row for another form needs its
        // name here too. A form that is not loaded is skipped.
        for (const char* name : {"frmCellFeatures", "frmTableWizard", "frmList", "frmVert", "frmAlignHor",
                                 "frmWidth", "frmHeight", "frmSpacing", "frmPadding"})
            if (Form* f = FindForm(name)) Unload(f);
        testenv::CloseAllEditors();
    }

    void opens_data() {
        QTest::addColumn<QString>("launcher"); // "tool:NAME" or "menu:NAME" (a hidden menu item)
        QTest::addColumn<QString>("text");     // the document, the caret at its end
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("modal");
        // The text stops inside an unclosed tag, so the caret at its end is within the td tag for
        // the cell attributes, or within the table tag for spacing and padding.
        const QString cell = "<table><tr><td";
        const QString table = "<table";
        // The three cell rows are the modal ones; the rest expect a visible form.
        QTest::newRow("Table Cell tool") << "tool:miTableCell"
                                         << "x"
                                         << "frmCellFeatures" << true;
        QTest::newRow("Cell toolbar button") << "tool:cbDocToolsCell"
                                             << "x"
                                             << "frmCellFeatures" << true;
        QTest::newRow("Table Cell menu item") << "menu:mnuTableCell"
                                              << "x"
                                              << "frmCellFeatures" << true;
        QTest::newRow("Table Assistant tool") << "tool:miTableAssistant"
                                              << "x"
                                              << "frmTableWizard" << false;
        QTest::newRow("Table Assistant menu item") << "menu:mnuTableWizard"
                                                   << "x"
                                                   << "frmTableWizard" << false;
        QTest::newRow("List Assistant tool") << "tool:miListAssistant"
                                             << "x"
                                             << "frmList" << false;
        QTest::newRow("vertical alignment item") << "menu:mnuTableVert" << cell << "frmVert" << false;
        QTest::newRow("horizontal alignment item") << "menu:mnuTableHor" << cell << "frmAlignHor" << false;
        QTest::newRow("width item") << "menu:mnuTableWidth" << cell << "frmWidth" << false;
        QTest::newRow("height item") << "menu:mnuTableHeight" << cell << "frmHeight" << false;
        QTest::newRow("spacing item") << "menu:mnuTableSpace" << table << "frmSpacing" << false;
        QTest::newRow("padding item") << "menu:mnuTablePad" << table << "frmPadding" << false;
        // The parentheses are part of the tool's name and are passed on unchanged.
        QTest::newRow("vertical alignment tool")
            << "tool:miCellAlignment(Vertical)" << cell << "frmVert" << false;
        QTest::newRow("horizontal alignment tool")
            << "tool:miCellAlignment(Horizontal)" << cell << "frmAlignHor" << false;
        QTest::newRow("width tool") << "tool:miCellWidth" << cell << "frmWidth" << false;
        QTest::newRow("spacing tool") << "tool:miCellSpacing" << table << "frmSpacing" << false;
        QTest::newRow("padding tool") << "tool:miCellPadding" << table << "frmPadding" << false;
    }
    void opens() {
        QFETCH(QString, launcher);
        QFETCH(QString, text);
        QFETCH(QString, form);
        QFETCH(bool, modal);
        testenv::OpenEditor(text);
        // Everything after the first colon is the name, so "tool:miCellWidth" gives "miCellWidth".
        const QString name = launcher.section(u':', 1);
        // Only the menu route reports whether its item was chosen; for a tool, the checks on the
        // form below show that the command arrived.
        if (launcher.startsWith("tool:"))
            frmMain::instance().DispatchCommandTool(name);
        else
            QVERIFY(testenv::ChooseMenuItem(name));
        // A launcher that answers with a message instead of its dialog fails here.
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        if (modal) {
            // Comparing the whole list also proves that the dialog was shown once and no other
            // modal one came with it.
            QCOMPARE(ModalShowsWithoutScript(), QStringList{form});
        } else {
            // The form must not have been shown modally, and it must be loaded and visible. The
            // null test comes first, so a form that never opened fails the check instead of being
            // dereferenced.
            QVERIFY(ModalShowsWithoutScript().isEmpty());
            Form* f = FindForm(form);
            QVERIFY(f && f->Visible());
        }
    }
};

QTEST_MAIN(TestAssistantLaunchers)
#include "test_assistant_launchers.moc"
