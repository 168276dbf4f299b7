// The rollover navigation bar: the Nav Bar command, the count dialog, the generator placing buttons with
// real GIF and JPG pictures, and Apply writing the bar at the caret and its script after "<head>"; the
// web folder's paths, the layout, table and ASP options, an empty down state, buttons placed out of
// number order, Start Over and Clear Current, the strings escaped for the script, the colours after.
#include "assistants/markup/RolloverBar.h"
#include "assistants/markup/frmGen1.h"
#include "assistants/markup/frmGen2.h"
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "platform/Screen.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/PictureFiles.h"
#include "support/TestEnv.h"
#include "writing/Colouring.h"

#include <QImage>
#include <QtTest>

using namespace vb;

namespace {

// The 5 by 3 GIF of the picture fixtures.
const QByteArray& kGif = testenv::SmallGif();

const QString kPage = "<html>\r\n<head>\r\n<title>t</title>\r\n</head>\r\n<body>\r\n</body>\r\n</html>";

// The web folder of a case: images/home.gif (5 by 3), images/home_over.jpg and home_down.jpg (8 by 6),
// images/about*.jpg, pages/home.asp and about.asp; and outside it, other/far.gif.
struct Site {
    QString root, web;
    QString file(const QString& below) const { return web + '/' + below; }
};

Site makeSite() {
    Site s;
    s.root = testenv::MakeFolder("site");
    s.web = s.root + "/web";
    testenv::WriteFile(s.file("images/home.gif"), kGif);
    testenv::WriteFile(s.root + "/other/far.gif", kGif);
    QImage jpg(8, 6, QImage::Format_RGB32);
    jpg.fill(Qt::darkGreen);
    for (const char* name : {"home_over", "home_down", "about", "about_over", "about_down"})
        jpg.save(s.file(QStringLiteral("images/%1.jpg").arg(QLatin1String(name))), "JPG");
    testenv::WriteFile(s.file("pages/home.asp"), "<html></html>");
    testenv::WriteFile(s.file("pages/about.asp"), "<html></html>");
    return s;
}

// One button's files (full paths, "" to leave a box empty) and status text.
struct ButtonFiles {
    QString primary, over, down, link, status;
};

ButtonFiles homeButton(const Site& s) {
    return {s.file("images/home.gif"), s.file("images/home_over.jpg"), s.file("images/home_down.jpg"),
            s.file("pages/home.asp"), "Home page"};
}

ButtonFiles aboutButton(const Site& s) {
    return {s.file("images/about.jpg"), s.file("images/about_over.jpg"), s.file("images/about_down.jpg"),
            s.file("pages/about.asp"), "About us"};
}

void browse(CommandButton* button, const QString& file) {
    Dialogs::QueueAnswer(file.isEmpty() ? Dialogs::Answer::Cancel() : Dialogs::Answer::Files({file}));
    button->DoClick();
}

// Chooses the files with the browse buttons, types the status and clicks number button k.
void place(frmGen2& d, int k, const ButtonFiles& b) {
    browse(d.cmdBrowse1, b.primary);
    browse(d.cmdBrowse2, b.over);
    browse(d.cmdBrowse3, b.down);
    browse(d.cmdBrowseFile, b.link);
    d.txtStatus->SetText(b.status);
    d.cmdImages(k - 1)->DoClick();
}

// The Nav Bar command over the editor: the count dialog given count, then the generator's steps.
bool navBar(int count, const std::function<void(frmGen2&)>& steps) {
    bool shown = false;
    QueueModalScript("frmGen1", [&](Form& f) {
        auto& d = static_cast<frmGen1&>(f);
        d.txtNumber->SetText(QString::number(count));
        d.cmdCreate->DoClick();
    });
    QueueModalScript("frmGen2", [&](Form& f) {
        shown = true;
        steps(static_cast<frmGen2&>(f));
    });
    frmMain::instance().DispatchCommandTool("miNavBar");
    if (!shown) ClearModalScripts();
    return shown;
}

void setWebFolder(frmGen2& d, const QString& folder) {
    Dialogs::QueueAnswer(Dialogs::Answer::Text(folder));
    d.cmdDir->DoClick();
}

// The link line of a placed button, as the bar writes it.
QString link(int number, int place, const QString& href, const QString& src) {
    return QStringLiteral(
               "<a href=\"%1\" onMouseOver=\"domouseover(%3);return true;\" onMouseOut=\"domouseout(%3);"
               "return true;\" onMouseDown=\"domousedown(%3);return true;\" onMouseUp=\"domouseup(%3);"
               "return true;\"><img name=\"button%2\" src=\"%4\" border=\"0\"></a>")
        .arg(href)
        .arg(number)
        .arg(place)
        .arg(src);
}

const QString kFunctions =
    "function domouseover(index) {\r\n  if (buttons[index][1]!=\"\")\r\n"
    "    document.images[buttons[index][4]].src=buttons[index][1];\r\n   if (buttons[index][3]!=\"\")\r\n"
    "    window.status=buttons[index][3];\r\n }\r\nfunction domouseout(index) {\r\n"
    "  if (buttons[index][0]!=\"\")\r\n    document.images[buttons[index][4]].src=buttons[index][0];\r\n"
    "  if (buttons[index][3]!=\"\")\r\n    window.status='';\r\n}\r\nfunction domousedown(index) {\r\n"
    "  if (buttons[index][2]!=\"\")\r\n    document.images[buttons[index][4]].src=buttons[index][2]\r\n}\r\n"
    "function domouseup(index) {\r\n  if (buttons[index][0]!=\"\")\r\n"
    "    document.images[buttons[index][4]].src=buttons[index][0]\r\n}\r\n\r\n\r\n"
    "function PLI() { //v3.0\r\n  var d=document; if(d.images){ if(!d.NWA) d.NWA=new Array();\r\n"
    "    var i,j=d.NWA.length,a=PLI.arguments; for(i=0; i<a.length; i++)\r\n"
    "    if (a[i].indexOf(\"#\")!=0){ d.NWA[j]=new Image; d.NWA[j++].src=a[i];}}\r\n}\r\n\r\n";

QString script(const QString& arrays, const QString& names, const QString& preload) {
    return "\r\n<script language=\"JavaScript\"><!--\r\n" + arrays + "\r\n\r\nvar buttons=new Array(" +
           names + ");\r\n" + kFunctions + "PLI(" + preload + ")\r\n// -->\r\n</script>\r\n";
}

} // namespace

class TestRollover : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() {
        testenv::ResetCase();
        gCurrentDir.clear();
        gWorkingDir.clear();
    }
    void cleanup() {
        frmGen1::UnloadDefault();
        frmGen2::UnloadDefault();
        testenv::CloseAllEditors();
    }

    void belowFolder_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("below");
        QTest::newRow("below") << "/srv/site"
                               << "/srv/site/img/a.gif"
                               << "img/a.gif";
        QTest::newRow("the folder given with a slash") << "/srv/site/"
                                                       << "/srv/site/a.gif"
                                                       << "a.gif";
        QTest::newRow("a longer folder name is outside") << "/srv/site"
                                                         << "/srv/site2/a.gif"
                                                         << "/srv/site2/a.gif";
        QTest::newRow("outside") << "/srv/site"
                                 << "/home/u/a.gif"
                                 << "/home/u/a.gif";
        QTest::newRow("no web folder") << ""
                                       << "/home/u/a.gif"
                                       << "/home/u/a.gif";
        QTest::newRow("the root") << "/"
                                  << "/a.gif"
                                  << "a.gif";
    }
    void belowFolder() {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        QFETCH(QString, below);
        QCOMPARE(RolloverBar::BelowFolder(folder, path), below);
        QCOMPARE(RolloverBar::WebPath(below), below.startsWith('/') ? below : '/' + below);
    }

    // Status texts and paths are escaped for the string that holds them: a backslash and the quote that
    // delimits it in the script, a doubled double quote in the ASP test.
    void scriptStringsEscaped() {
        RolloverBar::Button b;
        b.number = 2;
        b.primary = "/a\\b.gif";
        b.over = "/it's.gif";
        b.down = "/d\".gif";
        b.status = "Say \"hi\" \\ it's";
        QCOMPARE(RolloverBar::ArrayLine(b),
                 QString("var button2=new Array(\"/a\\\\b.gif\",\"/it's.gif\",\"/d\\\".gif\","
                         "\"Say \\\"hi\\\" \\\\ it's\",\"button2\");\r\n"));
        QCOMPARE(RolloverBar::PreloadPiece(b), QString("'/it\\'s.gif','/d\".gif',"));
        // The ASP test's VBScript string doubles a double quote.
        b.link = "/say \"hi\".asp";
        QVERIFY(
            RolloverBar::Markup(b, true, true).startsWith("<% if strPage=\"/say \"\"hi\"\".asp\" then %>"));
    }

    void countHeldToTen_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("0 is 1") << "0" << 1;
        QTest::newRow("11 is 10") << "11" << 10;
        QTest::newRow("not a number is 1") << "many" << 1;
    }
    void countHeldToTen() {
        QFETCH(QString, box);
        QFETCH(int, count);
        QCOMPARE(frmGen1::Count(box), count);
    }

    // One button: the bar at the caret, the script right after "<head>", the caret at the bar's start,
    // the whole page coloured, the previews showing the pictures.
    void oneButton() {
        const Site s = makeSite();
        frmEdit* w = testenv::OpenEditor(kPage, kPage.indexOf("</body>"));
        QVERIFY(navBar(1, [&](frmGen2& d) {
            QVERIFY(d.cmdImages(0)->Visible());
            QVERIFY(!d.cmdImages(1)->Visible());
            QCOMPARE(d.txtDir->Text(), frmGen2::kDirPrompt);
            QCOMPARE(d.txtDir->ForeColor(), vbRed);
            setWebFolder(d, s.web);
            QCOMPARE(d.txtDir->ForeColor(), vbBlack);
            QVERIFY(!d.txtDir->FontItalic());
            browse(d.cmdBrowse1, s.file("images/home.gif"));
            QCOMPARE(d.txtImage1(1)->Text(), QString("images/home.gif"));
            QCOMPARE(d.Picture1->Picture().Width(), 5);
            QCOMPARE(d.txtWidth1(0)->Text(), QString("5"));
            QCOMPARE(d.txtHeight1(0)->Text(), QString("3"));
            QVERIFY(!d.cmdBrowse1->Enabled());
            QCOMPARE(d.cdlImageProp.InitDir, s.web);
            QCOMPARE(Dialogs::Log().last().prompt, QString("Graphics Files(*.gif;*.jpg) |*.gif;*.jpg|"));
            browse(d.cmdBrowse2, s.file("images/home_over.jpg"));
            QCOMPARE(d.Picture2->Picture().Height(), 6);
            browse(d.cmdBrowse3, s.file("images/home_down.jpg"));
            QVERIFY(!d.Picture3->Picture().IsNull());
            browse(d.cmdBrowseFile, s.file("pages/home.asp"));
            QCOMPARE(d.txtURL(0)->Text(), QString("pages/home.asp"));
            d.txtStatus->SetText("Home page");
            d.cmdImages(0)->DoClick();
            QCOMPARE(d.Placed(), 1);
            QCOMPARE(d.lstFiles->List(0), QString("pages/home.asp"));
            QVERIFY(d.Picture1->Picture().IsNull());
            QCOMPARE(d.txtStatus->Text(), QString());
            d.cmdApply->DoClick();
        }));
        QVERIFY(!frmGen2::HasInstance());
        QVERIFY(!frmGen1::HasInstance());
        const QString bar = "\r\n" + link(0, 0, "/pages/home.asp", "/images/home.gif") + "<br>\r\n\r\n";
        const QString expected =
            "<html>\r\n<head>" +
            script("var button0=new "
                   "Array(\"/images/home.gif\",\"/images/home_over.jpg\",\"/images/home_down.jpg\","
                   "\"Home page\",\"button0\");\r\n",
                   "button0", "'/images/home_over.jpg','/images/home_down.jpg'") +
            "\r\n<title>t</title>\r\n</head>\r\n<body>\r\n" + bar + "</body>\r\n</html>";
        QCOMPARE(w->txtEdit->Text(), expected);
        QCOMPARE(w->txtEdit->SelStart(), expected.indexOf("<a href"));
        QCOMPARE(w->txtEdit->SelLength(), 0);
        QCOMPARE(ActiveUpdateLockCount(), 0);
        QCOMPARE(ActiveHourglassCount(), 0);
        // Every tag in the colour of its kind, as whole-document colouring gives it.
        for (const auto& run : Colouring::ColourRuns(expected).runs)
            for (qsizetype i = run.start; i < run.start + run.length; ++i)
                if (expected[i] != '\r' && expected[i] != '\n') // line breaks show no colour
                    QVERIFY2(w->txtEdit->ColorAt(i) == run.color, qPrintable(QString::number(i)));
        QCOMPARE(w->txtEdit->ColorAt(expected.indexOf("<title>t") + 7), 0); // text between tags is black
    }

    // Paths below the web folder start with "/"; outside it, or with no web folder, the full path.
    void pathsBelowAndOutsideTheWebFolder_data() {
        QTest::addColumn<bool>("chooseFolder");
        QTest::addColumn<bool>("outside");
        QTest::newRow("below") << true << false;
        QTest::newRow("outside") << true << true;
        QTest::newRow("no web folder") << false << false;
    }
    void pathsBelowAndOutsideTheWebFolder() {
        QFETCH(bool, chooseFolder);
        QFETCH(bool, outside);
        const Site s = makeSite();
        frmEdit* w = testenv::OpenEditor("<head>", 6);
        ButtonFiles b = homeButton(s);
        if (outside) b.primary = s.root + "/other/far.gif";
        QVERIFY(navBar(1, [&](frmGen2& d) {
            if (chooseFolder) setWebFolder(d, s.web);
            place(d, 1, b);
            d.cmdApply->DoClick();
        }));
        const QString primary = !chooseFolder ? b.primary
                                : outside     ? s.root + "/other/far.gif"
                                              : "/images/home.gif";
        const QString href = chooseFolder ? "/pages/home.asp" : b.link;
        QVERIFY2(w->txtEdit->Text().contains(link(0, 0, href, primary)), qPrintable(w->txtEdit->Text()));
        QVERIFY(w->txtEdit->Text().contains("var button0=new Array(\"" + primary + "\""));
    }

    // Without "<head>" the script goes to the very start; "<HEAD>" is found like "<head>".
    void whereTheScriptGoes_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("scriptAt");
        QTest::newRow("no head") << "<body>\r\n</body>" << 0;
        QTest::newRow("HEAD in capitals") << "<HTML><HEAD></HEAD><body>\r\n</body>" << 12;
        // Colouring tidies the list tags, which moves the bar: the caret still finds its start.
        QTest::newRow("upper-case list tags") << "<head></head><UL><li>x</li></UL><body>\r\n</body>" << 6;
    }
    void whereTheScriptGoes() {
        QFETCH(QString, page);
        QFETCH(int, scriptAt);
        const Site s = makeSite();
        frmEdit* w = testenv::OpenEditor(page, page.indexOf("</body>"));
        QVERIFY(navBar(1, [&](frmGen2& d) {
            setWebFolder(d, s.web);
            place(d, 1, homeButton(s));
            d.cmdApply->DoClick();
        }));
        const QString text = w->txtEdit->Text();
        QCOMPARE(text.indexOf("\r\n<script language"), qsizetype(scriptAt));
        QCOMPARE(w->txtEdit->SelStart(), text.indexOf("<a href"));
    }

    // The layout, table and ASP options, and an empty down state.
    void options_data() {
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<bool>("table");
        QTest::addColumn<bool>("asp");
        QTest::addColumn<bool>("noDown");
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QString>("afterScript");
        const QString a = link(0, 0, "/pages/home.asp", "/images/home.gif");
        QTest::newRow("horizontal") << true << false << false << false << "\r\n" + a + "\r\n"
                                    << "";
        QTest::newRow("in a table") << false << true << false << false
                                    << "\r\n<table>\r\n\t<tr>\r\n\t\t<td>\r\n" + a +
                                           "<br>\r\n\r\n\r\n\t\t</td>\r\n\t</tr>\r\n</table>\r\n"
                                    << "";
        QTest::newRow("ASP test, vertical")
            << false << false << true << false
            << "\r\n<% if strPage=\"/pages/home.asp\" then %>\r\n\t<img "
               "src=\"/images/home_down.jpg\"><br>\r\n"
               "<% else %>\r\n" +
                   a + "<br>\r\n\r\n<% End If %>\r\n\r\n"
            << "\r\n<% strPage= (request.ServerVariables(\"SCRIPT_NAME\")) %>\r\n";
        QTest::newRow("ASP test, horizontal, no down state")
            << true << false << true << true
            << "\r\n<% if strPage=\"/pages/home.asp\" then %>\r\n\t<img src=\"/\">\r\n<% else %>\r\n" + a +
                   "\r\n<% End If %>\r\n\r\n"
            << "\r\n<% strPage= (request.ServerVariables(\"SCRIPT_NAME\")) %>\r\n";
    }
    void options() {
        QFETCH(bool, horizontal);
        QFETCH(bool, table);
        QFETCH(bool, asp);
        QFETCH(bool, noDown);
        QFETCH(QString, bar);
        QFETCH(QString, afterScript);
        const Site s = makeSite();
        const QString page = "<head></head>|";
        frmEdit* w = testenv::OpenEditor("<head></head>", 13);
        ButtonFiles b = homeButton(s);
        if (noDown) b.down.clear();
        QVERIFY(navBar(1, [&](frmGen2& d) {
            setWebFolder(d, s.web);
            if (horizontal) d.optHorizontal->SetValue(true);
            if (asp) d.chkASP->SetValue(vbChecked);
            place(d, 1, b);
            if (table) d.chkTable->SetValue(vbChecked); // read when Apply runs
            d.cmdApply->DoClick();
        }));
        const QString down = noDown ? "/" : "/images/home_down.jpg";
        const QString expected =
            "<head>" +
            script("var button0=new Array(\"/images/home.gif\",\"/images/home_over.jpg\",\"" + down +
                       "\",\"Home page\",\"button0\");\r\n",
                   "button0", "'/images/home_over.jpg','" + down + "'") +
            afterScript + "</head>" + bar;
        QCOMPARE(w->txtEdit->Text(), expected);
        QCOMPARE(w->txtEdit->SelStart(), expected.indexOf(asp ? "<% if" : "<a href"));
    }

    // Button "2" placed before "1": each link's handlers name its own element of buttons (the order of
    // placing), its image keeps the number's name.
    void buttonsPlacedOutOfOrder() {
        const Site s = makeSite();
        frmEdit* w = testenv::OpenEditor("<head>", 6);
        QVERIFY(navBar(2, [&](frmGen2& d) {
            setWebFolder(d, s.web);
            place(d, 2, aboutButton(s));
            QVERIFY(!d.cmdImages(1)->Enabled());
            QVERIFY(!d.cmdImages(0)->Enabled()); // number buttons up to the count placed are disabled
            QVERIFY(d.cmdImages(2)->FontBold()); // the next number is suggested
            d.cmdImages(0)->SetEnabled(true);
            place(d, 1, homeButton(s));
            QCOMPARE(d.lstFiles->List(0), QString("pages/about.asp"));
            QCOMPARE(d.lstFiles->List(1), QString("pages/home.asp"));
            d.cmdApply->DoClick();
        }));
        const QString text = w->txtEdit->Text();
        QVERIFY(text.contains("var buttons=new Array(button1,button0);"));
        QVERIFY(text.indexOf("var button1=new Array(") < text.indexOf("var button0=new Array("));
        QVERIFY(text.contains(link(1, 0, "/pages/about.asp", "/images/about.jpg") + "<br>\r\n\r\n" +
                              link(0, 1, "/pages/home.asp", "/images/home.gif")));
        QVERIFY(text.contains("PLI('/images/about_over.jpg','/images/about_down.jpg','/images/home_over.jpg',"
                              "'/images/home_down.jpg')"));
    }

    // Missing primary, over or link: that box turns red and nothing is placed; the down state may be empty.
    void requiredBoxes() {
        const Site s = makeSite();
        testenv::OpenEditor("<head>", 6);
        QVERIFY(navBar(1, [&](frmGen2& d) {
            d.cmdImages(0)->DoClick();
            QCOMPARE(d.txtImage1(1)->BackColor(), vbRed);
            QVERIFY(d.cmdBrowse1->Enabled());
            browse(d.cmdBrowse1, s.file("images/home.gif"));
            QCOMPARE(d.txtImage1(1)->BackColor(), vbWhite);
            d.cmdImages(0)->DoClick();
            QCOMPARE(d.txtImage2(0)->BackColor(), vbRed);
            browse(d.cmdBrowse2, s.file("images/home_over.jpg"));
            d.cmdImages(0)->DoClick();
            QCOMPARE(d.txtURL(0)->BackColor(), vbRed);
            QCOMPARE(d.Placed(), 0);
            // A file that holds no picture is not taken.
            const QString bad = testenv::WriteFile(s.file("images/bad.gif"), "not a picture");
            d.cmdBrowse1->SetEnabled(true);
            browse(d.cmdBrowse1, bad);
            QCOMPARE(d.txtImage1(1)->Text(), s.file("images/home.gif")); // no web folder: the full path
            QVERIFY(Dialogs::MessageBoxes().isEmpty());
            d.cmdExit->DoClick();
        }));
    }

    // Apply with no button placed writes nothing and the generator stays; Start Over empties what was
    // placed, Clear Current the boxes.
    void startOverAndClearCurrent() {
        const Site s = makeSite();
        frmEdit* w = testenv::OpenEditor("<head>", 6);
        QVERIFY(navBar(3, [&](frmGen2& d) {
            d.cmdApply->DoClick();
            QVERIFY(d.IsLoaded());
            setWebFolder(d, s.web);
            d.txtAlt1->SetText("alt");
            place(d, 1, homeButton(s));
            d.cmdClear->DoClick();
            QCOMPARE(d.Placed(), 0);
            QCOMPARE(d.lblSoFar->Caption(), QString());
            QCOMPARE(d.lstFiles->ListCount(), 0);
            for (int i = 0; i < 10; ++i)
                QVERIFY(d.cmdImages(i)->Enabled());
            QVERIFY(!d.cmdImages(3)->Visible());
            QCOMPARE(d.txtAlt1->Text(), QString("alt"));
            d.cmdApply->DoClick();
            QVERIFY(d.IsLoaded());
            // Clear Current: the boxes and previews emptied, the first two browse buttons back.
            browse(d.cmdBrowse1, s.file("images/home.gif"));
            browse(d.cmdBrowse2, s.file("images/home_over.jpg"));
            browse(d.cmdBrowse3, QString()); // cancelled: it stays disabled
            QVERIFY(!d.cmdBrowse3->Enabled());
            d.txtURL(0)->SetText("x.asp");
            d.cmdCurrent->DoClick();
            QCOMPARE(d.txtImage1(1)->Text(), QString());
            QCOMPARE(d.txtImage2(0)->Text(), QString());
            QCOMPARE(d.txtWidth1(0)->Text(), QString());
            QVERIFY(d.Picture1->Picture().IsNull());
            QCOMPARE(d.txtURL(0)->Text(), QString("x.asp"));
            QVERIFY(d.cmdBrowse1->Enabled() && d.cmdBrowse2->Enabled());
            QVERIFY(!d.cmdBrowse3->Enabled());
            d.cmdExit->DoClick();
        }));
        QCOMPARE(w->txtEdit->Text(), QString("<head>"));
        QVERIFY(!w->objDocument().Changed);
    }

    // The Nav Bar command saves the caret first; with no editor window it opens nothing.
    void navBarCommand() {
        testenv::OpenEditor("<head>abc", 7);
        gSavedSelStart = 0;
        QVERIFY(navBar(1, [](frmGen2& d) {
            QCOMPARE(gSavedSelStart, 7);
            d.cmdExit->DoClick();
        }));
        testenv::CloseAllEditors();
        ModalShowsWithoutScript().clear();
        frmMain::instance().DispatchCommandTool("miNavBar");
        QVERIFY(ModalShowsWithoutScript().isEmpty());
        QVERIFY(!frmGen1::HasInstance());
    }

    // The web folder starts as the working folder when no document folder is current.
    void startFolder() {
        gWorkingDir = testenv::MakeFolder("work");
        frmGen2& d = frmGen2::instance();
        QCOMPARE(d.txtDir->Text(), gWorkingDir);
        QCOMPARE(d.txtDir->ForeColor(), vbBlack);
        frmGen2::UnloadDefault();
        gCurrentDir = "/somewhere/";
        QCOMPARE(frmGen2::instance().txtDir->Text(), frmGen2::kDirPrompt);
    }

    void looksAsTheProgramShowsIt() {
        frmGen1& g1 = frmGen1::instance();
        QCOMPARE(g1.Caption(), QString("JavaScript Wizard"));
        QCOMPARE(g1.txtNumber->Text(), QString("1"));
        QCOMPARE(g1.ud1->Min, 1);
        QCOMPARE(g1.ud1->Max, 10);
        QVERIFY(g1.cmdCreate->Default());
        frmGen2& g2 = frmGen2::instance();
        QCOMPARE(g2.Caption(), QString("Javascript Rollover Generator"));
        QCOMPARE(g2.cmdImages(9)->Caption(), QString("10"));
        QCOMPARE(g2.txtStatus->Text(), QString("Status Bar Message goes here"));
        QVERIFY(g2.optVertical->Value());
        QVERIFY(!g2.fraSoFar->Visible());
        QCOMPARE(g2.cmdDir->ToolTipText(), QString("Choose Path where web page resides"));
        QVERIFY(!g1.KeyPreview() && !g2.KeyPreview());
    }
};

QTEST_MAIN(TestRollover)
#include "test_rollover.moc"
