/*
 * Gives a QTreeWidget the manner of a flat list with column headers, rows counted from 1 and sizes
 * in twips. ListView makes and finds the rows; ListItem is a light handle to one of them, and a
 * handle without a row reads as empty or 0 and ignores changes. Each row keeps the number of its
 * icon beside the icon itself, so the icons can be made again when the image list changes. Row
 * heights come from a delegate that asks the view for its fixed height.
 */
#include "platform/ListView.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyledItemDelegate>
#include <QtMath>

#include <algorithm>

namespace vb {

namespace {
// The icon's number is kept in a row's first column, the key in the header item's column.
constexpr int kIconRole = Qt::UserRole + 1;
constexpr int kKeyRole = Qt::UserRole + 2;

// The height a row of text in font needs. In many fonts the accents of capitals (À, É) reach above the
// font's ascent, and a row of the font's height alone cuts them off; the text is centred, so the room
// goes both ways.
int inkRowHeight(const QFont& font) {
    const QFontMetricsF fm(font);
    // The rectangle is measured from the baseline with y growing downwards, so its top is negative
    // for what stands above the line.
    const QRectF ink =
        fm.tightBoundingRect(QStringLiteral("\u00C0\u00C5\u00C9\u00CE\u00D5\u00DC\u00C7gjpqy|"));
    // With ascent 12, descent 4 and ink from -14 to 3, over is 2 and the row gets 16 + 2 * 2 + 2 =
    // 22 pixels.
    const qreal over = std::max({qreal(0), -ink.top() - fm.ascent(), ink.bottom() - fm.descent()});
    return qCeil(fm.height() + 2 * over) + 2;
}

// Rows of the list's fixed height, when it has one; else tall enough for every letter.
class RowHeightDelegate : public QStyledItemDelegate {
public:
    // The view becomes the delegate's parent and deletes it, which needs a pointer that is not
    // const; the delegate itself only reads from the view.
    explicit RowHeightDelegate(const ListView* view)
        : QStyledItemDelegate(const_cast<ListView*>(view)), m_view(view) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (m_view->RowHeight() > 0)
            size.setHeight(TwipsToPixels(m_view->RowHeight()));
        else
            size.setHeight(std::max(size.height(), inkRowHeight(option.font)));
        return size;
    }

private:
    const ListView* m_view;
};
} // namespace

// ---- ListItem

QString ListItem::Text() const {
    return m_item ? m_item->text(0) : QString();
}

void ListItem::SetText(const QString& text) {
    if (m_item) m_item->setText(0, text);
}

// The index is the tree's column. Column 0 is the row's Text, so sub-items start at 1 and an index
// below that reads as empty.
QString ListItem::SubItem(int index) const {
    return m_item && index >= 1 ? m_item->text(index) : QString();
}

void ListItem::SetSubItem(int index, const QString& text) {
    if (m_item && index >= 1) m_item->setText(index, text);
}

// A row that was never given an icon, such as one from AddRows, reads as 0.
int ListItem::SmallIcon() const {
    return m_item ? m_item->data(0, kIconRole).toInt() : 0;
}

// The number is stored even while there is no image list; SetSmallIcons makes the icon from it
// later.
void ListItem::SetSmallIcon(int index) {
    if (!m_item) return;
    m_item->setData(0, kIconRole, index);
    m_item->setIcon(0, m_view->iconFor(index));
}

bool ListItem::Selected() const {
    return m_item && m_item->isSelected();
}

void ListItem::SetSelected(bool on) {
    if (m_item) m_item->setSelected(on);
}

// The tree answers -1 for a row it does not hold, which becomes 0 here.
int ListItem::Index() const {
    return m_item ? m_view->indexOfTopLevelItem(m_item) + 1 : 0;
}

// ---- ListView

ListView::ListView(QWidget* parent) : ViewControl<QTreeWidget>(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // The tree measures one row and uses its height for all, so long lists lay out quickly; the
    // delegate must not give rows different heights.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    setColumnCount(0);
    header()->setStretchLastSection(false);
    // A column may be as narrow as its form makes it (a result's middle fields start at a sliver).
    header()->setMinimumSectionSize(1);
    setItemDelegate(new RowHeightDelegate(this));
    // Click is tested at each click, so a handler may be set or taken away after construction.
    QObject::connect(this, &QTreeWidget::itemClicked, this, [this] {
        if (Click) Deliver(this, "Click", Click);
    });
}

// Headers are counted from 0: the first one added stands over Text, the second over SubItem(1).
void ListView::AddColumnHeader(const QString& key, const QString& text, int widthTwips) {
    const int index = columnCount();
    setColumnCount(index + 1);
    QTreeWidgetItem* head = headerItem();
    head->setText(index, text);
    head->setData(index, kKeyRole, key);
    setColumnWidth(index, TwipsToPixels(widthTwips));
}

QString ListView::ColumnText(int index) const {
    return headerItem()->text(index);
}

void ListView::ClearColumnHeaders() {
    setHeaderLabels({});
    setColumnCount(0);
}

QString ListView::ColumnKey(int index) const {
    return headerItem()->data(index, kKeyRole).toString();
}

int ListView::ColumnWidth(int index) const {
    return PixelsToTwips(columnWidth(index));
}

void ListView::SetColumnWidth(int index, int twips) {
    setColumnWidth(index, TwipsToPixels(twips));
}

void ListView::AutoSizeColumn(int index) {
    resizeColumnToContents(index);
}

// Making the item with the view as its parent appends it as the last row, and the tree owns it.
ListItem ListView::AddItem(const QString& text, int smallIcon) {
    auto* item = new QTreeWidgetItem(this);
    item->setText(0, text);
    ListItem handle(this, item);
    handle.SetSmallIcon(smallIcon);
    return handle;
}

// The rows are made outside the tree and put in with one call, so the view hears of one insertion
// instead of one per row. The first string is the row's Text, the next is SubItem(1).
void ListView::AddRows(const QList<QStringList>& rows) {
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const QStringList& row : rows) {
        auto* item = new QTreeWidgetItem;
        for (int column = 0; column < row.size(); ++column)
            item->setText(column, row.at(column));
        items.append(item);
    }
    // The earlier state is put back rather than simply switched on, so a caller that has painting
    // off keeps it off.
    const bool painting = updatesEnabled();
    setUpdatesEnabled(false);
    addTopLevelItems(items);
    setUpdatesEnabled(painting);
}

ListItem ListView::Item(int index) {
    return ListItem(this, index >= 1 && index <= Count() ? topLevelItem(index - 1) : nullptr);
}

// The tree deletes its rows here, so a ListItem taken before must not be used afterwards. The
// column headers stay.
void ListView::Clear() {
    clear();
}

// This is the current row, which need not be a highlighted one.
ListItem ListView::SelectedItem() {
    return ListItem(this, currentItem());
}

void ListView::SetSelectedItem(int index) {
    QTreeWidgetItem* item = Item(index).m_item;
    if (!item) return;
    // Moves the current row and leaves the highlight alone: after SetSelectedItem(3), SelectedItem
    // gives row 3, but its Selected answers as before.
    selectionModel()->setCurrentIndex(indexFromItem(item), QItemSelectionModel::NoUpdate);
}

// The layout is done again because the delegate's answer has changed; 0 goes back to heights
// fitted to the font.
void ListView::SetRowHeight(int twips) {
    m_rowHeight = twips;
    doItemsLayout();
}

void ListView::SetSmallIcons(ImageList* images) {
    m_smallIcons = images;
    if (images) setIconSize(images->ImageSize);
    // Setting each row's own number again makes its icon from the new list. With null the icons go
    // and the numbers stay, ready for a later list.
    for (int i = 1; i <= Count(); ++i) {
        ListItem item = Item(i);
        item.SetSmallIcon(item.SmallIcon());
    }
}

QIcon ListView::iconFor(int index) const {
    return m_smallIcons ? m_smallIcons->Item(index) : QIcon();
}

// Only the first character typed counts, compared with the start of each row's Text without regard
// to case; when no row matches, nothing moves.
void ListView::keyboardSearch(const QString& search) {
    if (search.isEmpty() || !search.at(0).isPrint() || Count() == 0) return;
    const QString first = search.left(1);
    const int current = currentItem() ? indexOfTopLevelItem(currentItem()) : -1;
    for (int step = 1; step <= Count(); ++step) {
        // The search starts after the current row and wraps round: with 5 rows and current at 3 it
        // visits 4, 0, 1, 2, 3, so pressing a letter again steps through its matches. Without a
        // current row, -1 makes it start at 0.
        QTreeWidgetItem* item = topLevelItem((current + step) % Count());
        if (item->text(0).startsWith(first, Qt::CaseInsensitive)) {
            setCurrentItem(item);
            item->setSelected(true);
            scrollToItem(item);
            return;
        }
    }
}

} // namespace vb
