/*
 * Tests SoundPicker over an in-memory file system, with scripted or seeded random sources.
 * pickRandomWav scans a folder's listing, keeps at most 301 recordings and the last label it saw,
 * then spends exactly one draw, even when nothing can be chosen. pickMysterySound draws a
 * subfolder of a root, then a recording inside it, and repeats until a folder whose switch number
 * is ticked yields a recording or every candidate has been turned down. Board stands in for the
 * sound board and follows each pick's lastLabel.
 */
#include "MemoryFileSystem.h"

#include "library/RandomSource.h"
#include "library/SoundPicker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Hands out the given values in turn, round and round, and counts the draws.
class ScriptedRandom final : public library::RandomSource {
public:
    explicit ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {}
    // Cycles through the scripted values. draws counts every call, so tests can check how many
    // draws a pick spent.
    double next() override { return values_[draws++ % values_.size()]; }
    void reseedFromClock() override {}
    std::size_t draws = 0;

private:
    std::vector<double> values_;
};

// The current category as the board keeps it: following the label each pick last saw.
struct Board {
    std::string currentCategory = "before";

    library::Pick take(library::Pick pick) {
        // lastLabel is absent when the scan saw no label, and then the board keeps its previous
        // category. An empty caption still counts as a label and blanks the category.
        if (pick.lastLabel) {
            currentCategory = *pick.lastLabel;
        }
        return pick;
    }
};

// Produces r0.wav, r1.wav, ... in order, used to overfill a folder past the 301-recording cap.
std::vector<std::string> recordings(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back("r" + std::to_string(i) + ".wav");
    }
    return names;
}

} // namespace

// The cases fit rounding r*(count-1) to the nearest index, with halves going up. For 3 recordings,
// r=0.25 gives 0.5, which rounds to 1, and r just below 0.75 gives just under 1.5, which stays at
// 1. So the two end indices each get half the share of an inner one.
TEST(RandomChoice, IndexRule) {
    const double justBelowOne = std::nextafter(1.0, 0.0);
    const struct {
        double r;
        int count;
        int index;
    } cases[] = {
        {0.0, 1, 0},       {justBelowOne, 1, 0}, {0.0, 3, 0},   {0.2499999, 3, 0},
        {0.25, 3, 1},      {0.7499999, 3, 1},    {0.75, 3, 2},  {justBelowOne, 3, 2},
        {0.4999999, 2, 0}, {0.5, 2, 1},          {0.0, 301, 0}, {justBelowOne, 301, 300},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(library::pickIndex(c.r, c.count), c.index) << "r=" << c.r << " n=" << c.count;
    }
}

TEST(RandomChoice, ValuesStayBelowOne) {
    // Both extremes of the 64-bit input must land in [0, 1): zero maps to exactly 0.0, and all
    // bits set maps to something below 1.0.
    EXPECT_EQ(library::unitInterval(0), 0.0);
    EXPECT_LT(library::unitInterval(~std::uint64_t{0}), 1.0);
    library::SeededRandom random;
    for (int i = 0; i < 100000; ++i) {
        const double r = random.next();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

TEST(RandomChoice, FixedSeedRepeatsUntilReseeded) {
    MemoryFileSystem fs;
    fs.addFiles("lib/Switch_1", {"Rain.txt", "a.wav", "b.wav", "c.wav", "d.wav", "e.wav"});
    auto sequence = [&](library::SeededRandom& random) {
        library::SoundPicker picker(fs, random);
        std::string picks;
        for (int i = 0; i < 30; ++i) {
            const library::Pick pick = picker.pickRandomWav("lib/Switch_1");
            // Each pick is recorded by its first letter, or ? when nothing was found, giving a
            // 30-character fingerprint of the sequence.
            picks += pick.found() ? pick.fileName.substr(0, 1) : "?";
        }
        return picks;
    };
    library::SeededRandom first;
    library::SeededRandom second;
    const std::string firstRun = sequence(first);
    // Two default-constructed sources must choose alike, so a fresh SeededRandom starts from a
    // fixed seed; only reseedFromClock changes the sequence.
    EXPECT_EQ(firstRun, sequence(second)) << "two fresh program states choose alike";
    second.reseedFromClock();
    EXPECT_NE(firstRun, sequence(second));
}

TEST(PickRandomWav, ChoosesARecordingAndReadsItsCategory) {
    const struct {
        const char* what;
        std::vector<std::string> files;
        double r;
        std::string chosen;   // empty: nothing to play
        std::string category; // of the chosen recording
        std::string current;  // the board's current category afterwards
    } cases[] = {
        {"one recording always", {"Frog.txt", "only.wav"}, 0.99, "only.wav", "Frog", "Frog"},
        {"three: a below 0.25", {"a.wav", "b.wav", "c.wav"}, 0.2, "a.wav", "Switch_4", "before"},
        {"three: b from 0.25", {"a.wav", "b.wav", "c.wav"}, 0.25, "b.wav", "Switch_4", "before"},
        {"three: c from 0.75", {"a.wav", "b.wav", "c.wav"}, 0.75, "c.wav", "Switch_4", "before"},
        {"the later label wins", {"One.txt", "x.wav", "Two.txt"}, 0.5, "x.wav", "Two", "Two"},
        {"an empty caption names nothing", {".txt", "x.wav"}, 0.5, "x.wav", "Switch_4", ""},
        {"a name without a dot is skipped",
         {"README", "x.WAV"},
         0.1,
         "x.WAV",
         "Switch_4",
         "before"},
        {"only piece 1 decides",
         {"x.old.wav", "y.wav.bak"},
         0.1,
         "y.wav.bak",
         "Switch_4",
         "before"},
        {"labels but no recording", {"Gong.txt", "notes.doc"}, 0.5, "", "", "Gong"},
        {"past 301 recordings nothing more counts",
         [] {
             // Here 305 recordings come before a label. The scan stops at the 301st recording, so
             // Late.txt is never read, the board keeps "before", and r just below one picks
             // r300.wav.
             auto r = recordings(305);
             r.push_back("Late.txt");
             return r;
         }(),
         std::nextafter(1.0, 0.0), "r300.wav", "Switch_4", "before"},
    };
    for (const auto& c : cases) {
        MemoryFileSystem fs;
        fs.addFiles("C:\\lib\\Switch_4", c.files);
        ScriptedRandom random({c.r});
        Board board;
        const library::Pick pick =
            board.take(library::SoundPicker(fs, random).pickRandomWav("C:\\lib\\Switch_4"));

        // Exactly one draw per pick, whatever the folder holds, including a folder with labels but
        // no recordings.
        EXPECT_EQ(random.draws, 1u) << c.what;
        EXPECT_EQ(board.currentCategory, c.current) << c.what;
        EXPECT_EQ(pick.found(), !c.chosen.empty()) << c.what;
        // The file is joined to the folder as given, with a backslash.
        EXPECT_EQ(pick.path, c.chosen.empty() ? "" : "C:\\lib\\Switch_4\\" + c.chosen) << c.what;
        EXPECT_EQ(pick.fileName, c.chosen) << c.what;
        // The category is the last label in the folder, otherwise the folder's own last path
        // element. For example, One.txt, x.wav, Two.txt gives Two, because the later label
        // replaces the earlier one.
        EXPECT_EQ(pick.category, c.category) << c.what;
    }
}

TEST(PickRandomWav, MissingFolderGivesNothingButStillDraws) {
    MemoryFileSystem fs;
    ScriptedRandom random({0.5});
    Board board;
    // A missing folder still costs one draw and leaves lastLabel empty, so the board's category is
    // untouched.
    EXPECT_FALSE(board.take(library::SoundPicker(fs, random).pickRandomWav("nowhere")).found());
    EXPECT_EQ(random.draws, 1u);
    EXPECT_EQ(board.currentCategory, "before");
}

class PickMysterySound : public testing::Test {
protected:
    // Switch_1 to Switch_30, each with a label and two recordings.
    void fullLibrary() {
        for (int n = 1; n <= 30; ++n) {
            const std::string folder = "/lib/Switch_" + std::to_string(n);
            fs.addFiles(folder,
                        {"Cat" + std::to_string(n) + ".txt", "s" + std::to_string(n) + "a.wav",
                         "s" + std::to_string(n) + "b.wav"});
        }
    }

    MemoryFileSystem fs;
    library::SeededRandom random;
    Board board;
};

TEST_F(PickMysterySound, AllTickedTakesTheFirstCandidate) {
    fullLibrary();
    // The first 0.0 picks index 0 among the root's subfolders, which is Switch_1 in this listing,
    // and the second picks index 0 among its recordings.
    ScriptedRandom scripted({0.0, 0.0});
    const library::Pick pick = board.take(
        library::SoundPicker(fs, scripted).pickMysterySound("/lib/", [](int) { return true; }));
    // The root is used with its trailing slash and the file is joined with a backslash, so the
    // separators mix.
    EXPECT_EQ(pick.path, "/lib/Switch_1\\s1a.wav");
    EXPECT_EQ(scripted.draws, 2u) << "one draw for the category, one for the recording";
    EXPECT_EQ(pick.fileName, "s1a.wav");
    EXPECT_EQ(pick.category, "Cat1");
    EXPECT_EQ(board.currentCategory, "Cat1");
}

TEST_F(PickMysterySound, OnlyOneTickedKeepsDrawingUntilItComesUp) {
    fullLibrary();
    library::SoundPicker picker(fs, random);
    // Each of 20 seeded calls must end in Switch_17, however many other candidates it draws and
    // turns down first.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const library::Pick pick = picker.pickMysterySound("/lib/", [](int s) { return s == 17; });
        EXPECT_EQ(pick.path.rfind("/lib/Switch_17\\s17", 0), 0u) << pick.path;
        EXPECT_EQ(pick.fileName.rfind("s17", 0), 0u);
        EXPECT_EQ(pick.category, "Cat17");
    }
}

TEST_F(PickMysterySound, TheChosenFolderNamesItsOwnCategory) {
    // Switch_2 has no label; the candidates drawn and turned down before it have.
    fs.addFiles("/lib/Switch_1", {"Bell.txt", "ding.wav"});
    fs.addFiles("/lib/Switch_2", {"siren_4.wav"});
    fs.addFiles("/lib/Switch_3", {"Frog.txt", "croak.wav"});
    // Switch_3, Switch_1, then Switch_2; a recording draw after each.
    ScriptedRandom scripted({0.9, 0.0, 0.0, 0.0, 0.5, 0.0});
    const library::Pick pick = board.take(
        library::SoundPicker(fs, scripted).pickMysterySound("/lib/", [](int s) { return s == 2; }));
    EXPECT_EQ(scripted.draws, 6u);
    EXPECT_EQ(pick.fileName, "siren_4.wav");
    EXPECT_EQ(pick.category, "Switch_2") << "the folder's own name, not a neighbour's label";
    // Labels from turned-down candidates still reach lastLabel: Frog is seen, then Bell, and
    // Switch_2 adds none.
    EXPECT_EQ(pick.lastLabel, "Bell") << "the label the scans saw last";
    EXPECT_EQ(board.currentCategory, "Bell");
}

TEST_F(PickMysterySound, GivesUpWhenNothingCanBeChosen) {
    fullLibrary();
    fs.addFiles("/odd/Switch_x", {"a.wav"});
    fs.addFiles("/odd/Misc", {"a.wav"});
    fs.addFiles("/odd/Switch_31", {"a.wav"});
    fs.addFiles("/odd/Switch_0", {"a.wav"});
    fs.addFiles("/odd/Switch_2", {"Empty.txt"});
    fs.addFolder("/bare");
    const struct {
        const char* what;
        std::string root;
        bool ticked;
    } cases[] = {
        {"nothing ticked", "/lib/", false},
        {"odd folder names, all ticked", "/odd/", true},
        {"no subfolders", "/bare/", true},
        {"missing root", "/missing/", true},
    };
    library::SoundPicker picker(fs, random);
    for (const auto& c : cases) {
        const bool ticked = c.ticked;
        const library::Pick pick = picker.pickMysterySound(c.root, [&](int) { return ticked; });
        EXPECT_FALSE(pick.found()) << c.what;
        EXPECT_EQ(pick.path, "") << c.what;
        EXPECT_EQ(pick.fileName, "") << c.what;
    }
}

TEST_F(PickMysterySound, OddNamesAreNeverUsedAsSwitchNumbers) {
    fs.addFiles("/odd/Switch_x", {"x.wav"});
    fs.addFiles("/odd/Switch_99", {"x.wav"});
    fs.addFiles("/odd/Switch_2", {"two.wav"});
    // Switch_x and Switch_99 read as switch 0, which the predicate rejects, so only Switch_2
    // qualifies whatever the seed draws.
    const library::Pick pick =
        library::SoundPicker(fs, random).pickMysterySound("/odd/", [](int s) {
            return s >= 1 && s <= 30;
        });
    EXPECT_EQ(pick.path, "/odd/Switch_2\\two.wav");

    // switchNumberOf reads the number between "Switch_" and any next underscore. It gives 0 when
    // that number is empty, negative or above 30.
    EXPECT_EQ(library::SoundPicker::switchNumberOf("Switch_12"), 12);
    EXPECT_EQ(library::SoundPicker::switchNumberOf("Switch_12_old"), 12);
    EXPECT_EQ(library::SoundPicker::switchNumberOf("Switch_"), 0);
    EXPECT_EQ(library::SoundPicker::switchNumberOf("Switch_-3"), 0);
    EXPECT_EQ(library::SoundPicker::switchNumberOf("Switch_30"), 30);
    EXPECT_EQ(library::SoundPicker::switchNumberOf("Switch_31"), 0);
}
