// The catalogue model: its lists against the step-by-step transcription on
// random catalogues, and the cases whose order matters to the user.

#include "launcher/logic/catalogue.h"
#include "launcher/logic/record_line.h"
#include "tests/launcher_logic/naive_catalogue.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

std::vector<std::string> Lines(const LineList& list) {
    return list.lines();
}

std::vector<std::string> Lines(const std::vector<std::string_view>& list) {
    return {list.begin(), list.end()};
}

void ExpectSameLists(Catalogue& fast, const NaiveCatalogue& naive, const std::string& step) {
    ASSERT_EQ(fast.rawdata.lines(), Lines(naive.rawdata)) << step;
    ASSERT_EQ(Lines(fast.doslist()), naive.doslist.lines()) << step;
    ASSERT_EQ(Lines(fast.winlist()), naive.winlist.lines()) << step;
    ASSERT_EQ(Lines(fast.dosdata()), Lines(naive.dosdata)) << step;
    ASSERT_EQ(Lines(fast.windata()), Lines(naive.windata)) << step;
}

// Names that collide often: mixed case, equal names of both kinds, a "+" at
// the end, Windows-1252 letters, names that begin others.
const std::vector<std::string> kCollidingNames = {
    "chess", "Chess", "CHESS II", "chess (1993)", "Chess, Part 2", "\xE9lan", "\xC9lan", "zork",
    "Zork",  "a",     "A",        "b^x",          "Doom",          "doom"};

// A few titles repeated many times, as a large collection holds them: equal
// names, names equal but for letter case, names of eight bytes and longer
// that share their first eight, names that begin others, Windows-1252
// letters, and a RUN file that begins like another.
const std::vector<std::string> kRepeatedTitles = {
    "Setup",     "SETUP",     "setup",          "Setup 2",        "Install",
    "install",   "Installer", "Install Shield", "INSTALL SHIELD", "Install Shield 2",
    "Doom II",   "doom ii",   "Doom II (1994)", "Doom",           "Setupper",
    "\xC9tudes", "\xE9tudes", "\xC9tudes 2",    "Read Me",        "read me"};

// The search's designed walk over the step-by-step merged list: the first
// line whose first n bytes are not smaller than the n typed, else line 0.
std::size_t WalkedFoundLine(const SortedLineList& merged, std::string_view typed) {
    for (std::size_t i = 0; i < merged.count(); ++i)
        if (std::string_view(merged.at(i)).substr(0, typed.size()) >= typed)
            return i;
    return 0;
}

// The catalogue's search, whose index is kept in step through the rebuilds
// that file their changes, against the walk.
void ExpectSameSearch(Catalogue& fast, NaiveCatalogue& naive, const std::vector<std::string>& stems,
                      const std::string& step) {
    naive.mergerecords();
    std::vector<std::string> typed = {"", "S", "Se", "SE", "D", "\xC9", "Z"};
    for (const std::string& stem : stems)
        for (std::size_t cut = 1; cut <= stem.size(); cut += 2)
            typed.push_back(capitalizefirst(stem.substr(0, cut)));
    for (std::size_t i = 0; i < naive.templist.count(); i += 1 + naive.templist.count() / 8)
        typed.push_back(naive.templist.at(i) + "x");
    for (const std::string& text : typed) {
        const std::optional<std::size_t> found = fast.FoundLine(text);
        if (naive.templist.count() == 0) {
            ASSERT_EQ(found, std::nullopt) << step;
            continue;
        }
        ASSERT_EQ(found, WalkedFoundLine(naive.templist, text)) << step << " typed " << text;
    }
}

// Random catalogues whose names come from a list of stems.
class RandomCatalogue {
  public:
    RandomCatalogue(unsigned seed, const std::vector<std::string>& stems)
        : random_(seed), stems_(stems) {}

    std::string Name() {
        std::string name = stems_[random_() % stems_.size()];
        if (random_() % 3 == 0)
            name += "+";
        if (random_() % 5 == 0)
            name += "+";
        return name;
    }
    std::string Field() {
        static const char* const fields[] = {
            "C:\\A.EXE",    "c:\\a.exe",   "NONE", "none", "", "C:\\GAMES\\\xC4RGER.EXE",
            "D:\\b.bat -x", "C:\\A.EXE /x"};
        return fields[random_() % std::size(fields)];
    }
    LineList Raw(std::size_t entries, bool blankSeparators) {
        LineList raw;
        for (std::size_t i = 0; i < entries; ++i) {
            raw.add(Name());
            raw.add(Field());
            raw.add(Field());
            raw.add(blankSeparators || random_() % 2 ? " " : "ignored");
        }
        return raw;
    }
    std::size_t Below(std::size_t limit) { return random_() % limit; }

  private:
    std::mt19937 random_;
    const std::vector<std::string>& stems_;
};

struct RandomFlavour {
    const char* label;
    const std::vector<std::string>* stems;
    std::size_t largest;  // entries at most
    bool blankSeparators; // every separator " ", as a file sorted by hand keeps them
};

class RandomCatalogues : public ::testing::TestWithParam<RandomFlavour> {};

TEST_P(RandomCatalogues, GiveTheListsOfTheStepByStepRoutines) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        RandomCatalogue random(seed, *GetParam().stems);
        Catalogue fast;
        NaiveCatalogue naive;
        naive.rawdata = random.Raw(random.Below(GetParam().largest), GetParam().blankSeparators);
        // Half the catalogues are read from a file's bytes.
        if (seed % 2 == 0)
            fast.rawdata = naive.rawdata;
        else
            fast.rawdata.setText(naive.rawdata.text());
        fast.loadlists();
        naive.loadlists();
        ExpectSameLists(fast, naive, "load, seed " + std::to_string(seed));
        naive.mergerecords();
        ASSERT_EQ(Lines(fast.templist()), naive.templist.lines());

        for (int step = 0; step < 25; ++step) {
            const std::string label =
                "seed " + std::to_string(seed) + " step " + std::to_string(step);
            // One to three changes before the rebuild, as Add, Edit and
            // Delete make them, or none.
            for (std::size_t change = random.Below(4); change > 0; --change) {
                switch (random.Below(3)) {
                case 0: { // Add: a record appended
                    const std::string record =
                        random.Name() + "^" + random.Field() + "^" + random.Field();
                    fast.addrecord(record);
                    naive.addrecord(record);
                    break;
                }
                case 1: { // Edit: a record appended, an old one deleted by position
                    const std::string record =
                        random.Name() + "^" + random.Field() + "^" + random.Field();
                    fast.addrecord(record);
                    naive.addrecord(record);
                    [[fallthrough]];
                }
                default: { // Delete
                    const EntryKind kind = random.Below(2) ? EntryKind::Dos : EntryKind::Win;
                    const std::size_t count = fast.records(kind).size();
                    if (count > 0) {
                        const std::size_t position = random.Below(count);
                        fast.deleterecord(kind, position);
                        naive.deleterecord(kind, position);
                    }
                    break;
                }
                }
            }
            // A search between the change and the rebuild merges the
            // changed lists.
            if (random.Below(4) == 0) {
                naive.mergerecords();
                ASSERT_EQ(Lines(fast.templist()), naive.templist.lines()) << label;
            }
            if (random.Below(4) == 0) {
                fast.rebuildraw();
                fast.loadlists();
            } else {
                fast.Rebuild();
            }
            naive.rebuildraw();
            naive.loadlists();
            ExpectSameLists(fast, naive, label);
            ExpectSameSearch(fast, naive, *GetParam().stems, label);
            // Saved and read again, as at the next start.
            if (random.Below(5) == 0) {
                fast.rawdata.setText(fast.rawdata.text());
                fast.loadlists();
                ExpectSameLists(fast, naive, label + " read again");
            }
            // The window's search is prepared after most rebuilds.
            if (random.Below(4) != 0) {
                naive.mergerecords();
                ASSERT_EQ(Lines(fast.templist()), naive.templist.lines()) << label;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    CatalogueModel, RandomCatalogues,
    ::testing::Values(RandomFlavour{"CollidingNames", &kCollidingNames, 40, false},
                      RandomFlavour{"RepeatedTitles", &kRepeatedTitles, 300, false},
                      RandomFlavour{"RepeatedTitlesBlankSeparators", &kRepeatedTitles, 300, true}),
    [](const ::testing::TestParamInfo<RandomFlavour>& info) { return info.param.label; });

void Load(Catalogue& catalogue, std::vector<std::string> raw) {
    catalogue.rawdata = LineList(std::move(raw));
    catalogue.loadlists();
}

TEST(CatalogueModel, AShorterNameComesFirstAndKeepsItsOwnRecord) {
    Catalogue catalogue;
    Load(catalogue, {"Chess II", "C:\\CHESS2.EXE", "NONE", " ",   //
                     "Chess, Part 2", "C:\\CP2.EXE", "NONE", " ", //
                     "Chess", "C:\\CHESS.EXE", "C:\\CSETUP.EXE", " ", "Chess (1993)", "C:\\C93.EXE",
                     "NONE", " "});
    ASSERT_EQ(catalogue.doslist(), (std::vector<std::string_view>{"Chess", "Chess (1993)",
                                                                  "Chess II", "Chess, Part 2"}));
    for (std::size_t i = 0; i < catalogue.doslist().size(); ++i)
        EXPECT_EQ(splitrecord(catalogue.dosdata()[i]).name, catalogue.doslist()[i]);
    EXPECT_EQ(splitrecord(catalogue.dosdata()[0]).run, "C:\\CHESS.EXE");
    EXPECT_EQ(splitrecord(catalogue.dosdata()[0]).setup, "C:\\CSETUP.EXE");
}

TEST(CatalogueModel, TheSameNameOnBothTabsKeepsEachKindsFiles) {
    Catalogue catalogue;
    Load(catalogue, {"Tetris+", "C:\\WIN\\TETRIS.EXE", "NONE", " ", //
                     "Tetris", "C:\\DOS\\TETRIS.EXE", "C:\\DOS\\SETUP.EXE", " "});
    ASSERT_EQ(catalogue.doslist(), std::vector<std::string_view>{"Tetris"});
    ASSERT_EQ(catalogue.winlist(), std::vector<std::string_view>{"Tetris"});
    EXPECT_EQ(catalogue.dosdata()[0], "Tetris^C:\\DOS\\TETRIS.EXE^C:\\DOS\\SETUP.EXE");
    EXPECT_EQ(catalogue.windata()[0], "Tetris+^C:\\WIN\\TETRIS.EXE^NONE");
    EXPECT_EQ(catalogue.DosCaption(), "Dos files - 1");
    EXPECT_EQ(catalogue.WinCaption(), "Win files - 1");
}

TEST(CatalogueModel, RebuildMergesBothKindsAndCapitalisesTheNames) {
    Catalogue catalogue;
    Load(catalogue, {"zork", "Z.EXE", "NONE", " ",  //
                     "beta+", "B.EXE", "NONE", " ", //
                     "alpha", "A.EXE", "NONE", " ", //
                     "3d maze", "M.EXE", "NONE", " "});
    catalogue.rebuildraw();
    EXPECT_EQ(catalogue.rawdata.lines(),
              (std::vector<std::string>{"3d maze", "M.EXE", "NONE", " ", //
                                        "Alpha", "A.EXE", "NONE", " ",   //
                                        "Beta+", "B.EXE", "NONE", " ",   //
                                        "Zork", "Z.EXE", "NONE", " "}));
    // Until the lists are loaded again, the names stay as they were read.
    EXPECT_EQ(catalogue.doslist()[1], "alpha");
    catalogue.loadlists();
    EXPECT_EQ(catalogue.doslist(), (std::vector<std::string_view>{"3d maze", "Alpha", "Zork"}));
    EXPECT_EQ(catalogue.winlist(), std::vector<std::string_view>{"Beta"});
}

TEST(CatalogueModel, AnEmptyCatalogueRebuildsEmpty) {
    Catalogue catalogue;
    Load(catalogue, {});
    EXPECT_EQ(catalogue.DosCaption(), "Dos files - 0");
    EXPECT_EQ(catalogue.WinCaption(), "Win files - 0");
    catalogue.rebuildraw();
    EXPECT_TRUE(catalogue.rawdata.empty());
    EXPECT_TRUE(catalogue.templist().empty());
}

TEST(CatalogueModel, AnAddedRecordIsFiledUnderItsKindByTheRebuild) {
    Catalogue catalogue;
    Load(catalogue, {"Doom", "D.EXE", "NONE", " "});
    catalogue.addrecord("Paint+^P.EXE^NONE");
    EXPECT_EQ(catalogue.dosdata().back(), "Paint+^P.EXE^NONE");
    EXPECT_TRUE(catalogue.windata().empty());
    catalogue.rebuildraw();
    catalogue.loadlists();
    EXPECT_EQ(catalogue.winlist(), std::vector<std::string_view>{"Paint"});
    EXPECT_EQ(catalogue.windata(), std::vector<std::string_view>{"Paint+^P.EXE^NONE"});
    EXPECT_EQ(catalogue.dosdata(), std::vector<std::string_view>{"Doom^D.EXE^NONE"});
}

// A file the launcher wrote is its merged list in order: its lines then
// follow that list instead of being kept a second time. Any other file is
// kept as it is until the first change rebuilds it.
TEST(CatalogueModel, OnlyAFileOfRecordsFieldsIsFollowedByItsLines) {
    const std::string written = "Alpha\r\nA.EXE\r\nNONE\r\n \r\n"
                                "ALPHA\r\nB.EXE\r\nNONE\r\n \r\n"
                                "Beta+\r\nB.EXE\r\nNONE\r\n \r\n";
    struct Case {
        const char* label;
        std::string text;
        bool followed;
    } const cases[] = {
        {"written by the launcher", written, true},
        {"empty", "", true},
        {"out of order", "Beta\r\nB\r\nNONE\r\n \r\nAlpha\r\nA\r\nNONE\r\n \r\n", true},
        {"lower-case first letter", "alpha\r\nA\r\nNONE\r\n \r\n", true},
        {"a caret in a field", "Al^pha\r\nA\r\nNONE\r\n \r\n", false},
        {"another separator", "Alpha\r\nA\r\nNONE\r\n-\r\n", false},
        {"the last separator missing", "Alpha\r\nA\r\nNONE\r\n", false},
        {"LF breaks", "Alpha\nA\nNONE\n \n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Catalogue catalogue;
        catalogue.rawdata.setText(c.text);
        const std::vector<std::string> lines = catalogue.rawdata.lines();
        catalogue.loadlists();
        EXPECT_EQ(catalogue.rawdata.Following(), c.followed);
        EXPECT_EQ(catalogue.rawdata.lines(), lines);
        // Sorting the merged list leaves them as they were.
        catalogue.templist();
        EXPECT_EQ(catalogue.rawdata.lines(), lines);
        // Either way a rebuild's file is followed.
        catalogue.Rebuild();
        EXPECT_TRUE(catalogue.rawdata.Following());
    }
}

// Files in another order than the merged list's, as a user edits or an
// import writes them: loaded, changed and saved as the step-by-step
// routines do it, the first change included, and read back in the order
// they were loaded in.
struct OtherOrderFile {
    const char* label;
    const char* text;
    // No field holds a caret, which the rebuild's split would move.
    bool fieldsKept = true;
};

class OtherOrderFiles : public ::testing::TestWithParam<OtherOrderFile> {};

// The lists with every name's first letter as a rebuild writes it.
std::vector<std::string> Capitalised(const std::vector<std::string_view>& list) {
    std::vector<std::string> names;
    for (const std::string_view name : list)
        names.push_back(capitalizefirst(std::string(name)));
    return names;
}

TEST_P(OtherOrderFiles, LoadAndChangeAsTheStepByStepRoutines) {
    const std::string text = GetParam().text;
    struct Change {
        const char* label;
        std::function<void(Catalogue&, NaiveCatalogue&)> make;
    } const changes[] = {
        {"none (an editor closed unsaved)", [](Catalogue&, NaiveCatalogue&) {}},
        {"an add",
         [](Catalogue& fast, NaiveCatalogue& naive) {
             fast.addrecord("doom^C:\\DOOM\\DOOM.EXE^NONE");
             naive.addrecord("doom^C:\\DOOM\\DOOM.EXE^NONE");
         }},
        {"an edit of the first DOS entry",
         [](Catalogue& fast, NaiveCatalogue& naive) {
             fast.addrecord("Tetris+^T.EXE^NONE");
             naive.addrecord("Tetris+^T.EXE^NONE");
             fast.deleterecord(EntryKind::Dos, 0);
             naive.deleterecord(EntryKind::Dos, 0);
         }},
        {"a delete of the last Windows entry",
         [](Catalogue& fast, NaiveCatalogue& naive) {
             const std::size_t last = fast.windata().size() - 1;
             fast.deleterecord(EntryKind::Win, last);
             naive.deleterecord(EntryKind::Win, last);
         }},
    };
    for (const bool asBytes : {true, false}) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(change.label) + (asBytes ? ", read as bytes" : ", as lines"));
            Catalogue fast;
            NaiveCatalogue naive;
            naive.rawdata.setText(text);
            if (asBytes)
                fast.rawdata.setText(text);
            else
                fast.rawdata = naive.rawdata;
            fast.loadlists();
            naive.loadlists();
            ExpectSameLists(fast, naive, "load");
            naive.mergerecords();
            ASSERT_EQ(Lines(fast.templist()), naive.templist.lines());

            change.make(fast, naive);
            fast.Rebuild();
            naive.rebuildraw();
            naive.loadlists();
            ExpectSameLists(fast, naive, "first change");
            ExpectSameSearch(fast, naive, {"Doom", "Tetris", "alpha", "Chess"}, "first change");
            fast.addrecord("Chess^C:\\CHESS.EXE^NONE");
            naive.addrecord("Chess^C:\\CHESS.EXE^NONE");
            fast.Rebuild();
            naive.rebuildraw();
            naive.loadlists();
            ExpectSameLists(fast, naive, "second change");
            ASSERT_EQ(fast.rawdata.text(), naive.rawdata.text());
        }
        // Saved by a rebuild and read again, the lists stand as loaded, but
        // for the capitals that the rebuild writes.
        if (!GetParam().fieldsKept)
            continue;
        Catalogue loaded;
        loaded.rawdata.setText(text);
        loaded.loadlists();
        Catalogue reread;
        reread.rawdata.setText(text);
        reread.loadlists();
        reread.rebuildraw();
        reread.rawdata.setText(reread.rawdata.text());
        reread.loadlists();
        for (const EntryKind kind : {EntryKind::Dos, EntryKind::Win}) {
            EXPECT_EQ(Capitalised(loaded.names(kind)), Lines(reread.names(kind)));
            EXPECT_EQ(Capitalised(loaded.records(kind)), Lines(reread.records(kind)));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    CatalogueModel, OtherOrderFiles,
    ::testing::Values(
        OtherOrderFile{"OutOfOrder",
                       "Zork\r\nZ.EXE\r\nNONE\r\n \r\nAlpha\r\nA.EXE\r\nNONE\r\n \r\n"
                       "Chess+\r\nC.EXE\r\nNONE\r\n \r\nBeta+\r\nB.EXE\r\nNONE\r\n \r\n"},
        // Equal names whose records are not in the merged order: "C:\DOOM2"
        // comes before "C:\DOOM\", "setup" before "Setup^X".
        OtherOrderFile{"RepeatedNames",
                       "Doom\r\nC:\\DOOM\\DOOM.EXE\r\nNONE\r\n \r\n"
                       "Doom\r\nC:\\DOOM2\\DOOM.EXE\r\nNONE\r\n \r\n"
                       "DOOM\r\nC:\\DOOM\\DOOM.EXE\r\nNONE\r\n \r\n"
                       "doom\r\nC:\\DOOM\\DOOM.EXE\r\nNONE\r\n \r\n"
                       "Setup\r\nX\r\nNONE\r\n \r\nsetup\r\nA\r\nNONE\r\n \r\n"
                       "Setup\r\nX\r\nNONE\r\n \r\nTetris+\r\nT.EXE\r\nNONE\r\n \r\n"},
        OtherOrderFile{"DosAndWindowsOfOneName",
                       "Tetris+\r\nC:\\WIN\\TETRIS.EXE\r\nNONE\r\n \r\n"
                       "tetris\r\nC:\\DOS\\TETRIS.EXE\r\nNONE\r\n \r\n"
                       "Tetris\r\nC:\\DOS\\TETRIS.EXE\r\nC:\\DOS\\SETUP.EXE\r\n \r\n"
                       "tetris+\r\nC:\\WIN\\T.EXE\r\nNONE\r\n \r\n"
                       "Tetris++\r\nC:\\WIN\\TETRIS.EXE\r\nNONE\r\n \r\n"},
        OtherOrderFile{"LowerCaseNamesAndLfBreaks",
                       "zork\nZ.EXE\nNONE\n \nalpha+\nA.EXE\nNONE\n \n\xE9tudes\nE.EXE\nNONE\n \n"
                       "Alpha+\nA.EXE\nNONE\n \n3d maze\nM.EXE\nNONE\n \n"},
        OtherOrderFile{"BlankSeparators",
                       "Zork\r\nZ.EXE\r\nNONE\r\n\r\nAlpha\r\nA.EXE\r\nNONE\r\n\r\n"
                       "Alpha+\r\nA.EXE\r\nNONE\r\n\r\n"},
        OtherOrderFile{"NotPlainFourLineGroups",
                       "Zork\r\nZ^1.EXE\r\nNONE\r\n \r\nAl^pha+\r\nA.EXE\r\nNONE\r\n-\r\n"
                       "alpha\r\nA.EXE\r\n^NONE\r\n \r\nBeta+\r\nB.EXE\r\nNONE\r\n",
                       false}),
    [](const ::testing::TestParamInfo<OtherOrderFile>& info) {
        return std::string(info.param.label);
    });

TEST(CatalogueModel, DeletingOutsideTheListIsAnIndexFailure) {
    Catalogue catalogue;
    Load(catalogue, {"Doom", "D.EXE", "NONE", " "});
    EXPECT_THROW(catalogue.deleterecord(EntryKind::Win, 0), std::runtime_error);
    EXPECT_THROW(catalogue.deleterecord(EntryKind::Dos, 1), std::runtime_error);
    catalogue.deleterecord(EntryKind::Dos, 0);
    EXPECT_TRUE(catalogue.dosdata().empty());
    EXPECT_TRUE(catalogue.templist().empty());
}

} // namespace
