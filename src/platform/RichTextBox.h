// The rich-text control of the editor windows and of several dialogs.
//
// Text() holds exactly what was loaded or written: CR LF, a lone CR and a lone LF are three different
// line breaks and all survive. SelStart/SelLength are 0-based positions over Text(), a CR LF counting two.
// A position set between the CR and the LF of a pair means the end of that line (before the CR).
// Colours, boldness, italics and fonts are runs held by this object with the text; format-only changes are
// not text changes and never enter the undo history.
//
// The text lives once, in the on-screen view (a Scintilla editing component), in UTF-8, with every line
// break as written; positions, lines and pieces of the text are read from it through its index of UTF-16
// positions, and Text() is made from it when asked (see there). A character the view cannot hold as
// itself stands in it as a stand-in (ViewUtf8), what it stands for marked over it. The formats live in
// this object (the model), kept in step with the view both ways, so typing, undo, cut and paste in the
// view update the model. The view is given the formats of the lines it is about to show, so colouring a
// whole page costs no more than colouring what shows.
#pragma once

#include "platform/Controls.h"
#include "platform/FileIO.h"
#include "platform/FormatRuns.h"
#include "platform/VbColor.h"
#include "platform/ViewChanges.h"
#include "platform/ViewUtf8.h"

#include <QTextDocument>
#include <Qsci/qsciscintillabase.h>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QTimer;

namespace vb {

class RichTextView;

class RichTextBox : public Control<QWidget> {
public:
    explicit RichTextBox(QWidget* parent = nullptr);
    ~RichTextBox() override;

    // ---- text and selection
    // The whole text, made from the view when first asked and kept in step with every change while
    // readers keep coming back to it: it goes once no one has read it for a while (never inside a modal
    // window's loop), so a page that is only looked at is held once. The reference stays valid as long
    // as this object, but once events run it may read empty: whoever lets events run keeps a copy. Read
    // pieces with TextRange rather than the whole where only a piece is wanted.
    const QString& Text() const;
    // [start, start + length) of the text, clipped, read from the view (no whole text made).
    QString TextRange(qsizetype start, qsizetype length) const;
    // The text's length in UTF-16 units.
    qsizetype TextLength() const { return m_size; }
    // The first place of the ASCII character c in [from, to) of the text, -1 when there is none;
    // LastIndexOfAscii the last. Found in the view's own bytes: no text is made for the search.
    qsizetype IndexOfAscii(char c, qsizetype from, qsizetype to) const;
    qsizetype LastIndexOfAscii(char c, qsizetype from, qsizetype to) const;
    // The whole text as the view holds it: a copy of its bytes, with its stand-ins (ViewUtf8::Utf8Of makes
    // its UTF-8 from it, on any thread). No UTF-16 text is made for it.
    ViewUtf8::Text ViewCopy() const;
    // The view's bytes count their own changes, those the view makes on its own included (halves of a
    // pair joined once the user's edit is done): ViewRevision grows with each. ViewChangeSince(r) is what
    // changed since revision r as a change of the ViewCopy made then, which it brings up to date with the
    // bytes of the stretch changed alone; none when r is too old to tell.
    quint64 ViewRevision() const { return m_viewChanges.Revision(); }
    std::optional<ViewUtf8::Change> ViewChangeSince(quint64 revision) const;
    // Whether the whole text is held beside the view now; ReleaseText lets it go at once (a reader done
    // with a whole page; a reference to it then reads empty).
    bool TextHeld() const { return m_wholeKept; }
    void ReleaseText();
    // The whole text while it is held (else none), for readers of pieces (TextPieces): it does not count
    // as a read, so it keeps the text held no longer than its other readers do.
    const QString* HeldText() const { return m_wholeKept ? &m_whole : nullptr; }
    // The text as the view holds it, in one stretch: UTF-8, a character the view cannot hold as itself
    // standing in as U+FFFD (ViewUtf8), so that it counts as many UTF-16 units as the text. For passes over
    // a whole page that need no UTF-16 copy of it; valid until the text changes.
    QByteArrayView ViewBytes() const;
    // The view keeps its free room for typing where its last edit or whole read (ViewBytes) left it: at
    // the page's end once loaded. This moves it to the start of the caret's line, where a page just opened
    // is typed into first, so that the first key moves no text. Nothing is reported: the text is as it was.
    void KeepRoomAtCaret();
    // Replaces everything: formats dropped, caret to 0, undo history emptied; raises Change and SelChange.
    void SetText(const QString& text);
    void SetText(QString&& text); // the same, the text taken over rather than copied
    // Each stretch (start, length: ascending, not overlapping, within the text) replaced by `with`, as
    // one step of the history that Undo takes back whole (text, formats and selection) and Redo writes
    // again; the history before it stays. The new text of each stretch is plain; the rest keeps its
    // formats, as a write does (WrittenSince then tells a colouring which stretches to colour again); the
    // selection stays where it was, moved with the text around it (into a stretch: after its new text).
    // The view changes only where the text does, so a page with thousands of hits is not loaded into the
    // view again. Raises Change, then SelChange.
    struct Stretch {
        qsizetype start = 0;
        qsizetype length = 0;
    };
    void SetTextReplacing(const std::vector<Stretch>& stretches, const QString& with);
    // The same with a text of its own for each stretch.
    struct Replacement {
        qsizetype start = 0;
        qsizetype length = 0;
        QString with;
    };
    void SetTextReplacing(const std::vector<Replacement>& replacements);
    // Every change of the text counts: Revision() grows with each. ChangedFrom(r) is the first position
    // that a change since revision r touched (the text before it is as it was then): Text().size() when
    // nothing changed, 0 when r is too old to tell. Lets a reader keep what it learnt of the text.
    quint64 Revision() const { return m_revision; }
    qsizetype ChangedFrom(quint64 revision) const;
    // The stretch of the text that the changes since revision r wrote over: before it and after it the
    // text is as it was then (the part after it moved as a whole). Empty, at the end, when nothing
    // changed; none when r is too old to tell.
    std::optional<Stretch> ChangedSince(quint64 revision) const;
    // The same as stretches: the one ChangedSince gives, or, when the one change since revision r was a
    // replacement of many stretches (SetTextReplacing), the new text of each, where it stands now; then
    // writtenOver (when given) takes what they held before, one after the other (else it is emptied).
    // None when r is too old to tell.
    std::optional<std::vector<Stretch>> WrittenSince(quint64 revision, QString* writtenOver = nullptr) const;
    // When the one change since revision r was a replacement of many stretches: the length each stretch
    // had before it, in the order WrittenSince gives them. None otherwise.
    std::optional<std::vector<qsizetype>> LengthsBeforeSince(quint64 revision) const;
    qsizetype SelStart() const;
    // Error 380 below 0; beyond the end clamps to the end. Collapses the selection.
    void SetSelStart(qsizetype pos);
    qsizetype SelLength() const;
    void SetSelLength(qsizetype length);
    QString SelText() const;
    // Replaces the selection and leaves the caret after the new text, raising Change then SelChange.
    // The new text takes the format of the selection it replaces (or, with none, of the character before
    // the caret), with the pending format over it: what the Sel... setters set with nothing selected since
    // the last write or the last caret move by the user. Caret moves by code keep it.
    void SetSelText(const QString& text);
    void Select(qsizetype start, qsizetype length);

    // ---- character formats of the selection (or, with no selection, of the text written next)
    OleColor SelColor() const;
    void SetSelColor(OleColor color);
    void SetSelColor(const QString& colorText); // "&H8F8950", "255", "&H80000018"
    bool SelBold() const;
    void SetSelBold(bool on);
    bool SelItalic() const;
    void SetSelItalic(bool on);
    bool SelUnderline() const;
    void SetSelUnderline(bool on);
    QString SelFontName() const;
    void SetSelFontName(const QString& name);
    double SelFontSize() const;
    void SetSelFontSize(double points);
    // The whole text takes the font (an empty name or a size of 0 leaves that one as it is), as a
    // selection of all of it would with SetSelFontName and SetSelFontSize, but nothing is selected: the
    // caret and the selection stay. An empty text keeps it for what is written next.
    void SetTextFont(const QString& name, double points);

    // The control's font (the view's default).
    QString FontName() const;
    void SetFontName(const QString& name);
    double FontSize() const;
    void SetFontSize(double points);

    // ---- reading formats (tests and printing)
    struct FormatRun {
        qsizetype start = 0;
        qsizetype length = 0;
        OleColor color = 0;
        bool bold = false;
        bool italic = false;
        bool operator==(const FormatRun&) const = default;
    };
    OleColor ColorAt(qsizetype pos) const;
    bool BoldAt(qsizetype pos) const;
    bool ItalicAt(qsizetype pos) const;
    // Runs of equal colour and boldness over [start, start + length); line breaks join the runs around them.
    QList<FormatRun> Runs(qsizetype start = 0, qsizetype length = -1) const;

    // ---- whole-document colouring
    // One stretch of ApplyColorRuns, in the positions SelStart counts.
    struct ColorRun {
        qsizetype start = 0;
        qsizetype length = 0;
        OleColor color = 0;
        bool bold = false;
    };
    // Colours many stretches of the text in one pass, for passes over a whole page (hundreds of thousands
    // of runs): each run's characters take its colour and boldness, nothing else. Runs come in ascending
    // order and do not overlap (error 5 otherwise); a run reaching past the end is cut there. With
    // resetFirst every character first becomes plain black text, losing every other format (fonts,
    // italics), exactly as assigning Text again would leave it, but the text, the selection and the undo
    // history stay. Raises neither Change nor SelChange.
    // The view draws the new formats as lines show. On a large page (over 64 K characters) the runs are
    // indexed for editing in idle time, or at the first edit; every member answers at once.
    void ApplyColorRuns(const std::vector<ColorRun>& runs, bool resetFirst);
    // ApplyColorRuns(runs, true) with the runs handed over one by one as produce finds them (it calls its
    // argument with each), so that a page's runs are never all held in a list. A run out of order raises
    // error 5 once produce has returned; the runs before it stay.
    using ColorRunSink = std::function<void(const ColorRun&)>;
    void ApplyColorRunsAsFound(const std::function<void(const ColorRunSink&)>& produce);
    // Whether the runs of the last ApplyColorRuns are still to be indexed for editing.
    bool ColoursPending() const { return !m_runs.Indexed(); }
    // ApplyColorRuns with resetFirst over [start, end) alone: those characters become plain black text and
    // take the runs (within the stretch, ascending, not overlapping; error 5 otherwise); the rest keeps
    // every format it has.
    void RecolorStretch(qsizetype start, qsizetype end, const std::vector<ColorRun>& runs);
    // RecolorStretch over many stretches at once (ascending, not overlapping), in one walk over the
    // formats: each takes the next `runs` of the list, in order.
    struct RecolouredStretch {
        qsizetype start = 0, end = 0;
        size_t runs = 0;
    };
    void RecolorStretches(const std::vector<RecolouredStretch>& stretches, const std::vector<ColorRun>& runs);
    // Grows with every change of formats that is not a write of text (the Sel... setters over a selection,
    // the colouring passes; not the control's own font laid over characters, which shows as before):
    // with Revision, tells a reader whether the formats it gave still stand.
    quint64 FormatRevision() const { return m_formatRevision; }

    // ---- view
    // 0: lines wrap at the control's edge; anything else: lines do not wrap.
    int RightMargin() const { return m_rightMargin; }
    void SetRightMargin(int twips);
    bool Locked() const;
    void SetLocked(bool on);
    QString FileName;

    // Loads a file as plain text (UTF-16 by its BOM, else UTF-8 when valid, else Windows-1252; a BOM is
    // kept for the save) and sets FileName. Error 53 or 75 with the path and the reason.
    void LoadFile(const QString& path);
    // Writes Text() as plain text in the encoding it was loaded in (new text: UTF-8), atomically: a failed
    // save leaves the old file whole; a character the encoding cannot hold fails it (error 75, nothing
    // written). format 1 (text) is the only one written. With unchangedSince, the file is replaced only
    // while it still has that stamp, checked at the last moment of the write (error 75 otherwise, the
    // file left as it is).
    void SaveFile(const QString& path, int format = 1, const FileIO::DiskStamp* unchangedSince = nullptr);
    FileIO::Encoding Encoding() const { return m_encoding; }
    // True when the file at path exists and is not as this box last loaded or saved it (another program
    // wrote, replaced or touched it since). A path this box never loaded or saved counts as unchanged.
    bool ChangedOnDisk(const QString& path) const;
    // How the file at path stood when this box last loaded or saved it; none for a path it never did.
    std::optional<FileIO::DiskStamp> DiskStampOf(const QString& path) const;
    // The file path led to then (FileIO::ReplacedFile: its symlinks followed); none for a path it never
    // loaded or saved.
    std::optional<QString> DiskFileOf(const QString& path) const;
    // A tab in the view is this many characters of the box's font wide.
    static constexpr int kTabCharacters = 4;
    qreal TabWidth() const;
    // The document's own line break ("\r\n", "\n" or "\r"): what pasted text and whole-text passes write.
    const QString& LineBreak() const { return m_break; }
    void SetEncoding(FileIO::Encoding e) { m_encoding = e; }

    // Line of a position (0-based, counting CR LF, CR and LF breaks) and first position of a line (-1 past
    // the last line).
    qsizetype GetLineFromChar(qsizetype pos) const;
    qsizetype LineIndex(qsizetype line) const;
    qsizetype LineCount() const;
    // Top-left of the character at pos, and the caret rectangle, in pixels relative to this control.
    QPoint PosFromChar(qsizetype pos) const;
    QRect CaretRect() const;
    qsizetype CharFromPos(const QPoint& pixels) const;
    void ScrollToCaret();
    // Draws what has changed now rather than when the event loop comes to it, so that it is on screen
    // before what the caller shows next (a message box over the view). Nothing while the view is frozen.
    void Refresh();

    // ---- edit commands
    // Whether Undo (Redo) would change the text.
    bool CanUndo() const { return !m_undo.empty() && !Locked(); }
    void Undo();
    bool CanRedo() const { return !m_redo.empty() && !Locked(); }
    void Redo();
    void Cut();
    void Copy() const;
    void Paste();
    void SelectAll();

    // The edits made between BeginHistoryStep and its EndHistoryStep are one step of the history: Undo
    // takes them back together and Redo writes them again together. Steps nest; the outermost one counts.
    void BeginHistoryStep();
    void EndHistoryStep();

    // Freezes the view for a whole-document pass: no repaint until the last scope ends.
    bool Frozen() const { return m_frozen > 0; }
    class FreezeScope {
    public:
        explicit FreezeScope(RichTextBox& box);
        ~FreezeScope();
        FreezeScope(const FreezeScope&) = delete;
        FreezeScope& operator=(const FreezeScope&) = delete;

    private:
        RichTextBox& m_box;
    };

    // Events (besides those of every control): the text changed; the caret or selection moved.
    Event Change;
    Event SelChange;

    // The view (its own document holds the text and the styles that show the formats).
    QsciScintillaBase* view() const;
    // The text as a document whose characters carry every format (printing): a copy made on each call,
    // owned by the control and valid until the next call or the next SetText.
    QTextDocument* document() const;

    // Model <-> view positions: the view counts the bytes of its UTF-8 text (exposed for tests).
    qsizetype ToView(qsizetype modelPos) const;
    qsizetype ToModel(qsizetype viewPos) const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class RichTextView;
    class ViewWrite;
    class ViewLoad;
    // The keys of colour runs' formats (plain but for a colour and boldness), given in turn.
    class RunKeys;
    void fitTabWidth();
    void applyFont(const QFont& f);
    // A character format of the model: the table of them grows as formats are used and never shrinks,
    // so that a key stays valid in the undo history.
    struct CharFmt {
        OleColor color = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        QString family;  // empty: the control's font
        double size = 0; // 0: the control's size
        bool operator==(const CharFmt&) const = default;
    };
    // What a Sel... setter changes; the rest stays as it is.
    struct FmtChange {
        std::optional<OleColor> color;
        std::optional<bool> bold, italic, underline;
        std::optional<QString> family;
        std::optional<double> size;
        void merge(const FmtChange& later);
        CharFmt applied(CharFmt f) const;
    };
    struct UndoEntry {
        qsizetype pos = 0;
        QString removed;
        std::vector<FormatRuns::Piece> removedFormats;
        QString inserted;
        bool typed = false;
        // A step over many stretches (Replace All), when parts is not empty: where each stretch stood in
        // the text before the step, with its length then and after (removed holds the texts it had, one
        // after the other); the formats of the whole text and the selection before the step.
        struct Part {
            qsizetype pos = 0, removed = 0, inserted = 0;
        };
        std::vector<Part> parts = {};
        std::optional<FormatRuns> pageFormats = std::nullopt;
        qsizetype selStart = 0, selEnd = 0;
        // Undone (redone) together with the entry beneath it: both belong to one history step.
        bool withPrevious = false;
    };

    int keyOf(const CharFmt& f);
    const CharFmt& fmtOf(int key) const { return m_fmts[static_cast<size_t>(key)]; }
    bool isBreak(qsizetype pos) const;
    // Whether [a, b) is a few line breaks, none of them the end of the last write: between two colour
    // runs they take the key of the one before (they show no format), and runs of one key become one.
    bool joinsRuns(qsizetype a, qsizetype b) const;
    int keyAt(qsizetype pos) const;      // a line break has the plain format
    int keyAtCaret(qsizetype pos) const; // the format a write at pos takes without a pending one
    int keyForWrite(qsizetype a, qsizetype b) const;
    CharFmt selectionFmt() const;
    void applyFormat(const FmtChange& change);
    void applyFormat(const FmtChange& change, qsizetype a, qsizetype len);
    void resetPending();

    void setWholeText(QString&& text, qsizetype utf8Bytes = -1); // utf8Bytes: its length in UTF-8, if known
    void loadWholeText(QString&& text, qsizetype utf8Bytes);
    void startNewText(); // what every new text begins with, before it reaches the view
    // The text of stretch i of a replacement of many stretches.
    using StretchText = std::function<QStringView(size_t)>;
    QString takeReplaced(const std::vector<Stretch>& stretches, const StretchText& textOf, qsizetype newSize);
    void replaceStretches(const std::vector<Stretch>& stretches, const StretchText& textOf,
                          qsizetype newSize);
    void applyPageStep(UndoEntry entry, std::vector<UndoEntry>& into);
    // ownFormats: the step brought the page's formats back with its text (see WroteOwnFormat); else the
    // formats outside the stretches written stayed.
    void pageStepDone(qsizetype selStart, qsizetype selEnd, bool ownFormats);
    void colorRunsGiven(qsizetype firstChanged);
    void setTextDone();
    void takeBreakStyle();
    void textChanged(qsizetype from, qsizetype to); // [from, to) of the new text is what was written
    void replaceModel(qsizetype a, qsizetype b, const QString& inserted,
                      const std::vector<FormatRuns::Piece>& formats, bool recordUndo);
    void loadView(const QString& text, qsizetype utf8Bytes = -1);
    // An edit of the view: [from, to) of its positions as they stand, replaced by bytes.
    struct ViewEdit {
        qsizetype from = 0, to = 0;
        QByteArray bytes;
        std::vector<ViewUtf8::StandIn> standIns; // those of bytes
        bool pairsChange = false; // it parts a CR LF pair around it or makes one (told from the model)
    };
    // The view's edits for the model's text with each stretch i replaced by textOf(i), taken before the
    // model changes; each is made after the ones before it have moved what follows them.
    std::vector<ViewEdit> viewEdits(const std::vector<Stretch>& stretches, const StretchText& textOf) const;
    // The same edits, each handed to take as it is found (taken before the model changes too); joinNear:
    // neighbours a little apart, one line break at most between, are one edit (what lies between rewritten).
    void forEachViewEdit(const std::vector<Stretch>& stretches, const StretchText& textOf,
                         const std::function<void(const ViewEdit&)>& take, bool joinNear = false) const;
    ViewEdit viewEdit(qsizetype a, qsizetype b, const QString& inserted) const; // [a, b) of the model
    // repairLater: set when the view's index of line positions is to be made anew (else it is, at once).
    void replaceInView(const ViewEdit& edit, bool* repairLater = nullptr);
    void writeInView(qsizetype viewFrom, qsizetype viewTo, const ViewEdit& edit); // the edit alone
    // The bytes of the longest line that holds a part of [from, to) of the model's text, the lines up to
    // `measuredTo` left out (they were measured already); measuredTo takes the end of the last line read.
    // With ascii, the text is ASCII alone (a byte a unit).
    qsizetype longestLineAround(qsizetype from, qsizetype to, qsizetype& measuredTo, bool ascii) const;
    // After an edit of the view that wrote inserted at viewAt (nothing: a removal), the view's memory of
    // measured pieces widened for the longest line it made.
    void fitMeasuredPiecesAfter(qsizetype viewAt, QByteArrayView inserted);
    long sci(unsigned int msg, unsigned long wParam = 0, long lParam = 0) const;
    qsizetype toViewRaw(qsizetype modelPos) const;
    bool pairAt(qsizetype viewPos) const; // between the CR and the LF of a pair
    void repairLineIndex();
    // The view's index of each line's first UTF-16 position is made only once a byte of a character of
    // more than one enters the view: until then a byte is a unit, and the view's own line starts serve
    // (the index costs a word a line, for as long as the page is open).
    void indexUnitsFor(QByteArrayView bytes);
    void indexUnits();
    long unitLineStart(long line) const;   // the first UTF-16 position of the line
    long lineOfUnit(qsizetype unit) const; // the line of a UTF-16 position
    bool lineOfSingleBytes(long line) const;
    QString inDocumentStyle(const QString& text) const;
    void onViewModified(int pos, int type, const char* text, int length);
    // Keys typed in the view (text, a line break, Backspace, Delete) are written through the model, with
    // the view's change notices off: each notice costs the view time in step with the page. False when the
    // view places the key itself (several or rectangular selections, overtype).
    bool typeInView(const QString& text);
    bool deleteInView(bool back);
    bool oneStreamSelection() const;
    void writeTyped(qsizetype a, qsizetype b, const QString& inserted);
    void recordTyped(UndoEntry entry);
    void viewEdited();
    void viewEventDone();
    void rejoinHalvesInView();
    void beginInputMethod(bool composing);
    void endInputMethod(bool composing);
    void emitSelChangeIfMoved(bool force);
    void applyUndo(UndoEntry entry, std::vector<UndoEntry>& into);
    // Takes the top step of from back (an entry, with those joined to it), its reverse going onto into.
    void applyHistoryStep(std::vector<UndoEntry>& from, std::vector<UndoEntry>& into);
    void setViewSelection(qsizetype viewStart, qsizetype viewEnd);

    // ---- the view shows the model's formats: styles for the formats in use, made on first use
    int styleOf(int key);
    void configureStyle(int style, const CharFmt& f);
    // Gives a style its twins (see kMeasuredPiece) while the table has room for them.
    void makeTwins(int style, const CharFmt& f);
    // Returns the bytes it styled.
    qsizetype styleView(qsizetype viewFrom, qsizetype modelFrom, qsizetype modelTo);
    void styleWritten(qsizetype viewFrom, qsizetype modelFrom, qsizetype modelTo);
    void styleRange(qsizetype viewFrom, qsizetype viewTo);
    void onStyleNeeded(qsizetype viewTo);
    std::pair<qsizetype, qsizetype> shownRange() const;
    void styleStandIns(qsizetype viewFrom, qsizetype viewTo);
    void ensureStyled(qsizetype viewFrom, qsizetype viewTo);
    void styleShown();
    void markStale(qsizetype modelFrom);
    void repaintView();
    void repaintView(qsizetype modelFrom, qsizetype modelTo);

    // ---- the text, read from the view (RichTextStore.cpp)
    // The view position of the character at p, and whether p stands between the halves of a surrogate
    // pair (the position is then the pair's).
    std::pair<qsizetype, bool> viewOf(qsizetype p) const;
    char16_t unitAt(qsizetype p) const; // 0 outside the text
    QString textRange(qsizetype a, qsizetype b) const;
    const QString& whole() const;
    // The view's bytes [from, to) as text, the stand-ins given back as what they stand for.
    QString viewText(qsizetype from, qsizetype to) const;
    // The view's bytes [from, to) in the parts that lie on either side of its gap (where it edits), each
    // handed to look (its first position and its bytes) until look returns true.
    void forEachViewPart(qsizetype from, qsizetype to, bool backwards,
                         const std::function<bool(qsizetype, QByteArrayView)>& look) const;
    void giveStandInsBack(QString& text, qsizetype viewFrom, QByteArrayView bytes) const;
    // The marked stand-ins of the view's bytes [from, to), their places counted from `from`.
    std::vector<ViewUtf8::StandIn> standInsIn(qsizetype from, qsizetype to) const;
    // After bytes for text were written at viewFrom: what its stand-ins stand for is marked over them.
    void markStandIns(qsizetype viewFrom, qsizetype bytes, const std::vector<ViewUtf8::StandIn>& standIns);
    // The text changed: [a, b) became inserted (its length given when the text is not at hand).
    void textEdited(qsizetype a, qsizetype b, const QString& inserted);
    void wholeDropLater() const;
    void dropWholeIfUnread();
    void keepWhole(QString&& text); // text is the whole text as the view now holds it
    void giveBackLater();

    // The hidden indicator over each stand-in of the view, its value what the stand-in stands for.
    static constexpr int kStandInIndicator = 9;
    qsizetype m_size = 0;
    mutable QString m_whole;          // the whole text, while m_wholeKept
    mutable bool m_wholeKept = false; // it is in step with the view
    mutable bool m_wholeRead = false; // it was read since the last look
    bool m_giveBack = false;          // memory freed by a large text's first work goes back when it ends
    QTimer* m_wholeTimer = nullptr;
    bool m_anyStandIn = false;   // the view may hold a marked stand-in
    bool m_unitsIndexed = false; // the view keeps its index of UTF-16 positions
    quint64 m_revision = 0;
    quint64 m_formatRevision = 0;
    struct TextChange {
        quint64 revision;
        qsizetype from; // the first position written
        qsizetype kept; // the characters after what was written
    };
    std::vector<TextChange> m_changes; // the last changes
    ViewChanges m_viewChanges;         // the last changes of the view's bytes
    // The view's bytes [from, from + removed) replaced by inserted bytes.
    void noteViewChange(qsizetype from, qsizetype removed, qsizetype inserted);
    // The view's copy of [from, to) of its bytes, with its stand-ins.
    ViewUtf8::Text viewPiece(qsizetype from, qsizetype to) const;
    // The stretches the last replacement of many stretches wrote, where they stand after it.
    struct StretchesWritten {
        quint64 revision = 0;
        std::vector<Stretch> stretches;
        QString over;                       // what they held before, one after the other
        std::vector<qsizetype> overLengths; // the length of each in over
    };
    StretchesWritten m_stretchesWritten;
    QString m_break = QStringLiteral("\r\n");
    FormatRuns m_runs;
    std::vector<CharFmt> m_fmts;
    // The view's style of each format key (-1: none yet); a key whose colour the styles cannot hold
    // shows it through an indicator over its text.
    std::vector<int> m_keyStyle;
    std::vector<bool> m_keyByIndicator;
    int m_stylesUsed = 1; // style 0 is plain text
    // Stretches of the view (ascending, all before where its styling stands) whose lines have not shown
    // since the view passed them: they keep the styles they had until they show.
    std::vector<std::pair<qsizetype, qsizetype>> m_standIns;
    QTimer* m_indexTimer = nullptr;
    mutable std::unique_ptr<QTextDocument> m_formattedCopy;
    RichTextView* m_view;
    int m_syncing = 0;
    int m_frozen = 0;
    FmtChange m_pending;
    bool m_hasPending = false;
    qsizetype m_breakWriteEnd = -1; // where the last write ended, when it ended in a line break
    // An edit the user made in the view: the text it removed (known before the view removes it) and
    // whether Change is still to be raised once the view's event is over.
    struct ViewRemoval {
        qsizetype a = 0, b = 0;
        int key = 0;
        bool partsPair = false;
        QString text; // what it removes, read before the view removes it
    };
    std::optional<ViewRemoval> m_viewRemoval;
    std::optional<ViewRemoval> m_viewRemoved; // the last removal of this event, for a write in its place
    bool m_viewChanged = false;
    // The view has begun an edit of its own (a delete key of its own, a drop) that the model follows
    // only once it is done: until then the view's styles are not given, nor its positions counted.
    bool m_viewAhead = false;
    std::vector<qsizetype> m_joinedHalves; // where the view's edits of this event joined two halves of a pair
    bool m_composing = false;              // the view's edits are text being composed, not yet written
    int m_rightMargin = 0;
    FileIO::Encoding m_encoding = FileIO::Encoding::Utf8;
    QString m_diskPath; // the file last loaded or saved, the file its name led to and how it stood then
    QString m_diskFile;
    FileIO::DiskStamp m_diskStamp;
    std::vector<UndoEntry> m_undo, m_redo;
    int m_historyDepth = 0;    // open history steps
    size_t m_historyStart = 0; // the entries of m_undo before the outermost open step
    qsizetype m_lastSelStart = -1, m_lastSelLength = -1;
};

// Lets pending window events run (the runtime's DoEvents).
void DoEvents();

} // namespace vb
