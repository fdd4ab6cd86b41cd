/*
 * Turns record lines into a flat list of four lines per entry, and that list back into two name
 * lists with their record lists. A rebuild merges dosdata and windata into templist, splits each
 * line and writes rawdata; a load empties the four lists and fills them from rawdata alone. So an
 * added or deleted record reaches the name lists only after rebuildraw and then loadlists.
 */
#include "tests/launcher_logic/naive_catalogue.h"

#include "common/text_order.h"

#include <algorithm>
#include <utility>
#include <vector>

Record NaiveSplitRecord(std::string_view recordLine) {
    Record record;
    int counter = 1;
    for (const char c : recordLine) {
        // A third '^' takes the counter to 4, where characters are dropped: "A^b^c^d" gives A, b
        // and c.
        if (c == '^')
            ++counter;
        else if (counter == 1)
            record.name += c;
        else if (counter == 2)
            record.run += c;
        else if (counter == 3)
            record.setup += c;
    }
    return record;
}

void NaiveCatalogue::mergerecords() {
    templist.clear();
    for (const std::string& line : dosdata)
        templist.add(line);
    for (const std::string& line : windata)
        templist.add(line);
}

void NaiveCatalogue::rebuildraw() {
    templist.clear();
    mergerecords();
    rawdata.clear();
    for (const std::string& line : templist.lines()) {
        const Record record = NaiveSplitRecord(line);
        std::string name = record.name;
        // Only ASCII a to z are raised, 'd' (100) to 'D' (68); letters above 127 stay as they are.
        if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
            name[0] = static_cast<char>(name[0] - 32);
        rawdata.add(name);
        rawdata.add(record.run);
        rawdata.add(record.setup);
        rawdata.add(" ");
    }
}

namespace {

// Entries of equal names put in the order of their records in the merged
// list: by the whole record line, equal ones as they were.
void InMergedOrder(SortedLineList& names, LineList& records) {
    // Pairing by index needs both lists equally long; the copies let both be emptied before they
    // are refilled.
    std::vector<std::pair<std::string, std::string>> entries;
    for (std::size_t i = 0; i < names.count(); ++i)
        entries.emplace_back(names.at(i), records.at(i));
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        const int byName = CompareText(a.first, b.first);
        return byName != 0 ? byName < 0 : CompareText(a.second, b.second) < 0;
    });
    names.clear();
    records.clear();
    for (auto& [name, record] : entries) {
        names.add(std::move(name));
        records.add(std::move(record));
    }
}

} // namespace

void NaiveCatalogue::loadlists() {
    doslist.clear();
    winlist.clear();
    dosdata.clear();
    windata.clear();
    for (std::size_t i = 0; i < rawdata.count(); i += 4) {
        const std::string name = rawdata.at(i);
        const std::string run = rawdata.at(i + 1);
        const std::string setup = rawdata.at(i + 2);
        if (!name.empty() && name.back() == '+') {
            // "Write+" is listed as "Write" while its record keeps the marker. The record goes in
            // at the index the sorted add returned, so both lists share positions.
            const std::size_t position = winlist.add(name.substr(0, name.size() - 1));
            windata.insert(position, name + "^" + run + "^" + setup);
        } else {
            const std::size_t position = doslist.add(name);
            dosdata.insert(position, name + "^" + run + "^" + setup);
        }
    }
    // Equal names may stand in either order as long as both lists agree;
    // the catalogue puts them as reading the file a rebuild writes does.
    InMergedOrder(doslist, dosdata);
    InMergedOrder(winlist, windata);
}
