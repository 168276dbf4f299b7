/*
 * Shows one file in two panes, a browser and an editable text pane, and turns its HTML into a
 * plain text file. A file enters through loadFile, at start-up or from the open dialog; StripText
 * then writes the stripped text to disk and reloads the text pane from it, and the clean-up and
 * save commands work on that pane. Two pieces of state steer saving: mbTextChanged and m_textFile,
 * which is empty until a strip or a Save As succeeds. Commands that fill the pane clear
 * mbTextChanged afterwards, and setMenuStates keeps the menu in step.
 */
#include "search/Form1.h"

#include "platform/EventGuard.h"
#include "platform/FileIO.h"
#include "platform/Screen.h"
#include "platform/VbError.h"
#include "platform/VbStrings.h"
#include "search/TagStripper.h"

#include <QFileInfo>
#include <QMenuBar>

#include <algorithm>
#include <optional>

namespace {

// Twips to leave between the window's outer edge and the panes.
constexpr int kPaneMargin = 60;

// Different spellings of a path, or a symbolic link, still count as the same file. Both files must
// exist for that comparison: canonicalFilePath is empty for a missing file, so two missing paths
// would otherwise look equal.
bool sameFile(const QString& a, const QString& b) {
    if (a == b) return true;
    const QFileInfo fa(a), fb(b);
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

} // namespace

Form1::Form1() : vb::Form(QStringLiteral("Form1")) {
    SetCaption(QStringLiteral("Tamberlin HTML Stripper"));
    QMenu* mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    auto item = [&](const char* name, const char* caption, void (Form1::*handler)()) {
        QAction* a = mnuFile->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        // The handler is captured by value because the click comes long after this constructor and
        // its locals are gone.
        vb::OnClick(a, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    mnuTextOnly = item("mnuTextOnly", "Work With Text Only", &Form1::mnuTextOnly_Click);
    mnuWork = item("mnuWork", "Work With Both", &Form1::mnuWork_Click);
    mnuClean = item("mnuClean", "Clean Up Text", &Form1::mnuClean_Click);
    mnuFile->addSeparator();
    mnuBoth = item("mnuBoth", "Get New File", &Form1::mnuBoth_Click);
    mnuFile->addSeparator();
    mnuStrip = item("mnuStrip", "Strip HTML", &Form1::mnuStrip_Click);
    mnuFile->addSeparator();
    mnuSave = item("mnuSave", "&Save Text File", &Form1::mnuSave_Click);
    mnuFile->addSeparator();
    mnuExit = item("mnuExit", "E&xit", &Form1::mnuExit_Click);

    wb1 = vb::MakeControl<vb::WebBrowser>(Client(), QStringLiteral("wb1"), 90, 45, 4455, 6360);
    text1 = vb::MakeControl<vb::RichTextBox>(Client(), QStringLiteral("text1"), 4725, 45, 4455, 6360);
    text1->Change = [this] { mbTextChanged = true; };
    Move(Left(), Top(), 9240, 6525);
    CenterOnScreen();
}

// Form_Load takes no arguments, so the path reaches it through s_startPath. That is set only while
// instance() runs, so a later load cannot pick up an old path.
void Form1::ShowStripper(const QString& path) {
    s_startPath = path;
    Form1& f = instance();
    s_startPath.clear();
    f.Show(vb::vbModal);
}

void Form1::setMenuStates(int textOnly, int both, int clean, int strip, int save) {
    const std::pair<QAction*, int> states[] = {
        {mnuTextOnly, textOnly}, {mnuWork, both}, {mnuClean, clean}, {mnuStrip, strip}, {mnuSave, save}};
    for (const auto& [action, state] : states)
        if (state >= 0) action->setEnabled(state == 1);
}

// The text pane is loaded first because its failure is the one caught here: on false the browser,
// caption, file names and menu are still as they were. Clearing m_textFile makes the next Save ask
// for a name.
bool Form1::loadFile(const QString& path, const QString& captionPrefix) {
    try {
        text1->LoadFile(path);
    } catch (const vb::VbError&) {
        return false;
    }
    wb1->Navigate(path);
    SetCaption(captionPrefix + path);
    m_htmlFile = path;
    m_textFile.clear();
    setMenuStates(1, 0, 0, 1, 0);
    mbTextChanged = false;
    return true;
}

void Form1::Form_Load() {
    // A start file that cannot be read (gone, or an address) is like none.
    if (s_startPath.isEmpty() || !loadFile(s_startPath, QStringLiteral("Markbrook Tag Stripper - ")))
        setMenuStates(0, 0, 0, 0, 0);
    mbTextChanged = false;
}

void Form1::GetNewFile() {
    cdlEdit.Filter =
        QStringLiteral("HTML Files(*.htm;*.html)|*.htm;*.html|Text Files (*.txt)|*.txt|Map Files "
                       "(*.map)|*.map|StyleSheet (*.css)|*.css|All Files(*.*)|*.*");
    cdlEdit.FilterIndex = 1;
    cdlEdit.FileName.clear();
    cdlEdit.Flags = vb::cdlOFNFileMustExist | vb::cdlOFNHideReadOnly;
    // Cancelling then arrives as a VbError, and the catch below leaves the current file in place.
    cdlEdit.CancelError = true;
    try {
        cdlEdit.ShowOpen(this);
    } catch (const vb::VbError&) {
        return;
    }
    vb::DoEvents();
    loadFile(cdlEdit.FileName, QStringLiteral("Webrix Tag Stripper - "));
}

bool Form1::StripText(const QString& path) {
    // Held in an optional so that it can be ended early: both paths reset it before their message
    // box, which would otherwise wait under the busy pointer.
    std::optional<vb::ScopedHourglass> hourglass(std::in_place);
    try {
        const QString textPath = TagStripper::TextPathOf(path);
        // The text file would take the place of the file it is made from.
        if (sameFile(textPath, path))
            vb::Raise(vb::errPathFileAccess, QStringLiteral("The text file of ") + path +
                                                 QStringLiteral(" would be that file itself."));
        vb::FileIO::WriteAtomic(textPath, TagStripper::Strip(vb::FileIO::ReadAll(path)));
        text1->LoadFile(textPath);
        m_textFile = textPath;
        hourglass.reset();
        vb::MsgBox(QStringLiteral("File Saved as ") + textPath);
        mbTextChanged = false;
        return true;
    } catch (const vb::VbError& e) {
        hourglass.reset();
        vb::MsgBox(QStringLiteral("Error Number : ") + QString::number(e.Number()) + vb::vbCrLf +
                   QStringLiteral("Description : ") + e.Description());
        return false;
    }
}

void Form1::Clean1() {
    const QString text = text1->Text();
    const QString cleaned = TagStripper::CleanPass(text);
    if (cleaned != text) text1->SetText(cleaned);
    text1->SetFocus();
    // The caret goes after the first character, or to 0 when the cleaned text is empty.
    text1->SetSelStart(std::min<qsizetype>(1, cleaned.size()));
}

void Form1::Clean13() {
    // Both passes run on one text, which the pane takes once.
    const QString text = text1->Text();
    const QString cleaned = TagStripper::CleanPass(TagStripper::CleanPass(text));
    if (cleaned != text) text1->SetText(cleaned);
    text1->SetFocus();
    text1->SetSelStart(std::min<qsizetype>(1, cleaned.size()));
    vb::MsgBox(QStringLiteral("Finished!"));
}

void Form1::Save() {
    // The direct write below needs both a known text file and a clear flag. After a strip both
    // hold, so Save puts the thinned text into the file the strip wrote.
    if (mbTextChanged || m_textFile.isEmpty()) {
        SaveAs();
        return;
    }
    try {
        text1->SaveFile(m_textFile);
        mbTextChanged = false;
    } catch (const vb::VbError&) {
        // A failed save leaves the file whole and the text marked unsaved.
    }
}

void Form1::SaveAs() {
    cdlEdit.Filter =
        QStringLiteral("HTML Files(*.htm;*.html)|*.htm;*.html|Text Files (*.txt)|*.txt|All Files(*.*)|*.*");
    // Filters count from 1, so 2 selects Text Files.
    cdlEdit.FilterIndex = 2;
    // After a failed strip the pane's file is still the page: the text's own name is proposed instead.
    cdlEdit.FileName =
        m_textFile.isEmpty() && !m_htmlFile.isEmpty() ? TagStripper::TextPathOf(m_htmlFile) : text1->FileName;
    cdlEdit.Flags = vb::cdlOFNOverwritePrompt | vb::cdlOFNPathMustExist;
    cdlEdit.CancelError = true;
    try {
        cdlEdit.ShowSave(this);
    } catch (const vb::VbError&) {
        return;
    }
    const QString target = cdlEdit.FileName;
    // Guards the source page even when it is chosen under another spelling or through a link.
    // Returning here leaves the text marked as it was.
    if (!m_htmlFile.isEmpty() && sameFile(target, m_htmlFile)) {
        vb::MsgBox(QStringLiteral("The text is not saved over the HTML file ") + target +
                   QStringLiteral(": choose another name."));
        return;
    }
    try {
        text1->SaveFile(target);
    } catch (const vb::VbError&) {
        return;
    }
    text1->FileName = target;
    m_textFile = target;
    mbTextChanged = false;
}

void Form1::textOnlyLayout() {
    text1->Move(kPaneMargin, kPaneMargin, std::max(0, ScaleWidth() - 2 * kPaneMargin),
                std::max(0, ScaleHeight() - 2 * kPaneMargin));
}

void Form1::Form_Resize() {
    if (WindowState() == vb::vbMinimized) return;
    if (wb1->Visible()) {
        // At a width of 9240 the browser gets 4620 - 300 = 4320, and the text pane starts at 4520
        // with a width of 4520. The max calls keep a very small window from giving negative sizes.
        const int browserWidth = std::max(0, Width() / 2 - 300);
        const int height = std::max(0, Height() - 765);
        wb1->Move(wb1->Left(), wb1->Top(), browserWidth, height);
        text1->Move(browserWidth + 200, text1->Top(), std::max(0, Width() / 2 - 100), height);
    } else {
        textOnlyLayout();
        mnuStrip->setEnabled(false);
    }
}

void Form1::Form_Unload(int& Cancel) {
    Q_UNUSED(Cancel)
    if (mbTextChanged) SaveAs();
}

void Form1::mnuTextOnly_Click() {
    textOnlyLayout();
    wb1->SetVisible(false);
    setMenuStates(0, 1, -1, -1, -1);
}

void Form1::mnuWork_Click() {
    // Must come before Form_Resize, which chooses the two-pane layout by the browser's visibility.
    wb1->SetVisible(true);
    Form_Resize();
    setMenuStates(1, 0, -1, -1, -1);
}

void Form1::mnuClean_Click() {
    Clean13();
    // Set even when the passes changed nothing, so the next Save goes through SaveAs.
    mbTextChanged = true;
}

void Form1::mnuBoth_Click() {
    GetNewFile();
}

void Form1::mnuStrip_Click() {
    vb::DoEvents();
    if (StripText(text1->FileName)) {
        const QString text = text1->Text();
        const QString thinned = TagStripper::Thin(text);
        // Only the pane is thinned here; the file on disk keeps the unthinned text until a save.
        if (thinned != text) text1->SetText(thinned);
    } else {
        // The pane still holds the page: Save must ask for a name.
        m_textFile.clear();
    }
    mbTextChanged = false;
    // Strip HTML stays off until loadFile turns it on again with another file.
    setMenuStates(1, -1, 1, 0, 1);
}

void Form1::mnuExit_Click() {
    vb::Unload(this);
}
