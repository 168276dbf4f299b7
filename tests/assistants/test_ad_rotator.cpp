// The Ad Rotator assistant: advertisements added to the editing box (optional lines, red boxes one at a
// time, Keyword kept), the pickers' paths relative to the page, Save's file (its bytes, well formed for
// libxml2, a failed write reported with nothing lost), Load taking the wrapper off (CR LF or LF ends, a
// declaration before it) and Save giving the same bytes back, the tag at the caret, and the folding.
#include "assistants/aspnet/AdFile.h"
#include "assistants/aspnet/frmAdCreator.h"
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/FileIO.h"
#include "platform/RichTextBox.h"
#include "platform/XmlDocument.h"
#include "support/EditorFixture.h"
#include "support/ModalAssistant.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;

namespace {

const QString kEntry =
    "<Ad>\r\n\t<Campaign>Spring</Campaign>\r\n\t<ImageURL>img/a.gif</ImageURL>\r\n"
    "\t<NavigateUrl>http://example.org/</NavigateUrl>\r\n\t<Impressions>80</Impressions>\r\n"
    "</Ad>\r\n";

void fillAd(frmAdCreator& d, const QString& campaign, const QString& image, const QString& navigate,
            const QString& impressions) {
    d.txtCampaign->SetText(campaign);
    d.txtImage->SetText(image);
    d.txtNavigate->SetText(navigate);
    d.txtImpressions->SetText(impressions);
}

// The dialog's Save to path (the page saved in the same folder as page.aspx).
void save(frmAdCreator& d, const QString& path) {
    Dialogs::QueueAnswer(Dialogs::Answer::Files({path}));
    d.cmdSave->DoClick();
}

void load(frmAdCreator& d, const QString& path) {
    Dialogs::QueueAnswer(Dialogs::Answer::Files({path}));
    d.cmdLoad->DoClick();
}

// An editor whose document is saved as folder/page.aspx.
frmEdit* pageIn(const QString& folder) {
    frmEdit* w = testenv::OpenEditor("<form>|</form>", 6);
    w->txtEdit->FileName = folder + "/page.aspx";
    return w;
}

} // namespace

class TestAdRotator : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }
    void cleanup() {
        FileIO::SetFailWritesUnder(QString());
        frmAdCreator::UnloadDefault();
        testenv::CloseAllEditors();
    }

    void entry_data() {
        QTest::addColumn<QString>("alternate");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("text");
        const QString head = "<Ad>\r\n\t<Campaign>C</Campaign>\r\n\t<ImageURL>i.gif</ImageURL>\r\n"
                             "\t<NavigateUrl>n.aspx</NavigateUrl>\r\n";
        const QString tail = "\t<Impressions>5</Impressions>\r\n</Ad>\r\n";
        QTest::newRow("required lines only") << ""
                                             << "" << head + tail;
        QTest::newRow("alternate text") << "Alt"
                                        << "" << head + "\t<AlternateText>Alt</AlternateText>\r\n" + tail;
        QTest::newRow("keyword") << ""
                                 << "Key" << head + "\t<Keyword>Key</Keyword>\r\n" + tail;
        QTest::newRow("both, in order")
            << "Alt"
            << "Key" << head + "\t<AlternateText>Alt</AlternateText>\r\n\t<Keyword>Key</Keyword>\r\n" + tail;
        QTest::newRow("markup characters escaped")
            << "Tom & Jerry <best>"
            << "" << head + "\t<AlternateText>Tom &amp; Jerry &lt;best&gt;</AlternateText>\r\n" + tail;
    }
    void entry() {
        QFETCH(QString, alternate);
        QFETCH(QString, keyword);
        QFETCH(QString, text);
        QCOMPARE(AdFile::Entry({"C", "i.gif", "n.aspx", alternate, keyword, "5"}), text);
    }

    void unwrap_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("entries");
        QTest::addColumn<bool>("complete");
        QTest::newRow("as saved") << AdFile::Wrap(kEntry) << kEntry << true;
        QTest::newRow("a declaration and LF ends")
            << "<?xml version=\"1.0\" "
               "encoding=\"utf-8\"?>\n<Advertisements>\n<Ad>\n</Ad>\n</Advertisements>\n"
            << "<Ad>\n</Ad>\n"
            << true;
        QTest::newRow("other letter cases, nothing after the tags")
            << "<ADVERTISEMENTS><Ad></Ad></advertisements>"
            << "<Ad></Ad>" << true;
        QTest::newRow("no closing tag") << "<Advertisements>\r\n<Ad>"
                                        << "<Ad>" << false;
        QTest::newRow("no opening tag") << "<Ads>\r\n"
                                        << "<Ads>\r\n"
                                        << false;
    }
    void unwrap() {
        QFETCH(QString, file);
        QFETCH(QString, entries);
        QFETCH(bool, complete);
        const AdFile::Unwrapped u = AdFile::Unwrap(file);
        QCOMPARE(u.text, entries);
        QCOMPARE(u.closing, complete);
    }

    // ">>" writes at the editing box's caret and empties the boxes but Keyword, which the next one takes.
    void addKeepsTheKeyword() {
        frmAdCreator& d = frmAdCreator::instance();
        QVERIFY(!d.cmdAdd->Enabled());
        fillAd(d, "Spring", "a.gif", "a.aspx", "80");
        QVERIFY(d.cmdAdd->Enabled());
        d.txtKeyword->SetText("garden");
        d.txtAlternate->SetText("Spring sale");
        d.cmdAdd->DoClick();
        QCOMPARE(d.txtCampaign->Text(), QString());
        QCOMPARE(d.txtAlternate->Text(), QString());
        QCOMPARE(d.txtImpressions->Text(), QString());
        QCOMPARE(d.txtKeyword->Text(), QString("garden"));
        fillAd(d, "Summer", "b.gif", "b.aspx", "20");
        d.cmdAdd->DoClick();
        QCOMPARE(d.rtbXML->Text(),
                 AdFile::Entry({"Spring", "a.gif", "a.aspx", "Spring sale", "garden", "80"}) +
                     AdFile::Entry({"Summer", "b.gif", "b.aspx", "", "garden", "20"}));
    }

    // The first empty required box turns red and nothing is added; typing turns it white.
    void requiredBoxesOneAtATime() {
        frmAdCreator& d = frmAdCreator::instance();
        TextBox* const order[] = {d.txtCampaign, d.txtImage, d.txtNavigate, d.txtImpressions};
        d.cmdAdd->SetEnabled(true);
        for (int filled = 0; filled < 4; ++filled) {
            d.cmdAdd->DoClick();
            for (int i = filled; i < 4; ++i)
                QCOMPARE(order[i]->BackColor(), i == filled ? vbRed : vbWindowBackground);
            QCOMPARE(d.rtbXML->Text(), QString());
            order[filled]->SetText("x");
            QCOMPARE(order[filled]->BackColor(), vbWhite);
        }
        d.cmdAdd->DoClick();
        QVERIFY(d.rtbXML->Text().startsWith("<Ad>"));
    }

    // The pickers give the path relative to the page's folder; an unsaved page keeps it absolute and says so.
    void pickersGiveRelativePaths_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("chosen"); // below the case folder
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("filter");
        QTest::newRow("Ad File") << "cmdBrowse"
                                 << "site/ads/ads.xml"
                                 << "./ads/ads.xml"
                                 << "XML Files (*.xml)|*.xml";
        QTest::newRow("image") << "cmdImage"
                               << "images/a.gif"
                               << "../images/a.gif"
                               << "Web Image Files (*.gif;*.jpg)|*.gif;*.jpg";
        QTest::newRow("link") << "cmdNavigate"
                              << "site/next.aspx"
                              << "./next.aspx"
                              << "Web Documents (*.asp;*.aspx;*.htm;*.html)|*.asp;*.aspx;*.htm;*.html|"
                                 "All Files (*.*)|*.*";
    }
    void pickersGiveRelativePaths() {
        QFETCH(QString, button);
        QFETCH(QString, chosen);
        QFETCH(QString, box);
        QFETCH(QString, filter);
        const QString root = testenv::MakeFolder("pick");
        pageIn(root + "/site");
        frmAdCreator& d = frmAdCreator::instance();
        auto* b = d.findChild<CommandButton*>(button);
        TextBox* target = button == "cmdBrowse"  ? d.txtFile
                          : button == "cmdImage" ? d.txtImage
                                                 : d.txtNavigate;
        Dialogs::QueueAnswer(Dialogs::Answer::Files({root + '/' + chosen}));
        b->DoClick();
        QCOMPARE(target->Text(), box);
        QCOMPARE(Dialogs::Log().last().prompt, filter);
        // Cancel leaves the box as it is and says nothing.
        Dialogs::QueueAnswer(Dialogs::Answer::Cancel());
        b->DoClick();
        QCOMPARE(target->Text(), box);
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        // An unsaved page: the full path, and the message.
        testenv::OpenEditor("");
        Dialogs::QueueAnswer(Dialogs::Answer::Files({root + '/' + chosen}));
        b->DoClick();
        QCOMPARE(target->Text(), root + '/' + chosen);
        QCOMPARE(Dialogs::MessageBoxes().size(), 1);
        QCOMPARE(Dialogs::MessageBoxes()[0].prompt,
                 QString("File must be saved to correctly evaluate the relative path"));
    }

    // Save writes the wrapper around the editing box's text in CR LF lines; the file is well formed and
    // holds what was added; the Ad File box names it relative to the page; the editor is emptied.
    void saveWritesTheFile() {
        const QString root = testenv::MakeFolder("save");
        pageIn(root);
        gCurrentDir = root + '/';
        frmAdCreator& d = frmAdCreator::instance();
        d.chkCreate->SetValue(vbChecked);
        QVERIFY(!d.fraAdFile->Enabled());
        fillAd(d, "Sale & more", "a.gif", "x.aspx?a=1&b=2", "80");
        d.txtKeyword->SetText("<k>");
        d.cmdAdd->DoClick();
        QDir().mkpath(root + "/ads");
        save(d, root + "/ads/ads.xml");
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        const QByteArray expected =
            "<Advertisements>\r\n<Ad>\r\n\t<Campaign>Sale &amp; more</Campaign>\r\n"
            "\t<ImageURL>a.gif</ImageURL>\r\n\t<NavigateUrl>x.aspx?a=1&amp;b=2</NavigateUrl>\r\n"
            "\t<Keyword>&lt;k&gt;</Keyword>\r\n\t<Impressions>80</Impressions>\r\n</Ad>\r\n"
            "</Advertisements>\r\n";
        QCOMPARE(testenv::ReadFile(root + "/ads/ads.xml"), expected);
        XmlDocument xml;
        QVERIFY2(xml.load(root + "/ads/ads.xml"), qPrintable(xml.parseErrorReason()));
        const XmlNode top = xml.documentElement();
        QCOMPARE(top.nodeName(), QString("Advertisements"));
        const QList<XmlNode> ads = top.childElements();
        QCOMPARE(ads.size(), 1);
        QStringList children;
        for (const XmlNode& c : ads[0].childElements())
            children << c.nodeName();
        QCOMPARE(children, (QStringList{"Campaign", "ImageURL", "NavigateUrl", "Keyword", "Impressions"}));
        QCOMPARE(d.txtFile->Text(), QString("./ads/ads.xml"));
        QVERIFY(d.fraAdFile->Enabled());
        QCOMPARE(d.rtbXML->Text(), QString());
        QCOMPARE(d.txtKeyword->Text(), QString("<k>"));
        QCOMPARE(d.cdl.Flags, 2050);
        QCOMPARE(d.cdl.InitDir, QString());
    }

    // A write that fails is reported; the editing box and the Ad File box stay as they were, the old
    // file whole.
    void failedSaveLosesNothing() {
        const QString root = testenv::MakeFolder("fail");
        pageIn(root);
        const QString path = testenv::WriteFile(root + "/ads.xml", "old");
        frmAdCreator& d = frmAdCreator::instance();
        d.txtFile->SetText("before.xml");
        d.rtbXML->SetText(kEntry);
        FileIO::SetFailWritesUnder(root);
        save(d, path);
        const auto boxes = Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QString("Application Error"));
        QVERIFY(boxes[0].prompt.contains(path));
        QCOMPARE(d.rtbXML->Text(), kEntry);
        QCOMPARE(d.txtFile->Text(), QString("before.xml"));
        QCOMPARE(testenv::ReadFile(path), QByteArray("old"));
        // Saved again once writing works: wrapped once, not twice.
        FileIO::SetFailWritesUnder(QString());
        save(d, path);
        QCOMPARE(testenv::ReadFile(path), AdFile::Wrap(kEntry).toUtf8());
    }

    // A saved file loads back as its entries alone (Load then disabled, Clear enables it); saved again
    // under another name it gives the same bytes.
    void loadThenSaveGivesTheSameBytes() {
        const QString root = testenv::MakeFolder("round");
        pageIn(root);
        const QString first = testenv::WriteFile(root + "/first.xml", AdFile::Wrap(kEntry + kEntry).toUtf8());
        frmAdCreator& d = frmAdCreator::instance();
        load(d, first);
        QCOMPARE(d.rtbXML->Text(), kEntry + kEntry);
        QVERIFY(!d.cmdLoad->Enabled());
        save(d, root + "/second.xml");
        QCOMPARE(testenv::ReadFile(root + "/second.xml"), testenv::ReadFile(first));
        QVERIFY(!d.cmdLoad->Enabled()); // Save does not enable it
        d.cmdClear->DoClick();
        QVERIFY(d.cmdLoad->Enabled());
    }

    // A file written elsewhere: an XML declaration and LF line ends.
    void loadADeclarationAndLfEnds() {
        const QString root = testenv::MakeFolder("lf");
        const QString path = testenv::WriteFile(
            root + "/lf.xml", "<?xml version=\"1.0\"?>\n<Advertisements>\n<Ad>\n\t<Campaign>A</Campaign>\n"
                              "\t<ImageURL>a.gif</ImageURL>\n\t<NavigateUrl>a.aspx</NavigateUrl>\n"
                              "\t<Impressions>1</Impressions>\n</Ad>\n</Advertisements>\n");
        XmlDocument xml;
        QVERIFY(xml.load(path));
        frmAdCreator& d = frmAdCreator::instance();
        load(d, path);
        QCOMPARE(d.rtbXML->Text(),
                 QString("<Ad>\n\t<Campaign>A</Campaign>\n\t<ImageURL>a.gif</ImageURL>\n"
                         "\t<NavigateUrl>a.aspx</NavigateUrl>\n\t<Impressions>1</Impressions>\n"
                         "</Ad>\n"));
        QVERIFY(!d.cmdLoad->Enabled());
        save(d, root + "/again.xml");
        QVERIFY(xml.load(root + "/again.xml"));
        QCOMPARE(xml.documentElement().childElements().size(), 1);
    }

    // A file without the opening tag stays as loaded, and Load stays enabled; a cancelled Load changes
    // nothing.
    void loadWithoutTheWrapper() {
        const QString root = testenv::MakeFolder("bare");
        const QString path = testenv::WriteFile(root + "/bare.xml", "<Ad>\r\n</Ad>\r\n");
        frmAdCreator& d = frmAdCreator::instance();
        load(d, path);
        QCOMPARE(d.rtbXML->Text(), QString("<Ad>\r\n</Ad>\r\n"));
        QVERIFY(d.cmdLoad->Enabled());
        Dialogs::QueueAnswer(Dialogs::Answer::Cancel());
        d.cmdLoad->DoClick();
        QCOMPARE(d.rtbXML->Text(), QString("<Ad>\r\n</Ad>\r\n"));
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    // Apply writes the tag at the caret in the colour there, opened as the tag tree opens it.
    void theTag_data() {
        QTest::addColumn<QString>("adFile");
        QTest::newRow("a file") << "./ads/ads.xml";
        QTest::newRow("empty") << "";
    }
    void theTag() {
        QFETCH(QString, adFile);
        frmEdit* w = testenv::OpenEditor("<form></form>", 6);
        QVERIFY(testenv::OpenModal<frmAdCreator>("frmAdCreator", [&](frmAdCreator& d) {
            d.txtFile->SetText(adFile);
            d.cmdApply->DoClick();
        }));
        QVERIFY(!frmAdCreator::HasInstance());
        const QString tag = "<asp:AdRotator AdvertisementFile=\"" + adFile + "\" Runat=\"Server\" />";
        QCOMPARE(w->txtEdit->Text(), "<form>" + tag + "</form>");
        QCOMPARE(w->txtEdit->SelStart(), 6 + tag.size());
    }

    // Ticking unfolds the file editor and disables the Ad File row; unticking folds it again, and no part
    // of the folded editor shows.
    void collapseAndExpand() {
        frmAdCreator& d = frmAdCreator::instance();
        QCOMPARE(d.Width(), 7725);
        QCOMPARE(d.Height(), 1185);
        QVERIFY(d.fraAdFile->Enabled());
        QVERIFY(!d.fraCreate->Visible());
        d.chkCreate->SetValue(vbChecked);
        QCOMPARE(d.Width(), 7710);
        QCOMPARE(d.Height(), 4365);
        QVERIFY(!d.fraAdFile->Enabled());
        QVERIFY(d.fraCreate->Visible());
        d.chkCreate->SetValue(vbUnchecked);
        QCOMPARE(d.Width(), 7725);
        QCOMPARE(d.Height(), 1185);
        QVERIFY(d.fraAdFile->Enabled());
        QVERIFY(!d.fraCreate->Visible());
    }

    void looksAsTheProgramShowsIt() {
        frmAdCreator& d = frmAdCreator::instance();
        QCOMPARE(d.Caption(), QString("Ad Rotator Control Assistant"));
        QCOMPARE(d.chkCreate->Caption(), QString("Create Ad File?"));
        QCOMPARE(d.fraCreate->Caption(), QString("Create or Edit Ad File"));
        QCOMPARE(d.cmdUnload->Caption(), QString("Cancel"));
        QCOMPARE(d.cmdAdd->Caption(), QString(">>"));
        QCOMPARE(d.cmdLoad->Caption(), QString("&Load"));
        QVERIFY(d.KeyPreview());
    }
};

QTEST_MAIN(TestAdRotator)
#include "test_ad_rotator.moc"
