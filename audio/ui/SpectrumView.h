#pragma once

#include "audio/ui/BinMapping.h"
#include "audio/ui/LiveDisplay.h"
#include "audio/ui/SpectrumBands.h"
#include "audio/ui/SpectrumBars.h"
#include "audio/ui/SpectrumScale.h"
#include "audio/ui/SpectrumSettings.h"
#include "audio/ui/TieredAnalyser.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace audio::ui {

// Live bar spectrum of what is playing.
class SpectrumView : public LiveDisplay {
    Q_OBJECT

public:
    explicit SpectrumView(QWidget* parent = nullptr);
    ~SpectrumView() override;

    // Analyses the latest samples (the last fftLength of them, 256 by default at 44.1 kHz:
    // 172 Hz per bar; the logarithmic axis up to longestFftLength) and moves the bars
    // one step. Bars fall only as frames arrive, so keep feeding frames (silence is fine) while
    // the display should settle. Ignored while frozen.
    void showFrame(std::span<const float> latest);
    // How many of the latest samples showFrame() uses.
    int samplesWanted() const;

    // An inactive display redraws its bars in the inactive colours.
    void setActive(bool active);
    bool isActive() const { return active_; }

    // Changing fftLength makes a new FFT plan: UI thread only, like everything here. A new
    // frequency axis shows the last frame again on that axis.
    void setSettings(const SpectrumSettings& settings);
    const SpectrumSettings& settings() const { return settings_; }

    // Frequency ticks along the base; the bars shorten to make room.
    void setScaleShown(bool shown);
    bool isScaleShown() const { return scaleShown_; }

    const QImage& contentImage() const override { return picture_; }
    const SpectrumBars& bars() const { return bars_; }
    const SpectrumBands& bands() const { return bands_; }

    // What the bar under a point of the picture shows.
    struct BarReading {
        FrequencyBand band;
        float levelDb = 0.0f;
        // -1: the bar is empty, so the level is at most levelDb; +1: the bar is full, so the
        // level is at least levelDb; 0: exactly levelDb.
        int clipped = 0;
    };
    std::optional<BarReading> readingAt(QPoint inPicture) const;

    QRect plotRect() const override;
    QString readoutAt(QPoint inPicture) const override;

protected:
    void contentResized(QSize size) override;
    bool paintPicture(QPainter& painter, const QRect& content) const override;
    void addMenuEntries(QMenu& menu) override;
    void changeEvent(QEvent* event) override;

private:
    void mapBands();
    // Moves the bars with the levels in levelsDb_.
    void updateBars();
    void redraw();

    SpectrumSettings settings_;
    std::unique_ptr<TieredAnalyser> analyser_;
    SpectrumBars bars_;
    SpectrumBands bands_;
    // For each band, the levels it shows: [0] from the short frame alone, [1] with the longer
    // frames for the low bands.
    std::array<std::vector<BinRange>, 2> bandRanges_;
    // The latest frame's levels, laid out as analyser_->layout() says, kept to redraw on
    // another axis.
    std::vector<float> levelsDb_;
    bool levelsHaveFine_ = false;
    std::vector<float> bandDb_;
    bool active_ = true;
    bool scaleShown_ = false;
    QImage picture_;
    mutable SpectrumScale scale_;
};

} // namespace audio::ui
