// The server object assistant: each component's creation lines and the closing lines, the two coupled
// lists, the reset on activation and staying open; opened by the ASP Code toolbar's Objects button only
// over an editor window.
#include "assistants/server/frmObject.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/MarkedText.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;

namespace {

// The dialog is not modal, so the command returns and the tests use the reference directly, with
// no queued script. An editor window must be open first. The reference is good until Exit or
// cleanup() unloads the dialog.
frmObject& openObjects() {
    frmMain::instance().DispatchCommandTool("cbASPObjects");
    return frmObject::instance();
}

} // namespace

class TestServerObjects : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        testenv::Init();
        frmMain::instance();
    }
    // The names are set after ResetCase and before a test opens the dialog, which fills its
    // variable box from them. The expected texts below repeat these three names.
    void init() {
        testenv::ResetCase();
        gConnVarName = "MyConn";
        gRsVarName = "objRS";
        gFsoVarName = "objFSO";
    }
    void cleanup() {
        frmObject::UnloadDefault();
        testenv::CloseAllEditors();
    }

    // The index is the position in the object list. The blanks around "=" differ between
    // components and are compared exactly. The names objCDO, objBrowser and objAd do not come from
    // the settings made in init().
    void creation_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("written");
        QTest::newRow("Connection")
            << 0 << "MyConn"
            << "Dim MyConn\r\nSet MyConn=Server.CreateObject(\"ADODB.Connection\")\r\n";
        QTest::newRow("Recordset") << 1 << "objRS"
                                   << "Dim objRS\r\nSet objRS=Server.CreateObject(\"ADODB.Recordset\")\r\n";
        QTest::newRow("CDO") << 2 << "objCDO"
                             << "Dim objCDO\r\nSet objCDO = Server.CreateObject(\"CDONTS.NewMail\")\r\n";
        QTest::newRow("FileSystem")
            << 3 << "objFSO"
            << "Dim objFSO\r\nSet objFSO=Server.CreateObject(\"Scripting.FileSystemObject\")\r\n";
        QTest::newRow("BrowserType")
            << 4 << "objBrowser"
            << "Dim objBrowser\r\nSet objBrowser = Server.CreateObject(\"MSWC.BrowserType\")\r\n";
        QTest::newRow("AdRotator") << 5 << "objAd"
                                   << "Dim objAd\r\nSet objAd = Server.CreateObject(\"MSWC.AdRotator\")\r\n";
    }
    void creation() {
        QFETCH(int, index);
        QFETCH(QString, variable);
        QFETCH(QString, written);
        frmEdit* w = testenv::OpenMarked("«FF0000»a[old]«0»b");
        frmObject& d = openObjects();
        QVERIFY(d.Visible());
        // Choosing an entry also fills the variable box, and Apply takes the name from there.
        d.cboObject->SetListIndex(index);
        QCOMPARE(d.txtVar->Text(), variable);
        d.cmdApply->DoClick();
        // No colour is set: the lines take the colour at the caret.
        testenv::ExpectMarked(*w, "«FF0000»a" + written + "|«0»b");
        // It stays open; a second Apply writes the lines again.
        QVERIFY(frmObject::HasInstance() && d.Visible());
        d.cmdApply->DoClick();
        // The first Apply leaves a bare caret after its lines, so the second set follows the first
        // instead of replacing it.
        QCOMPARE(w->txtEdit->Text(), "a" + written + written + "b");
    }

    void closing_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("written");
        QTest::newRow("Connection") << 0 << "MyConn"
                                    << "MyConn.Close\r\nSet MyConn=Nothing\r\n";
        QTest::newRow("Recordset") << 1 << "objRS"
                                   << "objRS.Close\r\nSet objRS=Nothing\r\n";
        // CDO gets no ".Close" line, only the release of the variable.
        QTest::newRow("CDO") << 2 << "objCDO"
                             << "Set objCDO=Nothing\r\n";
    }
    void closing() {
        QFETCH(int, kind);
        QFETCH(QString, variable);
        QFETCH(QString, written);
        frmEdit* w = testenv::OpenEditor("x");
        frmObject& d = openObjects();
        // Driven from the Close list this time: the choice must fill the variable box and move the
        // object list as well.
        d.cboClose->SetListIndex(kind);
        QCOMPARE(d.txtVar->Text(), variable);
        QCOMPARE(d.cboObject->ListIndex(), kind); // the same position in the other list
        d.cmdCloseApply->DoClick();
        QCOMPARE(w->txtEdit->Text(), "x" + written);
        QVERIFY(d.Visible());
    }

    // The Close list decides only the ".Close" line; the variable is the box's.
    void fileSystemLeavesTheCloseList() {
        frmEdit* w = testenv::OpenEditor("");
        frmObject& d = openObjects();
        d.cboClose->SetListIndex(1);
        // The Close list has three entries, so position 3 has no counterpart there and Recordset
        // stays selected, while the variable box moves on to objFSO.
        d.cboObject->SetListIndex(3);
        QCOMPARE(d.cboClose->Text(), QString("Recordset"));
        QCOMPARE(d.txtVar->Text(), QString("objFSO"));
        d.cmdCloseApply->DoClick();
        QCOMPARE(w->txtEdit->Text(), QString("objFSO.Close\r\nSet objFSO=Nothing\r\n"));
        // CDO in either list selects it in the other, with objCDO whatever the mail option says.
        gCdoVarName = "myMail";
        d.cboObject->SetListIndex(2);
        QCOMPARE(d.cboClose->Text(), QString("CDO"));
        QCOMPARE(d.txtVar->Text(), QString("objCDO"));
        // Moves off CDO first, so that choosing it again is a real change, this time coming from
        // the Close list.
        d.cboClose->SetListIndex(0);
        d.cboClose->SetListIndex(2);
        QCOMPARE(d.cboObject->Text(), QString("CDO"));
        QCOMPARE(d.txtVar->Text(), QString("objCDO"));
    }

    void activateResets() {
        testenv::OpenEditor("");
        frmObject& d = openObjects();
        // Leaves all three controls away from their starting state: position 4 has no partner in
        // the Close list, and the name is typed over.
        d.cboObject->SetListIndex(4);
        d.txtVar->SetText("typed");
        // Called directly, so the test does not depend on the window system giving the dialog the
        // focus. The reset also drops a name the user has typed.
        d.Form_Activate();
        QCOMPARE(d.cboClose->Text(), QString("Connection"));
        QCOMPARE(d.cboObject->Text(), QString("Connection"));
        QCOMPARE(d.txtVar->Text(), QString("MyConn"));
    }

    void emptyVariableIsNotRefused() {
        frmEdit* w = testenv::OpenEditor("");
        frmObject& d = openObjects();
        // Apply takes the box as it stands, so the name is simply absent from both lines and no
        // message appears. The object is the Connection selected on opening.
        d.txtVar->SetText("");
        d.cmdApply->DoClick();
        QCOMPARE(w->txtEdit->Text(), QString("Dim \r\nSet =Server.CreateObject(\"ADODB.Connection\")\r\n"));
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    void looksAsTheProgramShowsIt() {
        testenv::OpenEditor("");
        frmObject& d = openObjects();
        QCOMPARE(d.Caption(), QString("Objects"));
        QCOMPARE(d.cboObject->ListCount(), 6);
        QCOMPARE(d.cboObject->Style(), int(vbComboDropdownList));
        QCOMPARE(d.cboClose->ListCount(), 3);
        QCOMPARE(d.cboObject->Text(), QString("Connection"));
        QCOMPARE(d.txtVar->Text(), QString("MyConn"));
        // Exit unloads the dialog, so d must not be used after this click; the check below asks
        // the class instead.
        d.cmdExit->DoClick();
        QVERIFY(!frmObject::HasInstance());
    }

    // Without an editor window the toolbar button shows nothing.
    void toolbarNeedsAnEditor() {
        // Dispatched directly and not through openObjects(), because that helper goes on to call
        // instance(), which could itself create the dialog this test expects to be absent.
        frmMain::instance().DispatchCommandTool("cbASPObjects");
        QVERIFY(!frmObject::HasInstance());
    }
};

QTEST_MAIN(TestServerObjects)
#include "test_server_objects.moc"
