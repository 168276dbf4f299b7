// The editor window: one document, its source view txtEdit, its preview and its document record.
// Every assistant, menu command and pane writes into the active window's txtEdit.
#pragma once

#include "editor/EditorMenus.h"
#include "editor/clsDocument.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/ListView.h"
#include "platform/RichTextBox.h"
#include "platform/WebBrowser.h"
#include "writing/Colouring.h"

#include <memory>

namespace mdlContext {
class TextPlaces;
}

class QTimer;

class PageRecovery;
class clsIntellisenseMain;

// The de-duplicated completion list the choice list shows (pairs of a kind marker and a name).
extern QString gCommaList;

class frmEdit : public vb::Form {
    Q_OBJECT
public:
    frmEdit();
    ~frmEdit() override;

    // The editor window a text box belongs to; error 91 when it belongs to none.
    static frmEdit& Of(vb::RichTextBox& box);

    // ---- controls
    vb::TabControl* sstabEdit;
    vb::RichTextBox* txtEdit;
    // The preview's browser, made when the preview first needs it.
    vb::WebBrowser* webPreview();
    vb::Label* lblPos;

    // The document record; created on demand whenever it is used while empty.
    clsDocument& objDocument();
    bool HasDocument() const { return m_document != nullptr; }
    // What the last whole-document colouring of txtEdit left (kept by the frame's colouring).
    Colouring::Given Coloured;

    // ---- public operations called on the active window by name
    void GetCharPos(vb::RichTextBox& txt, vb::Label& label);
    void InsertVis();
    void InsertInvis();
    void FormatVis();
    void FormatInvis();
    void doResize();
    // The preview (tab 1) and its refresh.
    void SetTab();
    void DoRefresh();
    void sstabEdit_Click(int PreviousTab);

    // ---- text transforms, Latin-1 conversion and go to line [colouring]
    // Each pass is computed over the whole text (or the selection) in memory and written back once.
    void ConvertText(); // plain text to an HTML page, then recoloured
    void DoTags();      // selection: "<" and ">" to "&lt;" and "&gt;"
    void DoClean13();   // a lone CR to CR LF
    void DoSearchTab(); // CR TAB to CR LF
    void DoSearch3();   // CR "<" to "<"
    void AlphaToNum();  // selection: the single quotes beside double quotes removed
    void Cleanup(); // upper-case list tags on lines of their own; the text is written only when it changes
    // Whether Cleanup would change anything that reaches into [from, to), or into any of the stretches.
    bool CleanupFinds(qsizetype from, qsizetype to) const;
    bool CleanupFinds(const std::vector<vb::RichTextBox::Stretch>& stretches) const;
    void ConvertList();    // "1.&#9;" items ended by "<P>" to one-item ordered lists
    void ExtToHtml();      // selection (or all): accented Latin-1 letters to "&#n;"
    void HTMLtoExt();      // the reverse
    void ReHighlight();    // selects what was written since gSavedSelStart
    void GoToLineNumber(); // caret to the start of the line typed in the Go To dialog

    // ---- script text commands (frmEdit_Script.cpp)
    void doResponseWrite();
    void DoQuotes();
    void removeComments();
    void DoPutIDNameHere();
    void UnASPComment();
    // ---- menus at the caret (frmEdit_Menus.cpp)
    void DoSVPopup();
    void DoFormatDateTime();
    void DoCursors();
    void DoCaptionReplace();
    void DoVars();
    // Where a menu at the caret opens, in global pixels: 125 twips right of and 200 twips below the top
    // left corner of the caret's character.
    QPoint CaretMenuPosition() const;

    // ---- events
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

    void txtEdit_Change();
    void txtEdit_SelChange();
    void txtEdit_Click();
    void txtEdit_KeyDown(int& KeyCode, int Shift);
    void txtEdit_KeyPress(int& KeyAscii);
    void txtEdit_KeyUp(int& KeyCode, int Shift);
    void txtEdit_MouseDown(int Button, int Shift, float X, float Y);
    void txtEdit_MouseUp(int Button, int Shift, float X, float Y);

    // ---- code completion (frmEdit_Completion.cpp)
    // The choice list and its kind icons: 1 event, 2 method, 3 property, 4 tag, 5 object, 6 value,
    // 7 collection.
    vb::ListView* lstChoice;
    vb::ImageList ImageList1;

    // Code completion's share of a typed character (never changed: the source view types it afterwards);
    // true when the key handler is to stop there.
    bool ProcessTxtEditKey(int keyAscii);
    // True when the text from the caret on closes the open tag already ("</name>" or ">" ahead).
    bool IsTagClosedAhead();

    // Shows the dispatcher's strElements: a lone item is written at once, a list pops up at the caret.
    void ShowChoiceMenu();
    // Fills the list with a list of kind and name pairs (as gCommaList holds them) and sizes it.
    void FillChoiceList(const QString& commaList);
    void PlaceChoiceList();
    void ShowChoiceList();
    // Hides and empties the list and gives the focus back to the source view.
    void EndIt();
    void InsertChosenItem();
    void WriteEmptyQuotes();
    void WriteStringArgument();
    bool IsCompletionKeyForKind(int icon, int keyAscii) const;
    void lstChoice_KeyPress(int& KeyAscii);
    void lstChoice_DblClick();
    void lstChoice_LostFocus();

    // The caret context routines over txtEdit's text and caret (see mdlContext).
    qint16 GetContext(qint32 position, qint16 key);
    void GetPreviousStatement();
    qint32 CheckInScriptTag(qint32 position);
    qint16 CheckDotNetInlineContext(qint32 position, qint16 key);
    qint16 CheckDotNetDirectiveContext(qint32 scriptStart, qint32 position);
    void GetNameSpaces();
    void GetInlineNameSpaces();

    // The window's completion dispatcher (null before the load and after the close). Its switches follow
    // the kind of document, judged by the file name: ASP.NET pages and controls, VB or C# code files, or
    // anything else (classic ASP and HTML). A window whose file changes kind gets a new dispatcher at the
    // next trigger key.
    clsIntellisenseMain* CompletionDispatcher() const { return m_intel.get(); }
    // Makes before the first trigger key what completion would make on it: the dispatcher for the file's
    // kind at once, the places of script tags and server-script blocks in the text a piece at a time
    // while the program waits for input, then the list of tags, the patterns of the context routines
    // and the choice list's first measuring and drawing.
    void PrepareCompletion();
    // The places of "script" and "%" that the context routines read, kept in step with the text (none
    // before completion first needs them).
    const mdlContext::TextPlaces* ScriptPlaces() const { return m_textPlaces.get(); }

    // Marks the document changed when a write under the insertion flag changed the text (so that no edit
    // escapes the save question); run when the write ends.
    void FinishInsert();

    // The caret line and its first position as GetCharPos last computed them.
    qsizetype CaretLine() const { return m_caretLine; }
    qsizetype CaretLineStart() const { return m_caretLineStart; }

    // The page's recovery copy, kept while it has unsaved edits.
    PageRecovery& Recovery() { return *m_recovery; }

signals:
    // What the frame shows of this window, told as it changes; the frame connects when it shows the
    // window. The caret's line and column (lblPos) changed.
    void CaretLineChanged(frmEdit* sender);
    // What the commands can act on may have changed (a selection made, a window closing).
    void CommandStatesChanged(frmEdit* sender);
    // One of the frame's menus pops up at a global position; returns when it closes.
    void MenuRequested(frmEdit* sender, EditorMenu menu, QPoint at);
    void MenuItemsShown(frmEdit* sender, EditorMenuItems items, bool on);
    // The window became the active one.
    void Activated(frmEdit* sender);
    // The window shows its other tab (Source or Preview).
    void TabChanged(frmEdit* sender);
    // The window is being destroyed (sent from its destructor: the pointer names it, nothing more).
    void Closed(frmEdit* sender);

private:
    void ShellOpen(const QString& target);
    void ShowPreview();
    QWidget* m_previewPage = nullptr;
    vb::WebBrowser* m_webPreview = nullptr;
    void SetupChoiceList();
    void createDispatcher();
    void ensureDispatcherKind();
    clsIntellisenseMain& dispatcher(); // error 91 without one
    std::unique_ptr<clsIntellisenseMain> m_intel;
    QString m_intelKind;
    // The places of "script" and "%" in the text, kept between keys (the context routines read them).
    std::unique_ptr<mdlContext::TextPlaces> m_textPlaces;
    quint64 m_textPlacesRevision = 0;
    qsizetype m_textPlacesSize = 0;                                 // the text's length at that revision
    mdlContext::TextPlaces& textPlaces(const vb::TextPieces& text); // brought in step with the text
    QTimer* m_placesTimer = nullptr;
    QTimer* m_choiceTimer = nullptr; // the choice list made ready once typing pauses
    void preparePlaces();
    void placesFollowEdit();
    bool m_choiceListPrepared = false;
    void prepareChoiceList();
    bool m_endingList = false;
    // What the user has typed into the page while the choice list showed, which the list follows.
    QString m_choiceTyped;
    // A key the choice list passes on while it stays open: typed by the source view, past completion.
    bool m_typingPastCompletion = false;
    // The entry (1-based) that what was typed leads to: one equal to it, else the first that begins
    // with it, case ignored; 0 when none does.
    int choiceFor(const QString& typed);
    void highlightChoice(int index);
    // The key as the source view's own, handled at once: through the window's key handling, or typed
    // past completion while the list stays open.
    void typeInSource(int keyAscii, bool pastCompletion = false);

    std::unique_ptr<PageRecovery> m_recovery;
    std::unique_ptr<clsDocument> m_document;
    qsizetype m_caretLine = 0;
    qsizetype m_caretLineStart = 0;
    bool m_previewBusy = false;
    bool m_changedUnderInsert = false;
};
