#include "audio/ui/DisplaySplitter.h"

#include "audio/WaveOutput.h"
#include "audio/ui/OscilloscopeView.h"
#include "audio/ui/SpectrogramView.h"
#include "audio/ui/SpectrumView.h"

namespace audio::ui {
namespace {
constexpr std::size_t kScopeSamples = 512;
} // namespace

DisplaySplitter::DisplaySplitter(WaveOutput& output, OscilloscopeView& oscilloscope,
                                 SpectrumView& spectrum, SpectrogramView& spectrogram,
                                 QObject* parent)
    : QObject(parent), output_(output), oscilloscope_(oscilloscope), spectrum_(spectrum),
      spectrogram_(spectrogram), feed_(std::make_unique<DisplayFeed>(output.format().sampleRate)) {
    oscilloscope_.setSampleRate(DisplayFeed::kScopeRate);
    frameTimer_.setInterval(kFrameIntervalMs);
    connect(&frameTimer_, &QTimer::timeout, this, &DisplaySplitter::showFrame);
    connect(&output_, &WaveOutput::started, this, &DisplaySplitter::onStarted);
    connect(&output_, &WaveOutput::stopped, this, &DisplaySplitter::onStopped);
    setActive(false);
}

void DisplaySplitter::onStarted() {
    // The output may have moved to a device of another rate since the last sound.
    const int rate = output_.format().sampleRate;
    const bool newRate = feed_->deviceRate() != rate;
    if (newRate) {
        feed_ = std::make_unique<DisplayFeed>(rate);
    }
    if (newRate || !frameTimer_.isActive()) {
        // Whatever was sent but never heard before the last stop is not part of this sound.
        feed_->skipTo(output_.tap());
        setActive(true);
        frameTimer_.start();
    }
}

void DisplaySplitter::onStopped() {
    // Keep drawing until the last samples sent have been heard; a restart (a loop) simply
    // carries on.
    lastSent_ = output_.tap().written();
}

void DisplaySplitter::showFrame() {
    const std::uint64_t heard = output_.heardIndex();
    feed_->advance(output_.tap(), heard);
    oscilloscope_.showSamples(feed_->latestScope(kScopeSamples));
    spectrum_.showFrame(feed_->latestScope(static_cast<std::size_t>(spectrum_.samplesWanted())));
    const std::vector<float> slow = feed_->takeSpectrogram();
    spectrogram_.addSamples(slow);

    if (!output_.isPlaying() && heard >= lastSent_) {
        frameTimer_.stop();
        setActive(false);
    }
}

void DisplaySplitter::resumeDisplays() {
    oscilloscope_.setFrozen(false);
    spectrum_.setFrozen(false);
    spectrogram_.setFrozen(false);
}

void DisplaySplitter::setActive(bool active) {
    oscilloscope_.setActive(active);
    spectrum_.setActive(active);
    spectrogram_.setActive(active);
}

} // namespace audio::ui
