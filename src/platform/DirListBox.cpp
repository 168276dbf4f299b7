/*
 * Lists the folders from the drive down to m_path, then its subfolders, in one indented list. A
 * row number is a List index plus m_ancestors.size(). fill() rebuilds the rows and both folder
 * lists from m_path, so m_path must be set before it runs. A double-click or Enter goes through
 * openRow() to SetPath(), which refills the list before firing Change.
 */
#include "platform/DirListBox.h"

#include "platform/DriveListBox.h"
#include "platform/VbError.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>

namespace vb {

namespace {

constexpr int kDepthRole = Qt::UserRole + 1;
constexpr int kIndentPixels = 12;

// Each row indented by its folder's depth below the drive.
class DepthDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem shifted(option);
        // Only the left edge moves: a row at depth 3 starts 36 pixels in. sizeHint() must widen by
        // the same amount.
        shifted.rect.adjust(index.data(kDepthRole).toInt() * kIndentPixels, 0, 0, 0);
        QStyledItemDelegate::paint(painter, shifted, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += index.data(kDepthRole).toInt() * kIndentPixels;
        return size;
    }
};

QString childPath(const QString& folder, const QString& name) {
    // Without the case for "/", its subfolder "usr" would become "//usr".
    return folder == QStringLiteral("/") ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

DirListBox::DirListBox(QWidget* parent) : ViewControl<QListWidget>(parent), m_path(CleanFolderPath({})) {
    setItemDelegate(new DepthDelegate(this));
    fill();
    ConnectListClicks(this, *this, m_silent);
    QObject::connect(this, &QListWidget::itemDoubleClicked, [this](QListWidgetItem* item) {
        Deliver(this, "Change", [this, item] { openRow(row(item)); });
    });
}

void DirListBox::SetPath(const QString& path) {
    // Raises before anything is changed, so a missing folder leaves m_path and the rows as they
    // were.
    CheckFolderExists(path);
    const QString clean = CleanFolderPath(path);
    if (clean == m_path) return;
    m_path = clean;
    fill();
    if (Change) Change();
}

QString DirListBox::List(int index) const {
    if (index >= 0) return index < m_subfolders.size() ? m_subfolders.at(index) : QString();
    // With three ancestors, -1 gives 2 (Path), -3 gives 0 (the drive) and -4 gives -1, hence an
    // empty text.
    const int up = static_cast<int>(m_ancestors.size()) + index; // -1 is the last ancestor, Path
    return up >= 0 ? m_ancestors.at(up) : QString();
}

int DirListBox::ListIndex() const {
    return currentRow() < 0 ? -1 : currentRow() - static_cast<int>(m_ancestors.size());
}

void DirListBox::SetListIndex(int index) {
    // Negative indexes as far as -m_ancestors.size() are valid too and highlight an ancestor's
    // row.
    const int row = index + static_cast<int>(m_ancestors.size());
    if (row < 0 || row >= count()) Raise(errInvalidProperty);
    ++m_silent;
    setCurrentRow(row);
    --m_silent;
    if (Click) Click();
}

void DirListBox::Refresh() {
    if (!QFileInfo(m_path).isDir()) m_path = DriveOf(m_path); // the folder went: stand on its drive
    fill();
}

void DirListBox::fill() {
    ++m_silent;
    clear();
    const QString drive = DriveOf(m_path);
    m_ancestors.clear();
    // Prepending while walking up puts the drive at 0: with the drive /home/u, /home/u/docs gives
    // /home/u, /home/u/docs. The root is its own parent, so the walk must stop there.
    for (QString p = m_path;; p = QFileInfo(p).path()) {
        m_ancestors.prepend(p);
        if (p == drive || p == QStringLiteral("/")) break;
    }
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    for (int i = 0; i < m_ancestors.size(); ++i) {
        // The top row shows its full path, as fileName() of "/" is empty.
        auto* item = new QListWidgetItem(
            open, i == 0 ? m_ancestors.at(i) : QFileInfo(m_ancestors.at(i)).fileName(), this);
        item->setData(kDepthRole, i);
    }
    const QStringList names =
        QDir(m_path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    m_subfolders.clear();
    for (const QString& name : names) {
        // Appended in step with the rows, so subfolder i stands at row m_ancestors.size() + i.
        m_subfolders.append(childPath(m_path, name));
        auto* item = new QListWidgetItem(closed, name, this);
        item->setData(kDepthRole, m_ancestors.size());
    }
    setCurrentRow(static_cast<int>(m_ancestors.size()) - 1);
    --m_silent;
}

void DirListBox::openRow(int row) {
    // Opening the row of Path itself ends in SetPath() without a Change, as the path is the same.
    const QString target = List(row - static_cast<int>(m_ancestors.size()));
    if (target.isEmpty()) return;
    // A folder removed since the list was read: read it again instead.
    if (!ResumeNext([&] { SetPath(target); })) Refresh();
}

void DirListBox::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentRow() >= 0) {
        Deliver(this, "Change", [this] { openRow(currentRow()); });
        return;
    }
    ViewControl<QListWidget>::keyPressEvent(e);
}

} // namespace vb
