// Reading back what the catalogue operations filled: a tree's nodes, a list's entries, and the error
// reports shown meanwhile.
#pragma once

#include <QString>
#include <QStringList>

namespace vb {
class TreeView;
class ComboBox;
class ListBox;
} // namespace vb

namespace testenv {

// One row a node, in the order they were added: "parent key > key | text | image | selected image"
// (no "parent key > " for a root).
QStringList NodeRows(const vb::TreeView& tree);
QStringList Entries(const vb::ComboBox& list);
QStringList Entries(const vb::ListBox& list);

// The error reports shown (message boxes titled "Application Error"), each as the caller text and the
// error number: "Form Name: frmX\r\nProc Name: Y #3044".
QStringList ErrorReports();

} // namespace testenv
