#pragma once
// A line list kept in the suite's sorted order (text_order.h). An added line
// goes after the lines that compare equal to it.

#include "common/line_list.h"

class SortedLineList {
  public:
    // Sorts the line into place and returns its number.
    std::size_t add(std::string line);
    const std::string& at(std::size_t index) const { return list_.at(index); }
    void remove(std::size_t index) { list_.remove(index); }
    void clear() { list_.clear(); }
    std::size_t count() const { return list_.count(); }
    const LineList& list() const { return list_; }
    const std::vector<std::string>& lines() const { return list_.lines(); }

  private:
    LineList list_;
};
