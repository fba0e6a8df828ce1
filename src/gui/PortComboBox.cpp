#include "gui/PortComboBox.h"

#include "identify/PortChooser.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace zlv {

namespace {

// The failure mark's side, and the room left on each side of it.
constexpr int kMarkSize = 14;
constexpr int kMarkInset = 2;
// A line edit keeps this much room on each side of its text, and one pixel for the cursor.
constexpr int kLineEditTextMargin = 2;

} // namespace

// The drop-down's rows: the path, then the port's details where the system gave any. A row asks
// for no more than the room the screen leaves, so that a longer one is cut in its middle, where
// the path and its details meet, instead of at its end.
class PortListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setRoom(int width) { room_ = width; }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QSize hint = QStyledItemDelegate::sizeHint(option, index);
        hint.setWidth(std::min(hint.width(), room_));
        return hint;
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString details = index.data(PortComboBox::kDetailsRole).toString();
        if (!details.isEmpty())
            option->text += QStringLiteral("  —  ") + details;
    }

private:
    int room_ = QWIDGETSIZE_MAX;
};

PortComboBox::PortComboBox(QWidget *parent) : QComboBox(parent), rows_(new PortListDelegate(view())) {
    view()->setItemDelegate(rows_);
    view()->setTextElideMode(Qt::ElideMiddle);
    connect(this, &QComboBox::editTextChanged, this, [this] {
        clearFailure();
        updateToolTip();
        emit wholeTextWidthChanged();
    });
}

void PortComboBox::markFailure(const QString &reason) {
    failure_ = reason;
    QLineEdit *edit = lineEdit();
    if (edit && !failureMark_) {
        failureMark_ = new QLabel(edit);
        failureMark_->setObjectName(QStringLiteral("FailureMark"));
    }
    if (failureMark_) {
        const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
        failureMark_->setPixmap(warning.pixmap(QSize(kMarkSize, kMarkSize), devicePixelRatioF()));
        failureMark_->setToolTip(reason);
        edit->setTextMargins(kMarkSize + 2 * kMarkInset, 0, 0, 0);
        placeFailureMark();
        failureMark_->show();
    }
    setToolTip(reason);
    setAccessibleDescription(reason);
    emit wholeTextWidthChanged();
}

void PortComboBox::clearFailure() {
    if (failure_.isEmpty())
        return;
    failure_.clear();
    if (failureMark_) {
        failureMark_->hide();
        lineEdit()->setTextMargins(0, 0, 0, 0);
    }
    setAccessibleDescription(QString());
    updateToolTip();
    emit wholeTextWidthChanged();
}

int PortComboBox::wholeTextWidth() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    int text = static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(currentText())));
    text += 2 * kLineEditTextMargin + 1;
    if (const QLineEdit *edit = lineEdit())
        text += edit->textMargins().left() + edit->textMargins().right();
    return width() - field.width() + text;
}

void PortComboBox::keyPressEvent(QKeyEvent *event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Alt+Enter is the program's own combination, and does nothing.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        emit entered();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void PortComboBox::resizeEvent(QResizeEvent *event) {
    QComboBox::resizeEvent(event);
    placeFailureMark();
    updateToolTip();
}

void PortComboBox::placeFailureMark() {
    if (!failureMark_)
        return;
    const QLineEdit &edit = *lineEdit();
    failureMark_->setGeometry(kMarkInset, (edit.height() - kMarkSize) / 2, kMarkSize, kMarkSize);
}

void PortComboBox::refreshSystemPorts() {
    if (!listPorts_)
        return;
    const QString text = currentText();
    const bool systemPortChosen = currentIndex() >= kComItemCount && itemText(currentIndex()) == text;
    const QSignalBlocker quiet(this);
    while (count() > kComItemCount)
        removeItem(count() - 1);
    for (const SystemPort &port : listPorts_()) {
        addItem(port.path);
        setItemData(count() - 1, port.details, kDetailsRole);
        // A screen reader hears the path as the entry's name and the details after it.
        setItemData(count() - 1, port.details, Qt::AccessibleDescriptionRole);
    }
    const int chosen = systemPortChosen ? findText(text, Qt::MatchExactly) : -1;
    if (chosen >= kComItemCount) {
        setCurrentIndex(chosen);
    } else if (currentIndex() >= kComItemCount || currentText() != text) {
        setCurrentIndex(-1);
        setEditText(text);
    }
}

void PortComboBox::showPopup() {
    refreshSystemPorts();
    fitPopupWidth();
    QComboBox::showPopup();
}

// The list as wide as its widest entry, within the screen.
void PortComboBox::fitPopupWidth() {
    QAbstractItemView &list = *view();
    QWidget &popup = *list.parentWidget();
    int chrome = 2 * list.frameWidth();
    if (count() > maxVisibleItems())
        chrome += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
    const QMargins frame = popup.contentsMargins();
    chrome += frame.left() + frame.right();
    if (const QLayout *layout = popup.layout())
        chrome += layout->contentsMargins().left() + layout->contentsMargins().right();
    const QScreen *shown = screen();
    rows_->setRoom(shown ? shown->availableGeometry().width() - chrome : QWIDGETSIZE_MAX);
    popup.setMinimumWidth(std::max(width(), list.sizeHintForColumn(0) + chrome));
}

void PortComboBox::updateToolTip() {
    if (!failure_.isEmpty())
        return;
    setToolTip(wholeTextWidth() > width() ? currentText() : QString());
}

} // namespace zlv
