/*
 * Turns raw lines in groups of four (name, RUN, SETUP, a blank) into sorted name lists with record
 * lines beside them, and back. loadlists reads rawdata into the lists; rebuildraw goes the other
 * way through mergerecords and templist. A change to dosdata or windata therefore reaches the name
 * lists only after rebuildraw and then loadlists.
 */
#include "tests/launcher_logic/naive_catalogue.h"

Record NaiveSplitRecord(std::string_view recordLine) {
    Record record;
    int counter = 1;
    for (const char c : recordLine) {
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
        // Small and capital ASCII letters lie 32 apart; the check for an empty name comes first
        // because name[0] is read.
        if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
            name[0] = static_cast<char>(name[0] - 32);
        rawdata.add(name);
        rawdata.add(record.run);
        rawdata.add(record.setup);
        rawdata.add(" ");
    }
}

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
            const std::size_t position = winlist.add(name.substr(0, name.size() - 1));
            // Inserting at the position the sorted list returned keeps name and record line at the
            // same index. The "+" stays in the record line.
            windata.insert(position, name + "^" + run + "^" + setup);
        } else {
            const std::size_t position = doslist.add(name);
            dosdata.insert(position, name + "^" + run + "^" + setup);
        }
    }
}
