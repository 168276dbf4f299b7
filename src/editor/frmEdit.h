// The editor window: one document, its source view txtEdit, its preview and its document record.
// Every assistant, menu command and pane writes into the active window's txtEdit.
#pragma once

#include "editor/clsDocument.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/RichTextBox.h"
#include "platform/WebBrowser.h"

#include <memory>

class frmEdit : public vb::Form {
    Q_OBJECT
public:
    frmEdit();
    ~frmEdit() override;

    // ---- controls
    vb::TabControl* sstabEdit;
    vb::RichTextBox* txtEdit;
    // The preview's browser, made when the preview first needs it.
    vb::WebBrowser* webPreview();
    vb::Label* lblPos;

    // The document record; created on demand whenever it is used while empty.
    clsDocument& objDocument();
    bool HasDocument() const { return m_document != nullptr; }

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
    void ConvertList();    // "1.&#9;" items ended by "<P>" to one-item ordered lists
    void ExtToHtml();      // selection (or all): accented Latin-1 letters to "&#n;"
    void HTMLtoExt();      // the reverse
    void ReHighlight();    // selects what was written since gSavedSelStart
    void GoToLineNumber(); // caret to the start of the line typed in the Go To dialog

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

    // Code completion's share of a key press; true when it consumed the key's further handling.
    bool ProcessTxtEditKey(int keyAscii);

    // Marks the document changed when a write under the insertion flag changed the text (so that no edit
    // escapes the save question); run when the write ends.
    void FinishInsert();

    // The caret line and its first position as GetCharPos last computed them.
    qsizetype CaretLine() const { return m_caretLine; }
    qsizetype CaretLineStart() const { return m_caretLineStart; }

private:
    void ShellOpen(const QString& target);
    void ShowPreview();
    QWidget* m_previewPage = nullptr;
    vb::WebBrowser* m_webPreview = nullptr;
    std::unique_ptr<clsDocument> m_document;
    qsizetype m_caretLine = 0;
    qsizetype m_caretLineStart = 0;
    bool m_previewBusy = false;
    bool m_changedUnderInsert = false;
};

namespace HTMLModule {
// A new editor window for the file panes: created, shown as the active child, coloured when automatic
// colouring is on, with the editor font as the typing font.
void OpenNewEditorWindow();
} // namespace HTMLModule
