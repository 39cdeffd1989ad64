#include "audio/ui/OscilloscopeRenderer.h"

#include "audio/ui/ColourMix.h"
#include "audio/ui/SampleClamp.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace audio::ui {

namespace {

constexpr int kColumnDivisions = 10;
constexpr int kRowDivisions = 8;
// How far the graticule and envelope sit between background and trace colour: the graticule has
// to stay readable without ever being mistaken for signal.
constexpr float kGridStrength = 0.09f;
constexpr float kCentreLineStrength = 0.16f;
constexpr float kEnvelopeStrength = 0.55f;

void drawGraticule(QImage& target, const QColor& background, const QColor& trace) {
    const int w = target.width();
    const int h = target.height();
    QPainter p(&target);
    const QColor grid = mixColours(background, trace, kGridStrength);
    for (int i = 1; i < kColumnDivisions; ++i) {
        p.fillRect(i * (w - 1) / kColumnDivisions, 0, 1, h, grid);
    }
    for (int i = 1; i < kRowDivisions; ++i) {
        p.fillRect(0, i * (h - 1) / kRowDivisions, w, 1, grid);
    }
    p.fillRect(0, (h - 1) / 2, w, 1, mixColours(background, trace, kCentreLineStrength));
}

// Maps a sample to a pixel row centre; +1 is the top row, -1 the bottom row.
struct RowMapping {
    double halfHeight;
    double row(float s) const { return halfHeight * (1.0 - clampedSample(s)); }
};

// Value of the straight line through the samples at fractional index u.
float interpolated(std::span<const float> samples, double u) {
    const double last = static_cast<double>(samples.size() - 1);
    u = std::clamp(u, 0.0, last);
    const auto i = static_cast<std::size_t>(u);
    if (i + 1 >= samples.size()) {
        return clampedSample(samples.back());
    }
    const auto frac = static_cast<float>(u - static_cast<double>(i));
    return clampedSample(samples[i]) * (1.0f - frac) + clampedSample(samples[i + 1]) * frac;
}

// Sample positions are spread so the first and last sample sit on the first and last column;
// column x owns the stretch of signal between its two pixel edges, x - 0.5 and x + 0.5.
struct ColumnMapping {
    double samplesPerPixel;
    std::size_t sampleCount;

    ColumnMapping(std::size_t samples, int width)
        : samplesPerPixel(width > 1 ? static_cast<double>(samples - 1) / (width - 1) : 0.0),
          sampleCount(samples) {}

    double from(int x) const { return (x - 0.5) * samplesPerPixel; }
    double to(int x) const { return (x + 0.5) * samplesPerPixel; }
    // Indices of the samples inside the column: [first, end).
    std::size_t first(int x) const {
        return std::min(sampleCount, static_cast<std::size_t>(std::max(0.0, std::ceil(from(x)))));
    }
    std::size_t end(int x) const {
        return std::min(sampleCount,
                        static_cast<std::size_t>(std::max(0.0, std::floor(to(x)) + 1.0)));
    }
};

void drawEnvelope(QImage& target, std::span<const float> samples, const RowMapping& rows,
                  const QColor& colour) {
    const ColumnMapping columns(samples.size(), target.width());
    const QRgb rgb = colour.rgb();
    uchar* const bits = target.bits();
    const qsizetype bytesPerLine = target.bytesPerLine();
    for (int x = 0; x < target.width(); ++x) {
        // The line entering and leaving the column counts too, so a steep edge between two
        // samples leaves no gap.
        const float enter = interpolated(samples, columns.from(x));
        const float leave = interpolated(samples, columns.to(x));
        float lo = std::min(enter, leave);
        float hi = std::max(enter, leave);
        for (std::size_t i = columns.first(x); i < columns.end(x); ++i) {
            const float s = clampedSample(samples[i]);
            lo = std::min(lo, s);
            hi = std::max(hi, s);
        }
        const int top = static_cast<int>(std::lround(rows.row(hi)));
        const int bottom = static_cast<int>(std::lround(rows.row(lo)));
        for (int y = top; y <= bottom; ++y) {
            reinterpret_cast<QRgb*>(bits + y * bytesPerLine)[x] = rgb;
        }
    }
}

QPolygonF tracePoints(std::span<const float> samples, int width, const RowMapping& rows) {
    QPolygonF points;
    const auto n = static_cast<int>(samples.size());
    const ColumnMapping columns(samples.size(), width);
    // Coordinates sit on pixel centres so a flat line lights exactly one row.
    if (n <= width) {
        points.reserve(n);
        for (int i = 0; i < n; ++i) {
            const double x = n > 1 ? i / columns.samplesPerPixel : 0.0;
            points.append({x + 0.5, rows.row(samples[static_cast<std::size_t>(i)]) + 0.5});
        }
        return points;
    }
    // More samples than columns: one point per column, at the mean of the samples it owns. The
    // envelope underneath shows the peaks the mean hides.
    points.reserve(width);
    for (int x = 0; x < width; ++x) {
        double sum = 0.0;
        const std::size_t first = columns.first(x);
        const std::size_t end = columns.end(x);
        for (std::size_t i = first; i < end; ++i) {
            sum += clampedSample(samples[i]);
        }
        const auto mean = end > first ? static_cast<float>(sum / static_cast<double>(end - first))
                                      : interpolated(samples, x * columns.samplesPerPixel);
        points.append({x + 0.5, rows.row(mean) + 0.5});
    }
    return points;
}

} // namespace

void drawOscilloscopeGrid(QImage& target, const OscilloscopeStyle& style) {
    if (target.isNull()) {
        return;
    }
    const QColor trace = style.active ? style.foreground : style.inactive;
    target.fill(style.background);
    drawGraticule(target, style.background, trace);
}

void drawOscilloscopeSignal(QImage& target, std::span<const float> samples,
                            const OscilloscopeStyle& style) {
    if (target.isNull()) {
        return;
    }
    const QColor trace = style.active ? style.foreground : style.inactive;
    const RowMapping rows{(target.height() - 1) / 2.0};
    if (samples.empty()) {
        QPainter p(&target);
        p.fillRect(0, (target.height() - 1) / 2, target.width(), 1, trace);
        return;
    }

    drawEnvelope(target, samples, rows, mixColours(style.background, trace, kEnvelopeStrength));

    QPainter p(&target);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(trace, 1.0));
    const QPolygonF points = tracePoints(samples, target.width(), rows);
    if (points.size() == 1) {
        p.drawLine(QPointF(0.5, points.front().y()),
                   QPointF(target.width() - 0.5, points.front().y()));
    } else {
        p.drawPolyline(points);
    }
}

void drawOscilloscope(QImage& target, std::span<const float> samples,
                      const OscilloscopeStyle& style) {
    drawOscilloscopeGrid(target, style);
    drawOscilloscopeSignal(target, samples, style);
}

std::optional<std::size_t> sampleAtColumn(std::size_t count, int width, int x) {
    if (count == 0 || x < 0 || x >= width) {
        return std::nullopt;
    }
    const ColumnMapping columns(count, width);
    const auto nearest = static_cast<std::size_t>(std::lround(x * columns.samplesPerPixel));
    return std::min(nearest, count - 1);
}

QImage renderOscilloscope(std::span<const float> samples, QSize size,
                          const OscilloscopeStyle& style) {
    QImage image(size, QImage::Format_RGB32);
    drawOscilloscope(image, samples, style);
    return image;
}

} // namespace audio::ui
