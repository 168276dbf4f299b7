// The main frame's start-up and shutdown, its command bars' events, the docked panes and toolbox tabs,
// the recent-files menu, the status bar's editor font and the arrangement of the editor windows.
#include "assistants/forms/frmFocus.h"
#include "assistants/server/frmRequest.h"
#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "base/mdlUtil.h"
#include "editor/Extract.h"
#include "editor/frmEdit.h"
#include "platform/App.h"
#include "platform/CommandBar.h"
#include "platform/Registry.h"
#include "platform/VbError.h"
#include "platform/VbStrings.h"
#include "settings/Options.h"
#include "settings/cRegistry.h"
#include "shell/CommandLineFile.h"
#include "shell/FilePaneCalls.h"
#include "shell/FramePreparation.h"
#include "shell/PaneTable.h"
#include "shell/RecentFilesKey.h"
#include "shell/WindowPlacement.h"
#include "shell/cMRUFileList.h"
#include "shell/clsSubClass.h"
#include "shell/frmMain.h"
#include "shell/mdlEditFunctions.h"
#include "shell/mdlMain.h"
#include "writing/ActiveEditor.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTimer>
#include <QWindow>

namespace {

const QString kFrame = QStringLiteral("frmMain");
constexpr int kMinWidth = 4000;
constexpr int kMinHeight = 4500;

QString layoutFile() {
    return mdlUtil::AppFolder() + QStringLiteral("UserChanges.chg");
}

// A step of the start-up or shutdown that fails is passed over; the rest goes on.
void skipOnError(const std::function<void()>& step) {
    if (!vb::CatchToErr(step)) vb::Err().Clear();
}

// View entries and the bands they show, for the band notifications.
struct BandCheck {
    const char* band;
    const char* tool;
};
const BandCheck kBandChecks[] = {
    {"barToolBox", "miWebrixToolbox"}, {"barServer", "miDataMgr"},
    {"barCode", "miCodeLib"},          {"barASP", "miASPStructuresToolbar"},
    {"barHTML", "miHTMLToolbar"},      {"barDotNetForms", "miBarDotNetForms"},
    {"barCodeBlocks", "miCodeBlocks"}, {"barDotNetAssistants", "miBarDotNetAssistants"},
};

} // namespace

// ---------------------------------------------------------------- the command bars' events

void frmMain::wireCommandBar() {
    vb::CommandBar& cb = *abDDWordPad;
    cb.ToolClick = [this](vb::CommandBarTool& tool) { DispatchCommandTool(tool.Name(), tool.Tag()); };
    cb.BandClose = [this](vb::CommandBarBand& band) {
        HTMLModule::Trap(HTMLModule::Caller(kFrame, QStringLiteral("abDDWordPad_BandClose")),
                         [&] { OnBandClosed(band); });
    };
    cb.BandHide = [this](vb::CommandBarBand& band, QObject*) {
        HTMLModule::Trap(HTMLModule::Caller(kFrame, QStringLiteral("abDDWordPad_BandHide")),
                         [&] { OnBandHidden(band); });
    };
    cb.ChildBandChange = [this](vb::CommandBarBand& child) {
        HTMLModule::Trap(HTMLModule::Caller(kFrame, QStringLiteral("abDDWordPad_ChildBandChange")),
                         [&] { OnChildBandChange(child); });
    };
    // Files dragged over the bars and panes are welcome: they open on the drop.
    cb.QueryFileDrop = [](bool& accept) { accept = true; };
    cb.FileDrop = [this](const QStringList& paths) {
        for (const QString& p : paths)
            OpenDroppedFile(p);
    };
    cb.WindowListEntries = [this] {
        QList<vb::WindowListEntry> entries;
        frmEdit* active = ActiveFormOrNull();
        for (frmEdit* w : EditorWindows())
            entries.append({w->Caption(), w == active});
        return entries;
    };
    cb.WindowListActivate = [this](int index) {
        const QList<frmEdit*> windows = EditorWindows();
        if (index >= 0 && index < windows.size()) ActivateEditorWindow(windows[index]);
        FilePanes::SubRefresh();
    };
    // The empty background of the frame moves the window, as its title bar would.
    m_mdi->viewport()->installEventFilter(this);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_mdi->viewport() && event->type() == QEvent::MouseButtonPress) {
        if (QWindow* handle = windowHandle()) handle->startSystemMove();
        return false;
    }
    return vb::Form::eventFilter(watched, event);
}

void frmMain::OnBandClosed(vb::CommandBarBand& band) {
    for (const BandCheck& c : kBandChecks)
        if (band.Name() == QLatin1String(c.band))
            mdlEditFunctions::SetViewMenuCheck(QLatin1String(c.tool), 99);
}

void frmMain::OnBandHidden(vb::CommandBarBand& band) {
    for (int i = 0; i < 6; ++i)
        if (band.Name() == QLatin1String(kBandChecks[i].band))
            mdlEditFunctions::SetViewMenuCheck(QLatin1String(kBandChecks[i].tool), 99);
    if (band.Name() == QLatin1String("barCode") || band.Name() == QLatin1String("barServer")) {
        band.SetDockLine(0);
        band.SetDockingOffset(0);
        band.SetDockWhenShown(true);
    }
}

// ---------------------------------------------------------------- View toggles

void frmMain::VisASPToolBar() {
    mdlEditFunctions::SetViewMenuCheck(QStringLiteral("miASPStructuresToolbar"), 99);
    mdlEditFunctions::SetBandVisible(QStringLiteral("barASP"), 99);
}

void frmMain::VisToolBar() {
    mdlEditFunctions::SetViewMenuCheck(QStringLiteral("miHTMLToolbar"), 99);
    mdlEditFunctions::SetBandVisible(QStringLiteral("barHTML"), 99);
}

void frmMain::VisBarDotNetAssistants() {
    mdlEditFunctions::SetViewMenuCheck(QStringLiteral("miBarDotNetAssistants"), 99);
    mdlEditFunctions::SetBandVisible(QStringLiteral("barDotNetAssistants"), 99);
}

void frmMain::VisCodeBlocks() {
    mdlEditFunctions::SetViewMenuCheck(QStringLiteral("miCodeBlocks"), 99);
    mdlEditFunctions::SetBandVisible(QStringLiteral("barCodeBlocks"), 99);
}

void frmMain::VisDotNetForms() {
    mdlEditFunctions::SetViewMenuCheck(QStringLiteral("miBarDotNetForms"), 99);
    mdlEditFunctions::SetBandVisible(QStringLiteral("barDotNetForms"), 99);
}

void frmMain::mnuInsertHTML() {
    VisToolBar();
}
void frmMain::mnuAsPToolbar() {
    VisASPToolBar();
}

void frmMain::doTogglefind() {
    mdlEditFunctions::EnableBandTool(QStringLiteral("miEdit"), QStringLiteral("miFindNext"), true);
}

// ---------------------------------------------------------------- panes and toolbox tabs

void frmMain::DockPanes() {
    // Each pane form goes into its host tool (one row of the pane table each); a host without a row
    // stays empty.
    Panes::Dock(*abDDWordPad, Panes::Rows());
    for (const char* tool : {"miDataMgr", "miCodeLib", "miASPStructuresToolbar", "miHTMLToolbar",
                             "miBarDotNetAssistants", "miCodeBlocks", "miBarDotNetForms"})
        mdlEditFunctions::SetViewMenuCheck(QLatin1String(tool), 99);
}

void frmMain::DoTabs(const QString& ToolBoxTags) {
    const bool both = ToolBoxTags == QLatin1String("Both");
    const struct {
        const char* band;
        const char* caption;
    } tabs[] = {
        {"cbTags", "Tags"}, {"cbLocalFiles", "Local"}, {"cbDirLinks", "Links"}, {"cbRemoteFiles", "Remote"}};
    // The toolbox's tabs are laid out once for the four captions.
    abDDWordPad->BeginUpdate();
    const auto updated = qScopeGuard([this] { abDDWordPad->EndUpdate(); });
    for (const auto& t : tabs)
        abDDWordPad->Band(QLatin1String(t.band)).SetCaption(both ? QLatin1String(t.caption) : QString());
}

void frmMain::doCaptions() {
    DoTabs(QStringLiteral("Both"));
}

void frmMain::ApplyToolboxStyle(int tabStyle, const QString& childTabStyle) {
    // The tab style, the captions and the docked width each go on their own: a band that refuses a
    // stored style still gets its captions and its width.
    skipOnError([&] { abDDWordPad->Band(QStringLiteral("barToolBox")).SetChildBandStyle(tabStyle); });
    skipOnError([&] {
        vb::DoEvents();
        DoTabs(childTabStyle);
        vb::DoEvents();
    });
    skipOnError([&] {
        vb::CommandBarBand& box = abDDWordPad->Band(QStringLiteral("barToolBox"));
        const bool wide = (childTabStyle == QLatin1String("Both") && tabStyle == 5) || tabStyle == 4;
        box.SetDockedWidth(wide ? 4300 : 2800);
        box.SetWidth(box.DockedWidth());
        abDDWordPad->RecalcLayout();
        vb::DoEvents();
    });
}

void frmMain::mnuFileMgr() {
    mdlEditFunctions::SetBandVisible(QStringLiteral("barToolBox"), 99);
}

void frmMain::ToggleDataServerPane() {
    mdlEditFunctions::SetBandVisible(QStringLiteral("barServer"), 99);
    vb::CommandBarBand& b = abDDWordPad->Band(QStringLiteral("barServer"));
    b.SetDockingOffset(0);
    b.SetDockLine(0);
    abDDWordPad->RecalcLayout();
}

void frmMain::ToggleCodeLibraryPane() {
    mdlEditFunctions::SetBandVisible(QStringLiteral("barCode"), 99);
    vb::CommandBarBand& b = abDDWordPad->Band(QStringLiteral("barCode"));
    b.SetDockingOffset(0);
    b.SetDockLine(0);
    abDDWordPad->RecalcLayout();
}

void frmMain::OnChildBandChange(vb::CommandBarBand& child) {
    if (child.Name() == QLatin1String("cbDirLinks")) FilePanes::SubRefresh();
    if (child.Name() == QLatin1String("cbLocalFiles")) {
        // Only the first showing after start points the pane at the working folder again.
        if (gLocalFilesPending) FilePanes::SetDrive();
        gLocalFilesPending = false;
    }
}

// ---------------------------------------------------------------- recent files

void frmMain::CheckMRUKey() {
    RecentFilesKey::CheckMRUKey();
}

void frmMain::LoadRecentFiles() {
    cRegistry reg;
    reg.SetClassKey(vb::HKEY_CURRENT_USER);
    reg.SetSectionKey(RecentFilesKey::Path());
    moMRU = std::make_unique<cMRUFileList>();
    if (moMRU->Load(reg)) DisplayMRU();
}

void frmMain::DisplayMRU() {
    vb::CommandBarBand& file = abDDWordPad->Band(QStringLiteral("miFile"));
    for (qint32 i = 1; i <= moMRU->FileCount() && i <= 4; ++i) {
        if (!moMRU->FileExists(i)) continue;
        vb::CommandBarTool& t = file.Tool(QStringLiteral("miFMRU") + QString::number(i));
        t.SetVisible(true);
        t.SetCaption(moMRU->MenuCaption(i));
        t.SetTag(QString::number(i));
        if (i == 1) t.SetChecked(true);
    }
    file.Tool(QStringLiteral("miFMRUSep")).SetVisible(moMRU->FileCount() > 0);
}

// ---------------------------------------------------------------- status bar, word wrap, windows

void frmMain::ShowWordWrapState(bool wrapOn) {
    SetToolCaption(QStringLiteral("miWebPage"), QStringLiteral("miTurnWordWrapOff"),
                   wrapOn ? QStringLiteral("Turn &Word Wrap Off") : QStringLiteral("Turn &Word Wrap On"));
    SetToolCaption(QStringLiteral("sb"), QStringLiteral("tWordWrap"),
                   wrapOn ? QStringLiteral("Word Wrap On") : QStringLiteral("Word Wrap Off"));
    // The tool's check mark says whether wrap is on, whatever its caption offers.
    SetToolChecked(QStringLiteral("miWebPage"), QStringLiteral("miTurnWordWrapOff"), wrapOn);
}

QString frmMain::FontPanelText(bool pageShown) {
    if (!pageShown) return QString();
    if (gEditorFontName.isEmpty() || gEditorFontSize <= 1) return QStringLiteral("Choose Font/Size");
    return gEditorFontName + QStringLiteral(", ") + QString::number(gEditorFontSize) +
           QStringLiteral(" Point");
}

void frmMain::ShowFontPanel() {
    const frmEdit* w = ActiveFormOrNull();
    SetToolCaption(QStringLiteral("sb"), QStringLiteral("tFont"),
                   FontPanelText(w && w->sstabEdit->Tab() == 0));
}

void frmMain::ChangeEditorFont() {
    if (!vb::CatchToErr([this] {
            cdlEdit.FontName = gEditorFontName;
            cdlEdit.FontSize = gEditorFontSize;
            cdlEdit.CancelError = true;
            cdlEdit.Flags = 3;
            cdlEdit.ShowFont(this);
            gEditorFontName = cdlEdit.FontName;
            gEditorFontSize = vb::CInt(cdlEdit.FontSize);
            ShowFontPanel();
            vb::SaveSetting(mdlOptions::AppName(), mdlOptions::kSection, QStringLiteral("OptionsFont"),
                            gEditorFontName);
            vb::SaveSetting(mdlOptions::AppName(), mdlOptions::kSection, QStringLiteral("OptionsSize"),
                            QString::number(gEditorFontSize));
            vb::DoEvents();
            if (Extract::IsFormVisible(QStringLiteral("frmEdit"))) {
                vb::RichTextBox& txt = Writing::Editor();
                txt.SetSelStart(0);
                txt.SetTextFont(gEditorFontName, gEditorFontSize);
            }
        }))
        vb::Err().Clear(); // cancelled or failed: nothing more changes, nothing is said
}

// The editor windows that take part in an arrangement: shown and not minimised.
static QList<QMdiSubWindow*> arrangeable(QMdiArea* mdi) {
    QList<QMdiSubWindow*> list;
    for (QMdiSubWindow* sub : mdi->subWindowList(QMdiArea::CreationOrder))
        if (sub->isVisible() && !sub->isMinimized()) list << sub;
    return list;
}

void frmMain::mnuWindowCascade() {
    m_mdi->cascadeSubWindows();
}

void frmMain::mnuWindowTileHorizontally() {
    // One above the other, each the full width of the area.
    const QList<QMdiSubWindow*> subs = arrangeable(m_mdi);
    if (subs.isEmpty()) return;
    const QRect area = m_mdi->viewport()->rect();
    const int h = area.height() / static_cast<int>(subs.size());
    for (int i = 0; i < subs.size(); ++i) {
        if (subs[i]->isMaximized()) subs[i]->showNormal();
        const int height = i == subs.size() - 1 ? area.height() - h * i : h;
        subs[i]->setGeometry(0, h * i, area.width(), height);
    }
}

void frmMain::mnuWindowTileVertically() {
    // Side by side, each the full height of the area.
    const QList<QMdiSubWindow*> subs = arrangeable(m_mdi);
    if (subs.isEmpty()) return;
    const QRect area = m_mdi->viewport()->rect();
    const int w = area.width() / static_cast<int>(subs.size());
    for (int i = 0; i < subs.size(); ++i) {
        if (subs[i]->isMaximized()) subs[i]->showNormal();
        const int width = i == subs.size() - 1 ? area.width() - w * i : w;
        subs[i]->setGeometry(w * i, 0, width, area.height());
    }
}

void frmMain::ArrangeIcons() {
    // Minimised windows in a row along the bottom of the area.
    const QRect area = m_mdi->viewport()->rect();
    int x = 0;
    for (QMdiSubWindow* sub : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized()) continue;
        const QSize s = sub->size();
        sub->move(x, area.height() - s.height());
        x += s.width();
    }
}

// ---------------------------------------------------------------- start-up and shutdown

void frmMain::Form_Load() {
    if (FramePreparation::HoldLoad(*this)) return;
    m_loading = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_loading};
    // Up to the layout file, a step that fails is reported and the next one runs.
    const auto reportOnError = [](const std::function<void()>& step) {
        HTMLModule::Trap(HTMLModule::Caller(kFrame, QStringLiteral("MDIFrmLoad")), step);
    };
    reportOnError([this] {
        // The hand-off receiver: later copies send their file names from here on.
        m_subClass = std::make_unique<clsSubClass>();
        m_subClass->StartIt();
    });
    reportOnError([this] { CheckMRUKey(); });
    reportOnError([this] { LoadRecentFiles(); });
    reportOnError([this] { DockPanes(); });
    reportOnError([this] {
        const bool placed =
            !vb::GetSetting(mdlOptions::AppName(), mdlOptions::kSection, QStringLiteral("MainWidth"))
                 .isEmpty();
        const mdlOptions::Placement p = mdlOptions::LoadOptions();
        // The border the window manager gave the frame last time: the frame is laid out and drawn at its
        // final size at once, not again once the window manager has framed it.
        const QString app = mdlOptions::AppName();
        const QString kept = vb::GetSetting(app, mdlOptions::kSection, QStringLiteral("MainBorders"));
        WindowPlacement::PlaceFrame(
            *this, WindowPlacement::StartFrame(placed, p.left, p.top, p.width, p.height),
            WindowPlacement::BordersFromText(kept), [app, kept](const QMargins& seen) {
                const QString text = WindowPlacement::BordersText(seen);
                if (text != kept)
                    vb::SaveSetting(app, mdlOptions::kSection, QStringLiteral("MainBorders"), text);
            });
    });
    reportOnError([this] { ShowFontPanel(); });
    reportOnError([this] { mnuSetVar_Click(); }); // the Set menu offers the object variable names
    reportOnError([this] { ShowWordWrapState(gWordWrap); });
    reportOnError([this] {
        if (gOpenToolboxAtStart) mnuFileMgr();
        vb::DoEvents();
    });
    // From the layout file on, a step that fails is passed over.
    skipOnError([this] {
        if (QFileInfo::exists(layoutFile())) abDDWordPad->LoadLayoutChanges(layoutFile());
    });
    // Each named file opens in order; one found only in the program folder opens by that full path.
    for (const QString& name : mdlMain::gCommandLineFiles)
        skipOnError([&name] { CommandLineFile::Open(name); });
    skipOnError([this] {
        SetupCSMenus();
        vb::DoEvents();
        vb::DoEvents();
    });
    ApplyToolboxStyle(gToolboxTabStyle, gToolboxChildTabStyle);
    // The request assistant's and the focus dialog's field lists exist from the start, for the field scan.
    skipOnError([] { frmRequest::instance(); });
    skipOnError([] { frmFocus::instance(); });
    skipOnError([this] {
        gFieldTabIndexMode = false;
        gLocalFilesPending = true;
        FilePanes::SetDrive();
        vb::DoEvents();
    });
    skipOnError(
        [] { mdlEditFunctions::EnableEditorCommands(Extract::IsFormVisible(QStringLiteral("frmedit"))); });
    // The clock panels of the status bar show the time and the date of now.
    auto* clock = new QTimer(this);
    clock->setInterval(15000);
    QObject::connect(clock, &QTimer::timeout, this, [this] { ShowClock(); });
    clock->start();
    ShowClock();
}

void frmMain::ShowClock() {
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    SetToolCaption(QStringLiteral("sb"), QStringLiteral("tTime"),
                   locale.toString(now.time(), QLocale::ShortFormat));
    SetToolCaption(QStringLiteral("sb"), QStringLiteral("tDate"),
                   locale.toString(now.date(), QLocale::ShortFormat));
}

void frmMain::Form_Resize() {
    if (WindowState() != vb::vbNormal) return;
    skipOnError([this] {
        if (Width() < kMinWidth) SetWidth(kMinWidth);
        if (Height() < kMinHeight) SetHeight(kMinHeight);
    });
}

void frmMain::Form_QueryUnload(int& Cancel, int UnloadMode) {
    Q_UNUSED(UnloadMode)
    // A frame made ahead and never loaded has no layout, windows or recent files of the user's to keep.
    if (FramePreparation::LoadDue()) return;
    HTMLModule::Trap(HTMLModule::Caller(kFrame, QStringLiteral("MDIForm_QueryUnload")), [this] {
        abDDWordPad->SaveLayoutChanges(layoutFile());
        vb::DoEvents();
    });
    // Every editor window asks to save its document; one that refuses keeps the frame (and its hand-off
    // receiver) open. The windows with a question go first, each shown before it asks, so that Cancel
    // leaves every window without one still open.
    const auto asks = [](frmEdit* w) {
        return w->objDocument().Changed || !w->objDocument().RemoteFileName.isEmpty();
    };
    for (bool asking : {true, false}) {
        for (frmEdit* w : EditorWindows()) {
            if (asks(w) != asking) continue;
            if (asking) {
                ActivateEditorWindow(w);
                vb::DoEvents();
            }
            if (!vb::Unload(w, vb::vbFormMDIForm)) {
                Cancel = 1;
                return;
            }
        }
    }
}

void frmMain::Form_Unload(int& Cancel) {
    Q_UNUSED(Cancel)
    m_subClass.reset();
    if (FramePreparation::LoadDue()) {
        mdlMain::FrameEnded();
        return;
    }
    skipOnError([this] {
        cRegistry reg;
        reg.SetClassKey(vb::HKEY_CURRENT_USER);
        reg.SetSectionKey(RecentFilesKey::Path());
        moMRU->Save(reg);
        vb::DoEvents();
    });
    skipOnError([] { vb::RemoveProductTempFolder(); });
    skipOnError([this] {
        if (WindowState() == vb::vbMinimized) return;
        const QString app = mdlOptions::AppName();
        vb::SaveSetting(app, mdlOptions::kSection, QStringLiteral("MainLeft"), QString::number(Left()));
        vb::SaveSetting(app, mdlOptions::kSection, QStringLiteral("MainTop"), QString::number(Top()));
        vb::SaveSetting(app, mdlOptions::kSection, QStringLiteral("MainWidth"), QString::number(Width()));
        vb::SaveSetting(app, mdlOptions::kSection, QStringLiteral("MainHeight"), QString::number(Height()));
    });
    mdlMain::FrameEnded();
}
