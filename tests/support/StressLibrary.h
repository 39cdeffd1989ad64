#pragma once

#include "TempFolder.h"
#include "TestWav.h"

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

// A sound library for stress runs: a dozen labelled categories of short recordings at assorted
// rates and channel counts, an empty category, one holding only files that are not sound, and
// the rest missing. Returns paths worth offering to the open dialog: good, bad and missing.
inline std::vector<std::string> writeStressLibrary(const TempFolder& library) {
    std::vector<std::string> choosable;
    const int rates[] = {8000, 22050, 44100, 48000, 96000};
    for (int n = 1; n <= 12; ++n) {
        const std::string folder = "Switch_" + std::to_string(n);
        library.touch(folder + "/Category " + std::to_string(n) + ".txt");
        for (int i = 0; i < 1 + n % 4; ++i) {
            const std::string path = (library.path() / folder / ("r" + std::to_string(i) + ".wav")).string();
            const int rate = rates[(n + i) % 5];
            const int frames = rate * (2 + (n * 7 + i * 3) % 30) / 100;
            writeTestWav(path, rate, 1 + (n + i) % 3, frames,
                         [=](int f) { return 0.2f * std::sin(0.05f * float(f * n)); });
            choosable.push_back(path);
        }
    }
    std::filesystem::create_directories(library.path() / "Switch_13");
    library.touch("Switch_14/Not Sound.txt");
    library.touch("Switch_14/empty.wav");
    std::ofstream(library.path() / "Switch_14/words.wav") << "RIFF but not really a wave file";
    std::filesystem::create_directories(library.path() / "Switch_14/folder.wav");
    choosable.push_back((library.path() / "Switch_14/empty.wav").string());
    choosable.push_back((library.path() / "Switch_14/words.wav").string());
    choosable.push_back((library.path() / "Switch_14/folder.wav").string());
    choosable.push_back((library.path() / "Switch_99/missing.wav").string());
    choosable.push_back(std::string());
    return choosable;
}
