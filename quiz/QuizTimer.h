#pragma once

#include <QObject>
#include <QTimer>

namespace quiz {

// A millisecond timer that is enabled and disabled rather than started and stopped, and whose
// interval of 0 means it never fires (a plain QTimer with 0 fires at every pass of the event
// loop).
//
// Enabling a disabled timer starts its interval from that moment; enabling an enabled one
// changes nothing. A new interval is kept for the next time the timer is enabled and leaves a
// running count alone, so a quiz phase already under way keeps the length it started with. The
// one exception is a timer left enabled at 0: it is waiting for ever, and a new interval starts
// its count at once, so setting a wait time again revives a quiz that was stuck.
class QuizTimer final : public QObject {
    Q_OBJECT

public:
    QuizTimer(const QString& name, int intervalMs, QObject* parent = nullptr);

    void setInterval(int ms);
    int interval() const { return interval_; }

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // True while an interval is being counted down (enabled with an interval above 0).
    bool isCounting() const { return timer_.isActive(); }
    // Milliseconds left of the count, or -1 when nothing is counted.
    int remainingTime() const { return timer_.remainingTime(); }

    // The end of the interval: emits tick(). The timer calls it; tests call it to step a quiz
    // without waiting.
    void elapse();

signals:
    void tick();

private:
    QTimer timer_;
    int interval_;
    bool enabled_ = false;
};

} // namespace quiz
