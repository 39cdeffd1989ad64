#pragma once

#include "audio/ui/BevelPanel.h"

#include <QStringList>

#include <memory>
#include <optional>

class QMenu;

namespace audio::ui {

// What the three live displays share beyond their frame: a readout of the picture under the
// pointer, a context menu (right click, or the menu key / Shift+F10 when the display has focus)
// and freezing.
//
// A frozen display ignores what it is fed and keeps its picture; the readout keeps working on it.
// Focus comes only from Tab, so a click on a display never takes focus away from the buttons.
class LiveDisplay : public BevelPanel {
    Q_OBJECT

public:
    explicit LiveDisplay(QWidget* parent = nullptr);
    ~LiveDisplay() override;

    bool isFrozen() const { return frozen_; }
    void setFrozen(bool frozen);

    // The menu the display offers, its entries showing the current choices; the caller owns it.
    // Public so that the entries can be exercised without a modal popup.
    std::unique_ptr<QMenu> createContextMenu();

    // Where the picture itself lies (widget coordinates): the content area, less any scale.
    virtual QRect plotRect() const { return contentRect(); }
    // The size of the picture in device pixels: pictures are drawn pixel for pixel, so they stay
    // sharp on scaled screens.
    QSize plotPixelSize() const { return plotRect().size() * devicePixelRatioF(); }

    // The readout for a pixel of the picture (device pixels from its top left); empty when there
    // is nothing to report.
    virtual QString readoutAt(QPoint inPicture) const = 0;

signals:
    void frozenChanged(bool frozen);

protected:
    // Adds the display's own entries after Freeze.
    virtual void addMenuEntries(QMenu& menu);
    // Runs after unfreezing, before the next feed: e.g. to forget samples from before the freeze.
    virtual void resumed() {}
    // Draws the picture and any scale into `content`; false leaves it to the frame's background.
    virtual bool paintPicture(QPainter& painter, const QRect& content) const = 0;

    bool paintContent(QPainter& painter, const QRect& content) const final;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void popUpMenu(QPoint globalPos);

    bool frozen_ = false;
    // Where the pointer is while it is over the widget.
    std::optional<QPoint> pointer_;
};

} // namespace audio::ui
