/*
 * Fills a link list and two combo boxes from the active editor's text, and moves the editor's
 * caret to whichever entry the user picks. SubRefresh rebuilds all three, with fillNames turning
 * the hits of ScanNames into combo entries. The Go buttons and the link menu keep no positions
 * from that scan: they search the document's present text again. Scans also leave the place of the
 * last name found in gSavedSelStart and gSavedSelEnd, and browsing leaves the link in
 * gCurrentFile.
 */
#include "toolbox/frmDirLinks.h"

#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "editor/Extract.h"
#include "editor/frmBrowser.h"
#include "platform/Dialogs.h"
#include "platform/EventGuard.h"
#include "platform/Menus.h"
#include "platform/RichTextBox.h"
#include "platform/Screen.h"
#include "shell/frmMain.h"
#include "shell/mdlEditFunctions.h"
#include "writing/ActiveEditor.h"

#include <QCursor>
#include <QMenu>
#include <QStringMatcher>

namespace {

// The trailing space belongs to the keyword: an "End Sub" that ends its line is no hit, and the
// name starts right after the match.
const QString kSub = QStringLiteral("Sub ");
const QString kFunction = QStringLiteral("Function ");

constexpr int kFrameHeight = 780;

// Builds one captioned frame and hands its combo box and button back through the reference
// parameters. Both are children of the frame, so their positions count from its corner.
vb::Frame* nameFrame(QWidget* parent, const QString& name, const QString& caption, int top,
                     vb::ComboBox*& combo, vb::CommandButton*& go, const QString& comboName,
                     const QString& goName) {
    vb::Frame* f = vb::MakeControl<vb::Frame>(parent, name, 0, top, 2940, kFrameHeight);
    f->SetCaption(caption);
    combo = vb::MakeControl<vb::ComboBox>(f, comboName, 45, 270, 2220, 315);
    go = vb::MakeControl<vb::CommandButton>(f, goName, 2295, 270, 600, 315);
    go->SetCaption(QStringLiteral("&Go"));
    return f;
}

void notFound() {
    vb::MsgBox(QStringLiteral("Not Found"), vb::vbOKOnly, QString());
}

} // namespace

frmDirLinks::frmDirLinks() : vb::Form(QStringLiteral("frmDirLinks")) {
    SetBorderStyle(vb::vbBSNone);
    List1 = vb::MakeControl<vb::ListBox>(Client(), QStringLiteral("List1"), 45, 0, 2850, 2955);
    fraSubs = nameFrame(Client(), QStringLiteral("fraSubs"), QStringLiteral("Subs"), 3105, cboSubs, cmdSubGo,
                        QStringLiteral("cboSubs"), QStringLiteral("cmdSubGo"));
    fraFunctions =
        nameFrame(Client(), QStringLiteral("fraFunctions"), QStringLiteral("Functions"), 4050, cboFunctions,
                  cmdFuncGo, QStringLiteral("cboFunctions"), QStringLiteral("cmdFuncGo"));
    cmdSubGo->Click = [this] { cmdSubGo_Click(); };
    cmdFuncGo->Click = [this] { cmdFuncGo_Click(); };
    List1->MouseDown = [this](int b, int s, float x, float y) { List1_MouseDown(b, s, x, y); };
    List1->DblClick = [this] { List1_DblClick(); };

    mnuLink = new QMenu(this);
    mnuLink->setObjectName(QStringLiteral("mnuLink"));
    const char* items[] = {"&Browse", "Browse &Recursively", "&Edit", "Re&fresh", "-", "&Clear",
                           "-",       "C&lose Toolbox"};
    // Separators use up an index too. The index captured here is the one mnuunderlink_Click
    // switches on, so the order of the items and its cases must change together.
    for (int i = 0; i < 8; ++i) {
        QAction* a = mnuLink->addAction(QString::fromLatin1(items[i]));
        a->setObjectName(QStringLiteral("mnuunderlink(%1)").arg(i));
        if (QLatin1String(items[i]) == QLatin1String("-")) a->setSeparator(true);
        vb::OnClick(a, this, [this, i] { mnuunderlink_Click(i); });
        mnuunderlink << a;
    }
    // Hidden rather than left out, so that the items after it keep their indexes.
    mnuunderlink[1]->setVisible(false);
    resize(vb::TwipsToPixels(2940), vb::TwipsToPixels(4830));
}

// ---- the scans

QList<frmDirLinks::NameHit> frmDirLinks::ScanNames(const QString& text, const QString& keyword) {
    // Jumps from match to match and resumes behind the line break, so a second keyword in the same
    // line is part of the first one's name. With "Sub A\r\nSub B" the first hit is {4, "A"}, the
    // search resumes at 7, and the second hit is {11, "B"}, which ends the text and the loop.
    QList<NameHit> hits;
    const QStringMatcher matcher(keyword, Qt::CaseInsensitive);
    const QChar* const chars = text.constData();
    const qsizetype size = text.size();
    for (qsizetype p = 0; p < size;) {
        const qsizetype f = matcher.indexIn(text, p);
        if (f < 0) break;
        const qsizetype start = f + keyword.size();
        // A name runs to the end of its line, whichever break ends it (CR LF, LF or CR).
        qsizetype end = start;
        while (end < size && chars[end] != QLatin1Char('\r') && chars[end] != QLatin1Char('\n'))
            ++end;
        // A keyword with nothing behind it still gives a hit, with an empty name; go ignores such
        // an entry.
        hits.append({start, end > start ? text.mid(start, end - start) : QString()});
        if (end >= size) break;
        // CR LF is stepped over as one break; the size test keeps the look at the next character
        // inside the text.
        p = end + (chars[end] == QLatin1Char('\r') && end + 1 < size && chars[end + 1] == QLatin1Char('\n')
                       ? 2
                       : 1);
    }
    return hits;
}

void frmDirLinks::fillNames(vb::ComboBox& combo, const QString& text, const QString& keyword) {
    combo.Clear();
    const QList<NameHit> hits = ScanNames(text, keyword);
    for (const NameHit& hit : hits)
        combo.AddItem(hit.name);
    // Without hits the saved selection keeps its former values, and neither last() nor index 0 is
    // asked of an empty list.
    if (!hits.isEmpty()) {
        // The saved range covers the last name without its keyword, 11 to 12 in "Sub A\r\nSub B".
        // SubRefresh scans the functions second, so their last hit replaces that of the Subs.
        gSavedSelStart = static_cast<qint32>(hits.last().start);
        gSavedSelEnd = static_cast<qint32>(hits.last().start + hits.last().name.size());
        combo.SetListIndex(0);
    }
}

void frmDirLinks::DoSubs() {
    vb::RichTextBox* txt = Writing::EditorOrNull();
    // With no editor the empty text simply empties the combo box.
    fillNames(*cboSubs, txt ? txt->Text() : QString(), kSub);
}

void frmDirLinks::DoFunctions() {
    vb::RichTextBox* txt = Writing::EditorOrNull();
    fillNames(*cboFunctions, txt ? txt->Text() : QString(), kFunction);
}

void frmDirLinks::SubRefresh() {
    // An editor counts only while frmEdit is visible; otherwise the lists are emptied and no text
    // is read.
    vb::RichTextBox* txt =
        Extract::IsFormVisible(QStringLiteral("frmEdit")) ? Writing::EditorOrNull() : nullptr;
    if (!txt) {
        cboSubs->Clear();
        cboFunctions->Clear();
        List1->Clear();
        return;
    }
    const qsizetype caret = txt->SelStart();
    {
        // The inner block limits the lock to the rebuilding; it is released before the caret is
        // put back.
        vb::ScopedUpdateLock lock(txt);
        List1->Clear();
        frmMain::instance().ListLinks(*List1);
        // Read once, so that both scans work on the same text.
        const QString text = txt->Text();
        fillNames(*cboSubs, text, kSub);
        fillNames(*cboFunctions, text, kFunction);
    }
    txt->SetSelStart(caret);
    txt->SetSelLength(0);
}

// ---- going to a name or a link

void frmDirLinks::go(const vb::ComboBox& combo, const QString& keyword) {
    const QString name = combo.Text();
    if (name.isEmpty()) return;
    vb::RichTextBox* txt = Writing::EditorOrNull();
    if (!txt) return;
    // Searching afresh keeps the jump right after edits that shifted the text since the scan. Case
    // is ignored as in ScanNames, and of several equal definitions the first is found.
    const qsizetype p = txt->Text().indexOf(keyword + name, 0, Qt::CaseInsensitive);
    if (p < 0) {
        notFound();
        return;
    }
    // The match begins at the keyword, so in "Private Sub Foo" the caret goes to 8, before "Sub",
    // not to the name at 12.
    txt->SetSelStart(p);
    txt->SetSelLength(0);
    txt->SetFocus();
}

void frmDirLinks::cmdSubGo_Click() {
    go(*cboSubs, kSub);
}

void frmDirLinks::cmdFuncGo_Click() {
    go(*cboFunctions, kFunction);
}

void frmDirLinks::FindLink() {
    HTMLModule::Trap(QStringLiteral("frmDirFindLink Error"), [this] {
        const QString link = List1->Text();
        vb::RichTextBox& txt = Writing::Editor();
        // An empty link is ruled out first because indexOf finds an empty string at 0, which would
        // pass for a hit at the top. Unlike the search in go, this one respects case.
        const qsizetype p = link.isEmpty() ? -1 : txt.Text().indexOf(link);
        if (p < 0) {
            notFound();
            return;
        }
        txt.SetSelStart(p);
        txt.SetSelLength(link.size());
        txt.SetFocus();
    });
}

// ---- the link list's mouse and menu

void frmDirLinks::popupLinkMenu() {
    vb::PopupMenu(*mnuLink, QCursor::pos());
}

void frmDirLinks::List1_MouseDown(int Button, int Shift, float X, float Y) {
    Q_UNUSED(Shift)
    if (Button != vb::vbRightButton) return;
    const int i = vb::ItemFromPoint(*List1, X, Y);
    if (i < 0) return;
    // The menu's commands work on the list's current text, so the clicked row must become current
    // before the menu opens. A click that hits no row has already returned without a menu.
    List1->SetListIndex(i);
    popupLinkMenu();
}

void frmDirLinks::List1_DblClick() {
    popupLinkMenu();
}

void frmDirLinks::mnuunderlink_Click(int Index) {
    switch (Index) {
    case 0:
        // The link is stored and selected in the document before the browser window is shown. That
        // window is shown even when FindLink has reported "Not Found".
        gCurrentFile = List1->Text();
        FindLink();
        vb::DoEvents();
        frmBrowser::instance().Show();
        break;
    case 2:
        FindLink();
        break;
    case 3:
        SubRefresh();
        break;
    case 5:
        List1->Clear();
        break;
    case 7:
        mdlEditFunctions::SetBandVisible(QStringLiteral("barToolBox"), 99);
        break;
    default:
        break;
    }
}

// ---- layout

void frmDirLinks::Form_Resize() {
    ArrangePane();
}

void frmDirLinks::ArrangePane() {
    const int w = ScaleWidth(), h = ScaleHeight();
    // The frames keep their heights and the list takes the rest. In a pane 4830 high with two
    // frames of 780, the list gets 3270, Functions starts at 3270 and Subs at 4050, which replaces
    // the order the constructor placed them in.
    const int listHeight = h - fraSubs->Height() - fraFunctions->Height();
    if (listHeight < 0 || w <= 0) return; // too small to lay out: the next resize tries again
    List1->Move(0, 0, w, listHeight);
    fraFunctions->Move(0, listHeight, w, fraFunctions->Height());
    fraSubs->Move(0, listHeight + fraFunctions->Height(), w, fraSubs->Height());
    for (auto [frame, go, combo] :
         {std::tuple{fraSubs, cmdSubGo, cboSubs}, std::tuple{fraFunctions, cmdFuncGo, cboFunctions}}) {
        // Right-aligns the button and gives the combo box the space before it: in a frame 2940
        // wide, a button of 600 starts at 2290 and the combo box is 2210 wide. The max keeps that
        // width from going negative in a very narrow pane.
        go->SetLeft(frame->Width() - (go->Width() + 50));
        combo->SetWidth(std::max(0, go->Left() - 80));
    }
}
