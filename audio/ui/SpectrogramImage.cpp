#include "audio/ui/SpectrogramImage.h"

#include "audio/ui/SpectrogramColour.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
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
    if (size == image_.size()) {
        return;
    }
    if (size.isEmpty()) {
        image_ = QImage();
        rowBins_.clear();
        mappedBinCount_ = 0;
        cursor_ = 0;
        return;
    }
    QImage resized(size, QImage::Format_RGB32);
    resized.fill(kBlack);
    if (!image_.isNull()) {
        const QImage old = image_.height() == size.height()
                               ? image_
                               : image_.scaled(image_.width(), size.height(), Qt::IgnoreAspectRatio,
                                               Qt::FastTransformation);
        QPainter p(&resized);
        const int x = settings_.scroll ? size.width() - old.width() : 0;
        p.drawImage(x, 0, old);
    }
    image_ = std::move(resized);
    cursor_ = std::min(cursor_, image_.width() - 1);
    rowBins_.clear();
    mappedBinCount_ = 0;
}

void SpectrogramImage::clear() {
    image_.fill(kBlack);
    cursor_ = 0;
}

void SpectrogramImage::mapRowsToBins(std::size_t binCount) {
    const int rows = image_.height();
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
    if (image_.isNull() || levelsDb.empty()) {
        return;
    }
    if (mappedBinCount_ != levelsDb.size() ||
        rowBins_.size() != static_cast<std::size_t>(image_.height())) {
        mapRowsToBins(levelsDb.size());
    }

    const int w = image_.width();
    const int columnWidth = std::min(settings_.accelerate ? 2 : 1, w);
    int x = 0;
    if (settings_.scroll) {
        const auto keptBytes = static_cast<std::size_t>(w - columnWidth) * sizeof(QRgb);
        const auto shiftBytes = static_cast<std::size_t>(columnWidth) * sizeof(QRgb);
        for (int y = 0; y < image_.height(); ++y) {
            uchar* line = image_.scanLine(y);
            std::memmove(line, line + shiftBytes, keptBytes);
        }
        x = w - columnWidth;
    } else {
        x = std::min(cursor_, w - columnWidth);
        cursor_ = (x + columnWidth) % w;
    }

    for (int y = 0; y < image_.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        const QRgb colour = colourFor(levelsDb, rowBins_[static_cast<std::size_t>(y)]);
        std::fill(line + x, line + x + columnWidth, colour);
        if (!settings_.scroll && columnWidth < w) {
            line[cursor_] = kBlack;
        }
    }
}

} // namespace audio::ui
