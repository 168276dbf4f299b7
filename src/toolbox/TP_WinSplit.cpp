/*
 * Divides the widget's rectangle between tagged child widgets and lets the user drag the border.
 * Resize runs a fixed chain: computeLimits derives twip sizes, placeIndicator turns the split into
 * a rectangle, placeStrip centres the strip on it, and SizeControls fits the panes to the strip,
 * so the later steps read what the earlier ones stored. Dragging goes the other way: eventFilter
 * feeds the mouse handlers, moves shift only the indicator, and the release derives strip and
 * split from it. m_lastLaid lets SizeControls skip a split it has already laid out.
 */
#include "toolbox/TP_WinSplit.h"

#include <QMouseEvent>
#include <cmath>

namespace {

constexpr float kNeverLaid = 110; // no split can have it: the next layout always runs

// Whole twips, a half to the even neighbour.
int roundEven(double v) {
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(v));
}

void place(QWidget* w, double left, double top, double width, double height) {
    if (width < 0 || height < 0) return; // a control smaller than its margins: this step is skipped
    w->setGeometry(vb::TwipsToPixels(left), vb::TwipsToPixels(top), vb::TwipsToPixels(width),
                   vb::TwipsToPixels(height));
}

} // namespace

TP_WinSplit::TP_WinSplit(QWidget* parent) : vb::Control<QWidget>(parent) {
    picIndicator = new QWidget(this);
    picIndicator->setObjectName(QStringLiteral("picIndicator"));
    picIndicator->setAutoFillBackground(true);
    picIndicator->hide();
    imgSense = new QWidget(this);
    imgSense->setObjectName(QStringLiteral("imgSense"));
    // With tracking off, Qt sends move events only while a button is held.
    imgSense->setMouseTracking(false);
    imgSense->installEventFilter(this);
    // This setter ends in Resize, which places both widgets, so it must come after they are
    // created.
    SetSPL_Ind_Color(m_indColor);
}

// ---- hosted controls

void TP_WinSplit::Host(QWidget* control, const QString& tag) {
    control->setParent(this);
    m_hosted.append({control, tag});
    // Changing the parent hides a widget, so it is shown again, and the strip is then raised to
    // stay on top of it.
    control->show();
    imgSense->raise();
}

QString TP_WinSplit::TagOf(const QWidget* control) const {
    for (const Hosted& h : m_hosted)
        if (h.control == control) return h.tag;
    return QString();
}

void TP_WinSplit::SetTagOf(QWidget* control, const QString& tag) {
    for (Hosted& h : m_hosted)
        if (h.control == control) h.tag = tag;
}

// ---- properties

int TP_WinSplit::SPL_PerCent() const {
    return roundEven(m_split);
}

void TP_WinSplit::SetSPL_PerCent(int v) {
    // The comparison uses the unrounded split: after a drag to 50.3, writing 50 still applies
    // although SPL_PerCent already returns 50.
    if (static_cast<float>(v) == m_split) return;
    m_split = static_cast<float>(v);
    if (m_split > static_cast<float>(m_limitHi)) m_split = static_cast<float>(m_limitHi);
    if (m_split < static_cast<float>(m_limitLo)) m_split = static_cast<float>(m_limitLo);
    report(QStringLiteral("SplitPerCent"));
    Resize();
}

void TP_WinSplit::SetSPL_Orientation(int v) {
    m_orientation = v;
    report(QStringLiteral("Orientation"));
    Resize();
}

void TP_WinSplit::SetSPL_Limit_LO(int v) {
    m_limitLo = v < 10 ? 10 : v;
    report(QStringLiteral("Limit_LO"));
    computeLimits();
}

void TP_WinSplit::SetSPL_Limit_HI(int v) {
    m_limitHi = v > 90 ? 90 : v;
    report(QStringLiteral("Limit_HI"));
    computeLimits();
}

void TP_WinSplit::SetSPL_SenseWidth(int v) {
    m_senseWidth = v;
    // The indicator is kept 2 pixels or more narrower than the strip, but not under 1 pixel: a
    // strip of 5 cuts an indicator of 4 to 3.
    if (v - 2 < m_indWidth) m_indWidth = v - 2;
    if (m_indWidth <= 0) m_indWidth = 1;
    report(QStringLiteral("SenseWidth"));
    Resize();
}

void TP_WinSplit::SetSPL_Ind_Width(int v) {
    m_indWidth = v;
    if (m_senseWidth - 2 < v) m_indWidth = m_senseWidth - 2;
    if (m_indWidth <= 0) m_indWidth = 1;
    report(QStringLiteral("Ind_Width"));
    Resize();
}

void TP_WinSplit::SetSPL_Ind_Inset(int v) {
    m_indInset = v;
    report(QStringLiteral("Ind_Inset"));
    Resize();
}

void TP_WinSplit::SetSPL_Ind_Color(vb::OleColor v) {
    m_indColor = v;
    QPalette p = picIndicator->palette();
    p.setColor(QPalette::Window, vb::ToQColor(v));
    picIndicator->setPalette(p);
    report(QStringLiteral("Ind_Color"));
    Resize();
}

void TP_WinSplit::SetSPL_SwappedCtls(bool v) {
    m_swapped = v ? -1 : 0;
    for (Hosted& h : m_hosted) {
        const QString tag = h.tag.toUpper();
        if (tag == QLatin1String("LO"))
            h.tag = QStringLiteral("HI");
        else if (tag == QLatin1String("HI"))
            h.tag = QStringLiteral("LO");
    }
    report(QStringLiteral("SPL_SwappedCtls"));
    Resize();
}

void TP_WinSplit::report(const QString& name) {
    if (PropertyChanged) PropertyChanged(name);
}

// ---- layout

double TP_WinSplit::widthTwips() const {
    return vb::PixelsToTwips(width());
}

double TP_WinSplit::heightTwips() const {
    return vb::PixelsToTwips(height());
}

void TP_WinSplit::resizeEvent(QResizeEvent* e) {
    vb::Control<QWidget>::resizeEvent(e);
    Resize();
}

void TP_WinSplit::Resize() {
    // The size or a thickness may have changed while the split did not, so the stored value is
    // voided to make SizeControls run.
    m_lastLaid = kNeverLaid;
    m_margin = 0;
    computeLimits();
    placeIndicator();
    placeStrip();
    SizeControls();
}

void TP_WinSplit::computeLimits() {
    const double w = widthTwips(), h = heightTwips();
    if (sideBySide()) {
        m_dragMin = roundEven(m_limitLo / 100.0 * w);
        m_dragMax = roundEven(m_limitHi / 100.0 * w);
        imgSense->setCursor(Qt::SizeHorCursor);
    } else {
        // The split counts from the bottom here, so the high limit gives the smallest top: limits
        // 10 and 70 on a height of 6000 give 1800 to 5400.
        m_dragMin = roundEven((1 - m_limitHi / 100.0) * h);
        m_dragMax = roundEven((1 - m_limitLo / 100.0) * h);
        imgSense->setCursor(Qt::SizeVerCursor);
    }
    const double factor = vb::TwipsPerPixel;
    m_s = factor * m_senseWidth;
    m_i = factor * m_indWidth;
    m_n = factor * m_indInset;
    // Distance from the strip's edge to the indicator's edge: thicknesses of 8 and 4 pixels leave
    // 2 pixels on either side, held in twips.
    m_d = static_cast<float>(std::abs(m_s - m_i) / 2);
}

void TP_WinSplit::placeIndicator() {
    const double w = widthTwips(), h = heightTwips();
    if (sideBySide())
        m_indicator = QRectF(m_split / 100.0 * w, m_n, m_i, h - 2 * m_n);
    else
        m_indicator = QRectF(m_n, (1 - m_split / 100.0) * h, w - 2 * m_n, m_i);
    place(picIndicator, m_indicator.left(), m_indicator.top(), m_indicator.width(), m_indicator.height());
}

void TP_WinSplit::placeStrip() {
    const double w = widthTwips(), h = heightTwips();
    if (sideBySide())
        m_sense = QRectF(m_indicator.left() - m_d, 0, m_s, h);
    else
        m_sense = QRectF(0, m_indicator.top() - m_d, w, m_s);
    place(imgSense, m_sense.left(), m_sense.top(), m_sense.width(), m_sense.height());
}

void TP_WinSplit::SizeControls() {
    if (m_split != m_lastLaid) {
        // Leaving before m_lastLaid is set keeps the layout pending until a control is hosted.
        if (m_hosted.isEmpty()) return;
        const double w = widthTwips(), h = heightTwips(), m = m_margin;
        for (const Hosted& hosted : m_hosted) {
            QWidget* c = hosted.control;
            // The QPointer is null once its widget has been destroyed elsewhere.
            if (!c) continue;
            const QString tag = hosted.tag.toUpper();
            const bool lo = tag == QLatin1String("LO");
            if (!lo && tag != QLatin1String("HI")) continue;
            if (sideBySide()) {
                if (lo) {
                    place(c, m, m, m_sense.left() - 2 * m, h - 2 * m);
                } else {
                    const double left = m_sense.left() + m_sense.width() + m;
                    place(c, left, m, w - left - m, h - 2 * m);
                }
            } else if (lo) {
                const double top = m_sense.top() + m_sense.height() + m;
                place(c, m, top, w - m - m, std::abs(h - top) - m);
            } else {
                place(c, m, m, w - 2 * m, m_sense.top() - 2 * m);
            }
            // The pane goes to the bottom and the strip to the top of the stacking order, so the
            // strip keeps receiving the mouse where they meet.
            c->lower();
            imgSense->raise();
        }
    }
    m_lastLaid = m_split;
    imgSense->raise();
}

// ---- dragging

bool TP_WinSplit::IndicatorVisible() const {
    return !picIndicator->isHidden();
}

void TP_WinSplit::imgSense_MouseDown(int Button, int Shift, float X, float Y) {
    Q_UNUSED(Button)
    Q_UNUSED(Shift)
    m_originX = X;
    m_originY = Y;
    if (m_dragging) return;
    // Rebuilds the indicator from the strip, the inverse of placeStrip, since the drag starts from
    // where the strip stands.
    if (sideBySide())
        m_indicator = QRectF(m_sense.left() + m_d, m_sense.top() + m_n, m_i, m_sense.height() - 2 * m_n);
    else
        m_indicator = QRectF(m_sense.left() + m_n, m_sense.top() + m_d, m_sense.width() - 2 * m_n, m_i);
    place(picIndicator, m_indicator.left(), m_indicator.top(), m_indicator.width(), m_indicator.height());
    picIndicator->show();
    picIndicator->raise();
    m_dragging = true;
}

void TP_WinSplit::imgSense_MouseMove(int Button, int Shift, float X, float Y) {
    Q_UNUSED(Button)
    Q_UNUSED(Shift)
    if (!m_dragging) return;
    auto limited = [this](double v) { return std::clamp(v, double(m_dragMin), double(m_dragMax)); };
    // The strip stays put during the drag, so X minus the origin is the whole distance moved:
    // strip at 2000, m_d 30, pressed at 40 and now at 140 gives 2130 before limiting.
    if (sideBySide())
        m_indicator.moveLeft(limited(m_sense.left() + X - m_originX + m_d));
    else
        m_indicator.moveTop(limited(m_sense.top() + Y - m_originY + m_d));
    place(picIndicator, m_indicator.left(), m_indicator.top(), m_indicator.width(), m_indicator.height());
}

void TP_WinSplit::imgSense_MouseUp(int Button, int Shift, float X, float Y) {
    Q_UNUSED(Button)
    Q_UNUSED(Shift)
    Q_UNUSED(X)
    Q_UNUSED(Y)
    picIndicator->hide();
    if (m_dragging) {
        // The split is read back from the indicator: a left of 1500 in a width of 6000 gives 25;
        // stacked, the share below it counts, so a top of 1500 in a height of 6000 gives 75.
        if (sideBySide()) {
            m_sense.moveLeft(m_indicator.left() - m_d);
            m_split = static_cast<float>(m_indicator.left() / widthTwips() * 100);
        } else {
            m_sense.moveTop(m_indicator.top() - m_d);
            m_split = static_cast<float>((1 - m_indicator.top() / heightTwips()) * 100);
        }
        place(imgSense, m_sense.left(), m_sense.top(), m_sense.width(), m_sense.height());
    }
    imgSense->raise();
    // Cleared before NewSplit is called, so its handler sees the drag as ended.
    m_dragging = false;
    SizeControls();
    // The handler gets a whole percent while m_split keeps its fraction.
    if (NewSplit) NewSplit(roundEven(m_split));
}

bool TP_WinSplit::eventFilter(QObject* watched, QEvent* e) {
    if (watched != imgSense) return vb::Control<QWidget>::eventFilter(watched, e);
    const auto type = e->type();
    // Other events of the strip, such as painting, go on to the widget.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto* me = static_cast<QMouseEvent*>(e);
    const float x = static_cast<float>(vb::PixelsToTwips(qRound(me->position().x())));
    const float y = static_cast<float>(vb::PixelsToTwips(qRound(me->position().y())));
    // Qt reports no button for a move, so moves pass 1 like a left press.
    const int button = me->button() == Qt::RightButton ? 2 : 1;
    if (type == QEvent::MouseButtonPress)
        imgSense_MouseDown(button, 0, x, y);
    else if (type == QEvent::MouseMove)
        imgSense_MouseMove(button, 0, x, y);
    else
        imgSense_MouseUp(button, 0, x, y);
    return true;
}
