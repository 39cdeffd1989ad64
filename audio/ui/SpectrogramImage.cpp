/*
 * Keeps the spectrogram's circular store of pixel columns and, for each store column, the decibel
 * levels that coloured it and whether they include the longer frames' bins. addColumn writes a
 * frame into one or more columns at next_ and paints them. paintColumn colours each row from the
 * loudest level in that row's bin range, taken from tables that mapRows builds out of the
 * frequency axis and the bin layout. draw and image unroll the circle. mapRows must run after any
 * change to layout_, ring_'s height or the axis, since painting and readingAt index its tables by
 * row.
 */
#include "audio/ui/SpectrogramImage.h"

#include "audio/ui/SpectrogramColour.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace audio::ui {

namespace {

constexpr QRgb kBlack = 0xff000000;

} // namespace

SpectrogramImage::SpectrogramImage(QSize size, const SpectrogramSettings& settings)
    : settings_(settings) {
    setBinCount(std::max(0, settings_.fftLength / 2));
    resize(size);
}

void SpectrogramImage::setSettings(const SpectrogramSettings& settings) {
    // The layout depends only on the rate and the longest FFT length. When either changes,
    // setBinCount rebuilds it and discards all stored levels, keeping the display bin count.
    const bool sameLayout = settings.analysisRate == settings_.analysisRate &&
                            settings.longestFftLength == settings_.longestFftLength;
    settings_ = settings;
    if (!sameLayout) {
        setBinCount(layout_.displayBins());
    }
    mapRows();
    repaintAll();
}

FrequencyAxis SpectrogramImage::axis() const {
    return frequencyAxis(settings_.frequencyScale, settings_.analysisRate / 2.0);
}

int SpectrogramImage::columnWidth() const {
    // Example: 2 pixels per frame with accelerate gives 4 columns, but only 3 on a 3-column
    // picture. The max with 1 keeps a null image from giving 0.
    return std::min((settings_.accelerate ? 2 : 1) * pixelsPerFrame_, std::max(ring_.width(), 1));
}

void SpectrogramImage::setBinCount(int bins) {
    layout_ = binLayout(settings_.analysisRate, 2 * bins, settings_.longestFftLength);
    levels_.assign(static_cast<std::size_t>(ring_.width()) * layout_.size(),
                   std::numeric_limits<float>::quiet_NaN());
    kinds_.assign(static_cast<std::size_t>(ring_.width()), Column::Empty);
    mapRows();
    if (!ring_.isNull()) {
        ring_.fill(kBlack);
    }
}

void SpectrogramImage::mapRows() {
    const int rows = ring_.height();
    const FrequencyAxis frequencies = axis();
    const bool log = settings_.frequencyScale == FrequencyScale::Logarithmic;
    for (auto& ranges : rowRanges_) {
        ranges.resize(static_cast<std::size_t>(rows));
    }
    for (int y = 0; y < rows; ++y) {
        const FrequencyBand band = rowBand(frequencies, y, rows);
        const auto row = static_cast<std::size_t>(y);
        rowRanges_[0][row] = binsForBand(layout_, band, false);
        // The linear axis always shows the display FFT alone, as it was set up to.
        rowRanges_[1][row] = binsForBand(layout_, band, log);
    }
}

void SpectrogramImage::resize(QSize size) {
    if (size == ring_.size()) {
        return;
    }
    if (size.isEmpty()) {
        ring_ = QImage();
        levels_.clear();
        kinds_.clear();
        next_ = 0;
        mapRows();
        return;
    }
    const int oldWidth = ring_.isNull() ? 0 : ring_.width();
    const int width = size.width();
    const int stride = layout_.size();
    std::vector<float> levels(static_cast<std::size_t>(width) * stride,
                              std::numeric_limits<float>::quiet_NaN());
    std::vector<Column> kinds(static_cast<std::size_t>(width), Column::Empty);
    // The store is laid out afresh as the screen picture: oldest column first.
    const int kept = std::min(oldWidth, width);
    // When scrolling, the newest columns are kept and right-aligned; otherwise the leftmost
    // columns stay in place. Scrolling from 10 to 6 wide copies screen columns 4–9 to 0–5. Going
    // from 6 to 10 wide copies 0–5 to 4–9 and leaves 0–3 Empty.
    const int from = settings_.scroll ? oldWidth - kept : 0;
    const int to = settings_.scroll ? width - kept : 0;
    for (int i = 0; i < kept; ++i) {
        // storeColumn uses the old next_ and width, so this copy must come before ring_ and next_
        // are replaced.
        const int old = storeColumn(from + i);
        std::copy_n(levels_.begin() + static_cast<std::ptrdiff_t>(old) * stride, stride,
                    levels.begin() + static_cast<std::ptrdiff_t>(to + i) * stride);
        kinds[static_cast<std::size_t>(to + i)] = kinds_[static_cast<std::size_t>(old)];
    }
    const int oldNext = next_;
    ring_ = QImage(size, QImage::Format_RGB32);
    levels_ = std::move(levels);
    kinds_ = std::move(kinds);
    // The rebuilt store starts with its oldest column, so a scrolling picture restarts at 0. A
    // fixed one keeps its cursor, pulled inside the new width.
    next_ = settings_.scroll ? 0 : std::min(oldNext, width - 1);
    mapRows();
    repaintAll();
}

void SpectrogramImage::clear() {
    std::fill(levels_.begin(), levels_.end(), std::numeric_limits<float>::quiet_NaN());
    std::fill(kinds_.begin(), kinds_.end(), Column::Empty);
    if (!ring_.isNull()) {
        ring_.fill(kBlack);
    }
    next_ = 0;
}

QImage SpectrogramImage::image() const {
    if (ring_.isNull() || !settings_.scroll || next_ == 0) {
        return ring_.copy();
    }
    QImage unrolled(ring_.size(), ring_.format());
    QPainter p(&unrolled);
    draw(p, QRectF(QPointF(0, 0), QSizeF(ring_.size())));
    return unrolled;
}

void SpectrogramImage::draw(QPainter& painter, const QRectF& target) const {
    if (ring_.isNull()) {
        return;
    }
    if (!settings_.scroll || next_ == 0) {
        painter.drawImage(target, ring_);
        return;
    }
    // Oldest columns, from the write column to the end of the store, go on the left; the newest,
    // from the start of the store up to the write column, on the right.
    const int w = ring_.width();
    const int h = ring_.height();
    // With 100 columns and next_ at 30, the older 70 store columns take 70% of the target's width.
    const double split = target.width() * (w - next_) / w;
    painter.drawImage(QRectF(target.x(), target.y(), split, target.height()), ring_,
                      QRectF(next_, 0, w - next_, h));
    painter.drawImage(QRectF(target.x() + split, target.y(), target.width() - split,
                             target.height()),
                      ring_, QRectF(0, 0, next_, h));
}

int SpectrogramImage::storeColumn(int screenX) const {
    // With width 100 and next_ 30, screen column 0 is store column 30, and screen column 70 wraps
    // to store column 0.
    return settings_.scroll ? (screenX + next_) % ring_.width() : screenX;
}

std::span<float> SpectrogramImage::levelsAt(int x) {
    const auto stride = static_cast<std::size_t>(layout_.size());
    return std::span(levels_).subspan(static_cast<std::size_t>(x) * stride, stride);
}

std::span<const float> SpectrogramImage::levelsAt(int x) const {
    const auto stride = static_cast<std::size_t>(layout_.size());
    return std::span(levels_).subspan(static_cast<std::size_t>(x) * stride, stride);
}

BinRange SpectrogramImage::rowRange(int x, int row) const {
    // Only columns written with the longer frames' bins use table 1, so other columns never read
    // their NaN low tiers.
    const bool fine = kinds_[static_cast<std::size_t>(x)] == Column::WithFine;
    return rowRanges_[fine ? 1 : 0][static_cast<std::size_t>(row)];
}

void SpectrogramImage::paintColumn(int x) {
    const Column kind = kinds_[static_cast<std::size_t>(x)];
    if (kind == Column::Empty) {
        for (int y = 0; y < ring_.height(); ++y) {
            reinterpret_cast<QRgb*>(ring_.scanLine(y))[x] = kBlack;
        }
        return;
    }
    const std::span<const float> levels = levelsAt(x);
    // (loudest + range) / range maps −range dB to 0 and 0 dB to 1: with a 90 dB range, −45 dB
    // gives 0.5. Lower levels clamp to the bottom colour, and NaN takes the colour of 0.
    const float rangeDb = settings_.rangeDb();
    for (int y = 0; y < ring_.height(); ++y) {
        const float loudest = loudestIn(levels, rowRange(x, y));
        reinterpret_cast<QRgb*>(ring_.scanLine(y))[x] =
            spectrogramColour((loudest + rangeDb) / rangeDb, settings_.colourMap);
    }
}

void SpectrogramImage::repaintAll() {
    for (int x = 0; x < ring_.width(); ++x) {
        paintColumn(x);
    }
}

void SpectrogramImage::addColumn(std::span<const float> levelsDb, std::span<const float> fineDb) {
    if (ring_.isNull() || levelsDb.empty()) {
        return;
    }
    // A column with a different bin count rebuilds the layout and clears every stored column
    // before it is written.
    if (static_cast<int>(levelsDb.size()) != layout_.displayBins()) {
        setBinCount(static_cast<int>(levelsDb.size()));
    }
    const auto lowTiers = static_cast<std::size_t>(layout_.size() - layout_.displayBins());
    // fineDb is used only when it fills every low tier; otherwise those tiers are set to NaN so
    // that levels from an earlier frame are not shown.
    const bool withFine = lowTiers > 0 && fineDb.size() >= lowTiers;

    const int w = ring_.width();
    const int width = columnWidth();
    for (int i = 0; i < width; ++i) {
        const int x = (next_ + i) % w;
        const std::span<float> column = levelsAt(x);
        std::copy(levelsDb.begin(), levelsDb.end(), column.begin());
        if (withFine) {
            std::copy_n(fineDb.begin(), lowTiers, column.begin() + layout_.displayBins());
        } else {
            std::fill(column.begin() + layout_.displayBins(), column.end(),
                      std::numeric_limits<float>::quiet_NaN());
        }
        kinds_[static_cast<std::size_t>(x)] = withFine ? Column::WithFine : Column::Display;
        paintColumn(x);
    }
    next_ = (next_ + width) % w;
    // Without scrolling, a black column just ahead of the cursor marks where it is.
    if (!settings_.scroll && width < w) {
        kinds_[static_cast<std::size_t>(next_)] = Column::Empty;
        paintColumn(next_);
    }
}

std::optional<SpectrogramImage::Reading> SpectrogramImage::readingAt(QPoint pixel) const {
    if (ring_.isNull() || !QRect(QPoint(0, 0), ring_.size()).contains(pixel)) {
        return std::nullopt;
    }
    Reading reading;
    reading.band = rowBand(axis(), pixel.y(), ring_.height());
    const int x = storeColumn(pixel.x());
    if (kinds_[static_cast<std::size_t>(x)] == Column::Empty) {
        return reading;
    }
    const float loudest = loudestIn(levelsAt(x), rowRange(x, pixel.y()));
    if (std::isfinite(loudest)) {
        reading.levelDb = loudest;
    }
    const int w = ring_.width();
    // Example: w 100, next_ 10, x 95, two columns per frame. newest is 9 and columnsBack is 14,
    // which is 7 frames; at hop 512 and 44100 Hz that is about 0.081 s.
    const int newest = (next_ - 1 + w) % w;
    const int columnsBack = (newest - x + w) % w;
    const double secondsPerColumn =
        static_cast<double>(std::max(settings_.hop, 1)) / std::max(settings_.analysisRate, 1);
    reading.secondsAgo = (columnsBack / columnWidth()) * secondsPerColumn;
    return reading;
}

} // namespace audio::ui
