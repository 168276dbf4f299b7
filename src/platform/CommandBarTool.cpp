// A tool of the command bar: its state, and how that state shows on the Qt action or widget behind it.
#include "platform/CommandBar.h"

#include "platform/StatusPanels.h"
#include "platform/StatusText.h"
#include "platform/VbError.h"

#include <QAction>
#include <QActionEvent>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <utility>

namespace vb {

namespace {

// The caption as plain text: access-key ampersands dropped, "&&" kept as one "&".
QString PlainCaption(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) out += caption.at(++i);
            continue;
        }
        out += caption.at(i);
    }
    return out;
}

} // namespace

CommandBarTool::CommandBarTool(CommandBar* control, CommandBarBand* band, ToolKind kind, const QString& name,
                               quint64 order)
    : m_control(control), m_band(band), m_kind(kind), m_name(name), m_order(order) {}

namespace {

// Calls back when the watched widget shows.
class ShowWatch final : public QObject {
public:
    ShowWatch(QWidget* watched, std::function<void()> shown) : QObject(watched), m_shown(std::move(shown)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && m_shown) m_shown();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_shown;
};

} // namespace

CommandBarTool::~CommandBarTool() {
    delete m_paneWatch.data();
    if (m_pane) {
        // The pane belongs to its own owner (a form's default instance): it must outlive the bar.
        m_pane->hide();
        m_pane->setParent(nullptr);
    }
    for (const QPointer<QAction>& a : m_entries)
        if (a) a->deleteLater();
}

void CommandBarTool::SetCaption(const QString& caption) {
    m_caption = caption;
    Apply();
}

void CommandBarTool::SetToolTipText(const QString& text) {
    m_toolTip = text;
    Apply();
    // A child band's tab shows the tip of its first tool.
    if (m_band && m_band->Kind() == BandKind::ChildBand && m_band->Parent()) m_band->Parent()->RebuildTabs();
}

void CommandBarTool::SetDescription(const QString& text) {
    m_description = text;
    Apply();
}

void CommandBarTool::SetSubBand(const QString& popupName) {
    if (m_subBand == popupName) return;
    m_subBand = popupName;
    AttachPopup();
    // Whether the tool is a command decides who owns a shared key.
    m_control->BindKeys(this, m_shortcuts);
}

namespace {

// While it lives, a change of the action reaches the tool buttons and toolbars that show it only as
// the button's enabled state. A change of the action otherwise has each button take its caption and icon
// again and its toolbar lay itself out again, and with the toolbar the frame around it: for a tool
// turned on or off, which changes no size, that is all work for nothing.
class EnabledOnly final : public QObject {
public:
    explicit EnabledOnly(QAction* action) : m_action(action) {
        for (QObject* o : action->associatedObjects())
            if (qobject_cast<QToolButton*>(o) || qobject_cast<QToolBar*>(o)) {
                o->installEventFilter(this);
                m_watched.append(o);
            }
    }
    ~EnabledOnly() override {
        for (const QPointer<QObject>& o : m_watched)
            if (o) o->removeEventFilter(this);
    }
    EnabledOnly(const EnabledOnly&) = delete;
    EnabledOnly& operator=(const EnabledOnly&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ActionChanged || static_cast<QActionEvent*>(event)->action() != m_action)
            return QObject::eventFilter(watched, event);
        if (auto* button = qobject_cast<QToolButton*>(watched); button && button->defaultAction() == m_action)
            button->setEnabled(m_action->isEnabled());
        return true;
    }

private:
    QAction* m_action;
    QList<QPointer<QObject>> m_watched;
};

} // namespace

// Command states are set again after every key: a flag that stays as it was costs nothing, and one that
// changes touches nothing else of the tool.
void CommandBarTool::SetEnabled(bool on) {
    if (m_enabled == on) return;
    m_enabled = on;
    ++CommandBar::s_enabledStates;
    if (m_action) {
        const EnabledOnly only(m_action);
        m_action->setEnabled(on);
    }
    if (m_widget) m_widget->setEnabled(on);
}

void CommandBarTool::SetChecked(bool on) {
    if (m_checked == on) return;
    m_checked = on;
    Apply();
}

void CommandBarTool::SetVisible(bool on) {
    if (m_visible == on) return;
    m_visible = on;
    Apply();
}

void CommandBarTool::SetShortcuts(const QList<QKeyCombination>& keys) {
    if (keys.size() > 3) Raise(errInvalidProperty, QString(), QStringLiteral("CommandBar"));
    QList<QKeyCombination> old = m_shortcuts;
    m_shortcuts = keys;
    m_control->BindKeys(this, old);
    Apply();
}

void CommandBarTool::SetImage(const QIcon& image) {
    m_image = image;
    Apply();
}

QWidget* CommandBarTool::Pane() const {
    if (!m_pane && m_paneMaker) const_cast<CommandBarTool*>(this)->MakePane();
    return m_pane;
}

void CommandBarTool::SetPaneMaker(std::function<QWidget*()> make) {
    SetPane(nullptr); // the pane to be made replaces the one shown
    m_paneMaker = std::move(make);
    delete m_paneWatch.data();
    if (!m_paneMaker) return;
    if (m_widget && m_widget->isVisible()) {
        MakePane();
        return;
    }
    if (m_widget) m_paneWatch = new ShowWatch(m_widget, [this] { MakePane(); });
    Apply(); // the host takes its room for the pane to come
}

void CommandBarTool::MakePane() {
    std::function<QWidget*()> make = std::exchange(m_paneMaker, {});
    if (m_paneWatch) m_paneWatch->deleteLater();
    if (!make) return;
    QWidget* pane = nullptr;
    // A pane that fails to load reports through its own form; the host stays empty.
    if (!CatchToErr([&] { pane = make(); })) return;
    SetPane(pane);
}

void CommandBarTool::SetPane(QWidget* pane) {
    m_paneMaker = nullptr;
    if (m_pane == pane) return;
    if (m_pane) {
        m_pane->hide();
        m_pane->setParent(nullptr);
    }
    m_pane = pane;
    if (pane && m_widget && m_kind == ToolKind::PaneHost) {
        pane->setParent(m_widget);
        m_widget->layout()->addWidget(pane);
        pane->show();
    }
    Apply();
}

void CommandBarTool::Click() {
    m_control->FireToolClick(*this);
}

// Puts the model state on the action and the widget.
void CommandBarTool::Apply() {
    if (m_control->m_updating) {
        if (!std::exchange(m_applyDue, true)) m_control->m_dueTools.push_back(this);
        return;
    }
    const BandKind bandKind = m_band ? m_band->Kind() : BandKind::ChildMenuBar;
    // A window list's own action only marks its place; its entries show instead. An empty pane host
    // takes no room.
    const bool shown = m_kind == ToolKind::WindowList ? false
                       : m_kind == ToolKind::PaneHost ? (m_visible && (m_pane || m_paneMaker))
                                                      : m_visible;
    // Widgets on a toolbar are shown and hidden through their action, other widgets directly.
    const bool toolbarWidget = m_widget && bandKind == BandKind::Toolbar;
    if (m_action) {
        QString text = m_caption;
        if (bandKind == BandKind::Popup && !m_shortcuts.isEmpty())
            text += QLatin1Char('\t') + QKeySequence(m_shortcuts.first()).toString(QKeySequence::NativeText);
        m_action->setText(text);
        const QString plain = PlainCaption(m_caption);
        m_action->setIconText(plain);
        m_action->setToolTip(m_toolTip.isEmpty() ? plain : m_toolTip);
        m_action->setWhatsThis(m_description);
        // An action told its picture again tells every menu and button showing it to lay itself out
        // anew, even when the picture is the one it has: each setter of a tool ends here.
        if (m_action->icon().cacheKey() != m_image.cacheKey()) m_action->setIcon(m_image);
        m_action->setEnabled(m_enabled);
        // Only a checked tool is checkable, so unchecked menu items show no empty box.
        m_action->setCheckable(m_checked);
        m_action->setChecked(m_checked);
        m_action->setVisible(m_widget && !toolbarWidget ? m_visible : shown);
    }
    if (m_widget) {
        if (auto* label = qobject_cast<QLabel*>(m_widget.data())) {
            label->setText(m_caption);
            label->setToolTip(m_toolTip);
        } else if (auto* status = qobject_cast<StatusText*>(m_widget.data())) {
            status->setText(m_caption);
            status->setToolTip(m_toolTip);
        }
        m_widget->setEnabled(m_enabled);
        if (bandKind == BandKind::StatusBar)
            commandbar::ShowStatusPanel(*m_widget, shown);
        else if (!toolbarWidget)
            m_widget->setVisible(shown);
    }
    if (m_kind == ToolKind::PaneHost && m_band) m_band->UpdatePaneArea();
}

void CommandBarTool::AttachPopup() {
    if (!m_action) return;
    CommandBarBand* popup = m_subBand.isEmpty() ? nullptr : m_control->FindBand(m_subBand);
    QMenu* menu = popup ? popup->Menu() : nullptr;
    m_action->setMenu(menu);
    if (m_band && m_band->ToolBar())
        if (auto* button = qobject_cast<QToolButton*>(m_band->ToolBar()->widgetForAction(m_action)))
            button->setPopupMode(menu ? QToolButton::InstantPopup : QToolButton::DelayedPopup);
    if (auto* button = qobject_cast<QToolButton*>(m_widget.data()))
        button->setPopupMode(menu ? QToolButton::InstantPopup : QToolButton::DelayedPopup);
}

} // namespace vb
