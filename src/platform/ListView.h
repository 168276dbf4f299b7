// The list-view control in report view with its image list: items with a text and a small icon, column
// headers, a current item (SelectedItem) and a highlighted flag on each item, automatic column width.
//
// The current item and the highlight are separate, as the forms expect: a list can have a current item
// that is not highlighted. Arrow keys and a click make an item current and highlight it; a typed
// character that KeyPress leaves alone moves to the next item (after the current one, wrapping round)
// whose text begins with it, case ignored, and highlights it.
#pragma once

#include "platform/Controls.h"
#include "platform/ImageList.h"

#include <QIcon>
#include <QTreeWidget>

namespace vb {

class ListView;

// One item of a list view; a handle that stays valid until the item is removed.
class ListItem {
public:
    QString Text() const;
    void SetText(const QString& text);
    // The texts of the item's further columns in the report view (1-based: column i + 1); empty where
    // none was set.
    QString SubItem(int index) const;
    void SetSubItem(int index, const QString& text);
    // Index into the list view's SmallIcons (1-based, 0 for none).
    int SmallIcon() const;
    void SetSmallIcon(int index);
    // The highlighted flag.
    bool Selected() const;
    void SetSelected(bool on);
    // 1-based position in the list.
    int Index() const;
    bool IsNull() const { return m_item == nullptr; }

private:
    friend class ListView;
    ListItem(ListView* view, QTreeWidgetItem* item) : m_view(view), m_item(item) {}
    ListView* m_view = nullptr;
    QTreeWidgetItem* m_item = nullptr;
};

class ListView : public ViewControl<QTreeWidget> {
public:
    explicit ListView(QWidget* parent = nullptr);

    // ---- columns
    void AddColumnHeader(const QString& key, const QString& text, int widthTwips = 1440);
    int ColumnCount() const { return columnCount(); }
    QString ColumnText(int index) const; // 0-based
    // Removes every column header (the items stay, with no column to show them in until headers come).
    void ClearColumnHeaders();
    QString ColumnKey(int index) const; // 0-based
    int ColumnWidth(int index) const;   // twips
    void SetColumnWidth(int index, int twips);
    // Sizes a column to the widest of its texts (with their icons).
    void AutoSizeColumn(int index);
    bool HideColumnHeaders() const { return isHeaderHidden(); }
    void SetHideColumnHeaders(bool on) { setHeaderHidden(on); }

    // ---- items
    // Adds an item at the end with its text and small icon (1-based index into SmallIcons, 0 none).
    ListItem AddItem(const QString& text, int smallIcon = 0);
    // Adds many items at the end in one step, drawing held off meanwhile: each row is the item's text
    // followed by its sub-item texts. Much faster than one AddItem per row for a long result.
    void AddRows(const QList<QStringList>& rows);
    int Count() const { return topLevelItemCount(); }
    // The item at a 1-based index; a null handle outside the list.
    ListItem Item(int index);
    void Clear();

    // The current item (null when the list is empty or has none).
    ListItem SelectedItem();
    // Makes the item at a 1-based index current without changing any highlight.
    void SetSelectedItem(int index);

    // Height of every row in twips; 0 (the default) lets the font and the icons decide.
    int RowHeight() const { return m_rowHeight; }
    void SetRowHeight(int twips);

    // ---- pictures
    ImageList* SmallIcons() const { return m_smallIcons; }
    void SetSmallIcons(ImageList* images);

protected:
    // The type-ahead: one character, next item after the current one.
    void keyboardSearch(const QString& search) override;

private:
    friend class ListItem;
    QIcon iconFor(int index) const;
    ImageList* m_smallIcons = nullptr;
    int m_rowHeight = 0;
};

} // namespace vb
