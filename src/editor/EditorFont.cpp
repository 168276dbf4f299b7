#include "editor/EditorFont.h"

#include "platform/RichTextBox.h"
#include "settings/Options.h"

#include <QFontDatabase>

void ApplyEditorFont(vb::RichTextBox& box) {
    box.SetFontName(!gEditorFontName.isEmpty()
                        ? gEditorFontName
                        : QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    if (gEditorFontSize > 1) box.SetFontSize(gEditorFontSize);
}
