/*
 * Hides the status bar panels that its row has no width for and shows them again when it has. An
 * event filter on the bar queues one fitting pass after resizes and layout requests. That pass and
 * ShowStatusPanel share their state through dynamic properties on each panel: whether it is
 * wanted, and whether the last fitting found it room.
 */
#include "platform/StatusPanels.h"

#include <QEvent>
#include <QLayout>
#include <QStatusBar>

namespace vb::commandbar {

namespace {

const char* const kWanted = "vbPanelWanted";
const char* const kNoRoom = "vbPanelNoRoom";
const char* const kWatched = "vbPanelsWatched";

QList<QWidget*> panelsOf(const QStatusBar& bar) {
    QList<QWidget*> panels;
    for (QWidget* w : bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->property(kWanted).isValid()) panels << w;
    return panels;
}

// The layout that holds the panels (the bar's own row, inside its outer layout).
QLayout* rowOf(const QStatusBar& bar, QWidget* panel) {
    for (QLayout* l : bar.findChildren<QLayout*>())
        if (l->indexOf(panel) >= 0) return l;
    return nullptr;
}

void fitPanels(QStatusBar& bar) {
    const QList<QWidget*> panels = panelsOf(bar);
    if (panels.isEmpty()) return;
    QLayout* row = rowOf(bar, panels.first());
    // Before the row has been laid out its width says nothing, and fitting to it would hide all
    // wanted panels but the first.
    if (!row || row->geometry().width() <= 0) return;
    const int spacing = std::max(0, row->spacing());
    const auto need = [spacing](const QWidget* p) { return p->minimumSizeHint().width() + spacing; };
    // What the row takes besides its panels, then the panels in order while they fit.
    int used = row->minimumSize().width();
    for (QWidget* p : panels)
        if (!p->isHidden()) used -= need(p);
    bool room = true;
    for (QWidget* p : panels) {
        if (!p->property(kWanted).toBool()) continue;
        // Once one panel fails, room stays false for the rest. In a row 300 wide with 20 taken,
        // needs of 100, 200 and 60 show only the first: 120 + 200 is too much, and the third is
        // not tried.
        room = room && (p == panels.first() || used + need(p) <= row->geometry().width());
        if (room) used += need(p);
        p->setProperty(kNoRoom, !room);
        // Only a real change touches visibility, so the layout request it causes leads to a pass
        // that settles.
        if (p->isHidden() == room) p->setVisible(room);
    }
}

class PanelWatch : public QObject {
public:
    explicit PanelWatch(QStatusBar& bar) : QObject(&bar), m_bar(bar) {}

protected:
    // After the bar has laid its panels out anew: their sizes are known then.
    bool eventFilter(QObject*, QEvent* e) override {
        if ((e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest) && !m_pending) {
            m_pending = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_pending = false;
                    fitPanels(m_bar);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QStatusBar& m_bar;
    bool m_pending = false;
};

} // namespace

void WatchStatusPanels(QStatusBar& bar) {
    if (bar.property(kWatched).toBool()) return;
    bar.setProperty(kWatched, true);
    bar.installEventFilter(new PanelWatch(bar));
}

void ShowStatusPanel(QWidget& panel, bool shown) {
    // Setting this property, even to false, is what makes the widget count as a panel in panelsOf.
    panel.setProperty(kWanted, shown);
    panel.setVisible(shown && !panel.property(kNoRoom).toBool());
}

} // namespace vb::commandbar
