// Where the caret stands when a trigger key arrives: the context code and the word found, for HTML,
// server script, ASP.NET controls and directives, .NET code files and .NET code inside pages; the
// dotted word and object variables; declared types; imported namespaces; and the bounded searches on
// a long page.
#include "completion/SchemaFixtures.h"
#include "completion/clsIntellisenseMain.h"
#include "completion/mdlContext.h"
#include "platform/RegExp.h"
#include "settings/Options.h"
#include "support/TestEnv.h"

#include <QtTest>

// The caret is passed twice, both times as the text's length, so it stands after the last
// character. The key is passed apart and is not in the text: "<table" with key 32 asks about a
// space about to follow the name. The code comes back as the result, while the word found is left
// in the global gContextWord.
static qint16 contextAtEnd(const QString& text, qint16 key, clsIntellisenseMain& intel) {
    return mdlContext::GetContext(text, qint32(text.size()), qint32(text.size()), key, intel);
}

// Lower case, joined by commas, with no comma at the end, so the import rows can give their
// additions as ",system.data" and have them appended to this as it stands. The comparison is of
// the whole string, so the order of the names counts too.
static const QString kDefaultNameSpaces =
    "system,system.collections,system.collections.specialized,system.configuration,system.io,system.text,"
    "system.text.regularexpressions,system.web,system.web.caching,system.web.security,"
    "system.web.sessionstate,system.web.ui,system.web.ui.htmlcontrols,system.web.ui.webcontrols";

class TestContext : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    // Qt Test runs this before every test function and every data row. gContextWord is a global,
    // so without the clearing a word left by one row could satisfy the check of the next.
    void init() {
        testenv::ResetCase();
        mdlOptions::LoadOptions();
        gContextWord.clear();
    }

    void contextCodes_data() {
        // Handed to fixtures::SetSwitches, which sets the kind of document: "" for a plain page,
        // "aspnet" for an ASP.NET page, "vb" and "cs" for code files. The same text can give
        // another code in another mode.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        // Character codes of the trigger keys: 32 space, 46 ".", 58 ":", 60 "<", 62 ">".
        QTest::addColumn<int>("key");
        // The codes as these rows use them: 1 in open values, strings, comments and a few dead
        // ends; 2 in page text; 3 in an open tag; 4 in "<%" script; 5 in a control tag; 6 in .NET
        // code; 7 on a directive's name; 8 right after "<%@"; 9 after the import keyword.
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("word"); // "*": not checked

        QTest::newRow("start of text") << ""
                                       << "" << 60 << 2 << "*";
        QTest::newRow("position 1") << ""
                                    << "a" << 60 << 2 << "*";
        QTest::newRow("text after a tag") << ""
                                          << "<p>hello" << 60 << 2 << "";
        QTest::newRow("tag name then space") << ""
                                             << "<table" << 32 << 3 << "table";
        QTest::newRow("tag name any case") << ""
                                           << "<TABLE" << 32 << 3 << "TABLE";
        QTest::newRow("equals then space") << ""
                                           << "<table border=" << 32 << 1 << "table";
        // The key decides here: the same text gives 1 for a space, where a value is still due, but
        // 3 for ">", which ends the tag.
        QTest::newRow("equals then >") << ""
                                       << "<table border=" << 62 << 3 << "table";
        QTest::newRow("open double-quoted value") << ""
                                                  << "<table border=\"1" << 32 << 1 << "";
        QTest::newRow("open single-quoted value") << ""
                                                  << "<table border='1" << 32 << 1 << "";
        QTest::newRow("closed value") << ""
                                      << "<table border=\"1\"" << 32 << 3 << "table";
        QTest::newRow("heading keeps its digit") << ""
                                                 << "<h1 class=\"x\"" << 62 << 3 << "h1";
        // The ">" between the quotes must not end the tag, or the caret would count as standing in
        // page text (2) and the word "a" would be lost.
        QTest::newRow("> inside a value") << ""
                                          << "<a title=\"x>y\" href" << 32 << 3 << "a";
        QTest::newRow("inline block in a value") << ""
                                                 << "<input value=\"<%=x%>\"" << 32 << 3 << "input";
        QTest::newRow("inline block in a tag") << ""
                                               << "<input <%=x%>" << 32 << 3 << "input";
        QTest::newRow("tag over lines") << ""
                                        << "<td\r\n  class=\"a\"\r\n"
                                        << 32 << 3 << "td";
        QTest::newRow("after a closed tag") << ""
                                            << "<table>\r\n<tr>" << 32 << 2 << "";
        // The colon is still to come, so "asp" has to be known as a control prefix from the bare
        // name; the next row shows that another name before a colon gives 1.
        QTest::newRow("asp then colon") << ""
                                        << "<asp" << 58 << 5 << "asp";
        QTest::newRow("other tag then colon") << ""
                                              << "<foo" << 58 << 1 << "foo";
        QTest::newRow("control tag") << ""
                                     << "<asp:TextBox" << 32 << 5 << "asp:TextBox";
        QTest::newRow("control tag then >") << ""
                                            << "<asp:TextBox id=\"t\"" << 62 << 5 << "asp:TextBox";
        QTest::newRow("server script") << ""
                                       << "<% Response" << 46 << 4 << "*";
        QTest::newRow("script after a closed block") << ""
                                                     << "<% a %><% b" << 32 << 4 << "*";
        QTest::newRow("tag after a closed block") << ""
                                                  << "<% a %> <b" << 32 << 3 << "b";
        // The first "%>" closes the block even between script quotes, so the caret is back in page
        // text. An end tag in a string inside a script element is treated the other way, see "end
        // tag in a string" below.
        QTest::newRow("%> in a script string ends the block") << ""
                                                              << "<% x = \"a%>\" " << 32 << 2 << "*";
        QTest::newRow("comment in script") << ""
                                           << "<%\r\nx = 1 ' note" << 32 << 1 << "*";
        QTest::newRow("string in script") << ""
                                          << "<% x = \"abc" << 32 << 1 << "*";
        QTest::newRow("closed string in script") << ""
                                                 << "<% x = \"abc\" & y" << 32 << 4 << "*";
        // The comment ends with its block although both blocks share a line. Were the apostrophe
        // looked for from the start of the line, y would count as commented out and give 1 instead
        // of 4.
        QTest::newRow("comment before %> on the line") << ""
                                                       << "<% ' x %><% y" << 32 << 4 << "*";
        // Without the ASP.NET switch "<%@" is read as any other "<%" block; the same text gives 7
        // and the word "Page" in "aspnet" mode below.
        QTest::newRow("directive without ASP.NET") << ""
                                                   << "<%@ Page" << 32 << 4 << "*";

        QTest::newRow("right after <%@") << "aspnet"
                                         << "<%@" << 32 << 8 << "*";
        QTest::newRow("directive name") << "aspnet"
                                        << "<%@ Page" << 32 << 7 << "Page";
        QTest::newRow("directive name after a tab") << "aspnet"
                                                    << "<%@\tImport" << 32 << 7 << "Import";
        QTest::newRow("directive value") << "aspnet"
                                         << "<%@ Page Language=\"V" << 32 << 1 << "*";
        // The space after "<%@" is already typed, so this is no longer the spot that gives 8, and
        // there is no name yet that would give 7.
        QTest::newRow("directive without name") << "aspnet"
                                                << "<%@ " << 32 << 1 << "*";
        QTest::newRow("block after a directive") << "aspnet"
                                                 << "<%@ Page %>\r\n<% x" << 32 << 4 << "*";
        QTest::newRow("control in a page") << "aspnet"
                                           << "<%@ Page %>\r\n<asp:Label" << 32 << 5 << "asp:Label";
        // A "<%#" block counts as .NET code (6), not as the script code (4) that a plain "<%"
        // block gives.
        QTest::newRow("binding block") << "aspnet"
                                       << "<%# Container" << 46 << 6 << "Container";
        QTest::newRow("string in a binding block") << "aspnet"
                                                   << "<%# Eval(\"x" << 46 << 1 << "*";
        QTest::newRow("closed binding block") << "aspnet"
                                              << "<%# x %> <b" << 32 << 3 << "b";
        QTest::newRow("server script tag")
            << "aspnet"
            << "<script runat=\"server\">\r\nSub X()\r\n ds" << 46 << 6 << "ds";
        QTest::newRow("closed script tag") << "aspnet"
                                           << "<script runat=\"server\">x</script>\r\n<p>" << 60 << 2 << "*";
        // The quoted "</script>" is part of a string, so the element stays open and y is still
        // code. Taking it for the end tag would give the answer for page text.
        QTest::newRow("end tag in a string") << "aspnet"
                                             << "<script>\r\nx = \"</script>\" & y" << 32 << 6 << "y";
        QTest::newRow("string in a script tag") << "aspnet"
                                                << "<script>\r\nx = \"a" << 32 << 1 << "*";

        // At position 1 the answer is 1 even for a letter before a dot; the member row further
        // down starts with a line break, which keeps its caret clear of this case.
        QTest::newRow("code file position 1") << "vb"
                                              << "x" << 46 << 1 << "*";
        QTest::newRow("imports keyword") << "vb"
                                         << "Imports" << 32 << 9 << "Imports";
        QTest::newRow("using keyword") << "cs"
                                       << "using" << 32 << 9 << "using";
        // The import keyword depends on the language: "Imports" gives 9 in a VB file but is an
        // ordinary word in a C# file, where "using" takes its place.
        QTest::newRow("imports in C#") << "cs"
                                       << "Imports" << 32 << 6 << "Imports";
        QTest::newRow("string in code") << "vb"
                                        << "x = \"abc" << 46 << 1 << "*";
        QTest::newRow("comment in code") << "vb"
                                         << "x = 1 ' ds" << 46 << 1 << "*";
        QTest::newRow("as then space") << "vb"
                                       << "Dim x As" << 32 << 6 << "As";
        QTest::newRow("member of a name") << "vb"
                                          << "\r\nfoo" << 46 << 6 << "foo";
    }
    void contextCodes() {
        QFETCH(QString, mode);
        QFETCH(QString, text);
        QFETCH(int, key);
        QFETCH(int, context);
        QFETCH(QString, word);
        clsIntellisenseMain intel;
        fixtures::SetSwitches(intel, mode);
        QCOMPARE(int(contextAtEnd(text, key, intel)), context);
        // "*" marks rows where just the code matters. An empty word is a real expectation: it says
        // that gContextWord must be left empty.
        if (word != "*") QCOMPARE(gContextWord, word);
    }

    void caretInsideTheText() {
        // Only the text before the caret counts.
        clsIntellisenseMain intel;
        fixtures::SetSwitches(intel, "");
        const QString text = "<table border=\"1\" >rest";
        // Position 6 is right after "<table", so the tag is open and its name is the word,
        // whatever follows.
        QCOMPARE(int(mdlContext::GetContext(text, 6, 6, 32, intel)), 3);
        QCOMPARE(gContextWord, QString("table"));
        // Position 16 is after the 1 and before its closing quote, so the value is still open
        // although the quote stands next in the text.
        QCOMPARE(int(mdlContext::GetContext(text, 16, 16, 32, intel)), 1);
    }

    void previousStatement_data() {
        QTest::addColumn<QString>("text");
        // Set by hand on the object before the call, not worked out from the text, which lets a
        // row pair a text with a context it would not normally have.
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("word");
        // In script (context 4) a lone word that is a known variable name is replaced by its
        // object's type in gContextWord, while strPrevStatement keeps the name as typed. The case
        // of the letters does not matter, as MYCONN below shows.
        QTest::newRow("recordset variable") << "<% myrs" << 4 << "myrs"
                                            << "ADODB.Recordset";
        QTest::newRow("file system variable") << "<% set f = MyFSO" << 4 << "MyFSO"
                                              << "Scripting.FileSystemObject";
        QTest::newRow("connection variable") << "<%\r\nMYCONN" << 4 << "MYCONN"
                                             << "ADODB.Connection";
        QTest::newRow("mail variable") << "<% objcdo" << 4 << "objcdo"
                                       << "CDONTS.NewMail";
        // The same text as the first row, but under context 6 the name is left as it is: the
        // variable names count in server script and not in .NET code.
        QTest::newRow("outside server script") << "<% myrs" << 6 << "myrs"
                                               << "myrs";
        QTest::newRow("dotted word") << "<% x = rs.Fields" << 4 << "rs.Fields"
                                     << "Fields";
        // Once a dot follows, the word is the part after the last dot, so the variable's name in
        // front is not turned into a type.
        QTest::newRow("variable then member") << "<% MyRs.Fields" << 4 << "MyRs.Fields"
                                              << "Fields";
        QTest::newRow("leading digit") << "<% 1abc" << 4 << "abc"
                                       << "abc";
        QTest::newRow("ends in a dot") << "<% x.y." << 4 << "x.y."
                                       << "";
        QTest::newRow("no word") << "<% x = (" << 4 << ""
                                 << "";
        // The text holds a letter, yet with the caret at 1 both results come out empty.
        QTest::newRow("caret below 2") << "a" << 4 << ""
                                       << "";
    }
    void previousStatement() {
        QFETCH(QString, text);
        QFETCH(int, context);
        QFETCH(QString, statement);
        QFETCH(QString, word);
        clsIntellisenseMain intel;
        intel.currentContext = context;
        // Both results start as "old", so the rows expecting an empty string prove that the
        // routine clears them and does not merely leave them alone.
        intel.strPrevStatement = "old";
        gContextWord = "old";
        mdlContext::GetPreviousStatement(text, qint32(text.size()), intel);
        QCOMPARE(intel.strPrevStatement, statement);
        QCOMPARE(gContextWord, word);
    }

    // Each text ends in a variable name and the key is a dot. GetContext gives 6 and replaces the
    // name in gContextWord by the type it was declared with, the type whose members would follow
    // the dot.
    void declaredTypes_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("word");
        QTest::newRow("local As New")
            << "vb"
            << "Imports System\r\nPublic Sub Foo()\r\n  Dim ds As New DataSet\r\n  ds"
            << "DataSet";
        // The type stands after b but holds for the whole list, so a is a String as well.
        QTest::newRow("second in a list") << "vb"
                                          << "\r\nSub A()\r\n  Dim a, b As String\r\n  a"
                                          << "String";
        // A Dim without As yields "Object", which differs from a name with no declaration at all:
        // that one comes back unchanged, as the next row shows.
        QTest::newRow("without As") << "vb"
                                    << "\r\nDim rs\r\nrs"
                                    << "Object";
        QTest::newRow("not declared") << "vb"
                                      << "\r\nDim x As Integer\r\nfoo"
                                      << "foo";
        // The caret is in B, so the String declared inside A is out of scope although it is the
        // nearer declaration; the module-level one is used.
        QTest::newRow("module level before the procedures")
            << "vb"
            << "\r\nPrivate conn As SqlConnection\r\nSub A()\r\n Dim conn As String\r\nEnd Sub\r\nSub "
               "B()\r\n conn"
            << "SqlConnection";
        // Here both declarations are in reach, and the local one hides the module-level one.
        QTest::newRow("local in the last procedure")
            << "vb"
            << "\r\nPrivate conn As SqlConnection\r\nSub B()\r\n Dim conn As String\r\n conn"
            << "String";
        QTest::newRow("in a server script tag") << "aspnet"
                                                << "<script runat=\"server\">\r\nDim tb As TextBox\r\n tb"
                                                << "TextBox";
        // The search for a declaration starts at the script tag that holds the caret, so the Dim
        // in the page text before it is not found and the name comes back as typed.
        QTest::newRow("declaration before the script tag does not count")
            << "aspnet"
            << "\r\nDim tb As TextBox\r\n<script runat=\"server\">\r\n tb"
            << "tb";
    }
    void declaredTypes() {
        QFETCH(QString, mode);
        QFETCH(QString, text);
        QFETCH(QString, word);
        clsIntellisenseMain intel;
        fixtures::SetSwitches(intel, mode);
        QCOMPARE(int(contextAtEnd(text, 46, intel)), 6);
        QCOMPARE(gContextWord, word);
    }

    void importLinesFillTheNamespaceList_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        // What the text adds after the default list, with its leading comma. Names are stored in
        // lower case, and the first row also allows two spaces after the keyword.
        QTest::addColumn<QString>("added");
        QTest::newRow("VB") << "vb"
                            << "Imports System.Data\r\nImports  System.Xml\r\nDim x As"
                            << ",system.data,system.xml";
        QTest::newRow("tab after the keyword") << "vb"
                                               << "Imports\tSystem.Data\r\nDim x As"
                                               << ",system.data";
        // System.IO is in the default list in lower case, so the comparison must ignore case or
        // the name would be listed twice.
        QTest::newRow("already a default") << "vb"
                                           << "Imports System.IO\r\nDim x As"
                                           << "";
        QTest::newRow("C#") << "cs"
                            << "using System.Data;\r\nclass A { void F() { x as"
                            << ",system.data";
        // The two directives differ in the case of the attribute, the kind of quotes and the space
        // before "%>"; each must still add its namespace.
        QTest::newRow("page directives")
            << "aspnet"
            << "<%@ Import Namespace=\"System.Data\" %>\r\n<%@ Import namespace='System.Xml'%>\r\n"
               "<script runat=\"server\">\r\nDim x As"
            << ",system.data,system.xml";
    }
    void importLinesFillTheNamespaceList() {
        QFETCH(QString, mode);
        QFETCH(QString, text);
        QFETCH(QString, added);
        clsIntellisenseMain intel;
        fixtures::SetSwitches(intel, mode);
        // GetContext has to rebuild the list from the defaults at each call: were it to add to
        // what is there, "stale" would remain and the comparison would fail.
        intel.AddNameSpace("stale");
        QCOMPARE(int(contextAtEnd(text, 32, intel)), 6);
        QCOMPARE(intel.GetNameSpaces(), kDefaultNameSpaces + added);
    }

    void scriptTagPositions() {
        // The result is the one-based position just after the ">" of the opening tag:
        // "<p><script>" is 11 characters long, so x is at 12.
        QCOMPARE(mdlContext::CheckInScriptTag("<p><script>x", 12, 12), 12);
        const QString typed = "<script type=\"a>b\">\r\nx";
        // The tag is 19 characters long, giving 20. Stopping at the ">" inside the quoted value
        // would give 17.
        QCOMPARE(mdlContext::CheckInScriptTag(typed, qint32(typed.size()), qint32(typed.size())), 20);
        // 0 means that the caret is in no open script element, here because the end tag comes
        // before it.
        QCOMPARE(mdlContext::CheckInScriptTag("<script>x</script> y", 20, 20), 0);
        QCOMPARE(mdlContext::CheckInScriptTag("no script", 9, 9), 0);
    }

    void stringsAndComments_data() {
        QTest::addColumn<QString>("text");
        // A one-based position where the scan begins. The row "quote inside a string" depends on
        // this: were position 1 the second character, the opening quote would be skipped and the
        // apostrophe would look like a comment.
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("result");
        QTest::newRow("open string") << "a \"b" << 0 << true;
        QTest::newRow("closed string") << "a \"b\" c" << 1 << false;
        QTest::newRow("comment") << "a ' b" << 1 << true;
        QTest::newRow("quote inside a string") << "\"it's\"" << 1 << false;
        // The scan knows nothing of what stands before its start: beginning at the a, it misses
        // the opening quote and reports plain code.
        QTest::newRow("start after the quote") << "\"abc" << 2 << false;
    }
    void stringsAndComments() {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(bool, result);
        QCOMPARE(mdlContext::IsInStringOrComment(text, start, qint32(text.size())), result);
    }

    // The tag search looks at the end of a long page only; the answers are those of a search of the
    // whole text before the caret.
    void longPageGivesTheWholeTextAnswers_data() {
        QTest::addColumn<QString>("ending");
        QTest::newRow("open tag") << "<td class=\"c\" ";
        QTest::newRow("open value") << "<td class=\"c";
        QTest::newRow("text") << "<td>text ";
        QTest::newRow("value holding >") << "<a title=\"1 > 0\" ";
        QTest::newRow("inline blocks") << "<input value=\"<%=rs(\"a\")%>\" <%=b%> ";
    }
    void longPageGivesTheWholeTextAnswers() {
        QFETCH(QString, ending);
        QString page = "<html><body>\r\n";
        // The filler is made to mislead a search that starts midway: single and double quotes,
        // "%>" inside tags, and the lone apostrophe of "don't", which would upset any pairing of
        // quotes begun at the wrong place.
        while (page.size() < 400000)
            page += "<tr><td class=\"row\" title='it is'><%= rs(\"name\") %></td><td>don't</td></tr>\r\n";
        page += ending;

        clsIntellisenseMain intel;
        fixtures::SetSwitches(intel, "");
        const qint16 context = contextAtEnd(page, 32, intel);
        const QString word = gContextWord;

        vb::RegExp openTag, openValue;
        openTag.IgnoreCase = openValue.IgnoreCase = true;
        openTag.Global = openValue.Global = true;
        // An open tag reaching to the end of the text: after the name come inline blocks, complete
        // quoted values and other characters, but no bare ">" and no unpaired quote. For the
        // ending <td class="c" it matches and gives "td".
        openTag.Pattern = R"(<[a-z:]+(\s|<%.*?%>|[^\"\'><\s]|\"[^\"]*\"|\'[^\']*\')*$)";
        // The same, except that the text must end in a quote not yet closed, as in <td class="c
        // without its last quote.
        openValue.Pattern = R"(<[a-z:]+(<%.*?%>|[^\"\'><]|\"[^\"]*\"|\'[^\']*\')+\s*(\"[^\"]*|\'[^\']*)$)";
        const vb::MatchCollection tags = openTag.Execute(page);
        // An open value gives 1 and page text 2; a match of the open tag pattern then overrides
        // either with 3. The expected word stays empty unless a tag matched.
        qint16 expected = openValue.Test(page) ? 1 : 2;
        QString expectedWord;
        if (!tags.isEmpty()) {
            expected = 3;
            // Skips the "<" and takes letters, digits and colons up to the first other character,
            // so that a heading would keep its digit although the pattern's name part has letters
            // and colons alone.
            for (QChar c : tags[0].Value.mid(1)) {
                if (!c.isLetterOrNumber() && c != u':') break;
                expectedWord += c;
            }
        }
        QCOMPARE(context, expected);
        QCOMPARE(word, expectedWord);
    }
};

// The test class is declared in this source file, so the moc output included below is needed for
// its Q_OBJECT code to be compiled and linked.
QTEST_MAIN(TestContext)
#include "test_context.moc"
