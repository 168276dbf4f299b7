// The DataList assistant driven as a user does: the attribute lines its Apply writes from a fresh
// window and after changes, the colour and font pickers with their previews and markers, the option
// colours as the window first shows and after a trip to the editor, the column chooser, and the Data
// tab on real SQLite files through the ODBC driver and on the PostgreSQL fixture (skipped, saying why,
// where PostgreSQL is not installed); Cancel and Escape write nothing.
#include "assistants/data/frmDataList.h"
#include "database/mdlCatalogue.h"
#include "database/mdlConnection.h"
#include "editor/frmEdit.h"
#include "platform/App.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "platform/Screen.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "support/CatalogueChecks.h"
#include "support/DialogChecks.h"
#include "support/EditorFixture.h"
#include "support/OdbcConfig.h"
#include "support/PgServer.h"
#include "support/SqliteFile.h"
#include "support/TestEnv.h"
#include "writing/mdlColor.h"

#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace vb;

namespace {

// The three colours differ from one another, so a colour landing in the wrong box, preview or
// attribute shows up in a comparison. Their text form is red, green, blue in hex: RGB(0x33, 0x66,
// 0x99) goes with "336699" in init().
const OleColor kHeaderBack = RGB(0x33, 0x66, 0x99);
const OleColor kHeaderFore = RGB(0x80, 0x00, 0x00);
const OleColor kCellBack = RGB(0xEE, 0xEE, 0xEE);

// Takes its argument by value because replace() changes the string in place. The input must hold
// bare "\n" only; a "\r\n" given here would come out as "\r\r\n".
QString crlf(QString s) {
    return s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

// The tag as Apply writes it around its attribute lines and column lines (both given with "\n").
QString tag(const QString& attributes, const QString& columns = QString()) {
    // The result is compared whole, so the leading line break and the differing case of the
    // opening and closing tag names count. Column lines follow <ItemTemplate> directly, so the
    // caller starts each with its own "\n\t\t".
    return crlf("\n<asp:DataList Runat=\"server\"" + attributes + ">\n\t<ItemTemplate>" + columns +
                "\n\t</ItemTemplate>\n</ASP:DataList>");
}

// The six lines expected from an untouched Main tab. The text starts with a line break and ends
// without one, so the style lines, which start the same way, can be appended directly.
const QString kMainLines =
    "\n\tId=\"MyDataList\"\n\tGridLines=\"Both\"\n\tcellpadding=\"2\"\n\tcellspacing=\"2\""
    "\n\tRepeatColumns=\"1\"\n\tRepeatDirection=\"Horizontal\"";

// The window shown and active, as the tag tree or the .NET toolbar leave it.
frmDataList& shown() {
    // instance() gives the window that HasInstance() and UnloadDefault() also speak of. The
    // reference returned is good only until Apply, Cancel, Escape or UnloadDefault() closes that
    // window.
    frmDataList& l = frmDataList::instance();
    l.Show();
    l.activateWindow();
    // A warning rather than QVERIFY, because QVERIFY leaves the function with a plain return and
    // this one has to return a reference.
    if (!QTest::qWaitForWindowActive(&l)) qWarning("the DataList window did not become active");
    return l;
}

// A failed wait marks the case as failed but returns from this helper only; the calling case runs
// on.
void activate(QWidget& w) {
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// What the style controls show, for comparing before and after a cancelled dialog.
QStringList styleState(const StylePages& s) {
    // Set 0 is the header, 1 the body and 2 the alternating item. A set gives ten entries in a
    // fixed order (four boxes, two markers, the size, three previews), thirty in all, so two
    // snapshots can be compared position by position.
    QStringList out;
    for (int k = 0; k < 3; ++k) {
        // A box's text, font, ink and tooltip are joined into a single entry, so a picker that
        // alters both the text and the ink of one box counts as one change. The border case of
        // colourPickers() depends on this.
        for (const TextBox* box : {s.txtHdrBack(k), s.txtHdrFore(k), s.txtHdrBrdr(k), s.txtFont(k)})
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(box->Text(), box->FontName())
                       .arg(box->ForeColor())
                       .arg(box->FontSize())
                       .arg(box->FontBold())
                       .arg(box->ToolTipText());
        for (const Label* marker : {s.Label6(k), s.Label9(k)})
            out << QStringLiteral("%1 %2").arg(marker->Caption()).arg(marker->ForeColor());
        out << s.cboSize(k)->Text();
        for (const Label* preview : {s.lblHeader(k), s.lblBody(k), s.lblAlt(k)})
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(preview->BackColor())
                       .arg(preview->ForeColor())
                       .arg(preview->FontName())
                       .arg(preview->FontSize())
                       .arg(preview->FontBold());
    }
    return out;
}

// Builds the reply of a font dialog closed with OK. The size is in points, the unit QFont takes,
// and is the number later expected in cboSize and in the Font-Size lines.
Dialogs::Answer fontAnswer(const QString& family, int size, bool bold, bool italic) {
    Dialogs::Answer a;
    a.cancel = false;
    a.font = QFont(family, size);
    a.font.setBold(bold);
    a.font.setItalic(italic);
    return a;
}

} // namespace

// The slots run under Qt Test, which calls init() and cleanup() around each data row as well as
// each plain case. A case that applies opens its editor first, then the window, changes controls,
// clicks Apply and compares written() with the expected tag. Options and queued dialog answers
// must be in place before the step that reads them.
class TestDataListAssistant : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Full path of the SQLite file built once in initTestCase() and shared by the cases, so a case
    // must not alter its tables.
    QString m_db;

    // The editor opened last by editor(). cleanup() closes it and init() sets this back to null,
    // so it never carries over into the next case.
    frmEdit* m_edit = nullptr;

    // An editor holding "x" with the caret after it; what Apply wrote after the "x".
    frmEdit* editor() { return m_edit = testenv::OpenEditor(QStringLiteral("x"), 1); }
    // Needs editor() to have run in the same case, since m_edit is null until then. mid(1) drops
    // the starting "x"; an editor nothing was written to gives an empty string.
    QString written() const { return m_edit->txtEdit->Text().mid(1); }

    // Ticks "Data/Data Items" and lists the tables of file through the Data tab.
    void getTables(frmDataList& l, const QString& file) {
        // The path goes into both the databases box and gPickedAccessDb, the same pair that
        // filePicker() finds filled after Browse. This skips the file dialog, so no answer has to
        // be queued.
        if (l.chkData->Value() != vbChecked) l.chkData->SetValue(vbChecked);
        l.panel->cboDatabases->SetText(file);
        gPickedAccessDb = file;
        l.panel->cmdChooseTable->DoClick();
    }

    // The data sources the cases name the fixture's server by.
    void addServerSources() {
        // init() removes all data sources, so a case needing this one adds it itself, before it
        // chooses the server brand and the list of servers is filled.
        testenv::odbc::AddDataSource(QStringLiteral("Shop"), QStringLiteral("PostgreSQL Unicode"),
                                     {{"Servername", testenv::pg::SocketFolder()}, {"Database", "shop"}});
    }

private slots:
    void initTestCase() {
        testenv::Init();
        testenv::odbc::Init();
        frmMain::instance(); // its load reads the options, which each case then sets
        QVERIFY(m_dir.isValid());
        // "data" and "site" are sibling folders so that a page in one reaches the database in the
        // other by a path that climbs: "../data/shop.db".
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("data")));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("site")));
        m_db = m_dir.filePath(QStringLiteral("data/shop.db"));
        QString error;
        // Items has a primary key for the "PK" node of the tree. MSysObjects and msysNotes differ
        // in the case of their prefix: Get Tables is expected to drop the first and keep the
        // second.
        testenv::MakeSqliteFile(
            m_db,
            QStringLiteral("CREATE TABLE Items (ItemID INTEGER PRIMARY KEY, Name TEXT, Price TEXT);"
                           "CREATE TABLE MSysObjects (Id INTEGER);"
                           "CREATE TABLE Orders (OrderID INTEGER PRIMARY KEY, Qty INTEGER);"
                           "CREATE TABLE msysNotes (Note TEXT);"),
            &error);
        // A failure here makes Qt Test skip the cases altogether, so none of them runs against a
        // half-made database.
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    void init() {
        testenv::ResetCase();
        testenv::odbc::RemoveAllDataSources();
        mdlConnection::Reset();
        // A colour and its text are separate globals and have to be kept in step by hand. They are
        // set before the window opens, because it takes them over when it first shows. The cell
        // pair serves both the body and the alternating item.
        gTableHeaderColor = kHeaderBack;
        gTableHeaderColorText = QStringLiteral("336699");
        gTableHeaderFontColor = kHeaderFore;
        gTableHeaderFontColorText = QStringLiteral("800000");
        gTableCellColor = kCellBack;
        gTableCellColorText = QStringLiteral("EEEEEE");
        m_edit = nullptr;
    }
    void cleanup() {
        // Runs after failed cases too, when the window may still be open. After an Apply or Cancel
        // it is already gone, and the call is made all the same.
        frmDataList::UnloadDefault();
        testenv::CloseAllEditors();
        // An hourglass left on by a case fails that case here instead of leaking into the next
        // one.
        QCOMPARE(ActiveHourglassCount(), 0);
    }
    // Called once at the end whether or not serverTree() ran or was skipped.
    void cleanupTestCase() { testenv::pg::Stop(); }

    // ---- the writers

    void writers_data() {
        // The id column does double duty: it is typed into the ID box and later expected in
        // gDataControlId.
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("alternating");
        QTest::addColumn<QString>("headerOption");
        QTest::addColumn<QString>("attributes");
        // With only the options set, the header has back and fore colour lines, while the body
        // below has no fore colour line. Neither gets a border line until one is picked.
        const QString header = "\n\tHeaderstyle-BackColor=\"#336699\"\n\tHeaderstyle-Forecolor=\"#800000\""
                               "\n\tHeaderstyle-Font-Name=\"Arial\"\n\tHeaderstyle-Font-Size=\"8\"";
        const QString body = "\n\tBackColor=\"#EEEEEE\"\n\tFont-Name=\"Arial\"\n\tFont-Size=\"8\"";
        QTest::newRow("a fresh window") << "MyDataList" << false << "336699" << kMainLines + header + body;
        QString emptyId = kMainLines;
        // The quotes are part of the search text, so the line becomes Id="" and keeps its
        // attribute name.
        emptyId.replace("\"MyDataList\"", "\"\"");
        QTest::newRow("an empty ID is still written") << "" << false << "336699" << emptyId + header + body;
        QTest::newRow("the alternating item included")
            << "MyDataList" << true << "336699"
            << kMainLines + header + body +
                   "\n\tAlternatingItemStyle-BackColor=\"#EEEEEE\"\n\tAlternatingItemStyle-Font-Name="
                   "\"Arial\""
                   "\n\tAlternatingItemStyle-Font-Size=\"8\"";
        // Only the colour's text is emptied; gTableHeaderColor still holds kHeaderBack from
        // init(). The missing line thus shows that the text decides whether the attribute is
        // written.
        QTest::newRow("no header colour in the options")
            << "MyDataList" << false << ""
            << kMainLines +
                   "\n\tHeaderstyle-Forecolor=\"#800000\"\n\tHeaderstyle-Font-Name=\"Arial\""
                   "\n\tHeaderstyle-Font-Size=\"8\"" +
                   body;
    }
    void writers() {
        QFETCH(QString, id);
        QFETCH(bool, alternating);
        QFETCH(QString, headerOption);
        QFETCH(QString, attributes);
        // Has to come after init(), which sets the usual text, and before shown(), where the
        // window reads the options.
        gTableHeaderColorText = headerOption;
        editor();
        frmDataList& l = shown();
        l.txtID->SetText(id);
        if (alternating) l.chkAlt->SetValue(vbChecked);
        // Ticking and clearing the alternating item again leaves it out.
        if (!alternating) {
            l.chkAlt->SetValue(vbChecked);
            l.chkAlt->SetValue(vbUnchecked);
        }
        l.cmdApply->DoClick();
        // Apply closes the window, so l must not be touched from here on. The remaining checks use
        // only the editor and the globals.
        QVERIFY(!frmDataList::HasInstance());
        QCOMPARE(written(), tag(attributes));
        QCOMPARE(gDataControlId, id);
        // The document is recoloured: the tag in the ASP.NET tags' colour, not the black it was written in.
        QVERIFY(m_edit->txtEdit->ColorAt(3) != mdlColor::kBlack);
    }

    // The three number boxes step by one with their arrows and never go below 0.
    void upDownButtons() {
        // The boxes start from the defaults in kMainLines. Padding goes from 2 to 3; spacing, set
        // to 1, goes to 0 and stays there on the second press; columns go from 1 to 0 and then to
        // 2.
        frmDataList& l = shown();
        l.updPad->Up();
        QCOMPARE(l.txtPad->Text(), "3");
        l.txtSpace->SetText("1");
        l.updSpace->Down();
        l.updSpace->Down();
        QCOMPARE(l.txtSpace->Text(), "0");
        l.updColumns->Down();
        QCOMPARE(l.txtColumns->Text(), "0");
        l.updColumns->Up();
        l.updColumns->Up();
        QCOMPARE(l.txtColumns->Text(), "2");
        // Letters cannot be typed into them.
        l.txtPad->lineEdit()->end(false);
        // The caret was put at the end with nothing selected, so keys append to the "3": the "a"
        // is dropped and the "5" accepted, giving "35". A selection would have been replaced
        // instead.
        QTest::keyClicks(l.txtPad->lineEdit(), "a5");
        QCOMPARE(l.txtPad->Text(), "35");
    }

    // ---- the pickers

    // A font chosen for the body: its name and size in its box, the empty header box filled, all three
    // sizes, the markers, the previews, the tooltip, the focus on Apply; then what Apply writes.
    void fontPicker() {
        editor();
        frmDataList& l = shown();
        StylePages& s = *l.styles;
        s.txtFont(0)->SetText(QString());
        // The answer is queued before the click, because the dialog takes its reply from the queue
        // while DoClick() is still running.
        Dialogs::QueueAnswer(fontAnswer("Georgia", 10, true, false));
        s.cmdGetFont(1)->DoClick();
        QCOMPARE(Dialogs::Log().last().kind, "Font");
        QCOMPARE(Dialogs::Log().last().buttons, 3);
        QCOMPARE(s.txtFont(1)->Text(), "Georgia");
        QCOMPARE(s.txtFont(1)->FontName(), "Georgia");
        // A chosen size of 10 shows as 12 in the font boxes and as 14 in the previews. Only
        // cboSize keeps the 10 itself, and that is the number that goes into the attribute.
        QCOMPARE(s.txtFont(1)->FontSize(), 12.0);
        QVERIFY(s.txtFont(1)->FontBold());
        QVERIFY(!s.txtFont(1)->FontItalic());
        // The header box was emptied above and so takes the body's font name. The alternating
        // item's box still held "Arial" and keeps it: a pick fills empty boxes but does not
        // overwrite filled ones.
        QCOMPARE(s.txtFont(0)->Text(), "Georgia");
        QCOMPARE(s.txtFont(0)->FontSize(), 12.0);
        QCOMPARE(s.txtFont(2)->Text(), "Arial");
        // The size is shared by the three sets: a pick in one changes it for all, although only
        // one set's button was clicked.
        for (int k = 0; k < 3; ++k)
            QCOMPARE(s.cboSize(k)->Text(), "10");
        // Black ink means a marker is on and grey means it is off. The words alone do not settle
        // it, as a fresh window already reads "BOLD" in grey.
        QCOMPARE(s.Label6(1)->Caption(), "BOLD");
        QCOMPARE(s.Label6(1)->ForeColor(), vbBlack);
        QVERIFY(s.Label6(1)->FontBold());
        QCOMPARE(s.Label9(1)->Caption(), "Italics");
        QCOMPARE(s.Label9(1)->ForeColor(), vbGrayText);
        for (int i = 0; i < 3; ++i) {
            // Bold stays with the set it was picked for, unlike the size, so the header previews
            // remain plain while their size grows.
            QCOMPARE(s.lblBody(i)->FontName(), "Georgia");
            QVERIFY(s.lblBody(i)->FontBold());
            QVERIFY(!s.lblHeader(i)->FontBold());
            for (const Label* preview : {s.lblHeader(i), s.lblBody(i), s.lblAlt(i)})
                QCOMPARE(preview->FontSize(), 14.0);
        }
        QCOMPARE(s.txtFont(1)->ToolTipText(), "Georgia");
        QCOMPARE(l.focusWidget(), l.cmdApply);
        // An italic font for the alternating item: its marker on, bold off.
        Dialogs::QueueAnswer(fontAnswer("Georgia", 9, false, true));
        s.cmdGetFont(2)->DoClick();
        QCOMPARE(s.Label9(2)->Caption(), "Italics");
        QCOMPARE(s.Label9(2)->ForeColor(), vbBlack);
        QCOMPARE(s.Label6(2)->ForeColor(), vbGrayText);
        QVERIFY(s.lblAlt(0)->FontItalic());
        QVERIFY(!s.lblAlt(0)->FontBold());
        // Without this tick the alternating item's lines are left out, and its italic would never
        // reach the tag.
        l.chkAlt->SetValue(vbChecked);
        l.cmdApply->DoClick();
        // The expected lines mix both picks. The header has the name Georgia from the fill but no
        // bold; the body keeps bold from the first pick; and all three sizes are 9, because the
        // second pick replaced the 10 everywhere.
        QCOMPARE(written(),
                 tag(kMainLines + "\n\tHeaderstyle-BackColor=\"#336699\"\n\tHeaderstyle-Forecolor=\"#800000\""
                                  "\n\tHeaderstyle-Font-Name=\"Georgia\"\n\tHeaderstyle-Font-Size=\"9\""
                                  "\n\tBackColor=\"#EEEEEE\"\n\tFont-Name=\"Georgia\"\n\tFont-Bold=\"True\""
                                  "\n\tFont-Size=\"9\""
                                  "\n\tAlternatingItemStyle-BackColor=\"#EEEEEE\""
                                  "\n\tAlternatingItemStyle-Font-Name=\"Georgia\""
                                  "\n\tAlternatingItemStyle-Font-Italic=\"True\""
                                  "\n\tAlternatingItemStyle-Font-Size=\"9\""));
    }

    void colourPickers_data() {
        // "colour" is what the dialog returns, "text" what the box then reads, "drawn" the ink it
        // is written in, and "line" the attribute Apply must produce. They are kept apart because
        // ink and colour part ways for white.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("set");
        QTest::addColumn<OleColor>("colour");
        QTest::addColumn<QString>("text");
        QTest::addColumn<OleColor>("drawn");
        QTest::addColumn<QString>("line");
        // Only the ink in the box turns black for white. The text and the attribute stay FFFFFF,
        // so the ink must not be used as the source of the written colour.
        QTest::newRow("white fore colour drawn black")
            << "fore" << 0 << vbWhite << "FFFFFF" << vbBlack << "\n\tHeaderstyle-Forecolor=\"#FFFFFF\"";
        QTest::newRow("fore colour of the alternating item")
            << "fore" << 2 << RGB(0x12, 0x34, 0x56) << "123456" << RGB(0x12, 0x34, 0x56)
            << "\n\tAlternatingItemStyle-Forecolor=\"#123456\"";
        // Body attributes carry no prefix, while those of the header start with Headerstyle- and
        // those of the alternating item with AlternatingItemStyle-.
        QTest::newRow("border colour of the body") << "border" << 1 << RGB(0x01, 0x02, 0x03) << "010203"
                                                   << RGB(0x01, 0x02, 0x03) << "\n\tBorderColor=\"#010203\"";
        QTest::newRow("white back colour drawn black")
            << "back" << 1 << vbWhite << "FFFFFF" << vbBlack << "\n\tBackColor=\"#FFFFFF\"";
    }
    void colourPickers() {
        QFETCH(QString, button);
        QFETCH(int, set);
        QFETCH(OleColor, colour);
        QFETCH(QString, text);
        QFETCH(OleColor, drawn);
        QFETCH(QString, line);
        editor();
        frmDataList& l = shown();
        StylePages& s = *l.styles;
        // Ticked for all rows so that the row for set 2 gets its lines written. It is done before
        // the snapshot, so it cannot count as a change made by the picker.
        l.chkAlt->SetValue(vbChecked);
        const QStringList before = styleState(s);
        Dialogs::QueueAnswer(Dialogs::Answer::Colour(colour));
        TextBox* box = nullptr;
        if (button == "fore") {
            s.Command1(set)->DoClick();
            box = s.txtHdrFore(set);
        } else if (button == "border") {
            s.Command2(set)->DoClick();
            box = s.txtHdrBrdr(set);
        } else {
            s.cdGetHdrColor(set)->DoClick();
            box = s.txtHdrBack(set);
        }
        QCOMPARE(box->Text(), text);
        QCOMPARE(box->ForeColor(), drawn);
        // The three arrays have the same type, so the conditional yields the array itself and the
        // reference binds to the window's own labels.
        ControlArray<Label>& previews = set == 0 ? s.lblHeader : set == 1 ? s.lblBody : s.lblAlt;
        for (int i = 0; i < 3; ++i) {
            // The previews take the picked colour as it is, white included, where the box switches
            // to black.
            if (button == "fore") QCOMPARE(previews(i)->ForeColor(), colour);
            if (button == "back") QCOMPARE(previews(i)->BackColor(), colour);
        }
        if (button == "border") { // the box alone
            QStringList after = styleState(s);
            QCOMPARE(after.size(), before.size());
            int changed = 0;
            // Adds one for each entry that differs. For the border of the body only the entry of
            // txtHdrBrdr(1) may move, because no preview shows a border.
            for (int i = 0; i < after.size(); ++i)
                changed += after.at(i) != before.at(i);
            QCOMPARE(changed, 1);
        }
        l.cmdApply->DoClick();
        // Looks for the one line that matters and leaves the rest of the tag to writers(). The
        // line needs crlf() because the editor text uses "\r\n"; on failure the whole tag is
        // printed.
        QVERIFY2(written().contains(crlf(line)), qPrintable(written()));
    }

    // A cancelled colour or font dialog changes nothing, the markers' captions included.
    void cancelledPickersChangeNothing() {
        frmDataList& l = shown();
        StylePages& s = *l.styles;
        // Turns the body's bold on first, so that a cancelled font dialog resetting the markers
        // would be noticed. In a fresh window a reset could look like no change.
        s.Label6_Click(1);
        const QStringList before = styleState(s);
        for (int k = 0; k < 3; ++k)
            for (CommandButton* b : {s.cdGetHdrColor(k), s.Command1(k), s.Command2(k), s.cmdGetFont(k)}) {
                Dialogs::QueueAnswer(Dialogs::Answer::Cancel());
                b->DoClick();
                // Compared after every single click, so a failure stops at the button that caused
                // it and a later click cannot hide it.
                QCOMPARE(styleState(s), before);
            }
        // Three sets of four buttons make twelve dialogs. Without this count, a button that opened
        // nothing would pass as one that changed nothing.
        QCOMPARE(Dialogs::Log().size(), 12);
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    // ---- the markers

    void markers() {
        editor();
        frmDataList& l = shown();
        StylePages& s = *l.styles;
        // Nothing while the font box is empty.
        s.txtFont(2)->SetText(QString());
        s.Label6_Click(2);
        s.Label9_Click(2);
        // The captions are still those of a fresh window, so the two clicks on the empty set did
        // not even rewrite them.
        QCOMPARE(s.Label6(2)->Caption(), "BOLD");
        QCOMPARE(s.Label9(2)->Caption(), "ITALICS");
        QVERIFY(!s.Bold(2) && !s.Italic(2));
        // On and off with their captions; the sample box and the previews follow.
        s.Label6_Click(1);
        // A switch that is on reads "BOLD" in black, and one turned off again reads "Bold" in
        // grey. The fresh caption is "BOLD" too, which is why caption and ink are checked
        // together.
        QCOMPARE(s.Label6(1)->Caption(), "BOLD");
        QCOMPARE(s.Label6(1)->ForeColor(), vbBlack);
        QVERIFY(s.Label6(1)->FontBold() && s.txtFont(1)->FontBold() && s.lblBody(2)->FontBold());
        s.Label6_Click(1);
        QCOMPARE(s.Label6(1)->Caption(), "Bold");
        QCOMPARE(s.Label6(1)->ForeColor(), vbGrayText);
        QVERIFY(!s.txtFont(1)->FontBold() && !s.lblBody(2)->FontBold());
        s.Label9_Click(0);
        // The italic captions follow a pattern of their own: "ITALICS" when fresh, "Italic" when
        // on and "Italics" when turned off.
        QCOMPARE(s.Label9(0)->Caption(), "Italic");
        QCOMPARE(s.Label9(0)->ForeColor(), vbBlack);
        QVERIFY(s.Label9(0)->FontItalic() && s.txtFont(0)->FontItalic() && s.lblHeader(1)->FontItalic());
        s.Label9_Click(0);
        QCOMPARE(s.Label9(0)->Caption(), "Italics");
        QCOMPARE(s.Label9(0)->ForeColor(), vbGrayText);
        QVERIFY(!s.lblHeader(1)->FontItalic());
        // Italic on for the body, bold on then off: only the italic line.
        s.Label9_Click(1);
        // The header's italic went on and off again above, so its group has no italic line. The
        // body's line sits between the font name and the size.
        l.cmdApply->DoClick();
        QCOMPARE(written(),
                 tag(kMainLines + "\n\tHeaderstyle-BackColor=\"#336699\"\n\tHeaderstyle-Forecolor=\"#800000\""
                                  "\n\tHeaderstyle-Font-Name=\"Arial\"\n\tHeaderstyle-Font-Size=\"8\""
                                  "\n\tBackColor=\"#EEEEEE\"\n\tFont-Name=\"Arial\"\n\tFont-Italic=\"True\""
                                  "\n\tFont-Size=\"8\""));
    }

    // ---- activation

    // The option colours and the header's markers as the window first shows; after a trip to the editor
    // what the user picked stays, and the Main tab comes up. Back from a dialog of its own the tab stays.
    void activation() {
        frmEdit* edit = editor();
        frmDataList& l = shown();
        StylePages& s = *l.styles;
        // The first activation fills text, ink and previews from the options. The text comes from
        // the string global and the ink from the colour global, so both are checked.
        QCOMPARE(s.txtHdrBack(0)->Text(), "336699");
        QCOMPARE(s.txtHdrBack(0)->ForeColor(), kHeaderBack);
        QCOMPARE(s.txtHdrFore(0)->Text(), "800000");
        QCOMPARE(s.txtHdrFore(0)->ForeColor(), kHeaderFore);
        for (int k = 1; k < 3; ++k) {
            QCOMPARE(s.txtHdrBack(k)->Text(), "EEEEEE");
            QCOMPARE(s.txtHdrBack(k)->ForeColor(), kCellBack);
        }
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(s.lblHeader(i)->BackColor(), kHeaderBack);
            QCOMPARE(s.lblBody(i)->BackColor(), kCellBack);
        }
        QCOMPARE(s.Label6(0)->Caption(), "BOLD");
        QCOMPARE(s.Label9(0)->Caption(), "ITALICS");
        QCOMPARE(s.Label6(0)->ForeColor(), vbGrayText);
        QCOMPARE(s.Label9(0)->ForeColor(), vbGrayText);
        QCOMPARE(l.SSTab1->Tab(), 0);

        // Leaves the Main tab, so that both outcomes below can be told apart: staying on 1 and
        // returning to 0.
        l.SSTab1->SetTab(1);
        Dialogs::QueueAnswer(Dialogs::Answer::Colour(RGB(0xAA, 0xBB, 0xCC)));
        s.cdGetHdrColor(0)->DoClick();
        s.Label6_Click(0);
        // The dialog is a child of the assistant, like those the assistant opens itself. Coming
        // back from it must not count as a return from the editor.
        QDialog own(&l);
        own.show();
        activate(own);
        activate(l);
        QCOMPARE(l.SSTab1->Tab(), 1);
        activate(frmMain::instance());
        // The text editor has to remain the main window's active form, as that is where Apply
        // writes afterwards.
        QCOMPARE(frmMain::instance().ActiveFormOrNull(), edit);
        activate(l);
        QCOMPARE(l.SSTab1->Tab(), 0);
        // The options still say 336699. Seeing AABBCC here shows that the option colours are
        // loaded on the first showing only and do not overwrite a pick on later activations.
        QCOMPARE(s.txtHdrBack(0)->Text(), "AABBCC");
        QCOMPARE(s.lblHeader(2)->BackColor(), RGB(0xAA, 0xBB, 0xCC));
        QCOMPARE(s.txtHdrFore(0)->Text(), "800000");
        QCOMPARE(s.Label6(0)->ForeColor(), vbBlack);
        QVERIFY(s.Bold(0) && s.lblHeader(0)->FontBold());
        l.cmdApply->DoClick();
        QCOMPARE(written(),
                 tag(kMainLines + "\n\tHeaderstyle-BackColor=\"#AABBCC\"\n\tHeaderstyle-Forecolor=\"#800000\""
                                  "\n\tHeaderstyle-Font-Name=\"Arial\"\n\tHeaderstyle-Font-Bold=\"True\""
                                  "\n\tHeaderstyle-Font-Size=\"8\""
                                  "\n\tBackColor=\"#EEEEEE\"\n\tFont-Name=\"Arial\"\n\tFont-Size=\"8\""));
    }

    // ---- the column chooser

    void columns() {
        editor();
        frmDataList& l = shown();
        l.cmdSelect->DoClick(); // no node chosen
        QCOMPARE(l.lstSelected->ListCount(), 0);
        getTables(l, m_db);
        l.panel->cboTables->SetText("Items");
        l.panel->cmdApplyDSNLess->DoClick();
        // A primary key field's node is keyed with "PK" before the table name, other fields by
        // table and field. The list takes the node's text, not its key, accepts the same field
        // twice, and even takes the root, whose text is "Data Fields".
        for (const char* key : {"Items.Name", "PKItems.ItemID", "Items.Name", "Data"}) {
            l.tvColumns->SetSelectedItem(l.tvColumns->Nodes.Item(QString::fromLatin1(key)));
            l.cmdSelect->DoClick();
        }
        QCOMPARE(testenv::Entries(*l.lstSelected), (QStringList{"Name", "ItemID", "Name", "Data Fields"}));
        // Nothing chosen: the arrows and X do nothing.
        l.lstSelected->SetListIndex(-1);
        for (CommandButton* b : {l.cmdUp, l.cmdDown, l.cmdDelete})
            b->DoClick();
        QCOMPARE(testenv::Entries(*l.lstSelected), (QStringList{"Name", "ItemID", "Name", "Data Fields"}));
        // The selection travels with the moved entry: index 1 becomes 0, so a repeated click goes
        // on moving the same entry.
        l.lstSelected->SetListIndex(1);
        l.cmdUp->DoClick();
        QCOMPARE(testenv::Entries(*l.lstSelected), (QStringList{"ItemID", "Name", "Name", "Data Fields"}));
        QCOMPARE(l.lstSelected->ListIndex(), 0);
        l.cmdUp->DoClick(); // already first
        QCOMPARE(l.lstSelected->List(0), "ItemID");
        QCOMPARE(l.lstSelected->ListIndex(), 0);
        l.lstSelected->SetListIndex(3);
        l.cmdDown->DoClick(); // already last
        QCOMPARE(l.lstSelected->ListIndex(), 3);
        // Two moves take ItemID from index 0 over both Name entries to index 2. The second click
        // works only because the selection followed the first.
        l.lstSelected->SetListIndex(0);
        l.cmdDown->DoClick();
        l.cmdDown->DoClick();
        QCOMPARE(testenv::Entries(*l.lstSelected), (QStringList{"Name", "Name", "ItemID", "Data Fields"}));
        QCOMPARE(l.lstSelected->ListIndex(), 2);
        // Names can repeat, so only the chosen entry may go; the other "Name" has to survive.
        l.lstSelected->SetListIndex(1);
        l.cmdDelete->DoClick();
        QCOMPARE(testenv::Entries(*l.lstSelected), (QStringList{"Name", "ItemID", "Data Fields"}));
        l.cmdApply->DoClick();
        const QString body = "\n\tBackColor=\"#EEEEEE\"\n\tFont-Name=\"Arial\"\n\tFont-Size=\"8\"";
        // The fields come out in list order, one line each. The root's text is treated like a
        // field name and gets a line as well.
        QCOMPARE(written(),
                 tag(kMainLines +
                         "\n\tHeaderstyle-BackColor=\"#336699\"\n\tHeaderstyle-Forecolor=\"#800000\""
                         "\n\tHeaderstyle-Font-Name=\"Arial\"\n\tHeaderstyle-Font-Size=\"8\"" +
                         body,
                     "\n\t\t<%# Container.DataItem(\"Name\")%>\n\t\t<%# Container.DataItem(\"ItemID\")%>"
                     "\n\t\t<%# Container.DataItem(\"Data Fields\")%>"));
    }

    // ---- the Data tab

    void filePicker_data() {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("shows");
        QTest::newRow("relative to the document's folder") << true << false << "../data/shop.db";
        // "%FULL%" stands for the path in the temporary folder; filePicker() swaps it for m_db.
        QTest::newRow("an unsaved document keeps the full path") << false << false << "%FULL%";
        QTest::newRow("cancelled") << true << true << "earlier.db";
    }
    void filePicker() {
        QFETCH(bool, saved);
        QFETCH(bool, cancel);
        QFETCH(QString, shows);
        frmEdit* edit = editor();
        // Only the name is set and no page is written to disk. A file name is enough for the
        // document to count as saved, and its folder is the base of the relative path.
        if (saved) edit->txtEdit->FileName = m_dir.filePath("site/page.aspx");
        frmDataList& l = shown();
        l.chkData->SetValue(vbChecked);
        // Box and global start on the same earlier value, so the cancelled row can show that both
        // were left alone.
        l.panel->cboDatabases->SetText("earlier.db");
        gPickedAccessDb = "earlier.db";
        Dialogs::QueueAnswer(cancel ? Dialogs::Answer::Cancel() : Dialogs::Answer::Files({m_db}));
        l.panel->cmdBrowse->DoClick();
        const QString expected = shows == "%FULL%" ? m_db : shows;
        QCOMPARE(l.panel->cboDatabases->Text(), expected);
        QCOMPARE(gPickedAccessDb, expected);
        QCOMPARE(Dialogs::Log().first().kind, "Open");
        QCOMPARE(Dialogs::Log().first().buttons, 4100);
        QCOMPARE(l.panel->cboTables->ListCount(), 0); // the DataList lists no tables by itself
        if (saved)
            QVERIFY(Dialogs::MessageBoxes().isEmpty());
        else
            QCOMPARE(Dialogs::MessageBoxes().at(0).prompt,
                     "File must be saved to correctly evaluate the relative path");
        if (cancel) return;
        // The relative path reads the file beside the document, wherever the program was started.
        const QString started = QDir::currentPath();
        // From the root folder, "../data/shop.db" would not be found by way of the current
        // directory, so a listing proves that the document's folder was used as the base.
        QDir::setCurrent(QDir::rootPath());
        l.panel->cmdChooseTable->DoClick();
        // Restored before the comparisons, because a failing QCOMPARE returns at once and would
        // leave later cases running from the root folder.
        QDir::setCurrent(started);
        // The filter on system tables minds case: "MSysObjects" is gone and "msysNotes" is still
        // listed. Nothing is chosen afterwards, in contrast to serverTree(), where the first table
        // is.
        QCOMPARE(testenv::Entries(*l.panel->cboTables), (QStringList{"Items", "Orders", "msysNotes"}));
        QCOMPARE(l.panel->cboTables->ListIndex(), -1);
        QVERIFY(testenv::ErrorReports().isEmpty());
    }

    // The Access-role tree: the counter keyed "PK", the tab stays, the flags set one way; a second Apply
    // replaces the branch; a table name that matches nothing builds nothing.
    void accessTree() {
        frmDataList& l = shown();
        getTables(l, m_db);
        QCOMPARE(l.SSTab1->Tab(), 5);
        // The flags start the opposite way round, so the check further down passes only if Apply
        // changed both.
        gDotNetSqlClient = true;
        gDotNetOleDb = false;
        l.panel->cboTables->SetText("Items");
        const QStringList rows = {
            "Data | Data Fields | open | closed", "Data > PKItems.ItemID | ItemID | file | ",
            "Data > Items.Name | Name | file | ", "Data > Items.Price | Price | file | "};
        // The second pass must give the same four rows. A branch added to, rather than replaced,
        // would give more.
        for (int run = 0; run < 2; ++run) {
            l.panel->cmdApplyDSNLess->DoClick();
            QCOMPARE(testenv::NodeRows(*l.tvColumns), rows);
        }
        QVERIFY(gDotNetOleDb && !gDotNetSqlClient);
        QCOMPARE(gAccessDbPath, m_db);
        QCOMPARE(l.SSTab1->Tab(), 5);
        QVERIFY(testenv::ErrorReports().isEmpty());

        // From here l refers to a window that is gone; the second half works on again.
        frmDataList::UnloadDefault();
        frmDataList& again = shown();
        getTables(again, m_db);
        // The name is matched with its case, so "items" does not find Items. Not even the root
        // node is built, and this counts as an empty result, not an error.
        again.panel->cboTables->SetText("items");
        again.panel->cmdApplyDSNLess->DoClick();
        QCOMPARE(again.tvColumns->Nodes.Count(), 0);
        QVERIFY(testenv::ErrorReports().isEmpty());
        QCOMPARE(ActiveHourglassCount(), 0);
    }

    // A file that cannot be opened: Get Tables gives the rights message, the tree is reported with its
    // routine's name; the lists and the tree stay as they were, the pointer normal.
    void unreadableFile_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("getTables");
        QTest::addColumn<QString>("report");
        // The report column is empty for Get Tables because that route answers with a message box,
        // while Apply leaves an entry in the error reports.
        QTest::newRow("Get Tables, no such file") << "nowhere/gone.db" << true << "";
        QTest::newRow("Get Tables, not a database") << "note.txt" << true << "";
        QTest::newRow("Apply, no such file") << "nowhere/gone.db" << false << "DoAccessTree #3044";
        QTest::newRow("Apply, not a database") << "note.txt" << false << "DoAccessTree #3343";
    }
    void unreadableFile() {
        QFETCH(QString, file);
        // This local hides the member function getTables(), so the steps for filling the Data tab
        // are spelled out below.
        QFETCH(bool, getTables);
        QFETCH(QString, report);
        const QString path = m_dir.filePath(file);
        if (file == "note.txt") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // f goes out of scope with this block, which closes the file, so its text is on disk
            // before the window tries to open it.
            f.write("not a database at all");
        }
        frmDataList& l = shown();
        l.chkData->SetValue(vbChecked);
        // "Earlier" is there to be found again: a list cleared before the file turned out to be
        // unreadable would have lost it.
        l.panel->cboTables->AddItem("Earlier");
        l.panel->cboTables->SetText("Items");
        l.panel->cboDatabases->SetText(path);
        gPickedAccessDb = path;
        if (getTables) {
            l.panel->cmdChooseTable->DoClick();
            QVERIFY(testenv::ShowedOneMessageBox("Make sure you have rights to access the selected Database",
                                                 App().Title, vbOKOnly));
        } else {
            l.panel->cmdApplyDSNLess->DoClick();
            QCOMPARE(testenv::ErrorReports(), QStringList{report});
        }
        QCOMPARE(testenv::Entries(*l.panel->cboTables), QStringList{"Earlier"});
        QCOMPARE(l.tvColumns->Nodes.Count(), 0);
        QCOMPARE(ActiveHourglassCount(), 0);
        // A failure leaves the assistant open, so the user can choose another file.
        QVERIFY(frmDataList::HasInstance());
    }

    // The server tree without a connected server: reported with the routine's name, nothing built.
    void serverTreeWithoutServer() {
        frmDataList& l = shown();
        l.chkData->SetValue(vbChecked);
        l.panel->cboDB->SetText("SQL Server");
        // Index 1 is the server brand. Choosing it sends Apply down the server route instead of
        // the one for files.
        l.panel->cboDB->SetListIndex(1);
        l.panel->cboTables->SetText("orders");
        l.panel->cmdApplyDSNLess->DoClick();
        QCOMPARE(testenv::ErrorReports(), QStringList{"SQLServerTreeDb #-2147201022"});
        QCOMPARE(l.tvColumns->Nodes.Count(), 0);
        // The provider flags are set even though no tree could be built, so they follow the brand
        // and not the success of the connection.
        QVERIFY(gDotNetSqlClient && !gDotNetOleDb);
    }

    // The server brand on the PostgreSQL fixture: the login lists the databases, Get Tables leaves out
    // "dt"/"sys" names and chooses the first, Apply builds the tree with no key marked (twice) and
    // brings up the Columns tab.
    void serverTree() {
        // Comes first, so that a skipped run has neither added a data source nor opened a window.
        REQUIRE_PG_SERVER();
        addServerSources();
        editor();
        frmDataList& l = shown();
        l.chkData->SetValue(vbChecked);
        gDotNetOleDb = true;
        l.panel->cboDB->SetListIndex(1);
        QVERIFY(l.panel->cboServers->isEnabled());
        QVERIFY(!l.panel->cmdBrowse->isEnabled());
        QCOMPARE(testenv::Entries(*l.panel->cboServers), QStringList{"Shop"});
        // User and password have to be in place before a server is chosen, because that choice is
        // what logs in and fills the list of databases.
        l.panel->txtUID->SetText(testenv::pg::PasswordUser());
        l.panel->txtPWD->SetText(testenv::pg::Password());
        l.panel->cboServers->SetListIndex(0);
        const QStringList databases = testenv::Entries(*l.panel->cboDatabases);
        QVERIFY2(databases.contains("shop"), qPrintable(databases.join(',')));
        // The position is looked up, since the server may list other databases before "shop". The
        // check above makes sure that indexOf() does not return -1.
        l.panel->cboDatabases->SetListIndex(int(databases.indexOf("shop")));
        l.panel->cmdChooseTable->DoClick();
        QStringList tables = testenv::Entries(*l.panel->cboTables);
        QCOMPARE(l.panel->cboTables->ListIndex(), 0);
        // Sorted in a copy, so the order in which the server returns the tables does not matter.
        // Capitals sort first; "Dt_Orders" and "Sysnotes" are kept because the filter looks for
        // lower-case "dt" and "sys" only.
        tables.sort();
        QCOMPARE(tables,
                 (QStringList{"Dt_Orders", "Sysnotes", "customers", "order_lines", "orders", "regions"}));
        QCOMPARE(l.mDatabaseName, "shop");
        l.panel->cboTables->SetText("orders");
        const QStringList rows = {
            "Data | Data Fields | open | closed", "Data > orders.order_id | order_id | file | ",
            "Data > orders.customer_id | customer_id | file | ", "Data > orders.total | total | file | ",
            "Data > orders.placed | placed | file | "};
        for (int run = 0; run < 2; ++run) {
            // Put back on the Data tab before each pass; otherwise the second one would already
            // stand on tab 4 and prove nothing.
            l.SSTab1->SetTab(5);
            l.panel->cmdApplyDSNLess->DoClick();
            QCOMPARE(testenv::NodeRows(*l.tvColumns), rows);
            QCOMPARE(l.SSTab1->Tab(), 4);
        }
        QVERIFY(gDotNetSqlClient && !gDotNetOleDb);
        QVERIFY(testenv::ErrorReports().isEmpty());
        // The fields go on into the item template.
        l.tvColumns->SetSelectedItem(l.tvColumns->Nodes.Item("orders.total"));
        l.cmdSelect->DoClick();
        l.cmdApply->DoClick();
        // The line break at the end of the expected text makes sure that nothing else follows the
        // field on its line.
        QVERIFY(written().contains(crlf("\n\t<ItemTemplate>\n\t\t<%# Container.DataItem(\"total\")%>\n")));
    }

    // ---- closing without Apply

    void closingWritesNothing_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Escape") << true;
    }
    void closingWritesNothing() {
        QFETCH(bool, escape);
        frmEdit* edit = editor();
        frmDataList& l = shown();
        // Three kinds of control are changed, a text, a tick and a list, so that leftovers of any
        // of them would show in the next window below.
        l.txtID->SetText("Other");
        l.chkAlt->SetValue(vbChecked);
        l.lstSelected->AddItem("A");
        if (escape)
            QTest::keyClick(l.txtID, Qt::Key_Escape);
        else
            l.cmdCancel->DoClick();
        QVERIFY(!frmDataList::HasInstance());
        QCOMPARE(edit->txtEdit->Text(), "x");
        // Unchanged text is not enough: a document marked as changed would suggest that something
        // had been written.
        QVERIFY(!edit->objDocument().Changed);
        // Apply stores the ID in this global, as writers() checks; closing by Cancel or Escape
        // must leave it alone.
        QCOMPARE(gDataControlId, QString());
        // The next opening starts from the defaults again.
        frmDataList& next = shown();
        QCOMPARE(next.txtID->Text(), "MyDataList");
        QCOMPARE(next.chkAlt->Value(), vbUnchecked);
        QCOMPARE(next.lstSelected->ListCount(), 0);
    }
};

QTEST_MAIN(TestDataListAssistant)
#include "test_datalist_assistant.moc"
