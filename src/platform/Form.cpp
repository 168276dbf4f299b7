#include "platform/Form.h"
#include "platform/FormSize.h"

#include "platform/Controls.h"
#include "platform/DialogButtons.h"
#include "platform/DialogFont.h"
#include "platform/Dialogs.h"
#include "platform/EventGuard.h"
#include "platform/Keys.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QQueue>
#include <QScreen>
#include <QShowEvent>

namespace vb {

namespace {

QList<Form*>& loadedForms() {
    static QList<Form*> list;
    return list;
}

QHash<QString, QQueue<std::function<void(Form&)>>>& modalScripts() {
    static QHash<QString, QQueue<std::function<void(Form&)>>> scripts;
    return scripts;
}

// ---- Placement of a form's window
//
// Before the window system frames a window, its frame is unknown: a size that code sets then is kept as
// the outer size asked for, the window is sized for the frame the last framed window got, and sized again
// once its own frame is known.

struct Placement {
    int askedWidth = -1; // pixels, the frame included
    int askedHeight = -1;
    QSize innerThen; // the window's size when asked: a size set since by other means drops the ask
    bool shownOnce = false;
    bool outerHeightFromCode = false;
};

QHash<const Form*, Placement>& placements() {
    static QHash<const Form*, Placement> table;
    return table;
}

QMargins& lastFrameSeen() {
    static QMargins margins;
    return margins;
}

QMargins marginsOf(const QWidget& w) {
    const QRect f = w.frameGeometry();
    const QRect g = w.geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

int across(const QMargins& m) {
    return m.left() + m.right();
}
int down(const QMargins& m) {
    return m.top() + m.bottom();
}

bool fixedStyle(int style) {
    return style == vbFixedSingle || style == vbFixedDialog || style == vbFixedToolWindow;
}

bool isFixed(const Form& f) {
    return fixedStyle(f.BorderStyle());
}

QMargins frameOf(const Form& f) {
    const QMargins m = marginsOf(f);
    if (!m.isNull() || !f.isWindow() || placements().value(&f).shownOnce) return m;
    return lastFrameSeen();
}

// ---- The title bar
//
// A window manager draws the caption in its own title bar and cuts it short ("Form Cont… Assistant")
// where the window is too narrow for it, so a window is at least as wide as its caption needs there.
// The manager's font is not known to the program: the desktop's title font, bold and no smaller than
// the program's own font, stands for it (title bars draw their captions bold at about that size), beside
// room for the window's icon and three buttons as wide as a bar for that font is high, and a margin at each
// end.
int captionWidthOf(const Form& f) {
    constexpr int kButtons = 4; // the icon, minimise, maximise, close
    constexpr int kMargin = 8;
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setPointSizeF(std::max(font.pointSizeF(), QApplication::font().pointSizeF()));
    font.setBold(true);
    const QFontMetrics fm(font);
    const int barHeight = fm.height() + 6;
    return fm.horizontalAdvance(f.windowTitle()) + kButtons * barHeight + 2 * kMargin;
}

// The client width below which a window's title bar cuts its caption short.
int captionInnerWidth(const Form& f) {
    const int outer = CaptionWidth(f);
    return outer > 0 ? outer - across(frameOf(f)) : 0;
}

// Code sizes a window no narrower than its caption needs.
void sizeInner(Form& f, int w, int h) {
    w = std::max(w, captionInnerWidth(f));
    if (isFixed(f))
        f.setFixedSize(w, h); // a fixed border keeps the size code gives, and only that
    else
        f.resize(w, h);
}

// The size asked before the frame was known, while it still holds.
const Placement* askedSize(const Form& f) {
    auto it = placements().constFind(&f);
    if (it == placements().cend() || (it->askedWidth < 0 && it->askedHeight < 0) || it->innerThen != f.size())
        return nullptr;
    return &*it;
}

QSize outerSize(const Form& f) {
    const QMargins m = frameOf(f);
    const Placement* asked = askedSize(f);
    return {asked && asked->askedWidth >= 0 ? asked->askedWidth : f.width() + across(m),
            asked && asked->askedHeight >= 0 ? asked->askedHeight : f.height() + down(m)};
}

// True when the outer size was asked for now (the window not yet framed).
bool askOuterSize(Form& f, int widthPixels, int heightPixels) {
    if (!f.isWindow()) return false;
    Placement& p = placements()[&f];
    const bool pending = askedSize(f) != nullptr;
    if (p.shownOnce && !pending) return false;
    if (!pending) p.askedWidth = p.askedHeight = -1;
    if (widthPixels >= 0) p.askedWidth = std::max(widthPixels, CaptionWidth(f));
    if (heightPixels >= 0) p.askedHeight = heightPixels;
    const QMargins m = frameOf(f);
    sizeInner(f, p.askedWidth >= 0 ? std::max(1, p.askedWidth - across(m)) : f.width(),
              p.askedHeight >= 0 ? std::max(1, p.askedHeight - down(m)) : f.height());
    p.innerThen = f.size();
    return true;
}

// Once the window is framed, the outer size asked for becomes its size.
void applyAskedSize(Form& f) {
    const Placement* asked = askedSize(f);
    Placement& p = placements()[&f];
    if (!asked) {
        p.askedWidth = p.askedHeight = -1;
        return;
    }
    const QMargins m = marginsOf(f);
    if (m.isNull()) return; // not framed yet
    lastFrameSeen() = m;
    const int w = p.askedWidth >= 0 ? std::max(1, p.askedWidth - across(m)) : f.width();
    const int h = p.askedHeight >= 0 ? std::max(1, p.askedHeight - down(m)) : f.height();
    p.askedWidth = p.askedHeight = -1;
    if (QSize(w, h) != f.size()) sizeInner(f, w, h);
}

// Widens a window whose title bar would cut its caption short; its controls keep their places.
void fitCaption(Form& f) {
    const int need = CaptionWidth(f);
    if (outerSize(f).width() >= need) return;
    Placement& p = placements()[&f];
    const bool pending = askedSize(f) != nullptr;
    if (pending && p.askedWidth >= 0) p.askedWidth = need;
    const int inner = std::max(f.width(), need - across(frameOf(f)));
    if (f.minimumWidth() == f.maximumWidth())
        f.setFixedWidth(inner);
    else
        f.resize(inner, f.height());
    if (pending) p.innerThen = f.size();
}

bool placeable(const Form& f) {
    return f.isWindow() && !f.isMaximized() && !f.isFullScreen() && !f.isMinimized();
}

// Moves the window so that all of it shows on its screen, its top left corner first.
void keepOnScreen(Form& f) {
    if (!placeable(f)) return;
    QScreen* s = f.screen() ? f.screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect area = s->availableGeometry();
    const QRect outer(f.frameGeometry().topLeft(), outerSize(f));
    QPoint at = outer.topLeft();
    if (outer.right() > area.right()) at.rx() -= outer.right() - area.right();
    if (outer.bottom() > area.bottom()) at.ry() -= outer.bottom() - area.bottom();
    at.setX(std::max(at.x(), area.left()));
    at.setY(std::max(at.y(), area.top()));
    if (at != outer.topLeft()) f.move(at);
}

// The window a form without a place of its own opens on: its owner, else the main frame (the first
// loaded form whose window shows).
QWidget* centreOn(const Form& f) {
    if (f.parentWidget()) return f.parentWidget()->window();
    for (Form* other : loadedForms())
        if (other != &f && other->isWindow() && other->isVisible()) return other;
    return nullptr;
}

void placeForShow(Form& f) {
    if (!placeable(f)) return;
    Placement& p = placements()[&f];
    if (!p.shownOnce) {
        p.shownOnce = true;
        applyAskedSize(f);
        fitCaption(f);
        if (!f.testAttribute(Qt::WA_Moved)) {
            if (QWidget* on = centreOn(f)) {
                const QSize outer = outerSize(f);
                f.move(on->frameGeometry().center() - QPoint(outer.width() / 2, outer.height() / 2));
            } else {
                f.CenterOnScreen();
            }
        }
    }
    keepOnScreen(f);
}

// The window system frames a window after it shows (on X11, once the window manager has it).
class FrameWatch : public QObject {
protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Move && e->type() != QEvent::Resize) return false;
        auto* f = static_cast<Form*>(o);
        auto it = placements().constFind(f);
        if (it == placements().cend() || !it->shownOnce || (it->askedWidth < 0 && it->askedHeight < 0) ||
            !f->isVisible() || marginsOf(*f).isNull())
            return false;
        applyAskedSize(*f);
        keepOnScreen(*f);
        return false;
    }
};

QObject* frameWatch() {
    static FrameWatch* watch = new FrameWatch;
    return watch;
}

} // namespace

Form::Form(const QString& name, QWidget* parent) : QMainWindow(parent), m_name(name) {
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setFont(DialogFont::Font());
    setCentralWidget(m_client);
    loadedForms().append(this);
    installEventFilter(frameWatch());
}

Form::~Form() {
    loadedForms().removeAll(this);
    placements().remove(this);
    if (!m_unloaded && onReleased) onReleased();
    if (m_keyPreview) qApp->removeEventFilter(this);
}

void Form::LoadForm() {
    if (m_loaded) return;
    m_loaded = true;
    Form_Load();
}

void Form::Show(int modal, QWidget* owner) {
    LoadForm();
    if (m_unloaded) return;
    if (modal != vbModal) {
        // An owned window stays usable while its owner is shown modal.
        if (owner && parentWidget() != owner) setParent(owner, windowFlags() | Qt::Dialog);
        FromCode([this] {
            show();
            raise();
            activateWindow();
        });
        return;
    }
    auto& scripts = modalScripts();
    auto it = scripts.find(m_name.toLower());
    if (it != scripts.end() && !it->isEmpty()) {
        auto script = it->dequeue();
        QPointer<Form> self(this);
        m_inModal = true;
        show();
        script(*this);
        if (self) {
            m_inModal = false;
            if (self->IsLoaded()) hide();
        }
        return;
    }
    if (Dialogs::Scripted()) {
        ModalShowsWithoutScript().append(m_name);
        return;
    }
    if (owner) setParent(owner, windowFlags() | Qt::Dialog);
    setWindowModality(Qt::ApplicationModal);
    QPointer<Form> self(this);
    QEventLoop loop;
    connect(this, &Form::unloaded, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    m_inModal = true;
    show();
    while (self && self->isVisible() && self->IsLoaded())
        loop.exec(QEventLoop::DialogExec);
    if (self) {
        m_inModal = false;
        setWindowModality(Qt::NonModal);
    }
}

void Form::Hide() {
    hide();
    if (m_inModal) emit unloaded(); // a hidden modal form returns from Show
}

void Form::SetFocus() {
    // A window that is active (or being activated: Form_Activate calls this) is not asked again: under a
    // window manager each request comes back as a new activation, and two forms that take the focus in
    // their Form_Activate would hand it to and fro for ever.
    if (!isActiveWindow()) activateWindow();
    setFocus();
}

int Form::Left() const {
    return PixelsToTwips(frameGeometry().x());
}
int Form::Top() const {
    return PixelsToTwips(frameGeometry().y());
}
int Form::Width() const {
    const Placement* asked = askedSize(*this);
    return PixelsToTwips(asked && asked->askedWidth >= 0 ? asked->askedWidth : frameGeometry().width());
}
int Form::Height() const {
    const Placement* asked = askedSize(*this);
    return PixelsToTwips(asked && asked->askedHeight >= 0 ? asked->askedHeight : frameGeometry().height());
}
void Form::SetLeft(int t) {
    FromCode([&] { move(TwipsToPixels(t), y()); });
}
void Form::SetTop(int t) {
    FromCode([&] { move(x(), TwipsToPixels(t)); });
}
// The size a form is made with is the size of its client area (the designer's); a size set from its Load
// on is the size of the whole window, frame included.
void Form::SetWidth(int t) {
    if (IsLoaded() && askOuterSize(*this, TwipsToPixels(t), -1)) return;
    resizeFromCode(std::max(1, TwipsToPixels(t) - across(marginsOf(*this))), height());
}
void Form::SetHeight(int t) {
    if (IsLoaded()) placements()[this].outerHeightFromCode = true;
    if (IsLoaded() && askOuterSize(*this, -1, TwipsToPixels(t))) return;
    resizeFromCode(width(), std::max(1, TwipsToPixels(t) - down(marginsOf(*this))));
}
void Form::resizeFromCode(int w, int h) {
    FromCode([&] {
        sizeInner(*this, w, h);
        if (isVisible()) keepOnScreen(*this); // a form grown past the screen's edge comes back
    });
}

bool Form::isFixedBorder(int style) {
    return fixedStyle(style);
}

void Form::SetBorderStyle(int style) {
    const bool wasFixed = isFixedBorder(m_borderStyle);
    m_borderStyle = style;
    Qt::WindowFlags flags;
    switch (style) {
    case vbBSNone:
        flags = Qt::Window | Qt::FramelessWindowHint;
        break;
    case vbFixedSingle:
        flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                Qt::WindowCloseButtonHint;
        break;
    case vbFixedDialog:
        flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    case vbFixedToolWindow:
    case vbSizableToolWindow:
        flags = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    default:
        flags = Qt::Window;
        break;
    }
    if (TopMost()) flags |= Qt::WindowStaysOnTopHint;
    setWindowFlagsKeepingShown(flags);
    if (isFixedBorder(style))
        setFixedSize(size());
    else if (wasFixed) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

bool Form::TopMost() const {
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void Form::SetTopMost(bool on) {
    if (on == TopMost()) return;
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    setWindowFlagsKeepingShown(flags);
}

void Form::setWindowFlagsKeepingShown(Qt::WindowFlags flags) {
    // New flags hide a shown window; it stays shown, as the form's property change implies.
    const bool shown = isVisible();
    setWindowFlags(flags);
    if (shown) show();
}
void Form::Move(int left, int top, int w, int h) {
    move(TwipsToPixels(left), TwipsToPixels(top));
    if (w >= 0) SetWidth(w);
    if (h >= 0) SetHeight(h);
}
void SetClientSize(Form& form, int widthTwips, int heightTwips) {
    Placement& p = placements()[&form];
    p.askedWidth = p.askedHeight = -1;
    p.outerHeightFromCode = false;
    FromCode([&] {
        sizeInner(form, TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
        if (form.isVisible()) keepOnScreen(form);
    });
}
int CaptionWidth(const Form& form) {
    // A sizable main or tool window keeps the size it is given (its user widens it at will); dialogs and
    // windows of a fixed size are the ones whose caption would stay cut.
    const bool dialog =
        form.windowType() == Qt::Dialog || isFixed(form) || form.minimumWidth() == form.maximumWidth();
    if (!dialog || form.windowFlags().testFlag(Qt::FramelessWindowHint) || form.windowTitle().isEmpty())
        return 0;
    return captionWidthOf(form);
}
bool OuterHeightFromCode(const Form& form) {
    return placements().value(&form).outerHeightFromCode;
}
// The inner size is the central widget's: the client, or what a frame put in its place.
int Form::ScaleWidth() const {
    const QWidget* inner = centralWidget();
    return PixelsToTwips(inner ? inner->width() : width());
}
int Form::ScaleHeight() const {
    const QWidget* inner = centralWidget();
    return PixelsToTwips(inner ? inner->height() : height());
}

int Form::WindowState() const {
    if (isMinimized()) return vbMinimized;
    if (isMaximized()) return vbMaximized;
    return vbNormal;
}

void Form::SetWindowState(int state) {
    if (state == vbMinimized)
        showMinimized();
    else if (state == vbMaximized)
        showMaximized();
    else if (isMinimized() || isMaximized())
        showNormal();
}

void Form::CenterOnScreen() {
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect area = s->availableGeometry();
    const QSize outer = outerSize(*this);
    move(area.center() - QPoint(outer.width() / 2, outer.height() / 2));
}

void Form::SetKeyPreview(bool on) {
    if (on == m_keyPreview) return;
    m_keyPreview = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool Form::eventFilter(QObject* watched, QEvent* e) {
    if (!m_keyPreview || (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)) return false;
    QWidget* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this) return false;
    // A key that a control ignores travels on to its parents as the same event: the form sees it once,
    // at the first control that received it.
    if (e == m_previewEvent && m_previewTarget && m_previewTarget != w && w->isAncestorOf(m_previewTarget))
        return false;
    m_previewEvent = e;
    m_previewTarget = w;
    auto* ke = static_cast<QKeyEvent*>(e);
    int code = KeyCodeFromQt(ke->key());
    if (e->type() == QEvent::KeyRelease) {
        Deliver(this, "KeyUp", [&] { Form_KeyUp(code, ShiftFromModifiers(ke->modifiers())); });
        return code == 0;
    }
    QPointer<Form> self(this);
    Deliver(this, "KeyDown", [&] { Form_KeyDown(code, ShiftFromModifiers(ke->modifiers())); });
    if (!self) return true;
    if (code == 0) return true;
    int ascii = KeyAsciiOf(ke);
    if (ascii != 0) {
        Deliver(this, "KeyPress", [&] { Form_KeyPress(ascii); });
        if (!self || ascii == 0) return true;
    }
    return false;
}

void Form::closeEvent(QCloseEvent* e) {
    if (m_unloaded) {
        e->accept();
        return;
    }
    e->ignore();
    Deliver(this, "QueryUnload", [this] { Unload(this, vbFormControlMenu); });
}

void Form::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            Deliver(this, "Activate", [this] { Form_Activate(); });
        else
            Deliver(this, "Deactivate", [this] { Form_Deactivate(); });
    }
}

void Form::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    if (m_loaded) Deliver(this, "Resize", [this] { Form_Resize(); });
}

void Form::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!e->spontaneous()) placeForShow(*this);
}

void Form::keyPressEvent(QKeyEvent* e) {
    bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    bool escape = e->key() == Qt::Key_Escape;
    if ((enter || escape) && e->modifiers() == Qt::NoModifier) {
        if (CommandButton* b = DialogButton(this, enter)) {
            b->DoClick();
            return;
        }
    }
    QMainWindow::keyPressEvent(e);
}

bool Unload(Form* form, int mode) {
    if (!form || form->m_unloaded) return true;
    int cancel = 0;
    QPointer<Form> self(form);
    if (form->m_loaded) {
        form->Form_QueryUnload(cancel, mode);
        if (!self) return true;
        if (cancel) return false;
        form->Form_Unload(cancel);
        if (!self) return true;
        if (cancel) return false;
    }
    form->m_unloaded = true;
    loadedForms().removeAll(form);
    if (form->m_keyPreview) {
        qApp->removeEventFilter(form);
        form->m_keyPreview = false;
    }
    if (form->onReleased) {
        auto released = std::move(form->onReleased);
        form->onReleased = nullptr;
        released();
    }
    form->hide();
    emit form->unloaded();
    form->deleteLater();
    return true;
}

bool WaitsOnUser() {
    return QApplication::activeModalWidget() || QApplication::activePopupWidget();
}

QList<Form*> Forms() {
    return loadedForms();
}

Form* FindForm(const QString& name) {
    for (Form* f : loadedForms())
        if (f->Name().compare(name, Qt::CaseInsensitive) == 0) return f;
    return nullptr;
}

void QueueModalScript(const QString& formName, std::function<void(Form&)> script) {
    modalScripts()[formName.toLower()].enqueue(std::move(script));
}

QStringList& ModalShowsWithoutScript() {
    static QStringList list;
    return list;
}

void ClearModalScripts() {
    modalScripts().clear();
    ModalShowsWithoutScript().clear();
}

} // namespace vb
