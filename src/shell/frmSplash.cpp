#include "shell/frmSplash.h"

#include "base/HTMLModule.h"
#include "editor/PageWindowWarmUp.h"
#include "platform/App.h"
#include "platform/BackgroundStep.h"
#include "platform/FirstDrawing.h"
#include "platform/VbError.h"
#include "shell/FramePreparation.h"
#include "shell/RecoveryOffer.h"
#include "shell/StartupProbe.h"
#include "shell/frmMain.h"
#include "shell/mdlMain.h"
#include "toolbox/CodeLibraryReadAhead.h"

#include <QApplication>
#include <QExposeEvent>
#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <utility>

namespace {

// The banner's place on the splash, in twips.
constexpr int kBannerLeft = 60, kBannerTop = 135, kBannerWidth = 5655, kBannerHeight = 1035;

// The product's banner, drawn rather than stored.
void paintBanner(QPaintDevice& device, int w, int h) {
    QPainter p(&device);
    QLinearGradient g(0, 0, w, 0);
    g.setColorAt(0, QColor(0x1F, 0x3A, 0x68));
    g.setColorAt(1, QColor(0x4F, 0x8F, 0xC8));
    p.fillRect(QRect(0, 0, w, h), g);
    QFont f(QStringLiteral("Sans Serif"), h / 3, QFont::Bold);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, w, h).adjusted(h / 3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Webrix"));
    p.setPen(QColor(0xFF, 0xC8, 0x40));
    p.setFont(QFont(QStringLiteral("Monospace"), h / 5, QFont::Bold));
    p.drawText(QRect(0, 0, w, h).adjusted(0, 0, -h / 3, 0), Qt::AlignVCenter | Qt::AlignRight,
               QStringLiteral("<% %>"));
}

// The banner drawn ahead on a thread of its own, on a picture of the screen's kind and resolution: its
// faces are of no use to anything else, and the thread loads them while the splash's other text loads.
struct BannerAhead {
    vb::BackgroundStep step;
    QImage image;
};

BannerAhead& bannerAhead() {
    static BannerAhead ahead;
    return ahead;
}

QPixmap banner(QSize size) {
    BannerAhead& ahead = bannerAhead();
    ahead.step.Wait();
    if (!ahead.image.isNull() && ahead.image.size() == size)
        return QPixmap::fromImage(std::exchange(ahead.image, QImage()));
    QPixmap pix(size);
    paintBanner(pix, size.width(), size.height());
    return pix;
}

} // namespace

void frmSplash::DrawBannerAhead() {
    // The picture has the pixmap's format and resolution, so that it is the banner a pixmap would show.
    const QPixmap like(1, 1);
    const QImage::Format format = like.toImage().format();
    const int dotsPerMeterX = qRound(like.logicalDpiX() / 0.0254);
    const int dotsPerMeterY = qRound(like.logicalDpiY() / 0.0254);
    const QSize size(vb::TwipsToPixels(kBannerWidth), vb::TwipsToPixels(kBannerHeight));
    bannerAhead().step.Start([=] {
        QImage image(size, format);
        image.setDotsPerMeterX(dotsPerMeterX);
        image.setDotsPerMeterY(dotsPerMeterY);
        paintBanner(image, size.width(), size.height());
        bannerAhead().image = std::move(image);
    });
}

frmSplash::frmSplash() : vb::Form(QStringLiteral("frmSplash")) {
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    Client()->setAutoFillBackground(true);
    QPalette pal = Client()->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Client()->setPalette(pal);
    resize(vb::TwipsToPixels(5775), vb::TwipsToPixels(2895));
    Image1 = vb::MakeControl<vb::PictureBox>(Client(), QStringLiteral("Image1"), kBannerLeft, kBannerTop,
                                             kBannerWidth, kBannerHeight);
    Image1->setPixmap(banner(Image1->size()));
    // The slogan spans the splash and is centred; a desktop font wider than the designed one gets a smaller
    // size, so the slogan always fits its label.
    Label3 = vb::MakeControl<vb::Label>(Client(), QStringLiteral("Label3"), 60, 1620, 5655, 300);
    Label3->SetCaption(QStringLiteral("\"The Best ASP Text Editor in the Galaxy\""));
    Label3->SetFontSize(12);
    Label3->SetFontBold(true);
    Label3->SetFontItalic(true);
    Label3->SetAlignment(2);
    while (Label3->FontSize() > 6 &&
           QFontMetrics(Label3->font()).horizontalAdvance(Label3->Caption()) > Label3->width())
        Label3->SetFontSize(Label3->FontSize() - 0.5);
    Label2 = vb::MakeControl<vb::Label>(Client(), QStringLiteral("Label2"), 1470, 1860, 3000, 360);
    Label2->SetCaption(QStringLiteral("For Linux Systems"));
    Label2->SetFontSize(13.5);
    Label2->SetFontBold(true);
    Label2->SetFontItalic(true);
    Label2->SetAlignment(2);
    Label1 = vb::MakeControl<vb::Label>(Client(), QStringLiteral("Label1"), 1980, 2460, 2000, 300);
    Label1->SetFontSize(9.75);
    Label1->SetFontBold(true);
    Label1->SetAlignment(2);
    Timer1 = new vb::Timer(this);
    Timer1->SetInterval(1000);
    Timer1->TimerEvent = [this] { Timer1_Timer(); };
}

QString frmSplash::VersionText() {
    const vb::AppObject& app = vb::App();
    QString t = QStringLiteral(" Version ") + QString::number(app.Major) + QLatin1Char('.') +
                QString::number(app.Minor);
    if (app.Revision != 0) t += QLatin1Char('.') + QString::number(app.Revision);
    return t;
}

void frmSplash::Form_Load() {
    // Another copy running now: this one ends, sending nothing to any other window.
    if (mdlMain::PrevInstance()) {
        vb::Unload(this);
        QApplication::quit();
        return;
    }
    // The code library is read while the splash shows; the pane shows it as soon as the frame is drawn.
    CodeLibrary::ReadAhead(CodeLibrary::Path());
    Label1->SetCaption(VersionText());
    Label1->SetAutoSize(true);
    Label2->SetAutoSize(true);
    CenterOnScreen();
    Timer1->SetEnabled(true);
    StartupProbe::SplashWaitBegins();
    // The frame is made while the splash shows, once the splash has been drawn: when the wait is over it
    // only loads and shows. Loading it (the files it opens, what it reports) still waits for the timer.
    QTimer::singleShot(0, this, [this] {
        if (!IsLoaded() || !isVisible()) return;
        // A frame that fails to be made is made again at the timer, which reports it as it always has.
        vb::FirstDrawing::WhenDrawn(windowHandle(), [splash = QPointer<frmSplash>(this)] {
            if (!splash || !splash->IsLoaded()) return;
            if (!vb::CatchToErr([] { FramePreparation::Make(); })) vb::Err().Clear();
            // What the first page window needs is readied in the rest of the wait: after the frame's
            // first drawing it would hold that drawing's last steps back.
            if (frmMain* frame = frmMain::existing()) PageWindowWarmUp::Start(*frame);
        });
    });
}

void frmSplash::Timer1_Timer() {
    StartupProbe::SplashWaitEnds();
    Timer1->SetEnabled(false);
    HTMLModule::Trap(HTMLModule::Caller(QStringLiteral("frmSplash"), QStringLiteral("Timer1_Timer")),
                     [this] { ShowMainAndClose(); });
}

void frmSplash::ShowMainAndClose() {
    frmMain& main = FramePreparation::Frame();
    // What the panes read from files and databases waits until the frame has been drawn.
    vb::FirstDrawing::SetPending(true);
    struct Release {
        bool armed = true;
        ~Release() {
            if (armed) vb::FirstDrawing::SetPending(false);
        }
    } release;
    main.Show();
    vb::Unload(this);
    DrawWhenShown(main);
    release.armed = false;
    // Without a frame made ahead, what the first page window needs is readied once the frame has been drawn
    // (once a session: nothing when the wait has readied it).
    vb::FirstDrawing::After(&main, [frame = &main] { PageWindowWarmUp::Start(*frame); });
    // Settings that started over are told of over the frame, once it shows.
    QTimer::singleShot(0, &main, [] {
        mdlMain::ReportDamagedSettings();
        RecoveryOffer::OfferLeftCopies();
    });
}

void frmSplash::DrawWhenShown(QWidget& frame) {
    // The frame shows while its start-up still runs (a file named on the command line opens in it), and
    // the screen's first request to draw it can arrive while its drawing is frozen; without a window
    // manager nothing asks again until the user clicks, and the splash's picture stays. The frame is drawn
    // as that request would have it, once its start-up is over.
    QPointer<QWidget> target(&frame);
    QTimer::singleShot(0, &frame, [target] {
        QWindow* window = target && target->isVisible() ? target->windowHandle() : nullptr;
        if (window) {
            QExposeEvent expose(QRegion(QRect(QPoint(0, 0), window->size())));
            QCoreApplication::sendEvent(window, &expose);
            StartupProbe::FrameDrawn();
        }
        // The screen has the drawing once the window system has shown the window.
        vb::FirstDrawing::EndWhenExposed(window);
    });
}

void frmSplash::CloseSplash() {
    vb::Unload(this);
}
