// The hidden member menus that complete ASP code at the caret, the editor's menus at the caret and its
// script text commands.
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/Menus.h"
#include "platform/RichTextBox.h"
#include "platform/Screen.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/MainFrame.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

using namespace vb;

namespace {

// Colour expected of server code that the editor commands write, as opposed to the text around it.
constexpr OleColor kScript = 0xFF3838;

// The menu arrays by name, as the tables below name them.
QList<QAction*> menuArray(const QString& name) {
    frmMain& f = mainFrame();
    // The lists are copied out of the frame at each call. A name without an entry gives an empty
    // list, so a misspelt name in a row fails at the index access in memberItems.
    const QHash<QString, QList<QAction*>> arrays = {
        {"mnuUnderConnMeth", f.mnuUnderConnMeth}, {"mnuUnderConnProp", f.mnuUnderConnProp},
        {"mnuUnderMeth", f.mnuUnderMeth},         {"mnuUnderProp", f.mnuUnderProp},
        {"mnuUnderCursors", f.mnuUnderCursors},   {"mnuUnderlock", f.mnuUnderlock},
        {"mnuUnderFSOFile", f.mnuUnderFSOFile},   {"mnuunderFolder", f.mnuunderFolder},
        {"mnuUnderInfo", f.mnuUnderInfo},         {"mnuUnderServer", f.mnuUnderServer},
        {"mnuUnderCreate", f.mnuUnderCreate},     {"mnuUnderDateTime", f.mnuUnderDateTime},
        {"mnuUnderVar", f.mnuUnderVar},           {"mnuUnderSet", f.mnuUnderSet},
        {"mnuUnderResp", f.mnuUnderResp},         {"mnuUnderRequestContent", f.mnuUnderRequestContent},
    };
    return arrays.value(name);
}

// Columns shared by three of the tables below. Rows fill columns in the order they were added, so
// a table that needs another column adds it after this call and puts its value last.
void addColumns() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("newStart");
    QTest::addColumn<int>("newLength");
}

// A failed comparison here returns from this helper, not from the calling test, which goes on with
// its next line. The positions are converted because QCOMPARE wants the same type on both sides.
void checkEditor(frmEdit* w, const QString& after, int newStart, int newLength) {
    QCOMPARE(w->txtEdit->Text(), after);
    QCOMPARE(w->txtEdit->SelStart(), qsizetype(newStart));
    QCOMPARE(w->txtEdit->SelLength(), qsizetype(newLength));
}

} // namespace

// The tests trigger menu actions directly or call the editor's commands, then compare text, caret
// and selection. Where a command opens a popup, the choice is queued in PopupScript beforehand and
// the log is read afterwards. Names taken from the options reach the menus through global
// variables, which some tests assign.
class TestMemberMenus : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        testenv::Init();
        mainFrame();
    }
    // Several tests assign option variables or expect exactly one entry in the popup log, so
    // options and log are reset before each row.
    void init() {
        testenv::ResetCase();
        mdlOptions::ResetOptions();
        PopupScript::Clear();
    }
    void cleanup() { testenv::CloseAllEditors(); }

    // The editor opens with the caret behind the text, and the chosen item completes the word
    // there. The index is the item's place in its menu array, so inserting or moving a menu item
    // shifts the rows after it. newStart counts from the start of the document, not from the
    // completed word.
    void memberItems_data() {
        QTest::addColumn<QString>("array");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("newStart");
        QTest::addColumn<int>("newLength");
        QTest::newRow("Open") << "mnuUnderConnMeth" << 0 << "MyConn"
                              << "MyConn.Open, ConnectionString, User, Password" << 45 << 0;
        // Without a variable name from the options the argument is "MySQL". It is selected so that
        // typing replaces it: "MyConn.Execute " has 15 characters and the name has 5.
        QTest::newRow("Execute, no SQL variable") << "mnuUnderConnMeth" << 2 << "MyConn"
                                                  << "MyConn.Execute MySQL" << 15 << 5;
        // Many members are written with a dot before them and a blank behind, and the caret goes
        // after the blank: 1 + 1 + 11 + 1 = 14.
        QTest::newRow("CommitTrans") << "mnuUnderConnMeth" << 4 << "c"
                                     << "c.CommitTrans " << 14 << 0;
        // The value 30 is selected, not the whole assignment, so another number can be typed over
        // it.
        QTest::newRow("ConnectionTimeout") << "mnuUnderConnProp" << 3 << "cn"
                                           << "cn.ConnectionTimeout = 30" << 23 << 2;
        QTest::newRow("ConnectionString") << "mnuUnderConnProp" << 2 << "cn"
                                          << "cn.ConnectionString " << 20 << 0;
        QTest::newRow("MoveNext") << "mnuUnderMeth" << 10 << "rs"
                                  << "rs.MoveNext " << 12 << 0;
        QTest::newRow("AbsolutePosition") << "mnuUnderProp" << 1 << "rs"
                                          << "rs.AbsolutePosition " << 20 << 0;
        QTest::newRow("EOF") << "mnuUnderProp" << 9 << "rs"
                             << "rs.EOF " << 7 << 0;
        // A constant goes in as it is, without the dot that joins a member to its object.
        QTest::newRow("adOpenKeyset") << "mnuUnderCursors" << 1 << "= "
                                      << "= adOpenKeyset" << 14 << 0;
        QTest::newRow("adLockOptimistic") << "mnuUnderlock" << 2 << ""
                                          << "adLockOptimistic" << 16 << 0;
        QTest::newRow("CopyFile") << "mnuUnderFSOFile" << 0 << "fso"
                                  << "fso.CopyFile (\"C:\\SourceFilename\") (\"C:\\DestinationFilename\")"
                                  << 61 << 0;
        // The selection covers the 17 characters of the path and leaves out the quotes:
        // "fso.CreateTextFile (" is 20 long, and the quote makes 21.
        QTest::newRow("CreateTextFile") << "mnuUnderFSOFile" << 1 << "fso"
                                        << "fso.CreateTextFile (\"C:\\MyFileName.txt\")" << 21 << 17;
        QTest::newRow("OpenTextFile") << "mnuUnderFSOFile" << 5 << "fso"
                                      << "fso.OpenTextFile (\"C:\\MyFileName.txt\")" << 19 << 17;
        // Unlike most members of its object here, this one has no blank behind it, so the caret
        // follows the name directly.
        QTest::newRow("FileExists") << "mnuUnderFSOFile" << 3 << "fso"
                                    << "fso.FileExists" << 14 << 0;
        QTest::newRow("MoveFolder") << "mnuunderFolder" << 4 << "fso"
                                    << "fso.MoveFolder (\"SourcePath\") (\"DestinationPath\")" << 49 << 0;
        QTest::newRow("CreateFolder") << "mnuunderFolder" << 1 << "fso"
                                      << "fso.CreateFolder PathName" << 17 << 8;
        QTest::newRow("GetAbsolutePathName") << "mnuUnderInfo" << 0 << "fso"
                                             << "fso.GetAbsolutePathName " << 24 << 0;
        QTest::newRow("GetTempName") << "mnuUnderInfo" << 10 << "fso"
                                     << "fso.GetTempName " << 16 << 0;
        // The caret goes between the two quotes, at 21, where the Create items expect to put a
        // class name. MapPath, HTMLEncode and URLEncode do the same, while ScriptTimeout takes a
        // value and ends behind its "=".
        QTest::newRow("Server CreateObject") << "mnuUnderServer" << 0 << "Server"
                                             << "Server.CreateObject(\"\")" << 21 << 0;
        QTest::newRow("Server MapPath") << "mnuUnderServer" << 1 << "Server"
                                        << "Server.MapPath(\"\")" << 16 << 0;
        QTest::newRow("Server ScriptTimeout") << "mnuUnderServer" << 2 << "Server"
                                              << "Server.ScriptTimeout=" << 21 << 0;
        QTest::newRow("Server HTMLEncode") << "mnuUnderServer" << 3 << "Server"
                                           << "Server.HTMLEncode(\"\")" << 19 << 0;
        QTest::newRow("Server URLEncode") << "mnuUnderServer" << 4 << "Server"
                                          << "Server.URLEncode(\"\")" << 18 << 0;
        // The caret stands behind the closing parenthesis at first, so the item has to step back
        // into the quotes to write the name. Afterwards the caret is behind the parenthesis again,
        // at 43.
        QTest::newRow("Create Dictionary") << "mnuUnderCreate" << 4 << "Server.CreateObject(\"\")"
                                           << "Server.CreateObject(\"Scripting.Dictionary\")" << 43 << 0;
        QTest::newRow("Create XMLDOM") << "mnuUnderCreate" << 8 << "(\"\")"
                                       << "(\"Microsoft.XMLDOM\")" << 20 << 0;
        // The text is what DoFormatDateTime leaves when its menu opens. The item adds a blank, the
        // constant and the closing parenthesis: 20 + 11 = 31.
        QTest::newRow("General") << "mnuUnderDateTime" << 4 << "FormatDateTime(date,"
                                 << "FormatDateTime(date, vbGeneral)" << 31 << 0;
        // Here the caret starts between the quotes, set by memberItems, and still ends behind the
        // closing parenthesis.
        QTest::newRow("REMOTE_IDENT") << "mnuUnderVar" << 24 << "Request.ServerVariables(\"\")"
                                      << "Request.ServerVariables(\"REMOTE_IDENT\")" << 39 << 0;
        QTest::newRow("AUTH_TYPE") << "mnuUnderVar" << 0 << "(\"\")"
                                   << "(\"AUTH_TYPE\")" << 13 << 0;
        QTest::newRow("Set MyRs") << "mnuUnderSet" << 1 << "Set"
                                  << "Set MyRs = " << 11 << 0;
        // The "." item adds a blank after "Set" and no variable, leaving the name to be typed.
        QTest::newRow("Set .") << "mnuUnderSet" << 3 << "Set"
                               << "Set " << 4 << 0;
        // Statements of this menu mostly end with a line break. Here the selection is the
        // placeholder inside the quotes, at 9 + 5 + 3 = 17. Item 1 of the array has its own table,
        // responseBuffer, because it writes at the start of the document.
        QTest::newRow("Response Write") << "mnuUnderResp" << 0 << "Response"
                                        << "Response.Write (\"PutDataHere\")\r\n"
                                        << 17 << 11;
        // The placeholder is looked for from the start of the document and without regard to case.
        // An earlier "putdatahere" is therefore selected at 0, and not the one just written.
        QTest::newRow("Response Write selects an earlier placeholder")
            << "mnuUnderResp" << 0 << "putdatahere\r\nResponse"
            << "putdatahere\r\nResponse.Write (\"PutDataHere\")\r\n"
            << 0 << 11;
        QTest::newRow("Response Clear") << "mnuUnderResp" << 2 << "Response"
                                        << "Response.Clear\r\n"
                                        << 16 << 0;
        QTest::newRow("Response ContentType") << "mnuUnderResp" << 3 << "Response"
                                              << "Response.ContentType = \"text/HTML\"\r\n"
                                              << 36 << 0;
        QTest::newRow("Response Cookies") << "mnuUnderResp" << 4 << "Response"
                                          << "Response.Cookies(\"mycookie\")(\"type\") = value\r\n"
                                          << 46 << 0;
        QTest::newRow("Response Expires") << "mnuUnderResp" << 5 << "Response"
                                          << "Response.Expires = 0\r\n"
                                          << 22 << 0;
        // No line break follows this statement, so the caret is right behind the closing "#",
        // whereas the rows for items 5 and 7 end on the next line.
        QTest::newRow("Response Expires Absolute") << "mnuUnderResp" << 6 << "Response"
                                                   << "Response.Expires = #1/1/2000 00:00:00#" << 38 << 0;
        QTest::newRow("Response Expires Absolute Now") << "mnuUnderResp" << 7 << "Response"
                                                       << "Response.Expires = Now()-1\r\n"
                                                       << 28 << 0;
        QTest::newRow("Response Redirect") << "mnuUnderResp" << 9 << "Response"
                                           << "Response.Redirect(\"http://www.example.com/\")" << 19 << 23;
        QTest::newRow("Response End") << "mnuUnderResp" << 10 << "Response"
                                      << "Response.End\r\n"
                                      << 14 << 0;
        QTest::newRow("Response .") << "mnuUnderResp" << 11 << "Response"
                                    << "Response." << 9 << 0;
        // This item writes parentheses without quotes, so the caret at 16 is between the
        // parentheses; the other three Request items leave it between quotes.
        QTest::newRow("Request Cookies") << "mnuUnderRequestContent" << 0 << "Request"
                                         << "Request.Cookies()" << 16 << 0;
        QTest::newRow("Request Form") << "mnuUnderRequestContent" << 1 << "Request"
                                      << "Request.Form(\"\")" << 14 << 0;
        QTest::newRow("Request QueryString") << "mnuUnderRequestContent" << 2 << "Request"
                                             << "Request.Querystring(\"\")" << 21 << 0;
        QTest::newRow("Request ServerVariables") << "mnuUnderRequestContent" << 3 << "Request"
                                                 << "Request.ServerVariables(\"\")" << 25 << 0;
    }
    void memberItems() {
        QFETCH(QString, array);
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(QString, after);
        QFETCH(int, newStart);
        QFETCH(int, newLength);
        frmEdit* w = testenv::OpenEditor(text);
        // The Create items and the server variables complete a ("") pair: the caret stands after it or
        // between its quotes.
        if (array == "mnuUnderVar") w->txtEdit->SetSelStart(text.size() - 2);
        menuArray(array).at(index)->trigger();
        checkEditor(w, after, newStart, newLength);
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    void executeSelectsTheSqlVariableOfTheOptions() {
        // Set before the action is triggered, because the name is read while the item runs. The
        // selection length follows the name: 6 characters for strSQL.
        gSqlVarName = "strSQL";
        frmEdit* w = testenv::OpenEditor("MyConn");
        mainFrame().mnuUnderConnMeth[2]->trigger();
        checkEditor(w, "MyConn.Execute strSQL", 15, 6);
    }

    void cursorTypeShowsTheCursorMenu() {
        frmEdit* w = testenv::OpenEditor("rs");
        // The choice must be queued first, since the second menu opens and is answered while
        // trigger() runs.
        PopupScript::Queue("mnuUnderCursors(2)");
        mainFrame().mnuUnderProp[7]->trigger();
        // The item writes "rs.CursorType = ", 16 characters, and the item chosen in the second
        // menu adds its 12.
        checkEditor(w, "rs.CursorType = adOpenStatic", 28, 0);
        QCOMPARE(PopupScript::Log().size(), 1);
        QCOMPARE(PopupScript::Log()[0].menu, QString("mnuCursors"));
        QCOMPARE(gMenuCaption, QString("adOpenStatic"));
    }

    void setMenuCaptionsComeFromTheOptions() {
        mdlOptions::LoadOptions(); // nothing stored: the defaults
        // The captions are filled in when the menu is about to show. Emitting the signal by hand
        // does this without opening the menu.
        emit mainFrame().mnuSetVar->aboutToShow();
        QStringList captions;
        for (QAction* a : mainFrame().mnuUnderSet)
            captions << a->text();
        QCOMPARE(captions, (QStringList{"MyConn", "MyRs", "MyFSO", "."}));

        gConnVarName = "cn";
        gRsVarName = "rst";
        gFsoVarName = "objFS";
        // Changed names don't reach the captions until the menu is about to show again, which is
        // why the signal is emitted a second time. The last item keeps its "." whatever the
        // options hold.
        emit mainFrame().mnuSetVar->aboutToShow();
        captions.clear();
        for (QAction* a : mainFrame().mnuUnderSet)
            captions << a->text();
        QCOMPARE(captions, (QStringList{"cn", "rst", "objFS", "."}));
        frmEdit* w = testenv::OpenEditor("Set");
        mainFrame().mnuUnderSet[0]->trigger();
        checkEditor(w, "Set cn = ", 9, 0);
    }

    // The statement goes to the start of the document with a blank before it, wherever the caret
    // was. If the eight characters before the caret are "Response", they are removed. The caret
    // ends at 27, behind "%>" and before the line break.
    void responseBuffer_data() {
        addColumns();
        // "Response" occupies 16 to 24 and is taken out, while the blank before it stays.
        QTest::newRow("after Response in the middle of a page")
            << "<html>\r\n<body>x Response" << 24 << 0 << " <% Response.Buffer=True %>\r\n<html>\r\n<body>x "
            << 27 << 0;
        QTest::newRow("typed in another case")
            << "a RESPONSE" << 10 << 0 << " <% Response.Buffer=True %>\r\na " << 27 << 0;
        // The eight characters before the caret are "ponsible", so nothing is removed although the
        // word starts like "Response".
        QTest::newRow("other text before the caret stays")
            << "<p>Responsible" << 14 << 0 << " <% Response.Buffer=True %>\r\n<p>Responsible" << 27 << 0;
        // With two characters before the caret there is no room for the word, and the text is kept
        // whole.
        QTest::newRow("fewer than eight characters")
            << "ab" << 2 << 0 << " <% Response.Buffer=True %>\r\nab" << 27 << 0;
        QTest::newRow("empty document") << "" << 0 << 0 << " <% Response.Buffer=True %>\r\n" << 27 << 0;
    }
    void responseBuffer() {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, after);
        QFETCH(int, newStart);
        QFETCH(int, newLength);
        frmEdit* w = testenv::OpenEditor(text);
        w->txtEdit->Select(selStart, selLength);
        mainFrame().mnuUnderResp[1]->trigger();
        checkEditor(w, after, newStart, newLength);
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    void menusAndTheirItems() {
        frmMain& f = mainFrame();
        QCOMPARE(f.mnuVar->title(), QString("&Variables"));
        QCOMPARE(f.mnuUnderVar.size(), 35);
        QCOMPARE(f.mnuUnderVar[16]->text(), QString("HTTP_&REFERER"));
        QCOMPARE(f.mnuUnderVar[24]->text(), QString("REMOTE_INDENT"));
        QCOMPARE(f.mnuVBDateTime->title(), QString("DateTime"));
        QCOMPARE(f.mnuCursors->title(), QString("Cursors"));
        QCOMPARE(f.mnuUnderProp[1]->text(), QString("Absol&utePosition"));
        QCOMPARE(f.mnuUnderInfo[0]->text(), QString("Get&AbsolutePathName"));
        // These menus exist for their items and for popping up at the caret, so they must not be
        // visible beforehand.
        for (QMenu* m : {f.mnuVar, f.mnuVBDateTime, f.mnuCursors, f.mnuConnection, f.mnuServer, f.mnuSetVar})
            QVERIFY(!m->isVisible());

        // The caret at 25 is between the quotes, where the chosen variable name will go.
        frmEdit* w = testenv::OpenEditor("Request.ServerVariables(\"\")", 25);
        // An empty choice stands for a menu closed without picking an item: it is logged, but the
        // text must stay as it was.
        PopupScript::Queue("");
        w->DoSVPopup();
        QCOMPARE(PopupScript::Log().size(), 1);
        QCOMPARE(PopupScript::Log()[0].menu, QString("mnuVar"));
        QCOMPARE(PopupScript::Log()[0].visibleItems.size(), 34); // HTTP_REFERER stays hidden
        QVERIFY(!PopupScript::Log()[0].visibleItems.contains("mnuUnderVar(16)"));
        QCOMPARE(w->txtEdit->Text(), QString("Request.ServerVariables(\"\")"));

        // The earlier dismissal left caret and text alone, so the same editor can be used again.
        // The name adds 11 characters, and the caret moves past the quote and the parenthesis: 25
        // + 11 + 2 = 38.
        PopupScript::Queue("mnuUnderVar(22)");
        w->DoSVPopup();
        checkEditor(w, "Request.ServerVariables(\"REMOTE_ADDR\")", 38, 0);
    }

    void menuOpensNextToTheCaret() {
        frmEdit* w = testenv::OpenEditor("first\r\nsecond line", 10);
        const QPoint caret = w->txtEdit->mapToGlobal(w->txtEdit->PosFromChar(10));
        // Subtracting the caret's screen position leaves the menu's offset, so the check doesn't
        // depend on where the window is. The offset is given in twips and converted to pixels for
        // the current screen.
        QCOMPARE(w->CaretMenuPosition() - caret, QPoint(TwipsToPixels(125), TwipsToPixels(200)));
        // Repeats the check on the first line; position 10 was on the second. The offset has to be
        // the same for both.
        w->txtEdit->SetSelStart(0);
        QCOMPARE(w->CaretMenuPosition() - w->txtEdit->mapToGlobal(w->txtEdit->PosFromChar(0)),
                 QPoint(TwipsToPixels(125), TwipsToPixels(200)));
    }

    // The command writes the opening of the call and then pops up its menu for the format. With
    // nothing selected the argument is "date"; selected text becomes the argument and stays
    // selected.
    void formatDateTime_data() {
        addColumns();
        QTest::addColumn<QString>("choice");
        QTest::newRow("Long Date, nothing selected")
            << "x = " << 4 << 0 << "x = FormatDateTime(date, vbLongDate)" << 36 << 0 << "mnuUnderDateTime(0)";
        // The call's opening has 15 characters, so "Now" moves from 4 to 19 and remains selected.
        QTest::newRow("ShortDate over Now") << "x = Now" << 4 << 3 << "x = FormatDateTime(Now, vbShortDate)"
                                            << 19 << 3 << "mnuUnderDateTime(1)";
        // Selected text at position 0 gets a blank before the call, which shifts the selection to
        // 16.
        QTest::newRow("Now at the start")
            << "Now" << 0 << 3 << " FormatDateTime(Now, vbShortTime)" << 16 << 3 << "mnuUnderDateTime(3)";
        // A dismissed menu leaves the call open after the comma. With nothing selected no blank is
        // added, even at position 0.
        QTest::newRow("dismissed, nothing selected")
            << "" << 0 << 0 << "FormatDateTime(date," << 20 << 0 << "";
        QTest::newRow("dismissed over Now")
            << "x = Now" << 4 << 3 << "x = FormatDateTime(Now," << 19 << 3 << "";
    }
    void formatDateTime() {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, after);
        QFETCH(int, newStart);
        QFETCH(int, newLength);
        QFETCH(QString, choice);
        frmEdit* w = testenv::OpenEditor(text);
        w->txtEdit->Select(selStart, selLength);
        PopupScript::Queue(choice);
        w->DoFormatDateTime();
        checkEditor(w, after, newStart, newLength);
        QCOMPARE(PopupScript::Log().size(), 1);
        QCOMPARE(PopupScript::Log()[0].menu, QString("mnuVBDateTime"));
        if (selLength == 0) {
            // All of it, and what is typed next, in the server-code colour.
            for (qsizetype i = selStart; i < after.size(); ++i)
                QCOMPARE(w->txtEdit->ColorAt(i), OleColor(kScript));
            // In both rows without a selection the caret is at the end of the text, so the typed
            // letter lands at after.size() and shows the colour that new text takes on.
            w->txtEdit->SetSelText("z");
            QCOMPARE(w->txtEdit->ColorAt(after.size()), OleColor(kScript));
        }
    }

    // Menu captions mark access keys with "&", which must not get into the code that is written.
    // The command works on the global caption itself, and the last row shows that more than one
    // mark is removed.
    void captionReplace_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("plain");
        QTest::newRow("access key") << "adOpen&Dynamic"
                                    << "adOpenDynamic";
        QTest::newRow("none") << "adOpenDynamic"
                              << "adOpenDynamic";
        QTest::newRow("two") << "a&b&c"
                             << "abc";
    }
    void captionReplace() {
        QFETCH(QString, caption);
        QFETCH(QString, plain);
        frmEdit* w = testenv::OpenEditor("");
        gMenuCaption = caption;
        w->DoCaptionReplace();
        QCOMPARE(gMenuCaption, plain);
    }

    void scriptTextCommands_data() {
        addColumns();
        QTest::addColumn<QString>("command");
        QTest::newRow("Response.Write placeholder, empty document")
            << "" << 0 << 0 << "Response.Write (\"PutDataHere\")\r\n"
            << 17 << 11 << "doResponseWrite";
        // A quote inside a script string is written twice, so the 8 selected characters become 10,
        // and the selection covers them in their doubled form.
        QTest::newRow("Response.Write over say \"hi\"")
            << "x say \"hi\"" << 2 << 8 << "x Response.Write (\"say \"\"hi\"\"\")\r\n"
            << 19 << 10 << "doResponseWrite";
        QTest::newRow("Response.Write at the start") << "Write" << 0 << 5 << " Response.Write (\"Write\")\r\n"
                                                     << 18 << 5 << "doResponseWrite";
        // Each selected line becomes a statement of its own. Afterwards the caret is at the start
        // of the former selection with nothing selected.
        QTest::newRow("DoQuotes over two lines")
            << "a\r\nb" << 0 << 4 << "Response.write (\"a\")\r\nResponse.write (\"b\")" << 0 << 0
            << "DoQuotes";
        // The break at the end of the selection starts another line, an empty one, which gets its
        // own statement.
        QTest::newRow("DoQuotes, selection ending with a break")
            << "a\r\n"
            << 0 << 3 << "Response.write (\"a\")\r\nResponse.write (\"\")" << 0 << 0 << "DoQuotes";
        QTest::newRow("DoQuotes doubles quotes")
            << "x\r\nsay \"hi\"" << 3 << 8 << "x\r\nResponse.write (\"say \"\"hi\"\"\")" << 3 << 0
            << "DoQuotes";
        QTest::newRow("DoQuotes, nothing selected")
            << "ab" << 1 << 0 << "aResponse.write (\"\")b" << 1 << 0 << "DoQuotes";
        // The markers go together with the blanks and line breaks that belong to them. The
        // selection has 8 characters for the opening, 3 for the text and 8 for the closing, and
        // "abc" is what remains.
        QTest::newRow("remove comment markers")
            << "x<%--- \r\nabc\r\n ---%>y" << 1 << 19 << "xabcy" << 1 << 0 << "removeComments";
        QTest::newRow("remove comment markers, nothing selected")
            << "<%--- \r\nabc\r\n ---%>" << 3 << 0 << "<%--- \r\nabc\r\n ---%>" << 3 << 0 << "removeComments";
        // The search runs forward from the caret and selects the 13 characters of the placeholder,
        // which start at 15.
        QTest::newRow("PutIDNameHere after a label at the start")
            << "<asp:Label id=\"PutIDNameHere\" runat=\"server\" />" << 0 << 0
            << "<asp:Label id=\"PutIDNameHere\" runat=\"server\" />" << 15 << 13 << "DoPutIDNameHere";
        // An existing selection is kept, even with a placeholder further on.
        QTest::newRow("PutIDNameHere with a selection")
            << "<b id=\"PutIDNameHere\">" << 1 << 1 << "<b id=\"PutIDNameHere\">" << 1 << 1
            << "DoPutIDNameHere";
        // The caret at 14 is already past the placeholder, and the search doesn't start over from
        // the top.
        QTest::newRow("PutIDNameHere, none after the caret")
            << "PutIDNameHere x" << 14 << 0 << "PutIDNameHere x" << 14 << 0 << "DoPutIDNameHere";
        QTest::newRow("UnASPComment") << "'a\r\n'b" << 0 << 6 << "a\r\nb" << 0 << 0 << "UnASPComment";
    }
    void scriptTextCommands() {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, after);
        QFETCH(int, newStart);
        QFETCH(int, newLength);
        QFETCH(QString, command);
        frmEdit* w = testenv::OpenEditor(text);
        w->txtEdit->Select(selStart, selLength);
        // Commands are looked up by the names in the rows. A name missing from this table would
        // give a null member pointer, so a new command needs an entry here as well as a row.
        const QHash<QString, void (frmEdit::*)()> commands = {
            {"doResponseWrite", &frmEdit::doResponseWrite}, {"DoQuotes", &frmEdit::DoQuotes},
            {"removeComments", &frmEdit::removeComments},   {"DoPutIDNameHere", &frmEdit::DoPutIDNameHere},
            {"UnASPComment", &frmEdit::UnASPComment},
        };
        (w->*commands.value(command))();
        checkEditor(w, after, newStart, newLength);
        // The flag must be down again after the command, including the rows where nothing was
        // changed.
        QVERIFY(!gInsertInProgress);
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    void responseWriteColours() {
        frmEdit* w = testenv::OpenEditor("");
        w->doResponseWrite();
        QCOMPARE(w->txtEdit->ColorAt(0), OleColor(kScript));
        // Position 17 is the first letter of the placeholder, so the string has the same colour as
        // the statement around it.
        QCOMPARE(w->txtEdit->ColorAt(17), OleColor(kScript));

        frmEdit* v = testenv::OpenEditor("a\r\nb");
        v->txtEdit->Select(0, 4);
        v->DoQuotes();
        // The selected lines and the statements written in place of their line breaks.
        const QString& t = v->txtEdit->Text();
        QCOMPARE(v->txtEdit->ColorAt(t.indexOf("a")), OleColor(kScript));
        // Starting the search at 1 skips the first statement, at 0, and finds the one written for
        // the second line.
        QCOMPARE(v->txtEdit->ColorAt(t.indexOf("Response", 1)), OleColor(kScript));
        QCOMPARE(v->txtEdit->ColorAt(t.indexOf("b")), OleColor(kScript));
    }
};

QTEST_MAIN(TestMemberMenus)
#include "test_member_menus.moc"
