#include "shell/frmMain.h"

#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "editor/frmEdit.h"
#include "platform/App.h"
#include "platform/Clipboard.h"
#include "platform/CommandBar.h"
#include "platform/VbError.h"
#include "shell/CommandBarLayout.h"
#include "shell/CommandHandlers.h"
#include "shell/FrameUpdates.h"
#include "shell/cMRUFileList.h"
#include "shell/clsSubClass.h"
#include "shell/mdlEditFunctions.h"
#include "writing/ActiveEditor.h"

#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QShortcut>
#include <optional>
#include <string_view>

frmMain::frmMain() : vb::Form(QStringLiteral("frmMain")) {
    SetCaption(vb::App().Title);
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    QObject::connect(m_mdi, &QMdiArea::subWindowActivated, this,
                     [this](QMdiSubWindow* sub) { onSubWindowActivated(sub); });
    moMRU = std::make_unique<cMRUFileList>();
    abDDWordPad = new vb::CommandBar(this);
    CommandBarLayout::Build(*abDDWordPad);
    wireCommandBar();
    buildHiddenMenus();
    RegisterCommandHandlers();
    SetFrameHooks();
    // Redo has no menu entry; its key works wherever the focus is in the frame, as Undo's does (a box
    // with a history of its own takes the key first).
    auto* redo = new QShortcut(QKeySequence::Redo, this);
    redo->setContext(Qt::WindowShortcut);
    QObject::connect(redo, &QShortcut::activated, this, [] {
        if (vb::RichTextBox* txt = Writing::EditorOrNull()) txt->Redo();
    });
    // A write under the insertion flag still marks its document changed once it ends.
    InsertGuard::OnFinished() = [] {
        for (frmEdit* w : frmMain::instance().EditorWindows())
            w->FinishInsert();
    };
}

frmMain::~frmMain() {
    InsertGuard::OnFinished() = nullptr;
}

// ---------------------------------------------------------------- editor windows

QList<frmEdit*> frmMain::EditorWindows() const {
    QList<frmEdit*> list;
    for (vb::Form* f : vb::Forms())
        if (auto* e = qobject_cast<frmEdit*>(f)) list << e;
    return list;
}

frmEdit* frmMain::ActiveFormOrNull() {
    QMdiSubWindow* sub = m_mdi->currentSubWindow();
    if (!sub) sub = m_mdi->activeSubWindow();
    auto* w = sub ? qobject_cast<frmEdit*>(sub->widget()) : nullptr;
    if (w && !w->IsLoaded()) return nullptr;
    return w;
}

frmEdit& frmMain::ActiveForm() {
    frmEdit* w = ActiveFormOrNull();
    if (!w) vb::Raise(vb::errObjectNotSet);
    return *w;
}

void frmMain::ShowEditorWindow(frmEdit* window) {
    connectEditor(window);
    window->LoadForm();
    if (!window->IsLoaded()) return;
    QMdiSubWindow* sub = m_mdi->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setWindowTitle(window->Caption());
    QObject::connect(window, &QWidget::windowTitleChanged, sub, [this, sub](const QString& title) {
        sub->setWindowTitle(title);
        abDDWordPad->RefreshWindowLists(); // the task band shows the new caption
    });
    // The child window goes with its form: an unload (from its close box or from code) removes it. The
    // form leaves it first: the unload's deferred delete is the form's one way to die, never the child
    // window's deletion of its children.
    QObject::connect(window, &vb::Form::unloaded, this, [this, sub] {
        const bool filled = sub->isMaximized();
        m_mdi->removeSubWindow(sub);
        sub->setWidget(nullptr);
        sub->deleteLater();
        // The window used last before it comes to the front, filling the frame as the closed one did,
        // and takes the keys.
        const QList<QMdiSubWindow*> left = m_mdi->subWindowList(QMdiArea::ActivationHistoryOrder);
        QMdiSubWindow* next = m_mdi->currentSubWindow();
        if (!next && !left.isEmpty()) next = left.last();
        if (next) {
            if (filled && !next->isMaximized()) next->showMaximized();
            if (auto* w = qobject_cast<frmEdit*>(next->widget())) ActivateEditorWindow(w);
        }
        abDDWordPad->RefreshWindowLists();
        noteActiveEditor();
    });
    // The menu keys belong to the command bars: the child window's own Close key (Ctrl+W) would make
    // File > Close's key ambiguous, so that neither ran.
    for (QAction* a : sub->systemMenu() ? sub->systemMenu()->actions() : QList<QAction*>())
        a->setShortcuts({});
    if (!isVisible()) show();
    sub->showMaximized();
    window->show();
    ActivateEditorWindow(window);
}

void frmMain::ActivateEditorWindow(frmEdit* window) {
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        if (sub->widget() == window) {
            if (m_mdi->currentSubWindow() != sub) m_mdi->setActiveSubWindow(sub);
            // The window in front takes the keys, also when the frame gets them back only later (from a
            // menu, a dialog or another program).
            window->txtEdit->SetFocus();
            return;
        }
    }
}

void frmMain::onSubWindowActivated(QMdiSubWindow* sub) {
    abDDWordPad->RefreshWindowLists();
    if (sub) {
        if (auto* w = qobject_cast<frmEdit*>(sub->widget()); w && w->IsLoaded()) {
            // Each window keeps its own word wrap: the caption and the panel follow the active one.
            ShowWordWrapState(w->txtEdit->RightMargin() == 0);
            w->Form_Activate();
        }
    }
    noteActiveEditor();
}

// ---------------------------------------------------------------- command states

bool frmMain::ToolEnabled(const QString& band, const QString& tool) const {
    FrameUpdates::Flush();
    return abDDWordPad->Band(band).Tool(tool).Enabled();
}

void frmMain::SetToolEnabled(const QString& band, const QString& tool, bool on) {
    FrameUpdates::Flush(); // what is pending is older than this
    abDDWordPad->Band(band).Tool(tool).SetEnabled(on);
}

bool frmMain::ToolChecked(const QString& band, const QString& tool) const {
    FrameUpdates::Flush();
    return abDDWordPad->Band(band).Tool(tool).Checked();
}

void frmMain::SetToolChecked(const QString& band, const QString& tool, bool on) {
    FrameUpdates::Flush(); // what is pending is older than this
    abDDWordPad->Band(band).Tool(tool).SetChecked(on);
}

QString frmMain::ToolCaption(const QString& band, const QString& tool) const {
    FrameUpdates::Flush();
    return abDDWordPad->Band(band).Tool(tool).Caption();
}

void frmMain::SetToolCaption(const QString& band, const QString& tool, const QString& caption) {
    FrameUpdates::Flush(); // what is pending is older than this
    abDDWordPad->Band(band).Tool(tool).SetCaption(caption);
}

bool frmMain::BandVisible(const QString& band) const {
    return abDDWordPad->Band(band).Visible();
}

void frmMain::SetBandVisibleFlag(const QString& band, bool visible) {
    abDDWordPad->Band(band).SetVisible(visible);
}

void frmMain::SaveLayoutChanges(const QString& path) {
    abDDWordPad->SaveLayoutChanges(path);
}

bool frmMain::LoadLayoutChanges(const QString& path) {
    return abDDWordPad->LoadLayoutChanges(path);
}

void frmMain::RecalcLayout() {
    abDDWordPad->RecalcLayout();
}

namespace {
// What the command states were last set from, and the bars' enabled states just after: the same again
// with nothing enabled or disabled since leaves nothing to do (the frame asks after every key).
struct CommandStateInputs {
    bool open = false, save = false, selection = false, paste = false;
    quint64 states = 0;
    bool operator==(const CommandStateInputs&) const = default;
};
std::optional<CommandStateInputs> g_commandStatesSet;
} // namespace

void frmMain::SetupCSMenus() {
    bool open = false;
    for (vb::Form* f : vb::Forms()) {
        if (f->Name() != QLatin1String("frmEdit")) continue;
        auto* e = qobject_cast<frmEdit*>(f);
        if (e && !e->objDocument().Closing) {
            open = true;
            break;
        }
    }
    frmEdit* active = open ? ActiveFormOrNull() : nullptr;
    const bool saveState = active && active->objDocument().Changed;
    const bool selection = open && active && active->txtEdit->SelLength() > 0;
    const bool paste = open && vb::Clipboard::HasText();
    CommandStateInputs inputs{open, saveState, selection, paste, vb::CommandBar::EnabledStatesRevision()};
    if (g_commandStatesSet == inputs) return;
    g_commandStatesSet.reset(); // known again only once every state below is set
    using namespace mdlEditFunctions;
    EnableBandTool(QStringLiteral("miFile"), QStringLiteral("miClose"), open);
    EnableSave(saveState);
    EnableBandTool(QStringLiteral("miFile"), QStringLiteral("miFSaveAs"), open);
    EnableBandTool(QStringLiteral("miFile"), QStringLiteral("miFPrint"), open);
    // The tools that follow the selection and the clipboard take their state straight away, not the
    // band's first: switched on and off on every key, they would lay the toolbars out on every key.
    QHash<QString, bool> edit;
    for (const char* tool : {"miECut", "miECopy", "miEClear"})
        edit.insert(QLatin1String(tool), selection);
    edit.insert(QStringLiteral("miEPaste"), paste);
    for (const char* band :
         {"miEdit", "miFormat", "miInsert", "miView", "miASP", "miJavaScript", "miWebPage", "miWindow"})
        EnableBandTools(QLatin1String(band), open,
                        band == std::string_view("miEdit") ? edit : QHash<QString, bool>());
    EnableBandTool(QStringLiteral("miCodeLibrary"), QStringLiteral("miInsertCodeintoLibrary"), selection);
    inputs.states = vb::CommandBar::EnabledStatesRevision();
    g_commandStatesSet = inputs;
}

void frmMain::DisplayLineNumber() {
    frmEdit* w = ActiveFormOrNull();
    if (!w) return;
    // Shown with the rest of this turn's painting: a repaint of its own would cost every key.
    SetToolCaption(QStringLiteral("sb"), QStringLiteral("tStatus"), w->lblPos->Caption());
}

// ---------------------------------------------------------------- hidden menus

QAction* frmMain::AddMenuItem(QMenu* menu, const QString& name, const QString& caption,
                              std::function<void()> handler) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    if (handler) {
        QObject::connect(a, &QAction::triggered, this, [caller = name, handler = std::move(handler)] {
            HTMLModule::Trap(HTMLModule::Caller(QStringLiteral("frmMain"), caller), handler);
        });
    }
    return a;
}

QAction* frmMain::AddMenuSeparator(QMenu* menu, const QString& name) {
    QAction* a = menu->addSeparator();
    a->setObjectName(name);
    return a;
}

void frmMain::buildHiddenMenus() {
    mnuInsert = new QMenu(QStringLiteral("&Insert"), this);
    mnuInsert->setObjectName(QStringLiteral("mnuInsert"));
    mnuTableAttributes = new QMenu(QStringLiteral("Cell &Attributes"), this);
    mnuTableAttributes->setObjectName(QStringLiteral("mnuTableAttributes"));
    mnuFont = new QMenu(QStringLiteral("F&ormat"), this);
    mnuFont->setObjectName(QStringLiteral("mnuFont"));

    mnuLastPos = AddMenuItem(mnuInsert, QStringLiteral("mnuLastPos"), QStringLiteral("&Last Position"),
                             [this] { mnuLastPos_Click(); });
    mnuLastPosSeparator = AddMenuSeparator(mnuInsert, QStringLiteral("mnuLastPosSeparator"));
    mnuInsertPaste =
        AddMenuItem(mnuInsert, QStringLiteral("mnuInsertPaste"), QStringLiteral("Paste"), [this] {
            // The control's own paste: the clipboard's text takes the document's line breaks.
            vb::RichTextBox& txt = Writing::Editor();
            if (vb::Clipboard::HasText())
                txt.Paste();
            else
                txt.SetSelText(QString());
            SetupCSMenus();
        });
    mnuMyPasteseparator = AddMenuSeparator(mnuInsert, QStringLiteral("mnuMyPasteseparator"));
    for (QAction* a : {mnuLastPos, mnuLastPosSeparator, mnuInsertPaste, mnuMyPasteseparator})
        a->setVisible(false);

    BuildMarkupMenus();
    BuildCodeLibraryMenu();

    mnuFormatDefinition =
        AddMenuItem(mnuFont, QStringLiteral("mnuFormatDefinition"), QStringLiteral("&Definition"));
    mnuDefinitionSeparator = AddMenuSeparator(mnuFont, QStringLiteral("mnuDefinitionSeparator"));
    mnuFormatCut = AddMenuItem(mnuFont, QStringLiteral("mnuFormatCut"), QStringLiteral("Cut"), [this] {
        vb::Clipboard::Clear();
        CopySelection();
        Writing::Editor().SetSelText(QString());
        SetupCSMenus();
    });
    mnuFormatCopy = AddMenuItem(mnuFont, QStringLiteral("mnuFormatCopy"), QStringLiteral("Copy"), [this] {
        vb::Clipboard::Clear();
        CopySelection();
    });
    mnuMyCopySeparator = AddMenuSeparator(mnuFont, QStringLiteral("mnuMyCopySeparator"));
    mnuWhollll = AddMenuSeparator(mnuFont, QStringLiteral("mnuWhollll"));
    mnuFormatInsert = AddMenuItem(mnuFont, QStringLiteral("mnuFormatInsert"),
                                  QStringLiteral("Insert Code into Library"), [this] { InsertCode(); });
    for (QAction* a : {mnuFormatDefinition, mnuDefinitionSeparator, mnuFormatCut, mnuFormatCopy,
                       mnuMyCopySeparator, mnuWhollll, mnuFormatInsert})
        a->setVisible(false);

    buildScriptMenus();
    buildJavaScriptMenu();
}
