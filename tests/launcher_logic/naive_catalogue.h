#pragma once
// The catalogue's routines transcribed step by step, line by line, with the
// suite's line lists: every line sorted into place as it is added, the merged
// list emptied and filled again on every call. Slow and plainly right; the
// fast model must give the same lists.

#include "common/line_list.h"
#include "common/sorted_line_list.h"
#include "launcher/logic/catalogue.h"
#include "launcher/logic/record_line.h"

#include <string>
#include <string_view>

// The field split, character by character with a field counter.
Record NaiveSplitRecord(std::string_view recordLine);

struct NaiveCatalogue {
    LineList rawdata;
    SortedLineList doslist;
    SortedLineList winlist;
    LineList dosdata;
    LineList windata;
    SortedLineList templist;

    void mergerecords();
    void rebuildraw();
    void loadlists();
    void addrecord(std::string recordLine) { dosdata.add(std::move(recordLine)); }
    void deleterecord(EntryKind kind, std::size_t position) {
        (kind == EntryKind::Dos ? dosdata : windata).remove(position);
    }
};
