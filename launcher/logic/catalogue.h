#pragma once
// The catalogue in memory: the lines of games.ini, the names shown on the
// two tabs, the record lines of each kind in step with those names, and the
// merged list of every record line.
//
// The record lines are kept one after another, and the lists are views
// into them: a name is the beginning of its record line. Loading a file
// sorts its merged list once, unless the file is in that order already (as
// every file the launcher wrote is), and fills the name lists from it, so
// that entries of equal names stand in the merged list's order: the order
// in which reading the file that a rebuild writes puts them. The lists are
// then what a rebuild gives back, and every change is filed into them by a
// search and a move. A file whose groups are all records' fields has its
// records made in place of its bytes, and its lines then follow those
// records (catalogue_lines.h) instead of being kept a second time: in the
// merged list's order, or in the file's until the first rebuild.
//
// Every sorted list uses the suite's one case-insensitive order; a line goes
// after the lines that compare equal to it, so equal lines keep the order
// in which they were met. The lists are filled in one pass and sorted once
// by the order's sort key (a stable sort gives exactly what adding each
// line into place gives), and the merged list is made again only after the
// record lists changed in a way that Rebuild does not file.

#include "common/text_arena.h"
#include "launcher/logic/catalogue_lines.h"
#include "launcher/logic/incremental_search.h"
#include "launcher/logic/record_line.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Catalogue {
  public:
    Catalogue() = default;
    // The search index refers to this catalogue's merged list.
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    // The catalogue file's lines, four per entry.
    CatalogueLines rawdata;

    // The names of each kind (a Windows name without its marker), sorted.
    const std::vector<std::string_view>& doslist() const { return doslist_; }
    const std::vector<std::string_view>& winlist() const { return winlist_; }
    const std::vector<std::string_view>& names(EntryKind kind) const {
        return kind == EntryKind::Dos ? doslist_ : winlist_;
    }
    // The record lines, position for position with the names of that kind.
    const std::vector<std::string_view>& dosdata() const { return dosdata_; }
    const std::vector<std::string_view>& windata() const { return windata_; }
    const std::vector<std::string_view>& records(EntryKind kind) const {
        return kind == EntryKind::Dos ? dosdata_ : windata_;
    }
    // The merged list: every record line of both kinds, sorted. Brings it up
    // to date first.
    const std::vector<std::string_view>& templist();

    // Fills the merged list from both record lists (only when they changed
    // since it was last filled).
    void mergerecords();
    // The raw lines from the merged list, each name with an upper-case first
    // letter.
    void rebuildraw();
    // rebuildraw and then loadlists, with the lists they give. When the
    // lists as last loaded were what a rebuild gives back unchanged (as after
    // every rebuild and every load of a file the launcher wrote), only the
    // adds and deletes since are filed: a search and a move for each, in
    // the search index too.
    void Rebuild();
    // The names and record lists from the raw lines, in groups of four while
    // a group's first line exists. A group cut short raises "List index out
    // of bounds".
    void loadlists();
    // The merged list alone from the raw lines, for a listing that reads
    // nothing else: the name and record lists are left empty.
    void LoadMergedList();
    // Appends a record line to the DOS record list whatever its kind; the
    // caller rebuilds next, which files it under its kind.
    void addrecord(std::string_view recordLine);
    // Deletes the record at that position of that kind's record list; a
    // position outside it raises "List index out of bounds".
    void deleterecord(EntryKind kind, std::size_t position);

    // The line of the merged list that a typed text finds (its working copy,
    // first letter already upper case); nothing in an empty catalogue. The
    // merged list and its search index are made again only after a change
    // that Rebuild does not file.
    std::optional<std::size_t> FoundLine(std::string_view workingCopy);
    // Brings the merged list and its search index up to date now, so that
    // the next key release finds them ready.
    void PrepareSearch();

    // The tab captions for the current name lists.
    std::string DosCaption() const;
    std::string WinCaption() const;

  private:
    // The raw lines' entries in the file's order: their records, made in
    // place of the file's bytes where they can be (the raw lines then have
    // none of their own until they follow them) and, when asked for, their
    // names without the marker and their kinds. Notes the names beginning
    // with a lower-case letter; the lists are left as they were.
    struct FileEntries {
        std::vector<std::string_view> records;
        std::vector<std::string_view> names;
        std::vector<bool> windows;
        std::size_t windowsEntries = 0;
        // Every group is a record's fields and the separator " ".
        bool linesOfRecords = true;
        // ... and the records are settled and in the merged list's order.
        bool mergedInFile = true;
    };
    FileEntries ReadEntries(bool withNames);

    // Both record lists' lines in the merged list's order.
    std::vector<std::string_view> MergedOrder() const;

    // The fields of a record line that a rebuild keeps as they are: exactly
    // two carets, no lower-case letter a to z first.
    struct Fields {
        std::string_view name;
        std::string_view run;
        std::string_view setup;
    };
    static std::optional<Fields> SettledFields(std::string_view record);
    bool ChangedSinceLoad() const;
    // Whether the raw lines are the merged list's records, settled, four
    // lines each: what rebuildraw makes of it.
    bool RawIsMergedList() const;
    bool CanFileChanges() const;
    // Rebuild's filing of the changes since the load; false (with nothing
    // but the name lists, the merged list and the raw lines touched) when
    // a deleted record is not in the merged list.
    bool FileDeletions();
    void FileAdditions();
    void FileAddition(std::string_view record);
    // After a load of a file in another order than the merged list's: the
    // names that begin with a lower-case letter get their capital, as a
    // rebuild gives them, and the raw lines follow the merged list.
    void SettleFileOrder();

    // Every record line the lists below show, and those deleted since the
    // lists were loaded: a file's bytes made into its records in place, and
    // the records copied or added.
    std::unique_ptr<std::string> fileRecords_;
    TextArena recordText_;
    // The records in the file's order, for the raw lines to follow when the
    // file is not in the merged order, until the first rebuild; and the
    // first letters of their names that the rebuild makes upper case.
    std::vector<std::string_view> fileOrder_;
    std::vector<char*> lowerCaseNames_;
    std::vector<std::string_view> doslist_;
    std::vector<std::string_view> winlist_;
    std::vector<std::string_view> dosdata_;
    std::vector<std::string_view> windata_;
    std::vector<std::string_view> templist_;
    bool templistCurrent_ = true;
    launcher::SearchIndex searchIndex_;
    bool searchIndexCurrent_ = true;

    // What changed since the lists were last loaded (or rebuilt): the
    // records added, at the end of the DOS record list, and those deleted
    // from the lists as loaded, in order.
    struct Deletion {
        EntryKind kind;
        std::size_t position;
        std::size_t occurrence; // of its text among the equal records before it
        std::string_view record;
    };
    std::vector<Deletion> deletions_;
    std::size_t appended_ = 0;
    static constexpr std::size_t kMostChangesFiled = 16;
    static constexpr std::uint64_t kNoVersion = UINT64_MAX;
    // The raw lines' version when the lists were last loaded from them.
    std::uint64_t loadedRaw_ = kNoVersion;
    // The lists as loaded are what a rebuild gives back (but for the
    // capitals of SettleFileOrder), the merged list is theirs and the raw
    // lines (of version loadedRaw_) are its records or the records in the
    // file's order.
    bool baseSettled_ = false;
};
