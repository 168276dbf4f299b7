// The Table Assistant driven as a user does: the counts, border, cell contents, alignments and ASP.NET
// mode set in its controls, Apply, and the table written at the caret (text, colours, caret); the refused
// counts; the spin controls; the preview page's exact bytes, rebuilt once per burst of changes; showing
// and hiding the preview.
#include "assistants/markup/frmTableWizard.h"
#include "editor/frmEdit.h"
#include "platform/App.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "platform/WebBrowser.h"
#include "shell/frmMain.h"
#include "support/DialogChecks.h"
#include "support/EditorFixture.h"
#include "support/MarkedText.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QScreen>
#include <QtTest>

using namespace vb;

namespace {

const QString kCountsMessage = "You must put numbers in the Rows & Columns input boxes";

frmTableWizard& openWizard() {
    frmMain::instance().DispatchCommandTool("miTableAssistant");
    return frmTableWizard::instance();
}

QByteArray previewBytes() {
    return testenv::ReadFile(frmTableWizard::PreviewFile());
}

// The size a form shows for a size in twips (the screen counts whole pixels).
int shown(int twips) {
    return PixelsToTwips(TwipsToPixels(twips));
}

bool centred(const frmTableWizard& f) {
    const QPoint screen = f.screen()->availableGeometry().center();
    const QPoint form = f.frameGeometry().center();
    return qAbs(screen.x() - form.x()) <= 1 && qAbs(screen.y() - form.y()) <= 1;
}

// One case of the form's controls. A null border leaves "Border" unticked, otherwise it is ticked and
// the border box then set to the text; a null id leaves ASP.NET mode off.
struct Settings {
    QString rows = "1", cols = "1";
    QString border;
    QString filler = "OptNothing";
    int align = 0, valign = 0;
    QString pad = "2", space = "2";
    QString id;
};

void fill(frmTableWizard& f, const Settings& s) {
    f.txtRows->SetText(s.rows);
    f.txtCols->SetText(s.cols);
    if (!s.border.isNull()) {
        f.optBorder->SetValue(vbChecked);
        f.txtBorder->SetText(s.border);
    }
    f.findChild<OptionButton*>(s.filler)->SetValue(true);
    f.Combo1->SetListIndex(s.align);
    f.combo2->SetListIndex(s.valign);
    f.txtPad->SetText(s.pad);
    f.txtSpace->SetText(s.space);
    if (!s.id.isNull()) {
        f.chkRunat->SetValue(vbChecked);
        f.txtID->SetText(s.id);
    }
}

} // namespace

Q_DECLARE_METATYPE(Settings)

class TestTableWizard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        testenv::Init();
        WebBrowser::SetRecording(true); // the preview browser records where it is sent
    }
    void init() { testenv::ResetCase(); }
    void cleanup() {
        frmTableWizard::UnloadDefault();
        testenv::CloseAllEditors();
    }

    void looksAsTheProgramShowsIt() {
        frmTableWizard& f = openWizard();
        QVERIFY(f.Visible());
        QCOMPARE(f.Caption(), QString("Table Assistant"));
        QCOMPARE(f.txtRows->Text(), QString("1"));
        QCOMPARE(f.txtCols->Text(), QString("1"));
        QCOMPARE(f.txtPad->Text(), QString("2"));
        QCOMPARE(f.txtSpace->Text(), QString("2"));
        QVERIFY(f.txtBorder->Text().isEmpty());
        QVERIFY(!f.txtBorder->Enabled() && !f.UpDown5->Enabled());
        QVERIFY(f.OptNothing->Value());
        QCOMPARE(f.OptNbsp->text(), QString("&&NBSP;")); // shows the ampersand
        QCOMPARE(f.Combo1->Text(), QString("left"));
        QCOMPARE(f.combo2->Text(), QString("top"));
        QCOMPARE(f.Combo1->ListCount(), 3);
        QCOMPARE(f.combo2->List(2), QString("bottom"));
        QCOMPARE(f.chkRunat->Caption(), QString("Make ASP.Net "));
        QVERIFY(!f.txtID->Visible() && !f.lblID->Visible());
        QCOMPARE(f.cmdShow->Caption(), QString("Show Table"));
        QCOMPARE(f.cmdClose->Caption(), QString("&Apply"));
        QVERIFY(f.cmdClose->Default());
        QVERIFY(!f.brwWebBrowser->Visible());
        QCOMPARE(f.Width(), shown(5035));
        QCOMPARE(f.Height(), shown(3775));
    }

    // Apply writes the whole table at the caret, tags in the table colour (ASP.NET: the link colour), the
    // cell contents in black, and closes.
    void apply_data() {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<QString>("expected"); // marked text; the document was «0»a|b
        // An HTML table written between a and b: its opening line with the border, the rows, its closing
        // tag; and one row of one cell holding a filler.
        auto html = [](const QString& border, const QString& rows) {
            return "«0»a«BB00BB»<table  cellpadding=\"2\" cellspacing=\"2\" border=\"" + border + "\">\r\n" +
                   rows + "</table>«0»\r\n|b";
        };
        auto oneCell = [](const QString& filler) {
            return "\t<tr>\r\n\t\t<td align=\"left\" valign=\"top\">" + filler + "</td>\r\n\t</tr>\r\n";
        };
        QTest::newRow("defaults") << Settings{} << html("0", oneCell(""));
        Settings example;
        example.rows = example.cols = "2";
        example.border = "1";
        example.filler = "OptNbsp";
        example.align = 2;
        example.valign = 1;
        const QString centre = "\t\t<td align=\"center\" valign=\"middle\">«0»&nbsp;«BB00BB»</td>\r\n";
        const QString row = "\t<tr>\r\n" + centre + centre + "\t</tr>\r\n";
        QTest::newRow("two by two, border 1, &nbsp;, centred") << example << html("1", row + row);
        Settings px;
        px.border = "3px";
        QTest::newRow("border 3px is 3") << px << html("3", oneCell(""));
        Settings emptyBorder;
        emptyBorder.border = "";
        emptyBorder.rows = "0";
        QTest::newRow("border box emptied is 0; no rows") << emptyBorder << html("0", "");
        Settings largeBorder;
        largeBorder.border = "70000";
        largeBorder.rows = "-3";
        QTest::newRow("border beyond 16 bits as typed; negative rows") << largeBorder << html("70000", "");
        Settings noCells;
        noCells.rows = "2";
        noCells.cols = "0";
        QTest::newRow("no columns: rows without cells")
            << noCells << html("0", "\t<tr>\r\n\t</tr>\r\n\t<tr>\r\n\t</tr>\r\n");
        for (auto [option, filler] : {std::pair{"OptTab", "\t"}, {"optSpace", " "}, {"OptNbsp", "&nbsp;"}}) {
            Settings s;
            s.filler = option;
            QTest::addRow("filler %s", option)
                << s << html("0", oneCell("«0»" + QString(filler) + "«BB00BB»"));
        }
        Settings emptyPad;
        emptyPad.pad = "";
        emptyPad.space = "";
        emptyPad.rows = "0";
        QTest::newRow("empty padding and spacing")
            << emptyPad
            << "«0»a«BB00BB»<table  cellpadding=\"\" cellspacing=\"\" border=\"0\">\r\n"
               "</table>«0»\r\n|b";
        Settings asp;
        asp.id = "T1";
        asp.filler = "OptNbsp";
        QTest::newRow("ASP.NET without border: run-at on every tag")
            << asp
            << "«0»a«F400FF»<asp:table id=\"T1\"  cellpadding=\"2\" cellspacing=\"2\" border=\"0\" "
               "Runat=\"server\">\r\n"
               "\t<asp:tablerow Runat=\"server\">\r\n"
               "\t\t<asp:tablecell align=\"left\" valign=\"top\" Runat=\"server\">«0»&nbsp;«F400FF»"
               "</asp:tablecell>\r\n"
               "\t</asp:tablerow>\r\n</asp:table>«0»\r\n|b";
        Settings aspBorder = asp;
        aspBorder.border = "2";
        QTest::newRow("ASP.NET with border: run-at on the table tag only")
            << aspBorder
            << "«0»a«F400FF»<asp:table id=\"T1\"  cellpadding=\"2\" cellspacing=\"2\" border=\"2\" "
               "Runat=\"server\">\r\n"
               "\t<asp:tablerow>\r\n"
               "\t\t<asp:tablecell align=\"left\" valign=\"top\">«0»&nbsp;«F400FF»</asp:tablecell>\r\n"
               "\t</asp:tablerow>\r\n</asp:table>«0»\r\n|b";
    }
    void apply() {
        QFETCH(Settings, settings);
        QFETCH(QString, expected);
        frmEdit* w = testenv::OpenMarked("«0»a|b");
        frmTableWizard& f = openWizard();
        fill(f, settings);
        f.cmdClose->DoClick();
        QVERIFY(!frmTableWizard::HasInstance());
        const QString diff = testenv::CompareMarked(*w, expected);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        QVERIFY(w->objDocument().Changed);
    }

    // A selection present at Apply is replaced by the table, and one Undo takes the whole table away.
    void replacesTheSelectionInOneEdit() {
        frmEdit* w = testenv::OpenEditor("x[old]y");
        w->txtEdit->Select(1, 5);
        frmTableWizard& f = openWizard();
        f.txtRows->SetText("3");
        f.txtCols->SetText("4");
        f.cmdClose->DoClick();
        QVERIFY(w->txtEdit->Text().startsWith("x<table "));
        QVERIFY(w->txtEdit->Text().endsWith("</table>\r\ny"));
        QCOMPARE(w->txtEdit->Text().count("<td "), 12);
        w->txtEdit->Undo();
        QCOMPARE(w->txtEdit->Text(), QString("x[old]y"));
    }

    // Ticking and then clearing ASP.NET gives a plain HTML table in the table colour again.
    void tickingAndClearingAspNet() {
        frmEdit* w = testenv::OpenMarked("«0»|");
        frmTableWizard& f = openWizard();
        f.chkRunat->SetValue(vbChecked);
        QVERIFY(f.txtID->Visible() && f.lblID->Visible());
        f.txtID->SetText("T1");
        f.chkRunat->SetValue(vbUnchecked);
        QVERIFY(!f.txtID->Visible());
        f.cmdClose->DoClick();
        const QString diff = testenv::CompareMarked(
            *w, "«BB00BB»<table  cellpadding=\"2\" cellspacing=\"2\" border=\"0\">\r\n\t<tr>\r\n"
                "\t\t<td align=\"left\" valign=\"top\"></td>\r\n\t</tr>\r\n</table>«0»\r\n|");
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // In ASP.NET mode an empty id turns its box red and takes the focus; nothing is written, no message.
    void emptyIdTurnsRed() {
        frmEdit* w = testenv::OpenEditor("ab", 1);
        frmTableWizard& f = openWizard();
        f.chkRunat->SetValue(vbChecked);
        f.cmdClose->DoClick();
        QVERIFY(frmTableWizard::HasInstance());
        QCOMPARE(f.txtID->BackColor(), vbRed);
        QCOMPARE(w->txtEdit->Text(), QString("ab"));
        QVERIFY(!w->objDocument().Changed);
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        QTest::keyClicks(f.txtID->lineEdit(), "T");
        QCOMPARE(f.txtID->BackColor(), vbWhite);
    }

    // Both counts are checked before anything is written: never half a table.
    void refusedCounts_data() {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("cols");
        QTest::addColumn<bool>("border");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty rows") << ""
                                    << "1" << false << kCountsMessage;
        QTest::newRow("empty columns") << "2"
                                       << "" << true << kCountsMessage;
        QTest::newRow("a letter in the rows") << "2x"
                                              << "3" << false << kCountsMessage;
        QTest::newRow("a letter in the columns, bordered") << "3"
                                                           << "b" << true << kCountsMessage;
        QTest::newRow("rows beyond 16 bits") << "40000"
                                             << "1" << false << kCountsMessage;
        QTest::newRow("columns far beyond") << "1"
                                            << "1e12" << false << kCountsMessage;
        QTest::newRow("too large to hold")
            << "32767"
            << "32767" << false << "A table of 32767 rows and 32767 columns is too large to write.";
    }
    void refusedCounts() {
        QFETCH(QString, rows);
        QFETCH(QString, cols);
        QFETCH(bool, border);
        QFETCH(QString, message);
        frmEdit* w = testenv::OpenEditor("ab", 1);
        frmTableWizard& f = openWizard();
        if (border) f.optBorder->SetValue(vbChecked);
        f.txtRows->SetText(rows);
        f.txtCols->SetText(cols);
        Dialogs::ClearAll();
        f.cmdClose->DoClick();
        QCOMPARE(Dialogs::MessageBoxes().size(), 1);
        QCOMPARE(Dialogs::MessageBoxes()[0].prompt, message);
        QCOMPARE(Dialogs::MessageBoxes()[0].title, QString("Webrix"));
        QVERIFY(frmTableWizard::HasInstance() && f.Visible());
        QCOMPARE(w->txtEdit->Text(), QString("ab"));
        QVERIFY(!w->objDocument().Changed);
    }

    void countConversion_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("count"); // -1: refused
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("blanks around") << " 7 " << 7;
        QTest::newRow("half to even, down") << "2.5" << 2;
        QTest::newRow("half to even, up") << "3.5" << 4;
        QTest::newRow("largest") << "32767" << 32767;
        QTest::newRow("beyond") << "32768" << -1;
        QTest::newRow("negative") << "-4" << -4;
        QTest::newRow("letters") << "abc" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void countConversion() {
        QFETCH(QString, box);
        QFETCH(int, count);
        QCOMPARE(TableMarkup::Count(box).value_or(-1), count);
    }

    // Ticking Border enables its box with 1; clearing it empties and disables the box.
    void borderBox() {
        testenv::OpenEditor();
        frmTableWizard& f = openWizard();
        f.optBorder->SetValue(vbChecked);
        QCOMPARE(f.txtBorder->Text(), QString("1"));
        QVERIFY(f.txtBorder->Enabled() && f.UpDown5->Enabled());
        f.UpDown5->Up();
        QCOMPARE(f.txtBorder->Text(), QString("2"));
        f.optBorder->SetValue(vbUnchecked);
        QVERIFY(f.txtBorder->Text().isEmpty());
        QVERIFY(!f.txtBorder->Enabled() && !f.UpDown5->Enabled());
    }

    // The rows spin control stepping down to 0 leaves "1" in the rows box.
    void rowsSpinToZeroGivesOne() {
        frmTableWizard& f = openWizard();
        f.UpDown1->Down();
        QCOMPARE(f.txtRows->Text(), QString("1"));
        f.UpDown1->Up();
        QCOMPARE(f.txtRows->Text(), QString("2"));
        f.UpDown2->Down();
        QCOMPARE(f.txtCols->Text(), QString("0"));
    }

    // The preview page as saved: an HTML table whatever the mode, "Text" in Arial in every cell.
    void previewPage() {
        frmTableWizard& f = openWizard();
        const QByteArray opened =
            "<html>\r\n<body BGCOLOR ='#FFFFFF'>\r\n"
            "<table  cellpadding=\"2\" cellspacing=\"2\" border=\"0\">\r\n"
            "\t<tr>\r\n"
            "\t\t<td align=\"left\" valign=\"top\"><font face=\"Arial\">Text</font></td>\r\n"
            "\t</tr>\r\n"
            "</table>\r\n\r\n</body>\r\n</html>";
        QCOMPARE(previewBytes(), opened);
        QCOMPARE(f.brwWebBrowser->Recorded().last(), "Navigate " + frmTableWizard::PreviewFile());
        QVERIFY(frmTableWizard::PreviewFile().startsWith(ProductTempFolder() + "/"));

        Settings s;
        s.rows = "2";
        s.border = "4";
        s.filler = "OptTab";
        s.align = 2;
        s.id = "T9";
        fill(f, s);
        QTRY_VERIFY(!f.PreviewPending());
        const QByteArray cell =
            "\t\t<td align=\"center\" valign=\"top\"><font face=\"Arial\">Text</font></td>\r\n";
        QCOMPARE(previewBytes(),
                 "<html>\r\n<body BGCOLOR ='#FFFFFF'>\r\n"
                 "<table  cellpadding=\"2\" cellspacing=\"2\" border=\"4\" Runat=\"server\">\r\n"
                 "\t<tr>\r\n" +
                     cell + "\t</tr>\r\n\t<tr>\r\n" + cell + "\t</tr>\r\n</table>\r\n\r\n</body>\r\n</html>");
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    // A burst of changes rebuilds the page once, after the last change.
    void previewRebuiltOncePerBurst() {
        frmTableWizard& f = openWizard();
        const qsizetype navigations = f.brwWebBrowser->Recorded().size();
        for (const char* n : {"1", "12", "123"})
            f.txtRows->SetText(n);
        f.txtCols->SetText("5");
        f.Combo1->SetListIndex(1);
        QVERIFY(f.PreviewPending());
        QCOMPARE(f.brwWebBrowser->Recorded().size(), navigations);
        QTRY_VERIFY(!f.PreviewPending());
        QCOMPARE(f.brwWebBrowser->Recorded().size(), navigations + 1);
        QCOMPARE(previewBytes().count("<td "), 123 * 5);
    }

    // An emptied count box shows the message when the preview is rebuilt, and the last page stays;
    // a count that is not a number keeps the last page quietly.
    void previewKeepsItsPageForBadCounts_data() {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<bool>("message");
        QTest::newRow("emptied") << "" << true;
        QTest::newRow("letters") << "x" << false;
        QTest::newRow("beyond 16 bits") << "99999" << false;
    }
    void previewKeepsItsPageForBadCounts() {
        QFETCH(QString, rows);
        QFETCH(bool, message);
        frmTableWizard& f = openWizard();
        const QByteArray before = previewBytes();
        f.txtRows->SetText(rows);
        QTRY_VERIFY(!f.PreviewPending());
        QCOMPARE(previewBytes(), before);
        if (message)
            QVERIFY(testenv::ShowedOneMessageBox(kCountsMessage, "Webrix", vbOKOnly));
        else
            QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    // Show Table widens the dialog to 8355 for the browser; Hide Table returns it to 5035 by 3775; both
    // centre it.
    void showAndHideThePreview() {
        frmTableWizard& f = openWizard();
        f.cmdShow->DoClick();
        QCOMPARE(f.cmdShow->Caption(), QString("Hide Table"));
        QVERIFY(f.brwWebBrowser->Visible());
        QCOMPARE(f.Width(), shown(8355));
        QVERIFY(centred(f));
        QCOMPARE(f.brwWebBrowser->Left(), shown(4815));
        QVERIFY(f.brwWebBrowser->Width() > 0);
        f.cmdShow->DoClick();
        QCOMPARE(f.cmdShow->Caption(), QString("Show Table"));
        QVERIFY(!f.brwWebBrowser->Visible());
        QCOMPARE(f.Width(), shown(5035));
        QCOMPARE(f.Height(), shown(3775));
        QVERIFY(centred(f));
    }

    void escapeClosesWithoutWriting() {
        frmEdit* w = testenv::OpenEditor("ab", 1);
        frmTableWizard& f = openWizard();
        f.txtRows->SetText("3");
        QTest::keyClick(f.txtRows->lineEdit(), Qt::Key_Escape);
        QVERIFY(!frmTableWizard::HasInstance());
        QCOMPARE(w->txtEdit->Text(), QString("ab"));
        QVERIFY(!w->objDocument().Changed);
    }

    // With no editor window the bordered writer reports the error itself and the dialog closes.
    void borderedWithoutAnEditorReports() {
        frmTableWizard& f = openWizard();
        f.optBorder->SetValue(vbChecked);
        f.cmdClose->DoClick();
        QVERIFY(!frmTableWizard::HasInstance());
        QCOMPARE(Dialogs::MessageBoxes().size(), 1);
        QCOMPARE(Dialogs::MessageBoxes()[0].title, QString("Application Error"));
        QVERIFY(
            Dialogs::MessageBoxes()[0].prompt.contains("Form Name: frmTableWizard\r\nProc Name: borderYes"));
        QVERIFY(Dialogs::MessageBoxes()[0].prompt.contains("Error Number: 91"));
    }
};

QTEST_MAIN(TestTableWizard)
#include "test_table_wizard.moc"
