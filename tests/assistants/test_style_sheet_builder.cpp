// The style-sheet builder driven as a user does: opened by Create StyleSheet (with and without a style
// block in the page) or from the tag tree, each tab's controls set and its Apply pressed, then Embed,
// Save SS, Escape, Remove and Clear; checked by the rule text, the tag list, the page, the files written
// and the messages shown.
#include "assistants/style/frmAdd.h"
#include "assistants/style/frmSafe.h"
#include "assistants/style/frmStyleSheet.h"
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/HScrollBar.h"
#include "platform/RichTextBox.h"
#include "platform/ScreenFonts.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "support/CatalogueChecks.h"
#include "support/DialogChecks.h"
#include "support/EditorFixture.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;

namespace {

// A block with three rules. BODY is already among the builder's own tags, so intro and the list
// H1, H2 are what the tag list gains from it. It has no two line breaks in a row, so compaction
// leaves it as it is.
const QString kBlock =
    "<STYLE TYPE=\"text/css\">\r\n<!--\r\nBODY { color: red }\r\n.intro { margin: 0 }\r\nH1, H2 "
    "{ color: blue }\r\n-->\r\n</STYLE>";
const QString kFontLines = "\tfont-family : Arial, Helvetica, sans-serif;\r\n\tfont-size : 11pt;\r\n";

// Create StyleSheet on a page: the command hands over the page's style block and opens the builder.
frmStyleSheet& openBuilder(const QString& page = "<html><head><title>t</title></head></html>") {
    testenv::OpenEditor(page, 0);
    frmMain::instance().DispatchCommandTool("miCreateStyleSheet");
    frmStyleSheet& b = frmStyleSheet::instance();
    // QVERIFY and QCOMPARE leave a function with a plain return and so cannot stand in one that
    // returns a value. The warning tells the reason when the checks of the calling test then fail.
    if (!b.Visible()) qWarning("the builder did not open");
    return b;
}

QStringList tagList(const frmStyleSheet& b) {
    QStringList tags;
    for (int i = 0; i < b.cboTags->ListCount(); ++i)
        tags << b.cboTags->List(i);
    return tags;
}

// The Font tab with Arial ticked and the size ticked at 11 pt.
void tickArialAt11(frmStyleSheet& b) {
    b.cboFonts->SetListIndex(0); // "Arial", first of the test's fonts
    b.chkFont->SetValue(vbChecked);
    // Tick Size before picking the size: the tick sets its lists back to their first entries, so a
    // size picked earlier would be lost. The font may be picked first, as ticking Font keeps it.
    b.chkSize->SetValue(vbChecked);
    b.cboSize->SetListIndex(2); // "11"
}

// The Colour tab's sliders at a colour for the selected option.
void slide(frmStyleSheet& b, int red, int green, int blue) {
    // The sliders feed the option that is selected, background or text, so a caller selects the
    // option first and then slides. Background is the selected one when the builder opens.
    b.sliders->hsbRed->SetValue(red);
    b.sliders->hsbGreen->SetValue(green);
    b.sliders->hsbBlue->SetValue(blue);
}

frmEdit& editor() {
    return frmMain::instance().ActiveForm();
}

} // namespace

// Qt Test calls init() and cleanup() around each test and each data row, so a test starts with a
// new builder and may leave its windows open when it ends or fails.
class TestStyleSheetBuilder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        testenv::Init();
        // Fixes the fonts, so that list positions do not depend on the machine. The Font list
        // shows them sorted: Arial is 0, Courier New 1 and Times New Roman 2, not the order given
        // here.
        Screen::SetFonts({"Courier New", "Arial", "Times New Roman"});
    }
    void init() {
        testenv::ResetCase();
        // These globals outlive the builder. Left over from another test, web-safe colours would
        // open the palette on the Colour tab, a current folder would change the image paths, and a
        // handed-over block could fill the pane in place of the empty BODY rule.
        gWebSafeColors = false;
        gCurrentDir.clear();
        frmMain::instance().StyleBlockHandOver.clear();
    }
    void cleanup() {
        // Runs after a failed check too, which returns from the test early with the builder still
        // open. The forms are unloaded so that the next test does not get the old instance with
        // its ticked boxes and text.
        frmAdd::UnloadDefault();
        frmSafe::UnloadDefault();
        frmStyleSheet::UnloadDefault();
        testenv::CloseAllEditors();
    }

    void startsWithoutABlock() {
        // The clipboard text begins like a style block, so a builder that read the clipboard in
        // place of the hand-over would show it in the pane.
        Clipboard::SetText("<STYLE> on the clipboard is not the page's");
        frmStyleSheet& b = openBuilder();
        QCOMPARE(b.Caption(), QString("StyleSheets"));
        QCOMPARE(b.rtbText->Text(), QString("BODY {\r\n\r\n}"));
        QCOMPARE(tagList(b), (QStringList{"BODY", "A:LINK", "A:VISITED", "A:HOVER"}));
        QCOMPARE(b.cboTags->Text(), QString("BODY"));
        QCOMPARE(b.SSTab1->Tab(), 0);
        // The load defaults: the second font, 11 pt, "none"; the chooser with no colour.
        QCOMPARE(b.cboFonts->Text(), QString("Courier New"));
        QCOMPARE(b.cboSize->Text(), QString("11"));
        QCOMPARE(b.cboType->Text(), QString("pt"));
        QCOMPARE(b.cboStyle->Text(), QString("none"));
        QCOMPARE(b.cboWeight->ListIndex(), -1);
        QVERIFY(!b.cboFonts->isEnabled() && !b.cboIndent->isEnabled());
        QVERIFY(b.lblHex->Caption().isEmpty() && b.lblText->Caption().isEmpty());
        QCOMPARE(b.txtEdit->BackColor(), vbWhite);
        QCOMPARE(b.txtEdit->ForeColor(), vbBlack);
        QVERIFY(b.optBackground->Value());
        // Closing never touches the user's clipboard.
        b.frmCancel->DoClick();
        QVERIFY(!frmStyleSheet::HasInstance());
        QCOMPARE(Clipboard::GetText(), QString("<STYLE> on the clipboard is not the page's"));
    }

    void takesTheHandedOverBlock() {
        Clipboard::SetText("keep me");
        frmStyleSheet& b = openBuilder("<head>\r\n" + kBlock + "\r\n</head>");
        QCOMPARE(b.rtbText->Text(), kBlock);
        // The four built-in tags come first, then the selectors of the block without its first
        // rule. The class comes without its dot, and the list H1, H2 as one entry.
        QCOMPARE(tagList(b), (QStringList{"BODY", "A:LINK", "A:VISITED", "A:HOVER", "intro", "H1, H2"}));
        b.frmCancel->DoClick();
        QCOMPARE(Clipboard::GetText(), QString("keep me"));
    }

    // The worked example: Font (Arial, 11 pt) into the BODY rule, then Colour (white background, black
    // text) at its closing line.
    void fontThenColour() {
        frmStyleSheet& b = openBuilder();
        tickArialAt11(b);
        b.cmdApply->DoClick();
        // The lines go in after the brace with a line break of their own. With the two breaks of
        // the empty rule that makes three in a row after the size line, and compaction leaves two,
        // hence the empty line before the closing brace.
        QCOMPARE(b.rtbText->Text(), "BODY {\r\n" + kFontLines + "\r\n}");
        QCOMPARE(b.rtbText->SelStart(), 0);
        QCOMPARE(b.rtbText->BackColor(), vbWhite);

        b.SSTab1->SetTab(2);
        slide(b, 255, 255, 255);
        QCOMPARE(b.lblHex->Caption(), QString("FFFFFF"));
        QCOMPARE(b.txtEdit->BackColor(), vbWhite);
        // The option has to change before the sliders move again, or the black meant for the text
        // would overwrite the white background.
        b.optText->SetValue(true);
        slide(b, 0, 0, 0);
        QCOMPARE(b.lblText->Caption(), QString("000000"));
        b.cmdColor->DoClick();
        // The colour lines go in at the start of the closing line, below the empty line.
        // Compaction then takes the two breaks after the size line down to one, so the empty line
        // is gone. The break after the closing brace comes from the same edit.
        QCOMPARE(b.rtbText->Text(),
                 "BODY {\r\n" + kFontLines + "\tbackground : #FFFFFF\r\n\tcolor : #000000\r\n}\r\n");
        QCOMPARE(b.rtbText->SelStart(), 0);
    }

    // A tag whose text stands only inside another rule's property (P in "11pt") has no rule yet: Font
    // Apply appends one for it, and the BODY rule keeps its lines.
    void tagOnlyInsideAProperty() {
        frmStyleSheet& b = openBuilder();
        tickArialAt11(b);
        b.cmdApply->DoClick();
        const QString body = "BODY {\r\n" + kFontLines + "\r\n}";
        QCOMPARE(b.rtbText->Text(), body);
        b.cboTags->SetText("P");
        b.cmdApply->DoClick();
        // A new rule is added as it is, without compaction, so both rules keep the empty line
        // before their closing brace.
        QCOMPARE(b.rtbText->Text(), body + "\r\nP {\r\n" + kFontLines + "\r\n}");
        // The second Apply for P finds its own rule (and compacts the text, as an edit of a rule does).
        b.cmdApply->DoClick();
        // The new lines go in above P's old ones and end in a break, next to the break that
        // followed the brace. These two become one, and so do the two before each closing brace.
        QCOMPARE(b.rtbText->Text(),
                 "BODY {\r\n" + kFontLines + "}\r\nP {\r\n" + kFontLines + kFontLines + "}");
    }

    void alignAboveTheClosingLine() {
        frmStyleSheet& b = openBuilder();
        b.SSTab1->SetTab(1);
        b.chkHorizontal->SetValue(vbChecked);
        b.cboHorizontal->SetListIndex(1); // "center"
        b.chkIndent->SetValue(vbChecked);
        QCOMPARE(b.cboIndent->Text(), QString("8"));
        b.cmdAlign->DoClick();
        // The lines go in at the empty line above the closing brace, with a break in front. That
        // gives two breaks before Text-Indent and two after text-align, and compaction makes one
        // of each pair. The caret then goes to the end of the text, not to the start as after Font
        // or Colour.
        const QString text = "BODY {\r\n\tText-Indent : 8pt;\r\n\ttext-align : center;\r\n}";
        QCOMPARE(b.rtbText->Text(), text);
        QCOMPARE(b.rtbText->SelStart(), text.size());
    }

    // A new rule for a tag without one goes after the last brace; the Background tab's new rule carries
    // the Font tab's last lines.
    void backgroundNewRuleWithTheFontLines() {
        frmStyleSheet& b = openBuilder();
        tickArialAt11(b);
        b.cmdApply->DoClick();
        const QString before = b.rtbText->Text();
        b.cboTags->SetText("DIV");
        b.SSTab1->SetTab(3);
        b.cboBgColor->SetText("red");
        b.cboRepeat->SetText("no-repeat");
        b.cmdBkgrndApply->DoClick();
        // The colour line ends in a blank and without a break, because the repeat line brings the
        // break in front of it. The font lines are joined on directly, so font-family begins on
        // the line of background-repeat, after a TAB.
        const QString rule =
            "\r\nDIV {\r\nbackground: red \r\nbackground-repeat: no-repeat;" + kFontLines + "\r\n}";
        QCOMPARE(b.rtbText->Text(), before + rule);
        QCOMPARE(b.rtbText->SelStart(), b.rtbText->Text().size());
        // The existing rule's edit carries the background lines alone; no compaction, caret at the start.
        b.cboRepeat->SetText("");
        b.cboBgColor->SetText("");
        b.txtImage->SetText("a.gif");
        b.cmdBkgrndApply->DoClick();
        QCOMPARE(b.rtbText->Text(), before +
                                        "\r\nDIV {\r\nbackground: url(a.gif);\r\nbackground: red \r\n"
                                        "background-repeat: no-repeat;" +
                                        kFontLines + "\r\n}");
        QCOMPARE(b.rtbText->SelStart(), 0);
    }

    void appending_data() {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QString>("expected");
        const QString rule = "\r\nH1 {\r\n\tfont-style : italic;\r\n\r\n}";
        QTest::newRow("empty pane: a blank line first") << "" << rule;
        QTest::newRow("no brace: after the first character") << "xy"
                                                             << "x" + rule + "y";
        QTest::newRow("after the last brace") << "BODY {\r\n}"
                                              << "BODY {\r\n}" + rule;
    }
    void appending() {
        QFETCH(QString, pane);
        QFETCH(QString, expected);
        frmStyleSheet& b = openBuilder();
        // The builder opens with a BODY rule in the pane, so it has to be cleared before a pane
        // without a rule can be tried. Clear leaves the pane empty, and the first row needs no
        // SetText.
        b.cmdClear->DoClick();
        QVERIFY(b.rtbText->Text().isEmpty());
        if (!pane.isEmpty()) b.rtbText->SetText(pane);
        b.cboTags->SetText("H1");
        b.chkStyle->SetValue(vbChecked);
        b.cmdApply->DoClick();
        QCOMPARE(b.rtbText->Text(), expected);
    }

    // Font Apply with nothing ticked on an existing rule writes one line break after the brace; the
    // compaction after it removes two in a row, keeps two of three and two of four.
    void compaction_data() {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QString>("expected");
        // The pane's two breaks and the one that Apply writes make three, and compaction leaves
        // two, so the text looks untouched. In the next row three and one make four, which also
        // leave two; in the last, one and one make two and leave one.
        QTest::newRow("a blank line after the brace: the line break goes again") << "BODY {\r\n\r\n}"
                                                                                 << "BODY {\r\n\r\n}";
        QTest::newRow("two blank lines: four breaks become two") << "BODY {\r\n\r\n\r\n}"
                                                                 << "BODY {\r\n\r\n}";
        QTest::newRow("no blank line: two breaks become one") << "BODY {\r\n}"
                                                              << "BODY {\r\n}";
    }
    void compaction() {
        QFETCH(QString, pane);
        QFETCH(QString, expected);
        frmStyleSheet& b = openBuilder();
        b.rtbText->SetText(pane);
        b.cmdApply->DoClick();
        QCOMPARE(b.rtbText->Text(), expected);
    }

    // Colour Apply right after Clear Hex: no colour lines, but the rule still gets its line break.
    void colourAfterClearHex() {
        frmStyleSheet& b = openBuilder();
        b.rtbText->SetText("BODY {\r\n\tx;\r\n}");
        // The slide gives the background a colour first; without it Clear Hex would have nothing
        // to clear and the check of the empty label would prove nothing.
        slide(b, 10, 20, 30);
        b.cmdClearHex->DoClick();
        QVERIFY(b.lblHex->Caption().isEmpty());
        QCOMPARE(b.txtEdit->BackColor(), vbWhite);
        b.cmdColor->DoClick();
        QCOMPARE(b.rtbText->Text(), QString("BODY {\r\n\tx;\r\n}\r\n"));
    }

    // Each generator's line, ticked and unticked, as a new rule's body.
    void generatorLines_data() {
        // box and list are object names, which findChild looks up in the builder. An entry from 0
        // up is picked after the tick, because ticking may change the list's choice.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("entry"); // -1: the list as ticking leaves it
        QTest::addColumn<QString>("line");
        QTest::newRow("font") << "chkFont"
                              << "cboFonts" << 2 << "\tfont-family : Times New Roman;\r\n";
        QTest::newRow("size") << "chkSize"
                              << "cboSize" << 4 << "\tfont-size : 14pt;\r\n";
        QTest::newRow("weight") << "chkWeight"
                                << "cboWeight" << 5 << "\tfont-weight : bold;\r\n";
        // The list shows "none" when the builder opens, and ticking the box alone moves it to
        // italic.
        QTest::newRow("style") << "chkStyle"
                               << "cboStyle" << -1 << "\tfont-style : italic;\r\n";
        QTest::newRow("indentation") << "chkIndent"
                                     << "cboIndent" << 1 << "\tText-Indent : 10pt;\r\n";
        QTest::newRow("leading") << "chkLeading"
                                 << "cboLeading" << -1 << "\tleading-space : 8pt;\r\n";
        QTest::newRow("word") << "chkWord"
                              << "cboWord" << 6 << "\tword-space : 48pt;\r\n";
        QTest::newRow("letter") << "chkLetter"
                                << "cboLetter" << 3 << "\tletter-space : 14pt;\r\n";
        // Ticking Vertical picks no entry, unlike Leading, which comes up with 8. The line is then
        // written with an empty value.
        QTest::newRow("vertical without a value") << "chkVertical"
                                                  << "cboVertical" << -1 << "\tvertical-align : ;\r\n";
        QTest::newRow("vertical") << "chkVertical"
                                  << "cboVertical" << 3 << "\tvertical-align : middle;\r\n";
        QTest::newRow("horizontal") << "chkHorizontal"
                                    << "cboHorizontal" << 2 << "\ttext-align : justify;\r\n";
    }
    void generatorLines() {
        QFETCH(QString, box);
        QFETCH(QString, list);
        QFETCH(int, entry);
        QFETCH(QString, line);
        frmStyleSheet& b = openBuilder();
        auto* check = b.findChild<CheckBox*>(box);
        auto* combo = b.findChild<ComboBox*>(list);
        QVERIFY(check && combo);
        const bool align = box != "chkFont" && box != "chkSize" && box != "chkWeight" && box != "chkStyle";
        CommandButton* apply = align ? b.cmdAlign : b.cmdApply;
        b.SSTab1->SetTab(align ? 1 : 0);
        // The ticked round comes first, so the second one shows that unticking takes the line away
        // again. Clear in each round is needed, or the second Apply would find the rule T of the
        // first and write into it instead of adding a new one.
        for (bool tick : {true, false}) {
            b.cmdClear->DoClick();
            b.cboTags->SetText("T");
            check->SetValue(tick ? vbChecked : vbUnchecked);
            QCOMPARE(combo->isEnabled(), tick);
            if (tick && entry >= 0) combo->SetListIndex(entry);
            apply->DoClick();
            // Unticked, the body is empty and the rule is its frame alone, with two breaks between
            // the braces; a new rule is not compacted.
            QCOMPARE(b.rtbText->Text(), "\r\nT {\r\n" + (tick ? line : QString()) + "\r\n}");
        }
    }

    // The Font list holds each family once by its CSS name (not the foundry the system adds where two
    // give one family), and the family is written as CSS reads it.
    void fontFamiliesAsCssKnowsThem_data() {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("line");
        QTest::newRow("a family of two foundries") << "C059"
                                                   << "\tfont-family : C059;\r\n";
        QTest::newRow("words") << "Nimbus Sans"
                               << "\tfont-family : Nimbus Sans;\r\n";
        QTest::newRow("a word with a digit first, quoted") << "Font Awesome 5 Free"
                                                           << "\tfont-family : \"Font Awesome 5 Free\";\r\n";
        QTest::newRow("Arial keeps its fallbacks") << "Arial"
                                                   << "\tfont-family : Arial, Helvetica, sans-serif;\r\n";
    }
    void fontFamiliesAsCssKnowsThem() {
        QFETCH(QString, font);
        QFETCH(QString, line);
        // The fonts must be set before the builder opens, as it fills its list then. They are put
        // back straight after opening and not at the end, because a failing check leaves the test
        // early and later tests would get these fonts.
        Screen::SetFonts({"C059 [urw]", "Nimbus Sans [UKWN]", "C059 [UKWN]", "Arial", "Nimbus Sans [urw]",
                          "Font Awesome 5 Free"});
        frmStyleSheet& b = openBuilder();
        Screen::SetFonts({"Courier New", "Arial", "Times New Roman"});
        // Six names become four: C059 and Nimbus Sans are given twice with different foundries in
        // brackets and come out once each, in alphabetical order.
        QCOMPARE(testenv::Entries(*b.cboFonts),
                 (QStringList{"Arial", "C059", "Font Awesome 5 Free", "Nimbus Sans"}));
        b.cmdClear->DoClick();
        b.cboTags->SetText("P");
        b.chkFont->SetValue(vbChecked);
        b.cboFonts->SetListIndex(b.cboFonts->findText(font));
        b.cmdApply->DoClick();
        QCOMPARE(b.rtbText->Text(), "\r\nP {\r\n" + line + "\r\n}");
    }

    // Ticking Size sets both lists to their first entries, every time; Font keeps its font.
    void sizeResetsItsLists() {
        frmStyleSheet& b = openBuilder();
        b.chkSize->SetValue(vbChecked);
        QCOMPARE(b.cboSize->Text(), QString("8"));
        QCOMPARE(b.cboType->Text(), QString("pt"));
        b.cboSize->SetListIndex(5);
        b.cboType->SetListIndex(5);
        b.chkSize->SetValue(vbUnchecked);
        QVERIFY(!b.cboSize->isEnabled() && !b.cboType->isEnabled());
        b.chkSize->SetValue(vbChecked);
        QCOMPARE(b.cboSize->Text(), QString("8"));
        QCOMPARE(b.cboType->Text(), QString("pt"));
        b.cboFonts->SetListIndex(2);
        b.chkFont->SetValue(vbChecked);
        QCOMPARE(b.cboFonts->Text(), QString("Times New Roman"));
    }

    // The swatches set the sliders for the selected option; a double-click where the sliders already
    // stand still gives the option that colour.
    void swatches() {
        frmStyleSheet& b = openBuilder();
        b.SSTab1->SetTab(2);
        QTest::mouseDClick(b.swatches[2]->lineEdit(), Qt::LeftButton); // "Red"
        QCOMPARE(b.lblHex->Caption(), QString("FF0000"));
        QCOMPARE(b.txtEdit->BackColor(), RGB(255, 0, 0));
        b.optText->SetValue(true);
        b.Swatch_DblClick(2);
        QCOMPARE(b.lblText->Caption(), QString("FF0000"));
        QCOMPARE(b.txtEdit->ForeColor(), RGB(255, 0, 0));
        b.Swatch_DblClick(5); // "Purple"
        QCOMPARE(b.lblText->Caption(), QString("FF00FF"));
        QCOMPARE(b.sliders->hsbGreen->Value(), 0);
    }

    void backgroundSwatch_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("color");
        // These numbers hold blue in the high byte and red in the low one, the reverse of a web
        // colour: aqua is 0xFFFF00, blue and green full and red 0, and navy is 0x800000, blue at
        // 128.
        QTest::newRow("aqua") << "aqua" << 0xFFFF00;
        QTest::newRow("fuschia") << "fuschia" << 0xFF00FF;
        QTest::newRow("green") << "green" << 0x8000;
        QTest::newRow("maroon") << "maroon" << 0x80;
        QTest::newRow("navy") << "navy" << 0x800000;
        QTest::newRow("olive") << "olive" << 0x8080;
        QTest::newRow("teal") << "teal" << 0x808000;
        QTest::newRow("silver") << "silver" << 0xC0C0C0;
        QTest::newRow("the empty entry is silver") << "" << 0xC0C0C0;
        QTest::newRow("anything else is silver") << "orange" << 0xC0C0C0;
    }
    void backgroundSwatch() {
        QFETCH(QString, entry);
        QFETCH(int, color);
        QCOMPARE(frmStyleSheet::SwatchColor(entry), OleColor(color));
    }

    // Picking an entry colours the swatch; typing does not.
    void backgroundSwatchFollowsThePick() {
        frmStyleSheet& b = openBuilder();
        b.SSTab1->SetTab(3);
        b.cboBgColor->SetListIndex(2); // "black"
        QCOMPARE(b.txtBGColor->BackColor(), OleColor(0));
        b.cboBgColor->SetText("yellow");
        QCOMPARE(b.txtBGColor->BackColor(), OleColor(0));
    }

    // With web-safe colours on, the Colour tab opens the palette for the builder's rule: by the tab, by a
    // tag change on the tab, and by "Web Safe" always.
    void paletteOnTheColourTab() {
        gWebSafeColors = true;
        frmStyleSheet& b = openBuilder();
        QVERIFY(!frmSafe::HasInstance());
        b.SSTab1->SetTab(2);
        QVERIFY(frmSafe::HasInstance() && frmSafe::instance().Visible());
        QCOMPARE(frmSafe::instance().CurrentMode(), frmSafe::Mode::StyleSheet);
        // Unloaded, so that the next HasInstance is true just if the tag change has opened the
        // palette again.
        frmSafe::UnloadDefault();
        b.cboTags->SetListIndex(1);
        QVERIFY(frmSafe::HasInstance() && frmSafe::instance().Visible());
        QCOMPARE(frmSafe::instance().CurrentMode(), frmSafe::Mode::StyleSheet);
        frmSafe::UnloadDefault();
        b.SSTab1->SetTab(0);
        QVERIFY(!frmSafe::HasInstance());
        // From here the tab and the tag change must not open the palette; the button does so even
        // with the setting off.
        gWebSafeColors = false;
        b.SSTab1->SetTab(2);
        b.cboTags->SetListIndex(2);
        QVERIFY(!frmSafe::HasInstance());
        b.cmdWebSafe->DoClick();
        QVERIFY(frmSafe::HasInstance() && frmSafe::instance().Visible());
        QCOMPARE(frmSafe::instance().CurrentMode(), frmSafe::Mode::StyleSheet);
    }

    void imageFolder_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("currentDir");
        QTest::addColumn<QString>("folder");
        QTest::newRow("the document's folder") << "/site/a.gif"
                                               << "/site/"
                                               << "";
        QTest::newRow("below it") << "/site/images/a.gif"
                                  << "/site/"
                                  << "images/";
        QTest::newRow("outside it") << "/other/pics/a.gif"
                                    << "/site/"
                                    << "../other/pics/";
        // The comparison needs the slash at the end of the folder: /sites/ begins with /site but
        // not with /site/, so it is a sibling and the path goes up one step.
        QTest::newRow("a sibling that starts alike") << "/sites/a.gif"
                                                     << "/site/"
                                                     << "../sites/";
        QTest::newRow("untitled: the whole folder") << "/site/images/a.gif"
                                                    << ""
                                                    << "/site/images/";
    }
    void imageFolder() {
        QFETCH(QString, file);
        QFETCH(QString, currentDir);
        QFETCH(QString, folder);
        QCOMPARE(frmStyleSheet::ImageFolder(file, file.mid(file.lastIndexOf('/') + 1), currentDir), folder);
    }

    void browseForTheImage() {
        frmStyleSheet& b = openBuilder();
        gCurrentDir = "/site/";
        Dialogs::QueueAnswer(Dialogs::Answer::Files({"/site/images/logo.gif"}));
        b.cmdImageBrowse->DoClick();
        QCOMPARE(b.txtImage->Text(), QString("images/logo.gif"));
        QCOMPARE(Dialogs::Log().last().prompt, QString("Graphics Files(*.gif;*.jpg) |*.gif;*.jpg|"));
        // Cancelling leaves it.
        Dialogs::QueueAnswer(Dialogs::Answer::Cancel());
        b.cmdImageBrowse->DoClick();
        QCOMPARE(b.txtImage->Text(), QString("images/logo.gif"));
    }

    // Embed into a page without a block: before its head end, which starts the line after the block.
    void embedBeforeTheHeadEnd() {
        frmStyleSheet& b = openBuilder("<html><head><title>t</title>\r\n</head></html>");
        b.cmdEmbed->DoClick();
        QVERIFY(!frmStyleSheet::HasInstance());
        // The pane still held the rule with an empty line, two breaks; in the page one is left, as
        // compaction makes it. The block ends with a break of its own, so the old head end starts
        // a new line.
        QCOMPARE(editor().txtEdit->Text(),
                 QString("<html><head><title>t</title>\r\n<STYLE TYPE=\"text/css\">\r\n<!-- "
                         "\r\nBODY {\r\n}\r\n-->\r\n</STYLE>\r\n</head></html>"));
        QVERIFY(editor().objDocument().Changed);
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    // The handed-over block, edited, takes the old block's place.
    void embedOverTheHandedOverBlock() {
        frmStyleSheet& b = openBuilder("<head>\r\n" + kBlock + "\r\n</head>");
        b.cboTags->SetText("intro");
        b.chkStyle->SetValue(vbChecked);
        b.cmdApply->DoClick();
        // Read before Embed, which unloads the builder and its pane.
        const QString rules = b.rtbText->Text();
        // The tag intro finds the rule .intro, and the line goes in right after its brace, so the
        // old margin follows on the next line. The pane holds a whole block, so Embed replaces the
        // page's element and adds no second frame.
        QCOMPARE(rules, QString(kBlock).replace(".intro {", ".intro {\r\n\tfont-style : italic;\r\n"));
        b.cmdEmbed->DoClick();
        QVERIFY(!frmStyleSheet::HasInstance());
        QCOMPARE(editor().txtEdit->Text(), "<head>\r\n" + rules + "\r\n</head>");
    }

    // Opened from the tag tree (no hand-over) or with the text cleared: the page's block keeps its tags
    // and gets the bare rules inside.
    void embedBareRulesIntoThePageBlock() {
        testenv::OpenEditor("<head>\r\n" + kBlock + "\r\n</head>");
        // Opened this way the builder gets no hand-over and starts with the empty BODY rule,
        // although the page has a block. Embed then replaces the content of that block, and the
        // three old rules are gone from the page.
        frmMain::instance().OpenAssistant("frmStyleSheet");
        frmStyleSheet& b = frmStyleSheet::instance();
        QCOMPARE(b.rtbText->Text(), QString("BODY {\r\n\r\n}"));
        b.cmdEmbed->DoClick();
        QCOMPARE(editor().txtEdit->Text(),
                 QString("<head>\r\n<STYLE TYPE=\"text/css\">\r\n<!-- \r\nBODY {\r\n}\r\n"
                         "-->\r\n</STYLE>\r\n</head>"));
    }

    void embedWithoutAPlace_data() {
        QTest::addColumn<bool>("editorOpen");
        QTest::newRow("no head end") << true;
        QTest::newRow("no editor window") << false;
    }
    void embedWithoutAPlace() {
        QFETCH(bool, editorOpen);
        const QString page = "<html><body>x</body></html>";
        frmStyleSheet& b = openBuilder(page);
        // The editor is closed after the builder has opened, because opening goes through an
        // editor's page. Both rows must end in the same message, with the builder still open.
        if (!editorOpen) testenv::CloseAllEditors();
        b.cmdEmbed->DoClick();
        QVERIFY(frmStyleSheet::HasInstance());
        const auto boxes = Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), qsizetype(1));
        QCOMPARE(boxes[0].title, QString("Application Error"));
        QVERIFY(
            boxes[0].prompt.contains("Form Name: frmStyleSheet\r\nProc Name: cmdEmbed\r\nThere seems to be a "
                                     "missing '</Head>' element"));
        if (editorOpen) {
            QCOMPARE(editor().txtEdit->Text(), page);
            QVERIFY(!editor().objDocument().Changed);
        }
    }

    void saveWithoutTheBoxTicked_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Save SS") << false;
        QTest::newRow("Escape") << true;
    }
    void saveWithoutTheBoxTicked() {
        QFETCH(bool, escape);
        frmStyleSheet& b = openBuilder();
        b.rtbText->SetText("P {\r\n}");
        // Escape in the rule pane presses Save SS, since that button is the form's Cancel button;
        // both ways must therefore give the same message and keep the text.
        if (escape)
            QTest::keyClick(b.rtbText->view(), Qt::Key_Escape);
        else
            b.cmdSave->DoClick();
        QVERIFY(testenv::ShowedOneMessageBox("You don't have the 'Separate Stylesheet box checked", "Webrix",
                                             vbOKOnly));
        QVERIFY(frmStyleSheet::HasInstance() && b.Visible());
        QCOMPARE(b.rtbText->Text(), QString("P {\r\n}"));
    }

    void saveAndLink_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("linked"); // the page afterwards
        QTest::addColumn<QString>("message");
        // The link goes right behind the title's end tag, which is written anew in capitals, and
        // the head end moves to a line of its own.
        QTest::newRow("after the title")
            << "<head><title>t</title></head>"
            << "<head><title>t</TITLE>\r\n\t<Link REL=STYLESHEET HREF=\"site.css\" "
               "TYPE=\"text/css\">\r\n</head>"
            << "";
        // Without a title there is no place for the link: the page stays as it is and a message
        // says so, but the file is written and the builder closes all the same.
        QTest::newRow("no title") << "<head></head>"
                                  << "<head></head>"
                                  << "This action requires a 'Title' tag.";
    }
    void saveAndLink() {
        QFETCH(QString, page);
        QFETCH(QString, linked);
        QFETCH(QString, message);
        const QString folder = testenv::MakeFolder("sheets");
        const QString path = folder + "/site.css";
        // The file exists beforehand, so the test also shows that saving replaces the old content
        // and does not add to it.
        testenv::WriteFile(path, "old");
        frmStyleSheet& b = openBuilder(page);
        b.rtbText->SetText("BODY {\r\n\tcolor : #000000\r\n}");
        b.chkStyleSheet->SetValue(vbChecked);
        Dialogs::QueueAnswer(Dialogs::Answer::Files({path}));
        b.cmdSave->DoClick();
        QCOMPARE(testenv::ReadFile(path), QByteArray("BODY {\r\n\tcolor : #000000\r\n}"));
        QCOMPARE(Dialogs::Log().first().kind, QString("Save"));
        QCOMPARE(Dialogs::Log().first().prompt, QString("StyleSheet (*.css)|*.css"));
        QCOMPARE(gStyleSheetFile, QString("site.css"));
        QCOMPARE(editor().txtEdit->Text(), linked);
        if (message.isEmpty())
            QVERIFY(Dialogs::MessageBoxes().isEmpty());
        else
            QVERIFY(testenv::ShowedOneMessageBox(message, "Webrix", vbInformation));
        QVERIFY(!frmStyleSheet::HasInstance());
    }

    void saveCancelled() {
        frmStyleSheet& b = openBuilder();
        b.chkStyleSheet->SetValue(vbChecked);
        Dialogs::QueueAnswer(Dialogs::Answer::Cancel());
        b.cmdSave->DoClick();
        QVERIFY(frmStyleSheet::HasInstance());
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        QCOMPARE(editor().txtEdit->Text(), QString("<html><head><title>t</title></head></html>"));
    }

    // With no editor window the file is saved and the builder only closes.
    void saveWithoutAnEditor() {
        frmStyleSheet& b = openBuilder();
        testenv::CloseAllEditors();
        const QString path = testenv::MakeFolder("alone") + "/a.css";
        b.chkStyleSheet->SetValue(vbChecked);
        Dialogs::QueueAnswer(Dialogs::Answer::Files({path}));
        b.cmdSave->DoClick();
        // The file gets the pane's text as it stands, with both breaks inside the rule, whereas
        // Embed writes the rule compacted.
        QCOMPARE(testenv::ReadFile(path), QByteArray("BODY {\r\n\r\n}"));
        QVERIFY(!frmStyleSheet::HasInstance());
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    void remove_data() {
        QTest::addColumn<int>("select"); // -1: a typed selector
        QTest::addColumn<QStringList>("left");
        QTest::newRow("an entry") << 1 << QStringList{"BODY", "A:VISITED", "A:HOVER"};
        QTest::newRow("the first entry") << 0 << QStringList{"A:LINK", "A:VISITED", "A:HOVER"};
        // A:LINKX begins like an entry but equals none, so nothing may be removed; the selection
        // still goes back to the first entry.
        QTest::newRow("a typed selector is no entry")
            << -1 << QStringList{"BODY", "A:LINK", "A:VISITED", "A:HOVER"};
    }
    void remove() {
        QFETCH(int, select);
        QFETCH(QStringList, left);
        frmStyleSheet& b = openBuilder();
        if (select >= 0)
            b.cboTags->SetListIndex(select);
        else
            b.cboTags->SetText("A:LINKX");
        b.SoftBttn1->DoClick();
        QCOMPARE(tagList(b), left);
        QCOMPARE(b.cboTags->ListIndex(), 0);
        QCOMPARE(b.cboTags->Text(), left.first());
    }

    void removeTheLastEntry() {
        frmStyleSheet& b = openBuilder();
        // Four clicks for the four built-in tags: after a removal the first entry is selected
        // again, so the next click has an entry to remove.
        for (int i = 0; i < 4; ++i)
            b.SoftBttn1->DoClick();
        QCOMPARE(b.cboTags->ListCount(), 0);
        b.SoftBttn1->DoClick(); // nothing to remove or select
        QCOMPARE(b.cboTags->ListCount(), 0);
    }

    void looksAsTheProgramShowsIt() {
        frmStyleSheet& b = openBuilder();
        QCOMPARE(b.SSTab1->TabCaption(0), QString("1- Font"));
        QCOMPARE(b.SSTab1->TabCaption(1), QString("2- Align"));
        QCOMPARE(b.SSTab1->TabCaption(2), QString("3 - Color"));
        QCOMPARE(b.SSTab1->TabCaption(3), QString("Background"));
        QCOMPARE(b.chkStyleSheet->Caption(), QString("Separate  StyleSheet?"));
        QCOMPARE(b.cmdSave->Caption(), QString("&Save SS"));
        // Escape goes to the button marked Cancel, which is Save SS and not the button captioned
        // Cancel; the Escape row of saveWithoutTheBoxTicked depends on it.
        QVERIFY(b.cmdSave->Cancel());
        QCOMPARE(b.frmCancel->Caption(), QString("&Cancel"));
        QCOMPARE(b.btnNew->ToolTipText(), QString("Add New HTML Tag to List"));
        QCOMPARE(b.sliders->hsbRed->Max(), 255);
        QCOMPARE(b.sliders->hsbRed->LargeChange(), 15);
        QVERIFY(!b.KeyPreview());
    }
};

QTEST_MAIN(TestStyleSheetBuilder)
#include "test_style_sheet_builder.moc"
