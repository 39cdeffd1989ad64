/*
 * Analyses each frame it is given with a TieredAnalyser, turns the levels into bar heights in
 * SpectrumBars and redraws a cached picture with drawSpectrum. On the linear axis the bars take
 * the display bins as they are. On the logarithmic axis mapBands works out in advance which bins
 * each third-octave band covers, once with display bins only and once with every tier, and
 * updateBars takes the loudest of each. readingAt lays the bars out with the same BarGeometry the
 * renderer uses, so the readout matches the bar under the pointer.
 */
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

std::unique_ptr<TieredAnalyser> analyserFor(const SpectrumSettings& settings) {
    return std::make_unique<TieredAnalyser>(settings.sampleRate, settings.fftLength,
                                            settings.longestFftLength);
}

} // namespace

// The levels start at the floor, and the band tables are built before any frame arrives, so a
// setSettings or readout before the first frame finds them in place.
SpectrumView::SpectrumView(QWidget* parent)
    : LiveDisplay(parent), analyser_(analyserFor(settings_)), bars_(settings_) {
    setAccessibleName(tr("Spectrum"));
    levelsDb_.assign(static_cast<std::size_t>(analyser_->layout().size()), FftAnalyser::kFloorDb);
    mapBands();
}

SpectrumView::~SpectrumView() = default;

// Example: with the defaults the linear axis asks for 256 samples and the logarithmic axis for the
// longest frame, 4096 if that is what the analyser reports.
int SpectrumView::samplesWanted() const {
    return isLogarithmic(settings_) ? std::max(settings_.fftLength, analyser_->longestLength())
                                    : settings_.fftLength;
}

// bandRanges_[0] maps bands onto display bins only and bandRanges_[1] onto every tier, as
// binsForBand's third argument selects. bandDb_ gets one slot per band.
void SpectrumView::mapBands() {
    bands_ = spectrumBands(settings_);
    const BinLayout& layout = analyser_->layout();
    for (int all = 0; all < 2; ++all) {
        auto& ranges = bandRanges_[static_cast<std::size_t>(all)];
        ranges.clear();
        for (const FrequencyBand& band : bands_.bands) {
            ranges.push_back(binsForBand(layout, band, all == 1));
        }
    }
    bandDb_.resize(bands_.bands.size());
}

void SpectrumView::showFrame(std::span<const float> latest) {
    if (isFrozen()) {
        return;
    }
    // Records whether levelsDb_ now holds the longer tiers, so updateBars picks the range table
    // that points only at filled entries.
    levelsHaveFine_ = isLogarithmic(settings_);
    if (levelsHaveFine_) {
        analyser_->analyseAll(latest, levelsDb_, false);
    } else {
        analyser_->analyseDisplay(latest, levelsDb_);
    }
    updateBars();
    redraw();
}

void SpectrumView::updateBars() {
    if (!isLogarithmic(settings_)) {
        bars_.update(std::span(levelsDb_).first(
            static_cast<std::size_t>(analyser_->layout().displayBins())));
        return;
    }
    // levelsHaveFine_ is false after a new analysis and after a linear frame; then only the
    // display-bin ranges are read.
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

// bars_ takes the new gain, range and decay at once; they apply from the next update. A new
// analysis rebuilds the analyser and floors the levels, which then no longer hold tiers.
void SpectrumView::setSettings(const SpectrumSettings& settings) {
    const bool newAnalysis = settings.fftLength != settings_.fftLength ||
                             settings.sampleRate != settings_.sampleRate ||
                             settings.longestFftLength != settings_.longestFftLength;
    const bool newAxis = settings.frequencyScale != settings_.frequencyScale;
    settings_ = settings;
    bars_.setSettings(settings);
    if (newAnalysis) {
        analyser_ = analyserFor(settings_);
        levelsDb_.assign(static_cast<std::size_t>(analyser_->layout().size()),
                         FftAnalyser::kFloorDb);
        levelsHaveFine_ = false;
    }
    if (isLogarithmic(settings_)) {
        analyser_->prepareLongerTiers();
    }
    // An axis or analysis change remaps the bands and drops every bar. With the analysis
    // unchanged, the levels still held are mapped onto the new axis at once.
    if (newAnalysis || newAxis) {
        mapBands();
        bars_.reset();
        if (!newAnalysis) {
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
    // The scale takes SpectrumScale::height rows at the bottom; if that leaves no valid rectangle,
    // the plot is empty.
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

// The image is reallocated only when the plot's size in device pixels changes; otherwise it is
// drawn over in place.
void SpectrumView::redraw() {
    const QSize size = plotPixelSize();
    if (picture_.size() != size) {
        picture_ = QImage(size, QImage::Format_RGB32);
    }
    drawSpectrum(picture_, bars_, settings_, active_);
    update(contentRect());
}

bool SpectrumView::paintPicture(QPainter& painter, const QRect& content) const {
    const QRect plot = plotRect();
    if (plot.isEmpty() || picture_.size() != plotPixelSize()) {
        return false;
    }
    if (scaleShown_) {
        scale_.paint(painter, content, plot, bands_.axis, font(), devicePixelRatioF());
    }
    // Pixel for pixel: the picture measures the plot in device pixels.
    painter.drawImage(QRectF(plot), picture_);
    return true;
}

std::optional<SpectrumView::BarReading> SpectrumView::readingAt(QPoint inPicture) const {
    const std::span<const float> heights = bars_.heights();
    // No reading while the bars were last updated for a different number of entries than bands_
    // holds.
    if (heights.size() != bands_.bands.size()) {
        return std::nullopt;
    }
    const BarGeometry geometry(picture_.width(), static_cast<int>(heights.size()));
    const int bar = geometry.barAt(inPicture.x());
    if (bar < 0 || inPicture.y() < 0 || inPicture.y() >= picture_.height()) {
        return std::nullopt;
    }
    const FrequencyBand& first = bands_.bands[static_cast<std::size_t>(geometry.firstEntry(bar))];
    const FrequencyBand& last = bands_.bands[static_cast<std::size_t>(geometry.endEntry(bar) - 1)];
    BarReading reading;
    // A bar covering several entries reports the span from its first entry's low edge to its last
    // entry's high edge, with the middle taken on the current axis.
    reading.band = {first.lowHz, last.highHz, bands_.axis.middleOf(first.lowHz, last.highHz)};
    const float height = geometry.height(heights, bar);
    // -1 for a bar at the bottom and 1 for one at full height, where the true level may lie below
    // or above what the bar can show; readoutAt then puts ≤ or ≥ before the level.
    reading.clipped = height <= 0.0f ? -1 : height >= 1.0f ? 1 : 0;
    reading.levelDb = bars_.levelDbAt(std::clamp(height, 0.0f, 1.0f));
    return reading;
}

QString SpectrumView::readoutAt(QPoint inPicture) const {
    const auto reading = readingAt(inPicture);
    if (!reading) {
        return {};
    }
    const QString bound = reading->clipped < 0   ? QStringLiteral("\u2264 ")
                          : reading->clipped > 0 ? QStringLiteral("\u2265 ")
                                                 : QString();
    return formatBand(reading->band.lowHz, reading->band.highHz) + QStringLiteral("  \u00b7  ") +
           bound + formatDb(reading->levelDb);
}

// The axis choice goes through setSettings, so bands are remapped and bars reset as for any axis
// change.
void SpectrumView::addMenuEntries(QMenu& menu) {
    addAxisAndScaleEntries(
        menu, settings_.frequencyScale,
        [this](FrequencyScale axis) {
            SpectrumSettings changed = settings_;
            changed.frequencyScale = axis;
            setSettings(changed);
        },
        scaleShown_, [this](bool shown) { setScaleShown(shown); });
}

} // namespace audio::ui
