// The tag tree's dispatcher: which root's action a double-clicked node reaches (none without an editor
// window, none for a root), where the focus goes afterwards (the first visible assistant of the list,
// else the editor with its completion list hidden), and an action that fails.
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "platform/VbError.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/TagTreeClicks.h"
#include "support/TestEnv.h"
#include "toolbox/TagDispatch.h"
#include "toolbox/frmTags.h"
#include "toolbox/frmUDC.h"
#include "writing/WriteStep.h"

#include <QApplication>
#include <QtTest>

using vb::Node;

namespace {

// A global, so that the recording actions can write to it without capturing anything. init empties
// it before each test and each table row.
QStringList g_ran; // "ROOT:node text" of each action that ran

// Each root's action replaced by one that records what it was given.
std::vector<mdlTree::RootAction> recordingActions() {
    // The table is copied, so the root texts and their order stay the real ones and the
    // dispatcher's lookup is tested unchanged; only the actions are replaced.
    std::vector<mdlTree::RootAction> actions = mdlTree::RootActions();
    // Being static, record can be used by the lambdas below without a capture.
    static const auto record = [](const char* root, const Node& n) {
        g_ran << QStringLiteral("%1:%2").arg(root, n.Text());
    };
    // The entries are replaced by position, so these labels must follow the table's order, which
    // theRootsInTheirOrder checks. A root inserted in the middle would shift the labels behind it.
    actions[0].action = [](const Node& n) { record("ASP", n); };
    actions[1].action = [](const Node& n) { record("HTML", n); };
    actions[2].action = [](const Node& n) { record("JAVASCRIPT", n); };
    actions[3].action = [](const Node& n) { record("USERDEFINED", n); };
    actions[4].action = [](const Node& n) { record("PHP", n); };
    actions[5].action = [](const Node& n) { record("STYLESHEETS", n); };
    actions[6].action = [](const Node& n) { record("VBSCRIPT", n); };
    actions[7].action = [](const Node& n) { record("XML", n); };
    actions[8].action = [](const Node& n) { record("ASP.NET", n); };
    return actions;
}

// The main frame is created before the tag pane is asked for.
frmTags& pane() {
    frmMain::instance();
    return frmTags::instance();
}

Node pathTo(const QStringList& path) {
    return testenv::TagNode(path);
}

// A failed QVERIFY2 in a helper returns from the helper only. The test is marked as failed, but
// the calling function goes on with its next line.
void doubleClick(const QStringList& path) {
    QVERIFY2(testenv::DoubleClickTag(path), qPrintable(path.join(" > ")));
}

// The main frame active with the focus on the tree, as when the user double-clicks it.
void focusTheTree() {
    // The window is made active before the tree takes the focus, and the events are then processed
    // so both have taken effect. The tests that follow can then show that the focus really moved
    // to the editor.
    QApplication::setActiveWindow(&frmMain::instance());
    pane().TreeTag->SetFocus();
    QCoreApplication::processEvents();
}

// A form of the refocus list, loaded under its name.
class StandIn : public vb::Form {
public:
    explicit StandIn(const QString& name) : vb::Form(name) { LoadForm(); }
};

} // namespace

// Most tests run with the recording actions and compare g_ran with the expected "ROOT:node text".
// The real table is kept in m_real and put back after each test, since the dispatcher reads one
// shared table.
class TestTagDispatch : public QObject {
    Q_OBJECT
    std::vector<mdlTree::RootAction> m_real;
private slots:
    void initTestCase() {
        testenv::Init();
        // This copy must be taken before the first init, which overwrites the shared table with
        // the recorders.
        m_real = mdlTree::RootActions();
    }
    void init() {
        testenv::ResetCase();
        pane().DoNodes();
        mdlTree::RootActions() = recordingActions();
        g_ran.clear();
    }
    // The real actions come back first, so the next init copies the real table again. The forms
    // are unloaded here as well because a test that fails early doesn't reach its own Unload, and
    // a visible assistant would draw the focus in the next test.
    void cleanup() {
        mdlTree::RootActions() = m_real;
        frmUDC::UnloadDefault();
        vb::Unload(vb::FindForm("frmMeta"));
        testenv::CloseAllEditors();
    }

    void theRootsInTheirOrder() {
        QStringList roots;
        // The kept copy is read here because init has already put the recorders into the shared
        // table.
        for (const auto& r : m_real)
            roots << r.rootText;
        QCOMPARE(roots, (QStringList{"ASP", "HTML", "JAVASCRIPT", "USERDEFINED", "PHP", "STYLESHEETS",
                                     "VBSCRIPT", "XML", "ASP.NET"}));
        QCOMPARE(mdlTree::RefocusForms().size(), 15);
        QCOMPARE(mdlTree::RefocusForms().indexOf("frmMeta") < mdlTree::RefocusForms().indexOf("frmUDC"),
                 true);
    }

    void rootText() {
        // A root has no root above it and gives an empty text, which is how the dispatcher can
        // tell it from a node to run. Deeper nodes give the top node's text as the tree spells it:
        // "VBScript", not "VBSCRIPT".
        QCOMPARE(mdlTree::TagNodeRootText(pathTo({"HTML"})), QString());
        QCOMPARE(mdlTree::TagNodeRootText(pathTo({"HTML", "Block"})), QString("HTML"));
        QCOMPARE(mdlTree::TagNodeRootText(
                     pathTo({"VBScript", "Functions", "Date-Time", "DateConstants", "VBLongDate"})),
                 QString("VBScript"));
    }

    // No editor is opened, so the double-click must end quietly: no action and no message box.
    void noEditorRunsNothing() {
        doubleClick({"HTML", "Block", "<DIV>"});
        QVERIFY(g_ran.isEmpty());
        QVERIFY(vb::Dialogs::MessageBoxes().isEmpty());
    }

    void whichActionRuns_data() {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("ran");
        QTest::newRow("a root runs none") << QStringList{"HTML"} << "";
        QTest::newRow("the ASP.NET root runs none") << QStringList{"ASP.NET"} << "";
        QTest::newRow("a group goes to its root") << QStringList{"HTML", "Block"} << "HTML:Block";
        QTest::newRow("a leaf") << QStringList{"HTML", "Block", "<DIV>"} << "HTML:<DIV>";
        QTest::newRow("Javascript, case ignored") << QStringList{"Javascript", "If"} << "JAVASCRIPT:If";
        QTest::newRow("deep under VBScript")
            << QStringList{"VBScript", "Functions", "Date-Time", "DateConstants", "VBLongDate"}
            << "VBSCRIPT:VBLongDate";
        QTest::newRow("user-defined")
            << QStringList{"UserDefined", "Create/Edit"} << "USERDEFINED:Create/Edit";
        // The root's whole text has to match: "ASP.NET" begins with "ASP" but must not reach the
        // ASP action.
        QTest::newRow("ASP.NET") << QStringList{"ASP.NET", "C#", "Imports"} << "ASP.NET:Imports";
        QTest::newRow("XML") << QStringList{"XML", "Open XML"} << "XML:Open XML";
    }
    void whichActionRuns() {
        QFETCH(QStringList, path);
        QFETCH(QString, ran);
        testenv::OpenEditor("text");
        doubleClick(path);
        // An empty expectation stands for an empty list, not for a list holding one empty text.
        QCOMPARE(g_ran, ran.isEmpty() ? QStringList() : QStringList{ran});
    }

    // The root is compared upper-cased and trimmed.
    void aRootWithBlanks() {
        testenv::OpenEditor("text");
        vb::TreeView& tree = *pane().TreeTag;
        // The node is added at the top level with blanks around a lower-case name. Trimmed and
        // upper-cased, " php " becomes "PHP" and finds the PHP entry, while the path used for the
        // double-click needs the blanks.
        const Node root = tree.Nodes.Add({}, vb::tvwLast, "", " php ");
        tree.Nodes.Add(root, vb::tvwChild, "", "Echo");
        doubleClick({" php ", "Echo"});
        QCOMPARE(g_ran, QStringList{"PHP:Echo"});
    }

    void focusGoesToTheFirstVisibleAssistant() {
        testenv::OpenEditor("text");
        // The request assistant, loaded hidden at start-up, stands before frmUDC but is skipped.
        vb::Form* request = vb::FindForm("frmRequest");
        QVERIFY(request && !request->Visible());
        auto* meta = new StandIn("frmMeta");
        meta->Show();
        frmMain::instance().OpenAssistant("frmUDC");
        QVERIFY(frmUDC::instance().Visible());
        // The wait makes sure frmUDC is the active window first, so the change to frmMeta
        // afterwards is the double-click's doing. Activation arrives through the event loop, hence
        // the QTRY macros.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&frmUDC::instance()));
        doubleClick({"HTML", "Block", "<DIV>"});
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(meta));
        vb::Unload(meta);
        // After the unload, meta serves only as an address to compare with and isn't dereferenced.
        QTRY_VERIFY(QApplication::activeWindow() != meta);
        doubleClick({"HTML", "Block", "<DIV>"});
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&frmUDC::instance()));
        // The hidden request form must have been passed over without being shown or unloaded. Its
        // place before frmUDC, checked next, is what makes this a real skip.
        QVERIFY(request->IsLoaded() && !request->Visible());
        QVERIFY(mdlTree::RefocusForms().indexOf("frmRequest") < mdlTree::RefocusForms().indexOf("frmUDC"));
    }

    void elseTheEditorWithItsListHidden() {
        frmEdit* w = testenv::OpenEditor("text");
        // The completion list is shown by hand so that its disappearance can be put down to the
        // dispatcher.
        w->lstChoice->setVisible(true);
        focusTheTree();
        doubleClick({"HTML", "Block", "<DIV>"});
        QVERIFY(!w->lstChoice->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), w->txtEdit->view());
    }

    // What escapes an action is reported with the dispatcher's name; the insertion flag is clear and the
    // editor has the focus.
    void aFailingActionIsReported() {
        frmEdit* w = testenv::OpenEditor("text");
        // Entry 1 is the HTML root, reached by the double-click below. The replacement lasts for
        // this test, as cleanup restores the table.
        mdlTree::RootActions()[1].action = [](const Node&) {
            Writing::WriteStep step(Writing::WriteStep::kInsertion);
            step.Write("x");
            // The error is raised while step is still in scope, with an insertion begun and "x"
            // written. The checks below show that neither the insertion flag nor error number 5 is
            // left behind.
            vb::Raise(5, "The node failed.");
        };
        focusTheTree();
        doubleClick({"HTML", "Block", "<DIV>"});
        const auto boxes = vb::Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), qsizetype(1));
        QCOMPARE(boxes[0].title, QString("Application Error"));
        QVERIFY(boxes[0].prompt.contains("Form Name: mdlTree\r\nProc Name: DispatchTagNode"));
        QVERIFY(boxes[0].prompt.contains("The node failed."));
        QVERIFY(!gInsertInProgress);
        QCOMPARE(vb::Err().Number, 0);
        QTRY_COMPARE(QApplication::focusWidget(), w->txtEdit->view());
    }
};

QTEST_MAIN(TestTagDispatch)
#include "test_tag_dispatch.moc"
