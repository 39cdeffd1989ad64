#include "quiz/QuizTimer.h"

namespace quiz {

QuizTimer::QuizTimer(const QString& name, int intervalMs, QObject* parent)
    : QObject(parent), interval_(intervalMs) {
    setObjectName(name);
    // Quiz phases are seconds long; a coarse timer could be off by a twentieth of that.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &QuizTimer::elapse);
}

void QuizTimer::setInterval(int ms) {
    interval_ = ms;
    if (enabled_ && !timer_.isActive() && interval_ > 0) {
        timer_.start(interval_);
    }
}

void QuizTimer::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    if (enabled_ && interval_ > 0) {
        timer_.start(interval_);
    } else {
        timer_.stop();
    }
}

void QuizTimer::elapse() {
    emit tick();
}

} // namespace quiz
