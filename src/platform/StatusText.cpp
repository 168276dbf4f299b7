#include "platform/StatusText.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

namespace vb {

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
    if (sizeHint() != before) updateGeometry();
    update(contentsRect()); // the frame stays as it is
}

QSize StatusText::sizeHint() const {
    if (!m_hint.isValid()) {
        const QFontMetrics metrics = fontMetrics();
        const QMargins margins = contentsMargins(); // the frame's width included
        QSize text = metrics.size(Qt::TextSingleLine, m_text);
        text.setHeight(std::max(text.height(), metrics.height()));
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
    style()->drawItemText(&painter, contentsRect().adjusted(indent(), 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, palette(), isEnabled(),
                          m_text, foregroundRole());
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
    updateGeometry();
}

} // namespace vb
