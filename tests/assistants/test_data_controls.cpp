// The data-control dialogs driven as a user does: the select list creator, the DataGrid assistant with
// its data-source panel on a real SQLite file through the ODBC driver, and the DataList assistant's frame;
// checked by the text written, the lists, trees and tabs they leave, and the settings.
#include "assistants/data/SelectList.h"
#include "assistants/data/frmDataGrid.h"
#include "assistants/data/frmDataList.h"
#include "assistants/data/frmDropDown.h"
#include "assistants/forms/frmContents.h"
#include "database/mdlConnection.h"
#include "editor/frmEdit.h"
#include "platform/App.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/RichTextBox.h"
#include "platform/Screen.h"
#include "shell/frmMain.h"
#include "support/CatalogueChecks.h"
#include "support/DialogChecks.h"
#include "support/EditorFixture.h"
#include "support/OdbcConfig.h"
#include "support/SqliteFile.h"
#include "support/TestEnv.h"
#include "writing/mdlColor.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace vb;

namespace {

QString crlf(QString s) {
    return s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

RichTextBox& editorText(frmEdit* edit) {
    return *edit->txtEdit;
}

// The data-source panel of the dialog named form, loaded.
DataSourcePanel& panelOf(const QString& form) {
    if (form == QLatin1String("frmDataGrid")) return *frmDataGrid::instance().panel;
    if (form == QLatin1String("frmDropDown")) return *frmDropDown::instance().panel;
    return *frmDataList::instance().panel;
}

} // namespace

class TestDataControls : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_db;

private slots:
    void initTestCase() {
        testenv::Init();
        testenv::odbc::Init();
        QVERIFY(m_dir.isValid());
        m_db = m_dir.filePath(QStringLiteral("shop.db"));
        QString error;
        testenv::MakeSqliteFile(
            m_db,
            QStringLiteral("CREATE TABLE Items (ItemID INTEGER PRIMARY KEY, Name TEXT, Price TEXT);"
                           "CREATE TABLE Orders (OrderID INTEGER PRIMARY KEY, Qty INTEGER);"),
            &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    void init() {
        testenv::ResetCase();
        mdlConnection::Reset();
    }
    void cleanup() {
        frmDataGrid::UnloadDefault();
        frmDataList::UnloadDefault();
        frmDropDown::UnloadDefault();
        frmContents::UnloadDefault();
        frmMain::instance().AssistantOpeners.clear();
        testenv::CloseAllEditors();
    }

    // ---- select list creator

    void selectListMarkup_data() {
        QTest::addColumn<bool>("aspNet");
        QTest::addColumn<bool>("bound");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("text");
        QTest::newRow("HTML, first selected")
            << false << false << 0
            << "<select name=\"L\">\n\t<option value=\"1\" SELECTED>One</option>\n\t<option "
               "value=\"Two\">Two</option>\n"
               "</select>\n";
        QTest::newRow("ASP.NET, second selected, empty value has no attribute")
            << true << false << 1
            << "<asp:dropdownlist id=\"L\" width=\"90\" Runat=\"server\">\n\t<asp:listitem "
               "value=\"1\">One</asp:listitem>\n"
               "\t<asp:listitem selected=\"true\">Two</asp:listitem>\n</asp:dropdownlist>";
        QTest::newRow("ASP.NET, bound")
            << true << true << 0
            << "<asp:dropdownlist id=\"L\" width=\"90\" Runat=\"server\"\n DataTextField=\"Name\"\n"
               " DataValueField=\"ItemID\">\n</asp:dropdownlist>";
    }
    void selectListMarkup() {
        QFETCH(bool, aspNet);
        QFETCH(bool, bound);
        QFETCH(int, selected);
        QFETCH(QString, text);
        SelectList::Settings s;
        s.aspNet = aspNet;
        s.dataBound = bound;
        s.id = QStringLiteral("L");
        s.width = aspNet ? QStringLiteral("90") : QString();
        s.textField = QStringLiteral("Name");
        s.valueField = QStringLiteral("ItemID");
        s.selectedIndex = selected;
        s.entries = {{QStringLiteral("One"), QStringLiteral("1")},
                     {QStringLiteral("Two"), aspNet ? QString() : QStringLiteral("Two")}};
        QCOMPARE(SelectList::Markup(s).text, crlf(text));
    }

    // Select List from the menu: entries typed and added, one double-clicked as selected, Apply.
    void selectListFromMenu() {
        frmEdit* edit = testenv::OpenEditor(QStringLiteral("ab"), 1);
        bool ran = false;
        QueueModalScript(QStringLiteral("frmDropDown"), [&ran](Form& f) {
            auto& d = static_cast<frmDropDown&>(f);
            ran = true;
            QCOMPARE(d.Label1->Caption(), QStringLiteral("Select List Creator"));
            QCOMPARE(d.panel->cboDB->Text(), QStringLiteral("Access"));
            QVERIFY(!d.panel->cboServers->isEnabled());
            QVERIFY(gDotNetOleDb);
            d.txtItem->SetText(QStringLiteral("Red"));
            d.cmdAdd->DoClick();
            d.txtItem->SetText(QStringLiteral("Blue"));
            d.txtValue->SetText(QStringLiteral("b"));
            d.cmdAdd->DoClick();
            d.lstItem->SetListIndex(1);
            d.lstItem_DblClick();
            d.cmdCreate->DoClick();
            QCOMPARE(Dialogs::MessageBoxes().size(), 1);
            QCOMPARE(Dialogs::MessageBoxes().at(0).prompt, QStringLiteral("You must name the Select List"));
            d.txtID->SetText(QStringLiteral("colour"));
            d.cmdCreate->DoClick();
        });
        frmMain::instance().DispatchCommandTool(QStringLiteral("miSelectList"));
        QVERIFY(ran);
        QVERIFY(!frmDropDown::HasInstance());
        RichTextBox& txt = editorText(edit);
        const QString list = crlf("<select name=\"colour\">\n\t<option value=\"Red\">Red</option>\n"
                                  "\t<option value=\"b\" SELECTED>Blue</option>\n</select>\n");
        QCOMPARE(txt.Text(), QStringLiteral("a") + list + QStringLiteral("b"));
        QCOMPARE(txt.ColorAt(1), mdlColor::kFormColor);
        QCOMPARE(txt.ColorAt(1 + list.indexOf(QStringLiteral("Red<"))), mdlColor::kBlack);
    }

    void selectListEmptyRefused() {
        testenv::OpenEditor(QStringLiteral("x"));
        frmDropDown& d = frmDropDown::instance();
        d.txtID->SetText(QStringLiteral("n"));
        d.cmdCreate->DoClick();
        QCOMPARE(Dialogs::MessageBoxes().size(), 1);
        QCOMPARE(Dialogs::MessageBoxes().at(0).prompt, QStringLiteral("There are no items in the list yet"));
        QVERIFY(frmDropDown::HasInstance());
        // ASP.NET with data fields needs no entries.
        d.chkPlus->SetValue(vbChecked);
        QCOMPARE(d.Label1->Caption(), QStringLiteral("DropDown List Creator"));
        d.chkData->SetValue(vbChecked);
        QVERIFY(!d.cmdAdd->isEnabled());
        d.txtTextField->SetText(QStringLiteral("Name"));
        d.txtValueField->SetText(QStringLiteral("ItemID"));
        d.cmdCreate->DoClick();
        QVERIFY(!frmDropDown::HasInstance());
    }

    // After Apply the creator hands the focus to the form contents assistant when that is shown, else
    // to the editor; the editor has the focus when the creator is opened.
    void selectListFocusAfterApply_data() {
        QTest::addColumn<bool>("contentsShown");
        QTest::newRow("form contents assistant shown") << true;
        QTest::newRow("form contents assistant hidden") << false;
    }
    void selectListFocusAfterApply() {
        QFETCH(bool, contentsShown);
        frmEdit* edit = testenv::OpenEditor(QStringLiteral("ab"), 1);
        frmMain::instance().DispatchCommandTool(QStringLiteral("miFormContentsAssistant"));
        frmContents& contents = frmContents::instance();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&contents));
        if (!contentsShown) contents.Hide();
        frmMain::instance().activateWindow();
        editorText(edit).SetFocus();
        QTRY_COMPARE(QApplication::focusWidget(), editorText(edit).view());
        QueueModalScript(QStringLiteral("frmDropDown"), [](Form& f) {
            auto& d = static_cast<frmDropDown&>(f);
            d.txtID->SetText(QStringLiteral("size"));
            d.txtItem->SetText(QStringLiteral("S"));
            d.cmdAdd->DoClick();
            d.cmdCreate->DoClick();
        });
        frmMain::instance().DispatchCommandTool(QStringLiteral("miSelectList"));
        QVERIFY(!frmDropDown::HasInstance());
        QCOMPARE(editorText(edit).Text(),
                 crlf("a<select name=\"size\">\n\t<option value=\"S\" SELECTED>S</option>\n</select>\nb"));
        if (contentsShown) {
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&contents));
        } else {
            QTRY_COMPARE(QApplication::focusWidget(), editorText(edit).view());
            QVERIFY(!contents.isVisible());
        }
    }

    // ---- DataGrid

    // The panel on a real SQLite file: Get Tables lists the tables, the data Apply builds the "Data
    // Fields" branch with the key marked, brings up the Columns tab (which asks for the SELECT builder);
    // a second Apply replaces the branch.
    void dataGridPanelAndColumns() {
        QStringList opened;
        frmMain::instance().AssistantOpeners.insert(QStringLiteral("frmSQL"),
                                                    [&opened] { opened << QStringLiteral("frmSQL"); });
        frmDataGrid& g = frmDataGrid::instance();
        QCOMPARE(g.panel->cboDB->Text(), QStringLiteral("Access"));
        QVERIFY(!g.panel->cboServers->isEnabled());
        QVERIFY(g.panel->cmdBrowse->isEnabled());
        QVERIFY(gDotNetOleDb);
        QVERIFY(!g.SSTab1->TabVisible(5));
        g.chkData->SetValue(vbChecked);
        QVERIFY(g.SSTab1->TabVisible(5) && g.SSTab1->TabVisible(6));
        QCOMPARE(g.SSTab1->Tab(), 6);
        g.panel->cboDatabases->SetText(m_db);
        g.panel->cmdChooseTable->DoClick();
        QCOMPARE(g.panel->cboTables->ListCount(), 2);
        QCOMPARE(g.panel->cboTables->Text(), QStringLiteral("Items"));
        g.panel->cmdApplyDSNLess->DoClick();
        g.panel->cmdApplyDSNLess->DoClick();
        QVERIFY(gDotNetOleDb && !gDotNetSqlClient);
        QCOMPARE(g.SSTab1->Tab(), 5);
        QCOMPARE(opened, QStringList{QStringLiteral("frmSQL")});
        const Node root = g.tvColumns->Nodes.Item(QStringLiteral("Data"));
        QCOMPARE(root.Children(), 3);
        QVERIFY(g.tvColumns->Nodes.Exists(QStringLiteral("PKItems.ItemID")));
        QVERIFY(g.tvColumns->Nodes.Exists(QStringLiteral("Items.Name")));

        // The chooser: Edit, the key (ticked, the key field), two fields.
        for (const char* key : {"C2", "PKItems.ItemID", "Items.Name", "Items.Price"}) {
            g.tvColumns->SetSelectedItem(g.tvColumns->Nodes.Item(QString::fromLatin1(key)));
            g.cmdSelect->DoClick();
        }
        QVERIFY(!g.Label24->isHidden());
        QCOMPARE(g.Label25->Caption(), QStringLiteral("ItemID"));
        QVERIFY(g.lstSelected->Selected(1));
        QCOMPARE(g.lst2->ListCount(), 2);
        // Moving keeps each entry's tick.
        g.lstSelected->SetListIndex(1);
        g.cmdDown->DoClick();
        QCOMPARE(g.lstSelected->List(2), QStringLiteral("ItemID"));
        QVERIFY(g.lstSelected->Selected(2));
        QVERIFY(!g.lstSelected->Selected(1));
        g.cmdUp->DoClick();
        QVERIFY(g.lstSelected->Selected(1));
        QVERIFY(!g.lstSelected->Selected(2));
        // X takes a field out of the hidden list too, and the key field's name with the key.
        g.lstSelected->SetListIndex(3);
        g.cmdDelete->DoClick();
        QCOMPARE(g.lst2->ListCount(), 1);
        g.lstSelected->SetListIndex(1);
        g.cmdDelete->DoClick();
        QCOMPARE(g.Label25->Caption(), QString());
        // The key chosen twice, one of its entries taken out: the other still names the key.
        for (int i = 0; i < 2; ++i) {
            g.tvColumns->SetSelectedItem(g.tvColumns->Nodes.Item(QStringLiteral("PKItems.ItemID")));
            g.cmdSelect->DoClick();
        }
        g.lstSelected->SetListIndex(g.lstSelected->ListCount() - 1);
        g.cmdDelete->DoClick();
        QCOMPARE(g.Label25->Caption(), QStringLiteral("ItemID"));
    }

    // The Columns tab asks for the SELECT builder while no statement is chosen, and every return to
    // the dialog shows Main then; once the builder has closed, returning shows the Columns tab, which
    // stays the user's: clicking it again opens no builder, and a later return leaves it in front.
    void dataGridColumnsTabOnceAStatementIsChosen() {
        QStringList opened;
        frmMain::instance().AssistantOpeners.insert(QStringLiteral("frmSQL"),
                                                    [&opened] { opened << QStringLiteral("frmSQL"); });
        frmDataGrid& g = frmDataGrid::instance();
        g.chkData->SetValue(vbChecked);
        g.SSTab1->SetTab(0);
        g.Form_Activate();
        QCOMPARE(g.SSTab1->Tab(), 0);
        g.SSTab1->SetTab(5);
        QCOMPARE(opened, QStringList{QStringLiteral("frmSQL")});
        g.Form_Activate(); // back from the builder, which has closed
        QCOMPARE(g.SSTab1->Tab(), 5);
        g.SSTab1->SetTab(0);
        g.SSTab1->SetTab(5);
        QCOMPARE(opened, QStringList{QStringLiteral("frmSQL")});
        g.Form_Activate();
        QCOMPARE(g.SSTab1->Tab(), 5);
        // The Columns tab's controls are the user's.
        g.tvColumns->SetSelectedItem(g.tvColumns->Nodes.Item(QStringLiteral("C2")));
        g.cmdSelect->DoClick();
        QCOMPARE(g.lstSelected->List(0), QStringLiteral("Edit, Update, Cancel"));
    }

    // Each edit of the DataGrid's table box adds its text to the DataMember list: every key typed, not
    // a pick from the list.
    void dataGridTableEditsFillDataMember() {
        frmDataGrid& g = frmDataGrid::instance();
        g.panel->cboDatabases->SetText(m_db);
        g.panel->cmdChooseTable->DoClick();
        g.cboDataMember->Clear();
        g.panel->cboTables->SetListIndex(1);
        QCOMPARE(g.cboDataMember->ListCount(), 0);
        g.panel->cboTables->lineEdit()->clear();
        QTest::keyClicks(g.panel->cboTables->lineEdit(), QStringLiteral("It"));
        QCOMPARE(testenv::Entries(*g.cboDataMember),
                 (QStringList{QStringLiteral("I"), QStringLiteral("It")}));
    }

    // DB Name: the picked file's path relative to the document's folder (the full path with no editor
    // window, and with the message for a document never saved); the DataGrid and the select list then
    // list its tables and choose the first, the DataList does not.
    void dbNamePicksAFile_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("relative");
        QTest::addColumn<bool>("listed");
        QTest::newRow("DataGrid, saved document") << "frmDataGrid"
                                                  << "saved" << true << true;
        QTest::newRow("select list, no editor") << "frmDropDown"
                                                << "none" << false << true;
        QTest::newRow("DataList, saved document") << "frmDataList"
                                                  << "saved" << true << false;
        QTest::newRow("DataGrid, never saved") << "frmDataGrid"
                                               << "unsaved" << false << true;
    }
    void dbNamePicksAFile() {
        QFETCH(QString, form);
        QFETCH(QString, document);
        QFETCH(bool, relative);
        QFETCH(bool, listed);
        if (document != QLatin1String("none")) {
            frmEdit* edit = testenv::OpenEditor(QStringLiteral("x"));
            if (document == QLatin1String("saved"))
                editorText(edit).FileName = m_dir.filePath(QStringLiteral("page.aspx"));
        }
        DataSourcePanel& p = panelOf(form);
        Dialogs::QueueAnswer(Dialogs::Answer::Files({m_db}));
        p.cmdBrowse->DoClick();
        const QString path = relative ? QStringLiteral("./shop.db") : m_db;
        QCOMPARE(gPickedAccessDb, path);
        QCOMPARE(p.cboDatabases->Text(), path);
        if (document == QLatin1String("unsaved"))
            QVERIFY(testenv::ShowedOneMessageBox(
                QStringLiteral("File must be saved to correctly evaluate the relative path"), App().Title,
                vbOKOnly));
        else
            QVERIFY(Dialogs::MessageBoxes().isEmpty());
        QCOMPARE(testenv::Entries(*p.cboTables),
                 listed ? (QStringList{QStringLiteral("Items"), QStringLiteral("Orders")}) : QStringList{});
        QCOMPARE(p.cboTables->ListIndex(), listed ? 0 : -1);
        QCOMPARE(ActiveHourglassCount(), 0);
    }

    // Get Tables on a file picked with DB Name that is no database: the rights message in each dialog
    // (DB Name itself stays silent), the tables box as it was.
    void rightsMessage_data() {
        QTest::addColumn<QString>("form");
        QTest::newRow("DataGrid") << "frmDataGrid";
        QTest::newRow("select list") << "frmDropDown";
        QTest::newRow("DataList") << "frmDataList";
    }
    void rightsMessage() {
        QFETCH(QString, form);
        const QString notDb = m_dir.filePath(QStringLiteral("note.txt"));
        QFile f(notDb);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a database at all");
        f.close();
        DataSourcePanel& p = panelOf(form);
        p.cboTables->AddItem(QStringLiteral("Earlier"));
        Dialogs::QueueAnswer(Dialogs::Answer::Files({notDb}));
        p.cmdBrowse->DoClick();
        QCOMPARE(p.cboDatabases->Text(), notDb);
        QCOMPARE(gPickedAccessDb, notDb);
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        p.cmdChooseTable->DoClick();
        QVERIFY(testenv::ShowedOneMessageBox(
            QStringLiteral("Make sure you have rights to access the selected Database"), App().Title,
            vbOKOnly));
        QCOMPARE(testenv::Entries(*p.cboTables), QStringList{QStringLiteral("Earlier")});
        QCOMPARE(ActiveHourglassCount(), 0);
    }

    // Dialog state: option colours at load, white shown in black, the sort warning, the paging frame.
    void dataGridDialog() {
        frmDataGrid& g = frmDataGrid::instance();
        QCOMPARE(g.txtID->Text(), QStringLiteral("MyDataGrid"));
        QCOMPARE(g.styles->txtFont(0)->Text(), QStringLiteral("Arial"));
        QCOMPARE(g.styles->cboSize(2)->Text(), QStringLiteral("8"));
        Dialogs::QueueAnswer(Dialogs::Answer::Colour(vbWhite));
        g.styles->cdGetHdrColor(1)->DoClick();
        QCOMPARE(g.styles->txtHdrBack(1)->Text(), QStringLiteral("FFFFFF"));
        QCOMPARE(g.styles->txtHdrBack(1)->ForeColor(), vbBlack);
        QCOMPARE(g.styles->lblBody(2)->BackColor(), vbWhite);
        Dialogs::QueueAnswer(Dialogs::Answer::Colour(vbWhite));
        g.styles->Command2(1)->DoClick();
        QCOMPARE(g.styles->txtHdrBrdr(1)->ForeColor(), vbWhite);
        // Bold and italic switches.
        g.styles->Label6_Click(0);
        QVERIFY(g.styles->Bold(0));
        QCOMPARE(g.styles->Label6(0)->Caption(), QStringLiteral("BOLD"));
        g.styles->Label6_Click(0);
        QCOMPARE(g.styles->Label6(0)->Caption(), QStringLiteral("Bold"));
        g.styles->Label9_Click(2);
        QVERIFY(g.styles->Italic(2));
        QCOMPARE(g.styles->Label9(2)->Caption(), QStringLiteral("Italic"));
        // The font picker sets all three sizes.
        Dialogs::Answer font;
        font.cancel = false;
        font.font = QFont(QStringLiteral("Arial"), 20);
        font.font.setBold(true);
        Dialogs::QueueAnswer(font);
        g.styles->cmdGetFont(1)->DoClick();
        for (int s = 0; s < 3; ++s)
            QCOMPARE(g.styles->cboSize(s)->Text(), QStringLiteral("20"));
        QVERIFY(g.styles->Bold(1));
        g.optSortYes->SetValue(true);
        QVERIFY(g.lblSortWarn->isVisibleTo(&g));
        QVERIFY(
            g.lblSortWarn->Caption().startsWith(QStringLiteral("When using the Sorting Capabilities\r\n")));
        QVERIFY(g.txtSub->isEnabled());
        g.optPageYes->SetValue(true);
        QVERIFY(!g.fraPagerStyle->isHidden());
        g.cboPageStyle->SetListIndex(1);
        QVERIFY(!g.txtNext->isHidden());
        QVERIFY(!g.txtPageButtonCount->isEnabled());
        g.chkAlt->SetValue(vbChecked);
        QVERIFY(g.SSTab1->TabVisible(3));
        g.chkAlt->SetValue(vbUnchecked);
        QVERIFY(!g.SSTab1->TabVisible(3));
    }

    // Apply with sorting on a page: the setting saved when empty, this Apply's choices in the flags,
    // the placeholder selected after recolouring, the dialog gone.
    void dataGridApply() {
        gGridSortAndPage = true; // an earlier Apply's choice does not stick
        frmEdit* edit = testenv::OpenEditor(crlf("<html><head>\n</head>\n<body>\n\n</body></html>"), 23);
        frmDataGrid& g = frmDataGrid::instance();
        g.optSortYes->SetValue(true);
        g.cmdApply->DoClick();
        QVERIFY(!frmDataGrid::HasInstance());
        QVERIFY(gGridSorting);
        QVERIFY(!gGridSortAndPage);
        QCOMPARE(gDataControlId, QStringLiteral("MyDataGrid"));
        QCOMPARE(GetSetting(QStringLiteral("Webrix"), QStringLiteral("Settings"),
                            QStringLiteral("OptionsSQLName"), QString()),
                 QStringLiteral("MySQL"));
        RichTextBox& txt = editorText(edit);
        QCOMPARE(txt.SelText(), QStringLiteral("'put your databinding Code here"));
        QVERIFY(txt.Text().contains(QStringLiteral("<asp:Datagrid Runat=\"server\"")));
        QVERIFY(txt.Text().indexOf(QStringLiteral("Sub SortCommand_OnClick")) <
                txt.Text().indexOf(QStringLiteral("</head>")));
    }

    // The grid and the list are markup: a caret in server code or in front of the body puts them after
    // that code or just inside the body, and the user's code stays whole.
    void markupLeavesServerCode_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("before"); // what the markup follows
        const QString script = crlf("<html><head></head>\n<body>\n<script runat=\"server\">\nSub X()\n"
                                    "End Sub\n</script>\n<p>text</p>\n</body></html>");
        const int inSub = int(script.indexOf(QStringLiteral("End Sub")));
        const QString code = crlf("<html><body>\n<% x = 1 %>\n</body></html>");
        for (const QString& form : {QStringLiteral("frmDataGrid"), QStringLiteral("frmDataList")}) {
            QTest::addRow("%s: caret in a script block", qPrintable(form))
                << form << script << inSub << QStringLiteral("</script>");
            QTest::addRow("%s: caret in a <%% %%> block", qPrintable(form))
                << form << code << int(code.indexOf(QStringLiteral("x ="))) << QStringLiteral("%>");
            QTest::addRow("%s: caret at the top of the page", qPrintable(form))
                << form << script << 0 << QStringLiteral("<body>");
        }
    }
    void markupLeavesServerCode() {
        QFETCH(QString, form);
        QFETCH(QString, page);
        QFETCH(int, caret);
        QFETCH(QString, before);
        frmEdit* edit = testenv::OpenEditor(page, caret);
        if (form == QLatin1String("frmDataGrid")) {
            frmDataGrid::instance().cmdApply->DoClick();
        } else {
            frmDataList& l = frmDataList::instance();
            l.Form_Activate();
            l.lstSelected->AddItem(QStringLiteral("A"));
            l.cmdApply->DoClick();
        }
        const QString text = editorText(edit).Text();
        const QString tag = form == QLatin1String("frmDataGrid") ? QStringLiteral("<asp:Datagrid")
                                                                 : QStringLiteral("<asp:DataList");
        const qsizetype at = text.indexOf(tag);
        QVERIFY2(at > 0, qPrintable(text));
        const qsizetype follows = text.indexOf(before);
        QVERIFY2(follows >= 0 && follows + before.size() <= at, qPrintable(text));
        for (const QString& kept : {QStringLiteral("Sub X()\r\nEnd Sub"), QStringLiteral("<% x = 1 %>")})
            QCOMPARE(text.contains(kept), page.contains(kept));
    }

    void dataGridApplyWithoutEditorClosesQuietly() {
        frmDataGrid& g = frmDataGrid::instance();
        g.cmdApply->DoClick();
        QVERIFY(!frmDataGrid::HasInstance());
        QCOMPARE(Dialogs::MessageBoxes().size(), 0);
    }

    // ---- DataList

    void dataListFrame() {
        frmDataList& l = frmDataList::instance();
        l.Form_Activate();
        QCOMPARE(l.panel->cboDB->Text(), QStringLiteral("Access"));
        QVERIFY(!l.panel->cboServers->isEnabled());
        QVERIFY(!gDotNetOleDb); // the DataList's brand choice sets no flag
        QCOMPARE(l.SSTab1->Tabs(), 6);
        QCOMPARE(l.SSTab1->TabCaption(3), QStringLiteral(" Alternating Item"));
        l.chkData->SetValue(vbChecked);
        QVERIFY(l.SSTab1->TabVisible(4) && l.SSTab1->TabVisible(5));
        QCOMPARE(l.SSTab1->Tab(), 5);
        l.chkData->SetValue(vbUnchecked);
        for (int t = 0; t < 6; ++t)
            QCOMPARE(l.SSTab1->TabVisible(t), t < 3);
        QCOMPARE(gDotNetChosen, QStringLiteral("True"));
        // A picked back colour survives coming back to the dialog.
        Dialogs::QueueAnswer(Dialogs::Answer::Colour(RGB(0x12, 0x34, 0x56)));
        l.styles->cdGetHdrColor(0)->DoClick();
        QCOMPARE(l.styles->txtHdrBack(0)->Text(), QStringLiteral("123456"));
        QCOMPARE(l.styles->lblHeader(1)->BackColor(), RGB(0x12, 0x34, 0x56));
        l.Form_Activate();
        QCOMPARE(l.styles->txtHdrBack(0)->Text(), QStringLiteral("123456"));
        // Data Apply on the SQLite file: no key marks, stays on Data; Get Tables lists without choosing.
        l.panel->cboDatabases->SetText(m_db);
        gPickedAccessDb = m_db;
        l.panel->cmdChooseTable->DoClick();
        QCOMPARE(l.panel->cboTables->ListCount(), 2);
        l.panel->cboTables->SetText(QStringLiteral("Items"));
        l.chkData->SetValue(vbChecked);
        l.panel->cmdApplyDSNLess->DoClick();
        QVERIFY(gDotNetOleDb);
        QCOMPARE(l.SSTab1->Tab(), 5);
        QVERIFY(l.tvColumns->Nodes.Exists(QStringLiteral("Data")));
    }

    void dataListApply() {
        frmEdit* edit = testenv::OpenEditor(QStringLiteral("x"), 1);
        frmDataList& l = frmDataList::instance();
        l.Form_Activate();
        l.txtID->SetText(QStringLiteral("DL"));
        l.styles->txtHdrBack(0)->SetText(QString());
        l.styles->txtHdrFore(0)->SetText(QString());
        l.styles->txtHdrBack(1)->SetText(QString());
        l.lstSelected->AddItem(QStringLiteral("A"));
        l.lstSelected->AddItem(QStringLiteral("B"));
        l.cmdApply->DoClick();
        QVERIFY(!frmDataList::HasInstance());
        QCOMPARE(gDataControlId, QStringLiteral("DL"));
        QCOMPARE(
            editorText(edit).Text(),
            crlf("x\n<asp:DataList Runat=\"server\"\n\tId=\"DL\"\n\tGridLines=\"Both\"\n\tcellpadding=\"2\"\n"
                 "\tcellspacing=\"2\"\n\tRepeatColumns=\"1\"\n\tRepeatDirection=\"Horizontal\"\n"
                 "\tHeaderstyle-Font-Name=\"Arial\"\n\tHeaderstyle-Font-Size=\"8\"\n\tFont-Name=\"Arial\"\n"
                 "\tFont-Size=\"8\">\n\t<ItemTemplate>\n\t\t<%# Container.DataItem(\"A\")%>\n"
                 "\t\t<%# Container.DataItem(\"B\")%>\n\t</ItemTemplate>\n</ASP:DataList>"));
    }
};

QTEST_MAIN(TestDataControls)
#include "test_data_controls.moc"
