#include "editor/Module_Print.h"

#include "platform/Controls.h"

namespace Module_Print {

void SelectAllText(vb::TextBox& box) {
    box.SetSelStart(0);
    box.SetSelLength(static_cast<int>(box.Text().size()));
}

} // namespace Module_Print

#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

namespace Module_Print {

void PrintRichText(vb::RichTextBox& txt, int leftMargin, int topMargin, int rightMargin, int bottomMargin) {
    QPrinter& printer = vb::Printer();
    // Twips to points: 20 twips a point.
    printer.setPageMargins(
        QMarginsF(leftMargin / 20.0, topMargin / 20.0, rightMargin / 20.0, bottomMargin / 20.0),
        QPageLayout::Point);
    std::unique_ptr<QTextDocument> doc(txt.document()->clone());
    doc->setDefaultFont(txt.document()->defaultFont());
    if (doc->isEmpty()) doc->setPlainText(QStringLiteral(" ")); // an empty document still prints its one page
    doc->print(&printer);
}

} // namespace Module_Print
