#include "audio/ui/SpectrogramView.h"

#include <QPainter>

#include <algorithm>

namespace audio::ui {

SpectrogramView::SpectrogramView(QWidget* parent)
    : BevelPanel(parent), analyser_(std::make_unique<FftAnalyser>(settings_.fftLength)),
      spectrogram_(QSize(), settings_) {
    setAccessibleName(tr("Spectrogram"));
    resetHistory();
}

SpectrogramView::~SpectrogramView() = default;

void SpectrogramView::addSamples(std::span<const float> samples) {
    // Geometry may have changed before the resize event arrives (e.g. for a hidden widget).
    spectrogram_.resize(contentPixelSize());

    const int length = analyser_->fftLength();
    const int hop = std::clamp(settings_.hop, 1, length);
    bool added = false;
    while (!samples.empty()) {
        const auto take =
            std::min(samples.size(), static_cast<std::size_t>(hop - sinceLastColumn_));
        std::shift_left(history_.begin(), history_.end(), static_cast<std::ptrdiff_t>(take));
        std::copy(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(take),
                  history_.end() - static_cast<std::ptrdiff_t>(take));
        samples = samples.subspan(take);
        sinceLastColumn_ += static_cast<int>(take);
        if (sinceLastColumn_ == hop) {
            analyser_->magnitudesDb(history_, levelsDb_);
            spectrogram_.addColumn(levelsDb_);
            sinceLastColumn_ = 0;
            added = true;
        }
    }
    if (added) {
        update(contentRect());
    }
}

void SpectrogramView::clear() {
    spectrogram_.clear();
    resetHistory();
    update(contentRect());
}

void SpectrogramView::setSettings(const SpectrogramSettings& settings) {
    if (settings.fftLength != analyser_->fftLength()) {
        analyser_ = std::make_unique<FftAnalyser>(settings.fftLength);
    }
    settings_ = settings;
    spectrogram_.setSettings(settings);
    clear();
}

void SpectrogramView::contentResized(QSize size) {
    spectrogram_.resize(size);
}

const QImage& SpectrogramView::contentImage() const {
    shown_ = spectrogram_.image();
    return shown_;
}

bool SpectrogramView::paintContent(QPainter& painter, const QRect& content) const {
    if (spectrogram_.size() != contentPixelSize()) {
        return false;
    }
    spectrogram_.draw(painter, QRectF(content));
    return true;
}

void SpectrogramView::resetHistory() {
    history_.assign(static_cast<std::size_t>(analyser_->fftLength()), 0.0f);
    levelsDb_.assign(static_cast<std::size_t>(analyser_->binCount()), FftAnalyser::kFloorDb);
    sinceLastColumn_ = 0;
}

} // namespace audio::ui
