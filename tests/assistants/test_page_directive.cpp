// The Page Directives dialog: the directive found at the top of the page (and only there), its
// attributes taken into the boxes and the unmanaged ones kept, the attribute order, Trace and TraceMode,
// Inherits from the classes and namespaces of a code file, the no-class messages, and Cancel giving the
// editor back its caret.
#include "assistants/aspnet/PageDirective.h"
#include "assistants/aspnet/frmPage.h"
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "support/EditorFixture.h"
#include "support/MarkedText.h"
#include "support/ModalAssistant.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;

namespace {

// The dialog opened over text (caret at caret), the steps run while it shows.
frmEdit* openOver(const QString& text, qsizetype caret, const std::function<void(frmPage&)>& steps) {
    frmEdit* w = testenv::OpenEditor(text, caret);
    // QVERIFY leaves its function with a plain return, which cannot compile in one that returns
    // frmEdit*. The void lambda, called on the spot, gives the macro a function it may leave. A
    // failed check therefore ends only the lambda: w still goes back to the test, which runs on
    // although QtTest has already recorded the failure.
    [&] { QVERIFY(testenv::OpenModal<frmPage>("frmPage", steps)); }();
    return w;
}

// A code file in this case's folder.
QString codeFile(const QString& name, const QByteArray& text) {
    // Returns what WriteFile gives back, which the cases hand to the file dialog as the chosen
    // file. The "code" folder is separate from the "current" one, so a start folder taken from
    // gCurrentDir cannot be confused with the folder of the chosen file.
    return testenv::WriteFile(testenv::MakeFolder("code") + '/' + name, text);
}

} // namespace

// QtTest runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for the slot of the same name. init and cleanup run around each row, so neither an editor
// nor the default dialog instance passes from one row to the next.
class TestPageDirective : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }
    // Runs after a failed case too, when a dialog may still be loaded. frmPage keeps one default
    // instance, so without the unload the next case would meet boxes filled by this one.
    void cleanup() {
        frmPage::UnloadDefault();
        testenv::CloseAllEditors();
    }

    void find_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start"); // -1: none
        QTest::addColumn<int>("length");
        QTest::addColumn<QStringList>("attributes"); // as they stand
        // The length counts the delimiters: "<%@ Page " is 9 characters, the Language attribute
        // with its blank 14, Debug with its blank 13 and "%>" 2, which makes 38. The line break
        // and <html> stay outside the range that Apply replaces.
        QTest::newRow("at the top") << "<%@ Page Language=\"VB\" Debug=\"true\" %>\r\n<html>" << 0 << 38
                                    << QStringList{"Language=\"VB\"", "Debug=\"true\""};
        // An unquoted value must end at "%>" even without a blank between, so the attribute is
        // "trace=True" and the length 3 + 4 + 1 + 10 + 2 = 20.
        QTest::newRow("no blank, any case")
            << "<%@page trace=True%><p>" << 0 << 20 << QStringList{"trace=True"};
        // Blanks and line breaks may come before the directive, but start still counts from the
        // beginning of the text: two characters for the break and two blanks give 4.
        QTest::newRow("after blanks and lines") << "\r\n  <%@   PAGE %>" << 4 << 13 << QStringList{};
        // The blank inside 'x y' must not split the value, the blanks around "=" belong to the
        // attribute, and C stands as an attribute without a value.
        QTest::newRow("quotes of either kind, blanks around =")
            << "<%@ Page A = 'x y' B=\"1\" C %>" << 0 << 29 << QStringList{"A = 'x y'", "B=\"1\"", "C"};
        QTest::newRow("further down") << "<html>\r\n<%@ Page Language=\"VB\" %>" << -1 << 0 << QStringList{};
        // "Page" occurs here only inside a quoted value of another directive, so a search for the
        // bare word anywhere in the tag would wrongly accept it.
        QTest::newRow("another directive first")
            << "<%@ Register TagPrefix=\"uc\" src=\"Page.ascx\" %>" << -1 << 0 << QStringList{};
        QTest::newRow("a word that begins with Page") << "<%@ PageX %>" << -1 << 0 << QStringList{};
        QTest::newRow("a blank before @") << "<% @ Page %>" << -1 << 0 << QStringList{};
        // Without a closing "%>" there is no end to measure a length to, so nothing is found
        // rather than the rest of the page being taken.
        QTest::newRow("not closed") << "<%@ Page Language=\"VB\"" << -1 << 0 << QStringList{};
        QTest::newRow("no tag") << "text" << -1 << 0 << QStringList{};
    }
    void find() {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QStringList, attributes);
        const auto found = PageDirective::Find(text);
        QCOMPARE(found.has_value(), start >= 0);
        // Rows with start -1 end here, as there is no value to look into; their length and
        // attribute columns are never compared.
        if (!found) return;
        QCOMPARE(found->start, qsizetype(start));
        QCOMPARE(found->length, qsizetype(length));
        QStringList raw;
        for (const auto& a : found->attributes)
            raw << a.raw;
        // Compares the raw texts, with their own quotes and inner blanks, because Apply writes
        // unmanaged attributes back in just that form.
        QCOMPARE(raw, attributes);
    }

    void declarations_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("classes");
        QTest::addColumn<QStringList>("namespaces");
        // "End Class" and "End Namespace" give no entries: the keyword is searched with its
        // trailing blank, and here a line break follows the word.
        QTest::newRow("VB") << "Namespace Acme\r\n  Public Class Home\r\n    Inherits Page\r\n  End Class\r\n"
                               "End Namespace\r\n"
                            << QStringList{"Home"} << QStringList{"Acme"};
        // The keyword matches in any case, and everything after it up to the line break is taken,
        // so the base class and the brace stay part of the name. A bare LF ends a line as well as
        // CR LF does.
        QTest::newRow("C# with LF lines") << "namespace Acme.Web {\n  public class Home : Page {\n  }\n}\n"
                                          << QStringList{"Home : Page {"} << QStringList{"Acme.Web {"};
        QTest::newRow("the last line without a break")
            << "Class A\r\nClass B" << QStringList{"A", "B"} << QStringList{};
        // No word boundary is asked for and comments are not skipped: "Class " inside "SubClass
        // Helper" matches and yields "Helper".
        QTest::newRow("inside longer words and comments") << "' SubClass Helper\r\n"
                                                          << QStringList{"Helper"} << QStringList{};
        QTest::newRow("none") << "Module M\r\nEnd Module" << QStringList{} << QStringList{};
    }
    void declarations() {
        QFETCH(QString, code);
        QFETCH(QStringList, classes);
        QFETCH(QStringList, namespaces);
        QCOMPARE(PageDirective::Declarations(code, "Class "), classes);
        QCOMPARE(PageDirective::Declarations(code, "Namespace "), namespaces);
    }

    // Opening selects the directive at the top and fills the boxes from it; Apply writes the new one in
    // its place, blue, and the caret stands at the start of the second line.
    void replacesTheDirectiveAtTheTop() {
        // openOver does not serve here, because the steps read the editor through w and openOver
        // returns it only after the dialog has closed.
        const QString page = "<%@ Page Language=\"VB\" Debug=\"true\" %>\r\n<html>";
        frmEdit* w = testenv::OpenEditor(page);
        QVERIFY(testenv::OpenModal<frmPage>("frmPage", [&](frmPage& d) {
            QCOMPARE(w->txtEdit->SelText(), QString("<%@ Page Language=\"VB\" Debug=\"true\" %>"));
            QCOMPARE(d.cboLanguage->Text(), QString("VB"));
            QCOMPARE(d.cboDebug->Text(), QString("true"));
            // Here index 1 is "False" and, for Strict, index 0 is "True". The lists do not all
            // share that order, since Buffering and EnableViewState begin with "False", so an
            // index must be read against its own box.
            d.cboDebug->SetListIndex(1);
            d.cboStrict->SetListIndex(0);
            d.cmdApply->DoClick();
        }));
        QVERIFY(!frmPage::HasInstance());
        // The directive is written with a line break of its own and the page's old break stays
        // behind it. That leaves an empty second line, where the caret stands. The colour goes
        // back to 0 right after "%>", so the rest of the page is not tinted.
        const QString diff = testenv::CompareMarked(
            *w, "«FF0000»<%@ Page Language=\"VB\" Debug=\"False\" Strict=\"True\" %>«0»\r\n|\r\n<html>");
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // A directive that is not the page's first tag is left alone: the new one goes on top.
    void directiveFurtherDownLeftAlone() {
        const QString page = "<html>\r\n<%@ Page Language=\"VB\" %>";
        frmEdit* w = openOver(page, 3, [](frmPage& d) {
            QCOMPARE(d.cboLanguage->Text(), QString());
            d.cmdApply->DoClick();
        });
        // "<%@ Page %>" is 11 characters and its line break 2, so the caret lands at 13. It
        // started at 3, inside <html>, which shows that the text goes to the top of the page and
        // not to the caret.
        QCOMPARE(w->txtEdit->Text(), "<%@ Page %>\r\n" + page);
        QCOMPARE(w->txtEdit->SelStart(), 13);
    }

    // Every box filled: the attributes in the dialog's order, each followed by one blank.
    void attributeOrder() {
        frmEdit* w = openOver("", 0, [](frmPage& d) {
            // The boxes are filled roughly from the last attribute to the first, so the expected
            // text can only come out right if the order is fixed by the dialog and not by the
            // sequence of changes. TraceMode is not set here: choosing Trace "True" picks its
            // first entry.
            d.chkASPCompat->SetValue(vbChecked);
            d.txtErrorPage->SetText("err.aspx");
            d.cboEnableViewState->SetListIndex(0);
            d.cboEnableSessionState->SetListIndex(1);
            d.cboStrict->SetListIndex(1);
            d.cboTrace->SetListIndex(0);
            d.cboDebug->SetListIndex(0);
            d.cboBuffering->SetListIndex(0);
            d.cboLanguage->SetListIndex(1);
            d.cmdApply->DoClick();
        });
        QCOMPARE(w->txtEdit->Text(),
                 QString("<%@ Page Language=\"C#\" Buffering=\"False\" Debug=\"True\" Trace=\"True\" "
                         "TraceMode=\"SortByCategory\" Strict=\"False\" EnableSessionState=\"True\" "
                         "EnableViewState=\"False\" ErrorPage=\"err.aspx\" ASPCompat=\"True\" %>\r\n"));
    }

    // Trace "True" shows TraceMode with its first entry; "False" hides it again, and it is still written.
    void traceAndTraceMode() {
        frmEdit* w = openOver("", 0, [](frmPage& d) {
            QVERIFY(!d.cboTraceMode->Visible());
            QVERIFY(!d.lblTracemode->Visible());
            d.cboTrace->SetListIndex(0);
            QVERIFY(d.cboTraceMode->Visible());
            QVERIFY(d.lblTracemode->Visible());
            QCOMPARE(d.cboTraceMode->Text(), QString("SortByCategory"));
            // Hiding the box does not empty it. Apply goes by the text of TraceMode and not by its
            // visibility, so SortByCategory is written next to Trace="False".
            d.cboTrace->SetListIndex(1);
            QVERIFY(!d.cboTraceMode->Visible());
            d.cmdApply->DoClick();
        });
        QCOMPARE(w->txtEdit->Text(), QString("<%@ Page Trace=\"False\" TraceMode=\"SortByCategory\" %>\r\n"));
    }

    // The code file's classes and namespaces fill the lists; Inherits names the chosen pair, Src the file.
    void inheritsFromACodeFile() {
        // Set before the dialog opens, because the browse button is expected to hand this folder,
        // trailing slash included, to the file dialog as its start folder.
        gCurrentDir = testenv::MakeFolder("current") + '/';
        const QString file = codeFile("home.vb", "Namespace Acme\r\n  Public Class Home\r\n  End Class\r\n"
                                                 "  Public Class Other\r\n  End Class\r\nEnd Namespace\r\n");
        frmEdit* w = openOver("<html>", 0, [&](frmPage& d) {
            // The trailing blank checks two uses of the same text: it is trimmed when the filter
            // is chosen, which gives index 1, but written untouched into the directive as
            // Language="VB ".
            d.cboLanguage->SetText("VB ");
            // The answer has to be queued before the click, since the file dialog opens and
            // returns within DoClick.
            Dialogs::QueueAnswer(Dialogs::Answer::Files({file}));
            d.cmdBrowse(0)->DoClick();
            QCOMPARE(d.cdlEdit.FilterIndex, 1);
            QCOMPARE(d.cdlEdit.InitDir, gCurrentDir);
            QCOMPARE(Dialogs::Log().last().prompt,
                     QString("VB Files (*.vb)|*.vb|C# Files (*.cs)|*.cs|JScript Files (*.js)|*.js|All Files "
                             "(*.*)|*.*"));
            QCOMPARE(d.txtSrc->Text(), QString("home.vb"));
            QCOMPARE(d.cboInherits->ListCount(), 2);
            QCOMPARE(d.cboInherits->Text(), QString("Home"));
            QCOMPARE(d.cboNamespace->Text(), QString("Acme"));
            // Browsing selected the first class, Home. Moving to the second must change only the
            // part after the dot: "Acme" and "Other" give Inherits="Acme.Other".
            d.cboInherits->SetListIndex(1);
            // Src is written only with this box ticked; a name in txtSrc alone is not enough, as
            // inheritsNeedsTheFileBox shows.
            d.chkFile->SetValue(vbChecked);
            d.cmdApply->DoClick();
        });
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        QCOMPARE(w->txtEdit->Text(),
                 QString("<%@ Page Language=\"VB \" Inherits=\"Acme.Other\" Src=\"home.vb\" %>\r\n<html>"));
    }

    // The language picks the code file dialog's filter: exactly "VB", "C#" or "JS" (blanks trimmed).
    void codeFileFilterFollowsTheLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("index");
        QTest::newRow("VB") << "VB" << 1;
        QTest::newRow("C#") << " C# " << 2;
        QTest::newRow("JS") << "JS" << 3;
        QTest::newRow("Jscript leaves it") << "Jscript" << 4;
    }
    void codeFileFilterFollowsTheLanguage() {
        QFETCH(QString, language);
        QFETCH(int, index);
        openOver("", 0, [&](frmPage& d) {
            // Starts from 4, an index that VB, C# and JS never choose. A row that expects 4 thus
            // proves the index was left alone, and the other rows prove that it was moved even
            // though the file dialog was cancelled afterwards.
            d.cdlEdit.FilterIndex = 4;
            d.cboLanguage->SetText(language);
            Dialogs::QueueAnswer(Dialogs::Answer::Cancel());
            d.cmdBrowse(0)->DoClick();
            QCOMPARE(d.cdlEdit.FilterIndex, index);
            QCOMPARE(d.txtSrc->Text(), QString()); // cancelled: nothing changes
            // Cancelling the file dialog leaves the page dialog open, so the steps have to close
            // it themselves before openOver can return.
            d.cmdCancel->DoClick();
        });
    }

    // A code file without classes or namespaces says so for each; no Inherits is written for it.
    void noClassMessages() {
        const QString file = codeFile("m.vb", "Module M\r\nEnd Module\r\n");
        frmEdit* w = openOver("", 0, [&](frmPage& d) {
            Dialogs::QueueAnswer(Dialogs::Answer::Files({file}));
            d.cmdBrowse(0)->DoClick();
            d.cmdApply->DoClick();
        });
        const auto boxes = Dialogs::MessageBoxes();
        // Classes and namespaces are looked for separately, so a file with neither gives two
        // messages, the one about classes first.
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[0].prompt, QString("There were no classess found in the file"));
        QCOMPARE(boxes[1].prompt, QString("There were no Namespaces found in the file"));
        QCOMPARE(boxes[0].title, QString("Webrix"));
        QCOMPARE(boxes[0].buttons, int(vbOKOnly));
        QCOMPARE(w->txtEdit->Text(), QString("<%@ Page %>\r\n"));
    }

    // A class typed without a code file gives no Inherits; with a file and no namespace, the class alone.
    void inheritsNeedsTheFileBox() {
        frmEdit* w = openOver("", 0, [](frmPage& d) {
            d.cboInherits->SetText("Home");
            d.cmdApply->DoClick();
        });
        QCOMPARE(w->txtEdit->Text(), QString("<%@ Page %>\r\n"));
        // The first editor is closed so that the second dialog works on the new one alone. The old
        // w must not be used after this, hence the new assignment.
        testenv::CloseAllEditors();
        w = openOver("", 0, [](frmPage& d) {
            // Only the text of the file box is set and chkFile stays unticked: that is enough for
            // Inherits to be written, while Src is left out. With no namespace chosen the class
            // stands without a leading dot.
            d.txtSrc->SetText("home.vb");
            d.cboInherits->SetText("Home");
            d.cmdApply->DoClick();
        });
        QCOMPARE(w->txtEdit->Text(), QString("<%@ Page Inherits=\"Home\" %>\r\n"));
    }

    // Attributes the dialog does not manage stay (after its own, before "%>"), and so does Inherits unless
    // a code file is chosen.
    void unmanagedAttributesKept_data() {
        QTest::addColumn<bool>("chooseCodeFile");
        QTest::addColumn<QString>("expected");
        // Language moves from second place to first, while AutoEventWireup, CodeFile and Culture
        // keep their order among themselves and their own quoting. Inherits sits in its managed
        // place although its value comes from the old directive.
        QTest::newRow("Inherits kept")
            << false
            << "<%@ Page Language=\"C#\" Inherits=\"Old.Page\" Src=\"old.cs\" AutoEventWireup=\"true\" "
               "CodeFile='x.cs' Culture %>\r\n\r\n<p>";
        // The class entry is the rest of its line, "Home : Page {", and it is joined to the
        // namespace as it stands. The namespace is plain "Acme" because its brace is on the next
        // line of the code file.
        QTest::newRow("Inherits from the code file")
            << true
            << "<%@ Page Language=\"C#\" Inherits=\"Acme.Home : Page {\" Src=\"home.cs\" "
               "AutoEventWireup=\"true\" CodeFile='x.cs' Culture %>\r\n\r\n<p>";
    }
    void unmanagedAttributesKept() {
        QFETCH(bool, chooseCodeFile);
        QFETCH(QString, expected);
        const QString file = codeFile("home.cs", "namespace Acme\n{\n  class Home : Page {\n  }\n}\n");
        frmEdit* w = openOver("<%@ Page AutoEventWireup=\"true\" Language=\"C#\" Inherits=\"Old.Page\" "
                              "CodeFile='x.cs' Src=\"old.cs\" Culture %>\r\n<p>",
                              0, [&](frmPage& d) {
                                  QCOMPARE(d.txtSrc->Text(), QString("old.cs"));
                                  // A Src found in the old directive ticks the box; otherwise
                                  // Apply would drop the attribute from a page that had it.
                                  QCOMPARE(d.chkFile->Value(), int(vbChecked));
                                  if (chooseCodeFile) {
                                      Dialogs::QueueAnswer(Dialogs::Answer::Files({file}));
                                      d.cmdBrowse(0)->DoClick();
                                  }
                                  d.cmdApply->DoClick();
                              });
        QCOMPARE(w->txtEdit->Text(), expected);
    }

    // Trace, ErrorPage and ASPCompat of an old directive come back as they were.
    void oldDirectiveComesBackAlike() {
        // SortByTime is deliberately not the first entry. Setting Trace to "True" picks the first
        // TraceMode, so the old mode has to survive that step while the boxes are filled, or it
        // would come back as SortByCategory.
        const QString old =
            "<%@ Page Trace=\"True\" TraceMode=\"SortByTime\" ErrorPage=\"e.aspx\" ASPCompat=\"True\" %>";
        frmEdit* w = openOver(old, 0, [](frmPage& d) {
            QVERIFY(d.cboTraceMode->Visible());
            d.cmdApply->DoClick();
        });
        QCOMPARE(w->txtEdit->Text(), old + "\r\n");
    }

    void errorPageBrowse() {
        // Only the path matters, so no file is written there. The whole path ends up in the box
        // and the directive, unlike the code file, of which Src keeps just the name.
        const QString page = testenv::MakeFolder("errors") + "/oops.aspx";
        frmEdit* w = openOver("", 0, [&](frmPage& d) {
            Dialogs::QueueAnswer(Dialogs::Answer::Files({page}));
            d.cmdBrowse(1)->DoClick();
            QCOMPARE(Dialogs::Log().last().prompt,
                     QString("ASP Files (*.asp;*.aspx)|*.asp;*.aspx|HTML Files "
                             "(*.htm;*.html)|*.htm;*.html|All Files (*.*)|*.*"));
            QCOMPARE(d.txtErrorPage->Text(), page);
            d.cmdApply->DoClick();
        });
        QCOMPARE(w->txtEdit->Text(), "<%@ Page ErrorPage=\"" + page + "\" %>\r\n");
    }

    // Cancel and Escape give the editor back the selection it had when the dialog opened.
    void cancelRestoresTheCaret_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Escape") << true;
    }
    void cancelRestoresTheCaret() {
        QFETCH(bool, escape);
        const QString page = "<%@ Page Language=\"VB\" %>\r\n<html><body>x</body></html>";
        frmEdit* w = testenv::OpenEditor(page);
        // The directive takes 25 characters, its line break 2 and <html> 6, so 33 is the start of
        // <body>. Position and length both differ from the directive's own selection, which makes
        // a missing restore visible.
        w->txtEdit->Select(33, 4);
        QVERIFY(testenv::OpenModal<frmPage>("frmPage", [&](frmPage& d) {
            QCOMPARE(w->txtEdit->SelStart(), 0); // the directive is selected while the dialog shows
            // Escape goes to an edit field and not to the dialog, as it does for a user who is
            // typing, so the key must still reach the dialog from there.
            if (escape)
                QTest::keyClick(d.txtErrorPage->lineEdit(), Qt::Key_Escape);
            else
                d.cmdCancel->DoClick();
        }));
        QVERIFY(!frmPage::HasInstance());
        QCOMPARE(w->txtEdit->Text(), page);
        QCOMPARE(w->txtEdit->SelStart(), 33);
        QCOMPARE(w->txtEdit->SelLength(), 4);
    }

    void looksAsTheProgramShowsIt() {
        // Creates the default instance without showing it; cleanup unloads it again. List entries
        // count from 0, so List(2) is the third language.
        frmPage& d = frmPage::instance();
        QCOMPARE(d.Caption(), QString("Page Directives"));
        QCOMPARE(d.chkFile->Caption(), QString("Include Src File Name?"));
        QCOMPARE(d.chkASPCompat->Caption(), QString("ASP Compatibility?"));
        QCOMPARE(d.cboLanguage->List(2), QString("Jscript"));
        QCOMPARE(d.cboBuffering->List(0), QString("False"));
        QCOMPARE(d.cboTraceMode->List(1), QString("SortByTime"));
        QCOMPARE(d.cmdBrowse(0)->Caption(), QString("Browse"));
        QVERIFY(!d.rtbPage->Visible());
    }
};

// Supplies main, which creates the application object and runs the slots. The .moc include below
// is needed because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestPageDirective)
#include "test_page_directive.moc"
