/*
 * Shows pages and popups from compiled help files inside the program, and handles the registry
 * entries and version checks that go with them. A caller sets public fields such as CHMFile, then
 * calls a display method; display() and lookup() check the file and pass a command to viewer(),
 * which extracts it and opens the page in frmBrowser. Popups take their own path and end in a
 * tooltip. HHCheckRegistry leaves its findings in m_regFileName and m_regFilePath, which other
 * methods read right after calling it, so the order of these calls matters.
 */
#include "help/HTMLHelp.h"

#include "base/Globals.h"
#include "editor/frmBrowser.h"
#include "platform/App.h"
#include "platform/ChmFile.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/VbError.h"
#include "settings/cRegistry.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QToolTip>
#include <QWhatsThis>
#include <QWindow>
#include <QtEndian>
#include <memory>

const QString HTMLHelp::kRegisteredKey = QStringLiteral("Software\\Microsoft\\Windows\\HTML Help");

namespace {

const QString kCaption = QStringLiteral("HTML Help Class");
const QString kViewerKey = QStringLiteral("CLSID\\{4662DAB0-D393-11D0-9A56-00C04FB68B66}\\InprocServer32");
const QString kBrowserKey = QStringLiteral("CLSID\\{0A89A860-D7B1-11CE-8350-444553540000}\\InProcServer32");
const QString kTypeLibKey =
    QStringLiteral("SOFTWARE\\Classes\\TypeLib\\{ADB880A2-D8FF-11CF-9377-00AA003B7A11}");

// One known release. HHVerifyMinConfig finds a row by code and compares the installed version with
// minimum; releaseOf looks for an exact match with text and returns release. The two version
// columns can differ in their padding, so a new row needs both.
struct VersionRow {
    qint32 code; // 0: no code of its own
    const char* minimum;
    const char* text;
    const char* release;
};

const VersionRow kViewerVersions[] = {
    {16, "4.72.7290", "4.72.7290.00", "1.0"},
    {17, "4.72.7323", "4.72.7323.00", "1.1"},
    {18, "4.72.7325", "4.72.7325.00", "1.1a"},
    {19, "4.72.8164.0", "4.72.8164.00", "1.1b"},
    {20, "4.73.8252", "4.73.8252.00", "1.2"},
    {21, "4.73.8412", "4.73.8412.00", "1.21"},
    {22, "4.73.8474", "4.73.8474.00", "1.21a"},
    {23, "4.73.8561", "4.73.8561.00", "1.22"},
    {24, "4.74.8566", "4.74.8566.00", "1.3 Windows 2000 Beta"},
    {25, "4.74.8637", "4.74.8637.00", "1.3 IE 5.5 Platform Preview Beta"},
    {26, "4.74.8702", "4.74.8702.00", "1.3"},
};

// The last two rows have code 0: they can be named by releaseOf but can't be asked for as a
// minimum.
const VersionRow kBrowserVersions[] = {
    {256, "4.70.1155", "4.70.1155.0000", "3.0"},
    {257, "4.70.1158", "4.70.1158.0000", "3.0 OSR2"},
    {258, "4.70.1215", "4.70.1215.0000", "3.02"},
    {259, "4.70.1300", "4.70.1300.0000", "3.02"},
    {260, "4.71.1008.3", "4.71.1008.3000", "4.0 PP2"},
    {261, "4.71.1712.5", "4.71.1712.5000", "4.0"},
    {262, "4.72.2106.7", "4.72.2106.7000", "4.01"},
    {263, "4.72.3110.03", "4.72.3110.0300", "4.0 SP1"},
    {264, "4.72.3612.1707", "4.72.3612.1707", "4.0 SP2"},
    {265, "5.00.0518.5", "5.00.0518.5000", "5.0 beta 1"},
    {266, "5.00.0910.1308", "5.00.0910.1308", "5.0 beta 2"},
    {267, "5.00.2014.213", "5.00.2014.2130", "5.0"},
    {268, "5.00.2314.1000", "5.00.2314.1000", "5.0a (Office 2000)"},
    {269, "5.00.2614.3500", "5.00.2614.3500", "5.0b (Windows 98 SE)"},
    {270, "5.0.2717.2000", "5.00.2717.2000", "5.0c (Icon Security Issue Update)"},
    {271, "5.00.2721.1400", "5.00.2721.1400", "5.0d (ImportExport Favorites Issue Update)"},
    {272, "5.00.2919.800", "5.00.2919.800", "5.x (Windows 2000 RC1, build 5.00.2072)"},
    {273, "5.00.2919.3800", "5.00.2919.3800", "5.x (Windows 2000 RC2, build 5.00.2128)"},
    {0, "5.00.2919.6307", "5.00.2919.6307", "5.01"},
    {0, "5.50.3825.1300", "5.50.3825.1300", "5.5 Platform Preview"},
};

// Taking the array by reference lets the compiler deduce its length, so both tables share this
// search. Code 0 finds nothing, even though some rows hold it.
template <size_t N> const VersionRow* rowByCode(const VersionRow (&rows)[N], qint32 code) {
    for (const VersionRow& r : rows)
        if (r.code != 0 && r.code == code) return &r;
    return nullptr;
}

template <size_t N> QString releaseOf(const VersionRow (&rows)[N], const QString& version) {
    for (const VersionRow& r : rows)
        if (version.compare(QLatin1String(r.text), Qt::CaseInsensitive) == 0) return QLatin1String(r.release);
    return QStringLiteral("unknown");
}

// Stands in for the system's window handles: each number is paired with a QPointer, which turns
// null when its widget is destroyed. An old handle then yields no window instead of a dangling
// pointer. Entries are not removed.
QHash<HTMLHelp::HWND, QPointer<QWidget>>& handles() {
    static QHash<HTMLHelp::HWND, QPointer<QWidget>> table;
    return table;
}

// Owns the shared object. Reset() empties the holder and the next Instance() builds a new object,
// so a reference taken before Reset() must not be used after it.
std::unique_ptr<HTMLHelp>& instanceHolder() {
    static std::unique_ptr<HTMLHelp> holder;
    return holder;
}

// Without a slash lastIndexOf gives -1, so the cut starts at 0 and the whole name is returned.
QString bareName(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The text of topic id in a popup text file: ".topic <id>" lines start each topic.
QString popupTopic(const QByteArray& file, qint32 id) {
    // The two-character break is listed first in the pattern, so a CR LF pair counts as one break
    // and adds no empty line.
    const QStringList lines = QString::fromUtf8(file).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    QStringList text;
    bool in = false;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String(".topic"), Qt::CaseInsensitive)) {
            // The next header ends the wanted topic, so if an id occurs twice only its first block
            // is used. For ".topic 12" the text after the first six characters is trimmed and read
            // as 12.
            if (in) break;
            in = line.mid(6).trimmed().toLongLong() == id;
            continue;
        }
        if (in) text << line;
    }
    // Blank lines that separate this topic from the next are dropped; blank lines inside the text
    // stay.
    while (!text.isEmpty() && text.last().trimmed().isEmpty())
        text.removeLast();
    return text.join(QStringLiteral("\r\n"));
}

// The page a keyword names in the help file's keyword or contents sitemaps, "" when none.
QString sitemapLookup(const vb::ChmFile& chm, const QString& keywords) {
    // Matches a Name parameter directly followed by a Local parameter: capture 1 is the keyword,
    // capture 2 the page.
    static const QRegularExpression entry(
        QStringLiteral("<param\\s+name=\"Name\"\\s+value=\"([^\"]*)\"\\s*>\\s*<param\\s+name=\"Local\"\\s+"
                       "value=\"([^\"]*)\""),
        QRegularExpression::CaseInsensitiveOption);
    const QStringList words = keywords.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& inner : chm.Files()) {
        if (!inner.endsWith(QLatin1String(".hhk"), Qt::CaseInsensitive)) continue;
        const QString map = QString::fromUtf8(chm.Read(inner));
        for (auto it = entry.globalMatch(map); it.hasNext();) {
            const auto m = it.next();
            // The order of the entries decides, not the order of the words: for "b;a" and a map
            // that lists a before b, the page of a is returned. Words are trimmed and compared
            // without regard to case.
            for (const QString& w : words)
                if (m.captured(1).compare(w.trimmed(), Qt::CaseInsensitive) == 0) return m.captured(2);
        }
    }
    return {};
}

} // namespace

HTMLHelp& HTMLHelp::Instance() {
    auto& holder = instanceHolder();
    if (!holder) holder.reset(new HTMLHelp());
    return *holder;
}

void HTMLHelp::Reset() {
    instanceHolder().reset();
    ViewerCalls().clear();
}

QList<HTMLHelp::ViewerCall>& HTMLHelp::ViewerCalls() {
    static QList<ViewerCall> calls;
    return calls;
}

HTMLHelp::HWND HTMLHelp::HandleOf(QWidget* window) {
    if (!window) return 0;
    auto& table = handles();
    // A window that already has a handle keeps it, so handles can be compared for equality. The
    // search goes by value because the table is keyed by handle.
    for (auto it = table.begin(); it != table.end(); ++it)
        if (it.value() == window) return it.key();
    static HWND next = 0x10000;
    // Stepped before use, so the first handle is 0x10004. Zero is reserved for "no window"
    // throughout the class.
    next += 4;
    table.insert(next, window);
    return next;
}

QWidget* HTMLHelp::WindowOf(HWND handle) {
    if (handle == 0) return nullptr;
    return handles().value(handle);
}

// ---- messages

void HTMLHelp::ShowHelpError(const QString& text) {
    vb::MsgBox(text, vb::vbOKOnly | vb::vbCritical, kCaption);
}
void HTMLHelp::ShowHelpMessage(const QString& text) {
    vb::MsgBox(text, vb::vbOKOnly | vb::vbExclamation, kCaption);
}
void HTMLHelp::ShowHelpInfo(const QString& text) {
    vb::MsgBox(text, vb::vbOKOnly | vb::vbInformation, kCaption);
}

bool HTMLHelp::CheckChmExtension(const QString& name) {
    // Looks at the last three characters in either case, so "A.CHM" passes. An empty name fails.
    // The user has been told by the time false is returned, so callers simply stop.
    if (name.right(3).compare(QLatin1String("chm"), Qt::CaseInsensitive) == 0) return true;
    ShowHelpMessage(name + QStringLiteral(" is not a valid HTML Help file."));
    return false;
}

bool HTMLHelp::CheckTxtExtension(const QString& name) {
    if (name.right(3).compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0) return true;
    ShowHelpMessage(QStringLiteral("The file specified as the text popup source, '") + name +
                    QStringLiteral("', is not a valid popup file."));
    return false;
}

bool HTMLHelp::EnsureFileExists(QString& FileToFind) {
    // A name without a slash is rewritten in place: to its registered folder if HHCheckRegistry
    // finds one, otherwise to the program's folder. The caller's variable then holds the full
    // path, even if the file turns out to be missing. The registered folder is joined without a
    // separator, so the stored value has to end in a slash, as HHRegister writes it.
    if (!FileToFind.contains(QLatin1Char('/'))) {
        HHCheckRegistry(FileToFind);
        if (!m_regFileName.isEmpty())
            FileToFind = m_regFilePath + m_regFileName;
        else
            FileToFind = vb::App().Path() + QLatin1Char('/') + FileToFind;
    }
    if (QFileInfo(FileToFind).isFile()) return true;
    ShowHelpMessage(QStringLiteral("The file ") + FileToFind + QStringLiteral(" does not exist.") +
                    QChar(10) +
                    QStringLiteral("Please make sure the correct path and file name have been specified."));
    return false;
}

QString HTMLHelp::HHSetHelpFile(qint16 intSelHelpFile) {
    switch (intSelHelpFile) {
    case 1:
        return vb::App().Path() + QStringLiteral("/Webrix.chm");
    case 2:
        return QStringLiteral("Library.txt");
    default:
        return {};
    }
}

// ---- display operations

void HTMLHelp::display(HWND& CallingForm, qint32 command) {
    vb::ResumeNext([&] {
        // The extension check comes first because EnsureFileExists changes CHMFile itself; later
        // calls then find a full path and skip the registry. If either check fails, m_wndHandle
        // keeps the handle of the previous display.
        if (!CheckChmExtension(CHMFile)) return;
        if (!EnsureFileExists(CHMFile)) return;
        // Adds the window name after ">", for example "Webrix.chm>main". viewer() cuts it off
        // again before opening the file, but the recorded call keeps it.
        const QString fileArg =
            HHWindow.trimmed().isEmpty() ? CHMFile : CHMFile + QLatin1Char('>') + HHWindow;
        const HWND owner = HHShowOnTop ? CallingForm : 0;
        m_wndHandle = viewer(owner, fileArg, command, command == HH_DISPLAY_TOPIC ? HHTopicURL : QString());
    });
}

void HTMLHelp::HHDisplayTopicURL(HWND& CallingForm) {
    display(CallingForm, HH_DISPLAY_TOPIC);
}
void HTMLHelp::HHDisplayTopicID(HWND& CallingForm) {
    display(CallingForm, HH_HELP_CONTEXT);
}
void HTMLHelp::HHDisplaySearch(HWND& CallingForm) {
    display(CallingForm, HH_DISPLAY_SEARCH);
}
void HTMLHelp::HHDisplayIndex(HWND& CallingForm) {
    display(CallingForm, HH_DISPLAY_INDEX);
}
void HTMLHelp::HHDisplayContents(HWND& CallingForm) {
    display(CallingForm, HH_DISPLAY_TOC);
}

void HTMLHelp::lookup(HWND& CallingForm, bool alink) {
    vb::ResumeNext([&] {
        if (!CheckChmExtension(CHMFile)) return;
        if (!EnsureFileExists(CHMFile)) return;
        const HWND owner = HHShowOnTop ? CallingForm : 0;
        // A keyword lookup first opens the file's default page, so help is visible even when the
        // keyword finds nothing. The handle kept at the end is the one from the lookup itself.
        if (!alink) m_wndHandle = viewer(owner, CHMFile, HH_DISPLAY_TOPIC);
        m_wndHandle =
            viewer(owner, CHMFile, alink ? HH_ALINK_LOOKUP : HH_KEYWORD_LOOKUP, alink ? HHALink : HHKeyword);
    });
}

void HTMLHelp::HHDisplayKeyword(HWND& CallingForm) {
    lookup(CallingForm, false);
}
void HTMLHelp::HHDisplayALink(HWND& CallingForm) {
    lookup(CallingForm, true);
}

void HTMLHelp::HHClose() {
    // The close command is handled before viewer() opens any file, so the empty name does no harm.
    // m_wndHandle stays set; HHWndHandle notices later that the window has gone.
    vb::ResumeNext([&] { viewer(0, QString(), HH_CLOSE_ALL); });
}

// The viewer: opens the help file, extracts it into the temporary folder and shows the page asked
// for in the internal browser. Returns the help window's handle, 0 when it showed nothing.
HTMLHelp::HWND HTMLHelp::viewer(HWND owner, const QString& fileArg, qint32 command, const QString& topic) {
    ViewerCall call;
    call.owner = owner;
    call.file = fileArg;
    call.command = command;
    call.keyword = topic;
    // Recorded before anything can fail, so the list also holds calls that showed nothing; their
    // page stays empty, because it is filled in only once a page has been found.
    ViewerCalls().append(call);
    if (command == HH_CLOSE_ALL) {
        frmBrowser::UnloadDefault();
        return 0;
    }
    QString path = fileArg;
    const qsizetype type = path.indexOf(QLatin1Char('>'));
    if (type >= 0) path.truncate(type);
    const vb::ChmFile chm(path);
    if (!chm.IsOpen()) {
        ShowHelpMessage(path + QStringLiteral(" is not a valid HTML Help file."));
        return 0;
    }
    // Each help file gets a folder named after it without its extension, ending in "/help/Webrix"
    // for Webrix.chm. Files with the same base name in different places share one folder.
    const QString folder =
        vb::ProductTempFolder() + QStringLiteral("/help/") + QFileInfo(path).completeBaseName();
    if (!chm.ExtractTo(folder)) return 0;

    QString inner;
    if (command == HH_KEYWORD_LOOKUP || command == HH_ALINK_LOOKUP) {
        // For lookups the topic argument carries the keywords. If no entry matches, HHDefaultURL
        // is tried; if that is empty too, HHMsgText is shown when there is one, and the current
        // window is left alone.
        inner = sitemapLookup(chm, topic);
        if (inner.isEmpty()) inner = HHDefaultURL;
        if (inner.isEmpty()) {
            if (!HHMsgText.isEmpty()) vb::MsgBox(HHMsgText, vb::vbOKOnly, HHMsgTitle);
            return 0;
        }
    } else if (command == HH_DISPLAY_TOPIC && !topic.isEmpty()) {
        inner = topic;
    } else {
        // Also reached by HH_DISPLAY_TOPIC with an empty topic, so an empty HHTopicURL opens the
        // file's default page.
        inner = chm.DefaultTopic();
    }
    if (!inner.startsWith(QLatin1Char('/'))) inner.prepend(QLatin1Char('/'));
    // cleanPath resolves any ".." first, then the result must still lie under the extraction
    // folder: "/../x.htm" ends up beside it and is refused. The slash in the prefix test matters,
    // as "help/Webrix2" also begins with "help/Webrix". A page that was not extracted gives 0 as
    // well.
    const QString page = QDir::cleanPath(folder + inner);
    if (!page.startsWith(folder + QLatin1Char('/')) || !QFileInfo(page).isFile()) return 0;

    ViewerCalls().last().page = page;
    // The program-wide current file is changed too and still names the help page after this call.
    gCurrentFile = page;
    frmBrowser& help = frmBrowser::instance();
    const QString title = chm.Title();
    help.SetCaption(title.isEmpty() ? QFileInfo(path).fileName() : title);
    help.brwWebBrowser->Navigate(page);
    help.Show();
    // Done after Show because a widget has no windowHandle until its native window exists. With
    // owner 0, or an owner not yet shown, the help window's parent is left as it was.
    if (QWidget* ownerWindow = WindowOf(owner);
        ownerWindow && help.windowHandle() && ownerWindow->windowHandle())
        help.windowHandle()->setTransientParent(ownerWindow->windowHandle());
    return HandleOf(&help);
}

HTMLHelp::HWND HTMLHelp::HHWndHandle() {
    if (m_wndHandle == 0) {
        ShowHelpInfo(QStringLiteral("No HTML Help window handle to retrieve."));
        return 0;
    }
    // The window may have been destroyed, which makes the pointer null, or merely unloaded while
    // the form object lives on; both count as closed. Clearing the handle makes the next call
    // report that there is none to retrieve.
    QWidget* w = WindowOf(m_wndHandle);
    auto* form = qobject_cast<vb::Form*>(w);
    if (!w || (form && !form->IsLoaded())) {
        ShowHelpInfo(QStringLiteral("The last HTML Help window opened has been closed."));
        m_wndHandle = 0;
        return 0;
    }
    return m_wndHandle;
}

// ---- popups

void HTMLHelp::HHDisplayPopup(HWND& CallingForm) {
    // The type selects the source: 1 reads a topic from a text file inside the help file, 2 raises
    // an error, 4 takes HHPopupText, and 0 or another number shows nothing.
    if (HHPopupType == 0) return;
    if (HHPopupType == 1) {
        if (!CheckChmExtension(CHMFile)) return;
        if (!EnsureFileExists(CHMFile)) return;
    }
    QString text;
    if (HHPopupType == 2) {
        // The program has no string resources.
        vb::Raise(326, QStringLiteral("Resource with identifier '%1' not found").arg(HHPopupID));
    } else if (HHPopupType == 4) {
        if (HHPopupText.isEmpty()) return;
        text = HHPopupText;
    }
    const vb::OleColor fore = HHPopupCustomColors ? HHPopupCustomTextColor : HHPopupTextColor;
    const vb::OleColor back = HHPopupCustomColors ? HHPopupCustomBackColor : HHPopupBackColor;
    if (HHPopupTextFont.isEmpty()) HHPopupTextFont = QStringLiteral("Arial");
    if (HHPopupTextSize.isEmpty()) HHPopupTextSize = QStringLiteral("10");
    // Bold and underline, for instance, give "Arial, 10, ascii, Bold Underline". The string goes
    // into the recorded call; the tooltip below is shown without it.
    QString font = HHPopupTextFont + QStringLiteral(", ") + HHPopupTextSize + QStringLiteral(", ascii, ");
    if (HHPopupTextBold) font += QStringLiteral("Bold ");
    if (HHPopupTextItalic) font += QStringLiteral("Italic ");
    if (HHPopupTextUnderline) font += QStringLiteral("Underline");

    ViewerCall call;
    call.owner = CallingForm;
    call.command = HH_DISPLAY_TEXT_POPUP;
    call.popupFont = font;
    call.popupFore = fore;
    call.popupBack = back;
    if (HHPopupType == 1) {
        if (!CheckTxtExtension(HHPopupFile)) return;
        call.file = CHMFile + QStringLiteral("::/") + HHPopupFile;
        const vb::ChmFile chm(CHMFile);
        text = popupTopic(chm.Read(QLatin1Char('/') + HHPopupFile), HHPopupID);
    } else if (HHPopupType != 4) {
        return;
    }
    call.popupText = text;
    ViewerCalls().append(call);
    // The call is recorded in either case, but the tooltip is left out for empty text and while
    // dialogs are scripted.
    if (!text.isEmpty() && !vb::Dialogs::Scripted())
        QToolTip::showText(QCursor::pos(), text.toHtmlEscaped(), WindowOf(CallingForm));

    // Colours and font apply to one popup only and must be set again for the next. The type, the
    // text and HHPopupCustomColors are kept, and the early returns above leave everything as it
    // was.
    HHPopupTextColor = HHPopupBackColor = HHPopupCustomTextColor = HHPopupCustomBackColor = 0;
    HHPopupTextFont = QStringLiteral("Arial");
    HHPopupTextSize = QStringLiteral("10");
    HHPopupTextBold = HHPopupTextItalic = HHPopupTextUnderline = false;
}

// No window here has a system menu with a jump command: nothing to remove.
void HTMLHelp::HHDeleteJumpURLSysMenu(HWND& HH_hWnd) {
    Q_UNUSED(HH_hWnd)
}

void HTMLHelp::HHInvokeWhatsThisHelp(HWND& CallingForm) {
    Q_UNUSED(CallingForm)
    QWhatsThis::enterWhatsThisMode();
}

// ---- registrations

bool HTMLHelp::ReadRegistryString(const QString& rootName, const QString& keyPath, const QString& valueName,
                                  QString& text) {
    // Cleared first, so a false result always comes with empty text.
    text.clear();
    // The root constants exceed the range of qint32, so the casts keep their bits and the keys are
    // negative numbers. Root names are matched in upper case, so "hklm" works too.
    static const QHash<QString, qint32> roots = {{QStringLiteral("HKCU"), static_cast<qint32>(0x80000001u)},
                                                 {QStringLiteral("HKLM"), static_cast<qint32>(0x80000002u)},
                                                 {QStringLiteral("HKU"), static_cast<qint32>(0x80000003u)},
                                                 {QStringLiteral("HKDD"), static_cast<qint32>(0x80000006u)},
                                                 {QStringLiteral("HKCC"), static_cast<qint32>(0x80000005u)},
                                                 {QStringLiteral("HKCR"), static_cast<qint32>(0x80000000u)}};
    const auto root = roots.constFind(rootName.toUpper());
    if (root == roots.constEnd()) return false;
    QStringList names;
    if (!vb::Registry::ValueNames(*root, keyPath, names)) return false;
    for (const QString& name : names) {
        // The names are listed and compared one by one so that case does not matter; the spelling
        // found in the registry is then used for the reads.
        if (name.compare(valueName, Qt::CaseInsensitive) != 0) continue;
        std::uint32_t type = 0;
        QByteArray data;
        if (!vb::Registry::QueryValue(*root, keyPath, name, type, data)) continue;
        // The type is checked before the value is read through cRegistry, so numbers and binary
        // data are not returned as text.
        if (type != vb::REG_SZ && type != vb::REG_EXPAND_SZ) continue;
        cRegistry reg;
        reg.SetClassKey(*root);
        reg.SetSectionKey(keyPath);
        reg.SetValueKey(name);
        text = reg.Value().toString();
        return true;
    }
    return false;
}

QVariant HTMLHelp::HHCheckRegistry(const QString& FileToCheck) {
    // An empty name returns at once and leaves the findings of the previous check in place.
    // Otherwise the result lies in the m_reg fields, and the callers here test m_regFileName,
    // which is empty when the file is not registered.
    if (FileToCheck.isEmpty()) return {};
    m_regFileExists = false;
    if (!CheckChmExtension(FileToCheck)) {
        m_regFileName.clear();
        m_regFilePath.clear();
        return false;
    }
    const QString bare = bareName(FileToCheck);
    QString folder;
    if (!ReadRegistryString(QStringLiteral("HKLM"), kRegisteredKey, bare, folder)) {
        m_regFileName.clear();
        m_regFilePath.clear();
        return false;
    }
    m_regFileName = bare;
    m_regFilePath = folder;
    // The added slash also ends the mutual calls: EnsureFileExists consults the registry only for
    // names without one. If the registered file is missing, the user is told and m_regFileExists
    // is false, but name and folder are kept.
    QString full = m_regFilePath + QLatin1Char('/') + m_regFileName;
    m_regFileExists = EnsureFileExists(full);
    return false;
}

void HTMLHelp::HHRegister(QString& FileToRegister) {
    if (FileToRegister.isEmpty() || !CheckChmExtension(FileToRegister)) return;
    HHCheckRegistry(FileToRegister);
    if (!m_regFileName.isEmpty()) {
        ShowHelpInfo(QStringLiteral("The file ") + FileToRegister +
                     QStringLiteral(" is already registered.  ") +
                     QStringLiteral("HHRegister will not be run as no action need be taken."));
        return;
    }
    // The name is kept as given because EnsureFileExists may expand its argument. Checking a copy
    // lets the test below still see whether the caller supplied a path, even when a bare name was
    // found in the program's folder.
    const QString asGiven = FileToRegister;
    QString resolved = FileToRegister;
    if (!CheckChmExtension(resolved) || !EnsureFileExists(resolved)) return;
    if (!asGiven.contains(QLatin1Char('/'))) {
        ShowHelpMessage(QStringLiteral("Cannot register ") + asGiven +
                        QStringLiteral(" without having a supplied path.") + QLatin1Char('"'));
        return;
    }
    // "/opt/help/A.chm" becomes the value name "A.chm" with the data "/opt/help/". The final slash
    // is kept on purpose, since EnsureFileExists joins the two directly.
    const qsizetype slash = asGiven.lastIndexOf(QLatin1Char('/'));
    const QString bare = asGiven.mid(slash + 1);
    const QString folder = asGiven.left(slash + 1);
    // The caller's variable is cut down to the bare name, and this happens even if the registry
    // cannot be written afterwards.
    FileToRegister = bare;
    if (!vb::Registry::CreateKey(vb::HKEY_LOCAL_MACHINE, kRegisteredKey)) {
        ShowHelpMessage(QStringLiteral("HTML Help Class: HHRegister Error"));
        return;
    }
    if (!vb::Registry::SetValue(vb::HKEY_LOCAL_MACHINE, kRegisteredKey, bare, vb::REG_SZ,
                                folder.toUtf8() + '\0'))
        HHCheckRegistry(bare);
}

void HTMLHelp::HHUnRegister(QString& FileToUnRegister) {
    if (FileToUnRegister.isEmpty() || !CheckChmExtension(FileToUnRegister)) return;
    HHCheckRegistry(FileToUnRegister);
    if (m_regFileName.isEmpty()) {
        ShowHelpInfo(QStringLiteral("The file ") + FileToUnRegister +
                     QStringLiteral(" is not registered.  ") +
                     QStringLiteral("HHUnRegister will not be run as no action need be taken."));
        return;
    }
    // Entries are stored under the bare name, so a path has to be removed before the value can be
    // deleted.
    FileToUnRegister = bareName(FileToUnRegister);
    if (vb::Registry::KeyExists(vb::HKEY_LOCAL_MACHINE, kRegisteredKey))
        vb::Registry::DeleteValue(vb::HKEY_LOCAL_MACHINE, kRegisteredKey, FileToUnRegister);
    // Looks again after the deletion so that the m_reg fields no longer describe the removed
    // entry.
    HHCheckRegistry(FileToUnRegister);
}

// ---- versions

QString HTMLHelp::FileVersionText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    // The fixed version block starts with its signature 0xFEEF04BD, then the structure version, then
    // the file version's high and low 32 bits.
    const QByteArray signature("\xBD\x04\xEF\xFE", 4);
    const qsizetype at = bytes.indexOf(signature);
    // Both version words must lie within the file: they occupy bytes 8 to 15 after the start of
    // the signature.
    if (at < 0 || at + 16 > bytes.size()) return {};
    const quint32 ms = qFromLittleEndian<quint32>(bytes.constData() + at + 8);
    const quint32 ls = qFromLittleEndian<quint32>(bytes.constData() + at + 12);
    // Each 32-bit word holds two 16-bit numbers. High 0x0004004A and low 0x21FE0000 give 4, 74,
    // 8702 and 0, hence "4.74.8702.00", the form that the viewer table holds.
    const quint32 major = ms >> 16, minor = ms & 0xFFFF, build = ls >> 16, revision = ls & 0xFFFF;
    QString text = QString::number(major) + QLatin1Char('.') +
                   QStringLiteral("%1").arg(minor, 2, 10, QLatin1Char('0')) + QLatin1Char('.');
    // The build is tested as a signed 16-bit number, so 0 and values from 32768 up take the other
    // branch, which writes only the revision, padded to four digits.
    if (static_cast<qint16>(build) > 0)
        text += QStringLiteral("%1.%2")
                    .arg(build, 2, 10, QLatin1Char('0'))
                    .arg(revision, 2, 10, QLatin1Char('0'));
    else
        text += QStringLiteral("%1").arg(revision, 4, 10, QLatin1Char('0'));
    return text;
}

// There are no short (8.3) names here: a path names its file as it stands, or nothing.
QString HTMLHelp::LongPathName(const QString& path) {
    // Only a path with "~" is examined: surrounding quotes are removed and the rest is returned if
    // it exists. Other paths come back unchanged, whether they exist or not.
    if (!path.contains(QLatin1Char('~'))) return path;
    QString p = path;
    if (p.startsWith(QLatin1Char('"'))) p.remove(0, 1);
    if (p.endsWith(QLatin1Char('"'))) p.chop(1);
    return QFileInfo::exists(p) ? p : QString();
}

void HTMLHelp::readComponentVersion(bool viewerComponent) {
    QString path;
    // The flag picks the registry key, the messages and the member to fill. When the component is
    // not registered or its file is missing, the user is told and the version read earlier stays
    // in place.
    if (!ReadRegistryString(QStringLiteral("HKCR"), viewerComponent ? kViewerKey : kBrowserKey, QString(),
                            path)) {
        ShowHelpError(
            viewerComponent
                ? QStringLiteral("Hhctrl.ocx is not registered.  Please install HTML Help.")
                : QStringLiteral("Shdocvw.dll is not registered.  Please install Internet Explorer."));
        return;
    }
    path = LongPathName(path);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        ShowHelpError(
            viewerComponent
                ? QStringLiteral("Hhctrl.ocx is not in its registered location.  Please reinstall HTML Help.")
                : QStringLiteral("Internet Explorer is not in its registered location.  Please reinstall "
                                 "Internet Explorer."));
        return;
    }
    (viewerComponent ? m_hhVersion : m_ieVersion) = FileVersionText(path);
}

void HTMLHelp::ReadHHVersion() {
    readComponentVersion(true);
}
void HTMLHelp::ReadIEVersion() {
    readComponentVersion(false);
}

QString HTMLHelp::HHVersion() {
    // The version is read afresh on each call. If that fails, the last known text is returned.
    vb::ResumeNext([&] { ReadHHVersion(); });
    return m_hhVersion;
}

QString HTMLHelp::IEVersion() {
    vb::ResumeNext([&] { ReadIEVersion(); });
    return m_ieVersion;
}

void HTMLHelp::SetHHFriendlyName() {
    // Reads the file only if no version is known yet. The text "unknown" set by HHVerifyMinConfig
    // counts as known, so it is not replaced here.
    if (m_hhVersion.isEmpty()) ReadHHVersion();
    m_hhFriendly = releaseOf(kViewerVersions, m_hhVersion);
}

void HTMLHelp::SetIEFriendlyName() {
    if (m_ieVersion.isEmpty()) ReadIEVersion();
    m_ieFriendly = releaseOf(kBrowserVersions, m_ieVersion);
}

QString HTMLHelp::HHFriendlyName() {
    vb::ResumeNext([&] { SetHHFriendlyName(); });
    return m_hhFriendly;
}

QString HTMLHelp::IEFriendlyName() {
    vb::ResumeNext([&] { SetIEFriendlyName(); });
    return m_ieFriendly;
}

bool HTMLHelp::HHVerifyMinConfig(const qint32& MinHHVersion, const qint32& MinIEVersion) {
    ReadHHVersion();
    ReadIEVersion();
    bool viewerPasses = false, browserPasses = false;
    // An unlisted code fails the check and also overwrites the version with "unknown". With a
    // listed code the two version texts are compared character by character, so "4.74.8702.00"
    // passes the minimum "4.74.8702" because it is longer.
    if (const VersionRow* r = rowByCode(kViewerVersions, MinHHVersion))
        viewerPasses = m_hhVersion.compare(QLatin1String(r->minimum), Qt::CaseInsensitive) >= 0;
    else
        m_hhVersion = QStringLiteral("unknown");
    if (const VersionRow* r = rowByCode(kBrowserVersions, MinIEVersion))
        browserPasses = m_ieVersion.compare(QLatin1String(r->minimum), Qt::CaseInsensitive) >= 0;
    else
        m_ieVersion = QStringLiteral("unknown");
    // Comes after the comparisons so that the friendly names follow the version texts they may
    // have changed; "unknown" is in neither table and gives "unknown" again.
    SetHHFriendlyName();
    SetIEFriendlyName();
    return viewerPasses && browserPasses;
}

bool HTMLHelp::HHInstalled() {
    // Set to false before the guarded read, so an error while reading the registry counts as not
    // installed.
    m_installed = false;
    vb::ResumeNext([&] { m_installed = vb::Registry::KeyExists(vb::HKEY_LOCAL_MACHINE, kTypeLibKey); });
    return m_installed;
}
