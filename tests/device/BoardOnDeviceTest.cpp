#include "TempFolder.h"
#include "TestWav.h"

#include "app/BoardLayout.h"
#include "app/SoundBoard.h"
#include "audio/PortAudioSink.h"
#include "audio/WaveOutput.h"
#include "library/RandomSource.h"
#include "library/RealFileSystem.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

// The real window, playing through PortAudio into the test set-up's paced JACK device, with
// everything delivered recorded by the ALSA file plugin in front of it.
TEST(BoardOnDevice, WhatIsHeardComesFromThePressedCategory) {
    std::remove(PELORIN_CAPTURE_FILE);
    TempFolder library;
    // Each category's recordings hold one level of their own, so the capture tells them apart.
    const struct {
        int switchNumber;
        float level;
    } categories[] = {{3, 0.1f}, {12, 0.3f}};
    for (const auto& c : categories) {
        const auto folder = library.path() / ("Switch_" + std::to_string(c.switchNumber));
        std::filesystem::create_directories(folder);
        for (const char* name : {"one.wav", "two.wav", "three.wav"}) {
            ASSERT_TRUE(writeTestWav((folder / name).string(), 48000, 1, 9600,
                                     [&](int) { return c.level; }));
        }
    }

    library::RealFileSystem fs;
    library::SeededRandom random;
    app::SoundBoard board(
        app::compactLayout(),
        app::SoundBoard::Services{fs, random, std::make_unique<audio::PortAudioSink>()});
    ASSERT_NE(dynamic_cast<const audio::PortAudioSink*>(&board.chain().wavOut().sink()), nullptr)
        << "the device opened";
    board.findChild<QLineEdit*>("brinetonesFolder")
        ->setText(QString::fromStdString(library.root()));

    for (const auto& c : categories) {
        QSignalSpy stopped(&board.chain().wavOut(), &audio::WaveOutput::stopped);
        board.findChild<QPushButton*>(QString("cmdS(%1)").arg(c.switchNumber - 1))->click();
        ASSERT_TRUE(board.chain().wavOut().isPlaying());
        ASSERT_TRUE(stopped.wait(3000));
    }

    // The end of the data is announced as it is handed to the device; let the last of it
    // through before reading what was delivered.
    QTest::qWait(300);

    // The levels heard, in order, each with how many samples carried it.
    std::ifstream in(PELORIN_CAPTURE_FILE, std::ios::binary);
    std::vector<std::pair<float, int>> runs;
    float s;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s)) {
        if (s == 0.0f) {
            continue;
        }
        if (runs.empty() || std::abs(runs.back().first - s) > 1e-3f) {
            runs.emplace_back(s, 0);
        }
        ++runs.back().second;
    }
    ASSERT_EQ(runs.size(), 2u);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_NEAR(runs[i].first, categories[i].level, 1e-3);
        EXPECT_EQ(runs[i].second, 9600 * 2) << "one whole recording, both sides";
    }
}
