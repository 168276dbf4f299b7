#include "platform/StatusText.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLine>
#include <QtMath>

namespace vb {

namespace {

// A single line, as the style draws an item's text: line breaks and tabs show as spaces.
QString singleLine(QString text) {
    for (QChar& c : text)
        if (c == u'\r' || c == u'\n' || c == u'\t') c = u' ';
    return text;
}

} // namespace

StatusText::StatusText(QWidget* parent) : QFrame(parent) {
    // The frame's width is the panel's margin; the text keeps half a letter from the frame's edge.
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    // The panel paints what lies behind it itself (the window's background): a new text then repaints
    // the panel alone, not the status bar and the frame's background under it as well.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int StatusText::indent() const {
    return fontMetrics().horizontalAdvance(u'x') / 2;
}

void StatusText::setText(const QString& text) {
    if (text == m_text) return;
    const QSize before = sizeHint();
    m_text = text;
    m_hint = QSize();
    m_laidOut = false;
    if (sizeHint() != before) updateGeometry();
    update(contentsRect()); // the frame stays as it is
}

const QTextLayout& StatusText::laidOut() const {
    if (m_laidOut) return m_layout;
    m_layout.clearLayout();
    m_layout.setText(singleLine(m_text));
    m_layout.setFont(QFont(font(), this));
    QTextOption option(Qt::AlignLeft);
    option.setTextDirection(Qt::LeftToRight);
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true); // kept shaped for the drawing
    const qreal leading = QFontMetricsF(m_layout.font()).leading();
    qreal width = 0, height = -leading;
    m_layout.beginLayout();
    if (!m_text.isEmpty()) {
        for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
            line.setLineWidth(0x01000000);
            height += leading;
            line.setPosition(QPointF(0, height));
            height += line.ascent() + line.descent();
            width = std::max(width, line.naturalTextWidth());
        }
    }
    m_layout.endLayout();
    m_textSize =
        m_text.isEmpty() ? QSizeF(0, QFontMetricsF(m_layout.font()).height()) : QSizeF(width, height);
    m_laidOut = true;
    return m_layout;
}

QSize StatusText::sizeHint() const {
    if (!m_hint.isValid()) {
        laidOut();
        const QMargins margins = contentsMargins(); // the frame's width included
        const QSize text(qCeil(m_textSize.width()),
                         std::max(qCeil(m_textSize.height()), fontMetrics().height()));
        m_hint = text.grownBy(margins) + QSize(2 * indent(), 0);
    }
    return m_hint;
}

QSize StatusText::minimumSizeHint() const {
    return sizeHint();
}

void StatusText::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().brush(QPalette::Window));
    if (!contentsRect().contains(event->rect())) drawFrame(&painter);
    if (m_text.isEmpty()) return;
    const QRect r = contentsRect().adjusted(indent(), 0, 0, 0);
    const QPalette colours = palette();
    // Right to left the style lines the text up on the right, and a disabled text takes the style's own
    // marks: both are rare, and left to the style, which shapes the text once more.
    if (painter.layoutDirection() == Qt::RightToLeft || !isEnabled()) {
        style()->drawItemText(&painter, r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, colours,
                              isEnabled(), m_text, foregroundRole());
        return;
    }
    painter.setPen(QPen(colours.brush(foregroundRole()), painter.pen().widthF()));
    const QTextLayout& layout = laidOut();
    const QPointF at(r.x(), r.y() + (r.height() - m_textSize.height()) / 2);
    // Clipped to the room inside the frame only when the text needs more.
    if (!QRectF(r).contains(QRectF(at, m_textSize))) painter.setClipRect(r, Qt::IntersectClip);
    for (int i = 0; i < layout.lineCount(); ++i)
        layout.lineAt(i).draw(&painter, at);
}

void StatusText::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) forgetSize();
    QFrame::changeEvent(event);
}

bool StatusText::event(QEvent* event) {
    if (event->type() == QEvent::ContentsRectChange) forgetSize();
    return QFrame::event(event);
}

void StatusText::forgetSize() {
    m_hint = QSize();
    m_laidOut = false;
    updateGeometry();
}

} // namespace vb
