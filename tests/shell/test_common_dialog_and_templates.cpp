// The self-contained common dialog class, the page and snippet templates, and the path helpers of the
// editor.
#include "base/Globals.h"
#include "editor/Extract.h"
#include "editor/HTMLModule_Templates.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "settings/GCommonDialog.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;
using Answer = Dialogs::Answer;

// QtTest runs testenv::ResetCase before each test and testenv::CloseAllEditors after it. Dialog
// tests put a Dialogs::Answer in the queue before the call that takes it; where nothing is queued,
// the call returns false, which is the cancel path. Record() then shows what the dialog was asked
// for. The HTMLModule calls get no editor argument and work on the one testenv::OpenEditor has
// just opened.
class TestCommonDialogAndTemplates : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }
    void cleanup() { testenv::CloseAllEditors(); }

    void filters() {
        const QChar z(0);
        QCOMPARE(GCommonDialog::ConvertFilter("Pages|*.asp"), QString("Pages") + z + "*.asp" + z + z);
        // A colon separates fields just as the bar does, so a description with a drive letter
        // breaks into two. The text ends in two null characters whatever it holds.
        QCOMPARE(GCommonDialog::ConvertFilter("C: drive|*.x"),
                 QString("C") + z + " drive" + z + "*.x" + z + z);
        const QString conv = GCommonDialog::ConvertFilter("ASP|*.asp|HTML|*.htm");
        // Entries count from 1, and one entry is a description and its pattern joined by a null.
        // Index 0, an index past the last entry and an empty filter give an empty string.
        QCOMPARE(GCommonDialog::FilterEntry(conv, 2), QString("HTML") + z + "*.htm");
        QCOMPARE(GCommonDialog::FilterEntry(conv, 0), QString());
        QCOMPARE(GCommonDialog::FilterEntry(conv, 3), QString());
        QCOMPARE(GCommonDialog::FilterEntry(GCommonDialog::ConvertFilter(""), 1), QString());
    }

    void openAndSave() {
        GCommonDialog dlg;
        QString name, title, filter = "ASP|*.asp|HTML|*.htm";
        qint32 index = 1, flags = 0x20;
        bool readOnly = true;
        // filterIndex 2 picks the HTML entry, and the false readOnly must overwrite the true
        // passed in, which shows that both travel back through the reference parameters.
        Answer a = Answer::Files({"/web/page.htm"});
        a.filterIndex = 2;
        a.values["readOnly"] = false;
        Dialogs::QueueAnswer(a);
        QVERIFY(dlg.VBGetOpenFileName(name, title, true, false, readOnly, false, filter, index, "/web",
                                      "Open", "", -1, flags));
        // The record keeps the request and not the answer: OFN_READONLY is there because readOnly
        // was true on the way in, although the answer turns it off. The comparison is exact, so
        // the incoming flags value of 0x20 must not show up.
        QCOMPARE(dlg.Record().flags, GCommonDialog::OFN_FILEMUSTEXIST | GCommonDialog::OFN_READONLY);
        QCOMPARE(name, QString("/web/page.htm"));
        QCOMPARE(title, QString("page.htm"));
        QCOMPARE(index, 2);
        // The filter comes back as the chosen entry alone, already in null-separated form, so a
        // caller must set it again before reusing it, as done before the save call.
        QCOMPARE(filter, QString("HTML") + QChar(0) + "*.htm");
        QVERIFY(!readOnly);
        QCOMPARE(dlg.APIReturn(), 1);
        // Cancelled: the outputs are cleared.
        QVERIFY(!dlg.VBGetOpenFileName(name, title, true, false, readOnly, false, filter, index, "", "", "",
                                       -1, flags));
        QCOMPARE(name, QString());
        QCOMPARE(flags, 0);
        QCOMPARE(index, -1);
        QCOMPARE(filter, QString());
        QCOMPARE(dlg.APIReturn(), 0);
        filter = "All|*.*";
        index = 1;
        QVERIFY(!dlg.VBGetSaveFileName(name, title, true, filter, index, "", "", "", -1, flags));
        // A cancelled save sets the index to 0, whereas a cancelled open sets it to -1.
        QCOMPARE(index, 0);
        QCOMPARE(dlg.Record().flags, GCommonDialog::OFN_HIDEREADONLY | GCommonDialog::OFN_OVERWRITEPROMPT);
        QCOMPARE(dlg.VBGetFileTitle("/web/index.asp"), QString("index.asp"));
        QCOMPARE(dlg.VBGetFileTitle("/web/"), QString());
    }

    void colours() {
        GCommonDialog dlg;
        // The custom colours have slots 0 to 15; an index outside them gives -1 and raises
        // nothing.
        QCOMPARE(dlg.CustomColor(16), -1);
        QCOMPARE(dlg.CustomColor(-1), -1);
        QCOMPARE(dlg.CustomColor(5), OleColor(0xFFFFFF)); // the window background system colour
        dlg.SetCustomColor(5, 0x123456);
        QCOMPARE(dlg.CustomColor(5), 0x123456);
        qint32 colour = 0xFF;
        QVERIFY(!dlg.VBChooseColor(colour, false, true, false, -1));
        // Cancelling overwrites the caller's 0xFF with -1, so the earlier colour is lost unless
        // the caller keeps a copy.
        QCOMPARE(colour, -1);
        QCOMPARE(dlg.Record().flags,
                 GCommonDialog::CC_RGBINIT | GCommonDialog::CC_SOLIDCOLOR | GCommonDialog::CC_FULLOPEN);
        Dialogs::QueueAnswer(Answer::Colour(0x00FF00));
        QVERIFY(dlg.VBChooseColor(colour, true, false, false, -1));
        QCOMPARE(colour, 0x00FF00);
    }

    void font() {
        GCommonDialog dlg;
        GCommonDialog::FontSpec f;
        f.Name = "Courier New";
        f.Size = 10;
        qint32 dc = -1, colour = 0, flags = 0;
        QVERIFY(!dlg.VBChooseFont(f, dc, -1, colour, 0, 0, flags));
        // At 96 dots per inch 10 points are 10 * 96 / 72 = 13.3 pixels, cut to 13. The minus sign
        // asks for character height rather than cell height. iPointSize counts tenths of a point,
        // hence 100.
        QCOMPARE(dlg.Record().lfHeight, -13);
        QCOMPARE(dlg.Record().iPointSize, 100);
        QCOMPARE(flags, GCommonDialog::CF_SCREENFONTS |
                            GCommonDialog::CF_INITTOLOGFONTSTRUCT); // no effects for black
        // Unlike the file name of a cancelled open, the font passed in survives a cancel.
        QCOMPARE(f.Name, QString("Courier New"));
    }

    void printAndPageSetup() {
        GCommonDialog dlg;
        qint32 dc = 0, range = 2, from = 0, to = 0;
        qint16 copies = 0;
        bool toFile = false, collate = false;
        QVERIFY(!dlg.VBPrintDlg(dc, range, false, from, to, false, copies, false, false, toFile, collate,
                                false, 0));
        QVERIFY(dlg.Record().flags & GCommonDialog::PD_HIDEPRINTTOFILE);
        // This flag follows from the range of 2 passed in. The page limits become 1 and 65535
        // although from and to are both 0.
        QVERIFY(dlg.Record().flags & GCommonDialog::PD_SELECTION);
        QCOMPARE(dlg.Record().minPage, 1);
        QCOMPARE(dlg.Record().maxPage, 65535);
        qint32 m[8] = {1, 0, 1, 1, 0, 0, 0, 0};
        qint32 paper = 0, orient = 0, quality = 0;
        Answer a;
        a.cancel = false;
        a.values["margins"] = QVariantList{1500, 2500, 1000, 1000, 0, 0, 0, 0};
        Dialogs::QueueAnswer(a);
        // The arguments take m out of order, in pairs such as m[0] with m[4]. The array itself
        // follows the order of the margins list, so the answer's 1500 lands in m[0] and its 2500
        // in m[1].
        QVERIFY(dlg.VBPageSetupDlg(0, false, false, false, false, m[0], m[4], m[2], m[6], m[1], m[5], m[3],
                                   m[7], paper, orient, quality, 0));
        QCOMPARE(dlg.Record().margins[0], 1000); // 1 inch as thousandths
        QCOMPARE(m[0], 2);                       // 1.5 inches: halves to even
        // Rounding halves upwards would give 3 here; 1.5 alone could not tell the two rules apart.
        QCOMPARE(m[1], 2);                       // 2.5 inches
        QVERIFY(dlg.Record().flags & GCommonDialog::PSD_INTHOUSANDTHSOFINCHES);
    }

    void noFramesBlock() {
        frmEdit* w = testenv::OpenEditor("");
        HTMLModule::InsertNoFramesBlock();
        QCOMPARE(w->txtEdit->Text(),
                 QString("<NOFRAMES>\r\n<BODY>\r\nThis is where you put the message for those people "
                         "who don 't have frames\r\n\r\n</BODY>\r\n</NOFRAMES>\r\n\r\n"));
    }

    void layoutTablePieces() {
        frmEdit* w = testenv::OpenEditor("");
        // With the global flag off the table pieces must write nothing. It is switched back off
        // further down so that later form code does not start with the layout on.
        gFormTableLayout = false;
        HTMLModule::InsertTableStart();
        HTMLModule::InsertRowStart();
        QCOMPARE(w->txtEdit->Text(), QString());
        gFormTableLayout = true;
        HTMLModule::InsertTableStart();
        HTMLModule::InsertRowStart();
        w->txtEdit->SetSelText("Name");
        // The text put in just before each call ends up inside the cell. The first cell of a row
        // is right-aligned for the label, the second is plain.
        HTMLModule::InsertCell();
        w->txtEdit->SetSelText("<input>");
        HTMLModule::InsertRowEnd();
        HTMLModule::InsertTableEnd();
        gFormTableLayout = false;
        QCOMPARE(w->txtEdit->Text(),
                 QString("<table>\r\n\t<tr>\r\n\t\t<td align=\"right\">Name</td>\r\n\t\t<td><input></td>"
                         "\r\n\t</tr>\r\n</table>"));
        QCOMPARE(w->txtEdit->ColorAt(0), OleColor(0xBB00BB));
    }

    void selectPageTitle_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        QTest::newRow("upper") << "<HEAD><TITLE>My Page</TITLE>"
                               << "My Page";
        QTest::newRow("lower") << "<title>lower</title>"
                               << "lower";
        QTest::newRow("none") << "<p>x"
                              << "";
        // Without a closing tag there is no end to select up to, so this counts as no title.
        QTest::newRow("unclosed") << "<title>open"
                                  << "";
    }
    void selectPageTitle() {
        QFETCH(QString, text);
        QFETCH(QString, selected);
        frmEdit* w = testenv::OpenEditor(text, 0);
        // A marker value: it must survive when no title is found and be replaced by the title text
        // otherwise.
        gSavedSelText = "before";
        HTMLModule::SelectPageTitle();
        QCOMPARE(w->txtEdit->SelText(), selected);
        QCOMPARE(gSavedSelText, selected.isEmpty() ? QString("before") : selected);
    }

    void pathHelpers() {
        QCOMPARE(Extract::FileNameFromPath("/web/a.asp"), QString("a.asp"));
        QCOMPARE(Extract::FileNameFromPath("a.asp"), QString("a.asp"));
        QCOMPARE(Extract::FileNameFromPath("/web/"), QString());
        const QString dir = testenv::MakeFolder("Spelled");
        testenv::WriteFile(dir + "/Sub/Page.ASP", "x");
        QCOMPARE(Extract::OnDiskPathSpelling(dir + "/sub/page.asp"), dir + "/Sub/Page.ASP");
        // Folder names are corrected as far as they exist. Where the last part is missing, the
        // result stops after the last folder found and keeps its slash, dropping the file name.
        QCOMPARE(Extract::OnDiskPathSpelling(dir + "/sub/missing.asp"), dir + "/Sub/");
        frmEdit* w = testenv::OpenEditor("Request");
        Extract::InsertDot();
        QCOMPARE(w->txtEdit->Text(), QString("Request."));
    }
};

QTEST_MAIN(TestCommonDialogAndTemplates)
#include "test_common_dialog_and_templates.moc"
