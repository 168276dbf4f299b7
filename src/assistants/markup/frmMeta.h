// Meta Tag Assistant: rewrites the page head. Everything between "<HEAD>" and "</HEAD>" is replaced by
// head lines built from the dialog (mail link, generator, keywords, description, copyright, author,
// revisit with the robots line, no-cache, refresh, rating, title), followed by the page's style block
// when the command that opened the dialog handed one over.
#pragma once

#include "platform/ControlArray.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "writing/WriteStep.h"

#include <QStringList>

class frmMeta : public vb::Form, public vb::DefaultInstance<frmMeta> {
    Q_OBJECT
public:
    frmMeta();

    // What the boxes hold at Apply.
    struct Request {
        QString email;
        QStringList keywords; // the twelve keyword boxes in order
        QString description, copyright, author, revisit;
        bool noCache = false;
        bool refresh = false;
        QString refreshTime, refreshUrl;
        bool rating = false;
        QString ratingText;
        QString title;
        QString style; // the style block written back after the title
    };
    // The new head content as coloured pieces, and what is selected in it afterwards (a position in the
    // content; the length is 0 for a caret).
    struct Head {
        QList<Writing::Piece> pieces;
        qsizetype selectAt = -1;
        qsizetype selectLength = 0;
    };
    static Head Compose(const Request& r);
    // The keyword list: the boxes' texts, a comma and a blank before each filled box that follows.
    static QString KeywordList(const QStringList& keywords);

    vb::Frame* fraKeywords;
    vb::ControlArray<vb::TextBox> txtKey{QStringLiteral("txtKey")}; // 0 to 11
    vb::Label* lblKeywords;
    vb::Label* lblDesc;
    vb::TextBox* txtDesc;
    vb::Label* lblCopy;
    vb::TextBox* txtCopy;
    vb::Label* lblAuth;
    vb::TextBox* txtAuth;
    vb::Label* lblRevisit;
    vb::TextBox* txtRevisit;
    vb::Label* lblEmail;
    vb::TextBox* txtEmail;
    vb::CheckBox* chkNoCache;
    vb::CheckBox* chkRefresh;
    vb::Label* lblTime;
    vb::TextBox* txtTime;
    vb::Label* lblURL;
    vb::TextBox* txtURL;
    vb::CheckBox* chkRating;
    vb::ComboBox* cboRating;
    vb::Label* lblTitle;
    vb::TextBox* txtTitle;
    vb::Label* lblInfo;
    vb::CommandButton* cmdApply;
    // The style block kept for writing back (the hidden box of the dialog).
    QString rtbStyle;

    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void txtKey_Change(int Index);
    void chkRating_Click();
    void chkRefresh_Click();
    void cmdApply_Click();
};
