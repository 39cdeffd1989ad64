#include "library/SoundPicker.h"
#include "library/MemoryFileSystem.h"
#include "library/RandomSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Hands out the given values in turn, round and round, and counts the draws.
class ScriptedRandom final : public library::RandomSource {
public:
    explicit ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {}
    double next() override { return values_[draws++ % values_.size()]; }
    void reseedFromClock() override {}
    std::size_t draws = 0;

private:
    std::vector<double> values_;
};

// The board as the picks see it.
struct Board {
    std::string currentCategory = "before";
    std::string mysteryFileName;
    std::vector<std::string> fileNameTexts; // every text the file name box was given
    library::PickTargets targets{currentCategory, mysteryFileName,
                                 [this](const std::string& t) { fileNameTexts.push_back(t); }};
};

std::vector<std::string> recordings(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back("r" + std::to_string(i) + ".wav");
    }
    return names;
}

} // namespace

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
    library::MemoryFileSystem fs;
    fs.addFiles("lib/Switch_1", {"Rain.txt", "a.wav", "b.wav", "c.wav", "d.wav", "e.wav"});
    auto sequence = [&](library::SeededRandom& random) {
        Board board;
        library::SoundPicker picker(fs, random);
        std::string picks;
        for (int i = 0; i < 30; ++i) {
            picks += picker.pickRandomWav("lib/Switch_1", board.targets).back() == 'v'
                         ? board.fileNameTexts.back().substr(0, 1)
                         : "?";
        }
        return picks;
    };
    library::SeededRandom first;
    library::SeededRandom second;
    const std::string firstRun = sequence(first);
    EXPECT_EQ(firstRun, sequence(second)) << "two fresh program states choose alike";
    second.reseedFromClock();
    EXPECT_NE(firstRun, sequence(second));
}

TEST(PickRandomWav, ChoosesAndShowsARecording) {
    const struct {
        const char* what;
        std::vector<std::string> files;
        double r;
        std::string chosen; // empty: nothing to play
        std::string category;
    } cases[] = {
        {"one recording always", {"Frog.txt", "only.wav"}, 0.99, "only.wav", "Frog"},
        {"three: a below 0.25", {"a.wav", "b.wav", "c.wav"}, 0.2, "a.wav", "before"},
        {"three: b from 0.25", {"a.wav", "b.wav", "c.wav"}, 0.25, "b.wav", "before"},
        {"three: c from 0.75", {"a.wav", "b.wav", "c.wav"}, 0.75, "c.wav", "before"},
        {"the later label wins", {"One.txt", "x.wav", "Two.txt"}, 0.5, "x.wav", "Two"},
        {"a name without a dot is skipped", {"README", "x.WAV"}, 0.1, "x.WAV", "before"},
        {"only piece 1 decides", {"x.old.wav", "y.wav.bak"}, 0.1, "y.wav.bak", "before"},
        {"labels but no recording", {"Gong.txt", "notes.doc"}, 0.5, "", "Gong"},
        {"past 301 recordings nothing more counts",
         [] {
             auto r = recordings(305);
             r.push_back("Late.txt");
             return r;
         }(),
         std::nextafter(1.0, 0.0), "r300.wav", "before"},
    };
    for (const auto& c : cases) {
        library::MemoryFileSystem fs;
        fs.addFiles("C:\\lib\\Switch_4", c.files);
        ScriptedRandom random({c.r});
        Board board;
        const std::string path =
            library::SoundPicker(fs, random).pickRandomWav("C:\\lib\\Switch_4", board.targets);

        EXPECT_EQ(random.draws, 1u) << c.what;
        EXPECT_EQ(board.currentCategory, c.category) << c.what;
        if (c.chosen.empty()) {
            EXPECT_EQ(path, "") << c.what;
            EXPECT_TRUE(board.fileNameTexts.empty()) << "the box keeps its text: " << c.what;
        } else {
            EXPECT_EQ(path, "C:\\lib\\Switch_4\\" + c.chosen) << c.what;
            EXPECT_EQ(board.fileNameTexts, std::vector<std::string>{c.chosen}) << c.what;
        }
    }
}

TEST(PickRandomWav, MissingFolderGivesNothingButStillDraws) {
    library::MemoryFileSystem fs;
    ScriptedRandom random({0.5});
    Board board;
    EXPECT_EQ(library::SoundPicker(fs, random).pickRandomWav("nowhere", board.targets), "");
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

    library::MemoryFileSystem fs;
    library::SeededRandom random;
    Board board;
};

TEST_F(PickMysterySound, AllTickedTakesTheFirstCandidate) {
    fullLibrary();
    ScriptedRandom scripted({0.0, 0.0});
    const std::string path = library::SoundPicker(fs, scripted)
                                 .pickMysterySound(
                                     "/lib/", [](int) { return true; }, board.targets);
    EXPECT_EQ(path, "/lib/Switch_1\\s1a.wav");
    EXPECT_EQ(scripted.draws, 2u) << "one draw for the category, one for the recording";
    EXPECT_EQ(board.mysteryFileName, "s1a.wav");
    EXPECT_EQ(board.currentCategory, "Cat1");
    EXPECT_EQ(board.fileNameTexts.back(), "") << "the chosen name is not shown";
}

TEST_F(PickMysterySound, OnlyOneTickedKeepsDrawingUntilItComesUp) {
    fullLibrary();
    library::SoundPicker picker(fs, random);
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::string path = picker.pickMysterySound(
            "/lib/", [](int s) { return s == 17; }, board.targets);
        EXPECT_EQ(path.rfind("/lib/Switch_17\\s17", 0), 0u) << path;
        EXPECT_EQ(board.mysteryFileName.rfind("s17", 0), 0u);
        EXPECT_EQ(board.fileNameTexts.back(), "");
    }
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
        board.mysteryFileName = "earlier.wav";
        const bool ticked = c.ticked;
        EXPECT_EQ(picker.pickMysterySound(
                      c.root, [&](int) { return ticked; }, board.targets),
                  "")
            << c.what;
        EXPECT_EQ(board.mysteryFileName, "earlier.wav") << c.what;
        EXPECT_EQ(board.fileNameTexts.back(), "") << c.what;
    }
}

TEST_F(PickMysterySound, OddNamesAreNeverUsedAsSwitchNumbers) {
    fs.addFiles("/odd/Switch_x", {"x.wav"});
    fs.addFiles("/odd/Switch_99", {"x.wav"});
    fs.addFiles("/odd/Switch_2", {"two.wav"});
    const std::string path =
        library::SoundPicker(fs, random)
            .pickMysterySound(
                "/odd/", [](int s) { return s >= 1 && s <= 30; }, board.targets);
    EXPECT_EQ(path, "/odd/Switch_2\\two.wav");

    EXPECT_EQ(library::SoundPicker::switchNumberOf("Switch_12"), 12);
    EXPECT_EQ(library::SoundPicker::switchNumberOf("Switch_12_old"), 12);
    EXPECT_EQ(library::SoundPicker::switchNumberOf("Switch_"), 0);
    EXPECT_EQ(library::SoundPicker::switchNumberOf("Switch_-3"), 0);
    EXPECT_EQ(library::SoundPicker::switchNumberOf("Switch_30"), 30);
    EXPECT_EQ(library::SoundPicker::switchNumberOf("Switch_31"), 0);
}
