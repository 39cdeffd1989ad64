#include "audio/ui/SpectrogramImage.h"

#include "audio/ui/SpectrogramColour.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace audio::ui {

namespace {

constexpr float kDbPerScaleStep = 3.0f;
constexpr QRgb kBlack = 0xff000000;

} // namespace

SpectrogramImage::SpectrogramImage(QSize size, const SpectrogramSettings& settings)
    : settings_(settings) {
    resize(size);
}

void SpectrogramImage::setSettings(const SpectrogramSettings& settings) {
    settings_ = settings;
}

void SpectrogramImage::resize(QSize size) {
    if (size == ring_.size()) {
        return;
    }
    rowBins_.clear();
    mappedBinCount_ = 0;
    if (size.isEmpty()) {
        ring_ = QImage();
        next_ = 0;
        return;
    }
    QImage resized(size, QImage::Format_RGB32);
    resized.fill(kBlack);
    if (!ring_.isNull()) {
        const QImage old = image();
        const QImage fitted =
            old.height() == size.height()
                ? old
                : old.scaled(old.width(), size.height(), Qt::IgnoreAspectRatio,
                             Qt::FastTransformation);
        QPainter p(&resized);
        p.drawImage(settings_.scroll ? size.width() - fitted.width() : 0, 0, fitted);
    }
    // The store now holds the screen picture unrolled: oldest column first.
    const int oldNext = next_;
    ring_ = std::move(resized);
    next_ = settings_.scroll ? 0 : std::min(oldNext, ring_.width() - 1);
}

void SpectrogramImage::clear() {
    ring_.fill(kBlack);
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
    const double split = target.width() * (w - next_) / w;
    painter.drawImage(QRectF(target.x(), target.y(), split, target.height()), ring_,
                      QRectF(next_, 0, w - next_, h));
    painter.drawImage(QRectF(target.x() + split, target.y(), target.width() - split,
                             target.height()),
                      ring_, QRectF(0, 0, next_, h));
}

void SpectrogramImage::mapRowsToBins(std::size_t binCount) {
    const int rows = ring_.height();
    const auto bins = static_cast<long long>(binCount);
    rowBins_.resize(static_cast<std::size_t>(rows));
    for (int y = 0; y < rows; ++y) {
        const long long fromBottom = rows - 1 - y;
        const auto first = static_cast<int>(fromBottom * bins / rows);
        const auto end =
            static_cast<int>(std::max<long long>(first + 1, (fromBottom + 1) * bins / rows));
        rowBins_[static_cast<std::size_t>(y)] = {first, end};
    }
    mappedBinCount_ = binCount;
}

QRgb SpectrogramImage::colourFor(std::span<const float> levelsDb, std::pair<int, int> bins) const {
    float loudest = -std::numeric_limits<float>::infinity();
    for (int b = bins.first; b < bins.second; ++b) {
        const float level = levelsDb[static_cast<std::size_t>(b)];
        if (level > loudest) { // NaN never wins
            loudest = level;
        }
    }
    const float rangeDb = kDbPerScaleStep * std::max(settings_.amplitudeScale, 1.0f);
    return spectrogramColour((loudest + rangeDb) / rangeDb);
}

void SpectrogramImage::addColumn(std::span<const float> levelsDb) {
    if (ring_.isNull() || levelsDb.empty()) {
        return;
    }
    if (mappedBinCount_ != levelsDb.size() ||
        rowBins_.size() != static_cast<std::size_t>(ring_.height())) {
        mapRowsToBins(levelsDb.size());
    }

    const int w = ring_.width();
    const int columnWidth = std::min(settings_.accelerate ? 2 : 1, w);
    for (int y = 0; y < ring_.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(ring_.scanLine(y));
        const QRgb colour = colourFor(levelsDb, rowBins_[static_cast<std::size_t>(y)]);
        for (int i = 0; i < columnWidth; ++i) {
            line[(next_ + i) % w] = colour;
        }
    }
    next_ = (next_ + columnWidth) % w;
    // Without scrolling, a black column just ahead of the cursor marks where it is.
    if (!settings_.scroll && columnWidth < w) {
        for (int y = 0; y < ring_.height(); ++y) {
            reinterpret_cast<QRgb*>(ring_.scanLine(y))[next_] = kBlack;
        }
    }
}

} // namespace audio::ui
