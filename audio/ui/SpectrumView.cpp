#include "audio/ui/SpectrumView.h"

#include "audio/ui/ChoiceMenu.h"
#include "audio/ui/ReadoutFormat.h"
#include "audio/ui/SpectrumRenderer.h"

#include <QEvent>
#include <QMenu>
#include <QPainter>

namespace audio::ui {

namespace {

bool isLogarithmic(const SpectrumSettings& settings) {
    return settings.frequencyScale == FrequencyScale::Logarithmic;
}

} // namespace

SpectrumView::SpectrumView(QWidget* parent)
    : LiveDisplay(parent), analyser_(std::make_unique<FftAnalyser>(settings_.fftLength)),
      bars_(settings_) {
    setAccessibleName(tr("Spectrum"));
    mapBands();
}

SpectrumView::~SpectrumView() = default;

int SpectrumView::samplesWanted() const {
    return isLogarithmic(settings_) ? std::max(settings_.fftLength, settings_.fineFftLength)
                                    : settings_.fftLength;
}

void SpectrumView::mapBands() {
    bands_ = spectrumBands(settings_);
    // The layout keeps room for the long frame's bins on either axis, so a change of axis finds
    // the latest frame's levels where it expects them.
    const BinLayout layout =
        binLayout(settings_.sampleRate, settings_.fftLength, settings_.fineFftLength);
    if (layout.size() != layout_.size() || layout.bins != layout_.bins) {
        levelsDb_.assign(static_cast<std::size_t>(layout.size()), FftAnalyser::kFloorDb);
        levelsHaveFine_ = false;
    }
    layout_ = layout;
    for (int fine = 0; fine < 2; ++fine) {
        auto& ranges = bandRanges_[static_cast<std::size_t>(fine)];
        ranges.clear();
        for (const FrequencyBand& band : bands_.bands) {
            ranges.push_back(binsForBand(layout_, band, fine == 1));
        }
    }
    bandDb_.resize(bands_.bands.size());
}

void SpectrumView::showFrame(std::span<const float> latest) {
    if (isFrozen()) {
        return;
    }
    const std::span<float> levels(levelsDb_);
    analyser_->magnitudesDb(latest, levels.first(static_cast<std::size_t>(layout_.bins)));
    levelsHaveFine_ = isLogarithmic(settings_) && fineAnalyser_ && layout_.fineBins > 0;
    if (levelsHaveFine_) {
        fineAnalyser_->magnitudesDb(latest, levels.subspan(static_cast<std::size_t>(layout_.bins)));
    }
    updateBars();
    redraw();
}

void SpectrumView::updateBars() {
    if (!isLogarithmic(settings_)) {
        bars_.update(std::span(levelsDb_).first(static_cast<std::size_t>(layout_.bins)));
        return;
    }
    const auto& ranges = bandRanges_[levelsHaveFine_ ? 1 : 0];
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        bandDb_[i] = loudestIn(levelsDb_, ranges[i]);
    }
    bars_.update(bandDb_);
}

void SpectrumView::setActive(bool active) {
    if (active_ == active) {
        return;
    }
    active_ = active;
    redraw();
}

void SpectrumView::setSettings(const SpectrumSettings& settings) {
    const bool newAnalysis = settings.fftLength != settings_.fftLength ||
                             settings.sampleRate != settings_.sampleRate ||
                             settings.fineFftLength != settings_.fineFftLength;
    if (settings.fftLength != analyser_->fftLength()) {
        analyser_ = std::make_unique<FftAnalyser>(settings.fftLength);
    }
    if (isLogarithmic(settings) && settings.fineFftLength > settings.fftLength &&
        (!fineAnalyser_ || fineAnalyser_->fftLength() != settings.fineFftLength)) {
        fineAnalyser_ = std::make_unique<FftAnalyser>(settings.fineFftLength);
    }
    const bool newAxis = settings.frequencyScale != settings_.frequencyScale;
    settings_ = settings;
    bars_.setSettings(settings);
    if (newAnalysis || newAxis) {
        mapBands();
        bars_.reset();
        if (newAnalysis) {
            std::fill(levelsDb_.begin(), levelsDb_.end(), FftAnalyser::kFloorDb);
            levelsHaveFine_ = false;
        } else {
            // The latest frame again, on the new axis: what a frozen display should show.
            updateBars();
        }
    }
    redraw();
}

void SpectrumView::setScaleShown(bool shown) {
    if (scaleShown_ == shown) {
        return;
    }
    scaleShown_ = shown;
    redraw();
}

QRect SpectrumView::plotRect() const {
    const QRect content = contentRect();
    if (!scaleShown_ || content.isEmpty()) {
        return content;
    }
    const QRect plot = content.adjusted(0, 0, 0, -SpectrumScale::height(font()));
    return plot.isValid() ? plot : QRect();
}

void SpectrumView::contentResized(QSize) {
    redraw();
}

void SpectrumView::changeEvent(QEvent* event) {
    LiveDisplay::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        redraw();
    }
}

void SpectrumView::redraw() {
    const QSize size = plotRect().size();
    if (picture_.size() != size) {
        picture_ = QImage(size, QImage::Format_RGB32);
    }
    drawSpectrum(picture_, bars_, settings_, active_);
    update(contentRect());
}

bool SpectrumView::paintPicture(QPainter& painter, const QRect& content) const {
    const QRect plot = plotRect();
    if (plot.isEmpty() || picture_.size() != plot.size()) {
        return false;
    }
    if (scaleShown_) {
        scale_.paint(painter, content, plot, bands_.axis, font(), devicePixelRatioF());
    }
    painter.drawImage(plot.topLeft(), picture_);
    return true;
}

std::optional<SpectrumView::BarReading> SpectrumView::readingAt(QPoint inPlot) const {
    const std::span<const float> heights = bars_.heights();
    if (heights.size() != bands_.bands.size()) {
        return std::nullopt;
    }
    const BarGeometry geometry(picture_.width(), static_cast<int>(heights.size()));
    const int bar = geometry.barAt(inPlot.x());
    if (bar < 0 || inPlot.y() < 0 || inPlot.y() >= picture_.height()) {
        return std::nullopt;
    }
    const FrequencyBand& first = bands_.bands[static_cast<std::size_t>(geometry.firstEntry(bar))];
    const FrequencyBand& last = bands_.bands[static_cast<std::size_t>(geometry.endEntry(bar) - 1)];
    BarReading reading;
    reading.band = {first.lowHz, last.highHz, bands_.axis.middleOf(first.lowHz, last.highHz)};
    const float height = geometry.height(heights, bar);
    reading.clipped = height <= 0.0f ? -1 : height >= 1.0f ? 1 : 0;
    reading.levelDb = bars_.levelDbAt(std::clamp(height, 0.0f, 1.0f));
    return reading;
}

QString SpectrumView::readoutAt(QPoint inPlot) const {
    const auto reading = readingAt(inPlot);
    if (!reading) {
        return {};
    }
    const QString bound = reading->clipped < 0   ? QStringLiteral("\u2264 ")
                          : reading->clipped > 0 ? QStringLiteral("\u2265 ")
                                                 : QString();
    return formatBand(reading->band.lowHz, reading->band.highHz) + QStringLiteral("  \u00b7  ") +
           bound + formatDb(reading->levelDb);
}

void SpectrumView::addMenuEntries(QMenu& menu) {
    addChoiceMenu(menu, tr("Frequency &axis"),
                  {{tr("&Linear"), static_cast<int>(FrequencyScale::Linear)},
                   {tr("L&ogarithmic"), static_cast<int>(FrequencyScale::Logarithmic)}},
                  static_cast<int>(settings_.frequencyScale), [this](int scale) {
                      SpectrumSettings changed = settings_;
                      changed.frequencyScale = static_cast<FrequencyScale>(scale);
                      setSettings(changed);
                  });
    QAction* scale = menu.addAction(tr("&Scale"));
    scale->setCheckable(true);
    scale->setChecked(scaleShown_);
    connect(scale, &QAction::toggled, this, &SpectrumView::setScaleShown);
}

} // namespace audio::ui
