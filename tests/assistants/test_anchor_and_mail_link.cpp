// The Anchor Page and MailTo Link dialogs: the markup they compose, and each dialog driven as a user does
// (Insert > Anchor, Insert > Link > MailTo, the boxes, Apply, Cancel, Escape), checked by the text,
// selection and colours they leave and by the address the mail dialog offers next time.
#include "assistants/markup/frmAnchor.h"
#include "assistants/markup/frmEmail.h"
#include "assistants/markup/frmLinks.h"
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/MarkedText.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;

namespace {

frmAnchor& openAnchor() {
    frmMain::instance().DispatchCommandTool(QStringLiteral("miAnchor"));
    if (!frmAnchor::HasInstance() || !frmAnchor::instance().Visible()) qFatal("Anchor Page did not open");
    return frmAnchor::instance();
}

// Insert > Link > MailTo with what the user does in the modal dialog; false when it did not open.
bool mailTo(const std::function<void(frmEmail&)>& user) {
    bool ran = false;
    QueueModalScript("frmEmail", [&](Form& f) {
        ran = true;
        user(static_cast<frmEmail&>(f));
    });
    frmMain::instance().DispatchCommandTool(QStringLiteral("miMailTo"));
    return ran;
}

// A page holding the marked text; the preferences' default address is set once the frame has loaded
// its options.
frmEdit* openPage(const QString& marked) {
    frmEdit* w = testenv::OpenMarked(marked);
    gDefaultEmail = "preferences@example.org";
    return w;
}

void compare(const frmEdit& w, const QString& expected) {
    const QString diff = testenv::CompareMarked(w, expected);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

} // namespace

class TestAnchorAndMailLink : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() {
        testenv::ResetCase();
        gSavedSelStart = 0;
    }
    void cleanup() {
        frmAnchor::UnloadDefault();
        frmEmail::UnloadDefault();
        frmLinks::UnloadDefault();
        testenv::CloseAllEditors();
    }

    void anchor_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("expected");
        QTest::newRow("visible") << "[Top of page]\r\nx"
                                 << "top" << true << "<A Name=\"top\">Top of page</A>|\r\nx";
        QTest::newRow("hidden in a comment")
            << "[Top of page]\r\nx"
            << "top" << false << "<A Name=\"top\"><!--Top of page--></A>|\r\nx";
        QTest::newRow("nothing selected, visible") << "ab|cd"
                                                   << "n" << true << "ab<A Name=\"n\"></A>|cd";
        QTest::newRow("nothing selected, hidden") << "ab|cd"
                                                  << "n" << false << "ab<A Name=\"n\"><!----></A>|cd";
        QTest::newRow("a double quote in the name")
            << "[x]"
            << "say \"hi\"" << true << "<A Name=\"say &quot;hi&quot;\">x</A>";
    }
    void anchor() {
        QFETCH(QString, start);
        QFETCH(QString, name);
        QFETCH(bool, visible);
        QFETCH(QString, expected);
        frmEdit* w = testenv::OpenMarked(start);
        frmAnchor& d = openAnchor();
        QCOMPARE(d.Check1->Value(), int(vbUnchecked)); // hidden at open
        d.txtAnchor->SetText(name);
        if (visible) d.Check1->SetValue(vbChecked);
        d.cmdOK->DoClick();
        QVERIFY(!frmAnchor::HasInstance());
        compare(*w, expected);
        QVERIFY(w->objDocument().Changed);
    }

    // The selection is the name to start from, all of it selected so that typing replaces it.
    void anchorStartsFromTheSelection() {
        testenv::OpenMarked("go [Top] now");
        frmAnchor& d = openAnchor();
        QCOMPARE(d.Caption(), QString("Anchor Page"));
        QCOMPARE(d.txtAnchor->Text(), QString("Top"));
        QCOMPARE(d.txtAnchor->SelStart(), 0);
        QCOMPARE(d.txtAnchor->SelLength(), 3);
        QVERIFY(d.cmdOK->Default());
    }

    void anchorWithAnEmptyNameCloses() {
        frmEdit* w = testenv::OpenMarked("a [b] c");
        frmAnchor& d = openAnchor();
        d.txtAnchor->SetText(QString());
        d.cmdOK->DoClick();
        QVERIFY(!frmAnchor::HasInstance());
        QCOMPARE(w->txtEdit->Text(), QString("a b c"));
        QVERIFY(!w->objDocument().Changed);
    }

    // The anchors written here are the ones the link assistant offers.
    void linkAssistantListsTheWrittenAnchor() {
        frmEdit* w = testenv::OpenMarked("[Top]");
        openAnchor().cmdOK->DoClick(); // the name is the selection
        QCOMPARE(w->txtEdit->Text(), QString("<A Name=\"Top\"><!--Top--></A>"));
        frmMain::instance().DispatchCommandTool(QStringLiteral("miLink"));
        QCOMPARE(frmLinks::instance().cboURL->ListCount(), 1);
        QCOMPARE(frmLinks::instance().cboURL->List(0), QString("Top"));
    }

    void mail_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("address"); // empty: as the dialog fills it in
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("expected");
        QTest::newRow("address from the selection")
            << "«0»Write to [me@example.org] now"
            << ""
            << ""
            << "«0»Write to «F400FF»<A HREF=\"Mailto:me@example.org\">«0»me@example.org«F400FF»</A>|«0» now";
        QTest::newRow("subject, its blank as typed")
            << "«0»[mail us]"
            << "shop@example.org"
            << "Order 12"
            << "«F400FF»<A HREF=\"Mailto:shop@example.org?Subject=Order 12\">«0»mail us«F400FF»</A>";
        QTest::newRow("nothing selected") << "«0»a|b"
                                          << "x@y.z"
                                          << ""
                                          << "«0»a«F400FF»<A HREF=\"Mailto:x@y.z\"></A>|«0»b";
        QTest::newRow("double quotes in address and subject")
            << "«0»[x]"
            << "a\"b@c.d"
            << "the \"big\" one"
            << "«F400FF»<A HREF=\"Mailto:a&quot;b@c.d?Subject=the &quot;big&quot; one\">«0»x«F400FF»</A>";
    }
    void mail() {
        QFETCH(QString, start);
        QFETCH(QString, address);
        QFETCH(QString, subject);
        QFETCH(QString, expected);
        frmEdit* w = openPage(start);
        const QString selected = w->txtEdit->SelText();
        QVERIFY(mailTo([&](frmEmail& d) {
            QCOMPARE(d.Caption(), QString("MailTo Link"));
            QCOMPARE(d.txtEmailAddress->Text(), selected);
            if (!address.isEmpty()) d.txtEmailAddress->SetText(address);
            d.txtSubject->SetText(subject);
            d.cmdOK->DoClick();
        }));
        QVERIFY(!frmEmail::HasInstance());
        compare(*w, expected);
        QCOMPARE(gMailLinkText, selected);
        QVERIFY(!gInsertInProgress);
        QVERIFY(w->objDocument().Changed);
    }

    // The address applied last is the default the next opening offers, ticking or clearing the box.
    void appliedAddressIsOfferedNextTime() {
        openPage("[one] [two]");
        QVERIFY(mailTo([](frmEmail& d) {
            QVERIFY(!d.cmdOK->Default()); // Enter does not apply
            d.chkDefaultAddress->SetValue(vbChecked);
            QCOMPARE(d.txtEmailAddress->Text(), QString("preferences@example.org"));
            d.txtEmailAddress->SetText("first@example.org");
            d.cmdOK->DoClick();
        }));
        QCOMPARE(gDefaultEmail, QString("first@example.org"));
        QVERIFY(mailTo([](frmEmail& d) {
            QCOMPARE(d.txtEmailAddress->Text(), QString()); // nothing selected now
            d.chkDefaultAddress->SetValue(vbChecked);
            QCOMPARE(d.txtEmailAddress->Text(), QString("first@example.org"));
            d.txtEmailAddress->SetText("x");
            d.chkDefaultAddress->SetValue(vbUnchecked);
            QCOMPARE(d.txtEmailAddress->Text(), QString("first@example.org"));
            d.cmdCancel->DoClick();
        }));
    }

    // Cancel puts the caret back where MailTo found it, whatever was selected meanwhile; Escape leaves
    // the editor as it is.
    void cancelAndEscape_data() {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::newRow("Cancel") << false << 3 << 0;
        QTest::newRow("Escape") << true << 0 << 2;
    }
    void cancelAndEscape() {
        QFETCH(bool, escape);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        frmEdit* w = openPage("abc|def");
        QVERIFY(mailTo([&](frmEmail& d) {
            w->txtEdit->Select(0, 2);
            d.txtEmailAddress->SetText("a@b.c");
            if (escape)
                QTest::keyClick(d.txtEmailAddress->lineEdit(), Qt::Key_Escape);
            else
                d.cmdCancel->DoClick();
        }));
        QVERIFY(!frmEmail::HasInstance());
        QCOMPARE(w->txtEdit->Text(), QString("abcdef"));
        QCOMPARE(w->txtEdit->SelStart(), selStart);
        QCOMPARE(w->txtEdit->SelLength(), selLength);
        QVERIFY(!w->objDocument().Changed);
        QCOMPARE(gDefaultEmail, QString("preferences@example.org"));
    }

    // With no editor window left the dialogs close silently, writing nothing; the mail dialog's insertion
    // flag is down again and its address is no default, since it was not applied.
    void withoutAnEditorTheyCloseSilently() {
        openPage("[Top]");
        frmAnchor& anchor = openAnchor();
        QCOMPARE(anchor.txtAnchor->Text(), QString("Top"));
        testenv::CloseAllEditors();
        anchor.cmdOK->DoClick();
        QVERIFY(!frmAnchor::HasInstance());

        frmEmail& mail = frmEmail::instance();
        mail.txtEmailAddress->SetText("a@b.c");
        mail.cmdOK->DoClick();
        QVERIFY(!frmEmail::HasInstance());
        QVERIFY(!gInsertInProgress);
        QCOMPARE(gDefaultEmail, QString("preferences@example.org"));
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }
};

QTEST_MAIN(TestAnchorAndMailLink)
#include "test_anchor_and_mail_link.moc"
