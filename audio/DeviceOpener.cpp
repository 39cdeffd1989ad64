#include "audio/DeviceOpener.h"

namespace audio {

DeviceOpener::DeviceOpener(Factory factory, QObject* parent) : QObject(parent) {
    thread_ = std::thread([this, factory = std::move(factory)] {
        device_ = factory();
        emit ready();
    });
}

DeviceOpener::~DeviceOpener() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::unique_ptr<AudioSink> DeviceOpener::take() {
    // The join is what hands device_ over from the preparing thread.
    if (thread_.joinable()) {
        thread_.join();
    }
    return std::move(device_);
}

} // namespace audio
