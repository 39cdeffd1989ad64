/*
 * Builds the chain in dependency order: the output over the file and volume stage, the file told
 * the output's format, then the playback control driving the output, with its button signal
 * forwarded. The device is either given at construction or made later by a DeviceOpener.
 * prepareOutput() takes the device over, settles the output and tells the file the format again.
 */
#include "audio/PlaybackChain.h"

#include "audio/PlaybackControl.h"
#include "audio/WaveOutput.h"

namespace audio {

PlaybackChain::PlaybackChain(std::unique_ptr<AudioSink> device, DeviceOpener::Factory prepareDevice,
                             bool& stopRequested, QObject* parent)
    : QObject(parent) {
    // The factory is kept only when no device was given, which makes startPreparingDevice() a
    // no-op otherwise.
    if (!device) {
        prepareDevice_ = std::move(prepareDevice);
    }
    wavOut_ = std::make_unique<WaveOutput>(wavFile_, QvVolume_, std::move(device));
    // The file must know the output format before anything loads.
    wavFile_.setOutputFormat(wavOut_->format());
    playback_ = std::make_unique<PlaybackControl>(wavFile_, *wavOut_, stopRequested);
    connect(playback_.get(), &PlaybackControl::buttonsChanged, this,
            &PlaybackChain::buttonsChanged);
}

PlaybackChain::~PlaybackChain() = default;

bool PlaybackChain::load(const std::string& path) {
    prepareOutput();
    wavFile_.setFileName(path);
    return !wavFile_.fileName().empty();
}

void PlaybackChain::startPlayback() {
    playback_->startPlayback();
}

void PlaybackChain::stopPlayback() {
    playback_->stopPlayback();
}

void PlaybackChain::rewind() {
    wavFile_.rewind();
}

void PlaybackChain::setLoop(bool loop) {
    playback_->setLoop(loop);
}

void PlaybackChain::setLevel(int level) {
    QvVolume_.setLevel(level);
}

bool PlaybackChain::playEnabled() const {
    return playback_->playEnabled();
}

bool PlaybackChain::stopEnabled() const {
    return playback_->stopEnabled();
}

void PlaybackChain::startPreparingDevice() {
    if (!prepareDevice_) {
        return;
    }
    // Until the device is ready the output runs on its clock; nothing plays before the first
    // press, and the first press waits for the device.
    deviceOpener_ = std::make_unique<DeviceOpener>(std::move(prepareDevice_));
    // A moved-from std::function is left unspecified; clearing it makes a second call return
    // early.
    prepareDevice_ = nullptr;
    connect(deviceOpener_.get(), &DeviceOpener::ready, this, [this] {
        // Runs on the UI thread; if something is playing, the device waits for the next load().
        if (!stopEnabled()) {
            prepareOutput();
        }
    });
}

void PlaybackChain::prepareOutput() {
    if (deviceOpener_) {
        // take() joins the preparing thread, so this waits if the device is not ready yet. The
        // reset keeps the device from being taken twice.
        wavOut_->useDevice(deviceOpener_->take());
        deviceOpener_.reset();
    }
    wavOut_->settle();
    // settle() or the new device may change the format, so the file is told again.
    wavFile_.setOutputFormat(wavOut_->format());
}

} // namespace audio
