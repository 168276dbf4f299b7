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

    // Code completion's share of a key press; true when it consumed the key's further handling.
    bool ProcessTxtEditKey(int keyAscii);

    // Marks the document changed when a write under the insertion flag changed the text (so that no edit
    // escapes the save question); run when the write ends.
    void FinishInsert();

    // The caret line and its first position as GetCharPos last computed them.
    qsizetype CaretLine() const { return m_caretLine; }
    qsizetype CaretLineStart() const { return m_caretLineStart; }

private:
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
