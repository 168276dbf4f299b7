// Insert > Special Characters and Insert > HTML Section Tags: (start text and selection, command) ->
// (text, caret, colours and boldness).
#include "editor/frmEdit.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/MarkedText.h"
#include "support/TestEnv.h"

#include <QtTest>
#include <functional>

// Runs the insert commands of the main window on small marked-up texts and compares the result,
// caret and formatting included, with the text each row expects. commands() maps the short names
// used in the rows to menu handlers, writes_data() supplies the rows, and writes() hands both to
// testenv::RunMarkedRow. Names that begin with "tool:" have no entry in that map, so the helper
// has to resolve them itself. Each row must also leave the document marked as changed.
static const testenv::Commands& commands() {
    frmMain& m = frmMain::instance();
    // Built once, at the first call. m is itself a reference, so the lambdas refer to the frmMain
    // object and not to a local that ends with the call.
    static const testenv::Commands table = {
        {"nbsp", [&m] { m.mnuSpecialNon_Click(); }},
        {"amp", [&m] { m.mnuSpecialAmp_Click(); }},
        {"TM", [&m] { m.mnuSpecialTM_Click(); }},
        {"reg", [&m] { m.mnuInsertSpecialReg_Click(); }},
        {"copy", [&m] { m.mnuSpecialCopyright_Click(); }},
        {"gt", [&m] { m.mnuSpecialRight_Click(); }},
        {"lt", [&m] { m.mnuSpecialLeft_Click(); }},
        {"BR", [&m] { m.mnuTagLine_Click(); }},
        {"DoBreak", [&m] { m.DoBreak(); }},
        {"P", [&m] { m.mnuTagPara_Click(); }},
        {"HR", [&m] { m.mnuTagHR_Click(); }},
    };
    return table;
}

class TestSpecialCharacters : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }
    void cleanup() { testenv::CloseAllEditors(); }

    void writes_data() {
        testenv::AddMarkedColumns();
        testenv::MarkedRow("tool copyright", "a|", "tool:cbDocToolsCopyright", "a&copy; |");
        testenv::MarkedRow("tool line break", "a|", "tool:cbDocTools<BR>", "a«b»<br>«/b» \r\n|");
        testenv::MarkedRow("tool less-than", "a|", "tool:mi<", "a&lt;|");
        testenv::MarkedRow("non-breaking space", "a|b", "nbsp", "a&nbsp; |b");
        testenv::MarkedRow("ampersand", "a|", "amp", "a&amp; |");
        testenv::MarkedRow("trademark", "Brand|", "TM", "Brand<SUP><SMALL>TM</SMALL></SUP> |");
        testenv::MarkedRow("registered", "|x", "reg", "&reg; |x");
        testenv::MarkedRow("copyright replaces the word", "x [word] y", "copy", "x &copy; | y");
        testenv::MarkedRow("greater-than, no blank", "a|b", "gt", "a&gt;|b");
        testenv::MarkedRow("less-than, exactly four characters", "a|b", "lt", "a&lt;|b");
        testenv::MarkedRow("entity in the colour at the caret", "«FF»red|", "nbsp", "«FF»red&nbsp; |");
        // The new break goes in before the one already there, so the caret ends on an empty line
        // between "line" and "next".
        testenv::MarkedRow("line break at the end of a line", "line|\r\nnext", "BR",
                           "line«b»<br>«/b» \r\n|\r\nnext");
        testenv::MarkedRow("line break replaces the selection", "a[bc]", "DoBreak", "a«b»<br>«/b» \r\n|");
        testenv::MarkedRow("paragraph: an empty line after it", "a|", "P", "a«AC0000»<p>«0»\r\n\r\n|");
        testenv::MarkedRow("horizontal rule", "[sel]x", "HR", "«8F8950»<hr>«0»\r\n|x");
    }
    void writes() {
        frmEdit* w = nullptr;
        testenv::RunMarkedRow(commands(), &w);
        // A failed check inside RunMarkedRow returns only from the helper, and w may still be null
        // then, so stop before using it.
        if (QTest::currentTestFailed()) return;
        QVERIFY(w->objDocument().Changed);
    }
};

QTEST_MAIN(TestSpecialCharacters)
#include "test_special_characters.moc"
