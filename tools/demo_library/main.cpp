// Writes a demo sound library: one folder per switch, each with a label file and a few
// synthesised recordings, identical on every run.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "Categories.h"
#include "Mastering.h"
#include "Naming.h"
#include "Plan.h"
#include "Recipe.h"
#include "WavWriter.h"

namespace fs = std::filesystem;

namespace {

// A folder with two label files would have no clear caption, so empty labels left by an older
// version of this program are removed. Anything with content is somebody's and stays.
void removeStaleLabels(const fs::path& folder, const fs::path& keep) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::error_code ec;
        if (entry.is_regular_file(ec) && entry.path().extension() == ".txt" &&
            entry.path().filename() != keep.filename() && entry.file_size(ec) == 0)
            fs::remove(entry.path(), ec);
    }
}

void writeLabel(const fs::path& path) {
    std::ofstream label(path, std::ios::trunc);
    if (!label)
        throw std::runtime_error(path.string() + ": cannot create");
}

int writeCategory(const fs::path& root, int switchNumber, const demo::Category& category) {
    const fs::path folder = root / demo::folderName(switchNumber);
    fs::create_directories(folder);
    const fs::path label = folder / demo::labelFileName(category.name);
    removeStaleLabels(folder, label);
    writeLabel(label);
    int written = 0;
    for (const demo::RecordingPlan& plan : demo::planRecordings(switchNumber)) {
        demo::Sound sound(plan.format.sampleRate, plan.seconds);
        demo::Take take{plan.take, plan.pitch, demo::Rng(plan.seed)};
        category.recipe(sound, take);
        const auto frames = demo::master(sound, plan.format.channels, plan.peakDb);
        demo::writeWav(folder / demo::recordingFileName(category.name, plan.take), plan.format,
                       frames);
        ++written;
    }
    return written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <root-folder>\n", argc > 0 ? argv[0] : "make_demo_library");
        return 2;
    }
    const fs::path root = argv[1];
    try {
        int recordings = 0;
        int switchNumber = 1;
        for (const demo::Category& category : demo::categories())
            recordings += writeCategory(root, switchNumber++, category);
        std::printf("wrote %d recordings in %d folders under %s\n", recordings, switchNumber - 1,
                    root.string().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_demo_library: %s\n", e.what());
        return 1;
    }
    return 0;
}
