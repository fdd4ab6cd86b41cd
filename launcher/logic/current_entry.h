#pragma once
// The current entry: the one whose name, RUN file and SETUP file the main
// window shows, and the one that Run, Setup, Edit and Delete act on. It is
// one value here, changed by one routine for each way the user changes it;
// the window only shows it and forwards the user's events. Each name list
// keeps its own selection, which a page shows when the user goes to it.
//
// Whenever an item is designated (the selected item of the kind's list), the
// texts shown are that item's: nothing else sets a selection or the texts.

#include "launcher/logic/catalogue.h"
#include "launcher/logic/record_line.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// What the drop box shows.
struct Details {
    std::string search; // the search box, also typed into by the user
    std::string status; // status panel 0
    std::string name;   // the current name (`progs`), a Windows name without its marker
    std::string run;    // the RUN box
    std::string setup;  // the SETUP box
};

class CurrentEntry {
  public:
    // `last`: none until the user first goes to a list page, selects an
    // item or searches.
    std::optional<EntryKind> Kind() const { return kind_; }
    // The selected item of a kind's name list.
    std::optional<std::size_t> Selected(EntryKind kind) const { return selected_[Index(kind)]; }
    // The item the current entry is: the selected item of the current kind's
    // list. Edit and Delete act on it.
    std::optional<std::size_t> Item() const;
    const Details& Shown() const { return details_; }

    // The user selected an item of a list (the list's click handler, also
    // run when the keyboard moves the selection).
    void ListClick(const Catalogue& catalogue, EntryKind kind, std::optional<std::size_t> item);
    // The user went to a list page (by its tab or by the focus entering it):
    // that list's selection, or empty texts, become current.
    void ShowPageSelection(const Catalogue& catalogue, EntryKind kind);
    // The user went to the Help page by its tab: status panel 0 takes the
    // search box's text; the entry stays.
    void HelpPageChosen();
    // The user changed the search box's text.
    void SearchEdited(std::string text);
    // A key release in the search box: finds the entry the typed text
    // leads to and makes it current. Gives the kind whose page the search
    // makes current (none when nothing changes).
    std::optional<EntryKind> Search(Catalogue& catalogue);
    // Empties the search box, status panel 0 and the name, RUN and SETUP
    // texts; no item stays designated.
    void ClearDetails();
    // Save in the entry editor empties the search, RUN and SETUP boxes; the
    // name and status panel keep theirs.
    void SaveEmptiedBoxes();
    // The lists were loaded afresh: no item is selected. An entry whose
    // texts are still wholly shown is found again in its rebuilt list and
    // selected there, so that the entry shown stays the one acted on.
    void ListsLoaded(const Catalogue& catalogue);

  private:
    static std::size_t Index(EntryKind kind) { return kind == EntryKind::Dos ? 0 : 1; }
    // Makes an item of a list (or none) current with its own texts.
    void Designate(const Catalogue& catalogue, EntryKind kind, std::optional<std::size_t> item);
    void ShowTexts(Record record);

    std::optional<EntryKind> kind_;
    std::array<std::optional<std::size_t>, 2> selected_;
    Details details_;
    // The record line of the designated item, kept to find it again after
    // a rebuild; none while the texts shown are not wholly an item's.
    std::optional<std::string> designatedRecord_;
};
