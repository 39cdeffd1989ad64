#pragma once

#include "audio/DisplayFeed.h"

#include <QObject>
#include <QTimer>

#include <memory>

namespace audio {
class WaveOutput;
}

namespace audio::ui {

class OscilloscopeView;
class SpectrumView;
class SpectrogramView;

// Hands what the output sends to the device on to the three displays, in step with what is
// heard. One timer drives all three, and only while something plays (and for the moment after
// a stop it takes for the last sound sent to be heard); when nothing plays no timer runs and
// the displays show their inactive colours.
class DisplaySplitter final : public QObject {
    Q_OBJECT

public:
    // 25 frames a second, the rate of film and television: smooth to the eye, and a sixth less
    // drawing than 30, which keeps the large window playing under a twentieth of a core (most of
    // a frame's cost is moving the large spectrogram's picture to the screen).
    static constexpr int kFrameIntervalMs = 40;

    DisplaySplitter(WaveOutput& output, OscilloscopeView& oscilloscope, SpectrumView& spectrum,
                    SpectrogramView& spectrogram, QObject* parent = nullptr);

    bool isRunning() const { return frameTimer_.isActive(); }

    // Lets frozen displays show the sound again: for a new sound the user asked for, which a
    // file looping by itself is not.
    void resumeDisplays();

private:
    void onStarted();
    void onStopped();
    void showFrame();
    void setActive(bool active);

    WaveOutput& output_;
    OscilloscopeView& oscilloscope_;
    SpectrumView& spectrum_;
    SpectrogramView& spectrogram_;
    // Made for the rate the output runs at; made again when that changes.
    std::unique_ptr<DisplayFeed> feed_;
    QTimer frameTimer_;
    std::uint64_t lastSent_ = 0; // tap index of the last sample sent before the stop
};

} // namespace audio::ui
