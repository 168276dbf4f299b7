/*
 * Turns the state of filled controls and the recorded message boxes into string lists that a test
 * can compare in one step. Each function reads its source in order and changes nothing in it.
 */
#include "support/CatalogueChecks.h"

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/TreeView.h"

#include <QRegularExpression>

namespace testenv {

QStringList NodeRows(const vb::TreeView& tree) {
    QStringList rows;
    // Nodes count from 1, unlike the list entries below, which count from 0.
    for (int i = 1; i <= tree.Nodes.Count(); ++i) {
        const vb::Node n = tree.Nodes.Item(i);
        const vb::Node parent = n.Parent();
        rows.append((parent.IsNull() ? QString() : parent.Key() + QStringLiteral(" > ")) + n.Key() +
                    QStringLiteral(" | ") + n.Text() + QStringLiteral(" | ") + n.Image() +
                    QStringLiteral(" | ") + n.SelectedImage());
    }
    return rows;
}

QStringList Entries(const vb::ComboBox& list) {
    QStringList out;
    for (int i = 0; i < list.ListCount(); ++i)
        out.append(list.List(i));
    return out;
}

QStringList Entries(const vb::ListBox& list) {
    QStringList out;
    for (int i = 0; i < list.ListCount(); ++i)
        out.append(list.List(i));
    return out;
}

QStringList ErrorReports() {
    // The caller text may span several lines, so the dot has to match line breaks too. The time is
    // skipped, as it differs from run to run.
    static const QRegularExpression parts(
        QStringLiteral(
            "^Time: [^\r]*\r\n\r\n(.*)\r\n\r\nThe following error has occurred: \r\n\r\nError Number: "
            "(-?\\d+)\r\n"),
        QRegularExpression::DotMatchesEverythingOption);
    QStringList out;
    for (const vb::Dialogs::Shown& box : vb::Dialogs::MessageBoxes()) {
        if (box.title != QLatin1String("Application Error")) continue;
        const QRegularExpressionMatch m = parts.match(box.prompt);
        // A report of another shape is given whole, so it shows up in the comparison instead of
        // vanishing.
        out.append(m.hasMatch() ? m.captured(1) + QStringLiteral(" #") + m.captured(2) : box.prompt);
    }
    return out;
}

} // namespace testenv
