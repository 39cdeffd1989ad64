// Random folder trees, written to the real disk from fixed seeds, go through the caption scan and
// both pickers; every answer is compared with a small model of the library rules that works from
// the folders' own readdir order. A failure names the seed of the tree that broke.

#include "TempFolder.h"

#include "library/CategoryLabels.h"
#include "library/RandomSource.h"
#include "library/RealFileSystem.h"
#include "library/SoundPicker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int kTrees = 300;
constexpr std::uint64_t kFirstSeed = 0xF1D0'5EED'0000ull;
constexpr int kSwitches = 30;
constexpr std::size_t kRecordingSlots = 301;
constexpr std::size_t kCategorySlots = 101;
// Far more than any tree here needs: a pick still drawing past it would have drawn for ever.
constexpr std::size_t kDrawBudget = 200000;

using Rng = std::mt19937_64;
using Ticks = std::array<bool, kSwitches + 1>; // indexed by switch number; [0] unused

int below(Rng& rng, int n) {
    return static_cast<int>(rng() % static_cast<std::uint64_t>(n));
}

bool chance(Rng& rng, int percent) {
    return below(rng, 100) < percent;
}

template <std::size_t N> std::string oneOf(Rng& rng, const char* const (&options)[N]) {
    return options[below(rng, static_cast<int>(N))];
}

// ---- the rules, restated ------------------------------------------------------------------

std::vector<std::string> split(std::string_view text, char at) {
    std::vector<std::string> pieces(1);
    for (const char c : text) {
        if (c == at) {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    return pieces;
}

enum class Kind { Label, Recording, Other, NoDot };

Kind kindOf(const std::string& name) {
    const auto pieces = split(name, '.');
    if (pieces.size() < 2) {
        return Kind::NoDot;
    }
    std::string piece = pieces[1];
    for (char& c : piece) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return piece == "TXT" ? Kind::Label : piece == "WAV" ? Kind::Recording : Kind::Other;
}

// Piece 1 of the name split at "_", read as a whole number; 0 unless it is one from 1 to 30.
int switchNumberOf(const std::string& folderName) {
    const auto pieces = split(folderName, '_');
    if (pieces.size() < 2 || pieces[1].empty()) {
        return 0;
    }
    std::string digits = pieces[1];
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return 0;
    }
    digits.erase(0, digits.find_first_not_of('0'));
    if (digits.empty() || digits.size() > 2) {
        return 0;
    }
    const int number = std::stoi(digits);
    return number <= kSwitches ? number : 0;
}

bool hasHighByte(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// ---- the disk as readdir shows it ---------------------------------------------------------

struct Listing {
    std::vector<std::string> files;
    std::vector<std::string> folders;
};

// Each folder is listed once, straight from readdir, following links as the program does. The
// trees are not touched while they are checked, so a listing stays true for the whole tree.
class Disk {
public:
    const Listing& at(const std::string& libraryPath) {
        std::string native = libraryPath;
        std::replace(native.begin(), native.end(), '\\', '/');
        auto found = cache_.find(native);
        if (found == cache_.end()) {
            found = cache_.emplace(native, read(native)).first;
        }
        return found->second;
    }

private:
    static Listing read(const std::string& native) {
        Listing listing;
        DIR* dir = opendir(native.c_str());
        if (dir == nullptr) {
            return listing;
        }
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            struct stat info {};
            if (name == "." || name == ".." || stat((native + "/" + name).c_str(), &info) != 0) {
                continue;
            }
            if (S_ISREG(info.st_mode)) {
                listing.files.push_back(name);
            } else if (S_ISDIR(info.st_mode)) {
                listing.folders.push_back(name);
            }
        }
        closedir(dir);
        return listing;
    }

    std::map<std::string, Listing> cache_;
};

// The recordings a picker may choose from: the first 301 in listing order.
std::vector<std::string> recordingsIn(const Listing& folder) {
    std::vector<std::string> recordings;
    for (const auto& name : folder.files) {
        if (kindOf(name) == Kind::Recording && recordings.size() < kRecordingSlots) {
            recordings.push_back(name);
        }
    }
    return recordings;
}

std::vector<std::string> categoriesIn(const Listing& root) {
    const auto kept = std::min(root.folders.size(), kCategorySlots);
    return {root.folders.begin(), root.folders.begin() + static_cast<std::ptrdiff_t>(kept)};
}

// ---- random values ------------------------------------------------------------------------

// Mostly spread over [0, 1), with both ends of the range and exact fractions mixed in, as those
// sit on the edges between one index and the next.
class ValueScript {
public:
    explicit ValueScript(std::uint64_t seed) : engine_(seed) {}

    double next() {
        const std::uint64_t shape = engine_() % 8;
        const std::uint64_t bits = engine_();
        switch (shape) {
        case 0:
            return 0.0;
        case 1:
            return std::nextafter(1.0, 0.0);
        case 2:
            return static_cast<double>(bits % 64) / 64.0;
        default:
            return static_cast<double>(bits >> 11) * 0x1.0p-53;
        }
    }

private:
    Rng engine_;
};

struct OutOfDraws {};

class ScriptedRandom final : public library::RandomSource {
public:
    explicit ScriptedRandom(std::uint64_t seed) : script_(seed) {}

    double next() override {
        if (draws == kDrawBudget) {
            throw OutOfDraws{};
        }
        ++draws;
        return script_.next();
    }
    void reseedFromClock() override { reseeded = true; }

    std::size_t draws = 0;
    bool reseeded = false;

private:
    ValueScript script_;
};

// What the sound board keeps of the picks, taken as the board takes them.
struct Board {
    std::string currentCategory = "(start)";
    std::string mysteryFileName = "(start)";
    std::string mysteryCategory = "(start)";
    std::string fileNameBox = "(start)";

    void followLabel(const library::Pick& pick) {
        if (pick.lastLabel) {
            currentCategory = *pick.lastLabel;
        }
    }
    // A switch press.
    library::Pick take(library::Pick pick) {
        followLabel(pick);
        if (pick.found()) {
            fileNameBox = pick.fileName;
        }
        return pick;
    }
    // A Mystery press.
    library::Pick takeMystery(library::Pick pick) {
        followLabel(pick);
        if (pick.found()) {
            mysteryFileName = pick.fileName;
            mysteryCategory = pick.category;
        }
        fileNameBox.clear();
        return pick;
    }
};

// ---- the model ----------------------------------------------------------------------------

// The board as the rules say it should read, fed the same values as the picker under test.
class Model {
public:
    Model(Disk& disk, std::uint64_t valueSeed) : disk_(disk), values_(valueSeed) {}

    std::string caption(const std::string& folder) {
        std::string label;
        std::size_t recordings = 0;
        for (const auto& name : disk_.at(folder).files) {
            switch (kindOf(name)) {
            case Kind::Label:
                label = split(name, '.')[0];
                break;
            case Kind::Recording:
                if (++recordings > kRecordingSlots) {
                    return label;
                }
                break;
            case Kind::NoDot:
                return label;
            case Kind::Other:
                break;
            }
        }
        return label;
    }

    std::string pickRandomWav(const std::string& folder) {
        std::vector<std::string> recordings;
        std::string label;
        for (const auto& name : disk_.at(folder).files) {
            const Kind kind = kindOf(name);
            if (kind == Kind::Label) {
                currentCategory = split(name, '.')[0];
                label = currentCategory;
            } else if (kind == Kind::Recording) {
                if (recordings.size() == kRecordingSlots) {
                    break; // labels beyond this point go unread too
                }
                recordings.push_back(name);
            }
        }
        const double r = draw();
        if (recordings.empty()) {
            return {};
        }
        const std::string& chosen = recordings[indexFor(r, recordings.size())];
        fileNameBox = chosen;
        // A recording's category is its own folder's label, or the folder's name without one.
        chosenCategory = label.empty() ? split(split(folder, '\\').back(), '/').back() : label;
        return folder + "\\" + chosen;
    }

    std::string pickMysterySound(const std::string& root, const Ticks& ticks) {
        fileNameBox.clear();
        const auto categories = categoriesIn(disk_.at(root));
        std::set<std::size_t> wanting;
        std::string path;
        while (wanting.size() < categories.size()) {
            const std::size_t j = indexFor(draw(), categories.size());
            const int s = switchNumberOf(categories[j]);
            path = pickRandomWav(root + categories[j]);
            if (!path.empty() && s != 0 && ticks[s]) {
                mysteryFileName = path.substr(path.rfind('\\') + 1);
                mysteryCategory = chosenCategory;
                break;
            }
            path.clear();
            wanting.insert(j);
        }
        fileNameBox.clear();
        return path;
    }

    std::string currentCategory = "(start)";
    std::string mysteryFileName = "(start)";
    std::string mysteryCategory = "(start)";
    std::string fileNameBox = "(start)";
    std::string chosenCategory; // of the latest recording chosen
    std::size_t draws = 0;

private:
    double draw() {
        if (draws == kDrawBudget) {
            throw OutOfDraws{};
        }
        ++draws;
        return values_.next();
    }

    static std::size_t indexFor(double r, std::size_t count) {
        return static_cast<std::size_t>(std::floor(r * static_cast<double>(count - 1) + 0.5));
    }

    Disk& disk_;
    ValueScript values_;
};

// ---- the tree writer ----------------------------------------------------------------------

// Bytes names are made of: plain ASCII, "é" in UTF-8, and bytes that are not UTF-8 at all (a
// lone lead byte among them).
const char* const kNameBits[] = {"a", "k", "Q", "z",        "0",    "7",    " ",    "-",
                                 "_", "(", "~", "\xc3\xa9", "\xff", "\xfe", "\x80", "\xc3"};
const char* const kRecordingPieces[] = {"wav", "WAV", "Wav", "wAv", "waV"};
const char* const kLabelPieces[] = {"txt", "TXT", "Txt", "tXT", "txT"};
const char* const kOtherPieces[] = {"",    "wa",  "wavs", "tx",         "txt ", " wav",
                                    "mp3", "old", "bak",  "w\xc3\xa1v", "\xff"};
const char* const kOddFileNames[] = {".wav",    ".txt",   ".WAV",     "x.",       "a..wav",
                                     "b..txt",  "..wav",  "...",      ".txt.wav", "x.wav.",
                                     "y.txt..", ". .wav", "\xff.wav", "\xfe.TxT"};
const char* const kOddFolderNames[] = {
    "Switch_x",   "Switch_0",     "Switch_31",   "Switch_",   "Switch_12_extra",
    "Switch_007", "Switch_0007",  "Switch__3",   "Switch_-2", "Switch_7.5",
    "Switch_99",  "Switch_\xff",  "Sw\xe9tch_4", "switch_9",  "x_5",
    "_14",        "Misc",         "Birds",       "\xff\xfe",  "Switch_30_",
    "Switch_2 ",  "Switch_1.wav", "Notes.txt"};

std::string namePiece(Rng& rng, int minLength, int maxLength) {
    std::string piece;
    for (int n = minLength + below(rng, maxLength - minLength + 1); n > 0; --n) {
        piece += oneOf(rng, kNameBits);
    }
    return piece;
}

enum class Want { Recording, Label, Other, NoDot, Odd };

std::string fileName(Rng& rng, Want want) {
    if (want == Want::NoDot) {
        return namePiece(rng, 1, 8);
    }
    if (want == Want::Odd) {
        return oneOf(rng, kOddFileNames);
    }
    std::string name = namePiece(rng, chance(rng, 10) ? 0 : 1, 8) + ".";
    name += want == Want::Recording ? oneOf(rng, kRecordingPieces)
            : want == Want::Label   ? oneOf(rng, kLabelPieces)
                                    : oneOf(rng, kOtherPieces);
    // Later pieces must not matter: x.wav.txt, x.txt.wav, x.wav..bak
    for (int extra = chance(rng, 25) ? 1 + below(rng, 3) : 0; extra > 0; --extra) {
        const int which = below(rng, 4);
        name += ".";
        name += which == 0   ? oneOf(rng, kRecordingPieces)
                : which == 1 ? oneOf(rng, kLabelPieces)
                : which == 2 ? oneOf(rng, kOtherPieces)
                             : namePiece(rng, 0, 4);
    }
    return name;
}

void makeFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0755) != 0) {
        throw std::runtime_error("cannot make folder " + path);
    }
}

void makeFile(const std::string& path) {
    const int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
    if (fd < 0) {
        throw std::runtime_error("cannot make file " + path);
    }
    close(fd);
}

void makeLink(const std::string& target, const std::string& path) {
    if (symlink(target.c_str(), path.c_str()) != 0) {
        throw std::runtime_error("cannot make link " + path);
    }
}

// A category folder: a handful of names of every kind, or (big) hundreds of mostly recordings,
// sometimes with folders whose names look like files.
void writeCategory(Rng& rng, const std::string& path, bool big) {
    makeFolder(path);
    std::set<std::string> used;
    std::vector<std::pair<std::string, bool>> entries; // name, is a folder
    const auto add = [&](const std::string& name, bool folder) {
        if (name != "." && name != ".." && used.insert(name).second) {
            entries.emplace_back(name, folder);
        }
    };
    const int count = big ? 280 + below(rng, 141) : chance(rng, 10) ? 0 : 1 + below(rng, 14);
    for (int i = 0; i < count; ++i) {
        const int roll = below(rng, 100);
        const Want want = big ? (roll < 88   ? Want::Recording
                                 : roll < 92 ? Want::Label
                                 : roll < 98 ? Want::Other
                                             : Want::Odd)
                              : (roll < 45   ? Want::Recording
                                 : roll < 63 ? Want::Label
                                 : roll < 84 ? Want::Other
                                 : roll < 89 ? Want::NoDot
                                             : Want::Odd);
        add(fileName(rng, want), false);
    }
    if (big && chance(rng, 30)) {
        add(fileName(rng, Want::NoDot), false);
    }
    if (chance(rng, 15)) {
        add(chance(rng, 50) ? fileName(rng, Want::Recording) : fileName(rng, Want::NoDot), true);
    }
    std::shuffle(entries.begin(), entries.end(), rng);
    for (const auto& [name, folder] : entries) {
        if (folder) {
            makeFolder(path + "/" + name);
            makeFile(path + "/" + name + "/inside.wav");
        } else {
            makeFile(path + "/" + name);
        }
    }
}

// Writes one library under base and returns the root to read it by: usually the folder with a
// "/" or "\" after it, sometimes one without a separator (so the switches read the folders
// beside it), a missing folder or a file.
std::string writeTree(Rng& rng, const std::string& base) {
    const std::string lib = base + "/lib";
    makeFolder(lib);
    std::set<std::string> used;
    std::vector<std::string> folders;
    const bool crowded = chance(rng, 6);
    const std::size_t count =
        static_cast<std::size_t>(crowded ? 101 + below(rng, 12) : below(rng, 31));
    for (std::size_t tries = 0; folders.size() < count && tries < count * 8; ++tries) {
        std::string name;
        if (chance(rng, 60)) {
            name = "Switch_" + std::to_string(1 + below(rng, kSwitches));
        } else if (crowded && chance(rng, 60)) {
            name = "Pad_" + std::to_string(31 + below(rng, 1000));
        } else {
            name = oneOf(rng, kOddFolderNames);
        }
        if (used.insert(name).second) {
            folders.push_back(name);
        }
    }
    // One tree in five has a folder of hundreds of names; more would only slow the test.
    const int big =
        !folders.empty() && chance(rng, 20) ? below(rng, static_cast<int>(folders.size())) : -1;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        writeCategory(rng, lib + "/" + folders[i], static_cast<int>(i) == big);
    }
    // Files, links to folders and dangling links where category folders are expected.
    for (int n = chance(rng, 30) ? 1 + below(rng, 3) : 0; n > 0; --n) {
        const std::string name = chance(rng, 50)
                                     ? "Switch_" + std::to_string(1 + below(rng, kSwitches))
                                     : oneOf(rng, kOddFolderNames);
        if (used.insert(name).second) {
            makeFile(lib + "/" + name);
        }
    }
    if (!folders.empty() && chance(rng, 15)) {
        const std::string name = "Switch_" + std::to_string(1 + below(rng, kSwitches));
        if (used.insert(name).second) {
            makeLink(
                folders[static_cast<std::size_t>(below(rng, static_cast<int>(folders.size())))],
                lib + "/" + name);
        }
    }
    if (chance(rng, 10)) {
        const std::string name = "Switch_" + std::to_string(1 + below(rng, kSwitches));
        if (used.insert(name).second) {
            makeLink("nowhere", lib + "/" + name);
        }
    }

    const int style = below(rng, 30);
    if (style == 0) {
        return base + "/absent/";
    }
    if (style == 1) {
        makeFile(base + "/plain");
        return base + "/plain/";
    }
    if (style <= 3) {
        for (int n = 1 + below(rng, 3); n > 0; --n) {
            const std::string beside = lib + "Switch_" + std::to_string(1 + below(rng, kSwitches));
            if (!std::filesystem::exists(beside)) {
                writeCategory(rng, beside, false);
            }
        }
        return lib;
    }
    if (style <= 10) {
        std::string root = lib + "/";
        std::replace(root.begin(), root.end(), '/', '\\');
        return root;
    }
    return lib + "/";
}

// ---- the checks ---------------------------------------------------------------------------

// Which of the awkward cases the trees have reached, so the generator cannot quietly drift
// away from them.
struct Seen {
    bool recordingCap = false;   // a scanned folder with more than 301 recordings
    bool labelPastCap = false;   // a label listed after the 302nd recording
    bool captionCut = false;     // a label listed after a name without a dot
    bool categoryCap = false;    // a root with more than 101 subfolders
    bool highBytePicked = false; // a chosen recording whose name is not plain ASCII
    bool mysteryRedrew = false;  // the quiz found a recording after turning candidates down
    bool mysteryGaveUp = false;  // the quiz gave up on a root that has subfolders
    bool zeroPadded = false;     // the quiz chose from a folder numbered with leading zeros
    bool answerByName = false;   // the quiz chose from a folder without a label of its own
};

void noteScan(const Listing& folder, Seen& seen) {
    std::size_t recordings = 0;
    bool afterNoDot = false;
    for (const auto& name : folder.files) {
        const Kind kind = kindOf(name);
        if (kind == Kind::Recording && ++recordings > kRecordingSlots) {
            seen.recordingCap = true;
        }
        if (kind == Kind::Label) {
            seen.labelPastCap |= recordings > kRecordingSlots;
            seen.captionCut |= afterNoDot;
        }
        afterNoDot |= kind == Kind::NoDot;
    }
}

void checkTree(std::uint64_t seed, Seen& seen) {
    TempFolder temp;
    Rng rng(seed);
    const std::string root = writeTree(rng, temp.path().string());
    library::RealFileSystem fs;
    Disk disk;
    const Listing& top = disk.at(root);
    seen.categoryCap |= top.folders.size() > kCategorySlots;
    Model model(disk, seed ^ 0x9E37'79B9'7F4A'7C15ull);

    // Captions: the 30 switch folders, and every subfolder read directly.
    const auto captions = library::readSwitchLabels(fs, root);
    std::vector<std::string> folders;
    for (int n = 1; n <= kSwitches; ++n) {
        folders.push_back(root + "Switch_" + std::to_string(n));
        EXPECT_EQ(captions[static_cast<std::size_t>(n - 1)], model.caption(folders.back()))
            << "switch " << n;
    }
    for (const auto& name : top.folders) {
        folders.push_back(root + name);
        EXPECT_EQ(library::readCategoryLabel(fs, folders.back()), model.caption(folders.back()))
            << folders.back();
    }
    for (const auto& folder : folders) {
        noteScan(disk.at(folder), seen);
    }
    if (testing::Test::HasFailure()) {
        return;
    }

    // pickRandomWav on the same folders, in a shuffled order, plus the root itself and a folder
    // that is not there. The board carries over from pick to pick, as it does in the program.
    folders.push_back(root);
    folders.push_back(root + "absent");
    std::shuffle(folders.begin(), folders.end(), rng);
    ScriptedRandom random(seed ^ 0x9E37'79B9'7F4A'7C15ull);
    library::SoundPicker picker(fs, random);
    Board board;
    for (const auto& folder : folders) {
        const std::size_t drawsBefore = random.draws;
        const library::Pick pick = board.take(picker.pickRandomWav(folder));
        EXPECT_EQ(random.draws, drawsBefore + 1) << folder << ": one draw, whatever it holds";
        EXPECT_EQ(pick.path, model.pickRandomWav(folder));
        EXPECT_EQ(board.currentCategory, model.currentCategory) << folder;
        EXPECT_EQ(board.fileNameBox, model.fileNameBox) << folder;
        if (pick.found()) {
            EXPECT_EQ(pick.category, model.chosenCategory) << folder;
        }
        seen.highBytePicked |= pick.found() && hasHighByte(pick.fileName);
        if (testing::Test::HasFailure()) {
            return;
        }
    }

    // pickMysterySound under several tick patterns, one after another on the same board.
    Ticks all{};
    Ticks none{};
    Ticks some{};
    Ticks one{};
    for (int s = 1; s <= kSwitches; ++s) {
        all[static_cast<std::size_t>(s)] = true;
        some[static_cast<std::size_t>(s)] = chance(rng, 30);
    }
    one[static_cast<std::size_t>(1 + below(rng, kSwitches))] = true;
    const std::pair<const char*, const Ticks*> patterns[] = {
        {"all ticked", &all}, {"some ticked", &some}, {"one ticked", &one}, {"none", &none}};
    const auto categories = categoriesIn(top);
    for (const auto& [what, ticks] : patterns) {
        SCOPED_TRACE(what);
        std::vector<int> asked;
        const auto isTicked = [&](int s) {
            asked.push_back(s);
            return s >= 1 && s <= kSwitches && (*ticks)[static_cast<std::size_t>(s)];
        };
        const std::size_t drawsBefore = random.draws;
        const std::string nameBefore = board.mysteryFileName;
        const std::string categoryBefore = board.mysteryCategory;
        std::string path;
        try {
            path = board.takeMystery(picker.pickMysterySound(root, isTicked)).path;
        } catch (const OutOfDraws&) {
            FAIL() << "pickMysterySound was still drawing after " << kDrawBudget << " draws";
        }
        std::string expected;
        try {
            expected = model.pickMysterySound(root, *ticks);
        } catch (const OutOfDraws&) {
            FAIL() << "the scripted values never reach every category of this tree";
        }
        EXPECT_EQ(path, expected);
        EXPECT_EQ(random.draws, model.draws);
        EXPECT_EQ(board.currentCategory, model.currentCategory);
        EXPECT_EQ(board.mysteryFileName, model.mysteryFileName);
        EXPECT_EQ(board.mysteryCategory, model.mysteryCategory);
        EXPECT_EQ(board.fileNameBox, model.fileNameBox);
        if (testing::Test::HasFailure()) {
            return; // the draws part ways here, so nothing after this would agree
        }

        // What must hold however the draws fall.
        const std::size_t draws = random.draws - drawsBefore;
        EXPECT_EQ(draws % 2, 0u) << "a category and a recording each pass";
        EXPECT_TRUE(std::all_of(asked.begin(), asked.end(), [](int s) {
            return s >= 1 && s <= kSwitches;
        })) << "only real switch numbers are looked up";
        EXPECT_EQ(board.fileNameBox, "") << "the chosen name is never shown";
        const bool anyEligible =
            std::any_of(categories.begin(), categories.end(), [&](const std::string& name) {
                const int s = switchNumberOf(name);
                return s != 0 && (*ticks)[static_cast<std::size_t>(s)] &&
                       !recordingsIn(disk.at(root + name)).empty();
            });
        EXPECT_EQ(path.empty(), !anyEligible);
        if (path.empty()) {
            EXPECT_EQ(board.mysteryFileName, nameBefore) << "a failed quiz pick keeps the name";
            EXPECT_EQ(board.mysteryCategory, categoryBefore);
            seen.mysteryGaveUp |= !categories.empty();
            continue;
        }
        ASSERT_EQ(path.rfind(root, 0), 0u) << path;
        const std::string rest = path.substr(root.size());
        const auto cut = rest.rfind('\\');
        ASSERT_NE(cut, std::string::npos) << path;
        const std::string category = rest.substr(0, cut);
        const std::string file = rest.substr(cut + 1);
        EXPECT_NE(std::find(categories.begin(), categories.end(), category), categories.end())
            << "one of the first 101 subfolders: " << category;
        const int s = switchNumberOf(category);
        EXPECT_TRUE(s != 0 && (*ticks)[static_cast<std::size_t>(s)]) << category;
        const auto recordings = recordingsIn(disk.at(root + category));
        EXPECT_NE(std::find(recordings.begin(), recordings.end(), file), recordings.end())
            << "one of the first 301 recordings: " << file;
        EXPECT_EQ(board.mysteryFileName, file);
        seen.mysteryRedrew |= draws > 2;
        seen.zeroPadded |= category.rfind("Switch_0", 0) == 0;
        seen.answerByName |= board.mysteryCategory == category;
    }
    EXPECT_FALSE(random.reseeded) << "only the Mystery button reseeds";
}

} // namespace

TEST(LibraryFuzz, RandomTreesFollowTheLibraryRules) {
    Seen seen;
    for (int i = 0; i < kTrees; ++i) {
        const std::uint64_t seed = kFirstSeed + static_cast<std::uint64_t>(i);
        SCOPED_TRACE("tree seed " + std::to_string(seed));
        try {
            checkTree(seed, seen);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        if (HasFailure()) {
            break; // one broken tree is enough to read
        }
    }
    if (HasFailure()) {
        return; // the trees not checked say nothing about what the generator reaches
    }
    EXPECT_TRUE(seen.recordingCap);
    EXPECT_TRUE(seen.labelPastCap);
    EXPECT_TRUE(seen.captionCut);
    EXPECT_TRUE(seen.categoryCap);
    EXPECT_TRUE(seen.highBytePicked);
    EXPECT_TRUE(seen.mysteryRedrew);
    EXPECT_TRUE(seen.mysteryGaveUp);
    EXPECT_TRUE(seen.zeroPadded);
    EXPECT_TRUE(seen.answerByName);
}
