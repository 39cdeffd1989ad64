// Time of one rescan of the switch captions (what every keystroke in the folder box costs), on a
// library of 30 folders of 300 recordings each, beside the floor: a bare loop that opens and
// reads the same 30 folders with the operating system's directory calls.

#include "BenchStats.h"

#include "app/BoardLayout.h"
#include "app/SoundBoard.h"
#include "library/CategoryLabels.h"
#include "library/RandomSource.h"
#include "library/RealFileSystem.h"

#include <QApplication>
#include <QLineEdit>

#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kFolders = library::kSwitchCount;
constexpr int kRecordings = 300;
constexpr int kRounds = 300;

std::filesystem::path makeLibrary() {
    const auto root = std::filesystem::temp_directory_path() / "pelorin-bench-library";
    std::filesystem::remove_all(root);
    for (int n = 1; n <= kFolders; ++n) {
        const auto folder = root / ("Switch_" + std::to_string(n));
        std::filesystem::create_directories(folder);
        for (int i = 0; i < kRecordings; ++i) {
            std::ofstream(folder / ("recording_" + std::to_string(i) + ".wav")).flush();
        }
        std::ofstream(folder / ("Category " + std::to_string(n) + ".txt")).flush();
    }
    return root;
}

// The floor: open each folder and read every entry's name and type, nothing else.
std::size_t bareScan(const std::string& root) {
    std::size_t entries = 0;
    for (int n = 1; n <= kFolders; ++n) {
        const std::string folder = root + "Switch_" + std::to_string(n);
        DIR* dir = opendir(folder.c_str());
        if (dir == nullptr) {
            continue;
        }
        while (const dirent* entry = readdir(dir)) {
            entries += entry->d_type == DT_REG && entry->d_name[0] != '\0';
        }
        closedir(dir);
    }
    return entries;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::string root = makeLibrary().string() + "/";

    library::RealFileSystem fs;
    library::SeededRandom random;
    app::SoundBoard board(app::compactLayout(), app::SoundBoard::Services{fs, random, nullptr});
    // The board reads its root from the folder box, as a keystroke would leave it.
    board.findChild<QLineEdit*>("brinetonesFolder")->setText(QString::fromStdString(root));

    std::vector<double> floor, scan, rescan;
    volatile std::size_t sink = 0;
    for (int round = 0; round < kRounds; ++round) {
        floor.push_back(bench::microseconds([&] { sink = sink + bareScan(root); }));
        scan.push_back(bench::microseconds(
            [&] { sink = sink + library::readSwitchLabels(fs, root)[0].size(); }));
        rescan.push_back(bench::microseconds([&] { board.labelSwitchButtons(); }));
    }
    const auto f = bench::summarise(floor);
    const auto s = bench::summarise(scan);
    const auto r = bench::summarise(rescan);
    std::printf("%d folders x %d recordings, %d rounds, interleaved\n", kFolders, kRecordings,
                kRounds);
    bench::print("floor: opendir/readdir of the 30 folders", f, "us");
    bench::print("label scan of the 30 folders", s, "us");
    bench::print("rescan with captions (one keystroke)", r, "us");
    std::printf("ratio to floor: label scan median %.2fx p95 %.2fx; keystroke median %.2fx p95 "
                "%.2fx\n",
                s.median / f.median, s.p95 / f.p95, r.median / f.median, r.p95 / f.p95);
    std::filesystem::remove_all(std::filesystem::path(root));
    return 0;
}
