#include "gui/PortComboBox.h"

#include "identify/PortChooser.h"

#include <QLineEdit>
#include <QStyle>

namespace zlv {

PortComboBox::PortComboBox(QWidget *parent) : QComboBox(parent) {
    connect(this, &QComboBox::editTextChanged, this, [this](const QString &text) {
        clearFailure();
        updateToolTip(text);
    });
}

void PortComboBox::markFailure(const QString &reason) {
    failure_ = reason;
    QLineEdit *edit = lineEdit();
    if (edit && !failureMark_)
        failureMark_ = edit->addAction(style()->standardIcon(QStyle::SP_MessageBoxWarning), QLineEdit::LeadingPosition);
    if (failureMark_) {
        failureMark_->setToolTip(reason);
        failureMark_->setVisible(true);
    }
    setToolTip(reason);
    setAccessibleDescription(reason);
}

void PortComboBox::clearFailure() {
    if (failure_.isEmpty())
        return;
    failure_.clear();
    if (failureMark_)
        failureMark_->setVisible(false);
    setAccessibleDescription(QString());
    updateToolTip(currentText());
}

void PortComboBox::refreshSystemPorts() {
    if (!listPorts_)
        return;
    const QString text = currentText();
    const bool systemPortChosen = currentIndex() >= kComItemCount && itemText(currentIndex()) == text;
    const QSignalBlocker quiet(this);
    while (count() > kComItemCount)
        removeItem(count() - 1);
    addItems(listPorts_());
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
    QComboBox::showPopup();
}

void PortComboBox::updateToolTip(const QString &text) {
    const QLineEdit *edit = lineEdit();
    const int room = edit ? edit->width() : width();
    setToolTip(fontMetrics().horizontalAdvance(text) > room ? text : QString());
}

} // namespace zlv
