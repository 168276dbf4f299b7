// Insert > List: (start text and selection, command) -> (text, selection, colours).
#include "editor/frmEdit.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/MarkedText.h"
#include "support/TestEnv.h"

#include <QtTest>
#include <functional>

// Maps the names used in the rows to calls on the frame. The table is built at the first call and
// kept; its lambdas refer to the frame object itself, so they stay valid after this function
// returns. Names starting with "tool:" have no entry here.
static const testenv::Commands& commands() {
    frmMain& m = frmMain::instance();
    static const testenv::Commands table = {
        {"UL", [&m] { m.mnuUn_Click(); }},          {"OL", [&m] { m.mnuOrdered_Click(); }},
        {"MENU", [&m] { m.mnuListMenu_Click(); }},  {"DL", [&m] { m.mnuListDef_Click(); }},
        {"LI", [&m] { m.mnuListItem_Click(); }},    {"DIR", [&m] { m.mnuDIR_Click(); }},
        {"DT", [&m] { m.mnuListTitle_Click(); }},   {"DD", [&m] { m.mnuListDefItem_Click(); }},
        {"DoUnOrdered", [&m] { m.DoUnOrdered(); }}, {"DoListItem", [&m] { m.DoListItem(); }},
    };
    return table;
}

class TestListCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }
    void cleanup() { testenv::CloseAllEditors(); }

    // In the marked texts "|" is the caret, "[...]" the selection, and a hexadecimal number in «»
    // the colour from there on.
    void lists_data() {
        testenv::AddMarkedColumns();
        testenv::MarkedRow("tool unordered list", "a|", "tool:miUnorderedList", "a<ul>\r\n\r\n</ul>|");
        testenv::MarkedRow("tool list item", "a|", "tool:miListItem", "a«910091»<li>«0»|«910091»</li>«0»");
        testenv::MarkedRow("tool definition item", "a|", "tool:miDefinitionItem", "a<DD>|");
        testenv::MarkedRow("unordered, nothing: three lines", "a|", "UL", "a<ul>\r\n\r\n</ul>|");
        testenv::MarkedRow("ordered around two lines", "[one\r\ntwo]", "OL", "<ol>\r\none\r\ntwo</ol>|");
        testenv::MarkedRow("menu, nothing", "|x", "MENU", "<menu>\r\n\r\n</menu>|x");
        testenv::MarkedRow("definition list around a word", "a [w] b", "DL", "a <dl>\r\nw</dl>| b");
        testenv::MarkedRow("tag tree's unordered list", "|", "DoUnOrdered", "<ul>\r\n\r\n</ul>|");
        // A list item keeps the wrapped text selected and colours its tags, whereas the list rows
        // above leave the caret behind the closing tag.
        testenv::MarkedRow("list item around abc", "x [abc]", "LI", "x «910091»<li>«0»[abc]«910091»</li>«0»");
        testenv::MarkedRow("list item, nothing at 10", "0123456789|", "LI",
                           "0123456789«910091»<li>«0»|«910091»</li>«0»");
        testenv::MarkedRow("list item around li", "x [li]", "DoListItem",
                           "x «910091»<li>«0»[li]«910091»</li>«0»");
        // At position 0 a blank is written before the tag; the rows with the caret further on have
        // none.
        testenv::MarkedRow("directory list, nothing at 0", "|", "DIR", " <DIR>|</DIR>");
        testenv::MarkedRow("directory list around DIR", "a [DIR]", "DIR", "a <DIR>[DIR]</DIR>");
        // This tag takes the colour found at the caret instead of setting its own.
        testenv::MarkedRow("directory list in the colour at the caret", "«FF»r|", "DIR", "«FF»r<DIR>|</DIR>");
        // The selected word is dropped, not wrapped.
        testenv::MarkedRow("definition title replaces the word", "a [word] b", "DT", "a <DT>| b");
        testenv::MarkedRow("definition item", "a|", "DD", "a<DD>|");
    }
    void lists() {
        frmEdit* w = nullptr;
        testenv::RunMarkedRow(commands(), &w);
        // A failed check inside the helper leaves just the helper, so w may still be null here.
        if (QTest::currentTestFailed()) return;
        QVERIFY(w->objDocument().Changed);
    }
};

QTEST_MAIN(TestListCommands)
#include "test_list_commands.moc"
