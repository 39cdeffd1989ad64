#pragma once

#include "audio/AudioSink.h"

#include <QObject>
#include <functional>
#include <memory>
#include <thread>

namespace audio {

// Prepares the sound device on a thread of its own. Getting PortAudio going means looking over
// every output the machine's sound system offers, loading its plugins on the way, which takes
// tens of milliseconds even on a quiet machine; the window need not wait for that.
//
// The device is only prepared here, not opened: opening starts its callbacks, which must not
// overlap with the clock the output runs on meanwhile.
class DeviceOpener final : public QObject {
    Q_OBJECT

public:
    using Factory = std::function<std::unique_ptr<AudioSink>()>;

    // Starts preparing at once.
    explicit DeviceOpener(Factory factory, QObject* parent = nullptr);
    // Waits for the thread.
    ~DeviceOpener() override;

    // The device, waiting for it if it is still being prepared; null if the factory gave none.
    std::unique_ptr<AudioSink> take();

signals:
    // The device is ready to take. Raised on the preparing thread; connect with the default
    // connection type to receive it on the owner's thread.
    void ready();

private:
    std::unique_ptr<AudioSink> device_;
    std::thread thread_;
};

} // namespace audio
