// The symbol palette: each button writes its character's numeric reference at the caret and the palette
// stays open, above the other windows, until Close or Escape.
#include "assistants/markup/frmSymbol.h"
#include "editor/frmEdit.h"
#include "platform/CommandBar.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "shell/CommandDispatch.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/MarkedText.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;

namespace {

frmSymbol& openPalette() {
    frmMain::instance().OpenAssistant("frmSymbol");
    return frmSymbol::instance();
}

} // namespace

class TestSymbolPalette : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }
    void cleanup() {
        frmSymbol::UnloadDefault();
        testenv::CloseAllEditors();
    }

    // Clicks on buttons, in order, and what the editor holds afterwards; the format at the caret is kept.
    void clicks_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QList<int>>("buttons");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first button") << "«FF3838»a|b" << QList<int>{0} << "«FF3838»a&#161;|b";
        QTest::newRow("last button") << "a|b" << QList<int>{94} << "a&#255;|b";
        QTest::newRow("three in a row") << "|x" << QList<int>{72, 0, 94} << "&#233;&#161;&#255;|x";
        QTest::newRow("a selection is replaced")
            << "caf[e] au lait" << QList<int>{72} << "caf&#233;| au lait";
    }
    void clicks() {
        QFETCH(QString, start);
        QFETCH(QList<int>, buttons);
        QFETCH(QString, expected);
        frmEdit* w = testenv::OpenMarked(start);
        frmSymbol& palette = openPalette();
        for (int b : buttons) {
            QTest::mouseClick(palette.cmdI(b), Qt::LeftButton);
            QVERIFY(frmSymbol::HasInstance() && palette.Visible()); // it stays open
        }
        const QString diff = testenv::CompareMarked(*w, expected);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        QVERIFY(w->objDocument().Changed);
    }

    // Ninety-five buttons in rows of fifteen, each captioned with its character.
    void buttons() {
        frmSymbol& palette = openPalette();
        QCOMPARE(palette.cmdI.Count(), 95);
        QCOMPARE(palette.cmdI.LBound(), 0);
        QCOMPARE(palette.cmdI.UBound(), 94);
        QCOMPARE(palette.cmdI(0)->Caption(), QString(QChar(0xA1)));
        QCOMPARE(palette.cmdI(72)->Caption(), QString(QChar(0xE9)));
        QCOMPARE(palette.cmdI(94)->Caption(), QString(QChar(0xFF)));
        QCOMPARE(palette.cmdI(16)->Left(), 135 + 270);
        QCOMPARE(palette.cmdI(16)->Top(), 135 + 330);
        QCOMPARE(palette.cmdI(94)->Top(), 135 + 330 * 6);
        QCOMPARE(frmSymbol::Reference(72), QString("&#233;"));
    }

    // A tool window above all others, placed from the frame's right edge.
    void staysOnTop() {
        frmSymbol& palette = openPalette();
        QCOMPARE(palette.Caption(), QString("International Symbols"));
        QVERIFY(palette.TopMost());
        QCOMPARE(palette.BorderStyle(), int(vbFixedToolWindow));
        QVERIFY(palette.KeyPreview());
        QCOMPARE(palette.Top(), 2880);
        QCOMPARE(palette.Left(), frmMain::instance().Width() - 7500);
        QCOMPARE(palette.cmdClose->Caption(), QString("&Close"));
        // Opening it again shows the same palette.
        openPalette();
        QCOMPARE(Forms().count(&palette), 1);
    }

    void closeAndEscape_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Close") << false;
        QTest::newRow("Escape") << true;
    }
    void closeAndEscape() {
        QFETCH(bool, escape);
        frmEdit* w = testenv::OpenEditor("abc", 1);
        frmSymbol& palette = openPalette();
        if (escape)
            QTest::keyClick(palette.cmdI(3), Qt::Key_Escape);
        else
            palette.cmdClose->DoClick();
        QVERIFY(!frmSymbol::HasInstance());
        QCOMPARE(w->txtEdit->Text(), QString("abc"));
    }

    // After the last editor window closed, a click closes the palette without a message.
    void noEditorClosesSilently() {
        testenv::OpenEditor("abc");
        frmSymbol& palette = openPalette();
        testenv::CloseAllEditors();
        palette.cmdI(5)->DoClick();
        QVERIFY(!frmSymbol::HasInstance());
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    // F7 (International Characters) opens the palette once the Insert menu's launcher is built.
    void f7() {
        if (!CommandDispatch::IsRegistered("frmMain.mnuInternational"))
            QSKIP("the International Characters command is not built yet");
        frmEdit* w = testenv::OpenEditor("x", 0);
        CommandBarTool* tool = frmMain::instance().abDDWordPad->ShortcutOwner(QKeyCombination(Qt::Key_F7));
        QVERIFY(tool);
        QCOMPARE(tool->Name(), QString("miInternationalCharacters"));
        frmMain::instance().DispatchCommandTool(tool->Name());
        QVERIFY(frmSymbol::HasInstance() && frmSymbol::instance().Visible());
        frmSymbol::instance().cmdI(1)->DoClick();
        QCOMPARE(w->txtEdit->Text(), QString("&#162;x"));
    }
};

QTEST_MAIN(TestSymbolPalette)
#include "test_symbol_palette.moc"
