// Add Procedure: an empty Sub, Function or Property (VB) or a static method (C#) written at the caret,
// in the code language of the tag tree's branch (gCodeLanguage).
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

#include <optional>

class frmProperty : public vb::Form, public vb::DefaultInstance<frmProperty> {
    Q_OBJECT
public:
    frmProperty();

    vb::Label* lblName;
    vb::TextBox* txtName;
    vb::Frame* fraType;
    vb::OptionButton* optSub;
    vb::OptionButton* optProperty;
    vb::OptionButton* optFunction;
    vb::Frame* fraScope;
    vb::OptionButton* optPublic;
    vb::OptionButton* optPrivate;
    vb::CommandButton* cmdCancel;
    vb::CommandButton* cmdApply; // the default button

    // The skeleton for a language ("VB" or "C#"), scope word, type word and name, and how far the caret
    // goes back from its end; none for any other language.
    struct Skeleton {
        QString text;
        qsizetype caretBack = 0;
    };
    static std::optional<Skeleton> Compose(const QString& language, const QString& scope, const QString& type,
                                           const QString& name);

    QString DoType() const;  // "Sub", "Property" or "Function"
    QString DoScope() const; // "Public" or "Private"

    void Form_Load() override;
    void cmdApply_Click();
    void cmdCancel_Click();
};
