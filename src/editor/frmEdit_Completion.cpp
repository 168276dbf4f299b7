// Code completion in the editor window: what each typed character does (lists, the closing tag, the
// object variables after "set", "endif"), the choice list with its kind icons, and the caret context
// routines over the source view.
//
// Completion never swallows the typed key: the source view types it after ProcessTxtEditKey, and the
// choice list, when it takes an item, sends its key on to the source view, so that completion goes on
// from there (a "." after an object lists its members, a space after a tag name its attributes).
// Neither does the list change what the user types: each character typed while it shows goes to the
// source view, the list highlights the item that what was typed leads to (or closes when none does), and
// a key takes an item only where the item begins with what was typed and adds to it.
#include "editor/frmEdit.h"

#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "completion/Intellisense.h"
#include "completion/clsIntellisenseMain.h"
#include "completion/mdlContext.h"
#include "editor/ChoiceListLook.h"
#include "platform/Keys.h"
#include "platform/RegExp.h"
#include "platform/VbError.h"
#include "settings/Options.h"
#include "shell/MainFrameHooks.h"

#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QPixmap>
#include <QTimer>

#include <utility>

QString gCommaList;

namespace {

using Intellisense::keyDot;
using Intellisense::keyEquals;
using Intellisense::keyGreater;
using Intellisense::keyLess;
using Intellisense::keySpace;

const QString kCaller = QStringLiteral("Main");

enum KindIcon { iconEvent = 1, iconMethod, iconProperty, iconTag, iconObject, iconValue, iconCollection };

int IconForKind(const QString& kind) {
    if (kind == QLatin1String("!e")) return iconEvent;
    if (kind == QLatin1String("!m")) return iconMethod;
    if (kind == QLatin1String("!t")) return iconTag;
    if (kind == QLatin1String("!o")) return iconObject;
    if (kind == QLatin1String("!pt")) return iconValue;
    if (kind == QLatin1String("!cl")) return iconCollection;
    return iconProperty;
}

// The kind of document as completion sees it, from the file name: "aspnet" for ASP.NET pages, user
// controls and the like, "vb" and "cs" for code files, "" for everything else (classic ASP and HTML).
QString completionKindOf(const QString& fileName) {
    const QString ext = QFileInfo(fileName).suffix().toLower();
    static const QStringList aspNet = {QStringLiteral("aspx"), QStringLiteral("ascx"),
                                       QStringLiteral("asmx"), QStringLiteral("asax"),
                                       QStringLiteral("ashx"), QStringLiteral("master")};
    if (aspNet.contains(ext)) return QStringLiteral("aspnet");
    if (ext == QLatin1String("vb") || ext == QLatin1String("cs")) return ext;
    return {};
}

// The entries a completion list offers: the first entry of a name wins, with its kind. A kind left
// without a name at the end (a list ending in a comma) is no entry.
QString choiceEntries(const QString& elements) {
    const QStringList parts = elements.split(u',');
    if (parts.size() < 3) return elements;
    QString built = u',' + parts[0] + u',' + parts[1] + u',';
    for (qsizetype i = 2; i + 1 < parts.size(); i += 2)
        if (!built.contains(u',' + parts[i + 1] + u',')) built += parts[i] + u',' + parts[i + 1] + u',';
    return built.mid(1, built.size() - 2);
}

bool isKeyOf(int keyAscii, char16_t c) {
    return keyAscii == static_cast<int>(c);
}

} // namespace

// ---- the window's part: list control, icons, dispatcher

void frmEdit::SetupChoiceList() {
    DressChoiceList(*lstChoice, ImageList1);
    lstChoice->KeyPress = [this](int& ascii) { lstChoice_KeyPress(ascii); };
    lstChoice->DblClick = [this] { lstChoice_DblClick(); };
    lstChoice->LostFocus = [this] { lstChoice_LostFocus(); };
}

void frmEdit::createDispatcher() {
    m_intel = std::make_unique<clsIntellisenseMain>();
    m_intelKind = completionKindOf(txtEdit->FileName);
    clsIntellisenseMain& intel = *m_intel;
    intel.asp_On = true;
    intel.html_On = true;
    if (m_intelKind == QLatin1String("aspnet")) {
        intel.aspDotNet_On = true;
        intel.aspDotNetTpsInl_On = true;
    } else if (!m_intelKind.isEmpty()) {
        intel.aspDotNetTps_On = true;
        intel.codingLanguage = m_intelKind == QLatin1String("cs") ? 2 : 1;
    }
    vb::DoEventsKeepingInput(); // a key typed meanwhile waits for the one being handled
    intel.Init();
}

clsIntellisenseMain& frmEdit::dispatcher() {
    if (!m_intel) vb::Raise(vb::errObjectNotSet);
    return *m_intel;
}

void frmEdit::ensureDispatcherKind() {
    // A window whose load failed has no dispatcher yet; a file opened into a new window, or saved under
    // another extension, changes the kind after the load.
    if (!m_intel || completionKindOf(txtEdit->FileName) != m_intelKind) createDispatcher();
}

// ---- key handling

bool frmEdit::ProcessTxtEditKey(int keyAscii) {
    // A character the open choice list keeps is typed plainly: the list stands for completion there.
    if (m_typingPastCompletion) return true;
    bool result = true;
    HTMLModule::Trap(HTMLModule::Caller(kCaller, QStringLiteral("ProcessTxtEditKey")), [&] {
        vb::RichTextBox& txt = *txtEdit;
        gSavedSelStart = static_cast<qint32>(txt.SelStart());
        if (keyAscii != keyLess && txt.SelStart() == 0) {
            result = false;
            return;
        }
        if (!gCompletionMenus) {
            result = false;
            return;
        }
        qint16 pending = Intellisense::IsTriggerKey(static_cast<qint16>(keyAscii));
        if (pending != 0) {
            ensureDispatcherKind();
            clsIntellisenseMain& intel = *m_intel;
            intel.currentContext = GetContext(static_cast<qint32>(txt.SelStart()), pending);
            pending = intel.ChkKeyForContext(static_cast<qint16>(keyAscii));
            bool listStep = pending != 0;
            if (intel.currentContext == 4 && pending != 0) GetPreviousStatement();
            if (listStep && pending == keyGreater) {
                // The closing tag; the ">" itself is typed after this step.
                const qsizetype caret = txt.SelStart();
                if (caret < 1 || txt.TextRange(caret - 1, 1) != QLatin1String("/")) {
                    const bool closedAhead = IsTagClosedAhead();
                    const bool noClosing = intel.ChkTagNoClosing(gContextWord);
                    if (!closedAhead && !noClosing) {
                        txt.SetSelText(QStringLiteral("</") + gContextWord + QStringLiteral(">"));
                        txt.SetSelStart(txt.SelStart() - (gContextWord.size() + 3));
                        pending = 0;
                        txt.SetFocus();
                    }
                    if (gRecolorAfterCompletion) RecolorActiveDocument();
                }
            } else if (listStep && intel.PrepareList(pending, gContextWord)) {
                ShowChoiceMenu();
                pending = 0;
            } else if (listStep && intel.currentContext == 6) {
                // .NET code falls back on the server-script objects when the types offer nothing.
                intel.currentContext = 4;
                pending = intel.ChkKeyForContext(static_cast<qint16>(keyAscii));
                if (pending != 0 && intel.PrepareList(pending, gContextWord)) {
                    ShowChoiceMenu();
                    pending = 0;
                }
            }
        }
        if (!m_intel || m_intel->currentContext != 4) return;
        const QString word = gContextWord.toLower();
        if (word == QLatin1String("set") && pending == keySpace) {
            const QString o = QStringLiteral("!o,");
            m_intel->strElements =
                o + gConnVarName + u',' + o + gRsVarName + u',' + o + gCdoVarName + u',' + o + gFsoVarName;
            ShowChoiceMenu();
            pending = 0;
        }
        if (word == QLatin1String("endif") && pending == keySpace) {
            txt.SetSelStart(txt.SelStart() - 5);
            txt.SetSelLength(5);
            txt.SetSelText(QStringLiteral("End If"));
        }
        if (pending == keyDot) {
            // No list came up: the "." goes where the caret stood, replacing no selection.
            txt.SetSelLength(0);
            txt.SetSelStart(gSavedSelStart);
        }
        result = false;
    });
    return result;
}

bool frmEdit::IsTagClosedAhead() {
    const vb::TextPieces text(*txtEdit);
    const qsizetype caret = std::min(txtEdit->SelStart(), text.size());
    // A match ends at the first quote or angle bracket ahead, or at the closing tag that starts there.
    qsizetype stop = text.size();
    for (const char c : {'"', '\'', '<', '>'})
        if (const qsizetype at = text.IndexOf(c, caret, stop); at >= 0) stop = at;
    const QStringView ahead = text.Piece(caret, stop + gContextWord.size() + 3);
    vb::RegExp re;
    re.Pattern = QStringLiteral(R"(^\s*([^\"\'><])*\s*(</)") + gContextWord + QStringLiteral(">|>)");
    re.IgnoreCase = true;
    re.Global = true;
    return re.Test(ahead);
}

// ---- the choice list

namespace {
// The choice list's column width for each list it was filled with, in the list's font: the lists a user
// brings up again and again (the tags after every "<", a tag's attributes after a space) are not measured
// every time. Shared by every window, as the lists are.
struct ChoiceListWidths {
    QString font; // the font's key: a QFont must not outlive the application
    QHash<QString, int> pixels;
};
constexpr qsizetype kChoiceListWidthsKept = 64;
ChoiceListWidths& choiceListWidths() {
    static ChoiceListWidths widths;
    return widths;
}
} // namespace

void frmEdit::ShowChoiceMenu() {
    lstChoice->SetVisible(false);
    lstChoice->Clear();
    txtEdit->SetSelLength(0);
    const QString elements = m_intel ? m_intel->strElements : QString();
    if (elements.isEmpty()) {
        gCommaList.clear();
        return;
    }
    gCommaList = choiceEntries(elements);
    if (!gCommaList.contains(u',')) {
        const bool select = elements.startsWith(QLatin1String("sel!"), Qt::CaseInsensitive);
        const QString item = select ? gCommaList.mid(4) : gCommaList;
        txtEdit->SetSelText(item);
        if (select) {
            txtEdit->SetSelStart(txtEdit->SelStart() - item.size());
            txtEdit->SetSelLength(item.size());
        }
        return;
    }
    // Painting runs; a key typed meanwhile waits, so that it reaches the list after the key that opened it.
    vb::DoEventsKeepingInput();
    FillChoiceList(gCommaList);
    PlaceChoiceList();
    ShowChoiceList();
    // Drawn now, not after the key's own typing and the frame's updates that follow it.
    lstChoice->repaint();
}

void frmEdit::FillChoiceList(const QString& commaList) {
    const QStringList parts = commaList.split(u',');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        lstChoice->AddItem(parts[i + 1], IconForKind(parts[i]));
    if (lstChoice->Count() > 0) {
        lstChoice->SetSelectedItem(1);
        lstChoice->Item(1).SetSelected(true);
    }
    // The view measures every item of a list no longer than its header's precision, wherever the list
    // stands, so such a list measures the same each time; a longer one is measured as it shows.
    const bool measuresAll = lstChoice->Count() <= lstChoice->header()->resizeContentsPrecision();
    ChoiceListWidths& widths = choiceListWidths();
    if (lstChoice->font().key() != widths.font) {
        widths.font = lstChoice->font().key();
        widths.pixels.clear();
    }
    const auto known = measuresAll ? widths.pixels.constFind(commaList) : widths.pixels.constEnd();
    if (known != widths.pixels.constEnd()) {
        lstChoice->setColumnWidth(0, *known);
    } else {
        lstChoice->AutoSizeColumn(0);
        if (measuresAll) {
            if (widths.pixels.size() >= kChoiceListWidthsKept) widths.pixels.clear();
            widths.pixels.insert(commaList, lstChoice->columnWidth(0));
        }
    }
    const int items = lstChoice->Count();
    const int column = lstChoice->ColumnWidth(0);
    if (items <= 7) {
        lstChoice->SetWidth(column + 80);
        lstChoice->SetHeight(250 * items + 100);
    } else {
        lstChoice->SetWidth(column + 310);
        lstChoice->SetHeight(1850);
    }
}

void frmEdit::PlaceChoiceList() {
    const QPoint caret = txtEdit->PosFromChar(txtEdit->SelStart());
    const int x = vb::PixelsToTwips(caret.x());
    const int y = vb::PixelsToTwips(caret.y());
    const int width = lstChoice->Width();
    const int height = lstChoice->Height();
    const int left = txtEdit->Width() - width >= x + 125 ? x + 225 : x - width;
    const int top = txtEdit->Height() - height >= y + 250 ? y + 300 : y - height + 50;
    // The source view sits on a tab page; the list is placed over the window's client area.
    const QPoint editor = txtEdit->mapTo(Client(), QPoint(0, 0));
    lstChoice->Move(vb::PixelsToTwips(editor.x()) + left, vb::PixelsToTwips(editor.y()) + top);
}

void frmEdit::ShowChoiceList() {
    lstChoice->SetVisible(true);
    lstChoice->raise();
    vb::OleColor back;
    try {
        back = vb::ParseColor(gChoiceListBackColor);
    } catch (const vb::VbError&) {
        back = vb::ParseColor(QStringLiteral("&H") + gChoiceListBackColor);
    }
    lstChoice->SetBackColor(back);
    lstChoice->SetFocus();
    vb::ListItem current = lstChoice->SelectedItem();
    if (!current.IsNull()) current.SetSelected(false);
    gSavedSelStart = static_cast<qint32>(txtEdit->SelStart());
    m_choiceTyped.clear();
}

void frmEdit::EndIt() {
    // Hiding the focused list moves the focus, which reports the list's focus loss back here.
    if (m_endingList) return;
    m_endingList = true;
    lstChoice->SetVisible(false);
    lstChoice->Clear();
    m_choiceTyped.clear();
    txtEdit->SetFocus();
    m_endingList = false;
}

void frmEdit::InsertChosenItem() {
    // The item takes the place of what the user typed of it.
    vb::RichTextBox& txt = *txtEdit;
    const qsizetype typed = m_choiceTyped.size(), caret = txt.SelStart();
    if (typed > 0 && txt.SelLength() == 0 && caret >= typed &&
        txt.TextRange(caret - typed, typed) == m_choiceTyped) {
        txt.SetSelStart(caret - typed);
        txt.SetSelLength(typed);
    }
    txt.SetSelText(lstChoice->SelectedItem().Text());
    txt.ScrollToCaret();
}

void frmEdit::WriteEmptyQuotes() {
    txtEdit->SetSelText(QStringLiteral("\"\""));
    txtEdit->SetSelStart(txtEdit->SelStart() - 1);
    gSavedSelStart = static_cast<qint32>(txtEdit->SelStart());
}

void frmEdit::WriteStringArgument() {
    txtEdit->SetSelText(QStringLiteral(" (\"\")"));
    txtEdit->SetSelStart(txtEdit->SelStart() - 2);
    gSavedSelStart = static_cast<qint32>(txtEdit->SelStart());
}

bool frmEdit::IsCompletionKeyForKind(int icon, int keyAscii) const {
    if (icon == iconMethod || icon == iconCollection)
        return keyAscii == vb::vbKeyReturn || isKeyOf(keyAscii, u'(') || keyAscii == keySpace;
    if (icon == iconProperty) return keyAscii == keyEquals;
    return false;
}

int frmEdit::choiceFor(const QString& typed) {
    int first = 0;
    for (int i = 1; i <= lstChoice->Count(); ++i) {
        const QString text = lstChoice->Item(i).Text();
        if (text.compare(typed, Qt::CaseInsensitive) == 0) return i;
        if (first == 0 && text.startsWith(typed, Qt::CaseInsensitive)) first = i;
    }
    return first;
}

void frmEdit::highlightChoice(int index) {
    lstChoice->clearSelection();
    lstChoice->SetSelectedItem(index);
    lstChoice->Item(index).SetSelected(true);
    lstChoice->scrollToItem(lstChoice->currentItem());
}

void frmEdit::typeInSource(int keyAscii, bool pastCompletion) {
    QString keys;
    if (keyAscii == vb::vbKeyBack)
        keys = QStringLiteral("{BACKSPACE}");
    else
        keys = u'{' + QString(QChar(keyAscii)) + u'}';
    const bool was = std::exchange(m_typingPastCompletion, pastCompletion);
    vb::SendKeys(keys, txtEdit, /*Wait*/ true);
    m_typingPastCompletion = was;
}

void frmEdit::lstChoice_KeyPress(int& KeyAscii) {
    int key = KeyAscii;
    if (!m_intel) {
        EndIt();
        KeyAscii = 0;
        return;
    }
    clsIntellisenseMain& intel = *m_intel;
    vb::RichTextBox& txt = *txtEdit;
    vb::ListItem current = lstChoice->SelectedItem();
    const bool highlighted = !current.IsNull() && current.Selected();
    const QString itemText = highlighted ? current.Text() : QString();
    // Every key the list acts on is swallowed here; the source view gets each typed character, at once,
    // so that it keeps its place among the keys typed after it.
    if (key == vb::vbKeyEscape) {
        EndIt();
        KeyAscii = 0;
        return;
    }
    if (key == vb::vbKeyBack) {
        EndIt();
        typeInSource(key); // the character before the caret goes
        KeyAscii = 0;
        return;
    }
    if (key == vb::vbKeyTab) key = vb::vbKeyReturn; // Tab takes the item as Enter does
    if (key < keySpace && key != vb::vbKeyReturn) {
        if (!highlighted) KeyAscii = 0;
        return;
    }
    KeyAscii = 0;
    if (key == vb::vbKeyReturn && !highlighted) return; // Enter waits for a highlighted item
    const qint16 context = intel.currentContext;
    if (key != vb::vbKeyReturn) {
        if (QChar::isSurrogate(static_cast<char32_t>(key))) {
            EndIt(); // half of a character beyond the basic plane: nothing to follow or to type alone
            return;
        }
        // A character that still leads to an item is typed, and the list highlights that item.
        const QString typed = m_choiceTyped + QChar(key);
        if (const int fits = choiceFor(typed)) {
            typeInSource(key, true);
            if (!lstChoice->Visible()) return;
            m_choiceTyped = typed;
            highlightChoice(fits);
            return;
        }
        if (!highlighted && key == keySpace) {
            txt.SetSelText(QStringLiteral(" "));
            txt.SetSelLength(0);
            const qsizetype caret = txt.SelStart();
            const QChar before = caret >= 2 ? txt.TextRange(caret - 2, 1).front() : QChar();
            if (context == 3 || (context == 5 && before != u':')) {
                PlaceChoiceList(); // the list follows the caret
                m_choiceTyped.clear();
            } else {
                EndIt();
            }
            return;
        }
        // Any other character is typed as if the list were not there ("<", ">" through the closing-tag
        // rule), unless it is a key that takes the highlighted item: the item must begin with what was
        // typed, and must add to it, except in a list of values, which the list wrote quotes or
        // parentheses for.
        const bool takes = highlighted && QStringView(u" =>.:(").contains(QChar(key)) &&
                           itemText.startsWith(m_choiceTyped, Qt::CaseInsensitive) &&
                           (intel.IsAttParam() || itemText.compare(m_choiceTyped, Qt::CaseInsensitive) != 0);
        if (!takes) {
            EndIt();
            typeInSource(key);
            return;
        }
    }
    if (context == 9 && key == keyDot) {
        InsertChosenItem();
        EndIt();
        GetPreviousStatement();
        txt.SetSelText(QStringLiteral("."));
        gSavedSelStart = static_cast<qint32>(txt.SelStart());
        if (intel.CheckParameters(intel.strPrevStatement)) ShowChoiceMenu(); // the namespaces below it
        return;
    }
    if (context == 6 || context == 4) {
        const int icon = current.SmallIcon();
        if (IsCompletionKeyForKind(icon, key)) {
            if (intel.CheckParameters(itemText)) {
                InsertChosenItem();
                EndIt();
                if (icon == iconMethod || icon == iconCollection) {
                    txt.SetSelText(QStringLiteral(" ()"));
                    txt.SetSelStart(txt.SelStart() - 1);
                    intel.additionalOffset = 1;
                } else if (icon == iconProperty) {
                    txt.SetSelText(QStringLiteral("="));
                }
                if (intel.inQuotesParameters) WriteEmptyQuotes();
                ShowChoiceMenu(); // its values or parameters
                return;
            }
            if (icon == iconCollection) {
                InsertChosenItem();
                EndIt();
                WriteStringArgument();
                return;
            }
        }
    } else if (context == 7 || context == 3 || context == 5) {
        if (gContextWord.toLower() != QLatin1String("asp") && !intel.IsAttParam() &&
            (key == keyEquals || key == vb::vbKeyReturn || key == keySpace)) {
            InsertChosenItem();
            EndIt();
            txt.SetSelLength(0);
            txt.SetSelText(QStringLiteral("=\"\""));
            txt.SetSelStart(txt.SelStart() - 1);
            gSavedSelStart = static_cast<qint32>(txt.SelStart());
            intel.additionalOffset = 1;
            if (intel.CheckParameters(itemText)) {
                ShowChoiceMenu(); // the attribute's values
            } else if (context == 7 && itemText.toLower() == QLatin1String("namespace") &&
                       gContextWord.toLower() == QLatin1String("import")) {
                intel.currentContext = 9;
                if (intel.CheckParameters(QString())) ShowChoiceMenu();
            }
            return;
        }
    }
    // Take the item and type the key again in the source view, past what was written around the item.
    InsertChosenItem();
    EndIt();
    if (intel.inQuotesParameters) txt.SetSelStart(txt.SelStart() + 1);
    const qint16 past = std::exchange(intel.additionalOffset, qint16(0));
    if (key != vb::vbKeyReturn) {
        txt.SetSelStart(txt.SelStart() + past);
        typeInSource(key);
    }
}

void frmEdit::lstChoice_DblClick() {
    int key = vb::vbKeyReturn;
    lstChoice_KeyPress(key);
}

void frmEdit::lstChoice_LostFocus() {
    EndIt();
}

// ---- caret context over the source view

mdlContext::TextPlaces& frmEdit::textPlaces(const vb::TextPieces& text) {
    if (!m_textPlaces) m_textPlaces = std::make_unique<mdlContext::TextPlaces>();
    // A Replace All moves the places with its stretches rather than having the page searched again.
    if (const std::optional<std::vector<qsizetype>> before =
            txtEdit->LengthsBeforeSince(m_textPlacesRevision)) {
        const std::optional<std::vector<vb::RichTextBox::Stretch>> written =
            txtEdit->WrittenSince(m_textPlacesRevision);
        if (written && written->size() == before->size()) {
            std::vector<mdlContext::TextPlaces::Rewrite> rewrites;
            rewrites.reserve(written->size());
            for (size_t i = 0; i < written->size(); ++i)
                rewrites.push_back({(*written)[i].start, (*before)[i], (*written)[i].length});
            m_textPlaces->Follow(text, rewrites);
            m_textPlacesRevision = txtEdit->Revision();
            m_textPlacesSize = text.size();
            return *m_textPlaces;
        }
    }
    const std::optional<vb::RichTextBox::Stretch> changed = txtEdit->ChangedSince(m_textPlacesRevision);
    // A change as large as a page loaded or rewritten is searched again a piece at a time (preparePlaces),
    // not while the change is handled.
    constexpr qsizetype kFollowedChange = 64 * 1024;
    const qsizetype removed = changed ? changed->length - (text.size() - m_textPlacesSize) : -1;
    if (removed < 0 || changed->length > kFollowedChange)
        m_textPlaces->Follow(changed ? changed->start : 0);
    else
        m_textPlaces->Follow(text, changed->start, removed, changed->length);
    m_textPlacesRevision = txtEdit->Revision();
    m_textPlacesSize = text.size();
    return *m_textPlaces;
}

void frmEdit::PrepareCompletion() {
    ensureDispatcherKind();
    m_choiceListPrepared = false;
    if (!m_placesTimer) {
        m_placesTimer = new QTimer(this);
        connect(m_placesTimer, &QTimer::timeout, this, [this] { preparePlaces(); });
    }
    m_placesTimer->start(0);
}

// What the window readies while the user does nothing waits for this long after a key.
constexpr int kPauseMs = 300;

void frmEdit::placesFollowEdit() {
    // The choice list is made ready once typing pauses, not between two keys.
    if (m_choiceTimer && m_choiceTimer->isActive()) m_choiceTimer->start(kPauseMs);
    // The places move with each change at its own cost; a part of the page not searched yet (while the
    // page is first searched, or after a change too large to follow) is searched once typing pauses.
    if (!m_textPlaces) return;
    const vb::TextPieces text(*txtEdit);
    if (textPlaces(text).SearchedTo() >= text.size() || !mdlContext::TextPlaces::Holds(text) ||
        !m_placesTimer)
        return;
    m_placesTimer->start(kPauseMs);
}

void frmEdit::preparePlaces() {
    // A piece a turn: a key typed meanwhile (the first key, as a large page shows) waits for one piece
    // at most, well under a millisecond.
    constexpr qsizetype kPiece = 128 * 1024;
    const vb::TextPieces text(*txtEdit);
    mdlContext::TextPlaces& places = textPlaces(text);
    if (mdlContext::TextPlaces::Holds(text)) { // a page too long for places is searched key by key
        places.Words(text, std::min(text.size(), places.SearchedTo() + kPiece));
        if (places.SearchedTo() < text.size()) {
            m_placesTimer->start(0);
            return;
        }
    }
    m_placesTimer->stop();
    if (!m_choiceListPrepared) {
        // A turn of its own, once the page has been drawn and the user has left the keys alone for a
        // moment: the first key typed as the page shows never waits for it (a "<" typed before then fills
        // the list as it shows).
        if (!m_choiceTimer) {
            m_choiceTimer = new QTimer(this);
            m_choiceTimer->setSingleShot(true);
            connect(m_choiceTimer, &QTimer::timeout, this, [this] { prepareChoiceList(); });
        }
        m_choiceTimer->start(kPauseMs);
    }
}

void frmEdit::prepareChoiceList() {
    // A list up on screen is the user's: it is not filled behind their back.
    if (m_choiceListPrepared || !m_intel || lstChoice->isVisible()) return;
    m_choiceListPrepared = true;
    mdlContext::PreparePatterns();
    const QString tags = choiceEntries(m_intel->TagList());
    if (!tags.contains(u',')) return;
    // Filled, measured and drawn once out of sight: the fonts, icons and widths it needs are ready for
    // the first "<".
    FillChoiceList(tags);
    QPixmap drawn(lstChoice->size());
    lstChoice->render(&drawn);
    lstChoice->Clear();
}

qint16 frmEdit::GetContext(qint32 position, qint16 key) {
    const vb::TextPieces text(*txtEdit);
    const mdlContext::UseTextPlaces places(textPlaces(text), text);
    return mdlContext::GetContext(text, static_cast<qint32>(txtEdit->SelStart()), position, key,
                                  dispatcher());
}

void frmEdit::GetPreviousStatement() {
    mdlContext::GetPreviousStatement(vb::TextPieces(*txtEdit), static_cast<qint32>(txtEdit->SelStart()),
                                     dispatcher());
}

qint32 frmEdit::CheckInScriptTag(qint32 position) {
    const vb::TextPieces text(*txtEdit);
    const mdlContext::UseTextPlaces places(textPlaces(text), text);
    return mdlContext::CheckInScriptTag(text, static_cast<qint32>(txtEdit->SelStart()), position);
}

qint16 frmEdit::CheckDotNetInlineContext(qint32 position, qint16 key) {
    const vb::TextPieces text(*txtEdit);
    const mdlContext::UseTextPlaces places(textPlaces(text), text);
    return mdlContext::CheckDotNetInlineContext(text, static_cast<qint32>(txtEdit->SelStart()), position, key,
                                                dispatcher());
}

qint16 frmEdit::CheckDotNetDirectiveContext(qint32 scriptStart, qint32 position) {
    return mdlContext::CheckDotNetDirectiveContext(
        vb::TextPieces(*txtEdit), static_cast<qint32>(txtEdit->SelStart()), scriptStart, position);
}

void frmEdit::GetNameSpaces() {
    mdlContext::GetNameSpaces(vb::TextPieces(*txtEdit), static_cast<qint32>(txtEdit->SelStart()),
                              dispatcher());
}

void frmEdit::GetInlineNameSpaces() {
    mdlContext::GetInlineNameSpaces(vb::TextPieces(*txtEdit), static_cast<qint32>(txtEdit->SelStart()),
                                    dispatcher());
}
