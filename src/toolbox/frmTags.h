// The Tags tab of the docked toolbox: the tree of tags and snippets, whose double-clicked node goes to
// the tag tree's dispatcher, and two buttons that open or close every branch at once.
#pragma once

#include "platform/ControlArray.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/ImageList.h"
#include "platform/TreeView.h"

class frmEdit;

class frmTags : public vb::Form, public vb::DefaultInstance<frmTags> {
    Q_OBJECT
public:
    frmTags();

    vb::TreeView* TreeTag;
    vb::PictureBox* Picture1; // the strip along the bottom that holds the two buttons
    // 0 ">" opens every branch, 1 "<" closes every branch.
    vb::ControlArray<vb::CommandButton> cmdExpandCollapse{QStringLiteral("cmdExpandCollapse")};
    vb::ImageList imlSmallIcons;

    // Reloads the user-defined combinations from the settings and builds the whole tree again: every
    // branch closed, no node selected.
    void DoNodes();

    void Form_Load() override;
    void Form_Resize() override;
    void cmdExpandCollapse_Click(int Index);
    void TreeTag_DblClick();

    // The active editor window's source view takes the focus, its completion list hidden; nothing when
    // no editor window is open.
    static void FocusEditor();
};
