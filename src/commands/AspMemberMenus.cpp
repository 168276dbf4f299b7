// The hidden member menus that complete ASP code at the caret: ADO connection and recordset members,
// cursor and lock types, file-system methods, the Server, Response and Request members, ProgIDs, date
// formats, server variables and the variable names of a Set statement.
#include "commands/AspMemberMenus.h"

#include "base/Globals.h"
#include "base/MemberCall.h"
#include "editor/Extract.h"
#include "editor/frmEdit.h"
#include "platform/RichTextBox.h"
#include "platform/VbStrings.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "writing/InsertMoves.h"

#include <QMenu>

namespace {

// The parent owns the menu and deletes it with itself, so the pointers kept in the members stay
// valid as long as the frame does. The object name is the menu's own name, separate from the
// caption.
QMenu* newMenu(QWidget* parent, const QString& name, const QString& caption) {
    auto* m = new QMenu(caption, parent);
    m->setObjectName(name);
    return m;
}

// addMenu both creates the submenu and hangs it into parent, which owns it; the pointer returned
// is only for naming it and filling it.
QMenu* subMenu(QMenu* parent, const QString& name, const QString& caption) {
    QMenu* m = parent->addMenu(caption);
    m->setObjectName(name);
    return m;
}

// A menu array: one item per caption, named "array(index)", each running handler with its index.
QList<QAction*> addArray(frmMain& f, QMenu* menu, const QString& array, const QStringList& captions,
                         void (frmMain::*handler)(int)) {
    // The position in captions becomes the index the handler receives, so the order of a caption
    // list and the index tests in its handler must change together. The index is captured by
    // value, giving each item its own, while the frame is captured by reference and must outlive
    // the items.
    QList<QAction*> items;
    for (int i = 0; i < captions.size(); ++i)
        items << f.AddMenuItem(menu, array + QLatin1Char('(') + QString::number(i) + QLatin1Char(')'),
                               captions[i], [&f, handler, i] { CallMember(f, handler, i); });
    return items;
}

// The member name of a chosen item: its caption without the access-key marks.
QString memberName(const QList<QAction*>& array, int index) {
    // DoCaptionReplace takes no argument and works through the global gMenuCaption, so the caption
    // has to be put there before the call and read back after it. An index outside the array
    // yields a null action from value() and therefore an empty caption instead of an access out of
    // range.
    gMenuCaption = array.value(index) ? array[index]->text() : QString();
    frmMain::instance().ActiveForm().DoCaptionReplace();
    return gMenuCaption;
}

// Plain write of text, then length characters selected from back characters before its end.
void writeAndSelect(const QString& text, qsizetype back, qsizetype length) {
    // The order matters: the caret is moved back from the end of the text just written, and the
    // selection then runs forward from there. With back equal to length the selection ends exactly
    // at the end of the text; a larger back leaves closing characters unselected.
    InsertMoves::Write(text);
    InsertMoves::CaretBack(back);
    InsertMoves::Editor().SetSelLength(length);
}

// The file and folder methods share one shape: copy and move (0 and 4) take two paths, the exists test
// (3) none, the others one path, which is then selected (back from the end, length).
void writeFileSystemCall(const QString& call, int index, const QString& twoPaths, const QString& onePath,
                         qsizetype back, qsizetype length) {
    // The test relies on the file and folder arrays keeping the same kinds of call at the same
    // places: copy at 0, exists at 3 and move at 4. An item added in front of these would give the
    // wrong arguments to the ones after it.
    if (index == 0 || index == 4)
        InsertMoves::Write(call + twoPaths);
    else if (index == 3)
        InsertMoves::Write(call);
    else
        writeAndSelect(call + onePath, back, length);
}

// A fixed text of a menu array and how far the caret goes back into it afterwards.
struct FixedText {
    // Null marks an index that has no fixed text, so a table can keep its positions in step with
    // the menu while some items are handled elsewhere.
    const char* text = nullptr;
    // Zero leaves the caret at the end of the text; 2, for instance, steps back over a closing
    // quote and parenthesis.
    int back = 0;
};

// Writes the fixed text of an index; an index without one writes nothing.
template <std::size_t N> void writeFixed(const FixedText (&texts)[N], int index) {
    // N is taken from the table itself, so the range check follows when entries are added. The
    // null test comes after the range tests because it reads the entry.
    if (index < 0 || index >= int(N) || !texts[index].text) return;
    InsertMoves::Write(QString::fromUtf8(texts[index].text));
    if (texts[index].back) InsertMoves::CaretBack(texts[index].back);
}

// Selects the first occurrence of text in the whole document.
void selectFirst(const QString& text) {
    // FindAndHighlight takes its input from these two globals, so both are set before the call.
    // Zero makes the search begin at the top of the document, wherever the caret is.
    // gSavedSelStart is also where the Date/Time command keeps its caret, and that value is
    // overwritten here.
    gHighlightText = text;
    gSavedSelStart = 0;
    frmMain::instance().FindAndHighlight();
}

// The order is that of the menu items: serverVariableCaptions builds the captions from this list
// and mnuUnderVar_Click writes the entry at the clicked index. Inserting or removing a name shifts
// the indexes used in the table of keyed captions and the index of the item hidden in
// buildScriptMenus.
const QString kServerVariables[] = {
    QStringLiteral("AUTH_TYPE"),
    QStringLiteral("CONTENT_LENGTH"),
    QStringLiteral("CONTENT_TYPE"),
    QStringLiteral("DOCUMENT"),
    QStringLiteral("DOCUMENT_URI"),
    QStringLiteral("DATE_GMT"),
    QStringLiteral("DATE_LOCAL"),
    QStringLiteral("GATEWAY_INTERFACE"),
    QStringLiteral("HTTP_ACCEPT"),
    QStringLiteral("HTTP_ACCEPT_LANGUAGE"),
    QStringLiteral("HTTP_CONNECTION"),
    QStringLiteral("HTTP_HOST"),
    QStringLiteral("HTTP_PRAGMA"),
    QStringLiteral("HTTP_UA_PIXELS"),
    QStringLiteral("HTTP_UA_COLOR"),
    QStringLiteral("HTTP_USER_AGENT"),
    QStringLiteral("HTTP_REFERER"),
    QStringLiteral("HTTP_COOKIE"),
    QStringLiteral("LAST_MODIFIED"),
    QStringLiteral("LOGON_USER"),
    QStringLiteral("PATH_INFO"),
    QStringLiteral("PATH_TRANSLATED"),
    QStringLiteral("REMOTE_ADDR"),
    QStringLiteral("REMOTE_HOST"),
    QStringLiteral("REMOTE_IDENT"),
    QStringLiteral("REMOTE_USER"),
    QStringLiteral("REQUEST_METHOD"),
    QStringLiteral("SCRIPT_MAP"),
    QStringLiteral("SCRIPT_NAME"),
    QStringLiteral("SERVER_NAME"),
    QStringLiteral("SERVER_PORT"),
    QStringLiteral("SERVER_PORT_SECURE"),
    QStringLiteral("SERVER_PROTOCOL"),
    QStringLiteral("SERVER_SOFTWARE"),
    QStringLiteral("URL"),
};

// Begins with the plain names, so that each variable has an item, and then replaces some of them
// with captions that carry an access key. The captions are for display only: item 4 shows
// "DOCUME&NT_URI" but its click writes DOCUMENT_URI from the list, so no mark has to be removed.
QStringList serverVariableCaptions() {
    QStringList captions;
    for (const QString& name : kServerVariables)
        captions << name;
    // Each index is a position in kServerVariables and must lie inside it, since the loop below
    // assigns to that place without a check. Names not listed here keep their plain caption.
    const struct {
        int index;
        const char* caption;
    } keyed[] = {
        {0, "&AUTH_TYPE"},        {1, "&CONTENT_LENGTH"}, {2, "CONTENT_&TYPE"},  {3, "&DOCUMENT"},
        {4, "DOCUME&NT_URI"},     {5, "DATE_G&MT"},       {6, "DATE_L&OCAL"},    {7, "GATE&WAY_INTERFACE"},
        {15, "&HTTP_USER_AGENT"}, {16, "HTTP_&REFERER"},  {17, "HTTP_COO&KIE"},  {18, "LAST_MODI&FIED"},
        {19, "LOGON_&USER"},      {20, "PATH_&INFO"},     {24, "REMOTE_INDENT"},
    };
    for (const auto& k : keyed)
        captions[k.index] = QLatin1String(k.caption);
    return captions;
}

} // namespace

void AspMemberMenus::buildScriptMenus() {
    // Each menu is a child of the frame and is filled through addArray, which ties the items to
    // the click handlers further down. The handlers read the arrays stored here to find a caption,
    // so the menus must be built before any handler runs. Every caption list fixes the indexes its
    // handler tests.
    frmMain& f = Frame();
    mnuConnection = newMenu(&f, QStringLiteral("mnuConnection"), QStringLiteral("Connection"));
    mnuUnderConnMeth =
        addArray(f, subMenu(mnuConnection, QStringLiteral("mnuUnderConn(0)"), QStringLiteral("&Methods")),
                 QStringLiteral("mnuUnderConnMeth"),
                 {QStringLiteral("&Open"), QStringLiteral("&Close"), QStringLiteral("&Execute"),
                  QStringLiteral("&BeginTrans"), QStringLiteral("Co&mmitTrans"),
                  QStringLiteral("&RollbackTrans"), QStringLiteral("Open&Schema")},
                 &frmMain::mnuUnderConnMeth_Click);
    // Item 3, ConnectionTimeout, is the one its handler completes with a value.
    mnuUnderConnProp =
        addArray(f, subMenu(mnuConnection, QStringLiteral("mnuUnderConn(1)"), QStringLiteral("&Properties")),
                 QStringLiteral("mnuUnderConnProp"),
                 {QStringLiteral("&Attributes"), QStringLiteral("&CommandTimeout"),
                  QStringLiteral("Co&nnectionString"), QStringLiteral("Connection&Timeout"),
                  QStringLiteral("Cursor&Location"), QStringLiteral("&DefaultDatabase"),
                  QStringLiteral("&IsolationLevel"), QStringLiteral("&Mode"), QStringLiteral("&Provider"),
                  QStringLiteral("&State"), QStringLiteral("&Version")},
                 &frmMain::mnuUnderConnProp_Click);

    mnuRecordset = newMenu(&f, QStringLiteral("mnuRecordset"), QStringLiteral("Recordset"));
    mnuUnderMeth =
        addArray(f, subMenu(mnuRecordset, QStringLiteral("mnuunderRS(0)"), QStringLiteral("&Methods")),
                 QStringLiteral("mnuUnderMeth"),
                 {QStringLiteral("&AddNew"), QStringLiteral("Cancel&Batch"), QStringLiteral("CancelUpda&te"),
                  QStringLiteral("C&lone"), QStringLiteral("Clo&se"), QStringLiteral("&Delete"),
                  QStringLiteral("GetRo&ws"), QStringLiteral("&Move"), QStringLiteral("Move&First"),
                  QStringLiteral("Mo&veLast"), QStringLiteral("Move&Next"), QStringLiteral("Move&Previous"),
                  QStringLiteral("Ne&xtRecordset"), QStringLiteral("&Open"), QStringLiteral("Re&query"),
                  QStringLiteral("&Resync"), QStringLiteral("S&upports"), QStringLiteral("Updat&e"),
                  QStringLiteral("UpdateBat&ch")},
                 &frmMain::mnuUnderMeth_Click);
    // Item 7, CursorType, is singled out by its handler, which goes on to the cursor types after
    // writing it.
    mnuUnderProp =
        addArray(f, subMenu(mnuRecordset, QStringLiteral("mnuunderRS(1)"), QStringLiteral("&Properties")),
                 QStringLiteral("mnuUnderProp"),
                 {QStringLiteral("&AbsolutePage"),
                  QStringLiteral("Absol&utePosition"),
                  QStringLiteral("Acti&veConnection"),
                  QStringLiteral("&BOF"),
                  QStringLiteral("B&ookmark"),
                  QStringLiteral("CacheSi&ze"),
                  QStringLiteral("Cursor&Location"),
                  QStringLiteral("CursorT&ype"),
                  QStringLiteral("Edit&Mode"),
                  QStringLiteral("&EOF"),
                  QStringLiteral("&Filter"),
                  QStringLiteral("Loc&kType"),
                  QStringLiteral("Mars&halOptions"),
                  QStringLiteral("Ma&xRecords"),
                  QStringLiteral("Pa&geCount"),
                  QStringLiteral("PageSi&ze"),
                  QStringLiteral("&RecordCount"),
                  QStringLiteral("&Source"),
                  QStringLiteral("S&tate"),
                  QStringLiteral("Stat&us")},
                 &frmMain::mnuUnderProp_Click);

    mnuCursors = newMenu(&f, QStringLiteral("mnuCursors"), QStringLiteral("Cursors"));
    mnuUnderCursors = addArray(f, mnuCursors, QStringLiteral("mnuUnderCursors"),
                               {QStringLiteral("adOpen&Dynamic"), QStringLiteral("adOpen&Keyset"),
                                QStringLiteral("adOpen&Static"), QStringLiteral("adOpen&Forward")},
                               &frmMain::mnuUnderCursors_Click);
    mnuLockType = newMenu(&f, QStringLiteral("mnuLockType"), QStringLiteral("LockType"));
    mnuUnderlock = addArray(f, mnuLockType, QStringLiteral("mnuUnderlock"),
                            {QStringLiteral("adLock&ReadOnly"), QStringLiteral("adLock&Pessimistic"),
                             QStringLiteral("adLock&Optimistic"), QStringLiteral("adLock&BatchOptimistic")},
                            &frmMain::mnuUnderlock_Click);

    mnuFileSystem = newMenu(&f, QStringLiteral("mnuFileSystem"), QStringLiteral("Filesystem"));
    // Items 0, 3 and 4 must stay copy, exists and move, as writeFileSystemCall chooses the
    // arguments by these numbers. The folder array below keeps to the same places.
    mnuUnderFSOFile = addArray(
        f, subMenu(mnuFileSystem, QStringLiteral("mnuUnderFSO(0)"), QStringLiteral("&File")),
        QStringLiteral("mnuUnderFSOFile"),
        {QStringLiteral("&CopyFile"), QStringLiteral("C&reateTextFile"), QStringLiteral("&DeleteFile"),
         QStringLiteral("&FileExists"), QStringLiteral("&MoveFile"), QStringLiteral("&OpenTextFile")},
        &frmMain::mnuUnderFSOFile_Click);
    mnuunderFolder = addArray(
        f, subMenu(mnuFileSystem, QStringLiteral("mnuUnderFSO(1)"), QStringLiteral("F&older")),
        QStringLiteral("mnuunderFolder"),
        {QStringLiteral("&CopyFolder"), QStringLiteral("C&reateFolder"), QStringLiteral("&DeleteFolder"),
         QStringLiteral("&FolderExists"), QStringLiteral("&MoveFolder")},
        &frmMain::mnuunderFolder_Click);
    mnuUnderInfo = addArray(
        f, subMenu(mnuFileSystem, QStringLiteral("mnuUnderFSO(2)"), QStringLiteral("Information")),
        QStringLiteral("mnuUnderInfo"),
        {QStringLiteral("Get&AbsolutePathName"), QStringLiteral("Get&BaseName"), QStringLiteral("Get&Drive"),
         QStringLiteral("GetDrive&Name"), QStringLiteral("Get&ExtensionName"), QStringLiteral("Get&File"),
         QStringLiteral("GetF&ileName"), QStringLiteral("GetF&olderName"),
         QStringLiteral("Get&ParentFolderName"), QStringLiteral("Get&SpecialFolder"),
         QStringLiteral("Get&TempName")},
        &frmMain::mnuUnderInfo_Click);

    mnuServer = newMenu(&f, QStringLiteral("mnuServer"), QStringLiteral("Server"));
    mnuUnderServer = addArray(f, mnuServer, QStringLiteral("mnuUnderServer"),
                              {QStringLiteral("&Create Object"), QStringLiteral("&MapPath"),
                               QStringLiteral("&ScriptTimeout"), QStringLiteral("&HTMLEncode"),
                               QStringLiteral("&URLEncode")},
                              &frmMain::mnuUnderServer_Click);
    // This item stands outside the mnuUnderServer array and has its own action, so the array's
    // handler never receives an index for it.
    f.AddMenuItem(mnuServer, QStringLiteral("mnuServerPeriod"), QStringLiteral("&."),
                  [] { Extract::InsertDot(); });

    mnuCreateObject = newMenu(&f, QStringLiteral("mnuCreateObject"), QStringLiteral("Create"));
    // These captions are labels and not the text to be written: "Dictionary" stands for
    // Scripting.Dictionary. mnuUnderCreate_Click takes the ProgID from its own table, which must
    // have the same order and length.
    mnuUnderCreate = addArray(f, mnuCreateObject, QStringLiteral("mnuUnderCreate"),
                              {QStringLiteral("&ADODB.Connection"), QStringLiteral("ADODB.&Recordset"),
                               QStringLiteral("ADOD&B.Command"), QStringLiteral("&CDONTS.NewMail"),
                               QStringLiteral("&Dictionary"), QStringLiteral("&FileSystem Object"),
                               QStringLiteral("Ad R&otator"), QStringLiteral("&MMSWC.BrowserType"),
                               QStringLiteral("Microsoft.&XMLDOM")},
                              &frmMain::mnuUnderCreate_Click);

    mnuVBDateTime = newMenu(&f, QStringLiteral("mnuVBDateTime"), QStringLiteral("DateTime"));
    // The captions pair by position with the formats in mnuUnderDateTime_Click; "ShortDate" at 1
    // writes vbShortDate.
    mnuUnderDateTime =
        addArray(f, mnuVBDateTime, QStringLiteral("mnuUnderDateTime"),
                 {QStringLiteral("Long Date"), QStringLiteral("ShortDate"), QStringLiteral("Long Time"),
                  QStringLiteral("Short Time"), QStringLiteral("General")},
                 &frmMain::mnuUnderDateTime_Click);

    mnuVar = newMenu(&f, QStringLiteral("mnuVar"), QStringLiteral("&Variables"));
    mnuUnderVar = addArray(f, mnuVar, QStringLiteral("mnuUnderVar"), serverVariableCaptions(),
                           &frmMain::mnuUnderVar_Click);
    // HTTP_REFERER is hidden but stays in the array. Leaving it out would move every later item
    // down by one, and a click on HTTP_COOKIE would then write the name before it.
    mnuUnderVar[16]->setVisible(false);

    mnuSetVar = newMenu(&f, QStringLiteral("mnuSetVar"), QStringLiteral("SetVariables"));
    // The first three captions are placeholders until the menu opens, when mnuSetVar_Click puts
    // the current variable names in their place.
    mnuUnderSet = addArray(
        f, mnuSetVar, QStringLiteral("mnuUnderSet"),
        {QStringLiteral("MyConn"), QStringLiteral("MyRs"), QStringLiteral("MyFSO"), QStringLiteral(".")},
        &frmMain::mnuUnderSet_Click);
    // aboutToShow comes before the menu is displayed, so the names are refreshed at each opening
    // and a changed option shows without building the menu again.
    QObject::connect(mnuSetVar, &QMenu::aboutToShow, &f, [this] { mnuSetVar_Click(); });

    mnuResponseContent = newMenu(&f, QStringLiteral("mnuResponseContent"), QStringLiteral("Response"));
    // Here the dot is item 11 of the array itself and reaches the handler as an index, unlike the
    // separate dot items of the Server and Request menus.
    mnuUnderResp = addArray(f, mnuResponseContent, QStringLiteral("mnuUnderResp"),
                            {QStringLiteral("&Write"), QStringLiteral("&Buffer"), QStringLiteral("&Clear"),
                             QStringLiteral("Content &Type"), QStringLiteral("C&ookies"),
                             QStringLiteral("&Expires"), QStringLiteral("Expires &Absolute"),
                             QStringLiteral("Expires Absolute &Now"), QStringLiteral("&Flush"),
                             QStringLiteral("&Redirect"), QStringLiteral("En&d"), QStringLiteral("&.")},
                            &frmMain::mnuUnderResp_Click);

    mnuRequestContent = newMenu(&f, QStringLiteral("mnuRequestContent"), QStringLiteral("Request"));
    // Item 3 prepares the place for a server variable: its text leaves the caret where
    // mnuUnderVar_Click expects it.
    mnuUnderRequestContent = addArray(f, mnuRequestContent, QStringLiteral("mnuUnderRequestContent"),
                                      {QStringLiteral("&Cookies"), QStringLiteral("&Form"),
                                       QStringLiteral("&QueryString"), QStringLiteral("&Server Variables")},
                                      &frmMain::mnuUnderRequestContent_Click);
    f.AddMenuItem(mnuRequestContent, QStringLiteral("mnuReqPeriod"), QStringLiteral("&."),
                  [] { Extract::InsertDot(); });
}

// ---------------------------------------------------------------- member names

void AspMemberMenus::mnuUnderConnMeth_Click(int index) {
    // Open is followed by the names of its parameters and Execute by a variable; the other methods
    // get just a dot, the name and a blank, as in ".Close ".
    const QString name = memberName(mnuUnderConnMeth, index);
    if (index == 0) {
        InsertMoves::Write(QStringLiteral(".") + name + QStringLiteral(", ConnectionString, User, Password"));
        return;
    }
    if (index != 2) {
        InsertMoves::Write(QStringLiteral(".") + name + QStringLiteral(" "));
        return;
    }
    // Execute runs the SQL string variable of the options, selected so that another can be typed.
    const QString sql = gSqlVarName.isEmpty() ? QStringLiteral("MySQL") : gSqlVarName;
    // Back and length are both the size of the variable name, so exactly that name is selected:
    // for MySQL the caret goes back 5 and 5 characters are selected, leaving ".Execute "
    // untouched.
    writeAndSelect(QStringLiteral(".") + name + QStringLiteral(" ") + sql, sql.size(), sql.size());
}

void AspMemberMenus::mnuUnderConnProp_Click(int index) {
    const QString name = memberName(mnuUnderConnProp, index);
    // ConnectionTimeout gets a sample value. Stepping back 2 and selecting 2 covers just the "30",
    // ready to be typed over.
    if (index == 3)
        writeAndSelect(QStringLiteral(".") + name + QStringLiteral(" = 30"), 2, 2);
    else
        InsertMoves::Write(QStringLiteral(".") + name + QStringLiteral(" "));
}

void AspMemberMenus::mnuUnderMeth_Click(int index) {
    InsertMoves::Write(QStringLiteral(".") + memberName(mnuUnderMeth, index) + QStringLiteral(" "));
}

void AspMemberMenus::mnuUnderProp_Click(int index) {
    const QString name = memberName(mnuUnderProp, index);
    // Every property but CursorType ends with a blank. CursorType takes one of a fixed set of
    // values, so the assignment is written up to the equals sign first and DoCursors is called
    // with the caret behind it.
    if (index != 7) {
        InsertMoves::Write(QStringLiteral(".") + name + QStringLiteral(" "));
        return;
    }
    InsertMoves::Write(QStringLiteral(".") + name + QStringLiteral(" = "));
    ActiveForm().DoCursors();
}

void AspMemberMenus::mnuUnderCursors_Click(int index) {
    // The constant goes in bare, with no dot before it and no blank after it, because it is a
    // value and not a member: it can complete a text such as ".CursorType = ".
    InsertMoves::Write(memberName(mnuUnderCursors, index));
}

void AspMemberMenus::mnuUnderlock_Click(int index) {
    InsertMoves::Write(memberName(mnuUnderlock, index));
}

void AspMemberMenus::mnuUnderFSOFile_Click(int index) {
    // The one-path text ends in a quote and a parenthesis. The path C:\MyFileName.txt has 17
    // characters, so going back 17 + 2 = 19 puts the caret on the C, and selecting 17 stops before
    // the closing quote. Changing the sample path means changing both numbers.
    writeFileSystemCall(QStringLiteral(".") + memberName(mnuUnderFSOFile, index), index,
                        QStringLiteral(" (\"C:\\SourceFilename\") (\"C:\\DestinationFilename\")"),
                        QStringLiteral(" (\"C:\\MyFileName.txt\")"), 19, 17);
}

void AspMemberMenus::mnuunderFolder_Click(int index) {
    // PathName has 8 characters and nothing follows it, so back and length are both 8.
    // CreateFolder and DeleteFolder use it; the copy and move calls get the two quoted paths.
    writeFileSystemCall(QStringLiteral(".") + memberName(mnuunderFolder, index), index,
                        QStringLiteral(" (\"SourcePath\") (\"DestinationPath\")"),
                        QStringLiteral(" PathName"), 8, 8);
}

void AspMemberMenus::mnuUnderInfo_Click(int index) {
    InsertMoves::Write(QStringLiteral(".") + memberName(mnuUnderInfo, index) + QStringLiteral(" "));
}

// ---------------------------------------------------------------- fixed texts

void AspMemberMenus::mnuUnderServer_Click(int index) {
    // The calls leave the caret between their quotes.
    static const FixedText texts[] = {
        {".CreateObject(\"\")", 2}, {".MapPath(\"\")", 2},   {".ScriptTimeout=", 0},
        {".HTMLEncode(\"\")", 2},   {".URLEncode(\"\")", 2},
    };
    writeFixed(texts, index);
}

void AspMemberMenus::mnuUnderCreate_Click(int index) {
    static const char* const progIds[] = {
        "ADODB.Connection", "ADODB.Recordset",      "ADODB.Command",
        "CDONTS.NewMail",   "Scripting.Dictionary", "Scripting.FileSystemObject",
        "MSWC.AdRotator",   "MSWC.BrowserType",     "Microsoft.XMLDOM",
    };
    // The check stands before the first caret move, so an index without a ProgID leaves the text
    // and the caret as they were.
    if (index < 0 || index >= int(std::size(progIds))) return;
    // Between the quotes of the ("") just written, then past the closing parenthesis.
    InsertMoves::CaretBack(2);
    // With CreateObject("") before the caret, this gives CreateObject("ADODB.Connection"), and the
    // step of 2 that follows ends behind the parenthesis. The handler counts on the caret standing
    // right after that closing parenthesis when it is called.
    InsertMoves::Write(QLatin1String(progIds[index]));
    InsertMoves::CaretForward(2);
}

void AspMemberMenus::mnuUnderDateTime_Click(int index) {
    // Each text begins with a blank and ends with a parenthesis, as it completes a call whose
    // opening part already stands before the caret.
    static const char* const formats[] = {" vbLongDate)", " vbShortDate)", " vbLongTime)", " vbShortTime)",
                                          " vbGeneral)"};
    if (index < 0 || index >= int(std::size(formats))) return;
    InsertMoves::Write(QLatin1String(formats[index]));
}

void AspMemberMenus::mnuUnderVar_Click(int index) {
    if (index < 0 || index >= int(std::size(kServerVariables))) return;
    // The caret must already be between the quotes, where mnuUnderRequestContent_Click leaves it
    // after writing ServerVariables(""). Unlike mnuUnderCreate_Click, this handler therefore makes
    // no step back first.
    InsertMoves::Write(kServerVariables[index]);
    // Past the closing quote and parenthesis of ServerVariables("").
    InsertMoves::CaretForward(2);
}

void AspMemberMenus::mnuSetVar_Click() {
    // Only the captions change, not the actions, so the indexes stay bound to the same items.
    // mnuUnderSet_Click later writes whatever caption is set here.
    mnuUnderSet[0]->setText(gConnVarName);
    mnuUnderSet[1]->setText(gRsVarName);
    mnuUnderSet[2]->setText(gFsoVarName);
    mnuUnderSet[3]->setText(QStringLiteral("."));
}

void AspMemberMenus::mnuUnderSet_Click(int index) {
    // The caption is used as it stands, without DoCaptionReplace, since it is a variable name from
    // the options and not a label with access-key marks. The dot item is recognised by its
    // caption, not by its index, and adds only a blank; a name such as MyConn becomes " MyConn =
    // ".
    gMenuCaption = mnuUnderSet.value(index) ? mnuUnderSet[index]->text() : QString();
    if (gMenuCaption == QLatin1String("."))
        InsertMoves::Write(QStringLiteral(" "));
    else
        InsertMoves::Write(QStringLiteral(" ") + gMenuCaption + QStringLiteral(" = "));
}

void AspMemberMenus::mnuUnderResp_Click(int index) {
    // Items that need a search, a selection or a dot have a case of their own; the others are
    // plain texts from the table in the default branch.
    switch (index) {
    case 0:
        InsertMoves::Write(QStringLiteral(".Write (\"PutDataHere\")\r\n"));
        selectFirst(QStringLiteral("PutDataHere"));
        break;
    case 1: {
        vb::RichTextBox& txt = InsertMoves::Editor();
        // The word Response typed before the menu goes; other text before the caret stays.
        const qsizetype caret = txt.SelStart();
        // The length test keeps the start of the compared stretch from going below zero. With the
        // caret at 20, characters 12 to 19 are compared, in any letter case, and they are removed
        // only when they spell Response.
        if (caret >= 8 &&
            txt.Text().mid(caret - 8, 8).compare(QLatin1String("Response"), Qt::CaseInsensitive) == 0) {
            txt.Select(caret - 8, 8);
            Frame().DeleteSelection();
        }
        // The statement belongs at the top of the page, wherever the menu was opened. The caret
        // was needed for the test above, so it moves only now.
        txt.SetSelStart(0);
        InsertMoves::Write(QStringLiteral("Response.Buffer=true\r\n"));
        selectFirst(QStringLiteral("Response.Buffer=True"));
        InsertMoves::Write(QStringLiteral(" "));
        InsertMoves::Write(QStringLiteral("Response.Buffer=True"));
        // ASPSurround puts its delimiters around the current selection; with nothing selected it
        // would write an empty pair. The statement just written is therefore selected again before
        // the call, giving "<% Response.Buffer=True %>".
        selectFirst(QStringLiteral("Response.Buffer=True"));
        Frame().ASPSurround();
        Frame().RecolorDocument();
        // End of the first line.
        const QString& text = txt.Text();
        // The walk begins only after surrounding and recolouring, as both can change the text or
        // the selection. It stops in front of the line break, or at the end of the text when there
        // is none, so the caret stays on the same line.
        qsizetype end = txt.SelStart();
        while (end < text.size() && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
            ++end;
        txt.SetSelStart(end);
        break;
    }
    case 9:
        InsertMoves::Write(QStringLiteral(".Redirect(\"") + kRedirectAddress + QStringLiteral("\")"));
        // The same constant is written and then searched for, so the sample address is selected
        // and can be typed over.
        selectFirst(kRedirectAddress);
        break;
    case 11:
        Extract::InsertDot();
        break;
    default: {
        // The empty entries at 0, 1 and 9 hold the places of items that have their own case above;
        // without them the later texts would answer to the wrong items. Item 11 also has its own
        // case and needs no entry, being past the end.
        static const FixedText texts[] = {
            {},
            {},
            {".Clear\r\n", 0},
            {".ContentType = \"text/HTML\"\r\n", 0},
            {".Cookies(\"mycookie\")(\"type\") = value\r\n", 0},
            {".Expires = 0\r\n", 0},
            {".Expires = #1/1/2000 00:00:00#", 0},
            {".Expires = Now()-1\r\n", 0},
            {".Flush\r\n", 0},
            {},
            {".End\r\n", 0},
        };
        writeFixed(texts, index);
        break;
    }
    }
}

void AspMemberMenus::mnuUnderRequestContent_Click(int index) {
    // Between the parentheses of Cookies(), between the quotes of the others.
    static const FixedText texts[] = {
        {".Cookies()", 1}, {".Form(\"\")", 2}, {".Querystring(\"\")", 2}, {".ServerVariables(\"\")", 2}};
    // Cookies() has no quotes, so one step back is enough; the others need two, over the quote and
    // the parenthesis.
    writeFixed(texts, index);
    if (index == 3) InsertMoves::Editor().SetFocus();
}
