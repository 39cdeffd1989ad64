/*
 * Implements what the live displays share on top of BevelPanel: pointer tracking, a context menu
 * opened by mouse or keyboard, freezing, and the boxes drawn over the picture. Subclasses supply
 * paintPicture(), readoutAt() and optionally plotRect(), addMenuEntries() and resumed().
 * paintContent() draws the subclass picture first, then stacks the readout and a Frozen label in
 * one corner, and finally the focus ring. The pointer and focus handlers only record state and
 * request repaints.
 */
#include "audio/ui/LiveDisplay.h"

#include "audio/ui/DisplayOverlay.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

namespace audio::ui {

LiveDisplay::LiveDisplay(QWidget* parent) : BevelPanel(parent) {
    // Tracking delivers mouseMoveEvent without a button held, so the readout follows the hovering
    // pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

LiveDisplay::~LiveDisplay() = default;

void LiveDisplay::setFrozen(bool frozen) {
    if (frozen_ == frozen) {
        return;
    }
    frozen_ = frozen;
    // resumed() runs before the repaint and the signal, so the subclass has already reset its
    // state when either of them runs.
    if (!frozen_) {
        resumed();
    }
    update(contentRect());
    emit frozenChanged(frozen_);
}

std::unique_ptr<QMenu> LiveDisplay::createContextMenu() {
    auto menu = std::make_unique<QMenu>(this);
    QAction* freeze = menu->addAction(tr("&Freeze"));
    freeze->setCheckable(true);
    freeze->setChecked(frozen_);
    // The checkbox drives setFrozen directly. Its early return on an unchanged value keeps this
    // connection from looping.
    connect(freeze, &QAction::toggled, this, &LiveDisplay::setFrozen);
    addMenuEntries(*menu);
    return menu;
}

void LiveDisplay::addMenuEntries(QMenu&) {}

void LiveDisplay::popUpMenu(QPoint globalPos) {
    // exec() blocks until the menu closes. The menu has this widget as parent, but the unique_ptr
    // deletes it when the function returns.
    const std::unique_ptr<QMenu> menu = createContextMenu();
    menu->exec(globalPos);
}

void LiveDisplay::contextMenuEvent(QContextMenuEvent* event) {
    // From the keyboard the menu opens at the picture's corner rather than wherever the pointer
    // happens to rest.
    const QPoint at = event->reason() == QContextMenuEvent::Mouse
                          ? event->globalPos()
                          : mapToGlobal(plotRect().topLeft());
    popUpMenu(at);
    event->accept();
}

void LiveDisplay::keyPressEvent(QKeyEvent* event) {
    // The menu key, and Shift+F10 where keyboards have none.
    const bool menuKey = event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier;
    if (menuKey || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        popUpMenu(mapToGlobal(plotRect().topLeft()));
        event->accept();
        return;
    }
    BevelPanel::keyPressEvent(event);
}

void LiveDisplay::mouseMoveEvent(QMouseEvent* event) {
    pointer_ = event->position().toPoint();
    update(contentRect());
    BevelPanel::mouseMoveEvent(event);
}

void LiveDisplay::leaveEvent(QEvent* event) {
    pointer_.reset();
    update(contentRect());
    BevelPanel::leaveEvent(event);
}

void LiveDisplay::focusInEvent(QFocusEvent* event) {
    BevelPanel::focusInEvent(event);
    // A full repaint adds or removes the focus ring, which paintContent draws only while the
    // widget has focus.
    update();
}

void LiveDisplay::focusOutEvent(QFocusEvent* event) {
    BevelPanel::focusOutEvent(event);
    update();
}

bool LiveDisplay::paintContent(QPainter& painter, const QRect& content) const {
    if (!paintPicture(painter, content)) {
        return false;
    }
    const QRect plot = plotRect();
    QStringList boxes;
    Qt::Corner corner = Qt::TopRightCorner;
    if (pointer_ && plot.contains(*pointer_)) {
        // readoutAt() takes device pixels from the plot's corner. For example, a pointer at (110,
        // 50) with the plot at (10, 20) and a ratio of 2 becomes (200, 60).
        const QPointF inPlot = QPointF(*pointer_ - plot.topLeft()) * devicePixelRatioF();
        const QString readout = readoutAt(inPlot.toPoint());
        if (!readout.isEmpty()) {
            boxes << readout;
            // The readout's corner is used only when there is a readout; otherwise a Frozen box
            // alone stays at the top right.
            corner = readoutCorner(plot, *pointer_);
        }
    }
    if (frozen_) {
        boxes << tr("Frozen");
    }
    painter.setFont(font());
    paintCornerBoxes(painter, plot, corner, boxes);
    if (hasFocus()) {
        paintFocusRing(painter, content, palette());
    }
    return true;
}

} // namespace audio::ui
