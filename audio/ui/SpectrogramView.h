#pragma once

#include "audio/ui/BevelPanel.h"
#include "audio/ui/FftAnalyser.h"
#include "audio/ui/SpectrogramImage.h"
#include "audio/ui/SpectrogramSettings.h"

#include <memory>
#include <span>
#include <vector>

namespace audio::ui {

// Scrolling spectrogram of what is playing, fed as a continuous stream.
class SpectrogramView : public BevelPanel {
    Q_OBJECT

public:
    explicit SpectrogramView(QWidget* parent = nullptr);
    ~SpectrogramView() override;

    // Appends samples of the stream at analysisRate (22050 Hz by default), in chunks of any size.
    // Every `hop` samples one column is added, analysing the latest fftLength samples; the rest
    // waits for the next call.
    void addSamples(std::span<const float> samples);

    // The picture stays as it is either way; only what the caller feeds changes.
    void setActive(bool active) { active_ = active; }
    bool isActive() const { return active_; }

    // Black picture and an empty history, e.g. when a different sound starts.
    void clear();

    // Changing fftLength makes a new FFT plan (UI thread only) and clears the history.
    void setSettings(const SpectrogramSettings& settings);
    const SpectrogramSettings& settings() const { return settings_; }

    // The picture as shown; a copy made on request, since painting draws from the circular
    // store directly.
    const QImage& contentImage() const override;

protected:
    void contentResized(QSize size) override;
    bool paintContent(QPainter& painter, const QRect& content) const override;

private:
    void resetHistory();

    SpectrogramSettings settings_;
    std::unique_ptr<FftAnalyser> analyser_;
    SpectrogramImage spectrogram_;
    // The latest fftLength samples, oldest first.
    std::vector<float> history_;
    std::vector<float> levelsDb_;
    // Samples taken since the last column.
    int sinceLastColumn_ = 0;
    bool active_ = true;
    mutable QImage shown_;
};

} // namespace audio::ui
