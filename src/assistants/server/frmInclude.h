// The include file assistant: one server-side include directive at the caret, of the File kind (a path
// relative to the page) or the Virtual kind (a path from the web root). Browse fills the file name and
// its folder; for the Virtual kind the user removes the part of the folder above the web root.
#pragma once

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"

#include <optional>

class frmInclude : public vb::Form, public vb::DefaultInstance<frmInclude> {
    Q_OBJECT
public:
    frmInclude();

    vb::Frame* fraType;
    vb::OptionButton* optVirtual; // selected
    vb::OptionButton* optFile;
    vb::Label* lblFileName;
    vb::TextBox* txtFileName; // N
    vb::Label* lblDir;
    vb::TextBox* txtDir; // D
    vb::CommandButton* cmdBrowse;
    vb::CommandButton* cmdApply;
    vb::Label* Label3; // the red hint, shown when a Virtual directory is still an absolute path
    vb::CommonDialog cdlEdit;

    // The directive for the boxes' texts; none when a Virtual directory still names a drive or is an
    // absolute path (the user must first remove the part above the web root).
    static std::optional<QString> Directive(bool fileKind, const QString& fileName, const QString& dir);

    // Takes the chosen file's name, path and folder from the open dialog into the directory box.
    void GetFileDir();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void cmdApply_Click();
    void cmdBrowse_Click();
    void optFile_Click();

private:
    QString m_fileTitle;
    QString m_fullPath;
    QString m_folder;        // the chosen file's folder, ending in "/"
    QString m_folderSlashes; // the same with every backslash a slash
};
