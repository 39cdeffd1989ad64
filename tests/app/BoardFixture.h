#pragma once

#include "CaptureSink.h"
#include "ScriptedChooser.h"
#include "TempFolder.h"
#include "TestWav.h"

#include "app/BoardLayout.h"
#include "app/SoundBoard.h"
#include "audio/WaveOutput.h"
#include "library/RandomSource.h"
#include "library/RealFileSystem.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

// A compact sound board over a sound library in a temporary folder, playing into a sink that
// keeps what it is given.
class BoardFixture : public testing::Test {
protected:
    BoardFixture() {
        auto device = std::make_unique<CaptureSink>(audio::OutputFormat{48000, 2}, 256);
        sink = device.get();
        board = std::make_unique<app::SoundBoard>(
            app::compactLayout(),
            app::SoundBoard::Services{fileSystem, random, std::move(device), &chooser});
        root()->setText(QString::fromStdString(library.root()));
    }

    // A recording of `seconds` whose samples all read `level`.
    std::string addRecording(int switchNumber, const std::string& name, double seconds,
                             float level) {
        const std::string folder = "Switch_" + std::to_string(switchNumber);
        std::filesystem::create_directories(library.path() / folder);
        const std::string path = (library.path() / folder / name).string();
        EXPECT_TRUE(writeTestWav(path, 48000, 1, int(seconds * 48000), [=](int) { return level; }));
        return path;
    }

    QPushButton* button(const QString& name) { return board->findChild<QPushButton*>(name); }
    QPushButton* play() { return button("cmdPlayFile"); }
    QPushButton* stop() { return button("cmdStopFile"); }
    QPushButton* switchButton(int k) { return button(QString("cmdS(%1)").arg(k)); }
    QCheckBox* box(int k) { return board->findChild<QCheckBox*>(QString("chkS(%1)").arg(k)); }
    QCheckBox* loop() { return board->findChild<QCheckBox*>("chkLoop"); }
    QLineEdit* fileNameBox() { return board->findChild<QLineEdit*>("WAVfileName"); }
    QLineEdit* root() { return board->findChild<QLineEdit*>("brinetonesFolder"); }
    audio::WaveOutput& output() { return board->chain().wavOut(); }

    // Play and Stop as the user sees them: 'P' playing (Stop enabled), 'S' stopped (Play
    // enabled), '-' neither, '!' both.
    char buttons() {
        const bool p = play()->isEnabled();
        const bool s = stop()->isEnabled();
        return p && s ? '!' : s ? 'P' : p ? 'S' : '-';
    }

    // Waits for the output to stop by itself.
    bool waitForEnd(int ms = 3000) {
        QSignalSpy stopped(&output(), &audio::WaveOutput::stopped);
        return output().isPlaying() ? stopped.wait(ms) : true;
    }

    TempFolder library;
    library::RealFileSystem fileSystem;
    library::SeededRandom random;
    ScriptedChooser chooser;
    CaptureSink* sink = nullptr;
    std::unique_ptr<app::SoundBoard> board;
};
