// The ASP.NET template wraps: (start text and selection, template) -> (text, selection, colours).
#include "editor/frmEdit.h"
#include "editor/mdlTags.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/MarkedText.h"
#include "support/TestEnv.h"

#include <QtTest>
#include <functional>

static const testenv::Commands& commands() {
    static const testenv::Commands table = {
        {"HeaderTemplate", mdlTags::WrapHeaderTemplate},
        {"ItemTemplate", mdlTags::WrapItemTemplate},
        {"AlternatingItemTemplate", mdlTags::WrapAlternatingItemTemplate},
        {"SeparatorTemplate", mdlTags::WrapSeparatorTemplate},
        {"SelectedItemTemplate", mdlTags::WrapSelectedItemTemplate},
        {"EditItemTemplate", mdlTags::WrapEditItemTemplate},
        {"FooterTemplate", mdlTags::WrapFooterTemplate},
        {"Columns", [] { mdlTags::WrapInTemplateTags("<Columns>", "</Columns>", "&HFF", 13); }},
    };
    return table;
}

class TestTemplateWraps : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }
    void cleanup() { testenv::CloseAllEditors(); }

    void wraps_data() {
        testenv::AddMarkedColumns();
        testenv::MarkedRow("header around x", "a [x] b", "HeaderTemplate",
                           "a «8F8950»<HeaderTemplate>\r\n«0»[x]«8F8950»\r\n</HeaderTemplate>\r\n«0» b");
        testenv::MarkedRow("item, nothing: on the empty line", "a|", "ItemTemplate",
                           "a«B20000»<ItemTemplate>\r\n«0»|«B20000»\r\n</ItemTemplate>\r\n«0»");
        testenv::MarkedRow(
            "alternating item, nothing", "|", "AlternatingItemTemplate",
            " «F400FF»<AlternatingItemTemplate>\r\n«0»|«F400FF»\r\n</AlternatingItemTemplate>\r\n«0»");
        testenv::MarkedRow(
            "separator, nothing", "x|\r\ny", "SeparatorTemplate",
            "x«293778»<SeparatorTemplate>\r\n«0»|«293778»\r\n</SeparatorTemplate>\r\n«0»\r\ny");
        testenv::MarkedRow(
            "selected item around a word in its tag", "a [Item]", "SelectedItemTemplate",
            "a «293778»<SelectedItemTemplate>\r\n«0»[Item]«293778»\r\n</SelectedItemTemplate>\r\n«0»");
        testenv::MarkedRow(
            "edit item around two lines", "a [1\r\n2]", "EditItemTemplate",
            "a «293778»<EditItemTemplate>\r\n«0»[1\r\n2]«293778»\r\n</EditItemTemplate>\r\n«0»");
        testenv::MarkedRow(
            "footer around the first word", "[Template] x", "FooterTemplate",
            " «293778»<FooterTemplate>\r\n«0»[Template]«293778»\r\n</FooterTemplate>\r\n«0» x");
        testenv::MarkedRow("the shared routine with another pair", "a|", "Columns",
                           "a«FF»<Columns>\r\n«0»|«FF»\r\n</Columns>\r\n«0»");
    }
    void wraps() {
        frmEdit* w = nullptr;
        testenv::RunMarkedRow(commands(), &w);
        if (QTest::currentTestFailed()) return;
        QVERIFY(w->objDocument().Changed);
    }
};

QTEST_MAIN(TestTemplateWraps)
#include "test_template_wraps.moc"
