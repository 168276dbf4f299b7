// Keys typed into a page whose whole text only the view holds: completion, the closing tag, Enter's
// indentation and the colours that follow each edit read the text around the caret, however far their
// searches reach, and do exactly what they do with the whole text at hand, without making it whole.
#include "editor/frmEdit.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/MainFrame.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QtTest>

using namespace vb;

namespace {

// What the keys left: the text, the caret, the choice list and the colours.
struct Outcome {
    QString text;
    qsizetype caret = 0;
    bool listShown = false;
    QStringList items;
    QList<RichTextBox::FormatRun> runs;
    bool madeWhole = false; // the whole text was made while the keys were typed
};

// Opens page ("|" is the caret) as file, coloured, and types keys into it; with letGo, the whole text is
// let go first, so that only the view holds it.
Outcome typeInto(const QString& file, const QString& page, const QString& keys, bool letGo) {
    const qsizetype caret = page.indexOf(u'|');
    frmEdit* w = testenv::OpenEditor(QString(page).remove(caret, 1), caret);
    w->txtEdit->FileName = file;
    QApplication::setActiveWindow(&frmMain::instance());
    w->txtEdit->SetFocus();
    mainFrame().RecolorDocument();
    w->txtEdit->SetSelStart(caret);
    if (letGo) w->txtEdit->ReleaseText();
    testenv::TypeKeys(w, keys);
    Outcome o;
    o.madeWhole = letGo && w->txtEdit->TextHeld();
    o.text = w->txtEdit->Text();
    o.caret = w->txtEdit->SelStart();
    o.listShown = w->lstChoice->Visible();
    for (int i = 1; i <= w->lstChoice->Count(); ++i)
        o.items << w->lstChoice->Item(i).Text();
    o.runs = w->txtEdit->Runs();
    testenv::CloseAllEditors();
    return o;
}

// Markup far longer than what a key reads around the caret, its characters of one to four bytes in the
// view; with breaks false, all on one line.
QString farMarkup(bool breaks = true) {
    QString far;
    for (int i = 0; far.size() < 40000; ++i)
        far += QStringLiteral("<p class=\"c%1\">").arg(i) + QString::fromUtf8("Café 漢字 😀 ") +
               QString::number(i) + QStringLiteral("</p>") + (breaks ? QStringLiteral("\r\n") : QString());
    return far;
}

// Script lines as long, with no "%" or ">" in them.
QString farScript() {
    QString far;
    for (int i = 0; far.size() < 40000; ++i)
        far += QStringLiteral("x%1 = \"").arg(i) + QString::fromUtf8("é 漢 😀") + QStringLiteral("\"\r\n");
    return far;
}

} // namespace

class TestKeysReadAroundTheCaret : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        testenv::Init();
        mainFrame();
    }
    void init() {
        testenv::ResetCase();
        mdlOptions::ResetOptions();
        mdlOptions::LoadOptions();
    }
    void cleanup() { testenv::CloseAllEditors(); }

    void keysDoAsWithTheWholeTextAtHand_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("keys");
        const QString far = farMarkup(), script = farScript();
        QTest::newRow("words, tags and blocks typed in the middle")
            << "page.asp" << far + "|" + far << "page text <b>x</b> <% y %> more <i";
        QTest::newRow("the closing tag") << "page.asp" << far + "<table border=\"1\"|" + far << ">";
        QTest::newRow("the closing tag, one ahead") << "page.asp" << far + "<td|</td>" + far << ">";
        QTest::newRow("an attribute list") << "page.asp" << far + "<table|"
                                           << " ";
        QTest::newRow("a tag opened far back") << "page.asp"
                                               << "<table summary=\"" + script + "\"|"
                                               << " ";
        QTest::newRow("server script opened far back") << "page.asp"
                                                       << "<%\r\n" + script + "Set|\r\n%>"
                                                       << " ";
        QTest::newRow("server script closed far back") << "page.asp"
                                                       << "<% x %>" + far + "Set|"
                                                       << " ";
        QTest::newRow("a member list") << "page.asp" << far + "<% Response|" + far << ".";
        QTest::newRow("Enter keeps the tabs") << "page.asp" << far + "\t\t<p>|" + far << "\rx";
        QTest::newRow("Enter keeps the tabs of a long line") << "page.asp"
                                                             << "\t" + farMarkup(false) + "|"
                                                             << "\r";
        QTest::newRow("Enter after endif") << "page.asp"
                                           << "<%\r\n" + script + "If a Then\r\nendif|\r\n%>"
                                           << "\r";
        QTest::newRow("a directive") << "page.aspx" << far + "<%@|"
                                     << " ";
        QTest::newRow("a variable's type in a script tag far back")
            << "page.aspx"
            << "<%@ Page Language=\"VB\" %>\r\n<script runat=\"server\">\r\nDim x As String\r\n" + script +
                   "Sub A()\r\n x|\r\nEnd Sub\r\n</script>\r\n" + far
            << ".";
        QTest::newRow("namespaces imported far back") << "a.vb"
                                                      << "Imports System.Data\r\n" + script + "Dim c As|"
                                                      << " ";
    }
    void keysDoAsWithTheWholeTextAtHand() {
        QFETCH(QString, file);
        QFETCH(QString, page);
        QFETCH(QString, keys);
        const Outcome held = typeInto(file, page, keys, false);
        const Outcome letGo = typeInto(file, page, keys, true);
        QVERIFY(!letGo.madeWhole);
        QCOMPARE(letGo.text, held.text);
        QCOMPARE(letGo.caret, held.caret);
        QCOMPARE(letGo.listShown, held.listShown);
        QCOMPARE(letGo.items, held.items);
        QCOMPARE(letGo.runs, held.runs);
    }
};

QTEST_MAIN(TestKeysReadAroundTheCaret)
#include "test_keys_read_around_the_caret.moc"
