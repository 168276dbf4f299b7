// A status-bar panel's text. Unlike a label, a new text that needs the same room leaves the window's
// layout alone: the line and column change on every key, and laying the whole frame out again (its
// toolbars and docked panes) costs more than the key itself. Plain text, drawn on a sunken panel.
#pragma once

#include <QFrame>
#include <QString>
#include <QTextLayout>

namespace vb {

class StatusText : public QFrame {
    Q_OBJECT

public:
    explicit StatusText(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    int indent() const;
    void forgetSize(); // the font, style or margins changed: the room needed is measured anew
    const QTextLayout& laidOut() const;

    QString m_text;
    mutable QSize m_hint; // invalid until measured
    // The text shaped once for both the room it needs and its drawing: shaping is most of what a new
    // line and column cost the panel. Empty until needed.
    mutable QTextLayout m_layout;
    mutable QSizeF m_textSize;
    mutable bool m_laidOut = false;
};

} // namespace vb
