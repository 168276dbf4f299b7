// The web-safe palette: its 216 cells, the five modes its openers choose by what they hide, and what
// Apply writes in each (the page's BODY tag, a bgcolor attribute, a font tag around the kept text, the
// font format assistant's colour, colour lines into the style-sheet builder), with the messages of each.
#include "assistants/style/frmColors.h"
#include "assistants/style/frmFontFormat.h"
#include "assistants/style/frmSafe.h"
#include "assistants/style/frmStyleSheet.h"
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "support/DialogChecks.h"
#include "support/EditorFixture.h"
#include "support/MarkedText.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;

namespace {

// The cell showing hex.
int cellOf(const frmSafe& p, const QString& hex) {
    // Captions are compared exactly, so callers must pass six upper-case digits with no # in
    // front. Searching by caption keeps the tests free of the order in which the 216 cells are
    // numbered.
    for (int i = 0; i < 216; ++i)
        if (p.Label1(i)->Caption() == hex) return i;
    // A Qt Test check returns from its function without a value, so it can't be used in a helper
    // that returns an int. An unknown colour is only warned about, and the test goes on with cell
    // 0.
    qWarning("no cell shows %s", qPrintable(hex));
    return 0;
}

// Picks hex for the option selected (a double-click on its cell).
void pick(frmSafe& p, const QString& hex) {
    // This calls the handler directly, with no mouse event, so it works on a palette that was
    // never shown. The test picks() sends one real double-click.
    p.Label1_DblClick(cellOf(p, hex));
}

// The palette as an opener shows it: a registry line's name ("frmSafe", "DoTableBgColor", "DoFontColor").
frmSafe& openAs(const char* opener) {
    // instance() hands out a palette even when no opener has run, so getting one proves nothing.
    // The Visible check is what shows that the opener did its work.
    frmMain::instance().OpenAssistant(opener);
    frmSafe& p = frmSafe::instance();
    if (!p.Visible()) qWarning("the palette did not open");
    return p;
}

frmEdit& editor() {
    return frmMain::instance().ActiveForm();
}

} // namespace

// Qt Test runs each private slot as a test, once for every row of the slot with the same name plus
// _data. init() runs before every row and cleanup() after it, so a row can't rely on what an
// earlier one left open.
class TestSafePalette : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() {
        // The globals below outlive the windows, so a flag or kept selection from one row would
        // steer the next row's opener.
        testenv::ResetCase();
        gWebSafeColors = false;
        gFontColorSelText.clear();
        frmMain::instance().StyleBlockHandOver.clear();
        // A known clipboard text lets noEditor() show that Apply left it alone, and body() that
        // Apply replaced it.
        Clipboard::SetText("the user's");
    }
    // The openers hide controls and the mode depends on what is hidden, so a palette left loaded
    // would carry its mode into the next row. This also runs after a failed row, where the palette
    // may still be open.
    void cleanup() {
        frmSafe::UnloadDefault();
        frmColors::UnloadDefault();
        frmFontFormat::UnloadDefault();
        frmStyleSheet::UnloadDefault();
        testenv::CloseAllEditors();
    }

    // Steps count from 1 and lie 51 apart, so step 4 gives (4 - 1) * 51 = 153. Anything outside 1
    // to 6 gives -1, which can't be mistaken for a channel value.
    void channelSteps() {
        QCOMPARE(frmSafe::websafe(1), 0);
        QCOMPARE(frmSafe::websafe(4), 153);
        QCOMPARE(frmSafe::websafe(6), 255);
        QCOMPARE(frmSafe::websafe(0), -1);
        QCOMPARE(frmSafe::websafe(7), -1);
    }

    // Each band of three rows holds one green step, the left half red 0 to 2, the right red 3 to 5.
    void cellsAtTheirPlaces_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("caption");
        QTest::newRow("top left") << 0 << 0 << "000000";
        QTest::newRow("row 0, column 6") << 0 << 6 << "990000";
        QTest::newRow("row 1, column 0") << 1 << 0 << "330000";
        QTest::newRow("row 3, column 0") << 3 << 0 << "003300";
        // The green step is row / 3, the red one row % 3 plus 3 in the right half, and the blue
        // one column % 6. Here that is 0, 2 + 3 = 5 and 5, hence FF00FF.
        QTest::newRow("row 2, column 11") << 2 << 11 << "FF00FF";
        QTest::newRow("bottom right") << 17 << 11 << "FFFFFF";
    }
    void cellsAtTheirPlaces() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, caption);
        frmSafe& p = frmSafe::instance();
        QCOMPARE(p.Label1.Count(), 216);
        for (int i = 0; i < 216; ++i) {
            Label* cell = p.Label1(i);
            // The cell is found by its place, not its index. Row 2, column 11 lies at 120 + 630 *
            // 11 = 7050 across and 270 + 225 * 2 = 720 down.
            if (cell->Left() != 120 + 630 * column || cell->Top() != 270 + 225 * row) continue;
            QCOMPARE(cell->Caption(), caption);
            // The caption reads red, green, blue, while ValueHex gives the digits of the colour
            // value, so the two must not be swapped when comparing.
            QCOMPARE(cell->BackColor(), ParseColor("&H" + frmSafe::ValueHex(caption)));
            QCOMPARE(cell->Width(), 630);
            // One cell matches a place, so the test ends here. Running out of the loop means that
            // the place is empty, which is a failure and not a pass with nothing checked.
            return;
        }
        QFAIL("no cell at that place");
    }

    void hoverShowsTheCaption() {
        frmSafe& p = frmSafe::instance();
        const int i = cellOf(p, "66CC33");
        QTest::mouseMove(p.Label1(i));
        // The handler is also called directly, so the check below doesn't depend on the simulated
        // move reaching the label.
        p.Label1_MouseMove(i);
        QCOMPARE(p.Label1(i)->ToolTipText(), QString("66CC33"));
    }

    // The openers' presets, and the mode Apply then chooses.
    void modesByVisibility_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<bool>("fontFormatOpen");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("hidden");
        // The builder keeps only the background and text choices, the two colours that become
        // lines in a rule.
        const QStringList links = {"optLinks", "optVisit", "optActive", "lblLink", "lblVisit", "lblActive",
                                   "Label3",   "Label4",   "Label6",    "txtLink", "txtVisit", "txtActive"};
        QTest::newRow("Safe Web Colors: body")
            << "frmSafe" << false << int(frmSafe::Mode::Body) << QStringList{};
        // What stays of the checked controls is optBackground, lblColor, lblHex and txtEdit: one
        // colour to choose and one sample to show it.
        QTest::newRow("table background")
            << "DoTableBgColor" << false << int(frmSafe::Mode::TableBackground)
            << QStringList{"optText", "optLinks",  "optVisit",  "optActive", "lblText",
                           "lblLink", "lblVisit",  "lblActive", "Label3",    "Label4",
                           "Label6",  "lblHeader", "txtLink",   "txtVisit",  "txtActive"};
        const QStringList font = {"txtLink",   "txtVisit",      "txtActive", "lblColor", "lblHex",
                                  "Label4",    "Label3",        "Label6",    "lblLink",  "lblVisit",
                                  "lblActive", "optBackground", "optLinks",  "optVisit", "optActive"};
        QTest::newRow("font colour") << "DoFontColor" << false << int(frmSafe::Mode::FontColor) << font;
        // The opener and the hidden controls are the same as in the row above. Only the open font
        // format assistant tells the two modes apart.
        QTest::newRow("font format") << "DoFontColor" << true << int(frmSafe::Mode::FontFormat) << font;
        // The name "builder" is no registry line. It makes the test open the style sheet assistant
        // and press its web-safe button.
        QTest::newRow("style sheet") << "builder" << false << int(frmSafe::Mode::StyleSheet) << links;
    }
    void modesByVisibility() {
        QFETCH(QString, opener);
        QFETCH(bool, fontFormatOpen);
        QFETCH(int, mode);
        QFETCH(QStringList, hidden);
        testenv::OpenEditor("x");
        // The assistant has to be open by the time the palette works out its mode, or this row
        // would end in FontColor.
        if (fontFormatOpen) frmMain::instance().OpenAssistant("frmFontFormat");
        if (opener == "builder") {
            frmMain::instance().OpenAssistant("frmStyleSheet");
            frmStyleSheet::instance().cmdWebSafe->DoClick();
        } else {
            frmMain::instance().OpenAssistant(opener);
        }
        frmSafe& p = frmSafe::instance();
        QVERIFY(p.Visible());
        QCOMPARE(int(p.CurrentMode()), mode);
        const QStringList targets = {"optBackground", "optText", "optLinks",  "optVisit", "optActive",
                                     "lblColor",      "lblHex",  "lblHeader", "lblText",  "Label3",
                                     "lblLink",       "Label6",  "lblVisit",  "Label4",   "lblActive",
                                     "txtEdit",       "txtLink", "txtVisit",  "txtActive"};
        // The comparison goes both ways: a listed control must be hidden and an unlisted one must
        // not be. isHidden reports a control's own state, whatever its parents do. A name that
        // matches no child would give a null pointer here, so the list must follow the object
        // names.
        for (const QString& name : targets)
            QVERIFY2(p.findChild<QWidget*>(name)->isHidden() == hidden.contains(name), qPrintable(name));
        // The font modes hide optBackground, so optText must be the selected option. Otherwise a
        // pick would go to a target that the user can't see.
        if (mode == int(frmSafe::Mode::FontColor) || mode == int(frmSafe::Mode::FontFormat))
            QVERIFY(p.optText->Value());
        else
            QVERIFY(p.optBackground->Value());
        if (mode == int(frmSafe::Mode::TableBackground)) QVERIFY(p.txtEdit->Text().isEmpty());
    }

    // A pick sets the selected target's hex, its sample and its piece of the BODY tag.
    void picks() {
        frmSafe& p = frmSafe::instance();
        // No option was set, so this pick goes to the background, and all four samples take it
        // because each shows its text on the page colour.
        QTest::mouseDClick(p.Label1(cellOf(p, "FFFFCC")), Qt::LeftButton);
        QCOMPARE(p.lblHex->Caption(), QString("FFFFCC"));
        for (TextBox* sample : {p.txtEdit, p.txtLink, p.txtVisit, p.txtActive})
            QCOMPARE(sample->BackColor(), RGB(255, 255, 204));
        p.txtLink->Click(); // a sample selects its option
        QVERIFY(p.optLinks->Value());
        pick(p, "0000FF");
        QCOMPARE(p.txtLink->ForeColor(), RGB(0, 0, 255));
        // Only the targets picked so far appear in the tag.
        QCOMPARE(p.Label2->Caption(), QString("<BODY bgcolor =#FFFFCC Link=#0000FF>"));
        p.optActive->SetValue(true);
        pick(p, "FF0000");
        p.optVisit->SetValue(true);
        pick(p, "990099");
        p.optText->SetValue(true);
        pick(p, "333333");
        // A second pick for the same target replaces the first, so 0000FF gives way to 0000CC. The
        // attributes keep a fixed order although the picks came as active, visited, text and link.
        p.optLinks->SetValue(true);
        pick(p, "0000CC");
        QCOMPARE(p.Label2->Caption(),
                 QString("<BODY bgcolor =#FFFFCC Text =#333333 Link=#0000CC Vlink=#990099 Alink=#FF0000>"));
    }

    void tableBackground_data() {
        testenv::AddMarkedColumns();
        testenv::MarkedRow("picked", "<td|>x", "CC9966", "<td bgcolor=\"#CC9966\"|>x");
        testenv::MarkedRow("nothing picked", "<td|>x", "", "<td bgcolor=\"#\"|>x");
        // The selection is replaced, and the attribute brings its own leading blank. With the one
        // already typed after td, that makes two.
        testenv::MarkedRow("over the selection", "<td [width]>", "000000", "<td  bgcolor=\"#000000\"|>");
        // At position 0 there is only the attribute's own blank. A font tag written there gets an
        // extra one in front, as the last row of fontColour_data shows.
        testenv::MarkedRow("at the start: no blank first", "|x", "FFFFFF", " bgcolor=\"#FFFFFF\"|x");
    }
    void tableBackground() {
        QFETCH(QString, command);
        testenv::Commands commands;
        // The row's command text is both the key and the colour to pick, with an empty one meaning
        // no pick. A failed check inside the lambda leaves only the lambda, though the failure is
        // still recorded.
        commands.insert(command, [command] {
            frmSafe& p = openAs("DoTableBgColor");
            if (!command.isEmpty()) pick(p, command);
            p.cmdCopy->DoClick();
            QVERIFY(!frmSafe::HasInstance());
        });
        testenv::RunMarkedRow(commands);
    }

    // The font colour command kept the selection; Apply wraps it in a font tag over the selection and
    // selects it again.
    void fontColour_data() {
        testenv::AddMarkedColumns();
        // The marks in the expected text give the colour of what follows as a colour value, with
        // red last. The tags have one colour, the kept text takes the picked one (FF0000 reads as
        // 0000FF), and the text after the closing tag goes back to 0.
        testenv::MarkedRow("the selection", "say [Hello] there", "Hello",
                           "say «217FFF»<Font Color=\"#FF0000\">«0000FF»[Hello]«217FFF»</FONT>«0» there");
        testenv::MarkedRow("nothing kept: the caret between the tags", "ab|", "",
                           "ab«217FFF»<Font Color=\"#FF0000\">|</FONT>");
        // At the start the blank goes in front of the selection, never in its place.
        testenv::MarkedRow("at the start", "[Hello] there", "Hello",
                           " «217FFF»<Font Color=\"#FF0000\">«0000FF»[Hello]«217FFF»</FONT>«0» there");
    }
    void fontColour() {
        QFETCH(QString, command);
        testenv::Commands commands;
        commands.insert(command, [command] {
            // The kept selection is set before the palette opens, standing in for the command that
            // would have stored it.
            gFontColorSelText = command;
            frmSafe& p = openAs("DoFontColor");
            pick(p, "FF0000");
            p.cmdCopy->DoClick();
            QVERIFY(!frmSafe::HasInstance());
            // The global holds the digits with red last, so the picked FF0000 is stored as 0000FF.
            // Pure green or a grey would not reveal a swapped order.
            QCOMPARE(gPickedColorHex, QString("0000FF"));
        });
        testenv::RunMarkedRow(commands);
    }

    void fontColourWithNothingPicked() {
        frmEdit* w = testenv::OpenEditor("say Hello", 4);
        w->txtEdit->Select(4, 5);
        gFontColorSelText = "Hello";
        frmSafe& p = openAs("DoFontColor");
        p.cmdCopy->DoClick();
        QVERIFY(testenv::ShowedOneMessageBox("You must select a color", "Webrix", vbOKOnly));
        // The palette stays open after the message so that the user can still pick, and neither
        // the text nor its Changed flag is touched.
        QVERIFY(frmSafe::HasInstance());
        QCOMPARE(w->txtEdit->Text(), QString("say Hello"));
        QVERIFY(!w->objDocument().Changed);
    }

    // The font colour command while the font format assistant is open: the colour goes to the assistant.
    void intoTheFontFormatAssistant() {
        frmEdit* w = testenv::OpenEditor("say Hello", 4);
        w->txtEdit->Select(4, 5);
        // This must be set before the click on txtColor, which then opens the web-safe palette.
        gWebSafeColors = true;
        frmMain::instance().OpenAssistant("frmFontFormat");
        frmFontFormat& f = frmFontFormat::instance();
        f.txtColor->Click();
        frmSafe& p = frmSafe::instance();
        QVERIFY(p.Visible());
        QCOMPARE(p.CurrentMode(), frmSafe::Mode::FontFormat);
        // The refusal leaves this palette usable, so the pick and the second Apply below work on
        // the same window.
        p.cmdCopy->DoClick(); // nothing picked yet
        QVERIFY(testenv::ShowedOneMessageBox("You must select a color", "Webrix", vbOKOnly));
        pick(p, "3366FF");
        p.cmdCopy->DoClick();
        QVERIFY(!frmSafe::HasInstance());
        QCOMPARE(f.lblstColor->Caption(), QString("3366FF"));
        // The two labels hold the same colour in opposite byte orders: 33, 66, FF in lblstColor
        // and FF, 66, 33 here.
        QCOMPARE(f.lblHex->Caption(), QString("FF6633"));
        QCOMPARE(f.txtColor->BackColor(), RGB(0x33, 0x66, 0xFF));
        QCOMPARE(gPickedColorHtml, QString("3366FF"));
        // In this mode the palette writes only to the assistant. The page changes when the
        // assistant's own Apply runs below.
        QCOMPARE(w->txtEdit->Text(), QString("say Hello"));
        f.cmdApply->DoClick();
        testenv::ExpectMarked(*w, "say «217FFF»<font Color=\"#3366FF\">«FF6633»[Hello]«217FFF»</font>«0»");
    }

    // Colour lines into the builder's current rule at its closing line, or a new rule; compacted.
    void intoTheBuilder_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("text");
        // The builder starts with an empty BODY rule, so the lines go in before its closing brace
        // and the line break after the brace stays. The P row below appends a rule instead, and
        // its text ends at the brace.
        QTest::newRow("the rule") << "BODY"
                                  << "BODY {\r\n\tbackground : #FFFFCC\r\n\tcolor : #000099\r\n}\r\n";
        QTest::newRow("a new rule") << "P"
                                    << "BODY {\r\n}\r\nP {\r\n\tbackground : #FFFFCC\r\n\tcolor : "
                                       "#000099\r\n}";
    }
    void intoTheBuilder() {
        QFETCH(QString, tag);
        QFETCH(QString, text);
        testenv::OpenEditor("x");
        frmMain::instance().OpenAssistant("frmStyleSheet");
        frmStyleSheet& b = frmStyleSheet::instance();
        b.cboTags->SetText(tag);
        b.cmdWebSafe->DoClick();
        frmSafe& p = frmSafe::instance();
        pick(p, "FFFFCC");
        p.optText->SetValue(true);
        pick(p, "000099");
        // One Apply writes both picks, the background line before the colour line.
        p.cmdCopy->DoClick();
        QVERIFY(!frmSafe::HasInstance());
        QCOMPARE(b.rtbText->Text(), text);
        QCOMPARE(b.rtbText->SelStart(), 0);
        // The builder alone receives the lines, and the editor behind it keeps its text.
        QCOMPARE(editor().txtEdit->Text(), QString("x"));
    }

    // A background alone for a tag with no rule: its line, then the compaction.
    void backgroundAloneIntoANewRule() {
        testenv::OpenEditor("x");
        frmMain::instance().OpenAssistant("frmStyleSheet");
        frmStyleSheet& b = frmStyleSheet::instance();
        // The text is set before the button is pressed and holds no rule for P, so Apply has to
        // add one after the A rule.
        b.rtbText->SetText("A {\r\n}");
        b.cboTags->SetText("P");
        b.cmdWebSafe->DoClick();
        pick(frmSafe::instance(), "FFFFCC");
        frmSafe::instance().cmdCopy->DoClick();
        QCOMPARE(b.rtbText->Text(), QString("A {\r\n}\r\nP {\r\n\tbackground : #FFFFCC\r\n}"));
    }

    void body_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("written");
        // A BODY tag without attributes has no colours to lose, so it is replaced without a
        // question. The test checks that no message box appeared.
        QTest::newRow("a bare BODY") << "<html><BODY>\r\nx"
                                     << "<html><BODY bgcolor =#FFFFCC Link=#0000FF>\r\nx";
        QTest::newRow("lower case") << "<body>"
                                    << "<BODY bgcolor =#FFFFCC Link=#0000FF>";
    }
    void body() {
        QFETCH(QString, page);
        QFETCH(QString, written);
        // Frame colours open too: the palette's tag on the clipboard closes them.
        frmEdit* w = testenv::OpenEditor(page, 0);
        w->txtEdit->SelectAll(); // selected whole at the caret 0: nothing is lost to a blank
        // This window is opened only to show that it is gone after the palette's Apply.
        frmMain::instance().OpenAssistant("frmColors");
        frmSafe& p = openAs("frmSafe");
        pick(p, "FFFFCC");
        p.optLinks->SetValue(true);
        pick(p, "0000FF");
        p.cmdCopy->DoClick();
        QVERIFY(!frmSafe::HasInstance());
        QVERIFY(!frmColors::HasInstance());
        QCOMPARE(w->txtEdit->Text(), written);
        QCOMPARE(Clipboard::GetText(), QString("<BODY bgcolor =#FFFFCC Link=#0000FF>"));
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    void bodyWithNothingPicked() {
        // Unlike the font colour mode, which keeps the palette open after its message, this one
        // shows two messages in this order and then closes.
        frmEdit* w = testenv::OpenEditor("<body>");
        frmSafe& p = openAs("frmSafe");
        p.cmdCopy->DoClick();
        const auto boxes = Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), qsizetype(2));
        QCOMPARE(boxes[0].prompt, QString("You must choose at least one color, or press the Cancel Button."));
        QCOMPARE(boxes[1].prompt, QString("You haven't changed the colors or hit the 'Apply' button"));
        QVERIFY(!frmSafe::HasInstance());
        QCOMPARE(w->txtEdit->Text(), QString("<body>"));
    }

    // A BODY tag with attributes: Yes replaces its colours and keeps the rest; No keeps the palette open.
    void bodyWithAttributes_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("written");
        // Both attributes are colours, matched in either letter case and with or without quotes.
        // Nothing else remains, so the new tag holds only the picked background.
        QTest::newRow("colours alone become the tag")
            << "<body bgcolor=white TEXT=\"black\">\r\nx" << int(vbYes) << "<BODY bgcolor =#FFFFCC>\r\nx";
        // The > inside the onload value must not end the tag, or the rest of it would be left
        // behind as page text. The link colour goes, while onload and class keep their order ahead
        // of the new colour.
        QTest::newRow("other attributes stay, a > inside quotes")
            << "<body onload=\"go('>')\" link='red' class=main>\r\nx" << int(vbYes)
            << "<BODY onload=\"go('>')\" class=main bgcolor =#FFFFCC>\r\nx";
        QTest::newRow("a BODY in a comment is not the page's")
            << "<!-- <body text=red> -->\r\n<body Alink=#FFF\r\n id=b>" << int(vbYes)
            << "<!-- <body text=red> -->\r\n<BODY id=b bgcolor =#FFFFCC>";
        // The question is still asked and the palette still closes, but with no tag to replace the
        // page stays as it was.
        QTest::newRow("no body tag: nothing written") << "<html></html>" << int(vbYes) << "<html></html>";
        QTest::newRow("No") << "<body bgcolor=white>" << int(vbNo) << "<body bgcolor=white>";
    }
    void bodyWithAttributes() {
        QFETCH(QString, page);
        QFETCH(int, answer);
        QFETCH(QString, written);
        frmEdit* w = testenv::OpenEditor(page, 0);
        frmSafe& p = openAs("frmSafe");
        pick(p, "FFFFCC");
        // The answer has to be queued first, because the question comes up while the click is
        // being handled.
        Dialogs::QueueMsgBoxAnswer(answer);
        p.cmdCopy->DoClick();
        const auto boxes = Dialogs::MessageBoxes();
        QCOMPARE(boxes.first().prompt, QString("Do you want to remove existing color choices?"));
        QCOMPARE(boxes.first().title, QString("Remove Colors"));
        // The second button, No, is the default, so pressing Enter keeps the page's colours.
        QCOMPARE(boxes.first().buttons, vbYesNo | vbCritical | vbDefaultButton2);
        QCOMPARE(boxes.size(), qsizetype(1));
        QCOMPARE(frmSafe::HasInstance(), answer == vbNo);
        QCOMPARE(w->txtEdit->Text(), written);
        // The clipboard gets the tag in every row, even after No or when the page has no body tag.
        // It holds only the picked colours, without the attributes kept on the page.
        QCOMPARE(Clipboard::GetText(), QString("<BODY bgcolor =#FFFFCC>"));
    }

    void bodyTagSpan() {
        const QString page = "<!-- <body> --><body onload=\"a>b\">";
        const auto span = BodyColors::BodyTag(page);
        // An empty result ends the test here, before the span is read. For this page it starts at
        // 15, just after the comment, and is 19 characters long.
        QVERIFY(span);
        QCOMPARE(page.mid(span->at, span->length), QString("<body onload=\"a>b\">"));
        // A quote that never closes leaves the tag without an end, so no span is given. In the
        // next check the name must end after body, so a longer name doesn't count.
        QVERIFY(!BodyColors::BodyTag("<body onload=\"never closed>"));
        QVERIFY(!BodyColors::BodyTag("<bodyx>"));
    }

    // With no editor window Apply closes the palette silently, whatever its mode.
    void noEditor_data() {
        QTest::addColumn<QString>("opener");
        QTest::newRow("body") << "frmSafe";
        QTest::newRow("table background") << "DoTableBgColor";
        QTest::newRow("font colour") << "DoFontColor";
        QTest::newRow("font format") << "fontFormat";
        QTest::newRow("style sheet") << "builder";
    }
    void noEditor() {
        QFETCH(QString, opener);
        if (opener == "builder") {
            frmMain::instance().OpenAssistant("frmStyleSheet");
            frmStyleSheet::instance().cmdWebSafe->DoClick();
        } else if (opener == "fontFormat") {
            // The order matters: with the font format assistant already open, the font colour
            // command leads to the FontFormat mode.
            frmMain::instance().OpenAssistant("frmFontFormat");
            frmMain::instance().OpenAssistant("DoFontColor");
        } else {
            frmMain::instance().OpenAssistant(opener);
        }
        frmSafe& p = frmSafe::instance();
        // A colour is picked so that the missing editor is the only thing that can stop Apply.
        // Without a pick, some modes would show a message of their own.
        pick(p, "FFFFFF");
        p.cmdCopy->DoClick();
        QVERIFY(!frmSafe::HasInstance());
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        QCOMPARE(Clipboard::GetText(), QString("the user's"));
    }

    // The table Background Color command with web-safe colours on opens the palette in its mode.
    void theBackgroundColourCommand() {
        gWebSafeColors = true;
        testenv::OpenEditor("<td>", 3);
        // The command is sent by its tool name, as a menu or toolbar would send it, so the choice
        // of the palette over another colour window is tested too.
        frmMain::instance().DispatchCommandTool("miBackgroundColor");
        QVERIFY(frmSafe::HasInstance() && frmSafe::instance().Visible());
        QCOMPARE(frmSafe::instance().CurrentMode(), frmSafe::Mode::TableBackground);
    }

    void looksAsTheProgramShowsIt() {
        frmSafe& p = frmSafe::instance();
        QCOMPARE(p.Caption(), QString("Web Page Colors"));
        QCOMPARE(p.Frame1->Caption(), QString("Web - Safe Colors - Double Click"));
        QCOMPARE(p.cmdCopy->Caption(), QString("&Apply"));
        QCOMPARE(p.lblColor->Caption(), QString("Bkgrnd"));
        QCOMPARE(p.optVisit->Caption(), QString("Visited"));
        // Label2 only stores the BODY tag as it is built up. The user never sees it, but picks()
        // reads it.
        QVERIFY(p.Label2->isHidden());
        QVERIFY(p.KeyPreview());
    }
};

// This supplies main() with an application object, which the windows need. The .moc file is
// included below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestSafePalette)
#include "test_safe_palette.moc"
