// How forms lay out and place themselves: their controls show a font that fits their twips, a size set
// before the window exists is its outer size, a form without a place of its own opens
// centred on its owner or the main frame and every form stays on the screen, captions show "&x" as
// an underlined x, and a text too long for its control's twips shows whole.
#include "platform/Controls.h"
#include "platform/DialogFont.h"
#include "platform/Form.h"
#include "platform/Screen.h"
#include "support/DialogFit.h"
#include "support/TestEnv.h"

#include <QScreen>
#include <QtTest>

#include <limits>
#include <thread>

using namespace vb;

namespace {

// A form that sizes itself in its Load, as the program's dialogs do; one made with a design size has
// that size inside its frame.
class frmSized : public Form {
public:
    frmSized(int width, int height, bool designed = false)
        : Form(QStringLiteral("frmSized")), m_width(width), m_height(height) {
        if (designed) Move(0, 0, width, height);
        m_width = designed ? -1 : width;
    }
    void Form_Load() override {
        if (m_width < 0) return;
        SetWidth(m_width);
        SetHeight(m_height);
    }

private:
    int m_width, m_height;
};

// The columns of img that hold ink (pixels darker than the background), as first and last.
QPair<int, int> inkedColumns(const QImage& img) {
    int first = -1, last = -1;
    const QRgb background = img.pixel(img.width() - 1, img.height() - 1);
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (qGray(img.pixel(x, y)) + 60 < qGray(background)) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

QImage picture(QWidget& w) {
    w.resize(200, 40);
    return w.grab().toImage();
}

QPoint centreOf(const QWidget& w) {
    return w.frameGeometry().center();
}

// The pairs of controls on the client that overlap.
QStringList overlaps(const QWidget& client) {
    QStringList pairs;
    const QList<QWidget*> controls = client.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < controls.size(); ++i)
        for (int j = i + 1; j < controls.size(); ++j)
            if (controls[i]->geometry().intersects(controls[j]->geometry()))
                pairs << controls[i]->objectName() + QLatin1Char('/') + controls[j]->objectName();
    return pairs;
}

} // namespace

class TestFormLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        testenv::Init();
        // As the program does: the forms' font is measured on a thread before the first form is made.
        DialogFont::StartMeasuring();
    }
    void init() { testenv::ResetCase(); }
    void cleanup() {
        for (Form* f : Forms())
            Unload(f);
    }

    // The controls of a form show the desktop's family at a size whose letters fit the room the form's
    // twips give them (8.25 points at most; the letters 6 pixels wide on average, lines 13 high).
    // Conversions stay within what an int holds, whatever the number (a damaged setting, a window far off
    // screen).
    void twipsAndPixelsStayInRange_data() {
        QTest::addColumn<double>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("usual") << 1500.0 << 100;
        QTest::newRow("negative") << -1500.0 << -100;
        QTest::newRow("far beyond an int") << 1.0e300 << std::numeric_limits<int>::max();
        QTest::newRow("far below an int") << -1.0e300 << std::numeric_limits<int>::min();
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0;
    }
    void twipsAndPixelsStayInRange() {
        QFETCH(double, twips);
        QFETCH(int, pixels);
        QCOMPARE(TwipsToPixels(twips), pixels);
        QCOMPARE(PixelsToTwips(200), 3000);
        QCOMPARE(PixelsToTwips(std::numeric_limits<int>::max() / 10), std::numeric_limits<int>::max());
        QCOMPARE(PixelsToTwips(std::numeric_limits<int>::min() / 10), std::numeric_limits<int>::min());
    }

    void theClientsFontFitsTheTwips() {
        Form f(QStringLiteral("frmFont"));
        auto* label = MakeControl<Label>(f.Client(), "lblName", 120, 120, 2000, 255);
        const QFont font = label->font();
        QCOMPARE(font.family(), QApplication::font().family());
        QVERIFY(font.pointSizeF() <= 8.25);
        const QFontMetricsF fm(font);
        const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        QVERIFY(fm.horizontalAdvance(letters) / letters.size() <= 6.0);
        QVERIFY(fm.height() <= 13.0);
        // A quarter point larger would not fit (unless it is the design's own size).
        QFont larger = font;
        larger.setPointSizeF(font.pointSizeF() + 0.25);
        const QFontMetricsF lfm(larger);
        QVERIFY(font.pointSizeF() == 8.25 || lfm.horizontalAdvance(letters) / letters.size() > 6.0 ||
                lfm.height() > 13.0);
    }

    void aFontMeasuredOnAThreadIsTheOneMeasuredHere_data() {
        QTest::addColumn<QFont>("base");
        const QFont app = QApplication::font();
        QFont large = app, bold = app, small = app;
        large.setPointSizeF(14);
        bold.setPointSizeF(11);
        bold.setBold(true);
        small.setPointSizeF(5);
        QTest::newRow("the application's font") << app;
        QTest::newRow("14 points (every size tried)") << large;
        QTest::newRow("11 points bold") << bold;
        QTest::newRow("5 points") << small;
        QTest::newRow("monospace") << QFont(QStringLiteral("Monospace"), 10);
    }
    void aFontMeasuredOnAThreadIsTheOneMeasuredHere() {
        QFETCH(QFont, base);
        double onThread = 0;
        std::thread measuring([&] { onThread = DialogFont::Measure(base).pointSizeF(); });
        measuring.join();
        const QFont here = DialogFont::Measure(base);
        QCOMPARE(onThread, here.pointSizeF());
        QCOMPARE(here.family(), base.family());
        QCOMPARE(here.bold(), base.bold());
    }

    void theFormsShowTheFontMeasuredAhead() {
        Form f(QStringLiteral("frmFont"));
        QCOMPARE(f.Client()->font(), DialogFont::Measure(QApplication::font()));
        QCOMPARE(DialogFont::Font(), f.Client()->font());
    }

    void captionsShowMnemonics_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a letter") << "&Green"
                                  << "Green";
        QTest::newRow("a letter inside") << "Clear &Hex"
                                         << "Clear Hex";
        QTest::newRow("an ampersand") << "R&&D"
                                      << "R&D";
    }
    // A label draws its caption as the text it shows (an underline apart): no "&", nothing cut.
    void captionsShowMnemonics() {
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        Label label;
        label.SetCaption(caption);
        QCOMPARE(label.Caption(), caption);
        QLabel plain;
        plain.setTextFormat(Qt::PlainText);
        plain.setText(shown);
        plain.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        const auto drawn = inkedColumns(picture(label));
        const auto expected = inkedColumns(picture(plain));
        QVERIFY(expected.first >= 0);
        QVERIFY(qAbs(drawn.first - expected.first) <= 1); // an underline may start a pixel before the letter
        QCOMPARE(drawn.second, expected.second);
    }

    // Alt and a label's letter go to the control after the label.
    void aLabelsLetterFocusesTheNextControl() {
        Form f(QStringLiteral("frmKeys"));
        MakeControl<TextBox>(f.Client(), "txtFirst", 120, 120, 2000, 300);
        auto* label = MakeControl<Label>(f.Client(), "lblRed", 120, 600, 1000, 255);
        label->SetCaption(QStringLiteral("&Red"));
        auto* red = MakeControl<TextBox>(f.Client(), "txtRed", 1200, 600, 1000, 300);
        f.Show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTest::keyClick(&f, Qt::Key_R, Qt::AltModifier);
        QTRY_VERIFY(red->lineEdit()->hasFocus());
    }

    // Alt and a button's letter click it at once, while the key is handled (not after a pause with the
    // button held down); a letter two buttons share moves the focus between them and clicks neither.
    void aButtonsLetterClicksAtOnce() {
        Form f(QStringLiteral("frmButtonKeys"));
        MakeControl<TextBox>(f.Client(), "txtFirst", 120, 120, 2000, 300);
        auto* all = MakeControl<CommandButton>(f.Client(), "cmdAll", 120, 600, 1200, 375);
        all->SetCaption(QStringLiteral("Replace &All"));
        auto* one = MakeControl<CommandButton>(f.Client(), "cmdOne", 1440, 600, 1200, 375);
        one->SetCaption(QStringLiteral("&Bold"));
        auto* two = MakeControl<CommandButton>(f.Client(), "cmdTwo", 2760, 600, 1200, 375);
        two->SetCaption(QStringLiteral("&Blue"));
        QStringList clicked;
        all->Click = [&] { clicked << QStringLiteral("all"); };
        one->Click = [&] { clicked << QStringLiteral("one"); };
        two->Click = [&] { clicked << QStringLiteral("two"); };
        f.Show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTest::keyClick(&f, Qt::Key_A, Qt::AltModifier);
        QCOMPARE(clicked, QStringList{QStringLiteral("all")});
        QVERIFY(!all->isDown());
        QTest::keyClick(&f, Qt::Key_B, Qt::AltModifier);
        QTRY_VERIFY(one->hasFocus() || two->hasFocus());
        QCOMPARE(clicked, QStringList{QStringLiteral("all")});
        // Disabled, the button takes no click from its letter.
        all->SetEnabled(false);
        QTest::keyClick(&f, Qt::Key_A, Qt::AltModifier);
        QCoreApplication::processEvents();
        QCOMPARE(clicked, QStringList{QStringLiteral("all")});
    }

    void aSizeSetInLoadIsTheOuterSize_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("ad rotator") << 7725 << 1185;
        QTest::newRow("code librarian") << 8580 << 4845;
    }
    void aSizeSetInLoadIsTheOuterSize() {
        QFETCH(int, width);
        QFETCH(int, height);
        for (int border : {int(vbSizable), int(vbFixedDialog)}) {
            auto* f = new frmSized(width, height);
            f->SetBorderStyle(border);
            f->LoadForm();
            QCOMPARE(f->Width(), width);
            f->Show();
            QVERIFY(QTest::qWaitForWindowExposed(f));
            QTRY_COMPARE(f->frameGeometry().size(), QSize(TwipsToPixels(width), TwipsToPixels(height)));
            QCOMPARE(f->Width(), width);
            QCOMPARE(f->Height(), height);
            // Later sizes are outer sizes too.
            f->SetWidth(width - 600);
            QCOMPARE(f->frameGeometry().width(), TwipsToPixels(width - 600));
            Unload(f);
        }
    }

    void aDesignSizeIsTheClientSize() {
        auto* f = new frmSized(5265, 3615, true);
        f->SetBorderStyle(vbFixedDialog);
        f->Show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QCOMPARE(f->ScaleWidth(), 5265);
        QCOMPARE(f->ScaleHeight(), 3615);
        QVERIFY(f->Height() > 3615); // the frame comes on top
    }

    // A window too narrow for its caption in a title bar (the caption in bold, the window's icon and
    // three buttons beside it) is widened as it first shows, however its code sized it; its height and
    // its controls' places stay. A window wide enough, or one without a title bar, keeps its width.
    void aCaptionShowsWholeInTheTitleBar_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("sized"); // how the form's code gives its width
        QTest::addColumn<bool>("wider");
        const QString long_ = QStringLiteral("Form Contents Assistant");
        QTest::newRow("fixed size") << long_ << "fixed" << true;
        QTest::newRow("sizable dialog") << long_ << "dialog" << true;
        QTest::newRow("outer width set in Load") << long_ << "load dialog" << true;
        QTest::newRow("sizable window") << long_ << "resize" << false;
        QTest::newRow("fixed border") << long_ << "fixed border" << true;
        QTest::newRow("short caption") << QStringLiteral("Go To") << "fixed" << false;
        QTest::newRow("no title bar") << long_ << "no border" << false;
    }
    void aCaptionShowsWholeInTheTitleBar() {
        QFETCH(QString, caption);
        QFETCH(QString, sized);
        QFETCH(bool, wider);
        const int width = 3750, height = 5985; // twips
        auto* f = new frmSized(width, height, sized != "load dialog");
        f->SetCaption(caption);
        if (sized.endsWith("dialog"))
            f->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        if (sized == "fixed")
            f->setFixedSize(TwipsToPixels(width), TwipsToPixels(height));
        else if (sized == "fixed border")
            f->SetBorderStyle(vbFixedDialog);
        else if (sized == "no border")
            f->SetBorderStyle(vbBSNone);
        auto* box = MakeControl<TextBox>(f->Client(), "txtLabel", 1200, 195, 2175, 315);
        const QRect boxAt = box->geometry();
        f->LoadForm();
        // The outer size the form's Load gives, else the client's size its code gave.
        auto size = [&] {
            return sized == "load dialog" ? QSize(TwipsToPixels(f->Width()), TwipsToPixels(f->Height()))
                                          : f->size();
        };
        const QSize before =
            sized == "load dialog" ? QSize(TwipsToPixels(width), TwipsToPixels(height)) : size();
        f->Show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QApplication::processEvents();
        const QSize after = size();
        QCOMPARE(after.width() > before.width(), wider);
        QCOMPARE(after.height(), before.height());
        QCOMPARE(box->geometry(), boxAt);
        if (wider) {
            QFont bold = QApplication::font();
            bold.setBold(true);
            const QFontMetrics fm(bold);
            QVERIFY2(after.width() >= fm.horizontalAdvance(caption) + 4 * fm.height(),
                     qPrintable(QString::number(after.width())));
        }
        Unload(f);
    }

    // Without a place of its own a form opens centred on its owner, else on the main frame (the first
    // form loaded whose window shows); a place of its own is kept.
    void aFormOpensCentredOnTheFrame() {
        Form frame(QStringLiteral("frmFrame"));
        frame.setGeometry(40, 60, 700, 500);
        frame.show();
        auto* dialog = new frmSized(3000, 2000);
        dialog->Show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY((centreOf(*dialog) - centreOf(frame)).manhattanLength() <= 2);

        Form owner(QStringLiteral("frmOwner"));
        owner.setGeometry(300, 200, 400, 300);
        owner.show();
        auto* owned = new frmSized(1500, 1500);
        owned->Show(vbModeless, &owner);
        QVERIFY((centreOf(*owned) - centreOf(owner)).manhattanLength() <= 2);

        auto* placed = new frmSized(1500, 1500);
        placed->Move(1500, 1500);
        placed->Show();
        QCOMPARE(placed->Left(), 1500);
        QCOMPARE(placed->Top(), 1500);
    }

    // A caption longer than its control's twips allow grows the control into the free room beside it; with
    // a neighbour in the way it breaks into lines where the control is high enough, else its font gets
    // smaller. Nothing overlaps, the form's own font properties stay as code set them.
    void aTextTooLongForItsTwipsShowsWhole_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");      // twips; 0: too narrow for the caption in the form's font
        QTest::addColumn<int>("height");     // twips
        QTest::addColumn<double>("points");  // a font size of the control's own, 0 for the form's
        QTest::addColumn<bool>("neighbour"); // a button right beside it
        QTest::addColumn<bool>("grows");
        QTest::addColumn<bool>("smaller");
        QTest::newRow("check box, free room")
            << "check"
            << "&Include Subdirectories" << 900 << 255 << 0.0 << false << true << false;
        QTest::newRow("check box, a neighbour")
            << "check"
            << "&Include Folders" << 0 << 255 << 0.0 << true << false << true;
        QTest::newRow("option, free room")
            << "option"
            << "Use Single Quotes" << 900 << 255 << 0.0 << false << true << false;
        QTest::newRow("button, free room")
            << "button"
            << "Assign Category" << 900 << 315 << 0.0 << false << true << false;
        QTest::newRow("high button, a neighbour")
            << "button"
            << "Auto Create Variables" << 900 << 600 << 0.0 << true << false << false;
        QTest::newRow("label of its own size") << "label"
                                               << "Order by" << 900 << 255 << 9.75 << true << false << true;
        QTest::newRow("box of its own size") << "box"
                                             << "Arial" << 2900 << 360 << 12.0 << false << false << true;
    }
    void aTextTooLongForItsTwipsShowsWhole() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, points);
        QFETCH(bool, neighbour);
        QFETCH(bool, grows);
        QFETCH(bool, smaller);
        Form f(QStringLiteral("frmFit"));
        f.resize(600, 300);
        QWidget* c = f.Client();
        if (width == 0) { // room for the caption a point smaller; the square and its gap take about 20 pixels
            QFont lesser = c->font();
            lesser.setPointSizeF(lesser.pointSizeF() - 1);
            width = PixelsToTwips(QFontMetrics(lesser).size(Qt::TextShowMnemonic, text).width() + 22);
        }
        QWidget* control = nullptr;
        std::function<QString()> caption;
        if (kind == "check") {
            auto* box = MakeControl<CheckBox>(c, "chkFit", 120, 120, width, height);
            box->SetCaption(text);
            caption = [box] { return box->Caption(); };
            control = box;
        } else if (kind == "option") {
            auto* option = MakeControl<OptionButton>(c, "optFit", 120, 120, width, height);
            option->SetCaption(text);
            caption = [option] { return option->Caption(); };
            control = option;
        } else if (kind == "button") {
            auto* button = MakeControl<CommandButton>(c, "cmdFit", 120, 120, width, height);
            button->SetCaption(text);
            caption = [button] { return button->Caption(); };
            control = button;
        } else if (kind == "label") {
            auto* label = MakeControl<Label>(c, "lblFit", 120, 120, width, height);
            label->SetCaption(text);
            label->SetFontSize(points);
            label->SetFontBold(true);
            caption = [label] { return label->Caption(); };
            control = label;
        } else {
            auto* box = MakeControl<TextBox>(c, "txtFit", 120, 120, width, height);
            box->SetFontName(text);
            box->SetFontSize(points);
            box->SetText(text);
            caption = [box] { return box->Text(); };
            control = box;
        }
        if (neighbour)
            MakeControl<CommandButton>(c, "cmdNext", 120 + width + 15, 60, 900, 600)->SetCaption("OK");
        const QRect before = control->geometry();
        f.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY2(testenv::UnreadableTexts(f).isEmpty(), qPrintable(testenv::UnreadableTexts(f).join('\n')));
        QVERIFY2(overlaps(*c).isEmpty(), qPrintable(overlaps(*c).join(' ')));
        QCOMPARE(caption(), text);
        QVERIFY(control->x() <= before.x() && control->geometry().right() >= before.right());
        QCOMPARE(control->width() > before.width(), grows);
        const double designed = points > 0 ? points : c->font().pointSizeF();
        QCOMPARE(control->font().pointSizeF() < designed, smaller);
        if (auto* label = dynamic_cast<Label*>(control)) QCOMPARE(label->FontSize(), points);
        if (auto* box = dynamic_cast<TextBox*>(control)) QCOMPARE(box->FontSize(), points);
    }

    // A caption boxed in beside that fits on one line in no size down to the smallest grows down into the
    // free room under it and takes two lines there, never over the control under it nor past the line of
    // the frame that holds it; one that fits on one line in a smaller size keeps its height.
    void aTextBoxedInBesideTakesLinesBelow_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");   // twips
        QTest::addColumn<int>("below");   // twips free between the control and what is under it
        QTest::addColumn<bool>("framed"); // in a frame ending close beside and under it, else beside a
                                          // button and over a check box
        QTest::addColumn<bool>("lines");
        QTest::newRow("check box") << "check"
                                   << "Include Src File Name?" << 1455 << 195 << false << true;
        QTest::newRow("check box in a frame") << "check"
                                              << "&Include Subdirectories" << 1575 << 300 << true << true;
        QTest::newRow("option") << "option"
                                << "Use Single Quotes" << 1200 << 195 << false << true;
        QTest::newRow("label in a frame") << "label"
                                          << "(Not XHTML spec)" << 780 << 75 << true << true;
        QTest::newRow("check box, one line in a smaller size")
            << "check"
            << "Include Folders" << 1455 << 195 << false << false;
        QTest::newRow("check box, no room under it")
            << "check"
            << "Include Src File Name?" << 1455 << 15 << false << false;
    }
    void aTextBoxedInBesideTakesLinesBelow() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, below);
        QFETCH(bool, framed);
        QFETCH(bool, lines);
        Form f(QStringLiteral("frmFit"));
        f.resize(600, 300);
        QWidget* c = f.Client();
        QWidget* holder = c;
        const int top = 405, height = 255;
        if (framed)
            holder = MakeControl<Frame>(c, "fraFit", 120, 120, 120 + width + 30, top + height + below);
        QAbstractButton* button = nullptr;
        QWidget* control = nullptr;
        if (kind == "check") {
            auto* box = MakeControl<CheckBox>(holder, "chkFit", 120, top, width, height);
            box->SetCaption(text);
            control = button = box;
        } else if (kind == "option") {
            auto* option = MakeControl<OptionButton>(holder, "optFit", 120, top, width, height);
            option->SetCaption(text);
            control = button = option;
        } else {
            auto* label = MakeControl<Label>(holder, "lblFit", 120, top, width, height);
            label->SetCaption(text);
            control = label;
        }
        QWidget* under = nullptr;
        if (!framed) {
            MakeControl<CommandButton>(c, "cmdNext", 120 + width + 15, top, 900, height)->SetCaption("OK");
            auto* next = MakeControl<CheckBox>(c, "chkNext", 120, top + height + below, width, height);
            next->SetCaption("Log");
            under = next;
        }
        const QRect before = control->geometry();
        f.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const QStringList unreadable = testenv::UnreadableTexts(f);
        // With no room free under it the caption stays cut rather than cover the control there.
        if (below > 15) QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join('\n')));
        QVERIFY2(overlaps(*c).isEmpty(), qPrintable(overlaps(*c).join(' ')));
        QCOMPARE(control->geometry().topLeft(), before.topLeft());
        QCOMPARE(control->height() > before.height(), lines);
        if (button) {
            QCOMPARE(ButtonCaption(*button), text);
            QCOMPARE(button->text().count('\n'), lines ? 1 : 0);
        }
        if (under && lines) QVERIFY(control->geometry().bottom() + 2 < under->y());
        if (framed) QVERIFY(control->geometry().bottom() < holder->height() - 1);
    }

    // A caption that fits again brings back the font the form gave; a number in a narrow box beside its
    // up-down control shows whole.
    void aFittedControlFollowsItsText() {
        Form f(QStringLiteral("frmFit"));
        f.resize(600, 300);
        QWidget* c = f.Client();
        auto* check = MakeControl<CheckBox>(c, "chkFit", 120, 120, 900, 255);
        MakeControl<CommandButton>(c, "cmdNext", 1035, 60, 900, 375)->SetCaption("OK");
        auto* port = MakeControl<TextBox>(c, "txtPort", 2400, 120, 465, 285);
        auto* arrows = MakeControl<UpDown>(c, "udPort", 2865, 120, 240, 285);
        arrows->Max = 65535;
        arrows->SetBuddy(port);
        port->SetText("21");
        check->SetCaption("Include Subdirectories");
        f.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(check->font().pointSizeF() < c->font().pointSizeF());
        check->SetCaption("Log");
        QCOMPARE(check->font(), c->font());
        port->SetText("44493");
        QVERIFY2(testenv::UnreadableTexts(f).isEmpty(), qPrintable(testenv::UnreadableTexts(f).join('\n')));
        QVERIFY2(overlaps(*c).isEmpty(), qPrintable(overlaps(*c).join(' ')));
        QCOMPARE(port->lineEdit()->font(), c->font());
    }

    // The fit check names each control that shows only in part because it runs past an edge of its form
    // (once, the outermost), and leaves alone a control kept wholly out of view and the line of a frame
    // without a title that a form puts past its edge to hide it.
    void aControlRunningOutOfItsFormIsFound_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("twips"); // in a client of 3000 x 2250 twips
        QTest::addColumn<QString>("named");
        QTest::newRow("button below the lower edge") << "button" << QRect(120, 2000, 900, 375) << "cmdOut";
        QTest::newRow("text box past the right edge") << "text" << QRect(2500, 120, 900, 285) << "txtOut";
        QTest::newRow("label past the left edge") << "label" << QRect(-300, 120, 900, 255) << "lblOut";
        QTest::newRow("inside") << "text" << QRect(120, 120, 2760, 285) << "";
        QTest::newRow("kept out of view") << "text" << QRect(3600, 120, 900, 285) << "";
        QTest::newRow("untitled frame's line above the top") << "frame" << QRect(600, -45, 1800, 510) << "";
        QTest::newRow("titled frame below the lower edge")
            << "titled frame" << QRect(120, 1800, 2000, 600) << "fraOut";
        QTest::newRow("untitled frame below the lower edge, its box too")
            << "frame" << QRect(120, 1800, 2000, 600) << "txtIn";
    }
    void aControlRunningOutOfItsFormIsFound() {
        QFETCH(QString, kind);
        QFETCH(QRect, twips);
        QFETCH(QString, named);
        Form f(QStringLiteral("frmFit"));
        f.resize(TwipsToPixels(3000), TwipsToPixels(2250));
        QWidget* c = f.Client();
        const int l = twips.x(), t = twips.y(), w = twips.width(), h = twips.height();
        if (kind == "button")
            MakeControl<CommandButton>(c, "cmdOut", l, t, w, h)->SetCaption("OK");
        else if (kind == "label")
            MakeControl<Label>(c, "lblOut", l, t, w, h)->SetCaption("Name:");
        else if (kind == "text")
            MakeControl<TextBox>(c, "txtOut", l, t, w, h);
        else {
            auto* frame = MakeControl<Frame>(c, "fraOut", l, t, w, h);
            if (kind == "titled frame") frame->SetCaption("Colours");
            MakeControl<TextBox>(frame, "txtIn", 120, 180, 900, 285);
        }
        f.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QStringList found;
        for (const QString& line : testenv::UnreadableTexts(f))
            if (line.contains(QLatin1String("ends outside its form")))
                found << line.section(QLatin1Char(':'), 1, 1).trimmed();
        QCOMPARE(found, named.isEmpty() ? QStringList() : QStringList{named});
    }

    // A form placed past the screen's edge, or grown past it, comes back on the screen whole.
    void aFormStaysOnTheScreen() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        auto* f = new frmSized(3000, 2000);
        f->Move(PixelsToTwips(area.right() - 50), PixelsToTwips(area.bottom() - 20));
        f->Show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QVERIFY2(area.contains(f->frameGeometry()), qPrintable(QString::number(f->frameGeometry().x())));
        f->SetWidth(PixelsToTwips(area.width() - 10));
        QVERIFY(area.contains(f->frameGeometry()));
    }
};

QTEST_MAIN(TestFormLayout)
#include "test_form_layout.moc"
