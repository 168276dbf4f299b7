/*
 * Asks how many buttons a rollover bar is to have and opens the generator with that many number
 * buttons showing. Create takes the count from Count, reveals the generator's first buttons,
 * closes this form and then shows the generator modally.
 */
#include "assistants/markup/frmGen1.h"

#include "assistants/markup/frmGen2.h"
#include "platform/VbStrings.h"

#include <algorithm>

frmGen1::frmGen1() : vb::Form(QStringLiteral("frmGen1")) {
    SetCaption(QStringLiteral("JavaScript Wizard"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Frame1 = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("Frame1"), 120, 60, 4215, 1935);
    Frame1->SetCaption(QStringLiteral("Create Image Form"));
    Label1 = vb::MakeControl<vb::Label>(Frame1, QStringLiteral("Label1"), 120, 300, 3975, 255);
    Label1->SetCaption(QStringLiteral("Enter Number of Images to create Code for:"));
    txtNumber = vb::MakeControl<vb::TextBox>(Frame1, QStringLiteral("txtNumber"), 1560, 720, 735, 435);
    txtNumber->SetAlignment(2);
    txtNumber->SetFontBold(true);
    txtNumber->SetFontSize(12);
    ud1 = vb::MakeControl<vb::UpDown>(Frame1, QStringLiteral("ud1"), 2295, 720, 255, 435);
    // The same range as the clamp in Count, which still has to hold numbers typed straight into
    // the box.
    ud1->Min = 1;
    ud1->Max = 10;
    ud1->SetBuddy(txtNumber);
    ud1->SetValue(1);
    cmdCreate =
        vb::MakeControl<vb::CommandButton>(Frame1, QStringLiteral("cmdCreate"), 1020, 1380, 2175, 375);
    cmdCreate->SetCaption(QStringLiteral("&Create Code Form"));
    cmdCreate->SetDefault(true);
    cmdCreate->Click = [this] { cmdCreate_Click(); };
    // No Cancel button and no reaction to Escape: the close box closes it.
    setFixedSize(vb::TwipsToPixels(4455), vb::TwipsToPixels(2175));
}

// Only an empty box gives 0, which makes Create do nothing. Text without a number reads as 0 and
// is raised to 1; "12" gives 10 and "3.7" gives 3.
int frmGen1::Count(const QString& boxText) {
    if (boxText.isEmpty()) return 0;
    // The generator has ten number buttons.
    return static_cast<int>(std::clamp(vb::Val(boxText), 1.0, 10.0));
}

void frmGen1::Form_Load() {
    CenterOnScreen();
}

void frmGen1::cmdCreate_Click() {
    const int count = Count(txtNumber->Text());
    if (count == 0) return;
    frmGen2& generator = frmGen2::instance();
    // The generator hides all ten buttons when it is built, so a count of 3 reveals indexes 0 to
    // 2.
    for (int i = 0; i < count; ++i)
        generator.cmdImages(i)->SetVisible(true);
    // No member of this form is used after this line.
    vb::Unload(this);
    generator.Show(vb::vbModal);
    // The generator releases itself when it closes; one still loaded here was only hidden.
    frmGen2::UnloadDefault();
}
