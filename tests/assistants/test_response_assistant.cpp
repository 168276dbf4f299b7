// The Response assistant: every member with and without the script delimiters and the line break, the
// placeholder of the statement just written selected, Buffer at the top of the page (after a leading
// directive line), the recordset field forms and an unknown member; opened by the ASP menu (modal).
#include "assistants/server/frmResponse.h"
#include "base/Globals.h"
#include "database/mdlConnection.h"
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

const QString kAddress = frmMain::kRedirectAddress;

struct Choice {
    QString member; // picked from the list, or typed when it names no member
    bool tags = true;
    bool lineBreak = false;
    Choice(QString m, bool t = true, bool lb = false) : member(std::move(m)), tags(t), lineBreak(lb) {}
};

// The ASP menu's Response with the choices made, then Apply.
void applyResponse(const Choice& c) {
    QueueModalScript("frmResponse", [c](Form& f) {
        auto& r = static_cast<frmResponse&>(f);
        const int i = frmResponse::Members().indexOf(c.member);
        if (i >= 0)
            r.cboResponse->SetListIndex(i);
        else
            r.cboResponse->SetText(c.member);
        r.chkLineBreak->SetValue(c.lineBreak ? vbChecked : vbUnchecked);
        r.chkASPTags->SetValue(c.tags ? vbChecked : vbUnchecked);
        r.cmdApply->DoClick();
    });
    frmMain::instance().DispatchCommandTool("miResponse");
    QVERIFY(!frmResponse::HasInstance()); // closed and released
}

// The expected text with the placeholder marked as selected, or the caret after it.
QString marked(const QString& text, const QString& placeholder) {
    if (placeholder.isEmpty()) return text + "|";
    const qsizetype at = text.indexOf(placeholder);
    return text.left(at) + "[" + placeholder + "]" + text.mid(at + placeholder.size());
}

} // namespace

class TestResponseAssistant : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        testenv::Init();
        frmMain::instance();
    }
    void init() {
        testenv::ResetCase();
        gCurrentRsName.clear();
    }
    void cleanup() {
        frmResponse::UnloadDefault();
        testenv::CloseAllEditors();
    }

    void defaults() {
        testenv::OpenEditor("x");
        frmResponse& r = frmResponse::instance();
        QCOMPARE(r.Caption(), QString("Response Object"));
        QCOMPARE(r.cboResponse->ListCount(), 13);
        QCOMPARE(r.cboResponse->Text(), QString("Write"));
        QCOMPARE(r.chkASPTags->Value(), int(vbChecked));
        QCOMPARE(r.chkASPTags->Caption(), QString("Include ASP Open && Close Tags?"));
        QCOMPARE(r.chkLineBreak->Value(), int(vbUnchecked));
        QCOMPARE(r.chkRSInclude->Value(), int(vbChecked));
        QVERIFY(r.txtRSName->Enabled());
        QVERIFY(r.cboFieldnames->Enabled());
        QCOMPARE(r.cboFieldnames->Text(), QString("Put FieldName Here"));
        QVERIFY(r.KeyPreview());
        // Its right edge at the main frame's width, 4000 twips from the top.
        QVERIFY(qAbs(r.Top() - 4000) <= 15); // to the pixel
        QVERIFY(qAbs(r.Left() + r.Width() - frmMain::instance().Width()) <= 15);
        // Another member disables the recordset boxes; delimiters off disable the line break box.
        r.cboResponse->SetListIndex(1);
        QCOMPARE(r.chkRSInclude->Value(), int(vbUnchecked));
        QVERIFY(!r.txtRSName->Enabled());
        QVERIFY(!r.cboFieldnames->Enabled());
        r.chkRSInclude->SetValue(vbChecked);
        QVERIFY(r.txtRSName->Enabled());
        r.chkASPTags->SetValue(vbUnchecked);
        QVERIFY(!r.chkLineBreak->Enabled());
        r.chkASPTags->SetValue(vbChecked);
        QVERIFY(r.chkLineBreak->Enabled());
    }

    // Every member, each way, written over the selection; its placeholder selected.
    void members_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<bool>("tags");
        QTest::addColumn<bool>("lineBreak");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("placeholder");
        struct Row {
            const char* member;
            QString plain, tagged; // {LB} stands for the line break's text
            QString placeholder;
        };
        const Row rows[] = {
            {"Write", "Response.Write \"PutDataHere\"\r\n", "<% Response.Write \"PutDataHere\" %>{LB}",
             "PutDataHere"},
            {"Redirect", "Response.Redirect(\"" + kAddress + "\")",
             "<% Response.Redirect(\"" + kAddress + "\")%>{LB}", kAddress},
            {"Flush", "Response.Flush \r\n", "<% Response.Flush %>\r\n", ""},
            {"Clear", "Response.Clear \r\n", "<% Response.Clear %>\r\n", ""},
            {"End", "Response.End \r\n{LB}", "<% Response.End %>\r\n{LB}", ""},
            {"Expires", "Response.Expires = 0\r\n", "<% Response.Expires = 0 %>\r\n", ""},
            {"ExpiresAbsolute", "Response.Expires = #1/1/2000 00:00:00#",
             "<% Response.Expires = #1/1/2000 00:00:00# %>{LB}", "1/1/2000 00:00:00"},
            {"ExpiresAbsolute Now()-1", "Response.Expires = Now()-1\r\n",
             "<% Response.Expires = Now()-1 %>\r\n{LB}", ""},
            {"ContentType", "Response.ContentType = \"text/HTML\"\r\n{LB}",
             "<% Response.ContentType = \"text/HTML\" %>\r\n{LB}", "text/HTML"},
            {"Cookies", "Response.Cookies(\"mycookie\")(\"type\") = value\r\n{LB}",
             "<% Response.Cookies(\"mycookie\")(\"type\") = value %>\r\n{LB}", ""},
            {"IsClientConnected", "Response.IsClientConnected ( )\r\n{LB}",
             "<% Response.IsClientConnected ( ) %>\r\n{LB}", ""},
            {"PICS", "Response.PICS (PICSLabel)\r\n{LB}", "<% Response.PICS (PICSLabel) %>\r\n{LB}",
             "PICSLabel"},
        };
        for (const Row& r : rows)
            for (bool tags : {false, true})
                for (bool lb : {false, true}) {
                    QString text = tags ? r.tagged : r.plain;
                    text.replace("{LB}", lb ? "<br> " : "");
                    QTest::addRow("%s, %s, %s", r.member, tags ? "tags" : "no tags", lb ? "<br>" : "no <br>")
                        << QString(r.member) << tags << lb << text << r.placeholder;
                }
    }
    void members() {
        QFETCH(QString, member);
        QFETCH(bool, tags);
        QFETCH(bool, lineBreak);
        QFETCH(QString, written);
        QFETCH(QString, placeholder);
        // The page holds the placeholders already, earlier and in other letter case: the new ones count.
        const QString before = "«0»putdatahere text/html picslabel 1/1/2000 00:00:00 " + kAddress + "\r\n";
        frmEdit* w = testenv::OpenMarked(before + "[old]\r\nend");
        applyResponse({member, tags, lineBreak});
        testenv::ExpectMarked(*w, before + marked(written, placeholder) + "\r\nend");
        QVERIFY(w->objDocument().Changed);
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    // Buffer goes to the top of the page, or after a leading directive line, which stays first.
    void buffer_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("lineBreak");
        QTest::addColumn<QString>("expected");
        const QString buffer = "<% Response.Buffer= true%>";
        QTest::newRow("caret in the middle")
            << "<html>\r\n<bo|dy>" << false << buffer + "\r\n|<html>\r\n<body>";
        QTest::newRow("with the line break") << "<html>|" << true << buffer + "<br> \r\n|<html>";
        QTest::newRow("after a directive")
            << "<%@ LANGUAGE=\"VBSCRIPT\" %>\r\n<html>\r\n|x" << false
            << "<%@ LANGUAGE=\"VBSCRIPT\" %>\r\n" + buffer + "\r\n|<html>\r\nx";
        QTest::newRow("after the header command's blank and directive")
            << " <%@ LANGUAGE=\"VBSCRIPT\" %>\r\nx|" << false
            << " <%@ LANGUAGE=\"VBSCRIPT\" %>\r\n" + buffer + "\r\n|x";
        QTest::newRow("a page that is only the directive")
            << "<%@ Language=VBScript %>|" << false << "<%@ Language=VBScript %>\r\n" + buffer + "\r\n|";
        QTest::newRow("an empty page") << "" << false << buffer + "\r\n|";
    }
    void buffer() {
        QFETCH(QString, start);
        QFETCH(bool, lineBreak);
        QFETCH(QString, expected);
        for (bool tags : {true, false}) { // delimiters or not, the same line
            frmEdit* w = testenv::OpenMarked(start);
            applyResponse({"Buffer=True", tags, lineBreak});
            testenv::ExpectMarked(*w, expected);
        }
    }

    void recordsetField_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<bool>("include");
        QTest::addColumn<bool>("lineBreak");
        QTest::addColumn<QString>("written");
        QTest::newRow("inside the output delimiters")
            << "Write" << true << false << "<%=MyRs(\"Put FieldName Here\")%>";
        QTest::newRow("with the line break")
            << "Write" << true << true << "<%=MyRs(\"Put FieldName Here\")%><br> ";
        QTest::newRow("as a Response.write line")
            << "Write" << false << true << "Response.write MyRs(\"Put FieldName Here\")\r\n";
        // Redirect unticks the recordset box but keeps its name: the field line is written.
        QTest::newRow("another member with the name kept")
            << "Redirect" << true << false << "Response.write MyRs(\"Put FieldName Here\")\r\n";
    }
    void recordsetField() {
        QFETCH(QString, member);
        QFETCH(bool, include);
        QFETCH(bool, lineBreak);
        QFETCH(QString, written);
        frmEdit* w = testenv::OpenMarked("a|b");
        QueueModalScript("frmResponse", [=](Form& f) {
            auto& r = static_cast<frmResponse&>(f);
            r.txtRSName->SetText("MyRs");
            r.chkLineBreak->SetValue(lineBreak ? vbChecked : vbUnchecked);
            r.cboResponse->SetListIndex(frmResponse::Members().indexOf(member));
            if (!include) r.chkRSInclude->SetValue(vbUnchecked);
            r.cmdApply->DoClick();
        });
        frmMain::instance().DispatchCommandTool("miResponse");
        testenv::ExpectMarked(*w, "a" + written + "|b");
        // The name is kept for the next visit.
        QCOMPARE(gCurrentRsName, QString("MyRs"));
        QCOMPARE(frmResponse::instance().txtRSName->Text(), QString("MyRs"));
    }

    // Apply stores the recordset box, also when it is empty.
    void applyStoresAnEmptyRecordsetName() {
        gCurrentRsName = "OldRs";
        frmEdit* w = testenv::OpenEditor("");
        QueueModalScript("frmResponse", [](Form& f) {
            auto& r = static_cast<frmResponse&>(f);
            QCOMPARE(r.txtRSName->Text(), QString("OldRs"));
            r.txtRSName->SetText("");
            r.cboResponse->SetListIndex(2);
            r.cmdApply->DoClick();
        });
        frmMain::instance().DispatchCommandTool("miResponse");
        QCOMPARE(w->txtEdit->Text(), QString("<% Response.Flush %>\r\n"));
        QCOMPARE(gCurrentRsName, QString());
    }

    void unknownMemberWritesNothing() {
        frmEdit* w = testenv::OpenEditor("page", 2);
        applyResponse({"Nothing"});
        QCOMPARE(w->txtEdit->Text(), QString("page"));
        QVERIFY(!w->objDocument().Changed);
    }

    // The statement takes the colour at the caret.
    void noColourIsSet() {
        frmEdit* w = testenv::OpenMarked("«FF0000»ab|«0»c");
        applyResponse({"Flush"});
        testenv::ExpectMarked(*w, "«FF0000»ab<% Response.Flush %>\r\n|«0»c");
    }
};

QTEST_MAIN(TestResponseAssistant)
#include "test_response_assistant.moc"
