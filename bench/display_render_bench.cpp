// What drawing the three displays costs per frame, for both builds' display sizes, at device
// pixel ratios 1 and 2: the default look beside the scale with the logarithmic axis (and then
// with the pointer over every display, so the readouts draw too). One frame is what the display
// timer does every frame: feed each display its share of a sound, then paint all three.
//   build/bench/bench_display_render [frames]

#include "BenchStats.h"

#include "app/BoardLayout.h"
#include "audio/DisplayFeed.h"
#include "audio/ui/DisplaySplitter.h"
#include "audio/ui/OscilloscopeView.h"
#include "audio/ui/SpectrogramView.h"
#include "audio/ui/SpectrumView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>
#include <vector>

namespace {

using namespace audio::ui;

// Every layout rectangle is turned into widget pixels with this one value, so the widgets have the
// same size in every run whatever the screen; only the buffer's device pixel ratio differs between
// runs.
constexpr double kDpi = 96.0;

// A sound that keeps every part of the pictures busy: a sweep up and down the whole band, a low
// hum and a little noise.
class TestSound {
public:
    explicit TestSound(double rate) : rate_(rate) {}

    // Each call continues where the last one stopped, because the sample count and phase live in
    // the object, so the displays see one unbroken signal across frames.
    void append(std::vector<float>& out, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i, ++n_) {
            const double t = n_ / rate_;
            // The exponent runs from 0 to 1, so the sweep goes from 200 Hz (200 × 40⁰) up to 8000
            // Hz (200 × 40¹) and back, one round trip every 2π/0.7 ≈ 9 seconds.
            const double sweep = 200.0 * std::pow(40.0, 0.5 + 0.5 * std::sin(0.7 * t));
            // The phase is added up step by step rather than taken as sweep × t, so the sine does
            // not jump while the frequency changes.
            phase_ += 2.0 * std::numbers::pi * sweep / rate_;
            out.push_back(static_cast<float>(0.3 * std::sin(phase_) +
                                             0.2 * std::sin(2.0 * std::numbers::pi * 55.0 * t) +
                                             0.02 * noise_(random_)));
        }
    }

private:
    double rate_;
    double phase_ = 0.0;
    long n_ = 0;
    // A fixed seed gives every run the same noise, so the results of different options and builds
    // are measured on the same input.
    std::mt19937 random_{7};
    std::normal_distribution<double> noise_;
};

struct Options {
    const char* name;
    bool scaleAndLog;
    bool pointer;
};

// The views are created with the window as their parent, so the window deletes them; the raw
// pointers are valid only as long as this object lives.
struct Displays {
    QWidget window;
    SpectrogramView* spectrogram;
    OscilloscopeView* oscilloscope;
    SpectrumView* spectrum;

    Displays(const app::BoardLayout& layout, const Options& options) {
        spectrogram = new SpectrogramView(&window);
        spectrogram->setGeometry(app::toPixels(layout.spectrogram, kDpi));
        oscilloscope = new OscilloscopeView(&window);
        oscilloscope->setGeometry(app::toPixels(layout.oscilloscope, kDpi));
        spectrum = new SpectrumView(&window);
        spectrum->setGeometry(app::toPixels(layout.spectrum, kDpi));
        window.resize(app::toPixels(layout.frame, kDpi).size());
        window.show();
        if (options.scaleAndLog) {
            // The settings are read, changed and written back, so every field other than the
            // frequency scale keeps its default.
            SpectrogramSettings s = spectrogram->settings();
            s.frequencyScale = FrequencyScale::Logarithmic;
            spectrogram->setSettings(s);
            spectrogram->setScaleShown(true);
            SpectrumSettings t = spectrum->settings();
            t.frequencyScale = FrequencyScale::Logarithmic;
            spectrum->setSettings(t);
            spectrum->setScaleShown(true);
        }
        if (options.pointer) {
            for (QWidget* display :
                 {static_cast<QWidget*>(spectrogram), static_cast<QWidget*>(oscilloscope),
                  static_cast<QWidget*>(spectrum)}) {
                // A move with no buttons, 30% across and halfway down each view, is delivered at
                // once by sendEvent, so the pointer is over the display before the first frame is
                // drawn.
                const QPointF at(display->width() * 0.3, display->height() * 0.5);
                QMouseEvent move(QEvent::MouseMove, at, display->mapToGlobal(at), Qt::NoButton,
                                 Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(display, &move);
            }
        }
    }
};

// Paints a widget as the screen would, into a buffer at the given device pixel ratio.
void paint(QWidget& widget, QImage& buffer, qreal ratio) {
    // For example, a 400 × 200 widget at ratio 2 needs an 800 × 400 image; it is only reallocated
    // when that size changes, so frames after the first reuse the same buffer.
    const QSize pixels = widget.size() * ratio;
    if (buffer.size() != pixels) {
        buffer = QImage(pixels, QImage::Format_RGB32);
        buffer.setDevicePixelRatio(ratio);
    }
    widget.render(&buffer);
}

bench::Summary run(const app::BoardLayout& layout, const Options& options, qreal ratio,
                   int frames) {
    Displays displays(layout, options);
    // The spectrogram and the other two displays take their samples at different rates, so each
    // gets its own signal; a frame's share of each is its rate times the frame interval in
    // milliseconds over 1000, truncated.
    TestSound slow(audio::DisplayFeed::kSpectrogramRate);
    TestSound fast(audio::DisplayFeed::kScopeRate);
    const auto slowPerFrame = static_cast<std::size_t>(audio::DisplayFeed::kSpectrogramRate *
                                                       DisplaySplitter::kFrameIntervalMs / 1000);
    const auto fastPerFrame = static_cast<std::size_t>(audio::DisplayFeed::kScopeRate *
                                                       DisplaySplitter::kFrameIntervalMs / 1000);
    std::vector<float> slowSamples;
    std::vector<float> scope;
    // The scope buffer starts with 8192 samples, and each frame drops fastPerFrame from the front
    // and appends as many, so it stays a sliding window of the newest 8192; the erase needs
    // fastPerFrame to be at most 8192.
    fast.append(scope, 8192);
    QImage buffers[3];
    std::vector<double> times;
    // The first frames fill the pictures and warm the caches; they are not counted.
    const int warmUp = 60;
    for (int frame = 0; frame < warmUp + frames; ++frame) {
        slowSamples.clear();
        slow.append(slowSamples, slowPerFrame);
        scope.erase(scope.begin(), scope.begin() + static_cast<std::ptrdiff_t>(fastPerFrame));
        fast.append(scope, fastPerFrame);
        const std::span<const float> latest(scope);
        // Only feeding and painting are timed; producing the sound and shifting the window happen
        // outside the measurement.
        const double us = bench::microseconds([&] {
            displays.oscilloscope->showSamples(latest.last(512));
            displays.spectrum->showFrame(
                latest.last(static_cast<std::size_t>(displays.spectrum->samplesWanted())));
            displays.spectrogram->addSamples(slowSamples);
            paint(*displays.spectrogram, buffers[0], ratio);
            paint(*displays.oscilloscope, buffers[1], ratio);
            paint(*displays.spectrum, buffers[2], ratio);
        });
        if (frame >= warmUp) {
            times.push_back(us / 1000.0);
        }
    }
    return bench::summarise(times);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Without an argument 300 frames are measured; a smaller or unreadable argument (atoi gives 0)
    // is raised to 10.
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    const Options options[] = {{"default", false, false},
                               {"scale + log axis", true, false},
                               {"scale + log axis + readouts", true, true}};
    struct Build {
        const char* name;
        const app::BoardLayout& layout;
    };
    const Build builds[] = {{"compact", app::compactLayout()}, {"large", app::largeLayout()}};

    std::printf("Drawing the three displays, ms per frame (budget %d ms), %d frames each\n",
                DisplaySplitter::kFrameIntervalMs, frames);
    for (const Build& build : builds) {
        for (qreal ratio : {1.0, 2.0}) {
            for (const Options& option : options) {
                char what[96];
                std::snprintf(what, sizeof what, "%s x%.0f, %s", build.name, ratio, option.name);
                // Each combination builds a fresh window, so settings and pointer moves from one
                // option do not carry into the next.
                const bench::Summary s = run(build.layout, option, ratio, frames);
                // The share of a core is median / interval × 100, written as median × 1000 /
                // interval / 10; for example, a 2 ms median against a 20 ms interval gives 10%.
                std::printf("%-44s median %6.2f ms   p95 %6.2f ms   p99 %6.2f ms   max %6.2f ms"
                            "   (%4.1f%% of a core at the frame rate)\n",
                            what, s.median, s.p95, s.p99, s.max,
                            s.median * 1000.0 / DisplaySplitter::kFrameIntervalMs / 10.0);
            }
        }
    }
    return 0;
}
