// The Table Cell Features dialog, opened modal by Table Cell as a user opens it, its controls set and
// Apply clicked inside the modal run: the cell written around the selection (text, colours, selection or
// caret), the header cell, the span, the colour dialog, and the caret at the very start of the document.
#include "assistants/Registry.h"
#include "assistants/markup/frmCellFeatures.h"
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/MarkedText.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;

namespace {

// What the user does in the dialog: each colour choice ("FF0000", or "cancel") clicks Select Color; the
// span direction is typed over the box's text when given; keys are typed into the span count and width.
struct Choices {
    bool header = false;
    QString direction;
    QString span, width;
    int align = 0, valign = 0;
    QStringList colours;
};

void choose(frmCellFeatures& d, const Choices& c) {
    if (c.header) d.chKHeader->SetValue(vbChecked);
    if (!c.direction.isNull()) d.cboSpan->SetText(c.direction);
    QTest::keyClicks(d.txtPad->lineEdit(), c.span);
    QTest::keyClicks(d.txtWidth->lineEdit(), c.width);
    d.Combo1->SetListIndex(c.align);
    d.combo2->SetListIndex(c.valign);
    for (const QString& colour : c.colours) {
        Dialogs::QueueAnswer(colour == "cancel" ? Dialogs::Answer::Cancel()
                                                : Dialogs::Answer::Colour(ParseColor("&H" + colour)));
        d.cmdColor->DoClick();
    }
}

// Table Cell with the dialog's run scripted: the choices, then script (Apply by default).
void runCell(const Choices& c, std::function<void(frmCellFeatures&)> then = {}) {
    QueueModalScript("frmCellFeatures", [c, then](Form& f) {
        auto& d = dynamic_cast<frmCellFeatures&>(f);
        choose(d, c);
        if (then)
            then(d);
        else
            d.cmdClose->DoClick();
    });
    frmMain::instance().DispatchCommandTool("miTableCell");
    QVERIFY(ModalShowsWithoutScript().isEmpty());
}

} // namespace

Q_DECLARE_METATYPE(Choices)

class TestCellFeatures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() {
        testenv::ResetCase();
        ModalShowsWithoutScript().clear();
    }
    void cleanup() {
        frmCellFeatures::UnloadDefault();
        testenv::CloseAllEditors();
    }

    void apply_data() {
        QTest::addColumn<Choices>("choices");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("expected");
        const QString open = "«BB00BB»\r\n\t\t<td align=\"Left\" valign=\"Top\">";
        QTest::newRow("defaults, nothing selected: the caret between the tags")
            << Choices{} << "«0»ab|cd"
            << "«0»ab" + open + "|</td>«0»cd";
        Choices header;
        header.header = true;
        QTest::newRow("header cell") << header << "«0»ab|cd"
                                     << "«0»ab«BB00BB»\r\n\t\t<th align=\"Left\" valign=\"Top\">|</th>«0»cd";
        Choices example;
        example.align = 2;
        example.valign = 2;
        example.colours = {"0000FF"};
        example.width = "8x0";
        example.span = "2";
        QTest::newRow("colour, width, column span, Total selected again")
            << example << "«0»x [Total]"
            << "«0»x «BB00BB»\r\n\t\t<td bgcolor=\"FF0000\" Width=\"80\" align=\"Center\" valign=\"Bottom\" "
               "Colspan=\"2\">«0»[Total]«BB00BB»</td>";
        for (const char* direction : {"Row", "column", "Columns", ""}) {
            Choices span;
            span.direction = direction;
            span.span = "3";
            QTest::addRow("Rowspan for \"%s\"", direction)
                << span << "«0»a|"
                << "«0»a«BB00BB»\r\n\t\t<td align=\"Left\" valign=\"Top\" Rowspan=\"3\">|</td>";
        }
        Choices noCount;
        noCount.direction = "Row";
        QTest::newRow("empty span count: no span") << noCount << "«0»ab|"
                                                   << "«0»ab" + open + "|</td>";
        Choices kept;
        kept.colours = {"00FF00", "cancel"};
        QTest::newRow("colour chosen, then cancelled: kept")
            << kept << "«0»ab|"
            << "«0»ab«BB00BB»\r\n\t\t<td bgcolor=\"00FF00\" align=\"Left\" valign=\"Top\">|</td>";
        Choices first;
        first.colours = {"cancel"};
        QTest::newRow("first colour dialog cancelled: black")
            << first << "«0»ab|"
            << "«0»ab«BB00BB»\r\n\t\t<td bgcolor=\"000000\" align=\"Left\" valign=\"Top\">|</td>";
        QTest::newRow("caret at 0: a blank first") << Choices{} << "«0»|ab"
                                                   << "«0» " + open + "|</td>«0»ab";
        QTest::newRow("selection from 0: the blank goes in front and the cell encloses it")
            << Choices{} << "«0»[ab]cd"
            << "«0» " + open + "«0»[ab]«BB00BB»</td>«0»cd";
    }
    void apply() {
        QFETCH(Choices, choices);
        QFETCH(QString, start);
        QFETCH(QString, expected);
        frmEdit* w = testenv::OpenMarked(start);
        runCell(choices);
        QVERIFY(!frmCellFeatures::HasInstance());
        const QString diff = testenv::CompareMarked(*w, expected);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    // The colour box shows the chosen colour, and its text is what Apply writes, also when typed in.
    void colourBox() {
        frmEdit* w = testenv::OpenEditor("ab");
        Choices c;
        c.colours = {"8F8950"};
        runCell(c, [](frmCellFeatures& d) {
            QCOMPARE(d.lblHex->Text(), QString("50898F"));
            QCOMPARE(d.txtEdit->BackColor(), OleColor(0x8F8950));
            d.lblHex->SetText("ABCDEF");
            d.cmdClose->DoClick();
        });
        QCOMPARE(w->txtEdit->Text(),
                 QString("ab\r\n\t\t<td bgcolor=\"ABCDEF\" align=\"Left\" valign=\"Top\"></td>"));
    }

    // Table Cell saves the selection and caret before the dialog opens; the dialog starts fresh.
    void openingState() {
        testenv::OpenEditor("x abc y");
        frmMain::instance().ActiveForm().txtEdit->Select(2, 3);
        runCell({}, [](frmCellFeatures& d) {
            QCOMPARE(gSavedSelText, QString("abc"));
            QCOMPARE(gSavedSelStart, 2);
            QCOMPARE(d.Caption(), QString("Table Cell Features"));
            QCOMPARE(d.cboSpan->Text(), QString("Column"));
            QCOMPARE(d.Combo1->Text(), QString("Left"));
            QCOMPARE(d.combo2->Text(), QString("Top"));
            QVERIFY(d.lblHex->Text().isEmpty() && d.txtWidth->Text().isEmpty() && d.txtPad->Text().isEmpty());
            QCOMPARE(d.chKHeader->Caption(), QString("Header Titles?"));
            QCOMPARE(d.cmdClose->Caption(), QString("&Apply"));
            QVERIFY(d.cmdClose->Default());
            d.cmdCancel->DoClick();
        });
        QVERIFY(!frmCellFeatures::HasInstance());
        QCOMPARE(frmMain::instance().ActiveForm().txtEdit->Text(), QString("x abc y"));
    }

    // An error during Apply is reported under the dialog's own caller text; the dialog stays open.
    void errorsAreReported() {
        frmMain::instance().OpenAssistant("frmCellFeatures", Assistants::Opens::Modeless);
        frmCellFeatures& d = frmCellFeatures::instance();
        d.cmdClose->DoClick();
        QCOMPARE(Dialogs::MessageBoxes().size(), 1);
        QVERIFY(
            Dialogs::MessageBoxes()[0].prompt.contains("\r\n\r\ncmdClose/Apply-CellFeatures_Click\r\n\r\n"));
        QVERIFY(frmCellFeatures::HasInstance());
    }
};

QTEST_MAIN(TestCellFeatures)
#include "test_cell_features.moc"
