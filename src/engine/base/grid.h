// A two-dimensional array, stored row by row.
#pragma once

#include <stdexcept>
#include <vector>

namespace jorvel {

// Keeps the cells in one vector, so begin() and end() walk row 0 first, then row 1 and so on. A
// default-made grid is 0 by 0 and empty.
template <class T>
class Grid {
 public:
  using value_type = T;

  Grid() = default;
  // Neither count may be negative. Widening rows first makes the multiplication run in size_t,
  // where large counts do not overflow int.
  Grid(int rows, int columns) : mRows(rows), mColumns(columns), mCells(static_cast<size_t>(rows) * columns) {}

  int rows() const { return mRows; }
  int columns() const { return mColumns; }
  size_t size() const { return mCells.size(); }
  bool empty() const { return mCells.empty(); }
  bool Contains(int row, int column) const { return row >= 0 && row < mRows && column >= 0 && column < mColumns; }

  // These throw std::out_of_range.
  decltype(auto) at(int row, int column) { return mCells[IndexOf(row, column)]; }
  decltype(auto) at(int row, int column) const { return mCells[IndexOf(row, column)]; }

  auto begin() { return mCells.begin(); }
  auto end() { return mCells.end(); }
  auto begin() const { return mCells.begin(); }
  auto end() const { return mCells.end(); }

  bool operator==(const Grid&) const = default;

 private:
  // With 3 columns, row 2, column 1 is cell 2 * 3 + 1 = 7. Unchecked, row 0, column 3 would be
  // cell 3, the first of row 1.
  size_t IndexOf(int row, int column) const {
    if (!Contains(row, column)) throw std::out_of_range("The cell is outside the grid");
    return static_cast<size_t>(row) * mColumns + column;
  }

  int mRows = 0;
  int mColumns = 0;
  std::vector<T> mCells;
};

}  // namespace jorvel
