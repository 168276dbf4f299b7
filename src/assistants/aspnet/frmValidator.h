// Validator Assistant: a RequiredField, RegularExpression or Compare validator for one of the page's
// asp: input controls, written where the caret stood when the dialog was opened (gSavedSelStart). The
// ids it offers come from one scan of the document's text as the dialog opens.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

#include <QStringList>
#include <QStringView>
#include <optional>

class frmValidator : public vb::Form, public vb::DefaultInstance<frmValidator> {
    Q_OBJECT
public:
    frmValidator();

    vb::Label* lblType;
    vb::ComboBox* cboType;
    vb::Label* lblDisplay;
    vb::ComboBox* cboDisplay;
    vb::Label* Label3; // "Expression"
    vb::ComboBox* cboExpression;
    vb::Label* lblCompare;
    vb::ComboBox* cboCompare;
    vb::CheckBox* chkRequired;
    vb::Label* lblToValidate;
    vb::ComboBox* cboToValidate;
    vb::Label* lblValue; // "Initial Value" or "Value to Compare"
    vb::TextBox* txtValue;
    vb::Label* lblID;
    vb::TextBox* txtID; // required
    vb::Label* lblError;
    vb::TextBox* txtError;
    vb::Label* lblCustomExp;
    vb::TextBox* TxtCustomExp;
    vb::CommandButton* cmdCancel;
    vb::CommandButton* cmdApply; // the default button

    // What Apply reads from the boxes.
    struct Choices {
        QString type, display, expression, toValidate, toCompare, value, id, error, customExpression;
        bool requiredAlso = false;
    };
    // The validator text (each tag after a line break) for the choices.
    static QString Markup(const Choices& c);
    // The element name for a validation type ("" for a type typed in that is none of the three).
    static QString DoType(const QString& type);
    // The ValidationExpression value for an expression entry; none for an entry outside the list.
    static std::optional<QString> DoExpression(const QString& entry, const QString& custom);
    // The ids of the asp: input controls in a text, in document order (one pass over the text).
    static QStringList ScanInputIds(const QString& text);
    static bool IsASPNetFormField(QStringView tag);
    static void DoFields(QStringView tag, QStringList& ids);

    // The document scan into both id lists.
    void GETASPNetFormFields();
    Choices CurrentChoices() const;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void cboType_Click();
    void cboExpression_Click();
    void cboToValidate_Click();
    void cmdApply_Click();
    void cmdCancel_Click();
};
