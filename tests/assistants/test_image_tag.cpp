// The image dialog (Insert > Image): the tag it composes, the picture it previews with its size, the
// folder it shows, and the tag it writes in the image colour, driven as a user does (Select Picture with a
// scripted file dialog, the boxes, Apply).
#include "assistants/markup/frmSelect.h"
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "support/DialogChecks.h"
#include "support/EditorFixture.h"
#include "support/MarkedText.h"
#include "support/PictureFiles.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;

namespace {

// A page (saved in the site when saved is set; untitled otherwise) and the folders of the options, set
// after the window opened (an untitled window empties gCurrentDir).
frmEdit* openPage(const QString& site, const QString& text, bool saved) {
    frmEdit* w = testenv::OpenMarked(text);
    // Giving the editor a file name is enough to count as saved; the page itself is not written to
    // disk here.
    if (saved) w->txtEdit->FileName = site + "/index.htm";
    // The closing slash is part of the value: the folder is cut from the front of a picture's
    // path, and what remains must not begin with a slash.
    gCurrentDir = site + "/";
    // This is what the folder box shows until a picture has been chosen.
    gGraphicsDir2 = "/pictures/second";
    return w;
}

// HasInstance is asked before instance(), which would otherwise make a dialog and hide that the
// command had failed. qFatal ends the whole run, since the tests could do nothing useful with a
// dialog that never opened.
frmSelect& openImage() {
    frmMain::instance().DispatchCommandTool(QStringLiteral("miImage"));
    if (!frmSelect::HasInstance() || !frmSelect::instance().Visible())
        qFatal("the image dialog did not open");
    return frmSelect::instance();
}

// The path is queued first because the click runs the file dialog and loads the picture before it
// returns. Afterwards the boxes and the preview can be checked at once.
void selectPicture(frmSelect& d, const QString& path) {
    Dialogs::QueueAnswer(Dialogs::Answer::Files({path}));
    d.cmdSelect->DoClick();
}

} // namespace

// The three paths are filled anew before each test and each data row: the site folder, a picture
// of 120 by 60 and a GIF of 5 by 3, both in its img folder. The tests read them but never change
// them.
class TestImageTag : public QObject {
    Q_OBJECT
    QString m_site, m_logo, m_small;

private slots:
    void initTestCase() { testenv::Init(); }
    // The pictures have unequal sides, so a width and height that were swapped would show in the
    // boxes and in the tag.
    void init() {
        testenv::ResetCase();
        m_site = testenv::MakeFolder("site");
        m_logo = testenv::WritePicture(m_site + "/img/logo.jpg", 120, 60, "JPG");
        m_small = testenv::WriteFile(m_site + "/img/small.gif", testenv::SmallGif());
    }
    // The two folders are globals and outlive the windows. Left set, they would decide in the next
    // test which paths count as below the page's folder, so they are emptied even when a check has
    // failed.
    void cleanup() {
        frmSelect::UnloadDefault();
        testenv::CloseAllEditors();
        gCurrentDir.clear();
        gGraphicsDir2.clear();
    }

    void tag_data() {
        QTest::addColumn<QString>("alt");
        QTest::addColumn<QString>("align");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("map"); // empty: no image map
        QTest::addColumn<QString>("tag");
        // Every row begins with this, closing blank included. The attributes then follow in a
        // fixed order: ALT, Align, Border, Width, Height and the image map. An empty ALT or Align
        // is left out whole, with its blank.
        const QString src = "<IMG SRC=\"./img/logo.gif\" ";
        QTest::newRow("picture only") << ""
                                      << ""
                                      << "120"
                                      << "" << src + "Border=\"0\" Width=\"120\" Height=\"60\">";
        QTest::newRow("ALT and Align")
            << "Logo"
            << "Left"
            << "120"
            << "" << src + "ALT=\"Logo\" Align=\"Left\" Border=\"0\" Width=\"120\" Height=\"60\">";
        // The dashes are an entry of the alignment list like the others and are written as the
        // value, not taken for "none".
        QTest::newRow("the dashed line")
            << ""
            << "------"
            << "120"
            << "" << src + "Align=\"------\" Border=\"0\" Width=\"120\" Height=\"60\">";
        QTest::newRow("ISMAP") << ""
                               << ""
                               << "120"
                               << "map.map"
                               << src + "Border=\"0\" Width=\"120\" Height=\"60\" ISMAP USEMAP=\"map.map\">";
        // Sizes are typed text of which the leading number counts: "12px" gives 12, while "abc"
        // and an empty box give 0. The attribute is written in each case.
        QTest::newRow("12px") << ""
                              << ""
                              << "12px"
                              << "" << src + "Border=\"0\" Width=\"12\" Height=\"60\">";
        QTest::newRow("abc") << ""
                             << ""
                             << "abc"
                             << "" << src + "Border=\"0\" Width=\"0\" Height=\"60\">";
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << "" << src + "Border=\"0\" Width=\"0\" Height=\"60\">";
        // The number is above what 16 bits can hold, so a narrower type on the way would change
        // it.
        QTest::newRow("70000 stays 70000") << ""
                                           << ""
                                           << "70000"
                                           << "" << src + "Border=\"0\" Width=\"70000\" Height=\"60\">";
        // Exact halves round to the even neighbour: 2.5 gives 2 and, in the next row, 3.5 gives 4.
        // Ordinary rounding would make the first one 3.
        QTest::newRow("a half goes to the even number")
            << ""
            << ""
            << "2.5"
            << "" << src + "Border=\"0\" Width=\"2\" Height=\"60\">";
        QTest::newRow("3.5") << ""
                             << ""
                             << "3.5"
                             << "" << src + "Border=\"0\" Width=\"4\" Height=\"60\">";
        // A double quote would end the attribute early, so each one becomes &quot; in both ALT and
        // the map address.
        QTest::newRow("double quotes in ALT and map")
            << "say \"hi\""
            << ""
            << "1"
            << "a\"b.map"
            << src + "ALT=\"say &quot;hi&quot;\" Border=\"0\" Width=\"1\" Height=\"60\" ISMAP "
                     "USEMAP=\"a&quot;b.map\">";
    }
    // Tag works on plain values, so the text of the tag is checked without a dialog, a page or a
    // picture file.
    void tag() {
        QFETCH(QString, alt);
        QFETCH(QString, align);
        QFETCH(QString, width);
        QFETCH(QString, map);
        QFETCH(QString, tag);
        frmSelect::Attributes a;
        a.address = "./img/logo.gif";
        a.alt = alt;
        a.align = align;
        // Width stays the text from the box; turning it into a number is left to Tag, which is
        // what the width rows test.
        a.width = width;
        a.height = "60";
        // The map column stands for both the check box and its address, so no row here has a
        // ticked box with an empty address.
        a.isMap = !map.isEmpty();
        a.mapAddress = map;
        QCOMPARE(frmSelect::Tag(a), tag);
    }

    void graphicsFolder_data() {
        QTest::addColumn<QString>("currentDir");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("shown");
        // "/site/" is taken from the front and the file name from the end, which leaves "img/"
        // with its slash.
        QTest::newRow("below gCurrentDir") << "/site/"
                                           << "/site/img/a.gif"
                                           << "img/";
        // Nothing is left between the folder and the file name, so the result is empty and not
        // "./".
        QTest::newRow("in gCurrentDir") << "/site/"
                                        << "/site/a.gif"
                                        << "";
        // With no current folder there is nothing to cut, and the picture's own folder is given in
        // full.
        QTest::newRow("gCurrentDir empty") << ""
                                           << "/site/img/a.gif"
                                           << "/site/img/";
        QTest::newRow("outside gCurrentDir") << "/site/"
                                             << "/other/a.gif"
                                             << "/other/";
        // The comparison includes the closing slash: the sixth character is "/" in "/site/" but
        // "x" in "/sitex/", so the path counts as outside and stays whole.
        QTest::newRow("a folder that only begins alike is outside") << "/site/"
                                                                    << "/sitex/img/a.gif"
                                                                    << "/sitex/img/";
    }
    void graphicsFolder() {
        QFETCH(QString, currentDir);
        QFETCH(QString, picture);
        QFETCH(QString, shown);
        // Set directly, with no window opened in this test that could empty it again. Only the
        // path text matters; the files named in the rows do not exist.
        gCurrentDir = currentDir;
        QCOMPARE(frmSelect::GetGrphDir(picture), shown);
    }

    void opensEmpty() {
        openPage(m_site, "", false);
        frmSelect& d = openImage();
        QCOMPARE(d.Caption(), QString("Select an Image File"));
        QCOMPARE(d.fraPic->Caption(), QString("Atrributes"));
        QCOMPARE(d.txtDir->Text(), QString("/pictures/second"));
        QStringList aligns;
        for (int i = 0; i < d.cboAlign->ListCount(); ++i)
            aligns << d.cboAlign->List(i);
        // The order matters beyond its look: pictureBelowThePage picks by position, where 0 is
        // "Left" and 5 is the dashes.
        QCOMPARE(aligns, QStringList({"Left", "Right", "Top", "Middle", "Bottom", "------", "Absmiddle",
                                      "Absbottom"}));
        // Nothing is chosen at first, which is the state that leaves Align out of the tag.
        QCOMPARE(d.cboAlign->ListIndex(), -1);
        QVERIFY(d.cmdEnter->Default());
        QVERIFY(d.KeyPreview());
    }

    // A 120 by 60 picture below the page: the boxes show its size and folder, Apply writes the tag in red.
    void pictureBelowThePage_data() {
        QTest::addColumn<QString>("alt");
        // A position in the alignment list; -1 means that the list is not touched.
        QTest::addColumn<int>("align");
        QTest::addColumn<QString>("map");
        QTest::addColumn<QString>("attributes"); // between the address and the border
        QTest::addColumn<QString>("mapPart");
        QTest::newRow("nothing else") << "" << -1 << ""
                                      << ""
                                      << "";
        QTest::newRow("ALT and Align") << "Logo" << 0 << ""
                                       << "ALT=\"Logo\" Align=\"Left\" "
                                       << "";
        QTest::newRow("the dashed line") << "" << 5 << ""
                                         << "Align=\"------\" "
                                         << "";
        QTest::newRow("ISMAP") << "" << -1 << "map.map"
                               << ""
                               << " ISMAP USEMAP=\"map.map\"";
    }
    // Follows the whole path on a saved page: choosing the picture fills size and folder, the
    // boxes add the rest, and Apply composes the tag, replaces the selection and closes the
    // dialog.
    void pictureBelowThePage() {
        QFETCH(QString, alt);
        QFETCH(int, align);
        QFETCH(QString, map);
        QFETCH(QString, attributes);
        QFETCH(QString, mapPart);
        // The square brackets mark the selection. "old" must be gone afterwards, with the tag in
        // its place between the paragraph tags.
        frmEdit* w = openPage(m_site, "«0»<p>[old]</p>", true);
        frmSelect& d = openImage();
        selectPicture(d, m_logo);
        QCOMPARE(d.txtWidth->Text(), QString("120"));
        QCOMPARE(d.txtHeight->Text(), QString("60"));
        // The box shows the folder as "img/", while the tag writes the address as
        // "./img/logo.jpg".
        QCOMPARE(d.txtDir->Text(), QString("img/"));
        QCOMPARE(d.Picture1->Picture().Width(), 120);
        QVERIFY(d.Picture1->Visible());
        d.txtAlt->SetText(alt);
        if (align >= 0) d.cboAlign->SetListIndex(align);
        if (!map.isEmpty()) {
            // The map needs both steps: the tick brings ISMAP, and the address goes into USEMAP.
            d.chkISMAP->SetValue(vbChecked);
            d.txtMapURL->SetText(map);
        }
        d.cmdEnter->DoClick();
        QVERIFY(!frmSelect::HasInstance());
        // The tag alone is red, FF being the lowest byte of the colour. The caret ends up behind
        // it, and the closing paragraph tag keeps colour 0.
        const QString expected = "«0»<p>«FF»<IMG SRC=\"./img/logo.jpg\" " + attributes +
                                 "Border=\"0\" Width=\"120\" Height=\"60\"" + mapPart + ">|«0»</p>";
        const QString diff = testenv::CompareMarked(*w, expected);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        QVERIFY(w->objDocument().Changed);
    }

    // Apply without a picture is not refused. The address stays empty, with no "./" before it, and
    // the empty size boxes become 0.
    void noPicture() {
        frmEdit* w = openPage(m_site, "x", true);
        openImage().cmdEnter->DoClick();
        QCOMPARE(w->txtEdit->Text(), QString("x<IMG SRC=\"\" Border=\"0\" Width=\"0\" Height=\"0\">"));
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    // An unsaved page has no folder: one message at Apply, and the picture's full path is written.
    void unsavedPage() {
        frmEdit* w = openPage(m_site, "", false);
        frmSelect& d = openImage();
        selectPicture(d, m_logo);
        // Choosing the picture must stay silent, so that the single message found below can only
        // come from Apply.
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        d.cmdEnter->DoClick();
        QVERIFY(testenv::ShowedOneMessageBox("File must be saved to correctly evaluate the relative path",
                                             "Webrix", vbOKOnly));
        // The message does not stop Apply: the tag is written after it, with the picture's size as
        // usual.
        QCOMPARE(w->txtEdit->Text(), "<IMG SRC=\"" + m_logo + "\" Border=\"0\" Width=\"120\" Height=\"60\">");
    }

    // The dialog fits the picture it shows: the same picture gives the same size, however many were
    // chosen before.
    void twoPicturesKeepTheSize() {
        openPage(m_site, "", false);
        frmSelect& d = openImage();
        // The size before any picture, against which the growth for the first one is measured.
        const QSize designed = d.size();
        selectPicture(d, m_logo);
        const QSize withLogo = d.size();
        QVERIFY(withLogo.height() > designed.height());
        // The picture always starts at the same height and is centred across the client area, with
        // the odd pixel lost in the whole-number division.
        QCOMPARE(d.Picture1->y(), 195);
        QCOMPARE(d.Picture1->x(), (d.Client()->width() - d.Picture1->width()) / 2);
        selectPicture(d, m_small);
        QCOMPARE(d.txtWidth->Text(), QString("5"));
        QCOMPARE(d.txtHeight->Text(), QString("3"));
        // The GIF is 3 pixels high against 60, so the dialog must shrink again and not just grow
        // to the largest picture seen.
        QVERIFY(d.size().height() < withLogo.height());
        // Going back to the first picture, and then choosing it twice running, must give exactly
        // the first size. A height added to the current one each time would drift here.
        selectPicture(d, m_logo);
        QCOMPARE(d.size(), withLogo);
        selectPicture(d, m_logo);
        QCOMPARE(d.size(), withLogo);
        QCOMPARE(d.txtWidth->Text(), QString("120"));
    }

    // A file that holds no picture is refused by name; the previous choice stays, and is what Apply writes.
    void nonPictureRefused() {
        frmEdit* w = openPage(m_site, "", true);
        frmSelect& d = openImage();
        selectPicture(d, m_logo);
        const QSize before = d.size();
        // The name ends in .gif but the content is text, so the refusal has to come from reading
        // the file and not from its extension.
        const QString notes = testenv::WriteFile(m_site + "/img/notes.gif", "just text");
        selectPicture(d, notes);
        QVERIFY(testenv::ShowedOneMessageBox("The file " + notes + " holds no picture that can be read.",
                                             "Webrix", vbExclamation | vbOKOnly));
        QCOMPARE(d.txtWidth->Text(), QString("120"));
        QCOMPARE(d.txtHeight->Text(), QString("60"));
        QCOMPARE(d.Picture1->Picture().Width(), 120);
        // The refused file must not touch the layout either: boxes, preview and dialog size all
        // still belong to the logo.
        QCOMPARE(d.size(), before);
        d.cmdEnter->DoClick();
        QCOMPARE(w->txtEdit->Text(),
                 QString("<IMG SRC=\"./img/logo.jpg\" Border=\"0\" Width=\"120\" Height=\"60\">"));
    }

    void cancelledFileDialogChangesNothing() {
        openPage(m_site, "", false);
        frmSelect& d = openImage();
        // The cancel is queued before the click, in the same way as a chosen file.
        Dialogs::QueueAnswer(Dialogs::Answer::Cancel());
        d.cmdSelect->DoClick();
        QCOMPARE(d.txtWidth->Text(), QString());
        // The folder box still shows the folder from the options, and the preview stays hidden
        // because no picture was ever loaded.
        QCOMPARE(d.txtDir->Text(), QString("/pictures/second"));
        QVERIFY(!d.Picture1->Visible());
        QCOMPARE(Dialogs::Log().first().prompt,
                 QString("Graphics Files(*.gif;*.jpg;*.png;*.svg;*.webp) |*.gif;*.jpg;*.png;*.svg;*.webp|"));
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    // The newer picture kinds the file dialog offers load, size the boxes and make the tag.
    void newerPictureKinds_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("PNG") << "shot.png";
        QTest::newRow("SVG") << "icon.svg";
        QTest::newRow("WebP") << "photo.webp";
    }
    void newerPictureKinds() {
        QFETCH(QString, name);
        const QString path = m_site + "/img/" + name;
        // An SVG is text, so it is written out by hand with its size in the width and height
        // attributes. The other two are made as real pictures in the format that belongs to the
        // extension.
        if (name.endsWith(".svg"))
            testenv::WriteFile(path, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\">"
                                     "<rect width=\"40\" height=\"30\" fill=\"red\"/></svg>");
        else
            testenv::WritePicture(path, 40, 30, name.endsWith(".png") ? "PNG" : "WEBP");
        frmEdit* w = openPage(m_site, "", true);
        frmSelect& d = openImage();
        selectPicture(d, path);
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        // All three kinds are 40 by 30, so one pair of checks serves every row.
        QCOMPARE(d.txtWidth->Text(), QString("40"));
        QCOMPARE(d.txtHeight->Text(), QString("30"));
        d.cmdEnter->DoClick();
        QCOMPARE(w->txtEdit->Text(),
                 "<IMG SRC=\"./img/" + name + "\" Border=\"0\" Width=\"40\" Height=\"30\">");
    }

    void fileExitCloses() {
        // The page is opened without openPage, since the folders play no part when nothing is
        // chosen.
        frmEdit* w = testenv::OpenEditor("abc");
        frmSelect& d = openImage();
        // Leaving by the menu closes the dialog as Apply does, but writes no tag: the text stays
        // "abc".
        d.mnuFileExit->trigger();
        QVERIFY(!frmSelect::HasInstance());
        QCOMPARE(w->txtEdit->Text(), QString("abc"));
    }
};

// Supplies main for this test program. The moc output must be included in this source file because
// the Q_OBJECT class is declared here.
QTEST_MAIN(TestImageTag)
#include "test_image_tag.moc"
