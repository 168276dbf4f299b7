// Completion as the user meets it in an editor window over the real schema files: keys typed into the
// focused widget (the source view, or the choice list once it has popped up), the closing tag, the
// choice list's items, icons, size, placement and colour, what accepting an item writes, and the
// dispatcher each kind of document gets.
#include "base/Globals.h"
#include "completion/Intellisense.h"
#include "completion/clsIntellisenseMain.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/MainFrame.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QScrollBar>
#include <QtTest>

using namespace vb;

namespace {

void type(frmEdit* w, const QString& keys) {
    testenv::TypeKeys(w, keys);
}

frmEdit* openEditor(const QString& text, qsizetype caret = -1, const QString& fileName = QString()) {
    frmEdit* w = testenv::OpenEditor(text, caret);
    w->txtEdit->FileName = fileName;
    QApplication::setActiveWindow(&frmMain::instance());
    w->txtEdit->SetFocus();
    QCoreApplication::processEvents();
    return w;
}

QStringList items(frmEdit* w) {
    QStringList out;
    for (int i = 1; i <= w->lstChoice->Count(); ++i)
        out << w->lstChoice->Item(i).Text();
    return out;
}

QList<int> icons(frmEdit* w) {
    QList<int> out;
    for (int i = 1; i <= w->lstChoice->Count(); ++i)
        out << w->lstChoice->Item(i).SmallIcon();
    return out;
}

// The current item's text, or "" when nothing is highlighted.
QString highlighted(frmEdit* w) {
    ListItem item = w->lstChoice->SelectedItem();
    return !item.IsNull() && item.Selected() ? item.Text() : QString();
}

// Types the first letters of name until the list highlights it, as a user picks an item by typing.
void pick(frmEdit* w, const QString& name) {
    for (qsizetype i = 0; i < name.size() && highlighted(w) != name; ++i)
        type(w, name.mid(i, 1));
    QCOMPARE(highlighted(w), name);
}

bool listShown(frmEdit* w) {
    return w->lstChoice->Visible();
}

} // namespace

class TestCompletionKeys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() {
        testenv::ResetCase();
        mdlOptions::ResetOptions();
        mdlOptions::LoadOptions();
    }
    void cleanup() { testenv::CloseAllEditors(); }

    // ---- the closing tag

    void closingTag_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caretAfter");
        QTest::newRow("table") << ""
                               << "<table" << -1 << "<table></table>" << 7;
        QTest::newRow("heading with an attribute")
            << ""
            << "<h1 class=\"x\"" << -1 << "<h1 class=\"x\"></h1>" << 14;
        QTest::newRow("closing tag ahead") << ""
                                           << "<table</table>" << 6 << "<table></table>" << 7;
        QTest::newRow("closing tag ahead past text") << ""
                                                     << "<table  </TABLE>" << 6 << "<table>  </TABLE>" << 7;
        QTest::newRow("> ahead") << ""
                                 << "<table border=1 >" << 15 << "<table border=1> >" << 16;
        QTest::newRow("other tag ahead") << ""
                                         << "<table<p>" << 6 << "<table></table><p>" << 7;
        QTest::newRow("no closing tag") << ""
                                        << "<img src=\"a.gif\"" << -1 << "<img src=\"a.gif\">" << 17;
        QTest::newRow("empty-element tag") << ""
                                           << "<br /" << -1 << "<br />" << 6;
        QTest::newRow("in text") << ""
                                 << "a > b" << 2 << "a >> b" << 3;
        QTest::newRow("ASP.NET control keeps its prefix")
            << "page.aspx"
            << "<asp:Label id=\"a\"" << -1 << "<asp:Label id=\"a\"></asp:Label>" << 18;
    }
    void closingTag() {
        QFETCH(QString, file);
        QFETCH(QString, before);
        QFETCH(int, caret);
        QFETCH(QString, after);
        QFETCH(int, caretAfter);
        frmEdit* w = openEditor(before, caret, file);
        type(w, ">");
        QCOMPARE(w->txtEdit->Text(), after);
        QCOMPARE(w->txtEdit->SelStart(), caretAfter);
        QVERIFY(!listShown(w));
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    void closingTagAfterTypingTheTag() {
        frmEdit* w = openEditor("");
        type(w, "<");
        QVERIFY(listShown(w));
        type(w, "\x1b"); // the tag list closes; the tag is typed by hand
        QVERIFY(!listShown(w));
        type(w, "table>");
        QCOMPARE(w->txtEdit->Text(), QString("<table></table>"));
        QCOMPARE(w->txtEdit->SelStart(), 7);
    }

    void closingTagAfterChoosingTheTag() {
        // ">" takes the highlighted tag from the list and goes on to the source view, which closes it.
        frmEdit* w = openEditor("");
        type(w, "<");
        pick(w, "table");
        type(w, ">");
        QCOMPARE(w->txtEdit->Text(), QString("<table></table>"));
        QCOMPARE(w->txtEdit->SelStart(), 7);
        QVERIFY(!listShown(w));
        QCOMPARE(QApplication::focusWidget(), w->txtEdit->view());
    }

    void closingTagWithCompletionOff() {
        gCompletionMenus = false;
        frmEdit* w = openEditor("<table");
        type(w, "> ");
        QCOMPARE(w->txtEdit->Text(), QString("<table> "));
        QVERIFY(!listShown(w));
    }

    // ---- the list's contents

    void repeatedNamesShowOnce() {
        frmEdit* w = openEditor("<table");
        w->CompletionDispatcher()->strElements =
            "!p,border,!m,border,!e,onclick,!p,align,!e,onclick,!cl,rows";
        w->ShowChoiceMenu();
        QVERIFY(listShown(w));
        QCOMPARE(items(w), QStringList({"border", "onclick", "align", "rows"}));
        QCOMPARE(icons(w), QList<int>({3, 1, 3, 7}));
        QCOMPARE(gCommaList, QString("!p,border,!e,onclick,!p,align,!cl,rows"));
        // A list that ends in a comma has no last entry.
        w->CompletionDispatcher()->strElements = "!t,Page,!t,Import,";
        w->ShowChoiceMenu();
        QCOMPARE(items(w), QStringList({"Page", "Import"}));
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    void iconsFollowTheKind() {
        frmEdit* w = openEditor("<table");
        w->CompletionDispatcher()->strElements = "!e,a,!m,b,!p,c,!t,d,!o,e,!pt,f,!cl,g,!x,h";
        w->ShowChoiceMenu();
        QCOMPARE(icons(w), QList<int>({1, 2, 3, 4, 5, 6, 7, 3}));
        for (int i = 1; i <= 7; ++i) {
            QVERIFY(!w->ImageList1.Item(i).isNull());
            QVERIFY(!w->ImageList1.Item(i).pixmap(16, 16).isNull());
        }
        QCOMPARE(w->lstChoice->Item(1).SmallIcon(), 1);
    }

    void loneItems_data() {
        QTest::addColumn<QString>("elements");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<bool>("shown");
        QTest::newRow("one pair is a list") << "!pt,left"
                                            << "<p x=\"\"" << 6 << 0 << true;
        QTest::newRow("one name is written") << "left"
                                             << "<p x=\"left\"" << 10 << 0 << false;
        QTest::newRow("a preset value is selected") << "sel!ltr"
                                                    << "<p x=\"ltr\"" << 6 << 3 << false;
        QTest::newRow("in any case") << "SEL!ltr"
                                     << "<p x=\"ltr\"" << 6 << 3 << false;
        QTest::newRow("nothing") << ""
                                 << "<p x=\"\"" << 6 << 0 << false;
    }
    void loneItems() {
        QFETCH(QString, elements);
        QFETCH(QString, after);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(bool, shown);
        frmEdit* w = openEditor("<p x=\"\"", 6);
        w->CompletionDispatcher()->strElements = elements;
        w->ShowChoiceMenu();
        QCOMPARE(w->txtEdit->Text(), after);
        QCOMPARE(w->txtEdit->SelStart(), selStart);
        QCOMPARE(w->txtEdit->SelLength(), selLength);
        QCOMPARE(listShown(w), shown);
        if (shown) QCOMPARE(items(w), QStringList({"left"}));
    }

    // ---- size and placement

    void sizeByItemCount_data() {
        QTest::addColumn<int>("count");
        for (int n : {1, 2, 6, 7, 8, 9, 40})
            QTest::addRow("%d items", n) << n;
    }
    void sizeByItemCount() {
        QFETCH(int, count);
        frmEdit* w = openEditor("<table");
        QStringList pairs;
        for (int i = 0; i < count; ++i)
            pairs << "!p" << QString("attribute%1").arg(i);
        w->CompletionDispatcher()->strElements = pairs.join(',');
        w->ShowChoiceMenu();
        QCOMPARE(w->lstChoice->Count(), count);
        const int column = w->lstChoice->ColumnWidth(0);
        QVERIFY(column > 0);
        // The column fits the widest name.
        QVERIFY(column >= PixelsToTwips(w->lstChoice->fontMetrics().horizontalAdvance(
                              QString("attribute%1").arg(count - 1))));
        const int width = count <= 7 ? column + 80 : column + 310;
        const int height = count <= 7 ? 250 * count + 100 : 1850;
        QCOMPARE(w->lstChoice->width(), TwipsToPixels(width));
        QCOMPARE(w->lstChoice->height(), TwipsToPixels(height));
        // Up to seven items show whole; from eight on the extra width holds the scroll bar.
        QCoreApplication::processEvents();
        QCOMPARE(w->lstChoice->verticalScrollBar()->isVisible(), count >= 8);
        QVERIFY(w->lstChoice->viewport()->width() >= w->lstChoice->columnWidth(0));
    }

    // A list shown again after another one is as wide as the first time; in a larger font it is measured
    // anew.
    void listShownAgainKeepsItsWidth() {
        frmEdit* w = openEditor("<table");
        auto show = [&](const QString& prefix, int count) {
            QStringList pairs;
            for (int i = 0; i < count; ++i)
                pairs << "!p" << QString("%1%2").arg(prefix).arg(i);
            w->CompletionDispatcher()->strElements = pairs.join(',');
            w->ShowChoiceMenu();
            return std::pair(w->lstChoice->ColumnWidth(0), w->lstChoice->width());
        };
        const auto wide = show("a-rather-long-attribute-name", 40);
        const auto narrow = show("x", 2);
        QVERIFY(narrow.first < wide.first);
        QCOMPARE(show("a-rather-long-attribute-name", 40), wide);
        w->lstChoice->SetFontSize(14);
        const auto larger = show("a-rather-long-attribute-name", 40);
        QVERIFY(larger.first > wide.first);
        QVERIFY(larger.first >= PixelsToTwips(w->lstChoice->fontMetrics().horizontalAdvance(
                                    QString("a-rather-long-attribute-name39"))));
    }

    void placementAroundTheCaret_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("below");
        QTest::addColumn<bool>("right");
        const QString manyLines = QString("line\r\n").repeated(300);
        const QString longLine = QString("x").repeated(3000);
        QTest::newRow("top left: below, right") << "<table" << true << true;
        QTest::newRow("last line: above") << manyLines + "<table" << false << true;
        QTest::newRow("far right: left of the caret") << longLine + "<table" << true << false;
        QTest::newRow("bottom right: above, left") << manyLines + longLine + "<table" << false << false;
    }
    void placementAroundTheCaret() {
        QFETCH(QString, text);
        QFETCH(bool, below);
        QFETCH(bool, right);
        frmEdit* w = openEditor(text);
        w->txtEdit->ScrollToCaret();
        w->CompletionDispatcher()->strElements = "!p,border,!p,align,!p,width";
        w->ShowChoiceMenu();
        QVERIFY(listShown(w));
        const QPoint caret = w->txtEdit->PosFromChar(w->txtEdit->SelStart());
        const int x = PixelsToTwips(caret.x());
        const int y = PixelsToTwips(caret.y());
        const int listWidth = w->lstChoice->Width();
        const int listHeight = w->lstChoice->Height();
        QCOMPARE(w->txtEdit->Width() - listWidth >= x + 125, right);
        QCOMPARE(w->txtEdit->Height() - listHeight >= y + 250, below);
        const QPoint editor = w->txtEdit->mapTo(w->Client(), QPoint(0, 0));
        const int left = PixelsToTwips(editor.x()) + (right ? x + 225 : x - listWidth);
        const int top = PixelsToTwips(editor.y()) + (below ? y + 300 : y - listHeight + 50);
        QCOMPARE(w->lstChoice->x(), TwipsToPixels(left));
        QCOMPARE(w->lstChoice->y(), TwipsToPixels(top));
        // Below the caret's line the list leaves the caret free; to its left, it ends before the caret.
        const QPoint listAt = w->lstChoice->mapToGlobal(QPoint(0, 0));
        const QPoint caretAt = w->txtEdit->mapToGlobal(caret);
        if (below) QVERIFY(listAt.y() > caretAt.y());
        if (!right) QVERIFY(listAt.x() + w->lstChoice->width() <= caretAt.x());
    }

    void spaceMovesTheListAlong() {
        frmEdit* w = openEditor("<table");
        type(w, " ");
        QVERIFY(listShown(w));
        const int firstLeft = w->lstChoice->x();
        type(w, "  ");
        QCOMPARE(w->txtEdit->Text(), QString("<table   "));
        QVERIFY(listShown(w));
        QVERIFY(w->lstChoice->x() > firstLeft);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->lstChoice));
    }

    // ---- attributes and values

    void attributeWithEquals_data() {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("align with =") << "align"
                                      << "=" << QStringList({"left", "center", "right"});
        QTest::newRow("align with Enter") << "align"
                                          << "\r" << QStringList({"left", "center", "right"});
        QTest::newRow("align with space") << "align"
                                          << " " << QStringList({"left", "center", "right"});
        QTest::newRow("border has no values") << "border"
                                              << "=" << QStringList();
    }
    void attributeWithEquals() {
        QFETCH(QString, attribute);
        QFETCH(QString, key);
        QFETCH(QStringList, values);
        frmEdit* w = openEditor("<table");
        type(w, " ");
        pick(w, attribute);
        type(w, key);
        const QString written = "<table " + attribute + "=\"\"";
        QCOMPARE(w->txtEdit->Text(), written);
        QCOMPARE(w->txtEdit->SelStart(), written.size() - 1);
        QCOMPARE(listShown(w), !values.isEmpty());
        if (!values.isEmpty()) {
            QCOMPARE(items(w), values);
            QCOMPARE(icons(w), QList<int>(values.size(), 6));
            QVERIFY(highlighted(w).isEmpty());
        } else {
            QCOMPARE(QApplication::focusWidget(), w->txtEdit->view());
        }
    }

    void valueChosen_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("attributesAgain");
        // A space steps over the closing quote and is typed, which lists the attributes again.
        QTest::newRow("space") << " "
                               << "<table align=\"center\" " << 22 << true;
        // Enter leaves the caret right after the value.
        QTest::newRow("Enter") << "\r"
                               << "<table align=\"center\"" << 20 << false;
        QTest::newRow(">") << ">"
                           << "<table align=\"center\"></table>" << 22 << false;
    }
    void valueChosen() {
        QFETCH(QString, key);
        QFETCH(QString, after);
        QFETCH(int, caret);
        QFETCH(bool, attributesAgain);
        frmEdit* w = openEditor("<table");
        type(w, " ");
        pick(w, "align");
        type(w, "=");
        pick(w, "center");
        type(w, key);
        QCOMPARE(w->txtEdit->Text(), after);
        QCOMPARE(w->txtEdit->SelStart(), caret);
        QCOMPARE(listShown(w), attributesAgain);
        if (attributesAgain) QVERIFY(items(w).contains("bgcolor"));
        QCOMPARE(w->CompletionDispatcher()->additionalOffset, qint16(0));
    }

    void listKeysWithoutHighlight() {
        frmEdit* w = openEditor("");
        type(w, "<");
        QVERIFY(listShown(w));
        QVERIFY(highlighted(w).isEmpty());
        QCOMPARE(w->lstChoice->SelectedItem().Text(), QString("a"));
        // Enter waits for a highlighted item.
        type(w, "\r");
        QVERIFY(listShown(w));
        QCOMPARE(w->txtEdit->Text(), QString("<"));
        // Each letter is typed, and the list highlights the item that what was typed leads to, also
        // when that is the current first item.
        type(w, "a");
        QCOMPARE(w->txtEdit->Text(), QString("<a"));
        QCOMPARE(highlighted(w), QString("a"));
        type(w, "b");
        QCOMPARE(w->txtEdit->Text(), QString("<ab"));
        QCOMPARE(highlighted(w), QString("abbr"));
        type(w, "\x01");
        QCOMPARE(highlighted(w), QString("acronym"));
        // Enter takes the highlighted item in place of what was typed.
        type(w, "\r");
        QCOMPARE(w->txtEdit->Text(), QString("<acronym"));
        QVERIFY(!listShown(w));
    }

    // What the user types reaches the page whole while a list shows: a character that leads to no item
    // closes the list and is typed; a key that takes an item does so only when the item begins with
    // what was typed since the list opened and adds to it.
    void typingThroughTheList_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("shown");
        QTest::newRow("closing tag by hand") << ""
                                             << "<i>"
                                             << "y</i>"
                                             << "<i>y</i>" << false;
        QTest::newRow("a mark after <") << ""
                                        << ""
                                        << "<!-- x -->"
                                        << "<!-- x -->" << false;
        QTest::newRow("tag in full, then >") << ""
                                             << ""
                                             << "<td>"
                                             << "<td></td>" << false;
        QTest::newRow("tag in capitals") << ""
                                         << ""
                                         << "<TABLE BORDER=1>"
                                         << "<TABLE BORDER=1></TABLE>" << false;
        QTest::newRow("attribute in full, then =") << ""
                                                   << "<table"
                                                   << " border=1"
                                                   << "<table border=1" << false;
        QTest::newRow("attribute in full, then space") << ""
                                                       << "<table"
                                                       << " border "
                                                       << "<table border " << true;
        QTest::newRow("member in full") << ""
                                        << "<% Response"
                                        << ".Write \"hi\""
                                        << "<% Response.Write \"hi\"" << false;
        QTest::newRow("member in full, then (") << ""
                                                << "<% Server"
                                                << ".CreateObject(\"x\")"
                                                << "<% Server.CreateObject(\"x\")" << false;
        QTest::newRow("object variable in full") << ""
                                                 << "<% Set"
                                                 << " MyRs = 1"
                                                 << "<% Set MyRs = 1" << false;
        QTest::newRow("a name not in the list") << ""
                                                << "<% Set"
                                                << " x"
                                                << "<% Set x" << false;
        QTest::newRow("control in full") << "page.aspx"
                                         << ""
                                         << "<asp:Label "
                                         << "<asp:Label " << true;
        QTest::newRow("> takes the tag begun") << ""
                                               << ""
                                               << "<tab>"
                                               << "<table></table>" << false;
        QTest::newRow("Tab takes the tag begun") << ""
                                                 << ""
                                                 << "<tab\t"
                                                 << "<table" << false;
        QTest::newRow("Enter takes the member begun") << ""
                                                      << "<% Response"
                                                      << ".Wr\r \"hi\""
                                                      << "<% Response.Write \"hi\"" << false;
        QTest::newRow("= takes the attribute begun") << ""
                                                     << "<table"
                                                     << " bord="
                                                     << "<table border=\"\"" << false;
        QTest::newRow("Backspace closes the list") << ""
                                                   << ""
                                                   << "<tab\b"
                                                   << "<ta" << false;
    }
    void typingThroughTheList() {
        QFETCH(QString, file);
        QFETCH(QString, text);
        QFETCH(QString, keys);
        QFETCH(QString, after);
        QFETCH(bool, shown);
        frmEdit* w = openEditor(text, -1, file);
        type(w, keys);
        QCOMPARE(w->txtEdit->Text(), after);
        QCOMPARE(listShown(w), shown);
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    void percentAndBackspaceCloseTheList_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("after");
        QTest::newRow("%") << "%"
                           << "x <%";
        QTest::newRow("backspace") << "\b"
                                   << "x ";
        QTest::newRow("escape") << "\x1b"
                                << "x <";
    }
    void percentAndBackspaceCloseTheList() {
        QFETCH(QString, key);
        QFETCH(QString, after);
        frmEdit* w = openEditor("x ");
        type(w, "<");
        QVERIFY(listShown(w));
        type(w, key);
        QCOMPARE(w->txtEdit->Text(), after);
        QVERIFY(!listShown(w));
        QCOMPARE(w->lstChoice->Count(), 0);
        QCOMPARE(QApplication::focusWidget(), w->txtEdit->view());
    }

    void greaterThanWithAttributeListOpen() {
        frmEdit* w = openEditor("<br");
        type(w, " ");
        QVERIFY(listShown(w));
        type(w, ">");
        QCOMPARE(w->txtEdit->Text(), QString("<br >"));
        QVERIFY(!listShown(w));
        w->txtEdit->SetText("<table");
        w->txtEdit->SetSelStart(6);
        type(w, " >");
        QCOMPARE(w->txtEdit->Text(), QString("<table ></table>"));
        QCOMPARE(w->txtEdit->SelStart(), 8);
    }

    void focusLossClosesTheList() {
        frmEdit* w = openEditor("<table");
        type(w, " ");
        QVERIFY(listShown(w));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->lstChoice));
        w->txtEdit->SetFocus(); // a click in the source view
        QCoreApplication::processEvents();
        QVERIFY(!listShown(w));
        QCOMPARE(w->lstChoice->Count(), 0);
        // The window still offers completion afterwards.
        type(w, " ");
        QVERIFY(listShown(w));
    }

    void doubleClickTakesTheItem() {
        frmEdit* w = openEditor("<table");
        type(w, " ");
        pick(w, "border");
        const QRect r = w->lstChoice->visualItemRect(w->lstChoice->currentItem());
        QTest::mouseDClick(w->lstChoice->viewport(), Qt::LeftButton, {}, r.center());
        QCoreApplication::processEvents();
        QCOMPARE(w->txtEdit->Text(), QString("<table border=\"\""));
        QCOMPARE(w->txtEdit->SelStart(), 15);
    }

    // ---- server script

    void setOffersTheObjectVariables_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("recordset");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("defaults") << "<% Set"
                                  << "" << QStringList({"MyConn", "MyRs", "objCDO", "MyFSO"});
        QTest::newRow("any case") << "<%\r\n\tsET"
                                  << "" << QStringList({"MyConn", "MyRs", "objCDO", "MyFSO"});
        QTest::newRow("same name twice") << "<% Set"
                                         << "MyConn" << QStringList({"MyConn", "objCDO", "MyFSO"});
    }
    void setOffersTheObjectVariables() {
        QFETCH(QString, text);
        QFETCH(QString, recordset);
        QFETCH(QStringList, names);
        if (!recordset.isEmpty()) gRsVarName = recordset;
        frmEdit* w = openEditor(text);
        type(w, " ");
        QCOMPARE(w->txtEdit->Text(), text + " ");
        QVERIFY(listShown(w));
        QCOMPARE(items(w), names);
        QCOMPARE(icons(w), QList<int>(names.size(), 5));
    }

    void setOnlyInServerScript() {
        frmEdit* w = openEditor("Set");
        type(w, " ");
        QVERIFY(!listShown(w));
        QCOMPARE(w->txtEdit->Text(), QString("Set "));
    }

    void objectChosenWithDotListsItsMembers() {
        frmEdit* w = openEditor("<% Set");
        type(w, " ");
        pick(w, "MyRs");
        type(w, ".");
        QCOMPARE(w->txtEdit->Text(), QString("<% Set MyRs."));
        QVERIFY(listShown(w));
        QVERIFY(items(w).contains("MoveNext"));
        QCOMPARE(gContextWord, QString("ADODB.Recordset"));
    }

    void memberChosen_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("valuesShown");
        QTest::newRow("method with values and (") << "<% Server"
                                                  << "CreateObject"
                                                  << "("
                                                  << "<% Server.CreateObject (\"\")" << 25 << true;
        QTest::newRow("collection without values") << "<% Response"
                                                   << "Cookies"
                                                   << "("
                                                   << "<% Response.Cookies (\"\")" << 22 << false;
        QTest::newRow("property with values and =") << "<% Response"
                                                    << "ContentType"
                                                    << "="
                                                    << "<% Response.ContentType=\"\"" << 25 << true;
        QTest::newRow("method without values") << "<% Response"
                                               << "Write"
                                               << "("
                                               << "<% Response.Write(" << 18 << false;
        QTest::newRow("property with plain values") << "<% Response"
                                                    << "Buffer"
                                                    << "="
                                                    << "<% Response.Buffer=" << 19 << true;
        QTest::newRow("property without values") << "<% Response"
                                                 << "Expires"
                                                 << "="
                                                 << "<% Response.Expires=" << 20 << false;
        QTest::newRow("method with space") << "<% Response"
                                           << "Flush"
                                           << " "
                                           << "<% Response.Flush " << 18 << false;
    }
    void memberChosen() {
        QFETCH(QString, text);
        QFETCH(QString, member);
        QFETCH(QString, key);
        QFETCH(QString, after);
        QFETCH(int, caret);
        QFETCH(bool, valuesShown);
        frmEdit* w = openEditor(text);
        type(w, ".");
        QVERIFY(listShown(w));
        pick(w, member);
        type(w, key);
        QCOMPARE(w->txtEdit->Text(), after);
        QCOMPARE(w->txtEdit->SelStart(), caret);
        QCOMPARE(listShown(w), valuesShown);
    }

    void quotedValueChosen() {
        // The value goes between the quotes; Enter leaves the caret after the closing quote.
        frmEdit* w = openEditor("<% Server");
        type(w, ".");
        pick(w, "CreateObject");
        type(w, "(");
        QVERIFY(w->CompletionDispatcher()->inQuotesParameters);
        pick(w, "ADODB.Connection");
        type(w, "\r");
        QCOMPARE(w->txtEdit->Text(), QString("<% Server.CreateObject (\"ADODB.Connection\")"));
        QCOMPARE(w->txtEdit->SelStart(), 42);
        QVERIFY(!listShown(w));
    }

    void endIfAndDot_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("after");
        QTest::newRow("endif") << "<% endif" << -1 << 0 << " "
                               << "<% End If ";
        QTest::newRow("ENDIF") << "<%\r\nENDIF" << -1 << 0 << " "
                               << "<%\r\nEnd If ";
        QTest::newRow("longer word") << "<% xendif" << -1 << 0 << " "
                                     << "<% xendif ";
        QTest::newRow("after a dot") << "<% x.endif" << -1 << 0 << " "
                                     << "<% x.End If ";
        QTest::newRow("outside script") << "endif" << -1 << 0 << " "
                                        << "endif ";
        QTest::newRow("dot over a selection") << "<% abc def" << 7 << 3 << "."
                                              << "<% abc .def";
    }
    void endIfAndDot() {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, keys);
        QFETCH(QString, after);
        frmEdit* w = openEditor(text, selStart);
        w->txtEdit->SetSelLength(selLength);
        type(w, keys);
        QCOMPARE(w->txtEdit->Text(), after);
        QVERIFY(!listShown(w));
    }

    void endIfNeedsCompletionOn() {
        gCompletionMenus = false;
        frmEdit* w = openEditor("<% endif");
        type(w, " ");
        QCOMPARE(w->txtEdit->Text(), QString("<% endif "));
    }

    void resultOfNonTriggerKeys() {
        // A letter after a trigger key that left server script goes on to the editor's own handling;
        // elsewhere completion ends the handling (a space over a selection is then typed plainly).
        frmEdit* w = openEditor("<% x");
        QVERIFY(w->ProcessTxtEditKey('a')); // no trigger key yet
        type(w, ".");
        QCOMPARE(w->CompletionDispatcher()->currentContext, qint16(4));
        QVERIFY(!w->ProcessTxtEditKey('a'));
        w->txtEdit->SetText("<p>");
        w->txtEdit->SetSelStart(3);
        type(w, "<\x1b");
        QCOMPARE(w->CompletionDispatcher()->currentContext, qint16(2));
        QVERIFY(w->ProcessTxtEditKey('a'));
        w->txtEdit->SetSelStart(0);
        QVERIFY(!w->ProcessTxtEditKey(' '));
        QVERIFY(w->ProcessTxtEditKey('<'));
    }

    // ---- ASP.NET pages and code files

    void aspNetControls() {
        frmEdit* w = openEditor("x ", -1, "/w/page.aspx");
        type(w, "<");
        pick(w, "asp");
        type(w, ":");
        QCOMPARE(w->txtEdit->Text(), QString("x <asp:"));
        QVERIFY(listShown(w));
        QVERIFY(items(w).contains("TextBox"));
        // A space right after "asp:" closes the list.
        type(w, " ");
        QCOMPARE(w->txtEdit->Text(), QString("x <asp: "));
        QVERIFY(!listShown(w));
    }

    void importDirectiveOffersNamespaces() {
        frmEdit* w = openEditor("<%@ Import", -1, "/w/page.aspx");
        type(w, " ");
        QVERIFY(listShown(w));
        pick(w, "Namespace");
        type(w, "=");
        QCOMPARE(w->txtEdit->Text(), QString("<%@ Import Namespace=\"\""));
        QCOMPARE(w->CompletionDispatcher()->currentContext, qint16(9));
        QVERIFY(listShown(w));
        QVERIFY(items(w).contains("System"));
        pick(w, "System");
        type(w, ".");
        QCOMPARE(w->txtEdit->Text(), QString("<%@ Import Namespace=\"System.\""));
        QVERIFY(listShown(w));
        QVERIFY(items(w).contains("Data"));
        pick(w, "Data");
        type(w, "\r");
        QCOMPARE(w->txtEdit->Text(), QString("<%@ Import Namespace=\"System.Data\""));
        QVERIFY(!listShown(w));
    }

    void importsLineOffersNamespaces() {
        frmEdit* w = openEditor("Imports", -1, "/w/code.vb");
        type(w, " ");
        QCOMPARE(w->CompletionDispatcher()->currentContext, qint16(9));
        QVERIFY(listShown(w));
        pick(w, "System");
        type(w, ".");
        QCOMPARE(w->txtEdit->Text(), QString("Imports System."));
        QVERIFY(items(w).contains("Web"));
    }

    // ---- the list's colour

    void colourOption_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("colour");
        QTest::newRow("system tooltip") << "&H80000018" << int(vbInfoBackground);
        QTest::newRow("system window, decimal") << "-2147483643" << int(vbWindowBackground);
        QTest::newRow("decimal") << "16777215" << 0xFFFFFF;
        QTest::newRow("hexadecimal") << "&HC0FFFF" << 0xC0FFFF;
        QTest::newRow("hexadecimal digits alone") << "FFC0C0" << 0xFFC0C0;
    }
    void colourOption() {
        QFETCH(QString, option);
        QFETCH(int, colour);
        gChoiceListBackColor = option;
        frmEdit* w = openEditor("");
        type(w, "<");
        QVERIFY(listShown(w));
        QCOMPARE(int(w->lstChoice->BackColor()), colour);
        QCOMPARE(w->lstChoice->viewport()->palette().color(QPalette::Base), ToQColor(colour));
        QCOMPARE(w->lstChoice->palette().color(QPalette::Text), ToQColor(vbWindowText));
        type(w, "\x1b");
        // Read each time the list shows.
        gChoiceListBackColor = "255";
        type(w, " <");
        QCOMPARE(int(w->lstChoice->BackColor()), 0xFF);
    }

    void unreadableColourIsReported() {
        gChoiceListBackColor = "pink";
        frmEdit* w = openEditor("x");
        type(w, "<");
        QCOMPARE(w->txtEdit->Text(), QString("x<")); // the key is still typed
        const auto boxes = Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].prompt.contains("Form Name: Main\r\nProc Name: ProcessTxtEditKey"));
    }

    void loadSetsTheStoredDefaultColour() {
        gChoiceListBackColor = "-2147483624";
        frmEdit* w = openEditor("");
        QCOMPARE(int(w->lstChoice->BackColor()), int(vbInfoBackground));
        QVERIFY(!listShown(w));
    }

    // ---- the dispatcher by kind of document

    void dispatcherByKindOfDocument_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("asp");
        QTest::addColumn<bool>("html");
        QTest::addColumn<bool>("aspNet");
        QTest::addColumn<bool>("inlineCode");
        QTest::addColumn<bool>("codeFile");
        QTest::addColumn<int>("language");
        QTest::newRow("untitled") << "" << true << true << false << false << false << 1;
        QTest::newRow("classic page") << "/w/a.asp" << true << true << false << false << false << 1;
        QTest::newRow("html") << "/w/a.htm" << true << true << false << false << false << 1;
        QTest::newRow("ASP.NET page") << "/w/a.aspx" << true << true << true << true << false << 1;
        QTest::newRow("user control") << "/w/A.ASCX" << true << true << true << true << false << 1;
        QTest::newRow("VB code file") << "/w/a.vb" << false << false << false << false << true << 1;
        QTest::newRow("C# code file") << "/w/a.cs" << false << false << false << false << true << 2;
    }
    void dispatcherByKindOfDocument() {
        QFETCH(QString, file);
        QFETCH(bool, asp);
        QFETCH(bool, html);
        QFETCH(bool, aspNet);
        QFETCH(bool, inlineCode);
        QFETCH(bool, codeFile);
        QFETCH(int, language);
        frmEdit* w = openEditor("x ", -1, file);
        type(w, "<");
        const clsIntellisenseMain* intel = w->CompletionDispatcher();
        QVERIFY(intel);
        QCOMPARE(intel->asp_On, asp);
        QCOMPARE(intel->html_On, html);
        QCOMPARE(intel->aspDotNet_On, aspNet);
        QCOMPARE(intel->aspDotNetTpsInl_On, inlineCode);
        QCOMPARE(intel->aspDotNetTps_On, codeFile);
        QCOMPARE(int(intel->codingLanguage), language);
        // The tag list offers the ASP.NET item only in ASP.NET pages.
        QCOMPARE(listShown(w) && items(w).contains("asp"), aspNet);
    }

    void dispatcherFollowsTheFile() {
        frmEdit* w = openEditor("x ");
        QVERIFY(w->CompletionDispatcher());
        QVERIFY(!w->CompletionDispatcher()->aspDotNet_On);
        w->txtEdit->FileName = "/w/page.aspx"; // saved under another name
        type(w, "<");
        QVERIFY(w->CompletionDispatcher()->aspDotNet_On);
        QVERIFY(items(w).contains("asp"));
        type(w, "\x1b");
        w->txtEdit->SetText("Imports System.Data\r\nDim x As");
        w->txtEdit->SetSelStart(w->txtEdit->Text().size());
        w->txtEdit->FileName = "/w/code.vb";
        type(w, " ");
        QVERIFY(w->CompletionDispatcher()->aspDotNetTps_On);
        QVERIFY(listShown(w));
        QVERIFY(items(w).contains("DataSet"));
    }

    void dispatcherReleasedAtClose() {
        frmEdit* w = openEditor("");
        QVERIFY(w->CompletionDispatcher());
        int cancel = 0;
        w->Form_Unload(cancel);
        QCOMPARE(cancel, 0);
        QVERIFY(!w->CompletionDispatcher());
    }

    void dispatcherKeptWhenTheCloseIsCancelled() {
        frmEdit* w = openEditor("");
        w->objDocument().Changed = true;
        Dialogs::QueueMsgBoxAnswer(vbCancel);
        int cancel = 0;
        w->Form_Unload(cancel);
        QVERIFY(cancel != 0);
        QVERIFY(w->CompletionDispatcher());
        type(w, "<");
        QVERIFY(listShown(w));
    }

    // ---- a page opened: what completion prepares while the program waits follows edits made meanwhile

    void anOpenedPageEditedAtOnceCompletesAsItsTextSays_data() {
        QTest::addColumn<QString>("opening");    // the page's first line
        QTest::addColumn<QString>("writtenAt0"); // written over the first line just after the open
        QTest::addColumn<bool>("listed");        // "Response." at the page's end lists its members
        const QString block = QStringLiteral("<%\r\n");
        QTest::newRow("no server script") << QString() << QString() << false;
        QTest::newRow("server script left open") << block << block << true;
        QTest::newRow("server script opened at the start") << QString() << block << true;
        QTest::newRow("server script at the start removed") << block << QString() << false;
    }
    void anOpenedPageEditedAtOnceCompletesAsItsTextSays() {
        QFETCH(QString, opening);
        QFETCH(QString, writtenAt0);
        QFETCH(bool, listed);
        // Searched in more than one piece, with a "%" on every line.
        const QString body =
            QStringLiteral("<p>some <b>text</b> 100%</p>\r\n").repeated(29000) + QStringLiteral("Response");
        const QString path =
            testenv::WriteFile(testenv::MakeFolder("opened") + "/page.asp", (opening + body).toUtf8());
        mainFrame().OpenTheFile(path, "page.asp");
        frmEdit* w = &mainFrame().ActiveForm();
        QCOMPARE(w->txtEdit->Text(), opening + body);
        w->txtEdit->Select(0, opening.size());
        w->txtEdit->SetSelText(writtenAt0);
        QTest::qWait(500);
        w->txtEdit->SetSelStart(w->txtEdit->Text().size());
        QApplication::setActiveWindow(&frmMain::instance());
        w->txtEdit->SetFocus();
        type(w, ".");
        QCOMPARE(listShown(w), listed);
        if (listed) QVERIFY(items(w).contains("Write"));
        // A page opened with its server script left open says so once, from its colouring.
        const auto boxes = Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), opening.isEmpty() ? 0 : 1);
        for (const auto& b : boxes)
            QCOMPARE(b.prompt, QStringLiteral("Missing a closing ASP tag"));
    }

    // ---- the first "<" after a page opened and the program waited: the list it offers is the one a
    // window that prepared nothing offers, and it finds the list of tags made

    void theFirstTagListAfterWaitingIsTheUsualOne_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("oneItem"); // an item only that kind's list offers
        QTest::newRow("classic ASP") << "page.asp"
                                     << "table";
        QTest::newRow("HTML") << "page.htm"
                              << "table";
        QTest::newRow("ASP.NET page") << "page.aspx"
                                      << "asp";
    }
    void theFirstTagListAfterWaitingIsTheUsualOne() {
        QFETCH(QString, fileName);
        QFETCH(QString, oneItem);
        // Schema documents of their own: no list of an earlier case is at hand.
        Intellisense::ResetSchemaCache();
        const QString text = QStringLiteral("<p>some text</p>\r\n");
        struct Shown {
            QStringList items;
            QList<int> icons;
            int column = 0;
            QSize size;
            bool operator==(const Shown&) const = default;
        };
        auto lessThan = [](frmEdit* w) {
            w->txtEdit->SetSelStart(w->txtEdit->Text().size());
            type(w, "<");
            Shown s{items(w), icons(w), w->lstChoice->ColumnWidth(0), w->lstChoice->size()};
            type(w, "\x1b\b");
            return s;
        };
        const QString path =
            testenv::WriteFile(testenv::MakeFolder("waited") + "/" + fileName, text.toUtf8());
        mainFrame().OpenTheFile(path, fileName);
        frmEdit* waited = &mainFrame().ActiveForm();
        QApplication::setActiveWindow(&frmMain::instance());
        waited->txtEdit->SetFocus();
        QTest::qWait(500);
        // What was made out of sight is not left in the list.
        QVERIFY(!listShown(waited));
        QCOMPARE(waited->lstChoice->Count(), 0);
        const qint64 transforms = Intellisense::TransformsRun();
        const Shown first = lessThan(waited);
        QCOMPARE(Intellisense::TransformsRun(), transforms);
        QVERIFY(first.items.contains(oneItem));
        QCOMPARE(waited->txtEdit->Text(), text);
        QCOMPARE(lessThan(waited), first);
        // A window that never waited offers the same.
        frmEdit* direct = openEditor(text, -1, "/w/" + fileName);
        QCOMPARE(lessThan(direct), first);
    }
};

QTEST_MAIN(TestCompletionKeys)
#include "test_completion_keys.moc"
