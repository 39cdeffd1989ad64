#pragma once

#include "audio/ui/LiveDisplay.h"
#include "audio/ui/SpectrogramImage.h"
#include "audio/ui/SpectrogramScale.h"
#include "audio/ui/SpectrogramSettings.h"
#include "audio/ui/TieredAnalyser.h"

#include <memory>
#include <span>
#include <vector>

namespace audio::ui {

// Scrolling spectrogram of what is playing, fed as a continuous stream.
class SpectrogramView : public LiveDisplay {
    Q_OBJECT

public:
    // The dynamic ranges the menu offers, in dB; the middle one is the default.
    static constexpr int kRangesDb[] = {60, 90, 120};

    explicit SpectrogramView(QWidget* parent = nullptr);
    ~SpectrogramView() override;

    // Appends samples of the stream at analysisRate (22050 Hz by default), in chunks of any size.
    // Every `hop` samples one column is added, analysing the latest fftLength samples; the rest
    // waits for the next call. Ignored while frozen.
    void addSamples(std::span<const float> samples);

    // The picture stays as it is either way; only what the caller feeds changes.
    void setActive(bool active) { active_ = active; }
    bool isActive() const { return active_; }

    // Black picture and an empty history, e.g. when a different sound starts.
    void clear();

    // A new fftLength makes a new FFT plan (UI thread only) and clears the history; colours, range
    // and frequency axis redraw the picture as it stands.
    void setSettings(const SpectrogramSettings& settings);
    const SpectrogramSettings& settings() const { return settings_; }

    // Frequency ticks on the left and a colour bar on the right; the picture narrows to make room.
    void setScaleShown(bool shown);
    bool isScaleShown() const { return scaleShown_; }

    // The picture as shown; a copy made on request, since painting draws from the circular
    // store directly.
    const QImage& contentImage() const override;
    const SpectrogramImage& picture() const { return spectrogram_; }

    QRect plotRect() const override;
    QString readoutAt(QPoint inPicture) const override;

protected:
    void contentResized(QSize size) override;
    bool paintPicture(QPainter& painter, const QRect& content) const override;
    void addMenuEntries(QMenu& menu) override;
    void resumed() override;
    void changeEvent(QEvent* event) override;

private:
    void resetHistory();
    void fitPicture();
    void analyseColumn();
    int historyLength() const;

    SpectrogramSettings settings_;
    std::unique_ptr<TieredAnalyser> analyser_;
    SpectrogramImage spectrogram_;
    // The latest historyLength() samples, oldest first.
    std::vector<float> history_;
    // One column's levels, laid out as analyser_->layout() says.
    std::vector<float> levelsDb_;
    // Samples taken since the last column.
    int sinceLastColumn_ = 0;
    bool active_ = true;
    bool scaleShown_ = false;
    mutable SpectrogramScale scale_;
    // The scale's room, worked out for the content size it was last asked for.
    mutable SpectrogramScale::Margins margins_;
    mutable QSize marginsFor_;
    mutable QImage shown_;
};

} // namespace audio::ui
