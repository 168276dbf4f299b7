// The NameSpace Assistant (Import Namespace directives, VB Import and C# Using lines, list moves and
// enabled states) and the User Control Registration dialog (the tag at the caret, the Register directive
// at the top with the control's path relative to the page, the unsaved-page message, the red boxes, the
// program's file filter given back), opened as the tag tree opens them.
#include "assistants/aspnet/frmNamespace.h"
#include "assistants/aspnet/frmUserControl.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "settings/Options.h"
#include "support/DialogChecks.h"
#include "support/EditorFixture.h"
#include "support/MarkedText.h"
#include "support/ModalAssistant.h"
#include "support/TestEnv.h"
#include "toolbox/mdlTree_AspNet.h"

#include <QtTest>

using namespace vb;

namespace {

QStringList items(const ListBox& list) {
    QStringList out;
    for (int i = 0; i < list.ListCount(); ++i)
        out << list.List(i);
    return out;
}

int indexOf(const ListBox& list, const QString& name) {
    return static_cast<int>(items(list).indexOf(name));
}

// "language:name,name": the assistant opened with that code language, the names moved over, Apply.
void importNamespaces(const QString& command) {
    const QString language = command.section(u':', 0, 0);
    const QStringList names = command.section(u':', 1).split(u',');
    gCodeLanguage = language;
    QVERIFY(testenv::OpenModal<frmNamespace>("frmNamespace", [&](frmNamespace& d) {
        for (const QString& name : names)
            d.lstChoose->SetSelected(indexOf(*d.lstChoose, name), true);
        d.cmdAdd->DoClick();
        d.cmdApply->DoClick();
    }));
    gCodeLanguage.clear();
    QVERIFY(!frmNamespace::HasInstance());
}

// The page saved as folder/page and the control file folder/control (both relative to a case folder),
// the boxes filled and the file chosen with Get File; Apply.
struct Registration {
    QString prefix = "uc", name = "Menu", id = "Menu1";
    QString control; // "" for no Get File
};

void registerControl(const Registration& r) {
    QVERIFY(testenv::OpenModal<frmUserControl>("frmUserControl", [&](frmUserControl& d) {
        d.txtPrefix->SetText(r.prefix);
        d.txtName->SetText(r.name);
        d.txtID->SetText(r.id);
        if (!r.control.isEmpty()) {
            Dialogs::QueueAnswer(Dialogs::Answer::Files({r.control}));
            d.cmdGetFile->DoClick();
        }
        d.cmdApply->DoClick();
    }));
}

} // namespace

class TestNamespaceUserControl : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }
    void cleanup() {
        gCodeLanguage.clear();
        frmNamespace::UnloadDefault();
        frmUserControl::UnloadDefault();
        testenv::CloseAllEditors();
    }

    void theNamesAsStored() {
        const QStringList names = frmNamespace::Names();
        QCOMPARE(names.size(), 78);
        QCOMPARE(names.first(), QString("System.CodeDom"));
        QCOMPARE(names.last(), QString("System.Xml.Xsl"));
        QVERIFY(names.contains("System.Diagnostics.Symbolshare"));
        QVERIFY(names.contains("System.WindowsForms.PropertyGridInternal"));
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        QCOMPARE(sorted, names);
    }

    void imports_data() {
        testenv::AddMarkedColumns();
        testenv::MarkedRow("directive in the insertion blue, line break in black", "«0»a|", ":System.Data",
                           "«0»a«FF3838»<%@ Import Namespace=\"System.Data\" %>«0»\r\n|");
        testenv::MarkedRow(
            "two directives in list order", "|", ":System.Web,System.Data",
            "<%@ Import Namespace=\"System.Data\" %>\r\n<%@ Import Namespace=\"System.Web\" %>\r\n|");
        testenv::MarkedRow("C# Using lines in the colour at the caret", "«FF3838»x|",
                           "C#:System.Web,System.Data",
                           "«FF3838»xUsing System.Data;\r\nUsing System.Web;\r\n|");
        testenv::MarkedRow("VB Import lines", "|", "VB:System.IO", "Import System.IO\r\n|");
        testenv::MarkedRow("an unknown language writes nothing", "a|b", "JS:System.IO", "a|b");
    }
    void imports() {
        testenv::Commands commands;
        QFETCH(QString, command);
        commands.insert(command, [command] { importNamespaces(command); });
        testenv::RunMarkedRow(commands);
    }

    // Ctrl-click several and ">>": exactly those move, both lists stay alphabetical; "<<" puts one back in
    // its place; Apply and "<<" follow whether anything is chosen.
    void listMovesAndEnabledStates() {
        frmNamespace& d = frmNamespace::instance();
        QVERIFY(!d.cmdApply->Enabled());
        QVERIFY(!d.cmdRemove->Enabled());
        const QStringList chosen = {"System.Web", "System.Data", "System.IO"};
        for (const QString& name : chosen)
            d.lstChoose->SetSelected(indexOf(*d.lstChoose, name), true);
        const int topmost = indexOf(*d.lstChoose, "System.Data");
        const QString above = d.lstChoose->List(topmost - 1);
        d.cmdAdd->DoClick();
        QCOMPARE(items(*d.lstOutput), (QStringList{"System.Data", "System.IO", "System.Web"}));
        QCOMPARE(d.lstChoose->ListCount(), 75);
        for (const QString& name : chosen)
            QCOMPARE(indexOf(*d.lstChoose, name), -1);
        QCOMPARE(d.lstChoose->Text(), above); // the entry above the place of the topmost one moved
        QVERIFY(d.cmdApply->Enabled());
        QVERIFY(d.cmdRemove->Enabled());

        d.lstOutput->SetSelected(1, true); // System.IO
        d.cmdRemove->DoClick();
        QCOMPARE(items(*d.lstOutput), (QStringList{"System.Data", "System.Web"}));
        QCOMPARE(items(*d.lstChoose), [] {
            QStringList all = frmNamespace::Names();
            all.removeOne("System.Data");
            all.removeOne("System.Web");
            return all;
        }());
        d.lstOutput->SetSelected(0, true);
        d.lstOutput->SetSelected(1, true);
        d.cmdRemove->DoClick();
        QCOMPARE(items(*d.lstChoose), frmNamespace::Names());
        QVERIFY(!d.cmdApply->Enabled());
        QVERIFY(!d.cmdRemove->Enabled());
    }

    // A double-click moves the entry, as ">>" and "<<" do.
    void doubleClickMoves() {
        frmNamespace& d = frmNamespace::instance();
        d.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const auto doubleClick = [](ListBox& list, int row) {
            list.SetListIndex(row);
            const QRect r = list.visualItemRect(list.item(row));
            QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, r.center());
        };
        doubleClick(*d.lstChoose, 0);
        QCOMPARE(items(*d.lstOutput), QStringList{"System.CodeDom"});
        doubleClick(*d.lstOutput, 0);
        QVERIFY(items(*d.lstOutput).isEmpty());
        QCOMPARE(d.lstChoose->List(0), QString("System.CodeDom"));
    }

    void namespaceLooks() {
        frmNamespace& d = frmNamespace::instance();
        QCOMPARE(d.Caption(), QString("NameSpace Assistant"));
        QCOMPARE(d.cmdAdd->Caption(), QString(">>"));
        QVERIFY(d.cmdAdd->FontBold());
        QCOMPARE(d.lstChoose->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(d.lstOutput->selectionMode(), QAbstractItemView::ExtendedSelection);
    }

    // The tag where the caret was, the directive above everything, both in the insertion blue; the caret
    // at the start of the second line.
    void registration_data() {
        QTest::addColumn<QString>("page");    // under the case folder
        QTest::addColumn<QString>("control"); // under the case folder, "" for none chosen
        QTest::addColumn<QString>("src");
        QTest::newRow("below the page's folder") << "site/default.aspx"
                                                 << "site/Controls/menu.ascx"
                                                 << "./Controls/menu.ascx";
        QTest::newRow("beside it") << "site/default.aspx"
                                   << "site/menu.ascx"
                                   << "./menu.ascx";
        QTest::newRow("a folder up") << "site/pages/a.aspx"
                                     << "site/ctl/x.ascx"
                                     << "../ctl/x.ascx";
        QTest::newRow("no file chosen") << "site/default.aspx"
                                        << ""
                                        << "";
    }
    void registration() {
        QFETCH(QString, page);
        QFETCH(QString, control);
        QFETCH(QString, src);
        const QString root = testenv::MakeFolder("uc");
        frmEdit* w = testenv::OpenMarked("<html>\r\n<body>|</body>");
        w->txtEdit->FileName = root + '/' + page;
        registerControl({"uc", "Menu", "Menu1", control.isEmpty() ? QString() : root + '/' + control});
        QVERIFY(!frmUserControl::HasInstance());
        const QString diff = testenv::CompareMarked(
            *w,
            "«FF3838»<%@ Register TagPrefix=\"uc\" tagname=\"Menu\" src=\"" + src +
                "\" %>\r\n|«0»<html>\r\n<body>«FF3838»<uc:Menu id=\"Menu1\" Runat=\"server\"/>«0»</body>");
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    // At the start of the page the tag goes first and the directive is then put before it.
    void caretAtTheStart() {
        frmEdit* w = testenv::OpenMarked("|<p>");
        w->txtEdit->FileName = testenv::MakeFolder("start") + "/p.aspx";
        registerControl({});
        QCOMPARE(w->txtEdit->Text(), QString("<%@ Register TagPrefix=\"uc\" tagname=\"Menu\" src=\"\" %>\r\n"
                                             "<uc:Menu id=\"Menu1\" Runat=\"server\"/><p>"));
    }

    // An unsaved page cannot give a relative path: the user is told, and the full path is registered.
    void unsavedPage() {
        frmEdit* w = testenv::OpenMarked("|");
        const QString control = testenv::MakeFolder("unsaved") + "/menu.ascx";
        registerControl({"uc", "Menu", "Menu1", control});
        QVERIFY(testenv::ShowedOneMessageBox("File must be saved to correctly evaluate the relative path",
                                             "Webrix", vbOKOnly));
        QCOMPARE(w->txtEdit->Text(), "<%@ Register TagPrefix=\"uc\" tagname=\"Menu\" src=\"" + control +
                                         "\" %>\r\n<uc:Menu id=\"Menu1\" Runat=\"server\"/>");
    }

    // The first empty box of prefix, name and ID turns red; nothing is written and the dialog stays.
    void emptyBoxes_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("red"); // 0 prefix, 1 name, 2 ID
        QTest::newRow("prefix") << ""
                                << ""
                                << "" << 0;
        QTest::newRow("name") << "uc"
                              << ""
                              << "" << 1;
        QTest::newRow("ID") << "uc"
                            << "Menu"
                            << "" << 2;
    }
    void emptyBoxes() {
        QFETCH(QString, prefix);
        QFETCH(QString, name);
        QFETCH(QString, id);
        QFETCH(int, red);
        frmEdit* w = testenv::OpenEditor("x");
        w->txtEdit->FileName = testenv::MakeFolder("empty") + "/p.aspx";
        QVERIFY(testenv::OpenModal<frmUserControl>("frmUserControl", [&](frmUserControl& d) {
            d.txtPrefix->SetText(prefix);
            d.txtName->SetText(name);
            d.txtID->SetText(id);
            d.cmdApply->DoClick();
            QVERIFY(d.IsLoaded());
            const TextBox* boxes[] = {d.txtPrefix, d.txtName, d.txtID};
            for (int i = 0; i < 3; ++i)
                QCOMPARE(boxes[i]->BackColor(), i == red ? vbRed : vbWhite);
            d.cmdCancel->DoClick();
        }));
        QCOMPARE(w->txtEdit->Text(), QString("x"));
        QVERIFY(!w->objDocument().Changed);
    }

    // Get File lends its own filter list to the program's file filter; closing gives the program's back.
    void fileFilterGivenBack_data() {
        QTest::addColumn<bool>("apply");
        QTest::newRow("Apply") << true;
        QTest::newRow("Cancel") << false;
    }
    void fileFilterGivenBack() {
        QFETCH(bool, apply);
        const QString program = "Pages (*.aspx)|*.aspx";
        gFileFilter = program;
        gWorkingDir = testenv::MakeFolder("work");
        frmEdit* w = testenv::OpenEditor("x");
        w->txtEdit->FileName = gWorkingDir + "/p.aspx";
        QVERIFY(testenv::OpenModal<frmUserControl>("frmUserControl", [&](frmUserControl& d) {
            QVERIFY(!d.Label3->Visible());
            Dialogs::QueueAnswer(Dialogs::Answer::Files({gWorkingDir + "/Controls/nav.ascx"}));
            d.cmdGetFile->DoClick();
            QCOMPARE(d.txtFile->Text(), QString("nav.ascx"));
            QVERIFY(d.Label3->Visible());
            QCOMPARE(d.cdl.InitDir, gWorkingDir);
            QCOMPARE(gFileFilter, QString("ASP Files (*.asp;*.aspx;*.ascx)|*.asp;*.aspx;*.ascx|VB Files "
                                          "(*.vb)|*.vb|C# Files (*.cs)|*.cs|JScript Files (*.js)|*.js|All "
                                          "Files (*.*)|*.*"));
            QCOMPARE(Dialogs::Log().last().prompt, gFileFilter);
            // A cancelled Get File keeps the file chosen before.
            Dialogs::QueueAnswer(Dialogs::Answer::Cancel());
            d.cmdGetFile->DoClick();
            QCOMPARE(d.txtFile->Text(), QString("nav.ascx"));
            d.txtPrefix->SetText("a");
            d.txtName->SetText("b");
            d.txtID->SetText("c");
            (apply ? d.cmdApply : d.cmdCancel)->DoClick();
        }));
        QCOMPARE(gFileFilter, program);
        if (apply) QVERIFY(w->txtEdit->Text().contains("src=\"./Controls/nav.ascx\""));
    }

    void userControlLooks() {
        frmUserControl& d = frmUserControl::instance();
        QCOMPARE(d.Caption(), QString("User Control Registration"));
        QCOMPARE(d.Label3->Caption(), QString("src file path will be relative to Active Web Page"));
        QCOMPARE(d.Label3->ForeColor(), vbRed);
        // The prefix, name and file boxes select their text when they take the focus; the ID box does not.
        QVERIFY(d.txtPrefix->GotFocus && d.txtName->GotFocus && d.txtFile->GotFocus);
        QVERIFY(!d.txtID->GotFocus);
        d.txtPrefix->SetText("abc");
        d.txtPrefix->GotFocus();
        QCOMPARE(d.txtPrefix->SelText(), QString("abc"));
    }
};

QTEST_MAIN(TestNamespaceUserControl)
#include "test_namespace_user_control.moc"
