// The style-sheet builder's tag picker, opened by "Add Tag": the tags it offers, what Apply, a
// double-click and Escape add to the builder's tag list, and the class box that must be filled.
#include "assistants/style/frmAdd.h"
#include "assistants/style/frmStyleSheet.h"
#include "platform/Dialogs.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;

namespace {

// What the builder's tag list holds before anything is added, in order. Every expected list below
// is this one, alone or with the added entries after it.
const QStringList kFixed = {"BODY", "A:LINK", "A:VISITED", "A:HOVER"};

// The builder opened from the tag tree, then its "Add Tag".
frmAdd& openPicker() {
    testenv::OpenEditor("<html></html>");
    frmMain::instance().OpenAssistant("frmStyleSheet");
    frmStyleSheet::instance().btnNew->DoClick();
    frmAdd& picker = frmAdd::instance();
    // Only a warning, since QVERIFY returns without a value and so can't be used in a function
    // that returns a reference.
    if (!picker.Visible()) qWarning("the tag picker did not open");
    return picker;
}

QStringList tagList() {
    QStringList tags;
    const ComboBox* c = frmStyleSheet::instance().cboTags;
    for (int i = 0; i < c->ListCount(); ++i)
        tags << c->List(i);
    return tags;
}

} // namespace

class TestStyleTagPicker : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    // Qt Test runs this before each test and again before each data row, so every row starts from
    // a fresh builder and picker.
    void init() {
        testenv::ResetCase();
        frmMain::instance().StyleBlockHandOver.clear();
    }
    // Runs after a failed test too. Forms go in the reverse of the order openPicker brought them
    // up: picker, builder, then editors.
    void cleanup() {
        frmAdd::UnloadDefault();
        frmStyleSheet::UnloadDefault();
        testenv::CloseAllEditors();
    }

    void offersTheTagsInOrder() {
        frmAdd& p = openPicker();
        QCOMPARE(p.Caption(), QString("Add Tags To StyleSheet"));
        QStringList tags;
        for (int i = 0; i < p.lstTags->ListCount(); ++i)
            tags << p.lstTags->List(i);
        // The other tests select by position in this list: 0 is B, 3 COMMENT, 4 H1, 11 P and 16
        // TABLE. A change of order here changes what they add.
        QCOMPARE(tags,
                 (QStringList{"B", "BLOCKQUOTE", "CITE", "COMMENT", "H1",  "H2",  "H3",    "H4", "H5", "H6",
                              "I", "P",          "PRE",  "STRONG",  "SUB", "SUP", "TABLE", "TD", "TR", "U"}));
        QVERIFY(!p.txtClass->isEnabled());
        QVERIFY(p.KeyPreview());
    }

    // The selected tags, top down, go to the end of the builder's list; its last entry is selected.
    void addsTheSelectedTags_data() {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<bool>("doubleClick");
        // TABLE (16) is selected before H1 (4), yet H1 is expected first: list order counts, not
        // the order of selection.
        QTest::newRow("two tags") << QList<int>{16, 4} << QStringList{"H1", "TABLE"} << false;
        QTest::newRow("a tag already there adds a second entry")
            << QList<int>{0} << QStringList{"B"} << false;
        // With nothing added the list keeps its four entries, so index 3, A:HOVER, must be
        // selected.
        QTest::newRow("none: the last entry is selected all the same")
            << QList<int>{} << QStringList{} << false;
        QTest::newRow("double-click") << QList<int>{11} << QStringList{"P"} << true;
    }
    void addsTheSelectedTags() {
        QFETCH(QList<int>, selected);
        QFETCH(QStringList, added);
        QFETCH(bool, doubleClick);
        frmAdd& p = openPicker();
        for (int i : selected)
            p.lstTags->SetSelected(i, true);
        if (doubleClick)
            p.lstTags_DblClick();
        else
            p.cmdApply->DoClick();
        // The picker is gone from here on, so p must not be used again; the checks read the
        // builder instead.
        QVERIFY(!frmAdd::HasInstance());
        QCOMPARE(tagList(), kFixed + added);
        const ComboBox* c = frmStyleSheet::instance().cboTags;
        QCOMPARE(c->ListIndex(), c->ListCount() - 1);
        QCOMPARE(c->Text(), (kFixed + added).last());
    }

    void addsAClassWithItsDot() {
        frmAdd& p = openPicker();
        // B is selected before the class box is ticked, to show that the class replaces the
        // selection: only .intro is added.
        p.lstTags->SetSelected(0, true);
        p.chkClass->SetValue(vbChecked);
        QVERIFY(!p.lstTags->isEnabled() && p.txtClass->isEnabled());
        p.txtClass->SetText("intro");
        p.cmdApply->DoClick();
        QCOMPARE(tagList(), kFixed + QStringList{".intro"});
        QCOMPARE(frmStyleSheet::instance().cboTags->Text(), QString(".intro"));
    }

    void anEmptyClassBoxTurnsRed() {
        frmAdd& p = openPicker();
        p.chkClass->SetValue(vbChecked);
        p.cmdApply->DoClick();
        // A refused Apply leaves the picker open, which is why p can still be used below.
        QVERIFY(frmAdd::HasInstance());
        QCOMPARE(p.txtClass->BackColor(), vbRed);
        QCOMPARE(tagList(), kFixed);
        p.chkClass->SetValue(vbUnchecked);
        QVERIFY(p.lstTags->isEnabled() && !p.txtClass->isEnabled());
    }

    void escapeAddsNothing() {
        frmAdd& p = openPicker();
        p.lstTags->SetSelected(3, true);
        // The key goes to the list, not the form, so the form has to catch it through KeyPreview.
        QTest::keyClick(p.lstTags, Qt::Key_Escape);
        QVERIFY(!frmAdd::HasInstance());
        QCOMPARE(tagList(), kFixed);
    }

    // The builder closed meanwhile: the picker only closes.
    void withoutTheBuilder() {
        frmAdd& p = openPicker();
        frmStyleSheet::UnloadDefault();
        p.lstTags->SetSelected(3, true);
        p.cmdApply->DoClick();
        QVERIFY(!frmAdd::HasInstance());
        // Fails if Apply brings the builder back just to add COMMENT to it.
        QVERIFY(!frmStyleSheet::HasInstance());
    }
};

QTEST_MAIN(TestStyleTagPicker)
#include "test_style_tag_picker.moc"
