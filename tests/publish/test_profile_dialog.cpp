// The FTP Profile dialog driven as a user does: a new profile appended, a stored one edited in place,
// Cancel, the refused description, host and port, the port box's numbers, and the profile file that stays
// readable by its owner alone.
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "publish/clsFTP.h"
#include "publish/frmFTPProfile.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

using vb::Dialogs::MessageBoxes;

namespace {

// Compared with a multiple of clsFTP::kRecordLength, this tells how many profiles are stored: 3
// after init(), 4 once one is appended. The QFileInfo is built anew for each call, so no size
// cached before a save is returned.
qint64 fileSize() {
    return QFileInfo(clsFTP::ProfileFilePath()).size();
}

// Stores a profile whose text fields all derive from desc, so a test can foretell them: "Gamma"
// gives the host gamma.example.org, the user user-gamma, the password pw-gamma and the folder
// /www/gamma. No record number is set on the fresh clsFTP, and ChangeRecord() then appends.
void addProfile(const QString& desc, quint16 port = 21, qint16 psv = 0, bool prompt = false) {
    clsFTP ftp;
    ftp.Description = desc;
    ftp.URL = desc.toLower() + ".example.org";
    ftp.UserName = "user-" + desc.toLower();
    ftp.PassWord = "pw-" + desc.toLower();
    ftp.DefaultDir = "/www/" + desc.toLower();
    // The record keeps the port in a signed 16-bit field, so a port above 32767 is held as a
    // negative number: 40000 becomes -25536. Casting back to quint16 restores it.
    ftp.Port = static_cast<qint16>(port);
    ftp.PSV = psv;
    ftp.Prompt = prompt;
    ftp.ChangeRecord();
}

// Reads the stored record into a fresh object, so the checks see what reached the file and not
// what the dialog holds. Numbers start at 1: after init() Alpha is 1, Beta 2, Gamma 3, and the
// next new profile is 4.
clsFTP record(qint32 number) {
    clsFTP ftp;
    ftp.GetRecord(number);
    return ftp;
}

// The dialog as its opener leaves it: loaded, FTPKey set.
frmFTPProfile& open(qint32 key) {
    // Key 0 opens the dialog for a new profile; any other key used here is the number of the
    // record to edit. The reference is good until the dialog has been closed and settle() has run.
    frmFTPProfile& d = frmFTPProfile::instance();
    d.SetFTPKey(key);
    return d;
}

// Carries out pending deleteLater() calls at once. Without a running event loop they would stay
// queued, and a closed dialog could still exist when the test opens the next one.
void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Each test opens the dialog through open(), fills its boxes, clicks or presses a key, and then
// checks three things: whether an instance is left, what MessageBoxes() recorded, and what the
// profile file holds. The file is the state the tests share, so init() rebuilds it for every test
// and every data row.
class TestProfileDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testenv::Init(); }
    void init() {
        testenv::ResetCase();
        // The old file has to go before the profiles are added, or they would be appended after
        // its records and the fixed numbers 1 to 4 used below would be off.
        QFile::remove(clsFTP::ProfileFilePath());
        addProfile("Alpha");
        addProfile("Beta");
        // Gamma differs from the start values in port, passive setting and prompt, so a test can
        // tell a loaded record from an untouched form.
        addProfile("Gamma", 2121, 1, true);
    }
    // A test that expects a refusal, or that fails halfway, leaves the dialog open. Unloading it
    // here and delivering the deletion gives the next test a newly loaded form.
    void cleanup() {
        frmFTPProfile::UnloadDefault();
        settle();
    }

    void newProfileStartsFromTheStartValues() {
        frmFTPProfile& d = open(0);
        QCOMPARE(d.Caption(), QString("FTP Profile"));
        QCOMPARE(d.txtDesc->Text(), QString());
        QCOMPARE(d.txtURL->Text(), QString());
        QCOMPARE(d.txtPort->Text(), QString("21"));
        // The index of the option button equals the PSV value stored: button 0 goes with PSV 0,
        // button 1 with PSV 1.
        QVERIFY(d.optDisablePASV(0)->Value());
        QCOMPARE(d.chkSaveLocally->Value(), int(vb::vbUnchecked));
        QCOMPARE(d.txtDesc->MaxLength(), 50);
        // An edited profile shown and cancelled leaves nothing behind for the next new one.
        d.cmdCancel_Click();
        // Destroys the cancelled dialog, so d must not be used from here on.
        settle();
        frmFTPProfile& again = open(3);
        QCOMPARE(again.txtDesc->Text(), QString("Gamma"));
        again.cmdCancel_Click();
        settle();
        // Had Gamma's values survived the cancel, this form would show its name, port 2121 and
        // button 1.
        frmFTPProfile& fresh = open(0);
        QCOMPARE(fresh.txtDesc->Text(), QString());
        QCOMPARE(fresh.txtPort->Text(), QString("21"));
        QVERIFY(fresh.optDisablePASV(0)->Value());
    }

    // Every text box but the port gets blanks at both ends. They are gone from the stored record,
    // the password's included, while the blank inside "Delta site" stays.
    void newProfileIsTrimmedAndAppended() {
        frmFTPProfile& d = open(0);
        d.txtDesc->SetText("  Delta site  ");
        d.txtURL->SetText(" ftp.delta.org ");
        d.txtDir->SetText(" /htdocs ");
        d.txtName->SetText(" webmaster ");
        d.txtPass->SetText(" s3cret ");
        d.txtPort->SetText("2121");
        d.optDisablePASV(1)->SetValue(true);
        d.chkSaveLocally->SetValue(vb::vbChecked);
        // DoClick() runs the OK handler before it returns, so the next lines can check the result
        // without waiting.
        d.cmdOK->DoClick();
        QVERIFY(!frmFTPProfile::HasInstance());
        // Three profiles from init() and the new one: appending adds exactly one fixed-length
        // record.
        QCOMPARE(fileSize(), 4 * clsFTP::kRecordLength);
        const clsFTP r = record(4);
        QCOMPARE(r.Description, QString("Delta site"));
        QCOMPARE(r.URL, QString("ftp.delta.org"));
        QCOMPARE(r.DefaultDir, QString("/htdocs"));
        QCOMPARE(r.UserName, QString("webmaster"));
        QCOMPARE(r.PassWord, QString("s3cret"));
        QCOMPARE(r.Port, qint16(2121));
        QCOMPARE(r.PSV, qint16(1));
        QVERIFY(r.Prompt);
        QVERIFY(MessageBoxes().isEmpty());
    }

    // The pane shows the dialog modally with its key set; OK rewrites the record in place.
    void editingRecordThreeRewritesItInPlace() {
        // The script has to be queued before Show(), because a modal Show() does not return until
        // the dialog closes. The script runs while the dialog is up and ends it by clicking OK.
        vb::QueueModalScript("frmFTPProfile", [](vb::Form& f) {
            auto& d = static_cast<frmFTPProfile&>(f);
            QCOMPARE(d.txtDesc->Text(), QString("Gamma"));
            QCOMPARE(d.txtURL->Text(), QString("gamma.example.org"));
            QCOMPARE(d.txtDir->Text(), QString("/www/gamma"));
            QCOMPARE(d.txtName->Text(), QString("user-gamma"));
            QCOMPARE(d.txtPass->Text(), QString("pw-gamma"));
            QCOMPARE(d.txtPort->Text(), QString("2121"));
            QVERIFY(d.optDisablePASV(1)->Value());
            QCOMPARE(d.chkSaveLocally->Value(), int(vb::vbChecked));
            // Only the description, the passive setting and the prompt change; the host is left
            // alone to show that an edit keeps the other fields.
            d.txtDesc->SetText("Gamma renamed");
            d.optDisablePASV(0)->SetValue(true);
            d.chkSaveLocally->SetValue(vb::vbUnchecked);
            d.cmdOK->DoClick();
        });
        open(3).Show(vb::vbModal);
        QVERIFY(!frmFTPProfile::HasInstance());
        // Still three records, so the edit did not append a copy. The check of record 2 below
        // shows that its neighbour was not overwritten.
        QCOMPARE(fileSize(), 3 * clsFTP::kRecordLength);
        const clsFTP r = record(3);
        QCOMPARE(r.Description, QString("Gamma renamed"));
        QCOMPARE(r.PSV, qint16(0));
        QVERIFY(!r.Prompt);
        QCOMPARE(r.URL, QString("gamma.example.org"));
        QCOMPARE(record(2).Description, QString("Beta"));
    }

    // The whole file is compared byte for byte, which catches a change to any record as well as an
    // added one. Cancel is tried on a stored profile and Escape on a new one.
    void cancelAndEscapeWriteNothing() {
        const QByteArray before = testenv::ReadFile(clsFTP::ProfileFilePath());
        frmFTPProfile& d = open(2);
        d.txtDesc->SetText("Changed");
        d.cmdCancel->DoClick();
        QVERIFY(!frmFTPProfile::HasInstance());
        settle();
        frmFTPProfile& e = open(0);
        e.txtDesc->SetText("Never stored");
        // Shown without vbModal, so control comes back and the test can send the key itself.
        // Escape goes to the text box and has to act as Cancel from there.
        e.show();
        QTest::keyClick(e.txtDesc->lineEdit(), Qt::Key_Escape);
        QVERIFY(!frmFTPProfile::HasInstance());
        QCOMPARE(testenv::ReadFile(clsFTP::ProfileFilePath()), before);
    }

    // Return pressed inside a text box has to act as OK, without the button being clicked.
    void enterSaves() {
        frmFTPProfile& d = open(0);
        d.txtDesc->SetText("By Enter");
        d.txtURL->SetText("ftp.example.org");
        d.show();
        QTest::keyClick(d.txtDesc->lineEdit(), Qt::Key_Return);
        QVERIFY(!frmFTPProfile::HasInstance());
        QCOMPARE(record(4).Description, QString("By Enter"));
    }

    // Qt Test runs the test once for each row added here, with init() and cleanup() around each.
    // The row of blanks shows that the description is judged after trimming.
    void blankDescriptionIsRefused_data() {
        QTest::addColumn<QString>("description");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "    ";
    }
    void blankDescriptionIsRefused() {
        QFETCH(QString, description);
        const QByteArray before = testenv::ReadFile(clsFTP::ProfileFilePath());
        frmFTPProfile& d = open(0);
        d.txtDesc->SetText(description);
        // A valid host leaves the description as the one thing OK can object to.
        d.txtURL->SetText("ftp.example.org");
        d.cmdOK->DoClick();
        const auto boxes = MessageBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].prompt, QString("Please type something in for the description."));
        QCOMPARE(boxes[0].title, QString("Webrix"));
        QCOMPARE(boxes[0].buttons, int(vb::vbOKOnly));
        QVERIFY(frmFTPProfile::HasInstance());
        QCOMPARE(testenv::ReadFile(clsFTP::ProfileFilePath()), before);
    }

    // A profile without a host address could never connect: OK refuses it at once, naming the box,
    // which turns red and takes the focus; nothing is written. Typing a host there clears the red,
    // and OK then stores the profile.
    void blankHostIsRefused_data() {
        QTest::addColumn<QString>("host");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
    }
    void blankHostIsRefused() {
        QFETCH(QString, host);
        const QByteArray before = testenv::ReadFile(clsFTP::ProfileFilePath());
        frmFTPProfile& d = open(0);
        d.txtDesc->SetText("No host");
        d.txtURL->SetText(host);
        d.show();
        // hasFocus() is true only in an active window, so the focus check further down depends on
        // this wait.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // Return is pressed in the description box, so the focus has to move for the host box to
        // have it afterwards.
        QTest::keyClick(d.txtDesc->lineEdit(), Qt::Key_Return);
        const auto boxes = MessageBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].prompt, QString("Please type something in for the URL/Host Address."));
        QCOMPARE(boxes[0].title, QString("Webrix"));
        QCOMPARE(boxes[0].buttons, int(vb::vbOKOnly));
        QVERIFY(frmFTPProfile::HasInstance());
        QCOMPARE(d.txtURL->BackColor(), vb::vbRed);
        QVERIFY(d.txtURL->lineEdit()->hasFocus());
        QCOMPARE(testenv::ReadFile(clsFTP::ProfileFilePath()), before);

        QTest::keyClicks(d.txtURL->lineEdit(), "ftp.example.org");
        // The description box was not refused and kept its normal colour, which serves as the
        // reference here.
        QCOMPARE(d.txtURL->BackColor(), d.txtDesc->BackColor());
        d.cmdOK->DoClick();
        QVERIFY(!frmFTPProfile::HasInstance());
        // host is blank in both rows, so host.trimmed() is empty and the expected address is
        // ftp.example.org, whatever blanks were in the box before typing.
        QCOMPARE(record(4).URL, host.trimmed() + "ftp.example.org");
    }

    // A password longer than the profile holds is refused by name; the dialog stays open with what
    // the user typed, and the store is unchanged.
    void aTooLongPasswordIsRefused() {
        const QByteArray before = testenv::ReadFile(clsFTP::ProfileFilePath());
        frmFTPProfile& d = open(0);
        d.txtDesc->SetText("Long");
        d.txtURL->SetText("ftp.example.org");
        // One character over the limit of 80. The text is still whole after the refusal, so the
        // box itself does not cut it short.
        d.txtPass->SetText(QString(81, 'x'));
        d.cmdOK->DoClick();
        const auto boxes = MessageBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].prompt,
                 QString("The Password is 81 characters long; an FTP profile holds at most 80."));
        QVERIFY(frmFTPProfile::HasInstance());
        QCOMPARE(d.txtPass->Text(), QString(81, 'x'));
        QCOMPARE(testenv::ReadFile(clsFTP::ProfileFilePath()), before);
    }

    // The port box's leading number, rounded half to even, as a TCP port; read back unsigned.
    void portBox_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("stored"); // -1: refused
        QTest::newRow("2121") << "2121" << 2121;
        QTest::newRow("letters after the number") << "21ftp" << 21;
        // An empty box counts as 0, which is within the range and therefore stored.
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("half rounds to even") << "22.5" << 22;
        // Together with 22.5 this pins the rule for halves: both lie beside 22, the even
        // neighbour, so one goes up and the other down.
        QTest::newRow("other half up") << "21.5" << 22;
        QTest::newRow("top of the range") << "65535" << 65535;
        QTest::newRow("above 32767") << "40000" << 40000;
        // The first number past the range. Cut to 16 bits it would turn into 0, so the range has
        // to be checked before the value is narrowed.
        QTest::newRow("above the range") << "65536" << -1;
        QTest::newRow("negative") << "-1" << -1;
        // Too large for a 32-bit integer as well, so the refusal must not rely on a conversion to
        // int succeeding.
        QTest::newRow("far above") << "99999999999" << -1;
    }
    void portBox() {
        QFETCH(QString, box);
        QFETCH(int, stored);
        const QByteArray before = testenv::ReadFile(clsFTP::ProfileFilePath());
        frmFTPProfile& d = open(0);
        d.txtDesc->SetText("Ported");
        d.txtURL->SetText("ftp.example.org");
        d.txtPort->SetText(box);
        d.cmdOK->DoClick();
        if (stored < 0) {
            const auto boxes = MessageBoxes();
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(boxes[0].prompt, QString("The port must be a number from 0 to 65535."));
            QVERIFY(frmFTPProfile::HasInstance());
            QCOMPARE(testenv::ReadFile(clsFTP::ProfileFilePath()), before);
            return;
        }
        QVERIFY(!frmFTPProfile::HasInstance());
        // The cast undoes the signed storage: for 40000 the record holds -25536, which reads as
        // 40000 again.
        QCOMPARE(static_cast<quint16>(record(4).Port), quint16(stored));
        settle();
        // Reopening shows the stored number and not the text typed: "21ftp" comes back as "21",
        // and an empty box as "0".
        QCOMPARE(open(4).txtPort->Text(), QString::number(stored));
    }

    // The arrows move the port by one and stop at the ends: Up at 65535 and Down at 0 leave the
    // text as it is, with no wrap to the other end.
    void arrowsStepThePort() {
        frmFTPProfile& d = open(0);
        d.txtPort->SetText("2121");
        d.UpDown2->Up();
        QCOMPARE(d.txtPort->Text(), QString("2122"));
        d.txtPort->SetText("65535");
        d.UpDown2->Up();
        QCOMPARE(d.txtPort->Text(), QString("65535"));
        d.txtPort->SetText("0");
        d.UpDown2->Down();
        QCOMPARE(d.txtPort->Text(), QString("0"));
    }

    void profileFileStaysReadableByItsOwnerOnly() {
        frmFTPProfile& d = open(0);
        d.txtDesc->SetText("Private");
        d.txtURL->SetText("ftp.example.org");
        d.txtPass->SetText("very secret");
        d.cmdOK->DoClick();
        const QFileDevice::Permissions p = QFile::permissions(clsFTP::ProfileFilePath());
        QVERIFY(p & QFileDevice::ReadOwner);
        // None of the four group and other bits may be set; a single one makes the masked value
        // non-zero and fails the test.
        QVERIFY(!(p & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                       QFileDevice::WriteOther)));
        // The password's plain text must not occur anywhere in the file's bytes.
        QVERIFY(!testenv::ReadFile(clsFTP::ProfileFilePath()).contains("very secret"));
    }
};

// QTEST_MAIN supplies main() and the application object. The .moc include after it is needed
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestProfileDialog)
#include "test_profile_dialog.moc"
