#pragma once

#include "ScriptedChooser.h"

#include "app/SoundBoard.h"
#include "audio/WaveOutput.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <random>
#include <string>
#include <vector>

// Plays the part of a restless user on the real window: presses switches and Mystery, Play and
// Stop, ticks and unticks, edits the folder box, turns the wheel and the wait time, chooses
// files (good, bad and missing), in a random order fixed by the seed.
class RandomUser {
public:
    RandomUser(app::SoundBoard& board, ScriptedChooser& chooser, std::string libraryRoot,
               std::vector<std::string> choosableFiles, unsigned seed)
        : board_(board), chooser_(chooser), root_(std::move(libraryRoot)),
          files_(std::move(choosableFiles)), rng_(seed) {}

    // Does one thing and lets the window handle what it caused. Returns what it did.
    std::string act() {
        const int roll = pick(100);
        std::string did;
        if (roll < 30) {
            const int k = pick(30);
            control<QPushButton>(QString("cmdS(%1)").arg(k))->click();
            did = "switch " + std::to_string(k + 1);
        } else if (roll < 40) {
            control<QPushButton>("cmdMystery")->click();
            did = "Mystery";
        } else if (roll < 50) {
            control<QPushButton>("cmdStopFile")->click();
            did = "Stop";
        } else if (roll < 60) {
            control<QPushButton>("cmdPlayFile")->click();
            did = "Play";
        } else if (roll < 65) {
            control<QCheckBox>("chkLoop")->click();
            did = "Loop";
        } else if (roll < 68) {
            control<QPushButton>(QString("clearChk(%1)").arg(pick(3)))->click();
            did = "CLR";
        } else if (roll < 74) {
            control<QCheckBox>(QString("chkS(%1)").arg(pick(30)))->click();
            did = "tick";
        } else if (roll < 80) {
            editRoot();
            did = "folder text";
        } else if (roll < 87) {
            auto* wheel = control<QAbstractSlider>("ctrlVolume");
            const Qt::Key keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown,
                                    Qt::Key_Home, Qt::Key_End};
            QTest::keyClick(wheel, keys[pick(6)]);
            did = "volume";
        } else if (roll < 92) {
            control<QSpinBox>("ansWait")->setValue(pick(11));
            did = "wait time";
        } else if (roll < 97) {
            chooser_.answer = pick(4) != 0;
            chooser_.path = files_.empty() ? std::string() : files_[pick(int(files_.size()))];
            control<QPushButton>("cmdSelectFile")->click();
            did = "Select File " + chooser_.path;
        } else {
            QTest::qWait(pick(30));
            did = "pause";
        }
        QApplication::processEvents();
        return did;
    }

    // The buttons tell the truth: never both enabled, and Stop is enabled exactly while the
    // output plays.
    bool buttonsAgreeWithOutput() const {
        const bool play = control<QPushButton>("cmdPlayFile")->isEnabled();
        const bool stop = control<QPushButton>("cmdStopFile")->isEnabled();
        return !(play && stop) && stop == board_.chain().wavOut().isPlaying();
    }

private:
    template <typename T = QWidget>
    T* control(const QString& name) const {
        return board_.findChild<T*>(name);
    }

    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(rng_); }

    void editRoot() {
        auto* folder = control<QLineEdit>("brinetonesFolder");
        switch (pick(4)) {
        case 0:
            folder->backspace();
            break;
        case 1:
            folder->insert(QString(QChar(u"\\/_.aS1\xe9"[pick(8)])));
            break;
        case 2:
            folder->setText(QStringLiteral("C:\\Brinetones\\"));
            break;
        default:
            folder->setText(QString::fromStdString(root_));
        }
    }

    app::SoundBoard& board_;
    ScriptedChooser& chooser_;
    std::string root_;
    std::vector<std::string> files_;
    std::mt19937 rng_;
};
