/*
 * Keeps the texts shown, the selection of each list and a copy of the selected record line in
 * step. List clicks and page changes go through Designate, which sets all of them from one record;
 * Search sets them itself, since it leaves the typed text and the status alone. The copied line
 * matters after a rebuild: ListsLoaded drops both selections, which are mere positions, and looks
 * for that line in the new lists. Routines that empty some of the texts reset the copy, so that
 * the next rebuild selects nothing.
 */
#include "launcher/logic/current_entry.h"

#include "common/text_order.h"
#include "launcher/logic/incremental_search.h"
#include "platform/failure.h"

#include <algorithm>

std::optional<std::size_t> CurrentEntry::Item() const {
    return kind_ ? Selected(*kind_) : std::nullopt;
}

void CurrentEntry::ShowTexts(Record record) {
    // The name is copied twice before it is moved from, so the order of these lines matters.
    details_.search = record.name;
    details_.status = record.name;
    details_.name = std::move(record.name);
    details_.run = std::move(record.run);
    details_.setup = std::move(record.setup);
}

void CurrentEntry::Designate(const Catalogue& catalogue, EntryKind kind,
                             std::optional<std::size_t> item) {
    const std::vector<std::string_view>& records = catalogue.records(kind);
    // Checked before any member changes, so a failure leaves the current entry as it was.
    if (item && *item >= records.size())
        throw win::Failure("List index out of bounds");
    kind_ = kind;
    selected_[Index(kind)] = item;
    // Stays empty when no item is given, and ShowTexts then empties all five texts.
    Record record;
    designatedRecord_.reset();
    if (item) {
        designatedRecord_ = records[*item];
        record = splitrecord(*designatedRecord_);
        if (kind == EntryKind::Win)
            record.name = droplast(record.name, 1);
    }
    ShowTexts(std::move(record));
}

void CurrentEntry::ListClick(const Catalogue& catalogue, EntryKind kind,
                             std::optional<std::size_t> item) {
    Designate(catalogue, kind, item);
}

void CurrentEntry::ShowPageSelection(const Catalogue& catalogue, EntryKind kind) {
    Designate(catalogue, kind, Selected(kind));
}

void CurrentEntry::HelpPageChosen() {
    details_.status = details_.search;
}

void CurrentEntry::SearchEdited(std::string text) {
    details_.search = std::move(text);
}

std::optional<EntryKind> CurrentEntry::Search(Catalogue& catalogue) {
    const std::string workingCopy = capitalizefirst(details_.search);
    // An empty text drops the selections of both lists but leaves kind_ as it is.
    if (workingCopy.empty()) {
        ClearDetails();
        selected_ = {};
        return std::nullopt;
    }
    const std::optional<std::size_t> line = catalogue.FoundLine(workingCopy);
    if (!line)
        return std::nullopt;
    const std::string_view foundLine = catalogue.templist()[*line];
    const launcher::FoundEntry found =
        launcher::EntryOfLine(foundLine, catalogue.doslist(), catalogue.winlist());
    // The page still changes to the found kind, while the selection and the texts stay.
    if (!found.item)
        return found.kind;
    // Among items of exactly this name, the one that is the found line: an
    // entry whose name another entry of its kind shares is then acted on as
    // shown.
    std::size_t item = *found.item;
    const std::vector<std::string_view>& names = catalogue.names(found.kind);
    const std::vector<std::string_view>& records = catalogue.records(found.kind);
    for (std::size_t i = item; i < names.size() && CompareText(names[i], names[item]) == 0; ++i)
        if (records[i] == foundLine) {
            item = i;
            break;
        }
    kind_ = found.kind;
    selected_[Index(found.kind)] = item;
    designatedRecord_ = records[item];
    const Record shown = splitrecord(records[item]);
    details_.name = found.record.name;
    details_.run = shown.run;
    details_.setup = shown.setup;
    return found.kind;
}

void CurrentEntry::ClearDetails() {
    ShowTexts({});
    designatedRecord_.reset();
}

void CurrentEntry::SaveEmptiedBoxes() {
    details_.search.clear();
    details_.run.clear();
    details_.setup.clear();
    designatedRecord_.reset();
}

void CurrentEntry::ListsLoaded(const Catalogue& catalogue) {
    selected_ = {};
    // After SaveEmptiedBoxes or ClearDetails there is no record line to look for, so both lists
    // stay without a selection.
    if (!kind_ || !designatedRecord_)
        return;
    // The rebuild gave every name a capital first letter.
    const std::string rebuilt = capitalizefirst(*designatedRecord_);
    const std::vector<std::string_view>& records = catalogue.records(*kind_);
    const std::vector<std::string_view>& names = catalogue.names(*kind_);
    // A record stands at its name's place, and the record line's text up to
    // its first caret (without the marker) begins that name: the record's
    // first item lies among the names that begin with that text, which
    // stand together from the first that is not smaller.
    std::string name = splitrecord(rebuilt).name;
    if (*kind_ == EntryKind::Win)
        name = droplast(name, 1);
    // The binary search relies on the names standing in TextLess order.
    std::size_t item =
        static_cast<std::size_t>(std::partition_point(names.begin(), names.end(),
                                                      [&](std::string_view candidate) {
                                                          return TextLess(candidate, name);
                                                      }) -
                                 names.begin());
    const auto beginsWithName = [&](std::size_t i) {
        return CompareText(std::string_view(names[i]).substr(0, name.size()), name) == 0;
    };
    // The scan reads both lists at the same position, so it ends with the shorter one.
    const std::size_t count = std::min(names.size(), records.size());
    // For the name "Doom" the scan may pass "Doom" and "Doom II" and stops at "Duke"; only an
    // equal record line is accepted, so an entry with the same name but another RUN file is passed
    // over.
    while (item < count && beginsWithName(item) && records[item] != rebuilt)
        ++item;
    if (item == count || records[item] != rebuilt) {
        // The texts stay shown, but Item() now gives none, so Edit and Delete have nothing to act
        // on.
        designatedRecord_.reset();
        return;
    }
    selected_[Index(*kind_)] = item;
    designatedRecord_ = rebuilt;
}
