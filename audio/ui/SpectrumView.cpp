#include "audio/ui/SpectrumView.h"

#include "audio/ui/SpectrumRenderer.h"

namespace audio::ui {

SpectrumView::SpectrumView(QWidget* parent)
    : BevelPanel(parent), analyser_(std::make_unique<FftAnalyser>(settings_.fftLength)),
      bars_(settings_), levelsDb_(static_cast<std::size_t>(analyser_->binCount())) {
    setAccessibleName(tr("Spectrum"));
}

SpectrumView::~SpectrumView() = default;

void SpectrumView::showFrame(std::span<const float> latest) {
    analyser_->magnitudesDb(latest, levelsDb_);
    bars_.update(levelsDb_);
    redraw();
}

void SpectrumView::setActive(bool active) {
    if (active_ == active) {
        return;
    }
    active_ = active;
    redraw();
}

void SpectrumView::setSettings(const SpectrumSettings& settings) {
    if (settings.fftLength != analyser_->fftLength()) {
        analyser_ = std::make_unique<FftAnalyser>(settings.fftLength);
        levelsDb_.assign(static_cast<std::size_t>(analyser_->binCount()), FftAnalyser::kFloorDb);
        bars_.reset();
    }
    settings_ = settings;
    bars_.setSettings(settings);
    redraw();
}

void SpectrumView::contentResized(QSize) {
    redraw();
}

void SpectrumView::redraw() {
    const QSize size = contentPixelSize();
    if (picture_.size() != size) {
        picture_ = QImage(size, QImage::Format_RGB32);
    }
    drawSpectrum(picture_, bars_, settings_, active_);
    update(contentRect());
}

} // namespace audio::ui
