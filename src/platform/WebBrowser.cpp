#include "platform/WebBrowser.h"

#include <QPointer>
#include <QWebEngineHistory>
#include <QWebEngineView>

namespace vb {

namespace {

bool g_recording = false;

QString& homePage() {
    static QString home = QStringLiteral("about:blank");
    return home;
}

} // namespace

WebBrowser::WebBrowser(QWidget* parent) : Control<QWidget>(parent) {
    if (g_recording) return;
    m_view = new QWebEngineView(this);
    m_view->resize(size());
    QObject::connect(m_view, &QWebEngineView::loadStarted, m_view, [this] { m_busy = true; });
    QObject::connect(m_view, &QWebEngineView::urlChanged, m_view, [this](const QUrl& url) {
        m_url = url;
        if (NavigateComplete2) NavigateComplete2(LocationURL());
    });
    QObject::connect(m_view, &QWebEngineView::titleChanged, m_view, [this](const QString& title) {
        m_title = title;
        if (TitleChange) TitleChange(title);
    });
    QObject::connect(m_view, &QWebEngineView::loadFinished, m_view, [this](bool) {
        m_title = m_view->title();
        loadEnded();
    });
}

WebBrowser::~WebBrowser() = default;

QUrl WebBrowser::AddressToUrl(const QString& address) {
    const QString a = address.trimmed();
    if (a.isEmpty()) return {};
    if (a.startsWith(QLatin1Char('/'))) return QUrl::fromLocalFile(a);
    QUrl url(a);
    if (url.isValid() && !url.scheme().isEmpty() && url.scheme().size() > 1) return url;
    return QUrl::fromUserInput(a);
}

void WebBrowser::Navigate(const QString& address) {
    if (!m_view) m_recorded << QStringLiteral("Navigate ") + address;
    QUrl url = AddressToUrl(address);
    if (url.isEmpty()) return;
    startLoad(url);
}

void WebBrowser::startLoad(const QUrl& url) {
    m_busy = true;
    if (m_view) {
        m_view->load(url);
        return;
    }
    m_url = url;
    m_title.clear();
}

void WebBrowser::GoBack() {
    if (!m_view) {
        m_recorded << QStringLiteral("GoBack");
        return;
    }
    if (m_view->history()->canGoBack()) m_view->back();
}

void WebBrowser::GoForward() {
    if (!m_view) {
        m_recorded << QStringLiteral("GoForward");
        return;
    }
    if (m_view->history()->canGoForward()) m_view->forward();
}

void WebBrowser::GoHome() {
    if (!m_view) {
        m_recorded << QStringLiteral("GoHome");
        startLoad(AddressToUrl(HomePage()));
        return;
    }
    m_view->load(AddressToUrl(HomePage()));
}

void WebBrowser::Refresh() {
    if (!m_view) {
        m_recorded << QStringLiteral("Refresh");
        return;
    }
    m_view->reload();
}

void WebBrowser::Stop() {
    if (!m_view) {
        m_recorded << QStringLiteral("Stop");
        m_busy = false;
        return;
    }
    m_view->stop();
    m_busy = false;
}

QString WebBrowser::LocationName() const {
    if (!m_title.isEmpty()) return m_title;
    if (m_url.isLocalFile()) return m_url.toLocalFile();
    return m_url.toString();
}

QString WebBrowser::LocationURL() const {
    return m_url.isLocalFile() ? m_url.toLocalFile() : m_url.toString();
}

QString WebBrowser::HomePage() {
    return homePage();
}
void WebBrowser::SetHomePage(const QString& address) {
    homePage() = address;
}

void WebBrowser::SetRecording(bool on) {
    g_recording = on;
}
bool WebBrowser::RecordingMode() {
    return g_recording;
}

void WebBrowser::FinishLoad(const QString& title) {
    if (m_view) return;
    m_title = title;
    QPointer<WebBrowser> self(this);
    if (NavigateComplete2) NavigateComplete2(LocationURL());
    if (!self) return;
    if (TitleChange && !title.isEmpty()) TitleChange(title);
    if (!self) return;
    loadEnded();
}

void WebBrowser::loadEnded() {
    m_busy = false;
    QPointer<WebBrowser> self(this);
    if (DownloadComplete) DownloadComplete();
    if (self && DocumentComplete) DocumentComplete(LocationURL());
}

void WebBrowser::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (m_view) m_view->resize(size());
}

} // namespace vb
