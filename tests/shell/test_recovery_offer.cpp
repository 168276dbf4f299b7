// Recovery copies in the program's own frame: a page with unsaved edits gets a copy once typing pauses,
// holding its text exactly, and loses it when saved or closed; at a start the copies that a program which
// ended left are offered in words that name the page, and Yes, No and Cancel do what the words say.
#include "editor/PageRecovery.h"
#include "editor/RemoteCopies.h"
#include "editor/frmEdit.h"
#include "platform/App.h"
#include "platform/Dialogs.h"
#include "platform/FileIO.h"
#include "platform/RecoveryCopies.h"
#include "settings/Options.h"
#include "shell/RecoveryOffer.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/HeldCopies.h"
#include "support/MainFrame.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <sys/stat.h>

namespace {

// A copy that another program, which has ended, left.
QString leaveCopy(const QString& file, const QString& title, bool remote, const QByteArray& text) {
    const QString path = vb::Recovery::Folder() + "/4242-qwerty-1.page";
    testenv::WriteFile(path, "{\"encoding\":0,\"file\":\"" + file.toUtf8() +
                                 "\",\"remote\":" + (remote ? "true" : "false") + ",\"title\":\"" +
                                 title.toUtf8() + "\",\"version\":1}\n" + text);
    return path;
}

QByteArray keptText(const QString& copy) {
    const QByteArray bytes = testenv::ReadFile(copy);
    return bytes.mid(bytes.indexOf('\n') + 1);
}

QStringList copies() {
    return QDir(vb::Recovery::Folder()).entryList({"*.page"}, QDir::Files);
}

// A page of about 5 MB, non-ASCII characters on each line.
QByteArray largePage() {
    return QByteArray("<td><%= rs(\"naïve\") %> 漢字</td>\r\n").repeated(5 * 1024 * 1024 / 36);
}

// Keys typed into the view at a place of the page (-1: its end), as the user types them, and the events
// that follow them.
void typeAt(vb::RichTextBox& box, qsizetype at, const QString& keys) {
    box.SetSelStart(at < 0 ? box.TextLength() : at);
    box.SetFocus();
    QTest::keyClicks(box.view()->viewport(), keys);
    QCoreApplication::processEvents();
}

} // namespace

class TestRecoveryOffer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() {
        testenv::ResetCase();
        mdlOptions::ResetOptions();
        mdlOptions::LoadOptions();
        mainFrame();
        // Each case starts with a state folder of its own, made as a start makes it.
        QDir(vb::Recovery::Folder()).removeRecursively();
        vb::Recovery::Folder();
    }
    void cleanup() { testenv::CloseAllEditors(); }

    void aPageWithUnsavedEditsHasACopyUntilSavedOrClosed_data() {
        QTest::addColumn<bool>("save"); // else closed without saving
        QTest::newRow("saved") << true;
        QTest::newRow("closed") << false;
    }
    void aPageWithUnsavedEditsHasACopyUntilSavedOrClosed() {
        QFETCH(bool, save);
        const QString file = testenv::WriteFile(testenv::MakeFolder("pages") + "/page.htm", "<p>a</p>\r\n");
        mainFrame().OpenTheFile(file, "page.htm");
        frmEdit& w = mainFrame().ActiveForm();
        QVERIFY(copies().isEmpty()); // opened, not changed
        w.txtEdit->SetSelStart(w.txtEdit->TextLength());
        w.txtEdit->SetFocus();
        QTest::keyClicks(w.txtEdit->view()->viewport(), QString("b x"));
        QCOMPARE(w.txtEdit->Text(), QString("<p>a</p>\r\nb x"));
        QTRY_COMPARE(copies().size(), 1);
        const QString copy = vb::Recovery::Folder() + "/" + copies().constFirst();
        QCOMPARE(copy, w.Recovery().Path());
        QTRY_COMPARE(keptText(copy), QString("<p>a</p>\r\nb x").toUtf8());
        if (save) {
            QVERIFY(mainFrame().Save());
        } else {
            vb::Dialogs::QueueMsgBoxAnswer(vb::vbNo); // "Do you want to save the current document?"
            QVERIFY(vb::Unload(&w));
        }
        w.Recovery().Finish();
        QVERIFY(!QFileInfo::exists(copy));
    }

    // The copy holds the page's text exactly as its UTF-8 reads, whatever its characters: those the view
    // holds as stand-ins (noncharacters, halves of pairs, which a copy has as '?'), non-ASCII, every line
    // break, no text at all; written again after edits where the view is in the middle of the page, and
    // over a longer copy before. A copy that holds the text already is not written again.
    void theCopyHoldsThePageByteForByte_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("stand-ins") << QString("<p>") + QChar(0xFDD0) + QChar(0xFFFE) +
                                          QString::fromUcs4(U"\U0001FFFF") + "</p>" + QChar(0xD800) + "x" +
                                          QChar(0xDC00) + "\uFFFD\r\n";
        QTest::newRow("non-ASCII") << QString::fromUtf8("<p>café 漢字 \U0001F600</p>\r\n<p>€</p>");
        QTest::newRow("line breaks") << QString("a\r\nb\nc\rd\r\n\r\n\n\r");
        QTest::newRow("empty") << QString();
    }
    void theCopyHoldsThePageByteForByte() {
        QFETCH(QString, text);
        const QString file = testenv::WriteFile(testenv::MakeFolder("pages") + "/page.htm", "<p>a</p>\r\n");
        mainFrame().OpenTheFile(file, "page.htm");
        frmEdit& w = mainFrame().ActiveForm();
        vb::RichTextBox& box = *w.txtEdit;
        QVERIFY(copies().isEmpty()); // opened, not changed
        const auto kept = [&](const QString& expected) {
            w.Recovery().KeepNow();
            w.Recovery().Finish();
            const QString path = w.Recovery().Path();
            if (copies().size() != 1 || keptText(path) != expected.toUtf8()) return false;
            vb::Recovery::LeftCopy left;
            left.path = path;
            return vb::Recovery::TextOf(left) == QString::fromUtf8(expected.toUtf8());
        };
        // An edit typed in the middle of the page: the view's text is held in two parts around it.
        const auto typeAndTakeBack = [&](qsizetype at) {
            box.SetSelStart(at);
            box.SetFocus();
            QTest::keyClick(box.view()->viewport(), Qt::Key_Z);
            QTest::keyClick(box.view()->viewport(), Qt::Key_Backspace);
        };
        const QString tail = "<p>a longer text before</p>";
        box.SetText(text + tail);
        QVERIFY(kept(text + tail));
        box.Select(text.size(), tail.size());
        box.SetSelText(QString());
        typeAndTakeBack(text.size() / 2);
        QCOMPARE(box.Text(), text);
        QVERIFY(kept(text));
        const QString path = w.Recovery().Path();
        const auto inode = [&path] {
            struct stat st {};
            ::stat(QFile::encodeName(path).constData(), &st);
            return st.st_ino;
        };
        const auto written = inode();
        w.objDocument().Changed = true; // changed again, the text as it was
        QVERIFY(kept(text));
        QCOMPARE(inode(), written);
        box.SetSelStart(box.TextLength());
        QTest::keyClicks(box.view()->viewport(), "q");
        QVERIFY(kept(text + "q"));
        typeAndTakeBack(0);
        box.SetSelStart(box.TextLength());
        QTest::keyClick(box.view()->viewport(), Qt::Key_Backspace);
        QCOMPARE(box.Text(), text);
        QVERIFY(kept(text));
        // Closed without saving: the copy goes, and nothing of it stays beside it.
        vb::Dialogs::QueueMsgBoxAnswer(vb::vbNo);
        QVERIFY(vb::Unload(&w));
        vb::Recovery::FinishAll();
        const QStringList left = QDir(vb::Recovery::Folder()).entryList(QDir::Files | QDir::Hidden);
        QVERIFY2(left.filter(".page").isEmpty(), qPrintable(left.join(' ')));
    }

    // Edits of every kind reach the copy, each written as what changed since the copy before: the copy
    // holds the page byte for byte after each, and after a key typed next.
    void everyKindOfEditReachesTheCopy_data() {
        QTest::addColumn<QString>("edit");
        for (const char* edit : {"keys in two places", "composed with an input method (the view's own edit)",
                                 "halves of a pair joined", "Replace All", "Undo and Redo", "a file loaded",
                                 "more changes than are remembered"})
            QTest::newRow(edit) << QString(edit);
    }
    void everyKindOfEditReachesTheCopy() {
        QFETCH(QString, edit);
        const QString pages = testenv::MakeFolder("pages");
        const QString file = testenv::WriteFile(pages + "/page.htm", "<p>a</p>\r\n");
        mainFrame().OpenTheFile(file, "page.htm");
        frmEdit& w = mainFrame().ActiveForm();
        vb::RichTextBox& box = *w.txtEdit;
        const auto kept = [&] {
            w.objDocument().Changed = true;
            w.Recovery().KeepNow();
            w.Recovery().Finish();
            return keptText(w.Recovery().Path());
        };
        // A half of a pair on each side of the x: a stand-in each in the view.
        const QString base = QString::fromUtf8("<p>café</p>\r\n<p>a") + QChar(0xD83D) + "x" + QChar(0xDE00) +
                             "b</p>\r\n" + QChar(0xFDD0) + "<p>end</p>";
        box.SetText(base);
        QCOMPARE(kept(), base.toUtf8());
        if (edit == "keys in two places") {
            typeAt(box, 2, "ab");
            typeAt(box, box.TextLength() - 3, "cd");
        } else if (edit.startsWith("composed")) {
            typeAt(box, 3, QString());
            QInputMethodEvent composing("u", {});
            QApplication::sendEvent(box.view(), &composing);
            QInputMethodEvent committed;
            committed.setCommitString(QString::fromUtf8("ü"));
            QApplication::sendEvent(box.view(), &committed);
            QCoreApplication::processEvents();
            QCOMPARE(box.Text(), QString(base).insert(3, QString::fromUtf8("ü")));
        } else if (edit == "halves of a pair joined") {
            typeAt(box, base.indexOf('x') + 1, QString());
            QTest::keyClick(box.view()->viewport(), Qt::Key_Backspace);
            // A copy asked before the key's event is over holds the halves as the view still holds them;
            // then the view makes them the one character they are.
            kept();
            QCoreApplication::processEvents();
            QCOMPARE(box.Text(), QString(base).remove('x'));
        } else if (edit == "Replace All") {
            box.SetTextReplacing({{1, 1}, {14, 2}, {base.size() - 4, 3}},
                                 QString::fromUtf8("ü") + QChar(0xFFFE));
        } else if (edit == "Undo and Redo") {
            typeAt(box, 5, "xyz");
            box.Undo();
            QCOMPARE(box.Text(), base);
            QCOMPARE(kept(), base.toUtf8());
            box.Redo();
        } else if (edit == "a file loaded") {
            box.LoadFile(testenv::WriteFile(pages + "/other.htm", "<p>other</p>"));
        } else {
            for (int i = 0; i < 1100; ++i) {
                box.SetSelStart(i % 7);
                box.SetSelText("z");
            }
        }
        QCOMPARE(kept(), box.Text().toUtf8());
        typeAt(box, 1, "k");
        QCOMPARE(kept(), box.Text().toUtf8());
        vb::Dialogs::QueueMsgBoxAnswer(vb::vbNo);
        QVERIFY(vb::Unload(&w));
    }

    // A large page typed into while its copy is still being written: the window's thread takes keys and
    // asks for copies meanwhile, the copy on the disk stays the one before until the write is done, and
    // once the writes are done (as the worker drains them, or as an end without a quit waits for them) the
    // copy holds the newest text.
    void aLargePageKeepsTheNewestTextWhileItsCopiesAreWritten_data() {
        QTest::addColumn<bool>("end"); // ended without a quit, else the writes drain
        QTest::newRow("writes drained") << false;
        QTest::newRow("an end without a quit") << true;
    }
    void aLargePageKeepsTheNewestTextWhileItsCopiesAreWritten() {
        QFETCH(bool, end);
        const QString file = testenv::WriteFile(testenv::MakeFolder("pages") + "/large.asp", largePage());
        mainFrame().OpenTheFile(file, "large.asp");
        frmEdit& w = mainFrame().ActiveForm();
        vb::RichTextBox& box = *w.txtEdit;
        const qsizetype middle = box.TextLength() / 2;
        typeAt(box, middle, "a");
        QVERIFY(w.objDocument().Changed);
        w.Recovery().KeepNow();
        w.Recovery().Finish();
        const QByteArray first = box.Text().toUtf8();
        QCOMPARE(keptText(w.Recovery().Path()), first);
        {
            testenv::HeldCopies held;
            typeAt(box, middle + 1, "b");
            w.Recovery().KeepNow();
            QVERIFY(held.WaitHeld());
            // The worker held with the copy of "b": keys are typed and copies asked all the same.
            const struct {
                qsizetype at;
                const char* keys;
            } edits[] = {{0, "start"}, {-1, "end"}, {middle, "c"}, {middle + 7, "e"}};
            for (const auto& e : edits) {
                const qsizetype before = box.TextLength();
                typeAt(box, e.at, e.keys);
                QCOMPARE(box.TextLength(), before + qsizetype(strlen(e.keys)));
                w.Recovery().KeepNow();
            }
            QTest::keyClick(box.view()->viewport(), Qt::Key_Backspace);
            QCoreApplication::processEvents();
            w.Recovery().KeepNow();
            QCOMPARE(held.Held(), 1);
            QCOMPARE(keptText(w.Recovery().Path()), first);
        }
        if (end) {
            // Typed after the last copy asked: the end writes it, and waits for it.
            typeAt(box, middle, "d");
            PageRecovery::KeepAllNow();
        } else {
            w.Recovery().Finish();
        }
        QCOMPARE(keptText(w.Recovery().Path()), box.Text().toUtf8());
        QCOMPARE(copies().size(), 1);
        vb::Dialogs::QueueMsgBoxAnswer(vb::vbNo);
        QVERIFY(vb::Unload(&w));
    }

    // A page of an FTP site saved here but not sent yet keeps its copy (its file lies in the temporary
    // folder) until it is sent.
    void aPageOfASiteKeepsItsCopyUntilSent() {
        const QString local = testenv::WriteFile(vb::ProductTempFolder() + "/remote.asp", "<p>a</p>");
        mainFrame().OpenTheFile(local, "remote.asp");
        frmEdit& w = mainFrame().ActiveForm();
        w.objDocument().RemoteFileName = "/www/remote.asp";
        w.objDocument().RemoteSiteKey = 1;
        w.objDocument().RemoteCopyStamp = vb::FileIO::StampOf(local);
        w.txtEdit->SetSelStart(w.txtEdit->TextLength());
        w.txtEdit->SetFocus();
        QTest::keyClicks(w.txtEdit->view()->viewport(), QString("b"));
        QTRY_COMPARE(copies().size(), 1);
        QVERIFY(mainFrame().Save());
        QCOMPARE(testenv::ReadFile(local), QByteArray("<p>a</p>b"));
        // Saved, not sent: the copy stays, naming the page on its site.
        w.Recovery().KeepNow();
        w.Recovery().Finish();
        QCOMPARE(copies().size(), 1);
        const QByteArray kept = testenv::ReadFile(w.Recovery().Path());
        QVERIFY2(kept.contains("\"remote\":true") && kept.contains("\"title\":\"/www/remote.asp\""),
                 kept.constData());
        QCOMPARE(keptText(w.Recovery().Path()), QByteArray("<p>a</p>b"));
        RemoteCopies::Sent(RemoteCopies::Starting(local, 1, "/www/remote.asp"));
        QTRY_VERIFY(copies().isEmpty());
    }

    void eachCopyLeftIsOfferedByItsPage_data() {
        QTest::addColumn<QString>("page"); // "file", "new" (never saved), "site" (a page of an FTP site)
        QTest::addColumn<int>("answer");
        QTest::newRow("a file, Yes") << "file" << int(vb::vbYes);
        QTest::newRow("a file, No") << "file" << int(vb::vbNo);
        QTest::newRow("a file, Cancel") << "file" << int(vb::vbCancel);
        QTest::newRow("a new page, Yes") << "new" << int(vb::vbYes);
        QTest::newRow("a page of an FTP site, Yes") << "site" << int(vb::vbYes);
    }
    void eachCopyLeftIsOfferedByItsPage() {
        QFETCH(QString, page);
        QFETCH(int, answer);
        const bool named = page == "file";
        const QString file = named ? testenv::MakeFolder("site") + "/default.asp" : QString();
        const QString title = named ? "default.asp" : page == "new" ? "Untitled" : "/www/default.asp";
        const QByteArray text = QString::fromUtf8("<p>kept: café 漢字</p>\r\n<p>second\rthird\n").toUtf8();
        const QString copy = leaveCopy(file, title, page == "site", text);
        vb::Dialogs::QueueMsgBoxAnswer(answer);
        RecoveryOffer::OfferLeftCopies();

        const QList<vb::Dialogs::Shown> boxes = vb::Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), 1);
        const QString about = named ? file
                              : page == "new"
                                  ? QString("the page \"Untitled\", which was never saved to a file")
                                  : QString("/www/default.asp on its FTP site");
        QCOMPARE(boxes[0].prompt,
                 "Webrix ended without saving your changes to " + about +
                     ".\r\n\r\nYes opens the changed page in a new window" +
                     (named ? " (the file stays as it was saved)" : "") +
                     ".\r\nNo discards the changes.\r\nCancel keeps them for the next start.");
        QCOMPARE(boxes[0].title, QString("Webrix"));
        QCOMPARE(boxes[0].buttons, int(vb::vbYesNoCancel | vb::vbQuestion));
        if (answer == vb::vbCancel) {
            QVERIFY(QFileInfo::exists(copy));
            QVERIFY(mainFrame().EditorWindows().isEmpty());
            QCOMPARE(vb::Recovery::TakeLeftCopies().size(), size_t(1)); // offered again at the next start
            vb::Recovery::KeepLeftCopies();
            return;
        }
        QVERIFY(!QFileInfo::exists(copy));
        QVERIFY(!QFileInfo::exists(vb::Recovery::Folder() + "/4242-qwerty.lock"));
        if (answer == vb::vbNo) {
            QVERIFY(mainFrame().EditorWindows().isEmpty());
            QVERIFY(copies().isEmpty());
            return;
        }
        frmEdit& w = mainFrame().ActiveForm();
        QCOMPARE(w.txtEdit->Text().toUtf8(), text);
        QCOMPARE(w.txtEdit->FileName, file);
        QCOMPARE(w.Caption(), title);
        QVERIFY(w.objDocument().Changed);
        QVERIFY(!QFileInfo::exists(file)); // nothing written until the user saves
        // The window's own copy holds the text from the start.
        QCOMPARE(copies().size(), 1);
        QCOMPARE(keptText(w.Recovery().Path()), text);
        if (named) {
            QVERIFY(mainFrame().Save());
            QCOMPARE(testenv::ReadFile(file), text);
            w.Recovery().Finish();
            QVERIFY(copies().isEmpty());
        }
    }

    // Yes makes the copy left the new window's own at once: where the window's own copy cannot be written
    // (a full disk), the text is still kept, under the window's name, for a start after another crash.
    void yesKeepsTheCopyWhenTheWindowCannotWriteItsOwn() {
        const QByteArray text = "<p>kept</p>\r\n";
        const QString copy = leaveCopy(QString(), "Untitled", false, text);
        QStringList told;
        vb::Recovery::SetFailureReport([&](const QString& sentence) { told << sentence; });
        vb::FileIO::SetFailWritesUnder(vb::Recovery::Folder());
        vb::Dialogs::QueueMsgBoxAnswer(vb::vbYes);
        RecoveryOffer::OfferLeftCopies();
        frmEdit& w = mainFrame().ActiveForm();
        w.Recovery().Finish();
        vb::FileIO::SetFailWritesUnder(QString());
        vb::Recovery::SetFailureReport(nullptr);
        QCOMPARE(w.txtEdit->Text().toUtf8(), text);
        QVERIFY(!QFileInfo::exists(copy));
        QCOMPARE(copies(), QStringList{QFileInfo(w.Recovery().Path()).fileName()});
        QCOMPARE(keptText(w.Recovery().Path()), text);
        QVERIFY(!QFileInfo::exists(vb::Recovery::Folder() + "/4242-qwerty.lock"));
    }

    // A page brought back knows its file as it stood when the copy was written: the offer says when
    // another program changed the file since, or made its name a link to another file, and Save then asks
    // first, as it asks in a window open all along; Cancel leaves the file as it is.
    void aFileChangedSinceTheCopyIsAskedAbout_data() {
        QTest::addColumn<QString>("change"); // "none", "written" (a line added), "link" (to another file)
        QTest::newRow("unchanged") << "none";
        QTest::newRow("another program wrote it") << "written";
        QTest::newRow("its name made a link") << "link";
    }
    void aFileChangedSinceTheCopyIsAskedAbout() {
        QFETCH(QString, change);
        const QString folder = testenv::MakeFolder("site");
        const QByteArray old = "<p>old</p>\r\n", added = "<p>added by another program</p>\r\n";
        const QString file = testenv::WriteFile(folder + "/page.asp", old);
        const QString other = testenv::WriteFile(folder + "/other.asp", "<p>other</p>\r\n");
        const QString recovery = vb::Recovery::Folder(); // made as a start makes it
        {
            // The run that ends: the page typed into, its copy written and left behind.
            mainFrame().OpenTheFile(file, "page.asp");
            frmEdit& w = mainFrame().ActiveForm();
            w.txtEdit->SetSelStart(w.txtEdit->TextLength());
            w.txtEdit->SetFocus();
            QTest::keyClicks(w.txtEdit->view()->viewport(), QString("new"));
            w.Recovery().KeepNow();
            w.Recovery().Finish();
            QVERIFY(QFile::copy(w.Recovery().Path(), recovery + "/4242-qwerty-1.page"));
            vb::Dialogs::QueueMsgBoxAnswer(vb::vbNo);
            QVERIFY(vb::Unload(&w));
            vb::Recovery::FinishAll();
        }
        if (change == "written") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::Append));
            f.write(added);
        } else if (change == "link") {
            QVERIFY(QFile::remove(file));
            QVERIFY(QFile::link(other, file));
        }
        const qsizetype before = vb::Dialogs::MessageBoxes().size();
        vb::Dialogs::QueueMsgBoxAnswer(vb::vbYes);
        RecoveryOffer::OfferLeftCopies();
        QList<vb::Dialogs::Shown> boxes = vb::Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), before + 1);
        QCOMPARE(boxes.last().prompt,
                 "Webrix ended without saving your changes to " + file +
                     ".\r\n\r\nYes opens the changed page in a new window" +
                     (change == "none" ? QString(" (the file stays as it was saved)")
                                       : QString(" (the file was changed on disk since it was opened or last "
                                                 "saved: Save asks before it replaces it)")) +
                     ".\r\nNo discards the changes.\r\nCancel keeps them for the next start.");
        frmEdit& w = mainFrame().ActiveForm();
        QCOMPARE(w.txtEdit->Text().toUtf8(), old + "new");
        if (change == "none") {
            QVERIFY(mainFrame().Save());
            QCOMPARE(testenv::ReadFile(file), old + "new");
            QCOMPARE(vb::Dialogs::MessageBoxes().size(), before + 1);
            return;
        }
        vb::Dialogs::QueueMsgBoxAnswer(vb::vbCancel);
        QVERIFY(!mainFrame().Save());
        boxes = vb::Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), before + 2);
        if (change == "written") {
            QCOMPARE(boxes.last().prompt,
                     "The file " + file +
                         " was changed on disk by another program since it was opened or "
                         "last saved.\r\n\r\nOverwrite it with this document?");
            QCOMPARE(testenv::ReadFile(file), old + added);
        } else {
            QCOMPARE(boxes.last().prompt,
                     "The name " + file + " now leads to " + other +
                         ", another file than the one this document was opened from or last saved "
                         "to.\r\n\r\nWrite this document into " +
                         other + "?");
            QVERIFY(QFileInfo(file).isSymLink());
            QCOMPARE(testenv::ReadFile(other), QByteArray("<p>other</p>\r\n"));
        }
    }
};

QTEST_MAIN(TestRecoveryOffer)
#include "test_recovery_offer.moc"
