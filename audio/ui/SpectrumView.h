#pragma once

#include "audio/ui/BevelPanel.h"
#include "audio/ui/FftAnalyser.h"
#include "audio/ui/SpectrumBars.h"
#include "audio/ui/SpectrumSettings.h"

#include <memory>
#include <span>
#include <vector>

namespace audio::ui {

// Live bar spectrum of what is playing.
class SpectrumView : public BevelPanel {
    Q_OBJECT

public:
    explicit SpectrumView(QWidget* parent = nullptr);
    ~SpectrumView() override;

    // Analyses the last fftLength samples (256 by default, at 44.1 kHz: 172 Hz per bar) and moves
    // the bars one step. Bars fall only as frames arrive, so keep feeding frames (silence is fine)
    // while the display should settle.
    void showFrame(std::span<const float> latest);

    // An inactive display redraws its bars in the inactive colours.
    void setActive(bool active);
    bool isActive() const { return active_; }

    // Changing fftLength makes a new FFT plan: UI thread only, like everything here.
    void setSettings(const SpectrumSettings& settings);
    const SpectrumSettings& settings() const { return settings_; }

    const QImage& contentImage() const override { return picture_; }

protected:
    void contentResized(QSize size) override;

private:
    void redraw();

    SpectrumSettings settings_;
    std::unique_ptr<FftAnalyser> analyser_;
    SpectrumBars bars_;
    std::vector<float> levelsDb_;
    bool active_ = true;
    QImage picture_;
};

} // namespace audio::ui
