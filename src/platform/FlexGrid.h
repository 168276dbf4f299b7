// A read-only grid of text cells, shaped as the flex grid the viewers use: Rows and Cols, fixed rows
// and columns drawn as headers, and each cell's text by row and column (TextMatrix), 0-based.
#pragma once

#include "platform/Controls.h"

#include <QTableWidget>

namespace vb {

class FlexGrid : public Control<QTableWidget> {
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    int Rows() const { return rowCount(); }
    void SetRows(int rows);
    int Cols() const { return columnCount(); }
    void SetCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int rows);
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int cols);
    // Error 381 outside the grid.
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);

private:
    void shadeFixed();
    int m_fixedRows = 1;
    int m_fixedCols = 1;
};

} // namespace vb
